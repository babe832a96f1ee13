#pragma once
// Small conversions between the mouse's integer control points and the shapes' float points.

#include "geometry/MyTypes.h"
#include "platform/Round.h"
#include "platform/Types.h"

namespace vevav {

inline TPoint RoundPt(const TMyPoint& p) { return {Round(p.X), Round(p.Y)}; }
inline TMyPoint ToMyPt(const TPoint& p) { return {float(p.X), float(p.Y)}; }

} // namespace vevav
