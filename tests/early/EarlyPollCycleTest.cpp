// The earlier program's poll cycle end to end: its window and its link
// component against the simulated instrument on a pseudo-terminal, in the
// earlier record size (98-byte requests, 88-byte answers), polling back to
// back; and the cycle on a port that refuses output.
#include "EarlyWindowFixture.h"

#include "InstrumentCodes.h"
#include "LinkTimes.h"
#include "early_mb_test_access.h"

#include <vector>

namespace {

using qm4870sim::DefaultAnswer;
using qm4870sim::Reply;

class EarlyPollCycle : public EarlyLinkFixture {
protected:
    void SetUp() override
    {
        EarlyLinkFixture::SetUp();
        SetDecimalSeparator(u'.');
        WriteIni("[Language]\nGsSelectedLanguage=english\n[Com]\nMBLastUsedPort=" + PortName().toUtf8() + "\n");
    }
};

TEST_F(EarlyPollCycle, EachRequestCarriesTheFirst98BytesOfTheRecord)
{
    Start({"/kelnor"});
    OpenPort();
    ASSERT_TRUE(WaitRequests(1));
    const auto first = sim().WaitForRequest(0, std::chrono::milliseconds(0));
    ASSERT_TRUE(first.has_value());
    // Nothing pressed, the Settings page: 98 data bytes in a frame of 103
    // (address, ID, command, data, CRC), 206 bytes on the wire.
    EXPECT_EQ(first->data.size(), 98u);
    EXPECT_EQ(first->frame.size(), 103u);
    EXPECT_EQ(first->wire.size(), 206u);
    EXPECT_EQ(std::tuple(first->address, first->id, first->command), std::tuple(1, 0, 1));
    const TInstrumentRequest r = RequestAt(0);
    EXPECT_EQ(r.CommandBits, 0);
    EXPECT_EQ(std::tuple(r.uOut4mA, r.uOut20mA, r.uOut2V, r.uOut10V), std::tuple(0, 65535, 0, 65535));
    EXPECT_EQ(std::tuple(r.InputType, r.OutputType), std::tuple(100, 100));
    EXPECT_EQ(std::tuple(r.InputInitial, r.InputEnd, r.OutputInitial, r.OutputEnd), std::tuple(4.0f, 20.0f, 4.0f, 20.0f));
    EXPECT_EQ(first->data, InstrumentRequestToBytes(r, TRecordEdition::Early));

    // The last byte is the range force.
    form->PageControl1->SetActivePage(form->Test->Sheet());
    form->PageControl1Change();
    form->Test->RadioGroup_MereshatarForce->SetItemIndex(4); // "10 V": range 3
    const auto forced = [&] {
        return sim()
            .WaitForRequestMatching([](const qm4870sim::Request& q) { return q.data.size() == 98 && q.data[97] == 0x83; },
                                    std::chrono::milliseconds(0))
            .has_value();
    };
    EXPECT_TRUE(QTest::qWaitFor(forced, 10000));
}

TEST_F(EarlyPollCycle, EveryFirmwareIsShownAndPollingGoesOn)
{
    Start();
    OpenPort();
    TInstrumentAnswer a = DefaultAnswer();
    a.FirmwareYear = 2010;
    a.FirmwareMonth = 1;
    a.FirmwareDay = 1;
    Answer(a);
    EXPECT_EQ(form->SystemBox->Label_FormverVerzio->Caption(), "V2010-01-01");
    const std::size_t n = sim().RequestCount();
    EXPECT_TRUE(WaitRequests(n + 5));
    EXPECT_EQ(quitRequests, 0);
    EXPECT_FALSE(form->FirmwareRefused());
    EXPECT_TRUE(form->SystemBox->GroupBox_System->isVisible());
    EXPECT_TRUE(form->MB1->MBPortOpen());
}

// A longer answer is read from its first 88 bytes: the current record's
// subtype and MODBUS bytes behind them change nothing. An answer without
// data shows zeros and the firmware V0000-00-00, and polling goes on.
TEST_F(EarlyPollCycle, ALongerAnswerDecodesFromItsFirst88Bytes)
{
    Start();
    OpenPort();
    TInstrumentAnswer a = DefaultAnswer();
    a.ErrorNumber = 42;
    a.uTypeOfInstrument = kInstrumentTypeModbus;
    a.ModbusBaud = 5;
    const qm4870sim::Bytes longer = qm4870sim::AnswerBytes(a, TRecordEdition::Current);
    ASSERT_EQ(longer.size(), 93u);
    sim().SetAnswerData(longer);
    AwaitFreshDecode();
    EXPECT_EQ(form->SystemBox->Label_ErrorNumber->Caption(), "42");
    EXPECT_EQ(form->Label_KeszulekAltipus->Caption(), "Instrument: QM4870V");
    EXPECT_EQ(form->Settings->InstrumentType(), kInstrumentTypeAnalog);
    EXPECT_TRUE(form->Settings->GroupBox_AnalogOutputSettings->isVisible());

    sim().SetAnswerData({});
    AwaitFreshDecode();
    EXPECT_EQ(form->SystemBox->Label_FormverVerzio->Caption(), "V0000-00-00");
    EXPECT_EQ(form->SystemBox->Label_ErrorNumber->Caption(), "0");
    EXPECT_TRUE(WaitRequests(sim().RequestCount() + 3));
    EXPECT_EQ(quitRequests, 0);
}

// The acknowledge of a settings write presses the read button, and the same
// answer loads the stored types and the four scale values into the editor.
TEST_F(EarlyPollCycle, AnAcknowledgedSettingsWriteReloadsTheTypesAndTheFourScaleValues)
{
    sim().SetAcknowledgeCommands(true);
    Start();
    OpenPort();
    TInstrumentAnswer a = DefaultAnswer();
    a.InputType = kSignalTypeVoltage;
    a.OutputType = kSignalTypeVoltage;
    a.InputInitial = 1.5f;
    a.InputEnd = 9.5f;
    a.OutputInitial = 2.0f;
    a.OutputEnd = 10.0f;
    Answer(a); // the first answer reloads the editor: the read button is down at start
    TSettingsPage& s = *form->Settings;
    ASSERT_FALSE(s.SpeedButton_ReadSettings->Down());
    s.RadioGroup_BemenetTipusa->SetItemIndex(0);
    s.RadioGroup_KimenetTipusa->SetItemIndex(0);
    for (TEdit* e : {s.Edit_InputLow, s.Edit_InputHigh, s.Edit_OutputLow, s.Edit_OutputHigh})
        e->SetText("7");
    form->SystemBox->SpeedButton_Reset->SetDown(true);
    sim().SetAcknowledgeCommands(false); // the restart stays pending
    s.SpeedButton_WriteSettings->Click();
    a.AckBits = cbWriteSettings;
    Answer(a);
    EXPECT_FALSE(s.SpeedButton_WriteSettings->Down());
    EXPECT_FALSE(s.SpeedButton_ReadSettings->Down());
    EXPECT_EQ(s.RadioGroup_BemenetTipusa->ItemIndex(), 1);
    EXPECT_EQ(s.RadioGroup_KimenetTipusa->ItemIndex(), 1);
    EXPECT_EQ(s.Edit_InputLow->Text(), "1.5000");
    EXPECT_EQ(s.Edit_InputHigh->Text(), "9.500");
    EXPECT_EQ(s.Edit_OutputLow->Text(), "2.000");
    EXPECT_EQ(s.Edit_OutputHigh->Text(), "10.000");
    EXPECT_EQ(s.Label_InputLowMertekegyseg->Caption(), "V");
    EXPECT_TRUE(form->SystemBox->SpeedButton_Reset->Down());
    EXPECT_EQ(form->Label_KeszulekAltipus->Caption(), "Instrument: QM4870V");
}

// Without maker access the system box, and with it the ADC readings, shows
// with the first good answer; an error code hides it again.
TEST_F(EarlyPollCycle, TheADCReadingsShowInTheSystemBoxWithEachGoodAnswer)
{
    Start();
    OpenPort();
    TInstrumentAnswer a = DefaultAnswer();
    a.ADCRaw0 = 1234567;
    a.ADCAvg1 = -1234;
    Answer(a);
    EXPECT_TRUE(form->ADCBox->Label_ADErtek->isVisible());
    EXPECT_EQ(form->ADCBox->Label_ADErtek->Caption(), "1 234 567");
    EXPECT_EQ(form->ADCBox->Label_ADErtekAtlagolt2->Caption(), "-0 001 234");
    EXPECT_TRUE(form->PageControl1->isVisible());

    sim().ScriptReply(Reply::WithError(129));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->MB1->MBStatus() == early::TEarlyMBStatus::stSlaveGlobalError; }, 10000));
    EXPECT_EQ(form->MB1->MBStatusString(), "Slave Global Error: #129");
    EXPECT_FALSE(form->SystemBox->GroupBox_System->isVisible());
    EXPECT_FALSE(form->PageControl1->isVisible());
    AwaitFreshDecode();
    EXPECT_TRUE(form->SystemBox->GroupBox_System->isVisible());
}

// Records, after each end event of MB1 has been handled, whether the
// window's handler had already handed the next request over.
struct EndEventWatch {
    explicit EndEventWatch(early::TEarlyMB& component) : mb(component), inner(component.OnMBMasterEndOfEvent)
    {
        mb.OnMBMasterEndOfEvent = [this](early::TEarlyMBStatus status, QString text) {
            const uint32_t before = this->mb.MBNumberOfTxFrames();
            ++depth;
            maxDepth = std::max(maxDepth, depth);
            inner(status, text);
            --depth;
            ends.push_back({status, this->mb.MBNumberOfTxFrames() == before + 1 && this->mb.MBBusy()});
        };
    }
    ~EndEventWatch() { mb.OnMBMasterEndOfEvent = inner; }
    struct End {
        early::TEarlyMBStatus status;
        bool nextSentInside;
    };
    early::TEarlyMB& mb;
    early::TEarlyMasterEvent inner;
    std::vector<End> ends;
    int depth = 0;
    int maxDepth = 0;
};

// At 115200 bit/s a request frame takes 19 ms to send; the answer timer
// waits that plus the 1000 ms time-out. An answer, and a time-out after
// the last try, hand the next request over at once, from inside the end
// event: there is no pause between exchanges.
TEST_F(EarlyPollCycle, RequestsFollowEachOtherBackToBack)
{
    Start();
    OpenPort();
    EndEventWatch watch(*form->MB1);
    ASSERT_TRUE(WaitRequests(20));
    EXPECT_EQ(form->MB1->MBCalculatedTimeOfSending(), 19);
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch.ends.size() >= 10; }, 10000));
    for (const auto& e : watch.ends) {
        EXPECT_EQ(e.status, early::TEarlyMBStatus::stOK);
        EXPECT_TRUE(e.nextSentInside);
    }

    // A silent instrument: each try waits 1019 ms; after the fifth the
    // time-out ends the exchange and the next request goes out at once.
    sim().SetDefaultReply(Reply::Silent());
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->MB1->MBMasterTryNumber() >= 2; }, 10000));
    EXPECT_EQ(early::TEarlyMBTestAccess::AnswerTimer(*form->MB1)->Interval(), 1019u);
    const std::size_t silentFrom = watch.ends.size();
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch.ends.size() > silentFrom; }, 10000));
    EXPECT_EQ(watch.ends.back().status, early::TEarlyMBStatus::stTimeOut);
    EXPECT_TRUE(watch.ends.back().nextSentInside);
    EXPECT_EQ(watch.maxDepth, 1);

    // The sends of the silent stretch, across the end of an exchange too,
    // stand at least one answer wait apart, as MB1 makes them; and they all
    // reach the line.
    const std::size_t n = sim().RequestCount();
    std::vector<qint64> sends;
    {
        LinkTimes times(*form->MB1);
        ASSERT_TRUE(WaitRequests(n + 6, 15000));
        sends = times.Of(LinkTimes<early::TEarlyMB>::Send);
    }
    // Of the six requests the line took, one may have been sent before the
    // watch began.
    ASSERT_GE(sends.size(), 5u);
    for (std::size_t i = 1; i < sends.size(); ++i)
        EXPECT_GE(sends[i] - sends[i - 1], 990) << "send " << i;
}

} // namespace
