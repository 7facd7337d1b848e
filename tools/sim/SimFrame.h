// Frame layer of the simulated instrument: CRC-16, the nibble-pair wire
// encoding and a decoder for binary frames. This is written independently of
// the link component on purpose, so that tests compare two implementations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace qm4870sim {

using Bytes = std::vector<std::uint8_t>;

// CRC-16 with polynomial 0xA001 (reflected 0x8005), start value 0xFFFF, no final XOR.
std::uint16_t Crc16(const std::uint8_t* data, std::size_t size);
inline std::uint16_t Crc16(const Bytes& data) { return Crc16(data.data(), data.size()); }

// Header + data + CRC (low byte first).
Bytes BuildFrame(std::uint8_t first, std::uint8_t second, std::uint8_t third, const Bytes& data);

// A master request: address byte (with 0x40 for query mode), ID, command, data, CRC.
inline Bytes BuildRequestFrame(std::uint8_t addressByte, std::uint8_t id, std::uint8_t command,
                               const Bytes& data)
{
    return BuildFrame(addressByte, id, command, data);
}

// A slave answer: 128 + (address AND 15), ID, error code, data, CRC.
Bytes BuildAnswerFrame(std::uint8_t address, std::uint8_t id, std::uint8_t errorCode, const Bytes& data);

// Every frame byte becomes two wire bytes: the low nibble (0x00..0x0F), then
// 0x40 + high nibble, with 0x80 on the first frame byte and 0x20 on the last.
Bytes EncodeWire(const Bytes& frame);

// Largest frame the decoder assembles; longer frames are dropped.
constexpr std::size_t kMaxFrameBytes = 8192;
// Smallest frame: three header bytes and the CRC.
constexpr std::size_t kMinFrameBytes = 5;

struct DecodedFrame {
    Bytes wire;   // the wire bytes of this frame, from its first low byte to the end marker
    Bytes frame;  // the frame bytes, CRC included
};

// Assembles binary frames from wire bytes that may come in any split.
// Requests are frames whose first byte has bit 0x80 clear, answers those with
// it set; the decoder takes one kind and drops the other.
//
// The decoder is strict about the wire format: a high byte must follow a low
// byte, low bytes carry only a nibble, bit 0x10 is never set in a high byte.
// A frame that breaks one of these rules, is shorter than five bytes, longer
// than kMaxFrameBytes or has a wrong CRC is dropped and counted as rejected.
class FrameDecoder {
public:
    enum class Kind { Requests, Answers };

    explicit FrameDecoder(Kind kind = Kind::Requests) : kind_(kind) {}

    // Calls onFrame for each frame that passed every check, in order.
    void Feed(const std::uint8_t* data, std::size_t size,
              const std::function<void(DecodedFrame&&)>& onFrame);
    void Feed(const Bytes& data, const std::function<void(DecodedFrame&&)>& onFrame)
    {
        Feed(data.data(), data.size(), onFrame);
    }

    // Frames that were started and then dropped.
    std::size_t Rejected() const { return rejected_; }
    void Reset();

private:
    void Drop();

    Kind kind_;
    bool inFrame_ = false;
    bool haveLow_ = false;
    std::uint8_t lowWire_ = 0;
    DecodedFrame current_;
    std::size_t rejected_ = 0;
};

}  // namespace qm4870sim
