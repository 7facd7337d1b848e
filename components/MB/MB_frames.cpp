// TMB: transmit and receive data blocks, the wire senders, the frame of the
// current mode, and the receivers up to the point where a frame has passed
// its checks.
#include "MB.h"

#include <algorithm>
#include <cstring>

namespace {

// Both blocks reach every data position from either data offset (2 or 3).
static_assert(TMB::kTxFrameSize - 3 >= int(mblink::TDataBlock<TMB::kRawBufferSize>::kMinSpan));
static_assert(TMB::kRxFrameSize - 3 >= int(mblink::TDataBlock<TMB::kRawBufferSize>::kMinSpan));

char HexDigit(int v) { return "0123456789ABCDEF"[v & 0x0F]; }

bool IsUpperHexDigit(uint8_t c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

std::span<const uint8_t> Chars(const QByteArray& s)
{
    return {reinterpret_cast<const uint8_t*>(s.constData()), size_t(s.size())};
}

} // namespace

// ---- Transmit data block --------------------------------------------------

void TMB::ClearTXBuffer() { TBlock::Clear(TxBlock(), FMBMBTXDataBufferIndex, FMBDataNumberToSend); }

void TMB::WriteByteToTX(uint8_t v)
{
    TBlock::Write(TxBlock(), FMBMBTXDataBufferIndex, FMBDataNumberToSend, mblink::ToLittleEndian(v));
}

void TMB::WriteWordToTX(uint16_t v)
{
    TBlock::Write(TxBlock(), FMBMBTXDataBufferIndex, FMBDataNumberToSend, mblink::ToLittleEndian(v));
}

void TMB::WriteCardinalToTX(uint32_t v)
{
    TBlock::Write(TxBlock(), FMBMBTXDataBufferIndex, FMBDataNumberToSend, mblink::ToLittleEndian(v));
}

void TMB::WriteIntegerToTX(int32_t v)
{
    TBlock::Write(TxBlock(), FMBMBTXDataBufferIndex, FMBDataNumberToSend, mblink::ToLittleEndian(v));
}

void TMB::WriteSingleToTX(float v)
{
    TBlock::Write(TxBlock(), FMBMBTXDataBufferIndex, FMBDataNumberToSend, mblink::ToLittleEndian(v));
}

void TMB::WriteStringToTX(const QByteArray& s)
{
    TBlock::WriteString(TxBlock(), FMBMBTXDataBufferIndex, FMBDataNumberToSend, Chars(s));
}

// ---- Receive data block ---------------------------------------------------

uint8_t TMB::ReadByteFromRX()
{
    return TBlock::ReadValue<uint8_t>(RxBlock(), FMBMBRXDataBufferIndex, FMBReceivedDataNumber);
}

uint16_t TMB::ReadWordFromRX()
{
    return TBlock::ReadValue<uint16_t>(RxBlock(), FMBMBRXDataBufferIndex, FMBReceivedDataNumber);
}

uint32_t TMB::ReadCardinalFromRX()
{
    return TBlock::ReadValue<uint32_t>(RxBlock(), FMBMBRXDataBufferIndex, FMBReceivedDataNumber);
}

int32_t TMB::ReadIntegerFromRX()
{
    return TBlock::ReadValue<int32_t>(RxBlock(), FMBMBRXDataBufferIndex, FMBReceivedDataNumber);
}

// A read past the received data gives the bits 0, which are 0.0.
float TMB::ReadSingleFromRX()
{
    return TBlock::ReadValue<float>(RxBlock(), FMBMBRXDataBufferIndex, FMBReceivedDataNumber);
}

void TMB::SetRXBufferIndex(uint16_t v) { TBlock::SetReadPosition(FMBMBRXDataBufferIndex, v); }

// ---- Sending --------------------------------------------------------------

void TMB::EnterPortErrorState()
{
    TxLampOff();
    SetMBStatusNow(stnPortError);
    SetMBStatus(stClosedPort, 0);
    SetMBBusy(true);
}

void TMB::SendWire(std::span<const uint8_t> bytes)
{
    if (!FMBPortOpen) {
        EnterPortErrorState();
        return;
    }
    try {
        WriteCommString(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
        TxLampOn();
    } catch (...) {
        EnterPortErrorState();
    }
}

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
    (this->*Rules().sendFrame)();
}

int TMB::BuildFrame(std::initializer_list<uint8_t> header)
{
    const int covered = int(header.size()) + FMBDataNumberToSend;
    std::copy(header.begin(), header.end(), FTxFrame.begin());
    const uint16_t crc = CalcCRC16(FTxFrame.data(), uint16_t(covered));
    FTxFrame[size_t(covered)] = uint8_t(crc);
    FTxFrame[size_t(covered + 1)] = uint8_t(crc >> 8);
    ShowTXCount();
    return covered + 2;
}

void TMB::SendBinaryFrame(uint8_t b0, uint8_t b1, uint8_t b2)
{
    const int length = BuildFrame({b0, b1, b2});
    const size_t n = mblink::NibbleWire(std::span<const uint8_t>(FTxFrame).first(size_t(length)), FTxWire);
    SendWire(std::span<const uint8_t>(FTxWire).first(n));
}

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

void TMB::SendRawData()
{
    if (FMBDataNumberToSend > 0) {
        SendWire(TxBlock().subspan(1, FMBDataNumberToSend));
        if (FMBStatusNow == stnPortError)
            return;
    }
    ShowTXCount();
}

// ---- Receiving ------------------------------------------------------------

void TMB::ProcessReceivedData(const QByteArray& chunk)
{
    // An event handler that closes the port ends the reception: the rest of a
    // chunk that came in on the open port is not taken, so that no frame is
    // accepted or reported on a closed port. Each step asks the mode anew: a
    // handler may have changed it.
    const bool outer = FReceivingFromOpenPort;
    FReceivingFromOpenPort = FComm.Active();
    for (int i = 0; i < chunk.size() && !ReceptionEnded();)
        i = (this->*Rules().receive)(chunk, i);
    FReceivingFromOpenPort = outer;
}

int TMB::ReceiveBinary(const QByteArray& chunk, int from)
{
    ReceiveBinaryByte(uint8_t(chunk[from]));
    return from + 1;
}

int TMB::ReceiveASCII(const QByteArray& chunk, int from)
{
    ReceiveASCIIChar(uint8_t(chunk[from]));
    return from + 1;
}

void TMB::ReceiveBinaryByte(uint8_t w)
{
    const TModeRules& rules = Rules();
    switch (FNibbles.Take(w, FRawBuffer, [&](uint8_t v) { return (this->*rules.firstByteAccepted)(v); })) {
    case mblink::TBinaryStep::None:
        return;
    case mblink::TBinaryStep::Opened:
        SetMBStatusNow(stnReceiving);
        return;
    case mblink::TBinaryStep::Refused:
    case mblink::TBinaryStep::Broken:
        ResetReceiver();
        return;
    case mblink::TBinaryStep::Complete:
        (this->*rules.frameAccepted)();
        return;
    }
}

void TMB::ReceiveASCIIChar(uint8_t c)
{
    const TModeRules& rules = Rules();
    if (c == uint8_t(rules.asciiStartLetter)) {
        FInASCIIFrame = true;
        FExpectHighDigit = true;
        FRawBuffer.Clear();
        return;
    }
    if (IsUpperHexDigit(c)) {
        if (!FInASCIIFrame) {
            if (rules.strayDigitResets)
                ResetReceiver();
            return;
        }
        if (FExpectHighDigit) {
            FHighDigit = uint8_t(HexCharValue(char(c)) * 16);
            FExpectHighDigit = false;
            return;
        }
        const uint8_t v = uint8_t(FHighDigit + HexCharValue(char(c)));
        if (FRawBuffer.Count() == 0 && !(this->*rules.firstByteAccepted)(v)) {
            ResetReceiver();
            return;
        }
        StoreRXByte(v);
        FExpectHighDigit = true;
        return;
    }
    if (c == ';') {
        if (FRawBuffer.Count() < 6 || !FRawBuffer.CRCGood()) {
            ResetReceiver();
            return;
        }
        (this->*rules.frameAccepted)();
        return;
    }
    ResetReceiver();
}

void TMB::ResetReceiver()
{
    ForgetAssembledFrame();
    if (const std::optional<TMBStatusNow> waiting = Rules().waitingState)
        SetMBStatusNow(*waiting);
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
    const int count = FRawBuffer.Count();
    std::memcpy(FRxFrame.data(), FRawBuffer.Data(), size_t(count));
    FMBReceivedDataNumber = uint16_t(count > overhead ? count - overhead : 0);
    ShowRXCount(FMBReceivedDataNumber);
    SetRXBufferIndex(1);
    // Bytes behind the frame must not extend it: with two zero bytes appended
    // a binary frame would pass its CRC test again.
    ForgetAssembledFrame();
}

void TMB::AcceptRawData()
{
    const int count = FRawBuffer.Count();
    std::memcpy(FRxFrame.data() + 3, FRawBuffer.Data(), size_t(count));
    FMBReceivedDataNumber = uint16_t(count);
    ShowRXCount(FMBReceivedDataNumber);
}
