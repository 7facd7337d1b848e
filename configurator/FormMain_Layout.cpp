// The main window's controls with their design values: names, places, texts,
// fonts and start states, and the wiring of their handlers.
#include "FormMain.h"

#include "ADCBox.h"
#include "FormControls.h"
#include "InputCalibrationPage.h"
#include "OutputCalibrationPage.h"
#include "OutputCheckPage.h"
#include "SystemBox.h"
#include "TestPage.h"

#include "Button.h"
#include "ComboBox.h"
#include "Edit.h"
#include "GroupBox.h"
#include "FormatFloat.h"
#include "Image.h"
#include "Label.h"
#include "ListBox.h"
#include "MBarGraphForm.h"
#include "Memo.h"
#include "Fonts.h"
#include "PageControl.h"
#include "Pictures.h"
#include "RadioGroup.h"
#include "SpeedButton.h"
#include "Timer.h"
#include "TrackBar.h"

#include <QGroupBox>


void TForm_Main::CreateControls()
{
    setFont(ArialFont(8));
    resize(1056, 569);

    // The system box lies under MB1, which covers its top-left corner.
    SystemBox = std::make_unique<TSystemBox>(this, QRect(8, 7, 289, 274));
    FParts.push_back(SystemBox.get());

    MB1 = Named(new TMB(this), "MB1");
    TMBStoredProperties mb;
    mb.MaxWidth = 200;
    mb.MaxHeight = 185;
    mb.MinWidth = 10;
    mb.MinHeight = 10;
    mb.Left = 8;
    mb.Top = 8;
    mb.Width = 153;
    mb.Height = 145;
    mb.Caption = QStringLiteral("Master v2017.01.23.");
    mb.TabOrder = 2;
    mb.Port = QStringLiteral("COM1");
    mb.WinQSizeIn = 8192;
    mb.WinQSizeOut = 8192;
    mb.MBMode = modeMaster;
    mb.MBSlaveName = QStringLiteral("MB Slave On PC");
    mb.MBLastUsedPort = QStringLiteral("\\\\.\\COM24"); // replaced from the settings file
    mb.MBDataNumberToSend = 0;
    mb.MBBaudEditVisible = false;
    MB1->LoadStoredProperties(mb);
    MB1->raise();
    MB1->OnMBPortOpenedOrClosed = [this](bool open) { MB1MBPortOpenedOrClosed(open); };
    MB1->OnMBMasterEndOfEvent = [this](TMBStatus status, const QString& text) {
        MB1MBMasterEndOfEvent(status, text);
    };

    Label_KeszulekAltipus = MakeFixedLabel(this, "Label_KeszulekAltipus", 312, 4, 729, 24, QString(), taCenter);
    Label_KeszulekAltipus->SetFont(ArialFont(12, true));
    Label_KeszulekAltipus->SetVisible(false);

    ADCBox = std::make_unique<TADCBox>(this, QRect(8, 287, 289, 170));
    FParts.push_back(ADCBox.get());

    PageControl1 = Named(new TPageControl(this), "PageControl1");
    PageControl1->setGeometry(304, 32, 737, 497);
    TabSheet_Uzemmod = MakeSheet(PageControl1, "TabSheet_Uzemmod", QStringLiteral("Settings"));
    InputCalibration = std::make_unique<TInputCalibrationPage>(PageControl1);
    OutputCalibration = std::make_unique<TOutputCalibrationPage>(PageControl1);
    OutputCheck = std::make_unique<TOutputCheckPage>(PageControl1);
    Test = std::make_unique<TTestPage>(PageControl1);
    for (TTabSheet* t : MakerTabs())
        t->SetTabVisible(false);
    PageControl1->SetActivePage(TabSheet_Uzemmod);
    PageControl1->setVisible(false);
    PageControl1->OnChange = [this] { PageControl1Change(); };
    FParts.push_back(InputCalibration.get());
    FParts.push_back(OutputCalibration.get());
    FParts.push_back(OutputCheck.get());
    FParts.push_back(Test.get());
    CreateSettingsPage();

    SpeedButton_Angol = MakeSpeedButton(this, "SpeedButton_Angol", 8, 498, 57, 25, QStringLiteral("English"), 30,
                                        false, true);
    SpeedButton_Magyar =
        MakeSpeedButton(this, "SpeedButton_Magyar", 88, 498, 57, 25, QStringLiteral("Magyar"), 30, false);
    SpeedButton_Angol->OnClick = [this] { SpeedButton_AngolClick(SpeedButton_Angol); };
    SpeedButton_Magyar->OnClick = [this] { SpeedButton_AngolClick(SpeedButton_Magyar); };
}

void TForm_Main::CreateSettingsPage()
{
    QWidget* page = TabSheet_Uzemmod;
    MBarGraph_SkalaSzazalek = MakeBar(page, "MBarGraph_SkalaSzazalek", {8, 8, 713, 17}, modeUnsigned, 0.0);

    // Displays of the input and the output.
    GroupBox_AnalogInput = MakeGroup(page, "GroupBox_AnalogInput", 8, 32, 353, 201, QStringLiteral("Inputs"));
    GroupBox_Input = MakeGroup(GroupBox_AnalogInput, "GroupBox_Input", 8, 16, 337, 41, QStringLiteral("Input range"));
    Label_Input = MakeFixedLabel(GroupBox_Input, "Label_Input", 8, 16, 321, 20, QString(), taCenter);
    Label_Input->SetFont(ArialFont(10, true));
    GroupBox2 = MakeGroup(GroupBox_AnalogInput, "GroupBox2", 8, 60, 337, 49, QStringLiteral("Input value"));
    Label_BemenoErtek = MakeFixedLabel(GroupBox2, "Label_BemenoErtek", 8, 16, 321, 26, QStringLiteral("0"), taCenter);
    Label_BemenoErtek->SetFont(ArialFont(14, true));
    GroupBox11 =
        MakeGroup(GroupBox_AnalogInput, "GroupBox11", 8, 112, 337, 81, QStringLiteral("Input connectors:"));
    Label_InputSignalPlus = MakeLabel(GroupBox11, "Label_InputSignalPlus", 8, 20, QString());
    Image_79 = MakeImage(GroupBox11, "Image_79", 192, 14, 137, 61);
    Image_710 = MakeImage(GroupBox11, "Image_710", 192, 14, 137, 61, false);
    Image_78 = MakeImage(GroupBox11, "Image_78", 192, 14, 137, 61, false);
    DrawTerminalPicture(Image_79, 7, 9);
    DrawTerminalPicture(Image_710, 7, 10);
    DrawTerminalPicture(Image_78, 7, 8);

    GroupBox_AnalogOutput = MakeGroup(page, "GroupBox_AnalogOutput", 368, 32, 353, 201, QStringLiteral("Outputs"));
    GroupBox_Output =
        MakeGroup(GroupBox_AnalogOutput, "GroupBox_Output", 8, 16, 337, 41, QStringLiteral("Output range"));
    Label_Output = MakeFixedLabel(GroupBox_Output, "Label_Output", 8, 16, 321, 20, QString(), taCenter);
    Label_Output->SetFont(ArialFont(10, true));
    GroupBox3 = MakeGroup(GroupBox_AnalogOutput, "GroupBox3", 8, 60, 337, 49, QStringLiteral("Output value"));
    Label_OutputValue = MakeFixedLabel(GroupBox3, "Label_OutputValue", 8, 16, 321, 26, QStringLiteral("0"), taCenter);
    Label_OutputValue->SetFont(ArialFont(14, true));
    GroupBox10 =
        MakeGroup(GroupBox_AnalogOutput, "GroupBox10", 8, 112, 337, 81, QStringLiteral("Output connectors:"));
    Label_OutputSignalPlus = MakeLabel(GroupBox10, "Label_OutputSignalPlus", 8, 20, QString());
    Label_OutputSignalMinus = MakeLabel(GroupBox10, "Label_OutputSignalMinus", 8, 44, QString());
    Image_34 = MakeImage(GroupBox10, "Image_34", 192, 14, 137, 61, false);
    Image_56 = MakeImage(GroupBox10, "Image_56", 192, 14, 137, 61);
    DrawTerminalPicture(Image_34, 3, 4);
    DrawTerminalPicture(Image_56, 5, 6);

    // The settings editor.
    GroupBox_Settings = MakeGroup(page, "GroupBox_Settings", 8, 240, 713, 225, QStringLiteral("Settings"));
    const QStringList types{QStringLiteral("Current"), QStringLiteral("Voltage")};
    const auto makeScaleBox = [&](const char* name, const QString& title, TRadioGroup*& radio, const char* radioName,
                                  const QString& radioCaption, std::array<const char*, 6> names,
                                  std::array<TLabel**, 4> labels, std::array<TEdit**, 2> edits) {
        QGroupBox* g = MakeGroup(GroupBox_Settings, name, 8, 16, 233, 201, title);
        radio = MakeRadioGroup(g, radioName, 8, 16, 217, 65, radioCaption, types, 0);
        *labels[0] = MakeLabel(g, names[0], 8, 104, QStringLiteral("Initial value:"));
        *edits[0] = MakeEdit(g, names[1], 96, 100, 89, QStringLiteral("4"));
        *labels[1] = MakeLabel(g, names[2], 192, 104, QStringLiteral("mA"));
        *labels[2] = MakeLabel(g, names[3], 8, 140, QStringLiteral("End value:"));
        *edits[1] = MakeEdit(g, names[4], 96, 136, 89, QStringLiteral("20"));
        *labels[3] = MakeLabel(g, names[5], 192, 140, QStringLiteral("mA"));
        return g;
    };
    GroupBox_AnalogInputSettings = makeScaleBox(
        "GroupBox_AnalogInputSettings", QStringLiteral("Input"), RadioGroup_BemenetTipusa, "RadioGroup_BemenetTipusa",
        QStringLiteral("Input signal"),
        {"Label4", "Edit_InputLow", "Label_InputLowMertekegyseg", "Label11", "Edit_InputHigh",
         "Label_InputHighMertekegyseg"},
        {&Label4, &Label_InputLowMertekegyseg, &Label11, &Label_InputHighMertekegyseg},
        {&Edit_InputLow, &Edit_InputHigh});
    GroupBox_AnalogOutputSettings = makeScaleBox(
        "GroupBox_AnalogOutputSettings", QStringLiteral("Output"), RadioGroup_KimenetTipusa,
        "RadioGroup_KimenetTipusa", QStringLiteral("Output signal"),
        {"Label15", "Edit_OutputLow", "Label_OutputLowMertekegyseg", "Label32", "Edit_OutputHigh",
         "Label_OutputHighMertekegyseg"},
        {&Label15, &Label_OutputLowMertekegyseg, &Label32, &Label_OutputHighMertekegyseg},
        {&Edit_OutputLow, &Edit_OutputHigh});
    GroupBox_AnalogOutputSettings->move(248, 16);
    RadioGroup_BemenetTipusa->OnClick = [this] { RadioGroup_BemenetTipusaClick(); };
    RadioGroup_KimenetTipusa->OnClick = [this] { RadioGroup_KimenetTipusaClick(); };
    for (TEdit* e : {Edit_InputLow, Edit_InputHigh, Edit_OutputLow, Edit_OutputHigh})
        e->OnKeyPress = [](QChar& key) {
            if (key == u'.' || key == u',')
                key = DecimalSeparator();
        };
    Edit_InputLow->OnExit = [this] { Edit_InputLowExit(Edit_InputLow); };
    Edit_InputHigh->OnExit = [this] { Edit_InputLowExit(Edit_InputHigh); };
    Edit_OutputLow->OnExit = [this] { Edit_OutputLowExit(Edit_OutputLow); };
    Edit_OutputHigh->OnExit = [this] { Edit_OutputLowExit(Edit_OutputHigh); };

    // Declared after the analog output box and in its place, so drawn above it.
    GroupBox_MODBUSOutputSettings =
        MakeGroup(GroupBox_Settings, "GroupBox_MODBUSOutputSettings", 248, 16, 233, 201, QStringLiteral("MODBUS output"));
    RadioGroup_MODBUSProtocol = MakeRadioGroup(GroupBox_MODBUSOutputSettings, "RadioGroup_MODBUSProtocol", 8, 16, 81,
                                               81, QStringLiteral("Protocol"),
                                               {QStringLiteral("RTU"), QStringLiteral("ASCII")}, 0);
    RadioGroup_MODBUSParity = MakeRadioGroup(
        GroupBox_MODBUSOutputSettings, "RadioGroup_MODBUSParity", 96, 16, 129, 81, QStringLiteral("Parity bit"),
        {QStringLiteral("None"), QStringLiteral("Even"), QStringLiteral("Odd")}, 1);
    Label35 = MakeLabel(GroupBox_MODBUSOutputSettings, "Label35", 8, 108, QStringLiteral("Baud rate:"));
    ComboBox_MODBUSBaudRate = Named(new TComboBox(GroupBox_MODBUSOutputSettings), "ComboBox_MODBUSBaudRate");
    ComboBox_MODBUSBaudRate->SetBounds(8, 124, 217, 21);
    for (const char* rate : {"2400", "4800", "9600", "14400", "19200", "38400"})
        ComboBox_MODBUSBaudRate->AddItem(QString::fromLatin1(rate) + QStringLiteral(" bit/sec."));
    ComboBox_MODBUSBaudRate->SetItemIndex(2);
    Label36 = MakeLabel(GroupBox_MODBUSOutputSettings, "Label36", 8, 152, QStringLiteral("Address:"));
    ComboBox_MODBUSAddress = Named(new TComboBox(GroupBox_MODBUSOutputSettings), "ComboBox_MODBUSAddress");
    ComboBox_MODBUSAddress->SetBounds(8, 168, 217, 21);
    for (int a = 0; a <= 247; ++a)
        ComboBox_MODBUSAddress->AddItem(QString::number(a));
    ComboBox_MODBUSAddress->SetItemIndex(0);

    SpeedButton_ReadSettings = MakeSpeedButton(GroupBox_Settings, "SpeedButton_ReadSettings", 488, 24, 217, 41,
                                               QStringLiteral("Read settings from istrument"), 101, true, true);
    Button_GyariAlapSkala = MakeButton(GroupBox_Settings, "Button_GyariAlapSkala", 488, 88, 217, 41,
                                       QStringLiteral("View the factory defaults"));
    Button_GyariAlapSkala->OnClick = [this] { Button_GyariAlapSkalaClick(); };
    SpeedButton_WriteSettings = MakeSpeedButton(GroupBox_Settings, "SpeedButton_WriteSettings", 488, 152, 217, 41,
                                                QStringLiteral("Write settings to instrument"), 101, true);
}

