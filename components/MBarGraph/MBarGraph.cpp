#include "MBarGraph.h"

#include "Label.h"
#include "Shape.h"
#include "VclMath.h"

#include <cmath>
#include <utility>

namespace {

// The copy of a value that is drawn: -1..+1, and 0 for a NaN (which would
// otherwise pass every comparison and reach the geometry).
double Limited(double value)
{
    if (std::isnan(value))
        return 0.0;
    if (value < -1.0)
        return -1.0;
    if (value > 1.0)
        return 1.0;
    return value;
}

int R(double x)
{
    return static_cast<int>(Round(x));
}

// The horizontal layout sets top, left, width, height: always in this order.
void LayOut(TShape* s, int top, int left, int width, int height)
{
    s->SetTop(top);
    s->SetLeft(left);
    s->SetWidth(width);
    s->SetHeight(height);
}

// The vertical layout sets left, top, height, width: always in this order.
void LayOutUpright(TShape* s, int left, int top, int height, int width)
{
    s->SetLeft(left);
    s->SetTop(top);
    s->SetHeight(height);
    s->SetWidth(width);
}

// Colour, show this one, hide the other: always in this order.
void ShowOne(TShape* shown, TColor color, TShape* hidden)
{
    shown->SetBrushColor(color);
    shown->SetVisible(true);
    hidden->SetVisible(false);
}

} // namespace

TMBarGraph::TMBarGraph(QWidget* owner) : TPanel(owner)
{
    setObjectName(QStringLiteral("MBarGraph"));
    SetBevelOuter(bvLowered);
    SetWidth(105);
    SetHeight(17);
    SetMinHeight(5);
    SetMinWidth(30);
    SetCaption(QString());
    SetColor(clBtnFace);
    OnResize = [this] { BarGraphResize(this); };

    const int w = Width();
    const int h = Height();

    FMinusBar = new TShape(this);
    FMinusBar->SetPenColor(clBlack);
    FMinusBar->SetBrushColor(FMBGMinusColorAt1);
    FMinusBar->SetVisible(false);
    FHorzStart = 1;
    FHorzZero = R((w - 1) / 2.0);
    const int minusLeft = FHorzZero + R(-(FHorzZero - FHorzStart));
    LayOut(FMinusBar, 1, minusLeft, FHorzZero - minusLeft, h - 2);

    FPlusBar = new TShape(this);
    FPlusBar->SetPenColor(clBlack);
    FPlusBar->SetBrushColor(FMBGPlusColorAt1);
    FPlusBar->SetVisible(false);
    FHorzPlusStart = FHorzZero + 3;
    FHorzEnd = w - 1;
    LayOut(FPlusBar, 1, FHorzPlusStart, FHorzEnd - FHorzPlusStart, h - 2);

    FZeroMark = new TShape(this);
    FZeroMark->SetPenColor(clBlack);
    FZeroMark->SetBrushColor(0xFFFFFF);
    FZeroMark->SetVisible(true);
    LayOut(FZeroMark, 1, FHorzZero + 1, FHorzPlusStart - FHorzZero - 2, h - 2);

    FTextLabel = new TLabel(this);
    FTextLabel->SetCaption(QStringLiteral("0%"));
    FTextLabel->SetVisible(true);
    FTextLabel->SetTransparent(true);
    FTextLabel->SetAlignment(taLeftJustify);

    MarkFirstDraw();
}

// The children are owned through the widget tree and go with the control.
TMBarGraph::~TMBarGraph() = default;

void TMBarGraph::MarkFirstDraw()
{
    FFirstDraw = true;
}

void TMBarGraph::BarGraphResize(QObject*)
{
    Redraw(true);
}

// --- property setters --------------------------------------------------------

void TMBarGraph::SetMBGOrientation(TMBGOrientation value)
{
    if (value == orientationHorizontal) {
        SetMinHeight(6);
        SetMinWidth(30);
    } else if (value == orientationVertical) {
        SetMinHeight(30);
        SetMinWidth(6);
    }
    FMBGOrientation = value;
    Redraw(true);
}

void TMBarGraph::SetMBGValue(double value)
{
    FMBGValue = value;
    FBarValue = Limited(value);
    Redraw(false);
}

void TMBarGraph::SetMBGMinusColorAt0(TColor value)
{
    FMBGMinusColorAt0 = value;
    Redraw(true);
}

void TMBarGraph::SetMBGMinusColorAt1(TColor value)
{
    FMBGMinusColorAt1 = value;
    Redraw(true);
}

void TMBarGraph::SetMBGPlusColorAt0(TColor value)
{
    FMBGPlusColorAt0 = value;
    Redraw(true);
}

void TMBarGraph::SetMBGPlusColorAt1(TColor value)
{
    FMBGPlusColorAt1 = value;
    Redraw(true);
}

void TMBarGraph::SetMBGMode(TMBGMode value)
{
    FMBGMode = value;
    Redraw(true);
}

void TMBarGraph::SetMBGInverseText(bool value)
{
    FMBGInverseText = value;
    Redraw(true);
}

void TMBarGraph::SetMBGTextPosition(TMBGTextPosition value)
{
    FMBGTextPosition = value;
    Redraw(true);
}

void TMBarGraph::SetMBGTextLeft(int32_t value)
{
    FMBGTextLeft = value;
    Redraw(true);
}

void TMBarGraph::SetMBGTextTop(int32_t value)
{
    FMBGTextTop = value;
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
    const double v = FBarValue;
    const bool changed = force || v != FLastBarValue || FFirstDraw;

    switch (FMBGMode) {
    case modeSigned: RedrawSigned(changed, v); break;
    case modeUnsigned: RedrawUnsigned(changed, v); break;
    case modeFromTo: RedrawFromTo(changed, force, v); break;
    default: break;
    }

    FFirstDraw = false;
    FLastBarValue = v;
    FLastBandFrom = FBandFrom;
    FLastBandTo = FBandTo;
}

void TMBarGraph::RedrawSigned(bool changed, double v)
{
    FZeroMark->SetVisible(true);
    const int w = Width();
    const int h = Height();

    if (FMBGOrientation == orientationHorizontal) {
        FHorzStart = 1;
        FHorzZero = R((w - 1) / 2.0);
        FHorzPlusStart = FHorzZero + 3;
        FHorzEnd = w - 1;
        if (changed && v < 0) {
            const int left = FHorzZero + R((FHorzZero - FHorzStart) * v);
            LayOut(FMinusBar, 1, left, FHorzZero - left, h - 2);
            ShowOne(FMinusBar, InterpolateColor(FMBGMinusColorAt0, FMBGMinusColorAt1, -v), FPlusBar);
        }
        if (changed && v > 0) {
            LayOut(FPlusBar, 1, FHorzPlusStart, R((FHorzEnd - FHorzPlusStart) * v), h - 2);
            ShowOne(FPlusBar, InterpolateColor(FMBGPlusColorAt0, FMBGPlusColorAt1, v), FMinusBar);
        }
        if (v == 0) {
            FPlusBar->SetVisible(false);
            FMinusBar->SetVisible(false);
        }
        LayOut(FZeroMark, 1, FHorzZero + 1, FHorzPlusStart - FHorzZero - 2, h - 2);
    } else if (FMBGOrientation == orientationVertical) {
        FVertStart = 1;
        FVertZero = R((h - 1) / 2.0);
        FVertMinusStart = FVertZero + 3;
        FVertEnd = h - 1;
        if (changed && v < 0) {
            LayOutUpright(FMinusBar, 1, FVertMinusStart, R((FVertMinusStart - FVertEnd) * v), w - 2);
            ShowOne(FMinusBar, InterpolateColor(FMBGMinusColorAt0, FMBGMinusColorAt1, -v), FPlusBar);
        }
        if (changed && v > 0) {
            LayOutUpright(FPlusBar, 1, FVertStart + R((1 - v) * (FVertZero - FVertStart)),
                          R((FVertZero - FVertStart) * v), w - 2);
            ShowOne(FPlusBar, InterpolateColor(FMBGPlusColorAt0, FMBGPlusColorAt1, v), FMinusBar);
        }
        if (v == 0) {
            FPlusBar->SetVisible(false);
            FMinusBar->SetVisible(false);
        }
        LayOutUpright(FZeroMark, 1, FVertZero + 1, FVertMinusStart - FVertZero - 2, w - 2);
    }
}

void TMBarGraph::RedrawUnsigned(bool changed, double v)
{
    FZeroMark->SetVisible(false);
    const int w = Width();
    const int h = Height();

    if (FMBGOrientation == orientationHorizontal) {
        FHorzStart = 1;
        FHorzEnd = w - 1;
        if (changed && v < 0) {
            FMinusBar->SetVisible(false);
            FPlusBar->SetVisible(false);
        }
        if (changed && v >= 0) {
            LayOut(FPlusBar, 1, FHorzStart, R((FHorzEnd - FHorzStart) * v), h - 2);
            ShowOne(FPlusBar, InterpolateColor(FMBGPlusColorAt0, FMBGPlusColorAt1, v), FMinusBar);
        }
        TextStep();
    } else if (FMBGOrientation == orientationVertical) {
        FVertStart = 1;
        FVertEnd = h - 1;
        if (changed && v <= 0) {
            FMinusBar->SetVisible(false);
            FPlusBar->SetVisible(false);
        }
        if (changed && v > 0) {
            LayOutUpright(FPlusBar, 1, FVertStart + R((1 - v) * (FVertEnd - FVertStart)),
                          R((FVertEnd - FVertStart) * v), w - 2);
            ShowOne(FPlusBar, InterpolateColor(FMBGPlusColorAt0, FMBGPlusColorAt1, v), FMinusBar);
        }
    }
}

void TMBarGraph::RedrawFromTo(bool changed, bool force, double v)
{
    FZeroMark->SetVisible(false);
    if (FMBGOrientation != orientationHorizontal)
        return;
    const int w = Width();
    const int h = Height();

    const int span = (w - 1) - 1;
    int cw = R(span * 0.02);
    if (cw < 2)
        cw = 2;

    if (changed) {
        const double p = v < 0 ? 0.0 : v;
        LayOut(FPlusBar, 1, R((span - cw) * p) + 1, cw, h - 2);
        FPlusBar->SetBrushColor(InterpolateColor(FMBGPlusColorAt0, FMBGPlusColorAt1, p));
        FPlusBar->SetVisible(true);
    }

    if (FBandFrom != FLastBandFrom || FBandTo != FLastBandTo || force || FFirstDraw) {
        double lo = FBandFrom;
        double hi = FBandTo;
        if (lo > hi)
            std::swap(lo, hi);
        FMinusBar->SetLeft(R(span * lo) + 1);
        FMinusBar->SetWidth(R(span * hi - FMinusBar->Left()));
        FMinusBar->SetTop(R(h / 3.0));
        FMinusBar->SetHeight(R(h / 3.0));
        FMinusBar->SetBrushColor(InterpolateColor(FMBGMinusColorAt0, FMBGMinusColorAt1, (lo + hi) / 2));
        FMinusBar->SetVisible(true);
    }
}

// The text is placed only when MBGText differs from what the label shows; a
// change of the value alone moves the bar, not the text.
void TMBarGraph::TextStep()
{
    if (FMBGText == FTextLabel->Caption())
        return;
    QFont copy = Font();
    copy.setResolveMask(QFont::AllPropertiesResolved);
    FTextLabel->SetFont(copy);
    FTextLabel->SetCaption(FMBGText);
    const int tw = FTextLabel->TextWidth(FTextLabel->Caption());
    const int th = FTextLabel->TextHeight(FTextLabel->Caption());

    const int barLeft = FPlusBar->Left();
    const int barWidth = FPlusBar->Width();
    const int inside = barLeft + barWidth - 2 - tw;
    const int outside = barLeft + barWidth + 2;
    switch (FMBGTextPosition) {
    case tpInside: FTextLabel->SetLeft(inside); break;
    case tpOutside: FTextLabel->SetLeft(outside); break;
    case tpAuto:
        if (barWidth < tw + 4)
            FTextOutside = true;
        if (barWidth > tw + 8)
            FTextOutside = false;
        FTextLabel->SetLeft(FTextOutside ? outside : inside);
        break;
    case tpFix: FTextLabel->SetLeft(FMBGTextLeft); break;
    case tpCentre: FTextLabel->SetLeft(R((FHorzEnd - FHorzStart) / 2.0) + barLeft - R(tw / 2.0)); break;
    default: break;
    }

    if (FMBGTextPosition == tpFix)
        FTextLabel->SetTop(FMBGTextTop);
    else
        FTextLabel->SetTop(R((FPlusBar->Height() - th) / 2.0) + FPlusBar->Top());

    FTextLabel->SetFontColor(FMBGInverseText ? InvertColor(FPlusBar->BrushColor()) : TColor(0));
}

// --- colour operations -------------------------------------------------------

// The channel arithmetic works on the colour as a signed 32-bit value with
// truncating division, so system colours give defined (if meaningless)
// results.
int TMBarGraph::ColorChannel(TColor color, char channel)
{
    const int32_t c = static_cast<int32_t>(color);
    switch (channel) {
    case 'R':
    case 'r': return c % 256;
    case 'G':
    case 'g': return (c / 256) % 256;
    case 'B':
    case 'b': return (c / 65536) % 256;
    default: return 0;
    }
}

TColor TMBarGraph::InterpolateColor(TColor c0, TColor c1, double f)
{
    if (std::isnan(f) || f < 0)
        f = 0;
    if (f > 1)
        f = 1;
    auto mix = [&](char ch) -> uint32_t {
        const int a = static_cast<uint8_t>(ColorChannel(c0, ch));
        const int b = static_cast<uint8_t>(ColorChannel(c1, ch));
        return static_cast<uint8_t>(a + R((b - a) * f));
    };
    return mix('R') + mix('G') * 256u + mix('B') * 65536u;
}

TColor TMBarGraph::InvertColor(TColor color)
{
    auto inv = [&](char ch) -> uint32_t {
        return static_cast<uint8_t>(255 - static_cast<uint8_t>(ColorChannel(color, ch)));
    };
    return inv('R') + inv('G') * 256u + inv('B') * 65536u;
}
