/*
 * Implements what every bar graph version shares. The constructor builds the panel, three shapes
 * and a label at full scale without running a layout. Each setter stores its value and calls the
 * version's Redraw, which picks RedrawSigned or RedrawUnsigned to move, size, colour and show the
 * shapes from the current width, height and drawn value. PlaceText sets a caption against the plus
 * bar, the colour operations split and pack $00BBGGRR values, and LoadBarGraphForm applies a
 * stored form with the resize handler detached.
 */
#include "MBarGraphBase.h"

#include "Label.h"
#include "Shape.h"
#include "VclMath.h"

#include <cmath>
#include <utility>

namespace {

QAccessibleInterface* MakeAccessible(QObject* object)
{
    // The cast holds because the factory is registered for this class's meta object and Qt reaches
    // it for derived classes by asking up the classes; the reading is fetched each time the meter
    // is read.
    auto* bar = static_cast<TMBarGraphBase*>(object);
    return new TAccessibleMeter(bar, [bar] { return bar->Reading(); });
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

TMBarGraphBase::TMBarGraphBase(QWidget* owner) : TPanel(owner)
{
    // Every version, whatever its class, is a meter (Qt asks up the classes).
    static const bool registered = (RegisterAccessible(staticMetaObject, &MakeAccessible), true);
    Q_UNUSED(registered);
    setObjectName(QStringLiteral("MBarGraph"));
    SetBevelOuter(bvLowered);
    SetWidth(105);
    SetHeight(17);
    SetMinHeight(5);
    SetMinWidth(30);
    SetCaption(QString());
    SetColor(clBtnFace);
    // A resize redraws forced, so the geometry follows the new size even when the value has not
    // changed.
    OnResize = [this] { BarGraphResize(this); };

    const int w = Width();
    const int h = Height();

    FMinusBar = new TShape(this);
    FMinusBar->SetPenColor(clBlack);
    FMinusBar->SetBrushColor(FMBGMinusColorAt1);
    FMinusBar->SetVisible(false);
    FHorzStart = 1;
    FHorzZero = RoundToInt((w - 1) / 2.0);
    // With the default width 105: zero at Round(104 / 2) = 52, and the minus bar at full negative
    // scale starts at 52 + Round(-51) = 1, width 51, height 15.
    const int minusLeft = FHorzZero + RoundToInt(-(FHorzZero - FHorzStart));
    LayOut(FMinusBar, 1, minusLeft, FHorzZero - minusLeft, h - 2);

    FPlusBar = new TShape(this);
    FPlusBar->SetPenColor(clBlack);
    FPlusBar->SetBrushColor(FMBGPlusColorAt1);
    FPlusBar->SetVisible(false);
    // The plus bar starts 3 pixels past the zero: at width 105, left 55, width 49.
    FHorzPlusStart = FHorzZero + 3;
    FHorzEnd = w - 1;
    LayOut(FPlusBar, 1, FHorzPlusStart, FHorzEnd - FHorzPlusStart, h - 2);

    FZeroMark = new TShape(this);
    FZeroMark->SetPenColor(clBlack);
    FZeroMark->SetBrushColor(0xFFFFFF);
    FZeroMark->SetVisible(true);
    // Left 53, width 55 - 52 - 2 = 1: the 1-pixel zero mark between the two bars.
    LayOut(FZeroMark, 1, FHorzZero + 1, FHorzPlusStart - FHorzZero - 2, h - 2);

    FTextLabel = new TLabel(this);
    FTextLabel->SetCaption(QStringLiteral("0%"));
    FTextLabel->SetVisible(true);
    FTextLabel->SetTransparent(true);
    FTextLabel->SetAlignment(taLeftJustify);
}

// The children are owned through the widget tree and go with the control.
TMBarGraphBase::~TMBarGraphBase() = default;

void TMBarGraphBase::BarGraphResize(QObject*)
{
    Redraw(true);
}

int TMBarGraphBase::RoundToInt(double x)
{
    return static_cast<int>(Round(x));
}

void TMBarGraphBase::LayOut(TShape* s, int top, int left, int width, int height)
{
    s->SetTop(top);
    s->SetLeft(left);
    s->SetWidth(width);
    s->SetHeight(height);
}

double TMBarGraphBase::Limited(double value)
{
    if (std::isnan(value))
        return 0.0;
    if (value < -1.0)
        return -1.0;
    if (value > 1.0)
        return 1.0;
    return value;
}

// --- property setters --------------------------------------------------------

void TMBarGraphBase::SetMBGOrientation(TMBGOrientation value)
{
    // Only these two values change the minimum size; any other is stored and redrawn as is.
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

void TMBarGraphBase::SetMBGValue(double value)
{
    // Announced only while an assistive technology listens; nothing is
    // computed for it otherwise.
    const bool announce = QAccessible::isActive();
    // Reading reports the drawn value, so drawn readings are compared: setting 3 after 2 draws 1
    // both times and announces nothing.
    const double before = announce ? Reading().Value : 0.0;
    FMBGValue = value;
    FBarValue = Limited(value);
    // Unforced, so the version may compare with its last drawn value and skip the geometry.
    Redraw(false);
    if (!announce)
        return;
    const double after = Reading().Value;
    if (after != before) {
        QAccessibleValueChangeEvent event(this, after);
        QAccessible::updateAccessibility(&event);
    }
}

void TMBarGraphBase::SetMBGMinusColorAt0(TColor value)
{
    FMBGMinusColorAt0 = value;
    Redraw(true);
}

void TMBarGraphBase::SetMBGMinusColorAt1(TColor value)
{
    FMBGMinusColorAt1 = value;
    Redraw(true);
}

void TMBarGraphBase::SetMBGPlusColorAt0(TColor value)
{
    FMBGPlusColorAt0 = value;
    Redraw(true);
}

void TMBarGraphBase::SetMBGPlusColorAt1(TColor value)
{
    FMBGPlusColorAt1 = value;
    Redraw(true);
}

void TMBarGraphBase::SetMBGInverseText(bool value)
{
    FMBGInverseText = value;
    Redraw(true);
}

void TMBarGraphBase::SetMBGTextPosition(TMBGTextPosition value)
{
    FMBGTextPosition = value;
    Redraw(true);
}

void TMBarGraphBase::SetMBGTextLeft(int32_t value)
{
    FMBGTextLeft = value;
    Redraw(true);
}

void TMBarGraphBase::SetMBGTextTop(int32_t value)
{
    FMBGTextTop = value;
    Redraw(true);
}

// --- layouts -----------------------------------------------------------------

void TMBarGraphBase::RedrawSigned(bool changed, double v)
{
    FZeroMark->SetVisible(true);
    const int w = Width();
    const int h = Height();

    if (FMBGOrientation == orientationHorizontal) {
        FHorzStart = 1;
        FHorzZero = RoundToInt((w - 1) / 2.0);
        FHorzPlusStart = FHorzZero + 3;
        FHorzEnd = w - 1;
        // Without a change the bars keep their geometry and colour; only the zero mark is laid out
        // again. Width 105, v = -0.5: left = 52 + Round(-25.5) = 26, width 26.
        if (changed && v < 0) {
            const int left = FHorzZero + RoundToInt((FHorzZero - FHorzStart) * v);
            LayOut(FMinusBar, 1, left, FHorzZero - left, h - 2);
            ShowOne(FMinusBar, InterpolateColor(FMBGMinusColorAt0, FMBGMinusColorAt1, -v), FPlusBar);
        }
        if (changed && v > 0) {
            // Width 105, v = 0.5: Round(49 x 0.5) = Round(24.5) = 24, the exact half going to the
            // even neighbour.
            LayOut(FPlusBar, 1, FHorzPlusStart, RoundToInt((FHorzEnd - FHorzPlusStart) * v), h - 2);
            ShowOne(FPlusBar, InterpolateColor(FMBGPlusColorAt0, FMBGPlusColorAt1, v), FMinusBar);
        }
        // Zero hides both bars whether or not changed is set.
        if (v == 0)
            HideBars();
        LayOut(FZeroMark, 1, FHorzZero + 1, FHorzPlusStart - FHorzZero - 2, h - 2);
    } else if (FMBGOrientation == orientationVertical) {
        FVertStart = 1;
        FVertZero = RoundToInt((h - 1) / 2.0);
        FVertMinusStart = FVertZero + 3;
        FVertEnd = h - 1;
        if (changed && v < 0) {
            // The minus bar hangs below the zero; the negative v makes the height positive. Height
            // 105, v = -0.5: top 55, height Round(24.5) = 24.
            LayOutUpright(FMinusBar, 1, FVertMinusStart, RoundToInt((FVertMinusStart - FVertEnd) * v), w - 2);
            ShowOne(FMinusBar, InterpolateColor(FMBGMinusColorAt0, FMBGMinusColorAt1, -v), FPlusBar);
        }
        if (changed && v > 0) {
            // The top moves up as v grows. Height 105, v = 0.5: top 1 + Round(25.5) = 27, height
            // Round(25.5) = 26.
            LayOutUpright(FPlusBar, 1, FVertStart + RoundToInt((1 - v) * (FVertZero - FVertStart)),
                          RoundToInt((FVertZero - FVertStart) * v), w - 2);
            ShowOne(FPlusBar, InterpolateColor(FMBGPlusColorAt0, FMBGPlusColorAt1, v), FMinusBar);
        }
        if (v == 0)
            HideBars();
        LayOutUpright(FZeroMark, 1, FVertZero + 1, FVertMinusStart - FVertZero - 2, w - 2);
    }
}

void TMBarGraphBase::RedrawUnsigned(bool changed, double v)
{
    FZeroMark->SetVisible(false);
    const int w = Width();
    const int h = Height();

    if (FMBGOrientation == orientationHorizontal) {
        FHorzStart = 1;
        FHorzEnd = w - 1;
        // Hiding keeps the geometry, so a later PlaceText still reads the left and width of the
        // last bar shown.
        if (changed && !ShowsUnsignedBarAt(v))
            HideBars();
        if (changed && ShowsUnsignedBarAt(v)) {
            // Width 105, v = 0.25: Round(103 x 0.25) = Round(25.75) = 26.
            LayOut(FPlusBar, 1, FHorzStart, RoundToInt((FHorzEnd - FHorzStart) * v), h - 2);
            ShowOne(FPlusBar, InterpolateColor(FMBGPlusColorAt0, FMBGPlusColorAt1, v), FMinusBar);
        }
        // Runs on every horizontal unsigned redraw, changed or not; the version decides within it
        // whether to place the text.
        TextStep();
    } else if (FMBGOrientation == orientationVertical) {
        FVertStart = 1;
        FVertEnd = h - 1;
        // Vertical unsigned has no version rule: 0 and below hide both bars.
        if (changed && v <= 0)
            HideBars();
        if (changed && v > 0) {
            LayOutUpright(FPlusBar, 1, FVertStart + RoundToInt((1 - v) * (FVertEnd - FVertStart)),
                          RoundToInt((FVertEnd - FVertStart) * v), w - 2);
            ShowOne(FPlusBar, InterpolateColor(FMBGPlusColorAt0, FMBGPlusColorAt1, v), FMinusBar);
        }
    }
}

void TMBarGraphBase::HideBars()
{
    FMinusBar->SetVisible(false);
    FPlusBar->SetVisible(false);
}

void TMBarGraphBase::PlaceText(const QString& caption, const TTextGaps& gaps)
{
    QFont copy = Font();
    // Marking every property as set makes the label take the copy whole rather than filling unset
    // properties from its parent's font.
    copy.setResolveMask(QFont::AllPropertiesResolved);
    FTextLabel->SetFont(copy);
    FTextLabel->SetCaption(caption);
    // Measured after the font and caption are set, since both decide the size.
    const int tw = FTextLabel->TextWidth(FTextLabel->Caption());
    const int th = FTextLabel->TextHeight(FTextLabel->Caption());

    const int barLeft = FPlusBar->Left();
    const int barWidth = FPlusBar->Width();
    const int inside = barLeft + barWidth - gaps.InsideGap - tw;
    const int outside = barLeft + barWidth + gaps.OutsideGap;
    switch (FMBGTextPosition) {
    case tpInside: FTextLabel->SetLeft(inside); break;
    case tpOutside: FTextLabel->SetLeft(outside); break;
    // Say tw = 20, OutsideBelow = 4, InsideAbove = 8: a bar 22 wide puts the text outside, 30 wide
    // inside, 26 keeps the last side; FTextOutside starts true.
    case tpAuto:
        if (barWidth < tw + gaps.OutsideBelow)
            FTextOutside = true;
        if (barWidth > tw + gaps.InsideAbove)
            FTextOutside = false;
        FTextLabel->SetLeft(FTextOutside ? outside : inside);
        break;
    case tpFix: FTextLabel->SetLeft(FMBGTextLeft); break;
    // Centred on the full horizontal span measured from the bar's left, whatever the bar's current
    // width.
    case tpCentre: FTextLabel->SetLeft(RoundToInt((FHorzEnd - FHorzStart) / 2.0) + barLeft - RoundToInt(tw / 2.0)); break;
    default: break;
    }

    if (FMBGTextPosition == tpFix)
        FTextLabel->SetTop(FMBGTextTop);
    else
        FTextLabel->SetTop(RoundToInt((FPlusBar->Height() - th) / 2.0) + FPlusBar->Top());

    // With the bar at 0x0000FF the inverse text colour is 0xFFFF00.
    FTextLabel->SetFontColor(FMBGInverseText ? InvertColor(FPlusBar->BrushColor()) : TColor(0));
}

// --- colour operations -------------------------------------------------------

// The channel arithmetic works on the colour as a signed 32-bit value with
// truncating division, so system colours give defined (if meaningless)
// results.
int TMBarGraphBase::ColorChannel(TColor color, char channel)
{
    // 0x0000FF gives R 255, G 0, B 0. A negative value can give negative remainders; the callers
    // cast each channel to uint8_t.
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

TColor TMBarGraphBase::InterpolateColor(TColor c0, TColor c1, double f)
{
    // A NaN or negative factor counts as 0 and one above 1 as 1, so the mix stays between the two
    // colours.
    if (std::isnan(f) || f < 0)
        f = 0;
    if (f > 1)
        f = 1;
    auto mix = [&](char ch) -> uint32_t {
        const int a = static_cast<uint8_t>(ColorChannel(c0, ch));
        const int b = static_cast<uint8_t>(ColorChannel(c1, ch));
        // From 0xFFFFFF to 0x0000FF at f = 0.5: R stays 255, G and B become 255 + Round(-127.5) =
        // 127, giving 0x7F7FFF.
        return static_cast<uint8_t>(a + RoundToInt((b - a) * f));
    };
    return mix('R') + mix('G') * 256u + mix('B') * 65536u;
}

TColor TMBarGraphBase::InvertColor(TColor color)
{
    auto inv = [&](char ch) -> uint32_t {
        return static_cast<uint8_t>(255 - static_cast<uint8_t>(ColorChannel(color, ch)));
    };
    return inv('R') + inv('G') * 256u + inv('B') * 65536u;
}

// --- loading -----------------------------------------------------------------

void LoadBarGraphForm(TMBarGraphBase& bar, const QString& name, const QRect& bounds,
                      const std::function<void()>& applyStored)
{
    // An empty name keeps the constructor's object name.
    if (!name.isEmpty())
        bar.setObjectName(name);
    // The handler is taken out so SetBounds runs no forced redraw, then restored; the setters in
    // applyStored still redraw.
    auto onResize = std::exchange(bar.OnResize, nullptr);
    bar.SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    applyStored();
    bar.OnResize = std::move(onResize);
}
