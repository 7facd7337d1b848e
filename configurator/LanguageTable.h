#pragma once
// The window's translated texts: one row per text, an English and a
// Hungarian column. Row numbers start at 1 as in the table below.
#include <QString>

constexpr int LanguageRowCount = 49;

enum class TLanguageColumn { English, Hungarian };

// Text of row (1..49) in the given column.
QString LanguageText(int row, TLanguageColumn column);

// Keys that select a column, always lower case.
inline const QString LanguageKeyEnglish = QStringLiteral("english");
inline const QString LanguageKeyHungarian = QStringLiteral("magyar");
