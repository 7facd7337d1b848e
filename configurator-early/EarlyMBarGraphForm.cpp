/*
 * Builds a TEarlyMBarGraph from a form description: LoadBarGraphForm names it and sets its bounds,
 * then runs the lambda, which applies every property through its setter in declaration order. An
 * empty optional reapplies the control's current value, so each setter still runs.
 */
#include "EarlyMBarGraphForm.h"

namespace early {

TEarlyMBarGraph* LoadMBarGraph(QWidget* parent, const TEarlyMBarGraphForm& form)
{
    auto* bar = new TEarlyMBarGraph(parent);
    LoadBarGraphForm(*bar, form.Name, form.Bounds, [&] {
        bar->SetMBGOrientation(form.MBGOrientation.value_or(bar->MBGOrientation()));
        bar->SetMBGValue(form.MBGValue.value_or(bar->MBGValue()));
        bar->SetMBGMinusColorAt0(form.MBGMinusColorAt0.value_or(bar->MBGMinusColorAt0()));
        bar->SetMBGMinusColorAt1(form.MBGMinusColorAt1.value_or(bar->MBGMinusColorAt1()));
        bar->SetMBGPlusColorAt0(form.MBGPlusColorAt0.value_or(bar->MBGPlusColorAt0()));
        bar->SetMBGPlusColorAt1(form.MBGPlusColorAt1.value_or(bar->MBGPlusColorAt1()));
        bar->SetMBGMode(form.MBGMode.value_or(bar->MBGMode()));
        bar->SetMBGShowText(form.MBGShowText.value_or(bar->MBGShowText()));
        bar->SetMBGInverseText(form.MBGInverseText.value_or(bar->MBGInverseText()));
        bar->SetMBGTextPosition(form.MBGTextPosition.value_or(bar->MBGTextPosition()));
        bar->SetMBGTextLeft(form.MBGTextLeft.value_or(bar->MBGTextLeft()));
        bar->SetMBGTextTop(form.MBGTextTop.value_or(bar->MBGTextTop()));
        // Font is not optional, so it is always set; it does not redraw.
        bar->SetFont(form.Font);
        bar->SetMBGDecimals(form.MBGDecimals.value_or(bar->MBGDecimals()));
    });
    return bar;
}

} // namespace early
