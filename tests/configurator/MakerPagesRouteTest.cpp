// The maker's pages of the real window, polled by the simulated instrument:
// with normal access no key, wheel or assistive technology reaches them, so
// no request carries their forces or command bits; with maker access the
// same routes switch pages as a click on the tab does.
#include "InstrumentCodes.h"
#include "LinkFixture.h"
#include "UserInput.h"

#include <QApplication>
#include <QTabBar>
#include <functional>

namespace {

class MakerPagesRoutes : public LinkFixture {
protected:
    // English texts, the simulator's port open and answering; the caret in
    // the Settings page's "Initial value" edit.
    void StartPolling(const QStringList& params)
    {
        WriteIni("[Com]\nMBLastUsedPort=" + PortName().toUtf8() + "\n[Language]\nGsSelectedLanguage=english\n");
        Start(params);
        OpenPort();
        AwaitFreshDecode();
        ASSERT_FALSE(form->PageControl1->isHidden());
        ASSERT_EQ(Active(), form->Settings->Sheet());
        TEdit* edit = form->findChild<TEdit*>(QStringLiteral("Edit_InputLow"));
        ASSERT_NE(edit, nullptr);
        Click(edit);
        ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }, 5000));
    }
    TTabSheet* Active() const { return form->PageControl1->ActivePage(); }
    QTabBar* Bar() const { return form->PageControl1->tabBar(); }
    static QWidget* Focus() { return QApplication::focusWidget(); }
    void FocusBar()
    {
        Bar()->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return Bar()->hasFocus(); }, 5000));
    }
    TInstrumentRequest Next()
    {
        AwaitFreshDecode();
        return LastRequest();
    }
    // The maker pages' share of a request: PWM force, direct control, the
    // measuring chain's forces and the command bits.
    static std::tuple<int, int, int, int, int, int> MakerShare(const TInstrumentRequest& r)
    {
        return {r.PWMForce, r.DirectControl, r.GainForce, r.DividerForce, r.RangeForce, r.CommandBits};
    }
};

// Normal access: the tab row shows "Settings" only. However often a user
// takes a route, the Settings page stays active and no request from then on
// carries a force or a command bit.
TEST_F(MakerPagesRoutes, NormalAccessReachesNoMakerPage)
{
    StartPolling({});
    struct Route {
        const char* name;
        std::function<void()> act;
    };
    const Route routes[] = {
        {"Ctrl+Tab", [&] { QTest::keyClick(Focus(), Qt::Key_Tab, Qt::ControlModifier); }},
        {"Ctrl+Shift+Tab",
         [&] { QTest::keyClick(Focus(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier); }},
        {"Ctrl+PageDown", [&] { QTest::keyClick(Focus(), Qt::Key_PageDown, Qt::ControlModifier); }},
        {"Ctrl+PageUp", [&] { QTest::keyClick(Focus(), Qt::Key_PageUp, Qt::ControlModifier); }},
        {"wheel over the tab row", [&] { TurnWheel(Bar(), -1); }},
        {"Right and the wheel on the focused tab row",
         [&] {
             FocusBar();
             QTest::keyClick(Bar(), Qt::Key_Right);
             TurnWheel(Bar(), -1);
         }},
        {"every accessible action on every tab",
         [&] {
             QAccessibleInterface* row = QAccessible::queryAccessibleInterface(Bar());
             for (int i = 0; i < row->childCount(); ++i)
                 RunEveryAccessibleAction(row->child(i));
         }},
    };
    const std::size_t from = sim().RequestCount();
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        for (int i = 0; i < 4; ++i)
            route.act();
        EXPECT_EQ(Active(), form->Settings->Sheet());
        EXPECT_EQ(MakerShare(Next()), std::make_tuple(0, 0, 0, 0, 0, 0));
    }
    for (std::size_t i = from; i < sim().RequestCount(); ++i)
        ASSERT_EQ(MakerShare(RequestAt(i)), std::make_tuple(0, 0, 0, 0, 0, 0)) << "request " << i;

    // An assistive technology sees one tab it can press: Settings.
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(Bar());
    ASSERT_EQ(row->childCount(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(row->child(i)->text(QAccessible::Name).toStdString());
        EXPECT_EQ(row->child(i)->state().invisible, i != 0);
        EXPECT_EQ(AccessibleActions(row->child(i)).isEmpty(), i != 0);
    }
}

// Normal access: an assistive technology that runs every action of every
// control on the maker pages (its focus action too), sets every value it may
// set there and then works the keys on whatever has the focus sends no force
// and no command: those controls cannot be seen, so they neither take the
// focus nor can be operated.
TEST_F(MakerPagesRoutes, NormalAccessOperatesNoControlOnAMakerPage)
{
    StartPolling({});
    const std::size_t from = sim().RequestCount();
    const std::initializer_list<TTabSheet*> makerPages = {form->InputCalibration->Sheet(),
                                                          form->OutputCalibration->Sheet(),
                                                          form->OutputCheck->Sheet(), form->Test->Sheet()};
    for (TTabSheet* page : makerPages) {
        for (QWidget* control : page->findChildren<QWidget*>()) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
            if (!iface)
                continue;
            SCOPED_TRACE(control->objectName().toStdString());
            EXPECT_TRUE(iface->state().invisible);
            RunEveryAccessibleAction(iface);
            if (QAccessibleValueInterface* value = iface->valueInterface())
                value->setCurrentValue(value->maximumValue());
            for (TTabSheet* other : makerPages)
                EXPECT_FALSE(other->isAncestorOf(Focus())) << Focus()->objectName().toStdString();
            PressEveryValueKey(Focus());
        }
    }
    EXPECT_EQ(Active(), form->Settings->Sheet());
    AwaitFreshDecode();
    for (std::size_t i = from; i < sim().RequestCount(); ++i)
        ASSERT_EQ(MakerShare(RequestAt(i)), std::make_tuple(0, 0, 0, 0, 0, 0)) << "request " << i;
}

// The Settings page is shown, but the MODBUS output's box on it is hidden
// while the instrument reports the analog output: an assistive technology's
// focus action on its controls leaves the focus where it was, and the keys
// change none of its choices.
TEST_F(MakerPagesRoutes, HiddenControlsOnTheShownPageTakeNoFocus)
{
    StartPolling({});
    QWidget* box = form->findChild<QWidget*>(QStringLiteral("GroupBox_MODBUSOutputSettings"));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isHidden());
    QWidget* caret = Focus();
    const auto choices = [&] {
        QList<int> indexes;
        for (TRadioGroup* g : box->findChildren<TRadioGroup*>())
            indexes << g->ItemIndex();
        for (TComboBox* c : box->findChildren<TComboBox*>())
            indexes << c->ItemIndex();
        return indexes;
    };
    const QList<int> before = choices();
    ASSERT_EQ(before.size(), 4);
    for (QWidget* control : box->findChildren<QWidget*>()) {
        SCOPED_TRACE(control->objectName().toStdString());
        RunEveryAccessibleAction(QAccessible::queryAccessibleInterface(control));
        EXPECT_EQ(Focus(), caret);
        PressEveryValueKey(Focus());
    }
    EXPECT_EQ(choices(), before);
}

// Maker access, on the output calibration wizard: the steps that are not
// shown take no focus from an assistive technology, while a seen control of
// the page takes it as before.
TEST_F(MakerPagesRoutes, MakerAccessFocusesNoWizardStepThatIsNotShown)
{
    StartPolling({"/kelnor"});
    QTest::keyClick(Focus(), Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClick(Focus(), Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(Active(), form->OutputCalibration->Sheet());
    auto* steps = form->findChild<TPageControl*>(QStringLiteral("PageControl4"));
    ASSERT_NE(steps, nullptr);
    TTabSheet* shown = steps->ActivePage();
    QWidget* before = Focus();
    int tried = 0;
    for (int i = 0; i < steps->PageCount(); ++i) {
        if (steps->Page(i) == shown)
            continue;
        for (QWidget* control : steps->Page(i)->findChildren<QWidget*>()) {
            SCOPED_TRACE(control->objectName().toStdString());
            RunEveryAccessibleAction(QAccessible::queryAccessibleInterface(control));
            EXPECT_EQ(Focus(), before);
            ++tried;
        }
    }
    EXPECT_GT(tried, 0);
    EXPECT_EQ(steps->ActivePage(), shown);

    QWidget* focusable = nullptr;
    for (QWidget* control : form->OutputCalibration->Sheet()->findChildren<QWidget*>())
        if (control->isVisible() && AccessibleActions(QAccessible::queryAccessibleInterface(control))
                .contains(QAccessibleActionInterface::setFocusAction()) &&
            control != before)
            focusable = control;
    ASSERT_NE(focusable, nullptr);
    QAccessible::queryAccessibleInterface(focusable)->actionInterface()->doAction(
        QAccessibleActionInterface::setFocusAction());
    EXPECT_EQ(Focus(), focusable);
}

// Maker access: Ctrl+Tab, Ctrl+Shift+Tab and the wheel over the focused
// tab row go through the pages in tab order and run the page handler as a
// click does: the input wizard starts with PWM force 1, the output check
// drives its direct control, and the way back to Settings sends the restart.
TEST_F(MakerPagesRoutes, MakerAccessSwitchesPagesAsAClickDoes)
{
    StartPolling({"/kelnor"});
    TLabel* wizardTitle = form->findChild<TLabel*>(QStringLiteral("Label_InputCalibration1"));
    ASSERT_NE(wizardTitle, nullptr);
    ASSERT_EQ(wizardTitle->Caption(), "---");

    QTest::keyClick(Focus(), Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(Active(), form->InputCalibration->Sheet());
    EXPECT_NE(wizardTitle->Caption(), "---"); // the wizard's first step
    EXPECT_EQ(Next().PWMForce, 1);

    QTest::keyClick(Focus(), Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(Active(), form->OutputCalibration->Sheet());
    EXPECT_EQ(Next().PWMForce, 1);

    FocusBar();
    TurnWheel(Bar(), -1);
    ASSERT_EQ(Active(), form->OutputCheck->Sheet());
    TInstrumentRequest r = Next();
    EXPECT_EQ(std::tuple(r.PWMForce, r.DirectControl), std::tuple(0, 255));

    TurnWheel(Bar(), 1); // back up
    ASSERT_EQ(Active(), form->OutputCalibration->Sheet());
    EXPECT_EQ(Next().PWMForce, 1);

    // Ctrl+Shift+Tab from the tab row, round past the first tab and back.
    sim().SetAcknowledgeCommands(false);
    QTest::keyClick(Focus(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(Active(), form->InputCalibration->Sheet());
    QTest::keyClick(Focus(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(Active(), form->Settings->Sheet());
    r = Next();
    EXPECT_EQ(std::tuple(r.PWMForce, r.DirectControl), std::tuple(0, 0));
    EXPECT_EQ(r.CommandBits & cbRestart, cbRestart);
    QTest::keyClick(Focus(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Active(), form->Test->Sheet());
}

} // namespace
