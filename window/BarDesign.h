// A bar graph as the window's parts lay it out. Each edition makes its bars
// with its own version of the control, through the bar maker of its edition
// data; the parts set and read only what every version has.
#pragma once

#include "Colors.h"
#include "MBarGraphBase.h"

#include <QRect>
#include <optional>

class QWidget;

struct TBarDesign {
    const char* Name;
    QRect Bounds;
    bool Signed;                        // -1..+1 around a zero mark, else 0..1
    double Value;                       // the value the form stores
    std::optional<TColor> PlusColorAt1 = std::nullopt; // where not the control's default
};

// Makes a bar on parent as a form loads it.
using TBarMaker = TMBarGraphBase* (*)(QWidget* parent, const TBarDesign& design);
