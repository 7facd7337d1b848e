#include "ADCBox.h"

#include "FormControls.h"
#include "FormatFloat.h"
#include "InstrumentCodes.h"

#include <QGroupBox>

TADCBox::TADCBox(QWidget* window, QWidget* systemBox, const TADCLayout& layout, TBarMaker makeBar)
{
    QWidget* parent = systemBox;
    if (const std::optional<QRect>& b = layout.Box) {
        parent = GroupBox_ADCs = MakeGroup(window, "GroupBox_ADCs", b->x(), b->y(), b->width(), b->height(),
                                           QStringLiteral("ADCs"));
        GroupBox_ADCs->setVisible(false);
    }

    const QString zero = QStringLiteral("0 000 000");
    const int w = layout.BarWidth;
    const TADCChannelRows& ch0 = layout.Channels[0];
    Label30 = MakeLabel(parent, "Label30", 8, ch0.Caption, QStringLiteral("Current measuring ADC:"));
    MBarGraph_AD = makeBar(parent, {"MBarGraph_AD", {8, ch0.RawBar, w, 17}, true, 0.0});
    MBarGraph_ADSzurt = makeBar(parent, {"MBarGraph_ADSzurt", {8, ch0.AverageBar, w, 9}, true, 0.0});
    Label1 = MakeLabel(parent, "Label1", 8, ch0.Counts, QStringLiteral("Raw:"));
    Label_ADErtek = MakeFixedLabel(parent, "Label_ADErtek", 56, ch0.Counts, 73, 15, zero, taRightJustify);
    Label24 = MakeLabel(parent, "Label24", 144, ch0.Counts, QStringLiteral("Average:"));
    Label_ADErtekAtlagolt =
        MakeFixedLabel(parent, "Label_ADErtekAtlagolt", 200, ch0.Counts, 81, 15, zero, taRightJustify);

    const TADCChannelRows& ch1 = layout.Channels[1];
    Label33 = MakeLabel(parent, "Label33", 8, ch1.Caption, QStringLiteral("Voltage measuring ADC:"));
    MBarGraph_AD2 = makeBar(parent, {"MBarGraph_AD2", {8, ch1.RawBar, w, 17}, true, 0.0});
    MBarGraph_AD2Szurt = makeBar(parent, {"MBarGraph_AD2Szurt", {8, ch1.AverageBar, w, 9}, true, 0.0});
    Label10 = MakeLabel(parent, "Label10", 8, ch1.Counts, QStringLiteral("Raw:"));
    Label_ADErtek2 = MakeFixedLabel(parent, "Label_ADErtek2", 56, ch1.Counts, 73, 15, zero, taRightJustify);
    Label40 = MakeLabel(parent, "Label40", 144, ch1.Counts, QStringLiteral("Average:"));
    Label_ADErtekAtlagolt2 =
        MakeFixedLabel(parent, "Label_ADErtekAtlagolt2", 200, ch1.Counts, 81, 15, zero, taRightJustify);
}

void TADCBox::ApplyText(TTextId id, const TLanguageTexts& texts)
{
    const QString t = texts.Text(id);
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
        bar->SetMBGValue(double(counts) / kADCFullScale);
        label->SetCaption(FormatFloat(QStringLiteral("0 000 000"), counts));
    };
    showReading(MBarGraph_AD, Label_ADErtek, a.ADCRaw0);
    showReading(MBarGraph_AD2, Label_ADErtek2, a.ADCRaw1);
    showReading(MBarGraph_ADSzurt, Label_ADErtekAtlagolt, a.ADCAvg0);
    showReading(MBarGraph_AD2Szurt, Label_ADErtekAtlagolt2, a.ADCAvg1);
}
