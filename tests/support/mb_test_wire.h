// Byte lists, a test-side encoder of the link's frames (written independently
// of the component) and a fixture that opens a TMB on a pseudo-terminal.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <initializer_list>
#include <ostream>
#include <utility>

#include "mb_test_access.h"

// Failure messages name the states and results.
inline void PrintTo(TMBStatusNow s, std::ostream* os) { *os << TMB::StatusNowText(s).toStdString(); }
inline void PrintTo(TMBStatus s, std::ostream* os) { *os << TMB::StatusText(s, 0).toStdString(); }

namespace mbtest {

// A byte array written as a list of byte values.
inline QByteArray Bytes(std::initializer_list<int> list)
{
    QByteArray a;
    for (int b : list)
        a.append(char(b));
    return a;
}

inline uint16_t Crc16(const QByteArray& bytes)
{
    uint16_t crc = 0xFFFF;
    for (char ch : bytes) {
        crc ^= uint8_t(ch);
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    return crc;
}

inline QByteArray WithCrc(QByteArray frame)
{
    const uint16_t crc = Crc16(frame);
    frame.append(char(crc & 0xFF));
    frame.append(char(crc >> 8));
    return frame;
}

// Nibble-pair wire bytes of a binary frame.
inline QByteArray NibbleWire(const QByteArray& frame)
{
    QByteArray w;
    for (int i = 0; i < frame.size(); ++i) {
        const uint8_t b = uint8_t(frame[i]);
        uint8_t high = uint8_t(0x40 | (b >> 4));
        if (i == 0)
            high |= 0x80;
        if (i == frame.size() - 1)
            high |= 0x20;
        w.append(char(b & 0x0F));
        w.append(char(high));
    }
    return w;
}

inline QByteArray AsciiWire(char letter, const QByteArray& frame)
{
    return QByteArray(1, letter) + frame.toHex().toUpper() + ";";
}

// Binary answer: 0x80 + address, ID, code, data, CRC.
inline QByteArray BinaryAnswer(uint8_t address, uint8_t id, uint8_t code, const QByteArray& data = {})
{
    QByteArray f;
    f.append(char(0x80 | address));
    f.append(char(id));
    f.append(char(code));
    f.append(data);
    return NibbleWire(WithCrc(f));
}

// ASCII answer: address, ID, command, status, data, CRC.
inline QByteArray AsciiAnswer(uint8_t address, uint8_t id, uint8_t command, uint8_t status,
                              const QByteArray& data = {})
{
    QByteArray f;
    f.append(char(address));
    f.append(char(id));
    f.append(char(command));
    f.append(char(status));
    f.append(data);
    return AsciiWire('S', WithCrc(f));
}

// Binary request: address byte (query bit included), ID, command, data, CRC.
inline QByteArray BinaryRequest(uint8_t addressByte, uint8_t id, uint8_t command, const QByteArray& data = {})
{
    QByteArray f;
    f.append(char(addressByte));
    f.append(char(id));
    f.append(char(command));
    f.append(data);
    return NibbleWire(WithCrc(f));
}

// ASCII request: address, ID, command, 0, data, CRC.
inline QByteArray AsciiRequest(uint8_t address, uint8_t id, uint8_t command, const QByteArray& data = {})
{
    QByteArray f;
    f.append(char(address));
    f.append(char(id));
    f.append(char(command));
    f.append('\0');
    f.append(data);
    return AsciiWire('M', WithCrc(f));
}

// The frames (CRC included) in nibble-pair wire bytes as the component writes
// them: each start marker opens a frame, each end marker closes it.
inline QList<QByteArray> DecodeNibbleWire(const QByteArray& wire)
{
    QList<QByteArray> frames;
    QByteArray frame;
    for (int i = 0; i + 1 < wire.size(); i += 2) {
        const uint8_t low = uint8_t(wire[i]);
        const uint8_t high = uint8_t(wire[i + 1]);
        if (high & 0x80)
            frame.clear();
        frame.append(char(((high & 0x0F) << 4) | (low & 0x0F)));
        if (high & 0x20)
            frames.append(frame);
    }
    return frames;
}

// The frames (CRC included) of ASCII wire text: start letter, hex digits, ";".
inline QList<QByteArray> DecodeAsciiWire(const QByteArray& wire)
{
    QList<QByteArray> frames;
    for (const QByteArray& part : wire.split(';')) {
        if (part.size() > 1)
            frames.append(QByteArray::fromHex(part.mid(1)));
    }
    return frames;
}

// A frame whose last two bytes are its CRC; without them.
inline bool CrcGood(const QByteArray& frameWithCrc)
{
    return frameWithCrc.size() >= 2 && WithCrc(frameWithCrc.chopped(2)) == frameWithCrc;
}

// A TMB in the given mode, opened on a pseudo-terminal; records its events.
struct Link {
    explicit Link(TMBMode mode, bool open = true)
    {
        mb.SetMBRefreshListOnStartup(false);
        mb.SetMBMode(mode);
        mb.OnMBMasterEndOfEvent = [this](TMBStatus s, QString text) { ends.append({s, text}); };
        mb.OnMBPortOpenedOrClosed = [this](bool isOpen) { portEvents.append(isOpen); };
        if (open)
            TMBTestAccess::OpenOnLine(mb, wire);
    }
    // Number of frames on the wire: binary start markers or ASCII start letters.
    int FramesSent() const
    {
        const bool ascii = mb.MBMode() == modeASCIIMaster;
        int n = 0;
        for (char c : wire.All())
            if (ascii ? c == 'M' : (uint8_t(c) & 0xC0) == 0xC0)
                ++n;
        return n;
    }

    TMBTestAccess::Wire wire; // outlives the component
    TMB mb;
    QList<std::pair<TMBStatus, QString>> ends;
    QList<bool> portEvents;
};

} // namespace mbtest
