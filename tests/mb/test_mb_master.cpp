// Master engine of TMB: status values, transactions, retries, time-out,
// broadcast, answers and their codes; timers driven directly.
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <stdexcept>
#include <utility>

#include "Label.h"
#include "Timer.h"
#include "mb_test_wire.h"

using namespace mbtest;

// Each case sets the last status and its code directly through the test access, then checks the
// status, its text, the status label's caption with its "Last status: " prefix, and the label
// colour. Codes 254 and 255 get their own texts; any other slave-error code, such as 129 or 7, is
// shown as "Slave Error: #" followed by the number.
TEST(MBStatus, TextsAndColours)
{
    struct Case {
        TMBStatus status;
        int code;
        const char* text;
        TColor colour;
    } cases[] = {
        {stOK, 0, "OK", clBtnFace},
        {stSlaveError, 254, "Unknown Command", 0x7CF9},
        {stSlaveError, 255, "ID Error", 0x7CF9},
        {stSlaveError, 129, "Slave Error: #129", 0x7CF9},
        {stSlaveError, 7, "Slave Error: #7", 0x7CF9},
        {stTimeOut, 0, "Time Out", clRed},
        {stClosedPort, 0, "Closed Port", clBtnFace},
    };
    TMB mb;
    int events = 0;
    // The counter checks that setting the last status never raises the live-state change event;
    // the two are kept apart.
    mb.OnMBStatusNowChanged = [&](TMBStatusNow, QString) { ++events; };
    for (const Case& c : cases) {
        TMBTestAccess::SetMBStatus(mb, c.status, c.code);
        EXPECT_EQ(mb.MBStatus(), c.status);
        EXPECT_EQ(mb.MBStatusString(), QString::fromLatin1(c.text));
        EXPECT_EQ(mb.StatusLabel()->Caption(), QStringLiteral("Last status: ") + QString::fromLatin1(c.text));
        EXPECT_EQ(mb.StatusLabel()->Color(), c.colour) << c.text;
    }
    // Zero events after seven status changes shows that SetMBStatus reaches the labels but not
    // OnMBStatusNowChanged.
    EXPECT_EQ(events, 0);
}

TEST(MBStatus, LiveStateTextsAndChangeEvent)
{
    // Indexed by the numeric value of TMBStatusNow, so texts[s] is the expected text for
    // TMBStatusNow(s).
    const char* texts[] = {"Ready",      "Sending",   "Waiting For Answer",  "Receiving",
                           "Port Error", "Time Out",  "Waiting For Command", "Received Command"};
    TMB mb;
    QList<std::pair<TMBStatusNow, QString>> seen;
    mb.OnMBStatusNowChanged = [&](TMBStatusNow s, QString t) { seen.append({s, t}); };
    // Each of the eight values differs from the one set before it, so every call here is expected
    // to raise one event carrying the state and its text.
    for (int s = 0; s < 8; ++s) {
        TMBTestAccess::SetMBStatusNow(mb, TMBStatusNow(s));
        EXPECT_EQ(mb.MBStatusNowString(), QString::fromLatin1(texts[s]));
    }
    // Eight sets and eight events: the fifth entry, value 4, must arrive as stnPortError with
    // "Port Error".
    EXPECT_EQ(seen.size(), 8);
    EXPECT_EQ(seen[4], std::make_pair(stnPortError, QStringLiteral("Port Error")));
    // The same value again: no event.
    TMBTestAccess::SetMBStatusNow(mb, stnReceivedCommand);
    EXPECT_EQ(seen.size(), 8);
}

// Expected sending times in milliseconds for a data count and a bit rate; zero data still costs
// time (0 bytes at 9600 is 11 ms). The result saturates at 65535: at 75 bit/s, 240 bytes give
// 65334 but 241 bytes and 8187 bytes both give 65535.
TEST(MBSendTime, Vectors)
{
    struct Case {
        uint16_t data;
        int32_t rate;
        uint16_t ms;
    } cases[] = {
        {102, 115200, 20}, {0, 9600, 11},    {1, 9600, 14},     {7, 19200, 14},
        {211, 115200, 38}, {103, 57600, 38}, {8187, 75, 65535}, {240, 75, 65334}, {241, 75, 65535},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TMB::TimeOfSending(c.data, c.rate), c.ms) << c.data << " bytes at " << c.rate;
}

// A request on a port that was never opened ends at once, inside the call, with stClosedPort; the
// component stays busy and the live state shows Port Error.
TEST(MBMaster, SendOnClosedPortReportsClosedPort)
{
    Link link(modeMaster, /*open=*/false);
    link.mb.MBSendRequest(0);
    ASSERT_EQ(link.ends.size(), 1);
    EXPECT_EQ(link.ends[0], std::make_pair(stClosedPort, QStringLiteral("Closed Port")));
    EXPECT_TRUE(link.mb.MBBusy());
    EXPECT_EQ(link.mb.MBStatusNow(), stnPortError);
}

// 102 data bytes at the default rate give a sending time of 20 ms, the same as the 102 at 115200
// vector above. The answer timer is armed with that time plus the master time-out, so 1020 here
// means a default time-out of 1000 ms.
TEST(MBMaster, RequestWaitsSendingTimePlusTimeOut)
{
    Link link(modeMaster);
    EXPECT_FALSE(link.mb.MBBusy());
    // The buffer is cleared first so that exactly the 102 bytes written below are sent.
    link.mb.ClearTXBuffer();
    for (int i = 0; i < 102; ++i)
        link.mb.MBWriteByte(uint8_t(i));
    link.mb.MBSendRequest(0);
    EXPECT_TRUE(link.mb.MBBusy());
    EXPECT_EQ(link.mb.MBStatusNow(), stnWaitingForAnswer);
    EXPECT_EQ(link.mb.MBCalculatedTimeOfSending(), 20);
    EXPECT_TRUE(TMBTestAccess::AnswerTimer(link.mb)->Enabled());
    EXPECT_EQ(TMBTestAccess::AnswerTimer(link.mb)->Interval(), 1020u);
    // The first transmission counts one sent frame and is try number 1; no end event is due until
    // an answer or a time-out.
    EXPECT_EQ(link.mb.MBNumberOfTxFrames(), 1u);
    EXPECT_EQ(link.mb.MBMasterTryNumber(), 1);
    EXPECT_TRUE(link.ends.isEmpty());
}

// At 75 bit/s 300 bytes saturate the sending time at 65535 ms; adding a 60000 ms time-out gives
// 125535, which only fits if the timer interval is wider than 16 bits.
TEST(MBMaster, AnswerTimerIntervalIsNotCutTo16Bits)
{
    Link link(modeMaster);
    link.mb.SetMBBaud(baud000075);
    link.mb.SetMBMasterTimeOut(60000);
    link.mb.ClearTXBuffer();
    for (int i = 0; i < 300; ++i)
        link.mb.MBWriteByte(0);
    link.mb.MBSendRequest(0);
    EXPECT_EQ(link.mb.MBCalculatedTimeOfSending(), 65535);
    EXPECT_EQ(TMBTestAccess::AnswerTimer(link.mb)->Interval(), 65535u + 60000u);
}

// For each maximum try count, every answer-timer tick before the last resends the identical frame
// and raises the try number; the tick after the last try ends the transaction with a time-out.
TEST(MBMaster, SilentSlaveGetsFiveTransmissionsThenTimeOut)
{
    for (int maxTries : {1, 3, 5}) {
        SCOPED_TRACE(maxTries);
        Link link(modeMaster);
        link.mb.SetMBMasterMaxTryNumber(uint8_t(maxTries));
        QList<TMBStatusNow> states;
        link.mb.OnMBStatusNowChanged = [&](TMBStatusNow s, QString) { states.append(s); };
        link.mb.MBSendRequest(0);
        // The bytes of the first transmission; each repeat must put exactly the same bytes on the
        // wire.
        const QByteArray firstFrame = link.wire.All();
        // Ticks 1 to maxTries - 1 are retries: for maxTries 3, two ticks bring the try number to 2
        // and then 3, with no end event yet.
        for (int k = 1; k < maxTries; ++k) {
            TMBTestAccess::AnswerTick(link.mb);
            EXPECT_EQ(link.mb.MBMasterTryNumber(), k + 1);
            EXPECT_TRUE(link.ends.isEmpty());
            EXPECT_EQ(link.mb.MBStatusNow(), stnWaitingForAnswer);
        }
        EXPECT_EQ(link.FramesSent(), maxTries);
        EXPECT_EQ(link.wire.All(), firstFrame.repeated(maxTries));
        // This tick comes after the last allowed try, so it ends the transaction instead of
        // repeating.
        TMBTestAccess::AnswerTick(link.mb);
        ASSERT_EQ(link.ends.size(), 1);
        EXPECT_EQ(link.ends[0], std::make_pair(stTimeOut, QStringLiteral("Time Out")));
        EXPECT_EQ(link.mb.MBStatusNow(), stnTimeOut);
        // After the time-out the component is idle, the status label is red, the received-ID label
        // is reset to "---" and the answer timer is stopped.
        EXPECT_FALSE(link.mb.MBBusy());
        EXPECT_EQ(link.mb.StatusLabel()->Color(), clRed);
        EXPECT_EQ(link.mb.RxIDLabel()->Caption(), QStringLiteral("---"));
        EXPECT_FALSE(TMBTestAccess::AnswerTimer(link.mb)->Enabled());
        EXPECT_EQ(link.mb.MBNumberOfTxFrames(), 1u); // repeats are not counted
        EXPECT_EQ(link.FramesSent(), maxTries);
        EXPECT_EQ(states.last(), stnTimeOut);
        // Each repeat shows Sending, then Waiting For Answer.
        EXPECT_EQ(states.count(stnSending), maxTries);
    }
}

// Address 0 is a broadcast: no answer is awaited, so the request ends with stOK inside
// MBSendRequest, the answer timer is never left running and the state returns to Ready.
TEST(MBMaster, BroadcastEndsAtOnce)
{
    Link link(modeMaster);
    link.mb.SetMBMasterAddressToSlave(0);
    link.mb.MBSendRequest(0);
    ASSERT_EQ(link.ends.size(), 1);
    EXPECT_EQ(link.ends[0].first, stOK);
    EXPECT_EQ(link.mb.MBNumberOfTxFrames(), 1u);
    EXPECT_EQ(link.mb.MBMasterTryNumber(), 1);
    EXPECT_EQ(link.mb.RxIDLabel()->Caption(), QStringLiteral("---"));
    EXPECT_EQ(link.mb.MBStatusNow(), stnReady);
    EXPECT_FALSE(link.mb.MBBusy());
    EXPECT_FALSE(TMBTestAccess::AnswerTimer(link.mb)->Enabled());
}

// Answer codes 0 and 128 are taken as OK; 129, 254 and 255 are slave errors with their texts. Only
// OK answers add to the received-frame count in the binary master.
TEST(MBMaster, BinaryAnswerCodes)
{
    struct Case {
        int code;
        TMBStatus status;
        const char* text;
        uint32_t rxFrames;
    } cases[] = {
        {0, stOK, "OK", 1},
        {128, stOK, "OK", 1},
        {129, stSlaveError, "Slave Error: #129", 0},
        {254, stSlaveError, "Unknown Command", 0},
        {255, stSlaveError, "ID Error", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Link link(modeMaster);
        // The answer below comes from address 4 but with ID 99, not the requested 3.
        link.mb.SetMBMasterAddressToSlave(4);
        link.mb.SetMBMasterIDToSlave(3);
        link.mb.MBSendRequest(0);
        // The binary master takes any ID.
        TMBTestAccess::Feed(link.mb, BinaryAnswer(4, 99, uint8_t(c.code), Bytes({0x34, 0x12})));
        ASSERT_EQ(link.ends.size(), 1);
        EXPECT_EQ(link.ends[0], std::make_pair(c.status, QString::fromLatin1(c.text)));
        // rxFrames is 1 only for the OK codes; an error answer ends the transaction without
        // counting a received frame.
        EXPECT_EQ(link.mb.MBNumberOfRxFrames(), c.rxFrames);
        EXPECT_EQ(link.mb.MBStatusNow(), stnReady);
        EXPECT_FALSE(link.mb.MBBusy());
        EXPECT_FALSE(TMBTestAccess::AnswerTimer(link.mb)->Enabled());
        // The data is there for error answers as well.
        EXPECT_EQ(link.mb.MBReceivedDataNumber(), 2);
        EXPECT_EQ(link.mb.MBReadWord(), 0x1234);
        // The binary master leaves the received-ID label at "---" even after an answer.
        EXPECT_EQ(link.mb.RxIDLabel()->Caption(), QStringLiteral("---"));
    }
}

// In the ASCII master a request ID of 0 accepts an answer with any ID, while a nonzero ID must
// match or the result is "ID Error". Status 253 still counts as OK; only 254 and 255 are slave
// errors.
TEST(MBMaster, AsciiAnswerIdAndStatus)
{
    struct Case {
        uint8_t requestId;
        uint8_t answerId;
        uint8_t status;
        TMBStatus result;
        const char* text;
    } cases[] = {
        {5, 6, 0, stSlaveError, "ID Error"},
        {5, 5, 0, stOK, "OK"},
        {0, 6, 0, stOK, "OK"},
        {0, 6, 253, stOK, "OK"},
        {0, 6, 254, stSlaveError, "Unknown Command"},
        {0, 6, 255, stSlaveError, "ID Error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.requestId) << "/" << int(c.answerId) << "/" << int(c.status));
        Link link(modeASCIIMaster);
        link.mb.SetMBMasterAddressToSlave(1);
        link.mb.SetMBMasterIDToSlave(c.requestId);
        link.mb.MBSendRequest(0);
        TMBTestAccess::Feed(link.mb, AsciiAnswer(1, c.answerId, 0, c.status));
        ASSERT_EQ(link.ends.size(), 1);
        EXPECT_EQ(link.ends[0], std::make_pair(c.result, QString::fromLatin1(c.text)));
        // Every accepted answer counts in the ASCII master.
        EXPECT_EQ(link.mb.MBNumberOfRxFrames(), 1u);
        // The ASCII master shows the answer's ID in three digits with leading zeros: ID 6 becomes
        // "006".
        EXPECT_EQ(link.mb.RxIDLabel()->Caption(), QString::number(c.answerId).rightJustified(3, '0'));
        EXPECT_FALSE(link.mb.MBBusy());
    }
}

// The owner's handlers see the effects of each path in this order.
TEST(MBMaster, OrderOfEffectsSeenByTheOwner)
{
    // Records every owner event together with the last status, the sent-frame count and the try
    // number read at the moment the event fires, so each list below fixes both the order of
    // effects and when the counters change.
    struct Trace {
        explicit Trace(TMB& component) : mb(component)
        {
            mb.OnMBStatusNowChanged = [this](TMBStatusNow, QString text) { Add(QStringLiteral("now ") + text); };
            mb.OnMBBusyChanged = [this](bool busy) { Add(busy ? QStringLiteral("busy") : QStringLiteral("idle")); };
            mb.OnMBMasterEndOfEvent = [this](TMBStatus, QString text) { Add(QStringLiteral("end ") + text); };
        }
        // Each entry with the last status and the sent-frame count at that moment.
        void Add(const QString& what)
        {
            lines << QStringLiteral("%1 [%2, tx %3, try %4]")
                         .arg(what, this->mb.MBStatusString())
                         .arg(this->mb.MBNumberOfTxFrames())
                         .arg(this->mb.MBMasterTryNumber());
        }
        // Hands back the lines gathered so far and empties the list, so each check sees only the
        // events of the step just taken.
        QStringList Take() { return std::exchange(lines, {}); }
        TMB& mb;
        QStringList lines;
    };

    {
        SCOPED_TRACE("request, retry, time-out");
        Link link(modeMaster);
        link.mb.SetMBMasterMaxTryNumber(2);
        // A distinctive earlier status shows that the last status is left alone until the end
        // event; only the end line carries "Time Out".
        TMBTestAccess::SetMBStatus(link.mb, stSlaveError, 7);
        Trace trace(link.mb);
        link.mb.MBSendRequest(0);
        // The busy event and Sending come before the frame is counted; the sent-frame count and
        // the try number become 1 by the time Waiting For Answer is reported.
        EXPECT_EQ(trace.Take(), (QStringList{
                                    "busy [Slave Error: #7, tx 0, try 0]",
                                    "now Sending [Slave Error: #7, tx 0, try 0]",
                                    "now Waiting For Answer [Slave Error: #7, tx 1, try 1]",
                                }));
        TMBTestAccess::AnswerTick(link.mb);
        // A retry bumps the try to 2 before Sending is shown and leaves the sent-frame count at 1.
        EXPECT_EQ(trace.Take(), (QStringList{
                                    "now Sending [Slave Error: #7, tx 1, try 2]",
                                    "now Waiting For Answer [Slave Error: #7, tx 1, try 2]",
                                }));
        TMBTestAccess::AnswerTick(link.mb);
        // On time-out the live state and idle events still see the old status; the last status is
        // set just before the end event.
        EXPECT_EQ(trace.Take(), (QStringList{
                                    "now Time Out [Slave Error: #7, tx 1, try 2]",
                                    "idle [Slave Error: #7, tx 1, try 2]",
                                    "end Time Out [Time Out, tx 1, try 2]",
                                }));
    }
    {
        SCOPED_TRACE("broadcast");
        Link link(modeMaster);
        link.mb.SetMBMasterAddressToSlave(0);
        TMBTestAccess::SetMBStatus(link.mb, stTimeOut, 0);
        Trace trace(link.mb);
        link.mb.MBSendRequest(0);
        // A broadcast goes idle before Ready, and its OK status is set only for the end event.
        EXPECT_EQ(trace.Take(), (QStringList{
                                    "busy [Time Out, tx 0, try 0]",
                                    "now Sending [Time Out, tx 0, try 0]",
                                    "idle [Time Out, tx 1, try 1]",
                                    "now Ready [Time Out, tx 1, try 1]",
                                    "end OK [OK, tx 1, try 1]",
                                }));
    }
    {
        SCOPED_TRACE("binary answers");
        Link link(modeMaster);
        Trace trace(link.mb);
        link.mb.MBSendRequest(0);
        trace.Take();
        // Answer code 200 is above 129's threshold and is therefore reported as a slave error
        // numbered 200.
        TMBTestAccess::Feed(link.mb, BinaryAnswer(1, 0, 200));
        // For a binary answer Receiving comes first; the status is already set when Ready is
        // shown, and Ready comes before idle, the reverse of the broadcast order.
        EXPECT_EQ(trace.Take(), (QStringList{
                                    "now Receiving [OK, tx 1, try 1]",
                                    "now Ready [Slave Error: #200, tx 1, try 1]",
                                    "idle [Slave Error: #200, tx 1, try 1]",
                                    "end Slave Error: #200 [Slave Error: #200, tx 1, try 1]",
                                }));
    }
    {
        SCOPED_TRACE("ascii answer");
        Link link(modeASCIIMaster);
        link.mb.SetMBMasterIDToSlave(4);
        Trace trace(link.mb);
        QString rxIdAtEnd;
        link.mb.MBSendRequest(0);
        trace.Take();
        // The earlier status is set to Time Out so that the lines below show the ASCII answer
        // setting OK before its first event.
        TMBTestAccess::SetMBStatus(link.mb, stTimeOut, 0);
        // Replacing the end handler here lets the test read the received-ID label while the end
        // event runs.
        link.mb.OnMBMasterEndOfEvent = [&](TMBStatus, QString text) {
            trace.Add(QStringLiteral("end ") + text);
            rxIdAtEnd = link.mb.RxIDLabel()->Caption();
        };
        TMBTestAccess::Feed(link.mb, AsciiAnswer(1, 4, 0, 0));
        // The ASCII answer raises no Receiving event here, and its ID is already on the label when
        // the end event fires.
        EXPECT_EQ(trace.Take(), (QStringList{
                                    "now Ready [OK, tx 1, try 1]",
                                    "idle [OK, tx 1, try 1]",
                                    "end OK [OK, tx 1, try 1]",
                                }));
        EXPECT_EQ(rxIdAtEnd, QStringLiteral("004"));
    }
    {
        SCOPED_TRACE("send on a closed port");
        Link link(modeMaster, /*open=*/false);
        Trace trace(link.mb);
        link.mb.MBSendRequest(0);
        // Busy already (never opened); the sender sets the state without an event.
        EXPECT_EQ(trace.Take(), (QStringList{"end Closed Port [Closed Port, tx 0, try 0]"}));
    }
}

// An answer that arrives while the second try is pending is still taken as the answer; the largest
// try number kept for the panel is 2.
TEST(MBMaster, AnswerToAnEarlierTryIsTaken)
{
    Link link(modeMaster);
    link.mb.MBSendRequest(0);
    TMBTestAccess::AnswerTick(link.mb); // second try pending
    EXPECT_EQ(link.mb.MBMasterTryNumber(), 2);
    TMBTestAccess::Feed(link.mb, BinaryAnswer(1, 0, 0));
    ASSERT_EQ(link.ends.size(), 1);
    EXPECT_EQ(link.ends[0].first, stOK);
    EXPECT_EQ(link.mb.MBMasterTryNumberMax(), 2);
}

// With one try allowed, one tick times the request out; an answer arriving afterwards is still
// accepted and reported as a second end, and its data can be read.
TEST(MBMaster, LateAnswerIsReportedAgain)
{
    Link link(modeMaster);
    link.mb.SetMBMasterMaxTryNumber(1);
    link.mb.MBSendRequest(0);
    // This tick is past the single allowed try, so it ends the transaction as a time-out.
    TMBTestAccess::AnswerTick(link.mb);
    ASSERT_EQ(link.ends.size(), 1);
    EXPECT_EQ(link.ends[0].first, stTimeOut);
    TMBTestAccess::Feed(link.mb, BinaryAnswer(1, 0, 0, Bytes({42})));
    ASSERT_EQ(link.ends.size(), 2);
    EXPECT_EQ(link.ends[1].first, stOK);
    EXPECT_EQ(link.mb.MBReadByte(), 42);
    // And once more: the same answer again is taken again.
    TMBTestAccess::Feed(link.mb, BinaryAnswer(1, 0, 0, Bytes({43})));
    ASSERT_EQ(link.ends.size(), 3);
    EXPECT_EQ(link.mb.MBReadByte(), 43);
}

// Bytes behind an accepted answer do not extend it: two zero bytes appended
// to a frame with its CRC pass the CRC test again, which would hand the same
// answer over a second time with two invented data bytes.
TEST(MBMaster, TrailingBytesDoNotReacceptABinaryAnswer)
{
    Link link(modeMaster);
    link.mb.MBSendRequest(0);
    TMBTestAccess::Feed(link.mb, BinaryAnswer(1, 0, 0, Bytes({42})));
    ASSERT_EQ(link.ends.size(), 1);
    EXPECT_EQ(link.mb.MBStatusNow(), stnReady);
    // Bytes fed after an accepted answer are ignored: no new end event, the data count and
    // received-frame count stay as they were, and the live state stays Ready.
    TMBTestAccess::Feed(link.mb, Bytes({0x00, 0x40, 0x00, 0x60}));
    EXPECT_EQ(link.ends.size(), 1);
    EXPECT_EQ(link.mb.MBReceivedDataNumber(), 1);
    EXPECT_EQ(link.mb.MBNumberOfRxFrames(), 1u);
    EXPECT_EQ(link.mb.MBStatusNow(), stnReady); // ignored, not a reset
    // A real answer that follows is still taken.
    TMBTestAccess::Feed(link.mb, BinaryAnswer(1, 0, 0, Bytes({43})));
    ASSERT_EQ(link.ends.size(), 2);
    EXPECT_EQ(link.mb.MBReadByte(), 43);
}

// The end handler starts a new request for the first two ends. The first answer ends request 1 and
// starts request 2; the second answer in the same chunk ends request 2 and starts request 3.
TEST(MBMaster, NewRequestFromInsideTheEndEvent)
{
    Link link(modeMaster);
    int starts = 0;
    link.mb.OnMBMasterEndOfEvent = [&](TMBStatus, QString) {
        if (++starts < 3)
            link.mb.MBSendRequest(0);
    };
    link.mb.MBSendRequest(0);
    // Two answers in one chunk: the second is processed against the new request.
    TMBTestAccess::Feed(link.mb, BinaryAnswer(1, 0, 0) + BinaryAnswer(1, 0, 0));
    // Three requests sent and two ended, so the third is still awaiting its answer and the
    // component is busy.
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(link.mb.MBNumberOfTxFrames(), 3u);
    EXPECT_TRUE(link.mb.MBBusy());
}

// A nonzero delay arms the delay timer with that many milliseconds and sends nothing until it
// fires; the tick sends the frame and disarms the timer.
TEST(MBMaster, DelayedRequest)
{
    Link link(modeMaster);
    link.mb.MBSendRequest(50);
    EXPECT_TRUE(TMBTestAccess::DelayTimer(link.mb)->Enabled());
    EXPECT_EQ(TMBTestAccess::DelayTimer(link.mb)->Interval(), 50u);
    EXPECT_TRUE(link.wire.All().isEmpty());
    TMBTestAccess::DelayTick(link.mb);
    EXPECT_FALSE(TMBTestAccess::DelayTimer(link.mb)->Enabled());
    EXPECT_EQ(link.FramesSent(), 1);
    EXPECT_EQ(link.mb.MBStatusNow(), stnWaitingForAnswer);
}

// An immediate request sends at once and disarms the pending delay timer, so only one frame ever
// goes out.
TEST(MBMaster, ImmediateRequestReplacesAPendingDelayedOne)
{
    Link link(modeMaster);
    link.mb.MBSendRequest(50);
    link.mb.MBSendRequest(0);
    EXPECT_EQ(link.FramesSent(), 1);
    EXPECT_FALSE(TMBTestAccess::DelayTimer(link.mb)->Enabled());
    TMBTestAccess::DelayTick(link.mb); // a disabled timer delivers nothing
    EXPECT_EQ(link.FramesSent(), 1);
}

// The delayed start finds the port closed when it fires and ends with stClosedPort; the ends
// raised by the close itself are cleared first so only the delayed start is counted.
TEST(MBMaster, DelayedStartAfterCloseReportsClosedPort)
{
    Link link(modeMaster);
    link.mb.MBSendRequest(50);
    TMBTestAccess::Close(link.mb);
    link.ends.clear();
    TMBTestAccess::DelayTick(link.mb);
    ASSERT_EQ(link.ends.size(), 1);
    EXPECT_EQ(link.ends[0].first, stClosedPort);
}

// Closing while an answer is awaited first ends the transaction with Closed Port (status value 3),
// then reports the port as closed, and stops the answer timer.
TEST(MBMaster, ClosingWhileWaitingEndsTheTransactionFirst)
{
    Link link(modeMaster);
    QStringList order;
    link.mb.OnMBMasterEndOfEvent = [&](TMBStatus s, QString t) {
        order << QStringLiteral("end %1 %2").arg(int(s)).arg(t);
    };
    link.mb.OnMBPortOpenedOrClosed = [&](bool open) { order << QStringLiteral("port %1").arg(open); };
    link.mb.MBSendRequest(0);
    TMBTestAccess::Close(link.mb);
    EXPECT_EQ(order, (QStringList{QStringLiteral("end 3 Closed Port"), QStringLiteral("port 0")}));
    EXPECT_FALSE(TMBTestAccess::AnswerTimer(link.mb)->Enabled());
}

// In the diagnostic, byte and string modes a delayed send goes out when the delay ends and
// finishes at once with stOK.
TEST(MBOtherModes, DelayedSendRunsWhenTheDelayEnds)
{
    for (TMBMode mode : {modeDiagnostic, modeByte, modeString}) {
        SCOPED_TRACE(int(mode));
        Link link(mode);
        link.mb.ClearTXBuffer();
        // The word is written low byte first, so the wire carries 0x41 then 0x42, which is "AB"
        // for the byte and string modes.
        link.mb.MBWriteWord(0x4241);
        link.mb.MBSendRequest(30);
        EXPECT_TRUE(link.wire.All().isEmpty());
        TMBTestAccess::DelayTick(link.mb);
        ASSERT_EQ(link.ends.size(), 1);
        EXPECT_EQ(link.ends[0].first, stOK);
        EXPECT_FALSE(link.mb.MBBusy());
        if (mode == modeDiagnostic)
            EXPECT_EQ(link.wire.All(), NibbleWire(WithCrc(Bytes({1, 0, 0, 0x41, 0x42}))));
        else
            EXPECT_EQ(link.wire.All(), QByteArray("AB"));
        // Byte mode counts each byte as a frame, so the two-byte send counts 2; the other modes
        // count 1.
        EXPECT_EQ(link.mb.MBNumberOfTxFrames(), mode == modeByte ? 2u : 1u);
    }
}

// In slave mode a request puts nothing on the wire and raises no end event, yet the component
// reports itself busy.
TEST(MBOtherModes, SlaveModesSendNothingOnRequest)
{
    Link link(modeSlave);
    link.mb.MBSendRequest(0);
    EXPECT_TRUE(link.wire.All().isEmpty());
    EXPECT_TRUE(link.ends.isEmpty());
    EXPECT_TRUE(link.mb.MBBusy());
}

// ---- Starts asked for from inside an end event ---------------------------------

namespace {

// An owner that sends again from every end event (the port state not looked
// at), up to `limit` sends, and notes how deep its handler nests.
struct ResendingOwner {
    // The default limit of 1 << 30 makes the resending practically unbounded.
    explicit ResendingOwner(TMB& component, int limit = 1 << 30) : mb(component)
    {
        // depth rises on entry and falls on exit; a maxDepth above 1 would mean an end event ran
        // inside another end event's handler.
        mb.OnMBMasterEndOfEvent = [this, limit](TMBStatus s, QString) {
            ++depth;
            maxDepth = std::max(maxDepth, depth);
            statuses << s;
            // Once limit statuses are recorded the owner stops asking, which lets the restart
            // timer fall idle.
            if (statuses.size() < limit)
                this->mb.MBSendRequest(0);
            --depth;
        };
    }
    TMB& mb;
    int depth = 0;
    int maxDepth = 0;
    QList<TMBStatus> statuses;
};

} // namespace

// Each send that ends inside its own start (a send in the diagnostic, byte
// and string modes, a broadcast in both master modes) lets the next one go
// out once it has returned: 2000 sends in a row never nest.
TEST(MBStart, ResendingFromTheEndEventOfASendThatEndsAtOnceDoesNotNest)
{
    struct Case {
        TMBMode mode;
        uint8_t address;
        uint32_t framesPerSend;
    } cases[] = {{modeByte, 1, 102},    {modeString, 1, 1},      {modeDiagnostic, 1, 1},
                 {modeMaster, 0, 1},    {modeASCIIMaster, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        Link link(c.mode);
        link.mb.SetMBMasterAddressToSlave(c.address);
        link.mb.ClearTXBuffer();
        for (int i = 0; i < 102; ++i)
            link.mb.MBWriteByte(uint8_t('a' + i % 26));
        ResendingOwner owner(link.mb, 2000);
        link.mb.MBSendRequest(0); // returns after the first send
        EXPECT_EQ(owner.statuses.size(), 1);
        // A start asked for inside an end event is not run there but left to the restart timer.
        TTimer* restart = TMBTestAccess::RestartTimer(link.mb);
        ASSERT_TRUE(restart->Enabled());
        // 20 ms is TimeOfSending(102, 115200), the same as the first vector in the table above.
        EXPECT_EQ(restart->Interval(), 20u); // the sending time of 102 data bytes at 115200 bit/s
        // Firing the restart timer by hand until it disarms; it disarms once the owner has made
        // its 2000 requests.
        while (restart->Enabled())
            restart->Fire();
        EXPECT_EQ(owner.statuses.size(), 2000);
        // A depth of 1 over 2000 sends shows every start ran from the timer, after the previous
        // end event had returned.
        EXPECT_EQ(owner.maxDepth, 1);
        EXPECT_EQ(owner.statuses.count(stOK), 2000);
        // Byte mode counts each of the 102 bytes as a frame, so its total is 2000 × 102.
        EXPECT_EQ(link.mb.MBNumberOfTxFrames(), 2000u * c.framesPerSend);
    }
}

// A closed port: each start fails inside itself, and the owner's next one is
// tried after the wait of an unanswered request, never inside the last.
TEST(MBStart, RestartingOnAClosedPortWaitsATimeOutAndDoesNotNest)
{
    // On a closed port every start ends with stClosedPort inside itself, and the next start waits
    // the sending time of an empty frame plus the 300 ms time-out.
    Link link(modeMaster, /*open=*/false);
    link.mb.SetMBMasterTimeOut(300);
    ResendingOwner owner(link.mb);
    link.mb.MBSendRequest(0);
    EXPECT_EQ(owner.statuses, QList<TMBStatus>({stClosedPort}));
    TTimer* restart = TMBTestAccess::RestartTimer(link.mb);
    ASSERT_TRUE(restart->Enabled());
    EXPECT_EQ(restart->Interval(), uint32_t(TMB::TimeOfSending(0, 115200)) + 300u);
    // 2000 fires plus the direct call give 2001 Closed Port ends; the owner never stops, so the
    // restart timer stays armed and the component stays busy.
    for (int i = 0; i < 2000; ++i)
        restart->Fire();
    EXPECT_EQ(owner.statuses.size(), 2001);
    EXPECT_EQ(owner.statuses.count(stClosedPort), 2001);
    EXPECT_EQ(owner.maxDepth, 1);
    EXPECT_TRUE(restart->Enabled());
    EXPECT_TRUE(link.mb.MBBusy());
}

// Through the event loop: an owner polling with broadcasts from the end event
// keeps sending, one level deep.
TEST(MBStart, BroadcastPollingFromTheEndEventRunsThroughTheEventLoop)
{
    // Here the restart timer is a real timer: qWaitFor runs the event loop until 50 broadcasts
    // have ended, or 20 s have passed.
    Link link(modeMaster);
    link.mb.SetMBMasterAddressToSlave(0);
    ResendingOwner owner(link.mb, 50);
    link.mb.MBSendRequest(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return owner.statuses.size() == 50; }, 20000));
    EXPECT_EQ(owner.maxDepth, 1);
    // After the owner's limit of 50 no start is pending, and the wire holds exactly 50 frames.
    EXPECT_FALSE(TMBTestAccess::RestartTimer(link.mb)->Enabled());
    EXPECT_EQ(DecodeNibbleWire(link.wire.All()).size(), 50);
}

// A start from outside any end event, delayed or not, replaces the start
// asked for; closing drops it.
TEST(MBStart, ARequestOrACloseReplacesTheStartAskedFor)
{
    // Three phases: an immediate request, a delayed request, and a close each remove a start
    // pending on the restart timer.
    Link link(modeMaster);
    link.mb.SetMBMasterAddressToSlave(0);
    ResendingOwner owner(link.mb, 2);
    TTimer* restart = TMBTestAccess::RestartTimer(link.mb);
    link.mb.MBSendRequest(0);
    ASSERT_TRUE(restart->Enabled());
    // This direct request runs at once; the owner has reached its limit of 2, so no further start
    // is asked for and the restart timer is disarmed.
    link.mb.MBSendRequest(0); // at once
    EXPECT_EQ(owner.statuses.size(), 2);
    EXPECT_FALSE(restart->Enabled());
    EXPECT_EQ(link.mb.MBNumberOfTxFrames(), 2u);

    // A new owner replaces the end handler and starts its own count at zero.
    ResendingOwner again(link.mb, 2);
    link.mb.MBSendRequest(0);
    ASSERT_TRUE(restart->Enabled());
    // The delayed request disarms the restart timer and arms the delay timer; its tick sends the
    // second frame.
    link.mb.MBSendRequest(40); // later
    EXPECT_FALSE(restart->Enabled());
    EXPECT_TRUE(TMBTestAccess::DelayTimer(link.mb)->Enabled());
    TMBTestAccess::DelayTick(link.mb);
    EXPECT_EQ(again.statuses.size(), 2);
    EXPECT_FALSE(restart->Enabled());

    ResendingOwner third(link.mb);
    link.mb.MBSendRequest(0);
    ASSERT_TRUE(restart->Enabled());
    // Closing drops the start still pending on the restart timer.
    TMBTestAccess::Close(link.mb);
    EXPECT_FALSE(restart->Enabled());
}

// The end event of a close ends the owner's cycle: a start asked for from
// inside it is dropped, and nothing is tried on the closed port.
TEST(MBStart, AStartAskedForAtTheCloseIsDropped)
{
    // The close ends the awaited request with Closed Port; the start the owner asks for from that
    // end event is dropped, leaving both timers disarmed.
    Link link(modeMaster);
    ResendingOwner owner(link.mb);
    link.mb.MBSendRequest(0); // waiting for an answer
    TMBTestAccess::Close(link.mb);
    EXPECT_EQ(owner.statuses, QList<TMBStatus>({stClosedPort}));
    EXPECT_FALSE(TMBTestAccess::RestartTimer(link.mb)->Enabled());
    EXPECT_FALSE(TMBTestAccess::DelayTimer(link.mb)->Enabled());
    // Firing the disarmed timer adds no status, so nothing is tried on the closed port and the
    // state stays Port Error.
    TMBTestAccess::RestartTimer(link.mb)->Fire();
    EXPECT_EQ(owner.statuses.size(), 1);
    EXPECT_EQ(owner.maxDepth, 1);
    EXPECT_EQ(link.mb.MBStatusNow(), stnPortError);
}
