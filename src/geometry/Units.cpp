/*
 * Converts lengths and areas between control pixels, document pixels, page millimetres and the
 * units of TUnits. Lengths go through inches and areas through square inches before reaching the
 * requested unit, after SafeZoom and SafePpi have replaced an unusable zoom or resolution.
 * DocumentLengthInUnit is ControlLengthInUnit at zoom 1.
 */
#include "geometry/Units.h"

#include <cmath>

#include "platform/Round.h"
#include "platform/Services.h"

namespace vevav {

namespace {

constexpr double MmPerInch = 25.4;

// A zoom or resolution that cannot divide counts as 1 (zoom) or 96 (ppi).
double SafeZoom(double zoom) { return std::isfinite(zoom) && zoom > 0 ? zoom : 1.0; }
double SafePpi(double ppi) { return std::isfinite(ppi) && ppi > 0 ? ppi : 96.0; }

// Inches to the unit; `pixel` goes back through the resolution.
double InchesInUnit(double inches, double ppi, TUnits unit)
{
    // Worked example: ratio 2, zoom 4, 100 control pixels at 96 ppi give 0.5 * 100 / 96 inches,
    // which `pixel` turns back into 50.
    const double mm = inches * MmPerInch;
    switch (unit) {
    case TUnits::pixel: return inches * ppi;
    case TUnits::mm: return mm;
    case TUnits::cm: return mm / 10;
    case TUnits::dm: return mm / 100;
    case TUnits::m: return mm / 1000;
    case TUnits::inch: return inches;
    }
    // A value outside the enumerators falls back to millimetres.
    return mm;
}

} // namespace

int32_t PageMmToPixels(double mm, double zoom, double ppi)
{
    return Round(mm * zoom * ppi / MmPerInch);
}

int32_t PixelsToPageMm(double px, double zoom, double ppi)
{
    const double divisor = ppi * zoom;
    // The negated comparison also rejects a NaN divisor, so zero, negative or NaN resolution times
    // zoom gives 0.
    if (!(divisor > 0) || !std::isfinite(divisor))
        return 0;
    return Round(px * MmPerInch / divisor);
}

double ControlLengthInUnit(double controlPixels, double ratio, double zoom, double ppi, TUnits unit)
{
    ppi = SafePpi(ppi);
    const double inches = (ratio / SafeZoom(zoom)) * controlPixels / ppi;
    return InchesInUnit(inches, ppi, unit);
}

double DocumentLengthInUnit(double documentPixels, double ratio, double ppi, TUnits unit)
{
    return ControlLengthInUnit(documentPixels, ratio, 1.0, ppi, unit);
}

double DocumentAreaInUnit(double documentPixelArea, double ratio, double ppi, TUnits unit)
{
    ppi = SafePpi(ppi);
    const double squareInches = documentPixelArea * ratio * ratio / (ppi * ppi);
    const double squareMm = squareInches * MmPerInch * MmPerInch;
    switch (unit) {
    // The pixel area skips ppi entirely, so an unusable ppi cannot affect it.
    case TUnits::pixel: return documentPixelArea * ratio * ratio;
    case TUnits::mm: return squareMm;
    case TUnits::cm: return squareMm / 100;
    case TUnits::dm: return squareMm / 10000;
    case TUnits::m: return squareMm / 1000000;
    case TUnits::inch: return squareInches;
    }
    return squareMm;
}

double ScreenPpi()
{
    return SafePpi(Screen::PixelsPerInch());
}

} // namespace vevav
