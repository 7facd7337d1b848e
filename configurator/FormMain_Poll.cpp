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

// The command buttons and the request bit each one sets while it is down, in
// the order an answer's acknowledge bits release them.
constexpr std::pair<uint8_t, TSpeedButton* TForm_Main::*> kCommandButtons[] = {
    {cbWriteSettings, &TForm_Main::SpeedButton_WriteSettings},
};


} // namespace

// ---- Cycle ------------------------------------------------------------------

void TForm_Main::MB1MBPortOpenedOrClosed(bool MBbPortOpen)
{
    if (!MBbPortOpen || FFirmwareRefused)
        return;
    FAppliedInstrumentType = -1;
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
    for (const auto& [bit, member] : kCommandButtons)
        if ((this->*member)->Down())
            bits |= bit;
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
    r.InputType = SignalTypeCode(RadioGroup_BemenetTipusa->ItemIndex());
    r.OutputType = SignalTypeCode(RadioGroup_KimenetTipusa->ItemIndex());
    CollectSettings();
    r.InputInitial = ToSingle(FInputLow);
    r.InputEnd = ToSingle(FInputHigh);
    r.OutputInitial = ToSingle(FOutputLow);
    r.OutputEnd = ToSingle(FOutputHigh);
    r.OutputError = ToSingle(FOutputError);
    r.ModbusProtocol = static_cast<uint8_t>(RadioGroup_MODBUSProtocol->ItemIndex());
    r.ModbusParity = static_cast<uint8_t>(RadioGroup_MODBUSParity->ItemIndex());
    r.ModbusBaud = static_cast<uint8_t>(ComboBox_MODBUSBaudRate->ItemIndex());
    r.ModbusAddress = static_cast<uint8_t>(ComboBox_MODBUSAddress->ItemIndex());
    for (TWindowPart* part : FParts)
        part->PutRequestFields(r);
    for (TWindowPart* part : FParts)
        part->ShowRequest(r);
    PutInstrumentRequest(*MB1, r);
    MB1->MBSendRequest(50);
}

// ---- Decoding -----------------------------------------------------------------

void TForm_Main::HandleAcknowledge(uint8_t ack)
{
    for (TWindowPart* part : FParts)
        part->Acknowledge(ack);
    // Setting a speed button's state from code runs no click handler. A bit
    // whose button is already up changes nothing: a settings acknowledge
    // without a pending write does not reload the editor.
    for (const auto& [bit, member] : kCommandButtons) {
        if (!(ack & bit))
            continue;
        TSpeedButton* button = this->*member;
        if (bit != cbWriteSettings) {
            button->SetDown(false);
        } else if (button->Down()) {
            button->SetDown(false);
            SpeedButton_ReadSettings->SetDown(true);
        }
    }
}

void TForm_Main::DecodeInstrumentAnswer()
{
    try {
        const TInstrumentAnswer a = GetInstrumentAnswer(*MB1);

        // 1: firmware, then the check
        SystemBox->ShowFirmware(a);
        FFirmwareVersion = FirmwareVersionNumber(a);
        CheckFirmware(); // decoding goes on after it in both outcomes

        // 8: acknowledge bits
        HandleAcknowledge(a.AckBits);

        // 10: status flags
        FStatusFlags = a.StatusFlags;

        // 11: input value, range and types
        FInputValue = a.InputValue;
        FInputRange = a.InputRange;
        FInputType = a.InputType;
        FOutputType = a.OutputType;
        FOutputFraction = a.OutputFraction;
        ShowInputValue(FInputValue);
        ShowRangeAndConnectors();

        // 16-19

        // 20: stored scale values, output value
        FInputLowRead = a.InputInitial;
        FInputHighRead = a.InputEnd;
        FOutputLowRead = a.OutputInitial;
        FOutputHighRead = a.OutputEnd;
        ShowOutputValue();

        // 21-24
        // The bar itself draws a value that is not a number as empty and
        // infinities at its ends.
        MBarGraph_SkalaSzazalek->SetMBGValue(a.ScaleFraction);
        uTypeOfInstrument = a.uTypeOfInstrument;
        FModbusProtocol = a.ModbusProtocol;
        FModbusParity = a.ModbusParity;
        FModbusBaud = a.ModbusBaud;
        FModbusAddress = a.ModbusAddress;

        for (TWindowPart* part : FParts)
            part->ShowAnswer(a);

        // 25-27
        ApplyInstrumentType();
        if (SpeedButton_ReadSettings->Down())
            ReadBackSettings();
    } catch (...) {
        // The steps done so far stand; the rest waits for the next answer.
    }
}

void TForm_Main::ShowInputValue(double value)
{
    try {
        if (FStatusFlags & sfUncalibratedInput) {
            Label_BemenoErtek->SetCaption(QStringLiteral("Uncalibrated!"));
        } else if (const TMeasuringRange* r = FindMeasuringRange(FInputRange)) {
            Label_BemenoErtek->SetCaption(FormatFloat(QString::fromUtf8(r->DisplayFormat), value * r->Scale) +
                                          u' ' + QString::fromUtf8(r->Unit));
        } else {
            // A range byte without a row: the value without a unit we could trust.
            Label_BemenoErtek->SetCaption(QStringLiteral("????"));
        }
    } catch (...) {
    }
}

void TForm_Main::ShowRangeAndConnectors()
{
    const int r = FInputRange;
    if (const TMeasuringRange* range = FindMeasuringRange(r)) {
        Label_Input->SetCaption(QString::fromUtf8(range->Name));
        Label_InputSignalPlus->SetCaption(QString::fromUtf8(range->InputTerminal));
    } else {
        Label_Input->SetCaption(QStringLiteral("????"));
        Label_InputSignalPlus->SetCaption(QStringLiteral("????"));
    }
    Image_79->setVisible(r >= 0 && r <= 2);
    Image_710->setVisible(r >= 3 && r <= 5);
    Image_78->setVisible(r == 6);

    QString outputRange;
    if (FOutputType == kSignalTypeCurrent) {
        outputRange = QStringLiteral("0 ... +22 mA");
        Label_OutputSignalPlus->SetCaption(QStringLiteral("OUT+: terminal 6 (+Iout)"));
        Label_OutputSignalMinus->SetCaption(QStringLiteral("OUT-: terminal 5 (-Iout)"));
        Image_34->setVisible(false);
        Image_56->setVisible(true);
    } else if (FOutputType == kSignalTypeVoltage) {
        outputRange = QStringLiteral("0 ... +10.5 V");
        Label_OutputSignalPlus->SetCaption(QStringLiteral("OUT+: terminal 4 (+Uout)"));
        Label_OutputSignalMinus->SetCaption(QStringLiteral("OUT-: terminal 3 (-Uout)"));
        Image_34->setVisible(true);
        Image_56->setVisible(false);
    }
    Label_Output->SetCaption(outputRange);
}

void TForm_Main::ShowOutputValue()
{
    QString unit;
    if (FOutputType == kSignalTypeCurrent)
        unit = QStringLiteral("mA");
    else if (FOutputType == kSignalTypeVoltage)
        unit = QStringLiteral("V");
    try {
        if (FStatusFlags & sfUncalibratedOutput)
            Label_OutputValue->SetCaption(QStringLiteral("Uncalibrated!"));
        else
            Label_OutputValue->SetCaption(
                FormatFloat(QStringLiteral("0.000"),
                            FOutputLowRead + (FOutputHighRead - FOutputLowRead) * FOutputFraction) +
                u' ' + unit);
    } catch (...) {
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
    if (page == TabSheet_Uzemmod) {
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
