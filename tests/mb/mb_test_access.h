// Reaches the internals of TMB for tests: feeds received bytes, fires timer
// handlers directly and opens the component on a write sink instead of a
// serial device.
#pragma once

#include <QByteArray>
#include <QList>

#include "MB.h"
#include "SpeedButton.h"
#include "Timer.h"

struct TMBTestAccess {
    // Wire bytes written by the component, one entry per write call.
    struct Wire {
        QList<QByteArray> writes;
        QByteArray All() const
        {
            QByteArray a;
            for (const QByteArray& w : writes)
                a += w;
            return a;
        }
        void Clear() { writes.clear(); }
    };

    // Opens the component on `wire` with the Open button, as a user would,
    // without a device: the list holds one entry.
    static void OpenOnSink(TMB& mb, Wire& wire)
    {
        OpenWithSink(mb, [&wire](const QByteArray& s) { wire.writes.append(s); });
    }
    static void OpenWithSink(TMB& mb, std::function<void(const QByteArray&)> sink)
    {
        mb.FComm.SetWriteSink(std::move(sink));
        mb.FOpenButton->SetEnabled(true);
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

    // Frame layer internals.
    static const uint8_t* TxFrame(TMB& mb) { return mb.FTxFrame.data(); }
    static uint8_t* RxFrame(TMB& mb) { return mb.FRxFrame.data(); }
    static int32_t DataOffset(TMB& mb) { return mb.FDataOffset; }
    static void SetReceived(TMB& mb, uint16_t n) { mb.FMBReceivedDataNumber = n; }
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
