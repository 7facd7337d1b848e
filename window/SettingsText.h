// Number texts of the settings editor.
#pragma once

#include <QString>
#include <optional>

// Strict text-to-number conversion with the current decimal separator:
// optional blanks around, an optional sign, digits with at most one decimal
// separator, an optional exponent. No "inf", "nan", hex or other characters.
// Only finite doubles come out: a text beyond their range is not a number.
std::optional<double> TextToNumber(const QString& text);

// The same for a value that goes out as a single as it is: a value that
// would round to infinity as a single is not a number either, so only
// finite singles come out.
std::optional<double> TextToSingle(const QString& text);

// The plain decimal text of a value: shortest form with up to 15 significant
// digits, the current decimal separator.
QString GeneralNumberText(double value);

// Number pattern of an input scale value, chosen by its magnitude.
QString InputEditPattern(double value);
// Number pattern of an output scale value.
QString OutputEditPattern();

// The value with its magnitude limited to limit, its sign kept.
double ClampMagnitude(double value, double limit);
