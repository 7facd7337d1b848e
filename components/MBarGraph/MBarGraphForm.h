// Creating a bar graph from a form description, as a form does when it
// loads: the control is created and named, gets its bounds, and then the
// stored properties are applied through their setters in declaration order
// (each setter redraws). A property at its declared default is not stored
// (the optionals left empty); MBGValue, MBGText, MBGValueFrom and MBGValueTo
// have no declared default and are always stored. The control hears of no
// resize while it loads.
//
// Because MBGOrientation is normally not stored, the first drawing comes
// from MBGValue while MBGMode is still modeUnsigned: the label's initial
// "0%" is then replaced by MBGText, which is empty unless the description
// sets one.
#pragma once

#include "MBarGraph.h"

#include <QFont>
#include <QRect>
#include <QString>
#include <optional>

struct TMBarGraphForm {
    QString Name{};
    QRect Bounds{0, 0, 105, 17};
    std::optional<TMBGOrientation> MBGOrientation{};
    double MBGValue = 0.5;
    std::optional<TColor> MBGMinusColorAt0{};
    std::optional<TColor> MBGMinusColorAt1{};
    std::optional<TColor> MBGPlusColorAt0{};
    std::optional<TColor> MBGPlusColorAt1{};
    std::optional<TMBGMode> MBGMode{};
    std::optional<bool> MBGInverseText{};
    std::optional<TMBGTextPosition> MBGTextPosition{};
    std::optional<int32_t> MBGTextLeft{};
    std::optional<int32_t> MBGTextTop{};
    std::optional<QFont> Font{};
    QString MBGText{};
    double MBGValueFrom = 0.25;
    double MBGValueTo = 0.75;
};

TMBarGraph* LoadMBarGraph(QWidget* parent, const TMBarGraphForm& form);
