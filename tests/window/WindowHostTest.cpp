// The window host with a link of the test's own and editions of the test's
// own: the order of effects of the poll cycle, the firmware check as edition
// data, the language table as edition data. No link component, no port.
#include "PartFixture.h"

#include "CalibrationPasses.h"

#include "Edit.h"
#include "InputCalibrationPage.h"
#include "InstrumentCodes.h"
#include "InstrumentLink.h"
#include "Label.h"
#include "Memo.h"
#include "OutputCalibrationPage.h"
#include "OutputCheckPage.h"
#include "PageControl.h"
#include "ProgramEnvironment.h"
#include "RadioGroup.h"
#include "SettingsPage.h"
#include "SimInstrument.h"
#include "SpeedButton.h"
#include "SystemBox.h"
#include "TestPage.h"
#include "Timer.h"
#include "WindowHost.h"

#include <QGroupBox>
#include <QTemporaryDir>
#include <vector>

namespace {

using qm4870sim::DefaultAnswer;

// A link that records what the window hands it and ends exchanges when the
// test says so.
class FakeLink : public TInstrumentLink {
public:
    bool open = false;
    QString lastUsedPort;
    std::vector<TInstrumentRequest> sent;
    TInstrumentAnswer answer;

    bool PortOpen() const override { return open; }
    void ClosePort() override { open = false; }
    QString LastUsedPort() const override { return lastUsedPort; }
    void SetLastUsedPort(const QString& port) override { lastUsedPort = port; }
    void SendRequest(const TInstrumentRequest& request) override { sent.push_back(request); }
    TInstrumentAnswer ReadAnswer() override { return answer; }

    void Open()
    {
        open = true;
        OnPortOpenedOrClosed(true);
    }
    void Answer(const TInstrumentAnswer& a)
    {
        answer = a;
        OnExchangeEnded(true);
    }
    void Fail() { OnExchangeEnded(false); }
};

class Host : public TWindowHost {
public:
    Host(const TEdition& edition, FakeLink& link) : TWindowHost(edition, nullptr)
    {
        CreateParts([] {});
        AttachLink(link);
        FormCreate();
    }
    std::vector<uint32_t> refusals;

protected:
    void ShowFirmwareRefusal(uint32_t version) override { refusals.push_back(version); }
};

constexpr TLanguageRow Rows[] = {
    {txErrorCode, u"Error code", u"Hibakód"},
    {txHours, u" h ", u" ó "},
    {txMinutes, u" min", u" p"},
    {txInstrument, u"Instrument: ", u"Készülék: "},
    {txWindowTitle, u"Test edition", u"Próba"},
};
constexpr TInstrumentSubtype OneSubtype[] = {{0, "QM", true, false, {"4", "20", "4", "20"}}};
const TWindowLayout Layout = {QSize(1000, 560),       kSystemBoxPlaces,      kADCBoxPlaces,
                              QRect(312, 4, 680, 24), QRect(304, 32, 690, 497), QRect(8, 498, 57, 25),
                              QRect(88, 498, 57, 25), kSettingsPlaces,       kTestPagePlaces};
constexpr TInputCalibrationText StepTexts[kInputCalibrationSteps] = {
    {"Step one", -1, "Do this."}, {"2", -1, ""},  {"3", -1, ""},  {"4", -1, ""},  {"5", -1, ""},
    {"6", -1, ""},                {"7", -1, ""},  {"8", -1, ""},  {"9", -1, ""},  {"10", -1, ""},
    {"11", -1, ""},               {"12", -1, ""}, {"13", -1, ""}, {"14", -1, ""},
};
const TEdition Checked = {TRecordEdition::Current,
                          TFirmwareRange{20131128, 20170320},
                          {2017, 3, 20},
                          Rows,
                          {OneSubtype},
                          Layout,
                          MakeTestBar,
                          {InputCalibrationPoints, StepTexts, true, {8, 3, 465, 31, 19}},
                          TListAfterDelete::NoLineSelected};
const TEdition Unchecked = {TRecordEdition::Early, std::nullopt, {2013, 10, 9}, Rows, {OneSubtype}, Layout,
                            MakeTestBar, {InputCalibrationPoints, StepTexts, false, {8, 12, 465, 19, 13}},
                            TListAfterDelete::LastLineSelected};

class WindowHost : public PartFixture {
protected:
    QTemporaryDir dir;
    FakeLink link;
    std::unique_ptr<Host> host;

    void Make(const TEdition& edition, const QStringList& parameters = {})
    {
        SetExecutablePath(dir.filePath(QStringLiteral("window")));
        SetCommandLineParameters(parameters);
        host = std::make_unique<Host>(edition, link);
        host->OnQuitRequested = [this] { ++quits; };
        host->FormActivate();
    }
    void TearDown() override
    {
        host.reset();
        SetExecutablePath(QString());
        ResetCommandLineParameters();
        PartFixture::TearDown();
    }
    int quits = 0;
};

TEST_F(WindowHost, TakesItsTextsTitleSubtypeAndLayoutFromTheEdition)
{
    Make(Unchecked);
    EXPECT_EQ(host->size(), QSize(1000, 560));
    EXPECT_EQ(host->PageControl1->geometry(), QRect(304, 32, 690, 497));
    EXPECT_EQ(host->SelectedLanguage(), "magyar");
    EXPECT_EQ(host->windowTitle(), QString::fromUtf8("Próba   V2013-10-09   Tarvel Kft."));
    EXPECT_EQ(host->Label_KeszulekAltipus->Caption(), QString::fromUtf8("Készülék: QM"));
    EXPECT_EQ(host->SystemBox->GroupBox1->title(), QString::fromUtf8("Hibakód"));
    // A text the table does not hold stays as the page made it.
    EXPECT_EQ(host->Settings->Sheet()->Caption(), "Settings");
    host->SpeedButton_Angol->Click();
    EXPECT_EQ(host->windowTitle(), "Test edition   V2013-10-09   Tarvel Kft.");
}

// The edition's steps on the Test page's forces; the edition decides
// whether the wizard has a way back.
TEST_F(WindowHost, InputWizardRunsTheEditionsStepsOnTheTestPagesForces)
{
    for (const TEdition* edition : {&Checked, &Unchecked}) {
        Make(*edition, {QStringLiteral("/KELNOR")});
        link.Open();
        TInputCalibrationPage& wizard = *host->InputCalibration;
        host->Test->RadioGroup_MereshatarForce->SetItemIndex(2);
        const int32_t pwm = edition == &Checked ? 0 : 4000; // the output is driven, at least at 1
        SetOutputCalibrationValue(*host->OutputCalibration, pwm);
        host->PageControl1->SetActivePage(wizard.Sheet());
        host->PageControl1Change();
        EXPECT_EQ(wizard.Label_InputCalibration1->Caption(), "Step one");
        EXPECT_EQ(wizard.Memo_InputCalibration2->Lines(), QStringList{"Do this."});
        link.Answer(DefaultAnswer());
        TInstrumentRequest r = link.sent.back();
        EXPECT_EQ(std::tuple(r.GainForce, r.DividerForce, r.RangeForce, r.PWMForce),
                  std::tuple(0xC2, 0x80, 0, std::max(pwm, 1)));

        wizard.SpeedButton_InputCalibrationNext->Click();
        wizard.Timer_InCal->Fire();
        wizard.Timer_InCal->Fire();
        EXPECT_EQ(RequestFrom(wizard).Low1, DefaultAnswer().ADCAvg1);
        EXPECT_EQ(Shown(wizard.SpeedButton_InputCalibrationBack), edition == &Checked);
        link.Answer(DefaultAnswer());
        r = link.sent.back();
        EXPECT_EQ(std::tuple(r.GainForce, r.DividerForce, r.Low1), std::tuple(0xC1, 0x80, DefaultAnswer().ADCAvg1));

        // Another page: forces off, and the wizard's ticks wait for its return.
        wizard.SpeedButton_InputCalibrationNext->Click();
        wizard.Timer_InCal->Fire();
        host->PageControl1->SetActivePage(host->Test->Sheet());
        host->PageControl1Change();
        wizard.Timer_InCal->Fire();
        link.Answer(DefaultAnswer());
        r = link.sent.back();
        EXPECT_EQ(std::tuple(r.GainForce, r.DividerForce), std::tuple(0, 0));
        host.reset();
    }
}

TEST_F(WindowHost, WithoutAFirmwareRangeEveryFirmwareIsAccepted)
{
    Make(Unchecked);
    link.Open();
    ASSERT_EQ(link.sent.size(), 1u);
    TInstrumentAnswer a = DefaultAnswer();
    a.FirmwareYear = 2010;
    a.FirmwareMonth = 1;
    a.FirmwareDay = 1;
    link.Answer(a);
    EXPECT_EQ(host->SystemBox->Label_FormverVerzio->Caption(), "V2010-01-01");
    EXPECT_TRUE(host->refusals.empty());
    EXPECT_FALSE(host->FirmwareRefused());
    EXPECT_EQ(link.sent.size(), 2u);
    EXPECT_FALSE(host->PageControl1->isHidden());
}

TEST_F(WindowHost, RefusedFirmwareIsShownOnceAndNothingFollows)
{
    Make(Checked);
    link.Open();
    TInstrumentAnswer a = DefaultAnswer();
    a.FirmwareDay = 21; // 2017-03-21
    a.ErrorNumber = 9;
    link.Answer(a);
    EXPECT_EQ(host->refusals, std::vector<uint32_t>{20170321});
    EXPECT_EQ(quits, 1);
    // The firmware label came first, the rest of that answer is still shown.
    EXPECT_EQ(host->SystemBox->Label_FormverVerzio->Caption(), "V2017-03-21");
    EXPECT_EQ(host->SystemBox->Label_ErrorNumber->Caption(), "9");
    EXPECT_EQ(link.sent.size(), 1u);
    // A late answer is neither shown nor answered; a new opening sends nothing.
    a.ErrorNumber = 10;
    link.Answer(a);
    link.Open();
    EXPECT_EQ(host->refusals.size(), 1u);
    EXPECT_EQ(host->SystemBox->Label_ErrorNumber->Caption(), "9");
    EXPECT_EQ(link.sent.size(), 1u);
}

TEST_F(WindowHost, OrderOfEffectsOfOneExchange)
{
    Make(Checked);
    link.Open();
    ASSERT_EQ(link.sent.size(), 1u);
    // The request: command bits of every part, the date, each part's fields.
    host->SystemBox->SpeedButton_Reset->Click();
    host->Test->SpeedButton_FRAMTorlesReset->Click();
    host->Settings->SpeedButton_WriteSettings->Click();
    host->PageControl1->SetActivePage(host->OutputCheck->Sheet());
    link.Answer(DefaultAnswer());
    ASSERT_EQ(link.sent.size(), 2u);
    const TInstrumentRequest& r = link.sent.back();
    EXPECT_EQ(r.CommandBits, cbRestart | cbEraseFRAM | cbWriteSettings);
    EXPECT_EQ(r.PCYear, QDate::currentDate().year());
    EXPECT_EQ(r.DirectControl, kDirectControlActive);
    EXPECT_EQ(host->Test->Label_CalibrationStep->Caption(), "255"); // the request as sent
    EXPECT_EQ(std::tuple(r.uOut20mA, r.InputEnd, r.OutputType), std::tuple(65535, 20.0f, 100));

    // The acknowledge comes before the Settings page shows the answer: the
    // acknowledged write reloads the editor from the same answer.
    host->Settings->Edit_InputLow->SetText("7");
    TInstrumentAnswer a = DefaultAnswer();
    a.AckBits = cbWriteSettings | cbRestart;
    a.InputInitial = -10.0f;
    link.Answer(a);
    EXPECT_FALSE(host->Settings->SpeedButton_WriteSettings->Down());
    EXPECT_FALSE(host->Settings->SpeedButton_ReadSettings->Down());
    EXPECT_EQ(host->Settings->Edit_InputLow->Text(), "-10.000");
    EXPECT_FALSE(host->SystemBox->SpeedButton_Reset->Down());
    EXPECT_TRUE(host->Test->SpeedButton_FRAMTorlesReset->Down());

    // Visibility follows the exchange's end, after the decode.
    link.Fail();
    EXPECT_TRUE(host->PageControl1->isHidden());
    EXPECT_TRUE(host->SystemBox->GroupBox_System->isHidden());
    EXPECT_TRUE(host->Label_KeszulekAltipus->isHidden());
    EXPECT_EQ(link.sent.size(), 4u); // the next request after a failure too
    link.open = false;
    link.Answer(DefaultAnswer());
    EXPECT_FALSE(host->PageControl1->isHidden());
    EXPECT_EQ(link.sent.size(), 4u); // the port closed: the cycle ends
}

} // namespace
