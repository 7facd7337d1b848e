// Binary slave and diagnostic listener of the earlier edition's TMB: the
// identify answer with the version date of its properties, the built-in
// commands, the owner's commands, foreign IDs, broadcasts, uncounted answers,
// the delayed answer, failed answers.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "Label.h"
#include "early_mb_test_access.h"

using namespace mbtest;
using EarlyAccess = early::TEarlyMBTestAccess;

namespace {

// Earlier component in slave mode. Its own address, ID and command handler are set before it is
// opened on the fixture's wire, so the first request already meets the final setup.
struct EarlySlave : EarlyLink {
    explicit EarlySlave(uint8_t ownAddress = 3, uint8_t id = 0) : EarlyLink(early::TEarlyMBMode::modeSlave, false)
    {
        mb.SetMBSlaveOwnAddress(ownAddress);
        mb.SetMBSlaveID(id);
        // Each command handed to the owner is recorded. The optional hook then runs inside the
        // handler, where it can read the request and shape the answer.
        mb.OnMBSlaveReceivedCommand = [this](uint8_t c, bool, uint16_t n) {
            commands << c;
            if (onCommand)
                onCommand(n);
        };
        EarlyAccess::OpenOnLine(mb, wire);
    }
    // Answers written so far, CRC checked and removed.
    QList<QByteArray> Answers() const
    {
        // Splits the captured wire into frames. Every answer must carry a good CRC, and its two
        // CRC bytes are cut so the rows compare only address, ID, code and data.
        QList<QByteArray> frames = DecodeNibbleWire(wire.All());
        for (QByteArray& f : frames) {
            EXPECT_TRUE(CrcGood(f)) << f.toHex().constData();
            f.chop(2);
        }
        return frames;
    }
    QList<uint8_t> commands;
    std::function<void(uint16_t)> onCommand;
};

// Little-endian 32-bit value as four bytes; for example, 5 becomes 05 00 00 00. Used for the
// counter answers.
QByteArray Cardinal(uint32_t v) { return Bytes({int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF), int(v >> 24)}); }

} // namespace

// Table-driven requests to a slave at address 3, with a fresh slave per row. Each row checks the
// answer, status, lamp, receive counter and what reaches the owner.
TEST(EarlyMBSlave, CommandVectors)
{
    struct Case {
        const char* name;
        uint8_t slaveID;
        int earlierRequests; // command-0 requests before this one
        QByteArray request;
        std::optional<QByteArray> answer; // frame without CRC; none: nothing sent
        const char* status;
        TColor lamp;
        uint32_t rxFrames;
        // handed is the number of commands passed to the owner's handler.
        int handed;
    } cases[] = {
        // word 2013, 6, 18, then the properties' date, the name, a zero
        {"identify", 0, 0, BinaryRequest(3, 0, 129),
         Bytes({0x83, 0, 0, 0xDD, 0x07, 6, 18, 0xDE, 0x07, 2, 3}) + QByteArray("MB Slave On PC") + QByteArray(1, '\0'),
         "OK", clLime, 1, 0},
        {"command 0", 0, 0, BinaryRequest(3, 0, 0), Bytes({0x83, 0, 0}), "OK", clLime, 1, 0},
        {"command 128", 0, 0, BinaryRequest(3, 0, 128), Bytes({0x83, 0, 0}), "OK", clLime, 1, 0},
        {"command 200", 0, 0, BinaryRequest(3, 0, 200), Bytes({0x83, 0, 130}), "Slave Global Error: #130", 0x7CF9,
         0, 0},
        {"counter, data 1 clears", 0, 4, BinaryRequest(3, 0, 130, Bytes({1})), Bytes({0x83, 0, 0}) + Cardinal(0),
         "OK", clLime, 0, 0},
        {"counter, data 0 counts this one", 0, 4, BinaryRequest(3, 0, 130, Bytes({0})),
         Bytes({0x83, 0, 0}) + Cardinal(5), "OK", clLime, 5, 0},
        {"foreign ID", 2, 0, BinaryRequest(3, 7, 129), Bytes({0x83, 2, 129}), "Slave Global Error: #129", 0x7CF9, 0,
         0},
        {"ID 0 is served", 2, 0, BinaryRequest(3, 0, 0), Bytes({0x83, 2, 0}), "OK", clLime, 1, 0},
        {"owner's command", 0, 0, BinaryRequest(3, 0, 5), Bytes({0x83, 0, 0}), "OK", clLime, 1, 1},
        {"broadcast", 0, 0, BinaryRequest(0, 0, 5), std::nullopt, "OK", clLime, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EarlySlave slave(3, c.slaveID);
        // A version date that differs from the caption's, so the identify answer shows it reads
        // the properties: 0xDE 0x07 is 2014, followed by 2 and 3.
        slave.mb.SetMBSlaveVerYear(2014);
        slave.mb.SetMBSlaveVerMonth(2);
        slave.mb.SetMBSlaveVerDay(3);
        // The priming requests raise the receive counter, which the counter rows read: 4 before,
        // and the request itself makes 5 when it does not clear.
        for (int i = 0; i < c.earlierRequests; ++i)
            EarlyAccess::Feed(slave.mb, BinaryRequest(3, 0, 0));
        // The priming answers are dropped, so only this request's answer is decoded.
        slave.wire.Clear();
        EarlyAccess::Feed(slave.mb, c.request);
        const QList<QByteArray> answers = slave.Answers();
        // An answer resets the live state to waiting; a broadcast gets none and stays at received
        // command.
        if (c.answer) {
            ASSERT_EQ(answers.size(), 1);
            EXPECT_EQ(answers[0].toHex(' '), c.answer->toHex(' '));
            EXPECT_EQ(slave.mb.MBStatusNow(), stnWaitingForCommand);
        } else {
            EXPECT_TRUE(answers.isEmpty());
            EXPECT_EQ(slave.mb.MBStatusNow(), stnReceivedCommand); // not reset
        }
        EXPECT_EQ(slave.mb.MBNumberOfTxFrames(), 0u); // answers are not counted
        // Rows with an error code in the answer show it as a global error with the 0x7CF9 lamp and
        // leave the receive counter at 0. A foreign ID is answered with code 129 and the slave's
        // own ID, 2, while a request with ID 0 is served by that same slave.
        EXPECT_EQ(slave.mb.MBStatusString(), QString::fromLatin1(c.status));
        EXPECT_EQ(slave.mb.StatusLamp()->BrushColor(), c.lamp);
        EXPECT_EQ(slave.mb.MBNumberOfRxFrames(), c.rxFrames);
        EXPECT_EQ(slave.commands.size(), c.handed);
        EXPECT_TRUE(slave.ends.isEmpty());
        // The open slave stays busy whatever the outcome.
        EXPECT_TRUE(slave.mb.MBBusy());
    }
}

// The answer's address byte is 128 + the own address, which the setter keeps
// in 1..15: no request can make it look like a request.
TEST(EarlyMBSlave, OwnAddressAndTheOwnersErrorCode)
{
    // The highest own address, 15, gives the answer address byte 0x8F.
    EarlySlave slave(15);
    // Reads the request's word 0x1234, answers 0x1235 low byte first, and sets error code 200,
    // which the answer carries in its third byte.
    slave.onCommand = [&](uint16_t n) {
        EXPECT_EQ(n, 2);
        const uint16_t v = slave.mb.ReadWordFromRX();
        slave.mb.WriteWordToTX(uint16_t(v + 1));
        slave.mb.SetMBSlaveErrorCode(200);
    };
    EarlyAccess::Feed(slave.mb, BinaryRequest(0x4F, 0, 9, Bytes({0x34, 0x12})));
    const QList<QByteArray> answers = slave.Answers();
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers[0], Bytes({0x8F, 0, 200, 0x35, 0x12}));
    EXPECT_EQ(slave.mb.MBStatusString(), QStringLiteral("Slave Global Error: #200"));
    // A nonzero error code makes the exchange count as failed, so the receive counter stays at 0.
    EXPECT_EQ(slave.mb.MBNumberOfRxFrames(), 0u);
}

// With a delay set, answers wait on a timer; two requests arrive before it fires.
TEST(EarlyMBSlave, DelayedAnswerGoesOutOnceWithTheLastRequest)
{
    EarlySlave slave;
    slave.mb.SetMBSlaveDelayTime(100);
    // The counter request would be answered with four extra data bytes. The single 83 00 00 answer
    // below shows that only the later command-0 request was answered.
    EarlyAccess::Feed(slave.mb, BinaryRequest(3, 0, 130, Bytes({0})));
    EarlyAccess::Feed(slave.mb, BinaryRequest(3, 0, 0));
    EXPECT_TRUE(slave.wire.All().isEmpty());
    EXPECT_EQ(slave.mb.MBStatusNow(), stnSending);
    TTimer* delay = EarlyAccess::DelayTimer(slave.mb);
    ASSERT_TRUE(delay->Enabled());
    EXPECT_EQ(delay->Interval(), 100u);
    // Firing the timer sends the one pending answer and stops the timer.
    delay->Fire();
    EXPECT_EQ(slave.Answers(), QList<QByteArray>{Bytes({0x83, 0, 0})});
    EXPECT_EQ(slave.mb.MBStatusNow(), stnWaitingForCommand);
    EXPECT_FALSE(delay->Enabled());
}

// Two requests in one chunk; the handler closes the port on the first.
TEST(EarlyMBSlave, HandlerThatClosesThePortEndsTheRequest)
{
    EarlySlave slave;
    slave.onCommand = [&](uint16_t) { slave.mb.MBClosePort(); };
    EarlyAccess::Feed(slave.mb, BinaryRequest(3, 0, 5) + BinaryRequest(3, 0, 5));
    // The second request is never handed to the owner, no answer goes out and nothing is counted;
    // the closed port reads Port Error.
    EXPECT_EQ(slave.commands.size(), 1);
    EXPECT_TRUE(slave.wire.All().isEmpty());
    EXPECT_EQ(slave.mb.MBNumberOfRxFrames(), 0u);
    EXPECT_EQ(slave.mb.MBStatusString(), QStringLiteral("Port Error"));
}

// The diagnostic listener takes requests and answers alike from the line.
TEST(EarlyMBDiagnostic, TakesEveryValidFrameRequestOrAnswer)
{
    EarlyLink link(early::TEarlyMBMode::modeDiagnostic);
    QList<uint16_t> frames;
    // The handler receives each frame's data count, and the live state is Ready while it runs.
    link.mb.OnMBDiagnosticReceivedAFrame = [&](uint16_t n) {
        frames << n;
        EXPECT_EQ(link.mb.MBStatusNow(), stnReady);
    };
    // A request with two data bytes and an answer with one, carrying code 200, arrive in one
    // chunk, giving counts 2 then 1.
    EarlyAccess::Feed(link.mb, BinaryRequest(5, 1, 2, Bytes({9, 8})) + BinaryAnswer(7, 0, 200, Bytes({1})));
    // The last two bytes replace the wire CRC, so this frame fails its check and is dropped
    // without any status change.
    EarlyAccess::Feed(link.mb, BinaryAnswer(7, 0, 0).chopped(2) + Bytes({0x00, 0x60})); // bad CRC
    EXPECT_EQ(frames, QList<uint16_t>({2, 1}));
    EXPECT_EQ(link.mb.MBNumberOfRxFrames(), 2u);
    EXPECT_EQ(link.mb.RxFramesLabel()->Caption().trimmed(), QStringLiteral("2"));
    // The answer's code 200 does not reach the status, which stays OK. The data left to read is
    // the last good frame's single byte.
    EXPECT_EQ(link.mb.MBStatus(), early::TEarlyMBStatus::stOK);
    EXPECT_EQ(link.Received(), Bytes({1}));
}
