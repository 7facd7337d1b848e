// The ADC box on its own: the four readings of an answer on their bars and
// in counts, and its texts.
#include "PartFixture.h"

#include "ADCBox.h"
#include "GroupBox.h"
#include "InstrumentCodes.h"
#include "Label.h"
#include "MBarGraph.h"
#include "SimInstrument.h"

#include <limits>

namespace {

class ADCBox : public PartFixture {
protected:
    TADCBox box{&parent, nullptr, kADCBoxPlaces, MakeTestBar};
};

TEST_F(ADCBox, ShowsEachReadingOnItsBarAndInCounts)
{
    EXPECT_TRUE(box.GroupBox_ADCs->isHidden());
    EXPECT_EQ(box.GroupBox_ADCs->title(), "ADCs");
    // The bars are 249 pixels wide.
    EXPECT_EQ(box.MBarGraph_AD->geometry(), QRect(8, 32, 249, 17));
    EXPECT_EQ(box.MBarGraph_ADSzurt->geometry(), QRect(8, 49, 249, 9));
    EXPECT_EQ(box.MBarGraph_AD2->geometry(), QRect(8, 104, 249, 17));
    EXPECT_EQ(box.MBarGraph_AD2Szurt->geometry(), QRect(8, 121, 249, 9));
    TInstrumentAnswer a = qm4870sim::DefaultAnswer();
    a.ADCAvg0 = -8388607;
    a.ADCAvg1 = 838861;
    box.ShowAnswer(a);
    const struct {
        TMBarGraphBase* bar;
        TLabel* label;
        double value;
        const char* text;
    } rows[] = {
        {box.MBarGraph_AD, box.Label_ADErtek, 4194303.0 / 8388607.0, "4 194 303"},
        {box.MBarGraph_AD2, box.Label_ADErtek2, -12345.0 / 8388607.0, "-0 012 345"},
        {box.MBarGraph_ADSzurt, box.Label_ADErtekAtlagolt, -1.0, "-8 388 607"},
        {box.MBarGraph_AD2Szurt, box.Label_ADErtekAtlagolt2, 838861.0 / 8388607.0, "0 838 861"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label->objectName().toStdString());
        EXPECT_DOUBLE_EQ(r.bar->MBGValue(), r.value);
        const auto* bar = qobject_cast<TMBarGraph*>(r.bar); // the test's maker makes the current version
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->MBGMode(), modeSigned);
        EXPECT_EQ(r.label->Caption(), r.text);
    }
    // Readings beyond the full scale keep their value; the first digit
    // group takes the extra digits.
    a.ADCRaw0 = std::numeric_limits<int32_t>::min();
    box.ShowAnswer(a);
    EXPECT_EQ(box.Label_ADErtek->Caption(), "-2147 483 648");
    EXPECT_LT(box.MBarGraph_AD->MBGValue(), -1.0);
}

TEST_F(ADCBox, TextsGoToTheirControls)
{
    const TLanguageRow rows[] = {{txCurrentADC, u"", u"I"}, {txRaw, u"", u"R"}, {txAverage, u"", u"A"},
                                 {txVoltageADC, u"", u"U"}};
    TLanguageTexts texts;
    texts.Load(rows, TLanguageColumn::Hungarian);
    for (const TLanguageRow& r : rows)
        box.ApplyText(r.Id, texts);
    EXPECT_EQ(QStringList({box.Label30->Caption(), box.Label1->Caption(), box.Label10->Caption(),
                           box.Label24->Caption(), box.Label40->Caption(), box.Label33->Caption()}),
              QStringList({"I", "R", "R", "A", "A", "U"}));
    EXPECT_EQ(box.GroupBox_ADCs->title(), "ADCs"); // not translated
}

} // namespace
