/*
 * Finds, probes, opens and drives serial ports on Linux through the termios and serial ioctl
 * interfaces. OpenTerminal is the shared gate: ProbePort uses it and closes again, while
 * SerialPort::Open keeps the descriptor and adds the TIOCEXCL claim. SetLine builds a raw termios
 * setting and falls back to the termios2 helpers for rates without a Bxxx constant. Each failing
 * member call stores its errno in lastError_ for LastErrorText. TakeLineErrors compares the
 * driver's error counters with the previous snapshot, so Open takes a first snapshot.
 */
#include "SerialPort.h"

#include "SerialRate.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/serial.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace mbserial {

namespace {

int OpenTerminal(const std::string& path, int& error)
{
    // Only character devices are opened at all: opening a fifo or some other
    // special file named by mistake could have effects of its own.
    struct stat before {};
    // stat on the path comes before open, so a non-device is never opened at all.
    if (stat(path.c_str(), &before) != 0) {
        error = errno;
        return -1;
    }
    if (!S_ISCHR(before.st_mode)) {
        error = ENOTTY;
        return -1;
    }
    // O_NONBLOCK keeps open from waiting on the line and makes later reads and writes report
    // EAGAIN instead of blocking.
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    struct stat st {};
    // The opened descriptor is checked again, since the path may name something else by the time
    // open runs.
    if (fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode) || !isatty(fd)) {
        error = ENOTTY;
        ::close(fd);
        return -1;
    }
    // A held lock maps to EBUSY, which LastErrorText turns into the "in use" message.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        error = errno == EWOULDBLOCK ? EBUSY : errno;
        ::close(fd);
        return -1;
    }
    return fd;
}

// Names <prefix><n> in `dev`, ascending by the number n.
std::vector<std::string> FamilyNames(DIR* dev, const char* prefix)
{
    // Pairs of number and name, so sorting orders by number first and by name only on a tie
    // (ttyS01 and ttyS1 both have number 1).
    std::vector<std::pair<unsigned long, std::string>> found;
    const size_t prefixLen = std::strlen(prefix);
    rewinddir(dev);
    while (const dirent* entry = readdir(dev)) {
        const char* name = entry->d_name;
        if (std::strncmp(name, prefix, prefixLen) != 0)
            continue;
        const char* digits = name + prefixLen;
        const size_t n = std::strlen(digits);
        // At most nine digits, so strtoul never overflows; a name such as ttySomething fails the
        // digit test and is skipped.
        if (n == 0 || n > 9 || std::strspn(digits, "0123456789") != n)
            continue;
        found.emplace_back(std::strtoul(digits, nullptr, 10), name);
    }
    // Numeric order puts ttyS2 before ttyS10, which a plain string sort would not.
    std::sort(found.begin(), found.end());
    std::vector<std::string> names;
    for (auto& f : found)
        names.push_back(std::move(f.second));
    return names;
}

}  // namespace

PortSearch SystemPortSearch()
{
    PortSearch search;
    search.deviceDir = "/dev";
    search.families = {"ttyS", "ttyUSB", "ttyACM", "ttyAMA", "rfcomm"};
    if (const char* extra = std::getenv("MB_EXTRA_PORTS")) {
        const std::string list(extra);
        size_t start = 0;
        // The loop runs once past the last colon; empty pieces are skipped, so "a::b:" yields just
        // "a" and "b", and end + 1 then passes list.size() and ends it.
        while (start <= list.size()) {
            size_t end = list.find(':', start);
            if (end == std::string::npos)
                end = list.size();
            if (end > start)
                search.extraPaths.push_back(list.substr(start, end - start));
            start = end + 1;
        }
    }
    return search;
}

std::vector<std::string> PortCandidates(const PortSearch& search)
{
    std::vector<std::string> result;
    // Without a folder or families only the extra paths are returned; a folder that fails to open
    // is skipped the same way.
    if (!search.deviceDir.empty() && !search.families.empty()) {
        if (DIR* dev = opendir(search.deviceDir.c_str())) {
            for (const std::string& family : search.families)
                for (const std::string& name : FamilyNames(dev, family.c_str()))
                    result.push_back(search.deviceDir + "/" + name);
            closedir(dev);
        }
    }
    result.insert(result.end(), search.extraPaths.begin(), search.extraPaths.end());
    return result;
}

bool ProbePort(const std::string& path)
{
    int error = 0;
    // The error code is not needed here; the probe only reports yes or no.
    const int fd = OpenTerminal(path, error);
    if (fd < 0)
        return false;
    ::close(fd);  // also releases the lock
    return true;
}

std::vector<std::string> EnumeratePorts(const PortSearch& search)
{
    std::vector<std::string> result;
    for (const std::string& path : PortCandidates(search))
        if (ProbePort(path))
            result.push_back(path);
    return result;
}

unsigned StandardSpeedConstant(uint32_t rate)
{
    // 0 means no constant, which SetLine takes as the cue to set the rate through termios2.
    switch (rate) {
    case 50: return B50;
    case 75: return B75;
    case 110: return B110;
    case 134: return B134;
    case 150: return B150;
    case 200: return B200;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 1800: return B1800;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    case 460800: return B460800;
    case 500000: return B500000;
    case 576000: return B576000;
    case 921600: return B921600;
    case 1000000: return B1000000;
    case 1152000: return B1152000;
    case 1500000: return B1500000;
    case 2000000: return B2000000;
    case 2500000: return B2500000;
    case 3000000: return B3000000;
    case 3500000: return B3500000;
    case 4000000: return B4000000;
    default: return 0;
    }
}

SerialPort::~SerialPort()
{
    Close();
}

bool SerialPort::Open(const std::string& path)
{
    // Reopening first releases any port held now, even if the new open then fails.
    Close();
    int error = 0;
    const int fd = OpenTerminal(path, error);
    if (fd < 0) {
        lastError_ = error;
        return false;
    }
    // The probe takes only the lock; an open port also claims the line, so
    // that a program which takes no lock cannot open it meanwhile.
    if (ioctl(fd, TIOCEXCL) != 0) {
        lastError_ = errno;
        ::close(fd);
        return false;
    }
    fd_ = fd;
    path_ = path;
    lastError_ = 0;
    // Clearing both flags makes the next TakeLineErrors take a fresh baseline, so counts from an
    // earlier device never show up as errors.
    haveIcount_ = false;
    noIcount_ = false;
    TakeLineErrors();  // start counting from now
    return true;
}

void SerialPort::Close()
{
    // Closing a closed port does nothing, so the destructor may follow an explicit Close.
    if (fd_ < 0)
        return;
    // The claim outlives the descriptor where the device stays set up (a
    // pseudo-terminal whose other end is open): release it first.
    ioctl(fd_, TIOCNXCL);
    // Unsent output is discarded so that closing never waits for a stalled line.
    tcflush(fd_, TCIOFLUSH);
    ::close(fd_);
    fd_ = -1;
    path_.clear();
}

std::string SerialPort::LastErrorText() const
{
    // EBUSY comes from the failed flock in OpenTerminal or from the line claim of another open.
    if (lastError_ == EBUSY)
        return "The port is in use by another program.";
    return std::strerror(lastError_);
}

bool SerialPort::SetLine(uint32_t rate, uint8_t byteSize, uint8_t parity, uint8_t stopBits)
{
    if (fd_ < 0) {
        lastError_ = EBADF;
        return false;
    }
    struct termios tio {};
    if (tcgetattr(fd_, &tio) != 0) {
        lastError_ = errno;
        return false;
    }
    cfmakeraw(&tio);  // keeps VMIN=1, VTIME=0: an empty non-blocking read reports EAGAIN
    // Software flow control and the parity input checks are cleared on top of cfmakeraw, so the
    // setting does not depend on what the device had before.
    tio.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK | IGNPAR);
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    tio.c_cflag |= CLOCAL | CREAD;
    // Any size other than 5, 6 or 7 gives eight data bits.
    switch (byteSize) {
    case 5: tio.c_cflag |= CS5; break;
    case 6: tio.c_cflag |= CS6; break;
    case 7: tio.c_cflag |= CS7; break;
    default: tio.c_cflag |= CS8; break;
    }
    // Mark and space use CMSPAR, the stick-parity bit; an unknown code leaves parity off.
    switch (parity) {
    case kOddParity: tio.c_cflag |= PARENB | PARODD; break;
    case kEvenParity: tio.c_cflag |= PARENB; break;
    case kMarkParity: tio.c_cflag |= PARENB | PARODD | CMSPAR; break;
    case kSpaceParity: tio.c_cflag |= PARENB | CMSPAR; break;
    default: break;
    }
    // Every code other than kOneStopBit gives two stop bits, kOne5StopBits included, since termios
    // has no 1.5 setting.
    if (stopBits != kOneStopBit)
        tio.c_cflag |= CSTOPB;
    const unsigned speed = StandardSpeedConstant(rate);
    cfsetispeed(&tio, speed ? speed : B9600);
    cfsetospeed(&tio, speed ? speed : B9600);
    if (tcsetattr(fd_, TCSANOW, &tio) != 0) {
        lastError_ = errno;
        return false;
    }
    // The termios2 call comes after tcsetattr, because tcsetattr would overwrite the arbitrary
    // rate with the placeholder.
    if (!speed && !detail::SetArbitraryRate(fd_, rate)) {
        lastError_ = errno;
        return false;
    }
    return true;
}

uint32_t SerialPort::Rate() const
{
    // Reads the rate through termios2, so an arbitrary rate comes back as set rather than as a
    // Bxxx constant.
    return fd_ < 0 ? 0 : detail::ReadRate(fd_);
}

bool SerialPort::ClearDtrRts()
{
    if (fd_ < 0)
        return false;
    // TIOCMBIC clears just the named bits and leaves the other modem lines as they are.
    int bits = TIOCM_DTR | TIOCM_RTS;
    if (ioctl(fd_, TIOCMBIC, &bits) == 0)
        return true;
    if (errno == ENOTTY || errno == EINVAL)
        return true;  // no modem lines (pseudo-terminal)
    lastError_ = errno;
    return false;
}

bool SerialPort::Purge()
{
    if (fd_ < 0)
        return false;
    if (tcflush(fd_, TCIOFLUSH) == 0)
        return true;
    lastError_ = errno;
    return false;
}

uint32_t SerialPort::ModemStatus(bool* hasLines) const
{
    int bits = 0;
    // A closed port and a device whose ioctl fails both report no lines.
    const bool ok = fd_ >= 0 && ioctl(fd_, TIOCMGET, &bits) == 0;
    if (hasLines)
        *hasLines = ok;
    if (!ok)
        return 0;
    uint32_t status = 0;
    if (bits & TIOCM_CTS) status |= kCtsOn;
    if (bits & TIOCM_DSR) status |= kDsrOn;
    if (bits & TIOCM_RNG) status |= kRingOn;
    if (bits & TIOCM_CD) status |= kRlsdOn;
    return status;
}

uint32_t SerialPort::TakeLineErrors()
{
    // Once noIcount_ is set, every later call returns 0 without an ioctl until the next Open.
    if (fd_ < 0 || noIcount_)
        return 0;
    struct serial_icounter_struct ic {};
    if (ioctl(fd_, TIOCGICOUNT, &ic) != 0) {
        // A device that keeps no counters (a pseudo-terminal) is not asked again.
        noIcount_ = errno == ENOTTY || errno == EINVAL;
        return 0;
    }
    uint32_t errors = 0;
    // The first snapshot only sets the baseline and reports nothing. Counters are compared for
    // inequality, so a counter that wraps round still counts as a change.
    if (haveIcount_) {
        if (uint32_t(ic.buf_overrun) != icountBufOverrun_) errors |= kRxOverflow;
        if (uint32_t(ic.overrun) != icountOverrun_) errors |= kOverrun;
        if (uint32_t(ic.parity) != icountParity_) errors |= kParityError;
        if (uint32_t(ic.frame) != icountFrame_) errors |= kFramingError;
        if (uint32_t(ic.brk) != icountBrk_) errors |= kBreak;
    }
    // The snapshot is always replaced, so each error is reported by one call only.
    icountBufOverrun_ = uint32_t(ic.buf_overrun);
    icountOverrun_ = uint32_t(ic.overrun);
    icountParity_ = uint32_t(ic.parity);
    icountFrame_ = uint32_t(ic.frame);
    icountBrk_ = uint32_t(ic.brk);
    haveIcount_ = true;
    return errors;
}

uint32_t SerialPort::BytesAvailable() const
{
    int n = 0;
    // A negative count is treated as nothing waiting.
    if (fd_ < 0 || ioctl(fd_, FIONREAD, &n) != 0 || n < 0)
        return 0;
    return uint32_t(n);
}

size_t SerialPort::Read(void* buffer, size_t count)
{
    if (fd_ < 0 || count == 0)
        return 0;
    ssize_t n;
    // A read cut short by a signal is retried; EAGAIN, end of file and errors all give 0 and
    // cannot be told apart.
    do {
        n = ::read(fd_, buffer, count);
    } while (n < 0 && errno == EINTR);
    return n > 0 ? size_t(n) : 0;
}

long SerialPort::WriteSome(const void* buffer, size_t count)
{
    if (fd_ < 0)
        return -1;
    if (count == 0)
        return 0;
    ssize_t n;
    do {
        n = ::write(fd_, buffer, count);
    } while (n < 0 && errno == EINTR);
    // A short write returns its count; the caller keeps what is left.
    if (n >= 0)
        return long(n);
    // A full output queue is not an error and leaves lastError_ as it was.
    if (errno == EAGAIN || errno == EWOULDBLOCK)
        return 0;
    lastError_ = errno;
    return -1;
}

}  // namespace mbserial
