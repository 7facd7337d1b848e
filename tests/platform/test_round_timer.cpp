#include "Colors.h"
#include "Timer.h"
#include "VclMath.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>
#include <limits>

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

TEST(Timer, NewIntervalRestartsThePeriod)
{
    TTimer t;
    int ticks = 0;
    t.OnTimer = [&] { ++ticks; };
    t.SetInterval(1000);
    QElapsedTimer clock;
    clock.start();
    // Keep restarting a one-second period faster than it can elapse.
    while (clock.elapsed() < 1500) {
        t.SetInterval(t.Interval() == 1000 ? 1001 : 1000);
        QTest::qWait(20);
    }
    EXPECT_EQ(ticks, 0);
}
