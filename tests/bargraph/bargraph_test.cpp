// The bar graph: layout of its shapes and label for every mode, the first
// drawing, loading from a form description, colours and the pixels shown.
#include "BarParts.h"
#include "MBarGraph.h"
#include "MBarGraphForm.h"

#include <QFontMetrics>
#include <QImage>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace {

std::unique_ptr<TMBarGraph> MakeBar(int w, int h, TMBGMode mode = modeUnsigned)
{
    auto bar = std::make_unique<TMBarGraph>();
    bar->SetBounds(0, 0, w, h);
    bar->SetMBGMode(mode);
    return bar;
}

} // namespace

TEST(BarGraph, NewControlShowsOnlyZeroMarkAndZeroPercent)
{
    TMBarGraph bar;
    const Parts p = PartsOf(bar);
    EXPECT_EQ(bar.objectName(), "MBarGraph");
    EXPECT_EQ(bar.Width(), 105);
    EXPECT_EQ(bar.Height(), 17);
    EXPECT_EQ(bar.MinWidth(), 30);
    EXPECT_EQ(bar.MinHeight(), 5);
    EXPECT_EQ(bar.BevelOuter(), bvLowered);
    EXPECT_EQ(bar.Caption(), "");
    EXPECT_EQ(bar.Color(), clBtnFace);

    EXPECT_EQ(bar.MBGOrientation(), orientationHorizontal);
    EXPECT_EQ(bar.MBGValue(), 0.5);
    EXPECT_EQ(bar.MBGMinusColorAt0(), 0xFFFFFFu);
    EXPECT_EQ(bar.MBGMinusColorAt1(), 0xFF0000u);
    EXPECT_EQ(bar.MBGPlusColorAt0(), 0xFFFFFFu);
    EXPECT_EQ(bar.MBGPlusColorAt1(), 0x0000FFu);
    EXPECT_EQ(bar.MBGMode(), modeUnsigned);
    EXPECT_FALSE(bar.MBGInverseText());
    EXPECT_EQ(bar.MBGTextPosition(), tpAuto);
    EXPECT_EQ(bar.MBGTextLeft(), 0);
    EXPECT_EQ(bar.MBGTextTop(), 0);
    EXPECT_EQ(bar.MBGText(), "");
    EXPECT_EQ(bar.MBGValueFrom(), 0.25);
    EXPECT_EQ(bar.MBGValueTo(), 0.75);

    // Full negative and full positive scale, both hidden; the zero mark and
    // the "0%" at the top left are all there is to see.
    EXPECT_EQ(GeoOf(p.minus), (Geo{1, 1, 51, 15}));
    EXPECT_FALSE(p.minus->Visible());
    EXPECT_EQ(p.minus->BrushColor(), 0xFF0000u);
    EXPECT_EQ(GeoOf(p.plus), (Geo{55, 1, 49, 15}));
    EXPECT_FALSE(p.plus->Visible());
    EXPECT_EQ(p.plus->BrushColor(), 0x0000FFu);
    EXPECT_EQ(GeoOf(p.zero), (Geo{53, 1, 1, 15}));
    EXPECT_TRUE(p.zero->Visible());
    EXPECT_EQ(p.zero->BrushColor(), 0xFFFFFFu);
    for (TShape* s : {p.minus, p.plus, p.zero})
        EXPECT_EQ(s->PenColor(), clBlack);
    EXPECT_EQ(p.label->Caption(), "0%");
    EXPECT_TRUE(p.label->Visible());
    EXPECT_TRUE(p.label->Transparent());
    EXPECT_EQ(p.label->Alignment(), taLeftJustify);
    EXPECT_EQ(p.label->Left(), 0);
    EXPECT_EQ(p.label->Top(), 0);
}

// The first drawing lays everything out even when the value equals the last
// drawn one (0 at construction).
TEST(BarGraph, FirstAssignmentOfZeroStillLaysOutTheBar)
{
    TMBarGraph bar;
    const Parts p = PartsOf(bar);
    bar.SetMBGValue(0);
    EXPECT_FALSE(p.zero->Visible());
    EXPECT_TRUE(p.plus->Visible());
    EXPECT_EQ(GeoOf(p.plus), (Geo{1, 1, 0, 15}));
    EXPECT_EQ(p.plus->BrushColor(), 0xFFFFFFu);
    EXPECT_FALSE(p.minus->Visible());
    EXPECT_EQ(p.label->Caption(), "");
}

struct SignedCase {
    int w;
    double v;
    bool minusShown;  // else the plus bar
    Geo bar;
    int zeroLeft;
    TColor color;
};

class SignedHorizontal : public testing::TestWithParam<SignedCase> {};

TEST_P(SignedHorizontal, Layout)
{
    const SignedCase c = GetParam();
    auto bar = MakeBar(c.w, 17, modeSigned);
    const Parts p = PartsOf(*bar);
    bar->SetMBGValue(c.v);
    TShape* shown = c.minusShown ? p.minus : p.plus;
    TShape* hidden = c.minusShown ? p.plus : p.minus;
    EXPECT_TRUE(shown->Visible());
    EXPECT_FALSE(hidden->Visible());
    EXPECT_EQ(GeoOf(shown), c.bar);
    EXPECT_EQ(shown->BrushColor(), c.color);
    EXPECT_TRUE(p.zero->Visible());
    EXPECT_EQ(GeoOf(p.zero), (Geo{c.zeroLeft, 1, 1, 15}));
}

INSTANTIATE_TEST_SUITE_P(
    BarGraph, SignedHorizontal,
    testing::Values(
        // 105 wide: zero at 52, 51 pixels to the left, 49 to the right.
        SignedCase{105, -1.0, true, {1, 1, 51, 15}, 53, 0xFF0000},
        SignedCase{105, 1.0, false, {55, 1, 49, 15}, 53, 0x0000FF},
        SignedCase{105, 0.5, false, {55, 1, 24, 15}, 53, 0x7F7FFF},  // Round(24.5) = 24
        SignedCase{105, -0.5, true, {26, 1, 26, 15}, 53, 0xFF7F7F},  // 52 + Round(-25.5)
        // 249 wide (the ADC bars).
        SignedCase{249, -1.0, true, {1, 1, 123, 15}, 125, 0xFF0000},
        SignedCase{249, 1.0, false, {127, 1, 121, 15}, 125, 0x0000FF},
        // The zero position rounds half to even.
        SignedCase{106, 1.0, false, {55, 1, 50, 15}, 53, 0x0000FF},   // Round(52.5) = 52
        SignedCase{108, 1.0, false, {57, 1, 50, 15}, 55, 0x0000FF},   // Round(53.5) = 54
        SignedCase{106, -1.0, true, {1, 1, 51, 15}, 53, 0xFF0000},
        SignedCase{108, -1.0, true, {1, 1, 53, 15}, 55, 0xFF0000}));

TEST(BarGraph, SignedSwitchesSidesAndHidesBothAtZero)
{
    auto bar = MakeBar(105, 17, modeSigned);
    const Parts p = PartsOf(*bar);
    bar->SetMBGValue(-0.4);
    EXPECT_TRUE(p.minus->Visible());
    EXPECT_FALSE(p.plus->Visible());
    bar->SetMBGValue(0.4);
    EXPECT_TRUE(p.plus->Visible());
    EXPECT_FALSE(p.minus->Visible());

    bar->SetMBGValue(0);
    EXPECT_FALSE(p.plus->Visible());
    EXPECT_FALSE(p.minus->Visible());
    // Zero hides both bars again on an unchanged, unforced assignment.
    p.plus->SetVisible(true);
    p.minus->SetVisible(true);
    bar->SetMBGValue(0);
    EXPECT_FALSE(p.plus->Visible());
    EXPECT_FALSE(p.minus->Visible());
}

TEST(BarGraph, SignedVertical)
{
    TMBarGraph bar;
    const Parts p = PartsOf(bar);
    bar.SetMBGMode(modeSigned);
    bar.SetMBGOrientation(orientationVertical);
    bar.SetBounds(0, 0, 17, 33);
    bar.SetMBGValue(1);
    EXPECT_EQ(GeoOf(p.plus), (Geo{1, 1, 15, 15}));
    EXPECT_EQ(GeoOf(p.zero), (Geo{1, 17, 15, 1}));
    EXPECT_TRUE(p.plus->Visible());
    bar.SetMBGValue(-1);
    EXPECT_EQ(GeoOf(p.minus), (Geo{1, 19, 15, 13}));
    EXPECT_TRUE(p.minus->Visible());
    EXPECT_FALSE(p.plus->Visible());
    bar.SetMBGValue(0.5);  // Top 1 + Round(7.5), Height Round(7.5)
    EXPECT_EQ(GeoOf(p.plus), (Geo{1, 9, 15, 8}));
}

struct UnsignedCase {
    double v;
    bool shown;
    Geo bar;
};

class UnsignedHorizontal : public testing::TestWithParam<UnsignedCase> {};

TEST_P(UnsignedHorizontal, Layout)
{
    const UnsignedCase c = GetParam();
    auto bar = MakeBar(105, 17);
    const Parts p = PartsOf(*bar);
    bar->SetMBGValue(0.75);  // a known geometry for the hidden case
    bar->SetMBGValue(c.v);
    EXPECT_EQ(p.plus->Visible(), c.shown);
    EXPECT_FALSE(p.minus->Visible());
    EXPECT_FALSE(p.zero->Visible());
    EXPECT_EQ(GeoOf(p.plus), c.bar);
}

INSTANTIATE_TEST_SUITE_P(BarGraph, UnsignedHorizontal,
                         testing::Values(UnsignedCase{0.5, true, {1, 1, 52, 15}},    // Round(51.5)
                                         UnsignedCase{0.25, true, {1, 1, 26, 15}},   // Round(25.75)
                                         UnsignedCase{0.0, true, {1, 1, 0, 15}},     // shown, 0 wide
                                         UnsignedCase{-0.3, false, {1, 1, 77, 15}},  // keeps 0.75's
                                         UnsignedCase{1.7, true, {1, 1, 103, 15}}));

TEST(BarGraph, UnsignedVertical)
{
    TMBarGraph bar;
    const Parts p = PartsOf(bar);
    bar.SetMBGOrientation(orientationVertical);
    EXPECT_EQ(bar.MinHeight(), 30);
    EXPECT_EQ(bar.MinWidth(), 6);
    bar.SetMinHeight(0);
    bar.SetBounds(0, 0, 20, 17);  // not on screen: no redraw yet
    bar.SetMBGValue(0.2);
    bar.SetMBGValue(0.5);
    EXPECT_EQ(GeoOf(p.plus), (Geo{1, 9, 18, 8}));
    EXPECT_TRUE(p.plus->Visible());
    bar.SetMBGValue(0);
    EXPECT_FALSE(p.plus->Visible());
    EXPECT_FALSE(p.minus->Visible());
}

TEST(BarGraph, OrientationSetsConstraintsFirst)
{
    TMBarGraph bar;
    bar.SetHeight(5);
    EXPECT_EQ(bar.Height(), 5);
    bar.SetMBGOrientation(orientationHorizontal);
    EXPECT_EQ(bar.Height(), 6);
    EXPECT_EQ(bar.MinHeight(), 6);
    EXPECT_EQ(bar.MinWidth(), 30);
    bar.SetMBGOrientation(orientationVertical);
    EXPECT_EQ(bar.Height(), 30);
    EXPECT_EQ(bar.Width(), 105);
    bar.SetWidth(6);
    EXPECT_EQ(bar.Width(), 6);
}

// On the screen the enlargement by the new minimum height is a resize, and it
// redraws while the old orientation still holds: a from-to bar turned
// vertical keeps the horizontal layout made at the new height of 30.
TEST(BarGraph, OrientationResizeRedrawsWithTheOldOrientation)
{
    QWidget form;
    form.resize(200, 60);
    TMBarGraph* bar = LoadMBarGraph(&form, {.MBGValue = 0.5, .MBGMode = modeFromTo});
    form.show();
    const Parts p = PartsOf(*bar);
    ASSERT_EQ(GeoOf(p.plus), (Geo{51, 1, 2, 15}));
    ASSERT_EQ(GeoOf(p.minus), (Geo{27, 6, 50, 6}));

    bar->SetMBGOrientation(orientationVertical);
    EXPECT_EQ(bar->Height(), 30);
    EXPECT_EQ(GeoOf(p.plus), (Geo{51, 1, 2, 28}));
    EXPECT_EQ(GeoOf(p.minus), (Geo{27, 10, 50, 10}));
}

// The raw value is kept; the drawing uses the limited copy, and an
// assignment that leaves it unchanged lays out no bar.
TEST(BarGraph, ValueIsKeptRawAndDrawnLimited)
{
    auto bar = MakeBar(105, 17);
    const Parts p = PartsOf(*bar);
    bar->SetMBGValue(1.7);
    EXPECT_EQ(bar->MBGValue(), 1.7);
    EXPECT_EQ(p.plus->Width(), 103);

    p.plus->SetWidth(40);
    bar->SetMBGValue(1.7);
    EXPECT_EQ(p.plus->Width(), 40);
    bar->SetMBGValue(2.5);  // still limited to 1: nothing to lay out
    EXPECT_EQ(p.plus->Width(), 40);
    bar->SetMBGValue(0.5);
    EXPECT_EQ(p.plus->Width(), 52);

    bar->SetMBGValueFrom(-3);
    bar->SetMBGValueTo(9);
    EXPECT_EQ(bar->MBGValueFrom(), -3);
    EXPECT_EQ(bar->MBGValueTo(), 9);
}

// A NaN (a reading can be one) is drawn as 0 and still reads back as NaN.
TEST(BarGraph, NaNIsDrawnAsZero)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto bar = MakeBar(105, 17);
    const Parts p = PartsOf(*bar);
    bar->SetMBGValue(0.5);
    bar->SetMBGValue(nan);
    EXPECT_TRUE(std::isnan(bar->MBGValue()));
    EXPECT_TRUE(p.plus->Visible());
    EXPECT_EQ(GeoOf(p.plus), (Geo{1, 1, 0, 15}));
    EXPECT_EQ(p.plus->BrushColor(), 0xFFFFFFu);

    bar->SetMBGMode(modeSigned);
    bar->SetMBGValue(0.3);
    bar->SetMBGValue(nan);
    EXPECT_FALSE(p.plus->Visible());
    EXPECT_FALSE(p.minus->Visible());

    bar->SetMBGMode(modeFromTo);
    bar->SetMBGValueFrom(nan);
    bar->SetMBGValueTo(0.5);
    EXPECT_TRUE(std::isnan(bar->MBGValueFrom()));
    EXPECT_EQ(p.minus->Left(), 1);   // band from 0
    EXPECT_EQ(p.plus->Left(), 1);    // cursor at 0
    EXPECT_EQ(TMBarGraph::InterpolateColor(0xFFFFFF, 0x0000FF, nan), 0xFFFFFFu);
}

struct FromToCase {
    int w;
    double v, from, to;
    Geo cursor;
    Geo band;
};

class FromTo : public testing::TestWithParam<FromToCase> {};

TEST_P(FromTo, Layout)
{
    const FromToCase c = GetParam();
    auto bar = MakeBar(c.w, 17, modeFromTo);
    const Parts p = PartsOf(*bar);
    bar->SetMBGValueFrom(c.from);
    bar->SetMBGValueTo(c.to);
    bar->SetMBGValue(c.v);
    EXPECT_EQ(GeoOf(p.plus), c.cursor);
    EXPECT_EQ(GeoOf(p.minus), c.band);
    EXPECT_TRUE(p.plus->Visible());
    EXPECT_TRUE(p.minus->Visible());
    EXPECT_FALSE(p.zero->Visible());
}

INSTANTIATE_TEST_SUITE_P(
    BarGraph, FromTo,
    testing::Values(
        // cw = Round(14.22) = 14; cursor Round(697 * 0.5) + 1; band 179 .. 532.
        FromToCase{713, 0.5, 0.25, 0.75, {349, 1, 14, 15}, {179, 6, 354, 6}},
        FromToCase{713, 0.5, 0.75, 0.25, {349, 1, 14, 15}, {179, 6, 354, 6}},
        FromToCase{713, -0.5, 0.25, 0.75, {1, 1, 14, 15}, {179, 6, 354, 6}},
        FromToCase{713, 1.0, 0.25, 0.75, {698, 1, 14, 15}, {179, 6, 354, 6}},
        FromToCase{105, 0.0, 0.25, 0.75, {1, 1, 2, 15}, {27, 6, 50, 6}},   // cw Round(2.06)
        FromToCase{145, 1.0, 0.25, 0.75, {141, 1, 3, 15}, {37, 6, 70, 6}},  // cw Round(2.86)
        // From = To: the band's formula gives a negative width (nothing shows).
        FromToCase{105, 0.0, 0.5, 0.5, {1, 1, 2, 15}, {53, 6, -2, 6}}));

TEST(BarGraph, FromToColoursAndUnchangedBand)
{
    auto bar = MakeBar(713, 17, modeFromTo);
    const Parts p = PartsOf(*bar);
    bar->SetMBGValue(0.5);
    EXPECT_EQ(p.minus->BrushColor(), 0xFF7F7Fu);  // band at (0.25 + 0.75) / 2
    EXPECT_EQ(p.plus->BrushColor(), 0x7F7FFFu);   // cursor at 0.5

    // The band is laid out again only when one of its ends changes.
    p.minus->SetLeft(300);
    bar->SetMBGValue(0.6);
    EXPECT_EQ(p.minus->Left(), 300);
    bar->SetMBGValueTo(0.75);
    EXPECT_EQ(p.minus->Left(), 300);
    bar->SetMBGValueTo(0.8);
    EXPECT_EQ(p.minus->Left(), 179);
}

TEST(BarGraph, FromToVerticalOnlyHidesTheZeroMark)
{
    TMBarGraph bar;
    const Parts p = PartsOf(bar);
    bar.SetMBGMode(modeSigned);
    bar.SetMBGValue(0.5);
    const Geo plus = GeoOf(p.plus);
    bar.SetMBGOrientation(orientationVertical);
    const Geo plusVertical = GeoOf(p.plus);
    EXPECT_NE(plus, plusVertical);
    bar.SetMBGMode(modeFromTo);
    EXPECT_FALSE(p.zero->Visible());
    bar.SetMBGValue(0.9);
    bar.SetMBGValueFrom(0.1);
    EXPECT_EQ(GeoOf(p.plus), plusVertical);
    EXPECT_TRUE(p.plus->Visible());
    EXPECT_FALSE(p.minus->Visible());
    EXPECT_EQ(p.plus->BrushColor(), TMBarGraph::InterpolateColor(0xFFFFFF, 0x0000FF, 0.5));
}

// tpAuto: below tw + 4 the text goes outside, above tw + 8 inside, and in
// between it stays where it was. Two texts of the same width take turns, as
// the text is placed only when it changes.
TEST(BarGraph, AutoTextPositionHysteresis)
{
    auto bar = MakeBar(102, 17);  // 100 pixels of bar: width = value x 100
    const Parts p = PartsOf(*bar);
    const QString texts[2] = {"1234", "4321"};
    const int tw = p.label->TextWidth(texts[0]);
    ASSERT_EQ(tw, p.label->TextWidth(texts[1]));
    ASSERT_LT(tw + 9, 100);

    struct Step {
        int width;
        bool outside;
    };
    const Step steps[] = {
        {tw + 9, false}, {tw + 8, false}, {tw + 4, false}, {tw + 3, true},
        {tw + 4, true},  {tw + 8, true},  {tw + 9, false}, {2, true},
    };
    int n = 0;
    for (const Step& s : steps) {
        bar->SetMBGValue(s.width / 100.0);
        ASSERT_EQ(p.plus->Width(), s.width);
        bar->SetMBGText(texts[n++ % 2]);
        const int expected = s.outside ? 1 + s.width + 2 : 1 + s.width - 2 - tw;
        EXPECT_EQ(p.label->Left(), expected) << "bar width " << s.width;
    }

    // A new control whose first drawing places the text with the bar between
    // the thresholds puts it outside.
    TMBarGraph fresh;
    fresh.SetBounds(0, 0, 2 * (tw + 6) + 2, 17);  // 0.5 gives tw + 6
    fresh.SetMBGText(texts[0]);
    EXPECT_EQ(PartsOf(fresh).plus->Width(), tw + 6);
    EXPECT_EQ(PartsOf(fresh).label->Left(), 1 + tw + 6 + 2);
}

struct TextCase {
    TMBGTextPosition pos;
    int left;  // -1: 1 + 52 - 2 - tw (inside), -2: centred
    int top;   // -1: centred on the bar
};

class TextPlacement : public testing::TestWithParam<TextCase> {};

TEST_P(TextPlacement, AgainstTheBar)
{
    const TextCase c = GetParam();
    auto bar = MakeBar(105, 17);
    const Parts p = PartsOf(*bar);
    bar->SetMBGTextLeft(7);
    bar->SetMBGTextTop(-3);
    bar->SetMBGTextPosition(c.pos);
    bar->SetMBGValue(0.5);  // 52 wide
    bar->SetMBGText("Hello");
    const int tw = p.label->TextWidth("Hello");
    const int th = p.label->TextHeight("Hello");
    int left = c.left;
    if (left == -1)
        left = 1 + 52 - 2 - tw;
    if (left == -2)
        left = static_cast<int>(std::nearbyint(103 / 2.0)) + 1 - static_cast<int>(std::nearbyint(tw / 2.0));
    const int top = c.top == -1 ? static_cast<int>(std::nearbyint((15 - th) / 2.0)) + 1 : c.top;
    EXPECT_EQ(p.label->Caption(), "Hello");
    EXPECT_EQ(p.label->Left(), left);
    EXPECT_EQ(p.label->Top(), top);
    EXPECT_EQ(p.label->FontColor(), clBlack);
}

INSTANTIATE_TEST_SUITE_P(BarGraph, TextPlacement,
                         testing::Values(TextCase{tpInside, -1, -1}, TextCase{tpOutside, 55, -1},
                                         TextCase{tpFix, 7, -3}, TextCase{tpCentre, -2, -1}));

// The text is measured and drawn in a copy of the control's font taken when
// the text is set; a later font of the control does not reach it.
TEST(BarGraph, TextTakesACopyOfTheFont)
{
    auto bar = MakeBar(105, 17);
    const Parts p = PartsOf(*bar);
    bar->SetMBGTextPosition(tpOutside);
    QFont big = bar->Font();
    big.setPixelSize(24);
    bar->SetFont(big);
    bar->SetMBGValue(0.25);  // 26 wide
    bar->SetMBGText("Wide");
    const QFontMetrics fm(big);
    EXPECT_EQ(p.label->Font().pixelSize(), 24);
    EXPECT_EQ(p.label->TextWidth("Wide"), fm.horizontalAdvance("Wide"));
    EXPECT_EQ(p.label->Top(), static_cast<int>(std::nearbyint((15 - fm.height()) / 2.0)) + 1);

    QFont small = big;
    small.setPixelSize(8);
    bar->SetFont(small);
    EXPECT_EQ(p.label->Font().pixelSize(), 24);
}

TEST(BarGraph, TextMovesOnlyWhenItChanges)
{
    auto bar = MakeBar(105, 17);
    const Parts p = PartsOf(*bar);
    bar->SetMBGTextPosition(tpOutside);
    bar->SetMBGInverseText(true);
    bar->SetMBGValue(0.5);
    bar->SetMBGText("abc");
    EXPECT_EQ(p.label->Left(), 1 + 52 + 2);
    EXPECT_EQ(p.label->FontColor(), TMBarGraph::InvertColor(0x7F7FFF));

    bar->SetMBGValue(0.25);
    EXPECT_EQ(p.plus->Width(), 26);
    EXPECT_EQ(p.label->Left(), 55);
    EXPECT_EQ(p.label->FontColor(), TMBarGraph::InvertColor(0x7F7FFF));

    bar->SetMBGText("xyz");
    EXPECT_EQ(p.label->Left(), 1 + 26 + 2);
    EXPECT_EQ(p.label->FontColor(), TMBarGraph::InvertColor(TMBarGraph::InterpolateColor(0xFFFFFF, 0x0000FF, 0.25)));

    // Outside horizontal unsigned bars the label keeps its text and place.
    bar->SetMBGMode(modeSigned);
    bar->SetMBGText("other");
    EXPECT_EQ(p.label->Caption(), "xyz");
    EXPECT_EQ(p.label->Left(), 29);
    EXPECT_TRUE(p.label->Visible());
}

// Loading: bounds first, then the stored properties in declaration order.
// The first drawing is the unsigned one of MBGValue, which replaces "0%" by
// the empty MBGText even for a bar the description makes signed.
TEST(BarGraph, LoadedLikeAForm)
{
    QWidget form;
    TMBarGraphForm adc;
    adc.Name = "MBarGraph_ADC1";
    adc.Bounds = QRect(8, 20, 249, 17);
    adc.MBGValue = 0.3;
    adc.MBGMode = modeSigned;
    TMBarGraph* bar = LoadMBarGraph(&form, adc);
    const Parts p = PartsOf(*bar);
    EXPECT_EQ(bar->objectName(), "MBarGraph_ADC1");
    EXPECT_EQ(bar->geometry(), QRect(8, 20, 249, 17));
    EXPECT_EQ(p.label->Caption(), "");
    EXPECT_EQ(GeoOf(p.plus), (Geo{127, 1, 36, 15}));  // Round(121 x 0.3)
    EXPECT_TRUE(p.zero->Visible());

    // The same settings made in code, mode first, keep the "0%".
    TMBarGraph coded(&form);
    coded.SetBounds(8, 40, 249, 17);
    coded.SetMBGMode(modeSigned);
    coded.SetMBGValue(0.3);
    EXPECT_EQ(PartsOf(coded).label->Caption(), "0%");

    TMBarGraphForm texted;
    texted.MBGValue = 0.5;
    texted.MBGText = "ok";
    texted.MBGPlusColorAt1 = clYellow;
    TMBarGraph* withText = LoadMBarGraph(&form, texted);
    const Parts q = PartsOf(*withText);
    EXPECT_EQ(q.label->Caption(), "ok");
    EXPECT_EQ(q.plus->BrushColor(), TMBarGraph::InterpolateColor(0xFFFFFF, clYellow, 0.5));
    EXPECT_EQ(withText->objectName(), "MBarGraph");

    // A stored vertical orientation comes before MBGValue: the first drawing
    // is vertical, with no text step, so the "0%" stays.
    TMBarGraph* upright =
        LoadMBarGraph(&form, {.Bounds = QRect(300, 0, 30, 60), .MBGOrientation = orientationVertical, .MBGValue = 0.5});
    EXPECT_EQ(PartsOf(*upright).label->Caption(), "0%");
    EXPECT_EQ(GeoOf(PartsOf(*upright).plus), (Geo{1, 30, 28, 29}));

    // Shown and resized, the bar graph lays itself out again.
    form.show();
    bar->SetWidth(105);
    EXPECT_EQ(GeoOf(p.plus), (Geo{55, 1, 15, 15}));  // Round(49 x 0.3)
    EXPECT_EQ(GeoOf(p.zero), (Geo{53, 1, 1, 15}));
}

TEST(BarGraph, ColourOperations)
{
    struct Mix {
        TColor c0, c1;
        double f;
        TColor expected;
    };
    const Mix mixes[] = {
        {0xFFFFFF, 0xFF0000, 0.5, 0xFF7F7F},  // -255 x 0.5 = -127.5 -> -128
        {0xFFFFFF, 0x0000FF, 0.5, 0x7F7FFF},
        {0x123456, 0xABCDEF, -2, 0x123456},
        {0x123456, 0xABCDEF, 3, 0xABCDEF},
        {0x000000, 0x0000FF, 0.25, 0x000040},  // Round(63.75)
        {0x000000, 0x000005, 0.5, 0x000002},   // Round(2.5) = 2
        {0x000000, 0x000007, 0.5, 0x000004},   // Round(3.5) = 4
    };
    for (const Mix& m : mixes)
        EXPECT_EQ(TMBarGraph::InterpolateColor(m.c0, m.c1, m.f), m.expected)
            << std::hex << m.c0 << " " << m.c1 << " " << m.f;

    EXPECT_EQ(TMBarGraph::InvertColor(0x7F7FFF), 0x808000u);
    EXPECT_EQ(TMBarGraph::InvertColor(0x000000), 0xFFFFFFu);
    EXPECT_EQ(TMBarGraph::ColorChannel(0x123456, 'R'), 0x56);
    EXPECT_EQ(TMBarGraph::ColorChannel(0x123456, 'g'), 0x34);
    EXPECT_EQ(TMBarGraph::ColorChannel(0x123456, 'b'), 0x12);
    for (char ch : {'x', 'A', ' ', 'h'})
        EXPECT_EQ(TMBarGraph::ColorChannel(0x123456, ch), 0);
    // A system colour gives defined values, no meaningful blend.
    EXPECT_NO_FATAL_FAILURE(TMBarGraph::InterpolateColor(clBtnFace, 0x0000FF, 0.5));
}

// What the user sees: the bar's brush inside its black frame.
TEST(BarGraph, RendersTheBarInItsColour)
{
    QWidget form;
    form.resize(300, 60);
    TMBarGraph* unsignedBar = LoadMBarGraph(&form, {.Bounds = QRect(0, 0, 105, 17), .MBGValue = 0.5});
    TMBarGraph* signedBar =
        LoadMBarGraph(&form, {.Bounds = QRect(0, 30, 105, 17), .MBGValue = -1, .MBGMode = modeSigned});
    form.show();

    const QImage u = unsignedBar->grab().toImage();
    EXPECT_EQ(u.pixel(20, 8), qRgb(255, 127, 127));  // $7F7FFF
    EXPECT_EQ(u.pixel(1, 8), qRgb(0, 0, 0));         // frame of the bar
    EXPECT_EQ(u.pixel(52, 8), qRgb(0, 0, 0));
    EXPECT_EQ(u.pixel(70, 8), ToQColor(clBtnFace).rgb());  // beyond the bar
    EXPECT_EQ(u.pixel(0, 0), ToQColor(clBtnShadow).rgb()); // lowered bevel

    const QImage s = signedBar->grab().toImage();
    EXPECT_EQ(s.pixel(20, 8), qRgb(0, 0, 255));  // $FF0000 at -1
    EXPECT_EQ(s.pixel(53, 8), qRgb(0, 0, 0));    // the zero mark
    EXPECT_EQ(s.pixel(80, 8), ToQColor(clBtnFace).rgb());
}
