#include "InputCalibrationPage.h"

#include "FormControls.h"
#include "Image.h"
#include "InstrumentCodes.h"
#include "ListBox.h"
#include "Memo.h"
#include "PageControl.h"
#include "Pictures.h"
#include "SpeedButton.h"
#include "Timer.h"

TInputCalibrationPage::TInputCalibrationPage(TPageControl* pages)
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
    SpeedButton_InputCalibrationNext =
        MakeSpeedButton(page, "SpeedButton_InputCalibrationNext", 648, 412, 73, 55, QString(), 0, false);
    SetPicture(SpeedButton_InputCalibrationNext, ArrowIcon(true));
    SpeedButton_InputCalibrationBack->OnClick = [this] { SpeedButton_InputCalibrationBackClick(); };
    SpeedButton_InputCalibrationNext->OnClick = [this] { SpeedButton_InputCalibrationNextClick(); };
    ListBox_InputCalibrated = Named(new TListBox(page), "ListBox_InputCalibrated");
    ListBox_InputCalibrated->SetBounds(504, 0, 217, 401);
    ListBox_InputCalibrated->setFont(ArialPixels(13, true));
    ListBox_InputCalibrated->SetItemHeight(16);

    PageControl_InputCalibration = Named(new TPageControl(page), "PageControl_InputCalibration");
    PageControl_InputCalibration->setGeometry(8, 60, 489, 405);
    TabSheet1 = MakeSheet(PageControl_InputCalibration, "TabSheet1", QString());
    PageControl_InputCalibration->SetTabsShown(false);
    Label_InputCalibration1 =
        MakeFixedLabel(TabSheet1, "Label_InputCalibration1", 8, 3, 465, 31, QStringLiteral("---"), taCenter);
    Label_InputCalibration1->SetFont(ArialPixels(19, true));
    Memo_InputCalibration2 = Named(new TMemo(TabSheet1), "Memo_InputCalibration2");
    Memo_InputCalibration2->setGeometry(8, 40, 465, 49);
    Memo_InputCalibration2->setFont(ArialPixels(12, true));
    Memo_InputCalibration2->SetAlignment(Qt::AlignHCenter);
    Memo_InputCalibration2->setStyleSheet(QStringLiteral("background-color: palette(button);"));
    Image_InputCalibration = MakeImage(TabSheet1, "Image_InputCalibration", 75, 96, 320, 240, true, ikTransparent);
    SpeedButton_ADCalBeiras =
        MakeSpeedButton(TabSheet1, "SpeedButton_ADCalBeiras", 80, 352, 313, 33,
                        QString::fromUtf8("Kalibrálási értékek tárolása a készülékben"), 100, true);
    SpeedButton_ADCalBeiras->SetVisible(false);
    FCommands = {{{cbStoreInputCalibration, SpeedButton_ADCalBeiras}}};

    Timer_InCal = new TTimer(page);
    Timer_InCal->setObjectName(QStringLiteral("Timer_InCal"));
    Timer_InCal->SetEnabled(false);
    Timer_InCal->OnTimer = [this] { InputCalibrationStep(); };
}

void TInputCalibrationPage::Start()
{
    SpeedButton_ADCalBeiras->setVisible(false);
    ListBox_InputCalibrated->Clear();
    FInCalState = 10;
    Timer_InCal->SetEnabled(false);
    Timer_InCal->SetInterval(100);
    Timer_InCal->SetEnabled(true);
    InputCalibrationStep();
}

// The wizard's steps are not built yet: a tick changes nothing.
void TInputCalibrationPage::InputCalibrationStep() {}

// The next tick takes the click.
void TInputCalibrationPage::SpeedButton_InputCalibrationNextClick() { FInCalNext = true; }
void TInputCalibrationPage::SpeedButton_InputCalibrationBackClick() { FInCalBack = true; }

void TInputCalibrationPage::PutRequestFields(TInstrumentRequest& r)
{
    r.Low1 = Low[0];
    r.High1 = High[0];
    r.Low2 = Low[1];
    r.High2 = High[1];
    r.Low3 = Low[2];
    r.High3 = High[2];
    r.Low4 = Low[3];
    r.High4 = High[3];
    r.Low5 = Low[4];
    r.High5 = High[4];
    r.Low6 = Low[5];
    r.High6 = High[5];
    r.Low7 = Low[6];
    r.High7 = High[6];
}

void TInputCalibrationPage::ShowAnswer(const TInstrumentAnswer& a)
{
    Image_InputCalibrationOK->setVisible(!(a.StatusFlags & sfUncalibratedInput));
}
