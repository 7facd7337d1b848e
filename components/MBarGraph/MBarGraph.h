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
// limited to -1..+1 (a NaN is drawn as 0).
#pragma once

#include "Colors.h"
#include "Panel.h"

#include <QString>
#include <cstdint>

class TLabel;
class TShape;

enum TMBGOrientation : uint8_t { orientationHorizontal = 0, orientationVertical = 1 };
enum TMBGMode : uint8_t { modeSigned = 0, modeUnsigned = 1, modeFromTo = 2 };
enum TMBGTextPosition : uint8_t { tpInside = 0, tpOutside = 1, tpAuto = 2, tpFix = 3, tpCentre = 4 };

class TMBarGraph : public TPanel {
    Q_OBJECT
public:
    explicit TMBarGraph(QWidget* owner = nullptr);
    ~TMBarGraph() override;

    // Published properties, in declaration order. Font is the panel's own
    // (TPanel::Font / SetFont) and does not redraw.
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
    TMBGMode MBGMode() const { return FMBGMode; }
    void SetMBGMode(TMBGMode value);
    bool MBGInverseText() const { return FMBGInverseText; }
    void SetMBGInverseText(bool value);
    TMBGTextPosition MBGTextPosition() const { return FMBGTextPosition; }
    void SetMBGTextPosition(TMBGTextPosition value);
    int32_t MBGTextLeft() const { return FMBGTextLeft; }
    void SetMBGTextLeft(int32_t value);
    int32_t MBGTextTop() const { return FMBGTextTop; }
    void SetMBGTextTop(int32_t value);
    QString MBGText() const { return FMBGText; }
    void SetMBGText(const QString& value);
    double MBGValueFrom() const { return FMBGValueFrom; }
    void SetMBGValueFrom(double value);
    double MBGValueTo() const { return FMBGValueTo; }
    void SetMBGValueTo(double value);

    // Colour operations on $00BBGGRR values.
    static int ColorChannel(TColor color, char channel);
    static TColor InterpolateColor(TColor c0, TColor c1, double f);
    static TColor InvertColor(TColor color);

private:
    void Redraw(bool force);
    void RedrawSigned(bool changed, double v);
    void RedrawUnsigned(bool changed, double v);
    void RedrawFromTo(bool changed, bool force, double v);
    void TextStep();
    void BarGraphResize(QObject* sender);
    void MarkFirstDraw();

    bool FFirstDraw = false;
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
    TMBGMode FMBGMode = modeUnsigned;
    TLabel* FTextLabel = nullptr;
    bool FMBGInverseText = false;
    bool FTextOutside = true;
    TMBGTextPosition FMBGTextPosition = tpAuto;
    int32_t FMBGTextLeft = 0;
    int32_t FMBGTextTop = 0;
    double FMBGValue = 0.5;
    QString FMBGText;
    double FBandFrom = 0.25;
    double FBandTo = 0.75;
    double FMBGValueFrom = 0.25;
    double FMBGValueTo = 0.75;
    double FLastBandFrom = 0;
    double FLastBandTo = 0;
};
