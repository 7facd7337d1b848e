// The wheel changes the value of the control that has the keyboard focus
// only; a wheel over an unfocused track bar or combo box changes nothing,
// while a list still scrolls under the pointer.
#include "ComboBox.h"
#include "Edit.h"
#include "ListBox.h"
#include "TrackBar.h"
#include "UserInput.h"

#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A window with the controls and an edit that holds the focus at first.
class WheelFocus : public ::testing::Test {
protected:
    QWidget window;
    TEdit* edit = new TEdit(&window);
    TTrackBar* bar = new TTrackBar(&window);
    TComboBox* box = new TComboBox(&window);
    TListBox* list = new TListBox(&window);
    int barChanges = 0;
    int boxClicks = 0;
    bool barFocusedInHandler = false;

    void SetUp() override
    {
        window.resize(400, 300);
        edit->setGeometry(10, 10, 80, 20);
        bar->setGeometry(10, 40, 300, 33);
        bar->SetRange(0, 100);
        bar->SetPosition(10);
        bar->OnChange = [this] {
            ++barChanges;
            barFocusedInHandler = bar->Focused();
        };
        box->setGeometry(10, 80, 120, 21);
        for (const char* item : {"2400", "4800", "9600", "19200"})
            box->AddItem(QString::fromLatin1(item));
        box->SetItemIndex(1);
        box->OnClick = [this] { ++boxClicks; };
        list->setGeometry(10, 110, 120, 60);
        for (int i = 0; i < 40; ++i)
            list->AddItem(QStringLiteral("line %1").arg(i));
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 5000));
        Focus(edit);
    }
    static void Focus(QWidget* w)
    {
        w->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->hasFocus(); }, 5000));
    }
};

TEST_F(WheelFocus, UnfocusedTrackBarAndComboBoxKeepTheirValues)
{
    for (int notches : {1, -1, 3, -3}) {
        SCOPED_TRACE(notches);
        TurnWheel(bar, notches);
        TurnWheel(box, notches);
    }
    EXPECT_EQ(bar->Position(), 10);
    EXPECT_EQ(barChanges, 0);
    EXPECT_EQ(box->ItemIndex(), 1);
    EXPECT_EQ(boxClicks, 0);
    EXPECT_TRUE(edit->hasFocus());
}

TEST_F(WheelFocus, FocusedTrackBarAndComboBoxFollowTheWheel)
{
    Focus(bar);
    TurnWheel(bar, 1);
    EXPECT_GT(bar->Position(), 10);
    EXPECT_EQ(barChanges, 1);
    EXPECT_TRUE(barFocusedInHandler); // the handler sees the user's move
    Focus(box);
    TurnWheel(box, -1); // towards the user: the next entry, picked
    EXPECT_EQ(box->ItemIndex(), 2);
    EXPECT_EQ(boxClicks, 1);
}

TEST_F(WheelFocus, ListScrollsUnderThePointer)
{
    ASSERT_EQ(list->verticalScrollBar()->value(), 0);
    TurnWheel(list->viewport(), -1);
    EXPECT_GT(list->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(edit->hasFocus());
}

} // namespace
