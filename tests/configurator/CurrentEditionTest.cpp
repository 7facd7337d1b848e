// The current edition's facts: its language table and its subtypes.
#include "CurrentEdition.h"
#include "InstrumentCodes.h"
#include "MBarGraph.h"

#include <QWidget>

#include <QString>
#include <gtest/gtest.h>
#include <string>
#include <tuple>

namespace {

// Compares the language table row by row with a literal copy in both languages, then checks how
// TLanguageTexts loads part of the table. Ids outside the loaded rows read back as empty text, and
// so does kTextIdCount, which no row carries.
TEST(CurrentEdition, LanguageTableHoldsTheRowsInOrder)
{
    const std::span<const TLanguageRow> rows = CurrentEdition().Language;
    // Every text once, in the order the window applies them, in both
    // languages, character for character.
    const struct {
        TTextId id;
        const char16_t* english;
        const char16_t* hungarian;
    } expected[] = {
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
        {txWindowTitle, u"Configuration software for QM4870 V", u"QM4870 V beállító program"},
        {txFirmwareRefused, u"This software is not compatible with the instrument.",
         u"Ez a szoftver és a készülék nem kompatibilis egymással."},
        {txInputs, u"Inputs", u"Bemenetek"},
        {txOutputs, u"Outputs", u"Kimenetek"},
        {txProtocol, u"Protocol", u"Protokoll"},
        {txParityBit, u"Parity bit", u"Paritás bit"},
        {txBaudRate, u"Baud rate:", u"Adatátviteli sebesség:"},
        {txAddress, u"Address:", u"Készülékcím:"},
        {txParityNone, u"None", u"Nincs (None)"},
        {txParityEven, u"Even", u"Páros (Even)"},
        {txParityOdd, u"Odd", u"Páratlan (Odd)"},
        {txModbusOutput, u"MODBUS output", u"MODBUS kimenet"},
    };
    // ASSERT rather than EXPECT, so the indexed loop below never reads past either array. A row
    // added or removed fails here before any text is compared.
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Rows are numbered from 1 in the failure output, so "row 3" means rows[2] and
        // expected[2], the txADCError entry.
        SCOPED_TRACE("row " + std::to_string(i + 1));
        EXPECT_EQ(rows[i].Id, expected[i].id);
        // Both sides go through toStdString, so a mismatch prints as two readable texts. Each
        // expected literal is first turned into a QString with fromUtf16, so accented characters
        // are compared as characters.
        EXPECT_EQ(rows[i].Text(TLanguageColumn::English).toStdString(),
                  QString::fromUtf16(expected[i].english).toStdString());
        EXPECT_EQ(rows[i].Text(TLanguageColumn::Hungarian).toStdString(),
                  QString::fromUtf16(expected[i].hungarian).toStdString());
    }
    // Texts without a row stay empty when a column is loaded.
    EXPECT_EQ(FindLanguageRow(rows, kTextIdCount), nullptr);
    // A freshly built TLanguageTexts holds no text, so every id reads empty before any Load.
    TLanguageTexts texts;
    EXPECT_TRUE(texts.Text(txErrorCode).isEmpty());
    // Only the first three rows are loaded (txErrorCode, txFRAMError, txADCError), in the
    // Hungarian column. The third is found, the fourth id (txUncalibratedInput) stays empty, and
    // kTextIdCount gives an empty string rather than a failure.
    texts.Load(rows.first(3), TLanguageColumn::Hungarian);
    EXPECT_EQ(texts.Text(txADCError), "ADC hiba");
    EXPECT_TRUE(texts.Text(txUncalibratedInput).isEmpty());
    EXPECT_TRUE(texts.Text(kTextIdCount).isEmpty());
}

// The rule holds exactly two subtypes. First() is the one named before any instrument answer. Find
// maps an instrument type code to its subtype and gives nullptr for -1 and 2, which match neither.
TEST(CurrentEdition, SubtypesNameTheirOutputsAndFactoryScales)
{
    const TSubtypeRule& rule = CurrentEdition().Subtypes;
    ASSERT_EQ(rule.Subtypes.size(), 2u);
    EXPECT_EQ(QString::fromLatin1(rule.First().Name), "QM4870 V"); // before any answer
    const TInstrumentSubtype* analog = rule.Find(kInstrumentTypeAnalog);
    const TInstrumentSubtype* modbus = rule.Find(kInstrumentTypeModbus);
    // Stops here so that the member reads below never go through a null pointer.
    ASSERT_TRUE(analog && modbus);
    EXPECT_EQ(QString::fromLatin1(analog->Name), "QM4870 V");
    EXPECT_EQ(QString::fromLatin1(modbus->Name), "QM4870 M");
    // Each subtype has exactly one kind of output: the analog one only the analog output, the
    // MODBUS one only the MODBUS output.
    EXPECT_EQ(std::tuple(analog->AnalogOutput, analog->ModbusOutput), std::tuple(true, false));
    EXPECT_EQ(std::tuple(modbus->AnalogOutput, modbus->ModbusOutput), std::tuple(false, true));
    // Packs the four Latin-1 scale texts into one tuple, so a mismatch shows all four at once.
    // Each element is a QString compared with a const char* literal.
    const auto texts = [](const TScaleTexts& t) {
        return std::tuple(QString::fromLatin1(t.InputLow), QString::fromLatin1(t.InputHigh),
                          QString::fromLatin1(t.OutputLow), QString::fromLatin1(t.OutputHigh));
    };
    EXPECT_EQ(texts(analog->FactoryScale), std::tuple("0", "22", "0", "22"));
    // The two subtypes share the output scale "0" to "22" and differ only in the input scale,
    // which is signed for the MODBUS subtype.
    EXPECT_EQ(texts(modbus->FactoryScale), std::tuple("-25", "25", "0", "22"));
    EXPECT_EQ(rule.Find(-1), nullptr);
    EXPECT_EQ(rule.Find(2), nullptr);
}

// The maker builds a TMBarGraph from a spec of name, geometry, a signed flag, a value and a
// colour. true gives modeSigned and false gives modeUnsigned. An empty colour leaves the control's
// default, and a given colour replaces it.
TEST(CurrentEdition, BarsAreTheCurrentVersionOfTheControl)
{
    QWidget parent;
    const TBarMaker make = CurrentEdition().MakeBar;
    // qobject_cast yields nullptr if the maker built some other widget type, and the ASSERT
    // reports that. Both bars are children of parent, so they are destroyed with it at the end of
    // the test.
    auto* bar = qobject_cast<TMBarGraph*>(make(&parent, {"MBarGraph_AD", QRect(8, 32, 249, 17), true, 0.0, {}}));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->objectName(), "MBarGraph_AD");
    EXPECT_EQ(bar->geometry(), QRect(8, 32, 249, 17));
    EXPECT_EQ(bar->MBGMode(), modeSigned);
    EXPECT_EQ(bar->MBGValue(), 0.0);
    EXPECT_EQ(bar->MBGPlusColorAt1(), TColor(0x0000FF)); // the control's default
    // The second spec is unsigned, starts at 0.5 and carries clYellow, which overrides the default
    // colour checked above.
    bar = qobject_cast<TMBarGraph*>(make(&parent, {"MBarGraph_PWM2", QRect(48, 364, 145, 17), false, 0.5, clYellow}));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->MBGMode(), modeUnsigned);
    EXPECT_EQ(bar->MBGValue(), 0.5);
    EXPECT_EQ(bar->MBGPlusColorAt1(), clYellow);
}

} // namespace
