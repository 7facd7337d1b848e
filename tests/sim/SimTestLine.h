// The master's end of the line in the simulator's tests: opens the port like
// a serial port, writes wire bytes and collects what comes back.
#pragma once

#include "SimFrame.h"

#include <chrono>
#include <string>
#include <vector>

namespace simtest {

using qm4870sim::Bytes;
using namespace std::chrono_literals;

// Generous bound for anything the tests wait for; only a fault reaches it.
constexpr std::chrono::milliseconds kBound = 10s;

class Line {
public:
    explicit Line(const std::string& path);
    ~Line();
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    int Fd() const { return fd_; }

    // Writes everything (waits while the line is full, within kBound).
    bool Write(const Bytes& bytes);
    // Reads until at least count bytes have come in total, or the bound.
    bool WaitForBytes(std::size_t count, std::chrono::milliseconds bound = kBound);
    // Everything received so far.
    const Bytes& Received() const { return received_; }
    void ClearReceived() { received_.clear(); }

    // Waits for the far end to go away: POLLHUP or POLLERR, within the bound.
    bool WaitForHangUp(std::chrono::milliseconds bound = kBound);

private:
    int fd_ = -1;
    Bytes received_;
};

// Decodes answer frames from wire bytes with the simulator's own decoder.
std::vector<Bytes> AnswerFrames(const Bytes& wire, std::size_t* rejected = nullptr);

// Wire bytes of a request.
Bytes RequestWire(std::uint8_t address, std::uint8_t id, std::uint8_t command, const Bytes& data = {});
// Wire bytes of an answer.
Bytes AnswerWire(std::uint8_t address, std::uint8_t id, std::uint8_t code, const Bytes& data = {});

}  // namespace simtest
