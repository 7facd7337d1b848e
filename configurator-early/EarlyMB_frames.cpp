// Earlier TEarlyMB: the 2048-byte data blocks, the wire senders, the frame of the
// current mode and the binary receiver up to a frame that passed its checks.
#include "EarlyMB.h"

#include <cstring>

namespace early {

using enum TEarlyMBMode;
using enum TEarlyMBStatus;

namespace {

// Data position p is frame index p + 2; both blocks reach every position.
static_assert(TEarlyMB::kBufferSize - 2 >= int(mblink::TDataBlock<TEarlyMB::kBufferSize>::kMinSpan));
static_assert(TEarlyMB::kRxFrameSize - 2 >= int(mblink::TDataBlock<TEarlyMB::kBufferSize>::kMinSpan));
// The longest frame, 2043 data bytes behind the header and before the CRC,
// fills the transmit frame exactly.
static_assert(TEarlyMB::kMaxDataPosition + mblink::kMinBinaryFrame == TEarlyMB::kBufferSize);

} // namespace

// ---- Transmit data block --------------------------------------------------

void TEarlyMB::ClearTXBuffer() { TBlock::Clear(TxBlock(), FMBMBTXDataBufferIndex, FMBDataNumberToSend); }

template <mblink::BlockValue T>
void TEarlyMB::WriteValue(T v)
{
    TBlock::Write(TxBlock(), FMBMBTXDataBufferIndex, FMBDataNumberToSend, mblink::ToLittleEndian(v));
}

void TEarlyMB::WriteByteToTX(uint8_t v) { WriteValue(v); }
void TEarlyMB::WriteWordToTX(uint16_t v) { WriteValue(v); }
void TEarlyMB::WriteCardinalToTX(uint32_t v) { WriteValue(v); }
void TEarlyMB::WriteIntegerToTX(int32_t v) { WriteValue(v); }
void TEarlyMB::WriteSingleToTX(double v) { WriteValue(mblink::ToSingle(v)); }

void TEarlyMB::WriteStringToTX(const QByteArray& s)
{
    TBlock::WriteString(TxBlock(), FMBMBTXDataBufferIndex, FMBDataNumberToSend,
                        {reinterpret_cast<const uint8_t*>(s.constData()), size_t(s.size())});
}

// ---- Receive data block ---------------------------------------------------

template <mblink::BlockValue T>
T TEarlyMB::ReadValue()
{
    return TBlock::ReadValue<T>(RxBlock(), FMBMBRXDataBufferIndex, FMBReceivedDataNumber);
}

uint8_t TEarlyMB::ReadByteFromRX() { return ReadValue<uint8_t>(); }
uint16_t TEarlyMB::ReadWordFromRX() { return ReadValue<uint16_t>(); }
uint32_t TEarlyMB::ReadCardinalFromRX() { return ReadValue<uint32_t>(); }
int32_t TEarlyMB::ReadIntegerFromRX() { return ReadValue<int32_t>(); }
// A read past the received data gives the bits 0, which are 0.0.
float TEarlyMB::ReadSingleFromRX() { return ReadValue<float>(); }

void TEarlyMB::SetRXBufferIndex(uint16_t v) { TBlock::SetReadPosition(FMBMBRXDataBufferIndex, v); }

// ---- Sending --------------------------------------------------------------

void TEarlyMB::EnterPortErrorState()
{
    TxLampOff();
    SetMBStatusNow(stnPortError);
    SetMBStatus(stPortError, 0);
    SetMBBusy(true);
}

void TEarlyMB::SendWire(std::span<const uint8_t> bytes)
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

void TEarlyMB::SendFrame()
{
    if (!FMBPortOpen) {
        // Only the state itself: a closed port already shows it.
        FMBStatusNow = stnPortError;
        return;
    }
    (this->*Rules().sendFrame)();
}

void TEarlyMB::SendBinaryFrame(uint8_t b0, uint8_t b1, uint8_t b2)
{
    FTxFrame[0] = b0;
    FTxFrame[1] = b1;
    FTxFrame[2] = b2;
    const int covered = 3 + FMBDataNumberToSend;
    const uint16_t crc = mblink::CalcCRC16(FTxFrame.data(), uint16_t(covered));
    FTxFrame[size_t(covered)] = uint8_t(crc);
    FTxFrame[size_t(covered + 1)] = uint8_t(crc >> 8);
    const int length = covered + 2;
    const size_t n = mblink::NibbleWire(std::span<const uint8_t>(FTxFrame).first(size_t(length)), FTxWire);
    SendWire(std::span<const uint8_t>(FTxWire).first(n));
}

void TEarlyMB::SendRawData()
{
    if (FMBDataNumberToSend > 0)
        SendWire(TxBlock().subspan(1, FMBDataNumberToSend));
}

// ---- Receiving ------------------------------------------------------------

void TEarlyMB::ProcessReceivedData(const QByteArray& chunk)
{
    // An event handler that closes the port ends the reception: the rest of a
    // chunk that came in on the open port is not taken. Each step asks the
    // mode anew: a handler may have changed it.
    const bool outer = FReceivingFromOpenPort;
    FReceivingFromOpenPort = FComm.Active();
    for (int i = 0; i < chunk.size() && !ReceptionEnded();)
        i = (this->*Rules().receive)(chunk, i);
    FReceivingFromOpenPort = outer;
}

int TEarlyMB::ReceiveBinary(const QByteArray& chunk, int from)
{
    const TModeRules& rules = Rules();
    const auto rule = [&](uint8_t v) { return (this->*rules.firstByteAccepted)(v); };
    switch (FNibbles.Take(uint8_t(chunk[from]), FRawBuffer, rule)) {
    case mblink::TBinaryStep::None:
        break;
    case mblink::TBinaryStep::Opened:
        SetMBStatusNow(stnReceiving);
        break;
    case mblink::TBinaryStep::Refused:
    case mblink::TBinaryStep::Broken:
        ResetReceiver();
        break;
    case mblink::TBinaryStep::Complete:
        (this->*rules.frameAccepted)();
        break;
    }
    return from + 1;
}

void TEarlyMB::ResetReceiver()
{
    ClearRXRaw();
    if (const std::optional<TMBStatusNow> waiting = Rules().waitingState)
        SetMBStatusNow(*waiting);
}

void TEarlyMB::AcceptBinaryFrame()
{
    const int count = FRawBuffer.Count();
    std::memcpy(FRxFrame.data(), FRawBuffer.Data(), size_t(count));
    FMBReceivedDataNumber = uint16_t(count > mblink::kMinBinaryFrame ? count - mblink::kMinBinaryFrame : 0);
    SetRXBufferIndex(1);
    // With two zero bytes appended a binary frame passes its CRC test again.
    ClearRXRaw();
}

void TEarlyMB::AcceptRawData()
{
    const int count = FRawBuffer.Count();
    std::memcpy(FRxFrame.data() + 3, FRawBuffer.Data(), size_t(count));
    FMBReceivedDataNumber = uint16_t(count);
}

} // namespace early
