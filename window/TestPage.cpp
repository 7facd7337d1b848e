/*
 * Builds the Test page and links its controls to the poll. The constructor lays out four force
 * radio groups, two per-channel min-max boxes with bars, the maker data lines and two maker
 * command buttons. PutRequestFields encodes the selected forces into each request, and ShowRequest
 * shows the request's direct control value. ShowAnswer stores both averaged readings, runs one
 * statistics step per channel and fills the remaining displays. The per-channel minimum, maximum
 * and previous reading persist from answer to answer; the two clear buttons reset the minimum and
 * maximum to the latest reading.
 */
#include "TestPage.h"

#include "Accessible.h"
#include "AnswerTexts.h"
#include "Button.h"
#include "FormControls.h"
#include "FormatFloat.h"
#include "InstrumentCodes.h"
#include "PageControl.h"
#include "RadioGroup.h"
#include "SpeedButton.h"

#include <QGroupBox>
#include <cstdlib>
#include <iterator>
#include <span>

// subtypeLine decides whether the last maker data row is built, and makeBar creates every bar on
// the page.
TTestPage::TTestPage(TPageControl* pages, const TTestPageLayout& layout, bool subtypeLine, TBarMaker makeBar)
{
    TabSheet_Test = MakeSheet(pages, "TabSheet_Test", QStringLiteral("Test Page"));
    QWidget* page = TabSheet_Test;
    // Every force group starts on item 0, the same item ResetForces returns it to;
    // PutRequestFields encodes the selected item indexes as they are.
    RadioGroup_GainForce = MakeRadioGroup(
        page, "RadioGroup_GainForce", 16, 24, 81, 161, QStringLiteral("Gain Force"),
        {QStringLiteral("Force Off"), QStringLiteral("Au = 1"), QStringLiteral("Au = 2"), QStringLiteral("Au = 4"),
         QStringLiteral("Au = 8"), QStringLiteral("Au = 16"), QStringLiteral("Au = 32")},
        0);
    RadioGroup_GainForceCH = MakeRadioGroup(page, "RadioGroup_GainForceCH", 104, 24, 89, 161,
                                            QStringLiteral("Channel Force"), {QStringLiteral("CH0"), QStringLiteral("CH1")}, 0);
    RadioGroup_DividerForce = MakeRadioGroup(page, "RadioGroup_DividerForce", 16, 192, 129, 89,
                                             QStringLiteral("CH1 Divider Force"),
                                             {QStringLiteral("Force Off"), QStringLiteral("Minimum Division"),
                                              QStringLiteral("Medium Division"), QStringLiteral("Maximum Division")},
                                             0);
    RadioGroup_MereshatarForce = MakeRadioGroup(
        page, "RadioGroup_MereshatarForce", 280, 24, 81, 241, QStringLiteral("Range Force"),
        {QStringLiteral("Force Off"), QStringLiteral("150 mV"), QStringLiteral("450 mV"), QStringLiteral("2,3 V"),
         QStringLiteral("10 V"), QStringLiteral("40 V"), QStringLiteral("100 V"), QStringLiteral("20 mA")},
        0);
    // Only the range group has a click handler, and it moves the divider force to match the chosen
    // range.
    RadioGroup_MereshatarForce->OnClick = [this] { RadioGroup_MereshatarForceClick(); };

    GroupBox4 = MakeGroup(page, "GroupBox4", 376, 24, 281, 113, QStringLiteral("CH0 Min-Max"));
    GroupBox5 = MakeGroup(page, "GroupBox5", 376, 152, 281, 113, QStringLiteral("CH1 Min-Max"));
    // Per-channel object names let one loop build both min-max boxes with distinct names.
    struct Names {
        const char *minCap, *min, *maxCap, *max, *deltaCap, *delta, *button, *bar;
    } names[2] = {
        {"Label12", "Label_Min0", "Label17", "Label_Max0", "Label21", "Label_Delta0", "Button_MinMaxTorles0",
         "MBarGraph_Delta0"},
        {"Label18", "Label_Min1", "Label19", "Label_Max1", "Label23", "Label_Delta1", "Button_MinMaxTorles1",
         "MBarGraph_Delta1"},
    };
    // The minimum, maximum and delta labels start with this text until the first answer arrives.
    const QString zero = QStringLiteral("0 000 000");
    for (int ch = 0; ch < 2; ++ch) {
        QGroupBox* box = ch == 0 ? GroupBox4 : GroupBox5;
        box->setFont(ArialFont(12));
        const Names& n = names[ch];
        MakeLabel(box, n.minCap, 13, 19, QStringLiteral("Min:"));
        Label_Min[ch] = MakeRightLabel(box, n.min, 98, 19, 71, zero);
        MakeLabel(box, n.maxCap, 13, 35, QStringLiteral("Max:"));
        Label_Max[ch] = MakeRightLabel(box, n.max, 98, 35, 71, zero);
        MakeLabel(box, n.deltaCap, 13, 59, QStringLiteral("Delta max.:"));
        Label_Delta[ch] = MakeRightLabel(box, n.delta, 98, 59, 71, zero);
        Button_MinMaxTorles[ch] = MakeButton(box, n.button, 224, 16, 41, 17, QString::fromUtf8("Törlés"));
        Button_MinMaxTorles[ch]->setFont(ArialFont(8));
        MBarGraph_Delta[ch] = makeBar(box, {n.bar, {8, 96, 265, 9}, false, 0.5, clYellow});
    }
    // The handlers are attached after the loop because each channel has its own method.
    Button_MinMaxTorles[0]->OnClick = [this] { Button_MinMaxTorles0Click(); };
    Button_MinMaxTorles[1]->OnClick = [this] { Button_MinMaxTorles1Click(); };

    // The group's height comes from the layout, which sizes it for the rows built below.
    GroupBox8 = MakeGroup(page, "GroupBox8", 256, 272, 465, layout.MakerDataHeight,
                          QString::fromUtf8("Csak a Tarvelra tartozó adatok"));
    // The answer's subtype byte is the last line.
    struct Row {
        // caption and value are object names, captionText and start are the texts shown, and label
        // receives the value label.
        const char *caption, *captionText, *value, *start;
        TLabel** label;
    } rows[] = {
        {"Label34", "Direct Control:", "Label_CalibrationStep", "0", &Label_CalibrationStep},
        {"Label16", "Áram bem. erősítés:", "Label_ErositesCH0", "0", &Label_ErositesCH0},
        {"Label39", "Fesz. bem. erősítés:", "Label_ErositesCH1", "0", &Label_ErositesCH1},
        {"Label8", "CH1 Osztás mértéke (0-2):", "Label_uDivider", "0", &Label_uDivider},
        {"Label27", "NYÁK cím (NYÁK azonosító):", "Label_NYAKCime", "0", &Label_NYAKCime},
        {"Label2", "AD SpS:", "Label_uADSamples", "0", &Label_uADSamples},
        {"Label3", "RAM1 (kalibrálás és beállítások): ", "Label_RAM1AdatForras", "????", &Label_RAM1AdatForras},
        {"Label13", "RAM2 (folyamatos mentések): ", "Label_RAM2AdatForras", "????", &Label_RAM2AdatForras},
        {"Label14", "uTypeOfInstrument:", "Label_iTypeOfInstrument", "0", &Label_iTypeOfInstrument},
    };
    int top = 40;
    // With subtypeLine false, only the first 8 of the 9 rows are built, so Label_iTypeOfInstrument
    // stays null. Rows stand 14 pixels apart from y = 40, so the last top is 152 with 9 rows or
    // 138 with 8.
    for (const Row& r : std::span(rows).first(std::size(rows) - (subtypeLine ? 0 : 1))) {
        MakeLabel(GroupBox8, r.caption, 8, top, QString::fromUtf8(r.captionText));
        *r.label = MakeLabel(GroupBox8, r.value, 200, top, QString::fromUtf8(r.start));
        top += 14;
    }
    SpeedButton_HomersekletMinMaxTorlese =
        MakeSpeedButton(GroupBox8, "SpeedButton_HomersekletMinMaxTorlese", 232, 12, 225, 21,
                        QString::fromUtf8("Hőmérséklet min.- és max értékek törlése"), 5, true);
    SpeedButton_FRAMTorlesReset =
        MakeSpeedButton(GroupBox8, "SpeedButton_FRAMTorlesReset", layout.EraseFRAM.x(), layout.EraseFRAM.y(), 137, 17,
                        QString::fromUtf8("FRAM törlése -> Reset"), 5, true);
    SpeedButton_FRAMTorlesReset->setFont(ArialFont(8, false, true));
    // The two command buttons are paired with their command codes and handed out through
    // CommandButtons.
    FCommands = {{{cbEraseFRAM, SpeedButton_FRAMTorlesReset},
                  {cbClearTemperatureMinMax, SpeedButton_HomersekletMinMaxTorlese}}};

    Label25 = MakeLabel(page, "Label25", 8, 312, QStringLiteral("Input value:"));
    Label_BemenoErtek2 = MakeFixedLabel(page, "Label_BemenoErtek2", 96, 308, 157, 24, QStringLiteral("0"), taCenter);
    Label_BemenoErtek2->SetFont(ArialFont(12, true));
    Label28 = MakeLabel(page, "Label28", 8, 336, QStringLiteral("Output value:"));
    Label_OutputValue2 = MakeFixedLabel(page, "Label_OutputValue2", 96, 333, 157, 24, QStringLiteral("0"), taCenter);
    Label_OutputValue2->SetFont(ArialFont(12, true));
    Label_PWMSzoveg2 =
        MakeLabel(page, "Label_PWMSzoveg2", layout.PWMCaption.x(), layout.PWMCaption.y(), QStringLiteral("PWM:"));
    MBarGraph_PWM2 = makeBar(page, {"MBarGraph_PWM2", layout.PWMBar, false, 0.5, clYellow});
    SetAccessibleLabel(MBarGraph_PWM2, Label_PWMSzoveg2); // screen readers name the bar by its caption
    Label_PWMErtek2 =
        MakeLabel(page, "Label_PWMErtek2", layout.PWMValue.x(), layout.PWMValue.y(), QStringLiteral("00 000"));
}

void TTestPage::ResetForces()
{
    RadioGroup_GainForce->SetItemIndex(0);
    RadioGroup_DividerForce->SetItemIndex(0);
    RadioGroup_GainForceCH->SetItemIndex(0);
    RadioGroup_MereshatarForce->SetItemIndex(0);
}

// The range force is left as it is.
void TTestPage::ForceMeasuringChain(const TMeasuringForces& forces)
{
    RadioGroup_GainForceCH->SetItemIndex(forces.Channel);
    RadioGroup_DividerForce->SetItemIndex(forces.Divider);
    RadioGroup_GainForce->SetItemIndex(forces.Gain);
}

// The divider follows the range: 150 mV and 450 mV (items 1 and 2) select item 1, "Minimum
// Division". 2,3 V and 10 V select item 2, "Medium Division". 40 V, 100 V and 20 mA select item 3,
// "Maximum Division".
void TTestPage::RadioGroup_MereshatarForceClick()
{
    switch (RadioGroup_MereshatarForce->ItemIndex()) {
    case 1:
    case 2:
        RadioGroup_DividerForce->SetItemIndex(1);
        break;
    case 3:
    case 4:
        RadioGroup_DividerForce->SetItemIndex(2);
        break;
    case 5:
    case 6:
    case 7:
        RadioGroup_DividerForce->SetItemIndex(3);
        break;
    default:
        break; // "Force Off" or none: the divider force stays
    }
}

// min and max start at 0, so 0 stays inside the range until a clear button resets it. For example,
// readings of 1000 and then 1200 leave min at 0 and raise max to 1000 and then 1200.
void TTestPage::UpdateChannelStatistics(int channel)
{
    const int32_t avg = channel == 0 ? FADCAvg0 : FADCAvg1;
    int32_t& min = channel == 0 ? FMin0 : FMin1;
    int32_t& max = channel == 0 ? FMax0 : FMax1;
    int32_t& prev = channel == 0 ? FPrevAvg0 : FPrevAvg1;
    if (avg < min)
        min = avg;
    if (avg > max)
        max = avg;
    const QString pattern = QStringLiteral("# ### ##0");
    Label_Min[channel]->SetCaption(FormatFloat(pattern, min));
    Label_Max[channel]->SetCaption(FormatFloat(pattern, max));
    // 64-bit: the spread of two extreme 32-bit readings does not fit 32 bits.
    const int64_t spread = std::llabs(int64_t(max) - int64_t(min));
    Label_Delta[channel]->SetCaption(FormatFloat(pattern, double(spread)));
    // The bar shows this answer's change as a share of the whole spread. With min 100 and max 300
    // the spread is 200; a previous reading of 150 and a new one of 250 give a change of 100, so
    // the bar shows 0.5.
    const int64_t change = std::llabs(int64_t(avg) - int64_t(prev));
    // With no spread yet there is no ratio: the bar shows empty.
    MBarGraph_Delta[channel]->SetMBGValue(spread > 0 ? double(change) / double(spread) : 0.0);
    // The previous reading is updated only after the bar, so the next step measures against this
    // answer.
    prev = avg;
}

// After a clear the spread is 0 until a different reading arrives. The labels show the new values
// only at the next answer's statistics step.
void TTestPage::Button_MinMaxTorles0Click()
{
    FMin0 = FADCAvg0;
    FMax0 = FADCAvg0;
}

void TTestPage::Button_MinMaxTorles1Click()
{
    FMin1 = FADCAvg1;
    FMax1 = FADCAvg1;
}

// Only the board address is shown; the input and output types are ignored here.
void TTestPage::ApplyBoardAndTypes(uint8_t board, uint8_t, uint8_t)
{
    Label_NYAKCime->SetCaption(DecimalText(board));
}

// The page shows 255 as its board address from the start, and nothing here changes it later.
void TTestPage::SetStartValues()
{
    FBoardAddress = 255;
}

void TTestPage::PutRequestFields(TInstrumentRequest& r)
{
    r.GainForce = EncodeGainForce(RadioGroup_GainForce->ItemIndex(), RadioGroup_GainForceCH->ItemIndex());
    r.DividerForce = EncodeDividerForce(RadioGroup_DividerForce->ItemIndex());
    r.RangeForce = EncodeRangeForce(RadioGroup_MereshatarForce->ItemIndex());
}

void TTestPage::ShowRequest(const TInstrumentRequest& r)
{
    Label_CalibrationStep->SetCaption(DecimalText(r.DirectControl));
}

void TTestPage::ShowAnswer(const TInstrumentAnswer& a)
{
    // The reading must be stored before the statistics step, because UpdateChannelStatistics reads
    // it from the field.
    FADCAvg0 = a.ADCAvg0;
    UpdateChannelStatistics(0);
    FADCAvg1 = a.ADCAvg1;
    UpdateChannelStatistics(1);
    Label_RAM1AdatForras->SetCaption(QString::fromUtf8(DataSourceText(a.Ram1Source)));
    Label_RAM2AdatForras->SetCaption(QString::fromUtf8(DataSourceText(a.Ram2Source)));
    Label_ErositesCH0->SetCaption(DecimalText(a.GainCH0));
    Label_ErositesCH1->SetCaption(DecimalText(a.GainCH1));
    // The same texts as the Settings page's value displays.
    Label_BemenoErtek2->SetCaption(InputValueText(a));
    Label_uADSamples->SetCaption(DecimalText(a.uADSamples));
    // The PWM bar gets the reading as a share of kPWMFullScale.
    MBarGraph_PWM2->SetMBGValue(double(a.PWMValue) / kPWMFullScale);
    Label_PWMErtek2->SetCaption(FormatFloat(QStringLiteral("## ##0"), a.PWMValue));
    Label_uDivider->SetCaption(DecimalText(a.uDivider));
    Label_OutputValue2->SetCaption(OutputValueText(a));
    // The label exists only when the page was built with subtypeLine.
    if (Label_iTypeOfInstrument)
        Label_iTypeOfInstrument->SetCaption(DecimalText(a.uTypeOfInstrument));
    // The board address comes from FBoardAddress, not from the answer.
    ApplyBoardAndTypes(FBoardAddress, a.InputType, a.OutputType);
}
