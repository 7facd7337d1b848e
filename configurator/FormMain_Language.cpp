// Language texts: one column of the language table is loaded, then every row
// is applied, in the table's order, to the place it goes to.
#include "FormMain.h"

#include "Button.h"
#include "Label.h"
#include "LanguageTable.h"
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
    if (GsSelectedLanguage == LanguageKeyEnglish) {
        SpeedButton_Angol->SetDown(true);
        FTexts.Load(LanguageTable(), TLanguageColumn::English);
    }
    if (GsSelectedLanguage == LanguageKeyHungarian) {
        SpeedButton_Magyar->SetDown(true);
        FTexts.Load(LanguageTable(), TLanguageColumn::Hungarian);
    }
    for (const TLanguageRow& row : LanguageTable())
        ApplyText(row.Id);
}

// A radio group's items are rebuilt when the row of its last item is applied.
void TForm_Main::ApplyText(TTextId id)
{
    for (TWindowPart* part : FParts)
        part->ApplyText(id, FTexts);
    const QString t = Text(id);
    switch (id) {
    case txInstrument: ApplyAccessLevel(); break;
    case txSettings:
        TabSheet_Uzemmod->SetCaption(t);
        GroupBox_Settings->setTitle(t);
        break;
    case txInputConnectors: GroupBox11->setTitle(t); break;
    case txOutputConnectors: GroupBox10->setTitle(t); break;
    case txInputRange: GroupBox_Input->setTitle(t); break;
    case txOutputRange: GroupBox_Output->setTitle(t); break;
    case txInputValue: GroupBox2->setTitle(t); break;
    case txOutputValue: GroupBox3->setTitle(t); break;
    case txInput: GroupBox_AnalogInputSettings->setTitle(t); break;
    case txOutput: GroupBox_AnalogOutputSettings->setTitle(t); break;
    case txInputSignal: RadioGroup_BemenetTipusa->SetCaption(t); break;
    case txOutputSignal: RadioGroup_KimenetTipusa->SetCaption(t); break;
    case txInitialValue:
        Label4->SetCaption(t);
        Label15->SetCaption(t);
        break;
    case txEndValue:
        Label11->SetCaption(t);
        Label32->SetCaption(t);
        break;
    case txReadSettings: SpeedButton_ReadSettings->SetCaption(t); break;
    case txFactoryDefaults: Button_GyariAlapSkala->SetCaption(t); break;
    case txWriteSettings: SpeedButton_WriteSettings->SetCaption(t); break;
    case txVoltage:
        ReplaceItems(RadioGroup_BemenetTipusa, {Text(txCurrent), Text(txVoltage)});
        ReplaceItems(RadioGroup_KimenetTipusa, {Text(txCurrent), Text(txVoltage)});
        break;
    case txWindowTitle: UpdateWindowTitle(); break;
    case txInputs: GroupBox_AnalogInput->setTitle(t); break;
    case txOutputs: GroupBox_AnalogOutput->setTitle(t); break;
    case txProtocol: RadioGroup_MODBUSProtocol->SetCaption(t); break;
    case txParityBit: RadioGroup_MODBUSParity->SetCaption(t); break;
    case txBaudRate: Label35->SetCaption(t); break;
    case txAddress: Label36->SetCaption(t); break;
    case txParityOdd:
        ReplaceItems(RadioGroup_MODBUSParity, {Text(txParityNone), Text(txParityEven), Text(txParityOdd)});
        break;
    case txModbusOutput: GroupBox_MODBUSOutputSettings->setTitle(t); break;
    default: break; // the parts' texts, and the dialog caption read where it is used
    }
}

void TForm_Main::SpeedButton_AngolClick(TSpeedButton* sender)
{
    if (sender->Down())
        SetLanguage(sender->Caption());
}
