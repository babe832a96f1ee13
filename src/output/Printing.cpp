// Printing one page: the zoom becomes the print scale for the job, the page furniture goes on the
// printer's canvas, and the shapes draw themselves through it. The printer's offset is a move of
// the canvas, so no stored point changes; a failure part way aborts the job and the output scope
// puts the component back as it was.

#include <algorithm>
#include <cmath>
#include <limits>

#include "document/VeVAV.h"
#include "output/OutputScope.h"
#include "platform/Exceptions.h"
#include "platform/Printer.h"
#include "platform/Round.h"
#include "platform/Services.h"

namespace vevav {

TMyShapeNo TVeVAV::PrintedShapes(const std::vector<int32_t>& ALayerIds) const
{
    // A layer named twice chooses its shapes once.
    std::vector<int32_t> ids;
    for (int32_t id : ALayerIds)
        if (std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    TMyShapeNo chosen;
    for (const TMyShape* s : MyShapes) {
        if (!s->Visible() || s->HasParentShape())
            continue;
        if (ids.empty() || std::find(ids.begin(), ids.end(), s->LayerId) != ids.end())
            chosen.push_back(uint32_t(s->ShapeNo));
    }
    return chosen;
}

TMyShapeNo TVeVAV::SelectedPrintedShapes() const
{
    TMyShapeNo chosen;
    for (const TMyShape* s : WorkingShapes)
        if (s && s->Visible() && !s->HasParentShape() && GetShapeByNo(s->ShapeNo) == s)
            chosen.push_back(uint32_t(s->ShapeNo));
    return chosen;
}

bool TVeVAV::IsBlackWhitePrinter() const
{
    TPrinter& printer = Services().Printer();
    return printer.NumColors() == 2 || printer.GrayScale();
}

void TVeVAV::Print(const std::vector<int32_t>& ALayerIds, double UserScale)
{
    CheckScale(UserScale, "UserScale");
    PrintShapes(PrintedShapes(ALayerIds), UserScale, true);
}

void TVeVAV::PrintSelectedShapes(double UserScale)
{
    CheckScale(UserScale, "UserScale");
    PrintShapes(SelectedPrintedShapes(), UserScale, false);
}

void TVeVAV::PrintShapes(const TMyShapeNo& AShapes, double UserScale, bool AtPaperCorner)
{
    TPrinter& printer = Services().Printer();
    // Resolutions are 16-bit values of the device.
    const int32_t xres = uint16_t(printer.XResolution());
    const int32_t yres = uint16_t(printer.YResolution());
    if (xres == 0 || yres == 0)
        throw EPrinter(QStringLiteral("The printer reports no resolution"));
    const double scale = UserScale * std::min(xres, yres) / double(Screen::PixelsPerInch());
    CheckScale(scale, "UserScale");
    // The printable area starts inside the paper: moving the canvas by the offset (in printer
    // pixels) puts document (0, 0) on the paper's corner at any resolution and scale.
    const TPoint offset = AtPaperCorner ? printer.PhysicalOffset() : TPoint{0, 0};

    printer.SetOrientation(FPageOrientation == TPageOrientation::poLandscape
                               ? TPrinterOrientation::poLandscape
                               : TPrinterOrientation::poPortrait);
    printer.SetDrawingPage(FPageWidth, FPageHeight);

    TOutputScope scope(*this);
    scope.SetZoom(scale, TOutputScope::TZoomWay::Field);
    if (AtPaperCorner)
        WillDrawShapesNo = AShapes;
    printer.BeginDoc();
    try {
        TCanvas& c = printer.Canvas();
        if (FPrintBackground) {
            c.Brush().SetStyle(TBrushStyle::bsSolid);
            c.Brush().SetColor(FColorOfBackGround);
            c.FillRect(Rect(0, 0, printer.PageWidth(), printer.PageHeight()));
        }
        PrintBkBitmap(scale);
        PrintBorder();
        PrintHeadFoot();
        // Connectors hop over the connectors of this page only.
        TLinkPaintingScope crossings(*this, c, AShapes);
        const TPoint o = c.Origin();
        TScopedOrigin moved(c, {o.X + offset.X, o.Y + offset.Y});
        for (uint32_t no : AShapes)
            DrawShapeTree(*this, GetShapeByNo(int32_t(no)), c);
    } catch (...) {
        printer.Abort();
        throw;
    }
    printer.EndDoc();
}

void TVeVAV::PrintBkBitmap(double AScale)
{
    TPrinter& printer = Services().Printer();
    PaintPageBkBitmap(printer.Canvas(), printer.PageWidth(), printer.PageHeight(), AScale);
}

void TVeVAV::PrintBorder()
{
    TPrinter& printer = Services().Printer();
    PaintPageBorder(printer.Canvas(), printer.PageWidth(), printer.PageHeight());
}

void TVeVAV::PrintHeadFoot()
{
    TPrinter& printer = Services().Printer();
    PaintPageHeadFoot(printer.Canvas(), printer.PageWidth(), printer.PageHeight());
}

void TVeVAV::PaintPageBkBitmap(TCanvas& ACanvas, int32_t PW, int32_t PH, double AScale)
{
    if (FBkBitmap.Empty() || !std::isfinite(AScale) || AScale <= 0)
        return;
    const int32_t W = FBkBitmap.Width();
    const int32_t H = FBkBitmap.Height();
    // A scaled size beyond any page is as good as a huge one; it keeps the rounding in range.
    constexpr double Largest = 1 << 30;
    const int32_t w = Round(std::min(AScale * W, Largest));
    const int32_t h = Round(std::min(AScale * H, Largest));
    // A picture scaled to nothing is not drawn (as an empty one).
    if (w <= 0 || h <= 0)
        return;
    switch (FBkBitmapMode) {
    case TBkBitmapMode::LeftTop: ACanvas.StretchDraw(Rect(0, 0, w, h), FBkBitmap); break;
    case TBkBitmapMode::Center: {
        const int32_t L = int32_t((int64_t(PW) - w) / 2);
        const int32_t T = int32_t((int64_t(PH) - h) / 2);
        ACanvas.StretchDraw(Rect(L, T, L + w, T + h), FBkBitmap);
        break;
    }
    case TBkBitmapMode::Stretch: ACanvas.StretchDraw(Rect(0, 0, PW, PH), FBkBitmap); break;
    case TBkBitmapMode::Tiled: {
        if (PW <= 0 || PH <= 0)
            return;
        if (!FBkBitmap.Transparent() && int64_t(w) * h <= int64_t(PW) * PH) {
            // The page is filled once with a pattern of the scaled tile: the same pixels as a
            // stretch per tile, in one fill however small the tile.
            TBitmap tile(w, h);
            tile.Canvas().StretchDraw(Rect(0, 0, w, h), FBkBitmap);
            tile.Canvas().Release();
            TBrush pattern;
            pattern.SetBitmap(&tile);
            TBrush old;
            old.Assign(ACanvas.Brush());
            ACanvas.Brush().Assign(pattern);
            ACanvas.FillRect(Rect(0, 0, PW, PH));
            ACanvas.Brush().Assign(old);
            return;
        }
        // Tiles as large as the page (or with see-through parts): a stretch for each one.
        for (int64_t x = 0; x < PW; x += w)
            for (int64_t y = 0; y < PH; y += h)
                ACanvas.StretchDraw(Rect(int32_t(x), int32_t(y), int32_t(x + w), int32_t(y + h)),
                                    FBkBitmap);
        break;
    }
    }
}

void TVeVAV::PaintPageBorder(TCanvas& ACanvas, int32_t PW, int32_t PH)
{
    if (!FPrintABorder)
        return;
    ACanvas.Pen().SetColor(clBlack);
    ACanvas.Pen().SetWidth(1);
    ACanvas.Pen().SetStyle(TPenStyle::psSolid);
    ACanvas.Pen().SetMode(TPenMode::pmCopy);
    ACanvas.Brush().SetStyle(TBrushStyle::bsClear);
    ACanvas.Rectangle(Round(FPrintABordertoLeft * FZoom), Round(FPrintABordertoTop * FZoom),
                      Round(PW - FPrintABordertoRight * FZoom),
                      Round(PH - FPrintABordertoBottom * FZoom));
}

void TVeVAV::PaintPageHeadFoot(TCanvas& ACanvas, int32_t PW, int32_t PH)
{
    const double Z = FZoom;
    auto xFor = [&](TAlignment alignment, double textWidth) {
        switch (alignment) {
        case TAlignment::taLeftJustify: return Round(FPrintABordertoLeft * Z);
        case TAlignment::taRightJustify:
            return Round(PW - textWidth * Z - FPrintABordertoRight * Z);
        case TAlignment::taCenter: return Round((PW - textWidth * Z) / 2);
        }
        return 0;
    };
    // Measured at zoom 1 and scaled. Drawn once: on a printer or a PDF file a second copy of the
    // same text would be found, selected and copied twice.
    const TPoint head = GetTextWidthHeight(ACanvas, FPageHead, FPageHeadFont, 0, 1);
    LogTextOut(ACanvas, xFor(FPageHeadAlignment, head.X), Round(FPageHeadToTop * Z), FPageHead,
               FPageHeadFont, 0, Z);
    const TPoint foot = GetTextWidthHeight(ACanvas, FPageFoot, FPageFootFont, 0, 1);
    LogTextOut(ACanvas, xFor(FPageFootAlignment, foot.X),
               Round(PH - (foot.Y + double(FPageFootToBottom)) * Z), FPageFoot, FPageFootFont, 0,
               Z);
}

} // namespace vevav
