// The Input Calibration page (maker access): a wizard of fourteen capture
// points over the seven measuring ranges, ticked by its own timer; the
// fourteen calibration values go out in every request, and its last step
// offers the store command.
#pragma once

#include "WindowPart.h"

#include <array>
#include <cstdint>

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
    // Adds the page as the last page of pages.
    explicit TInputCalibrationPage(TPageControl* pages);

    TTabSheet* Sheet() const { return TabSheet_InputCalibration; }
    // Restarts the wizard at step 1 with an empty list: done at every switch
    // to the page.
    void Start();
    // One tick of the wizard.
    void InputCalibrationStep();
    void SpeedButton_InputCalibrationNextClick();
    void SpeedButton_InputCalibrationBackClick();

    void PutRequestFields(TInstrumentRequest& request) override;
    void ShowAnswer(const TInstrumentAnswer& answer) override;

    std::array<int32_t, 7> Low{}, High{}; // Low1..Low7, High1..High7 (ADC counts)
    int32_t FInCalState = 0;
    bool FInCalNext = false, FInCalBack = false;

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
    std::array<TCommandButton, 1> FCommands{};
};
