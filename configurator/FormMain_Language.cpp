// Language texts: one column of the language table is loaded and written into
// the controls.
#include "FormMain.h"

#include "Button.h"
#include "Label.h"
#include "LanguageTable.h"
#include "PageControl.h"
#include "ProfileFile.h"
#include "RadioGroup.h"
#include "SpeedButton.h"

#include <QGroupBox>

QString TForm_Main::LanguageRow(int row) const
{
    return row >= 1 && row <= LanguageRowCount ? FTexts[row] : QString();
}

namespace {
// Rebuilds a radio group's items and selects the item that was selected.
void ReplaceItems(TRadioGroup* group, const QStringList& items)
{
    const int index = group->ItemIndex();
    group->ClearItems();
    for (const QString& item : items)
        group->AddItem(item);
    group->SetItemIndex(index);
}
} // namespace

void TForm_Main::SetLanguage(const QString& name)
{
    GsSelectedLanguage = AsciiLower(name);
    const auto loadColumn = [this](TLanguageColumn column) {
        for (int row = 1; row <= LanguageRowCount; ++row)
            FTexts[row] = LanguageText(row, column);
    };
    if (GsSelectedLanguage == LanguageKeyEnglish) {
        SpeedButton_Angol->SetDown(true);
        loadColumn(TLanguageColumn::English);
    }
    if (GsSelectedLanguage == LanguageKeyHungarian) {
        SpeedButton_Magyar->SetDown(true);
        loadColumn(TLanguageColumn::Hungarian);
    }
    const auto& t = FTexts;

    GroupBox1->setTitle(t[1]);
    Label_EEPROMHiba->SetCaption(t[2]);
    Label_ADError->SetCaption(t[3]);
    Label_ADNincsKalibralva->SetCaption(t[4]);
    Label_KimenetNincsKalibralva->SetCaption(t[5]);
    Label_ADOverflow->SetCaption(t[6]);
    Label_OutputRangeError->SetCaption(t[7]);
    Label30->SetCaption(t[8]);
    Label1->SetCaption(t[9]);
    Label10->SetCaption(t[9]);
    Label24->SetCaption(t[10]);
    Label40->SetCaption(t[10]);
    Label33->SetCaption(t[11]);
    Label7->SetCaption(t[12]);
    Label9->SetCaption(t[13]);
    GroupBox9->setTitle(t[14]);
    Label5->SetCaption(t[15]);
    SpeedButton_Reset->SetCaption(t[16]);

    ApplyAccessLevel();

    TabSheet_Uzemmod->SetCaption(t[18]);
    GroupBox_Settings->setTitle(t[18]);
    GroupBox11->setTitle(t[19]);
    GroupBox10->setTitle(t[20]);
    GroupBox_Input->setTitle(t[21]);
    GroupBox_Output->setTitle(t[22]);
    GroupBox2->setTitle(t[23]);
    GroupBox3->setTitle(t[24]);
    GroupBox_AnalogInputSettings->setTitle(t[25]);
    GroupBox_AnalogOutputSettings->setTitle(t[26]);
    RadioGroup_BemenetTipusa->SetCaption(t[27]);
    RadioGroup_KimenetTipusa->SetCaption(t[28]);
    Label4->SetCaption(t[29]);
    Label15->SetCaption(t[29]);
    Label11->SetCaption(t[30]);
    Label32->SetCaption(t[30]);
    SpeedButton_ReadSettings->SetCaption(t[31]);
    Button_GyariAlapSkala->SetCaption(t[32]);
    SpeedButton_WriteSettings->SetCaption(t[33]);

    ReplaceItems(RadioGroup_BemenetTipusa, {t[36], t[37]});
    ReplaceItems(RadioGroup_KimenetTipusa, {t[36], t[37]});

    UpdateWindowTitle();

    GroupBox_AnalogInput->setTitle(t[40]);
    GroupBox_AnalogOutput->setTitle(t[41]);
    RadioGroup_MODBUSProtocol->SetCaption(t[42]);
    RadioGroup_MODBUSParity->SetCaption(t[43]);
    Label35->SetCaption(t[44]);
    Label36->SetCaption(t[45]);
    ReplaceItems(RadioGroup_MODBUSParity, {t[46], t[47], t[48]});
    GroupBox_MODBUSOutputSettings->setTitle(t[49]);
}

void TForm_Main::SpeedButton_AngolClick(TSpeedButton* sender)
{
    if (sender->Down())
        SetLanguage(sender->Caption());
}
