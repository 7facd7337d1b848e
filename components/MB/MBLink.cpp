// CRC-16/MODBUS and the sending time of the shared frame layer.
#include "MBLink.h"

#include <cmath>

namespace mblink {

uint16_t CalcCRC16(const uint8_t* data, uint16_t length)
{
    uint16_t crc = 0xFFFF;
    for (uint16_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    return crc;
}

uint16_t TimeOfSending(uint16_t dataBytes, int32_t bitRate)
{
    if (bitRate <= 0)
        return 65535;
    // Duration in ms of 10 x 2 bits, evaluated step by step in extended
    // precision and kept as a double.
    long double t = 1.0L / static_cast<long double>(bitRate);
    t = t * 10.0L;
    t = t * 2.0L;
    t = t * 1000.0L;
    const double perByte = static_cast<double>(t);
    // Finite and at most 65540 x 20000: the default rounding mode takes an
    // exact half to the even neighbour.
    const long double frame = static_cast<long double>(int32_t(dataBytes) + 5) * static_cast<long double>(perByte);
    const int64_t ms = static_cast<int64_t>(std::nearbyint(frame)) + 1;
    // The field is 16 bits wide: longer times saturate instead of wrapping.
    return ms > 65535 ? uint16_t(65535) : uint16_t(ms);
}

} // namespace mblink
