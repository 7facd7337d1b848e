// The earlier program's calibration wizards in its whole window, with maker
// access: the input wizard's own step texts with no way back, its end that
// leaves Next shown and idle until the page is entered again, its title's
// place; and the output wizard's Back, which leaves the list's last line
// selected.
#include "EarlyWindowFixture.h"

#include "Memo.h"
#include "Timer.h"

#include <QTabBar>

namespace {

class EarlyCalibration : public EarlyWindowFixture {
protected:
    void SetUp() override
    {
        WriteIni("[Language]\nGsSelectedLanguage=english\n");
        Start({"/kelnor"});
    }
    // One tick of the wizard's timer, at once.
    void Tick() { form->InputCalibration->Timer_InCal->Fire(); }
    // The calibration values the requests carry.
    TInstrumentRequest Calibration()
    {
        TInstrumentRequest r;
        form->InputCalibration->PutRequestFields(r);
        return r;
    }
    // The channel, divider and gain items the Test page's selectors show.
    std::tuple<int, int, int> Forces() const
    {
        return {form->Test->RadioGroup_GainForceCH->ItemIndex(), form->Test->RadioGroup_DividerForce->ItemIndex(),
                form->Test->RadioGroup_GainForce->ItemIndex()};
    }
};

const char* const kInstructions[] = {
    "Zárja össze az LV és COM bemeneteket. Várja meg, hogy az AD CH1 érték megnyugodjon. Ha kész, nyomjon Next "
    "gombot.",
    "Hagyja összezárva az LV és COM bemeneteket. Várja meg, hogy az AD CH1 érték megnyugodjon. Ha kész, nyomjon Next "
    "gombot.",
    "Kapcsolja a kalibráló feszültséget az LV és COM bemenetek közé. Várja meg, hogy az AD CH1 érték megnyugodjon. Ha "
    "kész, nyomjon Next gombot.",
    "Figyelem! Csatlakozó csere. Zárja össze a HV és COM bemeneteket. Várja meg, hogy az AD CH1 érték megnyugodjon. Ha "
    "kész, nyomjon Next gombot.",
    "Hagyja összezárva a HV és COM bemeneteket. Várja meg, hogy az AD CH1 érték megnyugodjon. Ha kész, nyomjon Next "
    "gombot.",
    "Kapcsolja a kalibráló feszültséget a HV és COM bemenetek közé. Várja meg, hogy az AD CH1 érték megnyugodjon. Ha "
    "kész, nyomjon Next gombot.",
    "Hagyja nyitva az I és COM bemeneteket. Várja meg, hogy az AD CH0 érték megnyugodjon. Ha kész, nyomjon Next "
    "gombot.",
    "Folyasson az I és COM bemeneteken keresztül 20 mA-t. Várja meg, hogy az AD CH0 érték megnyugodjon. Ha kész, "
    "nyomjon Next gombot.",
};

const struct {
    const char* title;
    int instruction; // 0: a .. 7: h
} kSteps[kInputCalibrationSteps] = {
    {"Ube Low1 kalibrálás", 0},          {"Ube Low2 kalibrálás", 1},          {"Ube Low3 kalibrálás", 1},
    {"Ube High1 kalibrálás: 150 mV", 2}, {"Ube High2 kalibrálás: 450 mV", 2}, {"Ube High3 kalibrálás: 2,3 V", 2},
    {"Ube Low4 kalibrálás", 3},          {"Ube Low5 kalibrálás", 4},          {"Ube Low6 kalibrálás", 4},
    {"Ube High4 kalibrálás: 10 V", 5},   {"Ube High5 kalibrálás: 40 V", 5},   {"Ube High6 kalibrálás: 100 V", 5},
    {"Ibe Low kalibrálás", 6},           {"Ibe High kalibrálás: 20 mA", 7},
};

TEST_F(EarlyCalibration, InputWizardHasItsOwnTextsNoWayBackAndAnIdleNextAtTheEnd)
{
    TInputCalibrationPage& w = *form->InputCalibration;
    EXPECT_EQ(w.Label_InputCalibration1->geometry(), QRect(8, 12, 465, 19));
    EXPECT_EQ(w.Label_InputCalibration1->font().pixelSize(), 13);
    ClickTab(w.Sheet());
    EXPECT_EQ(w.Label_InputCalibration1->Caption(), "Ube Low1 kalibrálás");
    EXPECT_EQ(w.Memo_InputCalibration2->Lines(), QStringList{QString::fromUtf8(kInstructions[0])});
    EXPECT_EQ(Forces(), std::tuple(1, 1, 2)); // "CH1", "Minimum Division", "Au = 2"
    EXPECT_TRUE(w.SpeedButton_InputCalibrationNext->isVisible());
    EXPECT_FALSE(w.SpeedButton_InputCalibrationBack->isVisible());

    for (int k = 1; k <= kInputCalibrationSteps; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(w.Label_InputCalibration1->Caption(), QString::fromUtf8(kSteps[k - 1].title));
        EXPECT_EQ(w.Memo_InputCalibration2->Lines(),
                  QStringList{QString::fromUtf8(kInstructions[kSteps[k - 1].instruction])});
        EXPECT_FALSE(w.SpeedButton_InputCalibrationBack->isVisible());
        TInstrumentAnswer a;
        a.ADCAvg0 = 100 + k;
        a.ADCAvg1 = 1000 + k;
        w.ShowAnswer(a);
        Click(w.SpeedButton_InputCalibrationNext);
        Tick(); // the capture
        Tick(); // the next step, or the end
    }
    EXPECT_EQ(w.Label_InputCalibration1->Caption(), "Kalibrálási adatok mentése.");
    EXPECT_EQ(w.Memo_InputCalibration2->Lines(),
              QStringList{"A kalibrálási adatok készülékbe töltéséhez nyomja meg a nyomógombot."});
    EXPECT_EQ(Forces(), std::tuple(0, 0, 0));
    EXPECT_TRUE(w.SpeedButton_ADCalBeiras->isVisible());
    EXPECT_TRUE(w.SpeedButton_InputCalibrationNext->isVisible());
    EXPECT_FALSE(w.SpeedButton_InputCalibrationBack->isVisible());
    EXPECT_EQ(w.ListBox_InputCalibrated->Count(), 14);
    EXPECT_EQ(Calibration().Low1, 1001);
    EXPECT_EQ(Calibration().High7, 114);

    // Next stays shown and changes nothing.
    Click(w.SpeedButton_InputCalibrationNext);
    for (int i = 0; i < 3; ++i)
        Tick();
    EXPECT_EQ(w.WizardState(), 0);
    EXPECT_EQ(w.ListBox_InputCalibrated->Count(), 14);
    EXPECT_EQ(w.Label_InputCalibration1->Caption(), "Kalibrálási adatok mentése.");
    EXPECT_EQ(Forces(), std::tuple(0, 0, 0));
    EXPECT_TRUE(w.SpeedButton_InputCalibrationNext->isVisible());

    // Entering the page again starts over: step 1, an empty list, the values
    // kept until captured again.
    ClickTab(form->Settings->Sheet());
    ClickTab(w.Sheet());
    EXPECT_EQ(w.Label_InputCalibration1->Caption(), "Ube Low1 kalibrálás");
    EXPECT_EQ(w.ListBox_InputCalibrated->Count(), 0);
    EXPECT_FALSE(w.SpeedButton_ADCalBeiras->isVisible());
    EXPECT_EQ(w.WizardState(), 11);
    Tick();
    EXPECT_EQ(w.WizardState(), 11); // the click before the restart is gone
    EXPECT_EQ(Calibration().Low1, 1001);
}

TEST_F(EarlyCalibration, OutputWizardsBackLeavesTheLastRemainingLineSelected)
{
    TOutputCalibrationPage& w = *form->OutputCalibration;
    ClickTab(w.Sheet());
    Click(w.SpeedButton_OutputCalibrationNext); // step 1: "Step 1:", the 4 mA line
    Click(w.SpeedButton_OutputCalibrationNext); // step 2: separator, "Step 2:", the 20 mA line
    ASSERT_EQ(w.ListBox_OutputCalibrated->Count(), 5);
    Click(w.SpeedButton_OutputCalibrationBack); // step 3 deletes its three lines
    EXPECT_EQ(w.ListBox_OutputCalibrated->Count(), 2);
    EXPECT_EQ(w.ListBox_OutputCalibrated->ItemIndex(), 1);
    EXPECT_EQ(w.ListBox_OutputCalibrated->selectedItems().size(), 1);
    Click(w.SpeedButton_OutputCalibrationBack); // step 2 deletes the other two
    EXPECT_EQ(w.ListBox_OutputCalibrated->Count(), 0);
    EXPECT_EQ(w.ListBox_OutputCalibrated->ItemIndex(), -1);
}

} // namespace
