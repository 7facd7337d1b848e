// ASCII-only case folding: only the letters a..z / A..Z change, so that no
// other character (the Kelvin sign, dotted capitals, ...) folds onto them.
#pragma once

#include <QString>

QString AsciiUpper(const QString& s);
QString AsciiLower(const QString& s);
bool AsciiSameText(const QString& a, const QString& b);
