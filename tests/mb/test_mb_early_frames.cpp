// Frame layer of the earlier edition's TMB beside the current one: the same
// binary frames, the data blocks' bounds at 2048 bytes against 8192, the
// single written from a double, the receiver's resets by mode.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "early_mb_test_access.h"

using namespace mbtest;

namespace {

// The two components' transmit operations and data blocks, side by side.
template <class MB>
void PutInteger(MB& mb, int32_t v)
{
    // The requires-expression picks TMB's MBWriteInteger when the type has it and TEarlyMB's
    // WriteIntegerToTX otherwise. The untaken branch is discarded, so one template compiles for
    // both classes.
    if constexpr (requires { mb.MBWriteInteger(v); })
        mb.MBWriteInteger(v);
    else
        mb.WriteIntegerToTX(v);
}

template <class MB>
void PutByte(MB& mb, uint8_t v)
{
    // The same dispatch is used for a single byte.
    if constexpr (requires { mb.MBWriteByte(v); })
        mb.MBWriteByte(v);
    else
        mb.WriteByteToTX(v);
}

// Data position 0 of the transmit block (position p is this + p).
const uint8_t* TxData(TMB& mb) { return TMBTestAccess::TxFrame(mb) + TMBTestAccess::DataOffset(mb); }
// TEarlyMB's data position 0 sits two bytes into its transmit frame.
const uint8_t* TxData(early::TEarlyMB& mb) { return early::TEarlyMBTestAccess::TxFrame(mb) + 2; }

// The same request with data in either component.
template <class LinkT>
void PrepareRequest(LinkT& link)
{
    // Address 3 with query mode on appears as the first frame byte 0x43, followed by ID 7 and
    // command 9.
    link.mb.SetMBMasterAddressToSlave(3);
    link.mb.SetMBMasterQueryMode(true);
    link.mb.SetMBMasterIDToSlave(7);
    link.mb.SetMBMasterCommandToSlave(9);
    link.mb.ClearTXBuffer();
    // -2 as a 32-bit integer goes out low byte first as FE FF FF FF, followed by 0x5A.
    PutInteger(link.mb, -2);
    PutByte(link.mb, 0x5A);
}

} // namespace

// ---- Sending --------------------------------------------------------------

TEST(EarlyMBSendFrame, BinaryRequestIsTheCurrentComponentsFrame)
{
    Link current(modeMaster);
    EarlyLink earlier(early::TEarlyMBMode::modeMaster);
    PrepareRequest(current);
    PrepareRequest(earlier);
    current.mb.MBSendRequest(0);
    earlier.mb.StartTransfer();
    // The two components must put identical nibble-coded bytes on the wire.
    EXPECT_EQ(earlier.wire.All(), current.wire.All());
    const QList<QByteArray> frames = DecodeNibbleWire(earlier.wire.All());
    ASSERT_EQ(frames.size(), 1);
    // chopped(2) drops the two CRC bytes, which CrcGood checks separately.
    EXPECT_EQ(frames[0].chopped(2), Bytes({0x43, 7, 9, 0xFE, 0xFF, 0xFF, 0xFF, 0x5A}));
    EXPECT_TRUE(CrcGood(frames[0]));
}

// 3000 single-byte writes stop at a data count of 2042, and setting the count directly clamps it
// to 2043. The frame then holds 3 header bytes, 2043 data bytes and 2 CRC bytes, 2048 in all,
// matching kBufferSize.
TEST(EarlyMBSendFrame, LargestFrameFillsTheTransmitBuffer)
{
    EarlyLink link(early::TEarlyMBMode::modeMaster);
    link.mb.ClearTXBuffer();
    for (int i = 0; i < 3000; ++i)
        link.mb.WriteByteToTX(uint8_t(i));
    EXPECT_EQ(link.mb.MBDataNumberToSend(), 2042); // the most the writers reach
    link.mb.SetMBDataNumberToSend(5000);
    EXPECT_EQ(link.mb.MBDataNumberToSend(), 2043);
    link.mb.StartTransfer();
    const QList<QByteArray> frames = DecodeNibbleWire(link.wire.All());
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames[0].size(), early::TEarlyMB::kBufferSize);
    EXPECT_TRUE(CrcGood(frames[0]));
    // Index 3 is data position 1 and holds the first byte written, 0. Index 2044 is position 2042
    // and holds byte 2041, which is 2041 % 256 = 249.
    EXPECT_EQ(uint8_t(frames[0][3]), 0);
    EXPECT_EQ(uint8_t(frames[0][2044]), 2041 % 256);
}

TEST(EarlyMBSendFrame, ClosedPortLeavesThePortErrorState)
{
    // With the port closed, StartTransfer writes nothing and sets both stPortError and
    // stnPortError. It stays busy and raises exactly one end event.
    EarlyLink closed(early::TEarlyMBMode::modeMaster, /*open=*/false);
    closed.mb.StartTransfer();
    EXPECT_TRUE(closed.wire.All().isEmpty());
    EXPECT_EQ(closed.mb.MBStatusNow(), stnPortError);
    EXPECT_EQ(closed.mb.MBStatus(), early::TEarlyMBStatus::stPortError);
    EXPECT_EQ(closed.mb.MBStatusString(), QStringLiteral("Port Error"));
    EXPECT_TRUE(closed.mb.MBBusy());
    ASSERT_EQ(closed.ends.size(), 1);
    EXPECT_EQ(closed.ends[0], std::make_pair(early::TEarlyMBStatus::stPortError, QStringLiteral("Port Error")));
}

// ---- Data blocks, both versions ----------------------------------------------------

TEST(MBBothBlocks, WriterBoundsAtTheEndOfTheBlock)
{
    // Offsets from the last data position (8187 here, 2043 in the earlier
    // component) of a 4-byte value's first byte.
    struct Case {
        // This is the start of the 4-byte value, counted from the last data position.
        int fromLast;
        bool stored, moves;
    } cases[] = {
        {-4, true, true},   // ends just before the last position: index and count move
        {-3, true, false},  // ends on the last position (8184, 2040): stored, nothing moves
        {-2, false, false}, // would end past it (8185, 2041): not stored
    };
    // run takes either component together with its last data position: 8187 for TMB and 2043 for
    // TEarlyMB.
    const auto run = [&](auto& mb, int last) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "last " << last << ", index " << last + c.fromLast);
            mb.ClearTXBuffer();
            // A byte is written first so the count is 1 before the index moves. This shows that a
            // value that is stored but does not move the index leaves the count alone.
            PutByte(mb, 1); // data count 1
            const uint16_t index = uint16_t(last + c.fromLast);
            mb.SetMBMBTXDataBufferIndex(index);
            // The value goes low byte first, so the byte at index reads 0xA1 when it was stored.
            PutInteger(mb, int32_t(0xA4A3A2A1));
            EXPECT_EQ(TxData(mb)[index] == 0xA1, c.stored);
            // For example, with last 8187 and fromLast -4 the index is 8183. The value fills 8183
            // to 8186, the index moves to 8187 and the count to 8186. With -3 (8184) the value
            // ends on 8187, so it is stored but neither index nor count moves.
            EXPECT_EQ(mb.MBMBTXDataBufferIndex(), c.moves ? index + 4 : index);
            EXPECT_EQ(mb.MBDataNumberToSend(), c.moves ? index + 3 : 1);
        }
    };
    TMB current;
    current.SetMBMode(modeMaster);
    run(current, 8187);
    early::TEarlyMB earlier;
    run(earlier, 2043);
}

TEST(MBBothBlocks, PropertyClamps)
{
    struct Case {
        const char* property;
        // in is the value set, and current and earlier are what TMB and TEarlyMB read back. An
        // index of 0 reads back as 1 in both, and only TEarlyMB caps at 2043.
        uint16_t in, current, earlier;
    } cases[] = {
        {"MBDataNumberToSend", 9000, 8187, 2043}, {"MBDataNumberToSend", 5000, 5000, 2043},
        {"MBDataNumberToSend", 2043, 2043, 2043}, {"MBMBTXDataBufferIndex", 0, 1, 1},
        {"MBMBTXDataBufferIndex", 2044, 2044, 2043}, {"MBMBTXDataBufferIndex", 8188, 8187, 2043},
        {"MBMBRXDataBufferIndex", 0, 1, 1},       {"MBMBRXDataBufferIndex", 2044, 2044, 2043},
    };
    // set writes through the setter named by the string and returns the value read back. This lets
    // one table drive all three properties on both classes.
    const auto set = [](auto& mb, const char* property, uint16_t v) {
        const QByteArray name(property);
        if (name == "MBDataNumberToSend") {
            mb.SetMBDataNumberToSend(v);
            return int(mb.MBDataNumberToSend());
        }
        if (name == "MBMBTXDataBufferIndex") {
            mb.SetMBMBTXDataBufferIndex(v);
            return int(mb.MBMBTXDataBufferIndex());
        }
        // Any name other than the two above falls through to the Rx index.
        mb.SetMBMBRXDataBufferIndex(v);
        return int(mb.MBMBRXDataBufferIndex());
    };
    TMB current;
    early::TEarlyMB earlier;
    for (const Case& c : cases) {
        EXPECT_EQ(set(current, c.property, c.in), c.current) << c.property << " := " << c.in;
        EXPECT_EQ(set(earlier, c.property, c.in), c.earlier) << c.property << " := " << c.in;
    }
}

// Word 0x1234, byte 0x56 and integer -2 go low byte first into positions 1 to 7. This leaves the
// index at 8 and the count at 7.
TEST(EarlyMBTxBlock, ValuesGoLittleEndianAndTheSingleComesFromADouble)
{
    early::TEarlyMB mb;
    mb.ClearTXBuffer();
    mb.WriteWordToTX(0x1234);
    mb.WriteByteToTX(0x56);
    mb.WriteIntegerToTX(-2);
    EXPECT_EQ(mb.MBMBTXDataBufferIndex(), 8);
    EXPECT_EQ(mb.MBDataNumberToSend(), 7);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(TxData(mb) + 1), 7),
              Bytes({0x34, 0x12, 0x56, 0xFE, 0xFF, 0xFF, 0xFF}));

    // WriteSingleToTX takes a double and stores 4 bytes. The rows cover rounding, an exact value,
    // a value beyond the single range, an infinity and a NaN.
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        QByteArray bytes;
    } cases[] = {
        {0.1, Bytes({0xCD, 0xCC, 0xCC, 0x3D})},           // the single nearest to 0.1
        {-2.5, Bytes({0x00, 0x00, 0x20, 0xC0})},          // exact
        {1e300, Bytes({0xFF, 0xFF, 0x7F, 0x7F})},         // beyond the range: the largest single
        {-kInf, Bytes({0xFF, 0xFF, 0x7F, 0xFF})},
        {std::nan(""), Bytes({0x00, 0x00, 0xC0, 0x7F})},  // NaN stays NaN
    };
    // Each case clears first so the value lands at position 1 and the count is exactly 4.
    for (const Case& c : cases) {
        mb.ClearTXBuffer();
        mb.WriteSingleToTX(c.value);
        EXPECT_EQ(mb.MBDataNumberToSend(), 4);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(TxData(mb) + 1), 4), c.bytes) << c.value;
    }
}

// An integer written at 2040 fills positions 2040 to 2043. Clear zeroes all of them and resets the
// index to 1 and the count to 0.
TEST(EarlyMBTxBlock, ClearZeroesPositionsOneToTheLast)
{
    early::TEarlyMB mb;
    mb.SetMBMBTXDataBufferIndex(2040);
    mb.WriteIntegerToTX(-1);
    mb.ClearTXBuffer();
    EXPECT_EQ(mb.MBMBTXDataBufferIndex(), 1);
    EXPECT_EQ(mb.MBDataNumberToSend(), 0);
    for (int p = 2040; p <= 2043; ++p)
        EXPECT_EQ(TxData(mb)[p], 0) << p;
    // A string ending on the last position leaves the index on its zero.
    mb.SetMBMBTXDataBufferIndex(2041);
    // "ab" written at 2041 puts 'a' and 'b' at 2041 and 2042 and its zero at 2043. The index does
    // not move past the last position.
    early::TEarlyMBTestAccess::WriteString(mb, "ab");
    EXPECT_EQ(mb.MBMBTXDataBufferIndex(), 2043);
    EXPECT_EQ(TxData(mb)[2043], 0);
}

// Three bytes are received at positions 1 to 3. The word read at position 2 takes 0x34 and 0x12
// low byte first and moves the index to 4. A byte read past the received count gives 0 and leaves
// the index where it is.
TEST(EarlyMBRxBlock, ReadsPastTheReceivedDataGiveZero)
{
    early::TEarlyMB mb;
    uint8_t* rx = early::TEarlyMBTestAccess::RxFrame(mb);
    rx[2 + 1] = 0x11;
    rx[2 + 2] = 0x34;
    rx[2 + 3] = 0x12;
    early::TEarlyMBTestAccess::SetReceived(mb, 3);
    mb.SetMBMBRXDataBufferIndex(2);
    EXPECT_EQ(mb.ReadWordFromRX(), 0x1234);
    EXPECT_EQ(mb.MBMBRXDataBufferIndex(), 4);
    EXPECT_EQ(mb.ReadByteFromRX(), 0);
    EXPECT_EQ(mb.MBMBRXDataBufferIndex(), 4);
    mb.SetMBMBRXDataBufferIndex(1);
    // A 4-byte read from position 1 would need position 4, beyond the three received bytes. It
    // gives zero and the index stays, and the cardinal and integer reads behave the same way.
    EXPECT_EQ(mb.ReadSingleFromRX(), 0.0f); // four bytes, three received
    EXPECT_EQ(mb.ReadCardinalFromRX(), 0u);
    EXPECT_EQ(mb.ReadIntegerFromRX(), 0);
    EXPECT_EQ(mb.MBMBRXDataBufferIndex(), 1);
}

// ---- Receiving ------------------------------------------------------------

TEST(EarlyMBReceive, ResetSetsTheWaitingStateOfTheMode)
{
    // after is MBStatusNow once a too-short frame is dropped. Master and slave return to their
    // waiting state, while diagnostic stays receiving.
    struct Case {
        early::TEarlyMBMode mode;
        TMBStatusNow after;
    } cases[] = {
        {early::TEarlyMBMode::modeMaster, stnWaitingForAnswer},
        {early::TEarlyMBMode::modeSlave, stnWaitingForCommand},
        {early::TEarlyMBMode::modeDiagnostic, stnReceiving}, // unchanged
    };
    for (const Case& c : cases) {
        EarlyLink link(c.mode);
        // A start-marked byte that opens a frame, then an end marker that
        // closes it too short.
        early::TEarlyMBTestAccess::Feed(link.mb, Bytes({0x01, c.mode == early::TEarlyMBMode::modeMaster ? 0xC8 : 0xC0}));
        EXPECT_EQ(link.mb.MBStatusNow(), stnReceiving) << int(c.mode);
        early::TEarlyMBTestAccess::Feed(link.mb, Bytes({0x00, 0x60}));
        EXPECT_EQ(link.mb.MBStatusNow(), c.after) << int(c.mode);
        // The dropped frame leaves no received bytes behind.
        EXPECT_EQ(link.mb.MBNumberOfReceivedBytes(), 0);
    }
}

// A 2100-byte frame with its CRC is fed in two parts, and two wire bytes carry each frame byte.
// The first 2 * 2048 wire bytes fill the buffer at 2048 bytes, and the rest only finish the frame.
TEST(EarlyMBReceive, OverlongFrameFillsTheBufferAt2048AndIsDropped)
{
    EarlyLink link(early::TEarlyMBMode::modeDiagnostic);
    QByteArray frame(2100, char(0x11));
    frame[0] = char(0x81);
    QByteArray wire = NibbleWire(WithCrc(frame));
    early::TEarlyMBTestAccess::Feed(link.mb, wire.left(2 * 2048));
    EXPECT_TRUE(link.mb.MBRxBufferFull());
    EXPECT_EQ(link.mb.MBNumberOfReceivedBytes(), 2048);
    int frames = 0;
    link.mb.OnMBDiagnosticReceivedAFrame = [&](uint16_t) { ++frames; };
    early::TEarlyMBTestAccess::Feed(link.mb, wire.mid(2 * 2048));
    EXPECT_EQ(frames, 0); // the CRC over the first 2048 bytes fails
    // The full flag is cleared once the frame ends, so the next frame can come in.
    EXPECT_FALSE(link.mb.MBRxBufferFull());
}

TEST(EarlyMBReceive, TrailingBytesDoNotReacceptAnAnswer)
{
    EarlyLink link(early::TEarlyMBMode::modeMaster);
    link.mb.StartTransfer();
    early::TEarlyMBTestAccess::Feed(link.mb, BinaryAnswer(1, 0, 0, Bytes({7})));
    ASSERT_EQ(link.ends.size(), 1);
    // With two zero bytes behind it the old frame's CRC would match again.
    early::TEarlyMBTestAccess::Feed(link.mb, Bytes({0x00, 0x40, 0x00, 0x60}));
    // The end count stays at 1 and the data number at 1, so the old frame is not taken a second
    // time.
    EXPECT_EQ(link.ends.size(), 1);
    EXPECT_EQ(link.mb.MBReceivedDataNumber(), 1);
}
