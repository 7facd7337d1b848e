// The link engine's member definitions (MBEngine.h). Included only by the
// source of a component that instantiates its engine:
//   template class TMBEngine<TMyComponent, TMyTraits>;
#pragma once

#include "MBEngine.h"
#include "Timer.h"

#include <algorithm>
#include <cstring>

// The constructor wires both entry points: FStart is built with a callback that runs
// StartTransfer, and the comm object's data callback feeds every incoming chunk to
// ProcessReceivedData.
template <class Face, class Traits>
TMBEngine<Face, Traits>::TMBEngine(QObject* owner) : FStart(owner, [this] { StartTransfer(); })
{
    // Each frame byte becomes two wire bytes, so the wire buffer must hold twice the largest
    // frame; NibbleWire asserts the same at run time.
    static_assert(Traits::kTxWireSize >= 2 * Traits::kTxFrameSize);
    FComm.OnDataAvailable = [this](const QByteArray& chunk) { ProcessReceivedData(chunk); };
}

// ---- Data blocks --------------------------------------------------------------

template <class Face, class Traits>
void TMBEngine<Face, Traits>::ClearTXBuffer()
{
    // Write index goes back to 1, data count to 0, and positions 1 to the last position are
    // zeroed.
    TBlock::Clear(TxBlock(), FMBMBTXDataBufferIndex, FMBDataNumberToSend);
}

template <class Face, class Traits>
void TMBEngine<Face, Traits>::WriteStringToTX(const QByteArray& s)
{
    // The string and a terminating zero are written as a whole or not at all; e.g. "AB" at index 1
    // fills positions 1 and 2, puts 0 at 3, and leaves index 4 and count 3.
    TBlock::WriteString(TxBlock(), FMBMBTXDataBufferIndex, FMBDataNumberToSend,
                        {reinterpret_cast<const uint8_t*>(s.constData()), size_t(s.size())});
}

// ---- Sending --------------------------------------------------------------------

template <class Face, class Traits>
void TMBEngine<Face, Traits>::EnterPortErrorState()
{
    // The lamp, live state, result and busy flag change in this order; busy is set true so the
    // link reads as occupied while in the port error state.
    Self().TxLampOff();
    SetMBStatusNow(stnPortError);
    SetMBStatus(Traits::kPortError, 0);
    SetMBBusy(true);
}

template <class Face, class Traits>
void TMBEngine<Face, Traits>::SendWire(std::span<const uint8_t> bytes)
{
    // On a closed port no write is tried; the full error state is entered instead.
    if (!FMBPortOpen) {
        EnterPortErrorState();
        return;
    }
    try {
        // The lamp lights only after the write has returned without throwing.
        WriteCommString(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
        Self().TxLampOn();
    } catch (const std::exception&) {
        // A write that fails shows as the port error state.
        EnterPortErrorState();
    }
}

template <class Face, class Traits>
void TMBEngine<Face, Traits>::SendFrame()
{
    // Only the field is set, so no OnMBStatusNowChanged fires; callers test FMBStatusNow for
    // stnPortError after the call.
    if (!FMBPortOpen) {
        // Only the state itself: a closed port already shows it.
        FMBStatusNow = stnPortError;
        return;
    }
    (this->*Self().Rules().link.sendFrame)();
}

template <class Face, class Traits>
int TMBEngine<Face, Traits>::BuildFrame(std::initializer_list<uint8_t> header)
{
    // The CRC covers the header and the data bytes behind it; e.g. 3 header bytes and 4 data bytes
    // give covered = 7, CRC at indices 7 and 8, and a returned length of 9.
    const int covered = int(header.size()) + FMBDataNumberToSend;
    // Only the header is copied here; the data bytes must already sit behind it in FTxFrame.
    std::copy(header.begin(), header.end(), FTxFrame.begin());
    const uint16_t crc = mblink::CalcCRC16(FTxFrame.data(), uint16_t(covered));
    // The CRC is stored low byte first, the order that CRCGood checks on the receiving side.
    FTxFrame[size_t(covered)] = uint8_t(crc);
    FTxFrame[size_t(covered + 1)] = uint8_t(crc >> 8);
    Self().ShowTXCount();
    return covered + 2;
}

template <class Face, class Traits>
void TMBEngine<Face, Traits>::SendBinaryFrame(uint8_t b0, uint8_t b1, uint8_t b2)
{
    const int length = BuildFrame({b0, b1, b2});
    // The 9-byte frame of the example becomes 18 wire bytes, with the start marker on the first
    // pair and the end marker on the last.
    const size_t n = mblink::NibbleWire(std::span<const uint8_t>(FTxFrame).first(size_t(length)), FTxWire);
    SendWire(std::span<const uint8_t>(FTxWire).first(n));
}

template <class Face, class Traits>
void TMBEngine<Face, Traits>::SendRawData()
{
    // Byte mode sends data positions 1 to the count as they are, with no header or CRC; with a
    // count of 0 nothing is written but the count is still shown.
    if (FMBDataNumberToSend > 0) {
        SendWire(TxBlock().subspan(1, FMBDataNumberToSend));
        // After a failed write the count is not shown.
        if (FMBStatusNow == stnPortError)
            return;
    }
    Self().ShowTXCount();
}

template <class Face, class Traits>
void TMBEngine<Face, Traits>::SendBinaryRequest()
{
    Self().ShowRequestID(FMBMasterIDToSlave);
    // Query mode adds 64 to the address, the 0x40 bit that HandOverCommand reads as the query
    // flag; e.g. address 5 in query mode goes out as 69.
    SendBinaryFrame(uint8_t(FMBMasterAddressToSlave + (FMBMasterQueryMode ? 64 : 0)), FMBMasterIDToSlave,
                    FMBMasterCommandToSlave);
}

// ---- Receiving ------------------------------------------------------------------

template <class Face, class Traits>
void TMBEngine<Face, Traits>::ProcessReceivedData(const QByteArray& chunk)
{
    // An event handler that closes the port ends the reception: the rest of a
    // chunk that came in on the open port is not taken, so that no frame is
    // accepted or reported on a closed port. Each step asks the mode anew: a
    // handler may have changed it.
    const bool outer = FReceivingFromOpenPort;
    // The outer value is saved and restored so that a nested call, made from a handler during this
    // loop, does not leave the flag wrong for the outer loop.
    FReceivingFromOpenPort = FComm.Active();
    // The mode's receive rule returns the next index to read: ReceiveBinary advances one byte,
    // ReceiveBytes jumps to the end of the chunk.
    for (int i = 0; i < chunk.size() && !ReceptionEnded();)
        i = (this->*Self().Rules().link.receive)(chunk, i);
    FReceivingFromOpenPort = outer;
}

template <class Face, class Traits>
int TMBEngine<Face, Traits>::ReceiveBinary(const QByteArray& chunk, int from)
{
    const auto& rules = Self().Rules().link;
    const auto rule = [&](uint8_t v) { return (this->*rules.firstByteAccepted)(v); };
    // The receiver takes one wire byte per call, and the mode's first-byte rule decides whether a
    // start-marked byte may open a frame.
    switch (FNibbles.Take(uint8_t(chunk[from]), FRawBuffer, rule)) {
    case mblink::TBinaryStep::None:
        break;
    case mblink::TBinaryStep::Opened:
        SetMBStatusNow(stnReceiving);
        break;
    case mblink::TBinaryStep::Refused:
    case mblink::TBinaryStep::Broken:
        // A refused start byte or a broken frame discards what was assembled, and the receiver
        // waits for the next start byte.
        ResetReceiver();
        break;
    case mblink::TBinaryStep::Complete:
        (this->*rules.frameAccepted)();
        break;
    }
    return from + 1;
}

template <class Face, class Traits>
void TMBEngine<Face, Traits>::ResetReceiver()
{
    Self().ForgetAssembledFrame();
    // Modes without a waiting state keep their current live state.
    if (const std::optional<TMBStatusNow> waiting = Self().Rules().link.waitingState)
        SetMBStatusNow(*waiting);
}

template <class Face, class Traits>
void TMBEngine<Face, Traits>::AcceptAssembledFrame(int overhead)
{
    const int count = FRawBuffer.Count();
    // The whole frame is copied, header and CRC included, so FRxFrame[0] is the address byte and
    // FRxFrame[2] the command or code.
    std::memcpy(FRxFrame.data(), FRawBuffer.Data(), size_t(count));
    // The data count leaves out the header and CRC; e.g. a 9-byte frame with overhead 5 gives 4,
    // and a frame no longer than the overhead gives 0.
    FMBReceivedDataNumber = uint16_t(count > overhead ? count - overhead : 0);
    Self().ShowRXCount(FMBReceivedDataNumber);
    // Reading starts again at the first data position of the new frame.
    SetRXBufferIndex(1);
    // Bytes behind the frame must not extend it: with two zero bytes appended
    // a binary frame would pass its CRC test again.
    Self().ForgetAssembledFrame();
}

template <class Face, class Traits>
void TMBEngine<Face, Traits>::AcceptRawData()
{
    const int count = FRawBuffer.Count();
    // Raw bytes land at offset 3, where the data of a binary frame begins, and the whole raw
    // buffer is copied each time, not only the newest byte.
    std::memcpy(FRxFrame.data() + 3, FRawBuffer.Data(), size_t(count));
    FMBReceivedDataNumber = uint16_t(count);
    Self().ShowRXCount(FMBReceivedDataNumber);
}

// ---- Result, live state, busy flag, end event -------------------------------------

template <class Face, class Traits>
void TMBEngine<Face, Traits>::SetMBStatus(TStatus status, int32_t code)
{
    FMBStatus = status;
    // The text is built from the status and its code, so a slave error can show the code the slave
    // sent.
    FMBStatusString = Face::StatusText(status, code);
    Self().ShowMBStatus();
}

template <class Face, class Traits>
void TMBEngine<Face, Traits>::SetMBStatusNow(TMBStatusNow state)
{
    // The text is refreshed on every call, but the handler fires only when the state actually
    // changes.
    const bool changed = state != FMBStatusNow;
    FMBStatusNow = state;
    FMBStatusNowString = MBStatusNowText(state);
    if (changed && OnMBStatusNowChanged)
        OnMBStatusNowChanged(FMBStatusNow, FMBStatusNowString);
}

template <class Face, class Traits>
void TMBEngine<Face, Traits>::SetMBBusy(bool value)
{
    // The handler fires only on a real change of the busy flag.
    const bool changed = value != FMBBusy;
    FMBBusy = value;
    if (changed && OnMBBusyChanged)
        OnMBBusyChanged(value);
}

template <class Face, class Traits>
void TMBEngine<Face, Traits>::FireMasterEndOfEvent()
{
    if (OnMBMasterEndOfEvent)
        OnMBMasterEndOfEvent(FMBStatus, FMBStatusString);
}

// ---- Starting a send ---------------------------------------------------------------

template <class Face, class Traits>
void TMBEngine<Face, Traits>::StartTransfer()
{
    // Inside the end event of a start it runs once that start has returned;
    // otherwise it replaces a start asked for earlier.
    if (!FStart.StartNow())
        return;
    // The answer timer is stopped first so that a time-out left over from an earlier request
    // cannot fire into this one.
    FAnswerTimer->SetEnabled(false);
    SetMBBusy(true);
    // A mode without a start rule only marks the link busy.
    if (const auto start = Self().Rules().link.start)
        (this->*start)();
}

template <class Face, class Traits>
void TMBEngine<Face, Traits>::EndStartedTransfer()
{
    // The end event is raised through FStart, together with a function that computes the wait
    // before a deferred start may run. That function is given the data count, the bit rate,
    // whether the result is a port error, and the time-out.
    FStart.RaiseEnd([this] { FireMasterEndOfEvent(); },
                    [this] {
                        return TMBDeferredStart::Wait(FMBDataNumberToSend, FBaudRate,
                                                      FMBStatus == Traits::kPortError, FMBMasterTimeOut);
                    });
}

template <class Face, class Traits>
bool TMBEngine<Face, Traits>::SendFirstFrame()
{
    // Only a port error fails the first frame; the caller then does no counting and awaits no
    // answer.
    SendFrame();
    if (FMBStatusNow != stnPortError)
        return true;
    // Busy is set, the result becomes a port error, and the end event fires, so a failed start
    // ends like any other transfer.
    SetMBBusy(true);
    SetMBStatus(Traits::kPortError, 0);
    EndStartedTransfer();
    return false;
}

template <class Face, class Traits>
void TMBEngine<Face, Traits>::CountSend(uint32_t frames)
{
    SetMBStatusNow(stnSending);
    // The frame counter grows by the number of frames the mode reports, and each new transfer
    // restarts at try 1.
    FMBNumberOfTxFrames += frames;
    Self().ShowSentFrames();
    FMBMasterTryNumber = 1;
    Self().ShowTryNumber(1);
}

template <class Face, class Traits>
void TMBEngine<Face, Traits>::SendAndEndAtOnce(uint32_t frames)
{
    if (!SendFirstFrame())
        return;
    CountSend(frames);
    // The busy flag is cleared and the result set before the end event, so a handler can start the
    // next transfer at once.
    SetMBBusy(false);
    SetMBStatusNow(stnReady);
    SetMBStatus(Traits::kOK, 0);
    EndStartedTransfer();
}

// ---- Master -----------------------------------------------------------------------------

template <class Face, class Traits>
void TMBEngine<Face, Traits>::StartMasterTransfer()
{
    if (!SendFirstFrame())
        return;
    CountSend(1);
    Self().RequestSent();
    // Address 0 is broadcast: the transfer ends right after sending.
    if (FMBMasterAddressToSlave == 0) {
        // Broadcast: no answer is awaited.
        SetMBBusy(false);
        SetMBStatusNow(stnReady);
        SetMBStatus(Traits::kOK, 0);
        Self().NoAnswerShown();
        EndStartedTransfer();
        return;
    }
    SetMBStatusNow(stnWaitingForAnswer);
    // The sending time is computed before the timer starts, because the timer interval builds on
    // it.
    CalcTimeOfSending();
    StartAnswerTimer();
    // The raw receive buffer is emptied after the request has gone out.
    ClearRXRaw();
}

template <class Face, class Traits>
void TMBEngine<Face, Traits>::StartAnswerTimer()
{
    // The interval is the sending time plus the time-out, added in 32 bits; e.g. 20 ms and 100 ms
    // give 120 ms.
    FAnswerTimer->SetInterval(uint32_t(FMBCalculatedTimeOfSending) + uint32_t(FMBMasterTimeOut));
    FAnswerTimer->SetEnabled(true);
}

template <class Face, class Traits>
void TMBEngine<Face, Traits>::RepeatRequest()
{
    FAnswerTimer->SetEnabled(false);
    ++FMBMasterTryNumber;
    Self().ShowTryNumber(FMBMasterTryNumber);
    SendFrame();
    // On a port error the timer stays off and no end event fires, so the transfer stays busy until
    // something else ends it.
    if (FMBStatusNow == stnPortError)
        return; // the try ends here, without an event
    SetMBStatusNow(stnSending);
    StartAnswerTimer();
}

template <class Face, class Traits>
void TMBEngine<Face, Traits>::MasterAnswerTimeOut()
{
    // With a maximum of 3 tries, the first two expiries each resend (try 2, then 3) and the third
    // expiry reports the time-out: three requests in all.
    if (FMBMasterTryNumber < FMBMasterMaxTryNumber) {
        RepeatRequest();
        if (FMBStatusNow != stnPortError) {
            // RepeatRequest has already set the sending state, so only the change to waiting for
            // answer reaches the handler here.
            SetMBStatusNow(stnSending);
            SetMBStatusNow(stnWaitingForAnswer);
        }
        return;
    }
    // After the last try, the live state, busy flag and result are set before the end event, so
    // its handler sees the final values.
    SetMBStatusNow(stnTimeOut);
    SetMBBusy(false);
    SetMBStatus(Traits::kTimeOut, 0);
    Self().NoAnswerShown();
    FireMasterEndOfEvent();
}

template <class Face, class Traits>
void TMBEngine<Face, Traits>::MasterAcceptedBinaryFrame()
{
    Self().RxLampOn();
    // The timer stops before the frame is taken, so no time-out can follow an answer.
    FAnswerTimer->SetEnabled(false);
    AcceptBinaryFrame();
    // The answer's ID and command are not compared with the request.
    const uint8_t code = FRxFrame[2];
    // Codes above 128 are slave errors and are not counted as received frames; 128 itself counts
    // as OK.
    if (code > 128) {
        SetMBStatus(Traits::kSlaveError, code);
        SetMBStatusNow(stnReady);
    } else {
        ++FMBNumberOfRxFrames;
        Self().CountReceivedFrame();
        SetMBStatus(Traits::kOK, 0);
        SetMBStatusNow(stnReady);
    }
    SetMBBusy(false);
    FireMasterEndOfEvent();
}

// ---- Binary slave -------------------------------------------------------------------

namespace mbslave {
// Built-in commands and the codes the slave sets itself.
constexpr uint8_t kIdentify = 129;
// The built-in commands and the error codes share the values 129 and 130, but one is read from the
// request's third byte and the other is set in FMBSlaveErrorCode.
constexpr uint8_t kFrameCounter = 130;
constexpr uint8_t kForeignID = 129;
constexpr uint8_t kUnknownCommand = 130;
} // namespace mbslave

template <class Face, class Traits>
void TMBEngine<Face, Traits>::HandOverCommand(uint8_t command)
{
    if (OnMBSlaveReceivedCommand)
        OnMBSlaveReceivedCommand(command, (FRxFrame[0] & 0x40) != 0, FMBReceivedDataNumber);
}

template <class Face, class Traits>
bool TMBEngine<Face, Traits>::RunBinarySlaveCommand()
{
    const uint8_t command = FRxFrame[2];
    // The ID check comes first, so a frame with a foreign ID runs no command at all.
    if (ForeignID()) {
        FMBSlaveErrorCode = mbslave::kForeignID;
    } else if (command == 0 || command == 128) {
        // Answered without data.
    } else if (command < 128) {
        // Commands 1 to 127 go to the component's handler, which may read the data and write the
        // answer.
        HandOverCommand(command);
    } else if (command == mbslave::kIdentify) {
        // The component's date, then the slave's version date.
        Self().WriteIdentifyDates();
        WriteStringToTX(FMBSlaveName.toLatin1());
    } else if (command == mbslave::kFrameCounter) {
        // A first data byte of 1 clears the counter and answers 0; otherwise the answer is the
        // count plus 1, the value the counter will hold once this frame is counted below.
        const bool clear = ReadByteFromRX() == 1;
        WriteCardinalToTX(clear ? 0 : FMBNumberOfRxFrames + 1);
        return clear;
    } else {
        FMBSlaveErrorCode = mbslave::kUnknownCommand;
    }
    return false;
}

template <class Face, class Traits>
void TMBEngine<Face, Traits>::SlaveAcceptedBinaryFrame()
{
    // The answer buffer and the error code are reset before the command runs, so each answer is
    // built from scratch.
    ClearTXBuffer();
    FMBSlaveErrorCode = 0;
    Self().RxLampOn();
    AcceptBinaryFrame();
    SetMBStatusNow(stnReceivedCommand);
    const bool counterCleared = RunBinarySlaveCommand();
    // The handler for commands 1 to 127 may close the port.
    if (ReceptionEnded())
        return; // a handler closed the port: nothing is counted, shown or sent

    // Error codes of 128 and above become a slave error result, and the frame is not counted.
    if (FMBSlaveErrorCode >= 128) {
        SetMBStatus(Traits::kSlaveError, FMBSlaveErrorCode);
    } else {
        if (counterCleared)
            Self().ClearRxFrameCounter();
        else
            ++FMBNumberOfRxFrames;
        Self().CountReceivedFrame();
        SetMBStatus(Traits::kOK, 0);
    }
    AnswerRequest();
}

template <class Face, class Traits>
void TMBEngine<Face, Traits>::AnswerRequest()
{
    // A request whose first byte has a low nibble of 0 gets no answer, e.g. a first byte of 0x40.
    if ((FRxFrame[0] & 15) == 0)
        return;
    SetMBStatusNow(stnSending);
    // With no delay the answer goes out at once, from inside the reception loop.
    if (FMBSlaveDelayTime == 0) {
        Self().SendSlaveAnswer();
        return;
    }
    // A request that comes while an answer waits replaces it: one answer goes out.
    FDelayTimer->SetEnabled(false);
    FDelayTimer->SetInterval(FMBSlaveDelayTime);
    FDelayTimer->SetEnabled(true);
}

// ---- Diagnostic listener --------------------------------------------------------------

template <class Face, class Traits>
void TMBEngine<Face, Traits>::DiagnosticAcceptedFrame()
{
    Self().RxLampOn();
    // A listener accepts every frame that passes its checks; it sends no answer and touches no
    // timer.
    AcceptBinaryFrame();
    ++FMBNumberOfRxFrames;
    Self().CountReceivedFrame();
    SetMBStatus(Traits::kOK, 0);
    SetMBStatusNow(stnReady);
    if (OnMBDiagnosticReceivedAFrame)
        OnMBDiagnosticReceivedAFrame(FMBReceivedDataNumber);
    // The receiver is reset after the event, so the next frame is assembled from an empty buffer.
    ResetReceiver();
}

// ---- Byte mode --------------------------------------------------------------------------

template <class Face, class Traits>
int TMBEngine<Face, Traits>::ReceiveBytes(const QByteArray& chunk, int from)
{
    // In byte mode the frame counter counts bytes, added for the whole rest of the chunk before
    // any byte is stored, even if reception ends partway.
    FMBNumberOfRxFrames += uint32_t(chunk.size() - from);
    Self().BytesCounted();
    for (int i = from; i < chunk.size(); ++i) {
        // If a handler closed the port, the remaining bytes of the chunk are not stored.
        if (ReceptionEnded())
            return int(chunk.size());
        // Each byte updates the raw buffer, the lamp, the count and the status one at a time.
        StoreRXByte(uint8_t(chunk[i]));
        Self().RxLampOn();
        AcceptRawData();
        Self().CountReceivedFrame();
        SetMBStatus(Traits::kOK, 0);
        SetMBStatusNow(stnReady);
    }
    // The byte event fires once per chunk, with the total byte count in the raw buffer.
    if (OnMBReceivedAByte) {
        OnMBReceivedAByte(FMBReceivedDataNumber);
        // Traits decide whether the raw buffer is emptied after the event or keeps growing across
        // chunks.
        if (Traits::kByteEventEmptiesBuffer)
            ClearRXRaw();
    }
    return int(chunk.size());
}

// ---- Port ---------------------------------------------------------------------------------

template <class Face, class Traits>
void TMBEngine<Face, Traits>::OpenButtonClicked(bool down)
{
    const bool wasOpen = FMBPortOpen;
    // The open panel state is shown before the open is tried; a failure then replaces it.
    if (down) {
        Self().ShowPortOpened();
        try {
            Self().OpenComm();
            // FMBThereWasOpenEvent is set only after a successful open.
            FMBThereWasOpenEvent = true;
            Self().PortOpenSucceeded();
        } catch (const std::exception&) {
            // The reason is not shown: the red frame and the refreshed list tell it.
            Self().ShowPortOpenFailed();
            // A failed open returns early: no open-or-closed event fires, since the state did not
            // change.
            return;
        }
    } else {
        Self().ShowPortClosed();
        CloseComm();
    }
    Self().PortOpenedOrClosedShown();
    // The event fires only when the open state really changed, so clicking an open port's button
    // again stays silent.
    if (FMBPortOpen != wasOpen && OnMBPortOpenedOrClosed)
        OnMBPortOpenedOrClosed(FMBPortOpen);
}

template <class Face, class Traits>
void TMBEngine<Face, Traits>::EnterOpenState()
{
    const auto& rules = Self().Rules().link;
    // Each mode supplies its own idle state and whether the link counts as busy while open.
    SetMBStatusNow(rules.idleState);
    SetMBBusy(rules.busyWhileOpen);
    Self().PortOpenedForMode();
    // FMBPortOpen becomes true only after the mode's panel work is done.
    FMBPortOpen = true;
}

template <class Face, class Traits>
void TMBEngine<Face, Traits>::EnterClosedState(bool wasBusy)
{
    // Pending work is stopped first: the answer timer and any deferred start are dropped before
    // the state changes.
    FAnswerTimer->SetEnabled(false);
    FStart.Drop();
    FMBPortOpen = false;
    Self().ResetIndicators();
    // The closed link reads as busy and in the port error state, like a failed write.
    SetMBBusy(true);
    SetMBStatusNow(stnPortError);
    SetMBStatus(Traits::kPortError, 0);
    Self().LinkClosedShown();
    // A start asked for from inside this end event is dropped: closing ends
    // the cycle.
    if (Self().Rules().link.endsTransactionOnClose && wasBusy)
        FStart.RaiseEndOfClose([this] { FireMasterEndOfEvent(); });
}
