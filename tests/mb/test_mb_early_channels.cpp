// Byte and string channel of the earlier edition's TMB beside the current
// one: the byte mode's block that keeps every byte up to 2048, the string
// mode that collects after a send up to one stop byte.
#include <gtest/gtest.h>

#include "Label.h"
#include "early_mb_test_access.h"

using namespace mbtest;
using EarlyAccess = early::TEarlyMBTestAccess;

// "abc" is fed, then "de". TEarlyMB keeps every byte since its buffer was last emptied, so the
// second event reports 5 rather than 2, and Received returns all five bytes.
TEST(EarlyMBByteMode, EveryChunkReportsAllBytesSinceTheBufferWasEmptied)
{
    EarlyLink link(early::TEarlyMBMode::modeByte);
    QList<uint16_t> reported;
    link.mb.OnMBReceivedAByte = [&](uint16_t n) { reported << n; };
    EarlyAccess::Feed(link.mb, QByteArray("abc"));
    EarlyAccess::Feed(link.mb, QByteArray("de"));
    EXPECT_EQ(reported, QList<uint16_t>({3, 5})); // the current version reports 3, 2
    EXPECT_EQ(link.Received(), QByteArray("abcde"));
    EXPECT_EQ(link.mb.MBNumberOfRxFrames(), 5u);
    // TEarlyMB's caption is the bare count, with no mode letter after it.
    EXPECT_EQ(link.mb.RxFramesLabel()->Caption().trimmed(), QStringLiteral("5"));
    // After a reception the Rx lamp's brush is 0x7CF9.
    EXPECT_EQ(link.mb.RxLamp()->BrushColor(), 0x7CF9u);

    // The current version empties the buffer after each event.
    Link current(modeByte);
    QList<uint16_t> currentReported;
    current.mb.OnMBReceivedAByte = [&](uint16_t n) { currentReported << n; };
    TMBTestAccess::Feed(current.mb, QByteArray("abc"));
    TMBTestAccess::Feed(current.mb, QByteArray("de"));
    EXPECT_EQ(currentReported, QList<uint16_t>({3, 2}));
}

// A 2048-byte chunk ending in 'y' fills the block exactly. Each of the three later "zz" chunks is
// counted in MBNumberOfRxFrames (2048 + 6 = 2054) but leaves the block unchanged. Every event
// still reports 2048.
TEST(EarlyMBByteMode, AfterTwoThousandFortyEightBytesTheBlockNoLongerChanges)
{
    EarlyLink link(early::TEarlyMBMode::modeByte);
    QList<uint16_t> reported;
    link.mb.OnMBReceivedAByte = [&](uint16_t n) { reported << n; };
    QByteArray first(2048, 'x');
    first[2047] = 'y';
    // Offset 3 of the receive frame is data position 1, because position 0 sits at offset 2.
    // block() therefore spans positions 1 to 2048.
    const auto block = [&] { return QByteArray(reinterpret_cast<const char*>(EarlyAccess::RxFrame(link.mb) + 3), 2048); };
    EarlyAccess::Feed(link.mb, first);
    EXPECT_TRUE(link.mb.MBRxBufferFull());
    EXPECT_EQ(block(), first);
    for (int i = 0; i < 3; ++i)
        EarlyAccess::Feed(link.mb, QByteArray("zz"));
    EXPECT_EQ(reported, QList<uint16_t>({2048, 2048, 2048, 2048}));
    EXPECT_EQ(link.mb.MBReceivedDataNumber(), 2048);
    EXPECT_EQ(block(), first);
    EXPECT_EQ(link.mb.MBNumberOfRxFrames(), 2054u); // still counted
    // The last positions read back, but the read position stays on the last
    // data position.
    link.mb.SetMBMBRXDataBufferIndex(2043);
    // Position 2043 still holds 'x', because only the last byte of the block is 'y'.
    EXPECT_EQ(link.mb.ReadByteFromRX(), 'x');
    EXPECT_EQ(link.mb.MBMBRXDataBufferIndex(), 2043);

    // A string-mode send empties it.
    link.mb.SetMBMode(early::TEarlyMBMode::modeString);
    // Switching to string mode and starting a transfer clears the received count, which empties
    // the full block.
    link.mb.StartTransfer();
    EXPECT_EQ(link.mb.MBNumberOfReceivedBytes(), 0);
}

// WriteWordToTX(0x4241) stores 0x41 before 0x42, which together with 'C' gives "ABC". Byte mode
// sends these raw and counts one Tx frame per byte. Sending never moves the speed counter away
// from 0.
TEST(EarlyMBByteMode, SendCountsItsBytesAndTheSpeedStaysZero)
{
    EarlyLink link(early::TEarlyMBMode::modeByte);
    link.mb.ClearTXBuffer();
    link.mb.WriteWordToTX(0x4241);
    link.mb.WriteByteToTX('C');
    link.mb.StartTransfer();
    EXPECT_EQ(link.wire.All(), QByteArray("ABC"));
    EXPECT_EQ(link.mb.MBNumberOfTxFrames(), 3u);
    EXPECT_EQ(link.mb.TxFramesLabel()->Caption().trimmed(), QStringLiteral("3"));
    EXPECT_EQ(EarlyAccess::SpeedCounter(link.mb), 0);
}

// Bytes fed before any StartTransfer are not collected. After a send, the first stop byte 13
// completes "AB\r", and "CD\r" is ignored until the next StartTransfer.
TEST(EarlyMBStringMode, OneStopByteCompletesTheStringAndOnlyASendRearms)
{
    EarlyLink link(early::TEarlyMBMode::modeString);
    link.mb.SetMBStopByteInStringMode(13);
    QStringList strings;
    link.mb.OnMBReceivedAString = [&](QString s) { strings << s; };
    // Nothing is collected before the first send.
    EarlyAccess::Feed(link.mb, Bytes({65, 13}));
    EXPECT_TRUE(strings.isEmpty());
    EXPECT_EQ(link.mb.MBNumberOfReceivedBytes(), 0);

    link.mb.StartTransfer();
    EarlyAccess::Feed(link.mb, Bytes({65, 66, 13, 67, 68, 13}));
    EXPECT_EQ(strings, QStringList{QStringLiteral("AB\r")});
    EXPECT_EQ(link.mb.MBNumberOfRxFrames(), 1u);
    // The received data number of 3 includes the stop byte.
    EXPECT_EQ(link.mb.MBReceivedDataNumber(), 3);
    EXPECT_EQ(link.Received(), QByteArray("AB\r"));

    link.mb.StartTransfer();
    EarlyAccess::Feed(link.mb, Bytes({69, 13}));
    EXPECT_EQ(strings, (QStringList{QStringLiteral("AB\r"), QStringLiteral("E\r")}));
    EXPECT_EQ(link.mb.MBNumberOfRxFrames(), 2u);
    EXPECT_EQ(link.mb.MBNumberOfTxFrames(), 2u);
    // In string mode the Rx caption counts strings.
    EXPECT_EQ(link.mb.RxFramesCaption()->Caption(), QStringLiteral("Rx strings:"));
}

// 3000 'q' bytes are followed by a newline. The string keeps its first 2048 bytes, and the newline
// still completes it.
TEST(EarlyMBStringMode, OverlongStringKeepsItsHead)
{
    EarlyLink link(early::TEarlyMBMode::modeString);
    link.mb.SetMBStopByteInStringMode(10);
    QStringList strings;
    link.mb.OnMBReceivedAString = [&](QString s) { strings << s; };
    link.mb.StartTransfer();
    EarlyAccess::Feed(link.mb, QByteArray(3000, 'q') + QByteArray(1, '\n'));
    ASSERT_EQ(strings.size(), 1);
    EXPECT_EQ(strings[0], QString(2048, QLatin1Char('q')));
}
