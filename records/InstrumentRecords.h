// The two fixed records exchanged with the instrument behind command 1:
// TInstrumentRequest (what the configurator sends) and TInstrumentAnswer (what
// the instrument returns). The layout alone is the contract: fields follow each
// other without gaps, little-endian, in the order they are declared here.
//
// The earlier edition exchanges a prefix of both records (see TRecordEdition):
// every field it has keeps its offset and encoding, so both editions share the
// types, the field walk and the codecs below.
//
// Putting and getting go through any "link" object that offers the data-block
// operations of the serial link component: ClearTXBuffer, MBWriteByte/Word/
// Integer/Single and MBReadByte/Word/Cardinal/Integer/Single (TMB; also
// TRecordBytesWriter/TRecordBytesReader below, which back the byte codecs), or
// the earlier component's WriteByteToTX .. WriteSingleToTX and ReadByteFromRX ..
// ReadSingleFromRX.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <type_traits>
#include <vector>

#include "MBLink.h"

// ---------------------------------------------------------------------------
// Floating-point fields
// ---------------------------------------------------------------------------

static_assert(std::numeric_limits<float>::is_iec559 && sizeof(float) == 4,
              "records carry IEEE 754 singles");

// The configurator keeps its values as doubles; a record carries singles.
// The double is rounded to the nearest single. NaN stays NaN (with its sign);
// anything beyond the single range, infinities included, becomes the largest
// single of its sign. Never an out-of-range conversion. The link's value
// encoding holds the rule.
inline float ToSingle(double value) { return mblink::ToSingle(value); }

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------

struct TInstrumentRequest
{
    uint16_t PWMForce = 0;          // 0: output not forced, else the PWM word
    uint8_t CommandBits = 0;        // cb... bits
    int32_t Low1 = 0;               // input calibration values (ADC counts)
    int32_t High1 = 0;
    int32_t Low2 = 0;
    int32_t High2 = 0;
    uint16_t uOut4mA = 0;           // output calibration PWM words
    uint16_t uOut20mA = 0;
    uint16_t uOut2V = 0;
    uint16_t uOut10V = 0;
    uint16_t PCYear = 0;            // the PC's local date when sending
    uint8_t PCMonth = 0;
    uint8_t PCDay = 0;
    uint8_t DirectControl = 0;      // kDirectControlActive on the output check page
    uint8_t OutputCheckPercent = 0; // 0..100 in steps of 5
    uint8_t GainForce = 0;          // EncodeGainForce
    uint8_t DividerForce = 0;       // EncodeDividerForce
    int32_t Low3 = 0;
    int32_t High3 = 0;
    int32_t Low4 = 0;
    int32_t High4 = 0;
    int32_t Low5 = 0;
    int32_t High5 = 0;
    int32_t Low6 = 0;
    int32_t High6 = 0;
    int32_t Low7 = 0;
    int32_t High7 = 0;
    uint8_t InputType = 0;          // 100 current, 101 voltage
    uint8_t OutputType = 0;
    float InputInitial = 0.0f;
    float InputEnd = 0.0f;
    float OutputInitial = 0.0f;
    float OutputEnd = 0.0f;
    float OutputError = 0.0f;       // always 0
    uint8_t RangeForce = 0;         // EncodeRangeForce; last field of the earlier edition
    uint8_t ModbusProtocol = 0;     // 0 RTU, 1 ASCII
    uint8_t ModbusParity = 0;       // 0 none, 1 even, 2 odd
    uint8_t ModbusBaud = 0;         // 0 2400 .. 5 38400 bit/s
    uint8_t ModbusAddress = 0;      // 0..247

    bool operator==(const TInstrumentRequest&) const = default;
};

struct TInstrumentAnswer
{
    uint16_t FirmwareYear = 0;
    uint8_t FirmwareMonth = 0;
    uint8_t FirmwareDay = 0;
    int32_t ADCRaw0 = 0;            // current-measuring ADC (CH0), full scale +-kADCFullScale
    int32_t ADCRaw1 = 0;            // voltage-measuring ADC (CH1)
    int32_t ADCAvg0 = 0;
    int32_t ADCAvg1 = 0;
    uint8_t Ram1Source = 0;         // DataSourceText
    uint8_t Ram2Source = 0;
    uint8_t BoardId = 0;            // not used
    uint8_t AckBits = 0;            // cb... bits
    uint8_t GainCH0 = 0;
    uint8_t GainCH1 = 0;
    uint8_t StatusFlags = 0;        // sf... bits
    float InputValue = 0.0f;        // volts (ranges 0..5) or milliamperes (range 6)
    uint8_t InputRange = 0;         // row of MeasuringRanges, when below kMeasuringRangeCount
    uint8_t InputType = 0;
    uint8_t OutputType = 0;
    float OutputFraction = 0.0f;
    uint32_t WorkingMinutes = 0;
    uint16_t CalibrationYear = 0;   // 0: no calibration date
    uint8_t CalibrationMonth = 0;
    uint8_t CalibrationDay = 0;
    float Temperature = 0.0f;       // kNoTemperatureReading or below: no reading
    float TemperatureMin = 0.0f;
    float TemperatureMax = 0.0f;
    uint16_t uADSamples = 0;
    uint8_t ErrorNumber = 0;
    uint16_t PWMValue = 0;
    uint8_t uDivider = 0;
    float InputInitial = 0.0f;
    float InputEnd = 0.0f;
    float OutputInitial = 0.0f;
    float OutputEnd = 0.0f;
    float ScaleFraction = 0.0f;
    float OutputError = 0.0f;       // not used; last field of the earlier edition
    uint8_t uTypeOfInstrument = 0;  // kInstrumentTypeAnalog / kInstrumentTypeModbus
    uint8_t ModbusProtocol = 0;
    uint8_t ModbusParity = 0;
    uint8_t ModbusBaud = 0;
    uint8_t ModbusAddress = 0;

    bool operator==(const TInstrumentAnswer&) const = default;
};

// ---------------------------------------------------------------------------
// Editions and sizes
// ---------------------------------------------------------------------------

enum class TRecordEdition { Current, Early };

inline constexpr std::size_t kRequestSize = 102;
inline constexpr std::size_t kAnswerSize = 93;
inline constexpr std::size_t kEarlyRequestSize = 98; // up to RangeForce
inline constexpr std::size_t kEarlyAnswerSize = 88;  // up to OutputError

constexpr std::size_t RequestSize(TRecordEdition edition)
{
    return edition == TRecordEdition::Early ? kEarlyRequestSize : kRequestSize;
}

constexpr std::size_t AnswerSize(TRecordEdition edition)
{
    return edition == TRecordEdition::Early ? kEarlyAnswerSize : kAnswerSize;
}

// ---------------------------------------------------------------------------
// Field walk
// ---------------------------------------------------------------------------
//
// visit(name, offset, field) is called for every field in offset order; field
// is a reference of the field's wire type (uint8_t, uint16_t, int32_t,
// uint32_t or float), const when the record is. Only the fields of the given
// edition are visited.

namespace instrument_records_detail {

template <class Visitor>
class TOffsetVisitor
{
public:
    constexpr TOffsetVisitor(Visitor& visit, std::size_t limit) : FVisit(visit), FLimit(limit) {}

    template <class Field>
    constexpr void operator()(const char* name, Field& field)
    {
        constexpr std::size_t width = sizeof(Field);
        if (FOffset + width <= FLimit)
            FVisit(name, FOffset, field);
        FOffset += width;
    }

private:
    Visitor& FVisit;
    std::size_t FLimit;
    std::size_t FOffset = 0;
};

template <class Request, class Visit>
constexpr void WalkRequest(Request& r, Visit&& f)
{
    f("PWMForce", r.PWMForce);
    f("CommandBits", r.CommandBits);
    f("Low1", r.Low1);
    f("High1", r.High1);
    f("Low2", r.Low2);
    f("High2", r.High2);
    f("uOut4mA", r.uOut4mA);
    f("uOut20mA", r.uOut20mA);
    f("uOut2V", r.uOut2V);
    f("uOut10V", r.uOut10V);
    f("PCYear", r.PCYear);
    f("PCMonth", r.PCMonth);
    f("PCDay", r.PCDay);
    f("DirectControl", r.DirectControl);
    f("OutputCheckPercent", r.OutputCheckPercent);
    f("GainForce", r.GainForce);
    f("DividerForce", r.DividerForce);
    f("Low3", r.Low3);
    f("High3", r.High3);
    f("Low4", r.Low4);
    f("High4", r.High4);
    f("Low5", r.Low5);
    f("High5", r.High5);
    f("Low6", r.Low6);
    f("High6", r.High6);
    f("Low7", r.Low7);
    f("High7", r.High7);
    f("InputType", r.InputType);
    f("OutputType", r.OutputType);
    f("InputInitial", r.InputInitial);
    f("InputEnd", r.InputEnd);
    f("OutputInitial", r.OutputInitial);
    f("OutputEnd", r.OutputEnd);
    f("OutputError", r.OutputError);
    f("RangeForce", r.RangeForce);
    f("ModbusProtocol", r.ModbusProtocol);
    f("ModbusParity", r.ModbusParity);
    f("ModbusBaud", r.ModbusBaud);
    f("ModbusAddress", r.ModbusAddress);
}

template <class Answer, class Visit>
constexpr void WalkAnswer(Answer& a, Visit&& f)
{
    f("FirmwareYear", a.FirmwareYear);
    f("FirmwareMonth", a.FirmwareMonth);
    f("FirmwareDay", a.FirmwareDay);
    f("ADCRaw0", a.ADCRaw0);
    f("ADCRaw1", a.ADCRaw1);
    f("ADCAvg0", a.ADCAvg0);
    f("ADCAvg1", a.ADCAvg1);
    f("Ram1Source", a.Ram1Source);
    f("Ram2Source", a.Ram2Source);
    f("BoardId", a.BoardId);
    f("AckBits", a.AckBits);
    f("GainCH0", a.GainCH0);
    f("GainCH1", a.GainCH1);
    f("StatusFlags", a.StatusFlags);
    f("InputValue", a.InputValue);
    f("InputRange", a.InputRange);
    f("InputType", a.InputType);
    f("OutputType", a.OutputType);
    f("OutputFraction", a.OutputFraction);
    f("WorkingMinutes", a.WorkingMinutes);
    f("CalibrationYear", a.CalibrationYear);
    f("CalibrationMonth", a.CalibrationMonth);
    f("CalibrationDay", a.CalibrationDay);
    f("Temperature", a.Temperature);
    f("TemperatureMin", a.TemperatureMin);
    f("TemperatureMax", a.TemperatureMax);
    f("uADSamples", a.uADSamples);
    f("ErrorNumber", a.ErrorNumber);
    f("PWMValue", a.PWMValue);
    f("uDivider", a.uDivider);
    f("InputInitial", a.InputInitial);
    f("InputEnd", a.InputEnd);
    f("OutputInitial", a.OutputInitial);
    f("OutputEnd", a.OutputEnd);
    f("ScaleFraction", a.ScaleFraction);
    f("OutputError", a.OutputError);
    f("uTypeOfInstrument", a.uTypeOfInstrument);
    f("ModbusProtocol", a.ModbusProtocol);
    f("ModbusParity", a.ModbusParity);
    f("ModbusBaud", a.ModbusBaud);
    f("ModbusAddress", a.ModbusAddress);
}

template <class Field>
inline constexpr bool kIsWireType =
    std::is_same_v<Field, uint8_t> || std::is_same_v<Field, uint16_t> || std::is_same_v<Field, int32_t>
    || std::is_same_v<Field, uint32_t> || std::is_same_v<Field, float>;

// Layout facts, checked at compile time below.
template <class Record, class Walk>
constexpr std::size_t WalkedSize(Walk walk)
{
    Record record{};
    std::size_t size = 0;
    walk(record, [&size](const char*, auto& field) {
        static_assert(kIsWireType<std::remove_cvref_t<decltype(field)>>);
        size += sizeof(field);
    });
    return size;
}

template <class Record, class Walk>
constexpr bool WalkedBoundary(Walk walk, std::size_t at)
{
    Record record{};
    std::size_t offset = 0;
    bool found = at == 0;
    walk(record, [&](const char*, auto& field) {
        offset += sizeof(field);
        if (offset == at)
            found = true;
    });
    return found;
}

inline constexpr auto kWalkRequest = [](auto& r, auto&& f) { WalkRequest(r, f); };
inline constexpr auto kWalkAnswer = [](auto& a, auto&& f) { WalkAnswer(a, f); };

static_assert(WalkedSize<TInstrumentRequest>(kWalkRequest) == kRequestSize);
static_assert(WalkedSize<TInstrumentAnswer>(kWalkAnswer) == kAnswerSize);
static_assert(WalkedBoundary<TInstrumentRequest>(kWalkRequest, kEarlyRequestSize));
static_assert(WalkedBoundary<TInstrumentAnswer>(kWalkAnswer, kEarlyAnswerSize));

} // namespace instrument_records_detail

template <class Request, class Visitor>
    requires std::is_same_v<std::remove_const_t<Request>, TInstrumentRequest>
constexpr void ForEachRequestField(Request& request, Visitor&& visit,
                                   TRecordEdition edition = TRecordEdition::Current)
{
    instrument_records_detail::TOffsetVisitor<std::remove_reference_t<Visitor>> walker(
        visit, RequestSize(edition));
    instrument_records_detail::WalkRequest(request, walker);
}

template <class Answer, class Visitor>
    requires std::is_same_v<std::remove_const_t<Answer>, TInstrumentAnswer>
constexpr void ForEachAnswerField(Answer& answer, Visitor&& visit,
                                  TRecordEdition edition = TRecordEdition::Current)
{
    instrument_records_detail::TOffsetVisitor<std::remove_reference_t<Visitor>> walker(
        visit, AnswerSize(edition));
    instrument_records_detail::WalkAnswer(answer, walker);
}

// ---------------------------------------------------------------------------
// Putting and getting through a link
// ---------------------------------------------------------------------------

namespace instrument_records_detail {

// The link's put and get operations: the public MB... forwards of the current
// component, or the ...ToTX/...FromRX operations that the earlier component
// offers in their place (its single writer takes a double).
template <class Link>
void PutField(Link& link, uint8_t v)
{
    if constexpr (requires { link.MBWriteByte(v); })
        link.MBWriteByte(v);
    else
        link.WriteByteToTX(v);
}

template <class Link>
void PutField(Link& link, uint16_t v)
{
    if constexpr (requires { link.MBWriteWord(v); })
        link.MBWriteWord(v);
    else
        link.WriteWordToTX(v);
}

template <class Link>
void PutField(Link& link, int32_t v)
{
    if constexpr (requires { link.MBWriteInteger(v); })
        link.MBWriteInteger(v);
    else
        link.WriteIntegerToTX(v);
}

// There is no public cardinal writer: an integer with the same bits puts the
// same four bytes.
template <class Link>
void PutField(Link& link, uint32_t v)
{
    PutField(link, static_cast<int32_t>(v));
}

template <class Link>
void PutField(Link& link, float v)
{
    if constexpr (requires { link.MBWriteSingle(v); })
        link.MBWriteSingle(v);
    else
        link.WriteSingleToTX(static_cast<double>(v)); // widened exactly, stored back as the same single
}

template <class Link>
void GetField(Link& link, uint8_t& v)
{
    if constexpr (requires { link.MBReadByte(); })
        v = static_cast<uint8_t>(link.MBReadByte());
    else
        v = static_cast<uint8_t>(link.ReadByteFromRX());
}

template <class Link>
void GetField(Link& link, uint16_t& v)
{
    if constexpr (requires { link.MBReadWord(); })
        v = static_cast<uint16_t>(link.MBReadWord());
    else
        v = static_cast<uint16_t>(link.ReadWordFromRX());
}

template <class Link>
void GetField(Link& link, int32_t& v)
{
    if constexpr (requires { link.MBReadInteger(); })
        v = static_cast<int32_t>(link.MBReadInteger());
    else
        v = static_cast<int32_t>(link.ReadIntegerFromRX());
}

template <class Link>
void GetField(Link& link, uint32_t& v)
{
    if constexpr (requires { link.MBReadCardinal(); })
        v = static_cast<uint32_t>(link.MBReadCardinal());
    else
        v = static_cast<uint32_t>(link.ReadCardinalFromRX());
}

// A single read as a double holds a single's value exactly.
template <class Link>
void GetField(Link& link, float& v)
{
    if constexpr (requires { link.MBReadSingle(); })
        v = static_cast<float>(link.MBReadSingle());
    else
        v = static_cast<float>(link.ReadSingleFromRX());
}

template <class Link>
struct TPutter
{
    Link& link;
    template <class Field>
    void operator()(const char*, std::size_t, Field value) const { PutField(link, value); }
};

template <class Link>
struct TGetter
{
    Link& link;
    template <class Field>
    void operator()(const char*, std::size_t, Field& field) const { GetField(link, field); }
};

} // namespace instrument_records_detail

// Clears the link's transmit data block and appends the request, one put per
// field in offset order. Afterwards the link holds RequestSize(edition) bytes.
template <class Link>
void PutInstrumentRequest(Link& link, const TInstrumentRequest& request,
                          TRecordEdition edition = TRecordEdition::Current)
{
    link.ClearTXBuffer();
    ForEachRequestField(request, instrument_records_detail::TPutter<Link>{link}, edition);
}

// Reads an answer from the link's current read position (1 right after a frame
// has been accepted), one get per field in offset order. The link's rule for
// data past the received count applies: such a field reads 0 and the read
// position stays, so a shorter answer shifts narrower fields onto its bytes.
template <class Link>
TInstrumentAnswer GetInstrumentAnswer(Link& link, TRecordEdition edition = TRecordEdition::Current)
{
    TInstrumentAnswer answer;
    ForEachAnswerField(answer, instrument_records_detail::TGetter<Link>{link}, edition);
    return answer;
}

// The instrument's side of the same exchange, for tools that stand in for it.
template <class Link>
void PutInstrumentAnswer(Link& link, const TInstrumentAnswer& answer,
                         TRecordEdition edition = TRecordEdition::Current)
{
    link.ClearTXBuffer();
    ForEachAnswerField(answer, instrument_records_detail::TPutter<Link>{link}, edition);
}

template <class Link>
TInstrumentRequest GetInstrumentRequest(Link& link, TRecordEdition edition = TRecordEdition::Current)
{
    TInstrumentRequest request;
    ForEachRequestField(request, instrument_records_detail::TGetter<Link>{link}, edition);
    return request;
}

// ---------------------------------------------------------------------------
// Plain byte blocks with the link's data-block rules
// ---------------------------------------------------------------------------

// Appends little-endian values to a byte vector.
class TRecordBytesWriter
{
public:
    void ClearTXBuffer() { FBytes.clear(); }
    void MBWriteByte(uint8_t value) { Append(value, 1); }
    void MBWriteWord(uint16_t value) { Append(value, 2); }
    void MBWriteInteger(int32_t value) { Append(static_cast<uint32_t>(value), 4); }
    void MBWriteSingle(float value);

    const std::vector<uint8_t>& Bytes() const { return FBytes; }

private:
    void Append(uint32_t value, int width);
    std::vector<uint8_t> FBytes;
};

// Reads little-endian values from a byte block. A value that would reach past
// the end reads as 0 and leaves the read position where it was.
class TRecordBytesReader
{
public:
    explicit TRecordBytesReader(std::span<const uint8_t> bytes) : FBytes(bytes) {}

    uint8_t MBReadByte() { return static_cast<uint8_t>(Take(1)); }
    uint16_t MBReadWord() { return static_cast<uint16_t>(Take(2)); }
    uint32_t MBReadCardinal() { return Take(4); }
    int32_t MBReadInteger() { return static_cast<int32_t>(Take(4)); }
    float MBReadSingle();

    std::size_t Position() const { return FPosition; } // 0-based

private:
    uint32_t Take(std::size_t width);
    std::span<const uint8_t> FBytes;
    std::size_t FPosition = 0;
};

// Byte codecs. The ...ToBytes functions give exactly RequestSize/AnswerSize
// bytes; the ...FromBytes functions read like GetInstrumentAnswer does (short
// input by the past-the-end rule, bytes beyond the record ignored).
std::vector<uint8_t> InstrumentRequestToBytes(const TInstrumentRequest& request,
                                              TRecordEdition edition = TRecordEdition::Current);
std::vector<uint8_t> InstrumentAnswerToBytes(const TInstrumentAnswer& answer,
                                             TRecordEdition edition = TRecordEdition::Current);
TInstrumentRequest InstrumentRequestFromBytes(std::span<const uint8_t> bytes,
                                              TRecordEdition edition = TRecordEdition::Current);
TInstrumentAnswer InstrumentAnswerFromBytes(std::span<const uint8_t> bytes,
                                            TRecordEdition edition = TRecordEdition::Current);
