/*
 * The current edition's main window, built on TWindowHost. The constructor creates the parts with
 * MB1 among them, then builds the instrument link over MB1 with the edition's records and the
 * kRequestDelayMs pacing. It attaches that link and only then runs FormCreate. A refused firmware
 * opens the mismatch dialog only if one has been set.
 */
#include "FormMain.h"

#include "CurrentEdition.h"
#include "FormControls.h"
#include "FormDUTHiba.h"

TForm_Main::TForm_Main(QWidget* parent) : TWindowHost(CurrentEdition(), parent)
{
    CreateParts([this] { CreateMB1(); });
    // MB1 is dereferenced here, so CreateParts must already have created it.
    FLink = std::make_unique<TMBInstrumentLink>(*MB1, Edition().Records, kRequestDelayMs);
    AttachLink(*FLink);
    FormCreate();
}

TForm_Main::~TForm_Main() = default;

// MB1 as the form description stores it; it lies above the system box.
void TForm_Main::CreateMB1()
{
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
}

void TForm_Main::ShowFirmwareRefusal(uint32_t version)
{
    // With no dialog set this does nothing. The edition's SupportedFirmware is dereferenced, so it
    // must hold a range.
    if (Form_DUTHiba)
        Form_DUTHiba->ShowRefusal(Text(txFirmwareRefused), SelectedLanguage(), version, *Edition().SupportedFirmware);
}
