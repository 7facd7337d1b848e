// TMB: binary and ASCII slave. Requests for this slave, the built-in
// commands, the owner's commands, the (delayed) answer and the ASCII
// slave's command time-out.
#include "MB.h"

#include "Label.h"
#include "Timer.h"

namespace {

// Binary slave: built-in commands and the codes it sets itself.
constexpr uint8_t kBinaryIdentify = 129;
constexpr uint8_t kBinaryFrameCounter = 130;
constexpr uint8_t kBinaryForeignID = 129;
constexpr uint8_t kBinaryUnknownCommand = 130;
// ASCII slave.
constexpr uint8_t kASCIIIdentify = 250;
constexpr uint8_t kASCIIFrameCounter = 253;
constexpr uint8_t kASCIIName = 254;
constexpr uint8_t kASCIINoOperation = 255;
constexpr uint8_t kASCIIForeignID = 255;

} // namespace

// ---- Answers ------------------------------------------------------------------------

void TMB::SendBinaryAnswer()
{
    SendBinaryFrame(uint8_t(128 + (FMBSlaveOwnAddress & 15)), FMBSlaveID, FMBSlaveErrorCode);
}

void TMB::SendASCIIAnswer()
{
    // The command byte of the request accepted last comes back.
    FTxIDLabel->SetCaption(IDLabelText(FMBSlaveID));
    if (SendASCIIFrame('S', FMBSlaveOwnAddress, FMBSlaveID, FRxFrame[2], FMBSlaveErrorCode))
        ResetReceiver();
}

void TMB::AnswerRequest()
{
    if ((FRxFrame[0] & 15) == 0)
        return; // executed, not answered; the receiver is not reset
    SetMBStatusNow(stnSending);
    if (FMBSlaveDelayTime == 0) {
        SendSlaveAnswer();
        return;
    }
    // A request that comes while an answer waits replaces it: one answer goes out.
    FDelayTimer->SetEnabled(false);
    FDelayTimer->SetInterval(FMBSlaveDelayTime);
    FDelayTimer->SetEnabled(true);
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

// A request (bit 0x80 clear) to this slave's low nibble or to 0; bits 0x10,
// 0x20 and 0x40 are not examined.
bool TMB::SlaveFirstByteAccepted(uint8_t v) const
{
    const uint8_t address = v & 15;
    return (v & 0x80) == 0 && (address == 0 || address == (FMBSlaveOwnAddress & 15));
}

bool TMB::ASCIISlaveFirstByteAccepted(uint8_t v) const { return v == FMBSlaveOwnAddress || v == 0; }

bool TMB::ForeignID() const { return FRxFrame[1] != 0 && FRxFrame[1] != FMBSlaveID; }

void TMB::HandOverCommand(uint8_t command)
{
    if (OnMBSlaveReceivedCommand)
        OnMBSlaveReceivedCommand(command, (FRxFrame[0] & 0x40) != 0, FMBReceivedDataNumber);
}

void TMB::WriteVersionDate()
{
    WriteWordToTX(kVersionYear);
    WriteByteToTX(kVersionMonth);
    WriteByteToTX(kVersionDay);
}

void TMB::SlaveAcceptedBinaryFrame()
{
    ClearTXBuffer();
    FMBSlaveErrorCode = 0;
    RxLampOn();
    AcceptBinaryFrame();
    SetMBStatusNow(stnReceivedCommand);

    const uint8_t command = FRxFrame[2];
    bool counterCleared = false;
    if (ForeignID()) {
        FMBSlaveErrorCode = kBinaryForeignID;
    } else if (command == 0 || command == 128) {
        // Answered without data.
    } else if (command < 128) {
        HandOverCommand(command);
    } else if (command == kBinaryIdentify) {
        // The component's date, then the slave's version date (the same here).
        WriteVersionDate();
        WriteVersionDate();
        WriteStringToTX(FMBSlaveName.toLatin1());
    } else if (command == kBinaryFrameCounter) {
        counterCleared = ReadByteFromRX() == 1;
        WriteCardinalToTX(counterCleared ? 0 : FMBNumberOfRxFrames + 1);
    } else {
        FMBSlaveErrorCode = kBinaryUnknownCommand;
    }
    if (ReceptionEnded())
        return; // a handler closed the port: nothing is counted, shown or sent

    if (FMBSlaveErrorCode >= 128) {
        SetMBStatus(stSlaveError, FMBSlaveErrorCode);
    } else {
        if (counterCleared) {
            ClearRxFrameCounter();
        } else {
            ++FMBNumberOfRxFrames;
            ShowFrameCounters();
        }
        CountFrameForSpeed();
        SetMBStatus(stOK, 0);
    }
    AnswerRequest();
}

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
            WriteVersionDate();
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
