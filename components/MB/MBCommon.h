// What every version of the link component shares above its frame layer:
// the line rates, the live link states with their texts, the event types
// that carry no version-specific value, the speed text and the choice of a
// port list entry. The versions' own enumerations (modes, transaction
// results) and everything that differs stay with each version.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// Line rate; the baud combo box entry index equals the value.
enum TMBBaud : uint8_t {
    baud000075 = 0,
    baud000110,
    baud000134,
    baud000150,
    baud000300,
    baud000600,
    baud001200,
    baud001800,
    baud002400,
    baud004800,
    baud007200,
    baud009600,
    baud014400,
    baud019200,
    baud038400,
    baud057600,
    baud115200,
    baud128000,
    baud230400,
    baud460800,
    baud921600,
};

// Bit rate of a TMBBaud value; a value outside the table gives 9600.
int32_t MBBaudToBitRate(int value);
// The TMBBaud value of a bit rate; a rate the table does not list gives
// baud009600.
TMBBaud MBBaudOfBitRate(int32_t bitRate);
// Combo box text of a TMBBaud value ("75 baud" .. "921600 baud").
QString MBBaudText(TMBBaud value);

// Live link state.
enum TMBStatusNow : uint8_t {
    stnReady = 0,
    stnSending = 1,
    stnWaitingForAnswer = 2,
    stnReceiving = 3,
    stnPortError = 4,
    stnTimeOut = 5,
    stnWaitingForCommand = 6,
    stnReceivedCommand = 7,
};

// "Ready", "Sending", ... "Received Command"; empty for a value outside the
// enumeration.
QString MBStatusNowText(TMBStatusNow state);

// Events carry values only, no sender.
using TStatusNowChanged = std::function<void(TMBStatusNow MBStatusNow, QString MBStatusNowString)>;
using TPortOpenedOrClosed = std::function<void(bool MBbPortOpen)>;
using TOnMBBusyChanged = std::function<void(bool MBbBusy)>;
using TOnMBDiagnosticReceivedAFrame = std::function<void(uint16_t ReceivedDataNumber)>;
using TOnMBSlaveReceivedCommand =
    std::function<void(uint8_t Command, bool QueryMode, uint16_t ReceivedDataNumber)>;
using TOnMBReceivedAByte = std::function<void(uint16_t ReceivedBytesNumber)>;
using TOnMBReceivedAString = std::function<void(QString ReceivedString)>;

// Speed text of a value: "0".."999" whole; from 1000 on v / 1000 with one
// decimal (the decimal separator of the number patterns) and "k".
QString MBSpeedText(uint32_t v);

// The entry a refreshed port list selects: the one equal to lastUsed
// (compared without regard to ASCII case), else the first; -1 for an empty
// list.
int MBPortToSelect(const QStringList& items, const QString& lastUsed);
