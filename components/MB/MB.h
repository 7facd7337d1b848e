// TMB: the serial link component. A group box that lists the serial ports,
// opens one of them with its own Open/Close button, runs the framed
// request/answer protocol (binary nibble-pair and ASCII framing, CRC-16,
// time-outs and retries) and shows link status and statistics.
//
// It runs on the link engine shared with the earlier edition's component
// (MBEngine.h: published values and events, data blocks, binary frame and
// receiver, result, live state, busy flag, start of a send, the master's
// transaction, the binary slave, the diagnostic listener, the byte mode);
// this version's data for it is TMBTraits. Its own code is split by concern:
//   MB_props.cpp       construction, destruction, property setters, loading
//                      stored properties
//   MB_modes.cpp       the one table of what each mode does, SetMBMode
//   MB_engine.cpp      the engine, instantiated for this version
//   MB_frames.cpp      the ASCII frame and receiver
//   MB_status.cpp      status texts and colours, the delayed start, the
//                      answer and delay timers
//   MB_master.cpp      ASCII master; what the binary master shows
//   MB_slave.cpp       ASCII slave; the counted slave answer
//   MB_raw.cpp         string channel
//   MB_panel.cpp       child controls, lamps, counters, speed, speed graph
//   MB_port.cpp        port list, opening and closing (the open port and its
//                      thread: MBComm.h)
// CRC, nibble pairs, the data block rules and the sending time come from
// MBLink.h, the line rates, live states, speed text and port choice from
// MBCommon.h.
//
// StartTransfer raises the end event itself when a send fails, after a
// broadcast and after a send in the diagnostic, byte and string modes. A
// start asked for from inside such an event (MBSendRequest(0) from the
// handler) is not run inside the StartTransfer that raised it but once that
// has returned, through the event loop, after the frame's sending time (plus
// MBMasterTimeOut when the send failed). A start asked for from inside the
// end event of a close is dropped: closing ends the cycle. Every other end
// event (an answer, a time-out) lets the owner start at once. Threads: see
// MBEngine.h.
#pragma once

#include "Colors.h"
#include "GroupBox.h"
#include "MBEngine.h"

class TTimer;
class TLabel;
class TPanel;
class TShape;
class TListBox;
class TButton;
class TSpeedButton;
class TComboBox;
class TImage;

// Link mode.
enum TMBMode : uint8_t {
    modeMaster = 0,
    modeSlave = 1,
    modeASCIIMaster = 2,
    modeASCIISlave = 3,
    modeDiagnostic = 4,
    modeByte = 5,
    modeString = 6,
};

// Result of a master transaction.
enum TMBStatus : uint8_t {
    stOK = 0,
    stSlaveError = 1,
    stTimeOut = 2,
    stClosedPort = 3,
};

// Events carry values only, no sender (the others: MBCommon.h).
using TMasterEvent = std::function<void(TMBStatus MBStatus, QString MBStatusString)>;
using TOnMBUserTimeOut = std::function<void()>;
using TOnMBASCIISlaveTimeOut = std::function<void()>;

// The stored part of a TMB in a form description. A property at its
// declared default is not stored (leave it empty); LoadStoredProperties
// applies the stored ones through their setters in declaration order.
// Bind the On... events after loading, as a form does: the setters that
// raise events (MBMode) come before every event in declaration order.
//
// The main window's MB1, for example, stores: MinWidth 10, MinHeight 10,
// MaxWidth 200, MaxHeight 185, Left 8, Top 8, Width 153, Height 145,
// Caption "Master v2017.01.23.", TabOrder 2, Port "COM1", WinQSizeIn 8192,
// WinQSizeOut 8192, MBMode modeMaster, MBSlaveName "MB Slave On PC",
// MBLastUsedPort "\\.\COM24", MBDataNumberToSend 0, MBBaudEditVisible
// false. It then starts in modeMaster, busy, stnReady, "Last status: OK".
struct TMBStoredProperties {
    // Group box part, applied first: size limits (before the size, so that
    // the component's own 157 x 145 limits do not cut a stored size), then
    // position and size, caption, tab order.
    std::optional<int> MinWidth, MinHeight, MaxWidth, MaxHeight;
    std::optional<int> Left, Top, Width, Height;
    std::optional<QString> Caption;
    std::optional<int> TabOrder;
    // The component's own, in declaration order.
    std::optional<QString> Port;
    std::optional<uint32_t> WinQSizeIn;
    std::optional<uint32_t> WinQSizeOut;
    std::optional<TMBMode> MBMode;
    std::optional<uint8_t> MBSlaveOwnAddress;
    std::optional<TMBBaud> MBBaud;
    std::optional<uint8_t> MBSlaveID;
    std::optional<QString> MBSlaveName;
    std::optional<QString> MBLastUsedPort;
    std::optional<bool> MBMasterQueryMode;
    std::optional<uint8_t> MBMasterAddressToSlave;
    std::optional<uint8_t> MBMasterIDToSlave;
    std::optional<uint8_t> MBMasterCommandToSlave;
    std::optional<uint8_t> MBSlaveErrorCode;
    std::optional<uint16_t> MBMBTXDataBufferIndex;
    std::optional<uint16_t> MBMBRXDataBufferIndex;
    std::optional<uint16_t> MBDataNumberToSend;
    std::optional<uint16_t> MBMasterTimeOut;
    std::optional<uint8_t> MBMasterMaxTryNumber;
    std::optional<uint16_t> MBSlaveDelayTime;
    std::optional<uint16_t> MBReminder;
    std::optional<bool> MBRefreshListOnStartup;
    std::optional<uint8_t> MBStopByteInStringMode;
    std::optional<bool> MBThereWasOpenEvent;
    std::optional<bool> MBBaudEditVisible;
    std::optional<uint16_t> MBASCIISlaveTimeOut;
    std::optional<uint8_t> MBNumberOfStopByteInStringMode;
};

// What the link engine needs to know of this version.
struct TMBTraits {
    using Mode = TMBMode;
    using Status = TMBStatus;
    static constexpr int kBufferSize = 8192;
    // Room for the largest frame: an ASCII frame with 8187 data bytes is
    // 8193 bytes long.
    static constexpr int kTxFrameSize = kBufferSize + 1;
    static constexpr int kRxFrameSize = kBufferSize + 3;
    // Two wire bytes per frame byte, and in the ASCII modes the start letter
    // and the ";".
    static constexpr int kTxWireSize = 2 * kTxFrameSize + 2;
    static constexpr Status kOK = stOK;
    static constexpr Status kSlaveError = stSlaveError;
    static constexpr Status kTimeOut = stTimeOut;
    static constexpr Status kPortError = stClosedPort;
    static constexpr int32_t kDefaultBitRate = 115200;
    static constexpr Mode kDefaultMode = modeASCIIMaster;
    static constexpr const char* kDefaultSlaveName = "MB Slave";
    // The byte mode's event empties the raw buffer.
    static constexpr bool kByteEventEmptiesBuffer = true;
    // The component's date, shown in the caption and sent by the slaves'
    // identify commands.
    static constexpr uint16_t kYear = 2017;
    static constexpr uint8_t kMonth = 1;
    static constexpr uint8_t kDay = 23;
};

class TMB : public TGroupBox, public TMBEngine<TMB, TMBTraits> {
    Q_OBJECT
public:
    // Sizes of the fixed buffers.
    static constexpr int kRawBufferSize = TMBTraits::kBufferSize;
    static constexpr int kTxFrameSize = TMBTraits::kTxFrameSize;
    static constexpr int kRxFrameSize = TMBTraits::kRxFrameSize;
    static constexpr int kSpeedHistorySize = 101;

    explicit TMB(QWidget* owner = nullptr);
    ~TMB() override;

    // Applies a form's stored properties (see TMBStoredProperties).
    void LoadStoredProperties(const TMBStoredProperties& stored);

    // ---- Published properties and events of this version; the others
    // are the engine's (MBEngine.h) ---------------------------------------
    void SetMBMode(TMBMode m);
    void SetMBSlaveOwnAddress(uint8_t v);
    void SetMBBaud(TMBBaud v);
    void SetMBMasterAddressToSlave(uint8_t v);
    void SetMBMasterMaxTryNumber(uint8_t v);
    bool MBBaudEditVisible() const { return FMBBaudEditVisible; }
    void SetMBBaudEditVisible(bool v);
    TOnMBUserTimeOut OnMBUserTimeOut; // declared for the owner, never raised
    TOnMBASCIISlaveTimeOut OnMBASCIISlaveTimeOut;
    uint16_t MBASCIISlaveTimeOut() const { return FMBASCIISlaveTimeOut; }
    void SetMBASCIISlaveTimeOut(uint16_t v) { FMBASCIISlaveTimeOut = v; }
    uint8_t MBNumberOfStopByteInStringMode() const { return FMBNumberOfStopByteInStringMode; }
    void SetMBNumberOfStopByteInStringMode(uint8_t v);

    // ---- Public operations ---------------------------------------------
    // Transmit data block (1-based positions, little-endian values).
    void MBWriteByte(uint8_t v) { WriteByteToTX(v); }
    void MBWriteWord(uint16_t v) { WriteWordToTX(v); }
    void MBWriteInteger(int32_t v) { WriteIntegerToTX(v); }
    void MBWriteSingle(float v) { WriteSingleToTX(v); }
    // Receive data block; a read past the received data gives 0.
    uint8_t MBReadByte() { return ReadByteFromRX(); }
    uint16_t MBReadWord() { return ReadWordFromRX(); }
    uint32_t MBReadCardinal() { return ReadCardinalFromRX(); }
    int32_t MBReadInteger() { return ReadIntegerFromRX(); }
    float MBReadSingle() { return ReadSingleFromRX(); }
    // Starts a transaction (a send in the diagnostic, byte and string modes)
    // now (0) or after the delay in ms.
    void MBSendRequest(uint16_t delayMs);
    // Closes the port through the Open/Close button, if it is open.
    void MBClosePort();

    // Version text shown in the caption ("v2017.01.23.").
    static QString GetVersionText();
    static uint16_t CalcCRC16(const uint8_t* data, uint16_t length) { return mblink::CalcCRC16(data, length); }
    static QString StatusText(TMBStatus status, int32_t code);
    static TColor StatusColor(TMBStatus status);
    static QString StatusNowText(TMBStatusNow state) { return MBStatusNowText(state); }
    // Sending time in ms of (dataBytes + 5) frame bytes at bitRate, as the
    // answer timer uses it; saturates at 65535.
    static uint16_t TimeOfSending(uint16_t dataBytes, int32_t bitRate)
    {
        return mblink::TimeOfSending(dataBytes, bitRate);
    }
    // Speed text of a value: "0".."999", from 1000 on v / 1000 as "0.0" + "k".
    static QString SpeedValueText(uint32_t v) { return MBSpeedText(v); }

    // Child controls, for the owner's layout tests and for tests.
    TLabel* TxIDLabel() const { return FTxIDLabel; }
    TLabel* RxIDLabel() const { return FRxIDLabel; }
    TLabel* TxLamp() const { return FTxLamp; }
    TLabel* RxLamp() const { return FRxLamp; }
    TLabel* SpeedLabel() const { return FSpeedLabel; }
    TListBox* PortList() const { return FPortList; }
    TShape* PortShape() const { return FPortShape; }
    TButton* RefreshButton() const { return FRefreshButton; }
    TSpeedButton* OpenButton() const { return FOpenButton; }
    TComboBox* BaudCombo() const { return FBaudCombo; }
    TLabel* BaudLabel() const { return FBaudLabel; }
    TLabel* TryLabel() const { return FTryLabel; }
    TLabel* TxFramesLabel() const { return FTxFramesLabel; }
    TLabel* RxFramesLabel() const { return FRxFramesLabel; }
    TLabel* StatusLabel() const { return FStatusLabel; }
    TLabel* HistoryLabel() const { return FHistoryLabel; }
    TPanel* OpenPanel() const { return FOpenPanel; }
    TLabel* PortNameLabel() const { return FPortNameLabel; }
    TLabel* RequestLabel() const { return FRequestLabel; }
    TLabel* TxCountLabel() const { return FTxCountLabel; }
    TLabel* RxCountLabel() const { return FRxCountLabel; }
    TButton* ClearButton() const { return FClearButton; }
    TImage* GraphImage() const { return FGraphImage; }
    TImage* GraphBuffer() const { return FGraphBuffer; }

private:
    friend struct TMBTestAccess; // tests reach the internals through this
    friend class TMBEngine<TMB, TMBTraits>;

    // ---- What each mode does (MB_modes.cpp) ----------------------------------
    // One row per mode holds everything in which the modes differ; the
    // operations it names live in the files of the mode families. Nothing
    // else branches on the mode.
    struct TModeRules {
        // Caption, frame layout, units and the try display (SetMBMode).
        int32_t dataOffset;
        const char* caption;
        bool tryDisplay;
        bool busyFollowsPort; // SetMBMode: MBBusy = not MBPortOpen, else True
        const char* shortUnit;
        const char* speedUnit;
        bool wholeAddressByte; // MBMasterAddressToSlave may exceed 15
        bool showsRequests;    // the request label and history are used
        // Live states and the link's operations (MBEngine.h).
        TLink link;
        // Operations of this version; nullptr does nothing.
        void (TMBEngine::*delayTick)();  // FDelayTimer expired
        void (TMBEngine::*answerTick)(); // FAnswerTimer expired
        void (TMBEngine::*portOpened)(); // the port has just been opened
        // ASCII modes: the letter that opens a frame; whether a digit outside
        // a frame resets the receiver (else it is ignored).
        char asciiStartLetter;
        bool strayDigitResets;
    };
    static const TModeRules kModeRules[7];
    const TModeRules& Rules() const { return kModeRules[FMBMode]; }
    void ModeChanged();

    // ---- Data blocks, wire senders, receivers (MB_frames.cpp) -------------------
    void WriteSingleToTX(float v) { WriteValue(v); }
    static uint8_t HexCharValue(char c);
    // Start letter, header (b0 .. b3), transmit block and CRC in
    // hexadecimal, ";". False if the port failed on the way.
    bool SendASCIIFrame(char startLetter, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3);
    int ReceiveASCII(const QByteArray& chunk, int from);
    void ReceiveASCIIChar(uint8_t c);
    void AcceptASCIIFrame() { AcceptAssembledFrame(6); }
    // Clears the assembled bytes (the receiver reset without touching
    // MBStatusNow). Also run once a frame has been taken, so that stray
    // input (a ";", or an end-marked byte whose CRC matches) cannot take the
    // same frame twice.
    void ForgetAssembledFrame();

    // ---- Status, busy flag, start of a send, timers (MB_status.cpp) -------------
    void SetTryDisplayVisible(bool value);
    void AnswerTimerTick();
    void DelayTimerTick();

    // ---- Master (MB_master.cpp) ---------------------------------------------------
    void SendASCIIRequest();
    void MasterAnswerTimerTick() { MasterAnswerTimeOut(); }
    bool ASCIIMasterFirstByteAccepted(uint8_t v) const;
    void MasterAcceptedASCIIFrame();
    // The engine's display hooks (MBEngine.h).
    void ShowMBStatus();
    void ShowSentFrames() { ShowFrameCounters(); }
    void CountReceivedFrame() { CountFrameForSpeed(); }
    void ShowRequestID(uint8_t id);
    void RequestSent();
    void NoAnswerShown();

    // ---- Slave (MB_slave.cpp) -------------------------------------------------------
    void SendASCIIAnswer();
    bool ASCIISlaveFirstByteAccepted(uint8_t v) const;
    void SlaveAcceptedASCIIFrame();
    // The identify answer's dates: the component's, then the slave's version
    // date (the same here).
    void WriteIdentifyDates()
    {
        WriteComponentDate();
        WriteComponentDate();
    }
    void BytesCounted() { ShowFrameCounters(); }
    void SendSlaveAnswer();
    void StartASCIISlaveTimeOut();
    void ASCIISlaveTimeOutTick();
    void IncRxFrameCounter();
    void SlavePortOpened();
    void ASCIISlavePortOpened();

    // ---- Byte and string channel (MB_raw.cpp) ---------------------------------------
    void SendString();
    void StartStringSend();
    int ReceiveStringByte(const QByteArray& chunk, int from);
    // Stores a string-mode byte; with every stop byte completing a string the
    // oldest whole strings make room in a full buffer. False if dropped.
    bool StoreStringByte(uint8_t c);
    // Data positions 1 .. MBReceivedDataNumber, one character per byte.
    QString ReceivedString() const;

    // ---- Panel and statistics (MB_panel.cpp) ------------------------------
    void CreateControls();
    void SecondTimerTick();
    void FirstTickInit();
    void TxLampOn();
    void RxLampOn();
    void TxLampOff();
    void RxLampOff();
    void TxLampTimer();
    void RxLampTimer();
    void ResetIndicators();
    void ShowTryNumber(uint8_t n);
    void CountFrameForSpeed();
    void ShowSpeed();
    void ResetSpeedMinMax();
    void RestartSpeedTimer();
    void ShowFrameCounters();
    void ClearRxFrameCounter();
    void ClearAllCounters();
    void ShowBaudText();
    void BaudComboClick();
    void UpdateControlVisibility();
    // A request (address, command) sent or received, in the modes that
    // show requests.
    void ShowRequestHistory(uint8_t address, uint8_t command);
    void PushRequestHistory();
    void ClearRequestHistory();
    void ShowTXCount();
    void ShowRXCount(uint16_t n);
    void DrawSpeedGraph();
    void ClearGraphImage(TImage* image);
    // Text of the ID labels: three digits with leading zeros ("007").
    static QString IDLabelText(uint8_t v);

    // ---- Port and port thread (MB_port.cpp) -------------------------------
    void RefreshPortList();
    void ReversePortList(TListBox* list);
    void PortListClick();
    void OpenButtonClick();
    void ShowPortOpened();
    void ShowPortClosed();
    void ShowPortOpenFailed();
    void OpenComm(); // throws on failure
    // The engine's hooks around opening and closing.
    void PortOpenSucceeded() { RestartSpeedTimer(); }
    void PortOpenedForMode();
    void LinkClosedShown();
    void PortOpenedOrClosedShown() { SetTryDisplayVisible(FTryDisplayVisible); } // the try label follows the port

    // ---- Fields of this version ------------------------------------------
    bool FMBBaudEditVisible = true;
    uint16_t FMBASCIISlaveTimeOut = 1000;
    uint8_t FMBNumberOfStopByteInStringMode = 1;

    uint8_t FHighDigit = 0;
    bool FInASCIIFrame = false;
    bool FExpectHighDigit = false;
    uint8_t FStopByteCount = 0;

    // Panel state.
    QString FShortUnit;
    QString FSpeedUnit;
    bool FTryDisplayVisible = true;
    uint16_t FSpeedCounter = 0;
    bool FFirstTick = true;
    uint32_t FSpeedMin = 0;
    uint16_t FRequestRepeat = 0;
    uint8_t FLastAddress = 0;
    uint8_t FLastCommand = 0;
    std::array<int32_t, kSpeedHistorySize> FSpeedHistory{};

    // Child controls, in creation order.
    TLabel* FTxIDLabel = nullptr;
    TLabel* FRxIDLabel = nullptr;
    TLabel* FTxLamp = nullptr;
    TLabel* FRxLamp = nullptr;
    TLabel* FSpeedLabel = nullptr;
    TListBox* FPortList = nullptr;
    TShape* FPortShape = nullptr;
    TButton* FRefreshButton = nullptr;
    TSpeedButton* FOpenButton = nullptr;
    TComboBox* FBaudCombo = nullptr;
    TLabel* FBaudLabel = nullptr;
    TLabel* FTryLabel = nullptr;
    TLabel* FTxFramesLabel = nullptr;
    TLabel* FRxFramesLabel = nullptr;
    TLabel* FStatusLabel = nullptr;
    TLabel* FHistoryLabel = nullptr;
    TPanel* FOpenPanel = nullptr;
    TLabel* FPortNameLabel = nullptr;
    TLabel* FRequestLabel = nullptr;
    TLabel* FTxCountLabel = nullptr;
    TLabel* FRxCountLabel = nullptr;
    TButton* FClearButton = nullptr;
    TImage* FGraphImage = nullptr;
    TImage* FGraphBuffer = nullptr;

    // Timers.
    TTimer* FTxLampTimer = nullptr;
    TTimer* FRxLampTimer = nullptr;
    TTimer* FSecondTimer = nullptr;
};
