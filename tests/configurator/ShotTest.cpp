/*
 * Saves pictures of the whole window as started, then with the Test and Output Calibration pages
 * active.
 */
#include "WindowFixture.h"
TEST_F(WindowFixture, Shot)
{
    Start({"/kelnor"});
    form->grab().save("/work/scratch/maker.png");
    form->PageControl1->SetActivePage(form->TabSheet_Test);
    form->grab().save("/work/scratch/test.png");
    form->PageControl1->SetActivePage(form->TabSheet_OutputCalibration);
    form->grab().save("/work/scratch/outcal.png");
}
