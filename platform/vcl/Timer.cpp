/*
 * Every change of the enabled flag or interval stops the QTimer and restarts it only while enabled
 * with a nonzero interval; ticks reach the handler through Fire.
 */
#include "Timer.h"

TTimer::TTimer(QObject* owner) : QObject(owner)
{
    FTimer.setTimerType(Qt::PreciseTimer);
    connect(&FTimer, &QTimer::timeout, this, [this] { Fire(); });
    UpdateTimer();
}

void TTimer::SetEnabled(bool value)
{
    if (value == FEnabled)
        return;
    FEnabled = value;
    UpdateTimer();
}

void TTimer::SetInterval(unsigned ms)
{
    if (ms == FInterval)
        return;
    FInterval = ms;
    UpdateTimer();
}

void TTimer::Fire()
{
    if (FEnabled && FInterval != 0 && OnTimer)
        OnTimer();
}

void TTimer::UpdateTimer()
{
    FTimer.stop();
    if (FEnabled && FInterval != 0)
        FTimer.start(int(FInterval > 0x7FFFFFFFu ? 0x7FFFFFFFu : FInterval));
}
