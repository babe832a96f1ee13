#pragma once
// Filling a polygon with integer corners straight into a 32-bit image, with exactly the pixels the
// painter gives without antialiasing (a pixel is filled when its centre lies inside; the painter's
// fixed-point rounding of the edges decides the centres that lie on one). A large drawing fills
// thousands of small polygons per paint, and handing each to the painter costs more than filling
// its pixels.

#include <QImage>
#include <span>

#include "platform/Types.h"

namespace vevav {

// Whether FillPolygonDirect can paint on this image (32-bit, opaque pixels written as they are).
bool CanFillDirectly(const QImage& image);

// Whether the corners lie near enough to the device (device point = canvas point - origin) for
// FillPolygonDirect; the painter cuts farther polygons down first, which it does not copy.
bool FitsDirectFill(std::span<const TPoint> points, TPoint origin);

// Fills the polygon (device coordinates: canvas point minus origin) with an opaque colour, under
// the winding or the even-odd rule, clipped to the image. False, with nothing drawn, when
// the corners do not fit (FitsDirectFill).
bool FillPolygonDirect(QImage& image, std::span<const TPoint> points, TPoint origin, bool winding,
                       QRgb colour);

} // namespace vevav
