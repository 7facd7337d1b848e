/*
 * Creates a TMBarGraph and loads a form description into it through LoadBarGraphForm: optional
 * properties only when stored, the others always, in the class's declaration order.
 */
#include "MBarGraphForm.h"

TMBarGraph* LoadMBarGraph(QWidget* parent, const TMBarGraphForm& form)
{
    auto* bar = new TMBarGraph(parent);
    // Captures by reference and runs inside LoadBarGraphForm before it returns, so form and bar
    // are alive.
    LoadBarGraphForm(*bar, form.Name, form.Bounds, [&] {
        if (form.MBGOrientation)
            bar->SetMBGOrientation(*form.MBGOrientation);
        // Always applied, so unless a stored orientation drew first, the first drawing happens
        // here with MBGMode still modeUnsigned.
        bar->SetMBGValue(form.MBGValue);
        if (form.MBGMinusColorAt0)
            bar->SetMBGMinusColorAt0(*form.MBGMinusColorAt0);
        if (form.MBGMinusColorAt1)
            bar->SetMBGMinusColorAt1(*form.MBGMinusColorAt1);
        if (form.MBGPlusColorAt0)
            bar->SetMBGPlusColorAt0(*form.MBGPlusColorAt0);
        if (form.MBGPlusColorAt1)
            bar->SetMBGPlusColorAt1(*form.MBGPlusColorAt1);
        if (form.MBGMode)
            bar->SetMBGMode(*form.MBGMode);
        if (form.MBGInverseText)
            bar->SetMBGInverseText(*form.MBGInverseText);
        if (form.MBGTextPosition)
            bar->SetMBGTextPosition(*form.MBGTextPosition);
        if (form.MBGTextLeft)
            bar->SetMBGTextLeft(*form.MBGTextLeft);
        if (form.MBGTextTop)
            bar->SetMBGTextTop(*form.MBGTextTop);
        if (form.Font)
            bar->SetFont(*form.Font);
        bar->SetMBGText(form.MBGText);
        bar->SetMBGValueFrom(form.MBGValueFrom);
        bar->SetMBGValueTo(form.MBGValueTo);
    });
    return bar;
}
