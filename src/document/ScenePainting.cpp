// Painting the whole drawing: background colour and picture, grid, every visible shape and its link
// points into an off-screen bitmap, then the selection handles on top. Only the visible part of the
// control is rendered, and the finished image reaches the screen in one copy.

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "document/VeVAV.h"
#include "geometry/Geometry.h"
#include "platform/Bitmap.h"
#include "platform/Round.h"
#include "platform/ScopedFlag.h"
#include "shapes/ShapeGlyphs.h"

namespace vevav {

namespace {

// Draws the shape's children first, then the shape; a hidden shape is skipped with its children.
void DrawWithChildren(const TVeVAV& doc, TMyShape* shape, TCanvas& canvas, int depth)
{
    if (!shape || !shape->Visible() || depth > doc.GetShapesCount())
        return;
    for (uint32_t no : shape->ChildShapesNo)
        DrawWithChildren(doc, doc.GetShapeByNo(int32_t(no)), canvas, depth + 1);
    shape->Draw(canvas);
}

// Link points of the shape, then of its children (hidden shapes included).
void DrawLinkPoints(const TVeVAV& doc, TMyShape* shape, TCanvas& canvas, int depth)
{
    if (!shape || depth > doc.GetShapesCount())
        return;
    DrawLinkHot(*shape, canvas);
    for (uint32_t no : shape->ChildShapesNo)
        DrawLinkPoints(doc, doc.GetShapeByNo(int32_t(no)), canvas, depth + 1);
}

// The dots of a gPixel grid: at every column x = x0 + k·gw (x ≤ width) and row y = y0 + k·gh
// (y ≤ height), Rectangle(Round(x - p), Round(y - p), Round(x + p), Round(y + p)) with the
// canvas's pen and brush. A dense grid on a large page has millions of dots, so each row is not
// drawn dot by dot: one row of dots is drawn into a strip, and the strip is copied onto every row.
// The rounding of y - p and y + p can give rows of different heights, so there is one strip per
// height. The pixels are those of drawing every dot on its own.
void DrawGridDots(TCanvas& c, int32_t width, double x0, double gw, int32_t height, double y0,
                  double gh, double p)
{
    // The strip's background is a colour the dots never have; it is left out when copying.
    const TColor ink = ColorToRGB(c.Pen().Color());
    const TColor key = ink ^ 0x00FFFFFF;
    // Room above and below a dot for an outline wider than one pixel.
    const int32_t margin = int32_t(std::ceil(p)) + c.Pen().Width() + 2;
    const TPoint origin = c.Origin();

    struct TStrip {
        int32_t rowHeight;
        int32_t top;                     // its first row, relative to the top of the dots
        std::unique_ptr<TBitmap> bitmap; // the rows with dot pixels; none when there are none
    };
    std::vector<TStrip> strips;
    auto stripFor = [&](int32_t rowHeight) -> const TStrip& {
        for (const TStrip& s : strips)
            if (s.rowHeight == rowHeight)
                return s;
        TBitmap full(width, rowHeight + 2 * margin);
        TCanvas& sc = full.Canvas();
        sc.Brush().SetColor(key);
        sc.Brush().SetStyle(TBrushStyle::bsSolid);
        sc.FillRect(Rect(0, 0, full.Width(), full.Height()));
        sc.Pen().Assign(c.Pen());
        sc.Brush().Assign(c.Brush());
        sc.SetOrigin({origin.X, 0}); // the strip's columns are the target's columns
        for (double x = x0; x <= width; x += gw)
            sc.Rectangle(Round(x - p), margin, Round(x + p), margin + rowHeight);
        sc.Release();
        // Keep only the strip rows with dot pixels; note whether any background is left in them.
        const uint32_t keyPixel = (uint32_t(GetRValue(key)) << 16) |
                                  (uint32_t(GetGValue(key)) << 8) | GetBValue(key);
        auto isKey = [&](uint32_t px) { return (px & 0x00FFFFFFu) == keyPixel; };
        int32_t first = full.Height(), last = -1;
        bool gaps = false;
        for (int32_t r = 0; r < full.Height(); ++r) {
            const auto* line = reinterpret_cast<const uint32_t*>(std::as_const(full).ScanLine(r));
            if (std::all_of(line, line + width, isKey))
                continue;
            first = std::min(first, r);
            last = r;
            gaps = gaps || std::any_of(line, line + width, isKey);
        }
        TStrip strip{rowHeight, first - margin, nullptr};
        if (last >= first) {
            strip.bitmap = std::make_unique<TBitmap>(width, last - first + 1);
            for (int32_t r = first; r <= last; ++r)
                std::copy_n(std::as_const(full).ScanLine(r), size_t(width) * 4,
                            strip.bitmap->ScanLine(r - first));
            strip.bitmap->SetTransparentColor(key);
            strip.bitmap->SetTransparent(gaps);
        }
        strips.push_back(std::move(strip));
        return strips.back();
    };

    if (width <= 0 || height <= 0)
        return;
    for (double y = y0; y <= height; y += gh) {
        const int32_t top = Round(y - p);
        const int32_t rowHeight = Round(y + p) - top;
        if (rowHeight <= 0)
            continue; // Rectangle draws nothing for an empty box
        const TStrip& strip = stripFor(rowHeight);
        if (strip.bitmap)
            c.Draw(origin.X, top + strip.top, *strip.bitmap);
    }
}

// Widens the box by the overhang of the shape and of its descendants, which are painted with it.
bool WidenWithChildren(const TVeVAV& doc, const TMyShape* shape, TMyRect& box, int depth)
{
    if (!shape || depth > doc.GetShapesCount())
        return false;
    bool widened = false;
    if (TMyRect over; shape->GetOverhangInZoom(over)) {
        box = {std::min(box.Left, over.Left), std::min(box.Top, over.Top),
               std::max(box.Right, over.Right), std::max(box.Bottom, over.Bottom)};
        widened = true;
    }
    for (uint32_t no : shape->ChildShapesNo)
        widened = WidenWithChildren(doc, doc.GetShapeByNo(int32_t(no)), box, depth + 1) || widened;
    return widened;
}

void WidenByPoints(TMyRect& box, const TArrMyPoint& points)
{
    for (const TMyPoint& p : points) {
        box.Left = std::min(box.Left, p.X);
        box.Top = std::min(box.Top, p.Y);
        box.Right = std::max(box.Right, p.X);
        box.Bottom = std::max(box.Bottom, p.Y);
    }
}

// Widens the box (document pixels) by the shape's link points, which a host may place outside
// it, and by the points and link points of its descendants, so that queries for points under the
// mouse find them through the top-level shape.
void WidenByLinkAndMemberPoints(const TVeVAV& doc, const TMyShape& shape, TMyRect& box, int depth)
{
    if (depth > doc.GetShapesCount())
        return;
    WidenByPoints(box, shape.LinkPoints);
    if (depth > 0)
        WidenByPoints(box, shape.ThePoints);
    for (uint32_t no : shape.ChildShapesNo)
        if (const TMyShape* child = doc.GetShapeByNo(int32_t(no)))
            WidenByLinkAndMemberPoints(doc, *child, box, depth + 1);
}

} // namespace

void TVeVAV::Paint()
{
    if (FProcessing) {
        // Another paint or a self-resize is under way: the surface keeps its last image, and the
        // paint comes again once that is over.
        Invalidate();
        return;
    }
    TScopedFlag processing(FProcessing);
    const TRect r = SurfaceRect();
    if (IsRectEmpty(r))
        return;
    DrawAll(r);
    // The finished picture becomes the surface without a copy when it covers all of it; the
    // off-screen bitmap keeps the old surface's pixels for the next paint to draw over.
    QImage picture;
    MytmpBitmap.SwapImage(picture);
    const bool swapped = SwapSurface(picture);
    MytmpBitmap.SwapImage(picture);
    if (!swapped)
        Canvas().CopyRect(r, MytmpBitmap.Canvas(),
                          Rect(0, 0, MytmpBitmap.Width(), MytmpBitmap.Height()));
    SelectAllWorkingShapes();
    RestoreFeedbackAfterPaint();
    if (OnPaint)
        OnPaint(this);
}

void TVeVAV::DrawAll(const TRect& ARect)
{
    MytmpBitmap.SetSize(ARect.Width(), ARect.Height());
    if (MytmpBitmap.Empty())
        return;
    FillBackground(MytmpBitmap, ARect);
    DrawBkBitmap(MytmpBitmap, -ARect.Left, -ARect.Top, false);
    DrawGrid(MytmpBitmap, ARect);
    DrawAllShape(MytmpBitmap.Canvas(), ARect);
}

bool TVeVAV::IsPtinRegion(const TRect& ARect, const TMyShape* AShape) const
{
    if (!AShape)
        return false;
    const double l = std::min(ARect.Left, ARect.Right), r = std::max(ARect.Left, ARect.Right);
    const double t = std::min(ARect.Top, ARect.Bottom), b = std::max(ARect.Top, ARect.Bottom);
    for (const TMyPoint& p : AShape->ThePoints) {
        const double x = p.X * FZoom;
        const double y = p.Y * FZoom;
        if (l <= x && x <= r && t <= y && y <= b)
            return true;
    }
    return false;
}

namespace {

// A shape, by the box of its points, is larger in zoom than the area in width or height (the
// width and height as GetWidth and GetHeight give them).
bool LargerThanArea(const TRect& ARect, const TMyRect& pointsBox, double zoom)
{
    const double w = std::abs(double(ARect.Right) - ARect.Left);
    const double h = std::abs(double(ARect.Bottom) - ARect.Top);
    const float sw = float(std::fabs(double(pointsBox.Right) - pointsBox.Left));
    const float sh = float(std::fabs(double(pointsBox.Bottom) - pointsBox.Top));
    return !(w >= sw * zoom && h >= sh * zoom);
}

// A box of document pixels in zoom.
TMyRect Zoomed(const TMyRect& r, double zoom)
{
    return {float(r.Left * zoom), float(r.Top * zoom), float(r.Right * zoom),
            float(r.Bottom * zoom)};
}

} // namespace

bool TVeVAV::IsShapeBigthanRegion(const TRect& ARect, const TMyShape* AShape) const
{
    return AShape && LargerThanArea(ARect, GetPointsLTRB(AShape->ThePoints), FZoom);
}

namespace {

// A box meets an area (left <= right, top <= bottom), edges included.
bool BoxMeets(const TMyRect& box, double left, double top, double right, double bottom)
{
    return box.Left <= right && box.Right >= left && box.Top <= bottom && box.Bottom >= top;
}

// The index works in document pixels: a control area, a little widened, in its terms.
TMyRect IndexArea(double left, double top, double right, double bottom, double zoom)
{
    return {float(left / zoom - 1), float(top / zoom - 1), float(right / zoom + 1),
            float(bottom / zoom + 1)};
}

} // namespace

bool TVeVAV::WidenByOverhang(const TMyShape* AShape, TMyRect& BoxInZoom) const
{
    // Only arcs paint beyond the box of their points: a drawing without any (the list of arcs
    // is kept until the shape list changes) keeps the plain boxes without walking groups.
    if (FShapes.NumbersOfKind(TShapeKind::ElliArc).empty())
        return false;
    return WidenWithChildren(*this, AShape, BoxInZoom, 0);
}

TMyRect TVeVAV::GetShapeExtentInZoom(const TMyShape* AShape) const
{
    TMyRect box = GetShapesLTRBinZoom(AShape);
    WidenByOverhang(AShape, box);
    return box;
}

bool TVeVAV::IndexCurrent() const
{
    return FIndex.Built() && !FIndexStale && FIndexZoom == FZoom;
}

void TVeVAV::ShapeMoved(const TMyShape& AShape)
{
    if (FIndexStale || !FShapes.Holds(&AShape))
        return;
    // The index holds top-level shapes: a child moves its group's box.
    const TMyShape* root = AShape.HasParentShape()
                               ? GetRootParentShape(const_cast<TMyShape*>(&AShape))
                               : &AShape;
    FChangedShapes.insert(root ? root : &AShape);
}

TMyShapeNo TVeVAV::ShapesForArea(const TRect& ARect) const
{
    // A shape that crosses the area with no point inside it and smaller than it is drawn as well:
    // its box meets the area. A point inside the area means the box meets it too, so the box test
    // stands for IsPtinRegion here.
    // The box of the points is worked out once per shape: it gives the extent and the size.
    const double z = FZoom;
    const double w = std::abs(double(ARect.Right) - ARect.Left);
    const double h = std::abs(double(ARect.Bottom) - ARect.Top);
    auto takes = [&](const TMyShape* s) {
        if (s->HasParentShape() || !IsVisibleLayerByID(s->LayerId))
            return false;
        const TMyRect r = GetPointsLTRB(s->ThePoints);
        if (!s->ThePoints.empty()) {
            TMyRect extent = Zoomed(r, z);
            WidenByOverhang(s, extent);
            if (BoxMeets(extent, ARect.Left, ARect.Top, ARect.Right, ARect.Bottom))
                return true;
        }
        // Larger than the area: it may cross it with no point inside.
        return LargerThanArea(ARect, r, z);
    };
    TMyShapeNo chosen;
    if (!IndexCurrent() && FAreasSinceChange == 0) {
        // The first paint after a change looks at every shape: building the index costs more
        // than one look, and a change is often followed by one paint only.
        FAreasSinceChange = 1;
        FIndexStale = true;
        for (const TMyShape* s : MyShapes)
            if (takes(s))
                chosen.push_back(uint32_t(s->ShapeNo));
        return chosen;
    }
    const TShapeIndex& index = CurrentIndex();
    // Ask the index with the area a little widened, then decide each candidate by the exact test
    // in control pixels.
    const TMyRect area = IndexArea(ARect.Left, ARect.Top, ARect.Right, ARect.Bottom, z);
    const std::vector<int32_t> meeting = index.Meeting(area);
    const std::vector<int32_t> large = index.LargerThan(w / z - 1, h / z - 1);
    std::vector<int32_t> candidates;
    candidates.reserve(meeting.size() + large.size());
    std::set_union(meeting.begin(), meeting.end(), large.begin(), large.end(),
                   std::back_inserter(candidates));
    for (int32_t no : candidates)
        if (const TMyShape* s = GetShapeByNo(no); s && takes(s))
            chosen.push_back(uint32_t(no));
    return chosen;
}

const TShapeIndex& TVeVAV::CurrentIndex() const
{
    const double z = FZoom;
    const auto boxOf = [&](const TMyShape& s) {
        TMyRect box = GetPointsLTRB(s.ThePoints);
        if (TMyRect extent = Zoomed(box, z); WidenByOverhang(&s, extent)) {
            // Back in document pixels; the queries widen their area by a pixel, which covers
            // the rounding of this division.
            box = {float(extent.Left / z), float(extent.Top / z), float(extent.Right / z),
                   float(extent.Bottom / z)};
        }
        WidenByLinkAndMemberPoints(*this, s, box, 0);
        return box;
    };
    if (IndexCurrent() && !FChangedShapes.empty()) {
        for (const TMyShape* s : FChangedShapes)
            FIndex.Update(*s, boxOf);
        FChangedShapes.clear();
    }
    if (!IndexCurrent() || FIndex.Degraded()) {
        FIndex.Build(FShapes, boxOf);
        FIndexStale = false;
        FChangedShapes.clear();
        FIndexZoom = z;
    }
    return FIndex;
}

TMyShapeNo TVeVAV::ShapesWithPointsNear(const TMyPoint& P, int32_t D) const
{
    const double d = double(D) + 1;
    TMyShapeNo found;
    std::vector<int32_t> stack;
    for (int32_t no : CurrentIndex().Meeting(IndexArea(P.X - d, P.Y - d, P.X + d, P.Y + d, FZoom))) {
        // The top-level shape and every descendant, each once.
        stack.assign(1, no);
        while (!stack.empty()) {
            const TMyShape* s = GetShapeByNo(stack.back());
            stack.pop_back();
            if (!s || found.size() > size_t(GetShapesCount()))
                continue;
            found.push_back(uint32_t(s->ShapeNo));
            for (uint32_t child : s->ChildShapesNo)
                if (child <= uint32_t(INT32_MAX))
                    stack.push_back(int32_t(child));
        }
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

TMyShapeNo TVeVAV::ShapesMeeting(const TMyRect& AArea) const
{
    const double l = std::min(AArea.Left, AArea.Right), r = std::max(AArea.Left, AArea.Right);
    const double t = std::min(AArea.Top, AArea.Bottom), b = std::max(AArea.Top, AArea.Bottom);
    TMyShapeNo chosen;
    for (int32_t no : CurrentIndex().Meeting(IndexArea(l, t, r, b, FZoom))) {
        const TMyShape* s = GetShapeByNo(no);
        if (s && !s->HasParentShape() && s->GetPointsCount() > 0 &&
            BoxMeets(GetShapeExtentInZoom(s), l, t, r, b))
            chosen.push_back(uint32_t(no));
    }
    return chosen;
}

void TVeVAV::DrawAllShape(TCanvas& MyCanvas, const TRect& ARect)
{
    WillDrawShapesNo = ShapesForArea(ARect);
    // Connectors hop over the connectors painted with them on this canvas.
    TLinkPaintingScope crossings(*this, MyCanvas, WillDrawShapesNo);
    // The canvas moves over the area instead of the shapes moving: no stored point changes.
    // A shape that throws while painting leaves the canvas where it was.
    const TPoint oldOrigin = MyCanvas.Origin();
    TScopedOrigin moved(MyCanvas, {oldOrigin.X + ARect.Left, oldOrigin.Y + ARect.Top});
    for (uint32_t no : WillDrawShapesNo)
        DrawWithChildren(*this, GetShapeByNo(int32_t(no)), MyCanvas, 0);
    for (uint32_t no : WillDrawShapesNo)
        DrawLinkPoints(*this, GetShapeByNo(int32_t(no)), MyCanvas, 0);
}

void TVeVAV::FillBackground(TBitmap& ABitmap, const TRect&)
{
    TCanvas& c = ABitmap.Canvas();
    c.Brush().SetStyle(TBrushStyle::bsSolid);
    c.Brush().SetColor(FColorOfBackGround);
    c.FillRect(Rect(0, 0, ABitmap.Width(), ABitmap.Height()));
}

void TVeVAV::DrawBackground(TBitmap& ABitmap)
{
    TCanvas& c = ABitmap.Canvas();
    c.Brush().SetStyle(TBrushStyle::bsSolid);
    c.Brush().SetColor(FPrintBackground ? FColorOfBackGround : clWhite);
    c.FillRect(Rect(0, 0, ABitmap.Width(), ABitmap.Height()));
}

void TVeVAV::DrawBkBitmap(TBitmap& ABitmap, int32_t OffSetx, int32_t OffSetY, bool TiletoOther)
{
    if (FBkBitmap.Empty())
        return;
    const int32_t bw = FBkBitmap.Width();
    const int32_t bh = FBkBitmap.Height();
    const int32_t W = Width();
    const int32_t H = Height();
    TCanvas& c = ABitmap.Canvas();
    switch (FBkBitmapMode) {
    case TBkBitmapMode::LeftTop: c.Draw(OffSetx, OffSetY, FBkBitmap); break;
    case TBkBitmapMode::Center:
        c.Draw(OffSetx + (W - bw) / 2, OffSetY + (H - bh) / 2, FBkBitmap);
        break;
    case TBkBitmapMode::Stretch:
        c.StretchDraw(Rect(OffSetx, OffSetY, OffSetx + W, OffSetY + H), FBkBitmap);
        break;
    case TBkBitmapMode::Tiled: {
        const int64_t m = TiletoOther ? ABitmap.Width() : W;
        const int64_t n = TiletoOther ? ABitmap.Height() : H;
        // Only the tiles that land on the target bitmap are drawn; the picture is the same.
        const int64_t iFirst = std::max<int64_t>(0, (-int64_t(OffSetx)) / bw - 1);
        const int64_t jFirst = std::max<int64_t>(0, (-int64_t(OffSetY)) / bh - 1);
        for (int64_t i = iFirst; i <= m / bw; ++i) {
            const int64_t x = OffSetx + i * bw;
            if (x >= ABitmap.Width())
                break;
            for (int64_t j = jFirst; j <= n / bh; ++j) {
                const int64_t y = OffSetY + j * bh;
                if (y >= ABitmap.Height())
                    break;
                if (x + bw > 0 && y + bh > 0)
                    c.Draw(int32_t(x), int32_t(y), FBkBitmap);
            }
        }
        break;
    }
    }
}

void TVeVAV::DrawGrid(TBitmap& ABitmap, const TRect& ARect)
{
    const TGridObject& g = FGridOperation;
    if (g.GridType() == TGridType::gNone)
        return;
    double gh = g.GridHeight();
    double gw = g.GridWidth();
    if (g.GridInZoom()) {
        gh *= FZoom;
        gw *= FZoom;
    }
    // No grid for a spacing that is not positive (it would never end), and lines never closer
    // than one pixel.
    if (!(gh > 0) || !(gw > 0) || !std::isfinite(gh) || !std::isfinite(gw) || !g.GridShow())
        return;
    gh = std::max(gh, 1.0);
    gw = std::max(gw, 1.0);
    const double x0 = Round(ARect.Left / gw) * gw - ARect.Left;
    const double y0 = Round(ARect.Top / gh) * gh - ARect.Top;
    const int32_t bw = ABitmap.Width();
    const int32_t bh = ABitmap.Height();
    TCanvas& c = ABitmap.Canvas();
    c.Pen().SetColor(g.GridColor());
    c.Pen().SetStyle(TPenStyle::psSolid);
    c.Pen().SetWidth(g.GridPenSize());
    c.Pen().SetMode(TPenMode::pmCopy);
    if (g.GridType() == TGridType::gLine) {
        for (double x = x0; x <= bw; x += gw) {
            c.MoveTo(Round(x), 0);
            c.LineTo(Round(x), bh);
        }
        for (double y = y0; y <= bh; y += gh) {
            c.MoveTo(0, Round(y));
            c.LineTo(bw, Round(y));
        }
        return;
    }
    c.Brush().SetColor(g.GridColor());
    c.Brush().SetStyle(TBrushStyle::bsSolid);
    DrawGridDots(c, bw, x0, gw, bh, y0, gh, g.GridPenSize());
}

void TVeVAV::DrawBorder(TBitmap& ABitmap)
{
    if (!FPrintABorder)
        return;
    TCanvas& c = ABitmap.Canvas();
    c.Pen().SetColor(clBlack);
    c.Pen().SetWidth(1);
    c.Pen().SetStyle(TPenStyle::psSolid);
    c.Pen().SetMode(TPenMode::pmCopy);
    c.Brush().SetStyle(TBrushStyle::bsClear);
    c.Rectangle(Round(FPrintABordertoLeft * FZoom), Round(FPrintABordertoTop * FZoom),
                Round(ABitmap.Width() - FPrintABordertoRight * FZoom),
                Round(ABitmap.Height() - FPrintABordertoBottom * FZoom));
}

void TVeVAV::DrawHeadFoot(TBitmap& ABitmap)
{
    const double W = ABitmap.Width();
    const double H = ABitmap.Height();
    TCanvas& c = ABitmap.Canvas();
    auto xFor = [&](TAlignment alignment, double textWidth) {
        switch (alignment) {
        case TAlignment::taLeftJustify: return Round(FPrintABordertoLeft * FZoom);
        case TAlignment::taRightJustify:
            return Round(W - textWidth - FPrintABordertoRight * FZoom);
        case TAlignment::taCenter: return Round((W - textWidth) / 2);
        }
        return 0;
    };
    const TPoint head = GetTextWidthHeight(c, FPageHead, FPageHeadFont, 0, FZoom);
    MyLogTextOut(c, xFor(FPageHeadAlignment, head.X), Round(FPageHeadToTop * FZoom), FPageHead,
                 FPageHeadFont, 0, FZoom);
    const TPoint foot = GetTextWidthHeight(c, FPageFoot, FPageFootFont, 0, FZoom);
    MyLogTextOut(c, xFor(FPageFootAlignment, foot.X),
                 Round(H - (foot.Y + FPageFootToBottom * FZoom)), FPageFoot, FPageFootFont, 0,
                 FZoom);
}

void TVeVAV::SelectAllWorkingShapes()
{
    if (!FHotShow)
        return;
    TCanvas& c = Canvas();
    if (ChildWorkingShape && ChildWorkingShape->Visible()) {
        ChildWorkingShape->DrawHot(c);
        return;
    }
    for (TMyShape* s : WorkingShapes) {
        if (!s || GetShapeNoById(uint32_t(s->ShapeId)) < 0)
            continue;
        if (IsVisibleLayerByID(s->LayerId) && s->Visible())
            s->DrawHot(c);
    }
}

} // namespace vevav
