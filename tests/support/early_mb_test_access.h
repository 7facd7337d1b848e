// Reaches the internals of the earlier edition's link component for tests, and a fixture
// that opens it on a pseudo-terminal, beside the current component's (the
// wire helpers of mb_test_wire.h serve both: the binary framing is common).
#pragma once

#include <QByteArray>
#include <QList>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <utility>

#include "EarlyMB.h"
#include "Shape.h"
#include "SpeedButton.h"
#include "Timer.h"
#include "mb_test_wire.h"

namespace early {

struct TEarlyMBTestAccess {
    using Wire = ::TMBTestAccess::Wire;

    // Lists the wire's port (and nothing of this machine) and opens it with
    // the Open button, as a user would.
    static void OpenOnLine(TEarlyMB& mb, const Wire& wire)
    {
        mb.SetPortSearch(mbserial::PortSearch{{}, {}, {wire.Path()}});
        mb.RefreshPortList();
        mb.FOpenButton->Click();
    }

    static void Feed(TEarlyMB& mb, const QByteArray& bytes) { mb.ProcessReceivedData(bytes); }

    static TTimer* AnswerTimer(TEarlyMB& mb) { return mb.FAnswerTimer; }
    static TTimer* DelayTimer(TEarlyMB& mb) { return mb.FDelayTimer; }
    static TTimer* SecondTimer(TEarlyMB& mb) { return mb.FSecondTimer; }
    // The one-second tick, run as it would run: the first one starts the
    // panel up and applies the mode again.
    static void SecondTick(TEarlyMB& mb) { mb.FSecondTimer->Fire(); }
    static TTimer* TxLampTimer(TEarlyMB& mb) { return mb.FTxLampTimer; }
    static TTimer* RxLampTimer(TEarlyMB& mb) { return mb.FRxLampTimer; }
    static TTimer* RestartTimer(TEarlyMB& mb) { return mb.FStart.Timer(); }
    static bool FirstTick(TEarlyMB& mb) { return mb.FFirstTick; }

    static const uint8_t* TxFrame(TEarlyMB& mb) { return mb.FTxFrame.data(); }
    static TMBEngineFields EngineFields(const TEarlyMB& mb)
    {
        return {mb.FBaudRate,
                mb.FByteSize,
                mb.FParity,
                mb.FStopBits,
                mb.FDataOffset,
                mb.FComm.Active(),
                TMBEngineFields::Zero(mb.FTxFrame.data(), mb.FTxFrame.size()) &&
                    TMBEngineFields::Zero(mb.FRxFrame.data(), mb.FRxFrame.size()),
                mb.FNibbles.FPendingNibble,
                mb.FNibbles.FLastWireByte,
                mb.FStringArmed,
                mb.FAnswerTimer->Enabled(),
                mb.FDelayTimer->Enabled(),
                mb.FStart.Timer()->Enabled()};
    }
    static void WriteCardinal(TEarlyMB& mb, uint32_t v) { mb.WriteCardinalToTX(v); }
    static void WriteString(TEarlyMB& mb, const QByteArray& s) { mb.WriteStringToTX(s); }
    static void SetReceived(TEarlyMB& mb, uint16_t n) { mb.FMBReceivedDataNumber = n; }
    static uint8_t* RxFrame(TEarlyMB& mb) { return mb.FRxFrame.data(); }

    static void SetSpeedCounter(TEarlyMB& mb, uint16_t n) { mb.FSpeedCounter = n; }
    static uint16_t SpeedCounter(TEarlyMB& mb) { return mb.FSpeedCounter; }
    static void ShowSpeedWith(TEarlyMB& mb, uint32_t speed, uint32_t max)
    {
        mb.FMBSpeed = speed;
        mb.FMBSpeedMax = max;
        mb.ShowSpeed();
    }
    static void ShowTryNumber(TEarlyMB& mb, uint8_t n) { mb.ShowTryNumber(n); }
};

inline void PrintTo(TEarlyMBStatus s, std::ostream* os) { *os << TEarlyMB::StatusText(s, 0).toStdString(); }

} // namespace early

namespace mbtest {

// An earlier link component in the given mode, opened on a pseudo-terminal (at the
// form's 115200 bit/s); records its end events.
struct EarlyLink {
    explicit EarlyLink(early::TEarlyMBMode mode, bool open = true)
    {
        mb.SetMBRefreshListOnStartup(false);
        mb.SetMBBaud(baud115200);
        mb.SetMBMode(mode);
        mb.OnMBMasterEndOfEvent = [this](early::TEarlyMBStatus s, QString text) { ends.append({s, text}); };
        mb.OnMBPortOpenedOrClosed = [this](bool isOpen) { portEvents.append(isOpen); };
        if (open)
            early::TEarlyMBTestAccess::OpenOnLine(mb, wire);
    }
    // Start-marked bytes on the wire: binary frames sent.
    int FramesSent() const
    {
        int n = 0;
        for (char c : wire.All())
            if ((uint8_t(c) & 0xC0) == 0xC0)
                ++n;
        return n;
    }
    // The data bytes of the receive block, read from position 1.
    QByteArray Received()
    {
        QByteArray d;
        mb.SetMBMBRXDataBufferIndex(1);
        for (int i = 0; i < mb.MBReceivedDataNumber(); ++i)
            d.append(char(mb.ReadByteFromRX()));
        return d;
    }

    TMBTestAccess::Wire wire; // outlives the component
    early::TEarlyMB mb;
    QList<std::pair<early::TEarlyMBStatus, QString>> ends;
    QList<bool> portEvents;
};

} // namespace mbtest
