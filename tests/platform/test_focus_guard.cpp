// The keyboard focus leaves a control that stops being seen while it has
// it: hidden (itself, its box, the page control around it), on a page that
// is no longer shown, or disabled. The focus goes on to a seen control where
// the window has one that Tab stops at, else the window keeps no focused
// control; either way a key typed then works no unseen control.
#include "Button.h"
#include "ComboBox.h"
#include "Edit.h"
#include "GroupBox.h"
#include "ListBox.h"
#include "PageControl.h"
#include "RadioGroup.h"
#include "SpeedButton.h"
#include "TrackBar.h"

#include <QApplication>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A control as made for a case: what takes the focus, and the value that a
// key would change, as text.
struct Made {
    QWidget* focus;
    std::function<QString()> value;
};

struct Kind {
    const char* name;
    Qt::Key key; // the key that works the control
    std::function<Made(QWidget* box)> make;
};

const Kind kKinds[] = {
    {"edit", Qt::Key_7,
     [](QWidget* box) {
         auto* e = new TEdit(box);
         e->SetText(QStringLiteral("4.000"));
         return Made{e, [e] { return e->Text(); }};
     }},
    {"button", Qt::Key_Space,
     [](QWidget* box) {
         auto* b = new TButton(box);
         auto clicks = std::make_shared<int>(0);
         b->OnClick = [clicks] { ++*clicks; };
         return Made{b, [clicks] { return QString::number(*clicks); }};
     }},
    {"speed button that Tab stops at", Qt::Key_Space,
     [](QWidget* box) {
         auto* b = new TSpeedButton(box);
         b->SetGroupIndex(1);
         b->SetAllowAllUp(true);
         b->SetTabStop(true);
         return Made{b, [b] { return QString::number(b->Down()); }};
     }},
    {"radio group", Qt::Key_Down,
     [](QWidget* box) {
         auto* g = new TRadioGroup(box);
         g->setGeometry(0, 0, 150, 80);
         g->SetItems({QStringLiteral("Current"), QStringLiteral("Voltage"), QStringLiteral("Off")});
         g->SetItemIndex(0);
         return Made{g->Button(0), [g] { return QString::number(g->ItemIndex()); }};
     }},
    {"combo box", Qt::Key_Down,
     [](QWidget* box) {
         auto* c = new TComboBox(box);
         c->addItems({QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("38400")});
         c->SetItemIndex(0);
         return Made{c, [c] { return QString::number(c->ItemIndex()); }};
     }},
    {"track bar", Qt::Key_PageUp,
     [](QWidget* box) {
         auto* t = new TTrackBar(box);
         t->SetRange(0, 100);
         return Made{t, [t] { return QString::number(t->Position()); }};
     }},
    {"list box", Qt::Key_Down,
     [](QWidget* box) {
         auto* l = new TListBox(box);
         l->SetItems({QStringLiteral("Low1 = 0"), QStringLiteral("Low2 = 0")});
         l->SetItemIndex(0);
         return Made{l, [l] { return QString::number(l->ItemIndex()); }};
     }},
};

// What stands beside the page control: a seen edit; only a disabled
// button; or only a seen speed button that Tab stops at, which Space would
// press.
enum class Beside { SeenEdit, NothingSeen, SpeedButton };

// A window with a wizard-like page control (no tab row) whose first page
// holds a box with the control; the second page is empty.
struct Scene {
    QWidget window;
    TPageControl* pc;
    TTabSheet* page;
    TTabSheet* otherPage;
    QWidget* box;
    Made control;
    QWidget* beside;

    Scene(const Kind& kind, Beside what)
    {
        window.resize(420, 300);
        pc = new TPageControl(&window);
        pc->setGeometry(10, 40, 400, 250);
        page = new TTabSheet(pc);
        otherPage = new TTabSheet(pc);
        pc->SetTabsShown(false);
        box = new TGroupBox(QStringLiteral("Box"), page);
        box->setGeometry(10, 10, 300, 200);
        control = kind.make(box);
        control.focus->move(20, 20);
        switch (what) {
        case Beside::SeenEdit:
            beside = new TEdit(&window);
            break;
        case Beside::NothingSeen:
            beside = new TButton(&window);
            beside->setEnabled(false);
            break;
        case Beside::SpeedButton: {
            auto* b = new TSpeedButton(&window);
            b->SetGroupIndex(2);
            b->SetAllowAllUp(true);
            b->SetTabStop(true);
            beside = b;
            break;
        }
        }
        beside->setGeometry(10, 10, 80, 20);
    }
};

struct Change {
    const char* name;
    std::function<void(Scene&)> act;
};

const Change kChanges[] = {
    {"the page control hidden", [](Scene& s) { s.pc->hide(); }},
    {"the box around the control hidden", [](Scene& s) { s.box->hide(); }},
    {"the control hidden", [](Scene& s) { s.control.focus->hide(); }},
    {"another page made active", [](Scene& s) { s.pc->SetActivePage(s.otherPage); }},
    {"the box disabled", [](Scene& s) { s.box->setEnabled(false); }},
};

bool Seen(const QWidget* w) { return w->isVisible() && w->isEnabled(); }

TEST(FocusGuard, AControlThatStopsBeingSeenLosesTheFocusAndTheKeys)
{
    for (const Kind& kind : kKinds)
        for (const Change& change : kChanges)
            for (const Beside what : {Beside::NothingSeen, Beside::SeenEdit, Beside::SpeedButton}) {
                static const char* const kBeside[] = {", a seen edit beside", ", nothing seen beside",
                                                      ", a speed button beside"};
                SCOPED_TRACE(::testing::Message() << kind.name << ", " << change.name << kBeside[int(what)]);
                Scene s(kind, what);
                s.window.show();
                s.window.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&s.window, 5000));
                s.control.focus->setFocus();
                ASSERT_TRUE(QTest::qWaitFor([&] { return s.control.focus->hasFocus(); }, 5000));
                const QString before = s.control.value();

                change.act(s);
                QWidget* focused = QApplication::focusWidget();
                EXPECT_TRUE(!focused || Seen(focused)) << focused->metaObject()->className();
                // The window's own choice, where its keys go.
                QWidget* windowFocus = s.window.focusWidget();
                EXPECT_TRUE(!windowFocus || Seen(windowFocus)) << windowFocus->metaObject()->className();
                if (what == Beside::SeenEdit) {
                    EXPECT_NE(focused, nullptr);
                }
                // The user did not choose the speed button: a key meant for
                // the control does not press it.
                if (what == Beside::SpeedButton) {
                    EXPECT_NE(focused, s.beside);
                }
                QTest::keyClick(s.window.windowHandle(), kind.key);
                QTest::keyClick(s.window.windowHandle(), Qt::Key_Space);
                EXPECT_EQ(s.control.value(), before);
                if (what == Beside::SpeedButton) {
                    EXPECT_FALSE(static_cast<TSpeedButton*>(s.beside)->Down());
                }
            }
}

// Tab goes from an edit into a page control without a tab row, on to the
// controls of its shown page only, and out again; Shift+Tab the other way
// round. Shown again, the tab row is a stop of its own.
TEST(FocusGuard, TabPassesAPageControlWithoutATabRow)
{
    QWidget window;
    window.resize(420, 300);
    auto* before = new TEdit(&window);
    before->setGeometry(10, 10, 80, 20);
    auto* pc = new TPageControl(&window);
    pc->setGeometry(10, 40, 400, 200);
    TTabSheet* shown = new TTabSheet(pc);
    TTabSheet* notShown = new TTabSheet(pc);
    auto* onShown = new TEdit(shown);
    auto* onNotShown = new TEdit(notShown);
    pc->SetTabsShown(false);
    auto* after = new TEdit(&window);
    after->setGeometry(10, 250, 80, 20);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 5000));
    before->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return before->hasFocus(); }, 5000));

    const auto trail = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QList<QWidget*> stops;
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(window.windowHandle(), key, modifiers);
            stops << QApplication::focusWidget();
        }
        return stops;
    };
    EXPECT_EQ(trail(Qt::Key_Tab, Qt::NoModifier), (QList<QWidget*>{onShown, after, before}));
    EXPECT_EQ(trail(Qt::Key_Backtab, Qt::ShiftModifier), (QList<QWidget*>{after, onShown, before}));
    EXPECT_FALSE(onNotShown->hasFocus());

    pc->SetTabsShown(true);
    EXPECT_EQ(trail(Qt::Key_Tab, Qt::NoModifier), (QList<QWidget*>{pc->tabBar(), onShown, after}));
}

} // namespace
