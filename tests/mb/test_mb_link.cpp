// The shared frame layer at both buffer capacities in use (8192 bytes for
// this component, 2048 for the earlier edition's): data block bounds, raw
// buffer, nibble pairs and their assembly, value encoding, CRC.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MBLink.h"

using namespace mblink;

namespace {

// Turns a capacity number into a type, so that the typed tests run once per capacity.
template <int C>
struct Capacity {
    static constexpr int kValue = C;
};

template <class T>
class MBLinkAtCapacity : public ::testing::Test {
protected:
    static constexpr int kCapacity = T::kValue;
    using DataBlock = TDataBlock<kCapacity>;
    static constexpr int kLastPosition = DataBlock::kLastPosition;

    // A frame buffer as large as the component's transmit frame, the block
    // starting at data offset 2.
    std::vector<uint8_t> frame = std::vector<uint8_t>(kCapacity + 1, 0xEE);
    // Starting at offset 2, the block holds kCapacity - 1 bytes, so kLast + 1 = kCapacity - 4 is
    // still inside it and can be checked.
    std::span<uint8_t> block = std::span<uint8_t>(frame).subspan(2);
    // These start at 1 and 0, the same values Clear sets.
    uint16_t index = 1;
    uint16_t count = 0;

    // This stores v as four little-endian bytes through the block writer, with its index and
    // count.
    void Cardinal(uint32_t v) { DataBlock::Write(block, index, count, ToLittleEndian(v)); }
};

using Capacities = ::testing::Types<Capacity<8192>, Capacity<2048>>;
// The instantiations are named Capacity8192 and Capacity2048 instead of by number.
struct CapacityName {
    template <class T>
    static std::string GetName(int) { return "Capacity" + std::to_string(T::kValue); }
};
TYPED_TEST_SUITE(MBLinkAtCapacity, Capacities, CapacityName);

} // namespace

TYPED_TEST(MBLinkAtCapacity, BoundsFollowTheCapacity)
{
    using Block = typename TestFixture::DataBlock;
    constexpr int kLast = TestFixture::kLastPosition;
    EXPECT_EQ(kLast, TestFixture::kCapacity - 5); // 8187 and 2043
    // Position 0 is raised to 1, the first data position.
    EXPECT_EQ(Block::ClampPosition(0), 1);
    EXPECT_EQ(Block::ClampPosition(uint16_t(kLast + 1)), kLast);
    EXPECT_EQ(Block::ClampPosition(uint16_t(kLast)), kLast);
    // A count of 9000, beyond either capacity, is held to kLast.
    EXPECT_EQ(Block::ClampCount(9000), kLast);
    EXPECT_EQ(Block::ClampCount(0), 0);
}

TYPED_TEST(MBLinkAtCapacity, ClearZeroesTheDataPositionsOnly)
{
    using Block = typename TestFixture::DataBlock;
    constexpr int kLast = TestFixture::kLastPosition;
    this->index = 77;
    this->count = 76;
    Block::Clear(this->block, this->index, this->count);
    EXPECT_EQ(this->index, 1);
    EXPECT_EQ(this->count, 0);
    EXPECT_EQ(this->block[0], 0xEE); // header side untouched
    EXPECT_EQ(this->block[1], 0);
    EXPECT_EQ(this->block[kLast], 0);
    // The byte after kLast keeps its 0xEE, so Clear stops exactly at the last position.
    EXPECT_EQ(this->block[kLast + 1], 0xEE);
}

// A 4-byte value ending on the last position is stored without moving the
// index or the count; one position later it is not stored at all.
TYPED_TEST(MBLinkAtCapacity, WriterAtTheEndOfTheBlock)
{
    using Block = typename TestFixture::DataBlock;
    constexpr int kLast = TestFixture::kLastPosition;
    Block::Clear(this->block, this->index, this->count);
    this->count = 5;
    // The four bytes fill kLast-3..kLast; because the value ends on the last position, the index
    // and count stay as they were.
    this->index = uint16_t(kLast - 3); // 8184, 2040
    this->Cardinal(0x44332211);
    EXPECT_EQ(this->index, kLast - 3);
    EXPECT_EQ(this->count, 5);
    EXPECT_EQ(this->block[kLast - 3], 0x11);
    EXPECT_EQ(this->block[kLast], 0x44);

    this->index = uint16_t(kLast - 2); // 8185, 2041
    // This value would reach kLast + 1, so nothing is written; block[kLast-2] still holds 0x22
    // from the previous write.
    this->Cardinal(0xAABBCCDD);
    EXPECT_EQ(this->block[kLast - 2], 0x22);
    EXPECT_EQ(this->index, kLast - 2);

    // Ending just before the last position moves both.
    this->index = uint16_t(kLast - 4);
    // The value ends on kLast-1, so the index advances by 4 to kLast and the count becomes index -
    // 1, e.g. 8187 and 8186 at capacity 8192.
    this->Cardinal(1);
    EXPECT_EQ(this->index, kLast);
    EXPECT_EQ(this->count, kLast - 1); // the most the writers reach
}

TYPED_TEST(MBLinkAtCapacity, StringEndingOnTheLastPositionLeavesTheIndexOnItsZero)
{
    using Block = typename TestFixture::DataBlock;
    constexpr int kLast = TestFixture::kLastPosition;
    const uint8_t chars[] = {'a', 'b', 'c'};
    this->index = uint16_t(kLast - 3);
    // 'a', 'b' and 'c' take kLast-3..kLast-1 and the terminating zero lands on kLast, where the
    // index stops.
    Block::WriteString(this->block, this->index, this->count, chars);
    EXPECT_EQ(this->index, kLast);
    EXPECT_EQ(this->block[kLast], 0);
    EXPECT_EQ(this->count, 0);
    this->index = uint16_t(kLast - 2);
    this->block[kLast - 2] = 0x5A;
    // From kLast-2 the terminator would fall on kLast + 1, so the whole string is refused.
    Block::WriteString(this->block, this->index, this->count, chars);
    EXPECT_EQ(this->block[kLast - 2], 0x5A); // did not fit: nothing written
}

TYPED_TEST(MBLinkAtCapacity, ReaderStopsAtTheReceivedDataAndTheLastPosition)
{
    using Block = typename TestFixture::DataBlock;
    constexpr int kLast = TestFixture::kLastPosition;
    // Three extra bytes give received a length of kCapacity + 1 after the 2-byte offset.
    std::vector<uint8_t> rx(TestFixture::kCapacity + 3, 0);
    const std::span<const uint8_t> received = std::span<const uint8_t>(rx).subspan(2);
    rx[2 + 2] = 0x34;
    rx[2 + 3] = 0x12;
    uint16_t read = 2;
    // With 3 bytes received, positions 2 and 3 give 0x34 and 0x12, read as 0x1234, and the read
    // position moves to 4. Position 4 is past the received count, so the next read returns 0 and
    // does not move.
    EXPECT_EQ(Block::template ReadValue<uint16_t>(received, read, 3), 0x1234);
    EXPECT_EQ(read, 4);
    EXPECT_EQ(Block::template ReadValue<uint8_t>(received, read, 3), 0);
    EXPECT_EQ(read, 4);

    // The whole raw buffer can be received (byte mode): reads near the end
    // return the bytes but leave the position on the last one.
    rx[2 + kLast] = 0x78;
    read = uint16_t(kLast);
    // The byte at kLast is returned, but the position does not move past the last position.
    EXPECT_EQ(Block::template ReadValue<uint8_t>(received, read, uint16_t(TestFixture::kCapacity)), 0x78);
    EXPECT_EQ(read, kLast);

    Block::SetReadPosition(read, 0);
    // Clamping raises 0 and lowers kLast + 1; only the second result is checked.
    Block::SetReadPosition(read, uint16_t(kLast + 1));
    EXPECT_EQ(read, kLast);
    Block::SetReadPosition(read, 1);
    EXPECT_EQ(read, 1);
}

// A wire of capacity + 100 bytes, starting with 0x82, is split into nibble pairs and fed in. The
// raw buffer is full at exactly capacity bytes and takes no more, and the final step reports
// Broken.
TYPED_TEST(MBLinkAtCapacity, RawBufferAndBinaryAssemblyStopAtTheCapacity)
{
    constexpr int capacity = TestFixture::kCapacity;
    TRawBuffer<capacity> raw;
    TNibbleReceiver receiver;
    // Any first byte may open a frame here.
    auto any = [](uint8_t) { return true; };
    std::vector<uint8_t> wire(capacity + 100, 0x11);
    wire[0] = 0x82;
    TBinaryStep last = TBinaryStep::None;
    for (size_t i = 0; i < wire.size(); ++i) {
        const std::array<uint8_t, 2> pair = NibblePair(wire[i], FramePosition(int(i), int(wire.size())));
        receiver.Take(pair[0], raw, any);
        last = receiver.Take(pair[1], raw, any);
        if (i + 1 == size_t(capacity)) {
            EXPECT_TRUE(raw.Full());
        }
    }
    EXPECT_EQ(raw.Count(), capacity);
    EXPECT_EQ(last, TBinaryStep::Broken); // the CRC over the first kCapacity bytes fails
    raw.Clear();
    EXPECT_FALSE(raw.Full());
    EXPECT_EQ(raw.Count(), 0);
}

// The "123456789" result 0x4B37 is the well-known CRC-16/Modbus check value. Empty input returns
// the initial value 0xFFFF.
TEST(MBLink, CrcVectors)
{
    const uint8_t check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(CalcCRC16(check, 9), 0x4B37);
    EXPECT_EQ(CalcCRC16(check, 0), 0xFFFF);
    const uint8_t request[] = {0x01, 0x00, 0x01};
    EXPECT_EQ(CalcCRC16(request, 3), 0xC0E1);
}

// The low wire byte is the data byte's low nibble. The high one is its high nibble ORed with a
// position mark: 0xC0 first, 0x40 inner, 0x60 last. For example, 0xE1 inner gives 0x01 and 0x4E.
TEST(MBLink, NibblePairs)
{
    struct Case {
        uint8_t b;
        int position;
        uint8_t low, high;
    } cases[] = {
        {0x01, fpFirst, 0x01, 0xC0}, {0xE1, fpInner, 0x01, 0x4E}, {0xC0, fpLast, 0x00, 0x6C},
        {0xFF, fpFirst, 0x0F, 0xCF}, {0x00, fpInner, 0x00, 0x40},
    };
    for (const Case& c : cases) {
        const std::array<uint8_t, 2> pair = NibblePair(c.b, c.position);
        EXPECT_EQ(pair[0], c.low) << int(c.b);
        EXPECT_EQ(pair[1], c.high) << int(c.b);
    }
    EXPECT_EQ(FramePosition(0, 5), fpFirst);
    EXPECT_EQ(FramePosition(4, 5), fpLast);
    EXPECT_EQ(FramePosition(2, 5), fpInner);
}

// One wire byte at a time: what the receiver reports to its owner.
TEST(MBLink, NibbleReceiverSteps)
{
    TRawBuffer<64> raw;
    TNibbleReceiver receiver;
    auto onlyTwo = [](uint8_t v) { return v == 2; };
    struct Step {
        uint8_t wire;
        TBinaryStep step;
        int count;
    };
    // Frame 02 00 01 + CRC, a refused start, a short frame.
    const uint8_t good[] = {2, 0, 1};
    const uint16_t crc = CalcCRC16(good, 3);
    const Step steps[] = {
        {0x0F, TBinaryStep::None, 0},      // low wire byte
        {0x41, TBinaryStep::None, 0},      // high wire byte, no frame open
        {0x02, TBinaryStep::None, 0},      {0xC0, TBinaryStep::Opened, 1},
        {0x00, TBinaryStep::None, 1},      {0x40, TBinaryStep::None, 2},
        {0x01, TBinaryStep::None, 2},      {0x40, TBinaryStep::None, 3},
        {uint8_t(crc & 0x0F), TBinaryStep::None, 3},
        {uint8_t(0x40 | ((crc >> 4) & 0x0F)), TBinaryStep::None, 4},
        {uint8_t((crc >> 8) & 0x0F), TBinaryStep::None, 4},
        {uint8_t(0x60 | ((crc >> 12) & 0x0F)), TBinaryStep::Complete, 5},
        {0x03, TBinaryStep::None, 5},      {0xC0, TBinaryStep::Refused, 5},
        {0x02, TBinaryStep::None, 5},      {0xC0, TBinaryStep::Opened, 1},
        {0x00, TBinaryStep::None, 1},      {0x60, TBinaryStep::Broken, 2},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        EXPECT_EQ(receiver.Take(steps[i].wire, raw, onlyTwo), steps[i].step) << "step " << i;
        EXPECT_EQ(raw.Count(), steps[i].count) << "step " << i;
        EXPECT_EQ(receiver.FLastWireByte, steps[i].wire);
    }
}

TEST(MBLink, ValuesAreLittleEndian)
{
    // 0.1f has the IEEE bits 0x3DCCCCCD and 2.5f has 0x40200000, stored lowest byte first.
    EXPECT_EQ(ToLittleEndian(0.1f), (std::array<uint8_t, 4>{0xCD, 0xCC, 0xCC, 0x3D}));
    EXPECT_EQ(ToLittleEndian(int32_t(-2)), (std::array<uint8_t, 4>{0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(ToLittleEndian(uint16_t(0x1234)), (std::array<uint8_t, 2>{0x34, 0x12}));
    EXPECT_EQ(FromLittleEndian<int32_t>({0xFE, 0xFF, 0xFF, 0xFF}), -2);
    EXPECT_EQ(FromLittleEndian<uint32_t>({0x11, 0x22, 0x33, 0x44}), 0x44332211u);
    EXPECT_EQ(FromLittleEndian<float>({0, 0, 0x20, 0x40}), 2.5f);
}

TEST(MBLink, RawBufferDropsItsFront)
{
    TRawBuffer<8> raw;
    for (uint8_t b : {1, 2, 9, 3, 4, 5, 6, 7})
        raw.Store(b);
    EXPECT_TRUE(raw.Full());
    // A full buffer refuses the ninth byte and reports false.
    EXPECT_FALSE(raw.Store(8));
    EXPECT_EQ(raw.IndexOf(9), 2);
    EXPECT_EQ(raw.IndexOf(8), -1);
    // Dropping three bytes shifts the rest forward: the count falls to 5 and the value 3 moves to
    // index 0, which frees room for one more Store.
    raw.DropFront(3);
    EXPECT_EQ(raw.Count(), 5);
    EXPECT_FALSE(raw.Full());
    EXPECT_EQ(raw[0], 3);
    EXPECT_TRUE(raw.Store(8));
    EXPECT_EQ(raw[5], 8);
}
