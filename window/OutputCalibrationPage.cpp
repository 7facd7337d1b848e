/*
 * Builds the output calibration page and runs its seven-step wizard, whose sheets in PageControl4
 * carry the step number through the active page index. A static step table tells each step whether
 * it adjusts and stores one of uOut4mA, uOut20mA, uOut2V and uOut10V, checks a midpoint with a
 * test button, or offers the write command. Next and Back consult that table to list values, trim
 * the list and show the right controls. Every PWM change goes through SetPWMValue, which updates
 * the caption, track bar, bar graph and the force that PutRequestFields sends along with the four
 * stored values. SetStartValues resets the values and the wizard; DriveOutput and ReleaseOutput
 * switch the force on and off.
 */
#include "OutputCalibrationPage.h"

#include "Button.h"
#include "CalibrationList.h"
#include "FormControls.h"
#include "FormatFloat.h"
#include "Image.h"
#include "InstrumentCodes.h"
#include "ListBox.h"
#include "PageControl.h"
#include "Pictures.h"
#include "SpeedButton.h"
#include "TrackBar.h"
#include "VclMath.h"
#include "WizardTexts.h"

#include <QGroupBox>

namespace {

// kPWMMax is the top of the PWM scale: the F button, the track bar's 100 % and the upper clamp of
// the step buttons all map to it.
constexpr int32_t kPWMMax = kPWMFullScale;

// The row of PWM step buttons: caption, width (the larger the step, the
// wider its button) and the step; a negative step lowers the value.
struct TPWMStepButton {
    const char* Caption;
    int Width;
    int32_t Step;
};
// Index i becomes Button<i+1> and sits left of index i+1; PWMStepButtonClick reads the step back
// by the same index.
constexpr TPWMStepButton kPWMStepButtons[10] = {
    {"-10 000", 55, -10000}, {"-1000", 47, -1000}, {"-100", 43, -100}, {"-10", 39, -10}, {"-1", 35, -1},
    {"+1", 35, 1},           {"+10", 39, 10},      {"+100", 43, 100},  {"+1000", 47, 1000}, {"+10 000", 55, 10000},
};

// Halfway between two stored values, half to the even neighbour.
int32_t Midpoint(int32_t a, int32_t b)
{
    // The sum is taken in double so a + b cannot overflow int32; e.g. Midpoint(4000, 20001) is
    // 12000.5, which rounds to 12000.
    return int32_t(Round((double(a) + double(b)) / 2.0));
}

} // namespace

// The seven steps of the wizard. An adjustment step shows the value it
// stores, and its Next lists and stores the PWM force; a check step drives
// the value of its test button, set down on entry; the last step offers the
// write button.
struct TOutputCalibrationPage::TStepDesign {
    enum TKind : uint8_t { Adjust, Check, Write };
    TKind Kind;
    int32_t TOutputCalibrationPage::*Stored; // Adjust: the value shown on entry and stored by Next
    const char* StoredName;                  // Adjust: its name in the list
    bool Separator;                          // Adjust: Next lists a separator before the step's lines
    bool ClearsList;                         // showing the step empties the list
    TSpeedButton* TOutputCalibrationPage::*Test; // Check: the button set down on entry
    int BackDeletes;                         // list lines Back deletes on its way to the step before
};

const TOutputCalibrationPage::TStepDesign& TOutputCalibrationPage::StepDesign(int step)
{
    using P = TOutputCalibrationPage;
    using S = TStepDesign;
    // Indexed by step - 1. BackDeletes is the number of lines the step before's Next listed: 2 for
    // step 1's two lines, 3 after an adjust step that also lists a separator, and 0 after a check
    // step, which lists nothing.
    static constexpr TStepDesign kSteps[7] = {
        {S::Adjust, &P::uOut4mA, "uOut4mA", false, true, nullptr, 0},
        {S::Adjust, &P::uOut20mA, "uOut20mA", true, false, nullptr, 2},
        {S::Check, nullptr, nullptr, false, false, &P::SpeedButton_Test12mA, 3},
        {S::Adjust, &P::uOut2V, "uOut2V", true, false, nullptr, 0},
        {S::Adjust, &P::uOut10V, "uOut10V", true, false, nullptr, 3},
        {S::Check, nullptr, nullptr, false, false, &P::SpeedButton_Test6V, 3},
        {S::Write, nullptr, nullptr, false, false, nullptr, 0},
    };
    // step must be 1..7; any other value reads outside kSteps.
    return kSteps[step - 1];
}

TOutputCalibrationPage::TOutputCalibrationPage(TPageControl* pages, TBarMaker makeBar,
                                               TListAfterDelete listAfterDelete)
    : FListAfterDelete(listAfterDelete)
{
    // page and TabSheet_OutputCalibration are the same sheet, and page is the parent of everything
    // built below.
    QWidget* page = TabSheet_OutputCalibration =
        MakeSheet(pages, "TabSheet_OutputCalibration", QStringLiteral("Output Calibration"));
    Label67 = MakeLabel(page, "Label67", 192, 12, QStringLiteral("Output Calibration"));
    Label67->SetFont(ArialPixels(16, true));
    SpeedButton_OutputCalibrationBack =
        MakeSpeedButton(page, "SpeedButton_OutputCalibrationBack", 8, 4, 57, 41, QString(), 0, false);
    SetPicture(SpeedButton_OutputCalibrationBack, ArrowIcon(false));
    SpeedButton_OutputCalibrationBack->SetAccessibleName(QString::fromLatin1(kWizardBackName));
    SpeedButton_OutputCalibrationNext =
        MakeSpeedButton(page, "SpeedButton_OutputCalibrationNext", 648, 412, 73, 55, QString(), 0, false);
    SetPicture(SpeedButton_OutputCalibrationNext, ArrowIcon(true));
    SpeedButton_OutputCalibrationNext->SetAccessibleName(QString::fromLatin1(kWizardNextName));
    Image_OutputCalibrationOK = MakeImage(page, "Image_OutputCalibrationOK", 352, 4, 41, 41, false, ikTransparent);
    DrawCalibrationOKMark(Image_OutputCalibrationOK);
    ListBox_OutputCalibrated = Named(new TListBox(page), "ListBox_OutputCalibrated");
    ListBox_OutputCalibrated->SetBounds(504, 0, 217, 401);

    PageControl4 = Named(new TPageControl(page), "PageControl4");
    PageControl4->setGeometry(8, 60, 489, 185);
    static const char* const sheetNames[7] = {"TabSheet_OutCalStep1", "TabSheet_OutCalStep2", "TabSheet_OutCalStep3",
                                              "TabSheet_OutCalStep4", "TabSheet_OutCalStep5", "TabSheet_OutCalStep6",
                                              "TabSheet_OutCalStep7"};
    static const char* const titleNames[7] = {"Label63", "Label70", "Label71", "Label73",
                                              "Label74", "Label72", "Label29"};
    static const char* const titles[7] = {
        "Step 1/7: Change the PWM value until Iout = 4 mA", "Step 2/7: Change the PWM value until Iout = 20 mA",
        "Step 3/7: Check the accuracy of current",          "Step 4/7: Change the PWM value until Uout = 2 V",
        "Step 5/7: Change the PWM value until Uout = 10 V", "Step 6/7: Check the accuracy of voltage",
        "Step 7/7: Write Calibration to Device"};
    // Sheet i holds step i + 1; OutputCalibrationStep depends on this order, since it derives the
    // step from the active page index.
    for (int i = 0; i < 7; ++i) {
        TabSheet_OutCalStep[i] = MakeSheet(PageControl4, sheetNames[i], QString());
        OutCalStepTitle[i] = MakeFixedLabel(TabSheet_OutCalStep[i], titleNames[i], 8, 8, 465, 24,
                                            QString::fromLatin1(titles[i]), taCenter);
        OutCalStepTitle[i]->SetFont(ArialPixels(15, true));
    }
    // With the tabs hidden, only Next and Back move between the sheets.
    PageControl4->SetTabsShown(false);
    // Only the four adjust steps (sheets 0, 1, 3 and 4) get a picture.
    Image24 = MakeImage(TabSheet_OutCalStep[0], "Image24", 8, 40, 465, 113, true, ikTransparent);
    Image25 = MakeImage(TabSheet_OutCalStep[1], "Image25", 8, 40, 465, 113, true, ikTransparent);
    Image26 = MakeImage(TabSheet_OutCalStep[3], "Image26", 8, 40, 465, 113, true, ikTransparent);
    Image27 = MakeImage(TabSheet_OutCalStep[4], "Image27", 8, 40, 465, 113, true, ikTransparent);
    // The three current test buttons share step 3's sheet and the voltage ones step 6's; TestValue
    // maps each button to the value it drives.
    SpeedButton_Test4mA = MakeSpeedButton(TabSheet_OutCalStep[2], "SpeedButton_Test4mA", 48, 64, 121, 33,
                                          QStringLiteral("4 mA"), 8, false);
    SpeedButton_Test12mA = MakeSpeedButton(TabSheet_OutCalStep[2], "SpeedButton_Test12mA", 180, 64, 121, 33,
                                           QStringLiteral("12 mA"), 8, false, true);
    SpeedButton_Test20mA = MakeSpeedButton(TabSheet_OutCalStep[2], "SpeedButton_Test20mA", 312, 64, 121, 33,
                                           QStringLiteral("20 mA"), 8, false);
    SpeedButton_Test2V =
        MakeSpeedButton(TabSheet_OutCalStep[5], "SpeedButton_Test2V", 48, 64, 121, 33, QStringLiteral("2 V"), 9, false);
    SpeedButton_Test6V = MakeSpeedButton(TabSheet_OutCalStep[5], "SpeedButton_Test6V", 180, 64, 121, 33,
                                         QStringLiteral("6 V"), 9, false, true);
    SpeedButton_Test10V = MakeSpeedButton(TabSheet_OutCalStep[5], "SpeedButton_Test10V", 312, 64, 121, 33,
                                          QStringLiteral("10 V"), 9, false);
    SpeedButton_WriteOutputCalibrationToQM =
        MakeSpeedButton(TabSheet_OutCalStep[6], "SpeedButton_WriteOutputCalibrationToQM", 88, 64, 313, 33,
                        QStringLiteral("Write Calibration to Device"), 9, true);

    // The PWM box holds the value caption and either the force controls (adjust steps) or the bar
    // graph (check steps), both placed at the same spot in the box.
    GroupBox_PWM = MakeGroup(page, "GroupBox_PWM", 8, 252, 489, 209, QStringLiteral("PWM Value"));
    Label_BeallitottPWM =
        MakeFixedLabel(GroupBox_PWM, "Label_BeallitottPWM", 8, 18, 473, 24, QStringLiteral("00 000"), taCenter);
    Label_BeallitottPWM->SetFont(ArialFont(12, true));
    GroupBox_PWMErtekValtoztatas =
        MakeGroup(GroupBox_PWM, "GroupBox_PWMErtekValtoztatas", 8, 48, 473, 153, QStringLiteral("PWM Force"));
    Button_Out50Percents =
        MakeButton(GroupBox_PWMErtekValtoztatas, "Button_Out50Percents", 212, 18, 49, 17, QStringLiteral("50 %"));
    Button_Out0 = MakeButton(GroupBox_PWMErtekValtoztatas, "Button_Out0", 8, 40, 33, 33, QStringLiteral("0"));
    TrackBar_PWM = Named(new TTrackBar(GroupBox_PWMErtekValtoztatas), "TrackBar_PWM");
    TrackBar_PWM->setGeometry(48, 40, 377, 33);
    // The track bar works in percent of kPWMMax, 0..100, not in PWM units.
    TrackBar_PWM->SetRange(0, 100);
    TrackBar_PWM->SetPageSize(10);
    TrackBar_PWM->SetPosition(0);
    Button_OutVegertek =
        MakeButton(GroupBox_PWMErtekValtoztatas, "Button_OutVegertek", 432, 40, 33, 33, QStringLiteral("F"));
    // Each button starts 2 pixels right of the one before: 8, then 8 + 55 + 2 = 65, then 65 + 47 +
    // 2 = 114, and so on.
    for (int i = 0, left = 8; i < 10; left += kPWMStepButtons[i].Width + 2, ++i) {
        const QByteArray name = "Button" + QByteArray::number(i + 1);
        PWMStepButton[i] = MakeButton(GroupBox_PWMErtekValtoztatas, name.constData(), left, 96,
                                      kPWMStepButtons[i].Width, 25, QString::fromLatin1(kPWMStepButtons[i].Caption));
        // i is captured by value, so each button keeps its own index.
        PWMStepButton[i]->OnClick = [this, i] { PWMStepButtonClick(i); };
    }
    MBarGraph_OutputCalibration =
        makeBar(GroupBox_PWM, {"MBarGraph_OutputCalibration", {8, 48, 473, 33}, false, 0.0, TColor(0x0080FF)});
    // Hidden until a check step shows it.
    MBarGraph_OutputCalibration->SetVisible(false);
    // Pairs the write command with the button on step 7's sheet.
    FCommands = {{{cbWriteOutputCalibration, SpeedButton_WriteOutputCalibrationToQM}}};

    Button_Out0->OnClick = [this] { Button_Out0Click2(); };
    Button_OutVegertek->OnClick = [this] { Button_OutVegertekClick2(); };
    Button_Out50Percents->OnClick = [this] { Button_Out50PercentsClick(); };
    TrackBar_PWM->OnChange = [this] { TrackBar_PWMChange(); };
    // All six test buttons share one handler; the button itself is passed in so TestValue can tell
    // them apart.
    for (TSpeedButton* b : {SpeedButton_Test4mA, SpeedButton_Test12mA, SpeedButton_Test20mA, SpeedButton_Test2V,
                            SpeedButton_Test6V, SpeedButton_Test10V})
        b->OnClick = [this, b] { TestButtonClick(b); };
    SpeedButton_OutputCalibrationNext->OnClick = [this] { SpeedButton_OutputCalibrationNextClick2(); };
    SpeedButton_OutputCalibrationBack->OnClick = [this] { SpeedButton_OutputCalibrationBackClick3(); };
}

void TOutputCalibrationPage::ResetOutputCalibrationWizard()
{
    // Returns to sheet 0 without calling ShowOutputCalibrationStep, so the group visibility and
    // the PWM value are left as they were.
    PageControl4->SetActivePage(TabSheet_OutCalStep[0]);
    ListBox_OutputCalibrated->Clear();
    SpeedButton_OutputCalibrationBack->SetVisible(false);
    SpeedButton_OutputCalibrationNext->SetVisible(true);
}

int TOutputCalibrationPage::OutputCalibrationStep() const
{
    // Sheet index 0..6 gives step 1..7.
    return PageControl4->ActivePageIndex() + 1;
}

void TOutputCalibrationPage::ApplyPWMValue()
{
    Label_BeallitottPWM->SetCaption(FormatFloat(QStringLiteral("00 000"), FPWMValue));
    // The int64 cast keeps FPWMValue * 100 from overflowing; the result is a percent of kPWMMax, 0
    // at 0 and 100 at kPWMMax.
    const int position = int(Round(double(int64_t(FPWMValue) * 100) / kPWMMax));
    // While the user holds the track bar it keeps the position the user gave.
    if (!TrackBar_PWM->Focused())
        TrackBar_PWM->SetPosition(position);
    // The bar graph takes a fraction, so position 50 shows as 0.5.
    MBarGraph_OutputCalibration->SetMBGValue(position / 100.0);
    // A value of 0 is sent as force 1, leaving 0 to ReleaseOutput, which clears the force.
    FPWMForce = FPWMValue < 1 ? 1 : FPWMValue;
}

void TOutputCalibrationPage::SetPWMValue(int32_t value)
{
    FPWMValue = value;
    ApplyPWMValue();
}

void TOutputCalibrationPage::PWMStepButtonClick(int index)
{
    const int32_t step = kPWMStepButtons[index].Step;
    // The result is clamped to 0..kPWMMax: at a value of 50, -100 gives 0 rather than -50, and
    // near the top +10 000 stops at kPWMMax.
    if (step < 0)
        SetPWMValue(-step > FPWMValue ? 0 : FPWMValue + step);
    else
        SetPWMValue(FPWMValue + step > kPWMMax ? kPWMMax : FPWMValue + step);
}

void TOutputCalibrationPage::Button_Out0Click2() { SetPWMValue(0); }
void TOutputCalibrationPage::Button_OutVegertekClick2() { SetPWMValue(kPWMMax); }
void TOutputCalibrationPage::Button_Out50PercentsClick() { SetPWMValue(32768); }

// Only the user's moves count: a position set by code changes nothing.
void TOutputCalibrationPage::TrackBar_PWMChange()
{
    if (!TrackBar_PWM->Focused())
        return;
    // Inverse of the mapping in ApplyPWMValue: position p becomes round(p * kPWMMax / 100).
    SetPWMValue(int32_t(Round(double(TrackBar_PWM->Position()) * kPWMMax / 100.0)));
}

int32_t TOutputCalibrationPage::TestValue(const TSpeedButton* button) const
{
    if (button == SpeedButton_Test4mA)
        return uOut4mA;
    // The 12 mA check drives halfway between the stored 4 mA and 20 mA values, just as 6 V does
    // below for 2 V and 10 V.
    if (button == SpeedButton_Test12mA)
        return Midpoint(uOut4mA, uOut20mA);
    if (button == SpeedButton_Test20mA)
        return uOut20mA;
    if (button == SpeedButton_Test2V)
        return uOut2V;
    if (button == SpeedButton_Test6V)
        return Midpoint(uOut2V, uOut10V);
    // Any button not matched above, including SpeedButton_Test10V, gets uOut10V.
    return uOut10V;
}

void TOutputCalibrationPage::TestButtonClick(TSpeedButton* sender)
{
    // A click that leaves the button up changes nothing; only a button going down sets the value.
    if (sender->Down())
        SetPWMValue(TestValue(sender));
}

void TOutputCalibrationPage::ShowOutputCalibrationStep()
{
    const int step = OutputCalibrationStep();
    const TStepDesign& s = StepDesign(step);
    // Next is hidden only on the write step, and Back is shown from step 2 on.
    SpeedButton_OutputCalibrationNext->SetVisible(s.Kind != TStepDesign::Write);
    SpeedButton_OutputCalibrationBack->SetVisible(step > 1);
    switch (s.Kind) {
    case TStepDesign::Adjust:
        GroupBox_PWMErtekValtoztatas->setVisible(true);
        MBarGraph_OutputCalibration->SetVisible(false);
        GroupBox_PWM->setVisible(true);
        // Showing an adjust step replaces the current PWM value with the stored one; on the first
        // pass that is the start value from SetStartValues.
        SetPWMValue(this->*s.Stored);
        break;
    case TStepDesign::Check: {
        GroupBox_PWMErtekValtoztatas->setVisible(false);
        MBarGraph_OutputCalibration->SetVisible(true);
        GroupBox_PWM->setVisible(true);
        // Setting a button down runs no click handler: its action runs here.
        TSpeedButton* test = this->*s.Test;
        test->SetDown(true);
        TestButtonClick(test);
        break;
    }
    case TStepDesign::Write:
        // The force of the step before stays in the requests.
        GroupBox_PWM->setVisible(false);
        break;
    }
    // Only step 1 clears the list, so returning to it by Back also starts from an empty list.
    if (s.ClearsList)
        ListBox_OutputCalibrated->Clear();
}

void TOutputCalibrationPage::SpeedButton_OutputCalibrationNextClick2()
{
    const int step = OutputCalibrationStep();
    if (step >= 7)
        return; // Next is hidden on the last step
    const TStepDesign& s = StepDesign(step);
    // Check steps pass through without listing or storing anything.
    if (s.Kind == TStepDesign::Adjust) {
        // What the requests were driving is stored, not the value shown.
        AddListLine(ListBox_OutputCalibrated, QStringLiteral("Step %1:").arg(step), s.Separator);
        this->*s.Stored = FPWMForce;
        AddListLine(ListBox_OutputCalibrated,
                    QString::fromLatin1(s.StoredName) + QStringLiteral(" = ") +
                        FormatFloat(QStringLiteral("## ##0"), this->*s.Stored),
                    false);
    }
    // step is 1-based, so TabSheet_OutCalStep[step] is the next step's sheet; e.g. from step 2 it
    // opens index 2, which is step 3.
    PageControl4->SetActivePage(TabSheet_OutCalStep[step]);
    ShowOutputCalibrationStep();
}

// Back undoes no stored value: the step shown again starts from the value
// its earlier Next stored.
void TOutputCalibrationPage::SpeedButton_OutputCalibrationBackClick3()
{
    const int step = OutputCalibrationStep();
    if (step <= 1)
        return; // Back is hidden on the first step
    // The BackDeletes of the step being left removes the lines its predecessor's Next listed.
    DeleteLastListLines(ListBox_OutputCalibrated, StepDesign(step).BackDeletes, FListAfterDelete);
    // Index step - 2 is the step before: from step 3 it opens index 1, which is step 2.
    PageControl4->SetActivePage(TabSheet_OutCalStep[step - 2]);
    ShowOutputCalibrationStep();
}

void TOutputCalibrationPage::DriveOutput()
{
    // The same floor as in ApplyPWMValue: a zero value drives force 1.
    FPWMForce = FPWMValue > 0 ? FPWMValue : 1;
}

void TOutputCalibrationPage::ReleaseOutput()
{
    // A force of 0 stays until DriveOutput or a PWM change sets it again.
    FPWMForce = 0;
}

void TOutputCalibrationPage::SetStartValues()
{
    // Start values for the four stored endpoints; the adjust steps show these until Next stores
    // the force in their place.
    FPWMValue = 0;
    FPWMForce = 0;
    uOut4mA = 0;
    uOut20mA = 65535;
    uOut2V = 0;
    uOut10V = 65535;
    ResetOutputCalibrationWizard();
}

void TOutputCalibrationPage::PutRequestFields(TInstrumentRequest& r)
{
    // Every request carries the current force and all four stored values whatever the step, each
    // passed through LowWord into its field.
    r.PWMForce = LowWord(FPWMForce);
    r.uOut4mA = LowWord(uOut4mA);
    r.uOut20mA = LowWord(uOut20mA);
    r.uOut2V = LowWord(uOut2V);
    r.uOut10V = LowWord(uOut10V);
}

void TOutputCalibrationPage::ShowAnswer(const TInstrumentAnswer& a)
{
    // The OK mark shows while the answer's status flags lack sfUncalibratedOutput.
    Image_OutputCalibrationOK->SetVisible(!(a.StatusFlags & sfUncalibratedOutput));
}
