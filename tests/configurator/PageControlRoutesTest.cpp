// Every way a user can switch the pages of a page control: the keys, the
// wheel over its tab row and an assistive technology. A page whose tab is
// hidden is reached by code only; a shown tab is reached as by a click.
#include "Button.h"
#include "Edit.h"
#include "PageControl.h"
#include "RadioGroup.h"
#include "SpeedButton.h"
#include "TrackBar.h"
#include "UserInput.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A window with a page control of four pages, whose tabs are shown as given;
// the first page is active and an edit on it has the focus.
struct Pages {
    QWidget window;
    TPageControl* pc;
    std::array<TTabSheet*, 4> sheet;
    TEdit* edit;
    int changes = 0;

    explicit Pages(std::array<bool, 4> shown)
    {
        window.resize(400, 300);
        pc = new TPageControl(&window);
        pc->setGeometry(10, 10, 380, 280);
        for (int i = 0; i < 4; ++i) {
            sheet[i] = new TTabSheet(pc, QStringLiteral("Page %1").arg(i));
            sheet[i]->SetTabVisible(shown[i]);
        }
        edit = new TEdit(sheet[0]);
        edit->setGeometry(10, 10, 80, 20);
        pc->SetActivePage(sheet[0]);
        pc->OnChange = [this] { ++changes; };
    }
    ::testing::AssertionResult Show()
    {
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window, 5000))
            return ::testing::AssertionFailure() << "window not active";
        edit->setFocus();
        if (!QTest::qWaitFor([&] { return edit->hasFocus(); }, 5000))
            return ::testing::AssertionFailure() << "edit not focused";
        return ::testing::AssertionSuccess();
    }
    QTabBar* Bar() const { return pc->tabBar(); }
    void FocusBar()
    {
        Bar()->setFocus();
        ASSERT_TRUE(Bar()->hasFocus());
    }
    int Active() const { return pc->ActivePage() ? pc->ActivePage()->PageIndex() : -1; }
    QAccessibleInterface* Tab(int i) const
    {
        QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(Bar());
        return bar ? bar->child(i) : nullptr;
    }
};

struct Route {
    const char* name;
    std::function<void(Pages&)> act;
};

// What a user does to switch pages; each acts on whatever has the focus.
const Route kRoutes[] = {
    {"Ctrl+Tab in the edit", [](Pages& p) { QTest::keyClick(p.edit, Qt::Key_Tab, Qt::ControlModifier); }},
    {"Ctrl+Shift+Tab in the edit",
     [](Pages& p) { QTest::keyClick(p.edit, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier); }},
    {"Ctrl+PageDown in the edit", [](Pages& p) { QTest::keyClick(p.edit, Qt::Key_PageDown, Qt::ControlModifier); }},
    {"Ctrl+PageUp in the edit", [](Pages& p) { QTest::keyClick(p.edit, Qt::Key_PageUp, Qt::ControlModifier); }},
    {"Ctrl+Tab on the tab row",
     [](Pages& p) {
         p.FocusBar();
         QTest::keyClick(p.Bar(), Qt::Key_Tab, Qt::ControlModifier);
     }},
    {"Right on the tab row",
     [](Pages& p) {
         p.FocusBar();
         QTest::keyClick(p.Bar(), Qt::Key_Right);
     }},
    {"wheel towards the user over the unfocused tab row", [](Pages& p) { TurnWheel(p.Bar(), -1); }},
    {"wheel towards the user over the focused tab row",
     [](Pages& p) {
         p.FocusBar();
         TurnWheel(p.Bar(), -1);
     }},
    {"wheel away from the user over the focused tab row",
     [](Pages& p) {
         p.FocusBar();
         TurnWheel(p.Bar(), 1);
     }},
    {"every accessible action on every tab",
     [](Pages& p) {
         for (int i = 0; i < 4; ++i)
             RunEveryAccessibleAction(p.Tab(i));
     }},
};

// The main window's normal access: only the first tab is shown. No route
// leaves the first page, however often it is taken.
TEST(PageControlRoutes, HiddenTabsAreOutOfReach)
{
    for (const Route& route : kRoutes) {
        SCOPED_TRACE(route.name);
        Pages p({true, false, false, false});
        ASSERT_TRUE(p.Show());
        for (int i = 0; i < 3; ++i)
            route.act(p);
        EXPECT_EQ(p.Active(), 0);
        EXPECT_EQ(p.changes, 0);
    }
}

// With some tabs shown the routes step over the hidden one and switch pages
// as a click on the tab does: the change handler runs once per switch.
TEST(PageControlRoutes, ShownTabsAreReachedAsByAClick)
{
    struct Case {
        const char* name;
        std::function<void(Pages&)> act;
        std::array<int, 3> pages; // the active page after each of three turns
    };
    const Case cases[] = {
        {"Ctrl+Tab", [](Pages&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier); },
         {2, 3, 0}},
        {"Ctrl+Shift+Tab",
         [](Pages&) {
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
         },
         {3, 2, 0}},
        {"Right on the tab row",
         [](Pages& p) {
             p.FocusBar();
             QTest::keyClick(p.Bar(), Qt::Key_Right);
         },
         {2, 3, 3}},
        {"wheel towards the user over the focused tab row",
         [](Pages& p) {
             p.FocusBar();
             TurnWheel(p.Bar(), -1);
         },
         {2, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pages p({true, false, true, true});
        ASSERT_TRUE(p.Show());
        int expectedChanges = 0;
        int before = 0;
        for (int i = 0; i < 3; ++i) {
            c.act(p);
            EXPECT_EQ(p.Active(), c.pages[i]) << "turn " << i;
            expectedChanges += c.pages[i] != before;
            before = c.pages[i];
            EXPECT_EQ(p.changes, expectedChanges) << "turn " << i;
        }
    }
}

// An assistive technology sees the hidden tabs as neither visible nor
// showing and is offered nothing to do with them; a shown tab is pressed as
// a click presses it.
TEST(PageControlRoutes, HiddenTabsAreNotOffered)
{
    Pages p({true, false, true, false});
    ASSERT_TRUE(p.Show());
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        QAccessibleInterface* tab = p.Tab(i);
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->role(), QAccessible::PageTab);
        const bool shown = i == 0 || i == 2;
        EXPECT_EQ(tab->state().invisible, !shown);
        EXPECT_EQ(tab->state().offscreen, !shown);
        EXPECT_EQ(AccessibleActions(tab).contains(QAccessibleActionInterface::pressAction()), shown);
        EXPECT_EQ(tab->text(QAccessible::Name), QStringLiteral("Page %1").arg(i));
    }
    EXPECT_TRUE(p.Tab(0)->state().selected);
    p.Tab(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(p.Active(), 2);
    EXPECT_EQ(p.changes, 1);
    EXPECT_TRUE(p.Tab(2)->state().selected);
    EXPECT_FALSE(p.Tab(0)->state().selected);
}

// A page control without a tab row (a wizard's steps) changes its page from
// code only. Ctrl+Tab inside it is left to the page control around it, which
// switches its own shown tabs.
TEST(PageControlRoutes, PagesWithoutTabsChangeByCodeOnly)
{
    Pages outer({true, true, false, false});
    auto* inner = new TPageControl(outer.sheet[0]);
    inner->setGeometry(0, 40, 300, 200);
    std::array<TTabSheet*, 3> steps{};
    for (int i = 0; i < 3; ++i)
        steps[i] = new TTabSheet(inner, QStringLiteral("Step %1").arg(i));
    inner->SetTabsShown(false);
    int innerChanges = 0;
    inner->OnChange = [&] { ++innerChanges; };
    outer.edit->setParent(steps[0]);
    outer.edit->show();
    ASSERT_TRUE(outer.Show());

    TurnWheel(steps[0], -1);
    TurnWheel(steps[0], 1);
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(inner->tabBar());
    ASSERT_NE(row, nullptr);
    for (int i = 0; i < row->childCount(); ++i) {
        EXPECT_TRUE(row->child(i)->state().invisible) << i;
        EXPECT_TRUE(AccessibleActions(row->child(i)).isEmpty()) << i;
        RunEveryAccessibleAction(row->child(i));
    }
    EXPECT_EQ(inner->ActivePage(), steps[0]);
    QTest::keyClick(outer.edit, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(inner->ActivePage(), steps[0]);
    EXPECT_EQ(innerChanges, 0);
    EXPECT_EQ(outer.Active(), 1);
    EXPECT_EQ(outer.changes, 1);

    inner->SetActivePage(steps[2]); // code
    EXPECT_EQ(inner->ActivePage(), steps[2]);
    EXPECT_EQ(innerChanges, 0);
}

// The controls on a page that is not shown cannot be operated by an
// assistive technology, as they cannot be clicked: no action is offered and
// none runs, no value is taken. On the shown page they work as a click does.
TEST(PageControlRoutes, ControlsOnAPageNotShownCannotBeOperated)
{
    Pages p({true, true, false, false});
    auto* button = new TButton(p.sheet[1]);
    auto* speed = new TSpeedButton(p.sheet[1]);
    speed->SetGroupIndex(5);
    speed->SetAllowAllUp(true);
    auto* bar = new TTrackBar(p.sheet[1]);
    bar->setGeometry(10, 40, 200, 30);
    int clicks = 0;
    button->OnClick = [&] { ++clicks; };
    speed->OnClick = [&] { ++clicks; };
    ASSERT_TRUE(p.Show());
    const auto operate = [&] {
        for (QWidget* w : std::initializer_list<QWidget*>{button, speed}) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
            RunEveryAccessibleAction(iface);
        }
        QAccessible::queryAccessibleInterface(bar)->valueInterface()->setCurrentValue(7);
    };
    for (QWidget* w : std::initializer_list<QWidget*>{button, speed}) {
        const QStringList actions = AccessibleActions(QAccessible::queryAccessibleInterface(w));
        EXPECT_FALSE(actions.contains(QAccessibleActionInterface::pressAction())) << actions.join(',').toStdString();
        EXPECT_FALSE(actions.contains(QAccessibleActionInterface::toggleAction()));
    }
    operate();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(speed->Down());
    EXPECT_EQ(bar->Position(), 0);

    p.pc->SetActivePage(p.sheet[1]);
    EXPECT_TRUE(AccessibleActions(QAccessible::queryAccessibleInterface(button))
                    .contains(QAccessibleActionInterface::pressAction()));
    QAccessible::queryAccessibleInterface(button)->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 1);
    QAccessible::queryAccessibleInterface(speed)->actionInterface()->doAction(
        QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(speed->Down());
    QAccessible::queryAccessibleInterface(bar)->valueInterface()->setCurrentValue(7);
    EXPECT_EQ(bar->Position(), 7);
}

// The keyboard focus rests on no control the user cannot see: not on a page
// that is not shown (of the page control or of a tab-less one inside it),
// nor on a hidden control of the shown page, whether an assistive
// technology's focus action or code tries to put it there. The focus stays
// where it was; the platform's own interfaces do not even offer the action.
TEST(PageControlRoutes, ControlsOutOfSightTakeNoFocus)
{
    Pages p({true, false, false, false});
    auto* hidden = new TEdit(p.sheet[0]); // the edit's next in the focus chain
    hidden->hide();
    auto* next = new TEdit(p.sheet[0]); // and the next after it
    next->setGeometry(10, 40, 80, 20);
    auto* inner = new TPageControl(p.sheet[0]);
    inner->setGeometry(0, 100, 300, 150);
    std::array<TTabSheet*, 2> steps{new TTabSheet(inner), new TTabSheet(inner)};
    inner->SetTabsShown(false);
    struct Target {
        const char* name;
        QWidget* w;
        // Qt's own interfaces (its line edit and slider here) offer the focus
        // action on any enabled control that takes the focus, seen or not;
        // the platform's controls only on a seen one.
        bool offersFocus;
    };
    auto* box = new QGroupBox(p.sheet[2]); // passes the focus on to its edit
    new QLineEdit(box);
    const Target targets[] = {
        {"edit on a page not shown", new TEdit(p.sheet[1]), false},
        {"button on a page not shown", new TButton(p.sheet[2]), false},
        {"track bar on a page not shown", new TTrackBar(p.sheet[3]), false},
        {"Qt's line edit on a page not shown", new QLineEdit(p.sheet[1]), true},
        {"Qt's slider on a page not shown", new QSlider(p.sheet[1]), true},
        {"edit on a step not shown", new TEdit(steps[1]), false},
        {"hidden edit on the shown page", hidden, false},
        {"radio button on a page not shown", new TRadioItem(p.sheet[3]), false},
        {"group box with an edit on a page not shown", box, false},
    };
    ASSERT_TRUE(p.Show());
    for (const Target& t : targets) {
        SCOPED_TRACE(t.name);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(t.w);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(AccessibleActions(iface).contains(QAccessibleActionInterface::setFocusAction()), t.offersFocus);
        RunEveryAccessibleAction(iface);
        EXPECT_EQ(QApplication::focusWidget(), p.edit);
        t.w->setFocus();
        EXPECT_EQ(QApplication::focusWidget(), p.edit);
    }
    // From a window without a focused control the focus stays nowhere.
    p.edit->clearFocus();
    for (const Target& t : targets) {
        SCOPED_TRACE(t.name);
        t.w->setFocus();
        EXPECT_EQ(QApplication::focusWidget(), nullptr);
    }

    // Seen controls take the focus as before: Tab goes on to the next seen
    // control, and after a page change from code its controls are reached.
    p.edit->setFocus();
    ASSERT_TRUE(p.edit->hasFocus());
    QTest::keyClick(p.edit, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next);
    inner->SetActivePage(steps[1]);
    targets[5].w->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), targets[5].w);
    p.pc->SetActivePage(p.sheet[1]);
    EXPECT_TRUE(p.sheet[1]->isAncestorOf(QApplication::focusWidget()));
    QAccessible::queryAccessibleInterface(targets[0].w)->actionInterface()->doAction(
        QAccessibleActionInterface::setFocusAction());
    EXPECT_EQ(QApplication::focusWidget(), targets[0].w);
}

} // namespace
