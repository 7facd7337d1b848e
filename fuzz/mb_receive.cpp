// The link component's receive path with any bytes, in every mode of the
// current component and of the earlier edition's. What must hold:
//   - a frame is taken only with a good CRC (checked in every event that
//     reports a taken frame, and after every chunk);
//   - the receive block reads back exactly the received data bytes, and a
//     read past them gives 0;
//   - the raw channels never count more than their buffer holds;
//   - nothing is read or written past a buffer (the sanitizers and the
//     library's bounds checks of this build watch that).
#include "FuzzTargets.h"

#include "early_mb_test_access.h"
#include "mb_test_access.h"

#include <QByteArray>
#include <array>

namespace qmfuzz {

namespace {

// A read position no accept and no read of the component leaves behind.
constexpr uint16_t kSentinel = 2001;

bool CrcGood(const uint8_t* frame, int length)
{
    if (length < 2)
        return false;
    const uint16_t crc = mblink::CalcCRC16(frame, uint16_t(length - 2));
    return frame[length - 2] == uint8_t(crc) && frame[length - 1] == uint8_t(crc >> 8);
}

// The chunks the bytes arrive in: all at once (split 0), else chunks of 1 ..
// split bytes in a sequence that the split value fixes.
template <class Feed>
void FeedInChunks(const uint8_t* data, size_t size, uint8_t split, Feed&& feed)
{
    uint32_t state = split;
    size_t at = 0;
    while (at < size) {
        size_t n = size - at;
        if (split != 0) {
            state = state * 1103515245u + 12345u;
            n = std::min(n, size_t(1 + (state >> 16) % split));
        }
        feed(QByteArray(reinterpret_cast<const char*>(data + at), qsizetype(n)));
        at += n;
    }
}

// ---- The current component ---------------------------------------------------

struct Current {
    explicit Current(TMBMode mode) : mode(mode)
    {
        mb.SetMBRefreshListOnStartup(false);
        mb.SetMBMode(mode);
        mb.SetMBMasterAddressToSlave(1);
        mb.SetMBSlaveOwnAddress(1);
        mb.SetMBSlaveID(1);
        mb.OnMBMasterEndOfEvent = [this](TMBStatus, QString) { CheckTakenFrame(); };
        mb.OnMBDiagnosticReceivedAFrame = [this](uint16_t) { CheckTakenFrame(); };
        mb.OnMBSlaveReceivedCommand = [this](uint8_t, bool, uint16_t) {
            CheckTakenFrame();
            mb.MBWriteWord(7); // the owner's answer data
        };
        mb.OnMBReceivedAByte = [](uint16_t n) { FUZZ_CHECK(n <= TMB::kRawBufferSize, "more bytes than the buffer holds"); };
        mb.OnMBReceivedAString = [](const QString& s) {
            FUZZ_CHECK(s.size() <= TMB::kRawBufferSize, "a string longer than the buffer");
        };
    }

    bool Framed() const { return mode != modeByte && mode != modeString; }
    int Overhead() const { return mode == modeASCIIMaster || mode == modeASCIISlave ? 6 : 5; }

    void CheckTakenFrame()
    {
        const int length = mb.MBReceivedDataNumber() + Overhead();
        FUZZ_CHECK(length <= TMB::kRawBufferSize, "a taken frame longer than the buffer");
        FUZZ_CHECK(CrcGood(TMBTestAccess::RxFrame(mb), length), "a frame taken with a wrong CRC");
    }

    void CheckReadBack()
    {
        const uint8_t* frame = TMBTestAccess::RxFrame(mb) + TMBTestAccess::DataOffset(mb);
        mb.SetMBMBRXDataBufferIndex(1);
        for (int p = 1; p <= mb.MBReceivedDataNumber(); ++p)
            FUZZ_CHECK(mb.MBReadByte() == frame[p], "the receive block does not read back");
        FUZZ_CHECK(mb.MBReadByte() == 0 && mb.MBReadCardinal() == 0, "a read past the received data is not 0");
    }

    void Run(const uint8_t* data, size_t size, uint8_t split)
    {
        mb.SetMBMBRXDataBufferIndex(kSentinel);
        FeedInChunks(data, size, split, [this](const QByteArray& chunk) {
            TMBTestAccess::Feed(mb, chunk);
            FUZZ_CHECK(mb.MBNumberOfReceivedBytes() <= TMB::kRawBufferSize, "the raw buffer overflows");
            if (Framed() && mb.MBMBRXDataBufferIndex() != kSentinel) {
                CheckTakenFrame();
                CheckReadBack();
                mb.SetMBMBRXDataBufferIndex(kSentinel);
            }
        });
        if (!Framed())
            FUZZ_CHECK(mb.MBReceivedDataNumber() <= TMB::kRawBufferSize, "more raw bytes than the buffer holds");
    }

    TMBMode mode;
    TMB mb;
};

// ---- The earlier component ---------------------------------------------------

struct Earlier {
    explicit Earlier(early::TEarlyMBMode mode) : mode(mode)
    {
        mb.SetMBRefreshListOnStartup(false);
        mb.SetMBMode(mode);
        mb.SetMBMasterAddressToSlave(1);
        mb.SetMBSlaveOwnAddress(1);
        mb.SetMBSlaveID(1);
        mb.OnMBMasterEndOfEvent = [this](early::TEarlyMBStatus, QString) { CheckTakenFrame(); };
        mb.OnMBDiagnosticReceivedAFrame = [this](uint16_t) { CheckTakenFrame(); };
        mb.OnMBSlaveReceivedCommand = [this](uint8_t, bool, uint16_t) {
            CheckTakenFrame();
            mb.WriteWordToTX(7);
        };
        mb.OnMBReceivedAByte = [](uint16_t n) {
            FUZZ_CHECK(n <= early::TEarlyMB::kBufferSize, "more bytes than the buffer holds");
        };
        mb.OnMBReceivedAString = [](const QString& s) {
            FUZZ_CHECK(s.size() <= early::TEarlyMB::kBufferSize, "a string longer than the buffer");
        };
    }

    bool Framed() const { return mode != early::TEarlyMBMode::modeByte && mode != early::TEarlyMBMode::modeString; }

    void CheckTakenFrame()
    {
        const int length = mb.MBReceivedDataNumber() + 5;
        FUZZ_CHECK(length <= early::TEarlyMB::kBufferSize, "a taken frame longer than the buffer");
        FUZZ_CHECK(CrcGood(early::TEarlyMBTestAccess::RxFrame(mb), length), "a frame taken with a wrong CRC");
    }

    void CheckReadBack()
    {
        const uint8_t* frame = early::TEarlyMBTestAccess::RxFrame(mb) + 2;
        mb.SetMBMBRXDataBufferIndex(1);
        for (int p = 1; p <= mb.MBReceivedDataNumber(); ++p)
            FUZZ_CHECK(mb.ReadByteFromRX() == frame[p], "the receive block does not read back");
        FUZZ_CHECK(mb.ReadByteFromRX() == 0 && mb.ReadCardinalFromRX() == 0, "a read past the received data is not 0");
    }

    void Run(const uint8_t* data, size_t size, uint8_t split)
    {
        // The earlier setter keeps a read position within its block.
        const uint16_t sentinel = early::TEarlyMB::kMaxDataPosition;
        mb.SetMBMBRXDataBufferIndex(sentinel);
        FeedInChunks(data, size, split, [&](const QByteArray& chunk) {
            early::TEarlyMBTestAccess::Feed(mb, chunk);
            FUZZ_CHECK(mb.MBNumberOfReceivedBytes() <= early::TEarlyMB::kBufferSize, "the raw buffer overflows");
            if (Framed() && mb.MBMBRXDataBufferIndex() != sentinel) {
                CheckTakenFrame();
                CheckReadBack();
                mb.SetMBMBRXDataBufferIndex(sentinel);
            }
        });
        if (!Framed())
            FUZZ_CHECK(mb.MBReceivedDataNumber() <= early::TEarlyMB::kBufferSize, "more raw bytes than the buffer holds");
    }

    early::TEarlyMBMode mode;
    early::TEarlyMB mb;
};

constexpr std::array<TMBMode, 7> kCurrentModes = {modeMaster,     modeSlave, modeASCIIMaster, modeASCIISlave,
                                                   modeDiagnostic, modeByte,  modeString};
constexpr std::array<early::TEarlyMBMode, 5> kEarlierModes = {early::TEarlyMBMode::modeMaster, early::TEarlyMBMode::modeSlave, early::TEarlyMBMode::modeDiagnostic,
                                                         early::TEarlyMBMode::modeByte, early::TEarlyMBMode::modeString};

} // namespace

int mb_receive(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const size_t choice = data[0] % (kCurrentModes.size() + kEarlierModes.size());
    const uint8_t split = data[1];
    if (choice < kCurrentModes.size()) {
        Current link(kCurrentModes[choice]);
        link.Run(data + 2, size - 2, split);
    } else {
        Earlier link(kEarlierModes[choice - kCurrentModes.size()]);
        link.Run(data + 2, size - 2, split);
    }
    return 0;
}

} // namespace qmfuzz
