// TMB: frames, CRC-16, transmit and receive data blocks, receivers.
#include "MB.h"

#include <cstring>

#include "Label.h"

namespace {

// Frame bytes of a request or answer ahead of the data block.
constexpr uint8_t kStartMarker = 0x80;
constexpr uint8_t kEndMarker = 0x20;
constexpr uint8_t kHighWireByte = 0x40;

char HexDigit(int v) { return "0123456789ABCDEF"[v & 0x0F]; }

bool IsUpperHexDigit(uint8_t c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

} // namespace

// ---- Transmit data block --------------------------------------------------

void TMB::ClearTXBuffer()
{
    FMBMBTXDataBufferIndex = 1;
    FMBDataNumberToSend = 0;
    for (int p = 1; p <= kMaxDataPosition; ++p)
        FTxFrame[size_t(p + FDataOffset)] = 0;
}

void TMB::WriteValueToTX(const uint8_t* bytes, int s)
{
    const int p = FMBMBTXDataBufferIndex;
    const int e = p + s;
    if (e > kMaxDataPosition + 1)
        return; // does not fit: dropped whole
    for (int k = 0; k < s; ++k)
        FTxFrame[size_t(p + k + FDataOffset)] = bytes[k];
    EndTXWrite(e);
}

void TMB::EndTXWrite(int e)
{
    if (e <= kMaxDataPosition) {
        FMBMBTXDataBufferIndex = uint16_t(e);
        if (e - 1 > FMBDataNumberToSend)
            FMBDataNumberToSend = uint16_t(e - 1);
    }
    // e = 8188: the write ends exactly at the last position; the bytes stay,
    // the data count does not move and the index stays where the writer left
    // it.
}

void TMB::WriteByteToTX(uint8_t v) { WriteValueToTX(&v, 1); }

void TMB::WriteWordToTX(uint16_t v)
{
    const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    WriteValueToTX(b, 2);
}

void TMB::WriteCardinalToTX(uint32_t v)
{
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    WriteValueToTX(b, 4);
}

void TMB::WriteIntegerToTX(int32_t v) { WriteCardinalToTX(uint32_t(v)); }

void TMB::WriteSingleToTX(float v)
{
    uint32_t bits;
    static_assert(sizeof bits == sizeof v);
    std::memcpy(&bits, &v, sizeof bits);
    WriteCardinalToTX(bits);
}

void TMB::WriteStringToTX(const QByteArray& s)
{
    const int p = FMBMBTXDataBufferIndex;
    const int e = p + int(s.size()) + 1;
    if (e > kMaxDataPosition + 1)
        return;
    // The index moves one position per character while copying and stands on
    // the terminating zero.
    for (char c : s) {
        FTxFrame[size_t(FMBMBTXDataBufferIndex + FDataOffset)] = uint8_t(c);
        ++FMBMBTXDataBufferIndex;
    }
    FTxFrame[size_t(FMBMBTXDataBufferIndex + FDataOffset)] = 0;
    EndTXWrite(e);
}

// ---- Receive data block ---------------------------------------------------

bool TMB::ReadValueFromRX(uint8_t* bytes, int s)
{
    const int p = FMBMBRXDataBufferIndex;
    const int e = p + s;
    if (e > FMBReceivedDataNumber + 1)
        return false;
    for (int k = 0; k < s; ++k)
        bytes[k] = FRxFrame[size_t(p + k + FDataOffset)];
    if (e <= kMaxDataPosition)
        FMBMBRXDataBufferIndex = uint16_t(e);
    return true;
}

uint8_t TMB::ReadByteFromRX()
{
    uint8_t b = 0;
    return ReadValueFromRX(&b, 1) ? b : 0;
}

uint16_t TMB::ReadWordFromRX()
{
    uint8_t b[2];
    if (!ReadValueFromRX(b, 2))
        return 0;
    return uint16_t(b[0] | (b[1] << 8));
}

uint32_t TMB::ReadCardinalFromRX()
{
    uint8_t b[4];
    if (!ReadValueFromRX(b, 4))
        return 0;
    return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}

int32_t TMB::ReadIntegerFromRX() { return int32_t(ReadCardinalFromRX()); }

// A read past the received data gives the bits 0, which are 0.0.
float TMB::ReadSingleFromRX()
{
    const uint32_t bits = ReadCardinalFromRX();
    float v;
    static_assert(sizeof bits == sizeof v);
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

void TMB::SetRXBufferIndex(uint16_t v)
{
    if (v >= 1 && v <= kMaxDataPosition)
        FMBMBRXDataBufferIndex = v;
}

// ---- CRC-16 ---------------------------------------------------------------

uint16_t TMB::CalcCRC16(const uint8_t* data, uint16_t length)
{
    uint16_t crc = 0xFFFF;
    for (uint16_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) {
            if (crc & 1)
                crc = uint16_t((crc >> 1) ^ 0xA001);
            else
                crc = uint16_t(crc >> 1);
        }
    }
    return crc;
}

// ---- Sending --------------------------------------------------------------

void TMB::EnterPortErrorState()
{
    TxLampOff();
    SetMBStatusNow(stnPortError);
    SetMBStatus(stClosedPort, 0);
    SetMBBusy(true);
}

void TMB::SendWire(const QByteArray& bytes, bool lamp)
{
    if (!FMBPortOpen) {
        EnterPortErrorState();
        return;
    }
    try {
        WriteCommString(bytes);
        if (lamp)
            TxLampOn();
    } catch (...) {
        EnterPortErrorState();
    }
}

void TMB::SendWirePair(char first, char second)
{
    const char pair[2] = {first, second};
    SendWire(QByteArray(pair, 2), true);
}

void TMB::SendNibblePair(uint8_t b, int position)
{
    uint8_t high = uint8_t(kHighWireByte + (b >> 4));
    if (position == 0)
        high |= kStartMarker;
    else if (position == 1)
        high |= kEndMarker;
    SendWirePair(char(b & 0x0F), char(high));
}

void TMB::SendHexByte(uint8_t b) { SendWirePair(HexDigit(b >> 4), HexDigit(b)); }

uint8_t TMB::HexCharValue(char c)
{
    if (c >= '0' && c <= '9')
        return uint8_t(c - '0');
    if (c >= 'A' && c <= 'F')
        return uint8_t(c - 'A' + 10);
    return 0;
}

void TMB::SendFrame()
{
    if (!FMBPortOpen) {
        // Only the state itself: a closed port already shows it.
        FMBStatusNow = stnPortError;
        return;
    }
    const int n = FMBDataNumberToSend;
    // The CRC of the first `length` frame bytes, low byte first, behind them.
    auto putCRC = [this](int length) {
        const uint16_t crc = CalcCRC16(FTxFrame.data(), uint16_t(length));
        FTxFrame[size_t(length)] = uint8_t(crc);
        FTxFrame[size_t(length + 1)] = uint8_t(crc >> 8);
    };
    auto sendBinary = [this](int length) {
        for (int i = 0; i < length; ++i) {
            SendNibblePair(FTxFrame[size_t(i)], i == 0 ? 0 : (i == length - 1 ? 1 : 2));
            if (FMBStatusNow == stnPortError)
                return false;
        }
        return true;
    };
    auto sendASCII = [this](char startLetter, int length) {
        // The start letter and the ";" leave the lamp as it is.
        SendWire(QByteArray(1, startLetter), false);
        if (FMBStatusNow == stnPortError)
            return false;
        for (int i = 0; i < length; ++i) {
            SendHexByte(FTxFrame[size_t(i)]);
            if (FMBStatusNow == stnPortError)
                return false;
        }
        SendWire(QByteArray(1, ';'), false);
        return FMBStatusNow != stnPortError;
    };
    auto sendRaw = [this, n]() {
        for (int p = 1; p <= n; ++p) {
            SendRawByte(FTxFrame[size_t(p + FDataOffset)]);
            if (FMBStatusNow == stnPortError)
                return false;
        }
        return true;
    };

    switch (FMBMode) {
    case modeMaster:
    case modeDiagnostic: {
        FTxFrame[0] = uint8_t(FMBMasterAddressToSlave + (FMBMasterQueryMode ? 64 : 0));
        FTxFrame[1] = FMBMasterIDToSlave;
        FTxFrame[2] = FMBMasterCommandToSlave;
        FTxIDLabel->SetCaption(IDLabelText(FMBMasterIDToSlave));
        putCRC(n + 3);
        ShowTXCount();
        sendBinary(n + 5);
        break;
    }
    case modeSlave: {
        FTxFrame[0] = uint8_t(128 + (FMBSlaveOwnAddress & 15));
        FTxFrame[1] = FMBSlaveID;
        FTxFrame[2] = FMBSlaveErrorCode;
        putCRC(n + 3);
        ShowTXCount();
        sendBinary(n + 5);
        break;
    }
    case modeASCIIMaster: {
        FTxFrame[0] = FMBMasterAddressToSlave;
        FTxFrame[1] = FMBMasterIDToSlave;
        FTxFrame[2] = FMBMasterCommandToSlave;
        FTxFrame[3] = 0;
        FTxIDLabel->SetCaption(IDLabelText(FMBMasterIDToSlave));
        putCRC(n + 4);
        ShowTXCount();
        if (sendASCII('M', n + 6))
            FInASCIIFrame = false;
        break;
    }
    case modeASCIISlave: {
        FTxFrame[0] = FMBSlaveOwnAddress;
        FTxFrame[1] = FMBSlaveID;
        FTxFrame[2] = FRxFrame[2];
        FTxFrame[3] = FMBSlaveErrorCode;
        FTxIDLabel->SetCaption(IDLabelText(FMBSlaveID));
        putCRC(n + 4);
        ShowTXCount();
        if (sendASCII('S', n + 6))
            ResetReceiver();
        break;
    }
    case modeByte:
        if (sendRaw())
            ShowTXCount();
        break;
    case modeString:
        ClearRXRaw();
        FStopByteCount = 0;
        FStringArmed = true;
        if (sendRaw())
            ShowTXCount();
        break;
    }
}

// ---- Receiving ------------------------------------------------------------

void TMB::ProcessReceivedData(const QByteArray& chunk)
{
    // An event handler that closes the port ends the reception: the rest of a
    // chunk that came in on the open port is not taken, so that no answer is
    // accepted or reported on a closed port.
    const bool cameOnOpenPort = FCommActive;
    for (int i = 0; i < chunk.size(); ++i) {
        if (cameOnOpenPort && !FCommActive)
            return;
        const uint8_t c = uint8_t(chunk[i]);
        switch (FMBMode) {
        case modeMaster:
        case modeSlave:
        case modeDiagnostic:
            ReceiveBinaryByte(c);
            break;
        case modeASCIIMaster:
        case modeASCIISlave:
            ReceiveASCIIChar(c);
            break;
        case modeByte:
        case modeString:
            // Raw modes take the rest of the chunk at once.
            RawBytesReceived(chunk, i);
            return;
        }
    }
}

bool TMB::BinaryFirstByteAccepted(uint8_t v) const
{
    switch (FMBMode) {
    case modeMaster:
        return (v & 0x80) != 0 && (v & 15) == FMBMasterAddressToSlave;
    case modeSlave:
        return (v & 0x80) == 0 && ((v & 15) == 0 || (v & 15) == (FMBSlaveOwnAddress & 15));
    case modeDiagnostic:
        return true;
    default:
        return false;
    }
}

bool TMB::ASCIIFirstByteAccepted(uint8_t v) const
{
    if (FMBMode == modeASCIIMaster)
        return v == FMBMasterAddressToSlave;
    return v == FMBSlaveOwnAddress || v == 0;
}

bool TMB::FrameCRCGood() const
{
    const int count = FMBNumberOfReceivedBytes;
    const uint16_t crc = CalcCRC16(FRawBuffer.data(), uint16_t(count - 2));
    return FRawBuffer[size_t(count - 2)] == uint8_t(crc) && FRawBuffer[size_t(count - 1)] == uint8_t(crc >> 8);
}

void TMB::ReceiveBinaryByte(uint8_t w)
{
    FLastWireByte = w;
    if ((w & kHighWireByte) == 0) {
        FPendingNibble = w & 0x0F;
        return;
    }
    const uint8_t v = uint8_t((w & 0x0F) * 16 + FPendingNibble);
    if (w & kStartMarker) {
        if (BinaryFirstByteAccepted(v)) {
            FRawBuffer[0] = v;
            FMBNumberOfReceivedBytes = 1;
            SetMBStatusNow(stnReceiving);
        } else {
            ResetReceiver();
        }
        return;
    }
    if (FMBNumberOfReceivedBytes == 0)
        return; // no frame open
    StoreRXByte(v);
    if ((w & kEndMarker) == 0)
        return;
    if (FMBNumberOfReceivedBytes < 5 || !FrameCRCGood()) {
        ResetReceiver();
        return;
    }
    switch (FMBMode) {
    case modeMaster:
        MasterAcceptedBinaryFrame();
        break;
    case modeSlave:
        SlaveAcceptedBinaryFrame();
        break;
    case modeDiagnostic:
        DiagnosticAcceptedFrame();
        break;
    default:
        break;
    }
}

void TMB::ReceiveASCIIChar(uint8_t c)
{
    const char startLetter = FMBMode == modeASCIIMaster ? 'S' : 'M';
    if (c == uint8_t(startLetter)) {
        FInASCIIFrame = true;
        FExpectHighDigit = true;
        FMBNumberOfReceivedBytes = 0;
        return;
    }
    if (IsUpperHexDigit(c)) {
        if (!FInASCIIFrame) {
            if (FMBMode == modeASCIIMaster)
                ResetReceiver();
            return;
        }
        if (FExpectHighDigit) {
            FHighDigit = uint8_t(HexCharValue(char(c)) * 16);
            FExpectHighDigit = false;
            return;
        }
        const uint8_t v = uint8_t(FHighDigit + HexCharValue(char(c)));
        if (FMBNumberOfReceivedBytes == 0 && !ASCIIFirstByteAccepted(v)) {
            ResetReceiver();
            return;
        }
        StoreRXByte(v);
        FExpectHighDigit = true;
        return;
    }
    if (c == ';') {
        if (FMBNumberOfReceivedBytes < 6 || !FrameCRCGood()) {
            ResetReceiver();
            return;
        }
        if (FMBMode == modeASCIIMaster)
            MasterAcceptedASCIIFrame();
        else
            SlaveAcceptedASCIIFrame();
        return;
    }
    ResetReceiver();
}

void TMB::StoreRXByte(uint8_t b)
{
    if (FMBNumberOfReceivedBytes < kRawBufferSize) {
        FRawBuffer[FMBNumberOfReceivedBytes] = b;
        ++FMBNumberOfReceivedBytes;
    }
    FMBRxBufferFull = FMBNumberOfReceivedBytes >= kRawBufferSize;
}

void TMB::ResetReceiver()
{
    ForgetAssembledFrame();
    switch (FMBMode) {
    case modeMaster:
    case modeASCIIMaster:
        SetMBStatusNow(stnWaitingForAnswer);
        break;
    case modeSlave:
    case modeASCIISlave:
        SetMBStatusNow(stnWaitingForCommand);
        break;
    default:
        break;
    }
}

void TMB::ForgetAssembledFrame()
{
    FInASCIIFrame = false;
    ClearRXRaw();
}

void TMB::AcceptBinaryFrame() { AcceptAssembledFrame(5); }

void TMB::AcceptASCIIFrame() { AcceptAssembledFrame(6); }

void TMB::AcceptAssembledFrame(int overhead)
{
    const int count = FMBNumberOfReceivedBytes;
    std::memcpy(FRxFrame.data(), FRawBuffer.data(), size_t(count));
    FMBReceivedDataNumber = uint16_t(count > overhead ? count - overhead : 0);
    ShowRXCount(FMBReceivedDataNumber);
    SetRXBufferIndex(1);
    // Bytes behind the frame must not extend it: with two zero bytes appended
    // a binary frame would pass its CRC test again.
    ForgetAssembledFrame();
}

void TMB::AcceptRawData()
{
    const int count = FMBNumberOfReceivedBytes;
    std::memcpy(FRxFrame.data() + 3, FRawBuffer.data(), size_t(count));
    FMBReceivedDataNumber = uint16_t(count);
    ShowRXCount(FMBReceivedDataNumber);
}

// ---- Hooks of the modes that are not built yet ------------------------------

// A binary request for this slave passed its checks; the slave's answer path
// goes here.
void TMB::SlaveAcceptedBinaryFrame() {}

// An ASCII request for this slave passed its checks; the ASCII slave's answer
// path goes here.
void TMB::SlaveAcceptedASCIIFrame() {}

// The diagnostic mode took a valid frame; its event path goes here.
void TMB::DiagnosticAcceptedFrame() {}

// Byte and string mode: chunk[from..] arrived; their receive path goes here.
void TMB::RawBytesReceived(const QByteArray& chunk, int from)
{
    Q_UNUSED(chunk);
    Q_UNUSED(from);
}

// The delayed answer of the slave modes goes here.
void TMB::SendSlaveAnswer() {}
