#include "platform/PolygonFill.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vevav {

namespace {

constexpr int64_t MaxCoordinate = int64_t(1) << 14;

// An edge from its upper end (row yTop) to its lower end (row yBottom, not included). Its
// crossing of a row is kept in 16.16 fixed point at the row's centre, half a pixel to the right:
// the first pixel right of the edge is its whole part. The slope is cut to 16.16 towards zero and
// added row by row, so that the crossings, rounding included, are the painter's own.
struct TEdge {
    int64_t yTop, yBottom;
    int64_t X;     // 16.16, at the current row
    int64_t Slope; // 16.16 per row
    int Direction; // +1 running down, -1 running up
};

struct TCrossing {
    int32_t X; // the first pixel right of the edge, within 0 .. width
    int32_t Direction;
};

constexpr uint8_t SlotsPerRow = 4;

// Scratch kept between polygons: painting fills thousands of them.
thread_local std::vector<TEdge> tEdges;
thread_local std::vector<TEdge*> tActive;
thread_local std::vector<TCrossing> tCrossings;
thread_local std::vector<TCrossing> tSlots;
thread_local std::vector<uint8_t> tCounts;

// Sets n pixels to one value, four at a time where the processor allows.
inline void FillPixels(QRgb* p, int64_t n, QRgb value)
{
#if defined(__SSE2__)
    const __m128i four = _mm_set1_epi32(int(value));
    for (; n >= 4; n -= 4, p += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), four);
#endif
    for (; n > 0; --n)
        *p++ = value;
}

// Sorts a row's crossings (a few: an insertion sort) and fills between them by the rule.
void FillRow(TCrossing* crossings, size_t n, bool winding, QRgb* line, QRgb pixel)
{
    for (size_t i = 1; i < n; ++i)
        for (size_t j = i; j > 0 && crossings[j].X < crossings[j - 1].X; --j)
            std::swap(crossings[j], crossings[j - 1]);
    int count = 0;
    int32_t start = 0;
    for (size_t i = 0; i < n; ++i) {
        const bool wasInside = winding ? count != 0 : (count & 1) != 0;
        count += crossings[i].Direction;
        const bool inside = winding ? count != 0 : (count & 1) != 0;
        if (!wasInside && inside)
            start = crossings[i].X;
        else if (wasInside && !inside)
            FillPixels(line + start, crossings[i].X - start, pixel);
    }
}

// Row by row with a list of the edges that cross it, for polygons with many crossings per row.
template <class LineOf>
void FillByActiveEdges(std::vector<TEdge>& edges, int64_t firstRow, int64_t endRow, int64_t width,
                       bool winding, QRgb pixel, LineOf&& lineOf)
{
    std::sort(edges.begin(), edges.end(),
              [](const TEdge& a, const TEdge& b) { return a.yTop < b.yTop; });
    std::vector<TEdge*>& active = tActive;
    std::vector<TCrossing>& crossings = tCrossings;
    active.clear();
    size_t next = 0;
    for (int64_t y = firstRow; y < endRow; ++y) {
        // Edges that begin on this row join; edges that ended leave.
        while (next < edges.size() && std::max<int64_t>(edges[next].yTop, 0) <= y)
            active.push_back(&edges[next++]);
        std::erase_if(active, [y](const TEdge* e) { return e->yBottom <= y; });
        crossings.clear();
        for (const TEdge* e : active)
            crossings.push_back(
                {int32_t(std::clamp<int64_t>(e->X >> 16, 0, width)), e->Direction});
        FillRow(crossings.data(), crossings.size(), winding, lineOf(y), pixel);
        for (TEdge* e : active)
            e->X += e->Slope;
    }
}

} // namespace

bool CanFillDirectly(const QImage& image)
{
    const QImage::Format f = image.format();
    return !image.isNull() && (f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 ||
                               f == QImage::Format_ARGB32_Premultiplied);
}

bool FitsDirectFill(std::span<const TPoint> points, TPoint origin)
{
    return std::all_of(points.begin(), points.end(), [&](const TPoint& p) {
        return std::abs(int64_t(p.X) - origin.X) <= MaxCoordinate &&
               std::abs(int64_t(p.Y) - origin.Y) <= MaxCoordinate;
    });
}

bool FillPolygonDirect(QImage& image, std::span<const TPoint> points, TPoint origin, bool winding,
                       QRgb colour)
{
    if (!CanFillDirectly(image))
        return false;
    const int64_t width = image.width(), height = image.height();
    // The rows the polygon covers on the image; every corner must be near enough for exact
    // arithmetic before anything is drawn.
    int64_t top = INT64_MAX, bottom = INT64_MIN;
    for (const TPoint& p : points) {
        const int64_t x = int64_t(p.X) - origin.X, y = int64_t(p.Y) - origin.Y;
        if (std::abs(x) > MaxCoordinate || std::abs(y) > MaxCoordinate)
            return false;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    if (points.size() < 3)
        return true;
    const int64_t firstRow = std::max<int64_t>(top, 0);
    const int64_t endRow = std::min(bottom, height);
    if (firstRow >= endRow)
        return true;
    // The edge from corner i to the next; false for a level edge (it crosses no row centre) and
    // for one that misses the image's rows.
    auto edgeFrom = [&](size_t i, TEdge& e) {
        const TPoint& a = points[i];
        const TPoint& b = points[i + 1 == points.size() ? 0 : i + 1];
        const int64_t ax = int64_t(a.X) - origin.X, ay = int64_t(a.Y) - origin.Y;
        const int64_t bx = int64_t(b.X) - origin.X, by = int64_t(b.Y) - origin.Y;
        if (ay == by || std::max(ay, by) <= 0 || std::min(ay, by) >= height)
            return false;
        const bool down = ay < by;
        const int64_t xTop = down ? ax : bx, yTop = down ? ay : by, yBottom = down ? by : ay;
        const int64_t dx = (down ? bx - ax : ax - bx), dy = yBottom - yTop;
        e.yTop = yTop;
        e.yBottom = yBottom;
        e.Slope = int64_t(double(dx) / double(dy) * 65536.0);
        e.Direction = down ? 1 : -1;
        // The crossing of the first row that is painted (rows above the image are skipped).
        const int64_t first = std::max<int64_t>(yTop, 0);
        e.X = xTop * 65536 + 32768 + ((e.Slope * ((first - yTop) * 65536 + 32768)) >> 16);
        return true;
    };
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const QRgb pixel = 0xFF000000u | colour;
    auto lineOf = [&](int64_t y) { return reinterpret_cast<QRgb*>(bits + y * stride); };
    // Each edge writes its crossings into the rows it spans, a few per row; a row with more
    // (a polygon that crosses itself) sends the whole polygon to the active-edge walk.
    const int64_t rows = endRow - firstRow;
    std::vector<TCrossing>& rowSlots = tSlots;
    std::vector<uint8_t>& counts = tCounts;
    rowSlots.resize(size_t(rows) * SlotsPerRow);
    counts.assign(size_t(rows), 0);
    bool crowded = false;
    for (size_t i = 0; i < points.size() && !crowded; ++i) {
        TEdge e;
        if (!edgeFrom(i, e))
            continue;
        int64_t x = e.X;
        for (int64_t y = std::max<int64_t>(e.yTop, 0), to = std::min(e.yBottom, endRow); y < to;
             ++y, x += e.Slope) {
            uint8_t& n = counts[size_t(y - firstRow)];
            if (n == SlotsPerRow) {
                crowded = true;
                break;
            }
            rowSlots[size_t(y - firstRow) * SlotsPerRow + n++] = {
                int32_t(std::clamp<int64_t>(x >> 16, 0, width)), e.Direction};
        }
    }
    if (crowded) {
        std::vector<TEdge>& edges = tEdges;
        edges.clear();
        for (size_t i = 0; i < points.size(); ++i)
            if (TEdge e; edgeFrom(i, e))
                edges.push_back(e);
        FillByActiveEdges(edges, firstRow, endRow, width, winding, pixel, lineOf);
        return true;
    }
    for (int64_t r = 0; r < rows; ++r) {
        TCrossing* c = &rowSlots[size_t(r) * SlotsPerRow];
        const int n = counts[size_t(r)];
        if (n == 2) {
            // The usual row of a simple shape: one span between its two crossings (whose
            // directions differ, as the polygon is closed).
            const int32_t l = std::min(c[0].X, c[1].X), rt = std::max(c[0].X, c[1].X);
            FillPixels(lineOf(firstRow + r) + l, rt - l, pixel);
        } else if (n > 0) {
            FillRow(c, size_t(n), winding, lineOf(firstRow + r), pixel);
        }
    }
    return true;
}

} // namespace vevav
