// TMB: the texts and colours of the results and how the panel shows them,
// the delayed start, and the two timers whose ticks each mode answers in its
// own way. The rest of the reporting and of the start of a send is the
// engine's (MBEngine.h).
#include "MB.h"

#include "Label.h"
#include "Timer.h"

// ---- Status values ----------------------------------------------------------

QString TMB::StatusText(TMBStatus status, int32_t code)
{
    switch (status) {
    case stOK:
        return QStringLiteral("OK");
    case stSlaveError:
        if (code == 254)
            return QStringLiteral("Unknown Command");
        if (code == 255)
            return QStringLiteral("ID Error");
        return QStringLiteral("Slave Error: #") + QString::number(code);
    case stTimeOut:
        return QStringLiteral("Time Out");
    case stClosedPort:
        return QStringLiteral("Closed Port");
    }
    return QString();
}

TColor TMB::StatusColor(TMBStatus status)
{
    switch (status) {
    case stSlaveError:
        return 0x7CF9;
    case stTimeOut:
        return clRed;
    default:
        return clBtnFace;
    }
}

void TMB::ShowMBStatus()
{
    FStatusLabel->SetCaption(QStringLiteral("Last status: ") + FMBStatusString);
    FStatusLabel->SetColor(StatusColor(FMBStatus));
}

void TMB::SetTryDisplayVisible(bool value)
{
    FTryDisplayVisible = value;
    FTryLabel->SetVisible(FTryDisplayVisible && FMBPortOpen);
}

// ---- Starting a send ----------------------------------------------------------

void TMB::MBSendRequest(uint16_t delayMs)
{
    // A pending start, delayed or asked for from inside an end event, is
    // replaced by this one.
    FDelayTimer->SetEnabled(false);
    FStart.Drop();
    if (delayMs > 0) {
        FDelayTimer->SetInterval(delayMs);
        FDelayTimer->SetEnabled(true);
    } else {
        StartTransfer();
    }
}

// ---- Timers -----------------------------------------------------------------------

void TMB::AnswerTimerTick()
{
    FAnswerTimer->SetEnabled(false); // one shot
    if (const auto tick = Rules().answerTick)
        (this->*tick)();
}

void TMB::DelayTimerTick()
{
    FDelayTimer->SetEnabled(false); // one shot
    (this->*Rules().delayTick)();
}
