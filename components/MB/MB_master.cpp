// TMB: binary and ASCII master. Requests, the answer time-out with its
// retries, and the answers.
#include "MB.h"

#include "Label.h"
#include "Timer.h"

// ---- Requests ---------------------------------------------------------------------

// Also the diagnostic listener's frame.
void TMB::SendBinaryRequest()
{
    FTxIDLabel->SetCaption(IDLabelText(FMBMasterIDToSlave));
    SendBinaryFrame(uint8_t(FMBMasterAddressToSlave + (FMBMasterQueryMode ? 64 : 0)), FMBMasterIDToSlave,
                    FMBMasterCommandToSlave);
}

void TMB::SendASCIIRequest()
{
    // The whole address byte; no query bit in this mode.
    FTxIDLabel->SetCaption(IDLabelText(FMBMasterIDToSlave));
    if (SendASCIIFrame('M', FMBMasterAddressToSlave, FMBMasterIDToSlave, FMBMasterCommandToSlave, 0))
        FInASCIIFrame = false;
}

// ---- Sending time -----------------------------------------------------------

void TMB::CalcTimeOfSending() { FMBCalculatedTimeOfSending = TimeOfSending(FMBDataNumberToSend, FBaudRate); }

// ---- Transactions -----------------------------------------------------------

void TMB::StartMasterTransfer()
{
    if (!SendFirstFrame())
        return;
    SetMBStatusNow(stnSending);
    ++FMBNumberOfTxFrames;
    ShowFrameCounters();
    FMBMasterTryNumber = 1;
    ShowTryNumber(1);
    if (Rules().showsRequests)
        ShowRequestHistory(FMBMasterAddressToSlave, FMBMasterCommandToSlave);
    if (FMBMasterAddressToSlave == 0) {
        // Broadcast: no answer is awaited.
        SetMBBusy(false);
        SetMBStatusNow(stnReady);
        SetMBStatus(stOK, 0);
        FRxIDLabel->SetCaption(QStringLiteral("---"));
        EndStartedTransfer();
        return;
    }
    SetMBStatusNow(stnWaitingForAnswer);
    CalcTimeOfSending();
    StartAnswerTimer();
    // The raw receive buffer is emptied after the request has gone out.
    ClearRXRaw();
}

void TMB::MasterAnswerTimerTick()
{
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
    FRxIDLabel->SetCaption(QStringLiteral("---"));
    FireMasterEndOfEvent();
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

// An answer (bit 0x80) of the addressed slave (the low nibble).
bool TMB::MasterFirstByteAccepted(uint8_t v) const
{
    return (v & 0x80) != 0 && (v & 15) == FMBMasterAddressToSlave;
}

bool TMB::ASCIIMasterFirstByteAccepted(uint8_t v) const { return v == FMBMasterAddressToSlave; }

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
