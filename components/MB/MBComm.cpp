// The shared serial side: the probe, the port thread and the open port.
#include "MBComm.h"

#include <memory>
#include <string>
#include <vector>

#include "PortThread.h"
#include "SerialPort.h"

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

namespace {

// Event bits of a serial event, as DispatchCommEvent reads them.
constexpr uint32_t EV_RXCHAR = 0x0001;
constexpr uint32_t EV_ERR = 0x0080;

// Line settings applied when the port is first opened.
constexpr uint32_t kFirstRate = 9600;

// One read takes everything the driver holds: its input buffer is smaller.
constexpr qsizetype kReadChunk = 16384;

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

    // Reads what the input queue holds, in one read.
    QByteArray ReadBytes()
    {
        QByteArray s(kReadChunk, Qt::Uninitialized);
        s.truncate(qsizetype(FComHandle.Read(s.data(), size_t(s.size()))));
        return s;
    }

    // Writes after every earlier write; what the driver does not take now
    // goes out as the line drains. Returns the number of bytes accepted.
    uint32_t WriteBytes(const char* buffer, uint32_t count)
    {
        FThread.Write(buffer, count);
        return count;
    }

    // Called on the user-interface thread with the bytes an event brought
    // (none when the input queue was empty).
    std::function<void(const QByteArray&)> FOnDataAvailable;

private:
    // Runs on the user-interface thread for each hand-over of the port thread,
    // which gathers whatever came in while it waited. The data callback may
    // close the port and delete this object, so nothing of it is touched after
    // the callback.
    size_t DispatchCommEvent(unsigned events)
    {
        FEventMask = 0;
        if (events & mbserial::kPortReadable)
            FEventMask |= EV_RXCHAR;
        if (events & (mbserial::kPortHangUp | mbserial::kPortError))
            FEventMask |= EV_ERR;
        FComErrors = FComHandle.TakeLineErrors();
        if (!(FEventMask & EV_RXCHAR))
            return 0;
        FEventMask &= ~EV_RXCHAR;
        const QByteArray received = ReadBytes();
        if (const std::function<void(const QByteArray&)> callback = FOnDataAvailable)
            callback(received);
        return size_t(received.size());
    }

    mbserial::SerialPort FComHandle;
    mbserial::PortThread FThread;  // joined before FComHandle closes
    uint32_t FEventMask = 0;
    uint32_t FComErrors = 0;
    QString FLastError;
};

// ---- The open port ---------------------------------------------------------------

TMBComm::~TMBComm() { Close(); }

void TMBComm::Open(const QString& port, int32_t rate, uint8_t byteSize, uint8_t parity, uint8_t stopBits)
{
    if (FCommActive)
        return;
    if (port.isEmpty())
        throw EComError("TMB : cannot open: no port is chosen");
    auto thread = std::make_unique<TCommThread>(port);
    if (!thread->IsHandleValid()) {
        // The failed thread object goes at once: no thread was started and the
        // port, if it was opened at all, is closed again.
        const QString reason = thread->LastErrorText();
        thread.reset();
        throw EComError((QStringLiteral("TMB : cannot open ") + port + QChar(13) + reason).toStdString());
    }
    thread->FOnDataAvailable = [this](const QByteArray& received) { DoDataAvailable(received); };
    thread->SetCommParams(rate, byteSize, parity, stopBits);
    // The driver's queue sizes (WinQSizeIn, WinQSizeOut) are fixed on this
    // system; output that does not fit is kept by the port thread.
    FCommThread = thread.release();
    FCommActive = true;
    FCommThread->Resume();
}

void TMBComm::Close()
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

void TMBComm::DoDataAvailable(const QByteArray& received)
{
    if (FCommActive && OnDataAvailable)
        OnDataAvailable(received);
}

void TMBComm::Write(QByteArrayView s)
{
    if (!FCommActive)
        return;
    if (FCommThread && !s.isEmpty())
        FCommThread->WriteBytes(s.constData(), uint32_t(s.size()));
}
