#pragma once
// A spatial index of the top-level shapes' boxes (document pixels): a uniform grid of
// square cells, so that "which shapes may meet this area" costs about the number of shapes there,
// not the number in the drawing. The grid suits diagrams: shapes of similar size spread over a
// page. A shape covering many cells is kept in a short list of large shapes instead. The index only
// narrows the candidates; the caller applies its own exact test and the drawing order.
//
// The component rebuilds it after the shape list changed and after it was asked to repaint
// (Invalidate), which every operation that moves shapes does; code that writes a shape's points
// directly asks for a repaint afterwards, as those operations do.

#include <cstdint>
#include <functional>
#include <vector>

#include "geometry/MyTypes.h"

namespace vevav {

class TMyShape;
class TShapeStore;

class TShapeIndex {
public:
    // Indexes the top-level shapes with points of `shapes`, each by the box (document pixels)
    // BoxOf gives it.
    void Build(const TShapeStore& shapes, const std::function<TMyRect(const TMyShape&)>& BoxOf);
    bool Built() const { return FBuilt; }
    void Clear();

    // Numbers of the indexed shapes whose box meets `area` (edges included), in drawing order.
    std::vector<int32_t> Meeting(const TMyRect& area) const;
    // Numbers of the indexed shapes wider than `width` or taller than `height`, in drawing order.
    std::vector<int32_t> LargerThan(double width, double height) const;

private:
    struct TEntry {
        int32_t No;
        TMyRect Box;
    };
    bool CellRange(const TMyRect& box, int64_t& x0, int64_t& y0, int64_t& x1, int64_t& y1) const;

    bool FBuilt = false;
    double FOriginX = 0, FOriginY = 0, FCell = 64;
    int64_t FColumns = 0, FRows = 0;
    std::vector<TEntry> FEntries;        // every indexed shape
    // Entry indices per cell, row by row: cell c holds FCellItems[FCellStart[c] ... c + 1).
    std::vector<int32_t> FCellStart;
    std::vector<int32_t> FCellItems;
    std::vector<int32_t> FLarge;         // entries spanning too many cells
    // Entries by the power of two of their larger side: bucket k holds sides in [2^(k-1), 2^k).
    static constexpr int SizeBuckets = 64;
    std::vector<int32_t> FBySize[SizeBuckets];
    mutable std::vector<uint32_t> FSeen;       // per entry: the query that last took it
    mutable uint32_t FQuery = 0;
};

} // namespace vevav
