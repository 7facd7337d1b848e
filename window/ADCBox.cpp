/*
 * Builds the ADC readings part and keeps it up to date. The constructor makes, for each of the two
 * channels, a caption, a 17-pixel raw bar, a 9-pixel averaged bar and two count labels, placed
 * either in a group box of their own or in the system box, as the layout says. A table of pointers
 * to the member fields lets one loop fill both channels' fields. ApplyText swaps captions by text
 * id, and ShowAnswer writes each answer's four readings onto the bars and labels.
 */
#include "ADCBox.h"

#include "FormControls.h"
#include "FormatFloat.h"
#include "InstrumentCodes.h"

#include <QGroupBox>

TADCBox::TADCBox(QWidget* window, QWidget* systemBox, const TADCLayout& layout, TBarMaker makeBar)
{
    QWidget* parent = systemBox;
    if (const std::optional<QRect>& b = layout.Box) {
        // The box is created hidden, and nothing in this file shows it; the controls below are
        // made on it all the same.
        parent = GroupBox_ADCs = MakeGroup(window, "GroupBox_ADCs", b->x(), b->y(), b->width(), b->height(),
                                           QStringLiteral("ADCs"));
        GroupBox_ADCs->setVisible(false);
    }

    // CH0 (current) above CH1 (voltage), each: caption, raw and averaged
    // reading on bars, both in counts.
    struct Channel {
        const char *captionName, *caption;
        TLabel** captionLabel;
        const char* rawBarName;
        TMBarGraphBase** rawBar;
        const char* averageBarName;
        TMBarGraphBase** averageBar;
        const char* rawCaptionName;
        TLabel** rawCaption;
        const char* rawName;
        TLabel** raw;
        const char* averageCaptionName;
        TLabel** averageCaption;
        const char* averageName;
        TLabel** average;
    } channels[2] = {
        {"Label30", "Current measuring ADC:", &Label30, "MBarGraph_AD", &MBarGraph_AD, "MBarGraph_ADSzurt",
         &MBarGraph_ADSzurt, "Label1", &Label1, "Label_ADErtek", &Label_ADErtek, "Label24", &Label24,
         "Label_ADErtekAtlagolt", &Label_ADErtekAtlagolt},
        {"Label33", "Voltage measuring ADC:", &Label33, "MBarGraph_AD2", &MBarGraph_AD2, "MBarGraph_AD2Szurt",
         &MBarGraph_AD2Szurt, "Label10", &Label10, "Label_ADErtek2", &Label_ADErtek2, "Label40", &Label40,
         "Label_ADErtekAtlagolt2", &Label_ADErtekAtlagolt2},
    };
    // The start text has the same pattern that ShowAnswer formats with, so an empty label already
    // looks like a zero reading.
    const QString zero = QStringLiteral("0 000 000");
    const int w = layout.BarWidth;
    // The table and layout.Channels are both indexed by channel: entry 0 is CH0 (current) and
    // entry 1 is CH1 (voltage). Every bar is signed and starts at 0.0.
    for (int i = 0; i < 2; ++i) {
        const Channel& c = channels[i];
        const TADCChannelRows& rows = layout.Channels[std::size_t(i)];
        *c.captionLabel = MakeLabel(parent, c.captionName, 8, rows.Caption, QString::fromLatin1(c.caption));
        *c.rawBar = makeBar(parent, {c.rawBarName, {8, rows.RawBar, w, 17}, true, 0.0});
        *c.averageBar = makeBar(parent, {c.averageBarName, {8, rows.AverageBar, w, 9}, true, 0.0});
        *c.rawCaption = MakeLabel(parent, c.rawCaptionName, 8, rows.Counts, QStringLiteral("Raw:"));
        *c.raw = MakeFixedLabel(parent, c.rawName, 56, rows.Counts, 73, 15, zero, taRightJustify);
        *c.averageCaption = MakeLabel(parent, c.averageCaptionName, 144, rows.Counts, QStringLiteral("Average:"));
        *c.average = MakeFixedLabel(parent, c.averageName, 200, rows.Counts, 81, 15, zero, taRightJustify);
    }
}

void TADCBox::ApplyText(TTextId id, const TLanguageTexts& texts)
{
    const QString t = texts.Text(id);
    // The Raw and Average texts each go to both channels' captions. Any id this part has no label
    // for leaves it unchanged.
    switch (id) {
    case txCurrentADC: Label30->SetCaption(t); break;
    case txRaw:
        Label1->SetCaption(t);
        Label10->SetCaption(t);
        break;
    case txAverage:
        Label24->SetCaption(t);
        Label40->SetCaption(t);
        break;
    case txVoltageADC: Label33->SetCaption(t); break;
    default: break;
    }
}

void TADCBox::ShowAnswer(const TInstrumentAnswer& a)
{
    // Each reading on its bar, as a fraction of full scale, and in counts.
    const auto showReading = [](TMBarGraphBase* bar, TLabel* label, int32_t counts) {
        // Dividing by kADCFullScale turns counts into the signed bar's fraction: a reading of half
        // full scale sits at 0.5, and a negative one sits left of the zero mark.
        bar->SetMBGValue(double(counts) / kADCFullScale);
        // The label uses the same digit pattern as the constructor's start text, so the width of
        // the text stays steady.
        label->SetCaption(FormatFloat(QStringLiteral("0 000 000"), counts));
    };
    showReading(MBarGraph_AD, Label_ADErtek, a.ADCRaw0);
    showReading(MBarGraph_AD2, Label_ADErtek2, a.ADCRaw1);
    showReading(MBarGraph_ADSzurt, Label_ADErtekAtlagolt, a.ADCAvg0);
    showReading(MBarGraph_AD2Szurt, Label_ADErtekAtlagolt2, a.ADCAvg1);
}
