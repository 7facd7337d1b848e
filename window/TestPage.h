// The Test page (maker access): forces of the measuring chain (gain and its
// channel, the CH1 divider, the measuring range), the minimum, maximum and
// spread of both averaged ADC readings, further instrument data and two
// maker commands: clear the temperature minimum and maximum, erase the FRAM
// and restart.
#pragma once

#include "BarDesign.h"
#include "InputCalibrationSteps.h"
#include "WindowLayout.h"
#include "WindowPart.h"

#include <array>
#include <cstdint>

class QGroupBox;
class TButton;
class TLabel;
class TPageControl;
class TRadioGroup;
class TSpeedButton;
class TTabSheet;

class TTestPage : public TWindowPart {
public:
    // Adds the page as the last page of pages. The maker data show the
    // answer's subtype byte where answers carry one (subtypeLine).
    TTestPage(TPageControl* pages, const TTestPageLayout& layout, bool subtypeLine, TBarMaker makeBar);

    TTabSheet* Sheet() const { return TabSheet_Test; }
    // Every force group back to its first item ("Force Off", "CH0"), in the
    // order gain, divider, channel, range.
    void ResetForces();
    // The channel, divider and gain forces to the given items, in this order.
    void ForceMeasuringChain(const TMeasuringForces& forces);

    void RadioGroup_MereshatarForceClick();
    // One statistics step of a channel (0: CH0, 1: CH1) with its averaged
    // reading FADCAvg0 or FADCAvg1.
    void UpdateChannelStatistics(int channel);
    void Button_MinMaxTorles0Click();
    void Button_MinMaxTorles1Click();
    void ApplyBoardAndTypes(uint8_t board, uint8_t inputType, uint8_t outputType);

    void SetStartValues() override;
    void PutRequestFields(TInstrumentRequest& request) override;
    void ShowRequest(const TInstrumentRequest& request) override;
    void ShowAnswer(const TInstrumentAnswer& answer) override;

    TTabSheet* TabSheet_Test = nullptr;
    TRadioGroup* RadioGroup_GainForce = nullptr;
    TRadioGroup* RadioGroup_GainForceCH = nullptr;
    TRadioGroup* RadioGroup_DividerForce = nullptr;
    TRadioGroup* RadioGroup_MereshatarForce = nullptr;
    QGroupBox* GroupBox4 = nullptr;
    QGroupBox* GroupBox5 = nullptr;
    std::array<TLabel*, 2> Label_Min{}, Label_Max{}, Label_Delta{}; // Label_Min0, Label_Min1, ...
    std::array<TButton*, 2> Button_MinMaxTorles{};
    std::array<TMBarGraphBase*, 2> MBarGraph_Delta{};
    QGroupBox* GroupBox8 = nullptr;
    TLabel* Label25 = nullptr;
    TLabel* Label_BemenoErtek2 = nullptr;
    TLabel* Label28 = nullptr;
    TLabel* Label_OutputValue2 = nullptr;
    TLabel* Label_PWMSzoveg2 = nullptr;
    TMBarGraphBase* MBarGraph_PWM2 = nullptr;
    TLabel* Label_PWMErtek2 = nullptr;
    TLabel* Label_CalibrationStep = nullptr;
    TLabel* Label_ErositesCH0 = nullptr;
    TLabel* Label_ErositesCH1 = nullptr;
    TLabel* Label_uDivider = nullptr;
    TLabel* Label_NYAKCime = nullptr;
    TLabel* Label_uADSamples = nullptr;
    TLabel* Label_RAM1AdatForras = nullptr;
    TLabel* Label_RAM2AdatForras = nullptr;
    TLabel* Label_iTypeOfInstrument = nullptr; // with its caption only where answers carry the subtype
    TSpeedButton* SpeedButton_HomersekletMinMaxTorlese = nullptr;
    TSpeedButton* SpeedButton_FRAMTorlesReset = nullptr;

protected:
    std::span<const TCommandButton> CommandButtons() const override { return FCommands; }

private:
    std::array<TCommandButton, 2> FCommands{};

    // The averaged readings of the last answer, and per channel the minimum,
    // the maximum and the reading before (ADC counts).
    int32_t FADCAvg0 = 0, FADCAvg1 = 0;
    int32_t FMin0 = 0, FMax0 = 0, FPrevAvg0 = 0;
    int32_t FMin1 = 0, FMax1 = 0, FPrevAvg1 = 0;
    // The board address shown on the page; nothing changes it after start.
    uint8_t FBoardAddress = 0;
};
