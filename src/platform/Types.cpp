/*
 * Rectangle helpers for TRects whose right and bottom edges are exclusive. Empty intersections and
 * unions come back as all-zero rectangles with false.
 */
#include "platform/Types.h"

#include <algorithm>

namespace vevav {

bool InflateRect(TRect& r, int32_t dx, int32_t dy)
{
    // Edges are computed in 64 bits so the sum cannot wrap. Left INT32_MIN + 1 with dx 2 gives
    // INT32_MIN - 1, which is out of range, so the result is false and r is left untouched.
    const int64_t l = int64_t(r.Left) - dx;
    const int64_t t = int64_t(r.Top) - dy;
    const int64_t rr = int64_t(r.Right) + dx;
    const int64_t b = int64_t(r.Bottom) + dy;
    constexpr int64_t lo = INT32_MIN;
    constexpr int64_t hi = INT32_MAX;
    for (int64_t v : {l, t, rr, b})
        if (v < lo || v > hi)
            return false;
    r = {int32_t(l), int32_t(t), int32_t(rr), int32_t(b)};
    return true;
}

bool PtInRect(const TRect& r, const TPoint& p)
{
    return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

bool IsRectEmpty(const TRect& r)
{
    return r.Right <= r.Left || r.Bottom <= r.Top;
}

bool IntersectRect(TRect& dst, const TRect& a, const TRect& b)
{
    TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
    // Rectangles that only touch share no pixel: (0, 0, 10, 10) and (10, 0, 20, 10) give Left 10
    // and Right 10, which is empty.
    if (IsRectEmpty(r)) {
        dst = {};
        return false;
    }
    dst = r;
    return true;
}

bool UnionRect(TRect& dst, const TRect& a, const TRect& b)
{
    if (IsRectEmpty(a)) {
        dst = b;
    } else if (IsRectEmpty(b)) {
        dst = a;
    } else {
        dst = {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
               std::max(a.Bottom, b.Bottom)};
    }
    // Only two empty inputs leave dst empty here, and it is then zeroed.
    if (IsRectEmpty(dst)) {
        dst = {};
        return false;
    }
    return true;
}

void OffsetRect(TRect& r, int32_t dx, int32_t dy)
{
    r.Left += dx;
    r.Right += dx;
    r.Top += dy;
    r.Bottom += dy;
}

} // namespace vevav
