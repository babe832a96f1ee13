/*
 * Collects the vertical segments of a set of connectors once and sorts them by X, so that each
 * horizontal segment finds its crossings with a binary search instead of scanning every connector.
 */
#include "connectors/LinkCrossings.h"

#include <algorithm>
#include <cmath>

#include "connectors/LinkShapes.h"

namespace vevav {

TLinkCrossings::TLinkCrossings(const std::vector<const TMyLinkLine*>& Lines)
{
    for (const TMyLinkLine* line : Lines) {
        if (!line)
            continue;
        for (int32_t k = 0; k + 1 < line->GetPointsCount(); ++k) {
            const TMyPoint q0 = line->GetPointInZoom(k);
            const TMyPoint q1 = line->GetPointInZoom(k + 1);
            // A damaged coordinate crosses nothing (and would spoil the order by X).
            if (!std::isfinite(q0.X) || !std::isfinite(q0.Y) || !std::isfinite(q1.Y) ||
                TMyLinkLine::IsLineHV(q0, q1) != TLinkLineStyle::llsVert)
                continue;
            // A segment counts as vertical when its rise exceeds its run (IsLineHV). X comes from
            // the first end, and Y0 <= Y1 whichever way the segment was drawn.
            FVertical.push_back({q0.X, std::min(q0.Y, q1.Y), std::max(q0.Y, q1.Y)});
        }
    }
    std::stable_sort(FVertical.begin(), FVertical.end(),
                     [](const TVertical& l, const TVertical& r) { return l.X < r.X; });
}

void TLinkCrossings::CrossingsOf(const TMyPoint& A, const TMyPoint& B,
                                 std::vector<TMyPoint>& Out) const
{
    if (!std::isfinite(A.X) || !std::isfinite(B.X) || !std::isfinite(A.Y))
        return;
    const float lo = std::min(A.X, B.X);
    const float hi = std::max(A.X, B.X);
    // upper_bound skips every X equal to lo, and the loop stops before an X equal to hi. Example:
    // with verticals at X 10, 20 and 30, and A.X 10, B.X 30, only the one at 20 is tested.
    auto it = std::upper_bound(FVertical.begin(), FVertical.end(), lo,
                               [](float x, const TVertical& v) { return x < v.X; });
    for (; it != FVertical.end() && it->X < hi; ++it)
        if (it->Y0 < A.Y && A.Y < it->Y1)
            Out.push_back({it->X, A.Y});
}

} // namespace vevav
