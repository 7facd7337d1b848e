// The earlier window, normal access: a control of the Settings page has the
// focus when the instrument stops answering. The instrument's input set to
// voltage, so that the factory defaults would change it.
#include "EarlyWindowFixture.h"
#include "FocusWhenLinkFails.h"
#include "InstrumentCodes.h"

namespace {

class EarlyFocusWhenLinkFails : public FocusWhenLinkFails<EarlyLinkFixture> {};

TEST_F(EarlyFocusWhenLinkFails, NoKeyReachesTheHiddenSettingsPage)
{
    TInstrumentAnswer reported = qm4870sim::DefaultAnswer();
    reported.InputType = kSignalTypeVoltage;
    reported.InputInitial = 0.0f;
    reported.InputEnd = 10.0f;
    StartPolling(reported);
    TSettingsPage& s = *form->Settings;
    const Case cases[] = {
        {"the first Input edit", [&] { return s.Edit_InputLow; }, Qt::Key_7},
        {"View the factory defaults", [&] { return s.Button_GyariAlapSkala; }, Qt::Key_Space},
        {"the input type's checked item",
         [&] { return s.RadioGroup_BemenetTipusa->Button(s.RadioGroup_BemenetTipusa->ItemIndex()); }, Qt::Key_Down},
    };
    for (const Case& c : cases)
        Run(c);
}

} // namespace
