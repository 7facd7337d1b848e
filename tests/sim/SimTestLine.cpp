/*
 * Implements the tests' end of a line to the simulated instrument: a raw, non-blocking descriptor
 * on the given path, with writing and reading that poll against a deadline. Write, WaitForBytes
 * and WaitForHangUp each turn their bound into a fixed deadline and hand poll only the time left,
 * so retries after EAGAIN or EINTR never stretch the total wait. WaitForBytes and WaitForHangUp
 * both append to the one received buffer, which only ClearReceived empties. The free functions
 * build and decode wire bytes with the simulator's own frame code.
 */
#include "SimTestLine.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace simtest {

using Clock = std::chrono::steady_clock;

namespace {

// Rounds up so that a fraction of a millisecond left, say 0.3 ms, gives 1 and not 0. A 0 would
// make poll return at once; once the deadline has passed it is 0 on purpose, poll returns 0 and
// the caller gives up.
int RemainingMs(Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

Line::Line(const std::string& path)
{
    // On failure fd_ stays negative and IsOpen reports false.
    fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0)
        return;
    // If tcgetattr fails, the line keeps its current settings; errors from tcsetattr are ignored.
    termios t{};
    if (tcgetattr(fd_, &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(fd_, TCSANOW, &t);
    }
}

Line::~Line()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool Line::Write(const Bytes& bytes)
{
    const auto deadline = Clock::now() + kBound;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (put > 0) {
            done += static_cast<std::size_t>(put);
            continue;
        }
        // A zero-byte write falls through to the poll just like EAGAIN.
        if (put < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        pollfd p{fd_, POLLOUT, 0};
        if (::poll(&p, 1, RemainingMs(deadline)) <= 0)
            return false;
    }
    return true;
}

bool Line::WaitForBytes(std::size_t count, std::chrono::milliseconds bound)
{
    const auto deadline = Clock::now() + bound;
    std::uint8_t buf[1024];
    while (received_.size() < count) {
        const ssize_t got = ::read(fd_, buf, sizeof buf);
        if (got > 0) {
            received_.insert(received_.end(), buf, buf + got);
            continue;
        }
        if (got < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        // End of file: the far end has gone, so no more bytes will come.
        if (got == 0)
            return false;
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, RemainingMs(deadline)) <= 0)
            return false;
        // A hang-up that still has data (POLLIN set) goes round the loop once more, so the last
        // bytes are read before giving up.
        if (p.revents & (POLLHUP | POLLERR) && !(p.revents & POLLIN))
            return false;
    }
    return true;
}

bool Line::WaitForHangUp(std::chrono::milliseconds bound)
{
    pollfd p{fd_, POLLIN, 0};
    const auto deadline = Clock::now() + bound;
    for (;;) {
        const int r = ::poll(&p, 1, RemainingMs(deadline));
        if (r <= 0)
            return false;
        // Reports the hang-up even if data is still waiting unread.
        if (p.revents & (POLLHUP | POLLERR))
            return true;
        // Data still on the way: take it, then look again.
        std::uint8_t buf[256];
        // Draining the data keeps POLLIN from waking the next poll at once without the hang-up.
        const ssize_t got = ::read(fd_, buf, sizeof buf);
        if (got > 0)
            received_.insert(received_.end(), buf, buf + got);
    }
}

std::vector<Bytes> AnswerFrames(const Bytes& wire, std::size_t* rejected)
{
    // The Answers kind makes the decoder skip request frames, so the caller gets only the device's
    // answers.
    qm4870sim::FrameDecoder decoder(qm4870sim::FrameDecoder::Kind::Answers);
    std::vector<Bytes> frames;
    decoder.Feed(wire, [&](qm4870sim::DecodedFrame&& f) { frames.push_back(std::move(f.frame)); });
    if (rejected)
        *rejected = decoder.Rejected();
    return frames;
}

Bytes RequestWire(std::uint8_t address, std::uint8_t id, std::uint8_t command, const Bytes& data)
{
    return qm4870sim::EncodeWire(qm4870sim::BuildRequestFrame(address, id, command, data));
}

Bytes AnswerWire(std::uint8_t address, std::uint8_t id, std::uint8_t code, const Bytes& data)
{
    return qm4870sim::EncodeWire(qm4870sim::BuildAnswerFrame(address, id, code, data));
}

}  // namespace simtest
