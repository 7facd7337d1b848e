// The poll cycle: one request in flight at a time, built from the parts'
// fields; each good answer shown by the parts, after the firmware check and
// the acknowledges; the visibility by the link's result; the page handler.
#include "WindowHost.h"

#include "InputCalibrationPage.h"
#include "InstrumentCodes.h"
#include "InstrumentLink.h"
#include "Label.h"
#include "OutputCalibrationPage.h"
#include "OutputCheckPage.h"
#include "PageControl.h"
#include "SettingsPage.h"
#include "SpeedButton.h"
#include "SystemBox.h"
#include "TestPage.h"

#include <QDate>
#include <QGroupBox>

// ---- Cycle ------------------------------------------------------------------

void TWindowHost::PortOpenedOrClosed(bool open)
{
    if (!open || FFirmwareRefused)
        return;
    for (TWindowPart* part : FParts)
        part->PortOpened();
    SendInstrumentRequest();
}

void TWindowHost::ExchangeEnded(bool answerOK)
{
    // After a refused firmware the program is ending: nothing more is decoded
    // (no second dialog) and nothing more is sent.
    if (FFirmwareRefused)
        return;
    if (answerOK)
        DecodeInstrumentAnswer();
    const bool visible = answerOK || FMakerAccess;
    PageControl1->setVisible(visible);
    SystemBox->GroupBox_System->setVisible(visible);
    Label_KeszulekAltipus->SetVisible(visible);
    if (FLink->PortOpen() && !FFirmwareRefused)
        SendInstrumentRequest();
}

void TWindowHost::SendInstrumentRequest()
{
    TInstrumentRequest r;
    for (const TWindowPart* part : FParts)
        r.CommandBits |= part->CommandBits();
    const QDate today = QDate::currentDate();
    r.PCYear = static_cast<uint16_t>(today.year());
    r.PCMonth = static_cast<uint8_t>(today.month());
    r.PCDay = static_cast<uint8_t>(today.day());
    for (TWindowPart* part : FParts)
        part->PutRequestFields(r);
    for (TWindowPart* part : FParts)
        part->ShowRequest(r);
    FLink->SendRequest(r);
}

// ---- Decoding -----------------------------------------------------------------

// Nothing here throws: the answer is read from the link's data block (a read
// past the received data gives 0), and the parts only format and show it.
void TWindowHost::DecodeInstrumentAnswer()
{
    const TInstrumentAnswer a = FLink->ReadAnswer();
    // The firmware first; decoding goes on after the check in both outcomes.
    SystemBox->ShowFirmware(a);
    FFirmwareVersion = FirmwareVersionNumber(a);
    CheckFirmware();
    // The acknowledges before the parts show the answer: an acknowledged
    // settings write presses the read button, and the Settings page then
    // loads this answer's stored settings.
    for (TWindowPart* part : FParts)
        part->Acknowledge(a.AckBits);
    for (TWindowPart* part : FParts)
        part->ShowAnswer(a);
}

// ---- Firmware check -----------------------------------------------------------

void TWindowHost::CheckFirmware()
{
    const std::optional<TFirmwareRange>& supported = FEdition.SupportedFirmware;
    if (!supported || supported->Contains(FFirmwareVersion))
        return;
    // From here on the program only ends: a late answer while the refusal is
    // shown decodes nothing and shows nothing again.
    FFirmwareRefused = true;
    ShowFirmwareRefusal(FFirmwareVersion);
    if (OnQuitRequested)
        OnQuitRequested();
}

void TWindowHost::ShowFirmwareRefusal(uint32_t) {}

// ---- Pages ----------------------------------------------------------------------

// The user switched pages: every force of the Test page off, then what the
// new page asks for.
void TWindowHost::PageControl1Change()
{
    Test->ResetForces();
    TTabSheet* page = PageControl1->ActivePage();
    if (page == Settings->Sheet()) {
        OutputCalibration->ReleaseOutput();
        SystemBox->SpeedButton_Reset->SetDown(true); // the restart command with each return
    } else if (page == InputCalibration->Sheet()) {
        OutputCalibration->DriveOutput();
        InputCalibration->Start();
    } else if (page == OutputCalibration->Sheet()) {
        OutputCalibration->DriveOutput();
    } else if (page == OutputCheck->Sheet()) {
        OutputCalibration->ReleaseOutput();
    }
}
