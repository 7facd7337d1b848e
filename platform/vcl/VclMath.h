// Rounding as the original forms' run-time library did it: to the nearest
// integer, an exact half to the even neighbour (52.5 -> 52, 53.5 -> 54).
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Half to even under the default rounding mode. Values outside the 64-bit
// range saturate; NaN gives 0 so that no caller meets undefined behaviour.
inline int64_t Round(long double x)
{
    if (std::isnan(x))
        return 0;
    const long double r = std::nearbyint(x);
    if (r >= 9223372036854775807.0L)
        return std::numeric_limits<int64_t>::max();
    if (r <= -9223372036854775808.0L)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(r);
}

inline int64_t Round(double x) { return Round(static_cast<long double>(x)); }
inline int64_t Round(float x) { return Round(static_cast<long double>(x)); }
