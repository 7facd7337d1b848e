// Codes, encodings and tables of the instrument records: command and
// acknowledge bits, status flags, force bytes, data sources, signal types,
// the measuring ranges, and the small conversions the window applies to
// answer fields. Texts are UTF-8.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

struct TInstrumentAnswer;

// ---------------------------------------------------------------------------
// Command bits of a request and acknowledge bits of an answer (same positions)
// ---------------------------------------------------------------------------

inline constexpr uint8_t cbStoreInputCalibration = 0x80;
inline constexpr uint8_t cbWriteOutputCalibration = 0x40;
inline constexpr uint8_t cbWriteSettings = 0x20;
inline constexpr uint8_t cbRestart = 0x10;
inline constexpr uint8_t cbEraseFRAM = 0x08;
inline constexpr uint8_t cbClearTemperatureMinMax = 0x02;
// 0x01 and 0x04 are never set and ignored in answers.

// ---------------------------------------------------------------------------
// Status flags of an answer (a set bit means the condition holds)
// ---------------------------------------------------------------------------

inline constexpr uint8_t sfUncalibratedInput = 0x80;
inline constexpr uint8_t sfFRAMError = 0x40;
inline constexpr uint8_t sfUncalibratedOutput = 0x20;
inline constexpr uint8_t sfOutputRangeError = 0x10;
inline constexpr uint8_t sfInputRangeError = 0x08;
inline constexpr uint8_t sfADCError = 0x04;
// 0x02 and 0x01 are ignored.

// ---------------------------------------------------------------------------
// Forces of the measuring chain and of the output
// ---------------------------------------------------------------------------

inline constexpr uint8_t kForceOff = 0x00;
inline constexpr uint8_t kForceActive = 0x80;        // bit 7 of GainForce, DividerForce, RangeForce
inline constexpr uint8_t kGainForceChannelCH1 = 0x40; // bit 6 of GainForce; clear: CH0

inline constexpr int kGainForceItems = 7;    // "Force Off", "Au = 1" .. "Au = 32"
inline constexpr int kChannelForceItems = 2; // "CH0", "CH1"
inline constexpr int kDividerForceItems = 4; // "Force Off", minimum, medium, maximum division
inline constexpr int kRangeForceItems = 8;   // "Force Off", then measuring ranges 0..6

// GainForce byte from the item indexes of the gain and channel radio groups.
// Gain item n (1..6) forces gain 2^(n-1): bit 7 plus bit n-1. The channel
// bit follows the channel item also while no gain is forced. An index that
// names no item (for example -1, nothing selected) counts as "Force Off" or
// "CH0".
constexpr uint8_t EncodeGainForce(int gainItemIndex, int channelItemIndex)
{
    uint8_t value = channelItemIndex == 1 ? kGainForceChannelCH1 : 0;
    if (gainItemIndex >= 1 && gainItemIndex < kGainForceItems)
        value |= static_cast<uint8_t>(kForceActive | (1u << (gainItemIndex - 1)));
    return value;
}

// DividerForce byte: 0 for "Force Off", else 0x80 + item index - 1
// (0x80 minimum, 0x81 medium, 0x82 maximum division).
constexpr uint8_t EncodeDividerForce(int itemIndex)
{
    if (itemIndex >= 1 && itemIndex < kDividerForceItems)
        return static_cast<uint8_t>(kForceActive + (itemIndex - 1));
    return kForceOff;
}

// RangeForce byte: 0 for "Force Off", else 0x80 + measuring range
// (item index - 1, 0..6).
constexpr uint8_t EncodeRangeForce(int itemIndex)
{
    if (itemIndex >= 1 && itemIndex < kRangeForceItems)
        return static_cast<uint8_t>(kForceActive + (itemIndex - 1));
    return kForceOff;
}

// DirectControl: the output check page drives the output directly.
inline constexpr uint8_t kDirectControlActive = 255;
inline constexpr uint8_t kDirectControlOff = 0;

// OutputCheckPercent from the track bar position (0..20 gives 0..100), kept
// in 8 bits.
constexpr uint8_t OutputCheckPercent(int trackBarPosition)
{
    return static_cast<uint8_t>(static_cast<uint32_t>(trackBarPosition) * 5u);
}

// The low 16 bits of a 32-bit holder (PWMForce, uOut4mA .. uOut10V).
constexpr uint16_t LowWord(int32_t value)
{
    return static_cast<uint16_t>(value);
}

// ---------------------------------------------------------------------------
// Signal types, instrument subtypes
// ---------------------------------------------------------------------------

inline constexpr uint8_t kSignalTypeCurrent = 100; // radio item 0 "Current"
inline constexpr uint8_t kSignalTypeVoltage = 101; // radio item 1 "Voltage"

// InputType/OutputType byte: the item index of the type radio group plus 100.
constexpr uint8_t SignalTypeCode(int itemIndex)
{
    return static_cast<uint8_t>(static_cast<uint32_t>(itemIndex) + kSignalTypeCurrent);
}

// The item index that a type byte names (may lie outside the radio items).
constexpr int SignalTypeItemIndex(uint8_t code)
{
    return static_cast<int>(code) - kSignalTypeCurrent;
}

inline constexpr uint8_t kInstrumentTypeAnalog = 0; // "QM4870 V"
inline constexpr uint8_t kInstrumentTypeModbus = 1; // "QM4870 M"

// ---------------------------------------------------------------------------
// Data sources (Ram1Source, Ram2Source)
// ---------------------------------------------------------------------------

// The text shown for a data-source code, the same in both languages;
// "????" for a code without a text.
const char* DataSourceText(uint8_t code);

// ---------------------------------------------------------------------------
// Measuring ranges
// ---------------------------------------------------------------------------

struct TMeasuringRange
{
    const char* Name;             // range text
    const char* DisplayFormat;    // number pattern of the input value
    const char* EditFormat;       // number pattern of a scale value of this magnitude
    const char* Unit;             // unit of the displayed input value
    double Scale;                 // InputValue (V or mA) times Scale is shown in Unit
    const char* InputTerminal;    // input terminal text
    const char* CalibrationValue; // signal applied for the end-value capture
};

inline constexpr int kMeasuringRangeCount = 7;

inline constexpr std::array<TMeasuringRange, kMeasuringRangeCount> MeasuringRanges{{
    {"-200 mV ... +200 mV", "##0.00", "##0.00000", "mV", 1000.0, "IN+: terminal 9 (Uin1)", "0,2 V"},
    {"-500 mV ... +500 mV", "##0.00", "##0.00000", "mV", 1000.0, "IN+: terminal 9 (Uin1)", "0,5 V"},
    {"-2.5 V ... +2.5 V", "0.0000", "0.0000", "V", 1.0, "IN+: terminal 9 (Uin1)", "2,5 V"},
    {"-10 V ... +10 V", "#0.000", "#0.000", "V", 1.0, "IN+: terminal 10 (Uin2)", "10 V"},
    {"-50 V ... +50 V", "#0.000", "#0.000", "V", 1.0, "IN+: terminal 10 (Uin2)", "50 V"},
    {"-125 V ... +125 V", "##0.00", "##0.00", "V", 1.0, "IN+: terminal 10 (Uin2)", "125 V"},
    {"-25 mA ... +25 mA", "#0.000", "#0.000", "mA", 1.0, "IN+: terminal 8 (Iin)", "20 mA"},
}};

constexpr bool IsMeasuringRange(int range)
{
    return range >= 0 && range < kMeasuringRangeCount;
}

// The row of a measuring range, or nullptr for a range byte without a row
// (the instrument may send any byte). Callers choose what to show then.
constexpr const TMeasuringRange* FindMeasuringRange(int range)
{
    return IsMeasuringRange(range) ? &MeasuringRanges[static_cast<std::size_t>(range)] : nullptr;
}

// ---------------------------------------------------------------------------
// Answer values
// ---------------------------------------------------------------------------

inline constexpr int32_t kADCFullScale = 8388607; // ADCRaw/ADCAvg full scale, both signs
inline constexpr uint16_t kPWMFullScale = 65535;

// The firmware date as the number YYYYMMDD (for example 20170320).
constexpr uint32_t FirmwareVersionNumber(uint16_t year, uint8_t month, uint8_t day)
{
    return static_cast<uint32_t>(year) * 10000u + static_cast<uint32_t>(month) * 100u + day;
}
uint32_t FirmwareVersionNumber(const TInstrumentAnswer& answer);

struct TWorkingTime
{
    uint32_t Hours;
    uint32_t Minutes; // 0..59
};

constexpr TWorkingTime SplitWorkingMinutes(uint32_t workingMinutes)
{
    return {workingMinutes / 60u, workingMinutes % 60u};
}

// A calibration date is present while its year is not 0.
bool HasCalibrationDate(const TInstrumentAnswer& answer);

// Temperatures at or below this (and NaN) mean "no reading".
inline constexpr double kNoTemperatureReading = -200.0;

constexpr bool HasTemperatureReading(double temperature)
{
    return temperature > kNoTemperatureReading;
}
