// TMB: construction, destruction, property setters and loading of stored
// properties.
#include "MB.h"

#include "ComboBox.h"
#include "FormatFloat.h"
#include "Timer.h"

QString TMB::GetVersionText()
{
    // Year formatted with "0000", month and day with "00", joined by dots, with a dot also after
    // the day.
    return QStringLiteral("v") + FormatFloat(QStringLiteral("0000"), TMBTraits::kYear) + QStringLiteral(".") +
           FormatFloat(QStringLiteral("00"), TMBTraits::kMonth) + QStringLiteral(".") +
           FormatFloat(QStringLiteral("00"), TMBTraits::kDay) + QStringLiteral(".");
}

TMB::TMB(QWidget* owner) : TGroupBox(owner), TMBEngine(this)
{
    // Minimum and maximum equal the starting size, so the box keeps 157 by 145 unless stored
    // properties change those limits.
    setGeometry(0, 0, 157, 145);
    setMinimumSize(157, 145);
    setMaximumSize(157, 145);
    // The title says ASCII Master whatever mode is set later.
    setTitle(QStringLiteral("ASCII Master ") + GetVersionText());
    // Data written before the first tick applies the mode stands where the
    // default mode's frame carries it.
    FDataOffset = kModeRules[FMBMode].dataOffset;

    CreateControls();

    // All four timers start disabled. The answer and delay intervals are only defaults: the ASCII
    // slave time-out and MBSendRequest set their own before enabling them.
    FTxLampTimer = new TTimer(this);
    FTxLampTimer->SetEnabled(false);
    FTxLampTimer->SetInterval(50);
    FTxLampTimer->OnTimer = [this] { TxLampTimer(); };
    FRxLampTimer = new TTimer(this);
    FRxLampTimer->SetEnabled(false);
    FRxLampTimer->SetInterval(50);
    FRxLampTimer->OnTimer = [this] { RxLampTimer(); };
    FAnswerTimer = new TTimer(this);
    FAnswerTimer->SetEnabled(false);
    FAnswerTimer->SetInterval(1000);
    FAnswerTimer->OnTimer = [this] { AnswerTimerTick(); };
    FDelayTimer = new TTimer(this);
    FDelayTimer->SetEnabled(false);
    FDelayTimer->SetInterval(10);
    FDelayTimer->OnTimer = [this] { DelayTimerTick(); };
    // The one-second timer runs from here on; its first tick finishes the
    // start-up (FirstTickInit).
    FFirstTick = true;
    FSecondTimer = new TTimer(this);
    FSecondTimer->SetInterval(1000);
    FSecondTimer->OnTimer = [this] { SecondTimerTick(); };
    FSecondTimer->SetEnabled(true);
}

// The start timer can be null, hence the check inside the loop.
TMB::~TMB()
{
    // Closing without a panel update or an event.
    if (FComm.Active())
        CloseComm();
    // The timers go with the children; none may tick into a half-destroyed
    // component.
    for (TTimer* t : {FTxLampTimer, FRxLampTimer, FAnswerTimer, FDelayTimer, FSecondTimer, FStart.Timer()})
        if (t)
            t->SetEnabled(false);
}

// Every stored field is optional and only those present are applied.
void TMB::LoadStoredProperties(const TMBStoredProperties& s)
{
    // Group box part.
    if (s.MinWidth)
        setMinimumWidth(*s.MinWidth);
    if (s.MinHeight)
        setMinimumHeight(*s.MinHeight);
    if (s.MaxWidth)
        setMaximumWidth(*s.MaxWidth);
    if (s.MaxHeight)
        setMaximumHeight(*s.MaxHeight);
    // Any one present geometry field triggers setGeometry, and absent ones keep the current value:
    // only Width 200 gives setGeometry(x(), y(), 200, height()). The size limits are applied first
    // because Qt bounds the size by them, and the constructor's maximum of 157 by 145 would
    // otherwise cut a larger stored size.
    if (s.Left || s.Top || s.Width || s.Height)
        setGeometry(s.Left.value_or(x()), s.Top.value_or(y()), s.Width.value_or(width()),
                    s.Height.value_or(height()));
    if (s.Caption)
        setTitle(*s.Caption);
    Q_UNUSED(s.TabOrder); // the owner orders the focus chain

    // The component's own, in declaration order.
    if (s.Port)
        SetPort(*s.Port);
    if (s.WinQSizeIn)
        SetWinQSizeIn(*s.WinQSizeIn);
    if (s.WinQSizeOut)
        SetWinQSizeOut(*s.WinQSizeOut);
    if (s.MBMode)
        SetMBMode(*s.MBMode);
    if (s.MBSlaveOwnAddress)
        SetMBSlaveOwnAddress(*s.MBSlaveOwnAddress);
    if (s.MBBaud)
        SetMBBaud(*s.MBBaud);
    if (s.MBSlaveID)
        SetMBSlaveID(*s.MBSlaveID);
    if (s.MBSlaveName)
        SetMBSlaveName(*s.MBSlaveName);
    if (s.MBLastUsedPort)
        SetMBLastUsedPort(*s.MBLastUsedPort);
    if (s.MBMasterQueryMode)
        SetMBMasterQueryMode(*s.MBMasterQueryMode);
    // Loaded after MBMode, so the address limit below is judged by the stored mode and not by the
    // default one.
    if (s.MBMasterAddressToSlave)
        SetMBMasterAddressToSlave(*s.MBMasterAddressToSlave);
    if (s.MBMasterIDToSlave)
        SetMBMasterIDToSlave(*s.MBMasterIDToSlave);
    if (s.MBMasterCommandToSlave)
        SetMBMasterCommandToSlave(*s.MBMasterCommandToSlave);
    if (s.MBSlaveErrorCode)
        SetMBSlaveErrorCode(*s.MBSlaveErrorCode);
    if (s.MBMBTXDataBufferIndex)
        SetMBMBTXDataBufferIndex(*s.MBMBTXDataBufferIndex);
    if (s.MBMBRXDataBufferIndex)
        SetMBMBRXDataBufferIndex(*s.MBMBRXDataBufferIndex);
    if (s.MBDataNumberToSend)
        SetMBDataNumberToSend(*s.MBDataNumberToSend);
    if (s.MBMasterTimeOut)
        SetMBMasterTimeOut(*s.MBMasterTimeOut);
    if (s.MBMasterMaxTryNumber)
        SetMBMasterMaxTryNumber(*s.MBMasterMaxTryNumber);
    if (s.MBSlaveDelayTime)
        SetMBSlaveDelayTime(*s.MBSlaveDelayTime);
    if (s.MBReminder)
        SetMBReminder(*s.MBReminder);
    if (s.MBRefreshListOnStartup)
        SetMBRefreshListOnStartup(*s.MBRefreshListOnStartup);
    if (s.MBStopByteInStringMode)
        SetMBStopByteInStringMode(*s.MBStopByteInStringMode);
    if (s.MBThereWasOpenEvent)
        SetMBThereWasOpenEvent(*s.MBThereWasOpenEvent);
    if (s.MBBaudEditVisible)
        SetMBBaudEditVisible(*s.MBBaudEditVisible);
    if (s.MBASCIISlaveTimeOut)
        SetMBASCIISlaveTimeOut(*s.MBASCIISlaveTimeOut);
    if (s.MBNumberOfStopByteInStringMode)
        SetMBNumberOfStopByteInStringMode(*s.MBNumberOfStopByteInStringMode);
}

// ---- Setters ----------------------------------------------------------------

void TMB::SetMBSlaveOwnAddress(uint8_t v) { FMBSlaveOwnAddress = v == 0 ? 1 : v; }

// When the mode's frame does not carry the whole address byte, any value above 15 becomes 15, for
// example 200 becomes 15.
void TMB::SetMBMasterAddressToSlave(uint8_t v)
{
    // The rule looks at the mode at the moment of the write.
    if (!Rules().wholeAddressByte && v > 15)
        v = 15;
    FMBMasterAddressToSlave = v;
}

// The value is held to 1..5: 0 becomes 1 and 9 becomes 5.
void TMB::SetMBMasterMaxTryNumber(uint8_t v)
{
    if (v > 5)
        v = 5;
    if (v == 0)
        v = 1;
    FMBMasterMaxTryNumber = v;
}

void TMB::SetMBBaud(TMBBaud v)
{
    // The rate of an open port is not changed; the next open applies it.
    FBaudRate = MBBaudToBitRate(v);
    // The enum's numeric value is used directly as the combo's item index.
    FBaudCombo->SetItemIndex(int(v));
    ShowBaudText();
}

void TMB::SetMBBaudEditVisible(bool v)
{
    FMBBaudEditVisible = v;
    UpdateControlVisibility();
}

void TMB::SetMBNumberOfStopByteInStringMode(uint8_t v) { FMBNumberOfStopByteInStringMode = v; }
