/*
 * Two start-up helpers for the link panel: one fills the baud box, the other starts the port list.
 */
#include "MBPanelParts.h"

#include "Button.h"
#include "ComboBox.h"
#include "MBCommon.h"

namespace mbpanel {

void FillBaudBox(TComboBox* box)
{
    box->Clear();
    for (int b = baud000075; b <= baud921600; ++b)
        box->AddItem(MBBaudText(TMBBaud(b)));
}

void StartPortList(TButton* refreshButton, bool refreshNow, const std::function<void()>& refreshList)
{
    if (refreshNow)
        refreshList();
    else
        refreshButton->SetFontBold(true);
    // The button is enabled in both branches, after any immediate refresh has run.
    refreshButton->SetEnabled(true);
}

} // namespace mbpanel
