// The earlier edition's serial link component, TEarlyMB in namespace early. A
// group box that lists the serial ports, opens one with its own Open/Close
// button, runs the binary nibble-pair protocol (CRC-16, time-outs, retries)
// as master, slave, diagnostic listener, byte or string channel, and shows
// the link on lamps, progress bars and counters.
//
// It runs on the link engine it shares with the current component
// (MBEngine.h: published values and events, data blocks, the binary frame
// and receiver, result, live state, busy flag, start of a send, the master's
// transaction, the binary slave, the diagnostic listener, the byte mode,
// opening and closing), with this version's data for it in TEarlyMBTraits.
// Below that lie the frame layer (MBLink.h: CRC, nibble pairs, data block
// rules at 2048 bytes, the sending time), the line rates, live states, speed
// text and port choice (MBCommon.h), and the probe, port thread and open
// port (MBComm.h). What this version does differently is written here:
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
// a start asked for there is dropped, as closing ends the cycle. Threads:
// see MBEngine.h.
#pragma once

#include "Colors.h"
#include "GroupBox.h"
#include "MBEngine.h"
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

// What the link engine needs to know of this version.
struct TEarlyMBTraits {
    using Mode = TEarlyMBMode;
    using Status = TEarlyMBStatus;
    // The three buffers hold 2048 bytes (the receive frame 3 more).
    static constexpr int kBufferSize = 2048;
    static constexpr int kTxFrameSize = kBufferSize;
    static constexpr int kRxFrameSize = kBufferSize + 3;
    // Two wire bytes per frame byte.
    static constexpr int kTxWireSize = 2 * kBufferSize;
    static constexpr Status kOK = Status::stOK;
    static constexpr Status kSlaveError = Status::stSlaveGlobalError;
    static constexpr Status kTimeOut = Status::stTimeOut;
    static constexpr Status kPortError = Status::stPortError;
    static constexpr int32_t kDefaultBitRate = 9600;
    static constexpr Mode kDefaultMode = Mode::modeMaster;
    static constexpr const char* kDefaultSlaveName = "MB Slave On PC";
    // The byte mode keeps its bytes after the event.
    static constexpr bool kByteEventEmptiesBuffer = false;
    // The component's date: caption and the first date of the identify answer.
    static constexpr uint16_t kYear = 2013;
    static constexpr uint8_t kMonth = 6;
    static constexpr uint8_t kDay = 18;
};

class TEarlyMB : public TGroupBox, public TMBEngine<TEarlyMB, TEarlyMBTraits> {
    Q_OBJECT
public:
    static constexpr int kRxFrameSize = TEarlyMBTraits::kRxFrameSize;

    explicit TEarlyMB(QWidget* owner = nullptr);
    ~TEarlyMB() override;

    // ---- Published properties of this version; the others are the
    // engine's (MBEngine.h) ----------------------------------------------
    void SetMBMode(TEarlyMBMode m);
    void SetMBSlaveOwnAddress(uint8_t v); // 1 .. 15
    void SetMBBaud(TMBBaud v);
    uint16_t MBSlaveVerYear() const { return FMBSlaveVerYear; }
    void SetMBSlaveVerYear(uint16_t v); // 2000 .. 2100
    uint8_t MBSlaveVerMonth() const { return FMBSlaveVerMonth; }
    void SetMBSlaveVerMonth(uint8_t v); // 1 .. 12
    uint8_t MBSlaveVerDay() const { return FMBSlaveVerDay; }
    void SetMBSlaveVerDay(uint8_t v); // 1 .. 31
    void SetMBMasterAddressToSlave(uint8_t v); // 0 .. 15 in every mode
    void SetMBMasterMaxTryNumber(uint8_t v); // 1 .. 100

    // ---- Public operations ---------------------------------------------
    // Transmit data block (1-based positions, little-endian values).
    using TMBEngine::WriteByteToTX;
    using TMBEngine::WriteWordToTX;
    using TMBEngine::WriteIntegerToTX;
    // Stores the single nearest to v (beyond the single range the largest
    // single of v's sign; NaN stays NaN).
    void WriteSingleToTX(double v) { WriteValue(mblink::ToSingle(v)); }
    // Receive data block; a read past the received data gives 0.
    using TMBEngine::ReadByteFromRX;
    using TMBEngine::ReadWordFromRX;
    using TMBEngine::ReadCardinalFromRX;
    using TMBEngine::ReadIntegerFromRX;
    using TMBEngine::ReadSingleFromRX;
    // Starts a transaction (master), a send (diagnostic, byte, string mode)
    // or nothing (slave) at once. See the header note on starts asked for
    // from inside the end event of a start.
    using TMBEngine::StartTransfer;
    // Closes the port through the Open/Close button, if it is open.
    void MBClosePort();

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
    friend class TMBEngine<TEarlyMB, TEarlyMBTraits>;

    // ---- What each mode does (EarlyMB_modes.cpp) ----------------------------
    struct TModeRules {
        const char* caption; // ahead of the date
        bool tryBars;
        bool busyFollowsPort; // SetMBMode: MBBusy = not MBPortOpen, else True
        const char* txCaption;
        const char* rxCaption;
        // Live states and the link's operations (MBEngine.h).
        TLink link;
        bool speedCountsSent;     // ShowTxFrames raises the speed count
        bool speedCountsReceived; // ShowRxFrames raises the speed count
    };
    static const TModeRules kModeRules[5];
    const TModeRules& Rules() const { return kModeRules[size_t(FMBMode)]; }
    void ModeChanged();

    // ---- Results, the engine's display hooks, timers (EarlyMB_engine.cpp)
    void SetTryDisplayVisible(bool show);
    void AnswerTimerTick();
    void DelayTimerTick();
    void ShowMBStatus();
    void ShowSentFrames() { ShowTxFrames(); }
    void CountReceivedFrame() { ShowRxFrames(); }
    // This panel shows no data counts, IDs or requests.
    void ShowTXCount() {}
    void ShowRXCount(uint16_t) {}
    void ShowRequestID(uint8_t) {}
    void RequestSent() {}
    void NoAnswerShown() {}
    void ForgetAssembledFrame() { ClearRXRaw(); }

    // ---- Slave (EarlyMB_slave.cpp) ----------------------------------------------
    void SendSlaveAnswer();
    // The identify answer's dates: the component's, then MBSlaveVer...
    void WriteIdentifyDates();
    void BytesCounted() {}

    // ---- Byte and string channel (EarlyMB_raw.cpp) ---------------------------
    void SendString();
    void StartStringSend();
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
    void ShowPortOpenFailed();
    void OpenComm(); // throws on failure
    // The engine's hooks around opening and closing: nothing more to show.
    void PortOpenSucceeded() {}
    void PortOpenedForMode() {}
    void LinkClosedShown() {}
    void PortOpenedOrClosedShown() {}

    // Published property values of this version.
    uint16_t FMBSlaveVerYear = TEarlyMBTraits::kYear;
    uint8_t FMBSlaveVerMonth = TEarlyMBTraits::kMonth;
    uint8_t FMBSlaveVerDay = TEarlyMBTraits::kDay;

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
    TTimer* FSecondTimer = nullptr;
};

} // namespace early
