// TMB: what every mode shares for reporting (the result of the last
// transaction or send with its text and colour, the live link state, the
// busy flag, the end event), the start of every send and the two timers
// whose ticks each mode answers in its own way.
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

void TMB::SetMBStatus(TMBStatus status, int32_t code)
{
    FMBStatus = status;
    FMBStatusString = StatusText(status, code);
    FStatusLabel->SetCaption(QStringLiteral("Last status: ") + FMBStatusString);
    FStatusLabel->SetColor(StatusColor(status));
}

void TMB::SetMBStatusNow(TMBStatusNow state)
{
    const bool changed = state != FMBStatusNow;
    FMBStatusNow = state;
    FMBStatusNowString = StatusNowText(state);
    if (changed && OnMBStatusNowChanged)
        OnMBStatusNowChanged(FMBStatusNow, FMBStatusNowString);
}

void TMB::SetMBBusy(bool value)
{
    const bool changed = value != FMBBusy;
    FMBBusy = value;
    if (changed && OnMBBusyChanged)
        OnMBBusyChanged(value);
}

void TMB::FireMasterEndOfEvent()
{
    if (OnMBMasterEndOfEvent)
        OnMBMasterEndOfEvent(FMBStatus, FMBStatusString);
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

void TMB::StartTransfer()
{
    // Inside the end event of a start it runs once that start has returned;
    // otherwise it replaces a start asked for earlier.
    if (!FStart.StartNow())
        return;
    FAnswerTimer->SetEnabled(false);
    SetMBBusy(true);
    if (const auto start = Rules().start)
        (this->*start)();
}

void TMB::EndStartedTransfer()
{
    FStart.RaiseEnd([this] { FireMasterEndOfEvent(); },
                    [this] {
                        return TMBDeferredStart::Wait(FMBDataNumberToSend, FBaudRate, FMBStatus == stClosedPort,
                                                      FMBMasterTimeOut);
                    });
}

bool TMB::SendFirstFrame()
{
    SendFrame();
    if (FMBStatusNow != stnPortError)
        return true;
    SetMBBusy(true);
    SetMBStatus(stClosedPort, 0);
    EndStartedTransfer();
    return false;
}

void TMB::SendAndEndAtOnce(uint32_t frames)
{
    if (!SendFirstFrame())
        return;
    SetMBStatusNow(stnSending);
    FMBNumberOfTxFrames += frames;
    ShowFrameCounters();
    FMBMasterTryNumber = 1;
    ShowTryNumber(1);
    SetMBBusy(false);
    SetMBStatusNow(stnReady);
    SetMBStatus(stOK, 0);
    EndStartedTransfer();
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
