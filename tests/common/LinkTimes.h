// When a link component makes each send and ends each exchange, stamped as
// it does them, on its own thread. A send is stamped before the component
// starts the timer that lets the next one go, and a timer never fires early:
// so the gap from one stamp to the next is bounded below by that timer, on a
// busy machine too. The gap between the same frames as the far end of the
// line sees them has no such bound: the machine may hand one frame over late
// and the next one on time.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <vector>

#include "MBCommon.h"

template <class Component>
class LinkTimes {
public:
    enum Kind { Send, End };
    struct Event {
        Kind kind;
        qint64 at; // ms since the watch began
    };

    // Watches `mb` from now on, passing every event on to the handlers it
    // had; gives them back when it goes.
    explicit LinkTimes(Component& mb)
        : FMB(mb), FStatusNowChanged(mb.OnMBStatusNowChanged), FEndOfEvent(mb.OnMBMasterEndOfEvent)
    {
        FClock.start();
        mb.OnMBStatusNowChanged = [this](TMBStatusNow now, QString text) {
            if (now == stnSending)
                events.push_back({Send, FClock.elapsed()});
            if (FStatusNowChanged)
                FStatusNowChanged(now, text);
        };
        mb.OnMBMasterEndOfEvent = [this](auto status, QString text) {
            events.push_back({End, FClock.elapsed()});
            if (FEndOfEvent)
                FEndOfEvent(status, text);
        };
    }
    ~LinkTimes()
    {
        FMB.OnMBStatusNowChanged = FStatusNowChanged;
        FMB.OnMBMasterEndOfEvent = FEndOfEvent;
    }
    LinkTimes(const LinkTimes&) = delete;
    LinkTimes& operator=(const LinkTimes&) = delete;

    std::vector<qint64> Of(Kind kind) const
    {
        std::vector<qint64> at;
        for (const Event& e : events)
            if (e.kind == kind)
                at.push_back(e.at);
        return at;
    }

    std::vector<Event> events; // in the order they came

private:
    Component& FMB;
    QElapsedTimer FClock;
    decltype(Component::OnMBStatusNowChanged) FStatusNowChanged;
    decltype(Component::OnMBMasterEndOfEvent) FEndOfEvent;
};
