// Creating an earlier-edition bar graph from a form description, as a form
// does when it loads: the control is created and named, gets its bounds,
// and then every property is applied through its setter in declaration
// order (this version declares no defaults, so a description holds them
// all: a property left empty below is loaded with the value the constructor
// gave it). The control hears of no resize while it loads.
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
#include <optional>

namespace early {

struct TEarlyMBarGraphForm {
    QString Name{};
    QRect Bounds{0, 0, 105, 17};
    std::optional<TMBGOrientation> MBGOrientation{};
    std::optional<double> MBGValue{};
    std::optional<TColor> MBGMinusColorAt0{};
    std::optional<TColor> MBGMinusColorAt1{};
    std::optional<TColor> MBGPlusColorAt0{};
    std::optional<TColor> MBGPlusColorAt1{};
    std::optional<TMBGMode> MBGMode{};
    std::optional<bool> MBGShowText{};
    std::optional<bool> MBGInverseText{};
    std::optional<TMBGTextPosition> MBGTextPosition{};
    std::optional<int32_t> MBGTextLeft{};
    std::optional<int32_t> MBGTextTop{};
    QFont Font{}; // the application's font, which the panel would inherit
    std::optional<uint8_t> MBGDecimals{};
};

TEarlyMBarGraph* LoadMBarGraph(QWidget* parent, const TEarlyMBarGraphForm& form);

} // namespace early
