// The current edition's facts: its language table and its subtypes.
#include "CurrentEdition.h"
#include "InstrumentCodes.h"
#include "MBarGraph.h"

#include <QWidget>

#include <QString>
#include <gtest/gtest.h>
#include <tuple>

namespace {

TEST(CurrentEdition, LanguageTableHoldsTheRowsInOrder)
{
    const std::span<const TLanguageRow> rows = CurrentEdition().Language;
    // Every text once, in the order the window applies them.
    const TTextId order[] = {
        txErrorCode, txFRAMError, txADCError, txUncalibratedInput, txUncalibratedOutput,
        txInputRangeError, txOutputRangeError, txCurrentADC, txRaw, txAverage,
        txVoltageADC, txFirmware, txLastCalibration, txTemperature, txWorkingTime,
        txRestart, txInstrument, txSettings, txInputConnectors, txOutputConnectors,
        txInputRange, txOutputRange, txInputValue, txOutputValue, txInput,
        txOutput, txInputSignal, txOutputSignal, txInitialValue, txEndValue,
        txReadSettings, txFactoryDefaults, txWriteSettings, txHours, txMinutes,
        txCurrent, txVoltage, txWindowTitle, txFirmwareRefused, txInputs,
        txOutputs, txProtocol, txParityBit, txBaudRate, txAddress,
        txParityNone, txParityEven, txParityOdd, txModbusOutput};
    ASSERT_EQ(rows.size(), std::size(order));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].Id, order[i]) << "row " << i + 1;
        EXPECT_FALSE(rows[i].Text(TLanguageColumn::English).isEmpty()) << "row " << i + 1;
        EXPECT_FALSE(rows[i].Text(TLanguageColumn::Hungarian).isEmpty()) << "row " << i + 1;
    }
    EXPECT_EQ(rows[0].Text(TLanguageColumn::English), "Error code");
    EXPECT_EQ(rows[30].Text(TLanguageColumn::English), "Read settings from istrument");
    EXPECT_EQ(rows[33].Text(TLanguageColumn::Hungarian), QString::fromUtf8(" óra  "));
    EXPECT_EQ(rows[37].Text(TLanguageColumn::Hungarian), QString::fromUtf8("QM4870 V beállító program"));
    EXPECT_EQ(rows[48].Text(TLanguageColumn::Hungarian), "MODBUS kimenet");
    // Texts without a row stay empty when a column is loaded.
    EXPECT_EQ(FindLanguageRow(rows, kTextIdCount), nullptr);
    TLanguageTexts texts;
    EXPECT_TRUE(texts.Text(txErrorCode).isEmpty());
    texts.Load(rows.first(3), TLanguageColumn::Hungarian);
    EXPECT_EQ(texts.Text(txADCError), "ADC hiba");
    EXPECT_TRUE(texts.Text(txUncalibratedInput).isEmpty());
    EXPECT_TRUE(texts.Text(kTextIdCount).isEmpty());
}

TEST(CurrentEdition, SubtypesNameTheirOutputsAndFactoryScales)
{
    const TSubtypeRule& rule = CurrentEdition().Subtypes;
    ASSERT_EQ(rule.Subtypes.size(), 2u);
    EXPECT_EQ(QString::fromLatin1(rule.First().Name), "QM4870 V"); // before any answer
    const TInstrumentSubtype* analog = rule.Find(kInstrumentTypeAnalog);
    const TInstrumentSubtype* modbus = rule.Find(kInstrumentTypeModbus);
    ASSERT_TRUE(analog && modbus);
    EXPECT_EQ(QString::fromLatin1(analog->Name), "QM4870 V");
    EXPECT_EQ(QString::fromLatin1(modbus->Name), "QM4870 M");
    EXPECT_EQ(std::tuple(analog->AnalogOutput, analog->ModbusOutput), std::tuple(true, false));
    EXPECT_EQ(std::tuple(modbus->AnalogOutput, modbus->ModbusOutput), std::tuple(false, true));
    const auto texts = [](const TScaleTexts& t) {
        return std::tuple(QString::fromLatin1(t.InputLow), QString::fromLatin1(t.InputHigh),
                          QString::fromLatin1(t.OutputLow), QString::fromLatin1(t.OutputHigh));
    };
    EXPECT_EQ(texts(analog->FactoryScale), std::tuple("0", "22", "0", "22"));
    EXPECT_EQ(texts(modbus->FactoryScale), std::tuple("-25", "25", "0", "22"));
    EXPECT_EQ(rule.Find(-1), nullptr);
    EXPECT_EQ(rule.Find(2), nullptr);
}

TEST(CurrentEdition, BarsAreTheCurrentVersionOfTheControl)
{
    QWidget parent;
    const TBarMaker make = CurrentEdition().MakeBar;
    auto* bar = qobject_cast<TMBarGraph*>(make(&parent, {"MBarGraph_AD", QRect(8, 32, 249, 17), true, 0.0, {}}));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->objectName(), "MBarGraph_AD");
    EXPECT_EQ(bar->geometry(), QRect(8, 32, 249, 17));
    EXPECT_EQ(bar->MBGMode(), modeSigned);
    EXPECT_EQ(bar->MBGValue(), 0.0);
    EXPECT_EQ(bar->MBGPlusColorAt1(), TColor(0x0000FF)); // the control's default
    bar = qobject_cast<TMBarGraph*>(make(&parent, {"MBarGraph_PWM2", QRect(48, 364, 145, 17), false, 0.5, clYellow}));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->MBGMode(), modeUnsigned);
    EXPECT_EQ(bar->MBGValue(), 0.5);
    EXPECT_EQ(bar->MBGPlusColorAt1(), clYellow);
}

} // namespace
