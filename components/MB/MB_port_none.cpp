// TMB port side without a serial layer: used only while MB_port.cpp is not in
// the tree. It lists no ports and opens only the test stand-in (FWriteSink).
#include "MB.h"

#include <stdexcept>

#include "Button.h"
#include "Label.h"
#include "ListBox.h"
#include "Shape.h"
#include "SpeedButton.h"
#include "Timer.h"

// The disabled Refresh button doubles as a guard, so a refresh started while one is running
// returns at once. The list is emptied and no ports are enumerated here, so Open is enabled only
// if the list still holds an entry afterwards.
void TMB::RefreshPortList()
{
    if (!FRefreshButton->Enabled())
        return;
    FRefreshButton->SetFontBold(false);
    FRefreshButton->SetEnabled(false);
    FOpenButton->SetEnabled(false);
    FPortList->Clear();
    ReversePortList(FPortList);
    if (FPortList->Count() > 0) {
        FPortList->SetItemIndex(0);
        FMBLastUsedPort = FPortList->Item(FPortList->ItemIndex());
    }
    FRefreshButton->SetEnabled(true);
    FOpenButton->SetEnabled(FPortList->Count() > 0);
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

void TMB::ShowPortOpened()
{
    FRefreshButton->SetEnabled(false);
    FPortList->SetEnabled(false);
    FPortShape->SetBrushColor(clGreen);
    if (FPortList->ItemIndex() >= 0)
        FPort = FPortList->Item(FPortList->ItemIndex());
    FPortNameLabel->SetCaption(FPort);
    // Both slave modes start out waiting for a command with a freshly reset receiver; every other
    // mode shows ready.
    if (FMBMode == modeSlave || FMBMode == modeASCIISlave) {
        SetMBStatusNow(stnWaitingForCommand);
        ResetReceiver();
    } else {
        SetMBStatusNow(stnReady);
    }
    // Busy is cleared only for master, ASCII master, byte and string modes; slave modes stay busy
    // while open.
    SetMBBusy(!(FMBMode == modeMaster || FMBMode == modeASCIIMaster || FMBMode == modeByte ||
                FMBMode == modeString));
    // Set before UpdateControlVisibility so the panel is laid out for the open state.
    FMBPortOpen = true;
    UpdateControlVisibility();
    SetMBStatus(stOK, 0);
}

void TMB::ShowPortClosed()
{
    // Read before SetMBBusy(true) overwrites it, because the master end event below fires only if
    // a request was in progress when the port closed.
    const bool wasBusy = FMBBusy;
    FRefreshButton->SetEnabled(true);
    FPortList->SetEnabled(true);
    FAnswerTimer->SetEnabled(false);
    FMBPortOpen = false;
    ResetIndicators();
    SetMBBusy(true);
    SetMBStatusNow(stnPortError);
    SetMBStatus(stClosedPort, 0);
    ShowSpeed();
    UpdateControlVisibility();
    if ((FMBMode == modeMaster || FMBMode == modeASCIIMaster) && wasBusy)
        FireMasterEndOfEvent();
    // The request shown last goes to the history and its address and command are kept, so the next
    // request shown starts with its repeat count at 0.
    PushRequestHistory();
    FLastAddress = FMBMasterAddressToSlave;
    FLastCommand = FMBMasterCommandToSlave;
    FRequestRepeat = 0;
    FRequestLabel->SetCaption(QString());
}

// The button's Down state picks open or close. The panel is shown as opened before OpenComm runs,
// so a throw is undone by closing the panel, marking the shape red and refreshing the list. That
// path returns early and fires no event. Otherwise OnMBPortOpenedOrClosed fires only when the open
// flag really changed, so pressing close on a closed port reports nothing.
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
    FTryLabel->SetVisible(FTryDisplayVisible && FMBPortOpen);
    if (FMBPortOpen != wasOpen && OnMBPortOpenedOrClosed)
        OnMBPortOpenedOrClosed(FMBPortOpen);
}

void TMB::MBClosePort()
{
    // Closing goes through OpenButtonClick with the button released, so it takes exactly the path
    // of a user's click, event included.
    if (!FMBPortOpen)
        return;
    FOpenButton->SetDown(false);
    OpenButtonClick();
}

// Opening only marks the link active, and it succeeds only when FWriteSink is set. A second call
// while active does nothing. The thrown text is caught by OpenButtonClick.
void TMB::OpenComm()
{
    if (FCommActive)
        return;
    if (!FWriteSink)
        throw std::runtime_error("TMB : cannot open " + FPort.toStdString() + "\r" + "no serial layer");
    FCommActive = true;
}

void TMB::CloseComm()
{
    if (!FCommActive)
        return;
    FCommActive = false;
}

void TMB::DoDataAvailable(uint32_t count) { Q_UNUSED(count); }

// Bytes reach FWriteSink only while the link is active; otherwise they are dropped without an
// error.
void TMB::WriteCommString(const QByteArray& s)
{
    if (FCommActive && FWriteSink)
        FWriteSink(s);
}

// A written byte lights the TX lamp. A closed port and an exception from the write both end in the
// port error state.
void TMB::SendRawByte(uint8_t b)
{
    if (FMBPortOpen) {
        try {
            WriteCommString(QByteArray(1, char(b)));
            TxLampOn();
            return;
        } catch (...) {
        }
    }
    EnterPortErrorState();
}
