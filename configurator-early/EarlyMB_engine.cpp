// Earlier TEarlyMB: its link engine (MBEngine.h), the texts and lamp colours
// of the results, and the timers.
#include "EarlyMB.h"
#include "MBEngineImpl.h"

#include "ProgressBar.h"
#include "Timer.h"

template class TMBEngine<early::TEarlyMB, early::TEarlyMBTraits>;

namespace early {

using enum TEarlyMBStatus;

namespace {

constexpr TColor kSlaveErrorColor = 0x7CF9;

// Data position p is frame index p + 2; both blocks reach every position.
static_assert(TEarlyMBTraits::kTxFrameSize - 2 >= int(mblink::TDataBlock<TEarlyMB::kBufferSize>::kMinSpan));
static_assert(TEarlyMB::kRxFrameSize - 2 >= int(mblink::TDataBlock<TEarlyMB::kBufferSize>::kMinSpan));
// The longest frame, 2043 data bytes behind the header and before the CRC,
// fills the transmit frame exactly.
static_assert(TEarlyMB::kMaxDataPosition + mblink::kMinBinaryFrame == TEarlyMB::kBufferSize);

} // namespace

// ---- Status values ----------------------------------------------------------

QString TEarlyMB::StatusText(TEarlyMBStatus status, int32_t code)
{
    switch (status) {
    case stOK:
        return QStringLiteral("OK");
    case stSlaveGlobalError:
        return QStringLiteral("Slave Global Error: #") + QString::number(code);
    case stTimeOut:
        return QStringLiteral("Time Out");
    case stPortError:
        return QStringLiteral("Port Error");
    }
    return QString();
}

TColor TEarlyMB::StatusColor(TEarlyMBStatus status)
{
    switch (status) {
    case stOK:
        return clLime;
    case stSlaveGlobalError:
        return kSlaveErrorColor;
    case stTimeOut:
    case stPortError:
        return clRed;
    }
    return clBtnFace;
}

void TEarlyMB::ShowMBStatus() { FStatusLamp->Show(StatusColor(FMBStatus), FMBStatusString); }

// Exactly as told, whatever the port does.
void TEarlyMB::SetTryDisplayVisible(bool show)
{
    FTryBar->setVisible(show);
    FTryMaxBar->setVisible(show);
}

// ---- Timers -----------------------------------------------------------------------

// Retry or time-out, in whatever mode the tick comes: only the master starts
// the timer.
void TEarlyMB::AnswerTimerTick()
{
    FAnswerTimer->SetEnabled(false); // one shot
    MasterAnswerTimeOut();
}

// Only the slave's delayed answer starts the timer.
void TEarlyMB::DelayTimerTick()
{
    FDelayTimer->SetEnabled(false); // one shot
    SendSlaveAnswer();
}

} // namespace early
