#pragma once
// The maths of the interpolating spline, on plain point lists: the uniform cubic B-spline whose
// curve passes through every given vertex. Nothing here limits the number of points.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "geometry/MyTypes.h"
#include "platform/Types.h"

namespace vevav {

// Steps in which a spline through the given number of vertices is drawn: 600, and six per span
// between vertices once there are more than 101 of them, so long curves stay smooth.
int32_t SplineSteps(std::size_t VertexCount);

// The B-spline control points of a curve through the vertices, with a phantom point before the
// first and after the last (entries 0 and n + 1, each the linear extension of its end), so n + 2
// entries in all. Three coincident consecutive vertices keep those vertices as plain control
// points, which gives the curve a corner there. Fewer than two vertices give the vertices as they
// are (no phantoms): there is no curve to draw.
TArrMyPoint SplineControlPoints(const TArrMyPoint& Vertices);

// The curve point at t in [0, 1] over control points made by SplineControlPoints (n + 2 entries,
// n >= 2). Reads only existing entries.
TMyPoint SplinePoint(const TArrMyPoint& Controls, float t);

// The curve over control points made by SplineControlPoints as SplineSteps + 1 rounded points,
// moved by (dx, dy) after rounding; empty for fewer than two vertices.
TArrPoint SplineSamples(const TArrMyPoint& Controls, int32_t dx = 0, int32_t dy = 0);

// The curve through the vertices as SplineSteps + 1 rounded points (at t = i / SplineSteps),
// moved by (dx, dy) after rounding; empty for fewer than two vertices.
TArrPoint SplinePolyline(const TArrMyPoint& Vertices, int32_t dx = 0, int32_t dy = 0);

} // namespace vevav
