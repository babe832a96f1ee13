#pragma once
// Canvas settings and glyphs that depend on a shape: its drawing mode, its handle squares, its
// link-point crosses and the diamond at its text anchor. Positions are canvas pixels at the current
// zoom.

#include "geometry/MyTypes.h"
#include "paint/PaintPrimitives.h"
#include "platform/Canvas.h"

namespace vevav {

class TMyShape;

// The shape's pen (copy mode) and brush; on a two-colour printer both become grey values.
void SetDrawShapeMode(const TMyShape& AShape, TCanvas& MyCanvas);
// One line between the rounded points with the canvas pen.
void LineDraw(const TMyShape& AShape, TCanvas& MyCanvas, const TMyPoint& StartPt,
              const TMyPoint& ToPt);

// A selection handle at Apoint: a square, or a circle while rotating; grouped shapes get half-size
// squares; locked shapes grey ones.
void DrawSquare(const TMyShape& AShape, TCanvas& MyCanvas, const TMyPoint& Apoint);
// Crosses at every link point of the shape, when the owner shows handles and link points.
void DrawLinkHot(const TMyShape& AShape, TCanvas& MyCanvas);
// The diamond that marks the anchor of a shape's info text.
void DrawDiamond(const TMyShape& AShape, TCanvas& MyCanvas, const TMyPoint& CenterPt,
                 TColor aColor);

} // namespace vevav
