// Master engine of the earlier edition's TMB beside the current one: status
// texts and colours, transactions started with StartTransfer, retries,
// time-out, broadcast, answer codes, the other modes' sends, and starts asked
// for from inside the end event of a start.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <stdexcept>
#include <utility>

#include "Label.h"
#include "ProgressBar.h"
#include "early_mb_test_access.h"

using namespace mbtest;
using EarlyAccess = early::TEarlyMBTestAccess;

// Each outcome must have the same ordinal in TMBStatus and TEarlyMBStatus, while texts and colours
// may differ. TMB names codes 254 and 255, and shows OK and a closed port in clBtnFace. TEarlyMB
// prints the number for every code and uses clLime and clRed.
TEST(MBBothStatus, TextsAndColours)
{
    // The same outcome in either version: its text and the colour of the
    // current status label or of the earlier status lamp.
    struct Case {
        TMBStatus current;
        early::TEarlyMBStatus earlier;
        int code;
        const char *currentText, *earlierText;
        TColor currentColour, earlierColour;
    } cases[] = {
        {stOK, early::TEarlyMBStatus::stOK, 0, "OK", "OK", clBtnFace, clLime},
        {stSlaveError, early::TEarlyMBStatus::stSlaveGlobalError, 129, "Slave Error: #129", "Slave Global Error: #129", 0x7CF9,
         0x7CF9},
        {stSlaveError, early::TEarlyMBStatus::stSlaveGlobalError, 254, "Unknown Command", "Slave Global Error: #254", 0x7CF9, 0x7CF9},
        {stSlaveError, early::TEarlyMBStatus::stSlaveGlobalError, 255, "ID Error", "Slave Global Error: #255", 0x7CF9, 0x7CF9},
        {stTimeOut, early::TEarlyMBStatus::stTimeOut, 0, "Time Out", "Time Out", clRed, clRed},
        {stClosedPort, early::TEarlyMBStatus::stPortError, 0, "Closed Port", "Port Error", clBtnFace, clRed},
    };
    for (const Case& c : cases) {
        // The values are compared as int because the two enums are distinct types.
        EXPECT_EQ(int(c.current), int(c.earlier)); // the same ordinals
        EXPECT_EQ(TMB::StatusText(c.current, c.code), QString::fromLatin1(c.currentText));
        EXPECT_EQ(TMB::StatusColor(c.current), c.currentColour) << c.currentText;
        EXPECT_EQ(early::TEarlyMB::StatusText(c.earlier, c.code), QString::fromLatin1(c.earlierText));
        EXPECT_EQ(early::TEarlyMB::StatusColor(c.earlier), c.earlierColour) << c.earlierText;
    }
}

// On a closed port one end event carries stPortError with "Port Error". The component stays busy
// and the status lamp turns red.
TEST(EarlyMBMaster, SendOnClosedPortReportsPortError)
{
    EarlyLink link(early::TEarlyMBMode::modeMaster, /*open=*/false);
    link.mb.StartTransfer();
    ASSERT_EQ(link.ends.size(), 1);
    EXPECT_EQ(link.ends[0], std::make_pair(early::TEarlyMBStatus::stPortError, QStringLiteral("Port Error")));
    EXPECT_TRUE(link.mb.MBBusy());
    EXPECT_EQ(link.mb.StatusLamp()->BrushColor(), clRed);
}

// 102 data bytes at 115200 bit/s give a sending time of 20 ms through TMB::TimeOfSending. The
// answer timer waits that plus the time-out, 20 + 1000 = 1020.
TEST(EarlyMBMaster, RequestWaitsSendingTimePlusTimeOut)
{
    EarlyLink link(early::TEarlyMBMode::modeMaster);
    EXPECT_FALSE(link.mb.MBBusy());
    link.mb.ClearTXBuffer();
    for (int i = 0; i < 102; ++i)
        link.mb.WriteByteToTX(uint8_t(i));
    link.mb.StartTransfer();
    EXPECT_TRUE(link.mb.MBBusy());
    EXPECT_EQ(link.mb.MBStatusNow(), stnWaitingForAnswer);
    EXPECT_EQ(link.mb.MBCalculatedTimeOfSending(), TMB::TimeOfSending(102, 115200)); // 20, the same formula
    EXPECT_EQ(link.mb.MBCalculatedTimeOfSending(), 20);
    EXPECT_TRUE(EarlyAccess::AnswerTimer(link.mb)->Enabled());
    EXPECT_EQ(EarlyAccess::AnswerTimer(link.mb)->Interval(), 1020u);
    EXPECT_EQ(link.mb.MBNumberOfTxFrames(), 1u);
    EXPECT_EQ(link.mb.MBMasterTryNumber(), 1);
    EXPECT_TRUE(link.ends.isEmpty());
}

// This runs for 1, 5 and 8 tries. Each answer-timer fire before the last try resends the same
// frame and raises the try number. The fire after the last try ends the transaction with
// stTimeOut.
TEST(EarlyMBMaster, SilentSlaveGetsEveryTryThenTimeOut)
{
    for (int maxTries : {1, 5, 8}) {
        SCOPED_TRACE(maxTries);
        EarlyLink link(early::TEarlyMBMode::modeMaster);
        link.mb.SetMBMasterMaxTryNumber(uint8_t(maxTries));
        link.mb.StartTransfer();
        const QByteArray firstFrame = link.wire.All();
        for (int k = 1; k < maxTries; ++k) {
            EarlyAccess::AnswerTimer(link.mb)->Fire();
            EXPECT_EQ(link.mb.MBMasterTryNumber(), k + 1);
            EXPECT_EQ(link.mb.MBStatusNow(), stnWaitingForAnswer);
        }
        EXPECT_TRUE(link.ends.isEmpty());
        // The wire holds the identical frame once per try.
        EXPECT_EQ(link.wire.All(), firstFrame.repeated(maxTries));
        // After the last try the try bar stands at 100.
        EXPECT_EQ(link.mb.TryBar()->Position(), 100);
        EarlyAccess::AnswerTimer(link.mb)->Fire();
        ASSERT_EQ(link.ends.size(), 1);
        EXPECT_EQ(link.ends[0], std::make_pair(early::TEarlyMBStatus::stTimeOut, QStringLiteral("Time Out")));
        EXPECT_EQ(link.mb.MBStatusNow(), stnTimeOut);
        EXPECT_FALSE(link.mb.MBBusy());
        EXPECT_EQ(link.mb.StatusLamp()->BrushColor(), clRed);
        EXPECT_EQ(link.mb.MBNumberOfTxFrames(), 1u); // repeats are not counted
    }
}

// The answer's code decides the status: 0 and 128 give stOK, while 129, 254 and 255 give
// stSlaveGlobalError with the code in the text. Only OK answers add an Rx frame. Every answer ends
// the transaction, stops the timer and leaves its data readable.
TEST(EarlyMBMaster, AnswerCodes)
{
    struct Case {
        int code;
        early::TEarlyMBStatus status;
        const char* text;
        TColor lamp;
        uint32_t rxFrames;
    } cases[] = {
        {0, early::TEarlyMBStatus::stOK, "OK", clLime, 1},
        {128, early::TEarlyMBStatus::stOK, "OK", clLime, 1},
        {129, early::TEarlyMBStatus::stSlaveGlobalError, "Slave Global Error: #129", 0x7CF9, 0},
        {254, early::TEarlyMBStatus::stSlaveGlobalError, "Slave Global Error: #254", 0x7CF9, 0},
        {255, early::TEarlyMBStatus::stSlaveGlobalError, "Slave Global Error: #255", 0x7CF9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EarlyLink link(early::TEarlyMBMode::modeMaster);
        link.mb.SetMBMasterAddressToSlave(4);
        link.mb.StartTransfer();
        // Any ID is taken.
        EarlyAccess::Feed(link.mb, BinaryAnswer(4, 99, uint8_t(c.code), Bytes({0x34, 0x12})));
        ASSERT_EQ(link.ends.size(), 1);
        EXPECT_EQ(link.ends[0], std::make_pair(c.status, QString::fromLatin1(c.text)));
        EXPECT_EQ(link.mb.StatusLamp()->BrushColor(), c.lamp);
        EXPECT_EQ(link.mb.MBNumberOfRxFrames(), c.rxFrames);
        EXPECT_EQ(link.mb.MBStatusNow(), stnReady);
        EXPECT_FALSE(link.mb.MBBusy());
        EXPECT_FALSE(EarlyAccess::AnswerTimer(link.mb)->Enabled());
        // The data is there for error answers as well.
        EXPECT_EQ(link.mb.MBReceivedDataNumber(), 2);
        // 0x34 and 0x12 are read low byte first as 0x1234.
        EXPECT_EQ(link.mb.ReadWordFromRX(), 0x1234);
    }
}

// Address 0 is a broadcast, so no answer is awaited. StartTransfer raises stOK at once and leaves
// the answer timer off.
TEST(EarlyMBMaster, BroadcastEndsAtOnce)
{
    EarlyLink link(early::TEarlyMBMode::modeMaster);
    link.mb.SetMBMasterAddressToSlave(0);
    link.mb.StartTransfer();
    ASSERT_EQ(link.ends.size(), 1);
    EXPECT_EQ(link.ends[0].first, early::TEarlyMBStatus::stOK);
    EXPECT_EQ(link.mb.MBNumberOfTxFrames(), 1u);
    EXPECT_EQ(link.mb.MBMasterTryNumber(), 1);
    EXPECT_EQ(link.mb.MBStatusNow(), stnReady);
    EXPECT_FALSE(link.mb.MBBusy());
    EXPECT_FALSE(EarlyAccess::AnswerTimer(link.mb)->Enabled());
}

// An answer that arrives after the timer has sent try 2 still ends the transaction as OK. Later,
// an answer that arrives after a time-out raises a third end event, stOK, with its data readable.
TEST(EarlyMBMaster, AnswersToEarlierTriesAndLateAnswersAreTaken)
{
    EarlyLink link(early::TEarlyMBMode::modeMaster);
    link.mb.SetMBMasterMaxTryNumber(2);
    link.mb.StartTransfer();
    EarlyAccess::AnswerTimer(link.mb)->Fire(); // second try pending
    EarlyAccess::Feed(link.mb, BinaryAnswer(1, 0, 0));
    ASSERT_EQ(link.ends.size(), 1);
    EXPECT_EQ(link.ends[0].first, early::TEarlyMBStatus::stOK);
    // MBMasterTryNumberMax holds the 2 tries that were reached.
    EXPECT_EQ(link.mb.MBMasterTryNumberMax(), 2);

    link.mb.StartTransfer();
    EarlyAccess::AnswerTimer(link.mb)->Fire();
    EarlyAccess::AnswerTimer(link.mb)->Fire();
    ASSERT_EQ(link.ends.size(), 2);
    EXPECT_EQ(link.ends[1].first, early::TEarlyMBStatus::stTimeOut);
    EarlyAccess::Feed(link.mb, BinaryAnswer(1, 0, 0, Bytes({42})));
    ASSERT_EQ(link.ends.size(), 3);
    EXPECT_EQ(link.ends[2].first, early::TEarlyMBStatus::stOK);
    EXPECT_EQ(link.mb.ReadByteFromRX(), 42);
}

// Closing while an answer is awaited raises the end event before the port event, and it stops the
// answer timer.
TEST(EarlyMBMaster, ClosingWhileWaitingEndsTheTransactionFirst)
{
    EarlyLink link(early::TEarlyMBMode::modeMaster);
    QStringList order;
    link.mb.OnMBMasterEndOfEvent = [&](early::TEarlyMBStatus s, QString t) {
        order << QStringLiteral("end %1 %2").arg(int(s)).arg(t);
    };
    link.mb.OnMBPortOpenedOrClosed = [&](bool open) { order << QStringLiteral("port %1").arg(open); };
    link.mb.StartTransfer();
    link.mb.MBClosePort();
    EXPECT_EQ(order, (QStringList{QStringLiteral("end 3 Port Error"), QStringLiteral("port 0")}));
    EXPECT_FALSE(EarlyAccess::AnswerTimer(link.mb)->Enabled());
    // Closing in the other modes raises no end event.
    for (early::TEarlyMBMode mode : {early::TEarlyMBMode::modeSlave, early::TEarlyMBMode::modeDiagnostic, early::TEarlyMBMode::modeByte, early::TEarlyMBMode::modeString}) {
        EarlyLink other(mode);
        other.mb.MBClosePort();
        EXPECT_TRUE(other.ends.isEmpty()) << int(mode);
        // The true comes from opening at setup and the false from the close.
        EXPECT_EQ(other.portEvents, QList<bool>({true, false}));
    }
}

// Diagnostic, byte and string modes each end as OK inside StartTransfer. Diagnostic wraps the data
// in a frame with header 1, 0, 0 and a CRC, while the other two send the raw bytes. Byte mode
// counts one Tx frame per byte. A slave's StartTransfer sends nothing, raises no end event and
// stays busy.
TEST(EarlyMBOtherModes, SendsEndAtOnceAndTheSlaveSendsNothing)
{
    for (early::TEarlyMBMode mode : {early::TEarlyMBMode::modeDiagnostic, early::TEarlyMBMode::modeByte, early::TEarlyMBMode::modeString}) {
        SCOPED_TRACE(int(mode));
        EarlyLink link(mode);
        link.mb.ClearTXBuffer();
        link.mb.WriteWordToTX(0x4241);
        link.mb.StartTransfer();
        ASSERT_EQ(link.ends.size(), 1);
        EXPECT_EQ(link.ends[0].first, early::TEarlyMBStatus::stOK);
        EXPECT_FALSE(link.mb.MBBusy());
        EXPECT_EQ(link.mb.MBStatusNow(), stnReady);
        if (mode == early::TEarlyMBMode::modeDiagnostic)
            EXPECT_EQ(link.wire.All(), NibbleWire(WithCrc(Bytes({1, 0, 0, 0x41, 0x42}))));
        else
            EXPECT_EQ(link.wire.All(), QByteArray("AB"));
        EXPECT_EQ(link.mb.MBNumberOfTxFrames(), mode == early::TEarlyMBMode::modeByte ? 2u : 1u);
    }
    EarlyLink slave(early::TEarlyMBMode::modeSlave);
    slave.mb.StartTransfer();
    EXPECT_TRUE(slave.wire.All().isEmpty());
    EXPECT_TRUE(slave.ends.isEmpty());
    EXPECT_TRUE(slave.mb.MBBusy());
}

// ---- Starts asked for from inside an end event ---------------------------------

namespace {

// An owner that starts the next transfer from every end event while the port
// is open, as the earlier window does (or, `evenClosed`, whatever the port
// state), and notes how deep its handler nests.
struct RestartingOwner {
    // The handler calls StartTransfer from inside the end event. depth counts nested handler
    // calls, and maxDepth records the deepest reached, which exposes any recursion.
    explicit RestartingOwner(early::TEarlyMB& component, bool evenClosed = false) : mb(component)
    {
        mb.OnMBMasterEndOfEvent = [this, evenClosed](early::TEarlyMBStatus s, QString) {
            ++depth;
            maxDepth = std::max(maxDepth, depth);
            statuses << s;
            if (evenClosed || this->mb.MBPortOpen())
                this->mb.StartTransfer();
            --depth;
        };
    }
    early::TEarlyMB& mb;
    int depth = 0;
    int maxDepth = 0;
    QList<early::TEarlyMBStatus> statuses;
};

} // namespace

// On a closed port with an owner that restarts regardless, StartTransfer returns after one end
// event. The start asked for goes onto the restart timer. Each of the 200 fires yields one more
// port-error end event without nesting, 201 in all, and nothing is written.
TEST(EarlyMBStart, AnOwnerRestartingFromTheEndEventOfAFailedSendNeitherRecursesNorSpins)
{
    EarlyLink link(early::TEarlyMBMode::modeMaster, /*open=*/false);
    RestartingOwner owner(link.mb, /*evenClosed=*/true);
    link.mb.StartTransfer(); // returns
    EXPECT_EQ(owner.statuses, QList<early::TEarlyMBStatus>({early::TEarlyMBStatus::stPortError}));
    // The start it asked for waits the wait of an unanswered request.
    TTimer* restart = EarlyAccess::RestartTimer(link.mb);
    ASSERT_TRUE(restart->Enabled());
    // This is the sending time of 0 bytes plus the 1000 ms time-out, the same wait an unanswered
    // request gets.
    EXPECT_EQ(restart->Interval(), uint32_t(TMB::TimeOfSending(0, 115200)) + 1000u);
    for (int i = 0; i < 200; ++i)
        restart->Fire();
    EXPECT_EQ(owner.statuses.size(), 201);
    EXPECT_EQ(owner.maxDepth, 1); // never inside itself
    EXPECT_TRUE(link.wire.All().isEmpty());
    // The timer stays armed because each fired start fails and asks for another.
    EXPECT_TRUE(restart->Enabled());
}

// In real time: with a 20 ms time-out a failing send is tried again at most
// once per 20 ms; a timer cannot fire early, so the bound holds on a busy
// machine.
TEST(EarlyMBStart, AFailingSendIsTriedAtThePaceOfATimeOut)
{
    EarlyLink link(early::TEarlyMBMode::modeMaster, /*open=*/false);
    link.mb.SetMBMasterTimeOut(20);
    RestartingOwner owner(link.mb, /*evenClosed=*/true);
    QElapsedTimer clock;
    clock.start();
    link.mb.StartTransfer();
    QTest::qWait(300);
    const qint64 elapsed = clock.elapsed();
    EXPECT_GE(owner.statuses.size(), 1);
    // For example, 310 ms elapsed allows at most 310 / 20 + 1 = 16 end events.
    EXPECT_LE(owner.statuses.size(), elapsed / 20 + 1);
    EXPECT_EQ(owner.maxDepth, 1);
}

// For a broadcast and for the three other modes, the end event comes inside StartTransfer. The
// start asked for waits on the restart timer for the frame's sending time. Two fires yield three
// OK end events in all.
TEST(EarlyMBStart, BroadcastsAndOtherModesRestartOnceTheFrameHasGoneOut)
{
    struct Case {
        early::TEarlyMBMode mode;
        uint8_t address;
    } cases[] = {{early::TEarlyMBMode::modeMaster, 0}, {early::TEarlyMBMode::modeDiagnostic, 1}, {early::TEarlyMBMode::modeByte, 1}, {early::TEarlyMBMode::modeString, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        EarlyLink link(c.mode);
        link.mb.SetMBMasterAddressToSlave(c.address);
        link.mb.ClearTXBuffer();
        for (int i = 0; i < 102; ++i)
            link.mb.WriteByteToTX(uint8_t('a' + i % 26));
        RestartingOwner owner(link.mb);
        link.mb.StartTransfer();
        EXPECT_EQ(owner.statuses.size(), 1);
        TTimer* restart = EarlyAccess::RestartTimer(link.mb);
        ASSERT_TRUE(restart->Enabled());
        EXPECT_EQ(restart->Interval(), 20u); // 102 data bytes at 115200 bit/s
        restart->Fire();
        restart->Fire();
        EXPECT_EQ(owner.statuses, QList<early::TEarlyMBStatus>({early::TEarlyMBStatus::stOK, early::TEarlyMBStatus::stOK, early::TEarlyMBStatus::stOK}));
        EXPECT_EQ(owner.maxDepth, 1);
        // Byte mode counts 102 Tx frames per send, so three sends give 306; the other modes count
        // one per send.
        EXPECT_EQ(link.mb.MBNumberOfTxFrames(), c.mode == early::TEarlyMBMode::modeByte ? 306u : 3u);
    }
}

// The poll cycle's case: a start from inside the end event of an answer or a
// time-out goes out at once.
TEST(EarlyMBStart, AStartFromTheEndEventOfAnAnswerOrATimeOutGoesOutAtOnce)
{
    EarlyLink link(early::TEarlyMBMode::modeMaster);
    link.mb.SetMBMasterMaxTryNumber(1);
    RestartingOwner owner(link.mb);
    link.mb.StartTransfer();
    EarlyAccess::Feed(link.mb, BinaryAnswer(1, 0, 0));
    EXPECT_EQ(link.FramesSent(), 2);
    EarlyAccess::AnswerTimer(link.mb)->Fire();
    EXPECT_EQ(link.FramesSent(), 3);
    EXPECT_EQ(owner.statuses, QList<early::TEarlyMBStatus>({early::TEarlyMBStatus::stOK, early::TEarlyMBStatus::stTimeOut}));
    EXPECT_FALSE(EarlyAccess::RestartTimer(link.mb)->Enabled());
    EXPECT_TRUE(EarlyAccess::AnswerTimer(link.mb)->Enabled());
}

// A StartTransfer from outside cancels the pending restart and runs at once. Closing the port also
// cancels a pending restart.
TEST(EarlyMBStart, AStartOrACloseReplacesTheStartAskedFor)
{
    EarlyLink link(early::TEarlyMBMode::modeMaster);
    link.mb.SetMBMasterAddressToSlave(0); // a broadcast ends inside its start
    RestartingOwner owner(link.mb);
    link.mb.StartTransfer();
    TTimer* restart = EarlyAccess::RestartTimer(link.mb);
    ASSERT_TRUE(restart->Enabled());
    // The handler is replaced by one that only records, so the outside start's end event asks for
    // no new restart.
    owner.mb.OnMBMasterEndOfEvent = [&](early::TEarlyMBStatus s, QString) { owner.statuses << s; };
    link.mb.StartTransfer(); // at once, from outside any end event
    EXPECT_FALSE(restart->Enabled());
    EXPECT_EQ(owner.statuses.size(), 2);

    // A new owner reinstalls the restarting handler so that the close can be checked against an
    // armed restart.
    RestartingOwner again(link.mb);
    link.mb.StartTransfer();
    ASSERT_TRUE(restart->Enabled());
    link.mb.MBClosePort();
    EXPECT_FALSE(restart->Enabled());
}

// The end event of a close ends the owner's cycle: a start asked for from
// inside it is dropped, and nothing is tried on the closed port.
TEST(EarlyMBStart, AStartAskedForAtTheCloseIsDropped)
{
    EarlyLink link(early::TEarlyMBMode::modeMaster);
    RestartingOwner owner(link.mb, /*evenClosed=*/true);
    link.mb.StartTransfer(); // waiting for an answer
    link.mb.MBClosePort();
    EXPECT_FALSE(link.mb.MBPortOpen());
    EXPECT_EQ(owner.statuses, QList<early::TEarlyMBStatus>({early::TEarlyMBStatus::stPortError}));
    TTimer* restart = EarlyAccess::RestartTimer(link.mb);
    EXPECT_FALSE(restart->Enabled());
    // Firing the disarmed timer by hand still starts nothing.
    restart->Fire();
    EXPECT_EQ(owner.statuses.size(), 1);
    EXPECT_EQ(owner.maxDepth, 1);
}
