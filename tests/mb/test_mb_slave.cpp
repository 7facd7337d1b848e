// Binary and ASCII slave of TMB: built-in commands, the owner's commands,
// foreign IDs, broadcasts, the delayed answer, the ASCII slave's time-out,
// failed answers and the panel. Requests are fed in, answers read from the
// write sink.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "Label.h"
#include "mb_test_wire.h"

using namespace mbtest;

namespace {

// A slave opened on a write sink, recording the commands handed to its owner.
struct Slave : Link {
    // Records the three arguments of OnMBSlaveReceivedCommand. The defaulted == lets a whole QList
    // of commands be compared in one EXPECT_EQ.
    struct Command {
        uint8_t command;
        bool queryMode;
        uint16_t received;
        bool operator==(const Command&) const = default;
    };

    // Own address and ID are set before the port opens, so the open already sees them. With open
    // false, the port stays closed and the caller opens it later.
    explicit Slave(TMBMode mode, uint8_t ownAddress = 3, uint8_t id = 0, bool open = true) : Link(mode, false)
    {
        mb.SetMBSlaveOwnAddress(ownAddress);
        mb.SetMBSlaveID(id);
        // Each command handed to the owner is recorded first, then onCommand runs. Tests use
        // onCommand to read request data and write answer data while the request is still being
        // served.
        mb.OnMBSlaveReceivedCommand = [this](uint8_t c, bool q, uint16_t n) {
            commands.append({c, q, n});
            if (onCommand)
                onCommand();
        };
        if (open)
            TMBTestAccess::OpenOnLine(mb, wire);
    }
    // Answers decodes with the ASCII or the nibble decoder according to the slave's current mode.
    bool Ascii() const { return mb.MBMode() == modeASCIISlave; }
    // Answers written so far, CRC checked and removed.
    QList<QByteArray> Answers() const
    {
        // wire.All() holds every byte written since the last Clear, so answers to earlier requests
        // are included unless the caller cleared the wire.
        QList<QByteArray> frames = Ascii() ? DecodeAsciiWire(wire.All()) : DecodeNibbleWire(wire.All());
        for (QByteArray& f : frames) {
            EXPECT_TRUE(CrcGood(f)) << f.toHex().constData();
            f.chop(2);
        }
        return frames;
    }

    QList<Command> commands;
    // onCommand is empty unless a test sets it; the handler above checks before calling.
    std::function<void()> onCommand;
};

// The slave's identify data: the component's date twice, the name, a zero.
QByteArray IdentifyData(const char* name)
{
    // The trailing zero is appended explicitly because QByteArray(name) stops before the string's
    // terminator.
    return Bytes({0xE1, 0x07, 1, 23, 0xE1, 0x07, 1, 23}) + QByteArray(name) + QByteArray(1, '\0');
}

// Cardinal builds a little-endian 32-bit value; for example, 5 gives 05 00 00 00.
QByteArray Cardinal(uint32_t v) { return Bytes({int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF), int(v >> 24)}); }

// One request to a slave and what must come of it.
struct RequestCase {
    const char* name;
    uint8_t ownAddress;
    uint8_t slaveID;
    int earlierRequests; // requests for a built-in command without data before this one
    QByteArray request;
    std::optional<QByteArray> answer; // frame without CRC; none: nothing sent
    const char* status;
    uint32_t rxFrames;
    int handed; // commands handed to the owner
};

// Each case gets a fresh slave. It first serves earlierRequests requests for a data-less built-in
// command (binary 0, ASCII 255), so the counters start above zero. Then the wire is cleared, and
// only the case's own request is checked.
void CheckRequest(TMBMode mode, const RequestCase& c)
{
    SCOPED_TRACE(c.name);
    Slave slave(mode, c.ownAddress, c.slaveID);
    for (int i = 0; i < c.earlierRequests; ++i)
        TMBTestAccess::Feed(slave.mb, mode == modeSlave ? BinaryRequest(c.ownAddress, 0, 0)
                                                        : AsciiRequest(c.ownAddress, 0, 255));
    slave.wire.Clear();
    TMBTestAccess::Feed(slave.mb, c.request);
    const QList<QByteArray> answers = slave.Answers();
    if (c.answer) {
        ASSERT_EQ(answers.size(), 1);
        EXPECT_EQ(answers[0].toHex(' '), c.answer->toHex(' '));
        EXPECT_EQ(slave.mb.MBStatusNow(), stnWaitingForCommand);
        // Every earlier request was answered too, so a case that answers ends with one more Tx
        // frame than it had earlier requests.
        EXPECT_EQ(slave.mb.MBNumberOfTxFrames(), uint32_t(c.earlierRequests + 1));
    } else {
        EXPECT_TRUE(answers.isEmpty());
        EXPECT_EQ(slave.mb.MBNumberOfTxFrames(), uint32_t(c.earlierRequests));
    }
    EXPECT_EQ(slave.mb.MBStatusString(), QString::fromLatin1(c.status));
    EXPECT_EQ(slave.mb.MBNumberOfRxFrames(), c.rxFrames);
    EXPECT_EQ(slave.commands.size(), c.handed);
    EXPECT_TRUE(slave.ends.isEmpty()); // the slave paths raise no end event
    // Slave modes report busy even on an open port, matching the ModeTable rows whose master flag
    // is false.
    EXPECT_TRUE(slave.mb.MBBusy());
}

} // namespace

// ---- Binary slave -------------------------------------------------------------------

TEST(MBSlave, BinaryCommandVectors)
{
    // The binary answer starts with 0x80 plus the own address's low nibble, then the slave's ID,
    // then the status code. Commands 0, 128 and 129 are served. Commands 131, 200 and 255 return
    // error 130 and are not counted as received. For counter 130, four earlier requests plus this
    // one give 5 with data 0. Two earlier plus this one give 3 with no data. Data 1 clears the
    // counter to 0.
    const RequestCase cases[] = {
        {"identify", 3, 0, 0, BinaryRequest(3, 0, 129), Bytes({0x83, 0, 0}) + IdentifyData("MB Slave"), "OK", 1, 0},
        {"command 0", 3, 0, 0, BinaryRequest(3, 0, 0), Bytes({0x83, 0, 0}), "OK", 1, 0},
        {"command 128", 3, 0, 0, BinaryRequest(3, 0, 128), Bytes({0x83, 0, 0}), "OK", 1, 0},
        {"command 200", 3, 0, 0, BinaryRequest(3, 0, 200), Bytes({0x83, 0, 130}), "Slave Error: #130", 0, 0},
        {"command 131", 3, 0, 0, BinaryRequest(3, 0, 131), Bytes({0x83, 0, 130}), "Slave Error: #130", 0, 0},
        {"command 255", 3, 0, 0, BinaryRequest(3, 0, 255), Bytes({0x83, 0, 130}), "Slave Error: #130", 0, 0},
        {"counter, data 1 clears", 3, 0, 4, BinaryRequest(3, 0, 130, Bytes({1})), Bytes({0x83, 0, 0}) + Cardinal(0),
         "OK", 0, 0},
        {"counter, data 0 counts this one", 3, 0, 4, BinaryRequest(3, 0, 130, Bytes({0})),
         Bytes({0x83, 0, 0}) + Cardinal(5), "OK", 5, 0},
        {"counter, no data", 3, 0, 2, BinaryRequest(3, 0, 130), Bytes({0x83, 0, 0}) + Cardinal(3), "OK", 3, 0},
        {"foreign ID", 3, 2, 0, BinaryRequest(3, 7, 129), Bytes({0x83, 2, 129}), "Slave Error: #129", 0, 0},
        {"foreign ID, owner's command", 3, 2, 0, BinaryRequest(3, 7, 5), Bytes({0x83, 2, 129}), "Slave Error: #129",
         0, 0},
        {"ID 0 is served", 3, 2, 0, BinaryRequest(3, 0, 129), Bytes({0x83, 2, 0}) + IdentifyData("MB Slave"), "OK",
         1, 0},
        {"own ID", 3, 2, 0, BinaryRequest(3, 2, 0), Bytes({0x83, 2, 0}), "OK", 1, 0},
        {"owner's command", 3, 0, 0, BinaryRequest(3, 0, 5), Bytes({0x83, 0, 0}), "OK", 1, 1},
        {"broadcast", 3, 0, 0, BinaryRequest(0, 0, 5), std::nullopt, "OK", 1, 1},
        {"broadcast identify", 3, 0, 0, BinaryRequest(0, 0, 129), std::nullopt, "OK", 1, 0},
        {"broadcast, unknown command", 3, 0, 0, BinaryRequest(0, 0, 200), std::nullopt, "Slave Error: #130", 0, 0},
    };
    for (const RequestCase& c : cases)
        CheckRequest(modeSlave, c);
    // A broadcast leaves the receiver as it is: no reset, no wait state.
    Slave slave(modeSlave);
    TMBTestAccess::Feed(slave.mb, BinaryRequest(0, 0, 0));
    EXPECT_EQ(slave.mb.MBStatusNow(), stnReceivedCommand);
}

// The answer carries the own address's low nibble; the request's bits 0x10,
// 0x20 and 0x40 are not examined, 0x40 reaches the owner as the query mode.
TEST(MBSlave, AddressBitsAndQueryMode)
{
    // Own address 19 is 0x13, so requests 0x43 and 0x13 match through the low nibble 3. The 0x43
    // request carries bit 0x40 and is handed over with query mode true and 2 data bytes.
    Slave slave(modeSlave, 19);
    TMBTestAccess::Feed(slave.mb, BinaryRequest(0x43, 0, 9, Bytes({1, 2})));
    TMBTestAccess::Feed(slave.mb, BinaryRequest(0x13, 0, 9));
    TMBTestAccess::Feed(slave.mb, BinaryRequest(0x83, 0, 9)); // an answer: not taken
    TMBTestAccess::Feed(slave.mb, BinaryRequest(0x04, 0, 9)); // another slave's
    EXPECT_EQ(slave.commands, (QList<Slave::Command>{{9, true, 2}, {9, false, 0}}));
    const QList<QByteArray> answers = slave.Answers();
    // Only the two matching requests are answered, and the first answer's header byte is 0x80 plus
    // 3.
    ASSERT_EQ(answers.size(), 2);
    EXPECT_EQ(uint8_t(answers[0][0]), 0x83);
}

// The owner reads the request's data and writes the answer's; its code
// decides the status.
TEST(MBSlave, OwnersCommandsCarryDataBothWays)
{
    // Binary codes from 128 up become a slave error and the request is not counted as received. In
    // ASCII mode, codes up to 253 read OK, and 254 reads Unknown Command but still counts.
    struct Case {
        TMBMode mode;
        uint8_t code;
        const char* status;
        uint32_t rxFrames;
    } cases[] = {
        {modeSlave, 0, "OK", 1},          {modeSlave, 127, "OK", 1},       {modeSlave, 128, "Slave Error: #128", 0},
        {modeSlave, 140, "Slave Error: #140", 0}, {modeASCIISlave, 0, "OK", 1}, {modeASCIISlave, 253, "OK", 1},
        {modeASCIISlave, 254, "Unknown Command", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.mode) << " code " << int(c.code));
        Slave slave(c.mode);
        QList<uint32_t> seen;
        slave.onCommand = [&] {
            seen << slave.mb.MBReadWord() << uint32_t(slave.mb.MBReadInteger()) << slave.mb.MBReadByte();
            slave.mb.MBWriteWord(uint16_t(seen[0] + 1));
            slave.mb.MBWriteSingle(2.5f);
            slave.mb.SetMBSlaveErrorCode(c.code);
        };
        // 34 12 reads as word 0x1234. FE FF FF FF reads as integer -2. The byte after them lies
        // past the data and reads 0.
        const QByteArray data = Bytes({0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF});
        TMBTestAccess::Feed(slave.mb, c.mode == modeSlave ? BinaryRequest(3, 0, 42, data) : AsciiRequest(3, 0, 42, data));
        ASSERT_EQ(slave.commands.size(), 1);
        // The received count handed to the owner is the data length, 6.
        EXPECT_EQ(slave.commands[0], (Slave::Command{42, false, 6}));
        // The read position starts at 1; the read past the data gives 0.
        EXPECT_EQ(seen, (QList<uint32_t>{0x1234, uint32_t(-2), 0}));
        const QList<QByteArray> answers = slave.Answers();
        ASSERT_EQ(answers.size(), 1);
        const QByteArray header = c.mode == modeSlave ? Bytes({0x83, 0, c.code}) : Bytes({3, 0, 42, c.code});
        // The owner's word 0x1235 goes out as 35 12, and 2.5f as the float bytes 00 00 20 40,
        // after the mode's header.
        EXPECT_EQ(answers[0].toHex(' '), (header + Bytes({0x35, 0x12, 0, 0, 0x20, 0x40})).toHex(' '));
        EXPECT_EQ(slave.mb.MBStatusString(), QString::fromLatin1(c.status));
        EXPECT_EQ(slave.mb.MBNumberOfRxFrames(), c.rxFrames);
    }
}

// The live states of one binary request, as the owner sees them.
TEST(MBSlave, LiveStatesOfARequest)
{
    Slave slave(modeSlave);
    QList<TMBStatusNow> states;
    slave.mb.OnMBStatusNowChanged = [&](TMBStatusNow s, QString) { states << s; };
    TMBTestAccess::Feed(slave.mb, BinaryRequest(3, 0, 0));
    // The binary slave's states are checked as an exact sequence.
    EXPECT_EQ(states, (QList<TMBStatusNow>{stnReceiving, stnReceivedCommand, stnSending, stnWaitingForCommand}));

    Slave ascii(modeASCIISlave);
    states.clear();
    ascii.mb.OnMBStatusNowChanged = [&](TMBStatusNow s, QString) { states << s; };
    TMBTestAccess::Feed(ascii.mb, AsciiRequest(3, 0, 255));
    // For the ASCII slave, only the first state, the last state and the presence of stnSending are
    // checked.
    ASSERT_FALSE(states.isEmpty());
    EXPECT_EQ(states.first(), stnReceivedCommand);
    EXPECT_EQ(states.last(), stnWaitingForCommand);
    EXPECT_TRUE(states.contains(stnSending));
}

// ---- ASCII slave ----------------------------------------------------------------------

TEST(MBSlave, AsciiCommandVectors)
{
    // The ASCII answer repeats address, ID and command, then adds a status byte. 250 gives four
    // bytes of identify data, 253 the counter, and 254 the name with its zero, 9 bytes. A foreign
    // ID gives status 255 and ID Error. Address 0 and own address 16 are served and counted but
    // get no answer. Another address is ignored entirely.
    const RequestCase cases[] = {
        {"identify", 3, 0, 0, AsciiRequest(3, 0, 250), Bytes({3, 0, 250, 0, 0xE1, 0x07, 1, 23}), "OK", 1, 0},
        {"counter counts this one", 3, 0, 2, AsciiRequest(3, 0, 253), Bytes({3, 0, 253, 0}) + Cardinal(3), "OK", 3, 0},
        {"counter, data 1 clears", 3, 0, 2, AsciiRequest(3, 0, 253, Bytes({1})), Bytes({3, 0, 253, 0}) + Cardinal(0),
         "OK", 0, 0},
        {"name", 3, 0, 0, AsciiRequest(3, 0, 254), Bytes({3, 0, 254, 0}) + QByteArray("MB Slave", 9), "OK", 1, 0},
        {"command 255", 3, 0, 0, AsciiRequest(3, 0, 255), Bytes({3, 0, 255, 0}), "OK", 1, 0},
        {"owner's command 0", 3, 0, 0, AsciiRequest(3, 0, 0), Bytes({3, 0, 0, 0}), "OK", 1, 1},
        {"owner's command 251", 3, 0, 0, AsciiRequest(3, 0, 251), Bytes({3, 0, 251, 0}), "OK", 1, 1},
        {"foreign ID", 3, 2, 0, AsciiRequest(3, 7, 250), Bytes({3, 2, 250, 255}), "ID Error", 0, 0},
        {"ID 0 is served", 3, 2, 0, AsciiRequest(3, 0, 250), Bytes({3, 2, 250, 0, 0xE1, 0x07, 1, 23}), "OK", 1, 0},
        {"address 0", 3, 0, 0, AsciiRequest(0, 0, 250), std::nullopt, "OK", 1, 0},
        {"own address 16", 16, 0, 0, AsciiRequest(16, 0, 5), std::nullopt, "OK", 1, 1},
        {"own address 200", 200, 0, 0, AsciiRequest(200, 0, 255), Bytes({200, 0, 255, 0}), "OK", 1, 0},
        {"another address", 3, 0, 0, AsciiRequest(4, 0, 250), std::nullopt, "OK", 0, 0},
    };
    for (const RequestCase& c : cases)
        CheckRequest(modeASCIISlave, c);
}

// Every valid frame counts for the speed; the frame counter only those with
// a matching ID.
TEST(MBSlave, AsciiCountsEveryFrameForTheSpeed)
{
    Slave slave(modeASCIISlave, 3, 2);
    // The three requests carry a foreign ID, the own ID, and ID 0. The speed counter counts all
    // three, the Rx counter only the matching two, and every one is answered.
    TMBTestAccess::Feed(slave.mb, AsciiRequest(3, 7, 255) + AsciiRequest(3, 2, 255) + AsciiRequest(3, 0, 255));
    EXPECT_EQ(TMBTestAccess::SpeedCounter(slave.mb), 3);
    EXPECT_EQ(slave.mb.MBNumberOfRxFrames(), 2u);
    EXPECT_EQ(slave.mb.MBNumberOfTxFrames(), 3u);
}

// ---- Delayed answer ---------------------------------------------------------------------

TEST(MBSlave, DelayedAnswerGoesOutOnceWithTheLastRequest)
{
    for (TMBMode mode : {modeSlave, modeASCIISlave}) {
        SCOPED_TRACE(int(mode));
        Slave slave(mode);
        // A delay of 100 arms the delay timer with interval 100 instead of writing the answer.
        // Meanwhile the live state stays stnSending.
        slave.mb.SetMBSlaveDelayTime(100);
        // The handler echoes the request's first data byte, so the answer's last byte tells which
        // request filled the block.
        slave.onCommand = [&] { slave.mb.MBWriteByte(slave.mb.MBReadByte()); };
        auto request = [&](int v) {
            return mode == modeSlave ? BinaryRequest(3, 0, 5, Bytes({v})) : AsciiRequest(3, 0, 5, Bytes({v}));
        };
        TMBTestAccess::Feed(slave.mb, request(1));
        TTimer* delay = TMBTestAccess::DelayTimer(slave.mb);
        EXPECT_TRUE(delay->Enabled());
        EXPECT_EQ(delay->Interval(), 100u);
        EXPECT_TRUE(slave.wire.All().isEmpty());
        EXPECT_EQ(slave.mb.MBStatusNow(), stnSending);

        // A second request while the answer waits refills the block and restarts the delay.
        TMBTestAccess::Feed(slave.mb, request(2));
        EXPECT_TRUE(slave.wire.All().isEmpty());
        TMBTestAccess::DelayTick(slave.mb);
        const QList<QByteArray> answers = slave.Answers();
        ASSERT_EQ(answers.size(), 1);
        // Only one answer goes out, carrying 2 from the second request. Tx is 1 while Rx is 2.
        EXPECT_EQ(answers[0].right(1), Bytes({2}));
        EXPECT_FALSE(delay->Enabled());
        EXPECT_EQ(slave.mb.MBStatusNow(), stnWaitingForCommand);
        EXPECT_EQ(slave.mb.MBNumberOfTxFrames(), 1u);
        EXPECT_EQ(slave.mb.MBNumberOfRxFrames(), 2u);
    }
}

// ---- ASCII slave's time-out ----------------------------------------------------------------

TEST(MBSlave, AsciiTimeOutFiresOnceAfterOpeningOrTheLastCommand)
{
    Slave slave(modeASCIISlave);
    int timeOuts = 0;
    slave.mb.OnMBASCIISlaveTimeOut = [&] { ++timeOuts; };
    TTimer* timer = TMBTestAccess::AnswerTimer(slave.mb);
    // The interval 1000 is the constructor's MBASCIISlaveTimeOut. One tick raises the event once,
    // stops the timer, and sets stnTimeOut without an end event.
    ASSERT_TRUE(timer->Enabled()); // started by the open
    EXPECT_EQ(timer->Interval(), 1000u);
    TMBTestAccess::AnswerTick(slave.mb);
    EXPECT_EQ(timeOuts, 1);
    EXPECT_FALSE(timer->Enabled());
    EXPECT_EQ(slave.mb.MBStatusNow(), stnTimeOut);
    EXPECT_EQ(slave.mb.MBStatusString(), QStringLiteral("Time Out"));
    EXPECT_TRUE(slave.ends.isEmpty());

    // A request with a foreign ID does not restart it; one with a matching ID does.
    slave.mb.SetMBSlaveID(2);
    // The new ID and time-out are set while the timer is stopped. The 300 interval is only seen
    // once a matching request restarts the timer.
    slave.mb.SetMBASCIISlaveTimeOut(300);
    TMBTestAccess::Feed(slave.mb, AsciiRequest(3, 7, 255));
    EXPECT_FALSE(timer->Enabled());
    TMBTestAccess::Feed(slave.mb, AsciiRequest(3, 2, 255));
    EXPECT_TRUE(timer->Enabled());
    EXPECT_EQ(timer->Interval(), 300u);

    // Closing stops it.
    TMBTestAccess::Close(slave.mb);
    EXPECT_FALSE(timer->Enabled());

    // With 0 there is no time-out.
    Slave off(modeASCIISlave);
    off.mb.SetMBASCIISlaveTimeOut(0);
    TMBTestAccess::Close(off.mb);
    TMBTestAccess::OpenOnLine(off.mb, off.wire);
    EXPECT_FALSE(TMBTestAccess::AnswerTimer(off.mb)->Enabled());
    TMBTestAccess::Feed(off.mb, AsciiRequest(3, 0, 255));
    EXPECT_FALSE(TMBTestAccess::AnswerTimer(off.mb)->Enabled());

    // The binary slave has no time-out.
    Slave binary(modeSlave);
    EXPECT_FALSE(TMBTestAccess::AnswerTimer(binary.mb)->Enabled());
}

// ---- Closing from a handler ------------------------------------------------------------

// An owner that closes the port from inside its command handler gets no
// answer sent and no success shown on the closed port.
TEST(MBSlave, HandlerThatClosesThePortEndsTheRequest)
{
    for (TMBMode mode : {modeSlave, modeASCIISlave}) {
        SCOPED_TRACE(int(mode));
        Slave slave(mode);
        // The handler closes the port on the first request. The second request in the same feed is
        // never handed over, and nothing is written.
        slave.onCommand = [&] { slave.mb.MBClosePort(); };
        const QByteArray request = mode == modeSlave ? BinaryRequest(3, 0, 5) : AsciiRequest(3, 0, 5);
        TMBTestAccess::Feed(slave.mb, request + request);
        EXPECT_EQ(slave.commands.size(), 1);
        EXPECT_TRUE(slave.wire.All().isEmpty());
        EXPECT_FALSE(slave.mb.MBPortOpen());
        EXPECT_EQ(slave.mb.MBStatusNow(), stnPortError);
        EXPECT_EQ(slave.mb.StatusLabel()->Caption(), QStringLiteral("Last status: Closed Port"));
        EXPECT_EQ(slave.mb.MBNumberOfTxFrames(), 0u);
        // Link records the open and then the close raised from inside the handler.
        EXPECT_EQ(slave.portEvents, (QList<bool>{true, false}));
    }
}

// A malformed request is dropped without a word; the next one is served.
TEST(MBSlave, MalformedRequestsAreDroppedSilently)
{
    QByteArray badCrc = BinaryRequest(3, 0, 129);
    // Flipping the lowest bit of wire byte 4 keeps the frame's shape but breaks its check.
    badCrc[4] = char(uint8_t(badCrc[4]) ^ 0x01);
    QByteArray badAscii = AsciiRequest(3, 0, 250);
    // The character two from the end becomes '1' if it was '0', otherwise '0', so the ASCII frame
    // no longer checks.
    badAscii[badAscii.size() - 2] = badAscii[badAscii.size() - 2] == '0' ? '1' : '0';
    const struct {
        const char* name;
        TMBMode mode;
        QByteArray wire;
        TMBStatusNow after;
    } cases[] = {
        {"bad CRC", modeSlave, badCrc, stnWaitingForCommand},
        {"four bytes", modeSlave, NibbleWire(Bytes({3, 0, 0, 0})), stnWaitingForCommand},
        {"cut by a new start", modeSlave, BinaryRequest(3, 0, 129).left(6), stnReceiving},
        {"ascii bad CRC", modeASCIISlave, badAscii, stnWaitingForCommand},
        {"ascii five bytes", modeASCIISlave, AsciiWire('M', WithCrc(Bytes({3, 0, 250}))), stnWaitingForCommand},
        {"ascii answer letter", modeASCIISlave, AsciiWire('S', WithCrc(Bytes({3, 0, 250, 0}))), stnWaitingForCommand},
        {"ascii lower case", modeASCIISlave, QByteArray(AsciiRequest(3, 0, 250)).toLower(), stnWaitingForCommand},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Slave slave(c.mode);
        TMBTestAccess::Feed(slave.mb, c.wire);
        EXPECT_TRUE(slave.wire.All().isEmpty());
        EXPECT_EQ(slave.mb.MBNumberOfRxFrames(), 0u);
        EXPECT_EQ(slave.mb.MBStatusNow(), c.after);
        // After each malformed input, one valid request must be answered, proving the receiver
        // recovered.
        TMBTestAccess::Feed(slave.mb, c.mode == modeSlave ? BinaryRequest(3, 0, 0) : AsciiRequest(3, 0, 255));
        EXPECT_EQ(slave.Answers().size(), 1);
    }
}

// ---- Panel ------------------------------------------------------------------------------

TEST(MBSlave, PanelOfTheBinarySlave)
{
    Slave slave(modeSlave);
    EXPECT_EQ(slave.mb.title(), QStringLiteral("Slave v2017.01.23."));
    EXPECT_FALSE(slave.mb.TryLabel()->Visible());
    // The three requests are a foreign ID 9 against own ID 0 (error 129), an identify (OK), and
    // command 200 (error 130). All three are answered, but only the identify counts as received.
    TMBTestAccess::Feed(slave.mb, BinaryRequest(3, 9, 129) + BinaryRequest(3, 0, 129) + BinaryRequest(3, 0, 200));
    EXPECT_EQ(slave.mb.TxFramesLabel()->Caption().trimmed(), QStringLiteral("3  F"));
    EXPECT_EQ(slave.mb.RxFramesLabel()->Caption().trimmed(), QStringLiteral("1  F"));
    EXPECT_EQ(slave.mb.TxCountLabel()->Caption(), QStringLiteral("0")); // the last answer had no data
    EXPECT_EQ(slave.mb.RxCountLabel()->Caption(), QStringLiteral("0"));
    // The binary slave writes neither ID label nor the request label.
    EXPECT_EQ(slave.mb.TxIDLabel()->Caption(), QStringLiteral("---"));
    EXPECT_EQ(slave.mb.RxIDLabel()->Caption(), QStringLiteral("---"));
    EXPECT_EQ(slave.mb.RequestLabel()->Caption(), QString());
    EXPECT_EQ(slave.mb.StatusLabel()->Caption(), QStringLiteral("Last status: Slave Error: #130"));
    EXPECT_EQ(slave.mb.StatusLabel()->Color(), 0x7CF9u);
}

TEST(MBSlave, PanelOfTheAsciiSlave)
{
    // Own ID 4. The four requests are two with ID 4 and command 5, one with ID 0 and command 6,
    // and one with foreign ID 9.
    Slave slave(modeASCIISlave, 3, 4);
    EXPECT_EQ(slave.mb.title(), QStringLiteral("ASCII Slave v2017.01.23."));
    TMBTestAccess::SecondTick(slave.mb); // start-up: history cleared
    slave.onCommand = [&] { slave.mb.MBWriteWord(1); };
    TMBTestAccess::Feed(slave.mb, AsciiRequest(3, 4, 5) + AsciiRequest(3, 4, 5) + AsciiRequest(3, 0, 6) +
                                      AsciiRequest(3, 9, 6));
    // The ID labels show three-digit numbers: the own ID on the last answer, and the last
    // request's ID 9. The request label shows address.command of the last request.
    EXPECT_EQ(slave.mb.TxIDLabel()->Caption(), QStringLiteral("004"));
    EXPECT_EQ(slave.mb.RxIDLabel()->Caption(), QStringLiteral("009"));
    EXPECT_EQ(slave.mb.RequestLabel()->Caption(), QStringLiteral("3.6"));
    // The two equal requests appear in the history as "2x3.5"; only the ending is checked.
    EXPECT_TRUE(slave.mb.HistoryLabel()->Caption().endsWith(QStringLiteral("2x3.5"))) << slave.mb.HistoryLabel()->Caption().toStdString();
    EXPECT_EQ(slave.mb.TxFramesLabel()->Caption().trimmed(), QStringLiteral("4  F"));
    EXPECT_EQ(slave.mb.RxFramesLabel()->Caption().trimmed(), QStringLiteral("3  F"));
    // The last answer was the foreign-ID error, which the handler never saw, so it carried no
    // data.
    EXPECT_EQ(slave.mb.TxCountLabel()->Caption(), QStringLiteral("0"));
    EXPECT_EQ(slave.mb.StatusLabel()->Caption(), QStringLiteral("Last status: ID Error"));
}
