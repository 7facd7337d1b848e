// Earlier TEarlyMB: the one place where the five modes are told apart. Each row
// names the mode's caption, try bars, counter captions, live states and what
// its counters feed into the speed, and the operations of its family
// (EarlyMB_engine.cpp, EarlyMB_slave.cpp, EarlyMB_raw.cpp) that the common
// paths call.
#include "EarlyMB.h"

#include "FormatFloat.h"
#include "Label.h"

#include <iterator>

namespace early {

using enum TEarlyMBMode;
using enum TEarlyMBStatus;

// Rows are indexed by the mode's numeric value, so their order must follow TEarlyMBMode 0 to 4.
// The static_assert in SetMBMode checks only the count. For example, busyFollowsPort makes the
// master's MBBusy true while its port is closed and false while it is open. The other four modes
// set MBBusy true whatever the port does.
const TEarlyMB::TModeRules TEarlyMB::kModeRules[5] = {
    // modeMaster
    {.caption = "MB Master V",
     .tryBars = true,
     .busyFollowsPort = true,
     .txCaption = "Tx frames:",
     .rxCaption = "Rx frames:",
     .link = {.idleState = stnReady,
              .busyWhileOpen = false,
              .waitingState = stnWaitingForAnswer,
              .endsTransactionOnClose = true,
              .sendFrame = &TEarlyMB::SendBinaryRequest,
              .start = &TEarlyMB::StartMasterTransfer,
              .receive = &TEarlyMB::ReceiveBinary,
              .firstByteAccepted = &TEarlyMB::MasterFirstByteAccepted,
              .frameAccepted = &TEarlyMB::MasterAcceptedBinaryFrame},
     .speedCountsSent = true,
     .speedCountsReceived = false},
    // modeSlave
    {.caption = "MB Slave V",
     .tryBars = false,
     .busyFollowsPort = false,
     .txCaption = "Tx frames:",
     .rxCaption = "Rx frames:",
     .link = {.idleState = stnWaitingForCommand,
              .busyWhileOpen = true,
              .waitingState = stnWaitingForCommand,
              .endsTransactionOnClose = false,
              .sendFrame = &TEarlyMB::SendBinaryAnswer,
              .start = nullptr,
              .receive = &TEarlyMB::ReceiveBinary,
              .firstByteAccepted = &TEarlyMB::SlaveFirstByteAccepted,
              .frameAccepted = &TEarlyMB::SlaveAcceptedBinaryFrame},
     .speedCountsSent = false,
     .speedCountsReceived = true},
    // modeDiagnostic
    {.caption = "MB Diagnostic V",
     .tryBars = false,
     .busyFollowsPort = false,
     .txCaption = "Tx frames:",
     .rxCaption = "Rx frames:",
     .link = {.idleState = stnReady,
              .busyWhileOpen = true,
              .waitingState = std::nullopt,
              .endsTransactionOnClose = false,
              .sendFrame = &TEarlyMB::SendBinaryRequest,
              .start = &TEarlyMB::StartDiagnosticSend,
              .receive = &TEarlyMB::ReceiveBinary,
              .firstByteAccepted = &TEarlyMB::DiagnosticFirstByteAccepted,
              .frameAccepted = &TEarlyMB::DiagnosticAcceptedFrame},
     .speedCountsSent = true,
     .speedCountsReceived = true},
    // modeByte
    {.caption = "MB Byte Mode V",
     .tryBars = false,
     .busyFollowsPort = false,
     .txCaption = "Tx Bytes:",
     .rxCaption = "Rx Bytes:",
     .link = {.idleState = stnReady,
              .busyWhileOpen = false,
              .waitingState = std::nullopt,
              .endsTransactionOnClose = false,
              .sendFrame = &TEarlyMB::SendRawData,
              .start = &TEarlyMB::StartByteSend,
              .receive = &TEarlyMB::ReceiveBytes,
              .firstByteAccepted = nullptr,
              .frameAccepted = nullptr},
     .speedCountsSent = false,
     .speedCountsReceived = false},
    // modeString
    {.caption = "MB String Mode V",
     .tryBars = false,
     .busyFollowsPort = false,
     .txCaption = "Tx strings:",
     .rxCaption = "Rx strings:",
     .link = {.idleState = stnReady,
              .busyWhileOpen = false,
              .waitingState = std::nullopt,
              .endsTransactionOnClose = false,
              .sendFrame = Op(&TEarlyMB::SendString),
              .start = Op(&TEarlyMB::StartStringSend),
              .receive = Op(&TEarlyMB::ReceiveStringByte),
              .firstByteAccepted = nullptr,
              .frameAccepted = nullptr},
     .speedCountsSent = false,
     .speedCountsReceived = true},
};

// Each part is padded by its pattern: 2013, 6 and 18 give "2013-06-18".
QString TEarlyMB::DateText()
{
    return FormatFloat(QStringLiteral("0000"), TEarlyMBTraits::kYear) + QStringLiteral("-") + FormatFloat(QStringLiteral("00"), TEarlyMBTraits::kMonth) +
           QStringLiteral("-") + FormatFloat(QStringLiteral("00"), TEarlyMBTraits::kDay);
}

// The title, the try bars, MBBusy and the counter captions are rewritten on every call, even when
// the mode stays the same. Only ModeChanged's resets depend on an actual change.
void TEarlyMB::SetMBMode(TEarlyMBMode m)
{
    static_assert(std::size(kModeRules) == size_t(modeString) + 1);
    // A value past modeString changes nothing, which keeps kModeRules indexed within its five
    // rows.
    if (int(m) > int(modeString))
        return; // not a mode
    const TModeRules& r = kModeRules[size_t(m)];
    setTitle(QString::fromLatin1(r.caption) + DateText());
    SetTryDisplayVisible(r.tryBars);
    // Example: in master mode with the port closed, MBBusy becomes true; setting the same mode
    // again after the port opens makes it false.
    SetMBBusy(r.busyFollowsPort ? !FMBPortOpen : true);
    FTxFramesCaption->SetCaption(QString::fromLatin1(r.txCaption));
    FRxFramesCaption->SetCaption(QString::fromLatin1(r.rxCaption));

    // FMBMode is set before ModeChanged because ModeChanged reads the new mode's row through
    // Rules().
    const TEarlyMBMode previous = FMBMode;
    FMBMode = m;
    if (m != previous)
        ModeChanged();
}

// Clears the statistics that the previous mode gathered, since the counters mean different things
// per mode (frames, bytes or strings).
void TEarlyMB::ModeChanged()
{
    FMBMasterTryNumberMax = 0;
    FMBNumberOfRxFrames = 0;
    FMBNumberOfTxFrames = 0;
    FTxFramesLabel->SetCaption(QStringLiteral("0"));
    FRxFramesLabel->SetCaption(QStringLiteral("0"));
    // The result goes back to stOK with code 0, so a status from the old mode does not carry over.
    SetMBStatus(stOK, 0);
    // The idle state comes from the new row: stnWaitingForCommand for the slave, stnReady for the
    // other modes.
    SetMBStatusNow(Rules().link.idleState);
    ResetIndicators();
}

} // namespace early
