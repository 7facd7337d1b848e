#include "Colors.h"
#include "Timer.h"
#include "VclMath.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

TEST(Round, HalvesGoToTheEvenNeighbour)
{
    const struct { double x; int64_t r; } cases[] = {
        {52.5, 52}, {53.5, 54}, {-127.5, -128}, {0.5, 0}, {1.5, 2}, {-0.5, 0},
        {2.4999, 2}, {-2.6, -3}, {1e30, std::numeric_limits<int64_t>::max()},
        {-1e30, std::numeric_limits<int64_t>::min()},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (auto c : cases)
        EXPECT_EQ(Round(c.x), c.r) << c.x;
}

TEST(Colors, PlainValuesAreBgr)
{
    EXPECT_EQ(ToQColor(clRed), QColor(255, 0, 0));
    EXPECT_EQ(ToQColor(0x7CF9), QColor(0xF9, 0x7C, 0));
    EXPECT_EQ(FromQColor(QColor(0x11, 0x22, 0x33)), 0x332211u);
    EXPECT_EQ(ToQColor(clBtnFace), QGuiApplication::palette().color(QPalette::Button));
}

TEST(Timer, TicksOnlyWhileEnabled)
{
    TTimer t;
    int ticks = 0;
    t.OnTimer = [&] { ++ticks; };
    t.SetInterval(10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }, 5000));
    t.SetEnabled(false);
    const int seen = ticks;
    QTest::qWait(50);
    EXPECT_EQ(ticks, seen);
    t.Fire(); // a tick that arrives after disabling runs nothing
    EXPECT_EQ(ticks, seen);
}

// Each tick is measured from the last new interval before it, not from a
// window of wall-clock time: a timer never fires early, but a busy machine
// may run the loop below so late that a whole period passes in one wait.
TEST(Timer, NewIntervalRestartsThePeriod)
{
    TTimer t;
    QElapsedTimer clock;
    clock.start();
    qint64 restartedAt = 0;
    std::vector<qint64> sinceRestart; // at each tick
    t.OnTimer = [&] { sinceRestart.push_back(clock.elapsed() - restartedAt); };
    // Keep restarting a one-second period faster than it can elapse, then
    // let it run out once.
    while (clock.elapsed() < 1500) {
        restartedAt = clock.elapsed();
        t.SetInterval(t.Interval() == 1000 ? 1001 : 1000);
        QTest::qWait(20);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sinceRestart.empty(); }, 10000));
    for (qint64 ms : sinceRestart)
        EXPECT_GE(ms, 1000);
}
