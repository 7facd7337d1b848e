// TMB: string channel. The transmit block goes out as plain bytes; incoming
// bytes are collected up to stop bytes and handed over as a string. The byte
// mode is the engine's (MBEngine.h).
#include "MB.h"

// ---- String mode ------------------------------------------------------------------------

// A send opens the receiver for the next string.
void TMB::SendString()
{
    ClearRXRaw();
    FStopByteCount = 0;
    FStringArmed = true;
    SendRawData();
}

void TMB::StartStringSend() { SendAndEndAtOnce(1); }

// With k = MBNumberOfStopByteInStringMode >= 1 a send opens the receiver, the
// k-th stop byte completes the string and closes it again. With k = 0 the
// receiver is always open and every stop byte completes a string holding the
// bytes since the last send.
int TMB::ReceiveStringByte(const QByteArray& chunk, int from)
{
    const uint8_t c = uint8_t(chunk[from]);
    const uint8_t k = FMBNumberOfStopByteInStringMode;
    if (!FStringArmed && k != 0)
        return from + 1;
    const bool stored = StoreStringByte(c);
    if (c != FMBStopByteInStringMode)
        return from + 1;
    if (FStopByteCount < 255)
        ++FStopByteCount;
    RxLampOn();
    ++FMBNumberOfRxFrames;
    CountFrameForSpeed();
    if (FStopByteCount >= k) {
        FStringArmed = false;
        AcceptRawData();
        SetMBStatus(stOK, 0);
        SetMBStatusNow(stnReady);
        if (OnMBReceivedAString)
            OnMBReceivedAString(ReceivedString());
        if (k == 0) {
            FStringArmed = true;
            // A string longer than the buffer has been handed over with its
            // first bytes; it leaves the buffer as a whole.
            if (!stored)
                ClearRXRaw();
        }
    }
    return from + 1;
}

// Only a send empties the buffer, so with k = 0 it would fill up for good
// and every later string would repeat the same old bytes. Instead the oldest
// whole strings (up to and including their stop byte) make room. A string
// that alone fills the buffer keeps its first bytes, as with k >= 1. The
// README lists this among the deliberate differences.
bool TMB::StoreStringByte(uint8_t c)
{
    if (FMBNumberOfStopByteInStringMode == 0 && FRawBuffer.Full()) {
        const int stop = FRawBuffer.IndexOf(FMBStopByteInStringMode);
        if (stop >= 0)
            FRawBuffer.DropFront(stop + 1);
    }
    return FRawBuffer.Store(c);
}

QString TMB::ReceivedString() const
{
    return QString::fromLatin1(reinterpret_cast<const char*>(FRxFrame.data() + 3), FMBReceivedDataNumber);
}
