// The Test page on its own: the forces it puts into a request, the range
// force choosing the divider, the channel statistics fed by answers, the
// instrument data it shows and its two maker commands.
#include "PartFixture.h"

#include "Button.h"
#include "InstrumentCodes.h"
#include "Label.h"
#include "MBarGraph.h"
#include "PageControl.h"
#include "RadioGroup.h"
#include "SimInstrument.h"
#include "SpeedButton.h"
#include "TestPage.h"

#include <QGroupBox>

namespace {

using qm4870sim::DefaultAnswer;

// The page is built inside its own TPageControl, with the true flag and MakeTestBar passed to its
// constructor.
class TestPage : public PartFixture {
protected:
    TPageControl pages{&parent};
    TTestPage page{&pages, kTestPagePlaces, true, MakeTestBar};

    // An answer that carries the two averaged readings.
    void Feed(int32_t avg0, int32_t avg1)
    {
        // Only the two averaged readings vary, so the statistics tests see each channel's value
        // change while the rest of the default answer stays fixed.
        TInstrumentAnswer a = DefaultAnswer();
        a.ADCAvg0 = avg0;
        a.ADCAvg1 = avg1;
        page.ShowAnswer(a);
    }
    // Each call builds a new request from the page's current controls, so reading three fields
    // means three builds.
    TInstrumentRequest Request() { return RequestFrom(page); }
};

// Construction adds exactly one sheet to the page control, with this caption and object name.
TEST_F(TestPage, IsItsPageControlsLastPage)
{
    EXPECT_EQ(pages.PageCount(), 1);
    EXPECT_EQ(page.Sheet(), pages.Page(0));
    EXPECT_EQ(page.Sheet()->Caption(), "Test Page");
    EXPECT_EQ(page.Sheet()->objectName(), "TabSheet_Test");
}

TEST_F(TestPage, ForcesGoIntoTheRequest)
{
    // With every group at item 0, all three force bytes are zero.
    EXPECT_EQ(std::tuple(Request().GainForce, Request().DividerForce, Request().RangeForce), std::tuple(0, 0, 0));
    // Gain item by channel item, as the request encodes them.
    const uint8_t gains[7][2] = {{0x00, 0x40}, {0x81, 0xC1}, {0x82, 0xC2}, {0x84, 0xC4},
                                 {0x88, 0xC8}, {0x90, 0xD0}, {0xA0, 0xE0}};
    // The table shows the encoding. Item 0 is 0x00 on channel 0 and 0x40 on channel 1. Items 1 to
    // 6 give 0x80 plus bit n-1, with 0x40 added for channel 1; for example, item 3 on channel 1
    // gives 0x80|0x04|0x40 = 0xC4.
    for (int gain = 0; gain < 7; ++gain)
        for (int channel = 0; channel < 2; ++channel) {
            page.RadioGroup_GainForce->SetItemIndex(gain);
            page.RadioGroup_GainForceCH->SetItemIndex(channel);
            EXPECT_EQ(Request().GainForce, gains[gain][channel]) << gain << " " << channel;
        }
    // Choosing range item 7 also selects divider item 3, so the divider byte stays 0x82. Both
    // bytes fit 0x80 plus the item minus one: 3 gives 0x82 and 7 gives 0x86.
    page.RadioGroup_DividerForce->SetItemIndex(3);
    page.RadioGroup_MereshatarForce->SetItemIndex(7);
    EXPECT_EQ(Request().DividerForce, 0x82);
    EXPECT_EQ(Request().RangeForce, 0x86);
    // Nothing else of the request is the page's.
    TInstrumentRequest r = Request();
    // After zeroing the three force fields the request must equal a default one, which proves the
    // page writes no other field.
    r.GainForce = r.DividerForce = r.RangeForce = 0;
    EXPECT_TRUE(r == TInstrumentRequest{});

    // ResetForces returns all four groups to item 0, and that zeroes all three bytes again.
    page.ResetForces();
    for (TRadioGroup* g : {page.RadioGroup_GainForce, page.RadioGroup_GainForceCH, page.RadioGroup_DividerForce,
                           page.RadioGroup_MereshatarForce})
        EXPECT_EQ(g->ItemIndex(), 0) << g->objectName().toStdString();
    EXPECT_EQ(std::tuple(Request().GainForce, Request().DividerForce, Request().RangeForce), std::tuple(0, 0, 0));
}

// The divider is set back to item 0 before each range, so the divider item that range selects is
// really observed.
TEST_F(TestPage, RangeForceChoosesTheDivider)
{
    // Range items 1..7 ("150 mV" .. "20 mA") and the divider item each selects.
    const int dividers[8] = {0, 1, 1, 2, 2, 3, 3, 3};
    for (int range = 1; range <= 7; ++range) {
        page.RadioGroup_DividerForce->SetItemIndex(0);
        page.RadioGroup_MereshatarForce->SetItemIndex(range);
        EXPECT_EQ(page.RadioGroup_DividerForce->ItemIndex(), dividers[range]) << range;
    }
    // "Force Off" leaves the divider that was chosen.
    page.RadioGroup_MereshatarForce->SetItemIndex(4);
    page.RadioGroup_MereshatarForce->SetItemIndex(0);
    EXPECT_EQ(page.RadioGroup_DividerForce->ItemIndex(), 2);
}

// The label shows the request's DirectControl byte in decimal: kDirectControlActive reads as 255.
TEST_F(TestPage, ShowsTheDirectControlByteOfTheRequest)
{
    EXPECT_EQ(page.Label_CalibrationStep->Caption(), "0");
    TInstrumentRequest r;
    r.DirectControl = kDirectControlActive;
    page.ShowRequest(r);
    EXPECT_EQ(page.Label_CalibrationStep->Caption(), "255");
}

TEST_F(TestPage, ChannelStatisticsFollowTheAveragedReadings)
{
    // Statistics start from zero, so the first reading of 1000 gives min 0, max 1000 and a spread
    // of 1000. For -500 the minus sign stands before the pattern's blanks.
    Feed(1000, -500);
    // "# ### ##0": the pattern's blanks stand also before the first digit.
    EXPECT_EQ(page.Label_Min[0]->Caption(), "  0");
    EXPECT_EQ(page.Label_Max[0]->Caption(), " 1 000");
    EXPECT_EQ(page.Label_Delta[0]->Caption(), " 1 000");
    EXPECT_DOUBLE_EQ(page.MBarGraph_Delta[0]->MBGValue(), 1.0);
    EXPECT_EQ(page.Label_Min[1]->Caption(), "-  500");
    EXPECT_DOUBLE_EQ(page.MBarGraph_Delta[1]->MBGValue(), 1.0);
    // A clear sets both min and max of that channel to its last reading.
    page.Button_MinMaxTorles[0]->Click(); // clears CH0 to the reading 1000
    Feed(1000, -500); // no spread yet: the bar shows empty
    EXPECT_EQ(page.Label_Delta[0]->Caption(), "  0");
    EXPECT_DOUBLE_EQ(page.MBarGraph_Delta[0]->MBGValue(), 0.0);
    EXPECT_EQ(page.Label_Min[1]->Caption(), "-  500"); // the other channel keeps its statistics
    Feed(5000, -500);
    Feed(5000, -500);
    // After clearing at 5000, min is 5000 and max is 5010. The reading 5010 fills the bar and 5005
    // fills half of it, 5 of the spread of 10.
    page.Button_MinMaxTorles[0]->Click();
    Feed(5010, -500);
    EXPECT_DOUBLE_EQ(page.MBarGraph_Delta[0]->MBGValue(), 1.0);
    Feed(5005, -500);
    EXPECT_DOUBLE_EQ(page.MBarGraph_Delta[0]->MBGValue(), 0.5);
    EXPECT_EQ(page.Label_Min[0]->Caption(), " 5 000");
    // The second clear works on CH1 alone.
    page.Button_MinMaxTorles[1]->Click();
    // After clearing CH1 its min and max are both -500, while CH0 keeps 5000 to 5010.
    Feed(5005, -500);
    EXPECT_EQ(std::tuple(page.Label_Min[1]->Caption(), page.Label_Max[1]->Caption()), std::tuple("-  500", "-  500"));
    EXPECT_EQ(std::tuple(page.Label_Min[0]->Caption(), page.Label_Max[0]->Caption()), std::tuple(" 5 000", " 5 010"));
}

// The plain fields show in decimal, the PWM value with a leading blank. The PWM bar is the value
// over 65535. Each RAM source index picks a text.
TEST_F(TestPage, ShowsTheInstrumentDataOfAnAnswer)
{
    page.SetStartValues();
    TInstrumentAnswer a = DefaultAnswer();
    a.GainCH0 = 3;
    a.GainCH1 = 4;
    a.uDivider = 2;
    a.uADSamples = 1234;
    a.PWMValue = 5;
    a.Ram1Source = 0;
    a.Ram2Source = 4;
    a.uTypeOfInstrument = 7;
    page.ShowAnswer(a);
    EXPECT_EQ(page.Label_ErositesCH0->Caption(), "3");
    EXPECT_EQ(page.Label_ErositesCH1->Caption(), "4");
    EXPECT_EQ(page.Label_uDivider->Caption(), "2");
    EXPECT_EQ(page.Label_uADSamples->Caption(), "1234");
    EXPECT_EQ(page.Label_PWMErtek2->Caption(), " 5");
    EXPECT_DOUBLE_EQ(page.MBarGraph_PWM2->MBGValue(), 5.0 / 65535.0);
    EXPECT_EQ(page.Label_RAM1AdatForras->Caption(), QString::fromUtf8("RAM 1. terület"));
    EXPECT_EQ(page.Label_RAM2AdatForras->Caption(), QString::fromUtf8("GYÁRI ALAPADATOK"));
    EXPECT_EQ(page.Label_iTypeOfInstrument->Caption(), "7");
    EXPECT_EQ(page.Label_NYAKCime->Caption(), "255");
    EXPECT_EQ(page.Label_BemenoErtek2->Caption(), "12.500 mA");
    EXPECT_EQ(page.Label_OutputValue2->Caption(), "12.000 mA");
    a.Ram1Source = 200;
    a.StatusFlags = sfUncalibratedInput | sfUncalibratedOutput;
    page.ShowAnswer(a);
    EXPECT_EQ(page.Label_RAM1AdatForras->Caption(), "????");
    EXPECT_EQ(page.Label_BemenoErtek2->Caption(), "Uncalibrated!");
    EXPECT_EQ(page.Label_OutputValue2->Caption(), "Uncalibrated!");
}

// The two maker buttons are one exclusive group, so pressing the FRAM button releases the other
// and replaces its bit. Acknowledge releases a button only when the mask holds that button's own
// bit.
TEST_F(TestPage, MakerCommandsExcludeEachOtherAndGoOutUntilAcknowledged)
{
    page.SpeedButton_HomersekletMinMaxTorlese->Click();
    EXPECT_EQ(page.CommandBits(), cbClearTemperatureMinMax);
    page.SpeedButton_FRAMTorlesReset->Click(); // same group, same parent
    EXPECT_FALSE(page.SpeedButton_HomersekletMinMaxTorlese->Down());
    EXPECT_EQ(page.CommandBits(), cbEraseFRAM);
    page.Acknowledge(cbClearTemperatureMinMax | cbRestart); // not this page's pressed button
    EXPECT_TRUE(page.SpeedButton_FRAMTorlesReset->Down());
    page.Acknowledge(cbEraseFRAM);
    EXPECT_FALSE(page.SpeedButton_FRAMTorlesReset->Down());
    EXPECT_EQ(page.CommandBits(), 0);
}

} // namespace
