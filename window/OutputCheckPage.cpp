/*
 * Builds the Output Check sheet: a bar and a label for the PWM word the instrument reports, a
 * percentage label, a track bar and three preset buttons. The track bar's position is the page's
 * only state: the change handler writes it to the label, the preset buttons set it, and
 * PutRequestFields reads it for every request. Direct control is asked for only while the sheet is
 * the active page. ShowAnswer puts the answer's PWM value on the bar and the label.
 */
#include "OutputCheckPage.h"

#include "Accessible.h"
#include "Button.h"
#include "FormControls.h"
#include "FormatFloat.h"
#include "InstrumentCodes.h"
#include "PageControl.h"
#include "TrackBar.h"

TOutputCheckPage::TOutputCheckPage(TPageControl* pages, TBarMaker makeBar)
{
    QWidget* page = TabSheet_KimenetEllenorzes =
        MakeSheet(pages, "TabSheet_KimenetEllenorzes", QStringLiteral("Output Check"));
    Label_PWMSzoveg = MakeLabel(page, "Label_PWMSzoveg", 16, 28, QStringLiteral("PWM:"));
    MBarGraph_PWM = makeBar(page, {"MBarGraph_PWM", {56, 24, 577, 17}, false, 0.0});
    Label_PWMErtek = MakeLabel(page, "Label_PWMErtek", 648, 28, QStringLiteral("00 000"));
    Label_OutputCheckPercent =
        MakeFixedLabel(page, "Label_OutputCheckPercent", 240, 80, 249, 24, QStringLiteral("0 %"), taCenter);
    Label_OutputCheckPercent->SetFont(ArialFont(12, true));
    TrackBar_OutCheck = Named(new TTrackBar(page), "TrackBar_OutCheck");
    TrackBar_OutCheck->setGeometry(56, 112, 617, 33);
    // Twenty-one positions, shown on the label as position × 5, give the 5 % steps.
    TrackBar_OutCheck->SetRange(0, 20);
    TrackBar_OutCheck->SetPosition(0);
    // The handler is attached after SetPosition(0), so it does not run during construction; the
    // label's "0 %" caption already matches position 0.
    TrackBar_OutCheck->OnChange = [this] { TrackBar_OutCheckChange(); };
    // Screen readers name the bar and the track bar by the texts beside
    // them: the caption, and the level above the track bar.
    SetAccessibleLabel(MBarGraph_PWM, Label_PWMSzoveg);
    SetAccessibleLabel(TrackBar_OutCheck, Label_OutputCheckPercent);
    Button_OutCheckMin = MakeButton(page, "Button_OutCheckMin", 56, 152, 75, 25, QStringLiteral("0 %"));
    Button_OutCheckMean = MakeButton(page, "Button_OutCheckMean", 327, 152, 75, 25, QStringLiteral("50 %"));
    Button_OutCheckMax = MakeButton(page, "Button_OutCheckMax", 598, 152, 75, 25, QStringLiteral("100 %"));
    Button_OutCheckMin->OnClick = [this] { Button_OutCheckMinClick(); };
    Button_OutCheckMean->OnClick = [this] { Button_OutCheckMeanClick(); };
    Button_OutCheckMax->OnClick = [this] { Button_OutCheckMaxClick(); };
}

bool TOutputCheckPage::Active() const
{
    return IsActivePage(TabSheet_KimenetEllenorzes);
}

void TOutputCheckPage::TrackBar_OutCheckChange()
{
    // For example, position 7 shows "35 %" and position 20 shows "100 %".
    Label_OutputCheckPercent->SetCaption(QString::number(TrackBar_OutCheck->Position() * 5) + QStringLiteral(" %"));
}

// A new position runs the change handler, so the label follows.
void TOutputCheckPage::Button_OutCheckMinClick() { TrackBar_OutCheck->SetPosition(0); }
void TOutputCheckPage::Button_OutCheckMeanClick() { TrackBar_OutCheck->SetPosition(10); }
void TOutputCheckPage::Button_OutCheckMaxClick() { TrackBar_OutCheck->SetPosition(20); }

void TOutputCheckPage::PutRequestFields(TInstrumentRequest& r)
{
    // This is decided again for each request, so leaving the page turns direct control off in the
    // next request that is built.
    r.DirectControl = Active() ? kDirectControlActive : kDirectControlOff;
    // The raw position, 0..20, is passed, not the percentage on the label; OutputCheckPercent
    // makes the request's value from it.
    r.OutputCheckPercent = OutputCheckPercent(TrackBar_OutCheck->Position());
}

void TOutputCheckPage::ShowAnswer(const TInstrumentAnswer& a)
{
    // The bar takes a fraction of full scale: a PWM value of half of kPWMFullScale fills half the
    // bar.
    MBarGraph_PWM->SetMBGValue(double(a.PWMValue) / kPWMFullScale);
    // The first answer replaces the "00 000" placeholder that was set at construction.
    Label_PWMErtek->SetCaption(FormatFloat(QStringLiteral("## ##0"), a.PWMValue));
}
