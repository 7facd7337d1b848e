// TMB: what the binary and ASCII master show beside the engine's master
// (MBEngine.h), and the ASCII master's request and answers.
#include "MB.h"

#include "Label.h"
#include "Timer.h"

// ---- Requests ---------------------------------------------------------------------

// The binary request (and the diagnostic listener's frame) shows its ID.
void TMB::ShowRequestID(uint8_t id) { FTxIDLabel->SetCaption(IDLabelText(id)); }

void TMB::SendASCIIRequest()
{
    // The whole address byte; no query bit in this mode.
    FTxIDLabel->SetCaption(IDLabelText(FMBMasterIDToSlave));
    if (SendASCIIFrame('M', FMBMasterAddressToSlave, FMBMasterIDToSlave, FMBMasterCommandToSlave, 0))
        FInASCIIFrame = false;
}

// ---- Transactions (the engine's StartMasterTransfer) -------------------------

void TMB::RequestSent()
{
    if (Rules().showsRequests)
        ShowRequestHistory(FMBMasterAddressToSlave, FMBMasterCommandToSlave);
}

// A broadcast, or a time-out: no answer's ID to show.
void TMB::NoAnswerShown() { FRxIDLabel->SetCaption(QStringLiteral("---")); }

// ---- Answers ----------------------------------------------------------------

bool TMB::ASCIIMasterFirstByteAccepted(uint8_t v) const { return v == FMBMasterAddressToSlave; }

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
