#include "EarlyMBarGraphForm.h"

namespace early {

TEarlyMBarGraph* LoadMBarGraph(QWidget* parent, const TEarlyMBarGraphForm& form)
{
    auto* bar = new TEarlyMBarGraph(parent);
    LoadBarGraphForm(*bar, form.Name, form.Bounds, [&] {
        bar->SetMBGOrientation(form.MBGOrientation);
        bar->SetMBGValue(form.MBGValue);
        bar->SetMBGMinusColorAt0(form.MBGMinusColorAt0);
        bar->SetMBGMinusColorAt1(form.MBGMinusColorAt1);
        bar->SetMBGPlusColorAt0(form.MBGPlusColorAt0);
        bar->SetMBGPlusColorAt1(form.MBGPlusColorAt1);
        bar->SetMBGMode(form.MBGMode);
        bar->SetMBGShowText(form.MBGShowText);
        bar->SetMBGInverseText(form.MBGInverseText);
        bar->SetMBGTextPosition(form.MBGTextPosition);
        bar->SetMBGTextLeft(form.MBGTextLeft);
        bar->SetMBGTextTop(form.MBGTextTop);
        bar->SetFont(form.Font);
        bar->SetMBGDecimals(form.MBGDecimals);
    });
    return bar;
}

} // namespace early
