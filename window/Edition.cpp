/*
 * Finds a subtype by the answer's subtype byte with a linear search; the first matching row wins,
 * and a code without a row gives nullptr.
 */
#include "Edition.h"

#include <algorithm>

// An empty Subtypes span also returns nullptr.
const TInstrumentSubtype* TSubtypeRule::Find(int code) const
{
    const auto it = std::find_if(Subtypes.begin(), Subtypes.end(),
                                 [code](const TInstrumentSubtype& s) { return s.Code == code; });
    return it == Subtypes.end() ? nullptr : &*it;
}
