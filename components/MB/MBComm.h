// The serial side that every version of the link component shares: the
// probe that fills a port list, and the open port with its port thread,
// TCommThread, which waits for serial events and hands each one over to the
// user-interface thread synchronously, where the received bytes are read and
// passed to the component.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <stdexcept>

#include "SerialPort.h"

// A port that could not be opened; the message names the port and the reason.
class EComError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Appends the ports of `search` that can be opened right now, in probe
// order. A port that fails to open is simply not listed; the probe raises
// nothing.
void EnumerateComPorts(QStringList* list, const mbserial::PortSearch& search);

class TCommThread;

// One open port of a component. Everything here runs on the user-interface
// thread.
class TMBComm {
public:
    TMBComm() = default;
    // Closes the port if it is open; no callback follows.
    ~TMBComm();
    TMBComm(const TMBComm&) = delete;
    TMBComm& operator=(const TMBComm&) = delete;

    // The port is open on the serial side.
    bool Active() const { return FCommActive; }

    // Opens `port` at the line settings given, its queues purged and DTR and
    // RTS dropped, and starts the port thread. Nothing happens while a port
    // is open. A port that cannot be opened, or an empty name (no port
    // chosen), raises EComError and leaves nothing open and no thread.
    void Open(const QString& port, int32_t rate, uint8_t byteSize, uint8_t parity, uint8_t stopBits);
    // Stops the port thread, still serving the hand-overs it posts meanwhile,
    // and closes the port before returning. Safe from inside OnDataAvailable.
    void Close();
    // Writes after every earlier write, only while the port is open; output
    // the driver does not take at once goes out as the line drains.
    void Write(QByteArrayView s);

    // Runs with each chunk of received bytes while the port is open; it may
    // close the port.
    std::function<void(const QByteArray&)> OnDataAvailable;

private:
    // Hands the bytes an event brought on, if the port is still open.
    void DoDataAvailable(const QByteArray& received);

    TCommThread* FCommThread = nullptr;
    bool FCommActive = false;
};
