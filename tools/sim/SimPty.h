// A pseudo-terminal pair for the simulated instrument.
#pragma once

#include <string>

namespace qm4870sim {

struct PtyPair {
    int master = -1;      // non-blocking, close-on-exec
    int slave = -1;       // kept open by the simulator so the pair stays usable
    std::string slavePath;
};

// Opens a pair and puts both ends into raw mode (8N1, no echo, no line
// processing) before any byte moves. Returns false and fills error on failure;
// nothing stays open then.
bool OpenRawPty(PtyPair& pair, std::string* error);

void ClosePty(PtyPair& pair);

}  // namespace qm4870sim
