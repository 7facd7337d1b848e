// TMB: diagnostic listener. It sends binary requests like the master but
// waits for nothing, and takes every valid binary frame on the line, request
// or answer.
#include "MB.h"

void TMB::StartDiagnosticSend() { SendAndEndAtOnce(1); }

bool TMB::DiagnosticFirstByteAccepted(uint8_t) const { return true; }

void TMB::DiagnosticAcceptedFrame()
{
    RxLampOn();
    AcceptBinaryFrame();
    ++FMBNumberOfRxFrames;
    CountFrameForSpeed();
    SetMBStatus(stOK, 0);
    SetMBStatusNow(stnReady);
    if (OnMBDiagnosticReceivedAFrame)
        OnMBDiagnosticReceivedAFrame(FMBReceivedDataNumber);
    ResetReceiver();
}
