// TMB: the one place where the seven modes are told apart. Each row names
// the mode's caption, frame layout, units and live states, and the
// operations of its family (the engine's, MBEngine.h, or this version's in
// MB_master.cpp, MB_slave.cpp, MB_raw.cpp) that the common paths call.
#include "MB.h"

#include <iterator>

// One row for each TMBMode, indexed directly by the mode value, so the row order must match the
// enum; the static_assert in SetMBMode checks only the count. The binary modes put data at offset
// 2 and the two ASCII modes at offset 3. Null operations mark callbacks a mode does not use: byte
// and string mode have no first-byte filter or frame handler, and only the master modes have a
// start operation for transfers. A nullopt waitingState means the mode never waits. The ASCII
// master listens for frames starting with 'S', and the ASCII slave for frames starting with 'M',
// the letter SendASCIIRequest uses.
const TMB::TModeRules TMB::kModeRules[7] = {
    // modeMaster
    {.dataOffset = 2,
     .caption = "Master ",
     .tryDisplay = true,
     .busyFollowsPort = true,
     .shortUnit = " F",
     .speedUnit = " frames / sec",
     .wholeAddressByte = false,
     .showsRequests = false,
     .link = {.idleState = stnReady,
              .busyWhileOpen = false,
              .waitingState = stnWaitingForAnswer,
              .endsTransactionOnClose = true,
              .sendFrame = &TMB::SendBinaryRequest,
              .start = &TMB::StartMasterTransfer,
              .receive = &TMB::ReceiveBinary,
              .firstByteAccepted = &TMB::MasterFirstByteAccepted,
              .frameAccepted = &TMB::MasterAcceptedBinaryFrame},
     .delayTick = &TMB::StartTransfer,
     .answerTick = Op(&TMB::MasterAnswerTimerTick),
     .portOpened = nullptr,
     .asciiStartLetter = 0,
     .strayDigitResets = false},
    // modeSlave
    {.dataOffset = 2,
     .caption = "Slave ",
     .tryDisplay = false,
     .busyFollowsPort = false,
     .shortUnit = " F",
     .speedUnit = " frames / sec",
     .wholeAddressByte = false,
     .showsRequests = false,
     .link = {.idleState = stnWaitingForCommand,
              .busyWhileOpen = true,
              .waitingState = stnWaitingForCommand,
              .endsTransactionOnClose = false,
              .sendFrame = &TMB::SendBinaryAnswer,
              .start = nullptr,
              .receive = &TMB::ReceiveBinary,
              .firstByteAccepted = &TMB::SlaveFirstByteAccepted,
              .frameAccepted = &TMB::SlaveAcceptedBinaryFrame},
     .delayTick = Op(&TMB::SendSlaveAnswer),
     .answerTick = nullptr,
     .portOpened = Op(&TMB::SlavePortOpened),
     .asciiStartLetter = 0,
     .strayDigitResets = false},
    // modeASCIIMaster
    {.dataOffset = 3,
     .caption = "ASCII Master ",
     .tryDisplay = true,
     .busyFollowsPort = true,
     .shortUnit = " F",
     .speedUnit = " frames / sec",
     .wholeAddressByte = true,
     .showsRequests = true,
     .link = {.idleState = stnReady,
              .busyWhileOpen = false,
              .waitingState = stnWaitingForAnswer,
              .endsTransactionOnClose = true,
              .sendFrame = Op(&TMB::SendASCIIRequest),
              .start = &TMB::StartMasterTransfer,
              .receive = Op(&TMB::ReceiveASCII),
              .firstByteAccepted = Op(&TMB::ASCIIMasterFirstByteAccepted),
              .frameAccepted = Op(&TMB::MasterAcceptedASCIIFrame)},
     .delayTick = &TMB::StartTransfer,
     .answerTick = Op(&TMB::MasterAnswerTimerTick),
     .portOpened = nullptr,
     .asciiStartLetter = 'S',
     .strayDigitResets = true},
    // modeASCIISlave
    {.dataOffset = 3,
     .caption = "ASCII Slave ",
     .tryDisplay = false,
     .busyFollowsPort = false,
     .shortUnit = " F",
     .speedUnit = " frames / sec",
     .wholeAddressByte = false,
     .showsRequests = true,
     .link = {.idleState = stnWaitingForCommand,
              .busyWhileOpen = true,
              .waitingState = stnWaitingForCommand,
              .endsTransactionOnClose = false,
              .sendFrame = Op(&TMB::SendASCIIAnswer),
              .start = nullptr,
              .receive = Op(&TMB::ReceiveASCII),
              .firstByteAccepted = Op(&TMB::ASCIISlaveFirstByteAccepted),
              .frameAccepted = Op(&TMB::SlaveAcceptedASCIIFrame)},
     .delayTick = Op(&TMB::SendSlaveAnswer),
     .answerTick = Op(&TMB::ASCIISlaveTimeOutTick),
     .portOpened = Op(&TMB::ASCIISlavePortOpened),
     .asciiStartLetter = 'M',
     .strayDigitResets = false},
    // modeDiagnostic
    {.dataOffset = 2,
     .caption = "Diagnostic ",
     .tryDisplay = false,
     .busyFollowsPort = false,
     .shortUnit = " F",
     .speedUnit = " frames / sec",
     .wholeAddressByte = false,
     .showsRequests = false,
     .link = {.idleState = stnReady,
              .busyWhileOpen = true,
              .waitingState = std::nullopt,
              .endsTransactionOnClose = false,
              .sendFrame = &TMB::SendBinaryRequest,
              .start = &TMB::StartDiagnosticSend,
              .receive = &TMB::ReceiveBinary,
              .firstByteAccepted = &TMB::DiagnosticFirstByteAccepted,
              .frameAccepted = &TMB::DiagnosticAcceptedFrame},
     .delayTick = &TMB::StartTransfer,
     .answerTick = nullptr,
     .portOpened = nullptr,
     .asciiStartLetter = 0,
     .strayDigitResets = false},
    // modeByte
    {.dataOffset = 2,
     .caption = "Byte Mode ",
     .tryDisplay = false,
     .busyFollowsPort = false,
     .shortUnit = " B",
     .speedUnit = " Bytes / sec",
     .wholeAddressByte = false,
     .showsRequests = false,
     .link = {.idleState = stnReady,
              .busyWhileOpen = false,
              .waitingState = std::nullopt,
              .endsTransactionOnClose = false,
              .sendFrame = &TMB::SendRawData,
              .start = &TMB::StartByteSend,
              .receive = &TMB::ReceiveBytes,
              .firstByteAccepted = nullptr,
              .frameAccepted = nullptr},
     .delayTick = &TMB::StartTransfer,
     .answerTick = nullptr,
     .portOpened = nullptr,
     .asciiStartLetter = 0,
     .strayDigitResets = false},
    // modeString
    {.dataOffset = 2,
     .caption = "String Mode ",
     .tryDisplay = false,
     .busyFollowsPort = false,
     .shortUnit = " S",
     .speedUnit = " string / sec",
     .wholeAddressByte = false,
     .showsRequests = false,
     .link = {.idleState = stnReady,
              .busyWhileOpen = false,
              .waitingState = std::nullopt,
              .endsTransactionOnClose = false,
              .sendFrame = Op(&TMB::SendString),
              .start = Op(&TMB::StartStringSend),
              .receive = Op(&TMB::ReceiveStringByte),
              .firstByteAccepted = nullptr,
              .frameAccepted = nullptr},
     .delayTick = &TMB::StartTransfer,
     .answerTick = nullptr,
     .portOpened = nullptr,
     .asciiStartLetter = 0,
     .strayDigitResets = false},
};

// The row's caption, units, try display and busy state are applied on every call, even when the
// mode does not change; counters and status are reset only on a real change. FirstTickInit relies
// on this by passing the current mode.
void TMB::SetMBMode(TMBMode m)
{
    static_assert(std::size(kModeRules) == size_t(modeString) + 1);
    // Values above modeString are ignored, and the mode and display stay as they were.
    if (int(m) > int(modeString))
        return; // not a mode
    const TModeRules& r = kModeRules[m];
    FDataOffset = r.dataOffset;
    setTitle(QString::fromLatin1(r.caption) + GetVersionText());
    SetTryDisplayVisible(r.tryDisplay);
    // In the two master modes, busy mirrors a closed port; every other mode is set busy whatever
    // the port state.
    SetMBBusy(r.busyFollowsPort ? !FMBPortOpen : true);
    FShortUnit = QString::fromLatin1(r.shortUnit);
    FSpeedUnit = QString::fromLatin1(r.speedUnit);

    // FMBMode is set before ModeChanged runs, so its Rules() call reads the new mode's row.
    const TMBMode previous = FMBMode;
    FMBMode = m;
    if (m != previous)
        ModeChanged();
}

// Clears the try maximum, both frame counters, the status, the lamps and the speed range. The
// request history and the speed graph are left alone; ClearAllCounters clears those as well.
void TMB::ModeChanged()
{
    FMBMasterTryNumberMax = 0;
    FMBNumberOfRxFrames = 0;
    FMBNumberOfTxFrames = 0;
    ShowFrameCounters();
    SetMBStatus(stOK, 0);
    // Slave modes start in stnWaitingForCommand and all others in stnReady.
    SetMBStatusNow(Rules().link.idleState);
    ResetIndicators();
    ResetSpeedMinMax();
}
