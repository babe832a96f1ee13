// The drawing or the selection painted as a vector page, for any vector file format. The page is
// painted at zoom 1 whatever the view's zoom; the selection is moved to the page's corner by
// moving the canvas, so no stored point changes. Files go through QSaveFile.

#include <QSaveFile>
#include <algorithm>
#include <cmath>

#include "document/VeVAV.h"
#include "geometry/Units.h"
#include "output/OutputScope.h"
#include "output/SaveFile.h"
#include "output/VectorTarget.h"
#include "platform/Canvas.h"
#include "platform/Exceptions.h"
#include "platform/Round.h"

namespace vevav {

namespace {

// Larger pages than this many pixels a side are refused (about 4.4 km at 96 dpi).
constexpr double kLargestSide = double(1 << 24);

void CheckPageSide(double APixels, const char* AName)
{
    if (!std::isfinite(APixels) || APixels < 1 || APixels > kLargestSide)
        throw EInvalidGraphic(
            QStringLiteral("Invalid page %1: %2 pixels").arg(QLatin1String(AName)).arg(APixels));
}

} // namespace

TMyShapeNo TVeVAV::CopiedShapes() const
{
    TMyShapeNo shapes;
    for (const TMyShape* s : WorkingShapes)
        if (s && GetShapeByNo(s->ShapeNo) == s)
            shapes.push_back(uint32_t(s->ShapeNo));
    return shapes;
}

bool TVeVAV::SaveVectorPage(const QString& FileName, bool saveBackColor, TVectorTarget& ATarget)
{
    // Checked before anything changes: the page at zoom 1 in document pixels.
    const double ppi = ScreenPpi();
    CheckPageSide(FPageWidth * ppi / 25.4, "width");
    CheckPageSide(FPageHeight * ppi / 25.4, "height");
    TOutputScope scope(*this);
    // Through the setter, as a picture of the page: the control takes the page's size at zoom 1.
    scope.SetZoom(1, TOutputScope::TZoomWay::Setter);
    const int32_t W = PageMmToPixels(FPageWidth, 1, ppi);
    const int32_t H = PageMmToPixels(FPageHeight, 1, ppi);
    CheckSize(W, "page width");
    CheckSize(H, "page height");
    WriteFileSafely(FileName, [&](QSaveFile& file) {
        QPaintDevice* device =
            ATarget.Begin(file, W, H, QSizeF(double(FPageWidth), double(FPageHeight)));
        {
            TCanvas canvas(device);
            if (saveBackColor) {
                canvas.Brush().SetStyle(TBrushStyle::bsSolid);
                canvas.Brush().SetColor(FColorOfBackGround);
                canvas.FillRect(Rect(0, 0, W, H));
            }
            PaintPageBkBitmap(canvas, W, H, 1);
            DrawAllShape(canvas, Rect(0, 0, W, H));
            canvas.Release();
        }
        ATarget.End();
    });
    return true;
}

void TVeVAV::WriteVectorSelection(QIODevice& AOut, const TMyShapeNo& AShapes,
                                  TVectorTarget& ATarget)
{
    TOutputScope scope(*this);
    scope.SetZoom(1, TOutputScope::TZoomWay::Field);
    TArrMyShape chosen;
    for (uint32_t no : AShapes)
        chosen.push_back(GetShapeByNo(int32_t(no)));
    const TMyRect box = GetShapesLTRB(chosen);
    // A corner beyond any page would move the canvas out of the integer range.
    for (const double corner : {double(box.Left), double(box.Top)})
        if (!std::isfinite(corner) || std::abs(corner) > kLargestSide)
            throw EInvalidGraphic(QStringLiteral("The selection lies beyond any page"));
    const int32_t left = Round(box.Left);
    const int32_t top = Round(box.Top);
    // A line along an axis has a box without width or height: the page keeps one pixel.
    const double w = std::max(1.0, double(Round(double(box.Right) - box.Left)));
    const double h = std::max(1.0, double(Round(double(box.Bottom) - box.Top)));
    CheckPageSide(w, "width");
    CheckPageSide(h, "height");
    const double mmPerPixel = 25.4 / kVectorPixelsPerInch;
    QPaintDevice* device = ATarget.Begin(AOut, int32_t(w), int32_t(h),
                                         QSizeF(w * mmPerPixel, h * mmPerPixel));
    {
        TCanvas canvas(device, TPoint{left, top});
        {
            // Connectors hop over the chosen connectors only.
            TLinkPaintingScope crossings(*this, canvas, AShapes);
            for (uint32_t no : AShapes)
                DrawShapeTree(*this, GetShapeByNo(int32_t(no)), canvas);
        }
        canvas.Release();
    }
    ATarget.End();
}

bool TVeVAV::SaveVectorSelection(const QString& FileName, TVectorTarget& ATarget)
{
    const TMyShapeNo shapes = CopiedShapes();
    if (shapes.empty())
        return false;
    WriteFileSafely(FileName,
                    [&](QSaveFile& file) { WriteVectorSelection(file, shapes, ATarget); });
    return true;
}

} // namespace vevav
