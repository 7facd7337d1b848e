// Diagnostic listener, byte channel and string channel of TMB: their sends,
// what they take in, their counters, events and panel texts.
#include <gtest/gtest.h>

#include "Label.h"
#include "mb_test_wire.h"

using namespace mbtest;

namespace {

QString Latin1(const QByteArray& bytes) { return QString::fromLatin1(bytes); }

// A channel in byte or string mode that records what it hands over.
struct Channel : Link {
    explicit Channel(TMBMode mode) : Link(mode)
    {
        mb.OnMBReceivedAByte = [this](uint16_t n) { byteEvents << n; };
        mb.OnMBReceivedAString = [this](QString s) { strings << s; };
    }
    // Sends the bytes through the transmit block.
    void Send(const QByteArray& data)
    {
        mb.ClearTXBuffer();
        for (char c : data)
            mb.MBWriteByte(uint8_t(c));
        mb.MBSendRequest(0);
    }
    QList<uint16_t> byteEvents;
    QStringList strings;
};

} // namespace

// ---- Diagnostic -------------------------------------------------------------------------

TEST(MBDiagnostic, SendsLikeTheMasterAndEndsAtOnce)
{
    Link link(modeDiagnostic);
    EXPECT_TRUE(link.mb.MBBusy()); // busy after opening
    link.mb.SetMBMasterAddressToSlave(5);
    link.mb.SetMBMasterQueryMode(true);
    link.mb.SetMBMasterIDToSlave(12);
    link.mb.SetMBMasterCommandToSlave(7);
    link.mb.ClearTXBuffer();
    link.mb.MBWriteWord(0x0102);
    link.mb.MBSendRequest(0);
    EXPECT_EQ(link.wire.All(), NibbleWire(WithCrc(Bytes({0x45, 12, 7, 2, 1}))));
    ASSERT_EQ(link.ends.size(), 1);
    EXPECT_EQ(link.ends[0], std::make_pair(stOK, QStringLiteral("OK")));
    EXPECT_FALSE(link.mb.MBBusy());
    EXPECT_EQ(link.mb.MBStatusNow(), stnReady);
    EXPECT_FALSE(TMBTestAccess::AnswerTimer(link.mb)->Enabled());
    EXPECT_EQ(link.mb.MBNumberOfTxFrames(), 1u);
    EXPECT_EQ(link.mb.TxIDLabel()->Caption(), QStringLiteral("012"));
    EXPECT_EQ(link.mb.TxCountLabel()->Caption(), QStringLiteral("2"));
    EXPECT_EQ(link.mb.title(), QStringLiteral("Diagnostic v2017.01.23."));
}

TEST(MBDiagnostic, TakesEveryValidFrameRequestOrAnswer)
{
    Link link(modeDiagnostic);
    QList<uint16_t> frames;
    link.mb.OnMBDiagnosticReceivedAFrame = [&](uint16_t n) {
        frames << n;
        EXPECT_EQ(link.mb.MBStatusNow(), stnReady);
        EXPECT_EQ(link.mb.MBReadByte(), 0xAA); // the data is readable from position 1
    };
    QByteArray badCrc = BinaryAnswer(2, 0, 0, Bytes({0xAA}));
    badCrc[6] = char(uint8_t(badCrc[6]) ^ 0x01);
    TMBTestAccess::Feed(link.mb, BinaryRequest(0x4F, 1, 2, Bytes({0xAA, 1, 2})) + BinaryAnswer(9, 3, 200, Bytes({0xAA})) +
                                     badCrc + NibbleWire(Bytes({1, 2, 3, 4})) + BinaryRequest(0, 0, 0, Bytes({0xAA, 0})) +
                                     AsciiRequest(1, 0, 0, Bytes({0xAA})));
    EXPECT_EQ(frames, (QList<uint16_t>{3, 1, 2}));
    EXPECT_EQ(link.mb.MBNumberOfRxFrames(), 3u);
    EXPECT_EQ(TMBTestAccess::SpeedCounter(link.mb), 3);
    EXPECT_EQ(link.mb.MBStatusString(), QStringLiteral("OK")); // an error code in an answer is no error here
    EXPECT_EQ(link.mb.RxCountLabel()->Caption(), QStringLiteral("2"));
    EXPECT_EQ(link.mb.RxIDLabel()->Caption(), QStringLiteral("---"));
    EXPECT_EQ(link.mb.RxFramesLabel()->Caption().trimmed(), QStringLiteral("3  F"));
    EXPECT_TRUE(link.ends.isEmpty());
    EXPECT_EQ(link.mb.MBNumberOfReceivedBytes(), 0);
}

// ---- Byte mode --------------------------------------------------------------------------

TEST(MBByteMode, AChunkFiresTheEventOnceAndCountsEveryByte)
{
    Channel ch(modeByte);
    QByteArray seen;
    ch.mb.OnMBReceivedAByte = [&](uint16_t n) {
        ch.byteEvents << n;
        ch.mb.SetMBMBRXDataBufferIndex(1); // the owner sets the read position
        for (int i = 0; i < n; ++i)
            seen.append(char(ch.mb.MBReadByte()));
    };
    TMBTestAccess::Feed(ch.mb, "abc");
    EXPECT_EQ(ch.byteEvents, (QList<uint16_t>{3}));
    EXPECT_EQ(seen, QByteArray("abc"));
    EXPECT_EQ(ch.mb.MBNumberOfRxFrames(), 3u);
    EXPECT_EQ(TMBTestAccess::SpeedCounter(ch.mb), 3);
    EXPECT_EQ(ch.mb.MBStatusNow(), stnReady);
    // The next chunk reports only its own bytes.
    TMBTestAccess::Feed(ch.mb, "de");
    EXPECT_EQ(ch.byteEvents, (QList<uint16_t>{3, 2}));
    EXPECT_EQ(seen, QByteArray("abcde"));
    EXPECT_EQ(ch.mb.MBNumberOfRxFrames(), 5u);
    EXPECT_EQ(ch.mb.RxFramesLabel()->Caption().trimmed(), QStringLiteral("5  B"));
    EXPECT_EQ(ch.mb.RxCountLabel()->Caption(), QStringLiteral("2"));
    EXPECT_EQ(ch.mb.title(), QStringLiteral("Byte Mode v2017.01.23."));
}

// Without a handler the bytes pile up to the buffer's size; later ones are
// counted and dropped.
TEST(MBByteMode, WithoutAHandlerTheBlockFillsUpToItsSize)
{
    Link link(modeByte);
    QByteArray bytes;
    for (int i = 0; i < 9000; ++i)
        bytes.append(char(i % 251));
    TMBTestAccess::Feed(link.mb, bytes.left(5000));
    TMBTestAccess::Feed(link.mb, bytes.mid(5000));
    EXPECT_EQ(link.mb.MBNumberOfRxFrames(), 9000u);
    EXPECT_EQ(link.mb.MBReceivedDataNumber(), 8192);
    EXPECT_TRUE(link.mb.MBRxBufferFull());
    link.mb.SetMBMBRXDataBufferIndex(8187);
    EXPECT_EQ(link.mb.MBReadByte(), uint8_t(8186 % 251));
    EXPECT_EQ(link.mb.RxCountLabel()->Caption(), QStringLiteral(">1k"));
}

TEST(MBByteMode, SendCountsItsBytes)
{
    Channel ch(modeByte);
    ch.Send("Hello");
    EXPECT_EQ(ch.wire.All(), QByteArray("Hello"));
    EXPECT_EQ(ch.mb.MBNumberOfTxFrames(), 5u);
    ASSERT_EQ(ch.ends.size(), 1);
    EXPECT_EQ(ch.ends[0].first, stOK);
    EXPECT_FALSE(ch.mb.MBBusy());
    EXPECT_EQ(ch.mb.TxFramesLabel()->Caption().trimmed(), QStringLiteral("5  B"));
    EXPECT_EQ(ch.mb.TxCountLabel()->Caption(), QStringLiteral("5"));
    EXPECT_EQ(ch.mb.TxIDLabel()->Caption(), QStringLiteral("---"));
}

// ---- String mode ------------------------------------------------------------------------

TEST(MBStringMode, StopByteVectors)
{
    struct Case {
        const char* name;
        uint8_t stop;
        uint8_t k;
        bool sendFirst;
        QByteArray input;
        QStringList strings;
        uint32_t rxFrames;
    } cases[] = {
        {"k = 1", 13, 1, true, Bytes({65, 66, 13, 67, 68, 13}), {Latin1("AB\r")}, 1},
        {"k = 2", 13, 2, true, Bytes({65, 66, 13, 67, 68, 13}), {Latin1("AB\rCD\r")}, 2},
        {"k = 0", 10, 0, true, Bytes({65, 10, 66, 10}), {Latin1("A\n"), Latin1("A\nB\n")}, 2},
        {"k = 0 before any send", 10, 0, false, Bytes({65, 10, 66, 10}), {Latin1("A\n"), Latin1("A\nB\n")}, 2},
        {"k = 1 before any send", 13, 1, false, Bytes({65, 66, 13}), {}, 0},
        {"stop byte 0", 0, 1, true, Bytes({0xE9, 0}), {QString(QChar(0xE9)) + QChar(0)}, 1},
        {"no stop byte", 13, 1, true, "ABC", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Channel ch(modeString);
        ch.mb.SetMBStopByteInStringMode(c.stop);
        ch.mb.SetMBNumberOfStopByteInStringMode(c.k);
        if (c.sendFirst)
            ch.Send("?");
        TMBTestAccess::Feed(ch.mb, c.input);
        EXPECT_EQ(ch.strings, c.strings);
        EXPECT_EQ(ch.mb.MBNumberOfRxFrames(), c.rxFrames);
    }
}

// Each send opens the receiver for one string; what came before is gone.
TEST(MBStringMode, EachSendOpensTheReceiverForOneString)
{
    Channel ch(modeString);
    ch.mb.SetMBStopByteInStringMode(';');
    ch.Send("Q1;");
    EXPECT_EQ(ch.wire.All(), QByteArray("Q1;"));
    EXPECT_EQ(ch.mb.MBNumberOfTxFrames(), 1u);
    TMBTestAccess::Feed(ch.mb, "ab");
    ch.Send("Q2;");
    TMBTestAccess::Feed(ch.mb, "cd;ef;");
    ch.Send("Q3;");
    TMBTestAccess::Feed(ch.mb, "g");
    TMBTestAccess::Feed(ch.mb, "h;");
    EXPECT_EQ(ch.strings, (QStringList{"cd;", "gh;"}));
    EXPECT_EQ(ch.mb.MBNumberOfTxFrames(), 3u);
    EXPECT_EQ(ch.mb.TxFramesLabel()->Caption().trimmed(), QStringLiteral("3  S"));
    EXPECT_EQ(ch.mb.RxFramesLabel()->Caption().trimmed(), QStringLiteral("2  S"));
    EXPECT_EQ(ch.mb.RxCountLabel()->Caption(), QStringLiteral("3"));
    EXPECT_EQ(ch.mb.title(), QStringLiteral("String Mode v2017.01.23."));
    EXPECT_EQ(ch.ends.size(), 3);
}

// With k >= 1 a string longer than the buffer keeps its first bytes; its
// stop byte still completes it.
TEST(MBStringMode, OverlongStringKeepsItsHead)
{
    Channel ch(modeString);
    ch.mb.SetMBStopByteInStringMode('\n');
    ch.Send("go");
    const QByteArray longLine = QByteArray(9000, 'x');
    TMBTestAccess::Feed(ch.mb, longLine + "\n");
    ASSERT_EQ(ch.strings.size(), 1);
    EXPECT_EQ(ch.strings[0], QString(8192, QChar('x')));
}

// Every stop byte completing a string (k = 0): strings hold the bytes since
// the last send, and once these no longer fit the oldest whole strings make
// room, so that new lines keep coming instead of the same first 8192 bytes.
TEST(MBStringMode, EveryStopByteModeKeepsTheNewestStringsWhenTheBufferIsFull)
{
    Channel ch(modeString);
    ch.mb.SetMBStopByteInStringMode('\n');
    ch.mb.SetMBNumberOfStopByteInStringMode(0);
    QByteArray input;
    for (int i = 0; i < 2000; ++i)
        input += QByteArray("line") + QByteArray::number(i).rightJustified(5, '0') + "\n"; // 10 bytes
    for (int pos = 0; pos < input.size(); pos += 333)
        TMBTestAccess::Feed(ch.mb, input.mid(pos, 333));
    ASSERT_EQ(ch.strings.size(), 2000);
    EXPECT_EQ(ch.mb.MBNumberOfRxFrames(), 2000u);
    for (int i = 0; i < 2000; ++i) {
        const QString& s = ch.strings[i];
        const QString line = QStringLiteral("line%1\n").arg(i, 5, 10, QChar('0'));
        ASSERT_TRUE(s.endsWith(line)) << i;
        ASSERT_LE(s.size(), 8192) << i;
        ASSERT_TRUE(s.startsWith(QStringLiteral("line"))) << i; // whole strings only
        if (i < 819)
            ASSERT_EQ(s.size(), 10 * (i + 1)) << i; // everything since the send
        else
            ASSERT_GE(s.size(), 8192 - 10) << i;
    }
    // A send empties the buffer as before.
    ch.Send("x");
    TMBTestAccess::Feed(ch.mb, "z\n");
    EXPECT_EQ(ch.strings.last(), QStringLiteral("z\n"));

    // A single string longer than the buffer is handed over with its first
    // bytes and then leaves the buffer.
    TMBTestAccess::Feed(ch.mb, QByteArray(9000, 'y') + "\nab\n");
    ASSERT_GE(ch.strings.size(), 3);
    EXPECT_EQ(ch.strings[ch.strings.size() - 2], QString(8192, QChar('y')));
    EXPECT_EQ(ch.strings.last(), QStringLiteral("ab\n"));
}
