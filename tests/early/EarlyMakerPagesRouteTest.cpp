// The earlier window shares the page control and the wizards: with normal
// access Ctrl+Tab, the wheel and a screen reader's focus action on the maker
// pages' controls leave it on the Settings page and its requests without the
// maker pages' forces; screen readers name the wizards' arrow buttons as the
// maker pages' texts do, the same in both languages.
#include "EarlyWindowFixture.h"
#include "UserInput.h"

#include <QApplication>
#include <QTabBar>

namespace {

class EarlyMakerPagesRoutes : public EarlyLinkFixture {};

TEST_F(EarlyMakerPagesRoutes, NormalAccessReachesNoMakerPage)
{
    WriteIni("[Language]\nGsSelectedLanguage=english\n[Com]\nMBLastUsedPort=" + PortName().toUtf8() + "\n");
    Start();
    OpenPort();
    AwaitFreshDecode();
    ASSERT_FALSE(form->PageControl1->isHidden());
    TEdit* edit = form->findChild<TEdit*>(QStringLiteral("Edit_InputLow"));
    ASSERT_NE(edit, nullptr);
    Click(edit);
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }, 5000));

    const std::size_t from = sim().RequestCount();
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        TurnWheel(form->PageControl1->tabBar(), -1);
    }
    EXPECT_EQ(form->PageControl1->ActivePage(), form->Settings->Sheet());
    // An assistive technology's focus action on a maker page's control
    // leaves the caret in the edit, where the keys change no force.
    for (TTabSheet* page : {form->InputCalibration->Sheet(), form->OutputCalibration->Sheet(),
                            form->OutputCheck->Sheet(), form->Test->Sheet()})
        for (QWidget* control : page->findChildren<QWidget*>()) {
            SCOPED_TRACE(control->objectName().toStdString());
            RunEveryAccessibleAction(QAccessible::queryAccessibleInterface(control));
            EXPECT_EQ(QApplication::focusWidget(), edit);
            PressEveryValueKey(QApplication::focusWidget());
        }
    AwaitFreshDecode();
    for (std::size_t i = from; i < sim().RequestCount(); ++i) {
        const TInstrumentRequest r = RequestAt(i);
        EXPECT_EQ(std::tuple(r.PWMForce, r.DirectControl, r.GainForce, r.DividerForce, r.RangeForce, r.CommandBits),
                  std::tuple(0, 0, 0, 0, 0, 0))
            << "request " << i;
    }
}

// Without a language in the settings file the window speaks Hungarian; the
// wizards' arrows keep the names that the maker pages' instructions use.
TEST_F(EarlyMakerPagesRoutes, WizardArrowsKeepTheirNamesInHungarian)
{
    Start({"/kelnor"});
    const auto name = [&](const char* button) {
        QWidget* w = form->findChild<QWidget*>(QString::fromLatin1(button));
        QAccessibleInterface* iface = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
        return iface ? iface->text(QAccessible::Name) : QString();
    };
    ASSERT_EQ(form->SelectedLanguage(), "magyar");
    EXPECT_EQ(name("SpeedButton_OutputCalibrationBack"), "Back");
    EXPECT_EQ(name("SpeedButton_OutputCalibrationNext"), "Next");
    EXPECT_EQ(name("SpeedButton_InputCalibrationNext"), "Next");
}

} // namespace
