// The link component's receive path with any bytes, in every mode of the
// current component and of the earlier edition's. The first byte chooses
// the component and mode (and whether the bytes are stretched past the
// buffer, see Arriving), the second how they are split into chunks. What
// must hold:
//   - a frame is taken only with a good CRC (checked in every event that
//     reports a taken frame, and after every chunk);
//   - the receive block reads back exactly the received data bytes, and a
//     read past them gives 0;
//   - the raw channels never count more than their buffer holds;
//   - in every mode that takes frames, an intact frame that follows the bytes
//     is taken, in whatever chunks it arrives: its data count, its data and
//     the mode's event are those of that frame;
//   - nothing is read or written past a buffer (the sanitizers and the
//     library's bounds checks of this build watch that).
//
// One component per mode serves every input. Before each input it is brought
// back to a fresh receiver through its own interface: a mode change (which
// clears the counters and the status), and in master mode a start byte of
// another address, which the receiver refuses and so empties its buffer and
// forgets any frame in progress.
#include "FuzzTargets.h"

#include "early_mb_test_access.h"
#include "mb_test_access.h"
#include "mb_test_wire.h"

#include <QByteArray>
#include <array>
#include <cstring>
#include <memory>

namespace qmfuzz {

namespace {

// A read position no accept and no read of the component leaves behind.
constexpr uint16_t kSentinel = 2001;

// The master's and the slave's own address.
constexpr uint8_t kAddress = 1;

// The frames' CRC (polynomial $A001 reflected, start $FFFF), computed here
// by table, apart from the component's own.
constexpr std::array<uint16_t, 256> kCrcTable = [] {
    std::array<uint16_t, 256> table{};
    for (int b = 0; b < 256; ++b) {
        uint16_t crc = uint16_t(b);
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
        table[size_t(b)] = crc;
    }
    return table;
}();

bool CrcGood(const uint8_t* frame, int length)
{
    if (length < 2)
        return false;
    uint16_t crc = 0xFFFF;
    for (int i = 0; i < length - 2; ++i)
        crc = uint16_t((crc >> 8) ^ kCrcTable[(crc ^ frame[i]) & 0xFF]);
    return frame[length - 2] == uint8_t(crc) && frame[length - 1] == uint8_t(crc >> 8);
}

// The bytes that arrive. In a binary frame mode, and in the earlier
// component's byte mode, a choice byte from 240 on with split 0 (all at
// once) stretches them to the given length, past what a buffer holds, so
// that a frame or a byte stream longer than a buffer needs no long input
// (and only the rare inputs that ask for it pay for the length): the bytes
// stay, and before their last two (a wire byte pair) comes a run of filler
// (frame bytes 0, or raw bytes 0), the same for every such input, so that
// the fuzzer learns nothing new from the length alone. Any other input
// arrives as it is. (In the current component's raw modes and in the ASCII
// modes, where a byte can update a display, a stretched input would cost a
// hundred ordinary ones.)
QByteArray Arriving(const uint8_t* data, size_t size, uint8_t choice, uint8_t split, qsizetype stretchedLength,
                    const QByteArray& filler)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    if (choice < 240 || split != 0 || size < 4)
        return bytes;
    QByteArray stretched = bytes.chopped(2);
    stretched.reserve(stretchedLength + filler.size());
    while (stretched.size() < stretchedLength - 2)
        stretched += filler;
    return stretched + bytes.right(2);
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
        feed(QByteArray::fromRawData(reinterpret_cast<const char*>(data + at), qsizetype(n)));
        at += n;
    }
}

// The chunks of an intact frame's wire bytes: each byte of `lengths` in turn
// gives the next chunk's length (1 .. 256), from its start again when used
// up; no lengths: the frame at once.
template <class Feed>
void FeedInChosenChunks(const QByteArray& wire, const uint8_t* lengths, size_t count, Feed&& feed)
{
    qsizetype at = 0;
    size_t next = 0;
    while (at < wire.size()) {
        qsizetype n = wire.size() - at;
        if (count != 0)
            n = std::min<qsizetype>(n, 1 + lengths[next++ % count]);
        feed(QByteArray::fromRawData(wire.constData() + at, n));
        at += n;
    }
}

// What an intact frame is made of: its header bytes come from the split
// byte, its data from the input's first bytes, up to `split` of them (so
// that the frame costs no more than the bytes before it).
struct IntactFrame {
    uint8_t header;
    QByteArray data;
};

IntactFrame MakeIntactFrame(const uint8_t* data, size_t size, uint8_t split)
{
    return {split, QByteArray(reinterpret_cast<const char*>(data), qsizetype(std::min<size_t>(size, split)))};
}

// The wire bytes of an intact frame that a component in a binary mode (master,
// slave or diagnostic) takes; the ID and the command follow from the header.
QByteArray BinaryFrameWire(bool master, bool slave, const IntactFrame& f)
{
    const uint8_t id = f.header % 3; // 0, the slave's own ID, or another
    const uint8_t command = uint8_t(f.header * 37u);
    if (master)
        return mbtest::BinaryAnswer(kAddress, id, command, f.data);
    if (slave) // the query bits 0x10 .. 0x40 as they come; own address or broadcast
        return mbtest::BinaryRequest(uint8_t((f.header & 0x70) | (f.header & 1 ? kAddress : 0)), id, command, f.data);
    // The diagnostic mode takes any frame.
    return f.header & 1 ? mbtest::BinaryAnswer(f.header & 15, id, command, f.data)
                        : mbtest::BinaryRequest(f.header & 0x7F, id, command, f.data);
}

// ---- The current component ---------------------------------------------------

struct Current {
    explicit Current(TMBMode m) : mode(m)
    {
        mb.SetMBRefreshListOnStartup(false);
        mb.SetMBMode(mode);
        mb.SetMBMasterAddressToSlave(kAddress);
        mb.SetMBSlaveOwnAddress(kAddress);
        mb.SetMBSlaveID(1);
        mb.OnMBMasterEndOfEvent = [this](TMBStatus, QString) {
            ++events;
            CheckTakenFrame();
        };
        mb.OnMBDiagnosticReceivedAFrame = [this](uint16_t) {
            ++events;
            CheckTakenFrame();
        };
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
    bool Ascii() const { return mode == modeASCIIMaster || mode == modeASCIISlave; }
    int Overhead() const { return Ascii() ? 6 : 5; }

    // A fresh receiver: see the file's head.
    void Reset()
    {
        mb.SetMBMode(mode == modeMaster ? modeSlave : modeMaster);
        mb.SetMBMode(modeMaster);
        TMBTestAccess::Feed(mb, mbtest::Bytes({0x00, 0xC0})); // a start byte without the answer bit
        mb.SetMBMode(mode);
    }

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
        // A read at the block's last position leaves the read position there.
        if (mb.MBReceivedDataNumber() < TMB::kMaxDataPosition)
            FUZZ_CHECK(mb.MBReadByte() == 0 && mb.MBReadCardinal() == 0, "a read past the received data is not 0");
    }

    void Feed(const QByteArray& chunk)
    {
        const int eventsBefore = events;
        TMBTestAccess::Feed(mb, chunk);
        FUZZ_CHECK(mb.MBNumberOfReceivedBytes() <= TMB::kRawBufferSize, "the raw buffer overflows");
        if (Framed() && mb.MBMBRXDataBufferIndex() != kSentinel) {
            ++taken;
            if (events == eventsBefore) // else each event checked its frame
                CheckTakenFrame();
            CheckReadBack();
            mb.SetMBMBRXDataBufferIndex(kSentinel);
        }
    }

    QByteArray Wire(const IntactFrame& f) const
    {
        const uint8_t id = f.header % 3;
        const uint8_t command = uint8_t(f.header * 37u);
        switch (mode) {
        case modeASCIIMaster:
            return mbtest::AsciiAnswer(kAddress, id, command, uint8_t(f.header * 101u), f.data);
        case modeASCIISlave:
            return mbtest::AsciiRequest(f.header & 1 ? kAddress : 0, id, command, f.data);
        default:
            return BinaryFrameWire(mode == modeMaster, mode == modeSlave, f);
        }
    }

    void Run(const uint8_t* data, size_t size, uint8_t choice, uint8_t split)
    {
        Reset();
        mb.SetMBMBRXDataBufferIndex(kSentinel);
        // Past the buffer: two wire bytes per frame byte.
        const QByteArray arriving = Arriving(data, size, Framed() && !Ascii() ? choice : 0, split,
                                             2 * TMB::kRawBufferSize + 616, mbtest::Bytes({0x00, 0x40}));
        FeedInChunks(reinterpret_cast<const uint8_t*>(arriving.constData()), size_t(arriving.size()), split,
                     [this](const QByteArray& chunk) { Feed(chunk); });
        if (!Framed()) {
            FUZZ_CHECK(mb.MBReceivedDataNumber() <= TMB::kRawBufferSize, "more raw bytes than the buffer holds");
            return;
        }

        const IntactFrame f = MakeIntactFrame(data, size, split);
        taken = 0;
        events = 0;
        FeedInChosenChunks(Wire(f), data, size, [this](const QByteArray& chunk) { Feed(chunk); });
        FUZZ_CHECK(taken == 1, "an intact frame was not taken once");
        // Its data as the frame carried it; that it reads back so was checked
        // as it was taken.
        FUZZ_CHECK(mb.MBReceivedDataNumber() == f.data.size() &&
                       std::memcmp(TMBTestAccess::RxFrame(mb) + TMBTestAccess::DataOffset(mb) + 1, f.data.constData(),
                                   size_t(f.data.size())) == 0,
                   "an intact frame's data is not the frame's");
        if (mode == modeMaster || mode == modeASCIIMaster || mode == modeDiagnostic)
            FUZZ_CHECK(events == 1, "an intact frame was not reported once");
    }

    TMBMode mode;
    TMB mb;
    int taken = 0, events = 0;
};

// ---- The earlier component ---------------------------------------------------

struct Earlier {
    // The earlier setter keeps a read position within its block.
    static constexpr uint16_t kEarlySentinel = early::TEarlyMB::kMaxDataPosition;

    explicit Earlier(early::TEarlyMBMode m) : mode(m)
    {
        mb.SetMBRefreshListOnStartup(false);
        mb.SetMBMode(mode);
        mb.SetMBMasterAddressToSlave(kAddress);
        mb.SetMBSlaveOwnAddress(kAddress);
        mb.SetMBSlaveID(1);
        mb.OnMBMasterEndOfEvent = [this](early::TEarlyMBStatus, QString) {
            ++events;
            CheckTakenFrame();
        };
        mb.OnMBDiagnosticReceivedAFrame = [this](uint16_t) {
            ++events;
            CheckTakenFrame();
        };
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

    // A fresh receiver: see the file's head. The byte mode's buffer, which
    // keeps its bytes across chunks, is emptied the same way.
    void Reset()
    {
        mb.SetMBMode(mode == early::TEarlyMBMode::modeMaster ? early::TEarlyMBMode::modeSlave : early::TEarlyMBMode::modeMaster);
        mb.SetMBMode(early::TEarlyMBMode::modeMaster);
        early::TEarlyMBTestAccess::Feed(mb, mbtest::Bytes({0x00, 0xC0}));
        mb.SetMBMode(mode);
    }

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
        if (mb.MBReceivedDataNumber() < early::TEarlyMB::kMaxDataPosition)
            FUZZ_CHECK(mb.ReadByteFromRX() == 0 && mb.ReadCardinalFromRX() == 0,
                       "a read past the received data is not 0");
    }

    void Feed(const QByteArray& chunk)
    {
        const int eventsBefore = events;
        early::TEarlyMBTestAccess::Feed(mb, chunk);
        FUZZ_CHECK(mb.MBNumberOfReceivedBytes() <= early::TEarlyMB::kBufferSize, "the raw buffer overflows");
        if (Framed() && mb.MBMBRXDataBufferIndex() != kEarlySentinel) {
            ++taken;
            if (events == eventsBefore)
                CheckTakenFrame();
            CheckReadBack();
            mb.SetMBMBRXDataBufferIndex(kEarlySentinel);
        }
    }

    void Run(const uint8_t* data, size_t size, uint8_t choice, uint8_t split)
    {
        Reset();
        mb.SetMBMBRXDataBufferIndex(kEarlySentinel);
        // Past the buffer: two wire bytes per frame byte, one per raw byte.
        const bool stretches = Framed() || mode == early::TEarlyMBMode::modeByte;
        const QByteArray arriving =
            Arriving(data, size, stretches ? choice : 0, split, (Framed() ? 2 : 1) * early::TEarlyMB::kBufferSize + 616,
                     Framed() ? mbtest::Bytes({0x00, 0x40}) : mbtest::Bytes({0x00}));
        FeedInChunks(reinterpret_cast<const uint8_t*>(arriving.constData()), size_t(arriving.size()), split,
                     [this](const QByteArray& chunk) { Feed(chunk); });
        if (!Framed()) {
            FUZZ_CHECK(mb.MBReceivedDataNumber() <= early::TEarlyMB::kBufferSize, "more raw bytes than the buffer holds");
            return;
        }

        const IntactFrame f = MakeIntactFrame(data, size, split);
        taken = 0;
        events = 0;
        const QByteArray wire = BinaryFrameWire(mode == early::TEarlyMBMode::modeMaster, mode == early::TEarlyMBMode::modeSlave, f);
        FeedInChosenChunks(wire, data, size, [this](const QByteArray& chunk) { Feed(chunk); });
        FUZZ_CHECK(taken == 1, "an intact frame was not taken once");
        FUZZ_CHECK(mb.MBReceivedDataNumber() == f.data.size() &&
                       std::memcmp(early::TEarlyMBTestAccess::RxFrame(mb) + 3, f.data.constData(),
                                   size_t(f.data.size())) == 0,
                   "an intact frame's data is not the frame's");
        if (mode == early::TEarlyMBMode::modeMaster || mode == early::TEarlyMBMode::modeDiagnostic)
            FUZZ_CHECK(events == 1, "an intact frame was not reported once");
    }

    early::TEarlyMBMode mode;
    early::TEarlyMB mb;
    int taken = 0, events = 0;
};

constexpr std::array<TMBMode, 7> kCurrentModes = {modeMaster,     modeSlave, modeASCIIMaster, modeASCIISlave,
                                                   modeDiagnostic, modeByte,  modeString};
constexpr std::array<early::TEarlyMBMode, 5> kEarlierModes = {early::TEarlyMBMode::modeMaster, early::TEarlyMBMode::modeSlave, early::TEarlyMBMode::modeDiagnostic,
                                                         early::TEarlyMBMode::modeByte, early::TEarlyMBMode::modeString};

// The components, made on first use; released by FinishLinkReceive.
std::array<std::unique_ptr<Current>, kCurrentModes.size()> gCurrent;
std::array<std::unique_ptr<Earlier>, kEarlierModes.size()> gEarlier;

} // namespace

void FinishLinkReceive()
{
    for (auto& c : gCurrent)
        c.reset();
    for (auto& e : gEarlier)
        e.reset();
}

int mb_receive(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const size_t choice = data[0] % (kCurrentModes.size() + kEarlierModes.size());
    const uint8_t split = data[1];
    if (choice < kCurrentModes.size()) {
        auto& link = gCurrent[choice];
        if (!link)
            link = std::make_unique<Current>(kCurrentModes[choice]);
        link->Run(data + 2, size - 2, data[0], split);
    } else {
        auto& link = gEarlier[choice - kCurrentModes.size()];
        if (!link)
            link = std::make_unique<Earlier>(kEarlierModes[choice - kCurrentModes.size()]);
        link->Run(data + 2, size - 2, data[0], split);
    }
    return 0;
}

} // namespace qmfuzz
