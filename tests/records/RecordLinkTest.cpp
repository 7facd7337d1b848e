// The records through the serial link component's transmit and receive data
// blocks: a request put with its put operations, answers of several lengths
// received as binary master answers and read with its get operations.
#include "InstrumentCodes.h"
#include "InstrumentRecords.h"
#include "MB.h"
#include "mb_test_access.h"
#include "RecordSamples.h"

#include <gtest/gtest.h>

#include <QByteArray>

namespace {

using namespace record_samples;

// A binary answer frame from slave 1 (ID 0, no error) carrying data, as
// nibble pairs on the wire.
QByteArray AnswerWire(const Bytes& data)
{
    // The frame is the address byte with the top bit set (slave 1), the ID, an error code of 0 and
    // the data, followed by a CRC16 over all of these, sent low byte first.
    std::vector<uint8_t> frame{0x80 | 1, 0, 0};
    frame.insert(frame.end(), data.begin(), data.end());
    const uint16_t crc = TMB::CalcCRC16(frame.data(), static_cast<uint16_t>(frame.size()));
    frame.push_back(static_cast<uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<uint8_t>(crc >> 8));

    // Each frame byte goes on the wire as two bytes: its low nibble, then 0x40 or'd with its high
    // nibble; 0x80 marks the first frame byte and 0x20 the last, so the leading 0x81 becomes 0x01
    // and then 0xC8.
    QByteArray wire;
    for (std::size_t i = 0; i < frame.size(); ++i) {
        uint8_t high = 0x40 | (frame[i] >> 4);
        if (i == 0)
            high |= 0x80;
        if (i + 1 == frame.size())
            high |= 0x20;
        wire.append(static_cast<char>(frame[i] & 0x0F));
        wire.append(static_cast<char>(high));
    }
    return wire;
}

class RecordLink : public ::testing::Test
{
protected:
    // The component runs in master mode, so frames fed to it are taken as answers.
    RecordLink() { mb.SetMBMode(modeMaster); }
    TMB mb;
};

TEST_F(RecordLink, FirstRequestFillsTheTransmitBlock)
{
    // Something left in the block from before is cleared first.
    mb.ClearTXBuffer();
    for (int i = 0; i < 120; ++i)
        mb.MBWriteByte(0xEE);

    PutInstrumentRequest(mb, FirstRequest());
    EXPECT_EQ(mb.MBDataNumberToSend(), 102);
    EXPECT_EQ(mb.MBMBTXDataBufferIndex(), 103);
    EXPECT_EQ(TMBTestAccess::TxData(mb), kFirstRequestBytes);

    const TInstrumentRequest r = DistinctRequest();
    PutInstrumentRequest(mb, r);
    EXPECT_EQ(TMBTestAccess::TxData(mb), InstrumentRequestToBytes(r));

    // The early edition sets the count to 98 and leaves only that record in the block.
    PutInstrumentRequest(mb, r, TRecordEdition::Early);
    EXPECT_EQ(mb.MBDataNumberToSend(), 98);
    EXPECT_EQ(TMBTestAccess::TxData(mb), InstrumentRequestToBytes(r, TRecordEdition::Early));
}

TEST_F(RecordLink, AnswersOfEveryLengthReadLikeTheByteCodec)
{
    // CalibrationYear 0 and a negative temperature are sent, and three bytes past the 93 make the
    // longer lengths possible.
    TInstrumentAnswer sent = DistinctAnswer();
    sent.CalibrationYear = 0;
    sent.Temperature = -12.75f;
    Bytes data = InstrumentAnswerToBytes(sent);
    data.insert(data.end(), {0x5A, 0xA5, 0x01});

    // The lengths are exact, longer, early, between editions, cut inside WorkingMinutes and
    // InputValue, one byte and empty; each must read exactly as the byte codec reads the same
    // bytes.
    for (std::size_t length : {93u, 96u, 88u, 90u, 41u, 29u, 1u, 0u}) {
        SCOPED_TRACE(length);
        const Bytes part(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(length));
        TMBTestAccess::Feed(mb, AnswerWire(part));
        ASSERT_EQ(mb.MBReceivedDataNumber(), length);

        const TInstrumentAnswer read = GetInstrumentAnswer(mb);
        EXPECT_EQ(read, InstrumentAnswerFromBytes(part));
        if (length >= 93) {
            EXPECT_EQ(read, sent);
            EXPECT_EQ(read.Temperature, -12.75f);
        }
        if (length == 88) {
            EXPECT_EQ(read.OutputError, sent.OutputError);
            EXPECT_EQ(read.uTypeOfInstrument, 0);
            EXPECT_EQ(read.ModbusAddress, 0);
        }
        if (length == 0) {
            EXPECT_EQ(read, TInstrumentAnswer{});
        }
    }
}

TEST_F(RecordLink, EarlierEditionReadsTheFirst88Bytes)
{
    const TInstrumentAnswer sent = DistinctAnswer();
    const Bytes data = InstrumentAnswerToBytes(sent);
    TMBTestAccess::Feed(mb, AnswerWire(data));

    TInstrumentAnswer expected = sent;
    expected.uTypeOfInstrument = 0;
    expected.ModbusProtocol = expected.ModbusParity = expected.ModbusBaud = expected.ModbusAddress = 0;
    EXPECT_EQ(GetInstrumentAnswer(mb, TRecordEdition::Early), expected);
}

} // namespace
