#pragma once
// The curves of an arc through three points, as point lists a canvas traces: the part of the circle
// through the points (open, closed by its chord or through its centre) and the quarter ellipse whose
// parametric middle is the second point. Knows nothing of shapes.
//
// The curve routines take their three points as integer screen coordinates in hundredths of a
// pixel (round(100 x screen coordinate)) and divide by 100 themselves.

#include <array>
#include <cstdint>

#include "geometry/MyTypes.h"
#include "platform/Types.h"
#include "shapes/ShapeTypes.h"

namespace vevav {

// Point 0 (start), point 1 (passed through), point 2 (end), in hundredths of screen pixels.
using TArcHundredths = std::array<TPoint, 3>;

// Most samples one sweep of a circular arc takes. An arc through nearly collinear points has a
// radius in the millions and would otherwise take millions of samples; at this count the chords
// between samples stay within about a pixel of the circle for any radius whose points a canvas can
// address (a quarter of a pixel up to a radius of ten million).
constexpr int32_t MaxArcSamples = 16384;

// The centre of the circle through three points, in double precision.
struct TCircleCentre {
    bool Found = false; // false when the points are collinear or two of them coincide
    double X = 0;
    double Y = 0;
};
TCircleCentre CircleThrough(double x1, double y1, double x2, double y2, double x3, double y3);

// True when a circular arc through the three points draws as the straight segment from the first
// to the third: the third lies within 3 pixels of the line through the first two, measured across
// that line's main direction.
bool ArcIsStraight(double x1, double y1, double x2, double y2, double x3, double y3);

// The centre an arc turns and mirrors about, from its three document points: the circle's centre,
// or the midpoint of points 0 and 2 when the points are collinear or two coincide.
TMyPoint ArcCircleCentre(const TMyPoint& P0, const TMyPoint& P1, const TMyPoint& P2);

// What a circular arc draws.
struct TCircleArcOutline {
    // Traced as one line from the first point through the others; empty when nothing is drawn.
    TArrPoint Points;
    // True when Points come from sampling the circle (not the straight segment), so a chord or a
    // sector may be filled with them.
    bool Curved = false;
    // True when a sweep needed more than MaxArcSamples samples and was spread more thinly.
    bool Thinned = false;
};
// The circular arc from point 0 through point 1 to point 2. Points 2 within 3 pixels of the line
// through points 0 and 1 give the straight segment from point 0 to point 2; point 1 on point 0
// (with point 2 elsewhere) gives nothing. A chord closes the list with its first sample, a sector
// runs through the centre back to it.
TCircleArcOutline CircleArcOutline(const TArcHundredths& P, TArcStyle Style);

// The quarter ellipse from point 0 to point 2 whose parametric middle is point 1, on whole pixels.
// When the step count comes out as 0 (no step can be taken), or the three points are one, it is the
// straight segment from point 0 to point 2.
TArrPoint QuarterEllipseOutline(const TArcHundredths& P);

// Radius and angles of a circular arc for a y-up drawing: the points are flipped against the height
// H (y becomes H - y), Centre is taken as it is (already flipped). R is the distance from Apoint to
// Centre; A1 is the direction of CPoint and A2 that of Apoint, in degrees counter-clockwise from +x
// (between -90 and 270). A point on the centre leaves its angle unchanged. BPoint is not used.
void GetRA1A2By3Points(const TMyPoint& Apoint, const TMyPoint& BPoint, const TMyPoint& CPoint,
                       const TMyPoint& Centre, int32_t H, double& R, double& A1, double& A2);

} // namespace vevav
