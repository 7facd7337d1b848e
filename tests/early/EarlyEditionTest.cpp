// The earlier edition's facts as data: its records, no firmware check, its
// date, its one subtype, and its language table of 39 rows in the order its
// window applies them.
#include "EarlyEdition.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(EarlyEdition, ShorterRecordsEveryFirmwareItsDateAndItsOneSubtype)
{
    const TEdition& e = early::EarlyEdition();
    EXPECT_EQ(e.Records, TRecordEdition::Early);
    EXPECT_EQ(RequestSize(e.Records), 98u);
    EXPECT_EQ(AnswerSize(e.Records), 88u);
    EXPECT_FALSE(e.SupportedFirmware.has_value());
    EXPECT_EQ(std::tuple(e.Date.Year, e.Date.Month, e.Date.Day), std::tuple(2013, 10, 9));

    // The answers carry no subtype byte: "QM4870V" (no space) from the start,
    // with the analog output and the factory scale current 4 to 20 in and out.
    EXPECT_FALSE(e.Subtypes.AnswersCarrySubtype);
    ASSERT_EQ(e.Subtypes.Subtypes.size(), 1u);
    const TInstrumentSubtype& s = e.Subtypes.First();
    EXPECT_STREQ(s.Name, "QM4870V");
    EXPECT_TRUE(s.AnalogOutput);
    EXPECT_FALSE(s.ModbusOutput);
    EXPECT_STREQ(s.FactoryScale.InputLow, "4");
    EXPECT_STREQ(s.FactoryScale.InputHigh, "20");
    EXPECT_STREQ(s.FactoryScale.OutputLow, "4");
    EXPECT_STREQ(s.FactoryScale.OutputHigh, "20");

    EXPECT_EQ(e.Layout.Client, QSize(1058, 569));
    EXPECT_FALSE(e.Layout.ADC.Box.has_value()); // the readings stand in the system box
}

TEST(EarlyEdition, LanguageTableHas39RowsInTheOrderTheWindowAppliesThem)
{
    // Rows 1 to 18 of the current table, "Scale:", rows 19 to 37, the title.
    const std::vector<TTextId> order = {
        txErrorCode,     txFRAMError,         txADCError,      txUncalibratedInput, txUncalibratedOutput,
        txInputRangeError, txOutputRangeError, txCurrentADC,    txRaw,               txAverage,
        txVoltageADC,    txFirmware,          txLastCalibration, txTemperature,     txWorkingTime,
        txRestart,       txInstrument,        txSettings,      txScale,             txInputConnectors,
        txOutputConnectors, txInputRange,     txOutputRange,   txInputValue,        txOutputValue,
        txInput,         txOutput,            txInputSignal,   txOutputSignal,      txInitialValue,
        txEndValue,      txReadSettings,      txFactoryDefaults, txWriteSettings,   txHours,
        txMinutes,       txCurrent,           txVoltage,       txWindowTitle,
    };
    const auto rows = early::EarlyEdition().Language;
    ASSERT_EQ(rows.size(), 39u);
    std::vector<TTextId> ids;
    for (const TLanguageRow& r : rows)
        ids.push_back(r.Id);
    EXPECT_EQ(ids, order);

    const struct {
        TTextId id;
        const char* english;
        const char* hungarian;
    } texts[] = {
        {txScale, "Scale:", "Skála:"},
        {txWindowTitle, "Configuration software for QM4870V", "QM4870V beállító program"},
        {txInstrument, "Instrument: ", "Készülék: "},
        {txHours, " hours  ", " óra  "},
        {txMinutes, " minutes.", " perc."},
        {txReadSettings, "Read settings from istrument", "Beállítások kiolvasása a készülékből"},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.english);
        const TLanguageRow* row = FindLanguageRow(rows, t.id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Text(TLanguageColumn::English), QString::fromUtf8(t.english));
        EXPECT_EQ(row->Text(TLanguageColumn::Hungarian), QString::fromUtf8(t.hungarian));
    }
}

} // namespace
