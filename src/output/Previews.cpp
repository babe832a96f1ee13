// Previews: the printed page rendered into a bitmap at a preview scale, with the scene painting's
// page furniture. The page is rendered into a bitmap of its own and handed to the caller's only
// when it is complete, so a failed preview leaves the caller's bitmap as it was.

#include <algorithm>
#include <cmath>
#include <limits>

#include "document/VeVAV.h"
#include "geometry/Units.h"
#include "output/OutputScope.h"
#include "platform/Exceptions.h"
#include "platform/Round.h"
#include "platform/Services.h"

namespace vevav {

void TVeVAV::RenderPreview(TBitmap& ABitmap, double ScaleforPreview, int32_t MaxWidth,
                           int32_t MaxHeight, const std::function<void(TCanvas&)>& DrawShapes)
{
    CheckScale(ScaleforPreview, "ScaleforPreview");
    const double ppi = Screen::PixelsPerInch();
    const double pw = FPageWidth * ScaleforPreview * ppi / 25.4;
    const double ph = FPageHeight * ScaleforPreview * ppi / 25.4;
    if (pw > std::numeric_limits<int32_t>::max() || ph > std::numeric_limits<int32_t>::max())
        throw EOutOfResources(QStringLiteral("The preview is too large"));
    const int32_t pageW = Round(pw);
    const int32_t pageH = Round(ph);
    const int32_t w = MaxWidth > 0 ? std::min(MaxWidth, pageW) : pageW;
    const int32_t h = MaxHeight > 0 ? std::min(MaxHeight, pageH) : pageH;
    CheckSize(w, "preview width");
    CheckSize(h, "preview height");
    TBitmap page(w, h);

    TOutputScope scope(*this);
    scope.SetZoom(ScaleforPreview, TOutputScope::TZoomWay::Field);
    DrawBackground(page);
    // The background picture sits where the print puts it: placed on the whole page at the
    // preview's scale (the control's size is not the page's at other scales).
    PaintPageBkBitmap(page.Canvas(), pageW, pageH, ScaleforPreview);
    DrawBorder(page);
    DrawHeadFoot(page);
    if (GetShapesCount() > 0)
        DrawShapes(page.Canvas());
    QImage pixels;
    page.SwapImage(pixels);
    ABitmap.SwapImage(pixels);
}

void TVeVAV::PrintPreview(const std::vector<int32_t>& ALayerIds, TBitmap& ABitmap,
                          double ScaleforPreview)
{
    RenderPreview(ABitmap, ScaleforPreview, 0, 0, [&](TCanvas& c) {
        const TMyShapeNo shapes = PrintedShapes(ALayerIds);
        TLinkPaintingScope crossings(*this, c, shapes);
        for (uint32_t no : shapes)
            DrawShapeTree(*this, GetShapeByNo(int32_t(no)), c);
    });
}

void TVeVAV::PrintPreviewLowMem(const std::vector<int32_t>& ALayerIds, TBitmap& ABitmap,
                                int32_t MaxWidth, int32_t MaxHeight, double ScaleforPreview)
{
    CheckSize(MaxWidth, "MaxWidth");
    CheckSize(MaxHeight, "MaxHeight");
    RenderPreview(ABitmap, ScaleforPreview, MaxWidth, MaxHeight, [&](TCanvas& c) {
        // Every visible shape of the layers in list order, children by their own place.
        TMyShapeNo shapes;
        for (const TMyShape* s : MyShapes)
            if (s->Visible() && (ALayerIds.empty() || std::find(ALayerIds.begin(), ALayerIds.end(),
                                                                s->LayerId) != ALayerIds.end()))
                shapes.push_back(uint32_t(s->ShapeNo));
        TLinkPaintingScope crossings(*this, c, shapes);
        for (uint32_t no : shapes)
            GetShapeByNo(int32_t(no))->Draw(c);
    });
}

void TVeVAV::PreviewSelectedShapes(TBitmap& ABitmap, double ScaleforPreview)
{
    RenderPreview(ABitmap, ScaleforPreview, 0, 0, [&](TCanvas& c) {
        const TMyShapeNo shapes = SelectedPrintedShapes();
        TLinkPaintingScope crossings(*this, c, shapes);
        for (uint32_t no : shapes)
            DrawShapeTree(*this, GetShapeByNo(int32_t(no)), c);
    });
}

} // namespace vevav
