// A library entry drawn as a square thumbnail.

#include <cmath>

#include "document/VeVAV.h"
#include "geometry/Geometry.h"
#include "persist/LibManager.h"
#include "platform/Bitmap.h"
#include "platform/Round.h"

namespace vevav {

bool TLibManager::GetCmbShapeImage(const QString& CmbShapeName, double Square, TBitmap& ABitmap,
                                   TColor BackColor)
{
    // At 2 pixels or less there is no room for the drawing: the zoom would be 0 or negative.
    if (!std::isfinite(Square) || Square <= 2 || Square > kMaxThumbnailSquare)
        return false;
    TEntryPlace place;
    TLibEntryContent content;
    if (!FindEntry(CmbShapeName, place) || !ReadEntry(place, true, content))
        return false;
    const double width = content.Width == 0 ? 1 : content.Width;
    const double height = content.Height == 0 ? 1 : content.Height;
    const double zoom = (Square - 2) / (width > height ? width : height);

    const int32_t side = Round(Square);
    ABitmap.SetSize(side, side);
    TCanvas& canvas = ABitmap.Canvas();
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(BackColor);
    canvas.FillRect(TRect{0, 0, side, side});

    // Centred: the shapes move by the margins, in document pixels at the thumbnail's zoom.
    const int32_t ox = Round((Square - width * zoom) / 2);
    const int32_t oy = Round((Square - height * zoom) / 2);
    mcad->SetZoom(zoom);
    for (const std::unique_ptr<TMyShape>& s : content.Shapes) {
        if (s->IsA(TShapeKind::LinkPoint) || !s->Visible())
            continue;
        OffsetAllPoints(*s, ox / zoom, oy / zoom);
        s->Draw(canvas);
    }
    canvas.Release();
    mcad->SetZoom(1.0);
    return true;
}

} // namespace vevav
