// A start of a send that an owner asks for from inside an end event which a
// start raised itself (a failed send, a broadcast, a send that waits for no
// answer). An owner that starts the next send from every end event would
// otherwise nest one start inside the other, one stack level per send. Such a
// start is noted and runs once the outermost start has returned, through the
// event loop: after the frame's sending time, and after MBMasterTimeOut on top
// when the send failed, so that a port that refuses output is tried at the
// pace of an unanswered request. Every version of the link component uses it
// around its own StartTransfer.
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>

class TTimer;

class TMBDeferredStart {
public:
    // `start` is the component's StartTransfer; the one-shot timer that runs
    // it later is a child of `owner`.
    TMBDeferredStart(QObject* owner, std::function<void()> start);
    TMBDeferredStart(const TMBDeferredStart&) = delete;
    TMBDeferredStart& operator=(const TMBDeferredStart&) = delete;

    // Asked at the top of StartTransfer. Inside an end event that a start
    // raised, the start is noted and false returned; otherwise a start noted
    // or waiting is dropped (this one replaces it) and true returned.
    bool StartNow();
    // Raises an end event of a start (`fire`) and counts it. Back at the
    // outermost one, a start noted inside it is set to run after `waitMs()`,
    // asked once the event has returned (the handler may have changed what
    // the wait depends on).
    void RaiseEnd(const std::function<void()>& fire, const std::function<uint32_t()>& waitMs);
    // Raises the end event of a close and drops a start asked for inside it,
    // with every other one noted or waiting: closing ends the owner's cycle.
    void RaiseEndOfClose(const std::function<void()>& fire);
    // Drops a start noted or waiting.
    void Drop();

    // The wait before a noted start: the sending time of `dataBytes` at
    // `bitRate`, plus `masterTimeOut` when the send failed.
    static uint32_t Wait(uint16_t dataBytes, int32_t bitRate, bool sendFailed, uint16_t masterTimeOut);

    TTimer* Timer() const { return FTimer; }

private:
    TTimer* FTimer;
    int FDepth = 0;
    bool FAsked = false;
};
