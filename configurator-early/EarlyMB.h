// The earlier edition's serial link component, TEarlyMB in namespace early. A
// group box that lists the serial ports, opens one with its own Open/Close
// button, runs the binary nibble-pair protocol (CRC-16, time-outs, retries)
// as master, slave, diagnostic listener, byte or string channel, and shows
// the link on lamps, progress bars and counters.
//
// It shares with the current component (components/MB) the frame layer
// (MBLink.h: CRC, nibble pairs, data block rules at 2048 bytes, the sending
// time), the line rates, live states, speed text and port choice
// (MBCommon.h), and the probe, port thread and open port (MBComm.h). What
// this version does differently is written here:
//
//  - five modes (master 0, slave 1, diagnostic 2, byte 3, string 4), no ASCII
//    framing; data position p is always frame index p + 2;
//  - 2048-byte buffers: data positions 1 .. 2043;
//  - results stOK, stSlaveGlobalError, stTimeOut, stPortError, shown on a
//    status lamp: "OK" lime, "Slave Global Error: #" + code $7CF9 (also for
//    254 and 255), "Time Out" and "Port Error" red;
//  - no delayed start: the owner calls StartTransfer, and puts and gets
//    values with the public ...ToTX / ...FromRX operations (WriteSingleToTX
//    takes a double and stores the nearest single);
//  - the slave's identify answer carries 2013, 6, 18 and then the date of
//    MBSlaveVerYear, MBSlaveVerMonth, MBSlaveVerDay; slave answers are not
//    counted; the byte mode keeps every received byte until a master request
//    or a string send empties the buffer (at 2048 it stops taking more); the
//    string mode collects only after a send, up to one stop byte;
//  - its own panel: shape lamps lit $7CF9 for 100 ms, try / highest-try /
//    speed progress bars, a status lamp "Stat." whose mouse press clears the
//    counters, counters captioned by mode, a baud combo box always shown.
//
// StartTransfer raises the end event itself when a send fails, after a
// broadcast and after a send in the diagnostic, byte and string modes. An
// owner that starts the next transfer from its end event (as the earlier
// window does) is then inside the StartTransfer that raised it: such a start
// is not run inside it but once it has returned, through the event loop,
// after the frame's sending time (plus MBMasterTimeOut when the send failed,
// so a port that refuses output is tried at the pace of an unanswered
// request). Every other end event (an answer, a time-out) lets the owner
// start at once, from inside the handler, except the end event of a close:
// a start asked for there is dropped, as closing ends the cycle.
//
// Everything runs on the user-interface thread; the port thread only waits
// for serial events and hands them over synchronously.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "Colors.h"
#include "GroupBox.h"
#include "MBComm.h"
#include "MBCommon.h"
#include "MBDeferredStart.h"
#include "MBLink.h"
#include "Shape.h"

class TTimer;
class TLabel;
class TListBox;
class TButton;
class TSpeedButton;
class TComboBox;
class TProgressBar;

namespace early {

// Link mode.
enum class TEarlyMBMode : uint8_t {
    modeMaster = 0,
    modeSlave = 1,
    modeDiagnostic = 2,
    modeByte = 3,
    modeString = 4,
};

// Result of a master transaction (or of a send).
enum class TEarlyMBStatus : uint8_t {
    stOK = 0,
    stSlaveGlobalError = 1,
    stTimeOut = 2,
    stPortError = 3,
};

// The end of a transaction; values only, no sender. The other event types
// are those of every version (MBCommon.h).
using TEarlyMasterEvent = std::function<void(TEarlyMBStatus MBStatus, QString MBStatusString)>;

// The panel's status lamp: a shape filled with the colour of the last
// result. To an assistive technology it is a status indicator named by the
// result its colour shows (nothing while it is button face), whose press runs
// what a mouse press runs.
class TStatusLamp : public TShape {
    Q_OBJECT
public:
    explicit TStatusLamp(QWidget* parent = nullptr);
    QString StatusText() const { return FStatusText; }
    // Fills the lamp with `color`, which says `text`.
    void Show(TColor color, const QString& text);

private:
    QString FStatusText;
};

class TEarlyMB : public TGroupBox {
    Q_OBJECT
public:
    // The three buffers hold 2048 bytes (the receive frame 3 more).
    static constexpr int kBufferSize = 2048;
    static constexpr int kRxFrameSize = kBufferSize + 3;
    static constexpr uint16_t kMaxDataPosition = mblink::TDataBlock<kBufferSize>::kLastPosition;

    explicit TEarlyMB(QWidget* owner = nullptr);
    ~TEarlyMB() override;

    // ---- Published properties and events, in declaration order ----------
    QString Port() const { return FPort; }
    void SetPort(const QString& v) { FPort = v; }
    uint32_t WinQSizeIn() const { return FWinQSizeIn; }
    void SetWinQSizeIn(uint32_t v) { FWinQSizeIn = v; }
    uint32_t WinQSizeOut() const { return FWinQSizeOut; }
    void SetWinQSizeOut(uint32_t v) { FWinQSizeOut = v; }
    TEarlyMBMode MBMode() const { return FMBMode; }
    void SetMBMode(TEarlyMBMode m);
    uint8_t MBSlaveOwnAddress() const { return FMBSlaveOwnAddress; }
    void SetMBSlaveOwnAddress(uint8_t v); // 1 .. 15
    TMBBaud MBBaud() const { return GetMBBaud(); }
    TMBBaud GetMBBaud() const { return MBBaudOfBitRate(FBaudRate); }
    void SetMBBaud(TMBBaud v);
    uint8_t MBSlaveID() const { return FMBSlaveID; }
    void SetMBSlaveID(uint8_t v) { FMBSlaveID = v; }
    uint16_t MBSlaveVerYear() const { return FMBSlaveVerYear; }
    void SetMBSlaveVerYear(uint16_t v); // 2000 .. 2100
    uint8_t MBSlaveVerMonth() const { return FMBSlaveVerMonth; }
    void SetMBSlaveVerMonth(uint8_t v); // 1 .. 12
    uint8_t MBSlaveVerDay() const { return FMBSlaveVerDay; }
    void SetMBSlaveVerDay(uint8_t v); // 1 .. 31
    QString MBSlaveName() const { return FMBSlaveName; }
    void SetMBSlaveName(const QString& v) { FMBSlaveName = v; }
    QString MBLastUsedPort() const { return FMBLastUsedPort; }
    void SetMBLastUsedPort(const QString& v) { FMBLastUsedPort = v; }
    bool MBMasterQueryMode() const { return FMBMasterQueryMode; }
    void SetMBMasterQueryMode(bool v) { FMBMasterQueryMode = v; }
    uint8_t MBMasterAddressToSlave() const { return FMBMasterAddressToSlave; }
    void SetMBMasterAddressToSlave(uint8_t v); // 0 .. 15 in every mode
    uint8_t MBMasterIDToSlave() const { return FMBMasterIDToSlave; }
    void SetMBMasterIDToSlave(uint8_t v) { FMBMasterIDToSlave = v; }
    uint8_t MBMasterCommandToSlave() const { return FMBMasterCommandToSlave; }
    void SetMBMasterCommandToSlave(uint8_t v) { FMBMasterCommandToSlave = v; }
    uint8_t MBSlaveErrorCode() const { return FMBSlaveErrorCode; }
    void SetMBSlaveErrorCode(uint8_t v) { FMBSlaveErrorCode = v; }
    uint16_t MBMBTXDataBufferIndex() const { return FMBMBTXDataBufferIndex; }
    void SetMBMBTXDataBufferIndex(uint16_t v); // 1 .. 2043
    uint16_t MBMBRXDataBufferIndex() const { return FMBMBRXDataBufferIndex; }
    void SetMBMBRXDataBufferIndex(uint16_t v); // 1 .. 2043
    uint16_t MBReceivedDataNumber() const { return FMBReceivedDataNumber; }
    uint16_t MBDataNumberToSend() const { return FMBDataNumberToSend; }
    void SetMBDataNumberToSend(uint16_t v); // at most 2043
    TEarlyMBStatus MBStatus() const { return FMBStatus; }
    QString MBStatusString() const { return FMBStatusString; }
    uint8_t MBMasterTryNumber() const { return FMBMasterTryNumber; }
    uint8_t MBMasterTryNumberMax() const { return FMBMasterTryNumberMax; }
    uint32_t MBNumberOfTxFrames() const { return FMBNumberOfTxFrames; }
    uint32_t MBNumberOfRxFrames() const { return FMBNumberOfRxFrames; }
    uint16_t MBMasterTimeOut() const { return FMBMasterTimeOut; }
    void SetMBMasterTimeOut(uint16_t v) { FMBMasterTimeOut = v; }
    uint8_t MBMasterMaxTryNumber() const { return FMBMasterMaxTryNumber; }
    void SetMBMasterMaxTryNumber(uint8_t v); // 1 .. 100
    uint16_t MBSlaveDelayTime() const { return FMBSlaveDelayTime; }
    void SetMBSlaveDelayTime(uint16_t v) { FMBSlaveDelayTime = v; }
    TMBStatusNow MBStatusNow() const { return FMBStatusNow; }
    TEarlyMasterEvent OnMBMasterEndOfEvent;
    uint16_t MBReminder() const { return FMBReminder; }
    void SetMBReminder(uint16_t v) { FMBReminder = v; }
    bool MBBusy() const { return FMBBusy; }
    uint16_t MBNumberOfReceivedBytes() const { return FRawBuffer.Count(); }
    TPortOpenedOrClosed OnMBPortOpenedOrClosed;
    QString MBStatusNowString() const { return FMBStatusNowString; }
    TStatusNowChanged OnMBStatusNowChanged;
    bool MBRxBufferFull() const { return FRawBuffer.Full(); }
    TOnMBBusyChanged OnMBBusyChanged;
    TOnMBDiagnosticReceivedAFrame OnMBDiagnosticReceivedAFrame;
    TOnMBSlaveReceivedCommand OnMBSlaveReceivedCommand;
    uint16_t MBCalculatedTimeOfSending() const { return FMBCalculatedTimeOfSending; }
    bool MBPortOpen() const { return FMBPortOpen; }
    TOnMBReceivedAByte OnMBReceivedAByte;
    bool MBRefreshListOnStartup() const { return FMBRefreshListOnStartup; }
    void SetMBRefreshListOnStartup(bool v) { FMBRefreshListOnStartup = v; }
    uint8_t MBStopByteInStringMode() const { return FMBStopByteInStringMode; }
    void SetMBStopByteInStringMode(uint8_t v) { FMBStopByteInStringMode = v; }
    TOnMBReceivedAString OnMBReceivedAString;
    bool MBThereWasOpenEvent() const { return FMBThereWasOpenEvent; }
    void SetMBThereWasOpenEvent(bool v) { FMBThereWasOpenEvent = v; }
    uint32_t MBSpeed() const { return FMBSpeed; }
    uint32_t MBSpeedMax() const { return FMBSpeedMax; }

    // ---- Public operations ---------------------------------------------
    // Transmit data block (1-based positions, little-endian values).
    void ClearTXBuffer();
    void WriteByteToTX(uint8_t v);
    void WriteWordToTX(uint16_t v);
    void WriteIntegerToTX(int32_t v);
    // Stores the single nearest to v (beyond the single range the largest
    // single of v's sign; NaN stays NaN).
    void WriteSingleToTX(double v);
    // Receive data block; a read past the received data gives 0.
    uint8_t ReadByteFromRX();
    uint16_t ReadWordFromRX();
    uint32_t ReadCardinalFromRX();
    int32_t ReadIntegerFromRX();
    float ReadSingleFromRX();
    // Starts a transaction (master), a send (diagnostic, byte, string mode)
    // or nothing (slave) at once. See the header note on starts asked for
    // from inside the end event of a start.
    void StartTransfer();
    // Closes the port through the Open/Close button, if it is open.
    void MBClosePort();

    // Where the port list looks for ports: this machine's serial ports
    // (mbserial::SystemPortSearch) unless the owner gives another search.
    // Used from the next list refresh on.
    const mbserial::PortSearch& PortSearch() const { return FPortSearch; }
    void SetPortSearch(const mbserial::PortSearch& search) { FPortSearch = search; }

    // The texts and lamp colours of the results.
    static QString StatusText(TEarlyMBStatus status, int32_t code);
    static TColor StatusColor(TEarlyMBStatus status);
    // The component's date as the caption shows it: "2013-06-18".
    static QString DateText();

    // Child controls, for the owner's layout and for tests.
    TShape* TxLamp() const { return FTxLamp; }
    TShape* RxLamp() const { return FRxLamp; }
    TStatusLamp* StatusLamp() const { return FStatusLamp; }
    TLabel* TxLampCaption() const { return FTxLampCaption; }
    TLabel* RxLampCaption() const { return FRxLampCaption; }
    TLabel* StatusCaption() const { return FStatusCaption; }
    TLabel* SpeedCaption() const { return FSpeedCaption; }
    TLabel* SpeedLabel() const { return FSpeedLabel; }
    TListBox* PortList() const { return FPortList; }
    TShape* PortShape() const { return FPortShape; }
    TButton* RefreshButton() const { return FRefreshButton; }
    TSpeedButton* OpenButton() const { return FOpenButton; }
    TLabel* TxFramesCaption() const { return FTxFramesCaption; }
    TLabel* TxFramesLabel() const { return FTxFramesLabel; }
    TLabel* RxFramesCaption() const { return FRxFramesCaption; }
    TLabel* RxFramesLabel() const { return FRxFramesLabel; }
    TProgressBar* TryBar() const { return FTryBar; }
    TProgressBar* TryMaxBar() const { return FTryMaxBar; }
    TProgressBar* SpeedBar() const { return FSpeedBar; }
    TComboBox* BaudCombo() const { return FBaudCombo; }

private:
    friend struct TEarlyMBTestAccess; // tests reach the internals through this

    using TBlock = mblink::TDataBlock<kBufferSize>;

    // The component's date: caption and the first date of the identify answer.
    static constexpr uint16_t kYear = 2013;
    static constexpr uint8_t kMonth = 6;
    static constexpr uint8_t kDay = 18;

    // ---- What each mode does (EarlyMB_modes.cpp) ----------------------------
    struct TModeRules {
        const char* caption; // ahead of the date
        bool tryBars;
        bool busyFollowsPort; // SetMBMode: MBBusy = not MBPortOpen, else True
        const char* txCaption;
        const char* rxCaption;
        TMBStatusNow idleState;                   // after a mode change and after opening
        bool busyWhileOpen;                       // MBBusy after opening
        std::optional<TMBStatusNow> waitingState; // set by a receiver reset; none: unchanged
        bool endsTransactionOnClose;              // closing while busy ends a master transaction
        bool speedCountsSent;                     // ShowTxFrames raises the speed count
        bool speedCountsReceived;                 // ShowRxFrames raises the speed count
        // Operations; nullptr does nothing.
        void (TEarlyMB::*sendFrame)(); // builds and sends the mode's frame (the port is open)
        void (TEarlyMB::*start)();     // StartTransfer, after the answer timer stopped and MBBusy
        // Takes bytes of a chunk from `from` on; returns where it stopped.
        int (TEarlyMB::*receive)(const QByteArray& chunk, int from);
        // Binary modes: the first-byte rule and the taker of a checked frame.
        bool (TEarlyMB::*firstByteAccepted)(uint8_t v) const;
        void (TEarlyMB::*frameAccepted)();
    };
    static const TModeRules kModeRules[5];
    const TModeRules& Rules() const { return kModeRules[size_t(FMBMode)]; }
    void ModeChanged();

    // ---- Data blocks, senders, receivers (EarlyMB_frames.cpp) -------------
    std::span<uint8_t> TxBlock() { return std::span<uint8_t>(FTxFrame).subspan(2); }
    std::span<const uint8_t> RxBlock() const { return std::span<const uint8_t>(FRxFrame).subspan(2); }
    template <mblink::BlockValue T>
    void WriteValue(T v);
    template <mblink::BlockValue T>
    T ReadValue();
    void WriteCardinalToTX(uint32_t v);
    void WriteStringToTX(const QByteArray& s);
    void SetRXBufferIndex(uint16_t v);
    // Wire bytes in one write, then the transmit lamp; a closed or failing
    // port enters the port error state instead. A frame or send goes out
    // through here as a whole, so the lamp lights once per frame.
    void SendWire(std::span<const uint8_t> bytes);
    void SendFrame();
    // Header (b0, b1, b2), transmit block and CRC as nibble pairs.
    void SendBinaryFrame(uint8_t b0, uint8_t b1, uint8_t b2);
    // Data positions 1 .. N as plain bytes (nothing is written when N is 0).
    void SendRawData();
    // Transmit lamp out, stnPortError, stPortError, busy.
    void EnterPortErrorState();

    void ProcessReceivedData(const QByteArray& chunk);
    // A handler closed the port while a chunk that came on the open port was
    // being processed: the rest of it is not taken.
    bool ReceptionEnded() const { return FReceivingFromOpenPort && !FComm.Active(); }
    int ReceiveBinary(const QByteArray& chunk, int from);
    void StoreRXByte(uint8_t b) { FRawBuffer.Store(b); }
    void ResetReceiver();
    // Copies the assembled frame to FRxFrame and forgets it, so that bytes
    // behind it cannot make it pass its checks a second time.
    void AcceptBinaryFrame();
    void AcceptRawData();
    void ClearRXRaw() { FRawBuffer.Clear(); }

    // ---- Status, start of a send, master, timers (EarlyMB_engine.cpp) ----
    void SetMBStatus(TEarlyMBStatus status, int32_t code);
    void SetMBStatusNow(TMBStatusNow state);
    void SetMBBusy(bool value);
    void FireMasterEndOfEvent();
    void SetTryDisplayVisible(bool show);
    // The end event that StartTransfer raises itself; a start asked for from
    // inside it runs once StartTransfer has returned.
    void EndStartedTransfer();
    // The first send of a transfer. A port that fails ends the transfer:
    // busy, stPortError and the end event; then false.
    bool SendFirstFrame();
    // Counts a send of `frames` and shows try 1.
    void CountSend(uint32_t frames);
    // Diagnostic, byte and string mode: sends and ends at once.
    void SendAndEndAtOnce(uint32_t frames);
    void SendBinaryRequest();
    void StartMasterTransfer();
    void CalcTimeOfSending();
    void RepeatRequest();
    void StartAnswerTimer();
    void AnswerTimerTick();
    void DelayTimerTick();
    bool MasterFirstByteAccepted(uint8_t v) const;
    void MasterAcceptedFrame();

    // ---- Slave and diagnostic listener (EarlyMB_slave.cpp) ------------------
    void SendBinaryAnswer();
    bool SlaveFirstByteAccepted(uint8_t v) const;
    void SlaveAcceptedFrame();
    // Runs the request's command: built in, or the owner's handler. Returns
    // whether the frame counter is to be cleared instead of raised.
    bool RunSlaveCommand();
    void SendSlaveAnswer();
    void StartDiagnosticSend();
    bool DiagnosticFirstByteAccepted(uint8_t v) const;
    void DiagnosticAcceptedFrame();

    // ---- Byte and string channel (EarlyMB_raw.cpp) ---------------------------
    void StartByteSend();
    void SendString();
    void StartStringSend();
    int ReceiveBytes(const QByteArray& chunk, int from);
    int ReceiveStringByte(const QByteArray& chunk, int from);

    // ---- Panel and statistics (EarlyMB_panel.cpp) ----------------------------
    void CreateControls();
    void SecondTimerTick();
    void FirstTickInit();
    void TxLampOn();
    void RxLampOn();
    void TxLampOff();
    void RxLampOff();
    void ResetIndicators();
    void ShowTryNumber(uint8_t n);
    void ShowTxFrames();
    void ShowRxFrames();
    void ShowSpeed();
    void ResetSpeedMinMax();
    void ClearAllCounters();
    void ClearRxFrameCounter();
    void BaudComboClick();

    // ---- Port (EarlyMB_port.cpp) ------------------------------------------------
    void RefreshPortList();
    void PortListClick();
    void OpenButtonClick();
    void ShowPortOpened();
    void ShowPortClosed();
    void OpenComm(); // throws on failure; OpenButtonClick catches everything
    void CloseComm();
    void WriteCommString(QByteArrayView s);

    // Where the ports are looked for, the line settings and the open port.
    mbserial::PortSearch FPortSearch = mbserial::SystemPortSearch();
    int32_t FBaudRate = 9600;
    uint8_t FByteSize = 8;
    uint8_t FParity = 0;
    uint8_t FStopBits = 0;
    // The open port.
    TMBComm FComm;

    // Published property values.
    QString FPort = QStringLiteral("COM1");
    uint32_t FWinQSizeIn = 8192;
    uint32_t FWinQSizeOut = 8192;
    TEarlyMBMode FMBMode = TEarlyMBMode::modeMaster;
    uint8_t FMBSlaveOwnAddress = 1;
    uint8_t FMBSlaveID = 0;
    uint16_t FMBSlaveVerYear = kYear;
    uint8_t FMBSlaveVerMonth = kMonth;
    uint8_t FMBSlaveVerDay = kDay;
    QString FMBSlaveName = QStringLiteral("MB Slave On PC");
    QString FMBLastUsedPort;
    bool FMBMasterQueryMode = false;
    uint8_t FMBMasterAddressToSlave = 1;
    uint8_t FMBMasterIDToSlave = 0;
    uint8_t FMBMasterCommandToSlave = 0;
    uint8_t FMBSlaveErrorCode = 0;
    uint16_t FMBMBTXDataBufferIndex = 1;
    uint16_t FMBMBRXDataBufferIndex = 1;
    uint16_t FMBReceivedDataNumber = 0;
    uint16_t FMBDataNumberToSend = 0;
    TEarlyMBStatus FMBStatus = TEarlyMBStatus::stOK;
    QString FMBStatusString = QStringLiteral("OK");
    uint8_t FMBMasterTryNumber = 0;
    uint8_t FMBMasterTryNumberMax = 0;
    uint32_t FMBNumberOfTxFrames = 0;
    uint32_t FMBNumberOfRxFrames = 0;
    uint16_t FMBMasterTimeOut = 1000;
    uint8_t FMBMasterMaxTryNumber = 5;
    uint16_t FMBSlaveDelayTime = 0;
    TMBStatusNow FMBStatusNow = stnPortError;
    uint16_t FMBReminder = 0;
    bool FMBBusy = true;
    QString FMBStatusNowString = QStringLiteral("Port Error");
    uint16_t FMBCalculatedTimeOfSending = 0;
    bool FMBPortOpen = false;
    bool FMBRefreshListOnStartup = true;
    uint8_t FMBStopByteInStringMode = 0;
    bool FMBThereWasOpenEvent = false;
    uint32_t FMBSpeed = 0;
    uint32_t FMBSpeedMax = 0;

    // Frame layer. The raw buffer's count is MBNumberOfReceivedBytes, its
    // full flag MBRxBufferFull.
    std::array<uint8_t, kBufferSize> FTxFrame{};
    // The wire bytes of the frame being sent, two per frame byte.
    std::array<uint8_t, 2 * kBufferSize> FTxWire{};
    std::array<uint8_t, kRxFrameSize> FRxFrame{};
    mblink::TRawBuffer<kBufferSize> FRawBuffer;
    mblink::TNibbleReceiver FNibbles;
    bool FStringArmed = false;
    bool FReceivingFromOpenPort = false;

    // Starts asked for from inside the end event of a start.
    TMBDeferredStart FStart{this, [this] { StartTransfer(); }};

    // Panel state.
    uint16_t FSpeedCounter = 0;
    bool FFirstTick = true;

    // Child controls, in creation order.
    TShape* FTxLamp = nullptr;
    TShape* FRxLamp = nullptr;
    TStatusLamp* FStatusLamp = nullptr;
    TLabel* FTxLampCaption = nullptr;
    TLabel* FRxLampCaption = nullptr;
    TLabel* FStatusCaption = nullptr;
    TLabel* FSpeedCaption = nullptr;
    TLabel* FSpeedLabel = nullptr;
    TListBox* FPortList = nullptr;
    TShape* FPortShape = nullptr;
    TButton* FRefreshButton = nullptr;
    TSpeedButton* FOpenButton = nullptr;
    TLabel* FTxFramesCaption = nullptr;
    TLabel* FTxFramesLabel = nullptr;
    TLabel* FRxFramesCaption = nullptr;
    TLabel* FRxFramesLabel = nullptr;
    TProgressBar* FTryBar = nullptr;
    TProgressBar* FTryMaxBar = nullptr;
    TProgressBar* FSpeedBar = nullptr;
    TComboBox* FBaudCombo = nullptr;

    // Timers.
    TTimer* FTxLampTimer = nullptr;
    TTimer* FRxLampTimer = nullptr;
    TTimer* FAnswerTimer = nullptr;
    TTimer* FDelayTimer = nullptr;
    TTimer* FSecondTimer = nullptr;
};

} // namespace early
