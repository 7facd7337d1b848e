// The anchor of the comparison: the least a program must do for the poll
// cycle. It sends the same request frame (102 data bytes) in one write, waits
// with poll() for the answer frame (93 data bytes), pauses 50 ms and sends
// again, on the same kind of pseudo-terminal and to the same simulated peer.
#include "AnchorLoop.h"

#include "BenchCommon.h"
#include "InstrumentRecords.h"
#include "SimFrame.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace qm4870bench {

namespace {

// Longest wait for an answer to one request; after it the exchange counts as not answered and the
// next request goes out at once.
constexpr int kAnswerTimeoutMs = 1000;
// 50 ms in nanoseconds, the pause between an answer and the next request.
constexpr long kPauseNs = 50'000'000;

// Opens the port for reading and writing, takes an exclusive non-blocking lock on it and sets it
// raw at 115200 baud; false at the first step that fails, with errno left by that step.
bool OpenLine(const std::string& path, int* fd)
{
    *fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (*fd < 0)
        return false;
    termios t{};
    if (flock(*fd, LOCK_EX | LOCK_NB) != 0 || tcgetattr(*fd, &t) != 0)
        return false;
    cfmakeraw(&t);  // 8N1, no echo, no translation, VMIN 1
    t.c_cflag |= CLOCAL | CREAD;
    cfsetspeed(&t, B115200);
    // The flush drops anything already queued in either direction, so the first answer read
    // belongs to the first request.
    return tcsetattr(*fd, TCSANOW, &t) == 0 && tcflush(*fd, TCIOFLUSH) == 0;
}

// Writes the whole frame, resuming after partial writes and interrupted calls; a zero or failed
// write ends it with false.
bool WriteAll(int fd, const qm4870sim::Bytes& wire)
{
    std::size_t done = 0;
    while (done < wire.size()) {
        const ssize_t put = ::write(fd, wire.data() + done, wire.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += std::size_t(put);
    }
    return true;
}

}  // namespace

int RunAnchor(const std::string& port, int warmup, int exchanges)
{
    int fd = -1;
    if (!OpenLine(port, &fd)) {
        std::fprintf(stderr, "anchor: cannot open %s: %s\n", port.c_str(), std::strerror(errno));
        return 1;
    }
    const qm4870sim::Bytes wire =
        qm4870sim::EncodeWire(qm4870sim::BuildRequestFrame(1, 0, 1, InstrumentRequestToBytes(TInstrumentRequest{})));
    // With 93 data bytes this is 98: three bytes ahead of the data and two after it.
    constexpr std::size_t kAnswerFrameBytes = 3 + kAnswerSize + 2;

    qm4870sim::FrameDecoder decoder(qm4870sim::FrameDecoder::Kind::Answers);
    ExchangeMeter meter(warmup, exchanges);
    std::uint8_t buf[4096];
    while (!meter.MeasuredDone()) {
        if (!WriteAll(fd, wire)) {
            std::fprintf(stderr, "anchor: write failed: %s\n", std::strerror(errno));
            return 1;
        }
        bool answered = false;
        bool ok = false;
        const int64_t deadline = MonotonicNs() + int64_t(kAnswerTimeoutMs) * 1'000'000;
        while (!answered) {
            const int64_t left = deadline - MonotonicNs();
            if (left <= 0)
                break;
            pollfd p{fd, POLLIN, 0};
            // Rounded up to the next millisecond, so 0.4 ms left gives a 1 ms wait instead of a
            // zero-time poll that returns at once.
            const int r = ::poll(&p, 1, int(left / 1'000'000) + 1);
            if (r < 0 && errno == EINTR)
                continue;
            // Zero is the time-out; any other error ends the wait too, and the exchange counts as
            // not answered.
            if (r <= 0)
                break;
            const ssize_t got = ::read(fd, buf, sizeof buf);
            if (got <= 0) {
                std::fprintf(stderr, "anchor: the line is gone\n");
                return 1;
            }
            // The first decoded frame ends the wait; if one read holds several, ok is set by the
            // last of them.
            decoder.Feed(buf, std::size_t(got), [&](qm4870sim::DecodedFrame&& f) {
                answered = true;
                ok = f.frame.size() == kAnswerFrameBytes && f.frame[2] == 0;
            });
        }
        // Counted once per request, answered or not, so a silent peer still lets the loop reach
        // its end.
        meter.Answer(answered && ok);
        if (answered) {
            timespec pause{0, kPauseNs};
            // On a signal clock_nanosleep writes the time left back into pause, so the loop sleeps
            // only the rest.
            while (clock_nanosleep(CLOCK_MONOTONIC, 0, &pause, &pause) == EINTR) {
            }
        }
    }
    ::close(fd);
    meter.PrintResults();
    return 0;
}

}  // namespace qm4870bench
