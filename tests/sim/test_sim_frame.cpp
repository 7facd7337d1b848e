// Frame layer of the simulated instrument: CRC, nibble pairs, the decoder.
#include "SimFrame.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using qm4870sim::Bytes;
using qm4870sim::DecodedFrame;
using qm4870sim::FrameDecoder;

namespace {

const Bytes kRequestFrame{0x01, 0x00, 0x01, 0xE1, 0xC0};
// The request frame as EncodeWire produces it (checked in the first test): two wire bytes per
// frame byte, so 5 frame bytes give 10 wire bytes.
const Bytes kRequestWire{0x01, 0xC0, 0x00, 0x40, 0x01, 0x40, 0x01, 0x4E, 0x00, 0x6C};

// `cuts` are ascending offsets into `wire`; each slice between them goes to its own Feed call,
// with the rest in a final call. For cuts {3, 7} on 10 bytes the slices are [0,3), [3,7) and
// [7,10). Frames from every call are collected together, so a frame split over calls must still
// come out whole.
std::vector<DecodedFrame> FeedInChunks(FrameDecoder& decoder, const Bytes& wire,
                                       const std::vector<std::size_t>& cuts)
{
    std::vector<DecodedFrame> frames;
    auto take = [&](DecodedFrame&& f) { frames.push_back(std::move(f)); };
    std::size_t from = 0;
    for (std::size_t cut : cuts) {
        decoder.Feed(wire.data() + from, cut - from, take);
        from = cut;
    }
    decoder.Feed(wire.data() + from, wire.size() - from, take);
    return frames;
}

}  // namespace

TEST(SimFrame, CrcAndTheRequestWithoutData)
{
    const std::string check = "123456789";
    // The nine ASCII digits are the usual check input for a CRC.
    EXPECT_EQ(qm4870sim::Crc16(reinterpret_cast<const std::uint8_t*>(check.data()), check.size()), 0x4B37);
    EXPECT_EQ(qm4870sim::BuildRequestFrame(1, 0, 1, {}), kRequestFrame);
    EXPECT_EQ(qm4870sim::EncodeWire(kRequestFrame), kRequestWire);
}

TEST(SimFrame, AnswerFrameCarriesAddressMarkerAndCrc)
{
    const Bytes data{0x10, 0x27, 0xFF};
    const Bytes frame = qm4870sim::BuildAnswerFrame(0x13, 7, 129, data);
    // Three header bytes (marker and address, id, code), then the data, then a two-byte CRC: data
    // plus 5.
    ASSERT_EQ(frame.size(), data.size() + 5);
    // For address 0x13 the low nibble is 3, so the byte is 0x80 + 3 = 0x83.
    EXPECT_EQ(frame[0], 0x83);  // 128 + low nibble of the address
    EXPECT_EQ(frame[1], 7);
    EXPECT_EQ(frame[2], 129);
    EXPECT_EQ(Bytes(frame.begin() + 3, frame.end() - 2), data);
    const std::uint16_t crc = qm4870sim::Crc16(frame.data(), frame.size() - 2);
    // The CRC covers every byte before it and goes out low byte first.
    EXPECT_EQ(frame[frame.size() - 2], crc & 0xFF);
    EXPECT_EQ(frame[frame.size() - 1], crc >> 8);

    const Bytes wire = qm4870sim::EncodeWire(frame);
    ASSERT_EQ(wire.size(), 2 * frame.size());
    EXPECT_EQ(wire[1], 0xC8);                       // start marker on the first high byte
    EXPECT_EQ(wire.back() & 0xE0, 0x60);            // end marker on the last one
    // Wire bytes come in pairs: each even-indexed low byte holds at most 0x0F, and no odd-indexed
    // high byte ever has bit 0x10 set.
    for (std::size_t i = 0; i < wire.size(); i += 2) {
        EXPECT_LE(wire[i], 0x0F) << i;
        EXPECT_EQ(wire[i + 1] & 0x10, 0) << i + 1;
    }
    // Starting at 3 skips the first high byte with the start marker, and i + 2 < size skips the
    // last one with the end marker; every high byte between has 0x4 in its top nibble.
    for (std::size_t i = 3; i + 2 < wire.size(); i += 2)
        EXPECT_EQ(wire[i] & 0xF0, 0x40) << i;
}

TEST(SimFrame, RequestDecodesAlikeWholeBytewiseAndInRandomSplits)
{
    // 102 data bytes following i * 37 + 5, cut down to a byte.
    Bytes data(102);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i * 37 + 5);
    // Two frames back to back, so splits also fall across the frame boundary.
    Bytes wire = kRequestWire;
    const Bytes second = qm4870sim::EncodeWire(qm4870sim::BuildRequestFrame(0x41, 9, 1, data));
    wire.insert(wire.end(), second.begin(), second.end());

    auto check = [&](const std::vector<DecodedFrame>& frames, const std::string& how) {
        ASSERT_EQ(frames.size(), 2u) << how;
        EXPECT_EQ(frames[0].frame, kRequestFrame) << how;
        EXPECT_EQ(frames[0].wire, kRequestWire) << how;
        EXPECT_EQ(frames[1].wire, second) << how;
        EXPECT_EQ(Bytes(frames[1].frame.begin() + 3, frames[1].frame.end() - 2), data) << how;
        EXPECT_EQ(frames[1].frame[0], 0x41) << how;
    };

    {
        FrameDecoder decoder;
        check(FeedInChunks(decoder, wire, {}), "whole");
    }
    {
        FrameDecoder decoder;
        std::vector<std::size_t> cuts;
        // A cut at every offset from 1, so the decoder gets one byte per call.
        for (std::size_t i = 1; i < wire.size(); ++i)
            cuts.push_back(i);
        check(FeedInChunks(decoder, wire, cuts), "byte by byte");
    }
    // A fixed seed keeps the splits the same from run to run; each piece is 1 to 17 bytes long.
    std::mt19937 random(4870);
    for (int round = 0; round < 50; ++round) {
        std::vector<std::size_t> cuts;
        std::size_t at = 0;
        while (true) {
            at += 1 + random() % 17;
            // Cuts stay below the end, so the final Feed always gets at least one byte.
            if (at >= wire.size())
                break;
            cuts.push_back(at);
        }
        FrameDecoder decoder;
        check(FeedInChunks(decoder, wire, cuts), "round " + std::to_string(round));
        // No way of splitting turns a good frame into a rejected one.
        EXPECT_EQ(decoder.Rejected(), 0u);
    }
}

TEST(SimFrame, DecoderTakesOnlyItsDirection)
{
    const Bytes answer = qm4870sim::EncodeWire(qm4870sim::BuildAnswerFrame(1, 0, 0, {1, 2}));
    FrameDecoder requests(FrameDecoder::Kind::Requests);
    FrameDecoder answers(FrameDecoder::Kind::Answers);
    int requestFrames = 0;
    int answerFrames = 0;
    // The request decoder ignores the answer, and the answer decoder takes the answer but ignores
    // the request.
    requests.Feed(answer, [&](DecodedFrame&&) { ++requestFrames; });
    answers.Feed(answer, [&](DecodedFrame&&) { ++answerFrames; });
    answers.Feed(kRequestWire, [&](DecodedFrame&&) { ++answerFrames; });
    EXPECT_EQ(requestFrames, 0);
    EXPECT_EQ(answerFrames, 1);
}

// Each malformed input is dropped and counted; a good frame right behind it
// still decodes.
TEST(SimFrame, MalformedInputIsDroppedAndTheDecoderRecovers)
{
    auto withBadCrc = [] {
        Bytes f = kRequestFrame;
        // With no data, index 3 is the first CRC byte; flipping one bit there breaks the checksum.
        f[3] ^= 0x01;
        return qm4870sim::EncodeWire(f);
    };
    auto fourBytes = [] {
        // One byte shorter than the request without data, the shortest frame built here.
        Bytes f{0x01, 0x00, 0x01, 0x00};
        return qm4870sim::EncodeWire(f);
    };
    auto missingLowByte = [] {
        Bytes w = kRequestWire;
        w.erase(w.begin() + 4);  // the low byte of frame byte 2
        return w;
    };
    auto bit10InHighByte = [] {
        Bytes w = kRequestWire;
        w[5] |= 0x10;
        return w;
    };
    auto highBitsInLowByte = [] {
        Bytes w = kRequestWire;
        // Index 4 is a low byte; 0x20 takes it above the 0x0F that low bytes may hold.
        w[4] |= 0x20;
        return w;
    };
    auto oneByteFrame = [] { return Bytes{0x01, 0xE0}; };
    auto restartedInTheMiddle = [] {
        // The first six wire bytes (three frame bytes) and no end; the good frame fed next starts
        // while this one is still open.
        Bytes w(kRequestWire.begin(), kRequestWire.begin() + 6);
        return w;  // the frame below starts before this one ended
    };

    struct Case {
        const char* name;
        Bytes wire;
    } cases[] = {
        {"bad CRC", withBadCrc()},
        {"four bytes", fourBytes()},
        {"missing low byte", missingLowByte()},
        {"bit 0x10 in a high byte", bit10InHighByte()},
        {"high bits in a low byte", highBitsInLowByte()},
        {"one-byte frame", oneByteFrame()},
        {"restarted in the middle", restartedInTheMiddle()},
    };
    // Each case gets a fresh decoder. Some malformed inputs are counted only when the next start
    // arrives, so the count is checked after the good frame, which must still decode: the decoder
    // picks up again at the next start.
    for (const Case& c : cases) {
        FrameDecoder decoder;
        std::vector<DecodedFrame> frames;
        auto take = [&](DecodedFrame&& f) { frames.push_back(std::move(f)); };
        decoder.Feed(c.wire, take);
        EXPECT_TRUE(frames.empty()) << c.name;
        decoder.Feed(kRequestWire, take);
        EXPECT_EQ(decoder.Rejected(), 1u) << c.name;
        ASSERT_EQ(frames.size(), 1u) << c.name;
        EXPECT_EQ(frames[0].frame, kRequestFrame) << c.name;
    }
}

TEST(SimFrame, StrayBytesBetweenFramesAreIgnored)
{
    FrameDecoder decoder;
    int frames = 0;
    // Bytes outside any frame are skipped without counting as rejections.
    decoder.Feed(Bytes{0x05, 0x45, 0x4F, 0x0A, 0x6A}, [&](DecodedFrame&&) { ++frames; });
    decoder.Feed(kRequestWire, [&](DecodedFrame&&) { ++frames; });
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(decoder.Rejected(), 0u);
}

TEST(SimFrame, FrameLongerThanTheLimitIsDropped)
{
    auto wireWithData = [](std::size_t n) {
        return qm4870sim::EncodeWire(qm4870sim::BuildRequestFrame(1, 0, 1, Bytes(n, 0x5A)));
    };
    FrameDecoder decoder;
    int frames = 0;
    // kMaxFrameBytes - 5 data bytes plus the three header and two CRC bytes make a frame of
    // exactly the limit, which is accepted. One more data byte goes past it and is dropped and
    // counted once.
    decoder.Feed(wireWithData(qm4870sim::kMaxFrameBytes - 5), [&](DecodedFrame&&) { ++frames; });
    EXPECT_EQ(frames, 1);
    decoder.Feed(wireWithData(qm4870sim::kMaxFrameBytes - 4), [&](DecodedFrame&&) { ++frames; });
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(decoder.Rejected(), 1u);
}
