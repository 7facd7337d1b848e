// The earlier edition's bar graph beside the current one: the percent text,
// its gaps and thresholds, the bar at 0, the missing first-draw forcing, the
// label's visibility and loading with every property stored.
#include "BarParts.h"
#include "EarlyMBarGraph.h"
#include "EarlyMBarGraphForm.h"
#include "FormatFloat.h"
#include "MBarGraph.h"
#include "MBarGraphForm.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QFont>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <utility>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMax = std::numeric_limits<double>::max();

class EarlyBarGraph : public testing::Test {
protected:
    void SetUp() override { SetDecimalSeparator(u'.'); }
};

// What a horizontal unsigned bar shows.
struct Drawn {
    bool shown;
    Geo bar;
    bool operator==(const Drawn&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Drawn& d)
{
    return os << (d.shown ? "shown " : "hidden ") << d.bar;
}

// 105 x 17, first drawn at 0.75 (a known geometry), then at v.
template <class Bar>
Drawn DrawUnsigned(double v)
{
    Bar bar;
    const Parts p = PartsOf(bar);
    bar.SetMBGValue(0.75);
    bar.SetMBGValue(v);
    EXPECT_FALSE(p.minus->Visible());
    EXPECT_FALSE(p.zero->Visible());
    return {p.plus->Visible(), GeoOf(p.plus)};
}

} // namespace

TEST_F(EarlyBarGraph, NewControlIsTheSharedPanelWithThePercentProperties)
{
    early::TEarlyMBarGraph bar;
    const Parts p = PartsOf(bar);
    EXPECT_EQ(bar.objectName(), "MBarGraph");
    EXPECT_EQ(bar.geometry(), QRect(0, 0, 105, 17));
    EXPECT_EQ(bar.MBGMode(), modeUnsigned);
    EXPECT_TRUE(bar.MBGShowText());
    EXPECT_EQ(bar.MBGDecimals(), 0);
    EXPECT_EQ(bar.MBGValue(), 0.5);
    EXPECT_EQ(bar.MBGTextPosition(), tpAuto);
    EXPECT_EQ(GeoOf(p.minus), (Geo{1, 1, 51, 15}));
    EXPECT_EQ(GeoOf(p.plus), (Geo{55, 1, 49, 15}));
    EXPECT_EQ(GeoOf(p.zero), (Geo{53, 1, 1, 15}));
    EXPECT_FALSE(p.minus->Visible());
    EXPECT_FALSE(p.plus->Visible());
    EXPECT_TRUE(p.zero->Visible());
    EXPECT_EQ(p.label->Caption(), "0%");
    EXPECT_TRUE(p.label->Visible());
}

// The caption is the raw value x 100 in the pattern of MBGDecimals, then
// "%"; values the bar cannot draw still give a defined text.
TEST_F(EarlyBarGraph, PercentTextOfTheRawValue)
{
    struct Case {
        double v;
        uint8_t decimals;
        const char* text;
    };
    const Case cases[] = {
        {0.5, 0, "50%"},
        {0.5, 1, "50.0%"},
        {0.5, 2, "50.00%"},
        {0.5, 4, "50.0000%"},
        {0.5, 7, "50.0000%"},  // stored as 4
        {1.7, 0, "170%"},      // drawn full, shown raw
        {-0.25, 0, "-25%"},
        {0.0, 1, "0.0%"},
        {-0.001, 0, "0%"},     // rounds to zero: no minus sign
        {0.123456, 3, "12.346%"},
        {kNaN, 2, "NAN%"},
        {kInf, 0, "INF%"},
        {-kInf, 0, "-INF%"},
        {kMax, 0, "INF%"},     // x 100 leaves the double range
        {-kMax, 4, "-INF%"},
    };
    for (const Case& c : cases) {
        early::TEarlyMBarGraph bar;
        bar.SetMBGDecimals(c.decimals);
        bar.SetMBGValue(c.v);
        EXPECT_EQ(PartsOf(bar).label->Caption(), c.text) << c.v << " with " << int(c.decimals);
    }

    // A huge value prints all its integer digits.
    early::TEarlyMBarGraph huge;
    huge.SetMBGValue(1e30);
    const QString text = PartsOf(huge).label->Caption();
    EXPECT_EQ(text.size(), 34);
    EXPECT_TRUE(text.startsWith("1000000000000000"));
    EXPECT_TRUE(text.endsWith("%"));

    // The pattern's point is the user's decimal separator.
    SetDecimalSeparator(u',');
    early::TEarlyMBarGraph comma;
    comma.SetMBGDecimals(1);
    EXPECT_EQ(PartsOf(comma).label->Caption(), "50,0%");
}

TEST_F(EarlyBarGraph, DecimalsAboveFourBecomeFour)
{
    early::TEarlyMBarGraph bar;
    for (const auto& [given, kept] : {std::pair<int, int>{0, 0}, {3, 3}, {4, 4}, {5, 4}, {7, 4}, {255, 4}}) {
        bar.SetMBGDecimals(static_cast<uint8_t>(given));
        EXPECT_EQ(bar.MBGDecimals(), kept) << given;
    }
}

// Horizontal unsigned, 105 wide: the current version shows a zero-width bar
// at 0, the earlier one hides it. Both keep the geometry of a hidden bar and
// draw NaN as 0 and infinities at the ends.
TEST_F(EarlyBarGraph, UnsignedBarBesideTheCurrentVersion)
{
    struct Case {
        double v;
        Drawn current;
        Drawn earlier;
    };
    const Geo at075{1, 1, 77, 15};
    const Geo full{1, 1, 103, 15};
    const Case cases[] = {
        {0.5, {true, {1, 1, 52, 15}}, {true, {1, 1, 52, 15}}},
        {0.0, {true, {1, 1, 0, 15}}, {false, at075}},
        {-0.25, {false, at075}, {false, at075}},
        {1.7, {true, full}, {true, full}},
        {kNaN, {true, {1, 1, 0, 15}}, {false, at075}},
        {kInf, {true, full}, {true, full}},
        {-kInf, {false, at075}, {false, at075}},
        {1e300, {true, full}, {true, full}},
        {-kMax, {false, at075}, {false, at075}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DrawUnsigned<TMBarGraph>(c.v), c.current) << c.v;
        EXPECT_EQ(DrawUnsigned<early::TEarlyMBarGraph>(c.v), c.earlier) << c.v;
    }
}

// -0.25 hides the bar and the text reads "-25%", placed against the plus
// bar's last geometry.
TEST_F(EarlyBarGraph, NegativeValueTextStandsAgainstTheHiddenBar)
{
    early::TEarlyMBarGraph bar;
    const Parts p = PartsOf(bar);
    bar.SetMBGTextPosition(tpOutside);
    bar.SetMBGValue(0.25);  // 26 wide
    bar.SetMBGValue(-0.25);
    EXPECT_FALSE(p.plus->Visible());
    EXPECT_EQ(p.label->Caption(), "-25%");
    EXPECT_EQ(p.label->Left(), 1 + 26 + 5);
}

// A control made in code whose first assignment is 0: the current version's
// first drawing lays out a zero-width bar, the earlier one lays out nothing
// and places "0%" against the hidden bar's constructor geometry (55, 49 wide).
TEST_F(EarlyBarGraph, FirstAssignmentOfZeroBesideTheCurrentVersion)
{
    TMBarGraph current;
    const Parts c = PartsOf(current);
    current.SetMBGValue(0);
    EXPECT_TRUE(c.plus->Visible());
    EXPECT_EQ(GeoOf(c.plus), (Geo{1, 1, 0, 15}));
    EXPECT_EQ(c.label->Caption(), "");

    early::TEarlyMBarGraph earlier;
    const Parts e = PartsOf(earlier);
    earlier.SetMBGValue(0);
    EXPECT_FALSE(e.plus->Visible());
    EXPECT_FALSE(e.zero->Visible());
    EXPECT_EQ(GeoOf(e.plus), (Geo{55, 1, 49, 15}));
    EXPECT_EQ(e.label->Caption(), "0%");
    const int tw = e.label->TextWidth("0%");
    ASSERT_GT(49, tw + 20);  // wide enough to stand inside
    EXPECT_EQ(e.label->Left(), 55 + 49 - 5 - tw);
}

// tpAuto with a 30-pixel text on a bar whose width in pixels is its percent
// (100 pixels of bar): the current version moves the text outside below 34
// and inside above 38, 2 pixels from the bar's end; the earlier one outside
// below 40 and inside above 50, 5 pixels from the end. In between each keeps
// the side it had.
TEST_F(EarlyBarGraph, AutoTextPositionBesideTheCurrentVersion)
{
    // A font in which "NN%" is 30 pixels wide (the digits share one width;
    // the letter spacing fills what the pixel sizes leave).
    std::optional<QFont> font;
    for (int px = 6; px <= 40 && !font; ++px) {
        for (int spacing = 0; spacing <= 3 && !font; ++spacing) {
            QFont f;
            f.setPixelSize(px);
            f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
            TLabel probe;
            probe.SetFont(f);
            if (probe.TextWidth("39%") == 30 && probe.TextWidth("50%") == 30 && probe.TextWidth("12%") == 30)
                font = f;
        }
    }
    ASSERT_TRUE(font) << "no font size gives a 30-pixel text";

    TMBarGraph current;
    early::TEarlyMBarGraph earlier;
    for (TMBarGraphBase* bar : {static_cast<TMBarGraphBase*>(&current), static_cast<TMBarGraphBase*>(&earlier)}) {
        bar->SetBounds(0, 0, 102, 17);
        bar->SetFont(*font);
    }
    const Parts c = PartsOf(current);
    const Parts e = PartsOf(earlier);

    struct Step {
        int width;
        bool currentOutside;
        bool earlierOutside;
    };
    const Step steps[] = {
        {60, false, false}, {50, false, false}, {40, false, false}, {39, false, true},
        {36, false, true},  {33, true, true},   {38, true, true},   {40, false, true},
        {50, false, true},  {51, false, false}, {12, true, true},
    };
    for (const Step& s : steps) {
        const double v = s.width / 100.0;
        const QString text = FormatFloat("0", v * 100) + "%";
        current.SetMBGValue(v);
        current.SetMBGText(text);
        earlier.SetMBGValue(v);
        ASSERT_EQ(c.plus->Width(), s.width);
        ASSERT_EQ(e.plus->Width(), s.width);
        ASSERT_EQ(e.label->Caption(), text);
        EXPECT_EQ(c.label->Left(), s.currentOutside ? 1 + s.width + 2 : 1 + s.width - 2 - 30) << s.width;
        EXPECT_EQ(e.label->Left(), s.earlierOutside ? 1 + s.width + 5 : 1 + s.width - 5 - 30) << s.width;
    }
}

// tpInside, tpOutside, tpFix and tpCentre against a 52-pixel bar (0.5), top
// centred on the bar except for tpFix.
TEST_F(EarlyBarGraph, TextPlacementGaps)
{
    struct Case {
        TMBGTextPosition pos;
        int currentLeft;  // tw is the width of "50%"
        int earlierLeft;
    };
    early::TEarlyMBarGraph probe;
    const int tw = PartsOf(probe).label->TextWidth("50%");
    const int th = PartsOf(probe).label->TextHeight("50%");
    const int centred = 52 + 1 - static_cast<int>(std::nearbyint(tw / 2.0));  // Round(103 / 2) = 52
    const Case cases[] = {
        {tpInside, 1 + 52 - 2 - tw, 1 + 52 - 5 - tw},
        {tpOutside, 1 + 52 + 2, 1 + 52 + 5},
        {tpFix, 7, 7},
        {tpCentre, centred, centred},
    };
    for (const Case& k : cases) {
        TMBarGraph current;
        early::TEarlyMBarGraph earlier;
        for (TMBarGraphBase* bar : {static_cast<TMBarGraphBase*>(&current), static_cast<TMBarGraphBase*>(&earlier)}) {
            bar->SetMBGTextLeft(7);
            bar->SetMBGTextTop(-3);
            bar->SetMBGTextPosition(k.pos);
            bar->SetMBGValue(0.5);
        }
        current.SetMBGText("50%");
        const int top = k.pos == tpFix ? -3 : static_cast<int>(std::nearbyint((15 - th) / 2.0)) + 1;
        EXPECT_EQ(PartsOf(current).label->Left(), k.currentLeft) << int(k.pos);
        EXPECT_EQ(PartsOf(earlier).label->Left(), k.earlierLeft) << int(k.pos);
        EXPECT_EQ(PartsOf(current).label->Top(), top) << int(k.pos);
        EXPECT_EQ(PartsOf(earlier).label->Top(), top) << int(k.pos);
    }
}

// The current version places its text only when the text changes; the
// earlier one rebuilds, measures and places it on every redraw, also an
// unforced one with an unchanged value, in the bar's present colour.
TEST_F(EarlyBarGraph, TextIsRebuiltOnEveryRedraw)
{
    TMBarGraph current;
    early::TEarlyMBarGraph earlier;
    for (TMBarGraphBase* bar : {static_cast<TMBarGraphBase*>(&current), static_cast<TMBarGraphBase*>(&earlier)}) {
        bar->SetMBGTextPosition(tpOutside);
        bar->SetMBGInverseText(true);
        bar->SetMBGValue(0.5);
    }
    current.SetMBGText("50%");
    const Parts c = PartsOf(current);
    const Parts e = PartsOf(earlier);
    ASSERT_EQ(c.label->Left(), 1 + 52 + 2);
    ASSERT_EQ(e.label->Left(), 1 + 52 + 5);

    c.label->SetLeft(0);
    e.label->SetLeft(0);
    current.SetMBGValue(0.5);
    earlier.SetMBGValue(0.5);
    EXPECT_EQ(c.label->Left(), 0);
    EXPECT_EQ(e.label->Left(), 1 + 52 + 5);

    current.SetMBGValue(0.25);
    earlier.SetMBGValue(0.25);
    EXPECT_EQ(c.label->Left(), 0);
    EXPECT_EQ(c.label->Caption(), "50%");
    EXPECT_EQ(e.label->Left(), 1 + 26 + 5);
    EXPECT_EQ(e.label->Caption(), "25%");
    const TColor at025 = TMBarGraphBase::InterpolateColor(0xFFFFFF, 0x0000FF, 0.25);
    EXPECT_EQ(e.label->FontColor(), TMBarGraphBase::InvertColor(at025));
    EXPECT_EQ(c.label->FontColor(), TMBarGraphBase::InvertColor(0x7F7FFF));
}

// MBGShowText alone shows and hides the label, in every mode and
// orientation; while it is False the label is not touched. The current
// version never hides its label.
TEST_F(EarlyBarGraph, ShowTextFalseHidesTheLabelWhateverTheMode)
{
    struct Case {
        TMBGMode mode;
        TMBGOrientation orientation;
    };
    const Case cases[] = {
        {modeUnsigned, orientationHorizontal},
        {modeUnsigned, orientationVertical},
        {modeSigned, orientationHorizontal},
        {modeSigned, orientationVertical},
    };
    for (const Case& k : cases) {
        early::TEarlyMBarGraph bar;
        const Parts p = PartsOf(bar);
        bar.SetMBGValue(0.3);
        ASSERT_EQ(p.label->Caption(), "30%");
        const QPoint place = p.label->pos();

        bar.SetMBGShowText(false);
        EXPECT_FALSE(p.label->Visible());
        bar.SetMBGOrientation(k.orientation);
        bar.SetMBGMode(k.mode);
        bar.SetMBGValue(0.6);
        bar.SetMBGDecimals(2);
        bar.SetBounds(0, 0, 60, 40);
        EXPECT_FALSE(p.label->Visible()) << int(k.mode) << int(k.orientation);
        EXPECT_EQ(p.label->Caption(), "30%");
        EXPECT_EQ(p.label->pos(), place);

        bar.SetMBGShowText(true);
        EXPECT_TRUE(p.label->Visible());
        const bool textStep = k.mode == modeUnsigned && k.orientation == orientationHorizontal;
        EXPECT_EQ(p.label->Caption(), textStep ? "60.00%" : "30%");
    }

    TMBarGraph current;
    current.SetMBGMode(modeSigned);
    current.SetMBGOrientation(orientationVertical);
    current.SetMBGText("text");
    EXPECT_TRUE(PartsOf(current).label->Visible());
}

// The earlier version has no first-draw forcing: an unforced redraw whose
// limited value equals the last drawn one lays out no bar.
TEST_F(EarlyBarGraph, UnchangedValueLaysOutNoBar)
{
    early::TEarlyMBarGraph bar;
    const Parts p = PartsOf(bar);
    bar.SetMBGMode(modeSigned);
    bar.SetMBGValue(-1);
    ASSERT_EQ(GeoOf(p.minus), (Geo{1, 1, 51, 15}));
    p.minus->SetWidth(10);
    bar.SetMBGValue(-7);  // still -1 once limited
    EXPECT_EQ(p.minus->Width(), 10);
    bar.SetMBGValue(kNaN);  // drawn as 0: both bars hidden
    EXPECT_FALSE(p.minus->Visible());
    EXPECT_FALSE(p.plus->Visible());
    EXPECT_TRUE(std::isnan(bar.MBGValue()));
}

// Loading: every property is stored and MBGOrientation comes first, so the
// constructor's 0.5 is drawn at once and shows "50%"; the current version's
// description of the same bar leaves the empty MBGText.
TEST_F(EarlyBarGraph, LoadedLikeAFormBesideTheCurrentVersion)
{
    QWidget form;
    form.resize(400, 200);

    TMBarGraph* current = LoadMBarGraph(&form, {.Bounds = QRect(0, 0, 105, 17), .MBGValue = 0.5});
    EXPECT_EQ(PartsOf(*current).label->Caption(), "");
    early::TEarlyMBarGraph* plain = early::LoadMBarGraph(&form, {.Bounds = QRect(0, 20, 105, 17)});
    EXPECT_EQ(PartsOf(*plain).label->Caption(), "50%");
    EXPECT_TRUE(PartsOf(*plain).label->Visible());

    // A stored 0: the orientation has already drawn the bar at 0.5, so the
    // hidden bar keeps that geometry and "0%" stands inside its end.
    early::TEarlyMBarGraph* zero = early::LoadMBarGraph(&form, {.Bounds = QRect(0, 100, 105, 17), .MBGValue = 0});
    const Parts z = PartsOf(*zero);
    EXPECT_FALSE(z.plus->Visible());
    EXPECT_EQ(GeoOf(z.plus), (Geo{1, 1, 52, 15}));
    EXPECT_EQ(z.label->Caption(), "0%");
    EXPECT_EQ(z.label->Left(), 1 + 52 - 5 - z.label->TextWidth("0%"));

    // The scale bar: one decimal.
    early::TEarlyMBarGraph* scale = early::LoadMBarGraph(
        &form, {.Name = "MBarGraph_Skala", .Bounds = QRect(0, 40, 249, 17), .MBGValue = 0.3, .MBGDecimals = 1});
    const Parts s = PartsOf(*scale);
    EXPECT_EQ(scale->objectName(), "MBarGraph_Skala");
    EXPECT_EQ(s.label->Caption(), "30.0%");
    EXPECT_EQ(GeoOf(s.plus), (Geo{1, 1, 74, 15}));  // Round(247 x 0.3)
    EXPECT_TRUE(s.plus->Visible());

    // An ADC bar: signed, text hidden.
    early::TEarlyMBarGraph* adc = early::LoadMBarGraph(&form, {.Bounds = QRect(0, 60, 249, 17),
                                                          .MBGValue = -1,
                                                          .MBGMode = modeSigned,
                                                          .MBGShowText = false});
    const Parts a = PartsOf(*adc);
    EXPECT_FALSE(a.label->Visible());
    EXPECT_TRUE(a.minus->Visible());
    EXPECT_EQ(GeoOf(a.minus), (Geo{1, 1, 123, 15}));
    EXPECT_EQ(GeoOf(a.zero), (Geo{125, 1, 1, 15}));

    // Vertical first: no text step, the "0%" stays at the top left.
    early::TEarlyMBarGraph* upright = early::LoadMBarGraph(
        &form, {.Bounds = QRect(300, 0, 30, 60), .MBGOrientation = orientationVertical, .MBGValue = 0.5});
    EXPECT_EQ(PartsOf(*upright).label->Caption(), "0%");
    EXPECT_EQ(PartsOf(*upright).label->pos(), QPoint(0, 0));
    EXPECT_EQ(GeoOf(PartsOf(*upright).plus), (Geo{1, 30, 28, 29}));

    // Shown and resized, it lays itself out and places its text again:
    // inside the 74-pixel bar, outside the 31-pixel one.
    const int tw = s.label->TextWidth("30.0%");
    ASSERT_GT(74, tw + 20);
    ASSERT_LT(31, tw + 10);
    EXPECT_EQ(s.label->Left(), 1 + 74 - 5 - tw);
    form.show();
    scale->SetWidth(105);
    EXPECT_EQ(GeoOf(s.plus), (Geo{1, 1, 31, 15}));  // Round(103 x 0.3)
    EXPECT_EQ(s.label->Caption(), "30.0%");
    EXPECT_EQ(s.label->Left(), 1 + 31 + 5);
}

// A mode this version does not have (the current version's modeFromTo, 2)
// lays out nothing and leaves the label alone; a known mode draws again.
TEST_F(EarlyBarGraph, ModeOutsideTheEnumerationDrawsNothing)
{
    early::TEarlyMBarGraph bar;
    const Parts p = PartsOf(bar);
    bar.SetMBGValue(0.5);
    bar.SetMBGMode(static_cast<TMBGMode>(2));
    bar.SetMBGValue(0.8);
    bar.SetMBGDecimals(1);
    EXPECT_EQ(GeoOf(p.plus), (Geo{1, 1, 52, 15}));
    EXPECT_EQ(p.label->Caption(), "50%");
    bar.SetMBGMode(modeUnsigned);
    EXPECT_EQ(GeoOf(p.plus), (Geo{1, 1, 82, 15}));  // Round(103 x 0.8)
    EXPECT_EQ(p.label->Caption(), "80.0%");
}

// The earlier bar graph is a meter to an assistive technology, through the
// same factory as the current one: the value as drawn, and the percent text
// it shows (the raw value) while it shows one.
TEST_F(EarlyBarGraph, ReadsAsAMeterWithItsPercentText)
{
    early::TEarlyMBarGraph bar;
    bar.SetMBGDecimals(1);
    bar.SetMBGValue(1.234);
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(&bar);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->role(), QAccessible::ProgressBar);
    ASSERT_NE(i->valueInterface(), nullptr);
    EXPECT_DOUBLE_EQ(i->valueInterface()->currentValue().toDouble(), 1.0);
    EXPECT_EQ(i->text(QAccessible::Value), "123.4%");
    bar.SetMBGShowText(false);
    EXPECT_EQ(i->text(QAccessible::Value), "100%");
    bar.SetMBGMode(modeSigned);
    bar.SetMBGValue(-0.25);
    EXPECT_DOUBLE_EQ(i->valueInterface()->minimumValue().toDouble(), -1.0);
    EXPECT_EQ(i->text(QAccessible::Value), "-25%");

    TMBarGraph current;
    current.SetMBGValue(0.5);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&current)->text(QAccessible::Value), "50%");
}
