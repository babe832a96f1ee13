#include "platform/Region.h"

#include <QPointF>
#include <QPolygon>
#include <QRect>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/Round.h"

namespace vevav {

namespace {

// Polygons are turned into pixels within this distance of the origin only: beyond it a region
// would cost memory for every pixel row, and no device comes near it.
constexpr int32_t PolygonWindow = 1 << 18;
// Rectangles are cheap at any size but keep their width inside int.
constexpr int64_t RectLimit = int64_t(1) << 29;

// Cuts a polygon at one side of the window (axis 0: x, 1: y), keeping the part at or below
// `limit` (below) or at or above it.
std::vector<QPointF> ClipSide(const std::vector<QPointF>& in, int axis, double limit, bool below)
{
    std::vector<QPointF> out;
    if (in.empty())
        return out;
    auto coord = [axis](const QPointF& p) { return axis == 0 ? p.x() : p.y(); };
    auto inside = [&](const QPointF& p) { return below ? coord(p) <= limit : coord(p) >= limit; };
    auto crossing = [&](const QPointF& a, const QPointF& b) {
        const double t = (limit - coord(a)) / (coord(b) - coord(a));
        QPointF c = a + (b - a) * t;
        if (axis == 0)
            c.setX(limit);
        else
            c.setY(limit);
        return c;
    };
    QPointF prev = in.back();
    bool prevInside = inside(prev);
    for (const QPointF& cur : in) {
        const bool curInside = inside(cur);
        if (curInside != prevInside)
            out.push_back(crossing(prev, cur));
        if (curInside)
            out.push_back(cur);
        prev = cur;
        prevInside = curInside;
    }
    return out;
}

} // namespace

TRegion TRegion::CreatePolygonRgn(const TArrPoint& points, TPolyFillMode mode,
                                  const TRect& window)
{
    if (points.size() < 3)
        return {};
    const auto [l, t, r, b] = ExtentOf(points);
    // A margin beyond the window keeps the rounded cut points off the window's own pixels.
    const double wl = double(std::min(window.Left, window.Right)) - 2;
    const double wr = double(std::max(window.Left, window.Right)) + 2;
    const double wt = double(std::min(window.Top, window.Bottom)) - 2;
    const double wb = double(std::max(window.Top, window.Bottom)) + 2;
    if (l >= wl && r <= wr && t >= wt && b <= wb)
        return CreatePolygonRgn(points, mode);
    // Cutting at the window keeps every pixel inside it, whatever the fill rule.
    std::vector<QPointF> cut(points.size());
    for (size_t i = 0; i < points.size(); ++i)
        cut[i] = QPointF(points[i].X, points[i].Y);
    cut = ClipSide(cut, 0, wl, false);
    cut = ClipSide(cut, 0, wr, true);
    cut = ClipSide(cut, 1, wt, false);
    cut = ClipSide(cut, 1, wb, true);
    if (cut.size() < 3)
        return {};
    TArrPoint inside(cut.size());
    for (size_t i = 0; i < cut.size(); ++i)
        inside[i] = {Round(cut[i].x()), Round(cut[i].y())};
    TRegion region = CreatePolygonRgn(inside, mode);
    region.FRegion &= QRect(QPoint(int(wl + 2), int(wt + 2)), QPoint(int(wr - 3), int(wb - 3)));
    return region;
}

TRegion TRegion::CreatePolygonRgn(const TArrPoint& points, TPolyFillMode mode)
{
    TRegion region;
    if (points.size() < 3)
        return region;
    const bool fits = std::all_of(points.begin(), points.end(), [](const TPoint& p) {
        return std::abs(int64_t(p.X)) <= PolygonWindow && std::abs(int64_t(p.Y)) <= PolygonWindow;
    });
    QPolygon polygon;
    if (fits) {
        polygon.resize(int(points.size()));
        for (size_t i = 0; i < points.size(); ++i)
            polygon.setPoint(int(i), points[i].X, points[i].Y);
    } else {
        // Cutting at the window keeps every pixel inside it, whatever the fill rule.
        std::vector<QPointF> cut(points.size());
        for (size_t i = 0; i < points.size(); ++i)
            cut[i] = QPointF(points[i].X, points[i].Y);
        const double w = PolygonWindow;
        cut = ClipSide(cut, 0, -w, false);
        cut = ClipSide(cut, 0, w, true);
        cut = ClipSide(cut, 1, -w, false);
        cut = ClipSide(cut, 1, w, true);
        if (cut.size() < 3)
            return region;
        polygon.resize(int(cut.size()));
        for (size_t i = 0; i < cut.size(); ++i)
            polygon.setPoint(int(i), Round(cut[i].x()), Round(cut[i].y()));
    }
    region.FRegion =
        QRegion(polygon, mode == TPolyFillMode::WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    return region;
}

TRegion TRegion::CreateRectRgn(const TRect& r)
{
    TRegion region;
    auto clamp = [](int32_t v) { return int(std::clamp<int64_t>(v, -RectLimit, RectLimit)); };
    const int l = clamp(std::min(r.Left, r.Right)), rr = clamp(std::max(r.Left, r.Right));
    const int t = clamp(std::min(r.Top, r.Bottom)), b = clamp(std::max(r.Top, r.Bottom));
    if (l < rr && t < b)
        region.FRegion = QRegion(QRect(QPoint(l, t), QPoint(rr - 1, b - 1)));
    return region;
}

bool TRegion::PtInRegion(int32_t x, int32_t y) const
{
    return FRegion.contains(QPoint(x, y));
}

TRect TRegion::Bounds() const
{
    if (FRegion.isEmpty())
        return {};
    const QRect b = FRegion.boundingRect();
    return {b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
}

} // namespace vevav
