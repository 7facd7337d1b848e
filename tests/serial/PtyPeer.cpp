/*
 * Wraps one pseudo-terminal: the code under test opens the slave by path while the peer uses the
 * master, both raw and non-blocking. The reads stop on a timeout, a byte count, a quiet gap, or a
 * marker looped back through the peer's own slave descriptor. The peerframe helpers add checksums
 * and pack frames into a two-bytes-per-byte wire format.
 */
#include "PtyPeer.h"

#include <QList>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Clamps to zero so a passed deadline gives poll a zero timeout, not a negative one, which would
// wait forever.
int RemainingMs(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

void MakeRaw(int fd)
{
    termios tio {};
    if (tcgetattr(fd, &tio) == 0) {
        cfmakeraw(&tio);
        tcsetattr(fd, TCSANOW, &tio);
    }
}

}  // namespace

PtyPeer::PtyPeer()
{
    int master = -1, slave = -1;
    char name[256] = {};
    // On failure no descriptor is stored.
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0)
        return;
    // Raw mode keeps the line discipline from echoing or translating bytes.
    MakeRaw(slave);
    MakeRaw(master);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    fcntl(master, F_SETFD, FD_CLOEXEC);
    fcntl(slave, F_SETFD, FD_CLOEXEC);
    fcntl(slave, F_SETFL, fcntl(slave, F_GETFL) | O_NONBLOCK);
    master_ = master;
    ownSlave_ = slave;
    slavePath_ = name;
}

PtyPeer::~PtyPeer()
{
    HangUp();
    CloseOwnSlave();
}

void PtyPeer::HangUp()
{
    if (master_ >= 0)
        ::close(master_);
    master_ = -1;
}

void PtyPeer::CloseOwnSlave()
{
    if (ownSlave_ >= 0)
        ::close(ownSlave_);
    ownSlave_ = -1;
}

bool PtyPeer::Write(const QByteArray& bytes, int timeoutMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // A zero return or EAGAIN waits for room until the deadline; any other error or a poll
        // timeout fails the write.
        if (n < 0 && errno != EAGAIN)
            return false;
        pollfd p{master_, POLLOUT, 0};
        if (poll(&p, 1, RemainingMs(deadline)) <= 0)
            return false;
    }
    return true;
}

QByteArray PtyPeer::ReadSome(int timeoutMs)
{
    QByteArray out;
    pollfd p{master_, POLLIN, 0};
    if (master_ < 0 || poll(&p, 1, timeoutMs) <= 0 || !(p.revents & POLLIN))
        return out;
    char buf[4096];
    // Drains all queued bytes, stopping at the first read that returns zero or fails with anything
    // but EINTR.
    for (;;) {
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n > 0)
            out.append(buf, n);
        else if (n < 0 && errno == EINTR)
            continue;
        else
            break;
    }
    return out;
}

QByteArray PtyPeer::ReadWritten(int timeoutMs)
{
    static const QByteArray kMarker("\xFF\xFE<end of what was written>\xFE\xFF");
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    QByteArray out;
    // The marker goes into the own slave side, so it reaches the master after whatever was written
    // to the slave before it.
    qsizetype markerSent = 0;
    qsizetype at = -1;
    while (RemainingMs(deadline) > 0) {
        if (markerSent < kMarker.size()) {
            const ssize_t n = ::write(ownSlave_, kMarker.constData() + markerSent, size_t(kMarker.size() - markerSent));
            if (n > 0)
                markerSent += n;
        }
        // Slices of at most 50 ms let an unfinished marker write be retried between reads.
        out += ReadSome(std::min(RemainingMs(deadline), 50));
        if (markerSent == kMarker.size() && (at = out.indexOf(kMarker)) >= 0)
            break;
    }
    // On timeout everything read is returned as is; otherwise only the marker is cut out.
    if (at >= 0)
        out.remove(at, kMarker.size());
    return out;
}

QByteArray PtyPeer::ReadExactly(int count, int timeoutMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    QByteArray out;
    while (out.size() < count) {
        const int left = RemainingMs(deadline);
        if (left == 0)
            break;
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, left) <= 0 || !(p.revents & POLLIN))
            break;
        char buf[4096];
        // Reads are capped at the bytes still wanted, so nothing past count is consumed.
        const ssize_t n = ::read(master_, buf, std::min(sizeof buf, size_t(count - out.size())));
        if (n > 0)
            out.append(buf, n);
        else if (!(n < 0 && (errno == EINTR || errno == EAGAIN)))
            break;
    }
    return out;
}

QByteArray PtyPeer::ReadUntilQuiet(int quietMs, int timeoutMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    QByteArray out;
    for (;;) {
        const int left = RemainingMs(deadline);
        if (left == 0)
            break;
        // With quietMs 100, the loop ends after the first 100 ms without new bytes, or at
        // timeoutMs.
        const QByteArray part = ReadSome(std::min(quietMs, left));
        if (part.isEmpty())
            break;
        out += part;
    }
    return out;
}

namespace peerframe {

uint16_t Crc16(const uint8_t* data, size_t length)
{
    // Starts at 0xFFFF and shifts each byte in lowest bit first, folding in 0xA001 whenever a one
    // drops out.
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    return crc;
}

uint16_t Crc16(const QByteArray& data)
{
    return Crc16(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()));
}

QByteArray WithCrc(const QByteArray& frame)
{
    const uint16_t crc = Crc16(frame);
    QByteArray out = frame;
    // Low byte first; an empty frame gets 0xFF 0xFF.
    out.append(char(crc & 0xFF));
    out.append(char(crc >> 8));
    return out;
}

QByteArray EncodeBinary(const QByteArray& frame)
{
    // Each byte becomes its low nibble, then 0x40 plus its high nibble, with 0x80 marking the
    // first and 0x20 the last; a one-byte frame 0x12 becomes 0x02 0xE1.
    QByteArray wire;
    for (qsizetype i = 0; i < frame.size(); ++i) {
        const uint8_t b = uint8_t(frame[i]);
        uint8_t high = uint8_t(0x40 + (b >> 4));
        if (i == 0)
            high |= 0x80;
        if (i == frame.size() - 1)
            high |= 0x20;
        wire.append(char(b & 0x0F));
        wire.append(char(high));
    }
    return wire;
}

QList<QByteArray> DecodeBinary(const QByteArray& wire, QByteArray* rest)
{
    QList<QByteArray> frames;
    QByteArray current;
    bool inFrame = false;
    qsizetype frameStart = wire.size();
    for (qsizetype i = 0; i + 1 < wire.size(); i += 2) {
        const uint8_t low = uint8_t(wire[i]);
        const uint8_t high = uint8_t(wire[i + 1]);
        // A start flag drops any unfinished frame; pairs outside a frame are skipped.
        if (high & 0x80) {
            inFrame = true;
            current.clear();
            frameStart = i;
        }
        if (!inFrame)
            continue;
        current.append(char(((high & 0x0F) << 4) | (low & 0x0F)));
        if (high & 0x20) {
            frames.append(current);
            inFrame = false;
            frameStart = wire.size();
        }
    }
    // rest gets an unfinished frame from its first pair, else a lone trailing byte, else nothing.
    if (rest) {
        if (inFrame)
            *rest = wire.mid(frameStart);
        else
            *rest = (wire.size() % 2) ? wire.right(1) : QByteArray();
    }
    return frames;
}

QByteArray BinaryAnswer(uint8_t address, uint8_t id, uint8_t errorCode, const QByteArray& data)
{
    QByteArray frame;
    // The address sits in the low nibble with the top bit set.
    frame.append(char(0x80 + (address & 0x0F)));
    frame.append(char(id));
    frame.append(char(errorCode));
    frame.append(data);
    return WithCrc(frame);
}

}  // namespace peerframe
