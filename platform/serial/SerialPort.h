#pragma once
// POSIX serial port: probing, raw line setup, modem lines, purge and ordered writes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mbserial {

// Where a port list looks for serial ports. Plain data that the owner of the
// list sets: the names <family><number> in deviceDir, family by family, each
// ascending by number, then extraPaths as they stand, in order. An empty
// deviceDir or no families searches no folder.
struct PortSearch {
    std::string deviceDir;
    std::vector<std::string> families;
    std::vector<std::string> extraPaths;
};

// This machine's serial ports: /dev with ttyS, ttyUSB, ttyACM, ttyAMA and
// rfcomm, then every path of the environment variable MB_EXTRA_PORTS
// (colon-separated, in order), such as a simulated instrument's link.
PortSearch SystemPortSearch();

// The candidate paths of a search, in probe order. Only reads the folder.
std::vector<std::string> PortCandidates(const PortSearch& search);

// True when `path` is a character device that opens as a terminal and can be
// locked (flock) exclusively right now. The device is closed again before
// returning.
bool ProbePort(const std::string& path);

// The candidates that pass ProbePort, in candidate order.
std::vector<std::string> EnumeratePorts(const PortSearch& search);

// Parity codes and stop-bit codes of the line settings.
enum : uint8_t { kNoParity = 0, kOddParity = 1, kEvenParity = 2, kMarkParity = 3, kSpaceParity = 4 };
enum : uint8_t { kOneStopBit = 0, kOne5StopBits = 1, kTwoStopBits = 2 };

// Bits of ModemStatus (the lines the device reports as active).
enum : uint32_t { kCtsOn = 0x10, kDsrOn = 0x20, kRingOn = 0x40, kRlsdOn = 0x80 };

// Line error bits of TakeLineErrors.
enum : uint32_t { kRxOverflow = 0x01, kOverrun = 0x02, kParityError = 0x04, kFramingError = 0x08, kBreak = 0x10 };

class SerialPort {
public:
    SerialPort() = default;
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens read/write, non-blocking, without controlling terminal, close-on-exec,
    // takes an exclusive flock and claims the line with TIOCEXCL (further opens
    // of the device fail with EBUSY, also for programs that take no lock;
    // only a privileged process passes it), both held until Close. On failure
    // the port stays closed and LastError() holds the errno of the failing step.
    bool Open(const std::string& path);
    // Releases the line claim (TIOCNXCL), discards unsent output and closes.
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    const std::string& Path() const { return path_; }

    int LastError() const { return lastError_; }
    std::string LastErrorText() const;

    // Raw mode (no echo, no translation, no flow control, receiver on, modem
    // control lines ignored), `byteSize` data bits (5..8), parity and stop-bit
    // codes as above, `rate` bits per second. Rates without a Bxxx constant
    // (7200, 14400, 128000, ...) are set through BOTHER.
    bool SetLine(uint32_t rate, uint8_t byteSize, uint8_t parity, uint8_t stopBits);
    // Rate the device reports back (output speed), 0 when unknown.
    uint32_t Rate() const;

    // Drops DTR and RTS. A device without modem lines (a pseudo-terminal) counts as done.
    bool ClearDtrRts();
    // Discards both the input and the output queue.
    bool Purge();
    // Active modem input lines (kCtsOn...). `hasLines` is false for a device without modem lines.
    uint32_t ModemStatus(bool* hasLines = nullptr) const;
    // Line errors counted by the driver since the previous call (0 where the device keeps no counts).
    uint32_t TakeLineErrors();

    // Bytes waiting in the input queue (0 on error).
    uint32_t BytesAvailable() const;
    // One read; returns the bytes really read, 0 when none (EAGAIN, end of file or error).
    size_t Read(void* buffer, size_t count);
    // One write attempt; returns the bytes accepted, 0 for EAGAIN, -1 for an error.
    long WriteSome(const void* buffer, size_t count);

private:
    int fd_ = -1;
    std::string path_;
    int lastError_ = 0;
    uint32_t icountFrame_ = 0, icountOverrun_ = 0, icountParity_ = 0, icountBrk_ = 0, icountBufOverrun_ = 0;
    bool haveIcount_ = false;
    bool noIcount_ = false;  // the device keeps no error counters
};

// Standard termios speed constant for `rate`, or 0 when the rate has none.
unsigned StandardSpeedConstant(uint32_t rate);

}  // namespace mbserial
