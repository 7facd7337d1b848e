#pragma once
// Several pseudo-terminals joined like devices on one line: what the code
// under test writes to one slave side reaches every other slave side, in
// order, and never comes back to the writer. A thread of the bus relays
// between the master sides until the bus is destroyed.

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "PtyPeer.h"

class PtyBus {
public:
    explicit PtyBus(int ports);
    ~PtyBus();
    PtyBus(const PtyBus&) = delete;
    PtyBus& operator=(const PtyBus&) = delete;

    bool IsValid() const { return valid_; }
    const std::string& Path(int port) const { return peers_[size_t(port)]->SlavePath(); }

private:
    void Run();

    std::vector<std::unique_ptr<PtyPeer>> peers_;
    int stopFd_ = -1;
    bool valid_ = false;
    std::thread thread_;
};
