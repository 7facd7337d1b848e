// The vocabulary every version of the link component shares.
#include "MBCommon.h"

#include "AsciiText.h"
#include "FormatFloat.h"

#include <iterator>

namespace {

// Indexed by TMBBaud value; the static_assert keeps its 21 entries in step with the enumeration.
constexpr int32_t kBitRates[] = {75,   110,   134,   150,   300,   600,    1200,   1800,   2400,   4800,  7200,
                                 9600, 14400, 19200, 38400, 57600, 115200, 128000, 230400, 460800, 921600};
static_assert(std::size(kBitRates) == size_t(baud921600) + 1);

} // namespace

int32_t MBBaudToBitRate(int value)
{
    // A negative or past-the-end value, such as 21, falls back to 9600.
    if (value < 0 || value >= int(std::size(kBitRates)))
        return 9600;
    return kBitRates[value];
}

TMBBaud MBBaudOfBitRate(int32_t bitRate)
{
    // Linear search, first match wins: 19200 is found at index 13, which is baud019200.
    for (size_t i = 0; i < std::size(kBitRates); ++i)
        if (kBitRates[i] == bitRate)
            return TMBBaud(i);
    return baud009600;
}

QString MBBaudText(TMBBaud value) { return QString::number(MBBaudToBitRate(value)) + QStringLiteral(" baud"); }

QString MBStatusNowText(TMBStatusNow state)
{
    switch (state) {
    case stnReady: return QStringLiteral("Ready");
    case stnSending: return QStringLiteral("Sending");
    case stnWaitingForAnswer: return QStringLiteral("Waiting For Answer");
    case stnReceiving: return QStringLiteral("Receiving");
    case stnPortError: return QStringLiteral("Port Error");
    case stnTimeOut: return QStringLiteral("Time Out");
    case stnWaitingForCommand: return QStringLiteral("Waiting For Command");
    case stnReceivedCommand: return QStringLiteral("Received Command");
    }
    // Reached only for a value outside the enumeration, since every enumerator returns above.
    return QString();
}

QString MBSpeedText(uint32_t v)
{
    // Below 1000 the value is shown whole; 1500 becomes 1.5, with one decimal of the pattern,
    // followed by "k".
    if (v < 1000)
        return FormatFloat(QStringLiteral("0"), v);
    return FormatFloat(QStringLiteral("0.0"), double(v) / 1000.0) + QStringLiteral("k");
}

int MBPortToSelect(const QStringList& items, const QString& lastUsed)
{
    for (int i = 0; i < items.size(); ++i)
        if (AsciiSameText(items[i], lastUsed))
            return i;
    // With no match the first entry is chosen; an empty list gives -1.
    return items.isEmpty() ? -1 : 0;
}
