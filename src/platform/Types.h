#pragma once
// Integer screen and canvas coordinates. A TRect's right and bottom edges are exclusive: a rectangle
// (0, 0, 10, 10) covers pixels 0..9 in both directions.

#include <cstdint>
#include <vector>

namespace vevav {

struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;

    int32_t Width() const { return Right - Left; }
    int32_t Height() const { return Bottom - Top; }
    TPoint TopLeft() const { return {Left, Top}; }
    TPoint BottomRight() const { return {Right, Bottom}; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

struct TSize {
    int32_t cx = 0;
    int32_t cy = 0;
    friend bool operator==(const TSize&, const TSize&) = default;
};

using TArrPoint = std::vector<TPoint>;

// The smallest and largest coordinates of points (not empty), in 64 bits so that margins added
// to them cannot overflow.
struct TExtent64 {
    int64_t Left, Top, Right, Bottom;
};
inline TExtent64 ExtentOf(const TArrPoint& points)
{
    TExtent64 e{points[0].X, points[0].Y, points[0].X, points[0].Y};
    for (const TPoint& p : points) {
        e.Left = p.X < e.Left ? p.X : e.Left;
        e.Right = p.X > e.Right ? p.X : e.Right;
        e.Top = p.Y < e.Top ? p.Y : e.Top;
        e.Bottom = p.Y > e.Bottom ? p.Y : e.Bottom;
    }
    return e;
}

inline TPoint Point(int32_t x, int32_t y) { return {x, y}; }
inline TRect Rect(int32_t l, int32_t t, int32_t r, int32_t b) { return {l, t, r, b}; }
inline TRect Bounds(int32_t l, int32_t t, int32_t w, int32_t h) { return {l, t, l + w, t + h}; }

// Grows the rectangle by dx horizontally and dy vertically on each side (negative values shrink it).
// Returns false and leaves the rectangle unchanged if an edge would overflow 32 bits.
bool InflateRect(TRect& r, int32_t dx, int32_t dy);

// True when p lies inside r: left and top inclusive, right and bottom exclusive.
bool PtInRect(const TRect& r, const TPoint& p);

bool IsRectEmpty(const TRect& r);

// Intersection of two rectangles; returns false (and an all-zero rectangle) when they do not overlap.
bool IntersectRect(TRect& dst, const TRect& a, const TRect& b);

// Smallest rectangle containing both; an empty rectangle does not contribute.
bool UnionRect(TRect& dst, const TRect& a, const TRect& b);

void OffsetRect(TRect& r, int32_t dx, int32_t dy);

} // namespace vevav
