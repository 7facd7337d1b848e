// The serial port layer on pseudo-terminals: probing, opening, line settings,
// ordered writes and the port thread's hand-over.
#include "PortThread.h"
#include "PtyPeer.h"
#include "SerialTestSupport.h"
#include "SerialPort.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <atomic>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace mbserial;
using namespace serialtest;

// The system search names /dev and the families; the environment adds paths.
TEST(SerialProbe, SystemSearchIsTheDeviceFamiliesThenTheExtraPorts)
{
    // The value holds an empty field between "/tmp/a" and "/tmp/b"; the three-path expectation
    // below shows that empty fields are dropped, not kept as empty paths.
    ExtraPorts extra("/tmp/a::/tmp/b:/tmp/c");
    const PortSearch search = SystemPortSearch();
    EXPECT_EQ(search.deviceDir, "/dev");
    EXPECT_EQ(search.families, (std::vector<std::string>{"ttyS", "ttyUSB", "ttyACM", "ttyAMA", "rfcomm"}));
    EXPECT_EQ(search.extraPaths, (std::vector<std::string>{"/tmp/a", "/tmp/b", "/tmp/c"}));
}

TEST(SerialProbe, FamiliesInTheirOrderEachAscendingByNumber)
{
    // mkdtemp fills in the XXXXXX in place, so `dir` holds the real folder name afterwards.
    char dir[] = "/tmp/mbserial-dev-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    // Besides proper members, the list holds near misses: a bare family prefix ("ttyS", "ttyUSB"),
    // suffixes that are not all digits ("ttySX", "ttyS1a") and names of no family ("tty0",
    // "ttyprintk"). Only the eight names in `expected` may come back.
    const char* const names[] = {"rfcomm2", "ttyACM1", "ttyS10", "ttyUSB0", "ttyS9", "ttyAMA0", "ttyS01",
                                 "ttyS", "ttySX", "ttyS1a", "ttyUSB", "tty0", "ttyprintk", "ttyACM0"};
    for (const char* n : names) {
        // These are regular files, not devices. PortCandidates still returns them, so it goes by
        // name alone, while ProbePort in the next test turns regular files down.
        const int fd = ::open((std::string(dir) + "/" + n).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    std::vector<std::string> expected;
    // Families in the order of the search, each sorted by its number, not its text: ttyS01 (1),
    // ttyS9, ttyS10, although "ttyS10" sorts before "ttyS9" as text.
    for (const char* n : {"ttyS01", "ttyS9", "ttyS10", "ttyUSB0", "ttyACM0", "ttyACM1", "ttyAMA0", "rfcomm2"})
        expected.push_back(std::string(dir) + "/" + n);
    // Extra paths follow the device names in the order given and are not sorted ("/tmp/x" before
    // "/tmp/a").
    expected.push_back("/tmp/x");
    expected.push_back("/tmp/a");
    // Keeps the system family list but points at the temporary folder and replaces the extras, so
    // the environment plays no part.
    PortSearch search = SystemPortSearch();
    search.deviceDir = dir;
    search.extraPaths = {"/tmp/x", "/tmp/a"};
    EXPECT_EQ(PortCandidates(search), expected);
    search.families.clear();
    EXPECT_EQ(PortCandidates(search), (std::vector<std::string>{"/tmp/x", "/tmp/a"})) << "no families, no folder";
    for (const char* n : names)
        unlink((std::string(dir) + "/" + n).c_str());
    rmdir(dir);
}

TEST(SerialProbe, ListsOnlyFreeTerminals)
{
    PtyPeer free, held;
    ASSERT_TRUE(free.IsValid() && held.IsValid());
    // Another program holds this one.
    const int holder = ::open(held.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    // LOCK_NB makes the assertion fail at once instead of blocking if the lock were already held.
    ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
    char regular[] = "/tmp/mbserial-probe-XXXXXX";
    // mkstemp yields a regular file; its unique name also serves as the prefix of the link and the
    // FIFO.
    const int regularFd = mkstemp(regular);
    ASSERT_GE(regularFd, 0);
    const std::string link = std::string(regular) + "-link";
    ASSERT_EQ(symlink(free.SlavePath().c_str(), link.c_str()), 0);
    const std::string fifo = std::string(regular) + "-fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    struct Case {
        std::string path;
        bool listed;
    } cases[] = {
        {free.SlavePath(), true},
        {link, true},                 // a link to a terminal is as good as the terminal
        {held.SlavePath(), false},    // locked elsewhere
        {regular, false},             // not a character device
        {fifo, false},
        {"/dev/null", false},         // a character device, but no terminal
        {"/dev/mbserial-no-such-port", false},
    };
    // An empty search has no folder and no families, so EnumeratePorts sees only these seven
    // paths. It keeps the ones the probe accepts, in their given order.
    PortSearch search;
    for (const Case& c : cases) {
        EXPECT_EQ(ProbePort(c.path), c.listed) << c.path;
        search.extraPaths.push_back(c.path);
    }
    EXPECT_EQ(EnumeratePorts(search), (std::vector<std::string>{free.SlavePath(), link}));
    // The probe leaves the port free again.
    SerialPort port;
    // Open takes the lock the probe looks for; the link resolves to the same device, so it is
    // refused as well.
    EXPECT_TRUE(port.Open(free.SlavePath()));
    EXPECT_FALSE(ProbePort(free.SlavePath())) << "an open port is locked";
    EXPECT_FALSE(ProbePort(link));

    ::close(holder);
    ::close(regularFd);
    unlink(regular);
    unlink(link.c_str());
    unlink(fifo.c_str());
}

// An open port claims the line (TIOCEXCL), so a program that takes no lock
// cannot open it either; Close releases the claim.
TEST(SerialPort, OpenClaimsTheLineUntilClosed)
{
    PtyPeer peer;
    // A plain open without a lock, as such a program makes it. It is refused
    // for an ordinary user; a privileged one passes the claim and reads it.
    const auto claimed = [&] {
        // O_NONBLOCK keeps the plain open from waiting on the line.
        const int fd = ::open(peer.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return errno == EBUSY;
        int exclusive = 0;
        const bool known = ioctl(fd, TIOCGEXCL, &exclusive) == 0;
        ::close(fd);
        return known && exclusive != 0;
    };
    // Before Open nothing claims the line, although the peer already holds its own slave
    // descriptor.
    EXPECT_FALSE(claimed());
    SerialPort port;
    ASSERT_TRUE(port.Open(peer.SlavePath()));
    EXPECT_TRUE(claimed());
    EXPECT_FALSE(ProbePort(peer.SlavePath())) << "and the lock is held";
    port.Close();
    // Close drops both the exclusive claim and the lock, so the probe accepts the port again.
    EXPECT_FALSE(claimed());
    EXPECT_TRUE(ProbePort(peer.SlavePath()));
}

TEST(SerialPort, OpenIsExclusiveUntilClosed)
{
    PtyPeer peer;
    SerialPort a, b;
    ASSERT_TRUE(a.Open(peer.SlavePath()));
    // The second open fails with EBUSY and leaves `b` closed, with readable error text.
    EXPECT_FALSE(b.Open(peer.SlavePath()));
    EXPECT_EQ(b.LastError(), EBUSY);
    EXPECT_FALSE(b.IsOpen());
    EXPECT_FALSE(b.LastErrorText().empty());
    a.Close();
    // Exclusivity lasts only while `a` is open.
    EXPECT_TRUE(b.Open(peer.SlavePath()));

    SerialPort missing;
    EXPECT_FALSE(missing.Open("/dev/mbserial-no-such-port"));
    // A missing path reports the open's own errno.
    EXPECT_EQ(missing.LastError(), ENOENT);
}

TEST(SerialPort, EveryRateOfTheBaudTableIsSettable)
{
    PtyPeer peer;
    SerialPort port;
    ASSERT_TRUE(port.Open(peer.SlavePath()));
    // The ASSERT stops at the first rate that cannot be set and prints it with the port's error
    // text. Rate() must read back exactly the number that was set.
    const uint32_t rates[] = {75,   110,  134,   150,   300,   600,    1200,   1800,   2400,   4800,  7200,
                              9600, 14400, 19200, 38400, 57600, 115200, 128000, 230400, 460800, 921600};
    for (uint32_t rate : rates) {
        ASSERT_TRUE(port.SetLine(rate, 8, kNoParity, kOneStopBit)) << rate << ": " << port.LastErrorText();
        EXPECT_EQ(port.Rate(), rate);
    }
    // A standard rate after an arbitrary one goes back to the plain constant.
    ASSERT_TRUE(port.SetLine(14400, 8, kNoParity, kOneStopBit));
    // Parity changes along with the rate here; Rate() still reads back 9600.
    ASSERT_TRUE(port.SetLine(9600, 8, kEvenParity, kOneStopBit));
    EXPECT_EQ(port.Rate(), 9600u);
}

TEST(SerialPort, RawLineCarriesEveryByteUnchanged)
{
    PtyPeer peer;
    SerialPort port;
    ASSERT_TRUE(port.Open(peer.SlavePath()));
    ASSERT_TRUE(port.SetLine(115200, 8, kNoParity, kOneStopBit));
    // ClearDtrRts returns true and ModemStatus returns 0 with hasLines false, because a
    // pseudo-terminal has no modem lines.
    EXPECT_TRUE(port.ClearDtrRts()) << "a pseudo-terminal has no modem lines, which is no error";
    bool hasLines = true;
    EXPECT_EQ(port.ModemStatus(&hasLines), 0u);
    EXPECT_FALSE(hasLines);
    EXPECT_EQ(port.TakeLineErrors(), 0u);

    // All 256 byte values, including CR, LF and the flow-control and interrupt characters that a
    // line that is not raw would translate or act on.
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    // All 256 bytes fit on the line in one call, so WriteSome reports the full count.
    ASSERT_EQ(port.WriteSome(all.constData(), size_t(all.size())), 256);
    EXPECT_EQ(peer.ReadExactly(256), all);

    ASSERT_TRUE(peer.Write(all));
    // Bytes reach the slave side asynchronously, so the test waits until all 256 are readable
    // before reading.
    ASSERT_TRUE(WaitFor([&] { return port.BytesAvailable() == 256; }));
    QByteArray in(256, '\0');
    EXPECT_EQ(port.Read(in.data(), 256), 256u);
    EXPECT_EQ(in, all);
    // Nothing waiting: an empty read, not an end of file.
    char c;
    EXPECT_EQ(port.Read(&c, 1), 0u);
    EXPECT_EQ(errno, EAGAIN);

    ASSERT_TRUE(peer.Write("xyz"));
    ASSERT_TRUE(WaitFor([&] { return port.BytesAvailable() == 3; }));
    // Purge throws away the three waiting bytes.
    EXPECT_TRUE(port.Purge());
    EXPECT_EQ(port.BytesAvailable(), 0u);
}

TEST(PortThread, HandsEachEventToTheCreatingThreadAndWaits)
{
    PtyPeer peer;
    SerialPort port;
    ASSERT_TRUE(port.Open(peer.SlavePath()));
    ASSERT_TRUE(port.SetLine(115200, 8, kNoParity, kOneStopBit));

    QByteArray received;
    // Counters for calls made off the main thread and for calls that start while another is still
    // running.
    std::atomic<int> wrongThread{0};
    std::atomic<int> running{0};
    std::atomic<int> overlap{0};
    PortThread thread;
    ASSERT_TRUE(thread.IsValid());
    ASSERT_TRUE(thread.Start(port.Fd(), [&](unsigned events) -> size_t {
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            ++wrongThread;
        // The post-increment yields the old value, so anything but 0 means the handler was entered
        // again.
        if (running++ != 0)
            ++overlap;
        size_t n = 0;
        if (events & kPortReadable) {
            // Reads what BytesAvailable reports. Read may return fewer bytes, so left(n) keeps
            // only those.
            QByteArray chunk(int(port.BytesAvailable()), '\0');
            n = port.Read(chunk.data(), size_t(chunk.size()));
            received += chunk.left(qsizetype(n));
        }
        --running;
        return n;
    }));

    QByteArray sent;
    // Fifty small writes ("0;" to "49;"). Running the event loop after every seventh (i = 0, 7,
    // 14, …) lets hand-overs happen while writes go on, so the data arrives in uneven chunks.
    for (int i = 0; i < 50; ++i) {
        const QByteArray part = QByteArray::number(i) + ';';
        ASSERT_TRUE(peer.Write(part));
        sent += part;
        if (i % 7 == 0)
            QCoreApplication::processEvents();
    }
    // The handler runs only from the event loop, which WaitFor keeps turning.
    EXPECT_TRUE(WaitFor([&] { return received.size() == sent.size(); }));
    EXPECT_EQ(received, sent);
    EXPECT_EQ(wrongThread.load(), 0);
    EXPECT_EQ(overlap.load(), 0);
    thread.StopAndJoin();
    // After the join, "late" plus 50 ms of event processing must leave `received` unchanged.
    EXPECT_FALSE(thread.IsStarted());
    // After the stop nothing is handed over any more.
    ASSERT_TRUE(peer.Write("late"));
    QTest::qWait(50);
    EXPECT_EQ(received, sent);
}

TEST(PortThread, StopFromInsideTheHandlerDoesNotDeadlock)
{
    PtyPeer peer;
    SerialPort port;
    ASSERT_TRUE(port.Open(peer.SlavePath()));
    // The thread lives in a unique_ptr so that the handler can destroy it during a call it is
    // delivering.
    auto thread = std::make_unique<PortThread>();
    bool stoppedInside = false;
    ASSERT_TRUE(thread->Start(port.Fd(), [&](unsigned) -> size_t {
        char buf[64];
        const size_t n = port.Read(buf, sizeof buf);
        // The owner closes the port from its event handler and drops the thread object.
        thread.reset();
        port.Close();
        stoppedInside = true;
        return n;
    }));
    ASSERT_TRUE(peer.Write("x"));
    EXPECT_TRUE(WaitFor([&] { return stoppedInside; }));
    EXPECT_FALSE(port.IsOpen());
}

TEST(PortThread, StopWhileAHandOverIsPendingServesItAndEnds)
{
    // The handler served from inside StopAndJoin may itself stop the thread again.
    for (const bool stopAgainInside : {false, true}) {
        PtyPeer peer;
        SerialPort port;
        ASSERT_TRUE(port.Open(peer.SlavePath()));
        PortThread thread;
        int calls = 0;
        ASSERT_TRUE(thread.Start(port.Fd(), [&](unsigned) -> size_t {
            ++calls;
            if (stopAgainInside)
                thread.StopAndJoin();
            char buf[64];
            return port.Read(buf, sizeof buf);
        }));
        ASSERT_TRUE(peer.Write("x"));
        // Give the thread time to post without letting the event loop run.
        QThread::msleep(100);
        thread.StopAndJoin();  // must return although the posted call never ran from the event loop
        EXPECT_FALSE(thread.IsStarted());
        // StopAndJoin may serve the pending call itself, so there is at most one call.
        EXPECT_LE(calls, 1);
        QCoreApplication::processEvents();  // a stale queued call finds nothing to do
        EXPECT_LE(calls, 1);
    }
}

TEST(PortThread, WritesGoOutCompleteAndInOrderWhenTheLineIsFull)
{
    PtyPeer peer;
    SerialPort port;
    ASSERT_TRUE(port.Open(peer.SlavePath()));
    // The port thread's handler does nothing; the thread only has to push out the queued writes.
    ASSERT_TRUE(port.SetLine(9600, 8, kNoParity, kOneStopBit));
    PortThread thread;
    ASSERT_TRUE(thread.Start(port.Fd(), [](unsigned) -> size_t { return 0; }));

    // Far more than the pseudo-terminal buffers, in pieces of every size.
    QByteArray sent;
    // A linear congruential sequence with a fixed seed, so each run sends the same bytes; each
    // byte is the top 8 bits of a step.
    uint32_t x = 12345;
    for (int piece = 0; sent.size() < 200000; ++piece) {
        QByteArray chunk;
        // Piece sizes go 1, 2, …, 700 and then start again at 1, until at least 200000 bytes are
        // queued.
        for (int i = 0; i < 1 + piece % 700; ++i) {
            x = x * 1103515245u + 12345u;
            chunk.append(char(x >> 24));
        }
        // Write returns nothing; what the line cannot take now is queued and counted by
        // PendingOutput.
        thread.Write(chunk.constData(), size_t(chunk.size()));
        sent += chunk;
    }
    EXPECT_GT(thread.PendingOutput(), 0u) << "the line should have been full";
    // Reading on the master drains the line so the queue can move; 20 s allows for the whole
    // amount.
    const QByteArray got = peer.ReadExactly(int(sent.size()), 20000);
    EXPECT_EQ(got.size(), sent.size());
    EXPECT_TRUE(got == sent);
    // Once everything is read, the queue empties.
    EXPECT_TRUE(WaitFor([&] { return thread.PendingOutput() == 0; }));
}

TEST(PortThread, VanishedDeviceCausesNoBusyLoopAndStillStops)
{
    PtyPeer peer;
    SerialPort port;
    ASSERT_TRUE(port.Open(peer.SlavePath()));
    PortThread thread;
    std::atomic<int> calls{0};
    unsigned lastEvents = 0;
    ASSERT_TRUE(thread.Start(port.Fd(), [&](unsigned events) -> size_t {
        ++calls;
        lastEvents = events;
        char buf[64];
        return port.Read(buf, sizeof buf);
    }));
    // Closing the master and then the peer's own slave makes the device vanish for the port.
    peer.HangUp();
    peer.CloseOwnSlave();
    ASSERT_TRUE(WaitFor([&] { return calls.load() > 0; }));
    // A vanished device shows up as hang-up or error in the events, not as readable data.
    EXPECT_TRUE(lastEvents & (kPortHangUp | kPortError));

    // Writing to the dead device neither blocks nor piles up.
    thread.Write("abc", 3);
    // CPU time over a two-second wait: a thread that kept polling the dead descriptor would use
    // close to all of it.
    const double cpu0 = ProcessCpuSeconds();
    QTest::qWait(2000);
    const double cpu = ProcessCpuSeconds() - cpu0;
    EXPECT_LT(cpu, 0.5) << "the port thread spins on the vanished device";
    // Only a few hand-overs, and the written bytes are dropped, not kept as pending output.
    EXPECT_LE(calls.load(), 3);
    EXPECT_EQ(thread.PendingOutput(), 0u);
    thread.StopAndJoin();
    port.Close();
}

TEST(PortThread, RepeatedStartsAndStopsLeaveNoThreadOrDescriptor)
{
    PtyPeer peer;
    // Open descriptors and threads before the loop; each round's port and thread are destroyed at
    // the end of its scope.
    const int fds0 = CountEntries("/proc/self/fd");
    const int tasks0 = CountEntries("/proc/self/task");
    for (int i = 0; i < 200; ++i) {
        SerialPort port;
        ASSERT_TRUE(port.Open(peer.SlavePath()));
        PortThread thread;
        ASSERT_TRUE(thread.Start(port.Fd(), [&](unsigned) -> size_t {
            char buf[64];
            return port.Read(buf, sizeof buf);
        }));
        // Every tenth round sends traffic both ways, so some stops happen with a hand-over pending
        // or a write queued.
        if (i % 10 == 0) {
            ASSERT_TRUE(peer.Write("ping"));
            thread.Write("pong", 4);
        }
        thread.StopAndJoin();
    }
    // Runs any calls still queued by stopped threads before the counts are taken.
    QCoreApplication::processEvents();
    peer.ReadSome(0);
    // The counts must match the start exactly: no descriptor or thread left behind after 200
    // rounds.
    EXPECT_EQ(CountEntries("/proc/self/fd"), fds0);
    EXPECT_EQ(CountEntries("/proc/self/task"), tasks0);
}
