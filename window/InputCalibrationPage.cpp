/*
 * Builds the input calibration wizard page and runs the wizard as a state machine ticked by a 100
 * ms timer. FInCalState holds 10 × step plus a phase: 0 enters the step and 1 waits for a click.
 * Clicks only set flags, which the next tick reads. Each step forces the measuring chain through
 * the ForceMeasuringChain callback and, on Next, stores the last answer's averaged reading into
 * the Low or High field of its range and adds a list line. ShowAnswer supplies those readings, and
 * PutRequestFields sends all fourteen fields in every request.
 */
#include "InputCalibrationPage.h"

#include "CalibrationList.h"
#include "FormControls.h"
#include "FormatFloat.h"
#include "Image.h"
#include "InstrumentCodes.h"
#include "ListBox.h"
#include "Memo.h"
#include "PageControl.h"
#include "Pictures.h"
#include "SpeedButton.h"
#include "Timer.h"
#include "WizardTexts.h"

namespace {

// All three forces at zero: EndWizard applies this to release the measuring chain.
constexpr TMeasuringForces kForcesOff = {0, 0, 0};
const char* const kEndTitle = "Kalibrálási adatok mentése.";
const char* const kEndInstruction = "A kalibrálási adatok készülékbe töltéséhez nyomja meg a nyomógombot.";

// "Low1 = " .. "High7 = " followed by the value, at least seven digits in
// groups.
QString ListLine(const TInputCalibrationPoint& p, int32_t value)
{
    // Range is zero-based but shown one-based: a Low point of range 0 reads "Low1 = ", and a High
    // point of range 2 reads "High3 = ".
    return QStringLiteral("%1%2 = ").arg(p.High ? QStringLiteral("High") : QStringLiteral("Low")).arg(p.Range + 1) +
           FormatFloat(QStringLiteral("0 000 000"), value);
}

} // namespace

TInputCalibrationPage::TInputCalibrationPage(TPageControl* pages, const TInputCalibrationDesign& design,
                                             TListAfterDelete listAfterDelete)
    : FDesign(design), FListAfterDelete(listAfterDelete)
{
    QWidget* page = TabSheet_InputCalibration =
        MakeSheet(pages, "TabSheet_InputCalibration", QStringLiteral("Input Calibration"));
    Label31 = MakeLabel(page, "Label31", 192, 12, QStringLiteral("Input Calibration"));
    Label31->SetFont(ArialPixels(16, true));
    Image_InputCalibrationOK = MakeImage(page, "Image_InputCalibrationOK", 352, 4, 41, 41, false, ikTransparent);
    DrawCalibrationOKMark(Image_InputCalibrationOK);
    SpeedButton_InputCalibrationBack =
        MakeSpeedButton(page, "SpeedButton_InputCalibrationBack", 8, 4, 57, 41, QString(), 0, false);
    SetPicture(SpeedButton_InputCalibrationBack, ArrowIcon(false));
    SpeedButton_InputCalibrationBack->SetAccessibleName(QString::fromLatin1(kWizardBackName));
    // Without a way back the button stays hidden and does nothing.
    SpeedButton_InputCalibrationBack->SetVisible(FDesign.WithBack);
    SpeedButton_InputCalibrationNext =
        MakeSpeedButton(page, "SpeedButton_InputCalibrationNext", 648, 412, 73, 55, QString(), 0, false);
    SetPicture(SpeedButton_InputCalibrationNext, ArrowIcon(true));
    SpeedButton_InputCalibrationNext->SetAccessibleName(QString::fromLatin1(kWizardNextName));
    // The handler is bound only when the design has a way back, so in a design without one, a
    // click on the button sets no flag.
    if (FDesign.WithBack)
        SpeedButton_InputCalibrationBack->OnClick = [this] { SpeedButton_InputCalibrationBackClick(); };
    SpeedButton_InputCalibrationNext->OnClick = [this] { SpeedButton_InputCalibrationNextClick(); };
    ListBox_InputCalibrated = Named(new TListBox(page), "ListBox_InputCalibrated");
    ListBox_InputCalibrated->SetBounds(504, 0, 217, 401);
    ListBox_InputCalibrated->setFont(ArialPixels(13, true));
    ListBox_InputCalibrated->SetItemHeight(16);

    PageControl_InputCalibration = Named(new TPageControl(page), "PageControl_InputCalibration");
    PageControl_InputCalibration->setGeometry(8, 60, 489, 405);
    TabSheet1 = MakeSheet(PageControl_InputCalibration, "TabSheet1", QString());
    // With its tabs hidden, the inner page control shows its single sheet as a plain panel.
    PageControl_InputCalibration->SetTabsShown(false);
    const TInputCalibrationTitleBox& title = FDesign.Title;
    Label_InputCalibration1 = MakeFixedLabel(TabSheet1, "Label_InputCalibration1", title.Left, title.Top, title.Width,
                                             title.Height, QStringLiteral("---"), taCenter);
    Label_InputCalibration1->SetFont(ArialPixels(title.FontPixels, true));
    Memo_InputCalibration2 = Named(new TMemo(TabSheet1), "Memo_InputCalibration2");
    Memo_InputCalibration2->setGeometry(8, 40, 465, 49);
    Memo_InputCalibration2->setFont(ArialPixels(12, true));
    Memo_InputCalibration2->SetAlignment(Qt::AlignHCenter);
    Memo_InputCalibration2->setStyleSheet(QStringLiteral("background-color: palette(button);"));
    Image_InputCalibration = MakeImage(TabSheet1, "Image_InputCalibration", 75, 96, 320, 240, true, ikTransparent);
    SpeedButton_ADCalBeiras =
        MakeSpeedButton(TabSheet1, "SpeedButton_ADCalBeiras", 80, 352, 313, 33,
                        QString::fromUtf8("Kalibrálási értékek tárolása a készülékben"), 100, true);
    // The store button stays hidden until EndWizard shows it; group 100 with AllowAllUp makes it a
    // toggle that can be released.
    SpeedButton_ADCalBeiras->SetVisible(false);
    // One entry pairs the store button with the request bit cbStoreInputCalibration, in the shape
    // of a command button table.
    FCommands = {{{cbStoreInputCalibration, SpeedButton_ADCalBeiras}}};

    Timer_InCal = new TTimer(page);
    Timer_InCal->setObjectName(QStringLiteral("Timer_InCal"));
    // The timer is made disabled; Start sets its interval and enables it.
    Timer_InCal->SetEnabled(false);
    Timer_InCal->OnTimer = [this] { InputCalibrationStep(); };
}

void TInputCalibrationPage::Start()
{
    SpeedButton_ADCalBeiras->SetVisible(false);
    ListBox_InputCalibrated->Clear();
    // State 10 is step 1 in its enter phase. Start clears the list but leaves the stored Low and
    // High fields as they were.
    FInCalState = 10;
    // Disabling before the interval is set and the timer enabled again restarts it with 100 ms,
    // even when it was already running.
    Timer_InCal->SetEnabled(false);
    Timer_InCal->SetInterval(100);
    Timer_InCal->SetEnabled(true);
    // The first step is entered at once instead of after the first tick.
    InputCalibrationStep();
}

bool TInputCalibrationPage::Active() const
{
    return IsActivePage(TabSheet_InputCalibration);
}

void TInputCalibrationPage::InputCalibrationStep()
{
    // The tick acts only while the wizard's page is the active page: a step
    // that a click started just before the user left the page would
    // otherwise force the measuring chain while another page is shown.
    // Entering the page again restarts the wizard anyway. (A deliberate
    // difference, listed in the README.)
    if (!Active())
        return;
    if (FInCalState == kInCalEnd) {
        EndWizard();
        return;
    }
    // State 31 gives step 3 in the wait phase; state 30 enters step 3.
    const int step = FInCalState / 10;
    if (step < 1 || step > kInputCalibrationSteps)
        return; // idle, or no state of the wizard
    // Any phase other than 0 or 1 leaves the tick without effect.
    if (FInCalState % 10 == 0)
        EnterStep(step);
    else if (FInCalState % 10 == 1)
        WaitInStep(step);
}

void TInputCalibrationPage::EnterStep(int step)
{
    if (FDesign.WithBack) {
        // Back is hidden on step 1 and shown from step 2 on; later steps leave it as it is.
        if (step == 1) {
            SpeedButton_InputCalibrationNext->SetVisible(true);
            SpeedButton_InputCalibrationBack->SetVisible(false);
        } else if (step == 2) {
            SpeedButton_InputCalibrationBack->SetVisible(true);
        }
    }
    // Points and Texts are indexed by step - 1: step 1 uses entry 0.
    SetForces(FDesign.Points[std::size_t(step - 1)].Forces);
    const TInputCalibrationText& text = FDesign.Texts[std::size_t(step - 1)];
    QString title = QString::fromUtf8(text.Title);
    // The range's calibration value is appended only when TitleRange has a row; otherwise the
    // plain title is shown.
    if (const TMeasuringRange* range = FindMeasuringRange(text.TitleRange))
        title += QString::fromUtf8(range->CalibrationValue);
    ShowStepTexts(title, QString::fromUtf8(text.Instruction));
    // A click between a capture and this tick is dropped here: a quick
    // double click on Next captures one point.
    FInCalNext = false;
    FInCalBack = false;
    // For example, entering step 2 sets state 21, so the next tick waits in step 2.
    FInCalState = 10 * step + 1;
}

// Both flags stay set until the next enter state; with neither set the tick
// does nothing.
void TInputCalibrationPage::WaitInStep(int step)
{
    if (FInCalNext) {
        const TInputCalibrationPoint& p = FDesign.Points[std::size_t(step - 1)];
        // The last good answer's reading, whatever forces it was taken under.
        const int32_t v = p.Source == TAveragedReading::ADCAvg0 ? FADCAvg0 : FADCAvg1;
        // kHighs and kLows are tables of pointers to this page's fields, indexed by the point's
        // Range; the High or Low flag picks the table.
        this->*(p.High ? kHighs : kLows)[std::size_t(p.Range)] = v;
        ListBox_InputCalibrated->AddItem(ListLine(p, v));
        // Each capture moves on to the enter phase of the next step.
        FInCalState = 10 * (step + 1);
    }
    // The step gone back to keeps its earlier capture until its Next
    // captures again.
    if (FDesign.WithBack && step >= 2 && FInCalBack) {
        // At step s the list holds the lines of steps 1 to s - 1, so deleting the last line
        // removes the capture of the step being returned to.
        DeleteLastListLines(ListBox_InputCalibrated, 1, FListAfterDelete);
        FInCalState = 10 * (step - 1);
    }
}

void TInputCalibrationPage::EndWizard()
{
    // The chain is released first, then the store instruction and the store button are shown.
    SetForces(kForcesOff);
    ShowStepTexts(QString::fromUtf8(kEndTitle), QString::fromUtf8(kEndInstruction));
    SpeedButton_ADCalBeiras->SetVisible(true);
    // The idle state fails the step range check in InputCalibrationStep, so later ticks do nothing
    // until Start runs again.
    FInCalState = kInCalIdle;
    if (FDesign.WithBack) {
        SpeedButton_InputCalibrationNext->SetVisible(false);
        SpeedButton_InputCalibrationBack->SetVisible(false);
    }
}

void TInputCalibrationPage::SetForces(const TMeasuringForces& forces)
{
    // Without a bound callback the forces are skipped, and the wizard's steps and captures go on
    // unchanged.
    if (ForceMeasuringChain)
        ForceMeasuringChain(forces);
}

void TInputCalibrationPage::ShowStepTexts(const QString& title, const QString& instruction)
{
    Label_InputCalibration1->SetCaption(title);
    // The instruction replaces the memo's whole contents with a single line.
    Memo_InputCalibration2->SetLines({instruction});
}

// The next tick takes the click.
void TInputCalibrationPage::SpeedButton_InputCalibrationNextClick() { FInCalNext = true; }
void TInputCalibrationPage::SpeedButton_InputCalibrationBackClick() { FInCalBack = true; }

void TInputCalibrationPage::PutRequestFields(TInstrumentRequest& r)
{
    // All fourteen values go out in every request, including any kept from an earlier run, because
    // Start does not reset them.
    r.Low1 = Low1;
    r.High1 = High1;
    r.Low2 = Low2;
    r.High2 = High2;
    r.Low3 = Low3;
    r.High3 = High3;
    r.Low4 = Low4;
    r.High4 = High4;
    r.Low5 = Low5;
    r.High5 = High5;
    r.Low6 = Low6;
    r.High6 = High6;
    r.Low7 = Low7;
    r.High7 = High7;
}

void TInputCalibrationPage::ShowAnswer(const TInstrumentAnswer& a)
{
    // Only the averaged readings are kept; WaitInStep reads whichever one a point's Source names
    // at the moment Next is taken.
    FADCAvg0 = a.ADCAvg0;
    FADCAvg1 = a.ADCAvg1;
    // The OK mark is shown on every answer whose uncalibrated-input flag is clear, whether or not
    // the wizard is running.
    Image_InputCalibrationOK->SetVisible(!(a.StatusFlags & sfUncalibratedInput));
}
