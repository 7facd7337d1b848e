// TMB: the ASCII frame on the wire and the ASCII receiver up to the point
// where a frame has passed its checks. The data blocks, the binary frame and
// the receive loop are the engine's (MBEngine.h).
#include "MB.h"

#include <algorithm>
#include <cstring>

namespace {

// Both blocks reach every data position from either data offset (2 or 3).
static_assert(TMB::kTxFrameSize - 3 >= int(mblink::TDataBlock<TMB::kRawBufferSize>::kMinSpan));
static_assert(TMB::kRxFrameSize - 3 >= int(mblink::TDataBlock<TMB::kRawBufferSize>::kMinSpan));

// Only the low nibble is used, so a caller can pass a whole byte or one shifted right by 4; for
// example 0xA7 gives '7', and 0xA7 >> 4 gives 'A'.
char HexDigit(int v) { return "0123456789ABCDEF"[v & 0x0F]; }

// Only uppercase digits count; lowercase 'a' to 'f' reach the final reset in ReceiveASCIIChar.
bool IsUpperHexDigit(uint8_t c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

} // namespace

// ---- Sending --------------------------------------------------------------

uint8_t TMB::HexCharValue(char c)
{
    if (c >= '0' && c <= '9')
        return uint8_t(c - '0');
    if (c >= 'A' && c <= 'F')
        return uint8_t(c - 'A' + 10);
    // Any other character yields 0; ReceiveASCIIChar checks IsUpperHexDigit before calling, so it
    // never gets here.
    return 0;
}

// On the wire the frame is the start letter, then two uppercase hex digits for each byte
// BuildFrame produced (high nibble first), then ';'. A 6-byte frame becomes 14 characters. The
// result is false only when sending left the status at stnPortError.
bool TMB::SendASCIIFrame(char startLetter, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3)
{
    const int length = BuildFrame({b0, b1, b2, b3});
    size_t n = 0;
    FTxWire[n++] = uint8_t(startLetter);
    for (int i = 0; i < length; ++i) {
        FTxWire[n++] = uint8_t(HexDigit(FTxFrame[size_t(i)] >> 4));
        FTxWire[n++] = uint8_t(HexDigit(FTxFrame[size_t(i)]));
    }
    FTxWire[n++] = uint8_t(';');
    SendWire(std::span<const uint8_t>(FTxWire).first(n));
    return FMBStatusNow != stnPortError;
}

// ---- Receiving ------------------------------------------------------------

int TMB::ReceiveASCII(const QByteArray& chunk, int from)
{
    // Consumes exactly one character and returns the index of the next one, so the caller's loop
    // moves forward by one each time.
    ReceiveASCIIChar(uint8_t(chunk[from]));
    return from + 1;
}

void TMB::ReceiveASCIIChar(uint8_t c)
{
    const TModeRules& rules = Rules();
    // A start letter at any point drops what was gathered and begins a new frame with the high
    // digit expected.
    if (c == uint8_t(rules.asciiStartLetter)) {
        FInASCIIFrame = true;
        FExpectHighDigit = true;
        FRawBuffer.Clear();
        return;
    }
    if (IsUpperHexDigit(c)) {
        if (!FInASCIIFrame) {
            // A digit outside a frame resets the receiver only in modes with strayDigitResets (the
            // ASCII master); otherwise it is ignored.
            if (rules.strayDigitResets)
                ResetReceiver();
            return;
        }
        if (FExpectHighDigit) {
            // The high digit is kept already multiplied by 16 ('3' gives 48), and the next digit
            // adds its value ('3' then 'C' gives 60).
            FHighDigit = uint8_t(HexCharValue(char(c)) * 16);
            FExpectHighDigit = false;
            return;
        }
        const uint8_t v = uint8_t(FHighDigit + HexCharValue(char(c)));
        // Only the first decoded byte goes through the mode's filter; for example, the ASCII
        // master takes a frame only if that byte is the address it sent to.
        if (FRawBuffer.Count() == 0 && !(this->*rules.link.firstByteAccepted)(v)) {
            ResetReceiver();
            return;
        }
        StoreRXByte(v);
        FExpectHighDigit = true;
        return;
    }
    if (c == ';') {
        // A frame shorter than 6 bytes or with a failing CRC is dropped at the ';'. The receiver
        // is not reset here on success, because the mode's frameAccepted handler owns what happens
        // next.
        if (FRawBuffer.Count() < 6 || !FRawBuffer.CRCGood()) {
            ResetReceiver();
            return;
        }
        (this->*rules.link.frameAccepted)();
        return;
    }
    // Any other character, lowercase hex included, aborts the frame.
    ResetReceiver();
}

void TMB::ForgetAssembledFrame()
{
    FInASCIIFrame = false;
    ClearRXRaw();
}
