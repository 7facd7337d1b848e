// The Output Calibration page on its own: its start values, the PWM force it
// holds for the pages that drive the output, the values every request
// carries, its write command and its calibration mark.
#include "PartFixture.h"

#include "Image.h"
#include "InstrumentCodes.h"
#include "ListBox.h"
#include "OutputCalibrationPage.h"
#include "PageControl.h"
#include "SimInstrument.h"
#include "SpeedButton.h"

namespace {

class OutputCalibrationPage : public PartFixture {
protected:
    TPageControl pages{&parent};
    TOutputCalibrationPage page{&pages, MakeTestBar};

    TInstrumentRequest Request() { return RequestFrom(page); }
};

TEST_F(OutputCalibrationPage, StartValuesResetTheWizardAndTheStoredValues)
{
    page.FPWMValue = page.FPWMForce = 7;
    page.uOut4mA = page.uOut20mA = page.uOut2V = page.uOut10V = 1234;
    page.PageControl4->SetActivePage(page.TabSheet_OutCalStep[4]);
    page.ListBox_OutputCalibrated->AddItem("4 mA");
    page.SpeedButton_OutputCalibrationBack->SetVisible(true);
    page.SpeedButton_OutputCalibrationNext->SetVisible(false);
    page.SetStartValues();
    EXPECT_EQ(std::tuple(page.FPWMValue, page.FPWMForce), std::tuple(0, 0));
    EXPECT_EQ(std::tuple(page.uOut4mA, page.uOut20mA, page.uOut2V, page.uOut10V), std::tuple(0, 65535, 0, 65535));
    EXPECT_EQ(page.PageControl4->ActivePage(), page.TabSheet_OutCalStep[0]);
    EXPECT_EQ(page.ListBox_OutputCalibrated->Count(), 0);
    EXPECT_TRUE(page.SpeedButton_OutputCalibrationBack->isHidden());
    EXPECT_FALSE(page.SpeedButton_OutputCalibrationNext->isHidden());
    const TInstrumentRequest r = Request();
    EXPECT_EQ(std::tuple(r.PWMForce, r.uOut4mA, r.uOut20mA, r.uOut2V, r.uOut10V), std::tuple(0, 0, 65535, 0, 65535));
}

TEST_F(OutputCalibrationPage, DrivingTheOutputForcesThePWMValueButAtLeastOne)
{
    page.SetStartValues();
    const struct {
        int32_t value;
        uint16_t force;
    } cases[] = {{0, 1}, {1, 1}, {40000, 40000}, {65535, 65535}};
    for (const auto& c : cases) {
        page.FPWMValue = c.value;
        page.DriveOutput();
        EXPECT_EQ(Request().PWMForce, c.force) << c.value;
        page.ReleaseOutput();
        EXPECT_EQ(Request().PWMForce, 0) << c.value;
    }
    page.uOut4mA = 111;
    page.uOut20mA = 2222;
    page.uOut2V = 33333;
    page.uOut10V = 65534;
    TInstrumentRequest r = Request();
    EXPECT_EQ(std::tuple(r.uOut4mA, r.uOut20mA, r.uOut2V, r.uOut10V), std::tuple(111, 2222, 33333, 65534));
    // Nothing else of the request is the page's.
    r.PWMForce = r.uOut4mA = r.uOut20mA = r.uOut2V = r.uOut10V = 0;
    EXPECT_TRUE(r == TInstrumentRequest{});
}

TEST_F(OutputCalibrationPage, WriteCommandGoesOutUntilAcknowledged)
{
    EXPECT_EQ(page.CommandBits(), 0);
    page.SpeedButton_WriteOutputCalibrationToQM->Click();
    EXPECT_EQ(page.CommandBits(), cbWriteOutputCalibration);
    page.Acknowledge(uint8_t(~cbWriteOutputCalibration));
    EXPECT_EQ(page.CommandBits(), cbWriteOutputCalibration);
    page.Acknowledge(cbWriteOutputCalibration);
    EXPECT_FALSE(page.SpeedButton_WriteOutputCalibrationToQM->Down());
}

TEST_F(OutputCalibrationPage, MarkShowsWhileTheOutputIsCalibrated)
{
    EXPECT_TRUE(page.Image_OutputCalibrationOK->isHidden());
    TInstrumentAnswer a = qm4870sim::DefaultAnswer();
    page.ShowAnswer(a);
    EXPECT_FALSE(page.Image_OutputCalibrationOK->isHidden());
    a.StatusFlags = sfUncalibratedOutput;
    page.ShowAnswer(a);
    EXPECT_TRUE(page.Image_OutputCalibrationOK->isHidden());
    a.StatusFlags = uint8_t(~sfUncalibratedOutput);
    page.ShowAnswer(a);
    EXPECT_FALSE(page.Image_OutputCalibrationOK->isHidden());
}

} // namespace
