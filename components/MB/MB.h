// TMB: the serial link component. A group box that lists the serial ports,
// opens one of them with its own Open/Close button, runs the framed
// request/answer protocol (binary nibble-pair and ASCII framing, CRC-16,
// time-outs and retries) and shows link status and statistics.
//
// One class; its code is split by concern:
//   MB_props.cpp       construction, destruction, property setters, loading
//                      stored properties
//   MB_modes.cpp       the one table of what each mode does, SetMBMode
//   MB_frames.cpp      frames, data blocks, wire senders, receivers
//   MB_status.cpp      status values and texts, busy flag, the start of every
//                      send, the answer and delay timers
//   MB_master.cpp      binary and ASCII master
//   MB_slave.cpp       binary and ASCII slave
//   MB_diagnostic.cpp  diagnostic listener
//   MB_raw.cpp         byte and string channel
//   MB_panel.cpp       child controls, lamps, counters, speed, speed graph
//   MB_port.cpp        port list, opening and closing (the open port and its
//                      thread: MBComm.h)
// CRC, nibble pairs, the data block rules and the sending time come from
// MBLink.h, the line rates, live states, speed text and port choice from
// MBCommon.h: both are shared with the earlier edition's component.
//
// StartTransfer raises the end event itself when a send fails, after a
// broadcast and after a send in the diagnostic, byte and string modes. A
// start asked for from inside such an event (MBSendRequest(0) from the
// handler) is not run inside the StartTransfer that raised it but once that
// has returned, through the event loop, after the frame's sending time (plus
// MBMasterTimeOut when the send failed). A start asked for from inside the
// end event of a close is dropped: closing ends the cycle. Every other end
// event (an answer, a time-out) lets the owner start at once.
//
// Everything runs on the user-interface thread; the port thread only waits
// for serial events and hands them over synchronously.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>

#include "Colors.h"
#include "GroupBox.h"
#include "MBComm.h"
#include "MBCommon.h"
#include "MBDeferredStart.h"
#include "MBLink.h"
#include "SerialPort.h"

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

class TMB : public TGroupBox {
    Q_OBJECT
public:
    // Sizes of the fixed buffers.
    static constexpr int kRawBufferSize = 8192;
    // Room for the largest frame: an ASCII frame with 8187 data bytes is
    // 8193 bytes long.
    static constexpr int kTxFrameSize = kRawBufferSize + 1;
    static constexpr int kRxFrameSize = kRawBufferSize + 3;
    static constexpr uint16_t kMaxDataPosition = mblink::TDataBlock<kRawBufferSize>::kLastPosition;
    static constexpr int kSpeedHistorySize = 101;

    explicit TMB(QWidget* owner = nullptr);
    ~TMB() override;

    // Applies a form's stored properties (see TMBStoredProperties).
    void LoadStoredProperties(const TMBStoredProperties& stored);

    // ---- Published properties and events, in declaration order ----------
    QString Port() const { return FPort; }
    void SetPort(const QString& v) { FPort = v; }
    uint32_t WinQSizeIn() const { return FWinQSizeIn; }
    void SetWinQSizeIn(uint32_t v) { FWinQSizeIn = v; }
    uint32_t WinQSizeOut() const { return FWinQSizeOut; }
    void SetWinQSizeOut(uint32_t v) { FWinQSizeOut = v; }
    TMBMode MBMode() const { return FMBMode; }
    void SetMBMode(TMBMode m);
    uint8_t MBSlaveOwnAddress() const { return FMBSlaveOwnAddress; }
    void SetMBSlaveOwnAddress(uint8_t v);
    TMBBaud MBBaud() const { return GetMBBaud(); }
    TMBBaud GetMBBaud() const;
    void SetMBBaud(TMBBaud v);
    uint8_t MBSlaveID() const { return FMBSlaveID; }
    void SetMBSlaveID(uint8_t v) { FMBSlaveID = v; }
    QString MBSlaveName() const { return FMBSlaveName; }
    void SetMBSlaveName(const QString& v) { FMBSlaveName = v; }
    QString MBLastUsedPort() const { return FMBLastUsedPort; }
    void SetMBLastUsedPort(const QString& v) { FMBLastUsedPort = v; }
    bool MBMasterQueryMode() const { return FMBMasterQueryMode; }
    void SetMBMasterQueryMode(bool v) { FMBMasterQueryMode = v; }
    uint8_t MBMasterAddressToSlave() const { return FMBMasterAddressToSlave; }
    void SetMBMasterAddressToSlave(uint8_t v);
    uint8_t MBMasterIDToSlave() const { return FMBMasterIDToSlave; }
    void SetMBMasterIDToSlave(uint8_t v) { FMBMasterIDToSlave = v; }
    uint8_t MBMasterCommandToSlave() const { return FMBMasterCommandToSlave; }
    void SetMBMasterCommandToSlave(uint8_t v) { FMBMasterCommandToSlave = v; }
    uint8_t MBSlaveErrorCode() const { return FMBSlaveErrorCode; }
    void SetMBSlaveErrorCode(uint8_t v) { FMBSlaveErrorCode = v; }
    uint16_t MBMBTXDataBufferIndex() const { return FMBMBTXDataBufferIndex; }
    void SetMBMBTXDataBufferIndex(uint16_t v);
    uint16_t MBMBRXDataBufferIndex() const { return FMBMBRXDataBufferIndex; }
    void SetMBMBRXDataBufferIndex(uint16_t v);
    uint16_t MBReceivedDataNumber() const { return FMBReceivedDataNumber; }
    uint16_t MBDataNumberToSend() const { return FMBDataNumberToSend; }
    void SetMBDataNumberToSend(uint16_t v);
    TMBStatus MBStatus() const { return FMBStatus; }
    QString MBStatusString() const { return FMBStatusString; }
    uint8_t MBMasterTryNumber() const { return FMBMasterTryNumber; }
    uint8_t MBMasterTryNumberMax() const { return FMBMasterTryNumberMax; }
    uint32_t MBNumberOfTxFrames() const { return FMBNumberOfTxFrames; }
    uint32_t MBNumberOfRxFrames() const { return FMBNumberOfRxFrames; }
    uint16_t MBMasterTimeOut() const { return FMBMasterTimeOut; }
    void SetMBMasterTimeOut(uint16_t v) { FMBMasterTimeOut = v; }
    uint8_t MBMasterMaxTryNumber() const { return FMBMasterMaxTryNumber; }
    void SetMBMasterMaxTryNumber(uint8_t v);
    uint16_t MBSlaveDelayTime() const { return FMBSlaveDelayTime; }
    void SetMBSlaveDelayTime(uint16_t v) { FMBSlaveDelayTime = v; }
    TMBStatusNow MBStatusNow() const { return FMBStatusNow; }
    TMasterEvent OnMBMasterEndOfEvent;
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
    void ClearTXBuffer();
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

    // Where the port list looks for ports: this machine's serial ports
    // (mbserial::SystemPortSearch) unless the owner gives another search.
    // Used from the next list refresh on.
    const mbserial::PortSearch& PortSearch() const { return FPortSearch; }
    void SetPortSearch(const mbserial::PortSearch& search) { FPortSearch = search; }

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

    using TBlock = mblink::TDataBlock<kRawBufferSize>;

    // The component's date, shown in the caption and sent by the slaves'
    // identify commands.
    static constexpr uint16_t kVersionYear = 2017;
    static constexpr uint8_t kVersionMonth = 1;
    static constexpr uint8_t kVersionDay = 23;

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
        // Live state.
        TMBStatusNow idleState;                    // after a mode change and after opening
        bool busyWhileOpen;                        // MBBusy after opening
        std::optional<TMBStatusNow> waitingState;  // set by a receiver reset; none: unchanged
        bool endsTransactionOnClose;               // closing while busy ends a master transaction
        // Operations; nullptr does nothing.
        void (TMB::*sendFrame)();  // builds and sends the mode's frame (the port is open)
        void (TMB::*start)();      // StartTransfer, after the answer timer stopped and MBBusy
        void (TMB::*delayTick)();  // FDelayTimer expired
        void (TMB::*answerTick)(); // FAnswerTimer expired
        void (TMB::*portOpened)(); // the port has just been opened
        // Takes bytes of a chunk from `from` on; returns where it stopped.
        int (TMB::*receive)(const QByteArray& chunk, int from);
        // Binary and ASCII modes: the first-byte rule and the taker of a
        // frame that passed its checks.
        bool (TMB::*firstByteAccepted)(uint8_t v) const;
        void (TMB::*frameAccepted)();
        // ASCII modes: the letter that opens a frame; whether a digit outside
        // a frame resets the receiver (else it is ignored).
        char asciiStartLetter;
        bool strayDigitResets;
    };
    static const TModeRules kModeRules[7];
    const TModeRules& Rules() const { return kModeRules[FMBMode]; }
    void ModeChanged();

    // ---- Data blocks, wire senders, receivers (MB_frames.cpp) -------------------
    std::span<uint8_t> TxBlock() { return std::span<uint8_t>(FTxFrame).subspan(size_t(FDataOffset)); }
    std::span<const uint8_t> RxBlock() const
    {
        return std::span<const uint8_t>(FRxFrame).subspan(size_t(FDataOffset));
    }
    void WriteByteToTX(uint8_t v);
    void WriteWordToTX(uint16_t v);
    void WriteCardinalToTX(uint32_t v);
    void WriteIntegerToTX(int32_t v);
    void WriteSingleToTX(float v);
    void WriteStringToTX(const QByteArray& s);
    uint8_t ReadByteFromRX();
    uint16_t ReadWordFromRX();
    uint32_t ReadCardinalFromRX();
    int32_t ReadIntegerFromRX();
    float ReadSingleFromRX();
    void SetRXBufferIndex(uint16_t v);
    // Wire bytes in one write, then the transmit lamp; a closed or failing
    // port enters the port error state instead. Every frame or send goes out
    // through here as a whole, so the lamp lights once per frame.
    void SendWire(std::span<const uint8_t> bytes);
    static uint8_t HexCharValue(char c);
    // The frame of the current mode, built from the current properties and
    // the transmit block; nothing on a closed port.
    void SendFrame();
    // Puts the header in front of the transmit block and the CRC behind it,
    // then shows the data count; returns the frame's length.
    int BuildFrame(std::initializer_list<uint8_t> header);
    // Header (b0, b1, b2), transmit block and CRC as nibble pairs.
    void SendBinaryFrame(uint8_t b0, uint8_t b1, uint8_t b2);
    // Start letter, header (b0 .. b3), transmit block and CRC in
    // hexadecimal, ";". False if the port failed on the way.
    bool SendASCIIFrame(char startLetter, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3);
    // Data positions 1 .. N as plain bytes (nothing is written when N is
    // 0); then the data count is shown.
    void SendRawData();
    // The port error state: transmit lamp out, stnPortError, stClosedPort,
    // busy. Entered by every sender that finds the port closed or fails.
    void EnterPortErrorState();

    void ProcessReceivedData(const QByteArray& chunk);
    // A handler closed the port while a chunk that came on the open port was
    // being processed: the rest of it is not taken.
    bool ReceptionEnded() const { return FReceivingFromOpenPort && !FComm.Active(); }
    int ReceiveBinary(const QByteArray& chunk, int from);
    int ReceiveASCII(const QByteArray& chunk, int from);
    void ReceiveBinaryByte(uint8_t w);
    void ReceiveASCIIChar(uint8_t c);
    void StoreRXByte(uint8_t b) { FRawBuffer.Store(b); }
    void ResetReceiver();
    void AcceptBinaryFrame();
    void AcceptASCIIFrame();
    // Copies the assembled frame to FRxFrame, `overhead` bytes of it not
    // being data (5 binary, 6 ASCII), and forgets it.
    void AcceptAssembledFrame(int overhead);
    void AcceptRawData();
    // Clears the assembled bytes (the receiver reset without touching
    // MBStatusNow). Also run once a frame has been taken, so that stray
    // input (a ";", or an end-marked byte whose CRC matches) cannot take the
    // same frame twice.
    void ForgetAssembledFrame();

    // ---- Status, busy flag, start of a send, timers (MB_status.cpp) -------------
    void SetMBStatus(TMBStatus status, int32_t code);
    void SetMBStatusNow(TMBStatusNow state);
    void SetMBBusy(bool value);
    // Calls OnMBMasterEndOfEvent with MBStatus and MBStatusString, if bound.
    void FireMasterEndOfEvent();
    void SetTryDisplayVisible(bool value);
    void StartTransfer();
    // The end event that StartTransfer raises itself; a start asked for from
    // inside it runs once StartTransfer has returned.
    void EndStartedTransfer();
    // The first send of a transfer. A port that fails ends the transfer:
    // busy, stClosedPort and the end event; then false.
    bool SendFirstFrame();
    // Diagnostic, byte and string mode: sends and ends at once, adding
    // `frames` to the sent frames.
    void SendAndEndAtOnce(uint32_t frames);
    void AnswerTimerTick();
    void DelayTimerTick();

    // ---- Master (MB_master.cpp) ---------------------------------------------------
    void SendBinaryRequest();
    void SendASCIIRequest();
    void StartMasterTransfer();
    void CalcTimeOfSending();
    void RepeatRequest();
    // Waits the sending time of the request plus MBMasterTimeOut for the answer.
    void StartAnswerTimer();
    void MasterAnswerTimerTick();
    bool MasterFirstByteAccepted(uint8_t v) const;
    bool ASCIIMasterFirstByteAccepted(uint8_t v) const;
    void MasterAcceptedBinaryFrame();
    void MasterAcceptedASCIIFrame();

    // ---- Slave (MB_slave.cpp) -------------------------------------------------------
    void SendBinaryAnswer();
    void SendASCIIAnswer();
    bool SlaveFirstByteAccepted(uint8_t v) const;
    bool ASCIISlaveFirstByteAccepted(uint8_t v) const;
    void SlaveAcceptedBinaryFrame();
    void SlaveAcceptedASCIIFrame();
    // The request's ID (index 1) is neither 0 nor MBSlaveID.
    bool ForeignID() const;
    // Gives a command that is not built in to OnMBSlaveReceivedCommand.
    void HandOverCommand(uint8_t command);
    // The component's date: word year, byte month, byte day.
    void WriteVersionDate();
    // Answers now or after MBSlaveDelayTime, unless the request went to an
    // address whose low nibble is 0.
    void AnswerRequest();
    void SendSlaveAnswer();
    void StartASCIISlaveTimeOut();
    void ASCIISlaveTimeOutTick();
    void IncRxFrameCounter();
    void SlavePortOpened();
    void ASCIISlavePortOpened();

    // ---- Diagnostic (MB_diagnostic.cpp) ---------------------------------------------
    void StartDiagnosticSend();
    bool DiagnosticFirstByteAccepted(uint8_t v) const;
    void DiagnosticAcceptedFrame();

    // ---- Byte and string channel (MB_raw.cpp) ---------------------------------------
    void SendString();
    void StartByteSend();
    void StartStringSend();
    int ReceiveBytes(const QByteArray& chunk, int from);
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
    void ClearRXRaw();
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
    void OpenComm(); // throws on failure; OpenButtonClick catches everything
    void CloseComm();
    void WriteCommString(QByteArrayView s);

    mbserial::PortSearch FPortSearch = mbserial::SystemPortSearch();
    int32_t FBaudRate = 115200;
    uint8_t FByteSize = 8;
    uint8_t FParity = 0;
    uint8_t FStopBits = 0;
    // The open port.
    TMBComm FComm;
    // ---- end of the port section -------------------------------------------

    // ---- Fields ---------------------------------------------------------
    // Published property values.
    QString FPort = QStringLiteral("COM1");
    uint32_t FWinQSizeIn = 8192;
    uint32_t FWinQSizeOut = 8192;
    TMBMode FMBMode = modeASCIIMaster;
    uint8_t FMBSlaveOwnAddress = 1;
    uint8_t FMBSlaveID = 0;
    QString FMBSlaveName = QStringLiteral("MB Slave");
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
    TMBStatus FMBStatus = stOK;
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
    bool FMBBaudEditVisible = true;
    uint16_t FMBASCIISlaveTimeOut = 1000;
    uint8_t FMBNumberOfStopByteInStringMode = 1;

    // Frame layer. The raw buffer's count is MBNumberOfReceivedBytes, its
    // full flag MBRxBufferFull.
    int32_t FDataOffset = 3;
    std::array<uint8_t, kTxFrameSize> FTxFrame{};
    std::array<uint8_t, kRxFrameSize> FRxFrame{};
    // The wire bytes of the frame being sent: two per frame byte, and in the
    // ASCII modes the start letter and the ";".
    std::array<uint8_t, 2 * kTxFrameSize + 2> FTxWire{};
    mblink::TRawBuffer<kRawBufferSize> FRawBuffer;
    mblink::TNibbleReceiver FNibbles;
    uint8_t FHighDigit = 0;
    bool FInASCIIFrame = false;
    bool FExpectHighDigit = false;
    bool FStringArmed = false;
    uint8_t FStopByteCount = 0;
    bool FReceivingFromOpenPort = false;

    // Starts asked for from inside the end event of a start.
    TMBDeferredStart FStart{this, [this] { StartTransfer(); }};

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
    TTimer* FAnswerTimer = nullptr;
    TTimer* FDelayTimer = nullptr;
    TTimer* FSecondTimer = nullptr;
};
