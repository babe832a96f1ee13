#pragma once
// A spatial index of the top-level shapes' boxes (document pixels): a uniform grid of
// square cells, so that "which shapes may meet this area" costs about the number of shapes there,
// not the number in the drawing. The grid suits diagrams: shapes of similar size spread over a
// page. A shape covering many cells, or lying beyond the grid, is kept in a short list of large
// shapes instead. The index only narrows the candidates; the caller applies its own exact test
// and the drawing order.
//
// The index is built once and then kept shape by shape: the component places again the shapes
// that changed and removes the ones that leave the list. Shapes are held by address and reported
// by their current number, so reordering the list needs no update. When many shapes have moved
// beyond the grid, Degraded() says that a new build would answer faster.

#include <cstdint>
#include <functional>
#include <vector>

#include "geometry/MyTypes.h"

namespace vevav {

class TMyShape;
class TShapeStore;

class TShapeIndex {
public:
    using TBoxOf = std::function<TMyRect(const TMyShape&)>;

    // Indexes the top-level shapes with points of `shapes`, each by the box (document pixels)
    // BoxOf gives it.
    void Build(const TShapeStore& shapes, const TBoxOf& BoxOf);
    bool Built() const { return FBuilt; }
    void Clear();

    // Puts a shape at its current box: added when new, moved when held, removed when it is no
    // longer a top-level shape with points.
    void Update(const TMyShape& AShape, const TBoxOf& BoxOf);
    // Forgets a shape (nothing happens when it is not held). Must be called before it is freed.
    void Remove(const TMyShape* AShape);
    // True when so many shapes moved beyond the grid that a new build would answer faster.
    bool Degraded() const;
    // How many shapes are held.
    size_t Count() const { return FHeld; }

    // Numbers of the indexed shapes whose box meets `area` (edges included), in drawing order.
    std::vector<int32_t> Meeting(const TMyRect& area) const;
    // Numbers of the indexed shapes wider than `width` or taller than `height`, in drawing order.
    std::vector<int32_t> LargerThan(double width, double height) const;

private:
    struct TEntry {
        const TMyShape* Shape = nullptr; // nullptr: a free entry
        TMyRect Box{};
        int32_t X0 = 1, Y0 = 0, X1 = 0, Y1 = 0; // cells held; none when X0 > X1
        int32_t LargePos = -1;                   // place in FLarge, or -1
        int32_t Bucket = 0, BucketPos = -1;      // place in FBySize
    };
    struct TNode {
        int32_t Entry;
        int32_t Next;
    };
    // The entry holding the shape, or -1.
    int32_t EntryOf(const TMyShape& AShape) const;
    bool CellRange(const TMyRect& box, int64_t& x0, int64_t& y0, int64_t& x1, int64_t& y1) const;
    bool InsideGrid(const TMyRect& box) const;
    void Place(int32_t AEntry, const TMyRect& ABox);
    void Unplace(int32_t AEntry);
    void Take(int32_t AEntry, const TMyRect& area, std::vector<int32_t>& result) const;

    bool FBuilt = false;
    double FOriginX = 0, FOriginY = 0, FCell = 64;
    int64_t FColumns = 0, FRows = 0;
    std::vector<TEntry> FEntries;
    std::vector<int32_t> FFreeEntries;
    size_t FHeld = 0; // entries holding a shape
    // Per cell the first node of its list of entries; nodes link on through Next (-1 ends).
    std::vector<int32_t> FHeads;
    std::vector<TNode> FNodes;
    int32_t FFreeNode = -1;
    std::vector<int32_t> FLarge; // entries spanning too many cells or lying beyond the grid
    size_t FLargeAtBuild = 0;
    // Entries by the power of two of their larger side: bucket k holds sides in [2^(k-1), 2^k).
    static constexpr int SizeBuckets = 64;
    std::vector<int32_t> FBySize[SizeBuckets];
    mutable std::vector<uint32_t> FSeen; // per entry: the query that last took it
    mutable uint32_t FQuery = 0;
};

} // namespace vevav
