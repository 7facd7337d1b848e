// The window's translated texts. Each text has an id that names what it is
// and so where it goes; an edition's language table lists the ids it has, in
// the order the window applies them, each with its English and Hungarian
// wording.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

enum TTextId : uint8_t {
    txErrorCode,          // caption of the error-code box
    txFRAMError,          // the status flag labels
    txADCError,
    txUncalibratedInput,
    txUncalibratedOutput,
    txInputRangeError,
    txOutputRangeError,
    txCurrentADC,         // the ADC readings
    txRaw,
    txAverage,
    txVoltageADC,
    txFirmware,           // captions of the system box
    txLastCalibration,
    txTemperature,
    txWorkingTime,
    txRestart,
    txInstrument,         // start of the instrument line
    txSettings,           // the Settings page and its settings box
    txScale,              // caption of the Settings page's scale bar
    txInputConnectors,    // the Settings page's displays
    txOutputConnectors,
    txInputRange,
    txOutputRange,
    txInputValue,
    txOutputValue,
    txInput,              // the settings editor
    txOutput,
    txInputSignal,
    txOutputSignal,
    txInitialValue,
    txEndValue,
    txReadSettings,
    txFactoryDefaults,
    txWriteSettings,
    txHours,              // the working time after the hours and the minutes
    txMinutes,
    txCurrent,            // the items of the signal type groups
    txVoltage,
    txWindowTitle,        // first part of the window title
    txFirmwareRefused,    // caption of the firmware-mismatch dialog
    txInputs,             // the Settings page's display boxes
    txOutputs,
    txProtocol,           // the MODBUS output box
    txParityBit,
    txBaudRate,
    txAddress,
    txParityNone,
    txParityEven,
    txParityOdd,
    txModbusOutput,
    kTextIdCount
};

enum class TLanguageColumn { English, Hungarian };

// Keys that select a column, always lower case.
inline const QString LanguageKeyEnglish = QStringLiteral("english");
inline const QString LanguageKeyHungarian = QStringLiteral("magyar");

struct TLanguageRow {
    TTextId Id;
    const char16_t* English;
    const char16_t* Hungarian;

    QString Text(TLanguageColumn column) const;
};

// The texts a window holds: one per id, empty until a column is loaded.
class TLanguageTexts {
public:
    QString Text(TTextId id) const { return id < kTextIdCount ? FTexts[id] : QString(); }
    // Every row's text in the column; ids without a row keep theirs.
    void Load(std::span<const TLanguageRow> rows, TLanguageColumn column);

private:
    std::array<QString, kTextIdCount> FTexts;
};

// The row of an id in a table, if it has one.
const TLanguageRow* FindLanguageRow(std::span<const TLanguageRow> rows, TTextId id);
