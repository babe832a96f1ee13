#pragma once
// Conversions between pixels, physical units and the page's millimetres. Lengths and areas are
// reported through the screen's pixels per inch (ppi) and the drawing scale (ratio): a distance of
// L control pixels is (ratio / zoom) * L / ppi inches, L document pixels ratio * L / ppi inches.

#include <cstdint>

#include "geometry/ViewTypes.h"

namespace vevav {

// Millimetres of the page to control pixels at a zoom: round(mm * zoom * ppi / 25.4).
int32_t PageMmToPixels(double mm, double zoom, double ppi);
// Control pixels to whole millimetres of the page: round(px * 25.4 / (ppi * zoom)).
int32_t PixelsToPageMm(double px, double zoom, double ppi);

// A length of `controlPixels` (zoomed) in the unit; in `pixel` it is controlPixels * ratio / zoom.
double ControlLengthInUnit(double controlPixels, double ratio, double zoom, double ppi, TUnits unit);
// A length of `documentPixels` in the unit.
double DocumentLengthInUnit(double documentPixels, double ratio, double ppi, TUnits unit);
// An area of `documentPixelArea` square document pixels in square units; in `pixel` it is
// area * ratio².
double DocumentAreaInUnit(double documentPixelArea, double ratio, double ppi, TUnits unit);

// The screen's pixels per inch as a divisor (96 when the platform reports nothing usable).
double ScreenPpi();

} // namespace vevav
