// Earlier TEarlyMB: the child controls of the panel, the lamps, the try bars, the
// counters, the speed and its bar, and the baud combo box.
#include "EarlyMB.h"
#include "MBPanelParts.h"

#include <QFont>

#include "Accessible.h"
#include "Button.h"
#include "ComboBox.h"
#include "Fonts.h"
#include "FormatFloat.h"
#include "Label.h"
#include "ListBox.h"
#include "ProgressBar.h"
#include "Shape.h"
#include "SpeedButton.h"
#include "Timer.h"
#include "VclMath.h"

namespace early {

namespace {

constexpr TColor kLampLit = 0x7CF9;
constexpr unsigned kLampTime = 100;
const QString kCounterPattern = QStringLiteral("# ### ### ##0");

// A rectangle shape with a black pen and a button-face fill.
TShape* NewShape(const char* name, QWidget* parent, int left, int top, int width, int height)
{
    auto* s = new TShape(parent);
    s->setObjectName(QString::fromLatin1(name));
    s->SetPenColor(clBlack);
    s->SetBrushColor(clBtnFace);
    s->SetBounds(left, top, width, height);
    return s;
}

// A transparent label in the panel's font.
TLabel* NewLabel(const char* name, QWidget* parent, TAlignment alignment, bool autoSize, int left, int top, int width,
                 int height, const QString& caption)
{
    auto* l = new TLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->SetAutoSize(false);
    l->SetAlignment(alignment);
    l->SetTransparent(true);
    l->SetBounds(left, top, width, height);
    l->SetCaption(caption);
    l->SetAutoSize(autoSize);
    return l;
}

// A smooth bar from 0 to 100 at 0.
TProgressBar* NewBar(const char* name, QWidget* parent, int left, int top, int width, int height)
{
    auto* b = new TProgressBar(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(left, top, width, height);
    return b;
}

// Lights a lamp for 100 ms from now: a lamp that is lit already stays lit
// for a new full period.
void LightLamp(TShape* lamp, TTimer* timer)
{
    timer->SetEnabled(false);
    lamp->SetBrushColor(kLampLit);
    timer->SetInterval(kLampTime);
    timer->SetEnabled(true);
}

// A lamp timer's tick puts its lamp out.
void WireLamp(TTimer* timer, const std::function<void()>& off)
{
    timer->SetEnabled(false);
    timer->SetInterval(kLampTime);
    timer->OnTimer = [timer, off] {
        timer->SetEnabled(false);
        off();
    };
}

// Round(n x 100 / of): the product an integer, the quotient floating point,
// half to even. `of` is never 0 (the try number and speed setters see to it).
int Percent(int64_t n, int64_t of) { return int(Round(static_cast<long double>(n * 100) / static_cast<long double>(of))); }

// The status lamp as a screen reader meets it.
class TAccessibleStatusLamp : public TAccessibleText {
public:
    explicit TAccessibleStatusLamp(TStatusLamp* lamp)
        : TAccessibleText(lamp, QAccessible::StatusBar, [lamp] { return lamp->StatusText(); })
    {
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& actionName) override
    {
        auto* lamp = static_cast<TStatusLamp*>(widget());
        if (actionName == pressAction() && lamp->OnMouseDown)
            lamp->OnMouseDown();
    }
};

QAccessibleInterface* MakeStatusLampAccessible(QObject* object)
{
    return new TAccessibleStatusLamp(static_cast<TStatusLamp*>(object));
}

} // namespace

// ---- Status lamp ----------------------------------------------------------------

TStatusLamp::TStatusLamp(QWidget* parent) : TShape(parent)
{
    static const bool registered = (RegisterAccessible(staticMetaObject, &MakeStatusLampAccessible), true);
    Q_UNUSED(registered);
    SetPenColor(clBlack);
    SetBrushColor(clBtnFace);
    setCursor(Qt::PointingHandCursor);
}

void TStatusLamp::Show(TColor color, const QString& text)
{
    SetBrushColor(color);
    if (text == FStatusText)
        return;
    FStatusText = text;
    NotifyAccessibleNameChanged(this);
}

// ---- Child controls -------------------------------------------------------------

void TEarlyMB::CreateControls()
{
    FTxLamp = NewShape("FTxLamp", this, 25, 17, 20, 9);
    FRxLamp = NewShape("FRxLamp", this, 25, 28, 20, 9);
    FStatusLamp = new TStatusLamp(this);
    FStatusLamp->setObjectName(QStringLiteral("FStatusLamp"));
    FStatusLamp->SetBounds(127, 17, 20, 9);
    FStatusLamp->OnMouseDown = [this] { ClearAllCounters(); };
    FTxLampCaption = NewLabel("FTxLampCaption", this, taLeftJustify, false, 5, 15, 20, 15, QStringLiteral("Tx:"));
    FRxLampCaption = NewLabel("FRxLampCaption", this, taLeftJustify, false, 5, 25, 20, 15, QStringLiteral("Rx:"));
    FStatusCaption = NewLabel("FStatusCaption", this, taCenter, false, 122, 25, 30, 15, QStringLiteral("Stat."));
    FSpeedCaption = NewLabel("FSpeedCaption", this, taLeftJustify, true, 5, 40, 30, 15, QStringLiteral("Speed:"));
    FSpeedLabel = NewLabel("FSpeedLabel", this, taRightJustify, true, 55, 40, 20, 15, QStringLiteral("0"));

    FPortList = new TListBox(this);
    FPortList->setObjectName(QStringLiteral("FPortList"));
    QFont arial = DesignFont(QStringLiteral("Arial"));
    arial.setPointSize(8);
    FPortList->setFont(arial);
    FPortList->SetItemHeight(13);
    FPortList->SetBounds(8, 80, 81, 55);
    FPortList->OnClick = [this] { PortListClick(); };

    FPortShape = NewShape("FPortShape", this, 97, 80, 49, 25);

    FRefreshButton = new TButton(this);
    FRefreshButton->setObjectName(QStringLiteral("FRefreshButton"));
    FRefreshButton->SetBounds(97, 113, 49, 23);
    FRefreshButton->SetCaption(QStringLiteral("Refresh"));
    FRefreshButton->SetEnabled(false);
    FRefreshButton->OnClick = [this] { RefreshPortList(); };

    FOpenButton = new TSpeedButton(this);
    FOpenButton->setObjectName(QStringLiteral("FOpenButton"));
    FOpenButton->SetBounds(99, 82, 45, 21);
    FOpenButton->SetGroupIndex(1);
    FOpenButton->SetAllowAllUp(true);
    FOpenButton->SetCaption(QStringLiteral("Open"));
    FOpenButton->SetEnabled(false);
    // Tab reaches it after the refresh button, and Space opens or closes
    // the port; a click leaves the focus where it was.
    FOpenButton->SetTabStop(true);
    FOpenButton->OnClick = [this] { OpenButtonClick(); };

    FTxFramesCaption =
        NewLabel("FTxFramesCaption", this, taLeftJustify, true, 5, 52, 30, 15, QStringLiteral("Tx frames:"));
    FTxFramesLabel = NewLabel("FTxFramesLabel", this, taRightJustify, true, 112, 52, 30, 15, QStringLiteral("0"));
    FRxFramesCaption =
        NewLabel("FRxFramesCaption", this, taLeftJustify, true, 5, 64, 30, 15, QStringLiteral("Rx frames:"));
    FRxFramesLabel = NewLabel("FRxFramesLabel", this, taRightJustify, true, 112, 64, 30, 15, QStringLiteral("0"));

    FTryBar = NewBar("FTryBar", this, 50, 17, 70, 9);
    FTryMaxBar = NewBar("FTryMaxBar", this, 50, 28, 70, 9);
    FSpeedBar = NewBar("FSpeedBar", this, 80, 43, 68, 9);

    FBaudCombo = new TComboBox(this);
    FBaudCombo->setObjectName(QStringLiteral("FBaudCombo"));
    FBaudCombo->SetItemHeight(13);
    FBaudCombo->SetBounds(8, 141, 141, 25);
    FBaudCombo->SetEnabled(false);
    FBaudCombo->OnClick = [this] { BaudComboClick(); };

    // The keyboard goes from the port list to the baud combo box to the
    // refresh button, then to the Open button.
    setTabOrder(FPortList, FBaudCombo);
    setTabOrder(FBaudCombo, FRefreshButton);
    setTabOrder(FRefreshButton, FOpenButton);

    FTxLampTimer = new TTimer(this);
    WireLamp(FTxLampTimer, [this] { TxLampOff(); });
    FRxLampTimer = new TTimer(this);
    WireLamp(FRxLampTimer, [this] { RxLampOff(); });
}

// ---- One-second timer and start-up --------------------------------------------

// The speed is taken also while the port is closed.
void TEarlyMB::SecondTimerTick()
{
    if (FFirstTick) {
        FirstTickInit();
        return;
    }
    FMBSpeed = FSpeedCounter;
    FSpeedCounter = 0;
    ShowSpeed();
}

// Clears no counter, changes no visibility and leaves the mode as the form
// set it.
void TEarlyMB::FirstTickInit()
{
    FFirstTick = false;
    mbpanel::FillBaudBox(FBaudCombo);
    SetMBBaud(GetMBBaud());
    mbpanel::StartPortList(FRefreshButton, FMBRefreshListOnStartup, [this] { RefreshPortList(); });
    FBaudCombo->SetEnabled(true);
}

// ---- Lamps ----------------------------------------------------------------------

void TEarlyMB::TxLampOn() { LightLamp(FTxLamp, FTxLampTimer); }
void TEarlyMB::RxLampOn() { LightLamp(FRxLamp, FRxLampTimer); }
void TEarlyMB::TxLampOff() { FTxLamp->SetBrushColor(clBtnFace); }
void TEarlyMB::RxLampOff() { FRxLamp->SetBrushColor(clBtnFace); }

// ---- Indicators and counters --------------------------------------------------

// The port shape turns to button face also while the port is open.
void TEarlyMB::ResetIndicators()
{
    TxLampOff();
    RxLampOff();
    FMBMasterTryNumberMax = 0;
    ShowTryNumber(0);
    FStatusLamp->Show(clBtnFace, QString());
    FPortShape->SetBrushColor(clBtnFace);
    ResetSpeedMinMax();
}

// n is the try just sent, 0 to clear. A bar past its end (a try beyond a
// lowered MBMasterMaxTryNumber) stands at its end.
void TEarlyMB::ShowTryNumber(uint8_t n)
{
    FTryBar->SetPosition(Percent(n, FMBMasterMaxTryNumber));
    if (n > FMBMasterTryNumberMax)
        FMBMasterTryNumberMax = n;
    FTryMaxBar->SetPosition(Percent(FMBMasterTryNumberMax, FMBMasterMaxTryNumber));
}

void TEarlyMB::ShowTxFrames()
{
    FTxFramesLabel->SetCaption(FormatFloat(kCounterPattern, FMBNumberOfTxFrames));
    if (Rules().speedCountsSent)
        ++FSpeedCounter; // 16 bits, wraps
}

void TEarlyMB::ShowRxFrames()
{
    FRxFramesLabel->SetCaption(FormatFloat(kCounterPattern, FMBNumberOfRxFrames));
    if (Rules().speedCountsReceived)
        ++FSpeedCounter;
}

void TEarlyMB::ClearRxFrameCounter()
{
    FMBNumberOfRxFrames = 0;
    FRxFramesLabel->SetCaption(QStringLiteral("0"));
}

// The mouse press on the status lamp. No timer is restarted.
void TEarlyMB::ClearAllCounters()
{
    FMBMasterTryNumberMax = 0;
    ShowTryNumber(0);
    FStatusLamp->Show(clBtnFace, QString());
    FMBNumberOfTxFrames = 0;
    FTxFramesLabel->SetCaption(QStringLiteral("0"));
    ClearRxFrameCounter();
    ResetIndicators();
}

// ---- Speed ----------------------------------------------------------------------

// The speed in percent of the highest speed seen; the bar is written only
// when its position changes.
void TEarlyMB::ShowSpeed()
{
    FSpeedLabel->SetCaption(MBSpeedText(FMBSpeed));
    if (FMBSpeed > FMBSpeedMax)
        FMBSpeedMax = FMBSpeed;
    const int position = FMBSpeedMax == 0 ? 0 : Percent(FMBSpeed, FMBSpeedMax);
    if (position != FSpeedBar->Position())
        FSpeedBar->SetPosition(position);
}

void TEarlyMB::ResetSpeedMinMax()
{
    FSpeedCounter = 0;
    FMBSpeed = 0;
    FMBSpeedMax = 0;
    ShowSpeed();
}

// ---- Bit rate -------------------------------------------------------------------

void TEarlyMB::BaudComboClick() { FBaudRate = MBBaudToBitRate(FBaudCombo->ItemIndex()); }

} // namespace early
