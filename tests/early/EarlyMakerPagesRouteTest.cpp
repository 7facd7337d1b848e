// The earlier window shares the page control: with normal access Ctrl+Tab
// and the wheel leave it on the Settings page and its requests without the
// maker pages' forces.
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
    AwaitFreshDecode();
    for (std::size_t i = from; i < sim().RequestCount(); ++i) {
        const TInstrumentRequest r = RequestAt(i);
        EXPECT_EQ(std::tuple(r.PWMForce, r.DirectControl, r.GainForce, r.DividerForce, r.RangeForce, r.CommandBits),
                  std::tuple(0, 0, 0, 0, 0, 0))
            << "request " << i;
    }
}

} // namespace
