// The Output Calibration page on its own: its start values, the PWM force it
// holds for the pages that drive the output, the PWM value's buttons and
// track bar, the seven steps with their list, Back, the values every request
// carries, its write command and its calibration mark.
#include "PartFixture.h"

#include "CalibrationPasses.h"

#include "Button.h"
#include "CalibrationList.h"
#include "Image.h"
#include "InstrumentCodes.h"
#include "Label.h"
#include "ListBox.h"
#include "OutputCalibrationPage.h"
#include "PageControl.h"
#include "SimInstrument.h"
#include "SpeedButton.h"
#include "TrackBar.h"

#include <QGroupBox>
#include <QScrollBar>
#include <QTest>

namespace {

class OutputCalibrationPage : public PartFixture {
protected:
    TPageControl pages{&parent};
    TOutputCalibrationPage page{&pages, MakeTestBar, TListAfterDelete::NoLineSelected};

    TInstrumentRequest Request() { return RequestFrom(page); }

    // The window's creation, then the user's entry to the page.
    void Enter()
    {
        page.SetStartValues();
        page.DriveOutput();
    }
    TButton* StepButton(const char* caption)
    {
        for (TButton* b : page.PWMStepButton)
            if (b->Caption() == QLatin1String(caption))
                return b;
        ADD_FAILURE() << caption;
        return page.PWMStepButton[0];
    }
    void Press(const char* caption) { StepButton(caption)->Click(); }
    void Next() { page.SpeedButton_OutputCalibrationNext->Click(); }
    void Back() { page.SpeedButton_OutputCalibrationBack->Click(); }
    int Step() const { return page.OutputCalibrationStep(); }
    QString Shown() const { return page.Label_BeallitottPWM->Caption(); }
    // The value under adjustment as the label shows it.
    int32_t Value() const { return Shown().remove(u' ').toInt(); }
    void SetValue(int32_t value) { SetOutputCalibrationValue(page, value); }
    // A pass of the wizard from the window's start; it ends on step 6.
    void Store(int32_t u4mA, int32_t u20mA, int32_t u2V, int32_t u10V)
    {
        Enter();
        StoreOutputCalibration(page, u4mA, u20mA, u2V, u10V);
    }
    std::tuple<int, int, int, int> StoredValues()
    {
        const TInstrumentRequest r = Request();
        return {r.uOut4mA, r.uOut20mA, r.uOut2V, r.uOut10V};
    }
    QStringList List() const { return page.ListBox_OutputCalibrated->Items(); }
    // Shows the window and gives the track bar the keyboard focus.
    void FocusTrackBar()
    {
        parent.show();
        parent.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&parent));
        page.TrackBar_PWM->setFocus();
        ASSERT_TRUE(page.TrackBar_PWM->Focused());
    }
};

const QString Separator = QString(43, u'-');

TEST_F(OutputCalibrationPage, StartValuesResetTheWizardAndTheStoredValues)
{
    Store(1234, 1234, 1234, 1234);
    Back();
    SetValue(7);
    page.PageControl4->SetActivePage(page.TabSheet_OutCalStep[4]);
    page.ListBox_OutputCalibrated->AddItem("4 mA");
    page.SpeedButton_OutputCalibrationBack->SetVisible(true);
    page.SpeedButton_OutputCalibrationNext->SetVisible(false);
    page.SetStartValues();
    EXPECT_EQ(Request().PWMForce, 0);
    EXPECT_EQ(StoredValues(), std::tuple(0, 65535, 0, 65535));
    EXPECT_EQ(page.PageControl4->ActivePage(), page.TabSheet_OutCalStep[0]);
    EXPECT_EQ(page.ListBox_OutputCalibrated->Count(), 0);
    EXPECT_TRUE(page.SpeedButton_OutputCalibrationBack->isHidden());
    EXPECT_FALSE(page.SpeedButton_OutputCalibrationNext->isHidden());
    const TInstrumentRequest r = Request();
    EXPECT_EQ(std::tuple(r.PWMForce, r.uOut4mA, r.uOut20mA, r.uOut2V, r.uOut10V), std::tuple(0, 0, 65535, 0, 65535));
    page.DriveOutput(); // the value under adjustment is 0 again: force 1
    EXPECT_EQ(Request().PWMForce, 1);
}

TEST_F(OutputCalibrationPage, DrivingTheOutputForcesThePWMValueButAtLeastOne)
{
    page.SetStartValues();
    const struct {
        int32_t value;
        uint16_t force;
    } cases[] = {{0, 1}, {1, 1}, {40000, 40000}, {65535, 65535}};
    for (const auto& c : cases) {
        SetValue(c.value);
        page.ReleaseOutput();
        page.DriveOutput();
        EXPECT_EQ(Request().PWMForce, c.force) << c.value;
        page.ReleaseOutput();
        EXPECT_EQ(Request().PWMForce, 0) << c.value;
    }
    Store(111, 2222, 33333, 65534);
    TInstrumentRequest r = Request();
    EXPECT_EQ(std::tuple(r.uOut4mA, r.uOut20mA, r.uOut2V, r.uOut10V), std::tuple(111, 2222, 33333, 65534));
    // Nothing else of the request is the page's.
    r.PWMForce = r.uOut4mA = r.uOut20mA = r.uOut2V = r.uOut10V = 0;
    EXPECT_TRUE(r == TInstrumentRequest{});
}

TEST_F(OutputCalibrationPage, WriteCommandGoesOutUntilAcknowledged)
{
    EXPECT_EQ(page.CommandBits(), 0);
    page.SpeedButton_WriteOutputCalibrationToQM->Click();
    EXPECT_EQ(page.CommandBits(), cbWriteOutputCalibration);
    page.Acknowledge(uint8_t(~cbWriteOutputCalibration));
    EXPECT_EQ(page.CommandBits(), cbWriteOutputCalibration);
    page.Acknowledge(cbWriteOutputCalibration);
    EXPECT_FALSE(page.SpeedButton_WriteOutputCalibrationToQM->Down());
}

TEST_F(OutputCalibrationPage, MarkShowsWhileTheOutputIsCalibrated)
{
    EXPECT_TRUE(page.Image_OutputCalibrationOK->isHidden());
    TInstrumentAnswer a = qm4870sim::DefaultAnswer();
    page.ShowAnswer(a);
    EXPECT_FALSE(page.Image_OutputCalibrationOK->isHidden());
    a.StatusFlags = sfUncalibratedOutput;
    page.ShowAnswer(a);
    EXPECT_TRUE(page.Image_OutputCalibrationOK->isHidden());
    a.StatusFlags = uint8_t(~sfUncalibratedOutput);
    page.ShowAnswer(a);
    EXPECT_FALSE(page.Image_OutputCalibrationOK->isHidden());
}

// At 0, "-1" and "-10 000" leave 0; the ends are never passed.
TEST_F(OutputCalibrationPage, StepButtonsStayWithinTheWord)
{
    Enter();
    const struct {
        int32_t from;
        const char* button;
        int32_t to;
        const char* label;
    } cases[] = {
        {0, "-1", 0, "00 000"},         {0, "-10 000", 0, "00 000"},       {5, "-10", 0, "00 000"},
        {100, "-100", 0, "00 000"},     {101, "-100", 1, "00 001"},        {999, "-1000", 0, "00 000"},
        {1000, "-1000", 0, "00 000"},   {12345, "-10 000", 2345, "02 345"}, {9999, "-10 000", 0, "00 000"},
        {0, "+1", 1, "00 001"},         {9, "+10", 19, "00 019"},          {65434, "+100", 65534, "65 534"},
        {65530, "+10", 65535, "65 535"}, {65535, "+1", 65535, "65 535"},    {64535, "+1000", 65535, "65 535"},
        {55535, "+10 000", 65535, "65 535"}, {55534, "+10 000", 65534, "65 534"},
    };
    for (const auto& c : cases) {
        SetValue(c.from);
        Press(c.button);
        EXPECT_EQ(Value(), c.to) << c.from << " " << c.button;
        EXPECT_EQ(Shown(), c.label) << c.from << " " << c.button;
        EXPECT_EQ(Request().PWMForce, std::max(c.to, 1)) << c.from << " " << c.button;
    }
}

// The label, the track bar (in percent), the bar and the force follow every
// value; "0", "F" and "50 %" set theirs.
TEST_F(OutputCalibrationPage, ApplyPWMValueShowsTheValueEverywhere)
{
    Enter();
    const struct {
        int32_t value;
        const char* label;
        int position;
    } cases[] = {{0, "00 000", 0},      {327, "00 327", 0},     {328, "00 328", 1},     {655, "00 655", 1},
                 {32767, "32 767", 50}, {32768, "32 768", 50},  {65207, "65 207", 99}, {65535, "65 535", 100}};
    for (const auto& c : cases) {
        SetValue(c.value);
        page.ApplyPWMValue();
        EXPECT_EQ(Shown(), c.label);
        EXPECT_EQ(page.TrackBar_PWM->Position(), c.position) << c.value;
        EXPECT_DOUBLE_EQ(page.MBarGraph_OutputCalibration->MBGValue(), c.position / 100.0) << c.value;
        EXPECT_EQ(Request().PWMForce, std::max(c.value, 1));
        EXPECT_EQ(Value(), c.value); // a position set by code changes no value
    }
    const struct {
        TButton* button;
        int32_t value;
        const char* label;
        int position;
    } buttons[] = {{page.Button_OutVegertek, 65535, "65 535", 100},
                   {page.Button_Out50Percents, 32768, "32 768", 50}, // not 32767
                   {page.Button_Out0, 0, "00 000", 0}};
    for (const auto& b : buttons) {
        b.button->Click();
        EXPECT_EQ(Value(), b.value);
        EXPECT_EQ(Shown(), b.label);
        EXPECT_EQ(page.TrackBar_PWM->Position(), b.position);
        EXPECT_DOUBLE_EQ(page.MBarGraph_OutputCalibration->MBGValue(), b.position / 100.0);
    }
    EXPECT_EQ(Request().PWMForce, 1); // the value 0 drives force 1
}

// The track bar sets the value only while the user holds it.
TEST_F(OutputCalibrationPage, TrackBarActsOnlyWithTheFocus)
{
    Enter();
    page.TrackBar_PWM->SetPosition(30);
    EXPECT_EQ(Request().PWMForce, 1); // still the value 0
    ASSERT_NO_FATAL_FAILURE(FocusTrackBar());
    const std::pair<int, int32_t> cases[] = {{1, 655}, {10, 6554}, {30, 19660}, {50, 32768}, {100, 65535}, {0, 0}};
    for (const auto& [position, value] : cases) {
        page.TrackBar_PWM->SetPosition(position);
        EXPECT_EQ(Value(), value) << position;
        EXPECT_EQ(Request().PWMForce, std::max(value, 1)) << position;
        EXPECT_EQ(page.TrackBar_PWM->Position(), position);
    }
    // A click on a speed button leaves the focus where it was: the track bar
    // keeps its position while the label, the bar and the force follow the
    // step's value.
    page.TrackBar_PWM->SetPosition(30);
    QTest::mouseClick(page.SpeedButton_OutputCalibrationNext, Qt::LeftButton);
    ASSERT_TRUE(page.TrackBar_PWM->Focused());
    EXPECT_EQ(Shown(), "65 535");
    EXPECT_EQ(Request().PWMForce, 65535);
    EXPECT_EQ(page.TrackBar_PWM->Position(), 30);
    page.TrackBar_PWM->SetPosition(10);
    Back();
    ASSERT_TRUE(page.TrackBar_PWM->Focused());
    EXPECT_EQ(Shown(), "19 660"); // uOut4mA, stored by the Next above
    EXPECT_DOUBLE_EQ(page.MBarGraph_OutputCalibration->MBGValue(), 0.3);
    EXPECT_EQ(Request().PWMForce, 19660);
    EXPECT_EQ(page.TrackBar_PWM->Position(), 10);
}

// A whole pass from a fresh start, as the user would make it.
TEST_F(OutputCalibrationPage, SevenStepsStoreTheDrivenValuesAndListThem)
{
    Enter();
    EXPECT_EQ(Request().PWMForce, 1);
    EXPECT_EQ(Step(), 1);
    for (int i = 0; i < 4; ++i)
        Press("+1000");
    EXPECT_EQ(Shown(), "04 000");
    EXPECT_EQ(Request().PWMForce, 4000);
    Next();
    EXPECT_EQ(List(), (QStringList{"Step 1:", "uOut4mA = 4 000"}));
    EXPECT_EQ(page.ListBox_OutputCalibrated->ItemIndex(), 1); // the last line selected
    EXPECT_EQ(Request().uOut4mA, 4000);

    EXPECT_EQ(Step(), 2);
    EXPECT_TRUE(::Shown(page.SpeedButton_OutputCalibrationBack));
    EXPECT_EQ(Shown(), "65 535");
    Press("-10 000");
    EXPECT_EQ(Request().PWMForce, 55535);
    Next();
    EXPECT_EQ(List().mid(2), (QStringList{Separator, "Step 2:", "uOut20mA = 55 535"}));

    // The current check: adjustment box away, the bar in its place, 12 mA driven.
    EXPECT_EQ(Step(), 3);
    EXPECT_TRUE(page.GroupBox_PWMErtekValtoztatas->isHidden());
    EXPECT_TRUE(::Shown(page.MBarGraph_OutputCalibration));
    EXPECT_TRUE(page.SpeedButton_Test12mA->Down());
    EXPECT_EQ(Shown(), "29 768"); // (4000 + 55535) / 2 = 29767.5, half to even
    EXPECT_EQ(Request().PWMForce, 29768);
    Next();
    EXPECT_EQ(List().size(), 5); // nothing listed

    EXPECT_EQ(Step(), 4);
    EXPECT_FALSE(page.GroupBox_PWMErtekValtoztatas->isHidden());
    EXPECT_TRUE(page.MBarGraph_OutputCalibration->isHidden());
    EXPECT_EQ(Shown(), "00 000");
    Next(); // value 0: the force 1 is stored
    EXPECT_EQ(List().mid(5), (QStringList{Separator, "Step 4:", "uOut2V =  1"}));

    EXPECT_EQ(Step(), 5);
    EXPECT_EQ(Shown(), "65 535");
    Next();
    EXPECT_EQ(List().mid(8), (QStringList{Separator, "Step 5:", "uOut10V = 65 535"}));

    EXPECT_EQ(Step(), 6);
    EXPECT_TRUE(page.SpeedButton_Test6V->Down());
    EXPECT_EQ(Request().PWMForce, 32768); // (1 + 65535) / 2
    Next();

    EXPECT_EQ(Step(), 7);
    EXPECT_TRUE(page.SpeedButton_OutputCalibrationNext->isHidden());
    EXPECT_TRUE(page.GroupBox_PWM->isHidden());
    EXPECT_EQ(Request().PWMForce, 32768); // the check's force stays
    Next(); // hidden: nothing
    EXPECT_EQ(Step(), 7);

    page.SpeedButton_WriteOutputCalibrationToQM->Click();
    const TInstrumentRequest r = Request();
    EXPECT_EQ(page.CommandBits(), cbWriteOutputCalibration);
    const std::vector<uint8_t> bytes = InstrumentRequestToBytes(r);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 19, bytes.begin() + 27),
              (std::vector<uint8_t>{0xA0, 0x0F, 0xEF, 0xD8, 0x01, 0x00, 0xFF, 0xFF}));
    EXPECT_EQ(List().size(), 11);

    Back(); // 7 -> 6: no line deleted, the check driven again
    EXPECT_EQ(Step(), 6);
    EXPECT_EQ(List().size(), 11);
    EXPECT_FALSE(page.GroupBox_PWM->isHidden());
    EXPECT_TRUE(page.SpeedButton_WriteOutputCalibrationToQM->Down()); // withdrawn only by the user
    Back(); // 6 -> 5: the step-5 lines go, the stored value stays
    EXPECT_EQ(Step(), 5);
    EXPECT_EQ(List().size(), 8);
    EXPECT_EQ(page.ListBox_OutputCalibrated->ItemIndex(), -1); // no line stays selected
    EXPECT_EQ(Shown(), "65 535");
    EXPECT_EQ(Request().uOut10V, 65535);
}

// Back deletes what the Next of the step gone back to listed and undoes no
// value.
TEST_F(OutputCalibrationPage, BackDeletesTheLinesOfTheStepGoneBackTo)
{
    Enter();
    Press("+100");
    Next(); // uOut4mA = 100
    Press("-1");
    Next(); // uOut20mA = 65534
    Next(); // to 4
    Press("+10");
    Next(); // uOut2V = 10
    Press("-10");
    Next(); // uOut10V = 65525
    Next(); // to 7
    ASSERT_EQ(List().size(), 11);
    const struct {
        int from;
        int linesLeft;
        const char* shown;
    } backs[] = {{7, 11, "32 768"}, {6, 8, "65 525"}, {5, 5, "00 010"}, {4, 5, "32 817"}, {3, 2, "65 534"},
                 {2, 0, "00 100"}};
    for (const auto& b : backs) {
        ASSERT_EQ(Step(), b.from);
        Back();
        EXPECT_EQ(Step(), b.from - 1);
        EXPECT_EQ(List().size(), b.linesLeft) << b.from;
        EXPECT_EQ(Shown(), b.shown) << b.from;
    }
    EXPECT_TRUE(page.SpeedButton_OutputCalibrationBack->isHidden());
    Back(); // hidden on step 1: nothing
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(StoredValues(), std::tuple(100, 65534, 10, 65525));
}

// The check steps drive the stored points; the midpoints round halves to
// the even neighbour.
TEST_F(OutputCalibrationPage, TestButtonsDriveTheirPointOfTheScale)
{
    // Stored values are at least 1 (Next stores what the requests drive).
    const struct {
        int32_t low, high, mid;
    } mids[] = {{1, 65535, 32768}, {2, 65535, 32768}, {3, 65535, 32769}, {4000, 55535, 29768},
                {2, 3, 2},          {1, 2, 2},         {1, 1, 1},          {65535, 65535, 65535}};
    for (const auto& m : mids) {
        SCOPED_TRACE(m.low);
        Store(m.low, m.high, m.low, m.high);
        const struct {
            TSpeedButton* button;
            int32_t value;
        } buttons[] = {{page.SpeedButton_Test4mA, m.low},  {page.SpeedButton_Test20mA, m.high},
                       {page.SpeedButton_Test12mA, m.mid}, {page.SpeedButton_Test2V, m.low},
                       {page.SpeedButton_Test10V, m.high}, {page.SpeedButton_Test6V, m.mid}};
        for (const auto& b : buttons) {
            b.button->Click();
            EXPECT_TRUE(b.button->Down());
            EXPECT_EQ(Value(), b.value) << b.button->objectName().toStdString() << " " << m.low;
            EXPECT_EQ(Request().PWMForce, std::max(b.value, 1));
            // A second click leaves it down (one of three stays down) and
            // drives it again.
            b.button->Click();
            EXPECT_EQ(Value(), b.value);
        }
    }
    EXPECT_FALSE(page.SpeedButton_Test4mA->Down());
    EXPECT_FALSE(page.SpeedButton_Test20mA->Down());
    EXPECT_TRUE(page.SpeedButton_Test12mA->Down());
}

// The list survives leaving the page; only the window's start resets it.
TEST_F(OutputCalibrationPage, WizardStateLastsUntilTheWindowStartsAgain)
{
    Enter();
    Press("+10");
    Next();
    page.ReleaseOutput(); // another page
    page.DriveOutput();   // back: the force of the value under adjustment
    EXPECT_EQ(Step(), 2);
    EXPECT_EQ(List().size(), 2);
    EXPECT_EQ(Request().PWMForce, 65535);
    page.SetStartValues();
    EXPECT_EQ(Step(), 1);
    EXPECT_TRUE(List().isEmpty());
}

TEST(CalibrationList, LinesAreAddedSelectedAndDeletedFromTheEnd)
{
    TListBox list;
    list.resize(217, 65); // about three lines
    DeleteLastListLines(&list, 3, TListAfterDelete::NoLineSelected); // empty: nothing
    EXPECT_EQ(list.Count(), 0);
    AddListLine(&list, "a", true);
    EXPECT_EQ(list.Items(), (QStringList{QString(43, u'-'), "a"}));
    EXPECT_EQ(list.ItemIndex(), 1);
    for (int i = 0; i < 20; ++i)
        AddListLine(&list, QString::number(i), false);
    EXPECT_EQ(list.ItemIndex(), 21);
    EXPECT_GT(list.verticalScrollBar()->value(), 0); // the last line brought into view
    DeleteLastListLines(&list, 0, TListAfterDelete::NoLineSelected);
    EXPECT_EQ(list.Count(), 22);
    EXPECT_EQ(list.ItemIndex(), -1);
    EXPECT_TRUE(list.selectedItems().isEmpty());
    DeleteLastListLines(&list, 3, TListAfterDelete::NoLineSelected);
    EXPECT_EQ(list.Count(), 19);
    EXPECT_EQ(list.Item(18), "16");
    EXPECT_EQ(list.ItemIndex(), -1);
    // The other form leaves the last remaining line selected, in view.
    list.verticalScrollBar()->setValue(0);
    DeleteLastListLines(&list, 2, TListAfterDelete::LastLineSelected);
    EXPECT_EQ(list.Count(), 17);
    EXPECT_EQ(list.ItemIndex(), 16);
    EXPECT_EQ(list.selectedItems().size(), 1);
    EXPECT_GT(list.verticalScrollBar()->value(), 0);
    DeleteLastListLines(&list, 255, TListAfterDelete::LastLineSelected);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.ItemIndex(), -1);
}

} // namespace
