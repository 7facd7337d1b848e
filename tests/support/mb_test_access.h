// Reaches the internals of TMB for tests: feeds received bytes, fires timer
// handlers directly, and opens the component on a pseudo-terminal whose far
// end the test reads.
#pragma once

#include <QByteArray>
#include <algorithm>
#include <ostream>
#include <vector>

#include "Button.h"
#include "ListBox.h"
#include "MB.h"
#include "PtyPeer.h"
#include "SpeedButton.h"
#include "Timer.h"

// The link engine's fields that no property shows, as either version's test
// access reads them (EngineFields).
struct TMBEngineFields {
    int32_t bitRate;
    uint8_t byteSize;
    uint8_t parity;
    uint8_t stopBits;
    int32_t dataOffset;
    bool portActive;
    bool framesZero; // the transmit and the receive frame
    uint8_t pendingNibble;
    uint8_t lastWireByte;
    bool stringArmed;
    bool answerTimerOn;
    bool delayTimerOn;
    bool startTimerOn; // a start asked for from inside an end event

    bool operator==(const TMBEngineFields&) const = default;

    static bool Zero(const uint8_t* bytes, size_t size)
    {
        return std::all_of(bytes, bytes + size, [](uint8_t b) { return b == 0; });
    }
};

inline std::ostream& operator<<(std::ostream& os, const TMBEngineFields& f)
{
    return os << "{rate " << f.bitRate << ", " << int(f.byteSize) << " bits, parity " << int(f.parity)
              << ", stop " << int(f.stopBits) << ", data offset " << f.dataOffset << ", port "
              << (f.portActive ? "active" : "inactive") << ", frames " << (f.framesZero ? "zero" : "not zero")
              << ", nibble " << int(f.pendingNibble) << ", wire byte " << int(f.lastWireByte) << ", string "
              << (f.stringArmed ? "armed" : "unarmed") << ", timers answer " << f.answerTimerOn << " delay "
              << f.delayTimerOn << " start " << f.startTimerOn << "}";
}

struct TMBTestAccess {
    // The far end of the component's port: what the component writes
    // arrives here. Outlives the component that opens it.
    struct Wire {
        // Everything the component wrote since it opened the port, or since
        // Clear.
        QByteArray All() const
        {
            taken += line.ReadWritten();
            return taken;
        }
        void Clear()
        {
            All();
            taken.clear();
        }
        // Reads a write that is larger than the line takes at once (the
        // component's port thread writes the rest as the line drains).
        QByteArray ReadLarge(int count) const
        {
            taken += line.ReadExactly(count - int(taken.size()));
            return taken;
        }
        std::string Path() const { return line.SlavePath(); }

        mutable PtyPeer line;
        mutable QByteArray taken;
    };

    // Lists the wire's port (and nothing of this machine) and opens it with
    // the Open button, as a user would.
    static void OpenOnLine(TMB& mb, const Wire& wire)
    {
        mb.SetPortSearch(mbserial::PortSearch{{}, {}, {wire.Path()}});
        mb.FRefreshButton->SetEnabled(true);
        mb.RefreshPortList();
        mb.FOpenButton->Click();
    }
    static void Close(TMB& mb) { mb.MBClosePort(); }

    static void Feed(TMB& mb, const QByteArray& bytes) { mb.ProcessReceivedData(bytes); }

    // Timer handlers, run as their tick would.
    static void AnswerTick(TMB& mb) { mb.FAnswerTimer->Fire(); }
    static void DelayTick(TMB& mb) { mb.FDelayTimer->Fire(); }
    static void SecondTick(TMB& mb) { mb.FSecondTimer->Fire(); }
    static void TxLampTick(TMB& mb) { mb.FTxLampTimer->Fire(); }
    static void RxLampTick(TMB& mb) { mb.FRxLampTimer->Fire(); }
    static TTimer* AnswerTimer(TMB& mb) { return mb.FAnswerTimer; }
    static TTimer* DelayTimer(TMB& mb) { return mb.FDelayTimer; }
    static TTimer* SecondTimer(TMB& mb) { return mb.FSecondTimer; }
    static TTimer* TxLampTimer(TMB& mb) { return mb.FTxLampTimer; }
    static TTimer* RxLampTimer(TMB& mb) { return mb.FRxLampTimer; }
    static TTimer* RestartTimer(TMB& mb) { return mb.FStart.Timer(); }

    // Frame layer internals.
    static const uint8_t* TxFrame(TMB& mb) { return mb.FTxFrame.data(); }
    static uint8_t* RxFrame(TMB& mb) { return mb.FRxFrame.data(); }
    static int32_t DataOffset(TMB& mb) { return mb.FDataOffset; }
    static void SetReceived(TMB& mb, uint16_t n) { mb.FMBReceivedDataNumber = n; }
    // Data positions 1 .. MBDataNumberToSend of the transmit block.
    static std::vector<uint8_t> TxData(const TMB& mb)
    {
        const auto first = mb.FTxFrame.begin() + mb.FDataOffset + 1;
        return std::vector<uint8_t>(first, first + mb.MBDataNumberToSend());
    }
    static TMBEngineFields EngineFields(const TMB& mb)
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
    static void WriteCardinal(TMB& mb, uint32_t v) { mb.WriteCardinalToTX(v); }
    static void WriteString(TMB& mb, const QByteArray& s) { mb.WriteStringToTX(s); }
    static void ResetReceiver(TMB& mb) { mb.ResetReceiver(); }
    static void StartTransfer(TMB& mb) { mb.StartTransfer(); }
    static void SetMBStatusNow(TMB& mb, TMBStatusNow s) { mb.SetMBStatusNow(s); }
    static void SetMBStatus(TMB& mb, TMBStatus s, int code) { mb.SetMBStatus(s, code); }

    // Panel internals.
    static void SetSpeedCounter(TMB& mb, uint16_t n) { mb.FSpeedCounter = n; }
    static uint16_t SpeedCounter(TMB& mb) { return mb.FSpeedCounter; }
    static uint32_t SpeedMin(TMB& mb) { return mb.FSpeedMin; }
    static const int32_t* SpeedHistory(TMB& mb) { return mb.FSpeedHistory.data(); }
    static void ShowSpeedWith(TMB& mb, uint32_t speed, uint32_t min, uint32_t max)
    {
        mb.FMBSpeed = speed;
        mb.FSpeedMin = min;
        mb.FMBSpeedMax = max;
        mb.ShowSpeed();
    }
    static void ShowTXCount(TMB& mb) { mb.ShowTXCount(); }
    static void ShowRXCount(TMB& mb, uint16_t n) { mb.ShowRXCount(n); }
    static void TxLampOn(TMB& mb) { mb.TxLampOn(); }
    static void RxLampOn(TMB& mb) { mb.RxLampOn(); }
    static bool FirstTick(TMB& mb) { return mb.FFirstTick; }
};
