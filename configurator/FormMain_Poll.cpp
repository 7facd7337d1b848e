// The poll cycle: one request in flight at a time, the answer decoded into the
// displays, command buttons released by their acknowledge bits, the firmware
// check, and the page handler.
#include "FormMain.h"

#include "AnswerTexts.h"
#include "ComboBox.h"
#include "FormDUTHiba.h"
#include "FormatFloat.h"
#include "Image.h"
#include "InstrumentCodes.h"
#include "InstrumentRecords.h"
#include "Label.h"
#include "ListBox.h"
#include "MBarGraph.h"
#include "Memo.h"
#include "PageControl.h"
#include "RadioGroup.h"
#include "SpeedButton.h"
#include "InputCalibrationPage.h"
#include "OutputCalibrationPage.h"
#include "OutputCheckPage.h"
#include "SettingsPage.h"
#include "SystemBox.h"
#include "TestPage.h"
#include "Timer.h"
#include "TrackBar.h"

#include <QDate>
#include <QGroupBox>
#include <utility>

namespace {

constexpr uint32_t kFirstSupportedFirmware = 20131128;
constexpr uint32_t kLastSupportedFirmware = 20170320;

QString Decimal(uint64_t v) { return QString::number(v); }



} // namespace

// ---- Cycle ------------------------------------------------------------------

void TForm_Main::MB1MBPortOpenedOrClosed(bool MBbPortOpen)
{
    if (!MBbPortOpen || FFirmwareRefused)
        return;
    for (TWindowPart* part : FParts)
        part->PortOpened();
    SendInstrumentRequest();
}

void TForm_Main::MB1MBMasterEndOfEvent(TMBStatus MBStatus, const QString&)
{
    // After a refused firmware the program is ending: nothing more is decoded
    // (no second dialog) and nothing more is sent.
    if (FFirmwareRefused)
        return;
    if (MBStatus == stOK)
        DecodeInstrumentAnswer();
    const bool visible = MBStatus == stOK || FMakerAccess;
    PageControl1->setVisible(visible);
    SystemBox->GroupBox_System->setVisible(visible);
    Label_KeszulekAltipus->SetVisible(visible);
    if (MB1->MBPortOpen() && !FFirmwareRefused)
        SendInstrumentRequest();
}

uint8_t TForm_Main::CommandBitsNow() const
{
    uint8_t bits = 0;
    for (const TWindowPart* part : FParts)
        bits |= part->CommandBits();
    return bits;
}

void TForm_Main::SendInstrumentRequest()
{
    MB1->SetMBMasterCommandToSlave(1);
    TInstrumentRequest r;
    r.CommandBits = CommandBitsNow();
    const QDate today = QDate::currentDate();
    r.PCYear = static_cast<uint16_t>(today.year());
    r.PCMonth = static_cast<uint8_t>(today.month());
    r.PCDay = static_cast<uint8_t>(today.day());
    for (TWindowPart* part : FParts)
        part->PutRequestFields(r);
    for (TWindowPart* part : FParts)
        part->ShowRequest(r);
    PutInstrumentRequest(*MB1, r);
    MB1->MBSendRequest(50);
}

// ---- Decoding -----------------------------------------------------------------

void TForm_Main::DecodeInstrumentAnswer()
{
    try {
        const TInstrumentAnswer a = GetInstrumentAnswer(*MB1);

        // 1: firmware, then the check
        SystemBox->ShowFirmware(a);
        FFirmwareVersion = FirmwareVersionNumber(a);
        CheckFirmware(); // decoding goes on after it in both outcomes

        // The acknowledges come first: an acknowledged settings write presses
        // the read button before the Settings page shows the answer.
        for (TWindowPart* part : FParts)
            part->Acknowledge(a.AckBits);
        for (TWindowPart* part : FParts)
            part->ShowAnswer(a);

    } catch (...) {
        // The steps done so far stand; the rest waits for the next answer.
    }
}

// ---- Firmware check -----------------------------------------------------------

QString TForm_Main::VersionToStr(uint32_t number)
{
    return u'V' + DateText(number / 10000, (number % 10000) / 100, number % 100);
}

void TForm_Main::CheckFirmware()
{
    if (FFirmwareVersion >= kFirstSupportedFirmware && FFirmwareVersion <= kLastSupportedFirmware)
        return;
    // From here on the program only ends: a late answer while the dialog is
    // open decodes nothing and opens no second dialog.
    FFirmwareRefused = true;
    if (Form_DUTHiba) {
        Form_DUTHiba->setWindowTitle(Text(txFirmwareRefused));
        TMemo* memo = Form_DUTHiba->Memo_Megnevezes;
        memo->Clear();
        const QString range = VersionToStr(kFirstSupportedFirmware) + QStringLiteral(" ... ") +
                              VersionToStr(kLastSupportedFirmware);
        if (GsSelectedLanguage == LanguageKeyEnglish) {
            memo->AddLine(QStringLiteral("The firmware of instrument is ") + VersionToStr(FFirmwareVersion));
            memo->AddLine(QString());
            memo->AddLine(QStringLiteral("This configuration software"));
            memo->AddLine(QStringLiteral("can handle firmware versions"));
            memo->AddLine(range + QStringLiteral(" only."));
            memo->AddLine(QString());
            memo->AddLine(QStringLiteral("Use the appropriate software version"));
            memo->AddLine(QStringLiteral("istead of this software."));
        }
        if (GsSelectedLanguage == LanguageKeyHungarian) {
            memo->AddLine(QString::fromUtf8("A készülékben lévő förmver verziószáma: ") +
                          VersionToStr(FFirmwareVersion));
            memo->AddLine(QString());
            memo->AddLine(QString::fromUtf8("Ez a beállító program a"));
            memo->AddLine(range);
            memo->AddLine(QString::fromUtf8("förmverű készülékek beállítására alkalmas."));
            memo->AddLine(QString());
            memo->AddLine(QString::fromUtf8("E program helyett használja a"));
            memo->AddLine(QString::fromUtf8("megfelelő verziószámú programot!"));
        }
        Form_DUTHiba->ShowModal();
    }
    if (OnQuitRequested)
        OnQuitRequested();
}

// ---- Pages ----------------------------------------------------------------------

void TForm_Main::PageControl1Change()
{
    Test->ResetForces();
    TTabSheet* page = PageControl1->ActivePage();
    if (page == Settings->Sheet()) {
        OutputCalibration->ReleaseOutput();
        SystemBox->SpeedButton_Reset->SetDown(true);
    } else if (page == InputCalibration->Sheet()) {
        OutputCalibration->DriveOutput();
        InputCalibration->Start();
    } else if (page == OutputCalibration->Sheet()) {
        OutputCalibration->DriveOutput();
    } else if (page == OutputCheck->Sheet()) {
        OutputCalibration->ReleaseOutput();
    }
}
