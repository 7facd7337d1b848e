// Test page: the range force picks its divider force, and each averaged ADC
// reading feeds its channel's minimum, maximum and change statistics.
#include "FormMain.h"

#include "FormatFloat.h"
#include "Label.h"
#include "MBarGraph.h"
#include "RadioGroup.h"

#include <cstdlib>

// Steps of the input calibration wizard; the wizard itself is not built yet,
// so a tick changes nothing.
void TForm_Main::InputCalibrationStep() {}
