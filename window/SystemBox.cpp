/*
 * Builds the system box's controls with English captions and keeps them current. The constructor
 * lays out the error code group, six hidden status flags, the firmware, calibration and working
 * time lines, the temperature group and the restart button. ApplyText swaps captions when a
 * language is loaded and keeps the working time's two words. ShowFirmware and ShowAnswer then fill
 * the values from each instrument answer. The working time caption is built from FHoursText and
 * FMinutesText, which stay empty until ApplyText has seen txHours and txMinutes.
 */
#include "SystemBox.h"

#include "AnswerTexts.h"
#include "FormControls.h"
#include "FormatFloat.h"
#include "InstrumentCodes.h"
#include "SpeedButton.h"

#include <QGroupBox>

// Only the outer box, the row tops and the restart button come from layout; every other position
// is a fixed pixel place inside the box or its groups.
TSystemBox::TSystemBox(QWidget* parent, const TSystemBoxLayout& layout)
{
    const QRect& bounds = layout.Box;
    QWidget* box = GroupBox_System =
        MakeGroup(parent, "GroupBox_System", bounds.x(), bounds.y(), bounds.width(), bounds.height(), QString());
    // The box starts hidden; nothing in this constructor shows it.
    GroupBox_System->setVisible(false);

    GroupBox1 = MakeGroup(box, "GroupBox1", 160, 8, 121, 41, QStringLiteral("Error code"));
    Label_ErrorNumber = MakeFixedLabel(GroupBox1, "Label_ErrorNumber", 8, 15, 105, 20, QStringLiteral("0"), taCenter);
    Label_ErrorNumber->SetFont(ArialFont(12, true));

    // Each entry ties a member pointer to its object name and English caption, so one loop builds
    // all six flags; the table's order is their order from top to bottom.
    struct Flag {
        TLabel** label;
        const char* name;
        const char* caption;
    } flags[] = {
        {&Label_EEPROMHiba, "Label_EEPROMHiba", "FRAM error"},
        {&Label_ADError, "Label_ADError", "ADC error"},
        {&Label_ADNincsKalibralva, "Label_ADNincsKalibralva", "Uncalibrated input"},
        {&Label_KimenetNincsKalibralva, "Label_KimenetNincsKalibralva", "Uncalibrated output"},
        {&Label_ADOverflow, "Label_ADOverflow", "Input range error"},
        {&Label_OutputRangeError, "Label_OutputRangeError", "Output range error"},
    };
    // The flags stand right of the link panel, which covers the box down to
    // y = 153; a slightly smaller font lets the longest Hungarian flag fit.
    int top = 52;
    // Each flag is 15 pixels high and top grows by 16, leaving a 1-pixel gap: the tops are 52, 68,
    // 84, 100, 116 and 132, so the last flag ends at y = 147.
    for (const Flag& f : flags) {
        TLabel* l = MakeFixedLabel(box, f.name, 161, top, 126, 15, QString::fromLatin1(f.caption), taCenter);
        l->SetFont(ArialPixels(10));
        l->SetColor(clRed);
        l->SetFontColor(clWhite);
        // A flag stays hidden until ShowAnswer finds its status bit set.
        l->SetVisible(false);
        *f.label = l;
        top += 16;
    }

    // Captions stand at x = 8 and their values at x = 120, on the row tops the layout gives.
    Label7 = MakeLabel(box, "Label7", 8, layout.FirmwareTop, QStringLiteral("Firmware:"));
    Label_FormverVerzio = MakeLabel(box, "Label_FormverVerzio", 120, layout.FirmwareTop, QStringLiteral("????"));
    Label9 = MakeLabel(box, "Label9", 8, layout.CalibrationTop, QStringLiteral("Last calibration:"));
    Label_KalibralasDatuma = MakeLabel(box, "Label_KalibralasDatuma", 120, layout.CalibrationTop, QStringLiteral("?"));
    Label5 = MakeLabel(box, "Label5", 8, layout.WorkingTimeTop, QStringLiteral("Working time:"));
    Label_Uzemorak = MakeLabel(box, "Label_Uzemorak", 120, layout.WorkingTimeTop, QStringLiteral("0"));

    // A width of the box's width minus 16, placed at x = 8, leaves an 8-pixel margin on both
    // sides.
    GroupBox9 = MakeGroup(box, "GroupBox9", 8, layout.TemperatureTop, bounds.width() - 16, 33,
                          QStringLiteral("Temperature"));
    Label_MertHomerseklet = MakeFixedLabel(GroupBox9, "Label_MertHomerseklet", 8, 14, 57, 16, QStringLiteral("--.-"),
                                           taRightJustify);
    Label_MertHomerseklet->SetFont(ArialFont(9, true));
    Label_HomersekletMinFelirat = MakeLabel(GroupBox9, "Label_HomersekletMinFelirat", 88, 15, QStringLiteral("Min:"));
    Label_MertHomersekletMin = MakeFixedLabel(GroupBox9, "Label_MertHomersekletMin", 112, 15, 49, 15,
                                              QStringLiteral("--.-"), taRightJustify);
    Label_HomersekletMaxFelirat = MakeLabel(GroupBox9, "Label_HomersekletMaxFelirat", 176, 15, QStringLiteral("Max:"));
    Label_MertHomersekletMax = MakeFixedLabel(GroupBox9, "Label_MertHomersekletMax", 208, 15, 49, 15,
                                              QStringLiteral("--.-"), taRightJustify);

    const QRect& restart = layout.Restart;
    SpeedButton_Reset = MakeSpeedButton(box, "SpeedButton_Reset", restart.x(), restart.y(), restart.width(),
                                        restart.height(), QStringLiteral("Restart"), 5, true);
    // The one command button: cbRestart is paired with the restart button and handed out through
    // CommandButtons.
    FCommands = {{{cbRestart, SpeedButton_Reset}}};
}

// Every id reaches this method, so any id that is not listed falls to default and changes nothing
// here.
void TSystemBox::ApplyText(TTextId id, const TLanguageTexts& texts)
{
    const QString t = texts.Text(id);
    switch (id) {
    case txErrorCode: GroupBox1->setTitle(t); break;
    case txFRAMError: Label_EEPROMHiba->SetCaption(t); break;
    case txADCError: Label_ADError->SetCaption(t); break;
    case txUncalibratedInput: Label_ADNincsKalibralva->SetCaption(t); break;
    case txUncalibratedOutput: Label_KimenetNincsKalibralva->SetCaption(t); break;
    case txInputRangeError: Label_ADOverflow->SetCaption(t); break;
    case txOutputRangeError: Label_OutputRangeError->SetCaption(t); break;
    case txFirmware: Label7->SetCaption(t); break;
    case txLastCalibration: Label9->SetCaption(t); break;
    case txTemperature: GroupBox9->setTitle(t); break;
    case txWorkingTime: Label5->SetCaption(t); break;
    case txRestart: SpeedButton_Reset->SetCaption(t); break;
    // Used with the next answer.
    case txHours: FHoursText = t; break;
    case txMinutes: FMinutesText = t; break;
    default: break;
    }
}

// The caption is the letter V followed by the firmware date from DateText.
void TSystemBox::ShowFirmware(const TInstrumentAnswer& a)
{
    Label_FormverVerzio->SetCaption(u'V' + DateText(a.FirmwareYear, a.FirmwareMonth, a.FirmwareDay));
}

// Each flag's visibility follows its bit in every answer, so a flag that is set and later cleared
// hides again.
void TSystemBox::ShowAnswer(const TInstrumentAnswer& a)
{
    Label_EEPROMHiba->SetVisible(a.StatusFlags & sfFRAMError);
    Label_ADNincsKalibralva->SetVisible(a.StatusFlags & sfUncalibratedInput);
    Label_KimenetNincsKalibralva->SetVisible(a.StatusFlags & sfUncalibratedOutput);
    Label_ADError->SetVisible(a.StatusFlags & sfADCError);
    Label_ADOverflow->SetVisible(a.StatusFlags & sfInputRangeError);
    Label_OutputRangeError->SetVisible(a.StatusFlags & sfOutputRangeError);

    // Hours use the pattern "0" and minutes "00"; if the split gives 2 hours and 5 minutes, the
    // English caption reads "2 hours  05 minutes.".
    const TWorkingTime wt = SplitWorkingMinutes(a.WorkingMinutes);
    Label_Uzemorak->SetCaption(FormatFloat(QStringLiteral("0"), wt.Hours) + FHoursText +
                               FormatFloat(QStringLiteral("00"), wt.Minutes) + FMinutesText);
    // Without a calibration date the caption falls back to "?", the same text the constructor
    // starts with.
    Label_KalibralasDatuma->SetCaption(HasCalibrationDate(a)
                                           ? DateText(a.CalibrationYear, a.CalibrationMonth, a.CalibrationDay)
                                           : QStringLiteral("?"));
    // Only the current temperature checks for a reading; the minimum and maximum are formatted
    // from the answer whatever they hold.
    Label_MertHomerseklet->SetCaption(HasTemperatureReading(a.Temperature)
                                          ? FormatFloat(QStringLiteral("0.0"), a.Temperature)
                                          : QStringLiteral("--.-"));
    Label_MertHomersekletMin->SetCaption(FormatFloat(QStringLiteral("0.0"), a.TemperatureMin));
    Label_MertHomersekletMax->SetCaption(FormatFloat(QStringLiteral("0.0"), a.TemperatureMax));
    Label_ErrorNumber->SetCaption(DecimalText(a.ErrorNumber));
}
