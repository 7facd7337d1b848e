// Earlier TEarlyMB: the result of the last transaction or send with its text and
// lamp colour, the live state, the busy flag, the start of every send, the
// master's requests, retries and answers, and the timers.
#include "EarlyMB.h"

#include "ProgressBar.h"
#include "Timer.h"

namespace early {

using enum TEarlyMBMode;
using enum TEarlyMBStatus;

namespace {

constexpr TColor kSlaveErrorColor = 0x7CF9;

} // namespace

// ---- Status values ----------------------------------------------------------

QString TEarlyMB::StatusText(TEarlyMBStatus status, int32_t code)
{
    switch (status) {
    case stOK:
        return QStringLiteral("OK");
    case stSlaveGlobalError:
        return QStringLiteral("Slave Global Error: #") + QString::number(code);
    case stTimeOut:
        return QStringLiteral("Time Out");
    case stPortError:
        return QStringLiteral("Port Error");
    }
    return QString();
}

TColor TEarlyMB::StatusColor(TEarlyMBStatus status)
{
    switch (status) {
    case stOK:
        return clLime;
    case stSlaveGlobalError:
        return kSlaveErrorColor;
    case stTimeOut:
    case stPortError:
        return clRed;
    }
    return clBtnFace;
}

void TEarlyMB::SetMBStatus(TEarlyMBStatus status, int32_t code)
{
    FMBStatus = status;
    FMBStatusString = StatusText(status, code);
    FStatusLamp->Show(StatusColor(status), FMBStatusString);
}

void TEarlyMB::SetMBStatusNow(TMBStatusNow state)
{
    const bool changed = state != FMBStatusNow;
    FMBStatusNow = state;
    FMBStatusNowString = MBStatusNowText(state);
    if (changed && OnMBStatusNowChanged)
        OnMBStatusNowChanged(FMBStatusNow, FMBStatusNowString);
}

void TEarlyMB::SetMBBusy(bool value)
{
    const bool changed = value != FMBBusy;
    FMBBusy = value;
    if (changed && OnMBBusyChanged)
        OnMBBusyChanged(value);
}

void TEarlyMB::FireMasterEndOfEvent()
{
    if (OnMBMasterEndOfEvent)
        OnMBMasterEndOfEvent(FMBStatus, FMBStatusString);
}

// Exactly as told, whatever the port does.
void TEarlyMB::SetTryDisplayVisible(bool show)
{
    FTryBar->setVisible(show);
    FTryMaxBar->setVisible(show);
}

// ---- Starting a send ----------------------------------------------------------

void TEarlyMB::StartTransfer()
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

void TEarlyMB::EndStartedTransfer()
{
    FStart.RaiseEnd([this] { FireMasterEndOfEvent(); },
                    [this] {
                        return TMBDeferredStart::Wait(FMBDataNumberToSend, FBaudRate, FMBStatus == stPortError,
                                                      FMBMasterTimeOut);
                    });
}

bool TEarlyMB::SendFirstFrame()
{
    SendFrame();
    if (FMBStatusNow != stnPortError)
        return true;
    SetMBBusy(true);
    SetMBStatus(stPortError, 0);
    EndStartedTransfer();
    return false;
}

void TEarlyMB::CountSend(uint32_t frames)
{
    SetMBStatusNow(stnSending);
    FMBNumberOfTxFrames += frames;
    ShowTxFrames();
    FMBMasterTryNumber = 1;
    ShowTryNumber(1);
}

void TEarlyMB::SendAndEndAtOnce(uint32_t frames)
{
    if (!SendFirstFrame())
        return;
    CountSend(frames);
    SetMBBusy(false);
    SetMBStatusNow(stnReady);
    SetMBStatus(stOK, 0);
    EndStartedTransfer();
}

// ---- Master -----------------------------------------------------------------------

// Also the diagnostic listener's frame.
void TEarlyMB::SendBinaryRequest()
{
    SendBinaryFrame(uint8_t(FMBMasterAddressToSlave + (FMBMasterQueryMode ? 64 : 0)), FMBMasterIDToSlave,
                    FMBMasterCommandToSlave);
}

void TEarlyMB::StartMasterTransfer()
{
    if (!SendFirstFrame())
        return;
    CountSend(1);
    if (FMBMasterAddressToSlave == 0) {
        // Broadcast: no answer is awaited.
        SetMBBusy(false);
        SetMBStatusNow(stnReady);
        SetMBStatus(stOK, 0);
        EndStartedTransfer();
        return;
    }
    SetMBStatusNow(stnWaitingForAnswer);
    CalcTimeOfSending();
    StartAnswerTimer();
    // The raw receive buffer is emptied after the request has gone out.
    ClearRXRaw();
}

void TEarlyMB::CalcTimeOfSending() { FMBCalculatedTimeOfSending = mblink::TimeOfSending(FMBDataNumberToSend, FBaudRate); }

void TEarlyMB::StartAnswerTimer()
{
    FAnswerTimer->SetInterval(uint32_t(FMBCalculatedTimeOfSending) + uint32_t(FMBMasterTimeOut));
    FAnswerTimer->SetEnabled(true);
}

void TEarlyMB::RepeatRequest()
{
    FAnswerTimer->SetEnabled(false);
    ++FMBMasterTryNumber;
    ShowTryNumber(FMBMasterTryNumber);
    SendFrame();
    if (FMBStatusNow == stnPortError)
        return; // the try ends here, without an event
    SetMBStatusNow(stnSending);
    StartAnswerTimer();
}

// Retry or time-out, in whatever mode the tick comes: only the master starts
// the timer.
void TEarlyMB::AnswerTimerTick()
{
    FAnswerTimer->SetEnabled(false); // one shot
    if (FMBMasterTryNumber < FMBMasterMaxTryNumber) {
        RepeatRequest();
        if (FMBStatusNow != stnPortError) {
            SetMBStatusNow(stnSending);
            SetMBStatusNow(stnWaitingForAnswer);
        }
        return;
    }
    SetMBStatusNow(stnTimeOut);
    SetMBBusy(false);
    SetMBStatus(stTimeOut, 0);
    FireMasterEndOfEvent();
}

// Only the slave's delayed answer starts the timer.
void TEarlyMB::DelayTimerTick()
{
    FDelayTimer->SetEnabled(false); // one shot
    SendSlaveAnswer();
}

// An answer (bit 0x80) of the addressed slave (the low nibble).
bool TEarlyMB::MasterFirstByteAccepted(uint8_t v) const
{
    return (v & 0x80) != 0 && (v & 15) == FMBMasterAddressToSlave;
}

void TEarlyMB::MasterAcceptedFrame()
{
    RxLampOn();
    FAnswerTimer->SetEnabled(false);
    AcceptBinaryFrame();
    // The answer's ID and command are not compared with the request.
    const uint8_t code = FRxFrame[2];
    if (code > 128) {
        SetMBStatus(stSlaveGlobalError, code);
        SetMBStatusNow(stnReady);
    } else {
        ++FMBNumberOfRxFrames;
        ShowRxFrames();
        SetMBStatus(stOK, 0);
        SetMBStatusNow(stnReady);
    }
    SetMBBusy(false);
    FireMasterEndOfEvent();
}

} // namespace early
