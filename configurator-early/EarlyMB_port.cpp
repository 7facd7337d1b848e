// Earlier TEarlyMB: the port list and what the panel shows on opening and
// closing; the sequence of opening and closing is the engine's (MBEngine.h),
// the probe, the port thread and the open port are shared (MBComm.h).
#include "EarlyMB.h"

#include <QStringList>
#include <algorithm>

#include "Button.h"
#include "ComboBox.h"
#include "ListBox.h"
#include "Shape.h"
#include "SpeedButton.h"
#include "Timer.h"

namespace early {

// ---- Port list --------------------------------------------------------------

// Neither checks nor changes the refresh button's state, and keeps the
// cursor. The open port, which the probe cannot open, is listed too.
void TEarlyMB::RefreshPortList()
{
    FRefreshButton->SetFontBold(false);
    QStringList found;
    EnumerateComPorts(&found, FPortSearch);
    std::reverse(found.begin(), found.end());
    if (FMBPortOpen)
        found.append(FPort);
    FPortList->SetItems(found);
    if (!found.isEmpty()) {
        FPortList->SetItemIndex(MBPortToSelect(found, FMBLastUsedPort));
        FMBLastUsedPort = FPortList->Item(FPortList->ItemIndex());
    }
    FOpenButton->SetEnabled(!found.isEmpty());
}

void TEarlyMB::PortListClick()
{
    if (FPortList->ItemIndex() >= 0)
        FMBLastUsedPort = FPortList->Item(FPortList->ItemIndex());
}

// ---- Opening and closing (the engine's OpenButtonClicked) -----------------------

void TEarlyMB::OpenButtonClick() { OpenButtonClicked(FOpenButton->Down()); }

// MBStatus is not set: the status lamp keeps its colour until the first
// result. The receiver is not reset.
void TEarlyMB::ShowPortOpened()
{
    FOpenButton->SetCaption(QStringLiteral("Close"));
    FRefreshButton->SetEnabled(false);
    FPortList->SetEnabled(false);
    FBaudCombo->SetEnabled(false);
    FPortShape->SetBrushColor(clLime);
    if (FPortList->ItemIndex() >= 0)
        FPort = FPortList->Item(FPortList->ItemIndex());
    EnterOpenState();
}

// A start asked for from inside the end event of a start, or from inside the
// end event of the close, is dropped: closing ends the cycle.
void TEarlyMB::ShowPortClosed()
{
    const bool wasBusy = FMBBusy;
    FOpenButton->SetCaption(QStringLiteral("Open"));
    FRefreshButton->SetEnabled(true);
    FPortList->SetEnabled(true);
    FBaudCombo->SetEnabled(true);
    EnterClosedState(wasBusy);
}

void TEarlyMB::ShowPortOpenFailed()
{
    FOpenButton->SetDown(false);
    ShowPortClosed();
    CloseComm();
    FPortShape->SetBrushColor(clRed);
    RefreshPortList();
}

void TEarlyMB::MBClosePort()
{
    if (!FMBPortOpen)
        return;
    FOpenButton->SetDown(false);
    OpenButtonClick();
}

// Port is taken from the list entry chosen when Open is pressed; with no
// entry chosen there is nothing to open (not even the port used before).
void TEarlyMB::OpenComm() { OpenPort(FPortList->ItemIndex() >= 0); }

} // namespace early
