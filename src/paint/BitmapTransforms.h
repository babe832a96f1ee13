#pragma once
// Placing a picture or a gradient pattern in a rotated shape: scaling and turning a bitmap, and
// mirroring one in place.

#include <cstdint>
#include <memory>

namespace vevav {

class TBitmap;

// Stretches `BitmapOriginal` to AWidth x AHeight and turns it by AngleOfRotation radians about its
// centre moved by the offsets; on the y-down screen the picture shows turned by -AngleOfRotation.
// The result is large enough for the turned picture; uncovered corners are white. The original's
// transparent flag is switched off (and stays off); the result carries the original's
// transparency settings.
std::unique_ptr<TBitmap> RotateBitmap(TBitmap& BitmapOriginal, double AngleOfRotation,
                                      int32_t AWidth, int32_t AHeight, int32_t OffsetCenterX,
                                      int32_t OffsetCenterY);

// Mirrors left-right and/or top-bottom in place.
void FlipBitmap(TBitmap& Bitmap, bool FlipH, bool FlipV);

} // namespace vevav
