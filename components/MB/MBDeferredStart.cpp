/*
 * FDepth counts the end events being raised, StartNow notes a start asked for inside one, and
 * RaiseEnd arms the one-shot timer once the outermost event has returned, so the noted start runs
 * from the event loop.
 */
#include "MBDeferredStart.h"

#include "MBLink.h"
#include "Timer.h"

TMBDeferredStart::TMBDeferredStart(QObject* owner, std::function<void()> start) : FTimer(new TTimer(owner))
{
    FTimer->SetEnabled(false);
    FTimer->SetInterval(0);
    FTimer->OnTimer = [this, start = std::move(start)] {
        // Disabled before start runs, so the timer fires once; start may arm it again through
        // RaiseEnd.
        FTimer->SetEnabled(false); // one shot
        start();
    };
}

bool TMBDeferredStart::StartNow()
{
    if (FDepth > 0) {
        FAsked = true;
        return false;
    }
    FTimer->SetEnabled(false);
    return true;
}

void TMBDeferredStart::RaiseEnd(const std::function<void()>& fire, const std::function<uint32_t()>& waitMs)
{
    ++FDepth;
    fire();
    --FDepth;
    // A nested end event leaves FAsked set, so only the outermost one schedules the start.
    if (FDepth > 0 || !FAsked)
        return;
    FAsked = false;
    FTimer->SetInterval(waitMs());
    FTimer->SetEnabled(true);
}

void TMBDeferredStart::RaiseEndOfClose(const std::function<void()>& fire)
{
    ++FDepth;
    fire();
    --FDepth;
    Drop();
}

void TMBDeferredStart::Drop()
{
    FAsked = false;
    FTimer->SetEnabled(false);
}

uint32_t TMBDeferredStart::Wait(uint16_t dataBytes, int32_t bitRate, bool sendFailed, uint16_t masterTimeOut)
{
    return uint32_t(mblink::TimeOfSending(dataBytes, bitRate)) + (sendFailed ? uint32_t(masterTimeOut) : 0u);
}
