#include "ADCBox.h"

#include "FormControls.h"
#include "FormatFloat.h"
#include "InstrumentCodes.h"

#include <QGroupBox>

TADCBox::TADCBox(QWidget* parent, const QRect& bounds, TBarMaker makeBar)
{
    QWidget* box = GroupBox_ADCs =
        MakeGroup(parent, "GroupBox_ADCs", bounds.x(), bounds.y(), bounds.width(), bounds.height(),
                  QStringLiteral("ADCs"));
    GroupBox_ADCs->setVisible(false);

    const QString zero = QStringLiteral("0 000 000");
    Label30 = MakeLabel(box, "Label30", 8, 16, QStringLiteral("Current measuring ADC:"));
    MBarGraph_AD = makeBar(box, {"MBarGraph_AD", {8, 32, 249, 17}, true, 0.0});
    MBarGraph_ADSzurt = makeBar(box, {"MBarGraph_ADSzurt", {8, 49, 249, 9}, true, 0.0});
    Label1 = MakeLabel(box, "Label1", 8, 62, QStringLiteral("Raw:"));
    Label_ADErtek = MakeFixedLabel(box, "Label_ADErtek", 56, 62, 73, 15, zero, taRightJustify);
    Label24 = MakeLabel(box, "Label24", 144, 62, QStringLiteral("Average:"));
    Label_ADErtekAtlagolt = MakeFixedLabel(box, "Label_ADErtekAtlagolt", 200, 62, 81, 15, zero, taRightJustify);

    Label33 = MakeLabel(box, "Label33", 8, 88, QStringLiteral("Voltage measuring ADC:"));
    MBarGraph_AD2 = makeBar(box, {"MBarGraph_AD2", {8, 104, 249, 17}, true, 0.0});
    MBarGraph_AD2Szurt = makeBar(box, {"MBarGraph_AD2Szurt", {8, 121, 249, 9}, true, 0.0});
    Label10 = MakeLabel(box, "Label10", 8, 134, QStringLiteral("Raw:"));
    Label_ADErtek2 = MakeFixedLabel(box, "Label_ADErtek2", 56, 134, 73, 15, zero, taRightJustify);
    Label40 = MakeLabel(box, "Label40", 144, 134, QStringLiteral("Average:"));
    Label_ADErtekAtlagolt2 = MakeFixedLabel(box, "Label_ADErtekAtlagolt2", 200, 134, 81, 15, zero, taRightJustify);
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
