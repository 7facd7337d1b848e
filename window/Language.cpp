/*
 * Reads a row's wording in either language, loads a table column into a window's texts, and finds
 * an id's first row.
 */
#include "Language.h"

#include <algorithm>

QString TLanguageRow::Text(TLanguageColumn column) const
{
    return QString::fromUtf16(column == TLanguageColumn::English ? English : Hungarian);
}

void TLanguageTexts::Load(std::span<const TLanguageRow> rows, TLanguageColumn column)
{
    // Out-of-range ids are skipped; a repeated id keeps its last row's text.
    for (const TLanguageRow& row : rows)
        if (row.Id < kTextIdCount)
            FTexts[row.Id] = row.Text(column);
}

const TLanguageRow* FindLanguageRow(std::span<const TLanguageRow> rows, TTextId id)
{
    const auto it = std::find_if(rows.begin(), rows.end(), [id](const TLanguageRow& r) { return r.Id == id; });
    return it == rows.end() ? nullptr : &*it;
}
