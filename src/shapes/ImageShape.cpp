#include "shapes/ImageShape.h"

namespace vevav {

void TMyImage::AssignOwnFields(const TMyShape& Source)
{
    TMyRectangle::AssignOwnFields(Source);
    // Only an image of exactly this class brings its picture and settings.
    if (!Source.IsExactly(TShapeKind::Image))
        return;
    const auto& image = static_cast<const TMyImage&>(Source);
    FBitmap.Assign(image.FBitmap);
    FTransparent = image.FTransparent;
    FBorder = image.FBorder;
    FBrightness = image.FBrightness;
    FContrast = image.FContrast;
    FGrayScale = image.FGrayScale;
    FTransparentColor = image.FTransparentColor;
    FTransparentMode = image.FTransparentMode;
}

void TMyImage::SetBitmap(const TBitmap& Value)
{
    if (Value.Empty()) {
        // Nothing to take the size from: the placeholder keeps the box it has.
        FBitmap.SetSize(0, 0);
        return;
    }
    if (&Value != &FBitmap)
        FBitmap.Assign(Value);
    FBitmap.SetPixelFormat(TPixelFormat::pf24bit);
    // A shape still being built has no box to set.
    if (GetPointsCount() < 4)
        return;
    // The box takes the picture's size at the current zoom, axis-parallel, from point 0.
    const TMyPoint P0 = GetPoint(0);
    const double z = Zoom();
    const float Right = float(P0.X + FBitmap.Width() / z);
    const float Bottom = float(P0.Y + FBitmap.Height() / z);
    SetPoint(1, {Right, P0.Y});
    SetPoint(2, {Right, Bottom});
    SetPoint(3, {P0.X, Bottom});
}

void TMyImage::SetPictureFields(const TBitmap* APicture, TColor ATransparentColor,
                                TTransparentMode AMode)
{
    if (APicture)
        FBitmap.Assign(*APicture);
    else
        FBitmap.SetSize(0, 0);
    FBitmap.SetPixelFormat(TPixelFormat::pf24bit);
    FTransparentColor = ATransparentColor;
    FTransparentMode = AMode;
}

void TMyImage::SetBrightness(int32_t Value)
{
    if (Value >= -255 && Value <= 255)
        FBrightness = Value;
}

void TMyImage::SetContrast(int32_t Value)
{
    if (Value >= -255 && Value <= 255)
        FContrast = Value;
}

TColor TMyImage::TransparentColor() const
{
    if (FTransparentColor != clDefault)
        return ColorToRGB(FTransparentColor);
    // An empty picture has no bottom-left pixel: white, the colour of a new bitmap's pixels.
    if (FBitmap.Empty())
        return clWhite;
    const QRgb c = FBitmap.Image().pixel(0, FBitmap.Height() - 1);
    return RGB(uint8_t(qRed(c)), uint8_t(qGreen(c)), uint8_t(qBlue(c)));
}

void TMyImage::SetTransparentColor(TColor Value)
{
    if (Value == FTransparentColor)
        return;
    FTransparentMode = Value == clDefault ? TTransparentMode::tmAuto : TTransparentMode::tmFixed;
    FTransparentColor = Value;
}

void TMyImage::SetTransparentMode(TTransparentMode Value)
{
    if (Value == FTransparentMode)
        return;
    SetTransparentColor(Value == TTransparentMode::tmFixed ? TransparentColor() : clDefault);
    // The colour may already be the one asked for (a fixed colour equal to the field): the mode
    // follows the request all the same.
    FTransparentMode = Value;
}

} // namespace vevav
