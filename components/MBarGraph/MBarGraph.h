// TMBarGraph: a panel that shows one value as a coloured bar. It paints
// nothing itself; it moves, sizes, colours, shows and hides three rectangle
// shapes and a label that it owns.
//
//  modeSigned    -1..+1 around a 1-pixel zero mark; negative to the left
//                (downwards when vertical), positive to the right (upwards).
//  modeUnsigned  0..1 from the left edge (from the bottom when vertical);
//                horizontal bars can carry MBGText next to the bar's end.
//  modeFromTo    horizontal only: a cursor at the value and a band from
//                MBGValueFrom to MBGValueTo in the middle third.
//
// The value properties keep what they are given; the drawing uses a copy
// limited to -1..+1 (a NaN is drawn as 0). The first drawing after
// construction lays out everything, whether forced or not. The text is
// placed only when MBGText differs from what the label shows.
#pragma once

#include "MBarGraphBase.h"

#include <QString>
#include <cstdint>

class TMBarGraph : public TMBarGraphBase {
    Q_OBJECT
public:
    explicit TMBarGraph(QWidget* owner = nullptr);
    ~TMBarGraph() override;

    // Published properties of this version, beside the shared ones; in
    // declaration order: MBGOrientation, MBGValue, the four colours, MBGMode,
    // MBGInverseText, MBGTextPosition, MBGTextLeft, MBGTextTop, Font (the
    // panel's own, does not redraw), MBGText, MBGValueFrom, MBGValueTo.
    TMBGMode MBGMode() const { return FMBGMode; }
    void SetMBGMode(TMBGMode value);
    QString MBGText() const { return FMBGText; }
    void SetMBGText(const QString& value);
    double MBGValueFrom() const { return FMBGValueFrom; }
    void SetMBGValueFrom(double value);
    double MBGValueTo() const { return FMBGValueTo; }
    void SetMBGValueTo(double value);

    // -1..+1 when signed, else 0..1; the text is MBGText where it is set.
    TMeterReading Reading() const override;

private:
    void Redraw(bool force) override;
    bool ShowsUnsignedBarAt(double v) const override;
    void RedrawFromTo(bool changed, bool force, double v);
    void TextStep() override;
    void MarkFirstDraw();

    bool FFirstDraw = false;
    TMBGMode FMBGMode = modeUnsigned;
    QString FMBGText;
    double FBandFrom = 0.25;
    double FBandTo = 0.75;
    double FMBGValueFrom = 0.25;
    double FMBGValueTo = 0.75;
    double FLastBandFrom = 0;
    double FLastBandTo = 0;
};
