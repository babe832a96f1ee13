#pragma once
// Document coordinates: single-precision document pixels, x to the right, y downwards.

#include <cstdint>
#include <vector>

namespace vevav {

struct TMyPoint {
    float X = 0;
    float Y = 0;
    friend bool operator==(const TMyPoint&, const TMyPoint&) = default;
};

struct TMyRect {
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;
    friend bool operator==(const TMyRect&, const TMyRect&) = default;
};

// The two points SplitLine yields (both the same point).
struct TwoPoint {
    TMyPoint m;
    TMyPoint n;
};

using TArrMyPoint = std::vector<TMyPoint>;
using TMyShapeNo = std::vector<uint32_t>;

} // namespace vevav
