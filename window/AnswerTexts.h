// Texts the window makes of answer fields, where more than one part shows
// the same text.
#pragma once

#include <QString>
#include <cstdint>

// "2016-05-09": the year in four digits, month and day in two.
QString DateText(uint32_t year, uint32_t month, uint32_t day);

// The plain decimal text of an integer field.
QString DecimalText(uint64_t value);
