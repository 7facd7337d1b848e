// Test page: the range force picks its divider force, and each averaged ADC
// reading feeds its channel's minimum, maximum and change statistics.
#include "FormMain.h"

#include "FormatFloat.h"
#include "Label.h"
#include "MBarGraph.h"
#include "RadioGroup.h"

#include <cstdlib>

void TForm_Main::RadioGroup_MereshatarForceClick()
{
    switch (RadioGroup_MereshatarForce->ItemIndex()) {
    case 1:
    case 2:
        RadioGroup_DividerForce->SetItemIndex(1);
        break;
    case 3:
    case 4:
        RadioGroup_DividerForce->SetItemIndex(2);
        break;
    case 5:
    case 6:
    case 7:
        RadioGroup_DividerForce->SetItemIndex(3);
        break;
    default:
        break; // "Force Off" or none: the divider force stays
    }
}

void TForm_Main::UpdateChannelStatistics(int channel)
{
    const int32_t avg = channel == 0 ? FADCAvg0 : FADCAvg1;
    int32_t& min = channel == 0 ? FMin0 : FMin1;
    int32_t& max = channel == 0 ? FMax0 : FMax1;
    int32_t& prev = channel == 0 ? FPrevAvg0 : FPrevAvg1;
    if (avg < min)
        min = avg;
    if (avg > max)
        max = avg;
    const QString pattern = QStringLiteral("# ### ##0");
    Label_Min[channel]->SetCaption(FormatFloat(pattern, min));
    Label_Max[channel]->SetCaption(FormatFloat(pattern, max));
    // 64-bit: the spread of two extreme 32-bit readings does not fit 32 bits.
    const int64_t spread = std::llabs(int64_t(max) - int64_t(min));
    Label_Delta[channel]->SetCaption(FormatFloat(pattern, double(spread)));
    const int64_t change = std::llabs(int64_t(avg) - int64_t(prev));
    // With no spread yet there is no ratio: the bar shows empty.
    MBarGraph_Delta[channel]->SetMBGValue(spread > 0 ? double(change) / double(spread) : 0.0);
    prev = avg;
}

void TForm_Main::Button_MinMaxTorles0Click()
{
    FMin0 = FADCAvg0;
    FMax0 = FADCAvg0;
}

void TForm_Main::Button_MinMaxTorles1Click()
{
    FMin1 = FADCAvg1;
    FMax1 = FADCAvg1;
}

// Steps of the input calibration wizard; the wizard itself is not built yet,
// so a tick changes nothing.
void TForm_Main::InputCalibrationStep() {}
