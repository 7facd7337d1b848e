// The settings editor's values: what every request carries, the read-back of
// the instrument's stored settings and the instrument subtype view.
#include "FormMain.h"

#include "ComboBox.h"
#include "Edit.h"
#include "FormatFloat.h"
#include "InstrumentCodes.h"
#include "Label.h"
#include "RadioGroup.h"
#include "SettingsText.h"
#include "SpeedButton.h"

#include <QGroupBox>

void TForm_Main::CollectSettings()
{
    // Text that does not parse falls back to 4 for the low ends and 20 for the high ends.
    FInputLow = TextToNumber(Edit_InputLow->Text()).value_or(4.0);
    FInputHigh = TextToNumber(Edit_InputHigh->Text()).value_or(20.0);
    FOutputLow = TextToNumber(Edit_OutputLow->Text()).value_or(4.0);
    FOutputHigh = TextToNumber(Edit_OutputHigh->Text()).value_or(20.0);
    // Current input: +-25 mA; voltage input, and no type selected: +-125 V.
    const double limit = RadioGroup_BemenetTipusa->ItemIndex() == 0 ? 25.0 : 125.0;
    // Only the input ends are limited; the output ends pass through unchanged. For example, -30
    // with the current type (item 0) becomes -25 under the ±25 limit, while with item 1 or no
    // selection the limit is 125.
    FInputLow = ClampMagnitude(FInputLow, limit);
    FInputHigh = ClampMagnitude(FInputHigh, limit);
    // Reset on every collection, so no output error carries over from an earlier collection.
    FOutputError = 0.0;
}

void TForm_Main::Edit_InputLowExit(TEdit* sender)
{
    // Shared by the low and high input edits, since it works on sender. Unparsable text is shown
    // as 0, and the format pattern is chosen from the value itself.
    const double v = TextToNumber(sender->Text()).value_or(0.0);
    sender->SetText(FormatFloat(InputEditPattern(v), v));
}

void TForm_Main::Edit_OutputLowExit(TEdit* sender)
{
    const double v = TextToNumber(sender->Text()).value_or(0.0);
    sender->SetText(FormatFloat(OutputEditPattern(), v));
}

namespace {
// The unit labels of a scale follow its type group: "mA" for the current
// item, "V" for the voltage item; with no type selected they stay.
void ShowScaleUnit(const TRadioGroup* type, TLabel* lowUnit, TLabel* highUnit)
{
    const int i = type->ItemIndex();
    if (i == 0 || i == 1) {
        const QString unit = i == 0 ? QStringLiteral("mA") : QStringLiteral("V");
        lowUnit->SetCaption(unit);
        highUnit->SetCaption(unit);
    }
}
} // namespace

void TForm_Main::RadioGroup_BemenetTipusaClick()
{
    ShowScaleUnit(RadioGroup_BemenetTipusa, Label_InputLowMertekegyseg, Label_InputHighMertekegyseg);
}

void TForm_Main::RadioGroup_KimenetTipusaClick()
{
    ShowScaleUnit(RadioGroup_KimenetTipusa, Label_OutputLowMertekegyseg, Label_OutputHighMertekegyseg);
}

void TForm_Main::Button_GyariAlapSkalaClick()
{
    // Item 0 is the current type in both groups, so the factory scale is always a current scale.
    RadioGroup_BemenetTipusa->SetItemIndex(0);
    RadioGroup_KimenetTipusa->SetItemIndex(0);
    // Factory scales by subtype; with no known subtype the values stay.
    const char* inputLow = nullptr;
    const char* inputHigh = nullptr;
    // Analog instruments get inputs 0 … 22 and Modbus instruments get -25 … 25; both get outputs 0
    // … 22. Each edit is reformatted through its exit handler.
    if (uTypeOfInstrument == kInstrumentTypeAnalog) {
        inputLow = "0";
        inputHigh = "22";
    } else if (uTypeOfInstrument == kInstrumentTypeModbus) {
        inputLow = "-25";
        inputHigh = "25";
    }
    if (inputLow) {
        Edit_InputLow->SetText(QString::fromLatin1(inputLow));
        Edit_InputLowExit(Edit_InputLow);
        Edit_InputHigh->SetText(QString::fromLatin1(inputHigh));
        Edit_InputLowExit(Edit_InputHigh);
        Edit_OutputLow->SetText(QStringLiteral("0"));
        Edit_OutputLowExit(Edit_OutputLow);
        Edit_OutputHigh->SetText(QStringLiteral("22"));
    }
    // Runs for every type, so with an unknown type the high output edit's existing text is
    // reformatted in place.
    Edit_OutputLowExit(Edit_OutputHigh);
    // The Modbus defaults are set whatever the instrument type is.
    RadioGroup_MODBUSProtocol->SetItemIndex(0);
    RadioGroup_MODBUSParity->SetItemIndex(1);
    ComboBox_MODBUSBaudRate->SetItemIndex(2);
    ComboBox_MODBUSAddress->SetItemIndex(0);
}

void TForm_Main::ApplyInstrumentType()
{
    // Repeated answers with the same type change nothing. The applied type is stored last, after
    // the controls and the label are updated.
    if (uTypeOfInstrument == FAppliedInstrumentType)
        return;
    // An unknown subtype shows neither output and keeps the subtype name.
    const bool analog = uTypeOfInstrument == kInstrumentTypeAnalog;
    const bool modbus = uTypeOfInstrument == kInstrumentTypeModbus;
    GroupBox_AnalogOutputSettings->setVisible(analog);
    GroupBox_AnalogOutput->setVisible(analog);
    GroupBox_MODBUSOutputSettings->setVisible(modbus);
    // FSubtype must be set before ApplyAccessLevel, which puts it into the subtype label's
    // caption.
    if (analog)
        FSubtype = QStringLiteral("QM4870 V");
    else if (modbus)
        FSubtype = QStringLiteral("QM4870 M");
    ApplyAccessLevel();
    FAppliedInstrumentType = uTypeOfInstrument;
}

void TForm_Main::ReadBackSettings()
{
    // Copies the values read from the instrument into the controls. Each number edit is
    // reformatted through its exit handler, and the Modbus fields are used directly as item
    // indices.
    RadioGroup_BemenetTipusa->SetItemIndex(SignalTypeItemIndex(FInputType));
    RadioGroup_KimenetTipusa->SetItemIndex(SignalTypeItemIndex(FOutputType));
    Edit_InputLow->SetText(GeneralNumberText(FInputLowRead));
    Edit_InputLowExit(Edit_InputLow);
    Edit_InputHigh->SetText(GeneralNumberText(FInputHighRead));
    Edit_InputLowExit(Edit_InputHigh);
    Edit_OutputLow->SetText(GeneralNumberText(FOutputLowRead));
    Edit_OutputLowExit(Edit_OutputLow);
    Edit_OutputHigh->SetText(GeneralNumberText(FOutputHighRead));
    Edit_OutputLowExit(Edit_OutputHigh);
    RadioGroup_MODBUSProtocol->SetItemIndex(FModbusProtocol);
    RadioGroup_MODBUSParity->SetItemIndex(FModbusParity);
    ComboBox_MODBUSBaudRate->SetItemIndex(FModbusBaud);
    ComboBox_MODBUSAddress->SetItemIndex(FModbusAddress);
    // The read button is released only after every control has been filled.
    SpeedButton_ReadSettings->SetDown(false);
}
