// Earlier TEarlyMB: construction, destruction and the checking setters.
#include "EarlyMB.h"

#include <algorithm>

#include "ComboBox.h"
#include "Timer.h"

namespace early {

namespace {

TTimer* NewTimer(QObject* owner, unsigned interval, std::function<void()> tick)
{
    auto* t = new TTimer(owner);
    t->SetEnabled(false);
    t->SetInterval(interval);
    t->OnTimer = std::move(tick);
    return t;
}

} // namespace

// The mode is not applied here: a form applies the stored MBMode.
TEarlyMB::TEarlyMB(QWidget* owner) : TGroupBox(owner), TMBEngine(this)
{
    setGeometry(0, 0, 157, 171);
    setMinimumSize(157, 171);
    setMaximumSize(157, 171);
    setTitle(QStringLiteral("MB Master V") + DateText());

    CreateControls();

    FAnswerTimer = NewTimer(this, 1000, [this] { AnswerTimerTick(); });
    FDelayTimer = NewTimer(this, 10, [this] { DelayTimerTick(); });
    // The one-second timer runs from here on; its first tick finishes the
    // start-up (FirstTickInit).
    FFirstTick = true;
    FSecondTimer = NewTimer(this, 1000, [this] { SecondTimerTick(); });
    FSecondTimer->SetEnabled(true);
}

TEarlyMB::~TEarlyMB()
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

// ---- Setters ----------------------------------------------------------------

void TEarlyMB::SetMBSlaveOwnAddress(uint8_t v) { FMBSlaveOwnAddress = std::clamp<uint8_t>(v, 1, 15); }

void TEarlyMB::SetMBSlaveVerYear(uint16_t v) { FMBSlaveVerYear = std::clamp<uint16_t>(v, 2000, 2100); }

void TEarlyMB::SetMBSlaveVerMonth(uint8_t v) { FMBSlaveVerMonth = std::clamp<uint8_t>(v, 1, 12); }

void TEarlyMB::SetMBSlaveVerDay(uint8_t v) { FMBSlaveVerDay = std::clamp<uint8_t>(v, 1, 31); }

// 0 stays 0, the broadcast address.
void TEarlyMB::SetMBMasterAddressToSlave(uint8_t v) { FMBMasterAddressToSlave = std::min<uint8_t>(v, 15); }

void TEarlyMB::SetMBMasterMaxTryNumber(uint8_t v) { FMBMasterMaxTryNumber = std::clamp<uint8_t>(v, 1, 100); }

// The rate of an open port is not changed; the next open applies it. A value
// outside the table gives 9600 and leaves the combo box without a selection.
void TEarlyMB::SetMBBaud(TMBBaud v)
{
    FBaudRate = MBBaudToBitRate(v);
    FBaudCombo->SetItemIndex(int(v));
}

} // namespace early
