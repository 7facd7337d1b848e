#pragma once
// The far end of a pseudo-terminal, standing in for a device on a serial line.
// The slave side is what the code under test opens by its path.

#include <QByteArray>
#include <QList>
#include <cstdint>
#include <string>

class PtyPeer {
public:
    // Opens a new pseudo-terminal and makes both ends raw. The peer keeps its own
    // descriptor of the slave open (without a lock) so that the master does not
    // see a hang-up between the opens and closes of the code under test.
    PtyPeer();
    ~PtyPeer();
    PtyPeer(const PtyPeer&) = delete;
    PtyPeer& operator=(const PtyPeer&) = delete;

    bool IsValid() const { return master_ >= 0; }
    const std::string& SlavePath() const { return slavePath_; }
    int MasterFd() const { return master_; }

    // Writes all bytes (waiting for room as needed, at most `timeoutMs`).
    bool Write(const QByteArray& bytes, int timeoutMs = 5000);
    // Reads until `count` bytes have arrived or `timeoutMs` has passed; returns what arrived.
    QByteArray ReadExactly(int count, int timeoutMs = 5000);
    // Reads what arrives until `quietMs` passes without a byte (bounded by `timeoutMs`).
    QByteArray ReadUntilQuiet(int quietMs, int timeoutMs = 5000);
    // Waits up to `timeoutMs` for at least one byte; returns all bytes readable then.
    QByteArray ReadSome(int timeoutMs);
    // Everything written to the slave side so far and not read yet, however
    // the line split it: the peer writes a marker through its own slave
    // descriptor behind it and reads up to the marker (the marker itself is
    // left out). Exact for output the line took at once (about 16 KiB fit);
    // what a writer kept back and writes later may come after the marker.
    QByteArray ReadWritten(int timeoutMs = 10000);

    // Closes the master: the device vanishes for whoever has the slave open.
    void HangUp();
    // Closes the peer's own slave descriptor.
    void CloseOwnSlave();

private:
    int master_ = -1;
    int ownSlave_ = -1;
    std::string slavePath_;
};

// Peer side of the binary frame format: nibble pairs with start and end markers, CRC-16/MODBUS.
namespace peerframe {
uint16_t Crc16(const uint8_t* data, size_t length);
uint16_t Crc16(const QByteArray& data);
// Frame bytes plus CRC (low byte first).
QByteArray WithCrc(const QByteArray& frame);
// Wire bytes of a frame (CRC included by the caller).
QByteArray EncodeBinary(const QByteArray& frame);
// The frames (CRC included) found in `wire`, in order; incomplete trailing data is kept in `rest`.
QList<QByteArray> DecodeBinary(const QByteArray& wire, QByteArray* rest = nullptr);
// A binary answer: 0x80 + (address & 15), id, error code, data; CRC appended.
QByteArray BinaryAnswer(uint8_t address, uint8_t id, uint8_t errorCode, const QByteArray& data);
}  // namespace peerframe
