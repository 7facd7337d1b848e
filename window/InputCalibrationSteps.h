// The input calibration wizard's steps as data. Every edition captures the
// same fourteen points under the same forces (InputCalibrationPoints); what
// it tells the user at each step, and whether the user can go back, are the
// edition's (TInputCalibrationDesign in its TEdition).
#pragma once

#include <cstdint>
#include <span>

inline constexpr int kInputCalibrationSteps = 14;

// Item indexes of the Test page's force selectors.
struct TMeasuringForces {
    int Channel; // RadioGroup_GainForceCH: 0 "CH0", 1 "CH1"
    int Divider; // RadioGroup_DividerForce: 0 "Force Off", 1 minimum, 2 medium, 3 maximum division
    int Gain;    // RadioGroup_GainForce: 0 "Force Off", 1 "Au = 1", 2 "Au = 2", 3 "Au = 4", ...

    friend constexpr bool operator==(const TMeasuringForces&, const TMeasuringForces&) = default;
};

// The averaged reading a capture takes.
enum class TAveragedReading : uint8_t {
    ADCAvg0, // the current-measuring channel CH0
    ADCAvg1, // the voltage-measuring channel CH1
};

// One capture point: the forces of its step and the calibration value it
// fills, Low<Range + 1> (zero input) or High<Range + 1> (the range's
// calibration value applied).
struct TInputCalibrationPoint {
    TMeasuringForces Forces;
    int Range; // measuring range 0..6
    bool High;
    TAveragedReading Source;
};

// The points in the order of the steps.
extern const TInputCalibrationPoint InputCalibrationPoints[kInputCalibrationSteps];

// What a step tells the user: its title, with the calibration value of a
// measuring range added at its end where TitleRange names one (-1: none),
// and its instruction. Texts are UTF-8.
struct TInputCalibrationText {
    const char* Title;
    int TitleRange;
    const char* Instruction;
};

// Where a step's title stands on the wizard's sheet, and the pixel height of
// its bold font.
struct TInputCalibrationTitleBox {
    int Left, Top, Width, Height;
    int FontPixels;
};

struct TInputCalibrationDesign {
    std::span<const TInputCalibrationPoint, kInputCalibrationSteps> Points;
    std::span<const TInputCalibrationText, kInputCalibrationSteps> Texts;
    // With Back the user can return one step at a time, and the wizard shows
    // and hides Next and Back as it goes (Back from step 2 on, both hidden at
    // the end). Without it Back is never shown and Next always is.
    bool WithBack;
    TInputCalibrationTitleBox Title;
};
