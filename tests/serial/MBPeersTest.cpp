// Components talking to each other over pseudo-terminals, end to end through
// their port threads: binary master and slave, ASCII master and slave, a
// diagnostic listener on the line of a master and a slave, byte and string
// channels; the earlier edition's component with a current one (both ways)
// and against the simulated instrument. Each component opens its port from
// its own panel; no port of the machine is probed.
#include "EarlyMB.h"
#include "early_mb_test_access.h"
#include "InstrumentCodes.h"
#include "InstrumentRecords.h"
#include "MB.h"
#include "mb_test_access.h"
#include "PtyBus.h"
#include "SerialTestSupport.h"
#include "SimInstrument.h"
#include "Simulator.h"

#include "Label.h"
#include "ListBox.h"
#include "ProgressBar.h"
#include "Shape.h"
#include "SpeedButton.h"
#include "Timer.h"

#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>


using namespace serialtest;

namespace {

QByteArray Bytes(std::initializer_list<int> list)
{
    QByteArray b;
    for (int v : list)
        b.append(char(v));
    return b;
}

// A component in `mode` that has opened `path` from its panel and records
// what it reports.
struct Peer {
    // `setup` runs before the port opens.
    Peer(TMBMode mode, const std::string& path, const std::function<void(TMB&)>& setup = {})
    {
        mb.SetMBRefreshListOnStartup(false); // nothing of the machine is probed,
        mb.SetPortSearch({});                // not even by the refresh after a failed open
        mb.SetMBMode(mode);
        if (setup)
            setup(mb);
        TMBTestAccess::SecondTick(mb);
        mb.OnMBMasterEndOfEvent = [this](TMBStatus s, QString text) { ends << std::make_pair(s, text); };
        mb.OnMBSlaveReceivedCommand = [this](uint8_t command, bool, uint16_t n) {
            commands << command;
            if (onCommand)
                onCommand(command, n);
        };
        mb.OnMBDiagnosticReceivedAFrame = [this](uint16_t n) { frames << n; };
        mb.OnMBReceivedAByte = [this](uint16_t n) {
            mb.SetMBMBRXDataBufferIndex(1);
            for (int i = 0; i < n; ++i)
                bytes.append(char(mb.MBReadByte()));
        };
        mb.OnMBReceivedAString = [this](QString s) { strings << s; };
        const QString port = QString::fromLocal8Bit(path.c_str());
        mb.PortList()->SetItems({port});
        mb.PortList()->SetItemIndex(0);
        mb.OpenButton()->SetEnabled(true);
        mb.OpenButton()->Click();
    }
    ~Peer() { mb.MBClosePort(); }

    // A master's request with `data`; waits for the end event.
    std::pair<TMBStatus, QString> Request(uint8_t command, const QByteArray& data = {})
    {
        mb.SetMBMasterCommandToSlave(command);
        mb.ClearTXBuffer();
        for (char c : data)
            mb.MBWriteByte(uint8_t(c));
        ends.clear();
        mb.MBSendRequest(0);
        EXPECT_TRUE(WaitFor([&] { return !ends.isEmpty(); }, 20000)) << "command " << int(command);
        return ends.isEmpty() ? std::make_pair(stClosedPort, QString()) : ends.first();
    }
    // The receive block of the last answer.
    QByteArray Received()
    {
        QByteArray d;
        mb.SetMBMBRXDataBufferIndex(1);
        for (int i = 0; i < mb.MBReceivedDataNumber(); ++i)
            d.append(char(mb.MBReadByte()));
        mb.SetMBMBRXDataBufferIndex(1);
        return d;
    }
    // Sends `data` in a byte or string mode.
    void Send(const QByteArray& data)
    {
        mb.ClearTXBuffer();
        for (char c : data)
            mb.MBWriteByte(uint8_t(c));
        mb.MBSendRequest(0);
    }
    QString Counters() const
    {
        return mb.TxFramesLabel()->Caption().trimmed() + QStringLiteral(" / ") + mb.RxFramesLabel()->Caption().trimmed();
    }

    TMB mb;
    QList<std::pair<TMBStatus, QString>> ends;
    QList<uint8_t> commands;
    std::function<void(uint8_t, uint16_t)> onCommand;
    QList<uint16_t> frames;
    QByteArray bytes;
    QStringList strings;
};

QByteArray Cardinal(uint32_t v) { return Bytes({int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF), int(v >> 24)}); }

// The owner's command 5 of the slaves below: adds 1 to the word it gets and
// answers it with the integer doubled; command 6 sets an error code.
void ServeCommands(Peer& slave, uint8_t errorCode)
{
    slave.onCommand = [&slave, errorCode](uint8_t command, uint16_t n) {
        if (command == 6) {
            slave.mb.SetMBSlaveErrorCode(errorCode);
            return;
        }
        EXPECT_EQ(n, 6);
        const uint16_t w = slave.mb.MBReadWord();
        const int32_t i = slave.mb.MBReadInteger();
        slave.mb.MBWriteWord(uint16_t(w + 1));
        slave.mb.MBWriteInteger(i * 2);
    };
}

} // namespace

TEST(MBPeers, BinaryMasterAndSlave)
{
    PtyBus line(2);
    ASSERT_TRUE(line.IsValid());
    Peer slave(modeSlave, line.Path(1));
    Peer master(modeMaster, line.Path(0));
    ASSERT_TRUE(master.mb.MBPortOpen() && slave.mb.MBPortOpen());
    slave.mb.SetMBSlaveOwnAddress(3);
    slave.mb.SetMBSlaveID(2);
    ServeCommands(slave, 140);
    master.mb.SetMBMasterAddressToSlave(3);
    master.mb.SetMBMasterIDToSlave(2);
    master.mb.SetMBMasterTimeOut(10000); // a busy machine never needs a second try

    // Identify.
    EXPECT_EQ(master.Request(129), std::make_pair(stOK, QStringLiteral("OK")));
    EXPECT_EQ(master.Received(), Bytes({0xE1, 7, 1, 23, 0xE1, 7, 1, 23}) + QByteArray("MB Slave", 9));

    // The owner's command with data both ways.
    EXPECT_EQ(master.Request(5, Bytes({0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF})).first, stOK);
    EXPECT_EQ(master.mb.MBReadWord(), 0x1235);
    EXPECT_EQ(master.mb.MBReadInteger(), -4);

    // Frame counter: this request included.
    EXPECT_EQ(master.Request(130).first, stOK);
    EXPECT_EQ(master.Received(), Cardinal(3));

    // Error codes: unknown command, the owner's code, a foreign ID.
    EXPECT_EQ(master.Request(200), std::make_pair(stSlaveError, QStringLiteral("Slave Error: #130")));
    EXPECT_EQ(master.Request(6), std::make_pair(stSlaveError, QStringLiteral("Slave Error: #140")));
    master.mb.SetMBMasterIDToSlave(7);
    EXPECT_EQ(master.Request(0), std::make_pair(stSlaveError, QStringLiteral("Slave Error: #129")));
    master.mb.SetMBMasterIDToSlave(0);
    EXPECT_EQ(master.Request(128), std::make_pair(stOK, QStringLiteral("OK")));

    // Broadcast: the master ends at once, the slave runs the command and
    // sends nothing back.
    const uint32_t answersBefore = slave.mb.MBNumberOfTxFrames();
    master.mb.SetMBMasterAddressToSlave(0);
    EXPECT_EQ(master.Request(5, Bytes({1, 0, 2, 0, 0, 0})), std::make_pair(stOK, QStringLiteral("OK")));
    ASSERT_TRUE(WaitFor([&] { return slave.commands.size() == 3; }, 20000));
    EXPECT_EQ(slave.commands, (QList<uint8_t>{5, 6, 5}));
    EXPECT_EQ(slave.mb.MBStatusNowString(), QStringLiteral("Received Command")); // the receiver is not reset
    master.mb.SetMBMasterAddressToSlave(3);
    EXPECT_EQ(master.Request(0).first, stOK);
    EXPECT_EQ(slave.mb.MBNumberOfTxFrames(), answersBefore + 1); // only the last request was answered

    // Counter cleared by data byte 1 = 1.
    EXPECT_EQ(master.Request(130, Bytes({1})).first, stOK);
    EXPECT_EQ(master.Received(), Cardinal(0));
    EXPECT_EQ(slave.mb.MBNumberOfRxFrames(), 0u);

    // Panels: the slave answered 9 of the 10 requests (not the broadcast) and
    // counts its error-free ones since the counter was cleared; the master
    // sent 10 and counted its 6 answers without an error code.
    EXPECT_EQ(slave.mb.title(), QStringLiteral("Slave v2017.01.23."));
    EXPECT_EQ(slave.Counters(), QStringLiteral("9  F / 0  F"));
    EXPECT_EQ(master.Counters(), QStringLiteral("10  F / 6  F"));
    EXPECT_EQ(master.mb.TxIDLabel()->Caption(), QStringLiteral("000"));
    EXPECT_EQ(master.mb.RxCountLabel()->Caption(), QStringLiteral("4"));
    EXPECT_EQ(slave.mb.TxCountLabel()->Caption(), QStringLiteral("4"));
    EXPECT_EQ(slave.mb.RxCountLabel()->Caption(), QStringLiteral("1"));
    EXPECT_EQ(master.mb.TryLabel()->Caption(), QStringLiteral("1/1"));
    EXPECT_EQ(slave.mb.StatusLabel()->Caption(), QStringLiteral("Last status: OK"));
    EXPECT_EQ(slave.mb.MBStatusNowString(), QStringLiteral("Waiting For Command"));
}

// The slave's answer leaves MBSlaveDelayTime after the request was taken.
TEST(MBPeers, DelayedSlaveAnswer)
{
    PtyBus line(2);
    ASSERT_TRUE(line.IsValid());
    Peer slave(modeSlave, line.Path(1));
    Peer master(modeMaster, line.Path(0));
    slave.mb.SetMBSlaveDelayTime(100);
    master.mb.SetMBMasterTimeOut(10000);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(master.Request(0).first, stOK);
    // A timer may fire a little early, never much.
    EXPECT_GE(clock.elapsed(), 95);
    EXPECT_EQ(slave.mb.MBNumberOfTxFrames(), 1u);
}

TEST(MBPeers, AsciiMasterAndSlave)
{
    PtyBus line(2);
    ASSERT_TRUE(line.IsValid());
    Peer slave(modeASCIISlave, line.Path(1), [](TMB& mb) { mb.SetMBASCIISlaveTimeOut(0); });
    Peer master(modeASCIIMaster, line.Path(0));
    slave.mb.SetMBSlaveOwnAddress(3);
    slave.mb.SetMBSlaveID(2);
    slave.mb.SetMBSlaveName(QStringLiteral("Peer"));
    ServeCommands(slave, 254);
    master.mb.SetMBMasterAddressToSlave(3);
    master.mb.SetMBMasterIDToSlave(2);
    master.mb.SetMBMasterTimeOut(10000);

    EXPECT_EQ(master.Request(250), std::make_pair(stOK, QStringLiteral("OK")));
    EXPECT_EQ(master.Received(), Bytes({0xE1, 7, 1, 23}));
    EXPECT_EQ(master.mb.RxIDLabel()->Caption(), QStringLiteral("002"));
    EXPECT_EQ(master.Request(254).first, stOK);
    EXPECT_EQ(master.Received(), QByteArray("Peer", 5));
    EXPECT_EQ(master.Request(5, Bytes({0xFF, 0x00, 10, 0, 0, 0})).first, stOK);
    EXPECT_EQ(master.mb.MBReadWord(), 0x0100);
    EXPECT_EQ(master.mb.MBReadInteger(), 20);
    EXPECT_EQ(master.Request(253).first, stOK);
    EXPECT_EQ(master.Received(), Cardinal(4));
    EXPECT_EQ(master.Request(255).first, stOK);
    EXPECT_TRUE(master.Received().isEmpty());

    // Error codes: the owner's 254, a foreign ID.
    EXPECT_EQ(master.Request(6), std::make_pair(stSlaveError, QStringLiteral("Unknown Command")));
    master.mb.SetMBMasterIDToSlave(7);
    EXPECT_EQ(master.Request(250), std::make_pair(stSlaveError, QStringLiteral("ID Error")));
    master.mb.SetMBMasterIDToSlave(2);

    // Broadcast: executed, not answered.
    const uint32_t answersBefore = slave.mb.MBNumberOfTxFrames();
    master.mb.SetMBMasterAddressToSlave(0);
    EXPECT_EQ(master.Request(6), std::make_pair(stOK, QStringLiteral("OK")));
    ASSERT_TRUE(WaitFor([&] { return slave.commands.size() == 3; }, 20000));
    master.mb.SetMBMasterAddressToSlave(3);
    EXPECT_EQ(master.Request(255).first, stOK);
    EXPECT_EQ(slave.mb.MBNumberOfTxFrames(), answersBefore + 1);

    // Panels: requests and their repeats in the master's and the slave's labels.
    EXPECT_EQ(master.mb.title(), QStringLiteral("ASCII Master v2017.01.23."));
    EXPECT_EQ(slave.mb.title(), QStringLiteral("ASCII Slave v2017.01.23."));
    EXPECT_EQ(master.mb.RequestLabel()->Caption(), QStringLiteral("3.255"));
    EXPECT_EQ(slave.mb.RequestLabel()->Caption(), QStringLiteral("3.255"));
    EXPECT_TRUE(master.mb.HistoryLabel()->Caption().endsWith(QStringLiteral("3.6 3.250 0.6")))
        << master.mb.HistoryLabel()->Caption().toStdString();
    EXPECT_TRUE(slave.mb.HistoryLabel()->Caption().endsWith(QStringLiteral("3.6 0.6")))
        << slave.mb.HistoryLabel()->Caption().toStdString();
    EXPECT_EQ(master.Counters(), QStringLiteral("9  F / 8  F"));
    EXPECT_EQ(slave.Counters(), QStringLiteral("8  F / 8  F")); // the foreign ID is not counted
    EXPECT_EQ(slave.mb.TxIDLabel()->Caption(), QStringLiteral("002"));
    EXPECT_EQ(slave.mb.RxIDLabel()->Caption(), QStringLiteral("002"));
}

// The ASCII slave reports once when no command comes.
TEST(MBPeers, AsciiSlaveTimeOut)
{
    PtyBus line(2);
    ASSERT_TRUE(line.IsValid());
    TMB slave;
    slave.SetMBRefreshListOnStartup(false);
    slave.SetPortSearch({});
    slave.SetMBMode(modeASCIISlave);
    slave.SetMBASCIISlaveTimeOut(300);
    TMBTestAccess::SecondTick(slave);
    QList<qint64> fired;
    QElapsedTimer clock;
    slave.OnMBASCIISlaveTimeOut = [&] { fired << clock.elapsed(); };
    slave.PortList()->SetItems({QString::fromLocal8Bit(line.Path(1).c_str())});
    slave.PortList()->SetItemIndex(0);
    slave.OpenButton()->SetEnabled(true);
    clock.start();
    slave.OpenButton()->Click();
    ASSERT_TRUE(WaitFor([&] { return !fired.isEmpty(); }, 20000));
    EXPECT_GE(fired[0], 285);
    QTest::qWait(900); // the timer stays off: no second report
    EXPECT_EQ(fired.size(), 1);
    EXPECT_EQ(slave.MBStatusNow(), stnTimeOut);
    EXPECT_EQ(slave.StatusLabel()->Caption(), QStringLiteral("Last status: Time Out"));
    slave.MBClosePort();
}

TEST(MBPeers, DiagnosticListenerSeesTheMastersAndTheSlavesFrames)
{
    PtyBus line(3);
    ASSERT_TRUE(line.IsValid());
    Peer slave(modeSlave, line.Path(1));
    Peer listener(modeDiagnostic, line.Path(2));
    Peer master(modeMaster, line.Path(0));
    slave.mb.SetMBSlaveOwnAddress(3);
    slave.mb.SetMBSlaveID(9);
    ServeCommands(slave, 0);
    master.mb.SetMBMasterAddressToSlave(3);
    master.mb.SetMBMasterTimeOut(10000);

    EXPECT_EQ(master.Request(5, Bytes({1, 0, 2, 0, 0, 0})).first, stOK);
    ASSERT_TRUE(WaitFor([&] { return listener.frames.size() == 2; }, 20000));
    EXPECT_EQ(listener.frames, (QList<uint16_t>{6, 6})); // the request, then the answer
    EXPECT_EQ(listener.Received(), Bytes({2, 0, 4, 0, 0, 0}));
    EXPECT_EQ(listener.mb.MBStatusNow(), stnReady);

    // The listener sends like a master and ends at once; it hears the answer.
    listener.mb.SetMBMasterAddressToSlave(3);
    listener.mb.SetMBMasterIDToSlave(9);
    listener.mb.SetMBMasterCommandToSlave(5);
    listener.ends.clear();
    listener.Send(Bytes({5, 0, 7, 0, 0, 0}));
    ASSERT_EQ(listener.ends.size(), 1);
    EXPECT_EQ(listener.ends[0].first, stOK);
    EXPECT_FALSE(listener.mb.MBBusy());
    ASSERT_TRUE(WaitFor([&] { return listener.frames.size() == 3; }, 20000));
    EXPECT_EQ(listener.Received(), Bytes({6, 0, 14, 0, 0, 0}));

    EXPECT_EQ(listener.mb.title(), QStringLiteral("Diagnostic v2017.01.23."));
    EXPECT_EQ(listener.Counters(), QStringLiteral("1  F / 3  F"));
    EXPECT_EQ(listener.mb.TxIDLabel()->Caption(), QStringLiteral("009"));
    EXPECT_EQ(listener.mb.RxCountLabel()->Caption(), QStringLiteral("6"));
}

TEST(MBPeers, ByteAndStringChannels)
{
    PtyBus line(2);
    ASSERT_TRUE(line.IsValid());
    Peer bytes(modeByte, line.Path(0));
    Peer strings(modeString, line.Path(1));
    strings.mb.SetMBStopByteInStringMode('\n');

    // The string side asks, the byte side hears it and answers a line.
    strings.Send("ping");
    ASSERT_TRUE(WaitFor([&] { return bytes.bytes.size() == 4; }, 20000));
    EXPECT_EQ(bytes.bytes, QByteArray("ping"));
    bytes.Send("AB\n");
    ASSERT_TRUE(WaitFor([&] { return strings.strings.size() == 1; }, 20000));
    EXPECT_EQ(strings.strings, QStringList{"AB\n"});

    // Each send opens the string side for one line: of two lines it takes the
    // first.
    strings.Send("ping");
    ASSERT_TRUE(WaitFor([&] { return bytes.bytes.size() == 8; }, 20000));
    bytes.Send("xyz\nzzz\n");
    ASSERT_TRUE(WaitFor([&] { return strings.strings.size() == 2; }, 20000));
    EXPECT_EQ(strings.strings.last(), QStringLiteral("xyz\n"));

    EXPECT_EQ(bytes.mb.title(), QStringLiteral("Byte Mode v2017.01.23."));
    EXPECT_EQ(strings.mb.title(), QStringLiteral("String Mode v2017.01.23."));
    EXPECT_EQ(bytes.Counters(), QStringLiteral("11  B / 8  B"));
    EXPECT_EQ(strings.Counters(), QStringLiteral("2  S / 2  S"));
    EXPECT_EQ(bytes.ends.size(), 2);
    EXPECT_EQ(strings.ends.size(), 2);
    EXPECT_EQ(strings.mb.StatusLabel()->Caption(), QStringLiteral("Last status: OK"));
}

// ---- The earlier edition's component ------------------------------------------------

namespace early {
} // namespace early

namespace {

// An earlier component in `mode` at 115200 bit/s that has opened `path` from
// its panel and records what it reports.
struct EarlyPeer {
    EarlyPeer(early::TEarlyMBMode mode, const std::string& path)
    {
        mb.SetMBRefreshListOnStartup(false); // nothing of the machine is probed,
        mb.SetPortSearch({});                // not even by the refresh after a failed open
        mb.SetMBBaud(baud115200);
        mb.SetMBMode(mode);
        early::TEarlyMBTestAccess::SecondTick(mb);
        mb.OnMBMasterEndOfEvent = [this](early::TEarlyMBStatus s, QString text) {
            ends << std::make_pair(s, text);
            if (onEnd)
                onEnd(s);
        };
        mb.OnMBSlaveReceivedCommand = [this](uint8_t command, bool, uint16_t) { commands << command; };
        mb.PortList()->SetItems({QString::fromLocal8Bit(path.c_str())});
        mb.PortList()->SetItemIndex(0);
        mb.OpenButton()->SetEnabled(true);
        mb.OpenButton()->Click();
    }
    ~EarlyPeer() { mb.MBClosePort(); }

    // A master's request with `data`; waits for the end event.
    std::pair<early::TEarlyMBStatus, QString> Request(uint8_t command, const QByteArray& data = {})
    {
        mb.SetMBMasterCommandToSlave(command);
        mb.ClearTXBuffer();
        for (char c : data)
            mb.WriteByteToTX(uint8_t(c));
        ends.clear();
        mb.StartTransfer();
        EXPECT_TRUE(WaitFor([&] { return !ends.isEmpty(); }, 20000)) << "command " << int(command);
        return ends.isEmpty() ? std::make_pair(early::TEarlyMBStatus::stPortError, QString()) : ends.first();
    }
    QByteArray Received()
    {
        QByteArray d;
        mb.SetMBMBRXDataBufferIndex(1);
        for (int i = 0; i < mb.MBReceivedDataNumber(); ++i)
            d.append(char(mb.ReadByteFromRX()));
        mb.SetMBMBRXDataBufferIndex(1);
        return d;
    }
    QString Counters() const
    {
        return mb.TxFramesLabel()->Caption().trimmed() + QStringLiteral(" / ") + mb.RxFramesLabel()->Caption().trimmed();
    }

    early::TEarlyMB mb;
    QList<std::pair<early::TEarlyMBStatus, QString>> ends;
    std::function<void(early::TEarlyMBStatus)> onEnd;
    QList<uint8_t> commands;
};

} // namespace

// The binary framing is common: the earlier master asks a current slave.
TEST(EarlyMBPeers, EarlierMasterAndCurrentSlave)
{
    PtyBus line(2);
    ASSERT_TRUE(line.IsValid());
    Peer slave(modeSlave, line.Path(1));
    EarlyPeer master(early::TEarlyMBMode::modeMaster, line.Path(0));
    ASSERT_TRUE(master.mb.MBPortOpen() && slave.mb.MBPortOpen());
    slave.mb.SetMBSlaveOwnAddress(3);
    slave.mb.SetMBSlaveID(2);
    ServeCommands(slave, 140);
    master.mb.SetMBMasterAddressToSlave(3);
    master.mb.SetMBMasterIDToSlave(2);
    master.mb.SetMBMasterTimeOut(10000);

    EXPECT_EQ(master.Request(129), std::make_pair(early::TEarlyMBStatus::stOK, QStringLiteral("OK")));
    EXPECT_EQ(master.Received(), Bytes({0xE1, 7, 1, 23, 0xE1, 7, 1, 23}) + QByteArray("MB Slave", 9));
    EXPECT_EQ(master.Request(5, Bytes({0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF})).first, early::TEarlyMBStatus::stOK);
    EXPECT_EQ(master.mb.ReadWordFromRX(), 0x1235);
    EXPECT_EQ(master.mb.ReadIntegerFromRX(), -4);
    EXPECT_EQ(master.Request(130).first, early::TEarlyMBStatus::stOK);
    EXPECT_EQ(master.Received(), Cardinal(3));

    // The current slave's codes under the earlier texts.
    EXPECT_EQ(master.Request(200), std::make_pair(early::TEarlyMBStatus::stSlaveGlobalError, QStringLiteral("Slave Global Error: #130")));
    EXPECT_EQ(master.Request(6), std::make_pair(early::TEarlyMBStatus::stSlaveGlobalError, QStringLiteral("Slave Global Error: #140")));
    master.mb.SetMBMasterIDToSlave(7);
    EXPECT_EQ(master.Request(0), std::make_pair(early::TEarlyMBStatus::stSlaveGlobalError, QStringLiteral("Slave Global Error: #129")));
    EXPECT_EQ(master.mb.StatusLamp()->BrushColor(), 0x7CF9u);
    master.mb.SetMBMasterIDToSlave(2);

    // Broadcast: the master ends at once, the slave runs it and stays silent.
    master.mb.SetMBMasterAddressToSlave(0);
    EXPECT_EQ(master.Request(5, Bytes({1, 0, 2, 0, 0, 0})), std::make_pair(early::TEarlyMBStatus::stOK, QStringLiteral("OK")));
    ASSERT_TRUE(WaitFor([&] { return slave.commands.size() == 3; }, 20000));
    master.mb.SetMBMasterAddressToSlave(3);
    EXPECT_EQ(master.Request(0).first, early::TEarlyMBStatus::stOK);

    // Eight requests, four answers without an error code (the broadcast has
    // none); one try each.
    EXPECT_EQ(master.Counters(), QStringLiteral("8 / 4"));
    EXPECT_EQ(master.mb.TryBar()->Position(), 20);
    EXPECT_EQ(master.mb.TryMaxBar()->Position(), 20);
    EXPECT_EQ(master.mb.StatusLamp()->BrushColor(), clLime);
    EXPECT_EQ(slave.Counters(), QStringLiteral("7  F / 5  F"));
}

// And the other way round: a current master asks an earlier slave.
TEST(EarlyMBPeers, CurrentMasterAndEarlierSlave)
{
    PtyBus line(2);
    ASSERT_TRUE(line.IsValid());
    EarlyPeer slave(early::TEarlyMBMode::modeSlave, line.Path(1));
    Peer master(modeMaster, line.Path(0));
    slave.mb.SetMBSlaveOwnAddress(3);
    slave.mb.SetMBSlaveVerYear(2014);
    slave.mb.SetMBSlaveVerMonth(2);
    slave.mb.SetMBSlaveVerDay(3);
    slave.mb.OnMBSlaveReceivedCommand = [&](uint8_t command, bool, uint16_t) {
        slave.commands << command;
        slave.mb.WriteWordToTX(uint16_t(slave.mb.ReadWordFromRX() * 2));
    };
    master.mb.SetMBMasterAddressToSlave(3);
    master.mb.SetMBMasterTimeOut(10000);

    EXPECT_EQ(master.Request(129), std::make_pair(stOK, QStringLiteral("OK")));
    EXPECT_EQ(master.Received(), Bytes({0xDD, 7, 6, 18, 0xDE, 7, 2, 3}) + QByteArray("MB Slave On PC", 15));
    EXPECT_EQ(master.Request(9, Bytes({0x10, 0x00})).first, stOK);
    EXPECT_EQ(master.mb.MBReadWord(), 0x20);
    EXPECT_EQ(master.Request(130).first, stOK);
    EXPECT_EQ(master.Received(), Cardinal(3));
    EXPECT_EQ(master.Request(131), std::make_pair(stSlaveError, QStringLiteral("Slave Error: #130")));
    EXPECT_EQ(slave.mb.MBStatusString(), QStringLiteral("Slave Global Error: #130"));

    EXPECT_EQ(slave.commands, QList<uint8_t>{9});
    EXPECT_EQ(slave.mb.title(), QStringLiteral("MB Slave V2013-06-18"));
    EXPECT_EQ(slave.Counters(), QStringLiteral("0 / 3")); // answers are not counted
    EXPECT_EQ(slave.mb.MBStatusNow(), stnWaitingForCommand);
    EXPECT_TRUE(slave.ends.isEmpty());
}

namespace {

// The simulated instrument on its pseudo-terminal, answering with the earlier
// edition's record.
struct EarlyInstrument {
    EarlyInstrument()
    {
        std::string error;
        started = sim.Start(&error);
        EXPECT_TRUE(started) << error;
        qm4870sim::SetAnswer(sim, qm4870sim::DefaultAnswer(), TRecordEdition::Early);
    }
    ~EarlyInstrument() { sim.Stop(); }
    qm4870sim::Simulator sim;
    bool started = false;
};

// A request as the earlier window fills it, put through the earlier
// component's own put operations.
TInstrumentRequest SampleRequest()
{
    TInstrumentRequest r;
    r.PWMForce = 1234;
    r.CommandBits = cbWriteSettings;
    r.PCYear = 2013;
    r.PCMonth = 6;
    r.PCDay = 18;
    r.InputInitial = 4.0f;
    r.InputEnd = 20.0f;
    r.OutputError = 0.1f;
    r.RangeForce = 3;
    return r;
}

} // namespace

// The earlier master polls the simulated instrument back to back, starting
// each request from the end event of the last, as the earlier window does.
TEST(EarlyMBPeers, EarlierMasterPollsTheSimulatedInstrument)
{
    EarlyInstrument instrument;
    ASSERT_TRUE(instrument.started);
    qm4870sim::Simulator& sim = instrument.sim;
    EarlyPeer master(early::TEarlyMBMode::modeMaster, sim.PortPath());
    ASSERT_TRUE(master.mb.MBPortOpen());
    master.mb.SetMBMasterCommandToSlave(1);
    master.mb.SetMBMasterTimeOut(10000);
    int decoded = 0;
    TInstrumentAnswer last;
    master.onEnd = [&](early::TEarlyMBStatus s) {
        if (s == early::TEarlyMBStatus::stOK) {
            last = GetInstrumentAnswer(master.mb, TRecordEdition::Early);
            ++decoded;
        }
        if (master.mb.MBPortOpen() && decoded < 20) {
            PutInstrumentRequest(master.mb, SampleRequest(), TRecordEdition::Early);
            master.mb.StartTransfer();
        }
    };
    PutInstrumentRequest(master.mb, SampleRequest(), TRecordEdition::Early);
    EXPECT_EQ(master.mb.MBDataNumberToSend(), 98);
    master.mb.StartTransfer();
    ASSERT_TRUE(WaitFor([&] { return decoded == 20; }, 30000));

    // Each request carried the 98-byte record; the 88-byte answer reads back.
    ASSERT_TRUE(sim.WaitForRequests(20, std::chrono::seconds(10)));
    for (const qm4870sim::Request& req : sim.Requests()) {
        EXPECT_EQ(req.command, 1);
        EXPECT_EQ(req.data.size(), 98u);
        const auto record = qm4870sim::RequestRecord(req, TRecordEdition::Early);
        ASSERT_TRUE(record.has_value());
        EXPECT_EQ(*record, SampleRequest());
    }
    const std::vector<uint8_t> answerBytes =
        InstrumentAnswerToBytes(qm4870sim::DefaultAnswer(), TRecordEdition::Early);
    EXPECT_EQ(answerBytes.size(), 88u);
    EXPECT_EQ(last, InstrumentAnswerFromBytes(answerBytes, TRecordEdition::Early));
    EXPECT_EQ(last.FirmwareYear, 2017);
    EXPECT_EQ(master.mb.MBReceivedDataNumber(), 88);
    EXPECT_EQ(master.mb.MBNumberOfRxFrames(), 20u);
    EXPECT_EQ(master.mb.StatusLamp()->BrushColor(), clLime);
    EXPECT_EQ(master.mb.MBStatusNow(), stnReady);
}

// Silence, a bad CRC and an error code from the instrument; then it hangs up:
// the master keeps cycling through its time-outs without spinning.
TEST(EarlyMBPeers, EarlierMasterThroughTheInstrumentsFaults)
{
    EarlyInstrument instrument;
    ASSERT_TRUE(instrument.started);
    qm4870sim::Simulator& sim = instrument.sim;
    EarlyPeer master(early::TEarlyMBMode::modeMaster, sim.PortPath());
    master.mb.SetMBMasterCommandToSlave(1);
    // Long enough for an answer that a busy machine hands over late.
    master.mb.SetMBMasterTimeOut(1000);
    master.mb.SetMBMasterMaxTryNumber(3);

    sim.ScriptReplies({qm4870sim::Reply::Silent(), qm4870sim::Reply::BadCrc()});
    EXPECT_EQ(master.Request(1).first, early::TEarlyMBStatus::stOK); // the third try is answered
    EXPECT_EQ(sim.RequestCount(), 3u);
    EXPECT_EQ(master.mb.TryBar()->Position(), 100);
    EXPECT_EQ(master.mb.MBNumberOfTxFrames(), 1u);

    sim.ScriptReply(qm4870sim::Reply::WithError(200));
    EXPECT_EQ(master.Request(1), std::make_pair(early::TEarlyMBStatus::stSlaveGlobalError, QStringLiteral("Slave Global Error: #200")));

    sim.SetDefaultReply(qm4870sim::Reply::Silent());
    master.mb.SetMBMasterTimeOut(150); // no answer comes from here on
    EXPECT_EQ(master.Request(1), std::make_pair(early::TEarlyMBStatus::stTimeOut, QStringLiteral("Time Out")));
    EXPECT_EQ(master.mb.StatusLamp()->BrushColor(), clRed);

    // A vanished instrument: an owner that starts again from every end event
    // gets a time-out per three tries, and the process stays idle meanwhile.
    sim.HangUp();
    int ends = 0;
    master.mb.SetMBMasterMaxTryNumber(1);
    master.onEnd = [&](early::TEarlyMBStatus) {
        ++ends;
        if (master.mb.MBPortOpen())
            master.mb.StartTransfer();
    };
    const double cpuBefore = ProcessCpuSeconds();
    QElapsedTimer clock;
    clock.start();
    master.mb.StartTransfer();
    QTest::qWait(1000);
    EXPECT_TRUE(WaitFor([&] { return ends >= 1; }, 20000));
    // Each time-out after the first waits 150 ms at least (a timer never
    // fires early): an upper bound on the count whatever the machine's load.
    EXPECT_LE(ends, clock.elapsed() / 150 + 1);
    EXPECT_LT(ProcessCpuSeconds() - cpuBefore, 0.5);
    EXPECT_TRUE(master.mb.MBPortOpen());
    master.onEnd = nullptr;
}
