/*
 * Draws a bar graph in signed, unsigned or from-to mode. Every property setter stores its value
 * and calls Redraw, forcing it for mode and text. Redraw decides whether the bar value changed
 * since the last draw, hands off to the routine of the current mode, and then records the value
 * and both band ends for the next comparison. In from-to mode a narrow cursor marks the value and
 * a band spans ValueFrom to ValueTo, drawn only in horizontal orientation.
 */
#include "MBarGraph.h"

#include "Label.h"
#include "Shape.h"

#include <utility>

TMBarGraph::TMBarGraph(QWidget* owner) : TMBarGraphBase(owner)
{
    MarkFirstDraw();
}

TMBarGraph::~TMBarGraph() = default;

void TMBarGraph::MarkFirstDraw()
{
    FFirstDraw = true;
}

// --- property setters --------------------------------------------------------

void TMBarGraph::SetMBGMode(TMBGMode value)
{
    FMBGMode = value;
    Redraw(true);
}

void TMBarGraph::SetMBGText(const QString& value)
{
    FMBGText = value;
    Redraw(true);
}

void TMBarGraph::SetMBGValueFrom(double value)
{
    FMBGValueFrom = value;
    // The band end is stored limited. Redraw is not forced, so the band is redrawn only if the
    // limited end differs from the last drawn one.
    FBandFrom = Limited(value);
    Redraw(false);
}

void TMBarGraph::SetMBGValueTo(double value)
{
    FMBGValueTo = value;
    FBandTo = Limited(value);
    Redraw(false);
}

// --- layout ------------------------------------------------------------------

void TMBarGraph::Redraw(bool force)
{
    const double v = BarValue();
    // Forced, a different value or the first draw all count as changed. The last values are stored
    // only after drawing, so the next call compares against what is on screen.
    const bool changed = force || v != LastBarValue() || FFirstDraw;

    switch (FMBGMode) {
    case modeSigned: RedrawSigned(changed, v); break;
    case modeUnsigned: RedrawUnsigned(changed, v); break;
    case modeFromTo: RedrawFromTo(changed, force, v); break;
    default: break;
    }

    FFirstDraw = false;
    SetLastBarValue(v);
    FLastBandFrom = FBandFrom;
    FLastBandTo = FBandTo;
}

// A value of 0 shows the unsigned bar 0 pixels wide; only a negative value
// hides it.
bool TMBarGraph::ShowsUnsignedBarAt(double v) const
{
    return v >= 0;
}

void TMBarGraph::RedrawFromTo(bool changed, bool force, double v)
{
    ZeroMark()->SetVisible(false);
    if (MBGOrientation() != orientationHorizontal)
        return;
    const int w = Width();
    const int h = Height();
    TShape* cursor = PlusBar();
    TShape* band = MinusBar();

    // The inner span excludes a one-pixel border on each side. The cursor is 2% of it, at least 2
    // pixels: w = 52 gives span 50, cw = round(1) = 1, raised to 2, and at v = 0.5 the cursor's
    // left is round(48 * 0.5) + 1 = 25.
    const int span = (w - 1) - 1;
    int cw = RoundToInt(span * 0.02);
    if (cw < 2)
        cw = 2;

    if (changed) {
        const double p = v < 0 ? 0.0 : v;
        LayOut(cursor, 1, RoundToInt((span - cw) * p) + 1, cw, h - 2);
        cursor->SetBrushColor(InterpolateColor(MBGPlusColorAt0(), MBGPlusColorAt1(), p));
        cursor->SetVisible(true);
    }

    if (FBandFrom != FLastBandFrom || FBandTo != FLastBandTo || force || FFirstDraw) {
        double lo = FBandFrom;
        double hi = FBandTo;
        // Swapping lets a From greater than To still draw the band. With lo 0.2, hi 0.6 and span
        // 50, the left is round(10) + 1 = 11 and the width is round(30 - 11) = 19.
        if (lo > hi)
            std::swap(lo, hi);
        band->SetLeft(RoundToInt(span * lo) + 1);
        band->SetWidth(RoundToInt(span * hi - band->Left()));
        band->SetTop(RoundToInt(h / 3.0));
        band->SetHeight(RoundToInt(h / 3.0));
        band->SetBrushColor(InterpolateColor(MBGMinusColorAt0(), MBGMinusColorAt1(), (lo + hi) / 2));
        band->SetVisible(true);
    }
}

// The text is placed only when MBGText differs from what the label shows; a
// change of the value alone moves the bar, not the text.
void TMBarGraph::TextStep()
{
    if (FMBGText == TextLabel()->Caption())
        return;
    PlaceText(FMBGText, {.InsideGap = 2, .OutsideGap = 2, .OutsideBelow = 4, .InsideAbove = 8});
}

TMeterReading TMBarGraph::Reading() const
{
    // Signed mode reads over -1..1, the other modes over 0..1.
    return FractionReading(MBGValue(), FMBGMode == modeSigned ? -1.0 : 0.0, 1.0, FMBGText);
}
