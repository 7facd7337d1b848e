// The current window, normal access: a control of the Settings page has the
// focus when the instrument stops answering. An instrument of the MODBUS
// subtype, so that the page shows a combo box too; its input set to voltage,
// so that the factory defaults would change it.
#include "FocusWhenLinkFails.h"
#include "InstrumentCodes.h"
#include "LinkFixture.h"

#include <QApplication>

namespace {

class CurrentFocusWhenLinkFails : public FocusWhenLinkFails<LinkFixture> {};

TEST_F(CurrentFocusWhenLinkFails, NoKeyReachesTheHiddenSettingsPage)
{
    TInstrumentAnswer reported = qm4870sim::DefaultAnswer();
    reported.uTypeOfInstrument = kInstrumentTypeModbus;
    reported.InputType = kSignalTypeVoltage;
    reported.InputInitial = 0.0f;
    reported.InputEnd = 10.0f;
    StartPolling(reported);
    TSettingsPage& s = *form->Settings;
    ASSERT_FALSE(s.ComboBox_MODBUSBaudRate->isHidden());
    const Case cases[] = {
        {"the first Input edit", [&] { return s.Edit_InputLow; }, Qt::Key_7},
        {"View the factory defaults", [&] { return s.Button_GyariAlapSkala; }, Qt::Key_Space},
        {"the input type's checked item",
         [&] { return s.RadioGroup_BemenetTipusa->Button(s.RadioGroup_BemenetTipusa->ItemIndex()); }, Qt::Key_Down},
        // A click would open its list: the user tabs there from an edit.
        {"the MODBUS baud rate", [&] { return s.ComboBox_MODBUSBaudRate; }, Qt::Key_Down,
         [&] {
             QTest::mouseClick(s.Edit_InputLow, Qt::LeftButton);
             for (int i = 0; i < 40 && !s.ComboBox_MODBUSBaudRate->hasFocus(); ++i)
                 QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
         }},
    };
    for (const Case& c : cases)
        Run(c);
}

} // namespace
