#include "document/ShapeIndex.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "document/ShapeStore.h"
#include "geometry/Geometry.h"

namespace vevav {

namespace {

// A shape spanning more cells than this is kept among the large shapes instead.
constexpr int64_t MaxCellsPerShape = 64;

// Width or height of a box; a box with a coordinate that is not a number counts as endless, as
// the painting's own size test treats it.
double Extent(const TMyRect& box, bool Width)
{
    const double e = Width ? double(box.Right) - box.Left : double(box.Bottom) - box.Top;
    return std::isfinite(e) ? std::fabs(e) : HUGE_VAL;
}

bool Meets(const TMyRect& a, const TMyRect& b)
{
    return a.Left <= b.Right && a.Right >= b.Left && a.Top <= b.Bottom && a.Bottom >= b.Top;
}

} // namespace

void TShapeIndex::Clear()
{
    FBuilt = false;
    FEntries.clear();
    FCellStart.clear();
    FCellItems.clear();
    FLarge.clear();
    for (auto& bucket : FBySize)
        bucket.clear();
    FSeen.clear();
}

namespace {

// The bucket of a side: 0 below 1, k for [2^(k-1), 2^k), the last for endless ones.
int SizeBucket(double side, int buckets)
{
    if (!(side >= 1))
        return side >= 0 ? 0 : buckets - 1;
    int exponent = 0;
    std::frexp(side, &exponent);
    return std::min(exponent, buckets - 1);
}

} // namespace

void TShapeIndex::Build(const TShapeStore& shapes,
                        const std::function<TMyRect(const TMyShape&)>& BoxOf)
{
    Clear();
    FBuilt = true;
    for (const TMyShape* s : shapes)
        if (!s->HasParentShape() && !s->ThePoints.empty())
            FEntries.push_back({s->ShapeNo, BoxOf(*s)});
    FSeen.assign(FEntries.size(), 0);
    FQuery = 0;
    if (FEntries.empty())
        return;
    double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
    for (const TEntry& e : FEntries) {
        if (!std::isfinite(e.Box.Left + e.Box.Right + e.Box.Top + e.Box.Bottom))
            continue;
        minX = std::min<double>(minX, e.Box.Left);
        minY = std::min<double>(minY, e.Box.Top);
        maxX = std::max<double>(maxX, e.Box.Right);
        maxY = std::max<double>(maxY, e.Box.Bottom);
    }
    if (!(minX <= maxX))
        minX = maxX = minY = maxY = 0;
    // About two cells per shape over the extent of all of them.
    const double w = std::max(maxX - minX, 1.0), h = std::max(maxY - minY, 1.0);
    FCell = std::max(4.0, std::sqrt(w * h / double(FEntries.size()) / 2.0));
    FOriginX = minX;
    FOriginY = minY;
    FColumns = std::clamp<int64_t>(int64_t(w / FCell) + 1, 1, 1 << 14);
    FRows = std::clamp<int64_t>(int64_t(h / FCell) + 1, 1, 1 << 14);

    // Two passes: count the entries of every cell, then place them.
    std::vector<std::array<int64_t, 4>> ranges(FEntries.size());
    FCellStart.assign(size_t(FColumns * FRows + 1), 0);
    for (size_t i = 0; i < FEntries.size(); ++i) {
        auto& [x0, y0, x1, y1] = ranges[i];
        const TMyRect& box = FEntries[i].Box;
        const double larger = std::max(Extent(box, true), Extent(box, false));
        FBySize[SizeBucket(larger, SizeBuckets)].push_back(int32_t(i));
        if (!CellRange(box, x0, y0, x1, y1) || (x1 - x0 + 1) * (y1 - y0 + 1) > MaxCellsPerShape) {
            FLarge.push_back(int32_t(i));
            x0 = 1;
            x1 = 0; // no cells
            continue;
        }
        for (int64_t y = y0; y <= y1; ++y)
            for (int64_t x = x0; x <= x1; ++x)
                ++FCellStart[size_t(y * FColumns + x + 1)];
    }
    for (size_t c = 1; c < FCellStart.size(); ++c)
        FCellStart[c] += FCellStart[c - 1];
    FCellItems.resize(size_t(FCellStart.back()));
    std::vector<int32_t> fill(FCellStart.begin(), FCellStart.end() - 1);
    for (size_t i = 0; i < FEntries.size(); ++i) {
        const auto& [x0, y0, x1, y1] = ranges[i];
        for (int64_t y = y0; y <= y1 && x0 <= x1; ++y)
            for (int64_t x = x0; x <= x1; ++x)
                FCellItems[size_t(fill[size_t(y * FColumns + x)]++)] = int32_t(i);
    }
}

bool TShapeIndex::CellRange(const TMyRect& box, int64_t& x0, int64_t& y0, int64_t& x1,
                            int64_t& y1) const
{
    const double l = (box.Left - FOriginX) / FCell, r = (box.Right - FOriginX) / FCell;
    const double t = (box.Top - FOriginY) / FCell, b = (box.Bottom - FOriginY) / FCell;
    if (!std::isfinite(l) || !std::isfinite(r) || !std::isfinite(t) || !std::isfinite(b))
        return false;
    // Clamped before the conversion: a far-reaching area must not overflow the integers.
    auto cell = [](double v, int64_t count) {
        return int64_t(std::floor(std::clamp(v, -1.0, double(count))));
    };
    x0 = std::clamp<int64_t>(cell(l, FColumns), 0, FColumns - 1);
    x1 = std::clamp<int64_t>(cell(r, FColumns), 0, FColumns - 1);
    y0 = std::clamp<int64_t>(cell(t, FRows), 0, FRows - 1);
    y1 = std::clamp<int64_t>(cell(b, FRows), 0, FRows - 1);
    return x0 <= x1 && y0 <= y1;
}

std::vector<int32_t> TShapeIndex::Meeting(const TMyRect& area) const
{
    std::vector<int32_t> result;
    if (FEntries.empty())
        return result;
    if (++FQuery == 0) {
        std::fill(FSeen.begin(), FSeen.end(), 0);
        FQuery = 1;
    }
    auto take = [&](int32_t i) {
        if (FSeen[size_t(i)] == FQuery)
            return;
        FSeen[size_t(i)] = FQuery;
        if (Meets(FEntries[size_t(i)].Box, area))
            result.push_back(FEntries[size_t(i)].No);
    };
    // Cells outside the grid hold nothing; an area beyond it meets only large shapes.
    int64_t x0, y0, x1, y1;
    const bool insideGrid = area.Right >= FOriginX && area.Bottom >= FOriginY &&
                            area.Left <= FOriginX + double(FColumns) * FCell &&
                            area.Top <= FOriginY + double(FRows) * FCell;
    if (insideGrid && CellRange(area, x0, y0, x1, y1))
        for (int64_t y = y0; y <= y1; ++y)
            for (int64_t x = x0; x <= x1; ++x)
                for (int32_t k = FCellStart[size_t(y * FColumns + x)],
                             end = FCellStart[size_t(y * FColumns + x + 1)];
                     k < end; ++k)
                    take(FCellItems[size_t(k)]);
    for (int32_t i : FLarge)
        take(i);
    std::sort(result.begin(), result.end());
    return result;
}

std::vector<int32_t> TShapeIndex::LargerThan(double width, double height) const
{
    // Only buckets whose sides can pass the smaller of the two limits are looked at.
    std::vector<int32_t> result;
    const double limit = std::min(width, height);
    const int first = limit >= 1 ? SizeBucket(limit, SizeBuckets) : 0;
    for (int k = first; k < SizeBuckets; ++k)
        for (int32_t i : FBySize[k]) {
            const TMyRect& box = FEntries[size_t(i)].Box;
            if (Extent(box, true) > width || Extent(box, false) > height)
                result.push_back(FEntries[size_t(i)].No);
        }
    std::sort(result.begin(), result.end());
    return result;
}

} // namespace vevav
