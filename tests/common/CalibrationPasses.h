// The user's passes through the two calibration wizards, for tests that need
// chosen calibration values in the requests: the values come in as the
// user's calibration leaves them, never by writing the pages' fields.
#pragma once

#include "Button.h"
#include "InputCalibrationPage.h"
#include "InputCalibrationSteps.h"
#include "InstrumentRecords.h"
#include "OutputCalibrationPage.h"
#include "SpeedButton.h"
#include "Timer.h"

#include <QLatin1String>
#include <array>
#include <cstdint>
#include <utility>

// The user sets the Output Calibration page's value under adjustment: "0",
// then the raising step buttons.
inline void SetOutputCalibrationValue(TOutputCalibrationPage& page, int32_t value)
{
    page.Button_Out0->Click();
    const std::pair<const char*, int32_t> steps[] = {
        {"+10 000", 10000}, {"+1000", 1000}, {"+100", 100}, {"+10", 10}, {"+1", 1}};
    for (const auto& [caption, step] : steps)
        for (TButton* b : page.PWMStepButton)
            if (b->Caption() == QLatin1String(caption))
                for (; value >= step; value -= step)
                    b->Click();
}

// From the wizard's first step, the four adjustment steps store these
// values (Next stores what the requests drive: at least 1); the pass ends
// on step 6, the voltage check.
inline void StoreOutputCalibration(TOutputCalibrationPage& page, int32_t u4mA, int32_t u20mA, int32_t u2V,
                                   int32_t u10V)
{
    const auto next = [&] { page.SpeedButton_OutputCalibrationNext->Click(); };
    SetOutputCalibrationValue(page, u4mA);
    next();
    SetOutputCalibrationValue(page, u20mA);
    next();
    next();
    SetOutputCalibrationValue(page, u2V);
    next();
    SetOutputCalibrationValue(page, u10V);
    next();
}

// On the Input Calibration page, started and active, the fourteen steps
// capture Low1..Low7 and High1..High7 (by measuring range): before each
// Next an answer carries the step's value in both averaged readings. The
// timer is ticked by hand.
inline void CaptureInputCalibration(TInputCalibrationPage& page, const std::array<int32_t, 7>& lows,
                                    const std::array<int32_t, 7>& highs)
{
    for (const TInputCalibrationPoint& p : InputCalibrationPoints) {
        TInstrumentAnswer a;
        a.ADCAvg0 = a.ADCAvg1 = (p.High ? highs : lows)[std::size_t(p.Range)];
        page.ShowAnswer(a);
        page.SpeedButton_InputCalibrationNext->Click();
        page.Timer_InCal->Fire(); // the capture
        page.Timer_InCal->Fire(); // the next step, or the end
    }
}
