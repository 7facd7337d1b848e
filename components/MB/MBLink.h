// The frame layer that every version of the link component shares, at the
// buffer capacity the version chooses (8192 bytes here, 2048 in the earlier
// edition's component):
//   - CRC-16/MODBUS;
//   - the little-endian encoding of values in the data blocks;
//   - the nibble-pair wire encoding of binary frames and the assembly of
//     incoming wire bytes into a raw buffer;
//   - the rules of the transmit and receive data blocks (1-based positions,
//     what a write or read past the end does);
//   - the sending time of a frame, on which the answer time-out builds.
// Pure C++: no Qt, no knowledge of modes, panels or ports. The component
// keeps its own state (indices, counts, buffers) and hands it in.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <type_traits>

namespace mblink {

// ---- CRC-16/MODBUS ----------------------------------------------------------

// Register 0xFFFF, reflected polynomial 0xA001, no final XOR. Stored low byte
// first behind the bytes it covers.
uint16_t CalcCRC16(const uint8_t* data, uint16_t length);

// ---- Value encoding ------------------------------------------------------------

static_assert(std::numeric_limits<float>::is_iec559 && sizeof(float) == 4, "singles are IEEE 754 binary32");

// The value kinds of the data blocks: byte, word, cardinal, integer (the
// cardinal's bits) and single (the bits of the IEEE binary32 value).
template <class T>
concept BlockValue = std::is_same_v<T, uint8_t> || std::is_same_v<T, uint16_t> || std::is_same_v<T, uint32_t> ||
                     std::is_same_v<T, int32_t> || std::is_same_v<T, float>;

// The bytes of v, lowest first.
template <BlockValue T>
std::array<uint8_t, sizeof(T)> ToLittleEndian(T v)
{
    using Bits = std::conditional_t<sizeof(T) == 1, uint8_t, std::conditional_t<sizeof(T) == 2, uint16_t, uint32_t>>;
    const Bits bits = std::bit_cast<Bits>(v);
    std::array<uint8_t, sizeof(T)> out{};
    for (size_t k = 0; k < sizeof(T); ++k)
        out[k] = uint8_t(bits >> (8 * k));
    return out;
}

// The single nearest to a double: NaN stays NaN (with its sign); beyond the
// single range, infinities included, the largest single of the value's sign.
// Never an out-of-range conversion.
inline float ToSingle(double value)
{
    constexpr double kMax = std::numeric_limits<float>::max();
    if (std::isnan(value))
        return std::signbit(value) ? -std::numeric_limits<float>::quiet_NaN() : std::numeric_limits<float>::quiet_NaN();
    if (value > kMax)
        return std::numeric_limits<float>::max();
    if (value < -kMax)
        return -std::numeric_limits<float>::max();
    return static_cast<float>(value);
}

// The value whose bytes, lowest first, are `bytes`.
template <BlockValue T>
T FromLittleEndian(const std::array<uint8_t, sizeof(T)>& bytes)
{
    using Bits = std::conditional_t<sizeof(T) == 1, uint8_t, std::conditional_t<sizeof(T) == 2, uint16_t, uint32_t>>;
    Bits bits = 0;
    for (size_t k = 0; k < sizeof(T); ++k)
        bits = Bits(bits | Bits(Bits(bytes[k]) << (8 * k)));
    return std::bit_cast<T>(bits);
}

// ---- Raw receive buffer ---------------------------------------------------------

// The bytes being assembled into a frame, or the raw bytes received, with
// their count. Bytes beyond the capacity are dropped; Full() tells that the
// buffer holds Capacity bytes (recomputed by every Store).
template <int Capacity>
class TRawBuffer {
public:
    static_assert(Capacity > 5 && Capacity <= 65535);
    static constexpr int kSize = Capacity;

    uint16_t Count() const { return FCount; }
    bool Full() const { return FFull; }
    const uint8_t* Data() const { return FBytes.data(); }
    uint8_t operator[](int i) const { return FBytes[size_t(i)]; }

    // Appends b while there is room, else drops it. False when dropped.
    bool Store(uint8_t b)
    {
        const bool room = FCount < Capacity;
        if (room)
            FBytes[FCount++] = b;
        FFull = FCount >= Capacity;
        return room;
    }
    // Empties the buffer.
    void Clear()
    {
        FCount = 0;
        FFull = false;
    }
    // Starts a new frame with b as its only byte (the full flag is left to the
    // next Store).
    void StartFrame(uint8_t b)
    {
        FBytes[0] = b;
        FCount = 1;
    }
    // The last two bytes are the CRC of the bytes before them. Needs at least
    // two bytes.
    bool CRCGood() const
    {
        const uint16_t crc = CalcCRC16(FBytes.data(), uint16_t(FCount - 2));
        return FBytes[size_t(FCount - 2)] == uint8_t(crc) && FBytes[size_t(FCount - 1)] == uint8_t(crc >> 8);
    }
    // Position of the first byte equal to b, or -1.
    int IndexOf(uint8_t b) const
    {
        const void* hit = std::memchr(FBytes.data(), b, FCount);
        return hit ? int(static_cast<const uint8_t*>(hit) - FBytes.data()) : -1;
    }
    // Removes the first n bytes (n <= Count()); the rest moves to the front.
    void DropFront(int n)
    {
        std::memmove(FBytes.data(), FBytes.data() + n, size_t(FCount - n));
        FCount = uint16_t(FCount - n);
        FFull = FCount >= Capacity;
    }

private:
    std::array<uint8_t, Capacity> FBytes{};
    uint16_t FCount = 0;
    bool FFull = false;
};

// ---- Nibble pairs ---------------------------------------------------------------

// Each frame byte b goes out as two wire bytes: b AND 0x0F, then 0x40 + the
// high nibble, with 0x80 on the frame's first byte and 0x20 on its last.
constexpr uint8_t kStartMarker = 0x80;
constexpr uint8_t kEndMarker = 0x20;
constexpr uint8_t kHighWireByte = 0x40;
// The smallest binary frame: address, ID, command or code, CRC.
constexpr int kMinBinaryFrame = 5;

// Position codes of a frame byte.
enum TFramePosition : int { fpFirst = 0, fpLast = 1, fpInner = 2 };

constexpr TFramePosition FramePosition(int index, int length)
{
    return index == 0 ? fpFirst : (index == length - 1 ? fpLast : fpInner);
}

constexpr std::array<uint8_t, 2> NibblePair(uint8_t b, int position)
{
    uint8_t high = uint8_t(kHighWireByte + (b >> 4));
    if (position == fpFirst)
        high |= kStartMarker;
    else if (position == fpLast)
        high |= kEndMarker;
    return {uint8_t(b & 0x0F), high};
}

// The wire bytes of a whole binary frame, pair after pair, into `wire`, which
// holds at least twice the frame's bytes. Returns the number of wire bytes.
inline size_t NibbleWire(std::span<const uint8_t> frame, std::span<uint8_t> wire)
{
    assert(wire.size() >= 2 * frame.size());
    const int length = int(frame.size());
    for (int i = 0; i < length; ++i) {
        const std::array<uint8_t, 2> pair = NibblePair(frame[size_t(i)], FramePosition(i, length));
        wire[size_t(2 * i)] = pair[0];
        wire[size_t(2 * i + 1)] = pair[1];
    }
    return 2 * frame.size();
}

// What one wire byte did to the binary receiver.
enum class TBinaryStep {
    None,     // a low wire byte, a high one while no frame is open, or a byte added to the frame
    Opened,   // a start byte the first-byte rule took: the frame holds it alone
    Refused,  // a start byte the first-byte rule refused: the owner resets its receiver
    Broken,   // an end marker closed a frame shorter than five bytes or with a bad CRC: reset
    Complete, // an end marker closed a frame that passed its checks: the owner takes it
};

// Assembles binary frames from wire bytes that may come in any split. The
// frame grows in a raw buffer of the owner; "no frame open" is a count of 0.
struct TNibbleReceiver {
    uint8_t FPendingNibble = 0; // low nibble of the frame byte being received (not cleared after use)
    uint8_t FLastWireByte = 0;  // the wire byte being processed

    // `firstByteAccepted(v)` is the owner's rule for a start-marked byte v.
    template <int Capacity, class Rule>
    TBinaryStep Take(uint8_t w, TRawBuffer<Capacity>& raw, Rule&& firstByteAccepted)
    {
        FLastWireByte = w;
        if ((w & kHighWireByte) == 0) {
            FPendingNibble = w & 0x0F;
            return TBinaryStep::None;
        }
        const uint8_t v = uint8_t((w & 0x0F) * 16 + FPendingNibble);
        if (w & kStartMarker) {
            if (!firstByteAccepted(v))
                return TBinaryStep::Refused;
            raw.StartFrame(v); // abandons any frame in progress
            return TBinaryStep::Opened;
        }
        if (raw.Count() == 0)
            return TBinaryStep::None;
        raw.Store(v);
        if ((w & kEndMarker) == 0)
            return TBinaryStep::None;
        if (raw.Count() < kMinBinaryFrame || !raw.CRCGood())
            return TBinaryStep::Broken;
        return TBinaryStep::Complete;
    }
};

// ---- Data blocks ------------------------------------------------------------------

// The transmit and receive data blocks of a link whose buffers hold Capacity
// bytes. Data positions run from 1 to kLastPosition (Capacity - 5). A block
// is handed in as a span of its frame buffer starting at the data offset, so
// that block[p] is data position p.
template <int Capacity>
struct TDataBlock {
    static constexpr uint16_t kLastPosition = uint16_t(Capacity - 5);
    // Least span size of a block: positions 0 .. kLastPosition + 1.
    static constexpr size_t kMinSpan = size_t(kLastPosition) + 2;

    // A position as the index properties take it: 0 becomes 1, past the
    // block the last position.
    static constexpr uint16_t ClampPosition(uint16_t v)
    {
        if (v == 0)
            return 1;
        return v > kLastPosition ? kLastPosition : v;
    }
    // A data count as the count property takes it.
    static constexpr uint16_t ClampCount(uint16_t v) { return v > kLastPosition ? kLastPosition : v; }

    // Transmit side: write position `index` (1 after Clear) and data count
    // `count` (0 after Clear).
    static void Clear(std::span<uint8_t> block, uint16_t& index, uint16_t& count)
    {
        assert(block.size() >= kMinSpan);
        index = 1;
        count = 0;
        std::fill(block.begin() + 1, block.begin() + 1 + kLastPosition, uint8_t(0));
    }

    // A value of s bytes at position p = index, e = p + s: with e past
    // kLastPosition + 1 nothing is written; otherwise the bytes are stored and,
    // if e <= kLastPosition, the index moves to e and the count rises to
    // e - 1. A value ending exactly on the last position is stored without
    // moving either.
    static void Write(std::span<uint8_t> block, uint16_t& index, uint16_t& count, std::span<const uint8_t> value)
    {
        assert(block.size() >= kMinSpan);
        const int p = index;
        const int e = p + int(value.size());
        if (e > kLastPosition + 1)
            return;
        std::copy(value.begin(), value.end(), block.begin() + p);
        EndWrite(index, count, e);
    }

    // A string's bytes and a terminating zero, under the same rule. The index
    // moves one position per character while copying, so a string that ends
    // exactly on the last position leaves it on its terminating zero.
    static void WriteString(std::span<uint8_t> block, uint16_t& index, uint16_t& count, std::span<const uint8_t> chars)
    {
        assert(block.size() >= kMinSpan);
        const int e = index + int(chars.size()) + 1;
        if (e > kLastPosition + 1)
            return;
        for (uint8_t c : chars)
            block[index++] = c;
        block[index] = 0;
        EndWrite(index, count, e);
    }

    // Receive side: read position `index`, `received` data bytes. A value of
    // s bytes at p = index, e = p + s, reaching past the received data gives
    // false and leaves the index; otherwise its bytes are read and the index
    // moves to e if e <= kLastPosition.
    static bool Read(std::span<const uint8_t> block, uint16_t& index, uint16_t received, std::span<uint8_t> value)
    {
        const int p = index;
        const int e = p + int(value.size());
        if (e > received + 1 || size_t(e) > block.size())
            return false;
        std::copy(block.begin() + p, block.begin() + e, value.begin());
        if (e <= kLastPosition)
            index = uint16_t(e);
        return true;
    }

    template <BlockValue T>
    static T ReadValue(std::span<const uint8_t> block, uint16_t& index, uint16_t received)
    {
        std::array<uint8_t, sizeof(T)> bytes{};
        if (!Read(block, index, received, bytes))
            return T(0);
        return FromLittleEndian<T>(bytes);
    }

    // The read position a frame acceptance or the owner sets: 1 ..
    // kLastPosition is taken, anything else ignored.
    static void SetReadPosition(uint16_t& index, uint16_t v)
    {
        if (v >= 1 && v <= kLastPosition)
            index = v;
    }

private:
    static void EndWrite(uint16_t& index, uint16_t& count, int e)
    {
        if (e > kLastPosition)
            return;
        index = uint16_t(e);
        if (e - 1 > count)
            count = uint16_t(e - 1);
    }
};

// ---- Sending time ---------------------------------------------------------------

// Time in ms that (dataBytes + 5) frame bytes take at bitRate bits per second,
// 20 bits per frame byte (two wire bytes of 10 bits): Round((dataBytes + 5) x
// 1 / bitRate x 10 x 2 x 1000) + 1, the per-byte time evaluated step by step
// in extended precision and kept as a double, Round going half to even. A
// time beyond 65535 ms saturates there; a rate of 0 or below gives 65535.
uint16_t TimeOfSending(uint16_t dataBytes, int32_t bitRate);

} // namespace mblink
