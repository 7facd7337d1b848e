// The class-library behaviours of the controls the main window relies on.
#include "Colors.h"
#include "Edit.h"
#include "GroupBox.h"
#include "Memo.h"
#include "PageControl.h"
#include "ProgressBar.h"
#include "RadioGroup.h"
#include "TrackBar.h"

#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(RadioGroup, ItemIndexRulesAndClickHandler)
{
    QWidget parent;
    TRadioGroup g(&parent);
    g.setGeometry(0, 0, 100, 80);
    g.SetItems({"a", "b", "c"});
    int clicks = 0;
    g.OnClick = [&] { ++clicks; };
    struct Step {
        int set, index, clicks;
    } steps[] = {
        {1, 1, 1},   // another item from code: the handler runs
        {1, 1, 1},   // the same item: nothing
        {-5, -1, 1}, // below -1: no item, no handler
        {7, 2, 2},   // past the end: the last item
        {-1, -1, 2},
        {0, 0, 3},
    };
    for (const Step& s : steps) {
        g.SetItemIndex(s.set);
        EXPECT_EQ(g.ItemIndex(), s.index) << s.set;
        EXPECT_EQ(clicks, s.clicks) << s.set;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(g.Button(i)->isChecked(), i == s.index);
    }
    g.Button(2)->click(); // the user
    EXPECT_EQ(g.ItemIndex(), 2);
    EXPECT_EQ(clicks, 4);
    g.Button(2)->click(); // the item already selected: nothing
    EXPECT_EQ(g.ItemIndex(), 2);
    EXPECT_EQ(clicks, 4);
    g.SetItems({"x", "y"}); // fewer items: the last one
    EXPECT_EQ(g.ItemIndex(), 1);
    EXPECT_TRUE(g.Button(1)->isChecked());
    g.ClearItems();
    EXPECT_EQ(g.ItemIndex(), -1);
    g.AddItem("p");
    g.AddItem("q");
    EXPECT_EQ(g.ItemIndex(), -1);
    EXPECT_EQ(clicks, 4);
}

TEST(PageControl, OnChangeRunsForUserSwitchesOnly)
{
    TPageControl pc;
    pc.resize(300, 200);
    int changes = 0;
    pc.OnChange = [&] { ++changes; };
    auto* a = new TTabSheet(&pc, "A");
    auto* b = new TTabSheet(&pc, "B");
    auto* c = new TTabSheet(&pc, "C");
    pc.show();
    pc.SetActivePage(b);
    EXPECT_EQ(pc.ActivePage(), b);
    b->SetTabVisible(false); // hiding the active page's tab moves on, silently
    EXPECT_NE(pc.ActivePage(), b);
    c->SetCaption("C2");
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(pc.tabText(2), "C2");
    QTabBar* bar = pc.tabBar();
    const TTabSheet* target = pc.ActivePage() == a ? c : a;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(target->PageIndex()).center());
    EXPECT_EQ(pc.ActivePage(), target);
    EXPECT_EQ(changes, 1);
}

TEST(TrackBar, PageKeysMoveByThePageSize)
{
    QWidget window;
    TTrackBar t(&window);
    EXPECT_EQ(t.Min(), 0);
    EXPECT_EQ(t.Max(), 10);
    t.SetRange(0, 20);
    t.setFocus();
    QTest::keyClick(&t, Qt::Key_PageUp);
    EXPECT_EQ(t.Position(), 2);
    t.SetPageSize(10);
    QTest::keyClick(&t, Qt::Key_PageUp);
    EXPECT_EQ(t.Position(), 12);
}

TEST(ProgressBar, PositionStaysWithinTheRange)
{
    TProgressBar p;
    EXPECT_EQ(p.Position(), 0);
    p.SetPosition(150);
    EXPECT_EQ(p.Position(), 100);
    p.SetPosition(50);
    p.SetRange(0, 20); // the position moves to the new end
    EXPECT_EQ(p.Position(), 20);
    p.SetRange(30, 40);
    EXPECT_EQ(p.Position(), 30);
    p.SetPosition(-5);
    EXPECT_EQ(p.Position(), 30);
}

// A click on the bar gives it the focus before its change handler runs, so
// a handler that acts only for the user sees the user's move.
TEST(TrackBar, AClickFocusesTheBarBeforeItsChangeHandler)
{
    struct Probe : TTrackBar {
        using TTrackBar::TTrackBar;
        QRect Channel()
        {
            QStyleOptionSlider opt;
            initStyleOption(&opt);
            return style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
        }
    };
    QWidget window;
    window.resize(300, 60);
    Probe t(&window);
    t.setGeometry(10, 10, 280, 33);
    t.SetRange(0, 100);
    bool focusedInHandler = false;
    int changes = 0;
    t.OnChange = [&] {
        ++changes;
        focusedInHandler = t.Focused();
    };
    TEdit other(&window);
    other.setGeometry(10, 45, 50, 14);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 5000));
    other.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.hasFocus(); }, 5000));
    ASSERT_FALSE(t.Focused());
    // Pressed on the bar's channel, right of the thumb: one page up.
    QTest::mouseClick(&t, Qt::LeftButton, {}, QPoint(t.width() - 20, t.Channel().center().y()));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(focusedInHandler);
    EXPECT_EQ(t.Position(), 2);
}

TEST(TrackBar, OnChangeFollowsEveryRealChange)
{
    TTrackBar t;
    t.SetRange(0, 20);
    int changes = 0;
    t.OnChange = [&] { ++changes; };
    t.SetPosition(13);
    t.SetPosition(13);
    t.SetPosition(40); // limited to the range
    EXPECT_EQ(t.Position(), 20);
    EXPECT_EQ(changes, 2);
}

TEST(Edit, KeyReplacementAndExit)
{
    QWidget window;
    TEdit e(&window), other(&window);
    e.setGeometry(0, 0, 80, 20);
    other.setGeometry(0, 30, 80, 20);
    e.OnKeyPress = [](QChar& k) {
        if (k == u',')
            k = u'.';
        if (k == u'#')
            k = QChar();
    };
    int exits = 0;
    e.OnExit = [&] { ++exits; };
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 5000));
    e.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return e.hasFocus(); }, 5000));
    QTest::keyClicks(&e, "1,5#x");
    EXPECT_EQ(e.Text(), "1.5x");
    // Another window taking the focus is no exit.
    QWidget second;
    second.show();
    second.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&second, 5000));
    EXPECT_EQ(exits, 0);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 5000));
    other.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.hasFocus(); }, 5000));
    EXPECT_EQ(exits, 1);
}

// The caption stands on the frame's top edge, so a child placed just below
// the caption line is crossed by no frame line; the inside is button face.
TEST(GroupBox, CaptionOnTheFrameLineAndFaceInside)
{
    TGroupBox g(QStringLiteral("Caption"), nullptr);
    g.resize(200, 80);
    const QImage shot = g.grab().toImage();
    const auto at = [&](int x, int y) { return shot.pixel(x, y) & 0xFFFFFFu; };
    const auto rgb = [](TColor c) { return ToQColor(c).rgb() & 0xFFFFFFu; };
    const int h = QFontMetrics(g.font()).height();
    EXPECT_EQ(at(150, h / 2 - 1), rgb(clBtnShadow)); // top edge, right of the caption
    EXPECT_EQ(at(150, h / 2), rgb(clBtnHighlight));
    EXPECT_EQ(at(0, 40), rgb(clBtnShadow));
    for (int y = h / 2 + 1; y < 76; ++y)
        ASSERT_EQ(at(100, y), rgb(clBtnFace)) << y;
    bool text = false;
    for (int x = 8; x < 8 + QFontMetrics(g.font()).horizontalAdvance("Caption"); ++x)
        for (int y = 0; y < h; ++y)
            text = text || at(x, y) != rgb(clBtnFace);
    EXPECT_TRUE(text);
    EXPECT_EQ(at(4, 1), rgb(clBtnFace)); // above the frame
}

TEST(PageControl, SheetsAreButtonFace)
{
    TPageControl pc;
    pc.resize(300, 200);
    auto* a = new TTabSheet(&pc, "A");
    pc.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pc, 5000));
    const QImage shot = a->grab().toImage();
    EXPECT_EQ(shot.pixel(shot.width() / 2, shot.height() / 2) & 0xFFFFFFu, ToQColor(clBtnFace).rgb() & 0xFFFFFFu);
}

// Three lines of a wizard instruction fit the memo without a scroll bar
// taking room from them.
TEST(Memo, NoScrollBars)
{
    TMemo m;
    m.resize(200, 40);
    for (int i = 0; i < 10; ++i)
        m.AddLine(QStringLiteral("line %1").arg(i));
    m.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m, 5000));
    EXPECT_FALSE(m.verticalScrollBar()->isVisible());
    EXPECT_FALSE(m.horizontalScrollBar()->isVisible());
}

TEST(Memo, LinesIncludingEmptyOnes)
{
    TMemo m;
    EXPECT_TRUE(m.Lines().isEmpty());
    m.AddLine("first");
    m.AddLine("");
    m.AddLine("third");
    EXPECT_EQ(m.Lines(), QStringList({"first", "", "third"}));
    m.Clear();
    EXPECT_TRUE(m.Lines().isEmpty());
    m.AddLine("");
    EXPECT_EQ(m.Lines(), QStringList({""}));
}

} // namespace
