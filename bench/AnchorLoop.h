#pragma once

#include <string>

namespace qm4870bench {

// Runs warmup + exchanges exchanges on the port, then prints the measured
// ones' figures (ExchangeMeter::PrintResults). Returns the exit status.
int RunAnchor(const std::string& port, int warmup, int exchanges);

}  // namespace qm4870bench
