// TMB on a pseudo-terminal: probing, opening from the Open button, requests
// and answers through the port thread, time-outs, closing, ports held
// elsewhere, vanished devices and resource use over many opens; the earlier
// edition's component on the same port side.
#include "EarlyMB.h"
#include "early_mb_test_access.h"
#include "MB.h"
#include "mb_test_access.h"
#include "PtyPeer.h"
#include "SerialTestSupport.h"
#include "SerialPort.h"
#include "SerialRate.h"

#include "Button.h"
#include "ComboBox.h"
#include "Label.h"
#include "ListBox.h"
#include "Shape.h"
#include "SpeedButton.h"
#include "Timer.h"

#include "LinkTimes.h"

#include <QCoreApplication>
#include <QTest>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <sys/file.h>
#include <unistd.h>


using namespace serialtest;

namespace {

QString Path(const PtyPeer& p) { return QString::fromLocal8Bit(p.SlavePath().c_str()); }

// Free: nobody has the port open (the probe would list it).
bool SerialPortProbeFree(const QString& path) { return mbserial::ProbePort(path.toLocal8Bit().toStdString()); }

QByteArray Bytes(std::initializer_list<int> list)
{
    QByteArray b;
    for (int v : list)
        b.append(char(v));
    return b;
}

// A component in binary master mode after its first tick, whose port list
// looks at `ports` only.
struct Bench {
    explicit Bench(const QStringList& ports, const QString& lastUsed = QString())
    {
        mb = std::make_unique<TMB>();
        mb->SetPortSearch(OnlyPorts(ports));
        mb->SetMBMode(modeMaster);
        mb->SetMBLastUsedPort(lastUsed);
        mb->OnMBMasterEndOfEvent = [this](TMBStatus s, QString text) {
            log << QStringLiteral("end:%1:%2").arg(int(s)).arg(text);
        };
        mb->OnMBPortOpenedOrClosed = [this](bool open) { log << QStringLiteral("port:%1").arg(int(open)); };
        TMBTestAccess::SecondTick(*mb);
    }

    // Selects `path` in the list as a user's click would, then clicks Open.
    void OpenAt(const QString& path)
    {
        TListBox* list = mb->PortList();
        const int row = int(list->Items().indexOf(path));
        ASSERT_GE(row, 0) << path.toStdString();
        list->SetItemIndex(row);
        if (list->OnClick)
            list->OnClick();
        mb->OpenButton()->Click();
    }
    void ClickOpenButton() { mb->OpenButton()->Click(); }

    std::unique_ptr<TMB> mb;
    QStringList log;
};

// Reads from the peer while the event loop runs, until `frames` binary frames have arrived.
QList<QByteArray> CollectFrames(PtyPeer& peer, int frames, int timeoutMs)
{
    QByteArray wire, rest;
    QList<QByteArray> got;
    WaitFor(
        [&] {
            const QByteArray part = peer.ReadSome(0);
            if (!part.isEmpty()) {
                wire = rest + part;
                got << peerframe::DecodeBinary(wire, &rest);
            }
            return got.size() >= frames;
        },
        timeoutMs);
    return got;
}

}  // namespace

TEST(MBPort, ProbeListsPortsHighestFirstAndSelectsTheLastUsedOne)
{
    PtyPeer a, b;
    ASSERT_TRUE(a.IsValid() && b.IsValid());
    struct Case {
        QString lastUsed;
        int selected;  // row among [b, a]
    } cases[] = {
        {Path(a).toUpper(), 1},             // matched without regard to case
        {Path(b), 0},
        {QStringLiteral("/dev/nowhere"), 0},  // unknown: the first entry
        {QString(), 0},
    };
    for (const Case& c : cases) {
        Bench bench({Path(a), Path(b)}, c.lastUsed);
        TListBox* list = bench.mb->PortList();
        ASSERT_GE(list->Count(), 2);
        EXPECT_EQ(list->Item(0), Path(b)) << "the last candidate comes first";
        EXPECT_EQ(list->Item(1), Path(a));
        EXPECT_EQ(list->ItemIndex(), c.selected) << c.lastUsed.toStdString();
        EXPECT_EQ(bench.mb->MBLastUsedPort(), list->Item(c.selected)) << "takes the entry's own text";
        EXPECT_TRUE(bench.mb->OpenButton()->Enabled());
        EXPECT_TRUE(bench.mb->RefreshButton()->Enabled());
        EXPECT_FALSE(bench.mb->RefreshButton()->FontBold());
    }
}

// Nothing can be opened (the only candidate is held elsewhere): an empty list,
// no Open, and the remembered port is kept for a later start.
TEST(MBPort, NoFreePortLeavesTheListEmptyAndKeepsTheLastUsedPort)
{
    PtyPeer held;
    const int holder = ::open(held.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    struct CloseHolder {
        int fd;
        ~CloseHolder() { ::close(fd); }
    } closeHolder{holder};
    ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
    Bench bench({Path(held)}, QStringLiteral("/dev/ttyUSB7"));
    TMB& mb = *bench.mb;
    EXPECT_EQ(mb.PortList()->Count(), 0);
    EXPECT_FALSE(mb.OpenButton()->Enabled());
    EXPECT_EQ(mb.MBLastUsedPort(), "/dev/ttyUSB7");

    // Free again: a refresh lists it, and the unknown remembered port gives way to it.
    flock(holder, LOCK_UN);
    mb.RefreshButton()->Click();
    EXPECT_EQ(mb.PortList()->Items(), QStringList{Path(held)});
    EXPECT_EQ(mb.PortList()->ItemIndex(), 0);
    EXPECT_TRUE(mb.OpenButton()->Enabled());
    EXPECT_EQ(mb.MBLastUsedPort(), Path(held));
}

TEST(MBPort, OpenSendReceiveAndClose)
{
    PtyPeer peer;
    Bench bench({Path(peer)});
    TMB& mb = *bench.mb;
    bench.OpenAt(Path(peer));
    ASSERT_TRUE(mb.MBPortOpen());
    EXPECT_EQ(bench.log, QStringList{"port:1"});
    EXPECT_TRUE(mb.OpenButton()->Down());
    EXPECT_EQ(mb.OpenButton()->Caption(), "Close");
    EXPECT_EQ(mb.PortShape()->BrushColor(), clGreen);
    EXPECT_EQ(mb.PortNameLabel()->Caption(), Path(peer));
    EXPECT_EQ(mb.Port(), Path(peer));
    EXPECT_TRUE(mb.MBThereWasOpenEvent());
    EXPECT_FALSE(mb.RefreshButton()->Enabled());
    EXPECT_FALSE(SerialPortProbeFree(Path(peer)));

    // A request without data: the frame 01 00 01 E1 C0 on the wire.
    bench.log.clear();
    mb.SetMBMasterAddressToSlave(1);
    mb.SetMBMasterIDToSlave(0);
    mb.SetMBMasterCommandToSlave(1);
    mb.ClearTXBuffer();
    mb.MBSendRequest(0);
    EXPECT_EQ(peer.ReadExactly(10, 5000), Bytes({0x01, 0xC0, 0x00, 0x40, 0x01, 0x40, 0x01, 0x4E, 0x00, 0x6C}));
    EXPECT_EQ(mb.MBStatusNow(), stnWaitingForAnswer);

    // The answer arrives in pieces; the component takes it from the port thread.
    const QByteArray answerWire = peerframe::EncodeBinary(peerframe::BinaryAnswer(1, 0, 0, Bytes({0x78, 0x56, 0x34})));
    for (qsizetype i = 0; i < answerWire.size(); i += 3) {
        ASSERT_TRUE(peer.Write(answerWire.mid(i, 3)));
        QTest::qWait(2);
    }
    ASSERT_TRUE(WaitFor([&] { return !bench.log.isEmpty(); }));
    EXPECT_EQ(bench.log, QStringList{"end:0:OK"});
    EXPECT_EQ(mb.MBReceivedDataNumber(), 3);
    EXPECT_EQ(mb.MBReadByte(), 0x78);
    EXPECT_EQ(mb.MBReadWord(), 0x3456);
    EXPECT_EQ(mb.MBNumberOfRxFrames(), 1u);

    // A long request goes out complete and byte-exact although the line buffers far less.
    bench.log.clear();
    mb.SetMBMasterCommandToSlave(7);
    mb.ClearTXBuffer();
    QByteArray data;
    for (int i = 0; i < 6000; ++i) {
        data.append(char(i * 7 + 3));
        mb.MBWriteByte(uint8_t(i * 7 + 3));
    }
    mb.MBSendRequest(0);
    const QByteArray expected = peerframe::EncodeBinary(peerframe::WithCrc(Bytes({1, 0, 7}) + data));
    QByteArray got;
    ASSERT_TRUE(WaitFor([&] {
        got += peer.ReadSome(0);
        return got.size() >= expected.size();
    }, 10000));
    EXPECT_TRUE(got == expected);

    // Closing from the button.
    bench.log.clear();
    peer.Write(peerframe::EncodeBinary(peerframe::BinaryAnswer(1, 0, 0, {})));
    ASSERT_TRUE(WaitFor([&] { return !bench.log.isEmpty(); }));
    bench.log.clear();
    bench.ClickOpenButton();
    EXPECT_FALSE(mb.MBPortOpen());
    EXPECT_EQ(bench.log, QStringList{"port:0"}) << "no transaction ran: no end event";
    EXPECT_EQ(mb.OpenButton()->Caption(), "Open");
    EXPECT_EQ(mb.StatusLabel()->Caption(), "Last status: Closed Port");
    EXPECT_TRUE(SerialPortProbeFree(Path(peer))) << "the port is closed when the click returns";
}

TEST(MBPort, ASilentPeerGetsFiveSendsThenTimeOut)
{
    PtyPeer peer;
    Bench bench({Path(peer)});
    TMB& mb = *bench.mb;
    bench.OpenAt(Path(peer));
    ASSERT_TRUE(mb.MBPortOpen());
    bench.log.clear();
    mb.SetMBMasterTimeOut(300);
    mb.SetMBMasterCommandToSlave(3);
    mb.ClearTXBuffer();
    mb.MBWriteByte(0x42);

    LinkTimes times(mb);
    mb.MBSendRequest(0);
    const int period = mb.MBCalculatedTimeOfSending() + mb.MBMasterTimeOut();
    const QList<QByteArray> frames = CollectFrames(peer, 5, 20000);
    ASSERT_TRUE(WaitFor([&] { return !bench.log.isEmpty(); }, 20000));
    QTest::qWait(2 * period);  // nothing follows the time-out

    ASSERT_EQ(frames.size(), 5);
    for (const QByteArray& f : frames)
        EXPECT_EQ(f, peerframe::WithCrc(Bytes({1, 0, 3, 0x42})));
    EXPECT_TRUE(peer.ReadSome(0).isEmpty());
    EXPECT_EQ(bench.log, QStringList{"end:2:Time Out"});
    EXPECT_EQ(mb.MBStatusString(), "Time Out");
    EXPECT_EQ(mb.MBMasterTryNumber(), 5);
    // Five sends, then the end; each waits about one period after the one
    // before, as the component makes them (a lower bound only: a slow
    // machine fires the timers late).
    const auto& events = times.events;
    ASSERT_EQ(events.size(), 6u);
    for (std::size_t i = 0; i < events.size(); ++i)
        EXPECT_EQ(events[i].kind, i < 5 ? LinkTimes<TMB>::Send : LinkTimes<TMB>::End) << i;
    for (std::size_t i = 1; i < events.size(); ++i)
        EXPECT_GE(events[i].at - events[i - 1].at, period / 2) << "event " << i;
}

TEST(MBPort, ClosingWhileAnAnswerIsAwaitedReportsClosedPortFirst)
{
    PtyPeer peer;
    Bench bench({Path(peer)});
    TMB& mb = *bench.mb;
    bench.OpenAt(Path(peer));
    bench.log.clear();
    mb.MBSendRequest(0);
    ASSERT_EQ(CollectFrames(peer, 1, 5000).size(), 1);
    ASSERT_TRUE(mb.MBBusy());
    bench.ClickOpenButton();
    EXPECT_EQ(bench.log, (QStringList{"end:3:Closed Port", "port:0"}));
    EXPECT_FALSE(mb.MBPortOpen());
    EXPECT_EQ(mb.MBStatusNow(), stnPortError);
    // No repeat follows on the closed port.
    QTest::qWait(mb.MBCalculatedTimeOfSending() + 100);
    EXPECT_EQ(bench.log.size(), 2);
}

TEST(MBPort, ClosingFromInsideTheEndEventOfAnAnswer)
{
    PtyPeer peer;
    Bench bench({Path(peer)});
    TMB& mb = *bench.mb;
    bench.OpenAt(Path(peer));
    bench.log.clear();
    // The owner closes the port from its handler, which runs inside the port thread's hand-over.
    mb.OnMBMasterEndOfEvent = [&](TMBStatus s, QString text) {
        bench.log << QStringLiteral("end:%1:%2").arg(int(s)).arg(text);
        if (s == stOK)
            mb.MBClosePort();
    };
    const int tasks0 = CountEntries("/proc/self/task");
    mb.MBSendRequest(0);
    ASSERT_EQ(CollectFrames(peer, 1, 5000).size(), 1);
    ASSERT_TRUE(peer.Write(peerframe::EncodeBinary(peerframe::BinaryAnswer(1, 0, 0, {}))));
    ASSERT_TRUE(WaitFor([&] { return !mb.MBPortOpen(); }));
    EXPECT_EQ(bench.log, (QStringList{"end:0:OK", "port:0"}));
    EXPECT_TRUE(SerialPortProbeFree(Path(peer)));
    QCoreApplication::processEvents();
    EXPECT_LT(CountEntries("/proc/self/task"), tasks0);
}

TEST(MBPort, OrderOfEffectsOfOpeningAndClosingInEveryMode)
{
    PtyPeer peer;
    struct Case {
        TMBMode mode;
        bool transactionRunning;   // a master request awaits its answer at the close
        TMBStatusNow nowWhenOpen;
        bool busyWhenOpen;
        bool endEventOnClose;
    } cases[] = {
        {modeMaster, true, stnReady, false, true},
        {modeMaster, false, stnReady, false, false},
        {modeASCIIMaster, true, stnReady, false, true},
        {modeASCIIMaster, false, stnReady, false, false},
        {modeSlave, false, stnWaitingForCommand, true, false},
        {modeASCIISlave, false, stnWaitingForCommand, true, false},
        {modeDiagnostic, false, stnReady, true, false},
        {modeByte, false, stnReady, false, false},
        {modeString, false, stnReady, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << (c.transactionRunning ? " busy" : ""));
        Bench bench({Path(peer)});
        TMB& mb = *bench.mb;
        mb.SetMBMode(c.mode);
        mb.OnMBStatusNowChanged = [&](TMBStatusNow now, QString) { bench.log << QStringLiteral("now:%1").arg(int(now)); };
        mb.OnMBBusyChanged = [&](bool busy) { bench.log << QStringLiteral("busy:%1").arg(int(busy)); };
        auto now = [](TMBStatusNow v) { return QStringLiteral("now:%1").arg(int(v)); };
        auto busy = [](bool v) { return QStringLiteral("busy:%1").arg(int(v)); };

        // Opening: the state of the mode, then the event.
        bench.log.clear();
        QStringList expected;
        if (mb.MBStatusNow() != c.nowWhenOpen)
            expected << now(c.nowWhenOpen);
        if (mb.MBBusy() != c.busyWhenOpen)
            expected << busy(c.busyWhenOpen);
        expected << "port:1";
        bench.OpenAt(Path(peer));
        ASSERT_TRUE(mb.MBPortOpen());
        EXPECT_EQ(bench.log, expected);
        EXPECT_EQ(mb.StatusLabel()->Caption(), "Last status: OK");
        EXPECT_EQ(mb.TryLabel()->Visible(), c.mode == modeMaster || c.mode == modeASCIIMaster);

        if (c.transactionRunning) {
            mb.MBSendRequest(0);
            ASSERT_FALSE(peer.ReadExactly(1, 5000).isEmpty());
            peer.ReadUntilQuiet(20);
            ASSERT_TRUE(mb.MBBusy());
        }

        // Closing: busy, port error, the end of a running master transaction, then the event.
        bench.log.clear();
        expected.clear();
        if (!mb.MBBusy())
            expected << busy(true);
        if (mb.MBStatusNow() != stnPortError)
            expected << now(stnPortError);
        if (c.endEventOnClose)
            expected << "end:3:Closed Port";
        expected << "port:0";
        bench.ClickOpenButton();
        EXPECT_FALSE(mb.MBPortOpen());
        EXPECT_EQ(bench.log, expected);
        EXPECT_EQ(mb.StatusLabel()->Caption(), "Last status: Closed Port");
        EXPECT_EQ(mb.TryLabel()->Visible(), false);
        EXPECT_TRUE(SerialPortProbeFree(Path(peer)));

        // Closing again through the owner's call does nothing.
        bench.log.clear();
        mb.MBClosePort();
        EXPECT_TRUE(bench.log.isEmpty());
    }
}

TEST(MBPort, ClosingFromInsideAnyEventHandler)
{
    // Where the owner closes the port: inside the port thread's hand-over, inside a
    // timer tick, inside the open click itself.
    enum Where { OnReceiving, OnAnswer, OnTimeOut, OnOpened };
    for (const Where where : {OnReceiving, OnAnswer, OnTimeOut, OnOpened}) {
        SCOPED_TRACE(int(where));
        PtyPeer peer;
        Bench bench({Path(peer)});
        TMB& mb = *bench.mb;
        const int tasks0 = CountEntries("/proc/self/task");
        const int fds0 = CountEntries("/proc/self/fd");
        bool closedInside = false;
        QStringList afterClose;  // end events once the close has returned
        auto closeNow = [&] {
            if (closedInside)
                return;
            closedInside = true;
            mb.MBClosePort();
            EXPECT_FALSE(mb.MBPortOpen());
            EXPECT_TRUE(SerialPortProbeFree(Path(peer))) << "closed when the call returns";
            afterClose.clear();
        };
        mb.OnMBStatusNowChanged = [&](TMBStatusNow now, QString) {
            if (where == OnReceiving && now == stnReceiving)
                closeNow();
        };
        mb.OnMBMasterEndOfEvent = [&](TMBStatus s, QString text) {
            afterClose << text;
            if ((where == OnAnswer && s == stOK) || (where == OnTimeOut && s == stTimeOut))
                closeNow();
        };
        mb.OnMBPortOpenedOrClosed = [&](bool open) {
            if (where == OnOpened && open)
                closeNow();
        };
        // A short wait where the time-out is the point; elsewhere one that
        // the answer beats on a busy machine too.
        mb.SetMBMasterTimeOut(where == OnTimeOut ? 50 : 10000);
        mb.SetMBMasterMaxTryNumber(1);
        bench.OpenAt(Path(peer));
        if (where != OnOpened) {
            ASSERT_TRUE(mb.MBPortOpen());
            mb.MBSendRequest(0);
            ASSERT_EQ(CollectFrames(peer, 1, 5000).size(), 1);
            // The answer twice in one piece: what follows the close in the same read is not taken.
            const QByteArray answer = peerframe::EncodeBinary(peerframe::BinaryAnswer(1, 0, 0, Bytes({1, 2})));
            if (where != OnTimeOut) {
                ASSERT_TRUE(peer.Write(answer + answer));
            }
        }
        ASSERT_TRUE(WaitFor([&] { return closedInside; }, 20000));
        QTest::qWait(20);
        EXPECT_EQ(afterClose.join(',').toStdString(), "") << "nothing is reported once the port is closed";
        EXPECT_FALSE(mb.MBPortOpen());
        EXPECT_TRUE(mb.MBBusy());
        EXPECT_EQ(mb.MBStatusNow(), stnPortError);
        EXPECT_FALSE(mb.OpenButton()->Down());
        QCoreApplication::processEvents();
        EXPECT_EQ(CountEntries("/proc/self/task"), tasks0);
        EXPECT_EQ(CountEntries("/proc/self/fd"), fds0);
    }
}

// Open with no entry chosen opens nothing, not even the port used before:
// the failed open of an unknown port, and Port keeps its name.
TEST(MBPort, OpenWithNothingSelectedFailsAndKeepsPort)
{
    PtyPeer peer;
    Bench bench({Path(peer)});
    TMB& mb = *bench.mb;
    bench.OpenAt(Path(peer));
    ASSERT_TRUE(mb.MBPortOpen());
    bench.ClickOpenButton();
    ASSERT_FALSE(mb.MBPortOpen());
    bench.log.clear();

    mb.PortList()->SetItemIndex(-1);
    ASSERT_TRUE(mb.OpenButton()->Enabled());
    bench.ClickOpenButton();
    EXPECT_TRUE(bench.log.isEmpty()) << bench.log.join(',').toStdString();
    EXPECT_FALSE(mb.MBPortOpen());
    EXPECT_EQ(mb.Port(), Path(peer));
    EXPECT_TRUE(SerialPortProbeFree(Path(peer))) << "the port used before stays closed";
    EXPECT_FALSE(mb.OpenButton()->Down());
    EXPECT_EQ(mb.OpenButton()->Caption(), "Open");
    EXPECT_EQ(mb.PortShape()->BrushColor(), clRed);
    EXPECT_EQ(mb.StatusLabel()->Caption(), "Last status: Closed Port");
    // The refresh of the failure path chose the remembered port again.
    EXPECT_EQ(mb.PortList()->ItemIndex(), 0);
    bench.ClickOpenButton();
    EXPECT_TRUE(mb.MBPortOpen());
    EXPECT_EQ(bench.log, QStringList{"port:1"});
}

TEST(MBPort, APortHeldElsewhereFailsTheProbeAndTheOpen)
{
    PtyPeer free, held;
    Bench bench({Path(held), Path(free)});
    TMB& mb = *bench.mb;
    ASSERT_TRUE(mb.PortList()->Items().contains(Path(held)));

    const int holder = ::open(held.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
    mb.RefreshButton()->Click();
    EXPECT_FALSE(mb.PortList()->Items().contains(Path(held)));
    EXPECT_TRUE(mb.PortList()->Items().contains(Path(free)));

    // Free again at the refresh, taken by someone else before the click.
    flock(holder, LOCK_UN);
    mb.RefreshButton()->Click();
    const int fds0 = CountEntries("/proc/self/fd");
    const int tasks0 = CountEntries("/proc/self/task");
    ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
    bench.log.clear();
    bench.OpenAt(Path(held));
    EXPECT_TRUE(bench.log.isEmpty()) << bench.log.join(',').toStdString();
    EXPECT_FALSE(mb.MBPortOpen());
    EXPECT_FALSE(mb.OpenButton()->Down());
    EXPECT_EQ(mb.OpenButton()->Caption(), "Open");
    EXPECT_EQ(mb.PortShape()->BrushColor(), clRed);
    EXPECT_EQ(mb.StatusLabel()->Caption(), "Last status: Closed Port");
    EXPECT_FALSE(mb.PortList()->Items().contains(Path(held))) << "the list was refreshed";
    EXPECT_TRUE(mb.PortList()->Items().contains(Path(free)));
    EXPECT_TRUE(mb.RefreshButton()->Enabled());
    EXPECT_EQ(CountEntries("/proc/self/fd"), fds0);
    EXPECT_EQ(CountEntries("/proc/self/task"), tasks0);

    // The free one still opens; its green frame replaces the red one.
    bench.OpenAt(Path(free));
    EXPECT_TRUE(mb.MBPortOpen());
    EXPECT_EQ(mb.PortShape()->BrushColor(), clGreen);
    ::close(holder);
}

TEST(MBPort, TheLineRateOfTheComponentIsApplied)
{
    PtyPeer peer;
    Bench bench({Path(peer)});
    TMB& mb = *bench.mb;
    const std::pair<TMBBaud, uint32_t> rates[] = {
        {baud000075, 75},       {baud007200, 7200},     {baud014400, 14400},
        {baud115200, 115200},   {baud128000, 128000},   {baud921600, 921600},
    };
    for (const auto& [baud, bitRate] : rates) {
        mb.SetMBBaud(baud);
        bench.OpenAt(Path(peer));
        ASSERT_TRUE(mb.MBPortOpen());
        // The line settings belong to the terminal: the peer's own descriptor sees them.
        const int fd = ::open(peer.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(mbserial::detail::ReadRate(fd), bitRate);
        ::close(fd);
        bench.ClickOpenButton();
        ASSERT_FALSE(mb.MBPortOpen());
    }
}

TEST(MBPort, ManyOpensAndClosesLeaveNoThreadOrDescriptor)
{
    PtyPeer peer;
    Bench bench({Path(peer)});
    TMB& mb = *bench.mb;
    const int fds0 = CountEntries("/proc/self/fd");
    const int tasks0 = CountEntries("/proc/self/task");
    for (int i = 0; i < 200; ++i) {
        bench.OpenAt(Path(peer));
        ASSERT_TRUE(mb.MBPortOpen()) << "cycle " << i;
        if (i % 20 == 0) {
            peer.Write(QByteArray("\x01\x02\x03", 3));
            mb.MBSendRequest(0);
            QCoreApplication::processEvents();
        }
        bench.ClickOpenButton();
        ASSERT_FALSE(mb.MBPortOpen()) << "cycle " << i;
    }
    QCoreApplication::processEvents();
    peer.ReadSome(0);
    EXPECT_EQ(CountEntries("/proc/self/fd"), fds0);
    EXPECT_EQ(CountEntries("/proc/self/task"), tasks0);
    EXPECT_EQ(bench.log.count("port:1"), 200);
    EXPECT_EQ(bench.log.count("port:0"), 200);
}

TEST(MBPort, APeerThatHangsUpCausesNoBusyLoopAndThePortStillCloses)
{
    auto peer = std::make_unique<PtyPeer>();
    const QString path = Path(*peer);
    Bench bench({path});
    TMB& mb = *bench.mb;
    const int fds0 = CountEntries("/proc/self/fd");
    const int tasks0 = CountEntries("/proc/self/task");
    bench.OpenAt(path);
    ASSERT_TRUE(mb.MBPortOpen());
    mb.SetMBMasterTimeOut(100);
    mb.MBSendRequest(0);
    ASSERT_EQ(CollectFrames(*peer, 1, 5000).size(), 1);
    peer.reset();  // the device vanishes

    const double cpu0 = ProcessCpuSeconds();
    QTest::qWait(2000);
    const double cpu = ProcessCpuSeconds() - cpu0;
    EXPECT_LT(cpu, 0.5) << "busy loop after the hang-up";
    // Five sends 100 ms apart went nowhere; a slow machine may take longer than the two seconds.
    EXPECT_TRUE(WaitFor([&] { return bench.log.contains("end:2:Time Out"); }, 20000));

    bench.log.clear();
    bench.ClickOpenButton();
    EXPECT_FALSE(mb.MBPortOpen());
    EXPECT_EQ(bench.log, QStringList{"port:0"});
    QCoreApplication::processEvents();
    EXPECT_EQ(CountEntries("/proc/self/fd"), fds0 - 2) << "the peer's two descriptors are gone too";
    EXPECT_EQ(CountEntries("/proc/self/task"), tasks0);
}

TEST(MBPort, DestroyingTheComponentWhileOpenClosesThePortWithoutEvents)
{
    PtyPeer peer;
    Bench bench({Path(peer)});
    bench.OpenAt(Path(peer));
    ASSERT_TRUE(bench.mb->MBPortOpen());
    bench.mb->MBSendRequest(0);
    bench.log.clear();
    bench.mb.reset();
    EXPECT_TRUE(bench.log.isEmpty());
    EXPECT_TRUE(SerialPortProbeFree(Path(peer)));
}

TEST(MBPort, AsciiRequestAndAnswerThroughThePort)
{
    PtyPeer peer;
    Bench bench({Path(peer)});
    TMB& mb = *bench.mb;
    mb.SetMBMode(modeASCIIMaster);
    bench.OpenAt(Path(peer));
    ASSERT_TRUE(mb.MBPortOpen());
    bench.log.clear();
    mb.SetMBMasterAddressToSlave(1);
    mb.SetMBMasterIDToSlave(0);
    mb.SetMBMasterCommandToSlave(1);
    mb.ClearTXBuffer();
    mb.MBSendRequest(0);
    EXPECT_EQ(peer.ReadExactly(14, 5000), QByteArray("M010001000048;"));

    const QByteArray frame = peerframe::WithCrc(Bytes({1, 0, 1, 0, 0x2A}));
    ASSERT_TRUE(peer.Write("S" + frame.toHex().toUpper() + ";"));
    ASSERT_TRUE(WaitFor([&] { return !bench.log.isEmpty(); }));
    EXPECT_EQ(bench.log, QStringList{"end:0:OK"});
    EXPECT_EQ(mb.MBReadByte(), 0x2A);
}

// ---- The earlier edition's component ------------------------------------------------

namespace early {
} // namespace early

// Opened and closed from its panel on a pseudo-terminal (the list set as a
// probe would fill it), at each line rate; the shared port side leaves no
// thread or descriptor behind.
TEST(EarlyMBPort, OpensAtItsLineRateAndClosesWithoutLeftovers)
{
    PtyPeer peer;
    early::TEarlyMB mb;
    mb.SetMBRefreshListOnStartup(false);
    mb.SetPortSearch({});
    early::TEarlyMBTestAccess::SecondTick(mb);
    QStringList log;
    mb.OnMBMasterEndOfEvent = [&](early::TEarlyMBStatus s, QString text) {
        log << QStringLiteral("end:%1:%2").arg(int(s)).arg(text);
    };
    mb.OnMBPortOpenedOrClosed = [&](bool open) { log << QStringLiteral("port:%1").arg(int(open)); };
    mb.PortList()->SetItems({Path(peer)});
    mb.PortList()->SetItemIndex(0);
    mb.OpenButton()->SetEnabled(true);
    const int fds0 = CountEntries("/proc/self/fd");
    const int tasks0 = CountEntries("/proc/self/task");
    const std::pair<TMBBaud, uint32_t> rates[] = {
        {baud000075, 75}, {baud014400, 14400}, {baud115200, 115200}, {baud128000, 128000}, {baud921600, 921600},
    };
    for (int i = 0; i < 50; ++i) {
        const auto& [baud, bitRate] = rates[i % std::size(rates)];
        mb.SetMBBaud(baud);
        mb.OpenButton()->Click();
        ASSERT_TRUE(mb.MBPortOpen()) << "cycle " << i;
        EXPECT_EQ(mb.Port(), Path(peer));
        EXPECT_EQ(mb.PortShape()->BrushColor(), clLime);
        if (i < int(std::size(rates))) {
            const int fd = ::open(peer.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
            ASSERT_GE(fd, 0);
            EXPECT_EQ(mbserial::detail::ReadRate(fd), bitRate);
            ::close(fd);
        }
        if (i % 10 == 0) {
            mb.StartTransfer(); // closed while it waits: the end event comes first
            QCoreApplication::processEvents();
        }
        mb.OpenButton()->Click();
        ASSERT_FALSE(mb.MBPortOpen()) << "cycle " << i;
    }
    QCoreApplication::processEvents();
    peer.ReadSome(0);
    EXPECT_EQ(CountEntries("/proc/self/fd"), fds0);
    EXPECT_EQ(CountEntries("/proc/self/task"), tasks0);
    EXPECT_EQ(log.count("port:1"), 50);
    EXPECT_EQ(log.count("port:0"), 50);
    EXPECT_EQ(log.count("end:3:Port Error"), 5);
    EXPECT_EQ(log.mid(0, 3), (QStringList{"port:1", "end:3:Port Error", "port:0"}));
    EXPECT_TRUE(mb.MBThereWasOpenEvent());
}

namespace {

// An earlier component in master mode that searches only `ports`, after its
// first tick (which probes them).
struct EarlyBench {
    explicit EarlyBench(const QStringList& ports, const QString& lastUsed = QString())
    {
        mb.SetPortSearch(OnlyPorts(ports));
        mb.SetMBLastUsedPort(lastUsed);
        mb.OnMBMasterEndOfEvent = [this](early::TEarlyMBStatus s, QString text) {
            log << QStringLiteral("end:%1:%2").arg(int(s)).arg(text);
        };
        mb.OnMBPortOpenedOrClosed = [this](bool open) { log << QStringLiteral("port:%1").arg(int(open)); };
        early::TEarlyMBTestAccess::SecondTick(mb);
    }
    void OpenAt(const QString& path)
    {
        TListBox* list = mb.PortList();
        const int row = int(list->Items().indexOf(path));
        ASSERT_GE(row, 0) << path.toStdString();
        list->SetItemIndex(row);
        mb.OpenButton()->Click();
    }
    early::TEarlyMB mb;
    QStringList log;
};

} // namespace

TEST(EarlyMBPort, ProbeListsPortsHighestFirstAndSelectsTheLastUsedOne)
{
    PtyPeer a, b;
    ASSERT_TRUE(a.IsValid() && b.IsValid());
    EarlyBench bench({Path(a), Path(b)}, Path(a).toUpper()); // matched without regard to case
    TListBox* list = bench.mb.PortList();
    EXPECT_EQ(list->Items(), (QStringList{Path(b), Path(a)}));
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(bench.mb.MBLastUsedPort(), Path(a));
    EXPECT_TRUE(bench.mb.OpenButton()->Enabled());
    EXPECT_TRUE(bench.mb.RefreshButton()->Enabled());
    EXPECT_TRUE(bench.mb.BaudCombo()->Enabled());

    // Without the probe at the first tick the list stays empty until Refresh.
    early::TEarlyMB quiet;
    quiet.SetPortSearch(OnlyPorts({Path(a)}));
    quiet.SetMBRefreshListOnStartup(false);
    early::TEarlyMBTestAccess::SecondTick(quiet);
    EXPECT_EQ(quiet.PortList()->Count(), 0);
    EXPECT_FALSE(quiet.OpenButton()->Enabled());
    EXPECT_TRUE(quiet.RefreshButton()->FontBold());
    quiet.RefreshButton()->Click();
    EXPECT_FALSE(quiet.RefreshButton()->FontBold());
    EXPECT_EQ(quiet.PortList()->Items(), QStringList{Path(a)});
    EXPECT_TRUE(quiet.OpenButton()->Enabled());
}

// A port taken by someone else between the refresh and the click: no event,
// the button up, the port shape and the status lamp red, the list refreshed
// without it; nothing left open.
TEST(EarlyMBPort, APortThatCannotBeOpenedShowsRedAndRaisesNoEvent)
{
    PtyPeer free, held;
    EarlyBench bench({Path(held), Path(free)});
    early::TEarlyMB& mb = bench.mb;
    ASSERT_TRUE(mb.PortList()->Items().contains(Path(held)));
    const int fds0 = CountEntries("/proc/self/fd");
    const int tasks0 = CountEntries("/proc/self/task");
    const int holder = ::open(held.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);

    bench.OpenAt(Path(held));
    EXPECT_TRUE(bench.log.isEmpty()) << bench.log.join(',').toStdString();
    EXPECT_FALSE(mb.MBPortOpen());
    EXPECT_FALSE(mb.OpenButton()->Down());
    EXPECT_EQ(mb.OpenButton()->Caption(), "Open");
    EXPECT_EQ(mb.PortShape()->BrushColor(), clRed);
    EXPECT_EQ(mb.StatusLamp()->BrushColor(), clRed);
    EXPECT_EQ(mb.MBStatusString(), "Port Error");
    EXPECT_EQ(mb.PortList()->Items(), QStringList{Path(free)}) << "the list was refreshed";
    EXPECT_TRUE(mb.OpenButton()->Enabled());
    EXPECT_TRUE(mb.RefreshButton()->Enabled());
    EXPECT_TRUE(mb.BaudCombo()->Enabled());
    ::close(holder);
    EXPECT_EQ(CountEntries("/proc/self/fd"), fds0);
    EXPECT_EQ(CountEntries("/proc/self/task"), tasks0);

    // The free one opens; its lime frame replaces the red one.
    bench.OpenAt(Path(free));
    EXPECT_TRUE(mb.MBPortOpen());
    EXPECT_EQ(mb.PortShape()->BrushColor(), clLime);
    EXPECT_EQ(bench.log, QStringList{"port:1"});
}

// A refresh while the port is open lists the open port too, which the probe
// itself cannot open.
TEST(EarlyMBPort, ARefreshWhileOpenListsTheOpenPort)
{
    PtyPeer a, b;
    early::TEarlyMB mb;
    mb.SetPortSearch(OnlyPorts({Path(a), Path(b)}));
    mb.SetMBLastUsedPort(Path(a));
    mb.PortList()->SetItems({Path(a)});
    mb.PortList()->SetItemIndex(0);
    mb.OpenButton()->SetEnabled(true);
    mb.OpenButton()->Click(); // opened before the first tick
    ASSERT_TRUE(mb.MBPortOpen());
    early::TEarlyMBTestAccess::SecondTick(mb); // probes: a is ours now
    EXPECT_EQ(mb.PortList()->Items(), (QStringList{Path(b), Path(a)}));
    EXPECT_EQ(mb.PortList()->ItemIndex(), 1);
    EXPECT_TRUE(mb.MBPortOpen());
    mb.MBClosePort();
}
