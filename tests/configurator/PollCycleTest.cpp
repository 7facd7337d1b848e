// The real window polling the simulated instrument: requests, answer display,
// acknowledge bits, visibility by link state and the firmware refusal.
#include "CalibrationPasses.h"
#include "InstrumentCodes.h"
#include "LinkFixture.h"
#include "LinkTimes.h"
#include "SimFrame.h"

#include "FormatFloat.h"

#include <QApplication>
#include <QDate>
#include <QTabBar>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

namespace {

using qm4870sim::DefaultAnswer;

class PollCycle : public LinkFixture {
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        // LinkFixture::SetUp runs first. The decimal separator is then fixed to a point so that
        // every expected caption with a fraction, such as "12.500 mA" or "25.0", compares exactly
        // as written.
        SetDecimalSeparator(u'.');
    }
    // English texts, the simulator's port remembered.
    void StartEnglish(const QStringList& params = {})
    {
        // The ini is written before Start, so the window starts with the simulator's port
        // remembered and English texts. The wait for two requests means the poll cycle is running
        // before the caller goes on. The ASSERT inside this void helper returns only from the
        // helper, not from the calling test.
        WriteIni("[Com]\nMBLastUsedPort=" + PortName().toUtf8() + "\n[Language]\nGsSelectedLanguage=english\n");
        Start(params);
        OpenPort();
        ASSERT_TRUE(WaitRequests(2));
    }
    // This tests isHidden, not isVisible. A widget counts as shown unless it was hidden itself,
    // even while an ancestor or the window is not visible.
    bool Shown(QWidget* w) const { return !w->isHidden(); }
};

TEST_F(PollCycle, FirstRequestCarriesTheDesignValuesAndEveryRequestIsCommandOne)
{
    StartEnglish();
    std::vector<LinkTimes<TMB>::Event> events;
    {
        // LinkTimes records MB1's link events only while it exists. The inner block limits the
        // recording to three more requests, and the events are copied out before the recorder is
        // destroyed.
        LinkTimes times(*form->MB1);
        // This waits relative to the count so far, so the three requests are new ones made while
        // recording.
        ASSERT_TRUE(WaitRequests(sim().RequestCount() + 3));
        events = times.events;
    }
    const auto log = sim().Requests();
    for (const auto& r : log) {
        EXPECT_EQ(r.command, 1);
        EXPECT_EQ(r.address, 1);
        EXPECT_EQ(r.id, 0);
        EXPECT_EQ(r.data.size(), 102u);
    }
    // Each request waits its 50 ms after the previous exchange ended (a
    // lower bound only, taken as MB1 sends it).
    int waits = 0;
    // Only a Send that directly follows an End is a pause between exchanges. Other pairs of events
    // are skipped.
    for (std::size_t i = 1; i < events.size(); ++i) {
        if (events[i].kind == LinkTimes<TMB>::Send && events[i - 1].kind == LinkTimes<TMB>::End) {
            // The check uses 45 ms, leaving 5 ms of slack below the 50 ms pause.
            EXPECT_GE(events[i].at - events[i - 1].at, 45) << i;
            ++waits;
        }
    }
    // If no End-then-Send pair were found, the loop above would check nothing. This makes such a
    // run fail.
    EXPECT_GE(waits, 1);
    // The expected request starts default-constructed, so only the fields set below may differ
    // from their defaults. The date fields come from the test machine's clock.
    TInstrumentRequest expected;
    expected.uOut20mA = 65535;
    expected.uOut10V = 65535;
    const QDate today = QDate::currentDate();
    expected.PCYear = uint16_t(today.year());
    expected.PCMonth = uint8_t(today.month());
    expected.PCDay = uint8_t(today.day());
    expected.InputType = 100;
    expected.OutputType = 100;
    expected.InputInitial = 4.0f;
    expected.InputEnd = 20.0f;
    expected.OutputInitial = 4.0f;
    expected.OutputEnd = 20.0f;
    expected.ModbusParity = 1;
    expected.ModbusBaud = 2;
    // The first request is compared both with operator== and byte by byte after encoding. A
    // difference that one comparison misses still shows up in the other.
    const TInstrumentRequest first = RequestAt(0);
    EXPECT_TRUE(first == expected);
    EXPECT_EQ(InstrumentRequestToBytes(first), InstrumentRequestToBytes(expected));
    // The calibration step label starts at 0. A later test shows it following the request's
    // DirectControl when the page changes.
    EXPECT_EQ(form->Test->Label_CalibrationStep->Caption(), "0");
}

TEST_F(PollCycle, AnswerFieldsAppearInTheLabels)
{
    StartEnglish();
    // AwaitFreshDecode waits for an answer decoded after this call, so every label below reflects
    // the simulator's default answer.
    AwaitFreshDecode();
    EXPECT_EQ(form->SystemBox->Label_FormverVerzio->Caption(), "V2017-03-20");
    // The working time prints whole hours, two spaces, then the minutes padded to two digits.
    // Later, 0 minutes reads "0 hours  00 minutes.".
    EXPECT_EQ(form->SystemBox->Label_Uzemorak->Caption(), "25 hours  05 minutes.");
    EXPECT_EQ(form->SystemBox->Label_KalibralasDatuma->Caption(), "2016-05-09");
    EXPECT_EQ(form->SystemBox->Label_MertHomerseklet->Caption(), "25.0");
    EXPECT_EQ(form->SystemBox->Label_MertHomersekletMin->Caption(), "18.5");
    EXPECT_EQ(form->SystemBox->Label_MertHomersekletMax->Caption(), "31.0");
    EXPECT_EQ(form->Settings->Label_BemenoErtek->Caption(), "12.500 mA");
    EXPECT_EQ(form->Test->Label_BemenoErtek2->Caption(), "12.500 mA");
    EXPECT_EQ(form->Settings->Label_Input->Caption(), "-25 mA ... +25 mA");
    EXPECT_EQ(form->Settings->Label_InputSignalPlus->Caption(), "IN+: terminal 8 (Iin)");
    // Exactly one of the three terminal images shows for the default input range. Input range 2
    // brings Image_79 instead.
    EXPECT_TRUE(Shown(form->Settings->Image_78));
    EXPECT_FALSE(Shown(form->Settings->Image_79));
    EXPECT_FALSE(Shown(form->Settings->Image_710));
    EXPECT_EQ(form->Settings->Label_OutputValue->Caption(), "12.000 mA");
    EXPECT_EQ(form->Test->Label_OutputValue2->Caption(), "12.000 mA");
    EXPECT_EQ(form->Settings->Label_Output->Caption(), "0 ... +22 mA");
    EXPECT_EQ(form->Settings->Label_OutputSignalPlus->Caption(), "OUT+: terminal 6 (+Iout)");
    EXPECT_EQ(form->SystemBox->Label_ErrorNumber->Caption(), "0");
    // Counts are grouped by threes with spaces. The PWM bar is the value over 65535, here 32768 /
    // 65535.
    EXPECT_EQ(form->OutputCheck->Label_PWMErtek->Caption(), "32 768");
    // The raw readings are padded to seven digits with the sign in front. The bars below show the
    // values are 4194303 and -12345, each taken over 8388607.
    EXPECT_EQ(form->ADCBox->Label_ADErtek->Caption(), "4 194 303");
    EXPECT_EQ(form->ADCBox->Label_ADErtek2->Caption(), "-0 012 345");
    EXPECT_EQ(form->Test->Label_RAM1AdatForras->Caption(), QString::fromUtf8("FRAM 1. terület"));
    EXPECT_EQ(form->Test->Label_NYAKCime->Caption(), "255");
    EXPECT_EQ(form->Test->Label_ErositesCH1->Caption(), "2");
    EXPECT_TRUE(Shown(form->InputCalibration->Image_InputCalibrationOK));
    EXPECT_TRUE(Shown(form->OutputCalibration->Image_OutputCalibrationOK));
    // With the default status flags all six fault labels stay hidden. The "status flags" case
    // below shows all six.
    for (TLabel* l : {form->SystemBox->Label_EEPROMHiba, form->SystemBox->Label_ADError,
                      form->SystemBox->Label_ADNincsKalibralva, form->SystemBox->Label_KimenetNincsKalibralva,
                      form->SystemBox->Label_ADOverflow, form->SystemBox->Label_OutputRangeError})
        EXPECT_FALSE(Shown(l)) << l->objectName().toStdString();
    // The scale bar takes the answer's fraction unchanged. The case with 1.5 shows it is not
    // clamped to 1.
    EXPECT_DOUBLE_EQ(form->Settings->MBarGraph_SkalaSzazalek->MBGValue(), 0.53125);
    EXPECT_DOUBLE_EQ(form->OutputCheck->MBarGraph_PWM->MBGValue(), 32768.0 / 65535.0);

    // Variations of one answer and what they change.
    struct Case {
        // Each case starts from a fresh default answer and sends one changed copy. The window
        // keeps whatever earlier answers set that the current one does not overwrite.
        const char* what;
        std::function<void(TInstrumentAnswer&)> change;
        std::function<void()> check;
    } cases[] = {
        {"status flags",
         [](TInstrumentAnswer& a) {
             // With these flags every fault label shows, both calibration OK images hide, and all
             // four value labels read "Uncalibrated!" instead of a number.
             a.StatusFlags = 0xFC;
             // Input range 2 switches the range text to volts and the terminal image to Image_79.
             a.InputRange = 2;
         },
         [&] {
             for (TLabel* l : {form->SystemBox->Label_EEPROMHiba, form->SystemBox->Label_ADError,
                               form->SystemBox->Label_ADNincsKalibralva, form->SystemBox->Label_KimenetNincsKalibralva,
                               form->SystemBox->Label_ADOverflow, form->SystemBox->Label_OutputRangeError})
                 EXPECT_TRUE(Shown(l)) << l->objectName().toStdString();
             EXPECT_FALSE(Shown(form->InputCalibration->Image_InputCalibrationOK));
             EXPECT_FALSE(Shown(form->OutputCalibration->Image_OutputCalibrationOK));
             EXPECT_EQ(form->Settings->Label_BemenoErtek->Caption(), "Uncalibrated!");
             EXPECT_EQ(form->Test->Label_BemenoErtek2->Caption(), "Uncalibrated!");
             EXPECT_EQ(form->Settings->Label_OutputValue->Caption(), "Uncalibrated!");
             EXPECT_EQ(form->Test->Label_OutputValue2->Caption(), "Uncalibrated!");
             EXPECT_EQ(form->Settings->Label_Input->Caption(), "-2.5 V ... +2.5 V");
             EXPECT_TRUE(Shown(form->Settings->Image_79));
         }},
        {"no calibration date, no temperature, zero working time",
         [](TInstrumentAnswer& a) {
             // A calibration year of 0 prints "?". A temperature of -200 prints the "--.-"
             // placeholder, while the same -200 as the minimum prints as a number. The placeholder
             // therefore applies only to the current temperature, and -199.9 in a later case
             // prints normally.
             a.CalibrationYear = 0;
             a.Temperature = -200.0f;
             a.TemperatureMin = -200.0f;
             a.WorkingMinutes = 0;
         },
         [&] {
             EXPECT_EQ(form->SystemBox->Label_KalibralasDatuma->Caption(), "?");
             EXPECT_EQ(form->SystemBox->Label_MertHomerseklet->Caption(), "--.-");
             EXPECT_EQ(form->SystemBox->Label_MertHomersekletMin->Caption(), "-200.0");
             EXPECT_EQ(form->SystemBox->Label_Uzemorak->Caption(), "0 hours  00 minutes.");
         }},
        {"every other label and bar",
         [](TInstrumentAnswer& a) {
             a.GainCH0 = 3;
             a.GainCH1 = 4;
             a.uDivider = 2;
             a.uADSamples = 1234;
             a.ErrorNumber = 17;
             a.PWMValue = 5;
             a.Ram1Source = 0;
             a.Ram2Source = 4;
             a.ADCAvg0 = -8388607;
             a.ADCAvg1 = 838861;
             a.ScaleFraction = 1.5f;
         },
         [&] {
             EXPECT_EQ(form->Test->Label_ErositesCH0->Caption(), "3");
             EXPECT_EQ(form->Test->Label_ErositesCH1->Caption(), "4");
             EXPECT_EQ(form->Test->Label_uDivider->Caption(), "2");
             EXPECT_EQ(form->Test->Label_uADSamples->Caption(), "1234");
             EXPECT_EQ(form->SystemBox->Label_ErrorNumber->Caption(), "17");
             // A PWM value below a thousand keeps a leading space in the grouped format, as " 5"
             // on both pages.
             EXPECT_EQ(form->OutputCheck->Label_PWMErtek->Caption(), " 5");
             EXPECT_EQ(form->Test->Label_PWMErtek2->Caption(), " 5");
             EXPECT_DOUBLE_EQ(form->Test->MBarGraph_PWM2->MBGValue(), 5.0 / 65535.0);
             EXPECT_EQ(form->Test->Label_RAM1AdatForras->Caption(), QString::fromUtf8("RAM 1. terület"));
             EXPECT_EQ(form->Test->Label_RAM2AdatForras->Caption(), QString::fromUtf8("GYÁRI ALAPADATOK"));
             EXPECT_EQ(form->ADCBox->Label_ADErtekAtlagolt->Caption(), "-8 388 607");
             // The ADC box pads to seven digits ("0 838 861"), while the Test page's statistics
             // below show " 838 861" without the leading zero.
             EXPECT_EQ(form->ADCBox->Label_ADErtekAtlagolt2->Caption(), "0 838 861");
             // The Test page took the averaged readings: its statistics,
             // cleared to them, show them on the next answer.
             form->Test->Button_MinMaxTorles[0]->Click();
             form->Test->Button_MinMaxTorles[1]->Click();
             AwaitFreshDecode();
             EXPECT_EQ(form->Test->Label_Min[0]->Caption(), "-8 388 607");
             EXPECT_EQ(form->Test->Label_Max[0]->Caption(), "-8 388 607");
             EXPECT_EQ(form->Test->Label_Min[1]->Caption(), " 838 861");
             EXPECT_EQ(form->Test->Label_Max[1]->Caption(), " 838 861");
             // Each ADC bar is its reading over 8388607, so -8388607 gives exactly -1.0.
             EXPECT_DOUBLE_EQ(form->ADCBox->MBarGraph_ADSzurt->MBGValue(), -1.0);
             EXPECT_DOUBLE_EQ(form->ADCBox->MBarGraph_AD2Szurt->MBGValue(), 838861.0 / 8388607.0);
             EXPECT_DOUBLE_EQ(form->ADCBox->MBarGraph_AD->MBGValue(), 4194303.0 / 8388607.0);
             EXPECT_DOUBLE_EQ(form->ADCBox->MBarGraph_AD2->MBGValue(), -12345.0 / 8388607.0);
             EXPECT_DOUBLE_EQ(form->Settings->MBarGraph_SkalaSzazalek->MBGValue(), 1.5); // drawn full
             // The subtype label shows the default answer's uTypeOfInstrument.
             EXPECT_EQ(form->Test->Label_iTypeOfInstrument->Caption(), "0");
         }},
        {"millivolt range, voltage output",
         [](TInstrumentAnswer& a) {
             // Range 1 is shown in millivolts with two decimals. For example, 0.1234 is multiplied
             // by 1000 and printed as "123.40 mV".
             a.InputRange = 1;
             a.InputValue = 0.1234f;
             a.Temperature = -199.9f;
             // Output type 101 prints in volts. The value follows as initial plus fraction times
             // span: 0 + 0.25 × (10 − 0) = 2.500 V.
             a.OutputType = 101;
             a.OutputInitial = 0.0f;
             a.OutputEnd = 10.0f;
             a.OutputFraction = 0.25f;
         },
         [&] {
             EXPECT_EQ(form->Settings->Label_BemenoErtek->Caption(), "123.40 mV");
             EXPECT_EQ(form->SystemBox->Label_MertHomerseklet->Caption(), "-199.9");
             EXPECT_EQ(form->Settings->Label_Output->Caption(), "0 ... +10.5 V");
             EXPECT_EQ(form->Settings->Label_OutputValue->Caption(), "2.500 V");
             EXPECT_EQ(form->Settings->Label_OutputSignalMinus->Caption(), "OUT-: terminal 3 (-Uout)");
             EXPECT_TRUE(Shown(form->Settings->Image_34));
             EXPECT_FALSE(Shown(form->Settings->Image_56));
             EXPECT_TRUE(Shown(form->Settings->Image_710) == false && Shown(form->Settings->Image_79));
         }},
        {"unknown output type keeps the terminals",
         [](TInstrumentAnswer& a) {
             // An unknown output type leaves the range text empty and the value's unit empty, with
             // the trailing space kept.
             a.OutputType = 0;
             a.OutputFraction = 0.25f;
         },
         [&] {
             EXPECT_EQ(form->Settings->Label_Output->Caption(), "");
             EXPECT_EQ(form->Settings->Label_OutputValue->Caption(), "8.000 ");
             // The terminals of the case before stay.
             EXPECT_EQ(form->Settings->Label_OutputSignalPlus->Caption(), "OUT+: terminal 4 (+Uout)");
         }},
    };
    // The cases run in order on one window, and the last case relies on the terminals the case
    // before it set. Reordering them changes what is checked.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TInstrumentAnswer a = DefaultAnswer();
        c.change(a);
        Answer(a);
        c.check();
    }
    // A language change reaches the working time with the next answer.
    Answer(DefaultAnswer());
    // The language button does not rewrite the working time at once. The English text stays until
    // the next decoded answer formats it again.
    form->SpeedButton_Magyar->Click();
    EXPECT_EQ(form->SystemBox->Label_Uzemorak->Caption(), "25 hours  05 minutes.");
    AwaitFreshDecode();
    EXPECT_EQ(form->SystemBox->Label_Uzemorak->Caption(), QString::fromUtf8("25 óra  05 perc."));
}

TEST_F(PollCycle, HostileAnswersCannotStopTheWindow)
{
    StartEnglish();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    TInstrumentAnswer a = DefaultAnswer();
    a.InputValue = nan;
    a.OutputFraction = inf;
    a.Temperature = nan;
    a.TemperatureMin = -inf;
    a.TemperatureMax = inf;
    a.InputInitial = nan;
    a.OutputEnd = -inf;
    a.ScaleFraction = nan;
    a.InputRange = 200;
    a.ErrorNumber = 255;
    a.ADCRaw0 = std::numeric_limits<int32_t>::min();
    a.ADCRaw1 = std::numeric_limits<int32_t>::max();
    a.ADCAvg0 = std::numeric_limits<int32_t>::min();
    a.ADCAvg1 = std::numeric_limits<int32_t>::max();
    a.WorkingMinutes = 0xFFFFFFFFu;
    a.Ram1Source = 200;
    a.uTypeOfInstrument = 7;
    a.ModbusBaud = 250;
    a.InputType = 0;
    a.OutputType = 255;
    a.OutputInitial = std::numeric_limits<float>::max();
    // With the read button down, the settings editor also loads this answer. That puts NaN,
    // infinities and unknown type bytes through the editor's conversions as well as the labels,
    // and the button is released afterwards.
    form->Settings->SpeedButton_ReadSettings->Click(); // the editor takes the answer too
    Answer(a);
    EXPECT_FALSE(form->Settings->SpeedButton_ReadSettings->Down());
    EXPECT_EQ(form->SystemBox->Label_ErrorNumber->Caption(), "255");
    // A NaN temperature gives the same placeholder as -200.
    EXPECT_EQ(form->SystemBox->Label_MertHomerseklet->Caption(), "--.-");
    EXPECT_EQ(form->Settings->Label_Input->Caption(), "????");
    EXPECT_EQ(form->Settings->Label_BemenoErtek->Caption(), "????");
    EXPECT_TRUE(form->Settings->Image_78->isHidden());
    EXPECT_TRUE(form->Settings->Image_79->isHidden());
    EXPECT_TRUE(form->Settings->Image_710->isHidden());
    EXPECT_EQ(form->Test->Label_RAM1AdatForras->Caption(), "????");
    // 0xFFFFFFFF minutes is 4294967295; divided by 60 that is 71582788 hours, with 4294967295 −
    // 71582788 × 60 = 15 minutes left.
    EXPECT_EQ(form->SystemBox->Label_Uzemorak->Caption(), "71582788 hours  15 minutes.");
    // The lowest 32-bit value has ten digits, so the first group takes the four above the
    // seven-digit pattern.
    EXPECT_EQ(form->ADCBox->Label_ADErtek->Caption(), "-2147 483 648");
    // The next extreme reading in the other direction: a spread beyond 32 bits
    // (the first group of the pattern takes the extra digits).
    a.ADCAvg0 = std::numeric_limits<int32_t>::max();
    Answer(a);
    EXPECT_EQ(form->Test->Label_Delta[0]->Caption(), "4294 967 295");

    // Short and partial answers keep the cycle going.
    const qm4870sim::Bytes full = qm4870sim::AnswerBytes(DefaultAnswer());
    // Four faulty replies are queued: 10 and 88 bytes of a full answer's data, a truncated frame,
    // and a frame with a bad CRC.
    sim().ScriptReply(qm4870sim::Reply::WithData(qm4870sim::Bytes(full.begin(), full.begin() + 10)));
    sim().ScriptReply(qm4870sim::Reply::WithData(qm4870sim::Bytes(full.begin(), full.begin() + 88)));
    sim().ScriptReply(qm4870sim::Reply::Truncated(20));
    sim().ScriptReply(qm4870sim::Reply::BadCrc());
    const std::size_t n = sim().RequestCount();
    // Six more requests must follow the four faulty replies. Afterwards the version label still
    // reads the last good value and no refusal was raised.
    ASSERT_TRUE(WaitRequests(n + 6, 30000));
    EXPECT_EQ(form->SystemBox->Label_FormverVerzio->Caption(), "V2017-03-20");
    EXPECT_FALSE(form->FirmwareRefused());
}

TEST_F(PollCycle, AcknowledgeReleasesItsButtonOnly)
{
    StartEnglish({"/KELNOR"});
    // From here the simulator acknowledges the command bits it receives, which is what releases a
    // pressed command button.
    sim().SetAcknowledgeCommands(true);
    form->SystemBox->SpeedButton_Reset->Click();
    ASSERT_TRUE(form->SystemBox->SpeedButton_Reset->Down());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->SystemBox->SpeedButton_Reset->Down(); }, 15000));
    // The restart bit went out until acknowledged, and not after.
    const auto log = sim().Requests();
    bool sawBit = false;
    for (const auto& r : log)
        sawBit = sawBit || (r.data.size() > 2 && (r.data[2] & cbRestart));
    EXPECT_TRUE(sawBit);
    AwaitFreshDecode();
    // Once released, the button no longer puts its bit in the requests.
    EXPECT_EQ(LastRequest().CommandBits, 0);

    // Two buttons of one group on one parent exclude each other; the restart
    // button sits elsewhere and keeps its state. Without acknowledges both
    // bits repeat in every request.
    sim().SetAcknowledgeCommands(false);
    // These two buttons share a group on one parent. Pressing the second releases the first, so
    // only the erase bit and the restart bit are sent.
    form->Test->SpeedButton_HomersekletMinMaxTorlese->Click();
    form->Test->SpeedButton_FRAMTorlesReset->Click();
    form->SystemBox->SpeedButton_Reset->Click();
    EXPECT_FALSE(form->Test->SpeedButton_HomersekletMinMaxTorlese->Down());
    AwaitFreshDecode();
    EXPECT_EQ(LastRequest().CommandBits, cbEraseFRAM | cbRestart);

    // An acknowledge of a button that is up changes nothing.
    TInstrumentAnswer a = DefaultAnswer();
    // None of these bits releases either of the two buttons that are down. The temperature bit
    // belongs to a button that is already up.
    a.AckBits = cbClearTemperatureMinMax | 0x01 | 0x04;
    Answer(a);
    EXPECT_TRUE(form->Test->SpeedButton_FRAMTorlesReset->Down());
    EXPECT_TRUE(form->SystemBox->SpeedButton_Reset->Down());
    // The erase acknowledge releases only its own button; the restart button stays down.
    a.AckBits = cbEraseFRAM;
    Answer(a);
    EXPECT_FALSE(form->Test->SpeedButton_FRAMTorlesReset->Down());
    EXPECT_TRUE(form->SystemBox->SpeedButton_Reset->Down());

    // A settings acknowledge while the write button is up neither presses the
    // read button nor reloads the editor over what the user typed.
    ASSERT_FALSE(form->Settings->SpeedButton_WriteSettings->Down());
    ASSERT_FALSE(form->Settings->SpeedButton_ReadSettings->Down());
    // The typed "7" would be lost if the settings acknowledge reloaded the editor.
    form->Settings->Edit_InputLow->SetText("7");
    a.AckBits = cbWriteSettings;
    Answer(a);
    AwaitFreshDecode();
    EXPECT_FALSE(form->Settings->SpeedButton_ReadSettings->Down());
    EXPECT_EQ(form->Settings->Edit_InputLow->Text(), "7");
}

TEST_F(PollCycle, RequestsCarryThePageTheTrackBarTheForcesAndTheCalibrationValues)
{
    StartEnglish({"/kelnor"});
    QTabBar* bar = form->PageControl1->tabBar();
    // The click lands on the centre of the page's tab, as a user's would. The ASSERT inside the
    // lambda returns only from the lambda.
    const auto clickTab = [&](TTabSheet* page) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page->PageIndex()).center());
        ASSERT_EQ(form->PageControl1->ActivePage(), page);
    };
    // Waiting for a fresh decode first means the last request was built after the changes made
    // before the call.
    const auto next = [&] {
        AwaitFreshDecode();
        return LastRequest();
    };

    // The track bar is set before its page is shown. The request made on that page carries the
    // output check percent and the direct control value 255, which the Test page's step label
    // mirrors.
    form->OutputCheck->TrackBar_OutCheck->SetPosition(7);
    clickTab(form->OutputCheck->TabSheet_KimenetEllenorzes);
    TInstrumentRequest r = next();
    EXPECT_EQ(r.DirectControl, 255);
    EXPECT_EQ(form->Test->Label_CalibrationStep->Caption(), "255");
    EXPECT_EQ(r.OutputCheckPercent, 35);
    EXPECT_EQ(r.PWMForce, 0);

    clickTab(form->InputCalibration->TabSheet_InputCalibration);
    r = next();
    EXPECT_EQ(r.DirectControl, 0);
    EXPECT_EQ(form->Test->Label_CalibrationStep->Caption(), "0");
    EXPECT_EQ(r.PWMForce, 1); // no PWM value yet
    // The user's calibrations: fourteen captures, then the four output values.
    std::array<int32_t, 7> captureLows{}, captureHighs{};
    for (int i = 0; i < 7; ++i) {
        // The lows run −1000 to −7000 and the highs 1007 to 7007. All fourteen differ, so a
        // swapped or shifted field shows up.
        captureLows[std::size_t(i)] = -1000 * (i + 1);
        captureHighs[std::size_t(i)] = 1000 * (i + 1) + 7;
    }
    CaptureInputCalibration(*form->InputCalibration, captureLows, captureHighs);
    clickTab(form->OutputCalibration->TabSheet_OutputCalibration);
    // The four output values are all different and all below the 65535 of the first request's
    // design values, so stored values cannot be mistaken for defaults.
    StoreOutputCalibration(*form->OutputCalibration, 111, 2222, 33333, 65534);

    clickTab(form->Test->TabSheet_Test);
    form->Test->RadioGroup_GainForceCH->SetItemIndex(1);
    r = next();
    EXPECT_EQ(r.GainForce, 0x40); // no gain forced, channel CH1
    // Three forces are set before one request, and each request byte is compared as a whole.
    form->Test->RadioGroup_GainForce->SetItemIndex(6);
    form->Test->RadioGroup_MereshatarForce->SetItemIndex(7);
    form->Test->RadioGroup_DividerForce->SetItemIndex(3);
    r = next();
    EXPECT_EQ(r.GainForce, 0xE0);
    EXPECT_EQ(r.RangeForce, 0x86);
    EXPECT_EQ(r.DividerForce, 0x82);
    const int32_t lows[] = {r.Low1, r.Low2, r.Low3, r.Low4, r.Low5, r.Low6, r.Low7};
    const int32_t highs[] = {r.High1, r.High2, r.High3, r.High4, r.High5, r.High6, r.High7};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(lows[i], -1000 * (i + 1)) << i;
        EXPECT_EQ(highs[i], 1000 * (i + 1) + 7) << i;
    }
    EXPECT_EQ(std::tuple(r.uOut4mA, r.uOut20mA, r.uOut2V, r.uOut10V), std::tuple(111, 2222, 33333, 65534));

    // Back on the Settings page: forces off and the restart command.
    clickTab(form->Settings->TabSheet_Uzemmod);
    r = next();
    EXPECT_EQ(std::tuple(r.GainForce, r.DividerForce, r.RangeForce, r.PWMForce, r.DirectControl),
              std::tuple(0, 0, 0, 0, 0));
    // Only the restart bit is required here; other command bits may be present alongside it.
    EXPECT_EQ(r.CommandBits & cbRestart, cbRestart);
}

TEST_F(PollCycle, ClosingThePortEndsTheCycle)
{
    StartEnglish();
    AwaitFreshDecode();
    ASSERT_TRUE(Shown(form->PageControl1));
    form->MB1->OpenButton()->Click(); // Close
    ASSERT_FALSE(form->MB1->MBPortOpen());
    const std::size_t n = sim().RequestCount();
    // The 500 ms wait spans several 50 ms pauses, so a cycle still running would have sent more
    // requests.
    QTest::qWait(500);
    EXPECT_EQ(sim().RequestCount(), n);
    // With the port closed, the pages, the system box and the subtype label are all hidden.
    for (QWidget* w : std::initializer_list<QWidget*>{form->PageControl1, form->SystemBox->GroupBox_System,
                                                      form->Label_KeszulekAltipus})
        EXPECT_FALSE(Shown(w)) << w->objectName().toStdString();
}

TEST_F(PollCycle, PagesFollowTheLinkWithNormalAccessAndStayWithMakerAccess)
{
    // Each pass writes the ini and starts the window again, once with normal access and once with
    // maker access.
    for (const bool maker : {false, true}) {
        SCOPED_TRACE(maker ? "maker access" : "normal access");
        WriteIni("[Com]\nMBLastUsedPort=" + PortName().toUtf8() + "\n");
        // With maker access the pages are shown even before the port opens. With normal access
        // they appear only with the link.
        Start(maker ? QStringList{"/kelnor"} : QStringList{});
        const std::vector<QWidget*> linkShown{form->PageControl1, form->SystemBox->GroupBox_System,
                                              form->Label_KeszulekAltipus};
        for (QWidget* w : linkShown)
            EXPECT_EQ(Shown(w), maker) << w->objectName().toStdString();
        const std::size_t before = sim().RequestCount();
        OpenPort();
        ASSERT_TRUE(WaitRequests(before + 2));
        for (QWidget* w : linkShown)
            EXPECT_TRUE(Shown(w)) << w->objectName().toStdString();
        // One request goes unanswered through all its tries: a time-out. What
        // the window shows is taken right after its handler has run, before
        // the next answer can arrive. (The wrapper lives as long as the
        // window, so it holds what it uses.)
        const auto shownAtTimeOut = std::make_shared<std::optional<std::vector<bool>>>();
        // The window's own handler is copied into the capture and called first. The snapshot is
        // therefore taken after the window has reacted to the time-out.
        form->MB1->OnMBMasterEndOfEvent = [shownAtTimeOut, linkShown,
                                           windowHandler = form->MB1->OnMBMasterEndOfEvent](TMBStatus status,
                                                                                            QString text) {
            windowHandler(status, text);
            // Only the first time-out is recorded; later ones find the optional already filled.
            if (status == stTimeOut && !*shownAtTimeOut) {
                shownAtTimeOut->emplace();
                for (QWidget* w : linkShown)
                    (*shownAtTimeOut)->push_back(!w->isHidden());
            }
        };
        // Five silent replies in a row make at least one request time out.
        sim().ScriptReplies(std::vector<qm4870sim::Reply>(5, qm4870sim::Reply::Silent()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return shownAtTimeOut->has_value(); }, 20000));
        // At the time-out, normal access hides the link-dependent widgets and maker access keeps
        // them.
        EXPECT_EQ(**shownAtTimeOut, std::vector<bool>(linkShown.size(), maker));
        // Once the simulator answers again, the widgets show again in both modes.
        AwaitFreshDecode();
        for (QWidget* w : linkShown)
            EXPECT_TRUE(Shown(w)) << w->objectName().toStdString();
    }
}

TEST_F(PollCycle, WriteRepeatsUntilAcknowledgedAndTheNextAnswerReloadsTheEditor)
{
    StartEnglish();
    // The first answer after start filled the editor and released the read button.
    EXPECT_FALSE(form->Settings->SpeedButton_ReadSettings->Down());
    // The editor prints the read-back settings with three decimals.
    EXPECT_EQ(form->Settings->Edit_InputLow->Text(), "4.000");
    EXPECT_EQ(form->Settings->Edit_InputHigh->Text(), "20.000");
    form->Settings->Edit_InputLow->SetText("-10");
    form->Settings->Edit_InputHigh->SetText("200"); // current input: sent as 25
    form->Settings->Edit_OutputHigh->SetText("12.5");
    // Item 1 of the output type group is sent as type 101.
    form->Settings->RadioGroup_KimenetTipusa->SetItemIndex(1);
    form->Settings->ComboBox_MODBUSAddress->SetItemIndex(17);
    form->Settings->SpeedButton_WriteSettings->Click();
    EXPECT_FALSE(form->Settings->SpeedButton_ReadSettings->Down());
    const std::size_t first = sim().RequestCount();
    ASSERT_TRUE(WaitRequests(first + 3));
    // These are the second and third requests logged after the click. All of them repeat the typed
    // values as long as no acknowledge comes.
    for (std::size_t i = first + 1; i < first + 3; ++i) {
        const TInstrumentRequest r = RequestAt(i);
        EXPECT_EQ(r.CommandBits, 0x20); // the settings write bit alone
        EXPECT_EQ(r.InputInitial, -10.0f);
        EXPECT_EQ(r.InputEnd, 25.0f);
        EXPECT_EQ(r.OutputEnd, 12.5f);
        EXPECT_EQ(r.OutputType, 101);
        EXPECT_EQ(r.ModbusAddress, 17);
    }
    // The instrument stores and acknowledges; its answers now carry the new values.
    TInstrumentAnswer stored = DefaultAnswer();
    stored.InputInitial = -10.0f;
    stored.InputEnd = 25.0f;
    stored.OutputType = 101;
    stored.OutputEnd = 12.5f;
    // From here the simulator's standing answer carries the stored values, so the read-back after
    // the acknowledge finds them.
    qm4870sim::SetAnswer(sim(), stored);
    sim().SetAcknowledgeCommands(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->Settings->SpeedButton_WriteSettings->Down(); }, 15000));
    // The read button was pressed by the acknowledge and released by the read-back.
    EXPECT_FALSE(form->Settings->SpeedButton_ReadSettings->Down());
    EXPECT_EQ(form->Settings->Edit_InputLow->Text(), "-10.000");
    EXPECT_EQ(form->Settings->Edit_InputHigh->Text(), "25.000");
    EXPECT_EQ(form->Settings->Edit_OutputHigh->Text(), "12.500");
    // The unit label follows the reloaded output type 101 and reads "V".
    EXPECT_EQ(form->Settings->Label_OutputLowMertekegyseg->Caption(), "V");
    AwaitFreshDecode();
    // After the acknowledge the requests carry no command bits again.
    EXPECT_EQ(LastRequest().CommandBits, 0);
}

TEST_F(PollCycle, ReadBackBytesOutsideTheControlsItems)
{
    StartEnglish();
    TInstrumentAnswer a = DefaultAnswer();
    a.InputType = 99;
    a.OutputType = 120;
    a.ModbusProtocol = 4;
    a.ModbusParity = 9;
    a.ModbusBaud = 6;
    a.ModbusAddress = 250;
    Answer(a); // standing from now on; the editor is not reloaded yet
    // The editor still shows item 0, loaded from the first answer.
    EXPECT_EQ(form->Settings->RadioGroup_BemenetTipusa->ItemIndex(), 0);
    form->Settings->SpeedButton_ReadSettings->Click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->Settings->SpeedButton_ReadSettings->Down(); }, 15000));
    // Type 99 matches no item and leaves nothing selected, and baud code 6 leaves the combo text
    // empty. Type 120 still selects item 1.
    EXPECT_EQ(form->Settings->RadioGroup_BemenetTipusa->ItemIndex(), -1);
    EXPECT_EQ(form->Settings->RadioGroup_KimenetTipusa->ItemIndex(), 1);
    EXPECT_EQ(form->Settings->ComboBox_MODBUSBaudRate->Text(), "");
    AwaitFreshDecode();
    // The next request is built from the editor. The input type 99 goes back unchanged, while
    // output type, protocol, parity, baud and address come back as the values checked below.
    const TInstrumentRequest r = LastRequest();
    EXPECT_EQ(r.InputType, 99);
    EXPECT_EQ(r.OutputType, 101);
    EXPECT_EQ(r.ModbusProtocol, 1);
    EXPECT_EQ(r.ModbusParity, 2);
    EXPECT_EQ(r.ModbusBaud, 255);
    EXPECT_EQ(r.ModbusAddress, 255);
}

TEST_F(PollCycle, SubtypeSwapsTheOutputBoxesAndIsReappliedAtEachOpening)
{
    StartEnglish({"/kelnor"});
    AwaitFreshDecode();
    // The three output group boxes, in the order analog settings, analog output, MODBUS settings.
    const auto boxes = [&] {
        return std::tuple{Shown(form->Settings->GroupBox_AnalogOutputSettings),
                          Shown(form->Settings->GroupBox_AnalogOutput),
                          Shown(form->Settings->GroupBox_MODBUSOutputSettings)};
    };
    EXPECT_EQ(boxes(), std::tuple(true, true, false));
    const QString maker = QString::fromUtf8(" - Tarvel szintű hozzáférés");
    EXPECT_EQ(form->Label_KeszulekAltipus->Caption(), "Instrument: QM4870 V" + maker);
    TInstrumentAnswer a = DefaultAnswer();
    // Subtype 1 swaps the two analog boxes for the MODBUS box and changes the letter after the
    // model in the caption from V to M. Subtype 2 hides all three boxes yet keeps M.
    a.uTypeOfInstrument = 1;
    Answer(a);
    EXPECT_EQ(boxes(), std::tuple(false, false, true));
    EXPECT_EQ(form->Label_KeszulekAltipus->Caption(), "Instrument: QM4870 M" + maker);
    a.uTypeOfInstrument = 2;
    Answer(a);
    EXPECT_EQ(boxes(), std::tuple(false, false, false));
    EXPECT_EQ(form->Label_KeszulekAltipus->Caption(), "Instrument: QM4870 M" + maker);
    EXPECT_EQ(form->Test->Label_iTypeOfInstrument->Caption(), "2");
    // Only a change applies, except after each opening of the port.
    form->Settings->GroupBox_MODBUSOutputSettings->setVisible(true);
    AwaitFreshDecode();
    EXPECT_TRUE(Shown(form->Settings->GroupBox_MODBUSOutputSettings));
    // The editor is not reloaded by a new opening: what the user typed stays.
    ASSERT_FALSE(form->Settings->SpeedButton_ReadSettings->Down());
    form->Settings->Edit_InputLow->SetText("7");
    // After closing and reopening, the unchanged subtype is applied once more and hides the box
    // again, while the editor keeps the typed text.
    form->MB1->MBClosePort();
    const std::size_t n = sim().RequestCount();
    form->MB1->OpenButton()->Click();
    ASSERT_TRUE(WaitRequests(n + 2));
    EXPECT_EQ(boxes(), std::tuple(false, false, false));
    EXPECT_FALSE(form->Settings->SpeedButton_ReadSettings->Down());
    EXPECT_EQ(form->Settings->Edit_InputLow->Text(), "7");
}

// Closes the firmware dialog as soon as it is shown, noting what it showed.
struct DialogWatcher {
    TForm_DUTHiba* dialog;
    std::function<void()> whileOpen;
    QString caption;
    QStringList lines;
    int shown = 0;
    QTimer timer;

    // The timer checks every 20 ms and acts only on a dialog that is both visible and modal.
    explicit DialogWatcher(TForm_DUTHiba* d) : dialog(d)
    {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (!dialog->isVisible() || !dialog->isModal())
                return;
            // Stopping the timer first keeps whileOpen, which may spin the event loop, from
            // re-entering this handler.
            timer.stop();
            ++shown;
            caption = dialog->windowTitle();
            lines = dialog->Memo_Megnevezes->Lines();
            if (whileOpen)
                whileOpen();
            dialog->Button_OK->Click();
            // The timer restarts after OK, so a second showing of the dialog would be counted in
            // shown.
            timer.start();
        });
        timer.start();
    }
};

TEST_F(PollCycle, UnsupportedFirmwareShowsTheDialogEndsAndLeavesTheIniAlone)
{
    const QByteArray ini = "; kept as it is\n[Language]\nGsSelectedLanguage=Magyar\n[Com]\nMBLastUsedPort=" +
                           PortName().toUtf8() + "\n";
    WriteIni(ini);
    Start();
    TInstrumentAnswer bad = DefaultAnswer();
    // The standing answer's firmware date is one day past the newest accepted date.
    bad.FirmwareDay = 21; // 2017-03-21
    qm4870sim::SetAnswer(sim(), bad);
    // The watcher must exist before the port opens, because the dialog is modal and blocks until
    // it is closed.
    DialogWatcher watch(dialog.get());
    watch.whileOpen = [&] {
        // A late answer while the dialog is open is neither decoded nor
        // answered with a second dialog.
        TInstrumentAnswer late = DefaultAnswer();
        late.FirmwareYear = 2010;
        // The late frame uses address 1 and id 0, as the requests do. Its out-of-range year
        // neither opens a second dialog nor replaces the version label, which still reads
        // 2017-03-21 afterwards.
        const auto frame = qm4870sim::BuildAnswerFrame(1, 0, 0, qm4870sim::AnswerBytes(late));
        sim().SendRaw(qm4870sim::EncodeWire(frame));
        QTest::qWait(300);
    };
    OpenPort();
    // quitRequests counts the window's requests to quit, and there must be exactly one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return quitRequests > 0; }, 15000));
    EXPECT_EQ(watch.shown, 1);
    EXPECT_EQ(quitRequests, 1);
    EXPECT_EQ(watch.caption, QString::fromUtf8("Ez a szoftver és a készülék nem kompatibilis egymással."));
    ASSERT_EQ(watch.lines.size(), 8);
    EXPECT_EQ(watch.lines[0], QString::fromUtf8("A készülékben lévő förmver verziószáma: V2017-03-21"));
    EXPECT_EQ(watch.lines[3], "V2013-11-28 ... V2017-03-20");
    EXPECT_EQ(watch.lines[7], QString::fromUtf8("megfelelő verziószámú programot!"));
    EXPECT_EQ(form->SystemBox->Label_FormverVerzio->Caption(), "V2017-03-21");
    // Nothing more is sent.
    const std::size_t n = sim().RequestCount();
    QTest::qWait(400);
    EXPECT_EQ(sim().RequestCount(), n);
    // The ini is left byte for byte as written, including its comment line.
    EXPECT_EQ(ReadIni(), ini);
}

TEST_F(PollCycle, FirmwareLimitsAndTheEnglishDialog)
{
    StartEnglish();
    // Both limit dates are accepted. The refusal below uses the day before the oldest.
    for (const auto& [year, month, day] : {std::tuple{2013, 11, 28}, std::tuple{2017, 3, 20}}) {
        TInstrumentAnswer a = DefaultAnswer();
        a.FirmwareYear = uint16_t(year);
        a.FirmwareMonth = uint8_t(month);
        a.FirmwareDay = uint8_t(day);
        Answer(a);
        EXPECT_FALSE(form->FirmwareRefused());
    }
    DialogWatcher watch(dialog.get());
    TInstrumentAnswer a = DefaultAnswer();
    a.FirmwareYear = 2013;
    a.FirmwareMonth = 11;
    a.FirmwareDay = 27;
    // Setting the standing answer is enough: the next decode refuses it and asks to quit.
    qm4870sim::SetAnswer(sim(), a);
    ASSERT_TRUE(QTest::qWaitFor([&] { return quitRequests > 0; }, 15000));
    EXPECT_EQ(watch.caption, "This software is not compatible with the instrument.");
    ASSERT_EQ(watch.lines.size(), 8);
    EXPECT_EQ(watch.lines[0], "The firmware of instrument is V2013-11-27");
    EXPECT_EQ(watch.lines[1], "");
    EXPECT_EQ(watch.lines[4], "V2013-11-28 ... V2017-03-20 only.");
    EXPECT_EQ(watch.lines[7], "istead of this software.");
}

TEST_F(PollCycle, AnAnswerWithoutDataIsRefusedAsFirmwareZero)
{
    WriteIni("[Com]\nMBLastUsedPort=" + PortName().toUtf8() + "\n[Language]\nGsSelectedLanguage=english\n");
    Start();
    // Every reply now carries no data, and the firmware is shown as all zeros and refused.
    sim().SetDefaultReply(qm4870sim::Reply::WithData({}));
    DialogWatcher watch(dialog.get());
    OpenPort();
    ASSERT_TRUE(QTest::qWaitFor([&] { return quitRequests > 0; }, 15000));
    ASSERT_FALSE(watch.lines.isEmpty());
    EXPECT_EQ(watch.lines[0], "The firmware of instrument is V0000-00-00");
}

TEST_F(PollCycle, RefusalEndsTheEventLoopWithoutTheCloseHandler)
{
    const QByteArray ini = "[Com]\nMBLastUsedPort=" + PortName().toUtf8() + "\n[Language]\nGsSelectedLanguage=x\n";
    WriteIni(ini);
    Start();
    // Here a quit request ends the event loop, so the test observes what the program itself does.
    form->OnQuitRequested = [] { QCoreApplication::exit(0); }; // the program's own way out
    TInstrumentAnswer bad = DefaultAnswer();
    bad.FirmwareYear = 2020;
    qm4870sim::SetAnswer(sim(), bad);
    DialogWatcher watch(dialog.get());
    // The port opens only once exec is running. A QCoreApplication::exit call made while no event
    // loop runs would do nothing.
    QTimer::singleShot(0, [&] { OpenPort(); });
    QTimer::singleShot(30000, [] { QCoreApplication::exit(99); }); // never hang
    // Exit code 0 comes from the quit handler, and 99 from the guard timer. The window staying
    // visible shows it was not closed on the way out.
    const int code = QCoreApplication::exec();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(watch.shown, 1);
    EXPECT_EQ(watch.caption, ""); // an unknown language key loads no texts
    EXPECT_TRUE(watch.lines.isEmpty());
    EXPECT_TRUE(form->isVisible()); // not closed
    EXPECT_EQ(ReadIni(), ini);
}

// The dialog on its own: fixed size, memo and button at their places, the
// focus on OK once shown, and both Enter and Esc close it.
TEST(FirmwareDialog, OkTakesTheFocusAndEnterOrEscCloses)
{
    QWidget owner;
    // The owner is shown at a known place so that the dialog's centring can be checked against it.
    owner.setGeometry(100, 100, 1056, 569);
    owner.show();
    TForm_DUTHiba d(&owner);
    EXPECT_EQ(d.size(), QSize(424, 340));
    EXPECT_EQ(d.Memo_Megnevezes->geometry(), QRect(7, 16, 402, 233));
    EXPECT_EQ(d.Button_OK->geometry(), QRect(112, 264, 185, 33));
    EXPECT_EQ(d.Button_OK->Caption(), "OK");
    EXPECT_EQ(d.Memo_Megnevezes->Lines(), QStringList{"Memo1"});
    EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Nem megfelelő szoftver verzió!"));
    // The dialog has neither a close button nor a system menu.
    EXPECT_FALSE(d.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(d.windowFlags() & Qt::WindowSystemMenuHint);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key == Qt::Key_Return ? "Enter" : "Esc");
        bool focused = false;
        bool pressed = false;
        QTimer timer;
        timer.setInterval(20);
        // Once the dialog is visible and active, the timer records whether OK has the focus and
        // sends the key exactly once to the focused widget. The pressed flag keeps it from sending
        // again.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (pressed || !d.isVisible() || !d.isActiveWindow())
                return;
            pressed = true;
            focused = d.Button_OK->hasFocus();
            QTest::keyClick(QApplication::focusWidget(), key);
        });
        timer.start();
        bool timedOut = false;
        // If no key closes it, the guard rejects the dialog after 10 s so ShowModal returns, and
        // timedOut marks the failure.
        QTimer guard; // never hang
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] {
            timedOut = true;
            d.reject();
        });
        guard.start(10000);
        // ShowModal blocks in its own event loop, in which both timers fire.
        d.ShowModal();
        EXPECT_TRUE(pressed);
        EXPECT_TRUE(focused);
        EXPECT_FALSE(timedOut);
        EXPECT_FALSE(d.isVisible());
        // Centred on its owner.
        EXPECT_LE((d.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(), 2);
    }
}

} // namespace
