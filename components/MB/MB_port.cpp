// TMB: the serial side. Port list and probing, opening and closing from the
// Open/Close button, the port thread and the hand-over of its events to the
// user-interface thread, and the writes of every mode.
#include "MB.h"

#include <QApplication>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "Button.h"
#include "Label.h"
#include "ListBox.h"
#include "PortThread.h"
#include "SerialPort.h"
#include "Shape.h"
#include "SpeedButton.h"
#include "Timer.h"

namespace {

// A port that could not be opened; the message names the port and the reason.
class EComError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Appends the ports of `search` that can be opened right now, in probe order.
void EnumerateComPorts(QStringList* list, const mbserial::PortSearch& search)
{
    if (!list)
        return;
    std::vector<std::string> ports;
    try {
        ports = mbserial::EnumeratePorts(search);
    } catch (...) {
        return;
    }
    for (const std::string& p : ports)
        list->append(QString::fromLocal8Bit(p.c_str()));
}


// Event bits of a serial event, as DispatchCommEvent reads them.
constexpr uint32_t EV_RXCHAR = 0x0001;
constexpr uint32_t EV_ERR = 0x0080;

// Line settings applied when the port is first opened.
constexpr uint32_t kFirstRate = 9600;

} // namespace

// The port thread of an open port. It owns the port from construction to
// destruction; the thread runs from Resume until StopThread/WaitFor.
class TCommThread {
public:
    // Opens the port; IsHandleValid tells whether that worked. The stop event
    // is created here together with the thread object, so that a stop can be
    // signalled at any time; the thread itself starts with Resume.
    explicit TCommThread(const QString& name)
    {
        if (!FComHandle.Open(name.toLocal8Bit().toStdString())) {
            FLastError = QString::fromLocal8Bit(FComHandle.LastErrorText().c_str());
            return;
        }
        if (!FThread.IsValid()) {
            FLastError = QStringLiteral("no event for the port thread");
            FComHandle.Close();
            return;
        }
        FComHandle.SetLine(kFirstRate, 8, mbserial::kEvenParity, mbserial::kOneStopBit);
        ResetPortLines();
    }

    ~TCommThread() { WaitFor(); }

    TCommThread(const TCommThread&) = delete;
    TCommThread& operator=(const TCommThread&) = delete;

    bool IsHandleValid() const { return FComHandle.IsOpen() && FThread.IsValid(); }
    const QString& LastErrorText() const { return FLastError; }

    // Results of the line setup are not examined, as on every other path.
    void SetCommParams(int32_t rate, uint8_t byteSize, uint8_t parity, uint8_t stopBits)
    {
        FComHandle.SetLine(uint32_t(rate), byteSize, parity, stopBits);
    }

    void ResetPortLines()
    {
        FComHandle.Purge();
        FComHandle.ClearDtrRts();
    }

    void Resume()
    {
        FThread.Start(FComHandle.Fd(), [this](unsigned events) { return DispatchCommEvent(events); });
    }

    // Unbinds the data callback and signals the stop.
    void StopThread()
    {
        FOnDataAvailable = nullptr;
        FThread.SignalStop();
    }

    // Waits until the thread has ended, still serving its hand-overs, and
    // closes the port.
    void WaitFor()
    {
        FThread.StopAndJoin();
        FComHandle.Close();
    }

    // Reads up to count bytes; returns the number really read.
    uint32_t ReadBytes(char* buffer, uint32_t count) { return uint32_t(FComHandle.Read(buffer, count)); }

    // Writes after every earlier write; what the driver does not take now
    // goes out as the line drains. Returns the number of bytes accepted.
    uint32_t WriteBytes(const char* buffer, uint32_t count)
    {
        FThread.Write(buffer, count);
        return count;
    }

    std::function<void(uint32_t)> FOnDataAvailable;

private:
    // Runs on the user-interface thread for each event of the port. The data
    // callback may close the port and delete this object, so nothing of it is
    // touched after the callback.
    size_t DispatchCommEvent(unsigned events)
    {
        FEventMask = 0;
        if (events & mbserial::kPortReadable)
            FEventMask |= EV_RXCHAR;
        if (events & (mbserial::kPortHangUp | mbserial::kPortError))
            FEventMask |= EV_ERR;
        FComErrors = FComHandle.TakeLineErrors();
        const uint32_t count = FComHandle.BytesAvailable();
        if (!(FEventMask & EV_RXCHAR))
            return 0;
        FEventMask &= ~EV_RXCHAR;
        if (const std::function<void(uint32_t)> callback = FOnDataAvailable)
            callback(count);
        return count;
    }

    mbserial::SerialPort FComHandle;
    mbserial::PortThread FThread;  // joined before FComHandle closes
    uint32_t FEventMask = 0;
    uint32_t FComErrors = 0;
    QString FLastError;
};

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
    FMBPortOpen = false;
    ResetIndicators();
    SetMBBusy(true);
    SetMBStatusNow(stnPortError);
    SetMBStatus(stClosedPort, 0);
    ShowSpeed();
    UpdateControlVisibility();
    if (Rules().endsTransactionOnClose && wasBusy)
        FireMasterEndOfEvent();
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

void TMB::OpenComm()
{
    if (FCommActive)
        return;
    if (FWriteSink) {
        FCommActive = true;
        return;
    }
    // Port is taken from the list entry chosen when Open is pressed; with no
    // entry chosen there is nothing to open (not even the port used before,
    // which Port still names).
    if (FPortList->ItemIndex() < 0)
        throw EComError((QStringLiteral("TMB : cannot open ") + FPort + QChar(13) +
                         QStringLiteral("no port is selected in the list")).toStdString());
    auto thread = std::make_unique<TCommThread>(FPort);
    if (!thread->IsHandleValid()) {
        // The failed thread object goes at once: no thread was started and the
        // port, if it was opened at all, is closed again.
        const QString reason = thread->LastErrorText();
        thread.reset();
        throw EComError((QStringLiteral("TMB : cannot open ") + FPort + QChar(13) + reason).toStdString());
    }
    thread->FOnDataAvailable = [this](uint32_t count) { DoDataAvailable(count); };
    thread->SetCommParams(FBaudRate, FByteSize, FParity, FStopBits);
    // The driver's queue sizes (WinQSizeIn, WinQSizeOut) are fixed on this
    // system; output that does not fit is kept by the port thread.
    FCommThread = thread.release();
    FCommActive = true;
    FCommThread->Resume();
}

void TMB::CloseComm()
{
    if (!FCommActive)
        return;
    FCommActive = false;
    TCommThread* thread = FCommThread;
    FCommThread = nullptr;
    if (!thread)
        return;
    thread->StopThread();  // unbinds the data callback first
    thread->WaitFor();  // serves hand-overs posted meanwhile; the port is closed on return
    delete thread;
}

// ---- Data -------------------------------------------------------------------------

void TMB::DoDataAvailable(uint32_t count)
{
    QByteArray s(qsizetype(count), '\0');
    uint32_t got = 0;
    if (FCommThread && count > 0)
        got = FCommThread->ReadBytes(s.data(), count);
    s.truncate(qsizetype(got));
    if (FCommActive)
        ProcessReceivedData(s);
}

void TMB::WriteCommString(const QByteArray& s)
{
    if (!FCommActive)
        return;
    if (FWriteSink) {
        FWriteSink(s);
        return;
    }
    if (FCommThread && !s.isEmpty())
        FCommThread->WriteBytes(s.constData(), uint32_t(s.size()));
}

void TMB::SendRawByte(uint8_t b) { SendWire(QByteArray(1, char(b)), true); }
