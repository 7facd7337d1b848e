// TMB: the port list and what the panel shows on opening and closing; the
// sequence of opening and closing is the engine's (MBEngine.h), the probe,
// the port thread and the hand-over of its events are shared (MBComm.h).
#include "MB.h"

#include <QApplication>
#include <QStringList>
#include <algorithm>

#include "Button.h"
#include "Label.h"
#include "ListBox.h"
#include "Shape.h"
#include "SpeedButton.h"
#include "Timer.h"

// ---- Port list --------------------------------------------------------------

void TMB::RefreshPortList()
{
    if (!FRefreshButton->Enabled())
        return;
    FRefreshButton->SetFontBold(false);
    FRefreshButton->SetEnabled(false);
    FOpenButton->SetEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);

    FPortList->Clear();
    QStringList found;
    EnumerateComPorts(&found, FPortSearch);
    FPortList->SetItems(found);
    ReversePortList(FPortList);
    if (FPortList->Count() > 0) {
        FPortList->SetItemIndex(MBPortToSelect(FPortList->Items(), FMBLastUsedPort));
        FMBLastUsedPort = FPortList->Item(FPortList->ItemIndex());
    }

    FRefreshButton->SetEnabled(true);
    FOpenButton->SetEnabled(FPortList->Count() > 0);
    QApplication::restoreOverrideCursor();
}

void TMB::ReversePortList(TListBox* list)
{
    QStringList items = list->Items();
    std::reverse(items.begin(), items.end());
    list->SetItems(items);
}

void TMB::PortListClick()
{
    if (FPortList->ItemIndex() >= 0)
        FMBLastUsedPort = FPortList->Item(FPortList->ItemIndex());
}

// ---- Opening and closing (the engine's OpenButtonClicked) -----------------------

void TMB::OpenButtonClick() { OpenButtonClicked(FOpenButton->Down()); }

void TMB::ShowPortOpened()
{
    FRefreshButton->SetEnabled(false);
    FPortList->SetEnabled(false);
    FPortShape->SetBrushColor(clGreen);
    if (FPortList->ItemIndex() >= 0)
        FPort = FPortList->Item(FPortList->ItemIndex());
    FPortNameLabel->SetCaption(FPort);
    EnterOpenState();
    UpdateControlVisibility();
    SetMBStatus(stOK, 0);
    FOpenButton->SetCaption(QStringLiteral("Close"));
}

// The slaves' receiver, the ASCII slave's time-out.
void TMB::PortOpenedForMode()
{
    if (const auto opened = Rules().portOpened)
        (this->*opened)();
}

void TMB::ShowPortClosed()
{
    const bool wasBusy = FMBBusy;
    FRefreshButton->SetEnabled(true);
    FPortList->SetEnabled(true);
    EnterClosedState(wasBusy);
    PushRequestHistory();
    FLastAddress = FMBMasterAddressToSlave;
    FLastCommand = FMBMasterCommandToSlave;
    FRequestRepeat = 0;
    FRequestLabel->SetCaption(QString());
    FOpenButton->SetCaption(QStringLiteral("Open"));
}

void TMB::LinkClosedShown()
{
    ShowSpeed();
    UpdateControlVisibility();
}

void TMB::ShowPortOpenFailed()
{
    FOpenButton->SetDown(false);
    ShowPortClosed();
    CloseComm();
    FPortShape->SetBrushColor(clRed);
    RefreshPortList();
}

void TMB::MBClosePort()
{
    if (!FMBPortOpen)
        return;
    FOpenButton->SetDown(false);
    OpenButtonClick();
}

// Port is taken from the list entry chosen when Open is pressed; with no
// entry chosen there is nothing to open (not even the port used before,
// which Port still names).
void TMB::OpenComm() { OpenPort(FPortList->ItemIndex() >= 0); }
