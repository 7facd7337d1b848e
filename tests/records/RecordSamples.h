// Sample records shared by the record tests.
#pragma once

#include "InstrumentCodes.h"
#include "InstrumentRecords.h"

#include <cstdint>
#include <type_traits>
#include <vector>

namespace record_samples {

using Bytes = std::vector<uint8_t>;

// The request the window sends first: settings page, no command, no capture,
// controls at their design values, clock fixed at 2017-03-20.
inline TInstrumentRequest FirstRequest()
{
    TInstrumentRequest r;
    r.PWMForce = LowWord(0);
    r.CommandBits = 0;
    r.uOut4mA = LowWord(0);
    r.uOut20mA = LowWord(65535);
    r.uOut2V = LowWord(0);
    r.uOut10V = LowWord(65535);
    r.PCYear = 2017;
    r.PCMonth = 3;
    r.PCDay = 20;
    r.DirectControl = kDirectControlOff;
    r.OutputCheckPercent = OutputCheckPercent(0);
    r.GainForce = EncodeGainForce(0, 0);
    r.DividerForce = EncodeDividerForce(0);
    r.InputType = SignalTypeCode(0);
    r.OutputType = SignalTypeCode(0);
    r.InputInitial = ToSingle(4.0);
    r.InputEnd = ToSingle(20.0);
    r.OutputInitial = ToSingle(4.0);
    r.OutputEnd = ToSingle(20.0);
    r.OutputError = ToSingle(0.0);
    r.RangeForce = EncodeRangeForce(0);
    r.ModbusProtocol = 0;
    r.ModbusParity = 1;
    r.ModbusBaud = 2;
    r.ModbusAddress = 0;
    return r;
}

inline const Bytes kFirstRequestBytes = {
    0x00, 0x00,                                     // 0 PWMForce
    0x00,                                           // 2 CommandBits
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // 3 Low1 High1 Low2 High2
    0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, // 19 uOut4mA uOut20mA uOut2V uOut10V
    0xE1, 0x07, 0x03, 0x14,                         // 27 PCYear 2017, PCMonth, PCDay
    0x00, 0x00, 0x00, 0x00,                         // 31 DirectControl .. DividerForce
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // 35 Low3 .. High4
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // 51 Low5 .. High6
    0, 0, 0, 0, 0, 0, 0, 0,                         // 67 Low7 High7
    0x64, 0x64,                                     // 75 InputType, OutputType
    0x00, 0x00, 0x80, 0x40,                         // 77 InputInitial 4.0
    0x00, 0x00, 0xA0, 0x41,                         // 81 InputEnd 20.0
    0x00, 0x00, 0x80, 0x40,                         // 85 OutputInitial 4.0
    0x00, 0x00, 0xA0, 0x41,                         // 89 OutputEnd 20.0
    0x00, 0x00, 0x00, 0x00,                         // 93 OutputError 0.0
    0x00,                                           // 97 RangeForce
    0x00, 0x01, 0x02, 0x00,                         // 98 MODBUS protocol, parity, baud, address
};

// An integer field's value for `seed`, its bytes unlike one another (32-bit
// values with the top bit set).
template <typename T>
T DistinctInteger(uint32_t seed)
{
    if constexpr (sizeof(T) == 1)
        return static_cast<T>(seed);
    else if constexpr (sizeof(T) == 2)
        return static_cast<T>(seed * 0x0101u + 0x0100u);
    else
        return static_cast<T>(0x80000000u | (seed * 0x01010101u + 0x00030201u));
}

// Every field distinct, so that a swapped, shifted or byte-reversed field shows.
inline TInstrumentRequest DistinctRequest()
{
    TInstrumentRequest r;
    uint32_t seed = 0x10;
    ForEachRequestField(r, [&](const char*, std::size_t, auto& field) {
        using T = std::remove_reference_t<decltype(field)>;
        if constexpr (std::is_same_v<T, float>)
            field = static_cast<float>(seed) + 0.25f;
        else
            field = DistinctInteger<T>(seed);
        seed += 3;
    });
    return r;
}

inline TInstrumentAnswer DistinctAnswer()
{
    TInstrumentAnswer a;
    uint32_t seed = 0x21;
    ForEachAnswerField(a, [&](const char*, std::size_t, auto& field) {
        using T = std::remove_reference_t<decltype(field)>;
        if constexpr (std::is_same_v<T, float>)
            field = -static_cast<float>(seed) - 0.5f;
        else
            field = DistinctInteger<T>(seed);
        seed += 5;
    });
    return a;
}

} // namespace record_samples
