/*
 * Builds the Settings tab, keeps its display current from each instrument answer, and turns its
 * editor into the setting fields of every request. The constructor lays out the display and
 * editor, sized by the edition's layout, and wires the edits, radio groups and buttons to the
 * handlers below. ApplyText swaps in each language text by its id. PutRequestFields copies the
 * editor into each request through CollectSettings. ShowAnswer stores the instrument's values,
 * refreshes the display, reapplies the subtype view when the answers carry a subtype, and reloads
 * the editor through ReadBackSettings while the read button is down; Acknowledge presses that
 * button after an acknowledged write.
 */
#include "SettingsPage.h"

#include "Accessible.h"
#include "AnswerTexts.h"
#include "Button.h"
#include "ComboBox.h"
#include "Edit.h"
#include "FormControls.h"
#include "FormatFloat.h"
#include "Image.h"
#include "InstrumentCodes.h"
#include "PageControl.h"
#include "Pictures.h"
#include "RadioGroup.h"
#include "SettingsText.h"
#include "SpeedButton.h"

#include <QGroupBox>
#include <algorithm>

namespace {
// Rebuilds a radio group's items and selects the item that was selected.
void ReplaceItems(TRadioGroup* group, const QStringList& items)
{
    // Read before ClearItems so that the selection can be restored by position. This relies on the
    // new list keeping the old order, so Current and Voltage stay items 0 and 1 in any language.
    const int index = group->ItemIndex();
    group->ClearItems();
    for (const QString& item : items)
        group->AddItem(item);
    group->SetItemIndex(index);
}
} // namespace

TSettingsPage::TSettingsPage(TPageControl* pages, const TSettingsLayout& layout, const TSubtypeRule& subtypes,
                             TBarMaker makeBar)
    : FSubtypes(subtypes)
{
    // The names and captions set here are defaults. ApplyText replaces them with the texts of the
    // chosen language.
    QWidget* page = TabSheet_Uzemmod = MakeSheet(pages, "TabSheet_Uzemmod", QStringLiteral("Settings"));
    // Label6 exists only where the layout gives a caption position. Otherwise it stays null, and
    // ApplyText and the accessible-label call below both check for that.
    if (const std::optional<QPoint>& at = layout.ScaleCaption)
        Label6 = MakeLabel(page, "Label6", at->x(), at->y(), QStringLiteral("Scale:"));
    const QRect& scale = layout.ScaleBar;
    MBarGraph_SkalaSzazalek = makeBar(page, {"MBarGraph_SkalaSzazalek", scale, false, 0.0});

    // Displays of the input and the output: range, value and connectors, one
    // under the other, in a box each or on the page.
    const auto displayParent = [&](const QRect& area, const char* name, const char* title, QGroupBox*& box,
                                   QPoint& origin) -> QWidget* {
        // Without display boxes, the groups go straight onto the page at the area's top-left, and
        // the box pointer stays null. With boxes, they go inside a new group at (8, 16), just
        // below its title.
        if (!layout.DisplayBoxes) {
            origin = area.topLeft();
            return page;
        }
        box = MakeGroup(page, name, area.x(), area.y(), area.width(), area.height(), QString::fromLatin1(title));
        origin = QPoint(8, 16);
        return box;
    };
    QPoint in;
    QWidget* inputs = displayParent(layout.Displays[0], "GroupBox_AnalogInput", "Inputs", GroupBox_AnalogInput, in);
    // The three groups stack at offsets 0, 44 and 96. Each offset is the previous group's height
    // plus 3: 41 + 3 = 44, then 44 + 49 + 3 = 96.
    GroupBox_Input = MakeGroup(inputs, "GroupBox_Input", in.x(), in.y(), 337, 41, QStringLiteral("Input range"));
    Label_Input = MakeFixedLabel(GroupBox_Input, "Label_Input", 8, 16, 321, 20, QString(), taCenter);
    Label_Input->SetFont(ArialFont(10, true));
    GroupBox2 = MakeGroup(inputs, "GroupBox2", in.x(), in.y() + 44, 337, 49, QStringLiteral("Input value"));
    Label_BemenoErtek = MakeFixedLabel(GroupBox2, "Label_BemenoErtek", 8, 16, 321, 26, QStringLiteral("0"), taCenter);
    Label_BemenoErtek->SetFont(ArialFont(14, true));
    GroupBox11 = MakeGroup(inputs, "GroupBox11", in.x(), in.y() + 96, 337, 81, QStringLiteral("Input connectors:"));
    Label_InputSignalPlus = MakeLabel(GroupBox11, "Label_InputSignalPlus", 8, 20, QString());
    // The three terminal pictures share one spot, and only the first is visible at start.
    // ShowRangeAndConnectors later shows the one that matches the input range.
    Image_79 = MakeImage(GroupBox11, "Image_79", 192, 14, 137, 61);
    Image_710 = MakeImage(GroupBox11, "Image_710", 192, 14, 137, 61, false);
    Image_78 = MakeImage(GroupBox11, "Image_78", 192, 14, 137, 61, false);
    DrawTerminalPicture(Image_79, 7, 9);
    DrawTerminalPicture(Image_710, 7, 10);
    DrawTerminalPicture(Image_78, 7, 8);

    QPoint out;
    QWidget* outputs =
        displayParent(layout.Displays[1], "GroupBox_AnalogOutput", "Outputs", GroupBox_AnalogOutput, out);
    GroupBox_Output = MakeGroup(outputs, "GroupBox_Output", out.x(), out.y(), 337, 41, QStringLiteral("Output range"));
    Label_Output = MakeFixedLabel(GroupBox_Output, "Label_Output", 8, 16, 321, 20, QString(), taCenter);
    Label_Output->SetFont(ArialFont(10, true));
    GroupBox3 = MakeGroup(outputs, "GroupBox3", out.x(), out.y() + 44, 337, 49, QStringLiteral("Output value"));
    Label_OutputValue = MakeFixedLabel(GroupBox3, "Label_OutputValue", 8, 16, 321, 26, QStringLiteral("0"), taCenter);
    Label_OutputValue->SetFont(ArialFont(14, true));
    GroupBox10 =
        MakeGroup(outputs, "GroupBox10", out.x(), out.y() + 96, 337, 81, QStringLiteral("Output connectors:"));
    Label_OutputSignalPlus = MakeLabel(GroupBox10, "Label_OutputSignalPlus", 8, 20, QString());
    Label_OutputSignalMinus = MakeLabel(GroupBox10, "Label_OutputSignalMinus", 8, 44, QString());
    // This start state matches the current output (radio item 0). It is the same state
    // ShowRangeAndConnectors sets for kSignalTypeCurrent.
    Image_34 = MakeImage(GroupBox10, "Image_34", 192, 14, 137, 61, false);
    Image_56 = MakeImage(GroupBox10, "Image_56", 192, 14, 137, 61);
    DrawTerminalPicture(Image_34, 3, 4);
    DrawTerminalPicture(Image_56, 5, 6);
    // Screen readers name the scale bar by the caption beside it: its own
    // where the page has one, else that of the inputs' box under it.
    SetAccessibleLabel(MBarGraph_SkalaSzazalek, Label6 ? static_cast<QWidget*>(Label6) : GroupBox_AnalogInput);

    // The settings editor: the input's and the output's boxes side by side,
    // the MODBUS output's box in the output's place, the buttons right of
    // them.
    const QRect& settings = layout.SettingsBox;
    GroupBox_Settings = MakeGroup(page, "GroupBox_Settings", settings.x(), settings.y(), settings.width(),
                                  settings.height(), QStringLiteral("Settings"));
    const int boxWidth = layout.EditorBoxWidth;
    // The output box starts after the input box plus a 7-pixel gap. For example, with
    // EditorBoxWidth 200 it starts at 8 + 200 + 7 = 215.
    const int outputLeft = 8 + boxWidth + 7;
    const QStringList types{QStringLiteral("Current"), QStringLiteral("Voltage")};
    // The six names follow the box's rows: initial caption, initial edit, its unit, end caption,
    // end edit, end unit. labels and edits take the label and edit slots of that same order. The
    // start texts 4 and 20 are also CollectSettings' fallbacks.
    const auto makeScaleBox = [&](const char* name, int left, const QString& title, TRadioGroup*& radio,
                                  const char* radioName, const QString& radioCaption, std::array<const char*, 6> names,
                                  std::array<TLabel**, 4> labels, std::array<TEdit**, 2> edits) {
        QGroupBox* g = MakeGroup(GroupBox_Settings, name, left, 16, boxWidth, 201, title);
        radio = MakeRadioGroup(g, radioName, 8, 16, boxWidth - 16, 65, radioCaption, types, 0);
        *labels[0] = MakeLabel(g, names[0], 8, 104, QStringLiteral("Initial value:"));
        *edits[0] = MakeEdit(g, names[1], 96, 100, 89, QStringLiteral("4"));
        *labels[1] = MakeLabel(g, names[2], 192, 104, QStringLiteral("mA"));
        *labels[2] = MakeLabel(g, names[3], 8, 140, QStringLiteral("End value:"));
        *edits[1] = MakeEdit(g, names[4], 96, 136, 89, QStringLiteral("20"));
        *labels[3] = MakeLabel(g, names[5], 192, 140, QStringLiteral("mA"));
        return g;
    };
    GroupBox_AnalogInputSettings = makeScaleBox(
        layout.InputSettingsName, 8, QStringLiteral("Input"), RadioGroup_BemenetTipusa, "RadioGroup_BemenetTipusa",
        QStringLiteral("Input signal"),
        {"Label4", "Edit_InputLow", "Label_InputLowMertekegyseg", "Label11", "Edit_InputHigh",
         "Label_InputHighMertekegyseg"},
        {&Label4, &Label_InputLowMertekegyseg, &Label11, &Label_InputHighMertekegyseg},
        {&Edit_InputLow, &Edit_InputHigh});
    GroupBox_AnalogOutputSettings = makeScaleBox(
        layout.OutputSettingsName, outputLeft, QStringLiteral("Output"), RadioGroup_KimenetTipusa,
        "RadioGroup_KimenetTipusa", QStringLiteral("Output signal"),
        {"Label15", "Edit_OutputLow", "Label_OutputLowMertekegyseg", "Label32", "Edit_OutputHigh",
         "Label_OutputHighMertekegyseg"},
        {&Label15, &Label_OutputLowMertekegyseg, &Label32, &Label_OutputHighMertekegyseg},
        {&Edit_OutputLow, &Edit_OutputHigh});
    RadioGroup_BemenetTipusa->OnClick = [this] { RadioGroup_BemenetTipusaClick(); };
    RadioGroup_KimenetTipusa->OnClick = [this] { RadioGroup_KimenetTipusaClick(); };
    // Both the point key and the comma key become the current decimal separator. Either key
    // therefore types what TextToNumber accepts.
    for (TEdit* e : {Edit_InputLow, Edit_InputHigh, Edit_OutputLow, Edit_OutputHigh})
        e->OnKeyPress = [](QChar& key) {
            if (key == u'.' || key == u',')
                key = DecimalSeparator();
        };
    // Both edits of a scale share one exit handler. It reformats whichever edit is passed in.
    Edit_InputLow->OnExit = [this] { Edit_InputLowExit(Edit_InputLow); };
    Edit_InputHigh->OnExit = [this] { Edit_InputLowExit(Edit_InputHigh); };
    Edit_OutputLow->OnExit = [this] { Edit_OutputLowExit(Edit_OutputLow); };
    Edit_OutputHigh->OnExit = [this] { Edit_OutputLowExit(Edit_OutputHigh); };

    // Declared after the analog output box and in its place, so drawn above it.
    const bool modbus = std::any_of(subtypes.Subtypes.begin(), subtypes.Subtypes.end(),
                                    [](const TInstrumentSubtype& s) { return s.ModbusOutput; });
    // The MODBUS box is built only if some subtype in the table has that output. Otherwise all its
    // controls stay null, and every later use checks GroupBox_MODBUSOutputSettings first.
    if (modbus) {
        GroupBox_MODBUSOutputSettings = MakeGroup(GroupBox_Settings, "GroupBox_MODBUSOutputSettings", outputLeft, 16,
                                                  boxWidth, 201, QStringLiteral("MODBUS output"));
        RadioGroup_MODBUSProtocol = MakeRadioGroup(GroupBox_MODBUSOutputSettings, "RadioGroup_MODBUSProtocol", 8, 16,
                                                   81, 81, QStringLiteral("Protocol"),
                                                   {QStringLiteral("RTU"), QStringLiteral("ASCII")}, 0);
        // The start index 1 selects "Even" from None, Even, Odd. The factory-defaults button uses
        // the same value.
        RadioGroup_MODBUSParity = MakeRadioGroup(
            GroupBox_MODBUSOutputSettings, "RadioGroup_MODBUSParity", 96, 16, boxWidth - 104, 81,
            QStringLiteral("Parity bit"), {QStringLiteral("None"), QStringLiteral("Even"), QStringLiteral("Odd")}, 1);
        Label35 = MakeLabel(GroupBox_MODBUSOutputSettings, "Label35", 8, 108, QStringLiteral("Baud rate:"));
        ComboBox_MODBUSBaudRate = Named(new TComboBox(GroupBox_MODBUSOutputSettings), "ComboBox_MODBUSBaudRate");
        ComboBox_MODBUSBaudRate->SetBounds(8, 124, boxWidth - 16, 21);
        for (const char* rate : {"2400", "4800", "9600", "14400", "19200", "38400"})
            ComboBox_MODBUSBaudRate->AddItem(QString::fromLatin1(rate) + QStringLiteral(" bit/sec."));
        // Index 2 of the rate list selects "9600 bit/sec.".
        ComboBox_MODBUSBaudRate->SetItemIndex(2);
        Label36 = MakeLabel(GroupBox_MODBUSOutputSettings, "Label36", 8, 152, QStringLiteral("Address:"));
        ComboBox_MODBUSAddress = Named(new TComboBox(GroupBox_MODBUSOutputSettings), "ComboBox_MODBUSAddress");
        ComboBox_MODBUSAddress->SetBounds(8, 168, boxWidth - 16, 21);
        // Items run from 0, so an item's index equals its address. PutRequestFields sends the
        // index as the address byte, and 247 still fits in it.
        for (int a = 0; a <= 247; ++a)
            ComboBox_MODBUSAddress->AddItem(QString::number(a));
        ComboBox_MODBUSAddress->SetItemIndex(0);
    }

    // The buttons fill the width left of the box. For example, with settings width 700 and
    // boxWidth 200: buttonsLeft = 215 + 200 + 7 = 422, and width = 700 - 8 - 422 = 270.
    const int buttonsLeft = outputLeft + boxWidth + 7;
    const int buttonWidth = settings.width() - 8 - buttonsLeft;
    SpeedButton_ReadSettings = MakeSpeedButton(GroupBox_Settings, "SpeedButton_ReadSettings", buttonsLeft, 24,
                                               buttonWidth, 41, QStringLiteral("Read settings from istrument"), 101,
                                               true, true);
    Button_GyariAlapSkala = MakeButton(GroupBox_Settings, "Button_GyariAlapSkala", buttonsLeft, 88, buttonWidth, 41,
                                       QStringLiteral("View the factory defaults"));
    Button_GyariAlapSkala->OnClick = [this] { Button_GyariAlapSkalaClick(); };
    SpeedButton_WriteSettings = MakeSpeedButton(GroupBox_Settings, "SpeedButton_WriteSettings", buttonsLeft, 152,
                                                buttonWidth, 41, QStringLiteral("Write settings to instrument"), 101,
                                                true);
    // Only the write button is a command button. The read button's down state is set by
    // Acknowledge, checked by ShowAnswer and cleared by ReadBackSettings.
    FCommands = {{{cbWriteSettings, SpeedButton_WriteSettings}}};
}

// A radio group's items are rebuilt when the row of its last item is applied.
void TSettingsPage::ApplyText(TTextId id, const TLanguageTexts& texts)
{
    // Each call handles a single text id; the switches below pick the controls that show it.
    const QString t = texts.Text(id);
    switch (id) {
    case txSettings:
        TabSheet_Uzemmod->SetCaption(t);
        GroupBox_Settings->setTitle(t);
        break;
    case txScale:
        if (Label6)
            Label6->SetCaption(t);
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
        // Both items are read from texts at this point. So txCurrent needs no case of its own, as
        // long as its text is already in texts when txVoltage arrives.
        ReplaceItems(RadioGroup_BemenetTipusa, {texts.Text(txCurrent), texts.Text(txVoltage)});
        ReplaceItems(RadioGroup_KimenetTipusa, {texts.Text(txCurrent), texts.Text(txVoltage)});
        break;
    default: break;
    }
    // The Inputs and Outputs boxes are made together by the same layout flag. Checking the input
    // box therefore covers the output box too.
    if (GroupBox_AnalogInput) {
        switch (id) {
        case txInputs: GroupBox_AnalogInput->setTitle(t); break;
        case txOutputs: GroupBox_AnalogOutput->setTitle(t); break;
        default: break;
        }
    }
    if (GroupBox_MODBUSOutputSettings) {
        switch (id) {
        case txProtocol: RadioGroup_MODBUSProtocol->SetCaption(t); break;
        case txParityBit: RadioGroup_MODBUSParity->SetCaption(t); break;
        case txBaudRate: Label35->SetCaption(t); break;
        case txAddress: Label36->SetCaption(t); break;
        case txParityOdd:
            ReplaceItems(RadioGroup_MODBUSParity,
                         {texts.Text(txParityNone), texts.Text(txParityEven), texts.Text(txParityOdd)});
            break;
        case txModbusOutput: GroupBox_MODBUSOutputSettings->setTitle(t); break;
        default: break;
        }
    }
}

void TSettingsPage::SetStartValues()
{
    // -1 means no subtype is known until an answer reports one. Editions whose answers carry no
    // subtype byte use the first subtype for good.
    uTypeOfInstrument = FSubtypes.AnswersCarrySubtype ? -1 : FSubtypes.First().Code;
}

// Each opening of the port applies the subtype view again with the first answer.
void TSettingsPage::PortOpened()
{
    // This -1 makes the next ApplyInstrumentType run in full, unless the type itself is still -1.
    FAppliedInstrumentType = -1;
}

void TSettingsPage::PutRequestFields(TInstrumentRequest& r)
{
    r.InputType = SignalTypeCode(RadioGroup_BemenetTipusa->ItemIndex());
    r.OutputType = SignalTypeCode(RadioGroup_KimenetTipusa->ItemIndex());
    // Must run before the lines below, which read the fields that CollectSettings fills from the
    // edits and clamps.
    CollectSettings();
    r.InputInitial = ToSingle(FInputLow);
    r.InputEnd = ToSingle(FInputHigh);
    r.OutputInitial = ToSingle(FOutputLow);
    r.OutputEnd = ToSingle(FOutputHigh);
    r.OutputError = ToSingle(FOutputError);
    if (GroupBox_MODBUSOutputSettings) {
        // The item indexes go out as bytes as they stand. Protocol, parity, rate and address are
        // all sent by position in their lists.
        r.ModbusProtocol = static_cast<uint8_t>(RadioGroup_MODBUSProtocol->ItemIndex());
        r.ModbusParity = static_cast<uint8_t>(RadioGroup_MODBUSParity->ItemIndex());
        r.ModbusBaud = static_cast<uint8_t>(ComboBox_MODBUSBaudRate->ItemIndex());
        r.ModbusAddress = static_cast<uint8_t>(ComboBox_MODBUSAddress->ItemIndex());
    }
}

// An acknowledged write presses the read button, so the same answer loads
// the stored settings back into the editor.
void TSettingsPage::Acknowledge(uint8_t ackBits)
{
    if (ReleaseAcknowledged(CommandButtons(), ackBits) & cbWriteSettings)
        SpeedButton_ReadSettings->SetDown(true);
}

void TSettingsPage::ShowAnswer(const TInstrumentAnswer& a)
{
    // Stored first, because ShowRangeAndConnectors reads these fields rather than the answer.
    FInputRange = a.InputRange;
    FInputType = a.InputType;
    FOutputType = a.OutputType;
    Label_BemenoErtek->SetCaption(InputValueText(a));
    ShowRangeAndConnectors();

    // ReadBackSettings, at the end of this call, takes the edits' values from these fields.
    FInputLowRead = a.InputInitial;
    FInputHighRead = a.InputEnd;
    FOutputLowRead = a.OutputInitial;
    FOutputHighRead = a.OutputEnd;
    Label_OutputValue->SetCaption(OutputValueText(a));

    // The bar itself draws a value that is not a number as empty and
    // infinities at its ends.
    MBarGraph_SkalaSzazalek->SetMBGValue(a.ScaleFraction);
    // Only editions whose answers carry a subtype byte update the subtype and the MODBUS fields.
    // Others keep the start subtype and the MODBUS fields they already hold.
    if (FSubtypes.AnswersCarrySubtype) {
        uTypeOfInstrument = a.uTypeOfInstrument;
        FModbusProtocol = a.ModbusProtocol;
        FModbusParity = a.ModbusParity;
        FModbusBaud = a.ModbusBaud;
        FModbusAddress = a.ModbusAddress;
        // Returns at once while the type equals the one applied last, so repeated answers change
        // nothing.
        ApplyInstrumentType();
    }
    // This is the last step, so the read-back sees this answer's types, scale and MODBUS values.
    if (SpeedButton_ReadSettings->Down())
        ReadBackSettings();
}

void TSettingsPage::ShowRangeAndConnectors()
{
    const int r = FInputRange;
    if (const TMeasuringRange* range = FindMeasuringRange(r)) {
        Label_Input->SetCaption(QString::fromUtf8(range->Name));
        Label_InputSignalPlus->SetCaption(QString::fromUtf8(range->InputTerminal));
    } else {
        Label_Input->SetCaption(QStringLiteral("????"));
        Label_InputSignalPlus->SetCaption(QStringLiteral("????"));
    }
    // Range codes 0..2, 3..5 and 6 each show their own terminal picture. Any other code hides all
    // three.
    Image_79->SetVisible(r >= 0 && r <= 2);
    Image_710->SetVisible(r >= 3 && r <= 5);
    Image_78->SetVisible(r == 6);

    // Stays empty for an output type that is neither current nor voltage. The terminal labels and
    // pictures then keep their previous state.
    QString outputRange;
    if (FOutputType == kSignalTypeCurrent) {
        outputRange = QStringLiteral("0 ... +22 mA");
        Label_OutputSignalPlus->SetCaption(QStringLiteral("OUT+: terminal 6 (+Iout)"));
        Label_OutputSignalMinus->SetCaption(QStringLiteral("OUT-: terminal 5 (-Iout)"));
        Image_34->SetVisible(false);
        Image_56->SetVisible(true);
    } else if (FOutputType == kSignalTypeVoltage) {
        outputRange = QStringLiteral("0 ... +10.5 V");
        Label_OutputSignalPlus->SetCaption(QStringLiteral("OUT+: terminal 4 (+Uout)"));
        Label_OutputSignalMinus->SetCaption(QStringLiteral("OUT-: terminal 3 (-Uout)"));
        Image_34->SetVisible(true);
        Image_56->SetVisible(false);
    }
    Label_Output->SetCaption(outputRange);
}

void TSettingsPage::CollectSettings()
{
    // The input values are limited below, so any number will do; the output
    // values go out as typed and must fit a single.
    FInputLow = TextToNumber(Edit_InputLow->Text()).value_or(4.0);
    FInputHigh = TextToNumber(Edit_InputHigh->Text()).value_or(20.0);
    FOutputLow = TextToSingle(Edit_OutputLow->Text()).value_or(4.0);
    FOutputHigh = TextToSingle(Edit_OutputHigh->Text()).value_or(20.0);
    // Current input: +-25 mA; voltage input, and no type selected: +-125 V.
    const double limit = RadioGroup_BemenetTipusa->ItemIndex() == 0 ? 25.0 : 125.0;
    FInputLow = ClampMagnitude(FInputLow, limit);
    FInputHigh = ClampMagnitude(FInputHigh, limit);
    FOutputError = 0.0;
}

void TSettingsPage::Edit_InputLowExit(TEdit* sender)
{
    // Unreadable text becomes 0 and is written back as 0, so the edit never keeps text that cannot
    // be read. The pattern depends on magnitude: 0.3 picks MeasuringRanges row 1, and 60 picks row
    // 5.
    const double v = TextToNumber(sender->Text()).value_or(0.0);
    sender->SetText(FormatFloat(InputEditPattern(v), v));
}

void TSettingsPage::Edit_OutputLowExit(TEdit* sender)
{
    // TextToSingle also rejects values too large for a single, so those become 0 here as well.
    // Output values always use the pattern of MeasuringRanges row 6.
    const double v = TextToSingle(sender->Text()).value_or(0.0);
    sender->SetText(FormatFloat(OutputEditPattern(), v));
}

namespace {
// The unit labels of a scale follow its type group: "mA" for the current
// item, "V" for the voltage item; with no type selected they stay.
void ShowScaleUnit(const TRadioGroup* type, TLabel* lowUnit, TLabel* highUnit)
{
    const int i = type->ItemIndex();
    if (i == 0 || i == 1) {
        const QString unit = i == 0 ? QStringLiteral("mA") : QStringLiteral("V");
        lowUnit->SetCaption(unit);
        highUnit->SetCaption(unit);
    }
}
} // namespace

void TSettingsPage::RadioGroup_BemenetTipusaClick()
{
    ShowScaleUnit(RadioGroup_BemenetTipusa, Label_InputLowMertekegyseg, Label_InputHighMertekegyseg);
}

void TSettingsPage::RadioGroup_KimenetTipusaClick()
{
    ShowScaleUnit(RadioGroup_KimenetTipusa, Label_OutputLowMertekegyseg, Label_OutputHighMertekegyseg);
}

void TSettingsPage::Button_GyariAlapSkalaClick()
{
    // Both types go to item 0, current, whether or not a factory scale is found below.
    RadioGroup_BemenetTipusa->SetItemIndex(0);
    RadioGroup_KimenetTipusa->SetItemIndex(0);
    // The factory scale of the subtype; with no known subtype the values stay.
    if (const TInstrumentSubtype* subtype = FactorySubtype()) {
        const TScaleTexts& scale = subtype->FactoryScale;
        Edit_InputLow->SetText(QString::fromLatin1(scale.InputLow));
        // Each edit is reformatted right after its text is set, as leaving it would do. The
        // factory texts then show in the same pattern as typed values.
        Edit_InputLowExit(Edit_InputLow);
        Edit_InputHigh->SetText(QString::fromLatin1(scale.InputHigh));
        Edit_InputLowExit(Edit_InputHigh);
        Edit_OutputLow->SetText(QString::fromLatin1(scale.OutputLow));
        Edit_OutputLowExit(Edit_OutputLow);
        Edit_OutputHigh->SetText(QString::fromLatin1(scale.OutputHigh));
    }
    Edit_OutputLowExit(Edit_OutputHigh);
    if (GroupBox_MODBUSOutputSettings) {
        // The same defaults the constructor gives: RTU, Even parity, 9600 bit/sec. and address 0.
        RadioGroup_MODBUSProtocol->SetItemIndex(0);
        RadioGroup_MODBUSParity->SetItemIndex(1);
        ComboBox_MODBUSBaudRate->SetItemIndex(2);
        ComboBox_MODBUSAddress->SetItemIndex(0);
    }
}

const TInstrumentSubtype* TSettingsPage::FactorySubtype() const
{
    // Where answers carry a subtype, Find may give null for a code without a row, such as -1
    // before any answer. The button then leaves the scale edits as they are.
    return FSubtypes.AnswersCarrySubtype ? FSubtypes.Find(uTypeOfInstrument) : &FSubtypes.First();
}

void TSettingsPage::ApplyInstrumentType()
{
    // Skips all work while the same type is already shown. PortOpened resets the applied type, so
    // a reconnect applies it again.
    if (uTypeOfInstrument == FAppliedInstrumentType)
        return;
    // An unknown subtype shows neither output.
    const TInstrumentSubtype* subtype = FSubtypes.Find(uTypeOfInstrument);
    // With no row for the type, subtype is null, so analog and the MODBUS flag are both false.
    const bool analog = subtype && subtype->AnalogOutput;
    GroupBox_AnalogOutputSettings->setVisible(analog);
    if (GroupBox_AnalogOutput)
        GroupBox_AnalogOutput->setVisible(analog);
    if (GroupBox_MODBUSOutputSettings)
        GroupBox_MODBUSOutputSettings->setVisible(subtype && subtype->ModbusOutput);
    // Fired after the visibility changes, so the handler sees the new view.
    if (OnSubtypeApplied)
        OnSubtypeApplied(subtype);
    // Recorded last, so the early return above happens only once the view matches this type.
    FAppliedInstrumentType = uTypeOfInstrument;
}

void TSettingsPage::ReadBackSettings()
{
    RadioGroup_BemenetTipusa->SetItemIndex(SignalTypeItemIndex(FInputType));
    RadioGroup_KimenetTipusa->SetItemIndex(SignalTypeItemIndex(FOutputType));
    // Values go in as plain 15-digit text and then through the exit handlers. They end up in the
    // same pattern as typed values.
    Edit_InputLow->SetText(GeneralNumberText(FInputLowRead));
    Edit_InputLowExit(Edit_InputLow);
    Edit_InputHigh->SetText(GeneralNumberText(FInputHighRead));
    Edit_InputLowExit(Edit_InputHigh);
    Edit_OutputLow->SetText(GeneralNumberText(FOutputLowRead));
    Edit_OutputLowExit(Edit_OutputLow);
    Edit_OutputHigh->SetText(GeneralNumberText(FOutputHighRead));
    Edit_OutputLowExit(Edit_OutputHigh);
    if (GroupBox_MODBUSOutputSettings) {
        RadioGroup_MODBUSProtocol->SetItemIndex(FModbusProtocol);
        RadioGroup_MODBUSParity->SetItemIndex(FModbusParity);
        ComboBox_MODBUSBaudRate->SetItemIndex(FModbusBaud);
        ComboBox_MODBUSAddress->SetItemIndex(FModbusAddress);
    }
    // Releasing the button ends the read. Later answers update only the display until read is
    // pressed again or a write is acknowledged.
    SpeedButton_ReadSettings->SetDown(false);
}
