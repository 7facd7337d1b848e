// The Input Calibration page on its own: its start at every entry, the
// fourteen calibration values every request carries, its store command and
// its calibration mark.
#include "PartFixture.h"

#include "Image.h"
#include "InputCalibrationPage.h"
#include "InstrumentCodes.h"
#include "ListBox.h"
#include "PageControl.h"
#include "SimInstrument.h"
#include "SpeedButton.h"
#include "Timer.h"

namespace {

class InputCalibrationPage : public PartFixture {
protected:
    TPageControl pages{&parent};
    TInputCalibrationPage page{&pages};

    TInstrumentRequest Request() { return RequestFrom(page); }
};

TEST_F(InputCalibrationPage, StartRestartsTheWizardWithItsTimer)
{
    EXPECT_EQ(page.Sheet()->Caption(), "Input Calibration");
    EXPECT_FALSE(page.Timer_InCal->Enabled());
    EXPECT_EQ(page.FInCalState, 0);
    page.SpeedButton_ADCalBeiras->SetVisible(true);
    page.ListBox_InputCalibrated->AddItem("Low1 = 0 000 001");
    page.Start();
    EXPECT_TRUE(page.SpeedButton_ADCalBeiras->isHidden());
    EXPECT_EQ(page.ListBox_InputCalibrated->Count(), 0);
    EXPECT_EQ(page.FInCalState, 10);
    EXPECT_TRUE(page.Timer_InCal->Enabled());
    EXPECT_EQ(page.Timer_InCal->Interval(), 100);
    // The buttons only raise flags for the next tick.
    page.SpeedButton_InputCalibrationNext->Click();
    page.SpeedButton_InputCalibrationBack->Click();
    EXPECT_TRUE(page.FInCalNext && page.FInCalBack);
}

TEST_F(InputCalibrationPage, EveryRequestCarriesTheFourteenValues)
{
    EXPECT_TRUE(Request() == TInstrumentRequest{});
    for (int i = 0; i < 7; ++i) {
        page.Low[std::size_t(i)] = -1000 * (i + 1);
        page.High[std::size_t(i)] = 1000 * (i + 1) + 7;
    }
    TInstrumentRequest r = Request();
    const int32_t lows[] = {r.Low1, r.Low2, r.Low3, r.Low4, r.Low5, r.Low6, r.Low7};
    const int32_t highs[] = {r.High1, r.High2, r.High3, r.High4, r.High5, r.High6, r.High7};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(lows[i], -1000 * (i + 1)) << i;
        EXPECT_EQ(highs[i], 1000 * (i + 1) + 7) << i;
    }
}

TEST_F(InputCalibrationPage, StoreCommandGoesOutUntilAcknowledged)
{
    page.SpeedButton_ADCalBeiras->Click();
    EXPECT_EQ(page.CommandBits(), cbStoreInputCalibration);
    page.Acknowledge(uint8_t(~cbStoreInputCalibration));
    EXPECT_EQ(page.CommandBits(), cbStoreInputCalibration);
    page.Acknowledge(cbStoreInputCalibration);
    EXPECT_FALSE(page.SpeedButton_ADCalBeiras->Down());
    EXPECT_EQ(page.CommandBits(), 0);
}

TEST_F(InputCalibrationPage, MarkShowsWhileTheInputIsCalibrated)
{
    EXPECT_TRUE(page.Image_InputCalibrationOK->isHidden());
    TInstrumentAnswer a = qm4870sim::DefaultAnswer();
    page.ShowAnswer(a);
    EXPECT_FALSE(page.Image_InputCalibrationOK->isHidden());
    a.StatusFlags = sfUncalibratedInput;
    page.ShowAnswer(a);
    EXPECT_TRUE(page.Image_InputCalibrationOK->isHidden());
}

} // namespace
