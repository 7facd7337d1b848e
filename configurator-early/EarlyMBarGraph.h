// The earlier edition's bar graph, TEarlyMBarGraph in namespace early. The panel,
// its children, the shared properties, the signed layouts, the vertical
// unsigned layout and the colour operations are those of every version
// (TMBarGraphBase). This version differs in these points:
//
//  - Horizontal unsigned bars show the value itself as a percent text
//    (MBGShowText, MBGDecimals 0..4): the raw MBGValue x 100 with that many
//    decimals, followed by "%". The text is rebuilt, measured and placed on
//    every redraw, 5 pixels before the bar's end (tpInside) or after it
//    (tpOutside); tpAuto puts it outside while the bar is narrower than the
//    text + 10 and inside while it is wider than the text + 20.
//  - MBGShowText alone shows or hides the label, in every mode and
//    orientation.
//  - A value of 0 or below hides the horizontal unsigned bar.
//  - There is no from-to mode, and no forced first drawing: a first
//    unforced redraw with the value 0 lays out no bar.
//
// Out-of-range values draw as the current version draws them (limited to
// -1..+1, a NaN as 0); the percent text shows the raw value, "NAN%" for a
// NaN and "INF%" or "-INF%" for a percentage beyond the double range.
#pragma once

#include "MBarGraphBase.h"

#include <cstdint>

namespace early {

class TEarlyMBarGraph : public TMBarGraphBase {
    Q_OBJECT
public:
    explicit TEarlyMBarGraph(QWidget* owner = nullptr);
    ~TEarlyMBarGraph() override;

    // Published properties of this version, beside the shared ones; in
    // declaration order: MBGOrientation, MBGValue, the four colours, MBGMode,
    // MBGShowText, MBGInverseText, MBGTextPosition, MBGTextLeft, MBGTextTop,
    // Font (the panel's own, does not redraw), MBGDecimals.
    TMBGMode MBGMode() const { return FMBGMode; }
    void SetMBGMode(TMBGMode value);
    bool MBGShowText() const { return FMBGShowText; }
    void SetMBGShowText(bool value);
    uint8_t MBGDecimals() const { return FMBGDecimals; }
    void SetMBGDecimals(uint8_t value);  // above 4 becomes 4

    // -1..+1 when signed, else 0..1; the text is the percent text while the
    // horizontal unsigned bar shows it.
    TMeterReading Reading() const override;

private:
    void Redraw(bool force) override;
    bool ShowsUnsignedBarAt(double v) const override;
    void TextStep() override;

    TMBGMode FMBGMode = modeUnsigned;
    bool FMBGShowText = true;
    uint8_t FMBGDecimals = 0;
};

} // namespace early
