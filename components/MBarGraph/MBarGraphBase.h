// What every version of the bar graph shares: a panel with a 1-pixel lowered
// bevel that owns three rectangle shapes and a label, the properties common
// to all versions, the signed layouts, the vertical unsigned layout, the
// placing of a text against the bar, and the colour operations.
//
// A version derives from TMBarGraphBase, adds its own properties and writes
// its own Redraw, the one place where it decides what changed and which
// layout runs, and its own rules for horizontal unsigned bars: the values
// that show a bar, and the text step. Every setter here stores and then
// redraws (the value setter unforced, the others forced), as does a resize
// of the control.
//
// The value keeps what it is given; the drawing uses a copy limited to
// -1..+1 (a NaN is drawn as 0).
#pragma once

#include "Accessible.h"
#include "Colors.h"
#include "Panel.h"

#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>

class TLabel;
class TShape;

enum TMBGOrientation : uint8_t { orientationHorizontal = 0, orientationVertical = 1 };
enum TMBGTextPosition : uint8_t { tpInside = 0, tpOutside = 1, tpAuto = 2, tpFix = 3, tpCentre = 4 };
// The bar's scale. Every version has the first two; the from-to band is the
// current version's (an earlier bar graph draws it as it draws any mode it
// does not know).
enum TMBGMode : uint8_t { modeSigned = 0, modeUnsigned = 1, modeFromTo = 2 };

class TMBarGraphBase : public TPanel {
    Q_OBJECT
public:
    ~TMBarGraphBase() override;

    TMBGOrientation MBGOrientation() const { return FMBGOrientation; }
    void SetMBGOrientation(TMBGOrientation value);
    double MBGValue() const { return FMBGValue; }
    void SetMBGValue(double value);
    TColor MBGMinusColorAt0() const { return FMBGMinusColorAt0; }
    void SetMBGMinusColorAt0(TColor value);
    TColor MBGMinusColorAt1() const { return FMBGMinusColorAt1; }
    void SetMBGMinusColorAt1(TColor value);
    TColor MBGPlusColorAt0() const { return FMBGPlusColorAt0; }
    void SetMBGPlusColorAt0(TColor value);
    TColor MBGPlusColorAt1() const { return FMBGPlusColorAt1; }
    void SetMBGPlusColorAt1(TColor value);
    bool MBGInverseText() const { return FMBGInverseText; }
    void SetMBGInverseText(bool value);
    TMBGTextPosition MBGTextPosition() const { return FMBGTextPosition; }
    void SetMBGTextPosition(TMBGTextPosition value);
    int32_t MBGTextLeft() const { return FMBGTextLeft; }
    void SetMBGTextLeft(int32_t value);
    int32_t MBGTextTop() const { return FMBGTextTop; }
    void SetMBGTextTop(int32_t value);

    // What an assistive technology reads of the bar (a meter, see
    // Accessible.h): the value as drawn within the version's range and the
    // text the version shows with it, else that value in percent. Every
    // version is offered as such a meter, and a new drawn value is announced.
    virtual TMeterReading Reading() const = 0;

    // Colour operations on $00BBGGRR values.
    static int ColorChannel(TColor color, char channel);
    static TColor InterpolateColor(TColor c0, TColor c1, double f);
    static TColor InvertColor(TColor color);

protected:
    // Where a text stands against the bar's end: InsideGap pixels before it
    // (tpInside), OutsideGap pixels after it (tpOutside); tpAuto moves the
    // text outside while the bar is narrower than its width + OutsideBelow
    // and inside while the bar is wider than its width + InsideAbove, and
    // leaves it where it was in between.
    struct TTextGaps {
        int InsideGap;
        int OutsideGap;
        int OutsideBelow;
        int InsideAbove;
    };

    // The panel, its children at full negative and full positive scale
    // (hidden), the zero mark (shown) and the label "0%" at the top left. No
    // layout runs yet.
    explicit TMBarGraphBase(QWidget* owner);

    virtual void Redraw(bool force) = 0;

    // modeSigned in either orientation: shows the zero mark, lays out the bar
    // of the value's side when changed, hides both at 0, places the zero mark.
    void RedrawSigned(bool changed, double v);
    // modeUnsigned: hides the zero mark. Horizontal: when changed, lays out
    // the bar from the left edge, Round((W - 2) x v) wide, for a value the
    // version shows a bar for, else hides both bars (they keep their
    // geometry); then the version's text step. Vertical (no text): when
    // changed, hides the bars at 0 and below, else lays out the bar growing
    // up from the bottom.
    void RedrawUnsigned(bool changed, double v);
    // The version's rules for horizontal modeUnsigned: whether a value shows
    // the bar, and the text step that runs on every redraw of such a bar.
    virtual bool ShowsUnsignedBarAt(double v) const = 0;
    virtual void TextStep() = 0;

    // The label takes a copy of the control's font and the caption, and is
    // placed by MBGTextPosition against the plus bar as it stands, in black
    // or, with MBGInverseText, in the inverse of the bar's colour.
    void PlaceText(const QString& caption, const TTextGaps& gaps);

    double BarValue() const { return FBarValue; }
    double LastBarValue() const { return FLastBarValue; }
    void SetLastBarValue(double v) { FLastBarValue = v; }
    TShape* MinusBar() const { return FMinusBar; }
    TShape* PlusBar() const { return FPlusBar; }
    TShape* ZeroMark() const { return FZeroMark; }
    TLabel* TextLabel() const { return FTextLabel; }

    // The drawn copy of a value: -1..+1, and 0 for a NaN (which would
    // otherwise pass every comparison and reach the geometry).
    static double Limited(double value);
    // Round to an integer, an exact half to the even neighbour.
    static int RoundToInt(double x);
    // The horizontal layout of a shape: top, left, width, height, always set
    // in this order.
    static void LayOut(TShape* s, int top, int left, int width, int height);

private:
    void BarGraphResize(QObject* sender);
    void HideBars();

    TShape* FMinusBar = nullptr;
    TShape* FPlusBar = nullptr;
    TMBGOrientation FMBGOrientation = orientationHorizontal;
    int32_t FHorzStart = 0;
    int32_t FHorzZero = 0;
    int32_t FHorzPlusStart = 0;
    int32_t FHorzEnd = 0;
    double FBarValue = 0.5;
    TShape* FZeroMark = nullptr;
    int32_t FVertEnd = 0;
    int32_t FVertMinusStart = 0;
    int32_t FVertZero = 0;
    int32_t FVertStart = 0;
    TColor FMBGMinusColorAt0 = 0xFFFFFF;
    TColor FMBGMinusColorAt1 = 0xFF0000;
    TColor FMBGPlusColorAt0 = 0xFFFFFF;
    TColor FMBGPlusColorAt1 = 0x0000FF;
    double FLastBarValue = 0;
    TLabel* FTextLabel = nullptr;
    bool FMBGInverseText = false;
    bool FTextOutside = true;
    TMBGTextPosition FMBGTextPosition = tpAuto;
    int32_t FMBGTextLeft = 0;
    int32_t FMBGTextTop = 0;
    double FMBGValue = 0.5;
};

// Loading a bar graph from a form description, as a form does: the control
// is named (when the description names it), gets its bounds, and then
// `applyStored` applies the stored properties through their setters. The
// control hears of no resize while it loads.
void LoadBarGraphForm(TMBarGraphBase& bar, const QString& name, const QRect& bounds,
                      const std::function<void()>& applyStored);
