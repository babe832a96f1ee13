// An image shape paints itself: the filtered, mirrored picture turned with the box and clipped to
// it, or a placeholder cross for an empty picture.

#include <cmath>

#include "geometry/Geometry.h"
#include "paint/BitmapFilters.h"
#include "paint/BitmapTransforms.h"
#include "paint/TurnedPattern.h"
#include "platform/Region.h"
#include "platform/Round.h"
#include "shapes/ImageShape.h"
#include "shapes/ShapeGlyphs.h"

namespace vevav {

namespace {

// Above this many pixels the turned picture is not built as a bitmap (a page-sized picture at zoom
// 10 would need gigabytes): it is drawn through a stretching and turning transform instead, which
// touches only the pixels inside the canvas's clip.
constexpr double MaxTurnedPicturePixels = double(int64_t(1) << 22);

} // namespace

void TMyImage::Draw(TCanvas& MyCanvas)
{
    if (GetPointsCount() < 4)
        return;
    TArrPoint corners;
    for (int32_t i = 0; i < 4; ++i)
        corners.push_back(MyPtToPt(GetPointInZoom(i)));
    SetDrawShapeMode(*this, MyCanvas);
    if (FBitmap.Empty()) {
        // The outline and both diagonals; no border, even when one is asked for.
        MyCanvas.Pen().SetColor(clGray);
        MyCanvas.Pen().SetWidth(1);
        MyCanvas.Polyline({corners[0], corners[1], corners[2], corners[3], corners[0]});
        MyCanvas.MoveTo(corners[0].X, corners[0].Y);
        MyCanvas.LineTo(corners[2].X, corners[2].Y);
        MyCanvas.MoveTo(corners[1].X, corners[1].Y);
        MyCanvas.LineTo(corners[3].X, corners[3].Y);
        DrawInfo(MyCanvas);
        return;
    }
    DrawPicture(MyCanvas, corners);
    if (FBorder) {
        // The rectangle over the picture draws the info text too; a clear brush leaves the
        // picture visible.
        TMyRectangle::Draw(MyCanvas);
        return;
    }
    DrawInfo(MyCanvas);
}

void TMyImage::DrawPicture(TCanvas& MyCanvas, const TArrPoint& corners)
{
    TBitmap picture;
    picture.Assign(FBitmap);
    GrayScaleBitmap(picture, FGrayScale);
    AdjustContrastBitmap(picture, FContrast);
    AdjustBrightBitmap(picture, FBrightness);
    FlipBitmap(picture, FIsFlipHorz, FIsFlipVert);
    // In automatic mode the colour left out is the copy's bottom-left pixel, after filters and
    // mirroring.
    picture.SetTransparentColor(FTransparentColor);
    picture.SetTransparentMode(FTransparentMode);
    picture.SetTransparent(FTransparent);

    const double zoom = Zoom();
    const int32_t w = Round(zoom * GetMyWidth());
    const int32_t h = Round(zoom * GetMyHeight());
    // Top-left of the box the turned picture covers.
    const TMyPoint corner = GetLeftTop();
    const int32_t x = Round(corner.X * zoom);
    const int32_t y = Round(corner.Y * zoom);
    const double c = std::fabs(std::cos(FAngle));
    const double s = std::fabs(std::sin(FAngle));
    const double turnedPixels = (h * s + w * c) * (w * s + h * c);

    const TRegion region =
        TRegion::CreatePolygonRgn(corners, TPolyFillMode::WINDING, MyCanvas.DeviceRect());
    MyCanvas.SelectClipRgn(&region);
    DrawTurnedPattern(MyCanvas, picture, x, y, w, h, FAngle, turnedPixels > MaxTurnedPicturePixels);
    MyCanvas.SelectClipRgn(nullptr);
}

} // namespace vevav
