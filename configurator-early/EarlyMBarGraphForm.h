// Creating an earlier-edition bar graph from a form description, as a form
// does when it loads: the control is created and named, gets its bounds,
// and then every property is applied through its setter in declaration
// order (this version declares no defaults, so a description holds them
// all; the member values below are the constructor's). The control hears of
// no resize while it loads.
//
// MBGOrientation comes first and redraws forced, so the first drawing is the
// horizontal unsigned one of the constructor's value 0.5: the label shows
// "50%" at once. What follows redraws again: MBGMode modeSigned changes the
// layout, MBGShowText False hides the label, MBGDecimals 1 makes "50.0%".
#pragma once

#include "EarlyMBarGraph.h"

#include <QFont>
#include <QRect>
#include <QString>

namespace early {

struct TEarlyMBarGraphForm {
    QString Name{};
    QRect Bounds{0, 0, 105, 17};
    TMBGOrientation MBGOrientation = orientationHorizontal;
    double MBGValue = 0.5;
    TColor MBGMinusColorAt0 = 0xFFFFFF;
    TColor MBGMinusColorAt1 = 0xFF0000;
    TColor MBGPlusColorAt0 = 0xFFFFFF;
    TColor MBGPlusColorAt1 = 0x0000FF;
    TMBGMode MBGMode = modeUnsigned;
    bool MBGShowText = true;
    bool MBGInverseText = false;
    TMBGTextPosition MBGTextPosition = tpAuto;
    int32_t MBGTextLeft = 0;
    int32_t MBGTextTop = 0;
    QFont Font{}; // the application's font, which the panel would inherit
    uint8_t MBGDecimals = 0;
};

TEarlyMBarGraph* LoadMBarGraph(QWidget* parent, const TEarlyMBarGraphForm& form);

} // namespace early
