// Texts the window makes of answer fields, where more than one part shows
// the same text.
#pragma once

#include <QString>
#include <cstdint>

// "2016-05-09": the year in four digits, month and day in two.
QString DateText(uint32_t year, uint32_t month, uint32_t day);

// The plain decimal text of an integer field.
QString DecimalText(uint64_t value);

struct TInstrumentAnswer;

// The input value of an answer as the window shows it: "Uncalibrated!"
// while the instrument reports an uncalibrated input, else the value in its
// measuring range's pattern and unit, "????" for a range byte without a
// row. Formatting cannot fail: a value that is not a number or is infinite
// reads "NAN" or "INF".
QString InputValueText(const TInstrumentAnswer& answer);

// The output value of an answer: "Uncalibrated!" while the output is
// uncalibrated, else the point of the fraction on the stored output scale
// with three decimals and the output type's unit ("mA", "V", or none for
// another type byte).
QString OutputValueText(const TInstrumentAnswer& answer);
