// Language texts: one column of the language table is loaded, then every row
// is applied, in the table's order, to the place it goes to.
#include "FormMain.h"

#include "Button.h"
#include "Label.h"
#include "CurrentEdition.h"
#include "PageControl.h"
#include "ProfileFile.h"
#include "RadioGroup.h"
#include "SpeedButton.h"
#include "WindowPart.h"

#include <QGroupBox>

QString TForm_Main::Text(TTextId id) const
{
    return FTexts.Text(id);
}

void TForm_Main::SetLanguage(const QString& name)
{
    GsSelectedLanguage = AsciiLower(name);
    if (GsSelectedLanguage == LanguageKeyEnglish) {
        SpeedButton_Angol->SetDown(true);
        FTexts.Load(CurrentEdition().Language, TLanguageColumn::English);
    }
    if (GsSelectedLanguage == LanguageKeyHungarian) {
        SpeedButton_Magyar->SetDown(true);
        FTexts.Load(CurrentEdition().Language, TLanguageColumn::Hungarian);
    }
    for (const TLanguageRow& row : CurrentEdition().Language)
        ApplyText(row.Id);
}

void TForm_Main::ApplyText(TTextId id)
{
    for (TWindowPart* part : FParts)
        part->ApplyText(id, FTexts);
    switch (id) {
    case txInstrument: ApplyAccessLevel(); break;
    case txWindowTitle: UpdateWindowTitle(); break;
    default: break; // the parts' texts, and the dialog caption read where it is used
    }
}

void TForm_Main::SpeedButton_AngolClick(TSpeedButton* sender)
{
    if (sender->Down())
        SetLanguage(sender->Caption());
}
