#pragma once
// A set of pixels built from a polygon with a fill rule, for hit tests, filling and clipping.
// Canvas coordinates; like the polygons they come from, regions leave out their right and bottom
// edges. A polygon region holds the pixels within 2^18 of the origin (the polygon is cut there).

#include <QRegion>

#include "platform/Canvas.h"
#include "platform/Types.h"

namespace vevav {

class TRegion {
public:
    TRegion() = default;
    // Fewer than three points give an empty region.
    static TRegion CreatePolygonRgn(const TArrPoint& points, TPolyFillMode mode);
    // The same region, but only its pixels inside `window` (the polygon is cut there first): a
    // polygon far larger than what is painted or hit-tested costs no more than the window.
    static TRegion CreatePolygonRgn(const TArrPoint& points, TPolyFillMode mode,
                                    const TRect& window);
    static TRegion CreateRectRgn(const TRect& r);

    bool PtInRegion(int32_t x, int32_t y) const;
    bool Empty() const { return FRegion.isEmpty(); }
    TRect Bounds() const;
    const QRegion& Region() const { return FRegion; }

private:
    QRegion FRegion;
};

} // namespace vevav
