// The link engine under every version of the link component: the published
// property values and events, the transmit and receive data blocks, the wire
// senders of the binary frame, the receive loop and the binary receiver, the
// result and live state with the busy flag and the end event, the start of a
// send (with the start asked for from inside an end event), the master's
// transaction with its retries and time-out, the binary slave, the
// diagnostic listener, the byte mode, and the sequence of opening and
// closing the port. No widget: the component shows what happens.
//
// A component derives from TMBEngine<Face, Traits> (Face being the component
// itself) and declares it a friend. What the versions do differently is
// written in two places only:
//  - Traits, plain data: the mode and result types, the result values the
//    engine sets (OK, slave error, time-out, port error), the buffer sizes,
//    the defaults of the line rate, the mode and the slave name, the
//    component's date, what the byte mode's event does to the buffer;
//  - the component's own table of modes (Rules().link, a TMBLinkRules: the
//    mode's live states, frame, start, receiver, first-byte rule and frame
//    taker) and the display hooks it provides, each a plain member function
//    called directly (no virtual call, nothing allocated per byte):
//    ShowMBStatus(), ShowSentFrames(), CountReceivedFrame(), ShowTXCount(),
//    ShowRXCount(n), ShowRequestID(id), RequestSent(), NoAnswerShown(),
//    ForgetAssembledFrame(), TxLampOn(), TxLampOff(), RxLampOn(),
//    ShowTryNumber(n), ClearRxFrameCounter(), BytesCounted(),
//    WriteIdentifyDates(), SendSlaveAnswer(), ResetIndicators(),
//    ShowPortOpened(), ShowPortClosed(), ShowPortOpenFailed(), OpenComm(),
//    PortOpenSucceeded(), PortOpenedForMode(), LinkClosedShown(),
//    PortOpenedOrClosedShown(), static StatusText(status, code).
//
// The member definitions are in MBEngineImpl.h, which only a component's own
// sources include; each component instantiates its engine once.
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

#include "MBComm.h"
#include "MBCommon.h"
#include "MBDeferredStart.h"
#include "MBLink.h"
#include "SerialPort.h"

class TTimer;

// What a mode does on the link: the part of a row of a component's table of
// modes that the engine reads. The operations are members of the engine
// `Engine`, or of the component given as TMBEngine::Op(&Component::Member);
// nullptr does nothing.
template <class Engine>
struct TMBLinkRules {
    TMBStatusNow idleState;                   // after a mode change and after opening
    bool busyWhileOpen;                       // MBBusy after opening
    std::optional<TMBStatusNow> waitingState; // set by a receiver reset; none: unchanged
    bool endsTransactionOnClose;              // closing while busy ends a master transaction
    void (Engine::*sendFrame)();              // builds and sends the mode's frame (the port is open)
    void (Engine::*start)();                  // StartTransfer, after the answer timer stopped and MBBusy
    // Takes bytes of a chunk from `from` on; returns where it stopped.
    int (Engine::*receive)(const QByteArray& chunk, int from);
    // Framed modes: the first-byte rule and the taker of a frame that passed
    // its checks.
    bool (Engine::*firstByteAccepted)(uint8_t v) const;
    void (Engine::*frameAccepted)();
};

template <class Face, class Traits>
class TMBEngine {
public:
    using TMode = typename Traits::Mode;
    using TStatus = typename Traits::Status;
    // The end of a transaction or send; values only, no sender.
    using TEndEvent = std::function<void(TStatus MBStatus, QString MBStatusString)>;

    static constexpr int kBufferSize = Traits::kBufferSize;
    static constexpr uint16_t kMaxDataPosition = mblink::TDataBlock<kBufferSize>::kLastPosition;

    // ---- Published properties and events shared by every version ---------
    QString Port() const { return FPort; }
    void SetPort(const QString& v) { FPort = v; }
    uint32_t WinQSizeIn() const { return FWinQSizeIn; }
    void SetWinQSizeIn(uint32_t v) { FWinQSizeIn = v; }
    uint32_t WinQSizeOut() const { return FWinQSizeOut; }
    void SetWinQSizeOut(uint32_t v) { FWinQSizeOut = v; }
    TMode MBMode() const { return FMBMode; }
    uint8_t MBSlaveOwnAddress() const { return FMBSlaveOwnAddress; }
    TMBBaud MBBaud() const { return GetMBBaud(); }
    TMBBaud GetMBBaud() const { return MBBaudOfBitRate(FBaudRate); }
    uint8_t MBSlaveID() const { return FMBSlaveID; }
    void SetMBSlaveID(uint8_t v) { FMBSlaveID = v; }
    QString MBSlaveName() const { return FMBSlaveName; }
    void SetMBSlaveName(const QString& v) { FMBSlaveName = v; }
    QString MBLastUsedPort() const { return FMBLastUsedPort; }
    void SetMBLastUsedPort(const QString& v) { FMBLastUsedPort = v; }
    bool MBMasterQueryMode() const { return FMBMasterQueryMode; }
    void SetMBMasterQueryMode(bool v) { FMBMasterQueryMode = v; }
    uint8_t MBMasterAddressToSlave() const { return FMBMasterAddressToSlave; }
    uint8_t MBMasterIDToSlave() const { return FMBMasterIDToSlave; }
    void SetMBMasterIDToSlave(uint8_t v) { FMBMasterIDToSlave = v; }
    uint8_t MBMasterCommandToSlave() const { return FMBMasterCommandToSlave; }
    void SetMBMasterCommandToSlave(uint8_t v) { FMBMasterCommandToSlave = v; }
    uint8_t MBSlaveErrorCode() const { return FMBSlaveErrorCode; }
    void SetMBSlaveErrorCode(uint8_t v) { FMBSlaveErrorCode = v; }
    uint16_t MBMBTXDataBufferIndex() const { return FMBMBTXDataBufferIndex; }
    void SetMBMBTXDataBufferIndex(uint16_t v) { FMBMBTXDataBufferIndex = TBlock::ClampPosition(v); }
    uint16_t MBMBRXDataBufferIndex() const { return FMBMBRXDataBufferIndex; }
    void SetMBMBRXDataBufferIndex(uint16_t v) { FMBMBRXDataBufferIndex = TBlock::ClampPosition(v); }
    uint16_t MBReceivedDataNumber() const { return FMBReceivedDataNumber; }
    uint16_t MBDataNumberToSend() const { return FMBDataNumberToSend; }
    void SetMBDataNumberToSend(uint16_t v) { FMBDataNumberToSend = TBlock::ClampCount(v); }
    TStatus MBStatus() const { return FMBStatus; }
    QString MBStatusString() const { return FMBStatusString; }
    uint8_t MBMasterTryNumber() const { return FMBMasterTryNumber; }
    uint8_t MBMasterTryNumberMax() const { return FMBMasterTryNumberMax; }
    uint32_t MBNumberOfTxFrames() const { return FMBNumberOfTxFrames; }
    uint32_t MBNumberOfRxFrames() const { return FMBNumberOfRxFrames; }
    uint16_t MBMasterTimeOut() const { return FMBMasterTimeOut; }
    void SetMBMasterTimeOut(uint16_t v) { FMBMasterTimeOut = v; }
    uint8_t MBMasterMaxTryNumber() const { return FMBMasterMaxTryNumber; }
    uint16_t MBSlaveDelayTime() const { return FMBSlaveDelayTime; }
    void SetMBSlaveDelayTime(uint16_t v) { FMBSlaveDelayTime = v; }
    TMBStatusNow MBStatusNow() const { return FMBStatusNow; }
    TEndEvent OnMBMasterEndOfEvent;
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

    // Where the port list looks for ports: this machine's serial ports
    // (mbserial::SystemPortSearch) unless the owner gives another search.
    // Used from the next list refresh on.
    const mbserial::PortSearch& PortSearch() const { return FPortSearch; }
    void SetPortSearch(const mbserial::PortSearch& search) { FPortSearch = search; }

    // Clears the transmit data block.
    void ClearTXBuffer();

protected:
    using TBlock = mblink::TDataBlock<kBufferSize>;

    // `owner` holds the timer of a deferred start.
    explicit TMBEngine(QObject* owner);
    ~TMBEngine() = default;
    TMBEngine(const TMBEngine&) = delete;
    TMBEngine& operator=(const TMBEngine&) = delete;

    // A row of the component's table of modes holds its link rules as this.
    using TLink = TMBLinkRules<TMBEngine>;
    // A member of the component as an operation in the table of modes. The
    // operations are members of the engine's type, so that a call of the
    // engine's own operations needs no conversion of the object.
    template <class M>
    static constexpr M TMBEngine::*Op(M Face::*member)
    {
        return static_cast<M TMBEngine::*>(member);
    }

    Face& Self() { return static_cast<Face&>(*this); }
    const Face& Self() const { return static_cast<const Face&>(*this); }

    // ---- Data blocks (1-based positions, little-endian values) ------------
    std::span<uint8_t> TxBlock() { return std::span<uint8_t>(FTxFrame).subspan(size_t(FDataOffset)); }
    std::span<const uint8_t> RxBlock() const { return std::span<const uint8_t>(FRxFrame).subspan(size_t(FDataOffset)); }
    template <mblink::BlockValue T>
    void WriteValue(T v)
    {
        TBlock::Write(TxBlock(), FMBMBTXDataBufferIndex, FMBDataNumberToSend, mblink::ToLittleEndian(v));
    }
    template <mblink::BlockValue T>
    T ReadValue()
    {
        return TBlock::template ReadValue<T>(RxBlock(), FMBMBRXDataBufferIndex, FMBReceivedDataNumber);
    }
    void WriteByteToTX(uint8_t v) { WriteValue(v); }
    void WriteWordToTX(uint16_t v) { WriteValue(v); }
    void WriteCardinalToTX(uint32_t v) { WriteValue(v); }
    void WriteIntegerToTX(int32_t v) { WriteValue(v); }
    void WriteStringToTX(const QByteArray& s);
    // A read past the received data gives 0.
    uint8_t ReadByteFromRX() { return ReadValue<uint8_t>(); }
    uint16_t ReadWordFromRX() { return ReadValue<uint16_t>(); }
    uint32_t ReadCardinalFromRX() { return ReadValue<uint32_t>(); }
    int32_t ReadIntegerFromRX() { return ReadValue<int32_t>(); }
    float ReadSingleFromRX() { return ReadValue<float>(); }
    void SetRXBufferIndex(uint16_t v) { TBlock::SetReadPosition(FMBMBRXDataBufferIndex, v); }

    // ---- Sending -----------------------------------------------------------
    // Wire bytes in one write, then the transmit lamp; a closed or failing
    // port enters the port error state instead. Every frame or send goes out
    // through here as a whole, so the lamp lights once per frame.
    void SendWire(std::span<const uint8_t> bytes);
    // The port error state: transmit lamp out, stnPortError, the port error
    // result, busy. Entered by every sender that finds the port closed or fails.
    void EnterPortErrorState();
    // The frame of the current mode, built from the current properties and
    // the transmit block; nothing on a closed port.
    void SendFrame();
    // Puts the header in front of the transmit block and the CRC behind it,
    // then shows the data count; returns the frame's length.
    int BuildFrame(std::initializer_list<uint8_t> header);
    // Header (b0, b1, b2), transmit block and CRC as nibble pairs.
    void SendBinaryFrame(uint8_t b0, uint8_t b1, uint8_t b2);
    // Data positions 1 .. N as plain bytes (nothing is written when N is
    // 0); then the data count is shown.
    void SendRawData();
    // Also the diagnostic listener's frame.
    void SendBinaryRequest();

    // ---- Receiving ---------------------------------------------------------
    void ProcessReceivedData(const QByteArray& chunk);
    // A handler closed the port while a chunk that came on the open port was
    // being processed: the rest of it is not taken.
    bool ReceptionEnded() const { return FReceivingFromOpenPort && !FComm.Active(); }
    int ReceiveBinary(const QByteArray& chunk, int from);
    void StoreRXByte(uint8_t b) { FRawBuffer.Store(b); }
    void ClearRXRaw() { FRawBuffer.Clear(); }
    void ResetReceiver();
    // Copies the assembled frame to FRxFrame, `overhead` bytes of it not
    // being data, and forgets it, so that bytes behind it cannot make it
    // pass its checks a second time.
    void AcceptAssembledFrame(int overhead);
    void AcceptBinaryFrame() { AcceptAssembledFrame(mblink::kMinBinaryFrame); }
    void AcceptRawData();

    // ---- Result, live state, busy flag, end event ---------------------------
    void SetMBStatus(TStatus status, int32_t code);
    void SetMBStatusNow(TMBStatusNow state);
    void SetMBBusy(bool value);
    // Calls OnMBMasterEndOfEvent with MBStatus and MBStatusString, if bound.
    void FireMasterEndOfEvent();

    // ---- Starting a send -----------------------------------------------------
    void StartTransfer();
    // The end event that StartTransfer raises itself; a start asked for from
    // inside it runs once StartTransfer has returned.
    void EndStartedTransfer();
    // The first send of a transfer. A port that fails ends the transfer:
    // busy, the port error result and the end event; then false.
    bool SendFirstFrame();
    // Counts a send of `frames` and shows try 1.
    void CountSend(uint32_t frames);
    // Diagnostic, byte and string mode: sends and ends at once.
    void SendAndEndAtOnce(uint32_t frames);

    // ---- Master ------------------------------------------------------------------
    void StartMasterTransfer();
    void CalcTimeOfSending() { FMBCalculatedTimeOfSending = mblink::TimeOfSending(FMBDataNumberToSend, FBaudRate); }
    // Waits the sending time of the request plus MBMasterTimeOut for the answer.
    void StartAnswerTimer();
    void RepeatRequest();
    // No answer in time: the next try, or the time-out after the last one.
    void MasterAnswerTimeOut();
    // An answer (bit 0x80) of the addressed slave (the low nibble).
    bool MasterFirstByteAccepted(uint8_t v) const
    {
        return (v & 0x80) != 0 && (v & 15) == FMBMasterAddressToSlave;
    }
    void MasterAcceptedBinaryFrame();

    // ---- Binary slave ----------------------------------------------------------------
    void SendBinaryAnswer()
    {
        SendBinaryFrame(uint8_t(128 + (FMBSlaveOwnAddress & 15)), FMBSlaveID, FMBSlaveErrorCode);
    }
    // A request (bit 0x80 clear) to this slave's low nibble or to 0; bits
    // 0x10, 0x20 and 0x40 are not examined.
    bool SlaveFirstByteAccepted(uint8_t v) const
    {
        const uint8_t address = v & 15;
        return (v & 0x80) == 0 && (address == 0 || address == (FMBSlaveOwnAddress & 15));
    }
    void SlaveAcceptedBinaryFrame();
    // The component's date: word year, byte month, byte day.
    void WriteComponentDate()
    {
        WriteWordToTX(Traits::kYear);
        WriteByteToTX(Traits::kMonth);
        WriteByteToTX(Traits::kDay);
    }
    // Runs the request's command: built in, or the owner's handler. Returns
    // whether the frame counter is to be cleared instead of raised.
    bool RunBinarySlaveCommand();
    // The request's ID (index 1) is neither 0 nor MBSlaveID.
    bool ForeignID() const { return FRxFrame[1] != 0 && FRxFrame[1] != FMBSlaveID; }
    // Gives a command that is not built in to OnMBSlaveReceivedCommand.
    void HandOverCommand(uint8_t command);
    // Answers now or after MBSlaveDelayTime, unless the request went to an
    // address whose low nibble is 0 (executed, not answered; the receiver is
    // not reset).
    void AnswerRequest();

    // ---- Diagnostic listener: sends binary requests like the master but
    // waits for nothing, and takes every valid binary frame on the line --------
    void StartDiagnosticSend() { SendAndEndAtOnce(1); }
    bool DiagnosticFirstByteAccepted(uint8_t) const { return true; }
    void DiagnosticAcceptedFrame();

    // ---- Byte mode -------------------------------------------------------------------
    void StartByteSend() { SendAndEndAtOnce(FMBDataNumberToSend); }
    // Each byte is counted, stored and made readable; the owner's event comes
    // once per chunk (after which the raw buffer is emptied where the version
    // says so). Once the buffer is full later bytes are dropped, still counted.
    int ReceiveBytes(const QByteArray& chunk, int from);

    // ---- Port ----------------------------------------------------------------------
    // The Open/Close button went down (open) or up (close); then the owner's
    // event if the port's state changed. A port that cannot be opened is
    // shown closed again, without the event.
    void OpenButtonClicked(bool down);
    // The link's side of the panel's ShowPortOpened: the mode's idle state
    // and busy flag, then open.
    void EnterOpenState();
    // The link's side of the panel's ShowPortClosed: no answer or start
    // awaited, closed, busy, the port error state; a master transaction
    // that was running (`wasBusy`) ends with the end event.
    void EnterClosedState(bool wasBusy);
    // Opens Port, or nothing when no list entry is chosen; throws on failure.
    void OpenPort(bool entryChosen)
    {
        FComm.Open(entryChosen ? FPort : QString(), FBaudRate, FByteSize, FParity, FStopBits);
    }
    void WriteCommString(QByteArrayView s) { FComm.Write(s); }
    void CloseComm() { FComm.Close(); }

    // ---- Fields ------------------------------------------------------------------
    // Where the ports are looked for, the line settings and the open port.
    mbserial::PortSearch FPortSearch = mbserial::SystemPortSearch();
    int32_t FBaudRate = Traits::kDefaultBitRate;
    uint8_t FByteSize = 8;
    uint8_t FParity = 0;
    uint8_t FStopBits = 0;
    TMBComm FComm;

    // Published property values.
    QString FPort = QStringLiteral("COM1");
    uint32_t FWinQSizeIn = 8192;
    uint32_t FWinQSizeOut = 8192;
    TMode FMBMode = Traits::kDefaultMode;
    uint8_t FMBSlaveOwnAddress = 1;
    uint8_t FMBSlaveID = 0;
    QString FMBSlaveName = QString::fromLatin1(Traits::kDefaultSlaveName);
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
    TStatus FMBStatus = Traits::kOK;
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
    // full flag MBRxBufferFull. Data position p is frame index
    // p + FDataOffset: the binary frame's header until a component whose
    // default mode frames otherwise sets its own at construction, so that
    // data written before the mode is first applied stands where the frame
    // of that mode carries it.
    int32_t FDataOffset = 2;
    std::array<uint8_t, Traits::kTxFrameSize> FTxFrame{};
    std::array<uint8_t, Traits::kRxFrameSize> FRxFrame{};
    // The wire bytes of the frame being sent.
    std::array<uint8_t, Traits::kTxWireSize> FTxWire{};
    mblink::TRawBuffer<kBufferSize> FRawBuffer;
    mblink::TNibbleReceiver FNibbles;
    bool FStringArmed = false;
    bool FReceivingFromOpenPort = false;

    // Starts asked for from inside the end event of a start.
    TMBDeferredStart FStart;

    // The answer time-out (and the ASCII slave's command time-out), and the
    // delayed start or slave answer; the component creates them.
    TTimer* FAnswerTimer = nullptr;
    TTimer* FDelayTimer = nullptr;
};
