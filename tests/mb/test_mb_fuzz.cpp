// Arbitrary input in every mode of both versions: nothing crashes, no frame
// with a wrong CRC is ever taken, and every intact frame between the noise is
// taken. Raw channels keep their counts and bounds.
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <algorithm>

#include "early_mb_test_access.h"
#include "mb_test_wire.h"

using namespace mbtest;

namespace {

// The read position no accept or read of the component leaves behind.
constexpr uint16_t kSentinel = 4321;

// One generated byte stream plus how many whole, undamaged frames went into it; the frame tests
// hold their accepted count to at least this number.
struct Stream {
    QByteArray bytes;
    int intactFrames = 0;
};

// Each byte is drawn from bounded(256), whose upper bound is exclusive, so every value 0..255 can
// occur.
QByteArray RandomBytes(QRandomGenerator& rng, int n)
{
    QByteArray b(n, '\0');
    for (char& c : b)
        c = char(rng.bounded(256));
    return b;
}

// Noise that looks like the mode's wire: ASCII letters, digits and ";", or
// bytes with the nibble-pair bits.
QByteArray WireLikeNoise(QRandomGenerator& rng, bool ascii, int n)
{
    // The size minus one leaves out the string's terminating NUL, so only the 22 visible
    // characters are drawn.
    static const char asciiAlphabet[] = "0123456789ABCDEFMS;a\r\n";
    QByteArray b;
    for (int i = 0; i < n; ++i) {
        if (ascii)
            b.append(asciiAlphabet[rng.bounded(int(sizeof asciiAlphabet - 1))]);
        else
            b.append(char(rng.bounded(2) ? rng.bounded(16) : 0x40 | (rng.bounded(8) << 5) | rng.bounded(16)));
    }
    return b;
}

// A frame the mode takes: data of random length, random header bytes that
// pass the mode's first-byte rule.
QByteArray AcceptedFrame(QRandomGenerator& rng, TMBMode mode)
{
    // bounded(0, 40) excludes 40, so the data runs from 0 to 39 bytes.
    const QByteArray data = RandomBytes(rng, int(rng.bounded(0, 40)));
    const uint8_t id = uint8_t(rng.bounded(3)); // 0, the slave's own (1) or a foreign one
    const uint8_t command = uint8_t(rng.bounded(256));
    switch (mode) {
    case modeMaster:
        // The 2 matches the slave address the tests give the master with
        // SetMBMasterAddressToSlave(2).
        return BinaryAnswer(2, id, command, data);
    case modeSlave:
        // The low bits are either 3, the own address the tests set with SetMBSlaveOwnAddress(3),
        // or 0, and bits 4..6 take a random value.
        return BinaryRequest(uint8_t((rng.bounded(2) ? 3 : 0) | (rng.bounded(8) << 4)), id, command, data);
    case modeASCIIMaster:
        return AsciiAnswer(2, id, command, uint8_t(rng.bounded(256)), data);
    case modeASCIISlave:
        return AsciiRequest(rng.bounded(2) ? 3 : 0, id, command, data);
    default: // diagnostic: anything binary
        // The diagnostic mode gets either an answer with a first byte 0..15 or a request with a
        // first byte 0..127.
        return rng.bounded(2) ? BinaryAnswer(uint8_t(rng.bounded(16)), id, command, data)
                              : BinaryRequest(uint8_t(rng.bounded(128)), id, command, data);
    }
}

// Each piece picks one of six cases: the four damaging ones take one case each and the intact
// frame takes two. So about a third of the pieces are whole frames, roughly 1333 of 4000, which
// the tests need to stay above 1000.
Stream MakeStream(QRandomGenerator& rng, TMBMode mode, int pieces)
{
    const bool ascii = mode == modeASCIIMaster || mode == modeASCIISlave;
    Stream s;
    for (int i = 0; i < pieces; ++i) {
        switch (rng.bounded(6)) {
        case 0:
            s.bytes += RandomBytes(rng, int(rng.bounded(1, 30)));
            break;
        case 1:
            s.bytes += WireLikeNoise(rng, ascii, int(rng.bounded(1, 30)));
            break;
        case 2: { // a frame with one byte changed
            QByteArray f = AcceptedFrame(rng, mode);
            // The replacement byte can equal the old one, leaving the frame intact while it is not
            // counted. This is one reason the tests check accepted >= intactFrames rather than
            // equality. A frame always has header and CRC bytes, so the size passed to bounded is
            // never zero.
            f[int(rng.bounded(int(f.size())))] = char(rng.bounded(256));
            s.bytes += f;
            break;
        }
        case 3: { // a frame cut short
            const QByteArray f = AcceptedFrame(rng, mode);
            // left() keeps 0..size-1 bytes, so the cut frame is never whole and may vanish
            // entirely.
            s.bytes += f.left(int(rng.bounded(int(f.size()))));
            break;
        }
        default: // an intact frame; the ASCII ones behind a fresh start letter
            s.bytes += AcceptedFrame(rng, mode);
            ++s.intactFrames;
            break;
        }
    }
    return s;
}

} // namespace

// Each of the five frame modes gets the same check. The stream is fed one byte at a time, and
// every accepted frame is detected by the read position moving off kSentinel, then CRC-checked
// over its full length.
TEST(MBFuzz, FrameModesTakeOnlyFramesWithTheirCrc)
{
    for (TMBMode mode : {modeMaster, modeSlave, modeASCIIMaster, modeASCIISlave, modeDiagnostic}) {
        SCOPED_TRACE(int(mode));
        // A fixed seed per mode makes every run feed the same bytes.
        QRandomGenerator rng(0x5EED + int(mode));
        // The link is created closed so that addresses and the handler are set before OpenOnLine
        // attaches the wire.
        Link link(mode, /*open=*/false);
        link.mb.SetMBMasterAddressToSlave(2);
        link.mb.SetMBSlaveOwnAddress(3);
        link.mb.SetMBSlaveID(1);
        // The slave handler writes a word so that there is something to answer with; the later
        // wire check expects output in the slave modes.
        link.mb.OnMBSlaveReceivedCommand = [&](uint8_t, bool, uint16_t) { link.mb.MBWriteWord(7); };
        TMBTestAccess::OpenOnLine(link.mb, link.wire);
        link.mb.MBSendRequest(0);
        // Data count plus this overhead gives the whole frame length handed to CrcGood: 5 bytes in
        // the binary modes, 6 in the ASCII ones.
        const int overhead = (mode == modeASCIIMaster || mode == modeASCIISlave) ? 6 : 5;

        const Stream stream = MakeStream(rng, mode, 4000);
        int accepted = 0;
        // The sentinel must be set before the first byte; otherwise an initial read position could
        // be taken for an accepted frame.
        link.mb.SetMBMBRXDataBufferIndex(kSentinel);
        for (char c : stream.bytes) {
            TMBTestAccess::Feed(link.mb, QByteArray(1, c));
            ASSERT_LE(link.mb.MBNumberOfReceivedBytes(), TMB::kRawBufferSize);
            if (link.mb.MBMBRXDataBufferIndex() == kSentinel)
                continue;
            ++accepted;
            const int length = link.mb.MBReceivedDataNumber() + overhead;
            const QByteArray frame(reinterpret_cast<const char*>(TMBTestAccess::RxFrame(link.mb)), length);
            ASSERT_TRUE(CrcGood(frame)) << frame.toHex().constData();
            // It is reset after each accept so that the next frame is detected on its own.
            link.mb.SetMBMBRXDataBufferIndex(kSentinel);
        }
        EXPECT_GE(accepted, stream.intactFrames);
        EXPECT_GT(stream.intactFrames, 1000);
        // Only the slave modes are expected to have written something to the wire after answering.
        if (mode == modeSlave || mode == modeASCIISlave) {
            EXPECT_FALSE(link.wire.All().isEmpty());
        }
        // After the noise the receiver still takes a frame.
        link.mb.SetMBMBRXDataBufferIndex(kSentinel);
        TMBTestAccess::Feed(link.mb, AcceptedFrame(rng, mode));
        EXPECT_NE(link.mb.MBMBRXDataBufferIndex(), kSentinel);
    }
}

// Byte and string modes are fed random chunks, sometimes longer than the raw buffer, while
// transmissions are interleaved. The data and raw counts must stay within kRawBufferSize, and the
// frame counter must match what was fed.
TEST(MBFuzz, RawChannelsKeepTheirCountsAndBounds)
{
    struct Case {
        TMBMode mode;
        // handler says whether the receive callbacks are installed; k is passed to
        // SetMBNumberOfStopByteInStringMode.
        bool handler;
        uint8_t k;
    } cases[] = {
        {modeByte, true, 1}, {modeByte, false, 1}, {modeString, true, 0}, {modeString, true, 1}, {modeString, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.mode) << " handler " << c.handler << " k " << int(c.k));
        QRandomGenerator rng(77 + int(c.mode) + c.k);
        Link link(c.mode);
        link.mb.SetMBStopByteInStringMode('\n');
        link.mb.SetMBNumberOfStopByteInStringMode(c.k);
        uint64_t reported = 0;
        if (c.handler) {
            // This sums every count the byte callback reports, to compare with kept in byte mode.
            link.mb.OnMBReceivedAByte = [&](uint16_t n) {
                reported += n;
                EXPECT_LE(n, TMB::kRawBufferSize);
            };
            link.mb.OnMBReceivedAString = [&](QString s) { EXPECT_LE(s.size(), TMB::kRawBufferSize); };
        }
        uint64_t fed = 0;
        uint64_t kept = 0; // what a handler sees: at most a buffer per chunk
        uint32_t stops = 0;
        for (int round = 0; round < 200; ++round) {
            // One round in ten sends a byte, so reception is tested between transmissions.
            if (rng.bounded(10) == 0) {
                link.mb.ClearTXBuffer();
                link.mb.MBWriteByte(uint8_t(round));
                link.mb.MBSendRequest(0);
            }
            QByteArray chunk = RandomBytes(rng, int(rng.bounded(1, 200)));
            // One chunk in forty grows by 9000 'x' bytes.
            if (rng.bounded(40) == 0)
                chunk += QByteArray(9000, 'x'); // more than the buffer holds
            fed += uint64_t(chunk.size());
            kept += uint64_t(std::min<qsizetype>(chunk.size(), TMB::kRawBufferSize));
            stops += uint32_t(chunk.count('\n'));
            TMBTestAccess::Feed(link.mb, chunk);
            ASSERT_LE(link.mb.MBReceivedDataNumber(), TMB::kRawBufferSize);
            ASSERT_LE(link.mb.MBNumberOfReceivedBytes(), TMB::kRawBufferSize);
        }
        // In byte mode every fed byte counts as a received frame, handler or not. With a handler,
        // the reported total equals the sum of each chunk's size capped at the buffer.
        if (c.mode == modeByte) {
            EXPECT_EQ(link.mb.MBNumberOfRxFrames(), fed);
            if (c.handler) {
                EXPECT_EQ(reported, kept);
            }
        } else if (c.k == 0) {
            // With k = 0 the frame count equals the number of '\n' fed; with a larger k it can
            // only be smaller or equal.
            EXPECT_EQ(link.mb.MBNumberOfRxFrames(), stops); // every stop byte counts
        } else {
            EXPECT_LE(link.mb.MBNumberOfRxFrames(), stops);
        }
    }
}

// The earlier component: the same binary frames, its 2048-byte buffer.
TEST(EarlyMBFuzz, FrameModesTakeOnlyFramesWithTheirCrc)
{
    // Each early mode is paired with the newer mode whose frames MakeStream builds, since both
    // editions take the same binary frames.
    const std::pair<early::TEarlyMBMode, TMBMode> modes[] = {
        {early::TEarlyMBMode::modeMaster, modeMaster}, {early::TEarlyMBMode::modeSlave, modeSlave}, {early::TEarlyMBMode::modeDiagnostic, modeDiagnostic}};
    for (const auto& [mode, sameFrames] : modes) {
        SCOPED_TRACE(int(mode));
        QRandomGenerator rng(0xEA21 + int(mode));
        EarlyLink link(mode, /*open=*/false);
        link.mb.SetMBMasterAddressToSlave(2);
        link.mb.SetMBSlaveOwnAddress(3);
        link.mb.SetMBSlaveID(1);
        link.mb.OnMBSlaveReceivedCommand = [&](uint8_t, bool, uint16_t) { link.mb.WriteWordToTX(7); };
        early::TEarlyMBTestAccess::OpenOnLine(link.mb, link.wire);
        link.mb.StartTransfer();

        const Stream stream = MakeStream(rng, sameFrames, 4000);
        int accepted = 0;
        link.mb.SetMBMBRXDataBufferIndex(kSentinel);
        for (char c : stream.bytes) {
            early::TEarlyMBTestAccess::Feed(link.mb, QByteArray(1, c));
            ASSERT_LE(link.mb.MBNumberOfReceivedBytes(), early::TEarlyMB::kBufferSize);
            // 2043 is 2048 - 5, the last data position for the 2048-byte capacity, to which the
            // setter clamps 4321.
            if (link.mb.MBMBRXDataBufferIndex() == 2043) // the sentinel as the earlier setter keeps it
                continue;
            ++accepted;
            // The earlier edition has only binary frames, so the overhead is always 5.
            const int length = link.mb.MBReceivedDataNumber() + 5;
            const QByteArray frame(reinterpret_cast<const char*>(early::TEarlyMBTestAccess::RxFrame(link.mb)), length);
            ASSERT_TRUE(CrcGood(frame)) << frame.toHex().constData();
            link.mb.SetMBMBRXDataBufferIndex(kSentinel);
        }
        EXPECT_GE(accepted, stream.intactFrames);
        EXPECT_GT(stream.intactFrames, 1000);
        if (mode == early::TEarlyMBMode::modeSlave) {
            EXPECT_FALSE(link.wire.All().isEmpty());
        }
    }
}

// The callbacks are always installed here, and no stop-byte count is set; the 3000-byte runs
// exceed the 2048-byte buffer.
TEST(EarlyMBFuzz, RawChannelsKeepTheirCountsAndBounds)
{
    for (early::TEarlyMBMode mode : {early::TEarlyMBMode::modeByte, early::TEarlyMBMode::modeString}) {
        SCOPED_TRACE(int(mode));
        QRandomGenerator rng(99 + int(mode));
        EarlyLink link(mode);
        link.mb.SetMBStopByteInStringMode('\n');
        link.mb.OnMBReceivedAByte = [&](uint16_t n) { EXPECT_LE(n, early::TEarlyMB::kBufferSize); };
        link.mb.OnMBReceivedAString = [&](QString s) { EXPECT_LE(s.size(), early::TEarlyMB::kBufferSize); };
        uint64_t fed = 0;
        uint32_t stops = 0;
        for (int round = 0; round < 200; ++round) {
            if (rng.bounded(10) == 0) {
                link.mb.ClearTXBuffer();
                link.mb.WriteByteToTX(uint8_t(round));
                link.mb.StartTransfer();
            }
            QByteArray chunk = RandomBytes(rng, int(rng.bounded(1, 200)));
            if (rng.bounded(40) == 0)
                chunk += QByteArray(3000, 'x'); // more than the buffer holds
            fed += uint64_t(chunk.size());
            stops += uint32_t(chunk.count('\n'));
            early::TEarlyMBTestAccess::Feed(link.mb, chunk);
            ASSERT_LE(link.mb.MBReceivedDataNumber(), early::TEarlyMB::kBufferSize);
            ASSERT_LE(link.mb.MBNumberOfReceivedBytes(), early::TEarlyMB::kBufferSize);
        }
        // Byte mode counts each fed byte; string mode counts at most one frame per '\n'.
        if (mode == early::TEarlyMBMode::modeByte)
            EXPECT_EQ(link.mb.MBNumberOfRxFrames(), fed);
        else
            EXPECT_LE(link.mb.MBNumberOfRxFrames(), stops);
    }
}
