#include "shapes/ImageShape.h"

namespace vevav {

void TMyImage::Assign(const TMyShape& Source)
{
    TMyRectangle::Assign(Source);
    // Only a picture of exactly this class is copied.
    if (&Source == this || !Source.IsExactly(TShapeKind::Image))
        return;
    FBitmap.Assign(static_cast<const TMyImage&>(Source).FBitmap);
}

void TMyImage::SetBitmap(const TBitmap& Value)
{
    if (&Value != &FBitmap)
        FBitmap.Assign(Value);
    FBitmap.SetPixelFormat(TPixelFormat::pf24bit);
    // The box takes the picture's size at the current zoom, axis-parallel, from point 0.
    const TMyPoint P0 = GetPoint(0);
    const double z = Zoom();
    const float Right = float(P0.X + FBitmap.Width() / z);
    const float Bottom = float(P0.Y + FBitmap.Height() / z);
    SetPoint(1, {Right, P0.Y});
    SetPoint(2, {Right, Bottom});
    SetPoint(3, {P0.X, Bottom});
}

} // namespace vevav
