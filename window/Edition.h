// What tells the two editions of the configurator apart, as data. Each
// program holds one TEdition; the window and its parts read it and never ask
// which edition they serve.
#pragma once

#include "Language.h"

#include <span>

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
// without a row names no subtype.
struct TSubtypeRule {
    std::span<const TInstrumentSubtype> Subtypes;

    const TInstrumentSubtype* Find(int code) const;
    const TInstrumentSubtype& First() const { return Subtypes.front(); }
};

struct TEdition {
    // The window's texts, in the order the window applies them.
    std::span<const TLanguageRow> Language;
    TSubtypeRule Subtypes;
};
