// TMB: the child controls of the panel, lamps, counters, speed statistics,
// speed graph, request history and the bit-rate display.
#include "MB.h"
#include "MBPanelParts.h"

#include <algorithm>
#include <initializer_list>

#include "Button.h"
#include "ComboBox.h"
#include "Fonts.h"
#include "FormatFloat.h"
#include "Image.h"
#include "Label.h"
#include "ListBox.h"
#include "Panel.h"
#include "Shape.h"
#include "SpeedButton.h"
#include "Timer.h"
#include "VclMath.h"

namespace {

// The lamp colour lasts 50 ms after traffic; at other times lamps show clBtnFace. The graph frame
// colour outlines every cleared graph image.
constexpr TColor kLampLit = 0x7CF9;
constexpr TColor kGraphFrame = 0x808080;

// Every panel font is the design font of the given family at 8 points.
QFont PanelFont(const char* family)
{
    QFont f = DesignFont(QString::fromLatin1(family));
    f.setPointSize(8);
    return f;
}

QFont CourierFont() { return PanelFont("Courier New"); }
QFont ArialFont() { return PanelFont("Arial"); }

// A label of the panel; without a font of its own it takes its parent's.
TLabel* NewLabel(const char* name, QWidget* parent, const QFont* font, TAlignment alignment, bool transparent,
                 int left, int top, int width, int height, const QString& caption, bool autoSize = false)
{
    // AutoSize stays off while font, bounds and caption are set, and is applied only at the end.
    // The given box therefore holds unless autoSize is requested.
    auto* l = new TLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->SetAutoSize(false);
    if (font)
        l->SetFont(*font);
    l->SetAlignment(alignment);
    l->SetTransparent(transparent);
    l->SetBounds(left, top, width, height);
    l->SetCaption(caption);
    l->SetAutoSize(autoSize);
    return l;
}

// Lights a lamp for 50 ms from now: a lamp that is lit already stays lit
// for a new full period.
void LightLamp(TLabel* lamp, TTimer* timer)
{
    timer->SetEnabled(false);
    lamp->SetColor(kLampLit);
    timer->SetInterval(50);
    timer->SetEnabled(true);
}

// Counts above 999 show as ">1k"; 999 still shows as "999".
QString CountText(uint32_t n) { return n > 999 ? QStringLiteral(">1k") : QString::number(n); }

} // namespace

// The port list and the open panel share one rectangle (5, 56, 88, 44), and
// UpdateControlVisibility shows exactly one of them. The open button sits inside FPortShape. The
// baud label and combo box also overlap, and only one is visible at a time. FGraphBuffer is a
// hidden copy of FGraphImage's area that serves as the drawing surface.
void TMB::CreateControls()
{
    const QFont courier = CourierFont();
    const QFont arial = ArialFont();
    FTxIDLabel = NewLabel("FTxIDLabel", this, &courier, taLeftJustify, true, 12, 13, 28, 13, QStringLiteral("---"));
    FRxIDLabel = NewLabel("FRxIDLabel", this, &courier, taLeftJustify, true, 12, 26, 28, 13, QStringLiteral("---"));
    FTxLamp = NewLabel("FTxLamp", this, &courier, taLeftJustify, false, 4, 13, 8, 13, QStringLiteral("T"));
    FRxLamp = NewLabel("FRxLamp", this, &courier, taLeftJustify, false, 4, 26, 8, 13, QStringLiteral("R"));
    FSpeedLabel = NewLabel("FSpeedLabel", this, nullptr, taLeftJustify, true, 5, 40, 30, 15, QStringLiteral("0"), true);

    FPortList = new TListBox(this);
    FPortList->setObjectName(QStringLiteral("FPortList"));
    FPortList->setFont(arial);
    FPortList->SetItemHeight(13);
    FPortList->SetBounds(5, 56, 88, 44);
    FPortList->OnClick = [this] { PortListClick(); };

    FPortShape = new TShape(this);
    FPortShape->setObjectName(QStringLiteral("FPortShape"));
    FPortShape->SetPenColor(clBlack);
    FPortShape->SetBrushColor(clBtnFace);
    FPortShape->SetBounds(97, 56, 55, 21);

    FRefreshButton = new TButton(this);
    FRefreshButton->setObjectName(QStringLiteral("FRefreshButton"));
    FRefreshButton->SetBounds(97, 81, 28, 19);
    FRefreshButton->SetCaption(QStringLiteral("Ref"));
    FRefreshButton->SetHint(QStringLiteral("Refresh list"));
    FRefreshButton->SetShowHint(true);
    FRefreshButton->OnClick = [this] { RefreshPortList(); };

    FOpenButton = new TSpeedButton(this);
    FOpenButton->setObjectName(QStringLiteral("FOpenButton"));
    FOpenButton->SetBounds(99, 58, 51, 17);
    FOpenButton->SetGroupIndex(1);
    FOpenButton->SetAllowAllUp(true);
    FOpenButton->SetCaption(QStringLiteral("Open"));
    // The open button starts disabled.
    FOpenButton->SetEnabled(false);
    // Tab reaches it after the refresh button, and Space opens or closes
    // the port; a click leaves the focus where it was.
    FOpenButton->SetTabStop(true);
    FOpenButton->OnClick = [this] { OpenButtonClick(); };

    FBaudCombo = new TComboBox(this);
    FBaudCombo->setObjectName(QStringLiteral("FBaudCombo"));
    FBaudCombo->SetItemHeight(13);
    FBaudCombo->SetBounds(5, 119, 144, 25);
    FBaudCombo->SetVisible(false);
    FBaudCombo->OnClick = [this] { BaudComboClick(); };

    FBaudLabel = NewLabel("FBaudLabel", this, nullptr, taCenter, true, 5, 115, 143, 15, QString());
    FBaudLabel->SetVisible(false);
    FTryLabel = NewLabel("FTryLabel", this, &courier, taLeftJustify, true, 131, 40, 24, 13, QString());
    FTryLabel->SetVisible(false);
    FTxFramesLabel =
        NewLabel("FTxFramesLabel", this, &arial, taRightJustify, false, 68, 13, 85, 13, QStringLiteral("0 F"));
    FRxFramesLabel =
        NewLabel("FRxFramesLabel", this, &arial, taRightJustify, false, 68, 26, 85, 13, QStringLiteral("0 F"));
    FStatusLabel = NewLabel("FStatusLabel", this, &arial, taCenter, false, 2, 103, 149, 13,
                            QStringLiteral("Last status: Closed Port"));
    FHistoryLabel = NewLabel("FHistoryLabel", this, &arial, taRightJustify, true, 6, 129, 145, 13, QString());

    FOpenPanel = new TPanel(this);
    FOpenPanel->setObjectName(QStringLiteral("FOpenPanel"));
    FOpenPanel->SetFont(arial);
    FOpenPanel->SetBevelInner(bvLowered);
    FOpenPanel->SetBevelOuter(bvNone);
    FOpenPanel->SetCaption(QString());
    // Hidden until the port is open; it then replaces the port list in the same place.
    FOpenPanel->SetBounds(5, 56, 88, 44);
    FOpenPanel->SetVisible(false);
    FPortNameLabel = NewLabel("FPortNameLabel", FOpenPanel, &arial, taCenter, true, 2, 0, 84, 13, QString());
    FRequestLabel = NewLabel("FRequestLabel", FOpenPanel, &arial, taCenter, true, 2, 11, 84, 13, QString());

    FTxCountLabel =
        NewLabel("FTxCountLabel", this, &courier, taRightJustify, false, 43, 13, 21, 13, QStringLiteral("0"));
    FRxCountLabel =
        NewLabel("FRxCountLabel", this, &courier, taRightJustify, false, 43, 26, 21, 13, QStringLiteral("0"));

    FClearButton = new TButton(this);
    FClearButton->setObjectName(QStringLiteral("FClearButton"));
    FClearButton->SetBounds(128, 81, 23, 19);
    FClearButton->SetCaption(QStringLiteral("C"));
    FClearButton->SetHint(QStringLiteral("Clear all counters"));
    FClearButton->SetShowHint(true);
    FClearButton->OnClick = [this] { ClearAllCounters(); };

    // Both graph images belong to the open panel, so the graph is seen only while the port is
    // open.
    FGraphImage = new TImage(FOpenPanel);
    FGraphImage->setObjectName(QStringLiteral("FGraphImage"));
    FGraphImage->SetBounds(1, 24, 86, 19);
    FGraphBuffer = new TImage(FOpenPanel);
    FGraphBuffer->setObjectName(QStringLiteral("FGraphBuffer"));
    FGraphBuffer->SetBounds(1, 24, 86, 19);
    FGraphBuffer->SetVisible(false);

    // Controls with a window of their own (list, buttons, combo box, panel)
    // lie above the labels, shapes, speed buttons and images of the same
    // parent, whatever the order of creation: the baud combo box covers the
    // request history where they overlap.
    for (QWidget* w : std::initializer_list<QWidget*>{FPortList, FRefreshButton, FBaudCombo, FOpenPanel, FClearButton})
        w->raise();
}

// ---- One-second timer and start-up --------------------------------------------

void TMB::SecondTimerTick()
{
    // The first tick runs the deferred set-up instead of a speed sample.
    if (FFirstTick) {
        FirstTickInit();
        return;
    }
    // A closed port reports speed 0. The counter is cleared either way, so each tick sees one
    // second's frames.
    FMBSpeed = FMBPortOpen ? FSpeedCounter : 0;
    FSpeedCounter = 0;
    ShowSpeed();
    // The graph advances only while the port is open.
    if (FMBPortOpen)
        DrawSpeedGraph();
}

void TMB::FirstTickInit()
{
    FFirstTick = false;
    // The box is filled before the baud rate is re-applied.
    mbpanel::FillBaudBox(FBaudCombo);
    SetMBBaud(GetMBBaud());
    mbpanel::StartPortList(FRefreshButton, FMBRefreshListOnStartup, [this] { RefreshPortList(); });
    UpdateControlVisibility();
    ClearRequestHistory();
    ClearGraphImage(FGraphBuffer);
    ClearGraphImage(FGraphImage);
    ClearAllCounters();
    // The mode is unchanged, so this applies the row's caption, units and busy state without
    // running ModeChanged.
    SetMBMode(FMBMode);
}

// ---- Lamps ----------------------------------------------------------------------

void TMB::TxLampOn() { LightLamp(FTxLamp, FTxLampTimer); }

void TMB::RxLampOn() { LightLamp(FRxLamp, FRxLampTimer); }

void TMB::TxLampOff() { FTxLamp->SetColor(clBtnFace); }
void TMB::RxLampOff() { FRxLamp->SetColor(clBtnFace); }

void TMB::TxLampTimer()
{
    // The lamp timers fire once: each disables itself on its first tick.
    FTxLampTimer->SetEnabled(false);
    TxLampOff();
}

void TMB::RxLampTimer()
{
    FRxLampTimer->SetEnabled(false);
    RxLampOff();
}

// ---- Indicators and counters --------------------------------------------------

void TMB::ResetIndicators()
{
    TxLampOff();
    RxLampOff();
    FMBMasterTryNumberMax = 0;
    ShowTryNumber(0);
    FStatusLabel->SetColor(clBtnFace);
    // While the port is open, the port shape keeps its colour.
    if (!FMBPortOpen)
        FPortShape->SetBrushColor(clBtnFace);
}

void TMB::ShowTryNumber(uint8_t n)
{
    // The maximum only grows: after a 3, ShowTryNumber(2) shows "2/3".
    if (FMBMasterTryNumberMax < n)
        FMBMasterTryNumberMax = n;
    FTryLabel->SetCaption(QString::number(n) + QStringLiteral("/") + QString::number(FMBMasterTryNumberMax));
}

void TMB::ShowFrameCounters()
{
    const QString pattern = QStringLiteral("# ### ### ##0");
    FTxFramesLabel->SetCaption(FormatFloat(pattern, FMBNumberOfTxFrames) + QStringLiteral(" ") + FShortUnit);
    FRxFramesLabel->SetCaption(FormatFloat(pattern, FMBNumberOfRxFrames) + QStringLiteral(" ") + FShortUnit);
}

void TMB::CountFrameForSpeed()
{
    ++FSpeedCounter; // 16 bits, wraps
    ShowFrameCounters();
}

void TMB::ClearRxFrameCounter()
{
    FMBNumberOfRxFrames = 0;
    ShowFrameCounters();
}

// Padded with zeros to three digits: 7 gives "007", 255 stays "255".
QString TMB::IDLabelText(uint8_t v) { return QString::number(v).rightJustified(3, QLatin1Char('0')); }

void TMB::ShowTXCount() { FTxCountLabel->SetCaption(CountText(FMBDataNumberToSend)); }

void TMB::ShowRXCount(uint16_t n) { FRxCountLabel->SetCaption(CountText(n)); }

void TMB::ClearAllCounters()
{
    FMBMasterTryNumberMax = 0;
    ShowTryNumber(0);
    FStatusLabel->SetColor(clBtnFace);
    FMBNumberOfTxFrames = 0;
    FMBNumberOfRxFrames = 0;
    ShowFrameCounters();
    ResetIndicators();
    ResetSpeedMinMax();
    // Restarting the second timer makes the next speed sample cover a full second from the clear.
    RestartSpeedTimer();
    ClearRequestHistory();
    // All 100 slots get -1, which DrawSpeedGraph skips as no sample.
    for (int i = 0; i <= 99; ++i)
        FSpeedHistory[size_t(i)] = -1;
    ClearGraphImage(FGraphBuffer);
    ClearGraphImage(FGraphImage);
}

// ---- Speed ----------------------------------------------------------------------

void TMB::ShowSpeed()
{
    // Min and max follow the speed only while the port is open. The caption reads "<current><unit>
    // [<min>-<max>]", or "[<min>]" when both are equal.
    const QString current = SpeedValueText(FMBSpeed) + FSpeedUnit;
    if (FMBPortOpen) {
        if (FMBSpeed < FSpeedMin)
            FSpeedMin = FMBSpeed;
        if (FMBSpeed > FMBSpeedMax)
            FMBSpeedMax = FMBSpeed;
    }
    QString text = current + QStringLiteral(" [") + SpeedValueText(FSpeedMin);
    if (FSpeedMin != FMBSpeedMax)
        text += QStringLiteral("-") + SpeedValueText(FMBSpeedMax);
    FSpeedLabel->SetCaption(text + QStringLiteral("]"));
}

void TMB::ResetSpeedMinMax()
{
    // Both bounds restart at the latest speed, so the range widens only from this point.
    FSpeedMin = FMBSpeed;
    FMBSpeedMax = FMBSpeed;
    ShowSpeed();
}

void TMB::RestartSpeedTimer()
{
    // Disabling and then enabling the timer restarts its interval together with the cleared
    // counter.
    FSecondTimer->SetEnabled(false);
    FSpeedCounter = 0;
    FSecondTimer->SetEnabled(true);
}

// ---- Bit rate -------------------------------------------------------------------

void TMB::ShowBaudText()
{
    FBaudLabel->SetCaption(FormatFloat(QStringLiteral("# ### ##0"), FBaudRate) + QStringLiteral(" bits / second"));
}

void TMB::BaudComboClick()
{
    // The item index is turned into a bit rate, which relies on FillBaudBox listing rates in
    // TMBBaud order.
    FBaudRate = MBBaudToBitRate(FBaudCombo->ItemIndex());
    ShowBaudText();
}

void TMB::UpdateControlVisibility()
{
    // The combo box is shown only when baud editing is allowed and the port is closed; otherwise
    // the label shows the rate.
    const bool comboShown = FMBBaudEditVisible && !FMBPortOpen;
    FBaudCombo->SetVisible(comboShown);
    FBaudLabel->SetVisible(!comboShown);
    FBaudCombo->update();
    FBaudLabel->update();
    FPortList->SetVisible(!FMBPortOpen);
    FOpenPanel->SetVisible(FMBPortOpen);
}

// ---- Request history --------------------------------------------------------------

void TMB::ShowRequestHistory(uint8_t address, uint8_t command)
{
    // A new address and command pair pushes the current request text into the history and restarts
    // the repeat count. Three requests to address 5, command 1 show "5.1", then "2x5.1", then
    // "3x5.1".
    if (address != FLastAddress || command != FLastCommand) {
        PushRequestHistory();
        FLastAddress = address;
        FLastCommand = command;
        FRequestRepeat = 0;
    }
    // The count stops at 1000, which shows as ">999x".
    if (FRequestRepeat < 1000)
        ++FRequestRepeat;
    QString prefix;
    if (FRequestRepeat >= 1000)
        prefix = QStringLiteral(">999x");
    else if (FRequestRepeat >= 2)
        prefix = QString::number(FRequestRepeat) + QStringLiteral("x");
    FRequestLabel->SetCaption(prefix + QString::number(address) + QStringLiteral(".") + QString::number(command));
}

void TMB::PushRequestHistory()
{
    const QString joined = FHistoryLabel->Caption() + QStringLiteral(" ") + FRequestLabel->Caption();
    // Only the last 40 characters are kept, so the oldest entries fall off the left.
    FHistoryLabel->SetCaption(joined.right(40));
}

void TMB::ClearRequestHistory()
{
    FHistoryLabel->SetCaption(QString());
    FRequestLabel->SetCaption(QString());
    // Starting from the current target means a first request to it does not push the empty label
    // into the history.
    FLastAddress = FMBMasterAddressToSlave;
    FLastCommand = FMBMasterCommandToSlave;
    FRequestRepeat = 0;
}

// ---- Speed graph --------------------------------------------------------------------

void TMB::ClearGraphImage(TImage* image)
{
    // Outlines the whole image in the frame colour and fills it with clBtnFace.
    image->Rectangle(0, 0, image->Width(), image->Height(), kGraphFrame, clBtnFace);
    image->Changed();
}

// Shifts the history left by one and writes the newest speed at index last. It then redraws every
// sample into the hidden buffer and copies the buffer to the visible image. At the 86-pixel width
// from CreateControls, last is 83.
void TMB::DrawSpeedGraph()
{
    const int w = FGraphBuffer->Width();
    const int h = FGraphBuffer->Height();
    // Samples 0 .. w - 3; never past the end of the history.
    const int last = std::min(w - 3, kSpeedHistorySize - 1);
    if (last < 0)
        return;
    for (int i = 0; i < last; ++i)
        FSpeedHistory[size_t(i)] = FSpeedHistory[size_t(i + 1)];
    // Speeds are capped at the int32 maximum so they fit the signed history, which keeps -1 free
    // as the empty mark.
    FSpeedHistory[size_t(last)] = int32_t(std::min<uint32_t>(FMBSpeed, 0x7FFFFFFF));

    ClearGraphImage(FGraphBuffer);
    const int bottom = h - 2;
    const int top = 1;
    bool havePrevious = false;
    int previousY = 0;
    for (int i = 0; i <= last; ++i) {
        const int32_t entry = FSpeedHistory[size_t(i)];
        if (entry <= -1)
            continue;
        // Heights are relative to the largest speed seen; when FMBSpeedMax is 0, every sample lies
        // on the bottom row.
        const float f = FMBSpeedMax == 0 ? 0.0f : float(double(entry) / double(FMBSpeedMax));
        // At height 19 the bottom is 17 and the scale is 16: a sample equal to the maximum gives y
        // = 1 (the top), and half the maximum gives y = 9.
        int y = bottom - int(Round(static_cast<long double>(h - 3) * static_cast<long double>(f)));
        y = std::clamp(y, top, std::max(top, bottom));
        const int py = havePrevious ? previousY : y;
        int startY = py;
        // A segment leaving the bottom or top row starts one pixel inside it (16 or 2 when the
        // height is 19).
        if (py == bottom)
            startY = h - 3;
        else if (py == top)
            startY = 2;
        // A connecting line is drawn only when the level changes, from column i to column i + 1.
        if (y != py)
            FGraphBuffer->Line(i, startY, i + 1, y, clBlack);
        TColor dot = clBlack;
        // Samples on the bottom row are red. Samples on the top row are green once any speed has
        // been seen, and all others are black.
        if (y == bottom)
            dot = clRed;
        else if (y == top && FMBSpeedMax > 0)
            dot = clGreen;
        FGraphBuffer->SetPixel(i + 1, y, dot);
        previousY = y;
        havePrevious = true;
    }
    FGraphBuffer->Changed();
    // The finished buffer is copied to the visible image in one draw.
    FGraphImage->Draw(0, 0, FGraphBuffer->Picture());
}
