// The Settings page's read-back with any answer: the read button is pressed
// as a user does, then an answer as in window_answer comes in, and the page
// loads the settings it reports into the editor. What must hold:
//   - the answer is taken once, and the read releases the read button;
//   - every number editor shows a text that converts (an output value to one
//     a single holds), to a value that leaving the editor keeps;
//   - a number read that is finite stands in its editor within half a step
//     of the last digit shown; one that is not ("NAN", "INF") shows as 0;
//   - a type, protocol, parity, rate or address the answer reports selects
//     that item where the control has it, and no control's selection lies
//     past its items;
//   - nothing is read past a table (sanitizers and bounds checks).
#include "FuzzTargets.h"
#include "FuzzWindows.h"

#include "ComboBox.h"
#include "Edit.h"
#include "FormMain.h"
#include "FormatFloat.h"
#include "InstrumentRecords.h"
#include "RadioGroup.h"
#include "SettingsText.h"
#include "SpeedButton.h"
#include "mb_test_access.h"

#include <QPointer>
#include <cmath>
#include <optional>

namespace qmfuzz {

namespace {

template <class Control>
Control* Find(TForm_Main& form, const char* name)
{
    Control* c = form.findChild<Control*>(QString::fromLatin1(name));
    FUZZ_CHECK(c, name);
    return c;
}

// Half a step of the last digit the text shows.
double HalfStep(const QString& text)
{
    const qsizetype point = text.indexOf(DecimalSeparator());
    const int decimals = point < 0 ? 0 : int(text.size() - point - 1);
    return 0.5 * std::pow(10.0, -decimals);
}

// An editor after the read-back of `read`. `convert` is the editor's own
// conversion, `pattern` the pattern it writes a value with when left.
template <class Convert, class Pattern>
void CheckEditor(const TEdit* edit, float read, Convert&& convert, Pattern&& pattern)
{
    const QString text = edit->Text();
    const std::optional<double> value = convert(text);
    FUZZ_CHECK(value.has_value() && std::isfinite(*value), "an editor shows a text that does not convert");
    // The pattern follows the value's magnitude: a value rounded onto a
    // boundary shows one digit more when the editor is left, but the same value.
    const std::optional<double> again = convert(FormatFloat(pattern(*value), *value));
    FUZZ_CHECK(again == value, "leaving an editor changes the value read");
    if (std::isfinite(read)) {
        const double error = std::fabs(*value - double(read));
        FUZZ_CHECK(error <= HalfStep(text) * (1 + 1e-9) + std::fabs(double(read)) * 1e-14,
                   "an editor shows another number than the one read");
    } else {
        FUZZ_CHECK(*value == 0, "a number read that is not finite does not show as 0");
    }
}

template <class Control>
void CheckSelection(const Control* control, int reported)
{
    const int index = control->ItemIndex();
    FUZZ_CHECK(index >= -1 && index < control->Count(), "a selection lies past the control's items");
    if (reported >= 0 && reported < control->Count())
        FUZZ_CHECK(index == reported, "a reported item is not selected");
}

// The page's controls, looked up by name once per window.
struct Controls {
    explicit Controls(TForm_Main& form)
        : window(&form), read(Find<TSpeedButton>(form, "SpeedButton_ReadSettings")),
          inputLow(Find<TEdit>(form, "Edit_InputLow")), inputHigh(Find<TEdit>(form, "Edit_InputHigh")),
          outputLow(Find<TEdit>(form, "Edit_OutputLow")), outputHigh(Find<TEdit>(form, "Edit_OutputHigh")),
          inputType(Find<TRadioGroup>(form, "RadioGroup_BemenetTipusa")),
          outputType(Find<TRadioGroup>(form, "RadioGroup_KimenetTipusa")),
          protocol(Find<TRadioGroup>(form, "RadioGroup_MODBUSProtocol")),
          parity(Find<TRadioGroup>(form, "RadioGroup_MODBUSParity")),
          baud(Find<TComboBox>(form, "ComboBox_MODBUSBaudRate")),
          address(Find<TComboBox>(form, "ComboBox_MODBUSAddress"))
    {
    }
    // Null once that window is gone, so a new window at the same address
    // is not taken for it.
    QPointer<const TForm_Main> window;
    TSpeedButton* read;
    TEdit *inputLow, *inputHigh, *outputLow, *outputHigh;
    TRadioGroup *inputType, *outputType, *protocol, *parity;
    TComboBox *baud, *address;
};

} // namespace

int settings_readback(const uint8_t* data, size_t size)
{
    // A frame carries at most the transmit block's data bytes.
    if (size > TMB::kMaxDataPosition)
        return 0;
    // The firmware is one the window supports: the read-back is what this
    // target is about (window_answer decodes refusals).
    const std::vector<uint8_t> answer = WithSupportedFirmware(data, size);
    TForm_Main& form = CurrentWindow();
    static std::optional<Controls> controls;
    if (!controls || controls->window.data() != &form)
        controls.emplace(form);
    TSpeedButton* read = controls->read;
    if (!read->Down())
        read->Click();
    FUZZ_CHECK(read->Down(), "the read button does not stay down");

    FUZZ_CHECK(FeedAnswer<TMBTestAccess>(form, answer.data(), answer.size()) == 1, "the answer was not taken once");
    FUZZ_CHECK(!read->Down(), "the read did not release the read button");

    const TInstrumentAnswer a = InstrumentAnswerFromBytes(answer);
    const auto input = [](double v) { return InputEditPattern(v); };
    const auto output = [](double) { return OutputEditPattern(); };
    CheckEditor(controls->inputLow, a.InputInitial, TextToNumber, input);
    CheckEditor(controls->inputHigh, a.InputEnd, TextToNumber, input);
    CheckEditor(controls->outputLow, a.OutputInitial, TextToSingle, output);
    CheckEditor(controls->outputHigh, a.OutputEnd, TextToSingle, output);

    CheckSelection(controls->inputType, -1);
    CheckSelection(controls->outputType, -1);
    CheckSelection(controls->protocol, a.ModbusProtocol);
    CheckSelection(controls->parity, a.ModbusParity);
    CheckSelection(controls->baud, a.ModbusBaud);
    CheckSelection(controls->address, a.ModbusAddress);
    return 0;
}

} // namespace qmfuzz
