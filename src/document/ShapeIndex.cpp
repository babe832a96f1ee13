/*
 * Keeps top-level shapes with points findable by box through a uniform grid of square cells, a
 * list of large entries, and buckets of entries by the power of two of their larger side. Build
 * sizes the grid from the finite boxes and calls Place for each entry. Place links an entry into a
 * singly linked list per cell, with nodes in FNodes and freed nodes chained from FFreeNode, or
 * puts it in FLarge. Unplace reverses Place, while Update and Remove reuse entry slots through
 * FFreeEntries. Each shape's IndexEntry names its entry, checked by EntryOf before use; Meeting
 * walks the covered cells and FLarge, stamping entries in FSeen so that each is reported once.
 */
#include "document/ShapeIndex.h"

#include <algorithm>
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
    // Inverted boxes still give a positive side, and a box with an infinite or NaN coordinate gets
    // HUGE_VAL, which SizeBucket puts in the last bucket.
    return std::isfinite(e) ? std::fabs(e) : HUGE_VAL;
}

bool Meets(const TMyRect& a, const TMyRect& b)
{
    return a.Left <= b.Right && a.Right >= b.Left && a.Top <= b.Bottom && a.Bottom >= b.Top;
}

// The bucket of a side: 0 below 1, k for [2^(k-1), 2^k), the last for endless ones.
int SizeBucket(double side, int buckets)
{
    // The negated test also catches NaN, which fails side >= 0 and so goes to the last bucket.
    // Example: side 5 is 0.625 * 2^3, so the exponent is 3 and 5 lies in [4, 8), bucket 3;
    // HUGE_VAL gives exponent 1024, clamped to 63.
    if (!(side >= 1))
        return side >= 0 ? 0 : buckets - 1;
    int exponent = 0;
    std::frexp(side, &exponent);
    return std::min(exponent, buckets - 1);
}

bool Indexable(const TMyShape& s)
{
    return !s.HasParentShape() && !s.ThePoints.empty();
}

} // namespace

void TShapeIndex::Clear()
{
    FBuilt = false;
    FEntries.clear();
    FFreeEntries.clear();
    FHeld = 0;
    FHeads.clear();
    FNodes.clear();
    FFreeNode = -1;
    FLarge.clear();
    FLargeAtBuild = 0;
    for (auto& bucket : FBySize)
        bucket.clear();
    FSeen.clear();
    FQuery = 0;
}

void TShapeIndex::Build(const TShapeStore& shapes, const TBoxOf& BoxOf)
{
    Clear();
    FBuilt = true;
    std::vector<TMyRect> boxes;
    boxes.reserve(shapes.size());
    FEntries.reserve(shapes.size());
    for (const TMyShape* s : shapes)
        if (Indexable(*s)) {
            // Recording the slot on the shape lets EntryOf find the entry without a search.
            s->IndexEntry = int32_t(FEntries.size());
            FEntries.push_back({});
            FEntries.back().Shape = s;
            boxes.push_back(BoxOf(*s));
        }
    FHeld = FEntries.size();
    FSeen.assign(FEntries.size(), 0);
    double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
    for (const TMyRect& b : boxes) {
        // The sum is not finite when any coordinate is infinite or NaN; such boxes do not stretch
        // the grid and later fail InsideGrid.
        if (!std::isfinite(b.Left + b.Right + b.Top + b.Bottom))
            continue;
        minX = std::min<double>(minX, b.Left);
        minY = std::min<double>(minY, b.Top);
        maxX = std::max<double>(maxX, b.Right);
        maxY = std::max<double>(maxY, b.Bottom);
    }
    // With no finite box at all, the minima stay at HUGE_VAL; the grid then starts at 0.
    if (!(minX <= maxX))
        minX = maxX = minY = maxY = 0;
    // About two cells per shape over the extent of all of them.
    const double w = std::max(maxX - minX, 1.0), h = std::max(maxY - minY, 1.0);
    // Example: 100 shapes over 1000 by 800 pixels give sqrt(800000 / 100 / 2), about 63.2, so 16
    // columns by 13 rows, 208 cells. Cells are never smaller than 4 pixels.
    FCell = std::max(4.0, std::sqrt(w * h / double(std::max<size_t>(FEntries.size(), 1)) / 2.0));
    FOriginX = minX;
    FOriginY = minY;
    // Past 16384 columns or rows the grid stops short of the extent; boxes beyond it fail
    // InsideGrid and go to the large list.
    FColumns = std::clamp<int64_t>(int64_t(w / FCell) + 1, 1, 1 << 14);
    FRows = std::clamp<int64_t>(int64_t(h / FCell) + 1, 1, 1 << 14);
    FHeads.assign(size_t(FColumns * FRows), -1);
    FNodes.reserve(FEntries.size() * 4);
    for (size_t i = 0; i < FEntries.size(); ++i)
        Place(int32_t(i), boxes[i]);
    FLargeAtBuild = FLarge.size();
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
        // The value is clamped to [-1, count] before floor and conversion; the outer clamp then
        // brings it into [0, count - 1].
        return int64_t(std::floor(std::clamp(v, -1.0, double(count))));
    };
    x0 = std::clamp<int64_t>(cell(l, FColumns), 0, FColumns - 1);
    x1 = std::clamp<int64_t>(cell(r, FColumns), 0, FColumns - 1);
    y0 = std::clamp<int64_t>(cell(t, FRows), 0, FRows - 1);
    y1 = std::clamp<int64_t>(cell(b, FRows), 0, FRows - 1);
    // An inverted box (Right below Left) yields no range.
    return x0 <= x1 && y0 <= y1;
}

bool TShapeIndex::InsideGrid(const TMyRect& box) const
{
    // The cells cover [origin, origin + count * cell); a box reaching beyond them would be found
    // only by areas inside the grid, so it goes among the large shapes.
    return box.Left >= FOriginX && box.Top >= FOriginY && box.Right >= box.Left &&
           box.Bottom >= box.Top && box.Right <= FOriginX + double(FColumns) * FCell &&
           box.Bottom <= FOriginY + double(FRows) * FCell;
}

void TShapeIndex::Place(int32_t AEntry, const TMyRect& ABox)
{
    TEntry& e = FEntries[size_t(AEntry)];
    e.Box = ABox;
    const double larger = std::max(Extent(ABox, true), Extent(ABox, false));
    e.Bucket = SizeBucket(larger, SizeBuckets);
    e.BucketPos = int32_t(FBySize[e.Bucket].size());
    FBySize[e.Bucket].push_back(AEntry);
    int64_t x0, y0, x1, y1;
    // Example: a box spanning 9 by 8 cells needs 72 nodes, more than 64, so it is kept among the
    // large shapes.
    if (!InsideGrid(ABox) || !CellRange(ABox, x0, y0, x1, y1) ||
        (x1 - x0 + 1) * (y1 - y0 + 1) > MaxCellsPerShape) {
        // X0 > X1 marks "no cells", so Unplace walks no cell lists for this entry.
        e.X0 = 1;
        e.X1 = 0; // no cells
        e.LargePos = int32_t(FLarge.size());
        FLarge.push_back(AEntry);
        return;
    }
    e.X0 = int32_t(x0), e.Y0 = int32_t(y0), e.X1 = int32_t(x1), e.Y1 = int32_t(y1);
    e.LargePos = -1;
    for (int64_t y = y0; y <= y1; ++y)
        for (int64_t x = x0; x <= x1; ++x) {
            int32_t& head = FHeads[size_t(y * FColumns + x)];
            int32_t node;
            // Freed nodes are reused before FNodes grows; the node goes in front of the cell's
            // list.
            if (FFreeNode >= 0) {
                node = FFreeNode;
                FFreeNode = FNodes[size_t(node)].Next;
                FNodes[size_t(node)] = {AEntry, head};
            } else {
                node = int32_t(FNodes.size());
                FNodes.push_back({AEntry, head});
            }
            head = node;
        }
}

void TShapeIndex::Unplace(int32_t AEntry)
{
    TEntry& e = FEntries[size_t(AEntry)];
    // Swap-remove from the size bucket and the large list.
    auto& bucket = FBySize[e.Bucket];
    // Swap-remove keeps the removal O(1) and fixes the moved entry's BucketPos. When the entry is
    // itself last, the same slot is written and then popped.
    const int32_t lastInBucket = bucket.back();
    bucket[size_t(e.BucketPos)] = lastInBucket;
    FEntries[size_t(lastInBucket)].BucketPos = e.BucketPos;
    bucket.pop_back();
    e.BucketPos = -1;
    if (e.LargePos >= 0) {
        const int32_t lastLarge = FLarge.back();
        FLarge[size_t(e.LargePos)] = lastLarge;
        FEntries[size_t(lastLarge)].LargePos = e.LargePos;
        FLarge.pop_back();
        e.LargePos = -1;
    }
    for (int64_t y = e.Y0; y <= e.Y1 && e.X0 <= e.X1; ++y)
        for (int64_t x = e.X0; x <= e.X1; ++x) {
            int32_t* link = &FHeads[size_t(y * FColumns + x)];
            // Walking through the link itself lets a head node and an inner node be unlinked by
            // the same code.
            while (*link >= 0 && FNodes[size_t(*link)].Entry != AEntry)
                link = &FNodes[size_t(*link)].Next;
            if (*link < 0)
                continue;
            const int32_t node = *link;
            *link = FNodes[size_t(node)].Next;
            FNodes[size_t(node)].Next = FFreeNode;
            FFreeNode = node;
        }
    e.X0 = 1;
    e.X1 = 0;
}

int32_t TShapeIndex::EntryOf(const TMyShape& AShape) const
{
    // The shape's note may come from another index or an older build: it counts only when the
    // entry it names holds this very shape.
    const int32_t e = AShape.IndexEntry;
    // A stale note on the shape is rejected unless the entry it names points back at this shape.
    return e >= 0 && size_t(e) < FEntries.size() && FEntries[size_t(e)].Shape == &AShape ? e : -1;
}

void TShapeIndex::Update(const TMyShape& AShape, const TBoxOf& BoxOf)
{
    if (!FBuilt)
        return;
    int32_t entry = EntryOf(AShape);
    if (!Indexable(AShape)) {
        if (entry >= 0)
            Remove(&AShape);
        return;
    }
    if (entry >= 0) {
        // A held shape is unlinked from its old cells before being placed at its new box.
        Unplace(entry);
    } else {
        // A new shape takes a freed slot first; FSeen grows with FEntries so Take can index any
        // entry.
        if (!FFreeEntries.empty()) {
            entry = FFreeEntries.back();
            FFreeEntries.pop_back();
        } else {
            entry = int32_t(FEntries.size());
            FEntries.push_back({});
            FSeen.push_back(0);
        }
        FEntries[size_t(entry)].Shape = &AShape;
        AShape.IndexEntry = entry;
        ++FHeld;
    }
    Place(entry, BoxOf(AShape));
}

void TShapeIndex::Remove(const TMyShape* AShape)
{
    const int32_t entry = AShape ? EntryOf(*AShape) : -1;
    if (entry < 0)
        return;
    // The note is cleared before the slot is freed, so a later EntryOf on this shape returns -1.
    AShape->IndexEntry = -1;
    --FHeld;
    Unplace(entry);
    FEntries[size_t(entry)].Shape = nullptr;
    FFreeEntries.push_back(entry);
}

bool TShapeIndex::Degraded() const
{
    // Example: with 10 large entries at build and 1600 held, the index counts as degraded past 20
    // + 64 + 100 = 184 large entries.
    return FLarge.size() > 2 * FLargeAtBuild + 64 + FHeld / 16;
}

void TShapeIndex::Take(int32_t AEntry, const TMyRect& area, std::vector<int32_t>& result) const
{
    // An entry linked in several covered cells is taken only once per query.
    if (FSeen[size_t(AEntry)] == FQuery)
        return;
    FSeen[size_t(AEntry)] = FQuery;
    const TEntry& e = FEntries[size_t(AEntry)];
    if (Meets(e.Box, area))
        result.push_back(e.Shape->ShapeNo);
}

std::vector<int32_t> TShapeIndex::Meeting(const TMyRect& area) const
{
    std::vector<int32_t> result;
    if (FHeld == 0)
        return result;
    // After 2^32 queries the stamp wraps to 0; all stamps are reset so an old stamp cannot equal a
    // new query.
    if (++FQuery == 0) {
        std::fill(FSeen.begin(), FSeen.end(), 0);
        FQuery = 1;
    }
    // Cells outside the grid hold nothing; an area beyond it meets only large shapes.
    int64_t x0, y0, x1, y1;
    // An area lying wholly beyond the grid skips the cell walk; only the large list can hold
    // shapes that meet it.
    const bool insideGrid = area.Right >= FOriginX && area.Bottom >= FOriginY &&
                            area.Left <= FOriginX + double(FColumns) * FCell &&
                            area.Top <= FOriginY + double(FRows) * FCell;
    if (insideGrid && CellRange(area, x0, y0, x1, y1))
        for (int64_t y = y0; y <= y1; ++y)
            for (int64_t x = x0; x <= x1; ++x)
                for (int32_t n = FHeads[size_t(y * FColumns + x)]; n >= 0;
                     n = FNodes[size_t(n)].Next)
                    Take(FNodes[size_t(n)].Entry, area, result);
    for (int32_t i : FLarge)
        Take(i, area, result);
    // Results come out sorted by shape number.
    std::sort(result.begin(), result.end());
    return result;
}

std::vector<int32_t> TShapeIndex::LargerThan(double width, double height) const
{
    // Only buckets whose sides can pass the smaller of the two limits are looked at.
    std::vector<int32_t> result;
    const double limit = std::min(width, height);
    // A passing entry has one side above a limit, so its larger side exceeds the smaller limit,
    // and lower buckets cannot pass. Example: width 100, height 30 starts at bucket 5, [16, 32);
    // entries there with sides up to 30 are dropped by the exact test below.
    const int first = limit >= 1 ? SizeBucket(limit, SizeBuckets) : 0;
    for (int k = first; k < SizeBuckets; ++k)
        for (int32_t i : FBySize[k]) {
            const TEntry& e = FEntries[size_t(i)];
            if (Extent(e.Box, true) > width || Extent(e.Box, false) > height)
                result.push_back(e.Shape->ShapeNo);
        }
    std::sort(result.begin(), result.end());
    return result;
}

} // namespace vevav
