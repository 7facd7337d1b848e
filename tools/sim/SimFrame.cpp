/*
 * Builds and checks the simulated link's frames. A CRC-16 over header and data is appended low
 * byte first, and a wire encoding splits every frame byte into a low-nibble byte and a marked
 * high-nibble byte. FrameDecoder::Feed reverses this and keeps its state between calls, a pending
 * low byte and the frame in progress, so wire bytes may arrive in any split. Frames whose CRC
 * matches go to the callback. Frames that were started and then failed are counted through Drop,
 * while Reset clears the state without counting.
 */
#include "SimFrame.h"

namespace qm4870sim {

// This is the bitwise reflected form: each byte is XORed into the low end, then shifted right
// eight times, XORing 0xA001 whenever a 1 bit falls out.
std::uint16_t Crc16(const std::uint8_t* data, std::size_t size)
{
    std::uint16_t crc = 0xFFFF;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : static_cast<std::uint16_t>(crc >> 1);
    }
    return crc;
}

Bytes BuildFrame(std::uint8_t first, std::uint8_t second, std::uint8_t third, const Bytes& data)
{
    Bytes frame;
    // The extra kMinFrameBytes covers exactly the three header bytes and the two CRC bytes.
    frame.reserve(data.size() + kMinFrameBytes);
    frame.push_back(first);
    frame.push_back(second);
    frame.push_back(third);
    frame.insert(frame.end(), data.begin(), data.end());
    const std::uint16_t crc = Crc16(frame);
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
    return frame;
}

Bytes BuildAnswerFrame(std::uint8_t address, std::uint8_t id, std::uint8_t errorCode, const Bytes& data)
{
    // Only the low four address bits are kept, and 0x80 marks the frame as an answer for the
    // decoder. For example, address 0x13 gives 0x83.
    return BuildFrame(static_cast<std::uint8_t>(0x80 | (address & 0x0F)), id, errorCode, data);
}

// Example: a lone frame byte 0xA5 is both first and last, so it becomes 0x05, then 0x4A|0x80|0x20
// = 0xEA.
Bytes EncodeWire(const Bytes& frame)
{
    Bytes wire;
    wire.reserve(frame.size() * 2);
    for (std::size_t i = 0; i < frame.size(); ++i) {
        const std::uint8_t b = frame[i];
        std::uint8_t high = static_cast<std::uint8_t>(0x40 | (b >> 4));
        if (i == 0)
            high |= 0x80;
        if (i + 1 == frame.size())
            high |= 0x20;
        // Markers go only on the high byte. Bit 0x40 tells it from the low byte, and bit 0x10
        // stays clear.
        wire.push_back(static_cast<std::uint8_t>(b & 0x0F));
        wire.push_back(high);
    }
    return wire;
}

void FrameDecoder::Reset()
{
    inFrame_ = false;
    haveLow_ = false;
    current_ = {};
}

void FrameDecoder::Drop()
{
    // Only a frame in progress counts as rejected. haveLow_ is left to the caller.
    if (inFrame_)
        ++rejected_;
    inFrame_ = false;
    current_ = {};
}

void FrameDecoder::Feed(const std::uint8_t* data, std::size_t size,
                        const std::function<void(DecodedFrame&&)>& onFrame)
{
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t w = data[i];

        if ((w & 0x40) == 0) {
            // Low byte: only the nibble may be set, and two low bytes in a row
            // mean a high byte went missing.
            if ((w & 0xF0) != 0 || haveLow_) {
                Drop();
                haveLow_ = false;
                if ((w & 0xF0) != 0)
                    continue;
            }
            haveLow_ = true;
            lowWire_ = w;
            continue;
        }

        // High byte.
        const bool wellFormed = haveLow_ && (w & 0x10) == 0;
        const std::uint8_t low = lowWire_;
        haveLow_ = false;
        if (!wellFormed) {
            Drop();
            continue;
        }
        const std::uint8_t value = static_cast<std::uint8_t>(((w & 0x0F) << 4) | low);
        const bool start = (w & 0x80) != 0;
        const bool end = (w & 0x20) != 0;

        if (start) {
            // A start marker rejects any frame in progress, even when the new frame is of the
            // other kind.
            Drop();  // abandons a frame in progress
            const bool isAnswer = (value & 0x80) != 0;
            // The other kind is skipped without counting. Its later bytes are ignored as stray,
            // since inFrame_ stays false.
            if (isAnswer != (kind_ == Kind::Answers))
                continue;  // the other direction's frame: not ours to decode
            inFrame_ = true;
            current_.wire = {low, w};
            current_.frame = {value};
            // inFrame_ was just set, so a one-byte frame counts as rejected.
            if (end)
                Drop();  // a one-byte frame
            continue;
        }

        if (!inFrame_)
            continue;  // stray byte between frames

        current_.wire.push_back(low);
        current_.wire.push_back(w);
        current_.frame.push_back(value);
        if (current_.frame.size() > kMaxFrameBytes) {
            Drop();
            continue;
        }
        if (!end)
            continue;

        const Bytes& f = current_.frame;
        bool good = f.size() >= kMinFrameBytes;
        if (good) {
            // The CRC covers all bytes but the last two, which must hold it low byte first.
            const std::uint16_t crc = Crc16(f.data(), f.size() - 2);
            good = f[f.size() - 2] == (crc & 0xFF) && f[f.size() - 1] == (crc >> 8);
        }
        if (!good) {
            Drop();
            continue;
        }
        // The state is cleared before the callback, so the decoder is ready for the next frame
        // whatever the callback does.
        DecodedFrame done = std::move(current_);
        inFrame_ = false;
        current_ = {};
        onFrame(std::move(done));
    }
}

}  // namespace qm4870sim
