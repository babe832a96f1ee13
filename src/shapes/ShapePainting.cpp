// The painting a shape does for itself: gradient pattern, fill and outline, info text, link
// highlight.

#include <algorithm>
#include <cmath>

#include "geometry/Geometry.h"
#include "paint/Gradient.h"
#include "paint/TurnedPattern.h"
#include "platform/Region.h"
#include "platform/Round.h"
#include "shapes/MyShape.h"
#include "shapes/ShapeGlyphs.h"

namespace vevav {

namespace {

// Above this many pixels the turned gradient is not built as a bitmap: a shape at zoom 10 would
// need gigabytes. The pattern is then drawn through a scaling and turning transform instead.
constexpr int64_t MaxTurnedGradientPixels = int64_t(1) << 22;

} // namespace

// Rebuilds GradBmp from the gradient style and a colour table running from FColorBegin to
// FColorEnd; PowerDrawShape calls it lazily when the bitmap is empty, and the flip setters call it
// before mirroring the bitmap.
void TMyShape::DrawGradient()
{
    BuildGradientPattern(FGradientStyle, MakeGradientTable(FColorBegin, FColorEnd), GradBmp);
}

void TMyShape::SetPS(TCanvas& ACanvas, TPenStyle b, TColor aColor, int32_t w)
{
    // Returns before selecting any pen when SystemIsNt is false.
    if (!SystemIsNt())
        return;
    int32_t width = w;
    // On a printer the width follows the zoom, but never drops below one pixel: width 2 at zoom
    // 0.4 gives Round(0.8) = 1, and at zoom 3 it gives 6.
    if (ACanvas.IsPrinter())
        width = std::max(1, Round(w * Zoom()));
    static constexpr uint32_t Joins[] = {PS_JOIN_ROUND, PS_JOIN_BEVEL, PS_JOIN_MITER, PS_JOIN_MASK};
    static constexpr uint32_t Caps[] = {PS_ENDCAP_ROUND, PS_ENDCAP_SQUARE, PS_ENDCAP_FLAT,
                                        PS_ENDCAP_MASK};
    TGeometricPen pen;
    // Masking with 3 keeps the enumerator ordinal inside the four-entry tables; the tables list
    // joins and caps in the same order as TPenStyleJoinType and TPenStyleEndCapType.
    pen.Style = PS_GEOMETRIC + Joins[size_t(FPenStyleJoinType) & 3] +
                Caps[size_t(FPenStyleEndCapType) & 3] + uint32_t(b);
    pen.Width = width;
    pen.Color = aColor;
    ACanvas.SelectGeometricPen(pen);
}

// Fills the first ptsCount points (clamped to the list) when FillIt is set, then outlines all of
// pts, by one of three routes: a single plain polygon, a brush fill, or a gradient clipped to the
// polygon.
void TMyShape::PowerDrawShape(TCanvas& MyCanvas, const TArrPoint& pts, int32_t ptsCount,
                              bool FillIt)
{
    if (pts.empty())
        return;
    // The cheap one-pixel route applies only to solid screen pens of width at most one that draw
    // in copy mode.
    const bool thinOutline = FPen.Width() <= 1 && FPen.Style() == TPenStyle::psSolid &&
                             !MyCanvas.IsPrinter() && MyCanvas.Pen().Mode() == TPenMode::pmCopy;
    // The fill must span every point, because this single Polygon call both fills and outlines
    // them.
    if (thinOutline && FillIt && FGradientStyle == TGradientStyle::gsNone && !FBrush.Bitmap() &&
        ptsCount >= int32_t(pts.size())) {
        // A plain fill and a solid one-pixel outline in one polygon: the same pixels as filling
        // and then outlining, in one pass.
        MyCanvas.Pen().SetColor(FPen.Color());
        MyCanvas.Pen().SetWidth(1);
        MyCanvas.Pen().SetStyle(TPenStyle::psSolid);
        MyCanvas.Brush().SetColor(FBrush.Color());
        MyCanvas.Brush().SetStyle(FBrush.Style());
        // Saves the caller's fill mode so that switching to WINDING for this polygon does not leak
        // out.
        const TPolyFillMode oldMode = MyCanvas.PolyFillMode();
        MyCanvas.SetPolyFillMode(TPolyFillMode::WINDING);
        MyCanvas.Polygon(pts);
        MyCanvas.SetPolyFillMode(oldMode);
        return;
    }
    const double zoom = Zoom();
    if (FillIt && FGradientStyle == TGradientStyle::gsNone) {
        // Without a gradient nothing needs the region as a clip: fill the polygon directly.
        const size_t n = size_t(std::clamp<int32_t>(ptsCount, 0, int32_t(pts.size())));
        MyCanvas.FillPolygon(TArrPoint(pts.begin(), pts.begin() + ptrdiff_t(n)), FBrush,
                             TPolyFillMode::WINDING);
    } else if (FillIt) {
        // A loaded shape gets its pattern at its first paint, not while the file is read.
        if (GradBmp.Empty())
            DrawGradient();
        const size_t n = size_t(std::clamp<int32_t>(ptsCount, 0, int32_t(pts.size())));
        // The region is limited to the device rectangle and does two jobs: it clips the pattern,
        // and it is the area FillRgn fills.
        const TRegion region =
            TRegion::CreatePolygonRgn(TArrPoint(pts.begin(), pts.begin() + ptrdiff_t(n)),
                                      TPolyFillMode::WINDING, MyCanvas.DeviceRect());
        {
            const int32_t w = Round(zoom * GetMyWidth());
            const int32_t h = Round(zoom * GetMyHeight());
            // Top-left of the box the turned pattern covers.
            TMyPoint corner = GetLeftTop();
            // For a polygon, the pattern corner is taken from its unturned bounding box, whose
            // corners are turned back by FAngle; the top-left of those turned corners is used
            // instead of GetLeftTop.
            if (IsA(TShapeKind::Polygon)) {
                TArrMyPoint unturned;
                for (const TMyPoint& p : ThePoints)
                    unturned.push_back(RotateAPoint(p, CenterPoint, -FAngle));
                const TMyRect box = GetPointsLTRB(unturned);
                TArrMyPoint corners = {{box.Left, box.Top}, {box.Right, box.Top},
                                       {box.Right, box.Bottom}, {box.Left, box.Bottom}};
                for (TMyPoint& p : corners)
                    p = RotateAPoint(p, CenterPoint, FAngle);
                const TMyRect turned = GetPointsLTRB(corners);
                corner = {turned.Left, turned.Top};
            }
            const int32_t x = Round(corner.X * zoom);
            const int32_t y = Round(corner.Y * zoom);
            MyCanvas.SelectClipRgn(&region);
            const double c = std::fabs(std::cos(FAngle));
            const double s = std::fabs(std::sin(FAngle));
            // This is the area of the box that encloses the w by h rectangle turned by FAngle. For
            // w = h = 1000 at 45 degrees it is about 2.0 million pixels, under the 4,194,304
            // limit, so a bitmap is built; at 2000 by 2000 it is about 8 million, so the transform
            // path is used.
            const double turnedPixels = (h * s + w * c) * (w * s + h * c);
            DrawTurnedPattern(MyCanvas, GradBmp, x, y, w, h, FAngle,
                              turnedPixels > double(MaxTurnedGradientPixels));
        }
        // The brush is filled while the clip is still selected; the clip is cleared only after
        // this.
        MyCanvas.FillRgn(region, FBrush);
        MyCanvas.SelectClipRgn(nullptr);
    }
    if (thinOutline) {
        // A solid one-pixel outline covers the same pixels whether it is stroked as a path with a
        // one-pixel geometric pen or drawn as lines: draw the lines, which costs no stroker.
        MyCanvas.Pen().SetColor(FPen.Color());
        MyCanvas.Pen().SetWidth(1);
        MyCanvas.Pen().SetStyle(TPenStyle::psSolid);
        // An open list gets its first point appended so the outline closes: a four-corner square
        // is drawn as five points.
        if (pts.front() == pts.back()) {
            MyCanvas.Polyline(pts);
        } else {
            TArrPoint closed = pts;
            closed.push_back(pts.front());
            MyCanvas.Polyline(closed);
        }
        return;
    }
    // Wider, styled, printer or non-copy outlines are stroked as a path with the geometric pen
    // that SetPS selects, and that pen is deselected afterwards.
    SetPS(MyCanvas, FPen.Style(), FPen.Color(), FPen.Width());
    MyCanvas.BeginPath();
    MyCanvas.Polygon(pts);
    MyCanvas.EndPath();
    MyCanvas.StrokePath();
    MyCanvas.DeselectGeometricPen();
}

void TMyShape::MyLogTextOut(TCanvas& MyCanvas, int32_t Left, int32_t Top, const QString& AText,
                            const TFont& AFont, double AAngle, double AZoom)
{
    LogTextOut(MyCanvas, Left, Top, AText, AFont, AAngle, AZoom);
}

TPoint TMyShape::GetTextWidthHeight(TCanvas& MyCanvas, const QString& aStr, const TFont& AFont,
                                    double TheAngle, double AZoom)
{
    return vevav::GetTextWidthHeight(MyCanvas, aStr, AFont, TheAngle, AZoom);
}

// A non-empty FInfo takes precedence over FMultiInfo; either text is centred on the zoomed
// TextOutPoint.
void TMyShape::DrawInfo(TCanvas& MyCanvas)
{
    if (!FCaptionShow)
        return;
    const double zoom = Zoom();
    // The anchor is rounded to whole pixels before the half sizes are subtracted.
    const double tx = Round(zoom * TextOutPoint.X);
    const double ty = Round(zoom * TextOutPoint.Y);
    if (!FInfo.isEmpty()) {
        const TPoint size = GetTextWidthHeight(MyCanvas, FInfo, FFont, 0, zoom);
        MyLogTextOut(MyCanvas, Round(tx - size.X / 2.0), Round(ty - size.Y / 2.0), FInfo, FFont, 0,
                     zoom);
        return;
    }
    const int32_t count = FMultiInfo.Count();
    if (count == 0)
        return;
    std::vector<TPoint> sizes;
    int32_t widest = 0;
    int32_t total = 0;
    for (int32_t i = 0; i < count; ++i) {
        sizes.push_back(GetTextWidthHeight(MyCanvas, FMultiInfo[i], FFont, 0, zoom));
        widest = std::max(widest, sizes.back().X);
        total += sizes.back().Y;
    }
    // The block is centred on the sum of the actual line heights, but each line advances by the
    // last line's height. With heights 10, 10, 14 the block starts at ty - 17 and the lines sit at
    // ty - 17, ty - 3 and ty + 11.
    const int32_t lastHeight = sizes.back().Y;
    const int32_t x0 = Round(tx - widest / 2.0);
    int32_t y = Round(ty - total / 2.0);
    for (int32_t i = 0; i < count; ++i) {
        int32_t x = x0;
        // Lines align inside the widest line. With widest = 100 and a 60-pixel line, right
        // alignment starts it at x0 + 40 and centre alignment at x0 + 20.
        if (FMultiInfoAlignment == TAlignment::taRightJustify)
            x = x0 + widest - sizes[size_t(i)].X;
        else if (FMultiInfoAlignment == TAlignment::taCenter)
            x = x0 + Round((widest - sizes[size_t(i)].X) / 2.0);
        MyLogTextOut(MyCanvas, x, y, FMultiInfo[i], FFont, 0, zoom);
        y += lastHeight;
    }
}

// Draws nothing for locked shapes. In pmNotXor mode the same call at the same point both shows and
// removes the 10-pixel square, and THotLink::Hide relies on that.
void TMyShape::DrawHotLinkSquare(TCanvas& MyCanvas, const TMyPoint& Apoint)
{
    if (FLocked)
        return;
    SetDrawHotMode(MyCanvas);
    MyCanvas.Pen().SetWidth(2);
    MyCanvas.Pen().SetColor(clRed);
    MyCanvas.Pen().SetMode(TPenMode::pmNotXor);
    MyCanvas.Brush().SetStyle(TBrushStyle::bsClear);
    const int32_t x = Round(Apoint.X);
    const int32_t y = Round(Apoint.Y);
    MyCanvas.Rectangle(x - 5, y - 5, x + 5, y + 5);
}

} // namespace vevav
