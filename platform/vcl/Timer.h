// A timer with an enabled flag, an interval in milliseconds and one handler.
// Setting a new interval or enabling restarts the period; a disabled timer
// never delivers a tick, not even one already queued.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class TTimer : public QObject {
    Q_OBJECT
public:
    explicit TTimer(QObject* owner = nullptr);

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    unsigned Interval() const { return FInterval; }
    void SetInterval(unsigned ms);

    std::function<void()> OnTimer;

    // For tests: run the handler as a tick would, if enabled.
    void Fire();

private:
    void UpdateTimer();

    QTimer FTimer;
    bool FEnabled = true;
    unsigned FInterval = 1000;
};
