// Earlier TEarlyMB: the binary slave (built-in commands, the owner's commands, the
// answer at once or after MBSlaveDelayTime) and the diagnostic listener.
#include "EarlyMB.h"

#include "Timer.h"

namespace early {

using enum TEarlyMBMode;
using enum TEarlyMBStatus;

namespace {

// Built-in commands and the codes the slave sets itself.
constexpr uint8_t kIdentify = 129;
constexpr uint8_t kFrameCounter = 130;
constexpr uint8_t kForeignID = 129;
constexpr uint8_t kUnknownCommand = 130;

} // namespace

// ---- Slave --------------------------------------------------------------------------

// The setter keeps the own address in 1..15.
void TEarlyMB::SendBinaryAnswer() { SendBinaryFrame(uint8_t(FMBSlaveOwnAddress + 128), FMBSlaveID, FMBSlaveErrorCode); }

// A request (bit 0x80 clear) to this slave's low nibble or to 0; bits 0x10,
// 0x20 and 0x40 are not examined.
bool TEarlyMB::SlaveFirstByteAccepted(uint8_t v) const
{
    const uint8_t address = v & 15;
    return (v & 0x80) == 0 && (address == 0 || address == (FMBSlaveOwnAddress & 15));
}

bool TEarlyMB::RunSlaveCommand()
{
    const uint8_t id = FRxFrame[1];
    const uint8_t command = FRxFrame[2];
    if (id != 0 && id != FMBSlaveID) {
        FMBSlaveErrorCode = kForeignID;
    } else if (command == 0 || command == 128) {
        // Answered without data.
    } else if (command < 128) {
        if (OnMBSlaveReceivedCommand)
            OnMBSlaveReceivedCommand(command, (FRxFrame[0] & 0x40) != 0, FMBReceivedDataNumber);
    } else if (command == kIdentify) {
        // The component's date, then the slave's version date.
        WriteWordToTX(kYear);
        WriteByteToTX(kMonth);
        WriteByteToTX(kDay);
        WriteWordToTX(FMBSlaveVerYear);
        WriteByteToTX(FMBSlaveVerMonth);
        WriteByteToTX(FMBSlaveVerDay);
        WriteStringToTX(FMBSlaveName.toLatin1());
    } else if (command == kFrameCounter) {
        const bool clear = ReadByteFromRX() == 1;
        WriteCardinalToTX(clear ? 0 : FMBNumberOfRxFrames + 1);
        return clear;
    } else {
        FMBSlaveErrorCode = kUnknownCommand;
    }
    return false;
}

void TEarlyMB::SlaveAcceptedFrame()
{
    ClearTXBuffer();
    FMBSlaveErrorCode = 0;
    RxLampOn();
    AcceptBinaryFrame();
    SetMBStatusNow(stnReceivedCommand);
    const bool clearCounter = RunSlaveCommand();
    if (ReceptionEnded())
        return; // a handler closed the port: nothing is counted, shown or sent

    if (FMBSlaveErrorCode >= 128) {
        SetMBStatus(stSlaveGlobalError, FMBSlaveErrorCode);
    } else {
        if (clearCounter)
            ClearRxFrameCounter();
        else
            ++FMBNumberOfRxFrames;
        ShowRxFrames();
        SetMBStatus(stOK, 0);
    }
    if ((FRxFrame[0] & 15) == 0)
        return; // a broadcast is executed, not answered; the receiver is not reset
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

// Slave answers are not counted. A failed send leaves stPortError shown while
// the receiver waits for the next command.
void TEarlyMB::SendSlaveAnswer()
{
    SendFrame();
    SetMBStatusNow(stnReady);
    ResetReceiver();
}

// ---- Diagnostic listener ---------------------------------------------------------------

void TEarlyMB::StartDiagnosticSend() { SendAndEndAtOnce(1); }

bool TEarlyMB::DiagnosticFirstByteAccepted(uint8_t) const { return true; }

void TEarlyMB::DiagnosticAcceptedFrame()
{
    RxLampOn();
    AcceptBinaryFrame();
    ++FMBNumberOfRxFrames;
    ShowRxFrames();
    SetMBStatus(stOK, 0);
    SetMBStatusNow(stnReady);
    if (OnMBDiagnosticReceivedAFrame)
        OnMBDiagnosticReceivedAFrame(FMBReceivedDataNumber);
    ResetReceiver();
}

} // namespace early
