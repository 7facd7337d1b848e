#pragma once
// Port thread: waits for a serial port with poll() and hands every event to the
// thread that created it (the user-interface thread), waiting until the handler
// has run there. Writes go out in order; what the driver does not take at once is
// kept and finished by the port thread.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

namespace mbserial {

// Bits passed to the event handler.
enum : unsigned {
    kPortReadable = 0x01,  // input is waiting
    kPortHangUp = 0x02,    // the device hung up or vanished; the port is no longer watched
    kPortError = 0x04,     // the device reported an error condition; the port is no longer watched
};

class PortThread {
public:
    // Runs on the creating thread for each event; returns the number of bytes it
    // consumed. An event that consumed nothing makes the thread back off before
    // it looks at the port again, so a device that keeps reporting input it does
    // not deliver cannot make the thread spin.
    using EventHandler = std::function<size_t(unsigned events)>;

    // Creates the stop event; no thread runs yet. Must be created on the thread
    // that serves the hand-overs (the thread of the Qt event loop).
    PortThread();
    // Stops and joins a running thread.
    ~PortThread();
    PortThread(const PortThread&) = delete;
    PortThread& operator=(const PortThread&) = delete;

    // The stop and wake events exist.
    bool IsValid() const;
    // Starts the thread on `fd` (not owned). Returns false when already started or invalid.
    bool Start(int fd, EventHandler handler);
    bool IsStarted() const { return thread_.joinable(); }

    // Signals the stop without waiting.
    void SignalStop();
    // Signals the stop and waits until the thread has ended, still running the
    // hand-overs it posts meanwhile; safe to call from inside the handler.
    void StopAndJoin();

    // Writes `count` bytes after everything written before. Bytes the driver does
    // not accept at once are kept and written by the port thread as the device
    // drains. Write errors (a vanished device) discard the pending bytes.
    void Write(const void* data, size_t count);
    // Bytes accepted by Write and not yet passed to the driver.
    size_t PendingOutput() const;

private:
    struct Core;
    void Run();
    void FlushOutput();

    std::shared_ptr<Core> core_;
    std::thread thread_;
};

}  // namespace mbserial
