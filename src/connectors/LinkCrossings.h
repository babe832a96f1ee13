#pragma once
// Where connectors cross: the vertical segments of the connectors painted together on one canvas,
// sorted by their X, so a connector's horizontal segment finds the crossings it hops over without
// looking at every other connector. Screen pixels at the zoom of the painting.

#include <cstddef>
#include <vector>

#include "geometry/MyTypes.h"

namespace vevav {

class TMyLinkLine;

class TLinkCrossings {
public:
    // The vertical segments of the given connectors, taken from their points as they are now.
    explicit TLinkCrossings(const std::vector<const TMyLinkLine*>& Lines);
    // The crossings of the horizontal segment A-B with the vertical segments: a vertical segment
    // whose ends lie strictly on opposite sides of A.Y and whose X lies strictly between A.X and
    // B.X crosses at (X, A.Y). Appended in increasing X; equal X in the order the connectors and
    // their segments were given.
    void CrossingsOf(const TMyPoint& A, const TMyPoint& B, std::vector<TMyPoint>& Out) const;
    size_t VerticalSegmentCount() const { return FVertical.size(); }

private:
    struct TVertical {
        float X;
        float Y0, Y1; // Y0 <= Y1
    };
    std::vector<TVertical> FVertical; // sorted by X, stable
};

} // namespace vevav
