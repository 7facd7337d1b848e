// The window's one way to the instrument: the link component behind a narrow
// seam. Each edition's window plugs in its own link component with its own
// pacing; the window and its parts see only the records.
#pragma once

#include "InstrumentRecords.h"

#include <QString>
#include <functional>

class TInstrumentLink {
public:
    virtual ~TInstrumentLink() = default;

    virtual bool PortOpen() const = 0;
    // Closes the port if it is open; the exchange in flight ends.
    virtual void ClosePort() = 0;
    // The port the link's list selects at its first refresh, and that it
    // remembers when the user selects another.
    virtual QString LastUsedPort() const = 0;
    virtual void SetLastUsedPort(const QString& port) = 0;

    // Hands the request over as command 1; the link's pacing decides when it
    // leaves. Exactly one exchange runs at a time.
    virtual void SendRequest(const TInstrumentRequest& request) = 0;
    // The answer of the exchange that has just ended with a valid answer.
    virtual TInstrumentAnswer ReadAnswer() = 0;

    // Raised at the end of every exchange: answerOK when a valid answer came.
    std::function<void(bool answerOK)> OnExchangeEnded;
    // Raised when the user has opened (true) or closed (false) the port.
    std::function<void(bool portOpen)> OnPortOpenedOrClosed;
};
