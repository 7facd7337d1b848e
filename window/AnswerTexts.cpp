/*
 * Turns answer fields into the texts the window shows: a zero-padded date, a plain decimal, and
 * the input and output values. The input value is scaled and formatted through the row that
 * FindMeasuringRange returns. The output value is placed linearly between the stored initial and
 * end of the output scale.
 */
#include "AnswerTexts.h"

#include "FormatFloat.h"
#include "InstrumentCodes.h"
#include "InstrumentRecords.h"

QString DateText(uint32_t year, uint32_t month, uint32_t day)
{
    return FormatFloat(QStringLiteral("0000"), year) + u'-' + FormatFloat(QStringLiteral("00"), month) + u'-' +
           FormatFloat(QStringLiteral("00"), day);
}

QString DecimalText(uint64_t value)
{
    return QString::number(value);
}

QString InputValueText(const TInstrumentAnswer& a)
{
    // The flag is checked before the range lookup, so an uncalibrated input reads "Uncalibrated!"
    // even when its range byte has no row.
    if (a.StatusFlags & sfUncalibratedInput)
        return QStringLiteral("Uncalibrated!");
    // The raw value times the range's Scale is formatted with the range's own pattern, then its
    // unit follows after a space.
    if (const TMeasuringRange* r = FindMeasuringRange(a.InputRange))
        return FormatFloat(QString::fromUtf8(r->DisplayFormat), double(a.InputValue) * r->Scale) + u' ' +
               QString::fromUtf8(r->Unit);
    // A range byte without a row: no value with a unit we could trust.
    return QStringLiteral("????");
}

QString OutputValueText(const TInstrumentAnswer& a)
{
    QString unit;
    if (a.OutputType == kSignalTypeCurrent)
        unit = QStringLiteral("mA");
    else if (a.OutputType == kSignalTypeVoltage)
        unit = QStringLiteral("V");
    if (a.StatusFlags & sfUncalibratedOutput)
        return QStringLiteral("Uncalibrated!");
    // Linear interpolation: with initial 4, end 20 and fraction 0.25, the result is 4 + 16 × 0.25,
    // which reads "8.000 mA".
    const double low = a.OutputInitial;
    const double high = a.OutputEnd;
    return FormatFloat(QStringLiteral("0.000"), low + (high - low) * double(a.OutputFraction)) + u' ' + unit;
}
