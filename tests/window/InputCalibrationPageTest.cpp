// The Input Calibration page on its own, with a Test page whose force
// selectors it drives: its start at every entry, the fourteen steps with
// their forces, texts, captures and list, Back, the end with the store
// command, and the fourteen calibration values every request carries.
#include "PartFixture.h"

#include "CalibrationPasses.h"

#include "Image.h"
#include "InputCalibrationPage.h"
#include "InstrumentCodes.h"
#include "Label.h"
#include "ListBox.h"
#include "Memo.h"
#include "PageControl.h"
#include "RadioGroup.h"
#include "SimInstrument.h"
#include "SpeedButton.h"
#include "TestPage.h"
#include "Timer.h"

namespace {

// Step texts of a test edition; steps 4 and 14 name a range's calibration
// value.
constexpr TInputCalibrationText Texts[kInputCalibrationSteps] = {
    {"T1", -1, "I1"},   {"T2", -1, "I2"},   {"T3", -1, "I3"},   {"T4: ", 0, "I4"},   {"T5", -1, "I5"},
    {"T6", -1, "I6"},   {"T7", -1, "I7"},   {"T8", -1, "I8"},   {"T9", -1, "I9"},    {"T10", -1, "I10"},
    {"T11", -1, "I11"}, {"T12", -1, "I12"}, {"T13", -1, "I13"}, {"T14: ", 6, "I14"},
};
const TInputCalibrationDesign WithBack = {InputCalibrationPoints, Texts, true, {8, 3, 465, 31, 19}};
const TInputCalibrationDesign WithoutBack = {InputCalibrationPoints, Texts, false, {8, 12, 465, 19, 13}};

class WizardFixture : public PartFixture {
protected:
    explicit WizardFixture(const TInputCalibrationDesign& design)
        : page{&pages, design, TListAfterDelete::NoLineSelected}
    {
    }

    TPageControl pages{&parent};
    TInputCalibrationPage page;
    TTestPage test{&pages, kTestPagePlaces, true, MakeTestBar};

    void SetUp() override
    {
        PartFixture::SetUp();
        page.ForceMeasuringChain = [this](const TMeasuringForces& f) { test.ForceMeasuringChain(f); };
        pages.SetActivePage(page.Sheet());
    }

    // One tick of the wizard's timer (the test spins no event loop, so the
    // timer itself never ticks).
    void Tick() { page.Timer_InCal->Fire(); }
    void Next() { page.SpeedButton_InputCalibrationNext->Click(); }
    void Back() { page.SpeedButton_InputCalibrationBack->Click(); }
    // A good answer with these averaged readings.
    void Feed(int32_t avg0, int32_t avg1)
    {
        TInstrumentAnswer a = qm4870sim::DefaultAnswer();
        a.ADCAvg0 = avg0;
        a.ADCAvg1 = avg1;
        page.ShowAnswer(a);
    }
    // The force bytes the Test page puts into a request.
    std::tuple<int, int> ForceBytes()
    {
        const TInstrumentRequest r = RequestFrom(test);
        return {r.GainForce, r.DividerForce};
    }
    QString Title() const { return page.Label_InputCalibration1->Caption(); }
    QStringList Instruction() const { return page.Memo_InputCalibration2->Lines(); }
    bool NextShown() const { return Shown(page.SpeedButton_InputCalibrationNext); }
    bool BackShown() const { return Shown(page.SpeedButton_InputCalibrationBack); }
    QStringList List() const { return page.ListBox_InputCalibrated->Items(); }
};

class InputCalibrationWizard : public WizardFixture {
protected:
    InputCalibrationWizard() : WizardFixture(WithBack) {}
};

class InputCalibrationWizardWithoutBack : public WizardFixture {
protected:
    InputCalibrationWizardWithoutBack() : WizardFixture(WithoutBack) {}
};

TEST_F(InputCalibrationWizard, StartShowsStepOneAtOnceAndStartsTheTimer)
{
    EXPECT_EQ(page.Sheet()->Caption(), "Input Calibration");
    EXPECT_FALSE(page.Timer_InCal->Enabled());
    EXPECT_EQ(page.WizardState(), 0);
    page.SpeedButton_ADCalBeiras->SetVisible(true);
    page.ListBox_InputCalibrated->AddItem("Low1 = 0 000 001");
    page.SpeedButton_InputCalibrationBack->SetVisible(true);
    page.Start();
    EXPECT_TRUE(page.SpeedButton_ADCalBeiras->isHidden());
    EXPECT_TRUE(List().isEmpty());
    EXPECT_EQ(page.WizardState(), 11);
    EXPECT_TRUE(page.Timer_InCal->Enabled());
    EXPECT_EQ(page.Timer_InCal->Interval(), 100u);
    EXPECT_EQ(Title(), "T1");
    EXPECT_EQ(Instruction(), QStringList{"I1"});
    EXPECT_EQ(ForceBytes(), std::tuple(0xC2, 0x80)); // CH1, minimum division, Au = 2
    EXPECT_TRUE(NextShown());
    EXPECT_FALSE(BackShown());
    // The buttons only raise flags for the next tick.
    Next();
    EXPECT_EQ(page.WizardState(), 11);
    EXPECT_TRUE(List().isEmpty());
    Tick(); // which takes the click
    EXPECT_EQ(List().size(), 1);
}

// Each step's forces as the request encodes them, its capture and its line;
// then the end.
TEST_F(InputCalibrationWizard, FourteenStepsForceCaptureAndListThenOfferTheStore)
{
    const struct {
        int gain, divider;   // request offsets 33 and 34 while the step waits
        int32_t avg0, avg1;  // the readings of the answer before Next
        const char* line;    // what Next lists
    } steps[kInputCalibrationSteps] = {
        {0xC2, 0x80, 11, 1234567, "Low1 = 1 234 567"},
        {0xC1, 0x80, 12, -1234, "Low2 = -0 001 234"},
        {0xC1, 0x81, 13, 42, "Low3 = 0 000 042"},
        {0xC2, 0x80, 14, 2000004, "High1 = 2 000 004"},
        {0xC1, 0x80, 15, 2000005, "High2 = 2 000 005"},
        {0xC1, 0x81, 16, 2000006, "High3 = 2 000 006"},
        {0xC2, 0x81, 17, -7, "Low4 = -0 000 007"},
        {0xC4, 0x82, 18, 0, "Low5 = 0 000 000"},
        {0xC1, 0x82, 19, 9, "Low6 = 0 000 009"},
        {0xC2, 0x81, 20, 8388607, "High4 = 8 388 607"},
        {0xC4, 0x82, 21, -8388607, "High5 = -8 388 607"},
        {0xC1, 0x82, 22, -12345678, "High6 = -12 345 678"}, // more digits widen the first group
        {0x81, 0x82, -13, 130, "Low7 = -0 000 013"},        // CH0 from here on: ADCAvg0 is taken
        {0x81, 0x82, 4000000, 140, "High7 = 4 000 000"},
    };
    page.Start();
    QStringList lines;
    for (int k = 1; k <= kInputCalibrationSteps; ++k) {
        const auto& s = steps[k - 1];
        SCOPED_TRACE(k);
        EXPECT_EQ(page.WizardState(), 10 * k + 1);
        EXPECT_EQ(ForceBytes(), std::tuple(s.gain, s.divider));
        EXPECT_EQ(Instruction(), QStringList{QStringLiteral("I%1").arg(k)});
        EXPECT_TRUE(NextShown());
        EXPECT_EQ(BackShown(), k >= 2);
        Feed(s.avg0, s.avg1);
        Tick(); // no click: nothing
        EXPECT_EQ(List(), lines);
        Next();
        Tick(); // the capture
        lines << QString::fromLatin1(s.line);
        EXPECT_EQ(List(), lines);
        EXPECT_EQ(page.ListBox_InputCalibrated->ItemIndex(), -1); // appended without selecting
        EXPECT_EQ(page.WizardState(), 10 * (k + 1));
        Tick(); // the next step, or the end
    }
    EXPECT_EQ(page.WizardState(), 0);
    EXPECT_EQ(ForceBytes(), std::tuple(0, 0));
    EXPECT_EQ(test.RadioGroup_GainForceCH->ItemIndex(), 0);
    EXPECT_EQ(Title(), QString::fromUtf8("Kalibrálási adatok mentése."));
    EXPECT_EQ(Instruction(),
              QStringList{QString::fromUtf8("A kalibrálási adatok készülékbe töltéséhez nyomja meg a nyomógombot.")});
    EXPECT_TRUE(Shown(page.SpeedButton_ADCalBeiras));
    EXPECT_FALSE(NextShown());
    EXPECT_FALSE(BackShown());
    const TInstrumentRequest r = RequestFrom(page);
    EXPECT_EQ(std::tuple(r.Low1, r.Low2, r.Low3, r.Low4, r.Low5, r.Low6, r.Low7),
              std::tuple(1234567, -1234, 42, -7, 0, 9, -13));
    EXPECT_EQ(std::tuple(r.High1, r.High2, r.High3, r.High4, r.High5, r.High6, r.High7),
              std::tuple(2000004, 2000005, 2000006, 8388607, -8388607, -12345678, 4000000));

    // The timer goes on; its ticks find nothing to do.
    Tick();
    EXPECT_EQ(page.WizardState(), 0);
    EXPECT_TRUE(page.Timer_InCal->Enabled());
    EXPECT_EQ(List().size(), 14);
}

TEST_F(InputCalibrationWizard, TitlesNameTheCalibrationValueOfTheirRange)
{
    page.Start();
    const std::pair<int, const char*> titles[] = {{1, "T1"}, {3, "T3"}, {4, "T4: 0,2 V"}, {14, "T14: 20 mA"}};
    int step = 1;
    for (const auto& [k, title] : titles) {
        while (step < k) {
            Next();
            Tick();
            Tick();
            ++step;
        }
        EXPECT_EQ(Title(), QString::fromUtf8(title)) << k;
    }
}

TEST_F(InputCalibrationWizard, BackDeletesTheLastLineAndShowsTheStepBefore)
{
    page.Start();
    Back(); // step 1 has no way back
    Tick();
    EXPECT_EQ(page.WizardState(), 11);
    Feed(0, 100);
    Next();
    Tick();
    Tick();
    Feed(0, 200);
    Next();
    Tick();
    Tick();
    ASSERT_EQ(page.WizardState(), 31);
    ASSERT_EQ(Title(), "T3");

    Back();
    Tick();
    EXPECT_EQ(List(), QStringList{"Low1 = 0 000 100"});
    EXPECT_EQ(page.ListBox_InputCalibrated->ItemIndex(), -1);
    EXPECT_EQ(page.WizardState(), 20);
    Tick();
    EXPECT_EQ(Title(), "T2");
    EXPECT_EQ(ForceBytes(), std::tuple(0xC1, 0x80));
    EXPECT_TRUE(BackShown());
    EXPECT_EQ(RequestFrom(page).Low2, 200); // kept until step 2 captures again

    Back();
    Tick();
    Tick();
    EXPECT_TRUE(List().isEmpty());
    EXPECT_EQ(Title(), "T1");
    EXPECT_FALSE(BackShown());
    EXPECT_TRUE(NextShown());
    EXPECT_EQ(RequestFrom(page).Low1, 100);
}

// A click after a capture and before the next step's enter tick is dropped.
TEST_F(InputCalibrationWizard, NextTwiceWithinOneTickCapturesOnePoint)
{
    page.Start();
    Feed(0, 5);
    Next();
    Next();
    Tick();
    Feed(0, 6);
    Next();
    Tick();
    Tick();
    Tick();
    EXPECT_EQ(page.WizardState(), 21);
    EXPECT_EQ(List(), QStringList{"Low1 = 0 000 005"});
    EXPECT_EQ(RequestFrom(page).Low2, 0);
}

// A tick due after the user left the page sets no forces under another page;
// coming back restarts the wizard and keeps the values captured before.
TEST_F(InputCalibrationWizard, TicksActOnlyWhileThePageIsActive)
{
    auto* other = new TTabSheet(&pages, QStringLiteral("Other"));
    page.Start();
    Feed(0, 77);
    Next();
    Tick(); // Low1 captured, step 2 to enter
    pages.SetActivePage(other);
    test.ResetForces();
    Tick();
    Tick();
    EXPECT_EQ(ForceBytes(), std::tuple(0, 0));
    EXPECT_EQ(page.WizardState(), 20);
    EXPECT_EQ(Title(), "T1");

    pages.SetActivePage(page.Sheet());
    page.Start();
    EXPECT_EQ(page.WizardState(), 11);
    EXPECT_TRUE(List().isEmpty());
    EXPECT_EQ(ForceBytes(), std::tuple(0xC2, 0x80));
    EXPECT_EQ(RequestFrom(page).Low1, 77);
}

// Idle, before the first start and after the end, a tick does nothing,
// even with a click waiting.
TEST_F(InputCalibrationWizard, TicksWhileIdleChangeNothing)
{
    const TMeasuringForces chosen = {1, 2, 3};
    test.ForceMeasuringChain(chosen);
    const std::tuple<int, int> forces = ForceBytes();
    Next();
    for (int i = 0; i < 3; ++i)
        Tick();
    EXPECT_EQ(page.WizardState(), 0);
    EXPECT_EQ(Title(), "---");
    EXPECT_TRUE(List().isEmpty());
    EXPECT_EQ(ForceBytes(), forces);
    EXPECT_TRUE(RequestFrom(page) == TInstrumentRequest{});

    page.Start();
    for (int k = 1; k <= kInputCalibrationSteps; ++k) {
        Next();
        Tick();
        Tick();
    }
    ASSERT_EQ(page.WizardState(), 0);
    const QString title = Title();
    test.ForceMeasuringChain(chosen);
    Next();
    for (int i = 0; i < 3; ++i)
        Tick();
    EXPECT_EQ(page.WizardState(), 0);
    EXPECT_EQ(Title(), title);
    EXPECT_EQ(List().size(), kInputCalibrationSteps);
    EXPECT_EQ(ForceBytes(), forces);
}

// The earlier edition's form of the wizard: no way back, Next always shown.
TEST_F(InputCalibrationWizardWithoutBack, NeverShowsBackAndKeepsNextAfterTheEnd)
{
    // Its title stands where its design puts it.
    EXPECT_EQ(page.Label_InputCalibration1->geometry(), QRect(8, 12, 465, 19));
    EXPECT_EQ(page.Label_InputCalibration1->font().pixelSize(), 13);
    EXPECT_TRUE(page.Label_InputCalibration1->font().bold());
    page.Start();
    EXPECT_TRUE(NextShown());
    EXPECT_FALSE(BackShown());
    Next();
    Tick();
    Tick();
    Back(); // no handler: nothing happens
    Tick();
    EXPECT_EQ(page.WizardState(), 21);
    EXPECT_FALSE(BackShown());
    EXPECT_EQ(List().size(), 1);
    for (int k = 2; k <= kInputCalibrationSteps; ++k) {
        Next();
        Tick();
        Tick();
    }
    EXPECT_EQ(page.WizardState(), 0);
    EXPECT_TRUE(Shown(page.SpeedButton_ADCalBeiras));
    EXPECT_TRUE(NextShown());
    EXPECT_FALSE(BackShown());
    Next();
    Tick();
    EXPECT_EQ(page.WizardState(), 0);
    EXPECT_EQ(List().size(), 14);
}

TEST_F(InputCalibrationWizard, EveryRequestCarriesTheFourteenValues)
{
    EXPECT_TRUE(RequestFrom(page) == TInstrumentRequest{});
    std::array<int32_t, 7> captureLows{}, captureHighs{};
    for (int i = 0; i < 7; ++i) {
        captureLows[std::size_t(i)] = -1000 * (i + 1);
        captureHighs[std::size_t(i)] = 1000 * (i + 1) + 7;
    }
    page.Start();
    CaptureInputCalibration(page, captureLows, captureHighs);
    TInstrumentRequest r = RequestFrom(page);
    const int32_t lows[] = {r.Low1, r.Low2, r.Low3, r.Low4, r.Low5, r.Low6, r.Low7};
    const int32_t highs[] = {r.High1, r.High2, r.High3, r.High4, r.High5, r.High6, r.High7};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(lows[i], -1000 * (i + 1)) << i;
        EXPECT_EQ(highs[i], 1000 * (i + 1) + 7) << i;
    }
}

TEST_F(InputCalibrationWizard, StoreCommandGoesOutUntilAcknowledged)
{
    page.SpeedButton_ADCalBeiras->Click();
    EXPECT_EQ(page.CommandBits(), cbStoreInputCalibration);
    page.Acknowledge(uint8_t(~cbStoreInputCalibration));
    EXPECT_EQ(page.CommandBits(), cbStoreInputCalibration);
    page.Acknowledge(cbStoreInputCalibration);
    EXPECT_FALSE(page.SpeedButton_ADCalBeiras->Down());
    EXPECT_EQ(page.CommandBits(), 0);
    // The user can withdraw it too.
    page.SpeedButton_ADCalBeiras->Click();
    page.SpeedButton_ADCalBeiras->Click();
    EXPECT_EQ(page.CommandBits(), 0);
}

TEST_F(InputCalibrationWizard, MarkShowsWhileTheInputIsCalibrated)
{
    EXPECT_TRUE(page.Image_InputCalibrationOK->isHidden());
    TInstrumentAnswer a = qm4870sim::DefaultAnswer();
    page.ShowAnswer(a);
    EXPECT_FALSE(page.Image_InputCalibrationOK->isHidden());
    a.StatusFlags = sfUncalibratedInput;
    page.ShowAnswer(a);
    EXPECT_TRUE(page.Image_InputCalibrationOK->isHidden());
}

} // namespace
