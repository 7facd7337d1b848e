// The window's texts that both editions have, in two runs that both
// editions' tables hold in this order; an edition's table joins them with its
// own texts (JoinRows) in the order its window applies them.
#pragma once

#include "Language.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace texts {

// The system box with the ADC readings, the instrument line, the Settings
// page's name.
inline constexpr std::array<TLanguageRow, 18> UpToSettings = {{
    {txErrorCode, u"Error code", u"Hibakód"},
    {txFRAMError, u"FRAM error", u"FRAM hiba"},
    {txADCError, u"ADC error", u"ADC hiba"},
    {txUncalibratedInput, u"Uncalibrated input", u"Kalibrálatlan bemenet"},
    {txUncalibratedOutput, u"Uncalibrated output", u"Kalibrálatlan kimenet"},
    {txInputRangeError, u"Input range error", u"Bemeneti tartomány hiba"},
    {txOutputRangeError, u"Output range error", u"Kimeneti tartomány hiba"},
    {txCurrentADC, u"Current measuring ADC:", u"Áramot mérő ADC:"},
    {txRaw, u"Raw:", u"Nyers:"},
    {txAverage, u"Average:", u"Átlagolt:"},
    {txVoltageADC, u"Voltage measuring ADC:", u"Feszültséget mérő ADC:"},
    {txFirmware, u"Firmware:", u"Förmver:"},
    {txLastCalibration, u"Last calibration:", u"Utolsó kalibrálás:"},
    {txTemperature, u"Temperature", u"Hőmérséklet"},
    {txWorkingTime, u"Working time:", u"Üzemóra:"},
    {txRestart, u"Restart", u"Újraindítás"},
    {txInstrument, u"Instrument: ", u"Készülék: "},
    {txSettings, u"Settings", u"Beállítások"},
}};

// The Settings page's displays and editor, the working time's words, the
// items of the signal type groups.
inline constexpr std::array<TLanguageRow, 19> SettingsPage = {{
    {txInputConnectors, u"Input connectors:", u"Bemeneti csatlakozók:"},
    {txOutputConnectors, u"Output connectors:", u"Kimeneti csatlakozók:"},
    {txInputRange, u"Input range", u"Bemenet méréstartománya"},
    {txOutputRange, u"Output range", u"Kimenet méréstartománya"},
    {txInputValue, u"Input value", u"Bemenő érték"},
    {txOutputValue, u"Output value", u"Kimenő érték"},
    {txInput, u"Input", u"Bemenet"},
    {txOutput, u"Output", u"Kimenet"},
    {txInputSignal, u"Input signal", u"Bemenő jel"},
    {txOutputSignal, u"Output signal", u"Kimenő jel"},
    {txInitialValue, u"Initial value:", u"Kezdőérték:"},
    {txEndValue, u"End value:", u"Végérték:"},
    {txReadSettings, u"Read settings from istrument", u"Beállítások kiolvasása a készülékből"},
    {txFactoryDefaults, u"View the factory defaults", u"Gyári alapértékek megjelenítése"},
    {txWriteSettings, u"Write settings to instrument", u"Beállítások készülékbe írása"},
    {txHours, u" hours  ", u" óra  "},
    {txMinutes, u" minutes.", u" perc."},
    {txCurrent, u"Current", u"Áram"},
    {txVoltage, u"Voltage", u"Feszültség"},
}};

} // namespace texts

// The rows of the parts, one after the other.
template <std::size_t... N>
constexpr std::array<TLanguageRow, (N + ...)> JoinRows(const std::array<TLanguageRow, N>&... parts)
{
    std::array<TLanguageRow, (N + ...)> rows{};
    std::size_t i = 0;
    ((std::copy(parts.begin(), parts.end(), rows.begin() + i), i += N), ...);
    return rows;
}
