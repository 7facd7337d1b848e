// TMB: master transaction engine, status texts and colours, answer and delay
// timers.
#include "MB.h"

#include "Label.h"
#include "Timer.h"
#include "VclMath.h"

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

QString TMB::StatusNowText(TMBStatusNow state)
{
    switch (state) {
    case stnReady: return QStringLiteral("Ready");
    case stnSending: return QStringLiteral("Sending");
    case stnWaitingForAnswer: return QStringLiteral("Waiting For Answer");
    case stnReceiving: return QStringLiteral("Receiving");
    case stnPortError: return QStringLiteral("Port Error");
    case stnTimeOut: return QStringLiteral("Time Out");
    case stnWaitingForCommand: return QStringLiteral("Waiting For Command");
    case stnReceivedCommand: return QStringLiteral("Received Command");
    }
    return QString();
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

// ---- Sending time -----------------------------------------------------------

uint16_t TMB::TimeOfSending(uint16_t dataBytes, int32_t bitRate)
{
    if (bitRate <= 0)
        return 65535;
    // Duration in ms of 10 x 2 bits, evaluated step by step in extended
    // precision and kept as a double.
    long double t = 1.0L / static_cast<long double>(bitRate);
    t = t * 10.0L;
    t = t * 2.0L;
    t = t * 1000.0L;
    const double perByte = static_cast<double>(t);
    const int64_t ms = Round(static_cast<long double>(int32_t(dataBytes) + 5) * static_cast<long double>(perByte)) + 1;
    // The field is 16 bits wide: longer times saturate instead of wrapping.
    return ms > 65535 ? uint16_t(65535) : uint16_t(ms);
}

void TMB::CalcTimeOfSending() { FMBCalculatedTimeOfSending = TimeOfSending(FMBDataNumberToSend, FBaudRate); }

// ---- Transactions -----------------------------------------------------------

void TMB::MBSendRequest(uint16_t delayMs)
{
    FDelayTimer->SetEnabled(false);
    if (delayMs > 0) {
        FDelayTimer->SetInterval(delayMs);
        FDelayTimer->SetEnabled(true);
    } else {
        StartTransfer();
    }
}

void TMB::DelayTimerTick()
{
    FDelayTimer->SetEnabled(false);
    switch (FMBMode) {
    case modeSlave:
    case modeASCIISlave:
        SendSlaveAnswer();
        break;
    case modeMaster:
    case modeASCIIMaster:
    // A delayed send in the diagnostic, byte and string modes starts like
    // one without delay.
    case modeDiagnostic:
    case modeByte:
    case modeString:
        StartTransfer();
        break;
    }
}

void TMB::StartTransfer()
{
    FAnswerTimer->SetEnabled(false);
    SetMBBusy(true);
    switch (FMBMode) {
    case modeMaster:
    case modeASCIIMaster:
        if (!SendFirstFrame())
            return;
        SetMBStatusNow(stnSending);
        ++FMBNumberOfTxFrames;
        ShowFrameCounters();
        FMBMasterTryNumber = 1;
        ShowTryNumber(1);
        ShowRequestHistory();
        if (FMBMasterAddressToSlave == 0) {
            // Broadcast: no answer is awaited.
            SetMBBusy(false);
            SetMBStatusNow(stnReady);
            SetMBStatus(stOK, 0);
            FRxIDLabel->SetCaption(QStringLiteral("---"));
            FireMasterEndOfEvent();
            return;
        }
        SetMBStatusNow(stnWaitingForAnswer);
        CalcTimeOfSending();
        StartAnswerTimer();
        // The raw receive buffer is emptied after the request has gone out.
        ClearRXRaw();
        return;
    case modeSlave:
    case modeASCIISlave:
        return; // MBBusy stays True
    case modeDiagnostic:
    case modeByte:
    case modeString:
        if (!SendFirstFrame())
            return;
        SetMBStatusNow(stnSending);
        if (FMBMode == modeByte)
            FMBNumberOfTxFrames += FMBDataNumberToSend;
        else
            ++FMBNumberOfTxFrames;
        ShowFrameCounters();
        FMBMasterTryNumber = 1;
        ShowTryNumber(1);
        if (FMBMode == modeDiagnostic)
            ShowRequestHistory();
        SetMBBusy(false);
        SetMBStatusNow(stnReady);
        SetMBStatus(stOK, 0);
        FireMasterEndOfEvent();
        return;
    }
}

bool TMB::SendFirstFrame()
{
    SendFrame();
    if (FMBStatusNow != stnPortError)
        return true;
    SetMBBusy(true);
    SetMBStatus(stClosedPort, 0);
    FireMasterEndOfEvent();
    return false;
}

void TMB::AnswerTimerTick()
{
    FAnswerTimer->SetEnabled(false);
    if (IsMasterMode(FMBMode)) {
        if (FMBMasterTryNumber < FMBMasterMaxTryNumber) {
            RepeatRequest();
            if (FMBStatusNow != stnPortError) {
                SetMBStatusNow(stnSending);
                SetMBStatusNow(stnWaitingForAnswer);
            }
        } else {
            SetMBStatusNow(stnTimeOut);
            SetMBBusy(false);
            SetMBStatus(stTimeOut, 0);
            FRxIDLabel->SetCaption(QStringLiteral("---"));
            FireMasterEndOfEvent();
        }
    } else if (FMBMode == modeASCIISlave) {
        // The ASCII slave waited in vain for a command.
        SetMBStatusNow(stnTimeOut);
        SetMBStatus(stTimeOut, 0);
        if (OnMBASCIISlaveTimeOut)
            OnMBASCIISlaveTimeOut();
    }
}

void TMB::RepeatRequest()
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

void TMB::StartAnswerTimer()
{
    FAnswerTimer->SetInterval(uint32_t(FMBCalculatedTimeOfSending) + uint32_t(FMBMasterTimeOut));
    FAnswerTimer->SetEnabled(true);
}

// ---- Answers ----------------------------------------------------------------

void TMB::MasterAcceptedBinaryFrame()
{
    RxLampOn();
    FAnswerTimer->SetEnabled(false);
    AcceptBinaryFrame();
    // The answer's ID and command are not compared with the request.
    const uint8_t code = FRxFrame[2];
    if (code > 128) {
        SetMBStatus(stSlaveError, code);
        SetMBStatusNow(stnReady);
    } else {
        ++FMBNumberOfRxFrames;
        CountFrameForSpeed();
        SetMBStatus(stOK, 0);
        SetMBStatusNow(stnReady);
    }
    SetMBBusy(false);
    FireMasterEndOfEvent();
}

void TMB::MasterAcceptedASCIIFrame()
{
    RxLampOn();
    FAnswerTimer->SetEnabled(false);
    AcceptASCIIFrame();
    ++FMBNumberOfRxFrames;
    CountFrameForSpeed();
    if (FMBMasterIDToSlave != 0 && FMBMasterIDToSlave != FRxFrame[1])
        FRxFrame[3] = 255;
    const uint8_t status = FRxFrame[3];
    if (status >= 254)
        SetMBStatus(stSlaveError, status);
    else
        SetMBStatus(stOK, 0);
    SetMBStatusNow(stnReady);
    SetMBBusy(false);
    FRxIDLabel->SetCaption(IDLabelText(FRxFrame[1]));
    FireMasterEndOfEvent();
}
