#pragma once
// Float-to-integer conversion used everywhere a value is rounded: to the nearest integer, halves to
// the even neighbour (2.5 -> 2, 3.5 -> 4). Non-finite values and values beyond the 32-bit range are
// clamped, so a bad coordinate never becomes undefined behaviour.

#include <cmath>
#include <cstdint>
#include <limits>

namespace vevav {

inline int32_t Round(double v)
{
    if (std::isnan(v))
        return 0;
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    if (v <= lo)
        return std::numeric_limits<int32_t>::min();
    if (v >= hi)
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::nearbyint(v));
}

// Rounded as Round does, then kept within +-2^30, so that sums and differences of two such
// values (a box's width, a step past an edge) stay in range as well.
inline int32_t RoundClamped(double v)
{
    constexpr int32_t Far = 1 << 30;
    const int32_t r = Round(v);
    return r < -Far ? -Far : r > Far ? Far : r;
}

// 64-bit variant for the few places that round sizes which may exceed 32 bits.
inline int64_t Round64(double v)
{
    if (std::isnan(v))
        return 0;
    constexpr double lo = -9.2e18;
    constexpr double hi = 9.2e18;
    if (v <= lo)
        return static_cast<int64_t>(lo);
    if (v >= hi)
        return static_cast<int64_t>(hi);
    return static_cast<int64_t>(std::nearbyint(v));
}

} // namespace vevav
