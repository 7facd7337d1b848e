#include "InputCalibrationSteps.h"

namespace {
constexpr TMeasuringForces kRange0 = {1, 1, 2}; // CH1, minimum division, Au = 2
constexpr TMeasuringForces kRange1 = {1, 1, 1}; // CH1, minimum division, Au = 1
constexpr TMeasuringForces kRange2 = {1, 2, 1}; // CH1, medium division, Au = 1
constexpr TMeasuringForces kRange3 = {1, 2, 2}; // CH1, medium division, Au = 2
constexpr TMeasuringForces kRange4 = {1, 3, 3}; // CH1, maximum division, Au = 4
constexpr TMeasuringForces kRange5 = {1, 3, 1}; // CH1, maximum division, Au = 1
constexpr TMeasuringForces kRange6 = {0, 3, 1}; // CH0, maximum division, Au = 1
constexpr auto CH1 = TAveragedReading::ADCAvg1;
constexpr auto CH0 = TAveragedReading::ADCAvg0;
} // namespace

// Zero input on the first voltage input (ranges 0-2), then its calibration
// values; the same on the second voltage input (ranges 3-5); the current
// input open, then its calibration current.
const TInputCalibrationPoint InputCalibrationPoints[kInputCalibrationSteps] = {
    {kRange0, 0, false, CH1}, {kRange1, 1, false, CH1}, {kRange2, 2, false, CH1},
    {kRange0, 0, true, CH1},  {kRange1, 1, true, CH1},  {kRange2, 2, true, CH1},
    {kRange3, 3, false, CH1}, {kRange4, 4, false, CH1}, {kRange5, 5, false, CH1},
    {kRange3, 3, true, CH1},  {kRange4, 4, true, CH1},  {kRange5, 5, true, CH1},
    {kRange6, 6, false, CH0}, {kRange6, 6, true, CH0},
};
