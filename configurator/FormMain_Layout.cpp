// The main window's controls with their design values: names, places, texts,
// fonts and start states, and the wiring of their handlers.
#include "FormMain.h"

#include "ADCBox.h"
#include "CurrentEdition.h"
#include "FormControls.h"
#include "InputCalibrationPage.h"
#include "OutputCalibrationPage.h"
#include "OutputCheckPage.h"
#include "SettingsPage.h"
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


// Every part is pushed onto FParts in creation order: the system box, the ADC box, then the five
// pages. Every loop over FParts in the window, including text application, request building,
// acknowledges and answer display, walks the parts in this order.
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
    // Opening the port starts the first request. Each completed exchange reaches
    // MB1MBMasterEndOfEvent, which decodes the answer and sends the next request while the port
    // stays open.
    MB1->OnMBPortOpenedOrClosed = [this](bool open) { MB1MBPortOpenedOrClosed(open); };
    MB1->OnMBMasterEndOfEvent = [this](TMBStatus status, const QString& text) {
        MB1MBMasterEndOfEvent(status, text);
    };

    // Hidden at start; it appears after a successful answer or with maker access.
    Label_KeszulekAltipus = MakeFixedLabel(this, "Label_KeszulekAltipus", 312, 4, 729, 24, QString(), taCenter);
    Label_KeszulekAltipus->SetFont(ArialFont(12, true));
    Label_KeszulekAltipus->SetVisible(false);

    ADCBox = std::make_unique<TADCBox>(this, QRect(8, 287, 289, 170));
    FParts.push_back(ADCBox.get());

    PageControl1 = Named(new TPageControl(this), "PageControl1");
    PageControl1->setGeometry(304, 32, 737, 497);
    // The Settings page gets the edition's subtypes. When a subtype is applied, a null subtype
    // keeps the previous name, but the access level, which writes the name into the subtype label,
    // is reapplied either way.
    Settings = std::make_unique<TSettingsPage>(PageControl1, CurrentEdition().Subtypes);
    Settings->OnSubtypeApplied = [this](const TInstrumentSubtype* subtype) {
        if (subtype)
            FSubtype = QString::fromLatin1(subtype->Name);
        ApplyAccessLevel();
    };
    InputCalibration = std::make_unique<TInputCalibrationPage>(PageControl1);
    OutputCalibration = std::make_unique<TOutputCalibrationPage>(PageControl1);
    OutputCheck = std::make_unique<TOutputCheckPage>(PageControl1);
    Test = std::make_unique<TTestPage>(PageControl1);
    // The calibration, check and test tabs start hidden; ApplyAccessLevel shows them only with
    // maker access.
    for (TTabSheet* t : MakerTabs())
        t->SetTabVisible(false);
    PageControl1->SetActivePage(Settings->Sheet());
    // The page control stays hidden until an answer arrives with status OK or maker access is
    // granted.
    PageControl1->setVisible(false);
    PageControl1->OnChange = [this] { PageControl1Change(); };
    FParts.push_back(Settings.get());
    FParts.push_back(InputCalibration.get());
    FParts.push_back(OutputCalibration.get());
    FParts.push_back(OutputCheck.get());
    FParts.push_back(Test.get());

    SpeedButton_Angol = MakeSpeedButton(this, "SpeedButton_Angol", 8, 498, 57, 25, QStringLiteral("English"), 30,
                                        false, true);
    SpeedButton_Magyar =
        MakeSpeedButton(this, "SpeedButton_Magyar", 88, 498, 57, 25, QStringLiteral("Magyar"), 30, false);
    // Both buttons share one handler and pass themselves as sender. The handler acts only on the
    // button that is down and sets the language from that button's caption.
    SpeedButton_Angol->OnClick = [this] { SpeedButton_AngolClick(SpeedButton_Angol); };
    SpeedButton_Magyar->OnClick = [this] { SpeedButton_AngolClick(SpeedButton_Magyar); };
}

