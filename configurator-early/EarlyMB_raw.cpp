// Earlier TEarlyMB: string channel. The transmit block goes out as plain bytes;
// incoming bytes are collected after a send up to the stop byte and handed
// over as a string. The byte mode is the engine's (MBEngine.h): the raw
// buffer keeps every byte since a master request or a string send last
// emptied it, each event reports that total, and once 2048 bytes are stored
// further bytes are dropped (still counted) while the event keeps reporting
// 2048.
#include "EarlyMB.h"

namespace early {

using enum TEarlyMBStatus;

// ---- String mode ------------------------------------------------------------------------

// A send opens the receiver for one string.
void TEarlyMB::SendString()
{
    ClearRXRaw();
    FStringArmed = true;
    SendRawData();
}

void TEarlyMB::StartStringSend() { SendAndEndAtOnce(1); }

// Bytes are collected from a send on up to and including the stop byte;
// everything after it is ignored until the next send.
int TEarlyMB::ReceiveStringByte(const QByteArray& chunk, int from)
{
    const uint8_t c = uint8_t(chunk[from]);
    if (!FStringArmed)
        return from + 1;
    StoreRXByte(c);
    if (c != FMBStopByteInStringMode)
        return from + 1;
    FStringArmed = false;
    AcceptRawData();
    RxLampOn();
    ++FMBNumberOfRxFrames;
    ShowRxFrames();
    SetMBStatus(stOK, 0);
    SetMBStatusNow(stnReady);
    if (OnMBReceivedAString)
        OnMBReceivedAString(
            QString::fromLatin1(reinterpret_cast<const char*>(FRxFrame.data() + 3), FMBReceivedDataNumber));
    return from + 1;
}

} // namespace early
