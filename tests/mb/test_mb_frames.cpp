// Frame layer of TMB: CRC, frame and wire encodings, data block writers and
// readers with their bounds, assembly of incoming bytes.
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <cstring>
#include <stdexcept>

#include "Label.h"
#include "mb_test_wire.h"

using namespace mbtest;

// Checks CalcCRC16 against fixed vectors. The empty input returns the starting value 0xFFFF, so no
// final inversion is applied.
TEST(MBCrc, KnownVectors)
{
    // The last two vectors are the request frames of the sending tests below: 0xC0E1 goes out low
    // byte first as E1 C0, and 0x4800 as the ASCII digits 0048.
    struct Case {
        QByteArray data;
        uint16_t crc;
    } cases[] = {
        {"123456789", 0x4B37},
        {"", 0xFFFF},
        {Bytes({0x01, 0x00, 0x01}), 0xC0E1},
        {Bytes({0x01, 0x00, 0x01, 0x00}), 0x4800},
    };
    // Data is passed as raw bytes with its length; the length is cast to 16 bits, which every
    // vector fits.
    for (const Case& c : cases)
        EXPECT_EQ(TMB::CalcCRC16(reinterpret_cast<const uint8_t*>(c.data.constData()), uint16_t(c.data.size())),
                  c.crc)
            << c.data.toHex().constData();
}

// ---- Sending --------------------------------------------------------------

TEST(MBSendFrame, BinaryRequestWithoutData)
{
    // Address 1, ID 0, command 1 and no data give the three-byte header followed by the CRC.
    Link link(modeMaster);
    link.mb.SetMBMasterAddressToSlave(1);
    link.mb.SetMBMasterIDToSlave(0);
    link.mb.SetMBMasterCommandToSlave(1);
    link.mb.ClearTXBuffer();
    link.mb.MBSendRequest(0);

    // The frame holds the CRC 0xC0E1 of 01 00 01, low byte first. The wire carries the same five
    // bytes as ten, two per frame byte.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(TMBTestAccess::TxFrame(link.mb)), 5),
              Bytes({0x01, 0x00, 0x01, 0xE1, 0xC0}));
    EXPECT_EQ(link.wire.All(), Bytes({0x01, 0xC0, 0x00, 0x40, 0x01, 0x40, 0x01, 0x4E, 0x00, 0x6C}));
}

TEST(MBSendFrame, BinaryRequestCarriesQueryBitAndData)
{
    Link link(modeMaster);
    link.mb.SetMBMasterAddressToSlave(3);
    // The query flag is ORed into the address byte, so address 3 goes out as 0x43.
    link.mb.SetMBMasterQueryMode(true);
    link.mb.SetMBMasterIDToSlave(7);
    link.mb.SetMBMasterCommandToSlave(9);
    link.mb.ClearTXBuffer();
    // The word goes out low byte first, B2 A1.
    link.mb.MBWriteWord(0xA1B2);
    link.mb.MBSendRequest(0);
    EXPECT_EQ(link.wire.All(), NibbleWire(WithCrc(Bytes({0x43, 7, 9, 0xB2, 0xA1}))));
    // The ID label shows the ID in decimal with three digits.
    EXPECT_EQ(link.mb.TxIDLabel()->Caption(), QStringLiteral("007"));
}

TEST(MBSendFrame, AsciiRequestWithoutData)
{
    // ASCII framing: a start letter M, two hex digits per byte, and a closing semicolon.
    Link link(modeASCIIMaster);
    link.mb.SetMBMasterAddressToSlave(1);
    link.mb.SetMBMasterIDToSlave(0);
    link.mb.SetMBMasterCommandToSlave(1);
    link.mb.ClearTXBuffer();
    link.mb.MBSendRequest(0);
    // The frame is 01 00 01 plus a zero byte, then its CRC 0x4800 low byte first, 00 48, which is
    // the fourth CRC vector.
    EXPECT_EQ(link.wire.All(), QByteArray("M010001000048;"));
}

TEST(MBSendFrame, AsciiAddressIsTheWholeByteAndDataFollowsTheZero)
{
    Link link(modeASCIIMaster);
    // An address above 15 is kept whole in ASCII mode. 0x5A is decimal 90, as the label shows.
    link.mb.SetMBMasterAddressToSlave(200);
    link.mb.SetMBMasterIDToSlave(0x5A);
    link.mb.SetMBMasterCommandToSlave(0x10);
    link.mb.ClearTXBuffer();
    link.mb.MBWriteByte(0xFE);
    link.mb.MBSendRequest(0);
    EXPECT_EQ(link.wire.All(), AsciiWire('M', WithCrc(Bytes({200, 0x5A, 0x10, 0x00, 0xFE}))));
    EXPECT_EQ(link.mb.TxIDLabel()->Caption(), QStringLiteral("090"));
}

// The largest frames fit: 8187 data bytes in either encoding.
TEST(MBSendFrame, LargestFramesGoOutWhole)
{
    // For both encodings, fills the data area to its maximum of 8187 bytes: 8186 are written, and
    // the last, never written but counted by raising the count, goes out as zero.
    for (TMBMode mode : {modeMaster, modeASCIIMaster}) {
        Link link(mode);
        link.mb.ClearTXBuffer();
        for (int i = 0; i < 8186; ++i)
            link.mb.MBWriteByte(uint8_t(i));
        link.mb.SetMBDataNumberToSend(8187);
        ASSERT_EQ(link.mb.MBDataNumberToSend(), 8187);
        link.mb.MBSendRequest(0);

        QByteArray data;
        for (int i = 0; i < 8186; ++i)
            data.append(char(uint8_t(i)));
        data.append('\0');
        if (mode == modeMaster) {
            // Binary: 3 header bytes, 8187 data bytes and 2 CRC bytes make 8192 bytes, two wire
            // bytes each.
            EXPECT_EQ(link.wire.ReadLarge(2 * 8192), NibbleWire(WithCrc(Bytes({1, 0, 0}) + data)));
        } else {
            // ASCII: 4 header bytes, 8187 data bytes and 2 CRC bytes make 8193 bytes, two digits
            // each, plus the start letter and the semicolon.
            const QByteArray wire = link.wire.ReadLarge(2 * 8193 + 2);
            EXPECT_EQ(wire.size(), 2 * 8193 + 2);
            EXPECT_EQ(wire, AsciiWire('M', WithCrc(Bytes({1, 0, 0, 0}) + data)));
        }
    }
}

TEST(MBSendFrame, ClosedPortSendsNothing)
{
    // Loaded in modeMaster and never opened: the live state reads Ready.
    Link link(modeMaster, /*open=*/false);
    ASSERT_EQ(link.mb.MBStatusNow(), stnReady);
    int nowEvents = 0;
    link.mb.OnMBStatusNowChanged = [&](TMBStatusNow, QString) { ++nowEvents; };
    // The send attempt writes nothing to the wire and sets the live state to Port Error.
    link.mb.MBSendRequest(0);
    EXPECT_TRUE(link.wire.All().isEmpty());
    EXPECT_EQ(link.mb.MBStatusNow(), stnPortError);
    // The sender only sets the state itself: text and change event stay.
    EXPECT_EQ(link.mb.MBStatusNowString(), QStringLiteral("Ready"));
    // The label of sent frames stays at 0.
    EXPECT_EQ(nowEvents, 0);
    EXPECT_EQ(link.mb.TxCountLabel()->Caption(), QStringLiteral("0"));
}

// An owner that writes before the first one-second tick, in the mode the
// component starts in: the data stands behind that mode's header, and a later
// change of mode leaves it where it is. Construction, writes and send happen
// within one turn of the event loop, or with the tick run in between where
// the case says so: nothing here depends on when the real tick comes.
TEST(MBSendFrame, DataWrittenBeforeTheFirstTickStandsBehindTheStartingModesHeader)
{
    // Two ways of reaching the send from data written at construction time.
    struct Case {
        const char* name;
        bool tickThenMaster; // the first tick, then modeMaster, before opening
        QByteArray wire;
    } cases[] = {
        {"default mode", false, QByteArray("M010000001122330370;")},
        // The zero of the ASCII header now leads the data: 00 11 22.
        {"modeMaster after the tick", true, NibbleWire(WithCrc(Bytes({1, 0, 0, 0x00, 0x11, 0x22})))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMBTestAccess::Wire wire; // outlives the component
        TMB mb;
        mb.SetMBRefreshListOnStartup(false);
        mb.ClearTXBuffer();
        // The three bytes are written in the starting mode, ASCII master with data offset 3, so
        // they sit at frame positions 4, 5 and 6 and the count is 3.
        for (uint8_t b : {0x11, 0x22, 0x33})
            mb.MBWriteByte(b);
        if (c.tickThenMaster) {
            // Running the tick applies the starting mode. Switching to master then moves the
            // offset to 2 but not the bytes, and with the count still 3 the frame's data is 00 11
            // 22, leaving 0x33 out.
            TMBTestAccess::SecondTick(mb);
            mb.SetMBMode(modeMaster);
        }
        // The first tick is still pending only in the default case.
        ASSERT_EQ(TMBTestAccess::FirstTick(mb), !c.tickThenMaster);
        TMBTestAccess::OpenOnLine(mb, wire);
        ASSERT_TRUE(mb.MBPortOpen());
        mb.MBSendRequest(0);
        // In the default case the wire shows address 1, ID 0, command 0, the header's zero, then
        // 11 22 33 and the CRC.
        EXPECT_EQ(wire.All(), c.wire);
    }
}

// ---- Transmit data block --------------------------------------------------------

TEST(MBTxBlock, ValuesGoLittleEndianBehindTheHeader)
{
    // The same writes in both encodings land at the same place relative to the mode's data offset.
    for (TMBMode mode : {modeMaster, modeASCIIMaster}) {
        TMB mb;
        mb.SetMBMode(mode);
        mb.ClearTXBuffer();
        mb.MBWriteWord(0x1234);
        mb.MBWriteByte(0x56);
        mb.MBWriteInteger(-2);
        // The index starts at 1 and moves by 2, 1 and 4 to reach 8; the count is one less, 7.
        EXPECT_EQ(mb.MBMBTXDataBufferIndex(), 8);
        EXPECT_EQ(mb.MBDataNumberToSend(), 7);
        // Data position 1 is one byte past the data offset.
        const uint8_t* data = TMBTestAccess::TxFrame(mb) + TMBTestAccess::DataOffset(mb) + 1;
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(data), 7),
                  Bytes({0x34, 0x12, 0x56, 0xFE, 0xFF, 0xFF, 0xFF}));

        // 1.5 as an IEEE single is 0x3FC00000, written low byte first.
        mb.MBWriteSingle(1.5f);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(data + 7), 4), Bytes({0x00, 0x00, 0xC0, 0x3F}));
        EXPECT_EQ(mb.MBDataNumberToSend(), 11);
    }
}

// Writes of 1, 2 or 4 bytes near the end of the 8187-byte data area.
TEST(MBTxBlock, BoundsAtTheEndOfTheBlock)
{
    struct Case {
        uint16_t index;
        int size; // 1, 2 or 4
        bool stored;
        uint16_t indexAfter;
    } cases[] = {
        {8183, 4, true, 8187},  // e = 8187: index moves, count 8186
        {8184, 4, true, 8184},  // e = 8188: stored, nothing moves
        {8185, 4, false, 8185}, // e = 8189: dropped whole
        {8186, 2, true, 8186},  // e = 8188
        {8187, 1, true, 8187},  // e = 8188
        {8187, 2, false, 8187},
    };
    for (const Case& c : cases) {
        TMB mb;
        mb.SetMBMode(modeMaster);
        mb.ClearTXBuffer();
        // The count starts at 1, so a count that did not move can be told apart from a cleared
        // one.
        mb.MBWriteByte(9); // data count 1
        // Jumps the write index without writing, which leaves the count at 1.
        mb.SetMBMBTXDataBufferIndex(c.index);
        const uint16_t countBefore = mb.MBDataNumberToSend();
        switch (c.size) {
        case 1: mb.MBWriteByte(0xAB); break;
        case 2: mb.MBWriteWord(0xABAB); break;
        default: mb.MBWriteInteger(int32_t(0xABABABAB)); break;
        }
        const uint8_t* data = TMBTestAccess::TxFrame(mb) + TMBTestAccess::DataOffset(mb);
        SCOPED_TRACE(testing::Message() << "index " << c.index << " size " << c.size);
        // Only the first byte is checked; a dropped write leaves it as cleared, not 0xAB.
        EXPECT_EQ(data[c.index] == 0xAB, c.stored);
        EXPECT_EQ(mb.MBMBTXDataBufferIndex(), c.indexAfter);
        // e is the position just past the write. A write is stored when e is at most 8188 and
        // dropped whole beyond that. The index and count move only when e is at most 8187, the
        // count then becoming e - 1; for example, 8183 + 4 = 8187 gives index 8187 and count 8186.
        const int e = c.index + c.size;
        EXPECT_EQ(mb.MBDataNumberToSend(), e <= 8187 && c.stored ? e - 1 : countBefore);
    }
}

TEST(MBTxBlock, ClearKeepsTheHeaderAndTheWritersNeverLowerTheCount)
{
    TMB mb;
    mb.SetMBMode(modeMaster);
    // A count set before clearing is reset along with the index.
    mb.SetMBDataNumberToSend(20);
    mb.ClearTXBuffer();
    EXPECT_EQ(mb.MBDataNumberToSend(), 0);
    EXPECT_EQ(mb.MBMBTXDataBufferIndex(), 1);
    mb.MBWriteInteger(1);
    mb.SetMBMBTXDataBufferIndex(2);
    mb.MBWriteByte(5);
    // The integer at 1 raised the count to 4. The byte written back at 2 moves the index to 3 but
    // leaves the count at 4.
    EXPECT_EQ(mb.MBDataNumberToSend(), 4);
    EXPECT_EQ(mb.MBMBTXDataBufferIndex(), 3);
}

TEST(MBTxBlock, StringWriterStandsOnItsZeroAtTheEnd)
{
    TMB mb;
    mb.SetMBMode(modeMaster);
    mb.ClearTXBuffer();
    // "ab" and its zero take positions 1 to 3; the index moves past them to 4, and the count is 3.
    TMBTestAccess::WriteString(mb, "ab");
    EXPECT_EQ(mb.MBMBTXDataBufferIndex(), 4);
    EXPECT_EQ(mb.MBDataNumberToSend(), 3);

    // From 8185 the zero lands on 8187, the last position. The string is stored, but as with other
    // writes ending there, the index stays on the zero and the count is not raised.
    mb.SetMBMBTXDataBufferIndex(8185); // "ab" + zero ends at 8187
    TMBTestAccess::WriteString(mb, "ab");
    EXPECT_EQ(mb.MBMBTXDataBufferIndex(), 8187);
    EXPECT_EQ(mb.MBDataNumberToSend(), 3);
    const uint8_t* data = TMBTestAccess::TxFrame(mb) + TMBTestAccess::DataOffset(mb);
    EXPECT_EQ(data[8185], 'a');
    EXPECT_EQ(data[8187], 0);
}

// ---- Receive data block ----------------------------------------------------------

TEST(MBRxBlock, ReadsPastTheReceivedDataGiveZero)
{
    // Only three bytes count as received, although four are set in the frame.
    TMB mb;
    mb.SetMBMode(modeMaster);
    uint8_t* frame = TMBTestAccess::RxFrame(mb) + TMBTestAccess::DataOffset(mb);
    frame[1] = 0x11;
    frame[2] = 0x22;
    frame[3] = 0x33;
    frame[4] = 0x44;
    TMBTestAccess::SetReceived(mb, 3);
    mb.SetMBMBRXDataBufferIndex(2);
    // The word reads positions 2 and 3 low byte first, giving 0x3322.
    EXPECT_EQ(mb.MBReadWord(), 0x3322);
    EXPECT_EQ(mb.MBMBRXDataBufferIndex(), 4);
    // Position 4 is past the three received bytes, so the read gives 0 and the index does not
    // move.
    EXPECT_EQ(mb.MBReadByte(), 0);
    EXPECT_EQ(mb.MBMBRXDataBufferIndex(), 4);

    mb.SetMBMBRXDataBufferIndex(1);
    // A four-byte read from 1 would end at position 4, so it also gives 0; the index stays at 1
    // for the following single read as well.
    EXPECT_EQ(mb.MBReadCardinal(), 0u); // four bytes, only three received
    EXPECT_EQ(mb.MBReadSingle(), 0.0f);
    EXPECT_EQ(mb.MBMBRXDataBufferIndex(), 1);
}

TEST(MBRxBlock, ValueKindsShareTheirBytes)
{
    // Eight bytes are read once as a cardinal and a single, then again from the start as a signed
    // integer, which moves the index from 1 to 5.
    TMB mb;
    mb.SetMBMode(modeASCIIMaster);
    uint8_t* frame = TMBTestAccess::RxFrame(mb) + TMBTestAccess::DataOffset(mb);
    const uint8_t bytes[] = {0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xC0, 0x3F};
    std::memcpy(frame + 1, bytes, sizeof bytes);
    TMBTestAccess::SetReceived(mb, 8);
    mb.SetMBMBRXDataBufferIndex(1);
    // FE FF FF FF reads as 0xFFFFFFFE unsigned and as -2 signed.
    EXPECT_EQ(mb.MBReadCardinal(), 0xFFFFFFFEu);
    EXPECT_EQ(mb.MBReadSingle(), 1.5f);
    mb.SetMBMBRXDataBufferIndex(1);
    EXPECT_EQ(mb.MBReadInteger(), -2);
    EXPECT_EQ(mb.MBMBRXDataBufferIndex(), 5);
}

TEST(MBRxBlock, IndexStaysAtTheLastPosition)
{
    // With all 8187 bytes received, reading the last position returns its byte, but the index
    // stays at 8187 instead of moving past the end.
    TMB mb;
    mb.SetMBMode(modeMaster);
    TMBTestAccess::SetReceived(mb, 8187);
    TMBTestAccess::RxFrame(mb)[TMBTestAccess::DataOffset(mb) + 8187] = 0x77;
    mb.SetMBMBRXDataBufferIndex(8187);
    EXPECT_EQ(mb.MBReadByte(), 0x77);
    EXPECT_EQ(mb.MBMBRXDataBufferIndex(), 8187);
}

// ---- Receiving --------------------------------------------------------------------

namespace {

// Feeds `wire` in pieces as given by `splits` (sizes; the rest goes last).
void FeedSplit(TMB& mb, const QByteArray& wire, const QList<int>& splits)
{
    // The pieces can add up to more than the wire. A piece starting past the end is empty and is
    // still fed as an empty chunk.
    int pos = 0;
    for (int n : splits) {
        TMBTestAccess::Feed(mb, wire.mid(pos, n));
        pos += n;
    }
    TMBTestAccess::Feed(mb, wire.mid(pos));
}

// Everything a delivery is judged by; the defaulted equality lets whole, byte-wise and random
// deliveries be compared in one step.
struct Outcome {
    QList<std::pair<TMBStatus, QString>> ends;
    uint16_t received = 0;
    QByteArray data;
    TMBStatusNow now = stnPortError;
    bool operator==(const Outcome&) const = default;
};

// Opens a link in the given mode and sends an empty request to slave 2 so an answer is awaited. It
// then feeds the wire in pieces and gathers the outcome.
Outcome Deliver(TMBMode mode, const QByteArray& wire, const QList<int>& splits)
{
    Link link(mode);
    link.mb.SetMBMasterAddressToSlave(2);
    link.mb.ClearTXBuffer();
    link.mb.MBSendRequest(0);
    FeedSplit(link.mb, wire, splits);
    Outcome o;
    o.ends = link.ends;
    o.received = link.mb.MBReceivedDataNumber();
    // Reads back as many bytes as were received, one at a time.
    for (int i = 0; i < o.received; ++i)
        o.data.append(char(link.mb.MBReadByte()));
    o.now = link.mb.MBStatusNow();
    return o;
}

} // namespace

TEST(MBReceive, WholeByteByByteAndRandomSplitsAgree)
{
    // The data includes the byte values of ';', 'S' and 'M' as well as high bytes, so neither
    // encoding may take data for framing.
    const QByteArray data = Bytes({1, 2, 3, 0x40, 0x80, 0xFF, 0x3B, 'S', 'M'});
    struct Case {
        TMBMode mode;
        QByteArray wire;
    } cases[] = {
        {modeMaster, BinaryAnswer(2, 9, 0, data)},
        {modeASCIIMaster, AsciiAnswer(2, 9, 4, 0, data)},
    };
    // A fixed seed makes the random splits the same on every run.
    QRandomGenerator rng(1234);
    for (const Case& c : cases) {
        // Two leading noise bytes that the receiver must skip.
        const QByteArray wire = Bytes({0x05, 0x4F}) + c.wire; // noise ahead of the frame
        const Outcome whole = Deliver(c.mode, wire, {});
        ASSERT_EQ(whole.ends.size(), 1);
        EXPECT_EQ(whole.ends[0].first, stOK);
        EXPECT_EQ(whole.data, data);

        QList<int> ones(wire.size(), 1);
        // One byte per chunk must give the same outcome as the whole wire.
        EXPECT_EQ(Deliver(c.mode, wire, ones), whole);
        for (int round = 0; round < 20; ++round) {
            QList<int> splits;
            int left = wire.size();
            while (left > 0) {
                // Pieces of 0 to 5 bytes. Zeros give empty chunks, and the last piece may
                // overshoot, which FeedSplit also turns into empty chunks.
                const int n = int(rng.bounded(0, 6));
                splits.append(n);
                left -= n;
            }
            EXPECT_EQ(Deliver(c.mode, wire, splits), whole) << "round " << round;
        }
    }
}

// Each malformed input must be dropped without an end event, a status change or a counted frame,
// and must leave the receiver ready for a good frame.
TEST(MBReceive, MalformedInputResetsSilently)
{
    const QByteArray good = BinaryAnswer(2, 0, 0, Bytes({5}));
    QByteArray badCrc = good;
    // Flips one bit of the wire byte four from the end, which falls in the CRC because each frame
    // byte takes two wire bytes.
    badCrc[badCrc.size() - 4] = char(uint8_t(badCrc[badCrc.size() - 4]) ^ 0x01);
    const QByteArray goodAscii = AsciiAnswer(2, 0, 0, 0, Bytes({5}));
    QByteArray badAsciiCrc = goodAscii;
    // Changes the last CRC digit, just before the semicolon, to another digit.
    badAsciiCrc[badAsciiCrc.size() - 2] = badAsciiCrc[badAsciiCrc.size() - 2] == '0' ? '1' : '0';
    QByteArray lower = goodAscii;
    // Replaces a hex digit of the ID with a lower-case letter, which the receiver does not accept.
    lower.replace(3, 1, "a");

    struct Case {
        const char* name;
        TMBMode mode;
        QByteArray wire;
    } cases[] = {
        {"other slave's address", modeMaster, BinaryAnswer(3, 0, 0, Bytes({5}))},
        {"request instead of answer", modeMaster, NibbleWire(WithCrc(Bytes({2, 0, 0})))},
        {"four-byte frame", modeMaster, NibbleWire(Bytes({0x82, 0, 0, 0}))},
        {"bad CRC", modeMaster, badCrc},
        {"frame cut short by a new start", modeMaster, good.left(6) + BinaryAnswer(3, 0, 0)},
        {"ascii other address", modeASCIIMaster, AsciiAnswer(3, 0, 0, 0)},
        {"ascii bad CRC", modeASCIIMaster, badAsciiCrc},
        {"ascii five bytes", modeASCIIMaster, AsciiWire('S', WithCrc(Bytes({2, 0, 0})))},
        {"ascii lower-case digit", modeASCIIMaster, lower},
        {"ascii line end inside", modeASCIIMaster, goodAscii.left(5) + "\r\n" + goodAscii.mid(5)},
        {"ascii request letter", modeASCIIMaster, AsciiWire('M', WithCrc(Bytes({2, 0, 0, 0})))},
        {"ascii digits without start", modeASCIIMaster, goodAscii.mid(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Link link(c.mode);
        link.mb.SetMBMasterAddressToSlave(2);
        link.mb.MBSendRequest(0);
        TMBTestAccess::Feed(link.mb, c.wire);
        EXPECT_TRUE(link.ends.isEmpty());
        EXPECT_EQ(link.mb.MBStatusNow(), stnWaitingForAnswer);
        EXPECT_EQ(link.mb.MBStatusString(), QStringLiteral("OK"));
        EXPECT_EQ(link.mb.MBNumberOfRxFrames(), 0u);
        EXPECT_TRUE(link.mb.MBBusy());
        // The receiver is ready for the next frame.
        TMBTestAccess::Feed(link.mb, c.mode == modeMaster ? good : goodAscii);
        // Exactly one end event, so the bad input left no partial frame to merge with the good
        // one.
        EXPECT_EQ(link.ends.size(), 1);
    }
}

// Seven characters of an answer, then the whole answer. The second start letter discards the
// partial frame, and the answer is read once, with its data byte 7.
TEST(MBReceive, AsciiStartLetterRestartsTheFrame)
{
    Link link(modeASCIIMaster);
    link.mb.SetMBMasterAddressToSlave(2);
    link.mb.MBSendRequest(0);
    const QByteArray answer = AsciiAnswer(2, 0, 0, 0, Bytes({7}));
    TMBTestAccess::Feed(link.mb, answer.left(7) + answer);
    ASSERT_EQ(link.ends.size(), 1);
    EXPECT_EQ(link.mb.MBReadByte(), 7);
}

// After a complete ASCII answer the receiver is empty, so a lone semicolon closes no frame and
// counts nothing.
TEST(MBReceive, StraySemicolonAfterAnAsciiAnswerAcceptsNothing)
{
    Link link(modeASCIIMaster);
    link.mb.SetMBMasterAddressToSlave(2);
    link.mb.MBSendRequest(0);
    TMBTestAccess::Feed(link.mb, AsciiAnswer(2, 0, 0, 0, Bytes({7})));
    ASSERT_EQ(link.ends.size(), 1);
    EXPECT_EQ(link.mb.MBStatusNow(), stnReady);
    EXPECT_EQ(link.mb.MBNumberOfReceivedBytes(), 0);
    TMBTestAccess::Feed(link.mb, ";");
    EXPECT_EQ(link.ends.size(), 1);
    EXPECT_EQ(link.mb.MBNumberOfRxFrames(), 1u);
}

// An end event handler that closes the port ends the chunk: a second answer
// in the same chunk is neither accepted nor reported.
TEST(MBReceive, AHandlerThatClosesThePortEndsTheChunk)
{
    // For both encodings, two complete answers arrive in one chunk.
    for (const TMBMode mode : {modeMaster, modeASCIIMaster}) {
        SCOPED_TRACE(int(mode));
        Link link(mode);
        link.mb.SetMBMasterAddressToSlave(2);
        link.mb.OnMBMasterEndOfEvent = [&link](TMBStatus s, QString text) {
            link.ends.append({s, text});
            link.mb.MBClosePort();
        };
        link.mb.MBSendRequest(0);
        const QByteArray answer =
            mode == modeMaster ? BinaryAnswer(2, 0, 0, Bytes({7})) : AsciiAnswer(2, 0, 0, 0, Bytes({7}));
        TMBTestAccess::Feed(link.mb, answer + answer);
        // Only the first answer ends; the closed port leaves the receiver empty and the live state
        // at Port Error.
        ASSERT_EQ(link.ends.size(), 1);
        EXPECT_EQ(link.ends[0].first, stOK);
        EXPECT_FALSE(link.mb.MBPortOpen());
        EXPECT_EQ(link.mb.MBNumberOfRxFrames(), 1u);
        EXPECT_EQ(link.mb.MBNumberOfReceivedBytes(), 0);
        EXPECT_EQ(link.mb.MBStatusNow(), stnPortError);
    }
}

TEST(MBReceive, BinaryStartByteOpensAFrame)
{
    Link link(modeMaster);
    link.mb.SetMBMasterAddressToSlave(2);
    link.mb.MBSendRequest(0);
    EXPECT_EQ(link.mb.MBStatusNow(), stnWaitingForAnswer);
    // The first two wire bytes of an answer for slave 2 open a frame with one byte received.
    TMBTestAccess::Feed(link.mb, BinaryAnswer(2, 0, 0).left(2));
    EXPECT_EQ(link.mb.MBStatusNow(), stnReceiving);
    EXPECT_EQ(link.mb.MBNumberOfReceivedBytes(), 1);
    // A high wire byte without an open frame is ignored.
    TMBTestAccess::ResetReceiver(link.mb);
    TMBTestAccess::Feed(link.mb, Bytes({0x41, 0x62}));
    EXPECT_EQ(link.mb.MBNumberOfReceivedBytes(), 0);
}

TEST(MBReceive, OverlongFrameFillsTheBufferAndIsChecked)
{
    Link link(modeMaster);
    link.mb.SetMBMasterAddressToSlave(2);
    link.mb.MBSendRequest(0);
    // An answer header for slave 2 followed by 8300 data bytes, more than the buffer holds.
    QByteArray frame = Bytes({0x82, 0, 0});
    frame.append(QByteArray(8300, '\x11'));
    // Feeds all but the last two wire bytes; the receiver stops storing at 8192 bytes and reports
    // the buffer full.
    TMBTestAccess::Feed(link.mb, NibbleWire(frame).chopped(2));
    EXPECT_EQ(link.mb.MBNumberOfReceivedBytes(), 8192);
    EXPECT_TRUE(link.mb.MBRxBufferFull());
    // The last two wire bytes close the frame, which also clears the buffer-full flag.
    TMBTestAccess::Feed(link.mb, NibbleWire(frame).right(2));
    EXPECT_TRUE(link.ends.isEmpty()); // CRC over the first 8192 bytes fails
    EXPECT_FALSE(link.mb.MBRxBufferFull());
}

// Which live state each reset leaves behind.
TEST(MBReceive, ResetSetsTheWaitingStateOfTheMode)
{
    const struct {
        TMBMode mode;
        TMBStatusNow after;
    } cases[] = {
        {modeMaster, stnWaitingForAnswer},     {modeASCIIMaster, stnWaitingForAnswer},
        {modeSlave, stnWaitingForCommand},     {modeASCIISlave, stnWaitingForCommand},
        {modeDiagnostic, stnReceiving},        {modeByte, stnReceiving},
        {modeString, stnReceiving},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mode));
        TMB mb;
        mb.SetMBMode(c.mode);
        // The state is forced to Receiving first, so the reset is seen to change it.
        TMBTestAccess::SetMBStatusNow(mb, stnReceiving);
        TMBTestAccess::ResetReceiver(mb);
        // Masters wait for an answer, slaves wait for a command, and the three listening modes go
        // back to Receiving.
        EXPECT_EQ(mb.MBStatusNow(), c.after);
        EXPECT_EQ(mb.MBNumberOfReceivedBytes(), 0);
        EXPECT_FALSE(mb.MBRxBufferFull());
    }
}

// Some inputs reset the receiver (and with it the live state), some are
// ignored, some open a frame.
TEST(MBReceive, IgnoredResetAndOpeningInputs)
{
    const struct {
        const char* name;
        TMBMode mode;
        QByteArray input;
        TMBStatusNow after;
        // count is the number of bytes received after the input. An ASCII start letter alone
        // leaves Ready and counts nothing, two digits after it make one byte, and a line feed
        // inside a frame resets it.
        uint16_t count;
    } cases[] = {
        {"low wire byte", modeMaster, QByteArray(1, '\x05'), stnReady, 0},
        {"high wire byte, no frame open", modeMaster, QByteArray(1, '\x41'), stnReady, 0},
        {"end-marked byte, no frame open", modeMaster, QByteArray(1, '\x61'), stnReady, 0},
        {"start byte for us", modeMaster, QByteArray("\x02\xC8", 2), stnReceiving, 1},
        {"start byte for another slave", modeMaster, QByteArray("\x03\xC8", 2), stnWaitingForAnswer, 0},
        {"start byte without the answer bit", modeMaster, QByteArray("\x02\xC0", 2), stnWaitingForAnswer, 0},
        {"slave: request for us", modeSlave, QByteArray("\x03\xC0", 2), stnReceiving, 1},
        {"slave: bits 0x10-0x40 not examined", modeSlave, QByteArray("\x03\xC7", 2), stnReceiving, 1},
        {"slave: broadcast request", modeSlave, QByteArray("\x00\xC0", 2), stnReceiving, 1},
        {"slave: another slave's request", modeSlave, QByteArray("\x04\xC0", 2), stnWaitingForCommand, 0},
        {"slave: an answer", modeSlave, QByteArray("\x03\xC8", 2), stnWaitingForCommand, 0},
        {"diagnostic: any start byte", modeDiagnostic, QByteArray("\x0F\xCF", 2), stnReceiving, 1},
        {"ascii master: start letter", modeASCIIMaster, "S", stnReady, 0},
        {"ascii master: first byte", modeASCIIMaster, "S02", stnReady, 1},
        {"ascii master: digit outside a frame", modeASCIIMaster, "0", stnWaitingForAnswer, 0},
        {"ascii master: lone semicolon", modeASCIIMaster, ";", stnWaitingForAnswer, 0},
        {"ascii master: another address", modeASCIIMaster, "S03", stnWaitingForAnswer, 0},
        {"ascii slave: digit outside a frame", modeASCIISlave, "0", stnReady, 0},
        {"ascii slave: broadcast", modeASCIISlave, "M00", stnReady, 1},
        {"ascii slave: line feed", modeASCIISlave, "M00\n", stnWaitingForCommand, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMB mb;
        mb.SetMBMode(c.mode);
        // The master awaits slave 2 and the slave answers to address 3, the addresses the rows
        // refer to.
        mb.SetMBMasterAddressToSlave(2);
        mb.SetMBSlaveOwnAddress(3);
        // Each row starts from Ready, so a reset shows up as the mode's waiting state, while
        // ignored input leaves Ready in place.
        TMBTestAccess::SetMBStatusNow(mb, stnReady);
        TMBTestAccess::Feed(mb, c.input);
        EXPECT_EQ(mb.MBStatusNow(), c.after);
        EXPECT_EQ(mb.MBNumberOfReceivedBytes(), c.count);
    }
}

TEST(MBReceive, EmptyChunkChangesNothing)
{
    Link link(modeMaster);
    link.mb.MBSendRequest(0);
    const TMBStatusNow before = link.mb.MBStatusNow();
    // An empty chunk must neither reset the receiver nor change the live state.
    TMBTestAccess::Feed(link.mb, QByteArray());
    EXPECT_EQ(link.mb.MBStatusNow(), before);
}
