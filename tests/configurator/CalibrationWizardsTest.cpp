// Both calibration wizards end to end: the real window with maker access,
// driven through its controls, against the simulated instrument on a
// pseudo-terminal whose measuring chain follows the forces it receives.
#include "InstrumentCodes.h"
#include "LinkFixture.h"

#include <QTabBar>
#include <algorithm>
#include <functional>
#include <optional>

namespace {

using qm4870sim::DefaultAnswer;

class CalibrationWizards : public LinkFixture {
protected:
    // Maker access, English, the simulator's port open and polled.
    void StartMaker()
    {
        WriteIni("[Com]\nMBLastUsedPort=" + PortName().toUtf8() + "\n[Language]\nGsSelectedLanguage=english\n");
        Start({"/kelnor"});
        OpenPort();
        ASSERT_TRUE(WaitRequests(2));
    }
    // The request sent after what the test did, once its answer is decoded.
    TInstrumentRequest Next()
    {
        AwaitFreshDecode();
        return LastRequest();
    }
    // The index of the first request from index from on that match accepts
    // (waiting while the window polls), or nothing.
    std::optional<std::size_t> AwaitRequest(std::size_t from,
                                            const std::function<bool(const TInstrumentRequest&)>& match)
    {
        std::optional<std::size_t> found;
        const bool seen = QTest::qWaitFor(
            [&] {
                const auto log = sim().Requests();
                for (std::size_t i = from; i < log.size(); ++i) {
                    const auto r = qm4870sim::RequestRecord(log[i]);
                    if (r && match(*r)) {
                        found = i;
                        return true;
                    }
                }
                return false;
            },
            15000);
        return seen ? found : std::nullopt;
    }
    std::vector<TInstrumentRequest> RequestsFrom(std::size_t from)
    {
        std::vector<TInstrumentRequest> out;
        const auto log = sim().Requests();
        for (std::size_t i = from; i < log.size(); ++i)
            out.push_back(qm4870sim::RequestRecord(log[i]).value_or(TInstrumentRequest{}));
        return out;
    }
    // A command bit goes out until the instrument acknowledges it: the button
    // stays down through several requests without an acknowledge, comes up
    // with the first one, and the requests after do not carry the bit.
    void ExpectHeldUntilAcknowledged(TSpeedButton* button, uint8_t bit)
    {
        sim().SetAcknowledgeCommands(false);
        Click(button);
        ASSERT_TRUE(button->Down());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Next().CommandBits & bit, bit) << i;
        EXPECT_TRUE(button->Down());
        sim().SetAcknowledgeCommands(true);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !button->Down(); }, 15000));
        sim().SetAcknowledgeCommands(false);
        EXPECT_EQ(Next().CommandBits & bit, 0);
    }
    static std::vector<uint8_t> OutputCalibrationBytes(const TInstrumentRequest& r)
    {
        const std::vector<uint8_t> bytes = InstrumentRequestToBytes(r);
        return {bytes.begin() + 19, bytes.begin() + 27};
    }
};

TEST_F(CalibrationWizards, OutputWizardStoresAndWritesTheFourValues)
{
    StartMaker();
    TOutputCalibrationPage& w = *form->OutputCalibration;
    const auto press = [&](const char* caption, int times = 1) {
        TButton* button = nullptr;
        for (TButton* b : w.PWMStepButton)
            if (b->Caption() == QLatin1String(caption))
                button = b;
        ASSERT_NE(button, nullptr) << caption;
        for (int i = 0; i < times; ++i)
            Click(button);
    };
    const auto list = [&] { return w.ListBox_OutputCalibrated->Items(); };
    const QString separator(43, u'-');

    // Entering the page drives the output at force 1 with the start values.
    ClickTab(w.Sheet());
    TInstrumentRequest r = Next();
    EXPECT_EQ(r.PWMForce, 1);
    EXPECT_EQ(OutputCalibrationBytes(r), (std::vector<uint8_t>{0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF}));
    EXPECT_EQ(w.Label_BeallitottPWM->Caption(), "00 000");

    press("+1000", 4);
    EXPECT_EQ(w.Label_BeallitottPWM->Caption(), "04 000");
    EXPECT_EQ(Next().PWMForce, 4000);
    Click(w.SpeedButton_OutputCalibrationNext);
    EXPECT_EQ(list(), (QStringList{"Step 1:", "uOut4mA = 4 000"}));
    EXPECT_EQ(w.Label_BeallitottPWM->Caption(), "65 535");
    press("-10 000");
    EXPECT_EQ(Next().PWMForce, 55535);
    Click(w.SpeedButton_OutputCalibrationNext);
    EXPECT_EQ(list().mid(2), (QStringList{separator, "Step 2:", "uOut20mA = 55 535"}));
    r = Next();
    EXPECT_EQ(r.PWMForce, 29768); // 12 mA: (4000 + 55535) / 2
    EXPECT_EQ(w.Label_BeallitottPWM->Caption(), "29 768");
    Click(w.SpeedButton_Test4mA);
    EXPECT_EQ(Next().PWMForce, 4000);
    Click(w.SpeedButton_Test20mA);
    EXPECT_EQ(Next().PWMForce, 55535);
    Click(w.SpeedButton_OutputCalibrationNext);

    // Step 4 from 0: the track bar's page step, then back to 0 by a step button.
    EXPECT_EQ(w.Label_BeallitottPWM->Caption(), "00 000");
    w.TrackBar_PWM->setFocus();
    ASSERT_TRUE(w.TrackBar_PWM->Focused());
    QTest::keyClick(w.TrackBar_PWM, Qt::Key_PageUp);
    EXPECT_EQ(w.TrackBar_PWM->Position(), 10);
    EXPECT_EQ(w.Label_BeallitottPWM->Caption(), "06 554");
    EXPECT_EQ(Next().PWMForce, 6554);
    press("-10 000");
    EXPECT_EQ(Next().PWMForce, 1); // the value 0 drives force 1
    Click(w.SpeedButton_OutputCalibrationNext);
    EXPECT_EQ(list().mid(5), (QStringList{separator, "Step 4:", "uOut2V =  1"}));
    EXPECT_EQ(w.Label_BeallitottPWM->Caption(), "65 535");
    Click(w.SpeedButton_OutputCalibrationNext);
    EXPECT_EQ(list().mid(8), (QStringList{separator, "Step 5:", "uOut10V = 65 535"}));
    EXPECT_EQ(Next().PWMForce, 32768); // 6 V: (1 + 65535) / 2
    Click(w.SpeedButton_OutputCalibrationNext);

    // Step 7: the write command, with the four stored values.
    EXPECT_TRUE(w.SpeedButton_OutputCalibrationNext->isHidden());
    EXPECT_TRUE(w.GroupBox_PWM->isHidden());
    const std::size_t writeFrom = sim().RequestCount();
    ExpectHeldUntilAcknowledged(w.SpeedButton_WriteOutputCalibrationToQM, cbWriteOutputCalibration);
    for (const TInstrumentRequest& q : RequestsFrom(writeFrom)) {
        EXPECT_EQ(OutputCalibrationBytes(q), (std::vector<uint8_t>{0xA0, 0x0F, 0xEF, 0xD8, 0x01, 0x00, 0xFF, 0xFF}));
        EXPECT_EQ(q.PWMForce, 32768);
    }
    const QStringList pass = {"Step 1:", "uOut4mA = 4 000",  separator, "Step 2:", "uOut20mA = 55 535", separator,
                              "Step 4:", "uOut2V =  1",      separator, "Step 5:", "uOut10V = 65 535"};
    EXPECT_EQ(list(), pass);

    // Leaving the page and the port changes nothing of the wizard.
    ClickTab(form->Settings->Sheet());
    EXPECT_EQ(Next().PWMForce, 0);
    form->MB1->OpenButton()->Click(); // Close
    ASSERT_FALSE(form->MB1->MBPortOpen());
    form->MB1->OpenButton()->Click();
    ASSERT_TRUE(form->MB1->MBPortOpen());
    ClickTab(w.Sheet());
    EXPECT_EQ(Next().PWMForce, 32768);
    EXPECT_EQ(w.OutputCalibrationStep(), 7);
    EXPECT_EQ(list(), pass);

    // Back: 7 -> 6 deletes nothing, 6 -> 5 the step-5 lines.
    Click(w.SpeedButton_OutputCalibrationBack);
    EXPECT_EQ(list().size(), 11);
    Click(w.SpeedButton_OutputCalibrationBack);
    EXPECT_EQ(list(), pass.mid(0, 8));
    EXPECT_EQ(w.Label_BeallitottPWM->Caption(), "65 535");
    EXPECT_EQ(Next().PWMForce, 65535);
}

// The fourteen points: each step's forces reach the instrument, each capture
// is the reading the instrument reported under them, the list shows them,
// and the store command carries them until acknowledged.
TEST_F(CalibrationWizards, InputWizardCapturesWhatTheInstrumentReportsAndStoresIt)
{
    qm4870sim::SimulateMeasuringChain(sim());
    StartMaker();
    TInputCalibrationPage& w = *form->InputCalibration;
    const struct {
        uint8_t gain, divider;       // request offsets 33 and 34
        int32_t signal0, signal1;    // what the user has connected to the inputs
        const char* title;
        const char* line;            // what the instrument reports under the forces, as listed
    } steps[kInputCalibrationSteps] = {
        {0xC2, 0x80, 0, -5000, "Uin1 1/3 offszet kalibrálás", "Low1 = -0 002 900"},
        {0xC1, 0x80, 0, -4000, "Uin1 2/3 offszet kalibrálás", "Low2 = -0 000 900"},
        {0xC1, 0x81, 0, 8000, "Uin1 3/3 offszet kalibrálás", "Low3 = 0 002 200"},
        {0xC2, 0x80, 0, 3000000, "Uin1 1/3 végérték kalibrálás: 0,2 V", "High1 = 3 002 100"},
        {0xC1, 0x80, 0, 3500000, "Uin1 2/3 végérték kalibrálás: 0,5 V", "High2 = 1 751 100"},
        {0xC1, 0x81, 0, 2500000, "Uin1 3/3 végérték kalibrálás: 2,5 V", "High3 = 0 313 700"},
        {0xC2, 0x81, 0, -6000, "Uin2 1/3 offszet kalibrálás", "Low4 = 0 000 700"},
        {0xC4, 0x82, 0, 12000, "Uin2 2/3 offszet kalibrálás", "Low5 = 0 004 800"},
        {0xC1, 0x82, 0, -2000, "Uin2 3/3 offszet kalibrálás", "Low6 = 0 001 238"},
        {0xC2, 0x81, 0, 2000000, "Uin2 1/3 végérték kalibrálás: 10 V", "High4 = 0 502 200"},
        {0xC4, 0x82, 0, 1500000, "Uin2 2/3 végérték kalibrálás: 50 V", "High5 = 0 190 800"},
        {0xC1, 0x82, 0, 4000000, "Uin2 3/3 végérték kalibrálás: 125 V", "High6 = 0 126 300"},
        {0x81, 0x82, -3000, 0, "Iin offszet kalibrálás", "Low7 = -0 002 000"},
        {0x81, 0x82, 5000000, 0, "Iin végérték kalibrálás: 20 mA", "High7 = 5 001 000"},
    };
    const std::size_t entry = sim().RequestCount();
    ClickTab(w.Sheet());
    EXPECT_TRUE(w.SpeedButton_InputCalibrationBack->isHidden());
    EXPECT_EQ(w.Memo_InputCalibration2->Lines(),
              QStringList{QString::fromUtf8("Zárja össze az Uin1 és COM bemeneteket. Várja meg, hogy a feszültséget "
                                            "mérő ADC érték megnyugodjon. Ha kész, nyomjon Next gombot.")});
    QStringList lines;
    std::vector<int32_t> captures;
    for (int k = 1; k <= kInputCalibrationSteps; ++k) {
        const auto& s = steps[k - 1];
        SCOPED_TRACE(k);
        TInstrumentAnswer connected = DefaultAnswer();
        connected.ADCAvg0 = s.signal0;
        connected.ADCAvg1 = s.signal1;
        qm4870sim::SetAnswer(sim(), connected);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.WizardState() == 10 * k + 1; }, 15000));
        EXPECT_EQ(w.Label_InputCalibration1->Caption(), QString::fromUtf8(s.title));
        EXPECT_EQ(!w.SpeedButton_InputCalibrationBack->isHidden(), k >= 2);
        // A request under the step's forces with the new connected, and its
        // answer decoded, before Next.
        const std::size_t from = sim().RequestCount();
        const auto forced = AwaitRequest(from, [&](const TInstrumentRequest& r) {
            return r.GainForce == s.gain && r.DividerForce == s.divider;
        });
        ASSERT_TRUE(forced.has_value());
        AwaitFreshDecode();
        const TInstrumentAnswer reported = qm4870sim::ForcedReadings(connected, RequestAt(*forced));
        const int32_t reading = k <= 12 ? reported.ADCAvg1 : reported.ADCAvg0;
        Click(w.SpeedButton_InputCalibrationNext);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.ListBox_InputCalibrated->Count() == k; }, 15000));
        lines << QString::fromUtf8(s.line);
        EXPECT_EQ(w.ListBox_InputCalibrated->Items(), lines);
        captures.push_back(reading);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.SpeedButton_ADCalBeiras->isHidden(); }, 15000));
    EXPECT_EQ(w.Label_InputCalibration1->Caption(), QString::fromUtf8("Kalibrálási adatok mentése."));
    EXPECT_TRUE(w.SpeedButton_InputCalibrationNext->isHidden());
    EXPECT_TRUE(w.SpeedButton_InputCalibrationBack->isHidden());
    const std::array<int32_t, 7> low = {captures[0], captures[1], captures[2], captures[6],
                                        captures[7], captures[8], captures[12]};
    const std::array<int32_t, 7> high = {captures[3], captures[4],  captures[5], captures[9],
                                         captures[10], captures[11], captures[13]};
    TInstrumentRequest held;
    w.PutRequestFields(held);
    EXPECT_EQ((std::array{held.Low1, held.Low2, held.Low3, held.Low4, held.Low5, held.Low6, held.Low7}), low);
    EXPECT_EQ((std::array{held.High1, held.High2, held.High3, held.High4, held.High5, held.High6, held.High7}), high);
    TInstrumentRequest r = Next();
    EXPECT_EQ(std::tuple(r.GainForce, r.DividerForce), std::tuple(0, 0));

    // Every request since the entry: the PWM force at least 1, no direct
    // control, no range force, and the steps' forces in their order.
    std::vector<std::pair<int, int>> seen;
    for (const TInstrumentRequest& q : RequestsFrom(entry + 1)) {
        EXPECT_EQ(std::tuple(q.PWMForce, q.DirectControl, q.RangeForce), std::tuple(1, 0, 0));
        const std::pair<int, int> forces(q.GainForce, q.DividerForce);
        if (seen.empty() || seen.back() != forces)
            seen.push_back(forces);
    }
    std::vector<std::pair<int, int>> expected;
    for (const auto& s : steps)
        if (expected.empty() || expected.back() != std::pair<int, int>(s.gain, s.divider))
            expected.emplace_back(s.gain, s.divider);
    expected.emplace_back(0, 0);
    EXPECT_EQ(seen, expected);

    // The store command carries the fourteen captures until acknowledged.
    const std::size_t storeFrom = sim().RequestCount();
    ExpectHeldUntilAcknowledged(w.SpeedButton_ADCalBeiras, cbStoreInputCalibration);
    for (const TInstrumentRequest& q : RequestsFrom(storeFrom)) {
        EXPECT_EQ((std::array{q.Low1, q.Low2, q.Low3, q.Low4, q.Low5, q.Low6, q.Low7}), low);
        EXPECT_EQ((std::array{q.High1, q.High2, q.High3, q.High4, q.High5, q.High6, q.High7}), high);
    }
}

} // namespace
