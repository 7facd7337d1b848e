// The Input Calibration page (maker access): a wizard of fourteen capture
// points over the seven measuring ranges, ticked by its own timer; the
// fourteen calibration values go out in every request, and its last step
// offers the store command.
#pragma once

#include "CalibrationList.h"
#include "InputCalibrationSteps.h"
#include "WindowPart.h"

#include <array>
#include <cstdint>
#include <functional>

class TImage;
class TLabel;
class TListBox;
class TMemo;
class TPageControl;
class TSpeedButton;
class TTabSheet;
class TTimer;

class TInputCalibrationPage : public TWindowPart {
public:
    // Adds the page as the last page of pages; design gives the steps;
    // listAfterDelete what Back leaves selected in the list.
    TInputCalibrationPage(TPageControl* pages, const TInputCalibrationDesign& design,
                          TListAfterDelete listAfterDelete);

    TTabSheet* Sheet() const { return TabSheet_InputCalibration; }
    // True while the page is its page control's active page.
    bool Active() const;
    // Restarts the wizard at step 1 with an empty list: done at every switch
    // to the page.
    void Start();
    // One tick of the wizard. It acts only while the page is the active
    // page: a tick that comes due after the user has left the page sets no
    // forces under another page.
    void InputCalibrationStep();
    void SpeedButton_InputCalibrationNextClick();
    void SpeedButton_InputCalibrationBackClick();

    void PutRequestFields(TInstrumentRequest& request) override;
    void ShowAnswer(const TInstrumentAnswer& answer) override;

    // Puts the Test page's force selectors to the items of forces, in the
    // order channel, divider, gain; the window connects it.
    std::function<void(const TMeasuringForces&)> ForceMeasuringChain;

    // The wizard's state: 10 k enters step k (1..14), 10 k + 1 waits in it,
    // 0 idle (before the first start and after the end).
    int32_t WizardState() const { return FInCalState; }

    TTabSheet* TabSheet_InputCalibration = nullptr;
    TLabel* Label31 = nullptr;
    TImage* Image_InputCalibrationOK = nullptr;
    TSpeedButton* SpeedButton_InputCalibrationBack = nullptr;
    TSpeedButton* SpeedButton_InputCalibrationNext = nullptr;
    TListBox* ListBox_InputCalibrated = nullptr;
    TPageControl* PageControl_InputCalibration = nullptr;
    TTabSheet* TabSheet1 = nullptr;
    TLabel* Label_InputCalibration1 = nullptr;
    TMemo* Memo_InputCalibration2 = nullptr;
    TImage* Image_InputCalibration = nullptr;
    TSpeedButton* SpeedButton_ADCalBeiras = nullptr;
    TTimer* Timer_InCal = nullptr;

protected:
    std::span<const TCommandButton> CommandButtons() const override { return FCommands; }

private:
    void EnterStep(int step);
    void WaitInStep(int step);
    void EndWizard();
    void SetForces(const TMeasuringForces& forces);
    void ShowStepTexts(const QString& title, const QString& instruction);

    TInputCalibrationDesign FDesign;
    TListAfterDelete FListAfterDelete;
    std::array<TCommandButton, 1> FCommands{};

    // The wizard's states: 10 k enters step k (1..14), 10 k + 1 waits in it.
    static constexpr int32_t kInCalEnd = 150;
    static constexpr int32_t kInCalIdle = 0;

    // The calibration values of the seven measuring ranges (ADC counts): at
    // zero input and with the range's calibration value applied.
    int32_t Low1 = 0, High1 = 0, Low2 = 0, High2 = 0, Low3 = 0, High3 = 0, Low4 = 0, High4 = 0;
    int32_t Low5 = 0, High5 = 0, Low6 = 0, High6 = 0, Low7 = 0, High7 = 0;
    // Low1..Low7 and High1..High7 by measuring range (0..6).
    static constexpr std::array<int32_t TInputCalibrationPage::*, 7> kLows = {
        &TInputCalibrationPage::Low1, &TInputCalibrationPage::Low2, &TInputCalibrationPage::Low3,
        &TInputCalibrationPage::Low4, &TInputCalibrationPage::Low5, &TInputCalibrationPage::Low6,
        &TInputCalibrationPage::Low7};
    static constexpr std::array<int32_t TInputCalibrationPage::*, 7> kHighs = {
        &TInputCalibrationPage::High1, &TInputCalibrationPage::High2, &TInputCalibrationPage::High3,
        &TInputCalibrationPage::High4, &TInputCalibrationPage::High5, &TInputCalibrationPage::High6,
        &TInputCalibrationPage::High7};
    int32_t FInCalState = kInCalIdle;
    bool FInCalNext = false, FInCalBack = false;
    // The averaged readings of the last good answer.
    int32_t FADCAvg0 = 0, FADCAvg1 = 0;
};
