// Language texts: one column of the edition's language table is loaded, then
// every row is applied, in the table's order, to the place its id names.
#include "WindowHost.h"

#include "AsciiText.h"
#include "SpeedButton.h"
#include "WindowPart.h"

QString TWindowHost::Text(TTextId id) const
{
    return FTexts.Text(id);
}

void TWindowHost::SetLanguage(const QString& name)
{
    GsSelectedLanguage = AsciiLower(name);
    if (GsSelectedLanguage == LanguageKeyEnglish) {
        SpeedButton_Angol->SetDown(true);
        FTexts.Load(FEdition.Language, TLanguageColumn::English);
    }
    if (GsSelectedLanguage == LanguageKeyHungarian) {
        SpeedButton_Magyar->SetDown(true);
        FTexts.Load(FEdition.Language, TLanguageColumn::Hungarian);
    }
    for (const TLanguageRow& row : FEdition.Language)
        ApplyText(row.Id);
}

void TWindowHost::ApplyText(TTextId id)
{
    for (TWindowPart* part : FParts)
        part->ApplyText(id, FTexts);
    switch (id) {
    case txInstrument: ApplyAccessLevel(); break;
    case txWindowTitle: UpdateWindowTitle(); break;
    default: break; // the parts' texts, and those read where they are used
    }
}

void TWindowHost::SpeedButton_AngolClick(TSpeedButton* sender)
{
    if (sender->Down())
        SetLanguage(sender->Caption());
}
