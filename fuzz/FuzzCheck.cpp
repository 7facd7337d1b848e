/*
 * Prints a failed check as file:line: message, flushing stderr before abort ends the process.
 */
#include "FuzzTargets.h"

#include <cstdio>
#include <cstdlib>

namespace qmfuzz {

void Fail(const char* file, int line, const char* what)
{
    std::fprintf(stderr, "%s:%d: %s\n", file, line, what);
    std::fflush(stderr);
    std::abort();
}

} // namespace qmfuzz
