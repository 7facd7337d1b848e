/*
 * Holds the earlier bar graph's setters, redraw dispatch, percent text and reading on top of
 * TMBarGraphBase. Each setter stores its value and then forces a redraw. Redraw picks the signed
 * or unsigned layout by mode and records the drawn value. TextStep turns MBGValue into a percent
 * caption through the pattern table and hands it to the base for placing.
 */
#include "EarlyMBarGraph.h"

#include "FormatFloat.h"
#include "Label.h"

#include <algorithm>
#include <array>

namespace early {

namespace {

// The number pattern for each count of decimals.
const std::array<QString, 5> PercentPatterns = {
    QStringLiteral("0"), QStringLiteral("0.0"), QStringLiteral("0.00"), QStringLiteral("0.000"),
    QStringLiteral("0.0000"),
};

// Five patterns make this 4; SetMBGDecimals clamps to it, so the index in TextStep stays inside
// the array.
constexpr uint8_t MaxDecimals = PercentPatterns.size() - 1;

} // namespace

TEarlyMBarGraph::TEarlyMBarGraph(QWidget* owner) : TMBarGraphBase(owner) {}

TEarlyMBarGraph::~TEarlyMBarGraph() = default;

void TEarlyMBarGraph::SetMBGMode(TMBGMode value)
{
    FMBGMode = value;
    Redraw(true);
}

void TEarlyMBarGraph::SetMBGShowText(bool value)
{
    FMBGShowText = value;
    TextLabel()->SetVisible(value);
    Redraw(true);
}

void TEarlyMBarGraph::SetMBGDecimals(uint8_t value)
{
    FMBGDecimals = std::min(value, MaxDecimals);
    Redraw(true);
}

// A layout that has run takes the value as the last drawn one; nothing is
// stored when the mode or the orientation names no layout.
void TEarlyMBarGraph::Redraw(bool force)
{
    const double v = BarValue();
    // A NaN never equals the last value, so it always counts as changed.
    const bool changed = force || v != LastBarValue();

    switch (FMBGMode) {
    case modeSigned: RedrawSigned(changed, v); break;
    case modeUnsigned: RedrawUnsigned(changed, v); break;
    // Any other mode draws nothing and stores nothing.
    default: return;
    }
    if (changed && (MBGOrientation() == orientationHorizontal || MBGOrientation() == orientationVertical))
        SetLastBarValue(v);
}

bool TEarlyMBarGraph::ShowsUnsignedBarAt(double v) const
{
    // A value of 0 or below, or a NaN, hides the horizontal unsigned bar.
    return v > 0;
}

void TEarlyMBarGraph::TextStep()
{
    if (!FMBGShowText)
        return;
    const QString& pattern = PercentPatterns[std::min(FMBGDecimals, MaxDecimals)];
    // With MBGValue 0.5 and 1 decimal the pattern "0.0" gives "50.0%", 5 pixels from the bar's
    // end.
    PlaceText(FormatFloat(pattern, MBGValue() * 100) + QLatin1Char('%'),
              {.InsideGap = 5, .OutsideGap = 5, .OutsideBelow = 10, .InsideAbove = 20});
}

TMeterReading TEarlyMBarGraph::Reading() const
{
    // The reading carries the caption only when the text is actually laid out.
    const bool textShown =
        FMBGShowText && FMBGMode == modeUnsigned && MBGOrientation() == orientationHorizontal;
    return FractionReading(MBGValue(), FMBGMode == modeSigned ? -1.0 : 0.0, 1.0,
                           textShown ? TextLabel()->Caption() : QString());
}

} // namespace early
