// Number patterns for displays.
//
//   "0"  a digit place that always prints a digit
//   "#"  a digit place that prints only a significant digit
//   "."  the decimal separator (the locale's, see DecimalSeparator())
//   anything else is copied where it stands
//
// A minus sign comes first; integer digits beyond the pattern's places all
// print at its first digit place; decimals that fall on an exact half round
// away from zero; a result that prints as zero carries no minus sign.
// NaN prints "NAN", infinities "INF" and "-INF". An empty pattern prints the
// value in general form with up to 15 significant digits.
#pragma once

#include <QChar>
#include <QString>

QString FormatFloat(const QString& pattern, double value);

// The decimal separator used by FormatFloat and by text-to-number
// conversions. Starts as the system locale's; tests may override it.
QChar DecimalSeparator();
void SetDecimalSeparator(QChar separator);
