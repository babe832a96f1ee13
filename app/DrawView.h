#pragma once
// The view of the drawing window: zoom steps, zoom about a point of the drawing (Ctrl+wheel),
// fitting the page into the window, and the units lengths are shown in.

#include <QPoint>

class TDrawWindow;

namespace view {
constexpr double kZoomStep = 1.25;
constexpr double kMinZoom = 0.05;
constexpr double kMaxZoom = 32;

// Sets the zoom (clamped) keeping the drawing's point under `anchor` (viewport pixels) in place.
void ZoomAbout(TDrawWindow& w, double zoom, const QPoint& anchor);
// Zoom about the middle of the visible part.
void ZoomTo(TDrawWindow& w, double zoom);
// The largest zoom that shows the whole page in the window.
void FitPage(TDrawWindow& w);
} // namespace view
