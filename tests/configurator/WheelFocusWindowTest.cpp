// The wheel in the real window goes to the focused control only: over the
// unfocused PWM track bar of the output calibration wizard or the link
// panel's baud box it changes nothing, so the displays and the requests
// keep agreeing.
#include "LinkFixture.h"
#include "UserInput.h"

#include <QTabBar>

namespace {

class WheelFocusWindow : public LinkFixture {
protected:
    template <class T>
    T* Named(const char* name) const
    {
        T* w = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    TButton* Captioned(const char* caption) const
    {
        for (TButton* b : form->findChildren<TButton*>())
            if (b->Caption() == QLatin1String(caption))
                return b;
        ADD_FAILURE() << caption;
        return nullptr;
    }
};

TEST_F(WheelFocusWindow, UnfocusedTrackBarAndBaudBoxIgnoreTheWheel)
{
    WriteIni("[Com]\nMBLastUsedPort=" + PortName().toUtf8() + "\n[Language]\nGsSelectedLanguage=english\n");
    Start({"/kelnor"});
    OpenPort();
    AwaitFreshDecode();
    ClickTab(form->OutputCalibration->Sheet());
    Click(Captioned("0"));
    Click(Captioned("+1000"));
    TTrackBar* bar = Named<TTrackBar>("TrackBar_PWM");
    TLabel* value = Named<TLabel>("Label_BeallitottPWM");
    ASSERT_TRUE(bar && value);
    ASSERT_FALSE(bar->Focused());
    const int position = bar->Position();
    ASSERT_EQ(value->Caption(), "01 000");

    const TMBBaud baud = form->MB1->MBBaud();
    const int baudIndex = form->MB1->BaudCombo()->ItemIndex();
    for (int notches : {3, -3, -1}) {
        TurnWheel(bar, notches);
        TurnWheel(form->MB1->BaudCombo(), notches);
    }
    EXPECT_EQ(bar->Position(), position);
    EXPECT_EQ(value->Caption(), "01 000");
    EXPECT_EQ(form->MB1->BaudCombo()->ItemIndex(), baudIndex);
    EXPECT_EQ(form->MB1->MBBaud(), baud);
    AwaitFreshDecode();
    EXPECT_EQ(LastRequest().PWMForce, 1000);

    // Focused, the bar follows the wheel and the value follows the bar.
    bar->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->Focused(); }, 5000));
    TurnWheel(bar, 1);
    EXPECT_NE(bar->Position(), position);
    EXPECT_NE(value->Caption(), "01 000");
}

} // namespace
