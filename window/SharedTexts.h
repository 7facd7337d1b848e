// The window's texts that both editions have, each with its id, for the
// editions' language tables (an edition's table lists them in the order its
// window applies them, beside its own texts).
#pragma once

#include "Language.h"

namespace texts {

inline constexpr TLanguageRow ErrorCode{txErrorCode, u"Error code", u"Hibakód"};
inline constexpr TLanguageRow FRAMError{txFRAMError, u"FRAM error", u"FRAM hiba"};
inline constexpr TLanguageRow ADCError{txADCError, u"ADC error", u"ADC hiba"};
inline constexpr TLanguageRow UncalibratedInput{txUncalibratedInput, u"Uncalibrated input", u"Kalibrálatlan bemenet"};
inline constexpr TLanguageRow UncalibratedOutput{txUncalibratedOutput, u"Uncalibrated output", u"Kalibrálatlan kimenet"};
inline constexpr TLanguageRow InputRangeError{txInputRangeError, u"Input range error", u"Bemeneti tartomány hiba"};
inline constexpr TLanguageRow OutputRangeError{txOutputRangeError, u"Output range error", u"Kimeneti tartomány hiba"};
inline constexpr TLanguageRow CurrentADC{txCurrentADC, u"Current measuring ADC:", u"Áramot mérő ADC:"};
inline constexpr TLanguageRow Raw{txRaw, u"Raw:", u"Nyers:"};
inline constexpr TLanguageRow Average{txAverage, u"Average:", u"Átlagolt:"};
inline constexpr TLanguageRow VoltageADC{txVoltageADC, u"Voltage measuring ADC:", u"Feszültséget mérő ADC:"};
inline constexpr TLanguageRow Firmware{txFirmware, u"Firmware:", u"Förmver:"};
inline constexpr TLanguageRow LastCalibration{txLastCalibration, u"Last calibration:", u"Utolsó kalibrálás:"};
inline constexpr TLanguageRow Temperature{txTemperature, u"Temperature", u"Hőmérséklet"};
inline constexpr TLanguageRow WorkingTime{txWorkingTime, u"Working time:", u"Üzemóra:"};
inline constexpr TLanguageRow Restart{txRestart, u"Restart", u"Újraindítás"};
inline constexpr TLanguageRow Instrument{txInstrument, u"Instrument: ", u"Készülék: "};
inline constexpr TLanguageRow Settings{txSettings, u"Settings", u"Beállítások"};
inline constexpr TLanguageRow InputConnectors{txInputConnectors, u"Input connectors:", u"Bemeneti csatlakozók:"};
inline constexpr TLanguageRow OutputConnectors{txOutputConnectors, u"Output connectors:", u"Kimeneti csatlakozók:"};
inline constexpr TLanguageRow InputRange{txInputRange, u"Input range", u"Bemenet méréstartománya"};
inline constexpr TLanguageRow OutputRange{txOutputRange, u"Output range", u"Kimenet méréstartománya"};
inline constexpr TLanguageRow InputValue{txInputValue, u"Input value", u"Bemenő érték"};
inline constexpr TLanguageRow OutputValue{txOutputValue, u"Output value", u"Kimenő érték"};
inline constexpr TLanguageRow Input{txInput, u"Input", u"Bemenet"};
inline constexpr TLanguageRow Output{txOutput, u"Output", u"Kimenet"};
inline constexpr TLanguageRow InputSignal{txInputSignal, u"Input signal", u"Bemenő jel"};
inline constexpr TLanguageRow OutputSignal{txOutputSignal, u"Output signal", u"Kimenő jel"};
inline constexpr TLanguageRow InitialValue{txInitialValue, u"Initial value:", u"Kezdőérték:"};
inline constexpr TLanguageRow EndValue{txEndValue, u"End value:", u"Végérték:"};
inline constexpr TLanguageRow ReadSettings{txReadSettings, u"Read settings from istrument",
                                          u"Beállítások kiolvasása a készülékből"};
inline constexpr TLanguageRow FactoryDefaults{txFactoryDefaults, u"View the factory defaults",
                                             u"Gyári alapértékek megjelenítése"};
inline constexpr TLanguageRow WriteSettings{txWriteSettings, u"Write settings to instrument",
                                           u"Beállítások készülékbe írása"};
inline constexpr TLanguageRow Hours{txHours, u" hours  ", u" óra  "};
inline constexpr TLanguageRow Minutes{txMinutes, u" minutes.", u" perc."};
inline constexpr TLanguageRow Current{txCurrent, u"Current", u"Áram"};
inline constexpr TLanguageRow Voltage{txVoltage, u"Voltage", u"Feszültség"};

} // namespace texts
