// TMB: the serial side. Port list, opening and closing from the Open/Close
// button, and the writes of every mode; the probe, the port thread and the
// hand-over of its events are shared (MBComm.h).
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

// ---- Opening and closing ------------------------------------------------------

void TMB::ShowPortOpened()
{
    FRefreshButton->SetEnabled(false);
    FPortList->SetEnabled(false);
    FPortShape->SetBrushColor(clGreen);
    if (FPortList->ItemIndex() >= 0)
        FPort = FPortList->Item(FPortList->ItemIndex());
    FPortNameLabel->SetCaption(FPort);
    const TModeRules& rules = Rules();
    SetMBStatusNow(rules.idleState);
    SetMBBusy(rules.busyWhileOpen);
    if (rules.portOpened)
        (this->*rules.portOpened)(); // the slaves' receiver, the ASCII slave's time-out
    FMBPortOpen = true;
    UpdateControlVisibility();
    SetMBStatus(stOK, 0);
}

void TMB::ShowPortClosed()
{
    const bool wasBusy = FMBBusy;
    FRefreshButton->SetEnabled(true);
    FPortList->SetEnabled(true);
    FAnswerTimer->SetEnabled(false);
    FStart.Drop();
    FMBPortOpen = false;
    ResetIndicators();
    SetMBBusy(true);
    SetMBStatusNow(stnPortError);
    SetMBStatus(stClosedPort, 0);
    ShowSpeed();
    UpdateControlVisibility();
    if (Rules().endsTransactionOnClose && wasBusy)
        FStart.RaiseEndOfClose([this] { FireMasterEndOfEvent(); });
    PushRequestHistory();
    FLastAddress = FMBMasterAddressToSlave;
    FLastCommand = FMBMasterCommandToSlave;
    FRequestRepeat = 0;
    FRequestLabel->SetCaption(QString());
}

void TMB::OpenButtonClick()
{
    const bool wasOpen = FMBPortOpen;
    if (FOpenButton->Down()) {
        ShowPortOpened();
        FOpenButton->SetCaption(QStringLiteral("Close"));
        try {
            OpenComm();
            FMBThereWasOpenEvent = true;
            RestartSpeedTimer();
        } catch (...) {
            // The reason is not shown: the red frame and the refreshed list tell it.
            FOpenButton->SetDown(false);
            ShowPortClosed();
            CloseComm();
            FPortShape->SetBrushColor(clRed);
            FOpenButton->SetCaption(QStringLiteral("Open"));
            RefreshPortList();
            return;
        }
    } else {
        ShowPortClosed();
        FOpenButton->SetCaption(QStringLiteral("Open"));
        CloseComm();
    }
    SetTryDisplayVisible(FTryDisplayVisible); // the try label follows the port
    if (FMBPortOpen != wasOpen && OnMBPortOpenedOrClosed)
        OnMBPortOpenedOrClosed(FMBPortOpen);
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
void TMB::OpenComm()
{
    FComm.Open(FPortList->ItemIndex() >= 0 ? FPort : QString(), FBaudRate, FByteSize, FParity, FStopBits);
}

// ---- Data -------------------------------------------------------------------------
