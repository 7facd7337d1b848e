// Layout, byte encoding and short-data reading of the instrument records,
// through the plain byte codecs (the same put/get walk that a TMB gets).
#include "InstrumentCodes.h"
#include "InstrumentRecords.h"
#include "RecordSamples.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace record_samples;

using FieldList = std::vector<std::pair<std::string, std::size_t>>;

// Each name and offset is recorded in the order the walk reports it, so comparing with the tables
// below checks order and offsets together; `if constexpr` picks the request or the answer walk
// from the record type at compile time.
template <class Record>
FieldList VisitedFields(const Record& record, TRecordEdition edition)
{
    FieldList fields;
    auto collect = [&](const char* name, std::size_t offset, const auto&) { fields.emplace_back(name, offset); };
    if constexpr (std::is_same_v<Record, TInstrumentRequest>)
        ForEachRequestField(record, collect, edition);
    else
        ForEachAnswerField(record, collect, edition);
    return fields;
}

// `count` must not exceed the size of `list`.
FieldList Prefix(const FieldList& list, std::size_t count)
{
    return FieldList(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(count));
}

// The wire tables, field by field.
const FieldList kRequestFields = {
    {"PWMForce", 0},       {"CommandBits", 2},     {"Low1", 3},           {"High1", 7},
    {"Low2", 11},          {"High2", 15},          {"uOut4mA", 19},       {"uOut20mA", 21},
    {"uOut2V", 23},        {"uOut10V", 25},        {"PCYear", 27},        {"PCMonth", 29},
    {"PCDay", 30},         {"DirectControl", 31},  {"OutputCheckPercent", 32},
    {"GainForce", 33},     {"DividerForce", 34},   {"Low3", 35},          {"High3", 39},
    {"Low4", 43},          {"High4", 47},          {"Low5", 51},          {"High5", 55},
    {"Low6", 59},          {"High6", 63},          {"Low7", 67},          {"High7", 71},
    {"InputType", 75},     {"OutputType", 76},     {"InputInitial", 77},  {"InputEnd", 81},
    {"OutputInitial", 85}, {"OutputEnd", 89},      {"OutputError", 93},   {"RangeForce", 97},
    {"ModbusProtocol", 98}, {"ModbusParity", 99},  {"ModbusBaud", 100},   {"ModbusAddress", 101},
};

// In both tables each offset is the previous offset plus the previous field's size, with no
// padding: a request starts with PWMForce as a word at 0, CommandBits at 2 and Low1 in 3 to 6, and
// an answer starts with FirmwareYear as a word at 0, then two single-byte fields, then ADCRaw0 at
// 4.
const FieldList kAnswerFields = {
    {"FirmwareYear", 0},      {"FirmwareMonth", 2},   {"FirmwareDay", 3},      {"ADCRaw0", 4},
    {"ADCRaw1", 8},           {"ADCAvg0", 12},        {"ADCAvg1", 16},         {"Ram1Source", 20},
    {"Ram2Source", 21},       {"BoardId", 22},        {"AckBits", 23},         {"GainCH0", 24},
    {"GainCH1", 25},          {"StatusFlags", 26},    {"InputValue", 27},      {"InputRange", 31},
    {"InputType", 32},        {"OutputType", 33},     {"OutputFraction", 34},  {"WorkingMinutes", 38},
    {"CalibrationYear", 42},  {"CalibrationMonth", 44}, {"CalibrationDay", 45}, {"Temperature", 46},
    {"TemperatureMin", 50},   {"TemperatureMax", 54}, {"uADSamples", 58},      {"ErrorNumber", 60},
    {"PWMValue", 61},         {"uDivider", 63},       {"InputInitial", 64},    {"InputEnd", 68},
    {"OutputInitial", 72},    {"OutputEnd", 76},      {"ScaleFraction", 80},   {"OutputError", 84},
    {"uTypeOfInstrument", 88}, {"ModbusProtocol", 89}, {"ModbusParity", 90},   {"ModbusBaud", 91},
    {"ModbusAddress", 92},
};

// The early request ends with RangeForce at 97, 35 fields in 98 bytes, and the current one adds
// four MODBUS bytes to make 102; the early answer ends with OutputError in 84 to 87, 36 fields in
// 88 bytes, and the current one adds uTypeOfInstrument and four MODBUS bytes to make 93.
TEST(RecordLayout, FieldsInOffsetOrderForBothEditions)
{
    EXPECT_EQ(VisitedFields(TInstrumentRequest{}, TRecordEdition::Current), kRequestFields);
    EXPECT_EQ(VisitedFields(TInstrumentAnswer{}, TRecordEdition::Current), kAnswerFields);
    // The earlier edition: the same fields up to RangeForce / OutputError.
    EXPECT_EQ(VisitedFields(TInstrumentRequest{}, TRecordEdition::Early), Prefix(kRequestFields, 35));
    EXPECT_EQ(VisitedFields(TInstrumentAnswer{}, TRecordEdition::Early), Prefix(kAnswerFields, 36));

    EXPECT_EQ(InstrumentRequestToBytes({}).size(), 102u);
    EXPECT_EQ(InstrumentRequestToBytes({}, TRecordEdition::Early).size(), 98u);
    EXPECT_EQ(InstrumentAnswerToBytes({}).size(), 93u);
    EXPECT_EQ(InstrumentAnswerToBytes({}, TRecordEdition::Early).size(), 88u);
}

TEST(RequestEncoding, FirstRequestAfterStart)
{
    // The two editions share their layout up to byte 98, so the early encoding is exactly the
    // first 98 bytes of the current one.
    ASSERT_EQ(kFirstRequestBytes.size(), 102u);
    EXPECT_EQ(InstrumentRequestToBytes(FirstRequest()), kFirstRequestBytes);

    const Bytes early = InstrumentRequestToBytes(FirstRequest(), TRecordEdition::Early);
    EXPECT_EQ(early, Bytes(kFirstRequestBytes.begin(), kFirstRequestBytes.begin() + 98));
}

TEST(RequestEncoding, HandWrittenFieldsAtTheirOffsets)
{
    // The hand-set values check little-endian order and sign: 0xBEEF goes as EF BE, -2 as FE FF FF
    // FF, and -1.5f (0xBFC00000) as 00 00 C0 BF; the MODBUS address is the last byte, at 101.
    TInstrumentRequest r = DistinctRequest();
    r.PWMForce = 0xBEEF;
    r.Low1 = -2;
    r.High7 = 0x12345678;
    r.InputEnd = ToSingle(-1.5);
    r.ModbusAddress = 247;
    const Bytes bytes = InstrumentRequestToBytes(r);
    ASSERT_EQ(bytes.size(), 102u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 2), (Bytes{0xEF, 0xBE}));
    EXPECT_EQ(Bytes(bytes.begin() + 3, bytes.begin() + 7), (Bytes{0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(Bytes(bytes.begin() + 71, bytes.begin() + 75), (Bytes{0x78, 0x56, 0x34, 0x12}));
    EXPECT_EQ(Bytes(bytes.begin() + 81, bytes.begin() + 85), (Bytes{0x00, 0x00, 0xC0, 0xBF}));
    EXPECT_EQ(bytes[101], 247);

    // The instrument's side reads back what was sent.
    EXPECT_EQ(InstrumentRequestFromBytes(bytes), r);
}

TEST(RequestEncoding, EarlierEditionRequestReadByCurrentLayout)
{
    // The early request is 98 bytes long and ends with RangeForce; the current-layout reader finds
    // no bytes for the four MODBUS fields and leaves them 0, just as the early reader does.
    const TInstrumentRequest r = DistinctRequest();
    const Bytes early = InstrumentRequestToBytes(r, TRecordEdition::Early);
    ASSERT_EQ(early.size(), 98u);
    EXPECT_EQ(early.back(), r.RangeForce);

    TInstrumentRequest expected = r;
    expected.ModbusProtocol = expected.ModbusParity = expected.ModbusBaud = expected.ModbusAddress = 0;
    EXPECT_EQ(InstrumentRequestFromBytes(early), expected);
    EXPECT_EQ(InstrumentRequestFromBytes(early, TRecordEdition::Early), expected);
}

TEST(AnswerDecoding, FullAnswerFromHandWrittenBytes)
{
    // The answer is built by hand, and every byte not written below stays 0.
    Bytes bytes(93, 0);
    auto put = [&](std::size_t at, Bytes value) { std::copy(value.begin(), value.end(), bytes.begin() + at); };
    put(0, {0xE1, 0x07, 0x03, 0x14});            // firmware 2017-03-20
    // 0xFF800001 read as a signed 32-bit value is -8388607, and 0x007FFFFF is 8388607, which the
    // test expects to equal kADCFullScale.
    put(4, {0x01, 0x00, 0x80, 0xFF});            // ADCRaw0 = -8388607
    put(16, {0xFF, 0xFF, 0x7F, 0x00});           // ADCAvg1 = 8388607
    put(20, {0x04, 0x07});                       // Ram1Source 4, Ram2Source 7
    put(23, {cbWriteSettings | cbRestart});      // AckBits
    put(26, {sfUncalibratedInput | sfADCError}); // StatusFlags
    put(27, {0xCD, 0xCC, 0x4C, 0x3E});           // InputValue 0.2f
    // Bytes 31, 32 and 33 are InputRange, InputType and OutputType; 0x64 and 0x65 are 100 and 101,
    // and the test expects them to equal the current and voltage type constants.
    put(31, {0x06, 0x64, 0x65});                 // range 6, current in, voltage out
    // With the top bit set, the value still reads as unsigned, 0x800005E1.
    put(38, {0xE1, 0x05, 0x00, 0x80});           // WorkingMinutes 0x800005E1
    put(42, {0xE0, 0x07, 0x05, 0x09});           // calibrated 2016-05-09
    put(46, {0x00, 0x00, 0xAC, 0x41});           // Temperature 21.5
    put(50, {0x00, 0x00, 0x48, 0xC3});           // TemperatureMin -200
    put(61, {0xFF, 0xFF, 0x02});                 // PWMValue 65535, uDivider 2
    // Bytes 88 to 92 are the five trailing fields: subtype 1 must equal kInstrumentTypeModbus, and
    // 0xF7 is address 247.
    put(88, {0x01, 0x01, 0x02, 0x05, 0xF7});     // MODBUS subtype, protocol, parity, baud, address

    // The checks end by encoding the decoded record again, which must reproduce all 93 bytes, so
    // no field is lost or moved.
    const TInstrumentAnswer a = InstrumentAnswerFromBytes(bytes);
    EXPECT_EQ(FirmwareVersionNumber(a), 20170320u);
    EXPECT_EQ(a.ADCRaw0, -8388607);
    EXPECT_EQ(a.ADCAvg1, kADCFullScale);
    EXPECT_STREQ(DataSourceText(a.Ram1Source), "GYÁRI ALAPADATOK");
    EXPECT_STREQ(DataSourceText(a.Ram2Source), "????");
    EXPECT_EQ(a.AckBits, 0x30);
    EXPECT_EQ(a.StatusFlags, 0x84);
    EXPECT_EQ(static_cast<double>(a.InputValue), 0.20000000298023224);
    EXPECT_EQ(a.InputRange, 6);
    EXPECT_EQ(a.InputType, kSignalTypeCurrent);
    EXPECT_EQ(a.OutputType, kSignalTypeVoltage);
    EXPECT_EQ(a.WorkingMinutes, 0x800005E1u);
    EXPECT_TRUE(HasCalibrationDate(a));
    EXPECT_EQ(a.CalibrationYear, 2016);
    EXPECT_EQ(a.CalibrationMonth, 5);
    EXPECT_EQ(a.CalibrationDay, 9);
    EXPECT_EQ(a.Temperature, 21.5f);
    EXPECT_EQ(a.TemperatureMin, -200.0f);
    EXPECT_EQ(a.PWMValue, kPWMFullScale);
    EXPECT_EQ(a.uDivider, 2);
    EXPECT_EQ(a.uTypeOfInstrument, kInstrumentTypeModbus);
    EXPECT_EQ(a.ModbusAddress, 247);

    // The instrument's side produces the same bytes from the record.
    EXPECT_EQ(InstrumentAnswerToBytes(a), bytes);
}

TEST(AnswerDecoding, NoCalibrationDateKeepsTheFollowingOffsets)
{
    // A year of 0 means no calibration date, but month and day still use bytes 44 and 45, and
    // Temperature stays at 46; 23.25f is 0x41BA0000, sent as 00 00 BA 41.
    TInstrumentAnswer a = DistinctAnswer();
    a.CalibrationYear = 0;
    a.CalibrationMonth = 12;
    a.CalibrationDay = 31;
    a.Temperature = 23.25f;
    Bytes bytes = InstrumentAnswerToBytes(a);
    EXPECT_EQ(Bytes(bytes.begin() + 42, bytes.begin() + 50), (Bytes{0x00, 0x00, 12, 31, 0x00, 0x00, 0xBA, 0x41}));

    const TInstrumentAnswer read = InstrumentAnswerFromBytes(bytes);
    EXPECT_FALSE(HasCalibrationDate(read));
    EXPECT_EQ(read.Temperature, 23.25f);
    EXPECT_EQ(read, a);
}

TEST(AnswerDecoding, RoundTripOfEveryFieldForBothEditions)
{
    // Besides the full round trip, the early encoding must be the first 88 bytes of the full one,
    // and decoding it with the early layout leaves the last five fields 0.
    const TInstrumentAnswer a = DistinctAnswer();
    EXPECT_EQ(InstrumentAnswerFromBytes(InstrumentAnswerToBytes(a)), a);

    const Bytes full = InstrumentAnswerToBytes(a);
    const Bytes early = InstrumentAnswerToBytes(a, TRecordEdition::Early);
    EXPECT_EQ(early, Bytes(full.begin(), full.begin() + 88));
    TInstrumentAnswer expected = a;
    expected.uTypeOfInstrument = 0;
    expected.ModbusProtocol = expected.ModbusParity = expected.ModbusBaud = expected.ModbusAddress = 0;
    EXPECT_EQ(InstrumentAnswerFromBytes(early, TRecordEdition::Early), expected);
}

// Answers of other lengths: a field that would pass the end reads 0 and the
// read position stays, so a narrower field behind it takes its bytes.
TEST(AnswerDecoding, ShortAndLongAnswers)
{
    const TInstrumentAnswer full = DistinctAnswer();
    const Bytes bytes = InstrumentAnswerToBytes(full);

    // Empty: every field 0.
    EXPECT_EQ(InstrumentAnswerFromBytes({}), TInstrumentAnswer{});
    EXPECT_EQ(FirmwareVersionNumber(InstrumentAnswerFromBytes({})), 0u);

    // 88 bytes end right after OutputError: subtype and MODBUS indexes 0.
    TInstrumentAnswer expected = full;
    expected.uTypeOfInstrument = 0;
    expected.ModbusProtocol = expected.ModbusParity = expected.ModbusBaud = expected.ModbusAddress = 0;
    EXPECT_EQ(InstrumentAnswerFromBytes(std::span(bytes).first(88)), expected);

    // Longer than 93: the extra bytes are ignored.
    Bytes longer = bytes;
    longer.insert(longer.end(), {0xAA, 0xBB, 0xCC, 0xDD, 0xEE});
    EXPECT_EQ(InstrumentAnswerFromBytes(longer), full);
    // ... and an earlier-edition reader ignores everything past 88.
    EXPECT_EQ(InstrumentAnswerFromBytes(bytes, TRecordEdition::Early), expected);

    // 29 bytes: InputValue (27..30) is refused, so InputRange and InputType
    // take bytes 27 and 28; OutputType and all later fields read 0.
    expected = TInstrumentAnswer{};
    // Every field that ends at or before offset 27 keeps its bytes from the full encoding.
    ForEachAnswerField(expected, [&](const char*, std::size_t offset, auto& field) {
        if (offset + sizeof(field) <= 27)
            std::memcpy(&field, &bytes[offset], sizeof(field));
    });
    // After InputValue is refused, the read position stays at 27, so the single-byte InputRange
    // takes byte 27 and InputType takes byte 28; OutputType, at 29, is past the end and reads 0.
    expected.InputRange = bytes[27];
    expected.InputType = bytes[28];
    EXPECT_EQ(InstrumentAnswerFromBytes(std::span(bytes).first(29)), expected);

    // 41 bytes: WorkingMinutes (38..41) is refused; CalibrationYear takes
    // bytes 38..39 and CalibrationMonth byte 40.
    const TInstrumentAnswer cut41 = InstrumentAnswerFromBytes(std::span(bytes).first(41));
    // Every field up to OutputFraction (34 to 37) reads whole; WorkingMinutes needs bytes 38 to 41
    // but byte 41 is missing, so it is refused; CalibrationDay then needs byte 41 and reads 0, as
    // do all later fields.
    EXPECT_EQ(cut41.OutputFraction, full.OutputFraction);
    EXPECT_EQ(cut41.WorkingMinutes, 0u);
    EXPECT_EQ(cut41.CalibrationYear, static_cast<uint16_t>(bytes[38] | bytes[39] << 8));
    EXPECT_EQ(cut41.CalibrationMonth, bytes[40]);
    EXPECT_EQ(cut41.CalibrationDay, 0);
    EXPECT_EQ(cut41.Temperature, 0.0f);
    EXPECT_EQ(cut41.uDivider, 0);
}

// The earlier link component names its data-block operations differently and
// takes a double for a single; the same walk serves it.
class TEarlierStyleLink
{
public:
    // The link wraps a writer and a reader under the earlier operation names, so the same
    // PutInstrumentRequest and GetInstrumentAnswer walks work with it; the reader reads from
    // `received`, so that buffer must outlive the link.
    explicit TEarlierStyleLink(std::span<const uint8_t> received) : FReader(received) {}
    void ClearTXBuffer() { FWriter.ClearTXBuffer(); }
    void WriteByteToTX(uint8_t v) { FWriter.MBWriteByte(v); }
    void WriteWordToTX(uint16_t v) { FWriter.MBWriteWord(v); }
    void WriteIntegerToTX(int32_t v) { FWriter.MBWriteInteger(v); }
    // The double is rounded and clamped to a single by ToSingle before it is written, and
    // ReadSingleFromRX widens the single it reads.
    void WriteSingleToTX(double v) { FWriter.MBWriteSingle(ToSingle(v)); }
    uint8_t ReadByteFromRX() { return FReader.MBReadByte(); }
    uint16_t ReadWordFromRX() { return FReader.MBReadWord(); }
    uint32_t ReadCardinalFromRX() { return FReader.MBReadCardinal(); }
    int32_t ReadIntegerFromRX() { return FReader.MBReadInteger(); }
    double ReadSingleFromRX() { return FReader.MBReadSingle(); }
    // This returns everything written since the last ClearTXBuffer.
    const Bytes& Sent() const { return FWriter.Bytes(); }

private:
    TRecordBytesWriter FWriter;
    TRecordBytesReader FReader;
};

TEST(EarlierLink, SameBytesThroughItsOwnOperations)
{
    // The answer buffer holds the full 93 bytes, but the early walk reads only its first 88, so
    // the result must match decoding just those 88 bytes.
    const TInstrumentRequest request = DistinctRequest();
    const TInstrumentAnswer answer = DistinctAnswer();
    const Bytes answerBytes = InstrumentAnswerToBytes(answer);

    TEarlierStyleLink link(answerBytes);
    PutInstrumentRequest(link, request, TRecordEdition::Early);
    EXPECT_EQ(link.Sent(), InstrumentRequestToBytes(request, TRecordEdition::Early));
    EXPECT_EQ(GetInstrumentAnswer(link, TRecordEdition::Early),
              InstrumentAnswerFromBytes(std::span(answerBytes).first(88)));
}

TEST(ByteReader, RefusedReadLeavesThePosition)
{
    // A byte and then a word use up all three bytes, leaving the position at 3; a later read
    // returns 0 and leaves the position where it is.
    const Bytes three = {0x11, 0x22, 0x33};
    TRecordBytesReader reader(three);
    EXPECT_EQ(reader.MBReadByte(), 0x11);
    EXPECT_EQ(reader.MBReadWord(), 0x3322);
    EXPECT_EQ(reader.Position(), 3u);
    EXPECT_EQ(reader.MBReadByte(), 0);
    EXPECT_EQ(reader.Position(), 3u);

    TRecordBytesReader again(three);
    // A fresh reader refuses both 4-byte reads while still at 0, so the following word reads bytes
    // 0 and 1, low byte first, as 0x2211.
    EXPECT_EQ(again.MBReadCardinal(), 0u);
    EXPECT_EQ(again.MBReadSingle(), 0.0f);
    EXPECT_EQ(again.Position(), 0u);
    EXPECT_EQ(again.MBReadWord(), 0x2211);
}

} // namespace
