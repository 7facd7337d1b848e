// What tells the two editions of the configurator apart, as data. Each
// program holds one TEdition; the window and its parts read it and never ask
// which edition they serve.
#pragma once

#include "BarDesign.h"
#include "CalibrationList.h"
#include "InputCalibrationSteps.h"
#include "InstrumentRecords.h"
#include "Language.h"
#include "WindowLayout.h"

#include <cstdint>
#include <optional>
#include <span>

// The instrument firmware an edition works with: dates as YYYYMMDD numbers,
// both ends included.
struct TFirmwareRange {
    uint32_t First;
    uint32_t Last;

    constexpr bool Contains(uint32_t version) const { return version >= First && version <= Last; }
};

struct TEditionDate {
    int Year;
    int Month;
    int Day;
};

// The texts the factory-defaults button writes into the four scale edits.
struct TScaleTexts {
    const char* InputLow;
    const char* InputHigh;
    const char* OutputLow;
    const char* OutputHigh;
};

// An instrument subtype: its name in the instrument line, the output it has
// and its factory scale.
struct TInstrumentSubtype {
    int Code;          // the answer's subtype byte
    const char* Name;
    bool AnalogOutput; // the analog output's display and settings boxes
    bool ModbusOutput; // the MODBUS output's settings box
    TScaleTexts FactoryScale;
};

// The subtypes an edition knows. The first is the one the instrument line
// names before any instrument has reported its subtype; a subtype byte
// without a row names no subtype. Where the answers carry no subtype byte,
// the first subtype is the instrument's from the start and stays so: its
// factory scale applies before any answer, and no answer changes the view.
struct TSubtypeRule {
    std::span<const TInstrumentSubtype> Subtypes;
    bool AnswersCarrySubtype = true;

    const TInstrumentSubtype* Find(int code) const;
    const TInstrumentSubtype& First() const { return Subtypes.front(); }
};

struct TEdition {
    // The records exchanged with the instrument.
    TRecordEdition Records;
    // Firmware outside the range ends the program; none: every firmware is
    // accepted.
    std::optional<TFirmwareRange> SupportedFirmware;
    // The edition's date in the window title.
    TEditionDate Date;
    // The window's texts, in the order the window applies them.
    std::span<const TLanguageRow> Language;
    TSubtypeRule Subtypes;
    TWindowLayout Layout;
    // The edition's version of the bar graph control.
    TBarMaker MakeBar;
    // The input calibration wizard's steps.
    TInputCalibrationDesign InputCalibration;
    // What a calibration wizard's Back leaves selected in its list.
    TListAfterDelete CalibrationListAfterDelete;
};
