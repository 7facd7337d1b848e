// Reaches the internals of the earlier edition's TMB for tests, and a fixture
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

struct TMBTestAccess {
    using Wire = ::TMBTestAccess::Wire;

    // Lists the wire's port (and nothing of this machine) and opens it with
    // the Open button, as a user would.
    static void OpenOnLine(TMB& mb, const Wire& wire)
    {
        mb.SetPortSearch(mbserial::PortSearch{{}, {}, {wire.Path()}});
        mb.RefreshPortList();
        mb.FOpenButton->Click();
    }

    static void Feed(TMB& mb, const QByteArray& bytes) { mb.ProcessReceivedData(bytes); }

    static TTimer* AnswerTimer(TMB& mb) { return mb.FAnswerTimer; }
    static TTimer* DelayTimer(TMB& mb) { return mb.FDelayTimer; }
    static TTimer* SecondTimer(TMB& mb) { return mb.FSecondTimer; }
    static TTimer* TxLampTimer(TMB& mb) { return mb.FTxLampTimer; }
    static TTimer* RxLampTimer(TMB& mb) { return mb.FRxLampTimer; }
    static TTimer* RestartTimer(TMB& mb) { return mb.FStart.Timer(); }
    static bool FirstTick(TMB& mb) { return mb.FFirstTick; }

    static const uint8_t* TxFrame(TMB& mb) { return mb.FTxFrame.data(); }
    static void WriteCardinal(TMB& mb, uint32_t v) { mb.WriteCardinalToTX(v); }
    static void WriteString(TMB& mb, const QByteArray& s) { mb.WriteStringToTX(s); }
    static void SetReceived(TMB& mb, uint16_t n) { mb.FMBReceivedDataNumber = n; }
    static uint8_t* RxFrame(TMB& mb) { return mb.FRxFrame.data(); }

    static void SetSpeedCounter(TMB& mb, uint16_t n) { mb.FSpeedCounter = n; }
    static uint16_t SpeedCounter(TMB& mb) { return mb.FSpeedCounter; }
    static void ShowSpeedWith(TMB& mb, uint32_t speed, uint32_t max)
    {
        mb.FMBSpeed = speed;
        mb.FMBSpeedMax = max;
        mb.ShowSpeed();
    }
    static void ShowTryNumber(TMB& mb, uint8_t n) { mb.ShowTryNumber(n); }
};

inline void PrintTo(TMBStatus s, std::ostream* os) { *os << TMB::StatusText(s, 0).toStdString(); }

} // namespace early

namespace mbtest {

// An earlier TMB in the given mode, opened on a pseudo-terminal (at the
// form's 115200 bit/s); records its end events.
struct EarlyLink {
    explicit EarlyLink(early::TMBMode mode, bool open = true)
    {
        mb.SetMBRefreshListOnStartup(false);
        mb.SetMBBaud(baud115200);
        mb.SetMBMode(mode);
        mb.OnMBMasterEndOfEvent = [this](early::TMBStatus s, QString text) { ends.append({s, text}); };
        mb.OnMBPortOpenedOrClosed = [this](bool isOpen) { portEvents.append(isOpen); };
        if (open)
            early::TMBTestAccess::OpenOnLine(mb, wire);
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
    early::TMB mb;
    QList<std::pair<early::TMBStatus, QString>> ends;
    QList<bool> portEvents;
};

} // namespace mbtest
