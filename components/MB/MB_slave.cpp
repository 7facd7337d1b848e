// TMB: the ASCII slave (requests for this slave, the built-in commands, the
// owner's commands, the ASCII slave's command time-out), the counted slave
// answer and the identify dates; the binary slave is the engine's.
#include "MB.h"

#include "Label.h"
#include "Timer.h"

namespace {

// ASCII slave: built-in commands and the code it sets itself (the binary
// slave is the engine's).
constexpr uint8_t kASCIIIdentify = 250;
constexpr uint8_t kASCIIFrameCounter = 253;
constexpr uint8_t kASCIIName = 254;
constexpr uint8_t kASCIINoOperation = 255;
constexpr uint8_t kASCIIForeignID = 255;

} // namespace

// ---- Answers ------------------------------------------------------------------------

void TMB::SendASCIIAnswer()
{
    // The command byte of the request accepted last comes back.
    FTxIDLabel->SetCaption(IDLabelText(FMBSlaveID));
    if (SendASCIIFrame('S', FMBSlaveOwnAddress, FMBSlaveID, FRxFrame[2], FMBSlaveErrorCode))
        ResetReceiver();
}

// A failed send leaves the port error state's stClosedPort, but the frame is
// counted and the receiver waits for the next command all the same.
void TMB::SendSlaveAnswer()
{
    SendFrame();
    SetMBStatusNow(stnSending);
    ++FMBNumberOfTxFrames;
    ShowFrameCounters();
    ResetReceiver();
}

// ---- Requests ------------------------------------------------------------------------

bool TMB::ASCIISlaveFirstByteAccepted(uint8_t v) const { return v == FMBSlaveOwnAddress || v == 0; }

void TMB::SlaveAcceptedASCIIFrame()
{
    ClearTXBuffer();
    FMBSlaveErrorCode = 0;
    RxLampOn();
    CountFrameForSpeed();
    AcceptASCIIFrame();
    SetMBStatusNow(stnReceivedCommand);
    FRxIDLabel->SetCaption(IDLabelText(FRxFrame[1]));

    if (ForeignID()) {
        FMBSlaveErrorCode = kASCIIForeignID; // not counted
    } else {
        StartASCIISlaveTimeOut();
        ShowRequestHistory(FRxFrame[0], FRxFrame[2]);
        IncRxFrameCounter();
        switch (const uint8_t command = FRxFrame[2]) {
        case kASCIIIdentify:
            WriteComponentDate();
            break;
        case kASCIIFrameCounter:
            // The count includes this request; data byte 1 = 1 clears it first.
            if (ReadByteFromRX() == 1)
                ClearRxFrameCounter();
            WriteCardinalToTX(FMBNumberOfRxFrames);
            break;
        case kASCIIName:
            WriteStringToTX(FMBSlaveName.toLatin1());
            break;
        case kASCIINoOperation:
            break;
        default:
            HandOverCommand(command);
            break;
        }
    }
    if (ReceptionEnded())
        return; // a handler closed the port: nothing is shown or sent

    if (FMBSlaveErrorCode >= 254)
        SetMBStatus(stSlaveError, FMBSlaveErrorCode);
    else
        SetMBStatus(stOK, 0);
    AnswerRequest();
}

void TMB::IncRxFrameCounter()
{
    ++FMBNumberOfRxFrames;
    ShowFrameCounters();
}

// ---- ASCII slave's command time-out --------------------------------------------------

void TMB::StartASCIISlaveTimeOut()
{
    FAnswerTimer->SetEnabled(false);
    if (FMBASCIISlaveTimeOut > 0) {
        FAnswerTimer->SetInterval(FMBASCIISlaveTimeOut);
        FAnswerTimer->SetEnabled(true);
    }
}

// No command came for MBASCIISlaveTimeOut ms; the timer stays off until the
// next accepted command.
void TMB::ASCIISlaveTimeOutTick()
{
    SetMBStatusNow(stnTimeOut);
    SetMBStatus(stTimeOut, 0);
    if (OnMBASCIISlaveTimeOut)
        OnMBASCIISlaveTimeOut();
}

// ---- Opening ----------------------------------------------------------------------------

void TMB::SlavePortOpened() { ResetReceiver(); }

void TMB::ASCIISlavePortOpened()
{
    ResetReceiver();
    StartASCIISlaveTimeOut();
}
