#include "OutputCalibrationPage.h"

#include "Button.h"
#include "FormControls.h"
#include "Image.h"
#include "InstrumentCodes.h"
#include "ListBox.h"
#include "PageControl.h"
#include "Pictures.h"
#include "SpeedButton.h"
#include "TrackBar.h"

#include <QGroupBox>

TOutputCalibrationPage::TOutputCalibrationPage(TPageControl* pages, TBarMaker makeBar)
{
    QWidget* page = TabSheet_OutputCalibration =
        MakeSheet(pages, "TabSheet_OutputCalibration", QStringLiteral("Output Calibration"));
    Label67 = MakeLabel(page, "Label67", 192, 12, QStringLiteral("Output Calibration"));
    Label67->SetFont(ArialPixels(16, true));
    SpeedButton_OutputCalibrationBack =
        MakeSpeedButton(page, "SpeedButton_OutputCalibrationBack", 8, 4, 57, 41, QString(), 0, false);
    SetPicture(SpeedButton_OutputCalibrationBack, ArrowIcon(false));
    SpeedButton_OutputCalibrationNext =
        MakeSpeedButton(page, "SpeedButton_OutputCalibrationNext", 648, 412, 73, 55, QString(), 0, false);
    SetPicture(SpeedButton_OutputCalibrationNext, ArrowIcon(true));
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
    for (int i = 0; i < 7; ++i) {
        TabSheet_OutCalStep[i] = MakeSheet(PageControl4, sheetNames[i], QString());
        OutCalStepTitle[i] = MakeFixedLabel(TabSheet_OutCalStep[i], titleNames[i], 8, 8, 465, 24,
                                            QString::fromLatin1(titles[i]), taCenter);
        OutCalStepTitle[i]->SetFont(ArialPixels(15, true));
    }
    PageControl4->SetTabsShown(false);
    Image24 = MakeImage(TabSheet_OutCalStep[0], "Image24", 8, 40, 465, 113, true, ikTransparent);
    Image25 = MakeImage(TabSheet_OutCalStep[1], "Image25", 8, 40, 465, 113, true, ikTransparent);
    Image26 = MakeImage(TabSheet_OutCalStep[3], "Image26", 8, 40, 465, 113, true, ikTransparent);
    Image27 = MakeImage(TabSheet_OutCalStep[4], "Image27", 8, 40, 465, 113, true, ikTransparent);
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
    TrackBar_PWM->SetRange(0, 100);
    TrackBar_PWM->SetPageSize(10);
    TrackBar_PWM->SetPosition(0);
    Button_OutVegertek =
        MakeButton(GroupBox_PWMErtekValtoztatas, "Button_OutVegertek", 432, 40, 33, 33, QStringLiteral("F"));
    static const char* const stepCaptions[10] = {"-10 000", "-1000", "-100", "-10",  "-1",
                                                 "+1",      "+10",   "+100", "+1000", "+10 000"};
    // The larger the step, the wider its button.
    static const int stepWidths[10] = {55, 47, 43, 39, 35, 35, 39, 43, 47, 55};
    for (int i = 0, left = 8; i < 10; left += stepWidths[i] + 2, ++i) {
        const QByteArray name = "Button" + QByteArray::number(i + 1);
        PWMStepButton[i] = MakeButton(GroupBox_PWMErtekValtoztatas, name.constData(), left, 96, stepWidths[i], 25,
                                      QString::fromLatin1(stepCaptions[i]));
    }
    MBarGraph_OutputCalibration =
        makeBar(GroupBox_PWM, {"MBarGraph_OutputCalibration", {8, 48, 473, 33}, false, 0.0, TColor(0x0080FF)});
    MBarGraph_OutputCalibration->SetVisible(false);
    FCommands = {{{cbWriteOutputCalibration, SpeedButton_WriteOutputCalibrationToQM}}};
}

void TOutputCalibrationPage::ResetOutputCalibrationWizard()
{
    PageControl4->SetActivePage(TabSheet_OutCalStep[0]);
    ListBox_OutputCalibrated->Clear();
    SpeedButton_OutputCalibrationBack->SetVisible(false);
    SpeedButton_OutputCalibrationNext->SetVisible(true);
}

void TOutputCalibrationPage::DriveOutput()
{
    FPWMForce = FPWMValue > 0 ? FPWMValue : 1;
}

void TOutputCalibrationPage::ReleaseOutput()
{
    FPWMForce = 0;
}

void TOutputCalibrationPage::SetStartValues()
{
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
    r.PWMForce = LowWord(FPWMForce);
    r.uOut4mA = LowWord(uOut4mA);
    r.uOut20mA = LowWord(uOut20mA);
    r.uOut2V = LowWord(uOut2V);
    r.uOut10V = LowWord(uOut10V);
}

void TOutputCalibrationPage::ShowAnswer(const TInstrumentAnswer& a)
{
    Image_OutputCalibrationOK->setVisible(!(a.StatusFlags & sfUncalibratedOutput));
}
