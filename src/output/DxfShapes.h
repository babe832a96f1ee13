#pragma once
// The DXF entities of one shape: lines, polylines, arcs, circles and texts in document pixels,
// handed to the writer. Groups, combined shapes, images, freehand lines, measuring lines, splines
// and link points write nothing of their own (the members of a group are shapes of the list and
// write themselves).

#include <cstdint>
#include <vector>

#include "geometry/MyTypes.h"
#include "output/DxfWriter.h"

namespace vevav {

class TCanvas;
class TMyShape;

// Most vertices any curve is written with.
constexpr int32_t DxfMaxCurveVertices = 4096;
// How far a flattened Bézier may stray from its curve, in document pixels.
constexpr double DxfBezierTolerance = 0.1;

struct TDxfShapeContext {
    // Measures text (at zoom 1) and traces glyph outlines.
    TCanvas* Canvas = nullptr;
    // Text as glyph outlines instead of TEXT entities.
    bool TextAsOutlines = false;
    // The component's zoom while the outlines are traced; their points are divided by it.
    double OutlineScale = 1;
};

void WriteShapeEntities(TDxfWriter& W, TMyShape& S, const TDxfShapeContext& C);

// The curves as vertices in document pixels (exposed for the tests of their accuracy).
// The cubic segments of a poly-Bézier (3k + 1 points; trailing points that make no whole segment
// are left out), each flattened to within DxfBezierTolerance, at most DxfMaxCurveVertices in all
// while the chain has fewer segments than that (every anchor is kept). Empty for fewer than 4
// points.
std::vector<TDxfPoint> BezierVertices(const TArrMyPoint& Points);
// The quarter ellipse from A to C whose parametric middle is B: an odd number of vertices at
// equal parameter steps, the middle one on B; the segment A-C when the points give no ellipse.
std::vector<TDxfPoint> QuarterEllipseVertices(const TMyPoint& A, const TMyPoint& B, const TMyPoint& C);

} // namespace vevav
