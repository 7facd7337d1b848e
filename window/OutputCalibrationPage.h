// The Output Calibration page (maker access): a seven-step wizard that
// drives the output with a PWM value under adjustment and stores the values
// for 4 mA, 20 mA, 2 V and 10 V, which every request carries; its last step
// offers the write command. The page also holds the PWM force of the
// requests, which the pages that drive the output set on entry.
#pragma once

#include "BarDesign.h"
#include "CalibrationList.h"
#include "WindowPart.h"

#include <array>
#include <cstdint>

class QGroupBox;
class TButton;
class TImage;
class TLabel;
class TListBox;
class TPageControl;
class TSpeedButton;
class TTabSheet;
class TTrackBar;

class TOutputCalibrationPage : public TWindowPart {
public:
    // Adds the page as the last page of pages.
    // listAfterDelete: what Back leaves selected in the list.
    TOutputCalibrationPage(TPageControl* pages, TBarMaker makeBar, TListAfterDelete listAfterDelete);

    TTabSheet* Sheet() const { return TabSheet_OutputCalibration; }
    // The requests drive the output with the PWM value under adjustment
    // (at least 1), or do not force it.
    void DriveOutput();
    void ReleaseOutput();
    // Step 1 shown with an empty list, Back hidden, Next shown.
    void ResetOutputCalibrationWizard();
    // The step that PageControl4 shows, 1..7.
    int OutputCalibrationStep() const;

    // Shows the PWM value under adjustment on the label, the track bar (unless the user holds it)
    // and the bar, and makes it the PWM force (at least 1).
    void ApplyPWMValue();
    // The controls and the PWM value of the step PageControl4 shows.
    void ShowOutputCalibrationStep();

    // The row of step buttons Button1 .. Button10: the button of index i
    // lowers or raises the PWM value by its step, within 0..65535.
    void PWMStepButtonClick(int index);
    void Button_Out0Click2();
    void Button_OutVegertekClick2();
    void Button_Out50PercentsClick();
    void TrackBar_PWMChange();
    // The six test buttons of the check steps: a button that is down after
    // the click drives its point of the scale.
    void TestButtonClick(TSpeedButton* sender);
    void SpeedButton_OutputCalibrationNextClick2();
    void SpeedButton_OutputCalibrationBackClick3();

    void SetStartValues() override;
    void PutRequestFields(TInstrumentRequest& request) override;
    void ShowAnswer(const TInstrumentAnswer& answer) override;

    TTabSheet* TabSheet_OutputCalibration = nullptr;
    TLabel* Label67 = nullptr;
    TSpeedButton* SpeedButton_OutputCalibrationBack = nullptr;
    TSpeedButton* SpeedButton_OutputCalibrationNext = nullptr;
    TImage* Image_OutputCalibrationOK = nullptr;
    TListBox* ListBox_OutputCalibrated = nullptr;
    TPageControl* PageControl4 = nullptr;
    std::array<TTabSheet*, 7> TabSheet_OutCalStep{};
    std::array<TLabel*, 7> OutCalStepTitle{}; // Label63, 70, 71, 73, 74, 72, 29
    TImage* Image24 = nullptr;
    TImage* Image25 = nullptr;
    TImage* Image26 = nullptr;
    TImage* Image27 = nullptr;
    TSpeedButton* SpeedButton_Test4mA = nullptr;
    TSpeedButton* SpeedButton_Test12mA = nullptr;
    TSpeedButton* SpeedButton_Test20mA = nullptr;
    TSpeedButton* SpeedButton_Test2V = nullptr;
    TSpeedButton* SpeedButton_Test6V = nullptr;
    TSpeedButton* SpeedButton_Test10V = nullptr;
    TSpeedButton* SpeedButton_WriteOutputCalibrationToQM = nullptr;
    QGroupBox* GroupBox_PWM = nullptr;
    TLabel* Label_BeallitottPWM = nullptr;
    QGroupBox* GroupBox_PWMErtekValtoztatas = nullptr;
    TTrackBar* TrackBar_PWM = nullptr;
    TButton* Button_Out0 = nullptr;
    TButton* Button_OutVegertek = nullptr;
    TButton* Button_Out50Percents = nullptr;
    std::array<TButton*, 10> PWMStepButton{}; // Button1 .. Button10
    TMBarGraphBase* MBarGraph_OutputCalibration = nullptr;

protected:
    std::span<const TCommandButton> CommandButtons() const override { return FCommands; }

private:
    struct TStepDesign;
    // The design of step 1..7.
    static const TStepDesign& StepDesign(int step);

    void SetPWMValue(int32_t value);
    // The PWM value a test button stands for.
    int32_t TestValue(const TSpeedButton* button) const;

    TListAfterDelete FListAfterDelete;
    std::array<TCommandButton, 1> FCommands{};

    int32_t FPWMValue = 0; // PWM value under adjustment, 0..65535
    int32_t FPWMForce = 0; // PWM force of the requests: 0 none, else 1..65535
    int32_t uOut4mA = 0, uOut20mA = 0, uOut2V = 0, uOut10V = 0; // PWM words for 4 mA .. 10 V
};
