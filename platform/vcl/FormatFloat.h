// Number patterns for displays.
//
//   "0"  a digit place that always prints a digit
//   "#"  a digit place that prints only a significant digit
//   "."  the decimal separator (the locale's, see DecimalSeparator())
//   anything else is copied where it stands
//
// A minus sign comes first; integer digits beyond the pattern's places all
// print at its first digit place; a result that prints as zero carries no
// minus sign. NaN prints "NAN", infinities "INF" and "-INF".
//
// Rounding works on the number as the user would write it, the shortest
// decimal text that reads back as the value, and takes an exact half away
// from zero there: 1.15 in "0.0" gives 1.2 although the binary double lies
// just below 1.15. A single is taken as the single it is (0.35f gives 0.4),
// not as the longer double it widens to.
//
// An empty pattern prints the value in general form: a double with up to 15
// significant digits, a single as its shortest text.
#pragma once

#include <QChar>
#include <QString>
#include <concepts>

QString FormatFloat(const QString& pattern, double value);
QString FormatFloat(const QString& pattern, float value);
// Whole numbers print exactly as the double of the same value.
template <std::integral T>
QString FormatFloat(const QString& pattern, T value)
{
    return FormatFloat(pattern, double(value));
}

// The decimal separator used by FormatFloat and by text-to-number
// conversions. Starts as the system locale's; tests may override it.
QChar DecimalSeparator();
void SetDecimalSeparator(QChar separator);
