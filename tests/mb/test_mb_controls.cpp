// The small controls of the component's panel: speed button, list box,
// combo box and image.
#include <gtest/gtest.h>

#include <QTest>

#include "Button.h"
#include "ComboBox.h"
#include "Image.h"
#include "ListBox.h"
#include "SpeedButton.h"

// Buttons a and b share a parent while c has another, and all three are in group 1 with all-up
// allowed. Grouping binds only buttons with the same parent, SetDown from code never runs OnClick,
// and AllowAllUp decides whether clicking a down button raises it.
TEST(SpeedButton, GroupedButtonsToggleAndExcludeSiblingsOnly)
{
    QWidget parent, other;
    TSpeedButton a(&parent), b(&parent), c(&other);
    for (TSpeedButton* s : {&a, &b, &c}) {
        s->SetGroupIndex(1);
        s->SetAllowAllUp(true);
    }
    int clicks = 0;
    a.OnClick = [&] { ++clicks; };

    a.SetDown(true); // from code: no handler
    EXPECT_TRUE(a.Down());
    EXPECT_EQ(clicks, 0);
    c.SetDown(true); // another parent: a stays down
    EXPECT_TRUE(a.Down());
    // Clicking b puts it down and raises a, its sibling in the same group and parent.
    b.Click();
    EXPECT_TRUE(b.Down());
    EXPECT_FALSE(a.Down());
    // a is up here, so the click puts it down and runs OnClick once.
    a.Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(a.Down());
    a.Click(); // all up allowed
    EXPECT_FALSE(a.Down());
    EXPECT_EQ(clicks, 2);

    a.SetAllowAllUp(false);
    // From up, the first click puts a down; the second leaves it down because all-up is no longer
    // allowed.
    a.Click();
    a.Click();
    EXPECT_TRUE(a.Down());
    a.SetDown(false); // nor from code
    EXPECT_TRUE(a.Down());
    // The button never takes keyboard focus.
    EXPECT_EQ(a.focusPolicy(), Qt::NoFocus);
}

// Even inside a group, a disabled button's Click neither runs OnClick nor puts the button down.
TEST(SpeedButton, DisabledButtonIgnoresClicks)
{
    QWidget parent;
    TSpeedButton a(&parent);
    a.SetGroupIndex(1);
    a.SetEnabled(false);
    int clicks = 0;
    a.OnClick = [&] { ++clicks; };
    a.Click();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(a.Down());
}

// SetItemIndex from code changes the selection without running OnClick. An index past the three
// items clears the selection to -1. Only a real mouse click on the viewport runs the handler.
TEST(ListBox, OnlyTheUserRunsTheClickHandler)
{
    TListBox list;
    list.resize(100, 60);
    int clicks = 0;
    list.OnClick = [&] { ++clicks; };
    list.SetItems({"a", "b", "c"});
    list.SetItemIndex(1);
    EXPECT_EQ(list.ItemIndex(), 1);
    EXPECT_EQ(clicks, 0);
    list.SetItemIndex(7);
    EXPECT_EQ(list.ItemIndex(), -1);
    // The list is shown so that the viewport receives the simulated mouse events.
    list.show();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(2)).center());
    EXPECT_EQ(list.ItemIndex(), 2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(list.Items(), (QStringList{"a", "b", "c"}));
}

// The press is on item 0, the drag goes to item 2 with the left button held, and the release is
// there. The selection follows to item 2, and OnClick runs once for the whole gesture.
TEST(ListBox, DraggingToAnotherItemRunsTheClickHandlerOnce)
{
    TListBox list;
    list.resize(100, 60);
    list.SetItems({"a", "b", "c"});
    list.show();
    int clicks = 0;
    list.OnClick = [&] { ++clicks; };
    const QPoint from = list.visualItemRect(list.item(0)).center();
    const QPoint to = list.visualItemRect(list.item(2)).center();
    QTest::mousePress(list.viewport(), Qt::LeftButton, {}, from);
    // The move is built by hand so that its own button is NoButton while the buttons held include
    // LeftButton, as during a drag.
    QMouseEvent move(QEvent::MouseMove, to, list.viewport()->mapToGlobal(to), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list.viewport(), &move);
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, to);
    EXPECT_EQ(list.ItemIndex(), 2);
    EXPECT_EQ(clicks, 1);
}

// With two entries, index 2 is past the end, so the selection becomes -1. SetItemIndex never runs
// OnClick; only Pick does.
TEST(ComboBox, IndexPastTheEntriesSelectsNothing)
{
    TComboBox combo;
    int clicks = 0;
    combo.OnClick = [&] { ++clicks; };
    combo.AddItem("x");
    combo.AddItem("y");
    combo.SetItemIndex(1);
    EXPECT_EQ(combo.ItemIndex(), 1);
    combo.SetItemIndex(2);
    EXPECT_EQ(combo.ItemIndex(), -1);
    EXPECT_EQ(clicks, 0);
    combo.Pick(0);
    EXPECT_EQ(clicks, 1);
}

// The tooltip stays empty until SetShowHint(true), and then it carries the hint text.
TEST(Button, HintShowsOnlyWhenWanted)
{
    TButton button;
    button.SetHint("Refresh list");
    EXPECT_TRUE(button.toolTip().isEmpty());
    button.SetShowHint(true);
    EXPECT_EQ(button.toolTip(), QStringLiteral("Refresh list"));
    button.SetFontBold(true);
    EXPECT_TRUE(button.FontBold());
}

// The right and bottom coordinates are exclusive. The 10x8 rectangle's outline therefore runs
// through (0, 0) and (9, 7), and its inside, for example (5, 4), is filled white.
TEST(Image, RectangleAndLineLeaveOutTheirLastPixel)
{
    TImage image;
    image.SetBounds(0, 0, 10, 8);
    image.Rectangle(0, 0, 10, 8, 0x808080, clWhite);
    EXPECT_EQ(image.Pixel(9, 7), 0x808080u);
    EXPECT_EQ(image.Pixel(0, 0), 0x808080u);
    EXPECT_EQ(image.Pixel(5, 4), clWhite);

    // From (2, 6) to (3, 1) the y distance of 5 dominates, so one pixel is drawn per row from y =
    // 6 to y = 2.
    image.Line(2, 6, 3, 1, clBlack); // steep: five pixels, (3, 1) left out
    int black = 0;
    // Every pixel of the image is counted, so any stray black pixel would raise the total above 5.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x)
            black += image.Pixel(x, y) == clBlack;
    EXPECT_EQ(black, 5);
    EXPECT_EQ(image.Pixel(2, 6), clBlack);
    EXPECT_NE(image.Pixel(3, 1), clBlack);
}
