/*
 * Canvas helpers shared by the shapes. SetDrawShapeMode copies a shape's pen and brush onto the
 * canvas before the shape paints its outline. The other helpers draw handle squares, link-point
 * squares, the info diamond and lines at rounded positions. Handle sizes come from the owner's
 * HotSize, or 4 without an owner.
 */
#include "shapes/ShapeGlyphs.h"

#include "platform/Round.h"
#include "shapes/MyShape.h"

namespace vevav {

void SetDrawShapeMode(const TMyShape& AShape, TCanvas& MyCanvas)
{
    TPen& pen = MyCanvas.Pen();
    TBrush& brush = MyCanvas.Brush();
    if (MyCanvas.IsPrinter()) {
        brush.SetStyle(AShape.Brush().Style());
        // On a two-colour printer, pen and brush colours are replaced by grey levels.
        if (MyCanvas.NumColors() == 2) {
            auto grey = [](TColor c) {
                const TColor rgb = ColorToRGB(c);
                // The grey is the average of the three channels, and multiplying by 0x010101
                // copies it into all three bytes. For example, RGB (30,60,90) gives 60, which
                // becomes 0x3C3C3C.
                const uint32_t g = (GetRValue(rgb) + GetGValue(rgb) + GetBValue(rgb)) / 3;
                return TColor(g * 0x010101u);
            };
            pen.SetColor(grey(AShape.Pen().Color()));
            brush.SetColor(grey(AShape.Brush().Color()));
        } else {
            pen.SetColor(AShape.Pen().Color());
            brush.SetColor(AShape.Brush().Color());
        }
        // A colour makes a brush solid: a clear shape brush stays clear.
        brush.SetStyle(AShape.Brush().Style());
        pen.SetStyle(AShape.Pen().Style());
        pen.SetWidth(AShape.Pen().Width());
        pen.SetMode(TPenMode::pmCopy);
        return;
    }
    pen.SetColor(AShape.Pen().Color());
    pen.SetStyle(AShape.Pen().Style());
    pen.SetWidth(AShape.Pen().Width());
    pen.SetMode(TPenMode::pmCopy);
    brush.SetColor(AShape.Brush().Color());
    brush.SetStyle(AShape.Brush().Style());
}

void LineDraw(const TMyShape&, TCanvas& MyCanvas, const TMyPoint& StartPt, const TMyPoint& ToPt)
{
    MyCanvas.MoveTo(Round(StartPt.X), Round(StartPt.Y));
    MyCanvas.LineTo(Round(ToPt.X), Round(ToPt.Y));
}

void DrawSquare(const TMyShape& AShape, TCanvas& MyCanvas, const TMyPoint& Apoint)
{
    // Nothing is drawn when the shape's HotShow is off.
    if (!AShape.HotShow())
        return;
    const TShapeHost* owner = AShape.Owner();
    const int32_t h = owner ? owner->HotSize() : 4;
    const int32_t x = Round(Apoint.X);
    const int32_t y = Round(Apoint.Y);
    const bool grouped = AShape.HasParentShape();
    // Grouped shapes get half-size handles: a HotSize of 4 gives a 4 by 4 square instead of 8 by
    // 8.
    const int32_t s = grouped ? h / 2 : h;
    // Locked handles look the same whatever tool is active.
    if (AShape.Locked()) {
        SetDrawLockedHotMode(MyCanvas);
        MyCanvas.Rectangle(x - s, y - s, x + s, y + s);
        return;
    }
    SetDrawHotMode(MyCanvas);
    const TActionTools action = owner ? owner->ActionTool() : TActionTools::dtSelecting;
    // While rotating, a shape that cannot rotate shows no handle, and an ungrouped one shows a
    // circle of radius h.
    if (action == TActionTools::dtRotating || action == TActionTools::dtRotateSelecting) {
        if (!AShape.RotateEnable())
            return;
        if (!grouped)
            MyCanvas.Ellipse(x - h, y - h, x + h, y + h);
        else
            MyCanvas.Rectangle(x - s, y - s, x + s, y + s);
        return;
    }
    MyCanvas.Rectangle(x - s, y - s, x + s, y + s);
}

void DrawLinkHot(const TMyShape& AShape, TCanvas& MyCanvas)
{
    const TShapeHost* owner = AShape.Owner();
    // Link squares need an owner with both HotShow and ShowHotLink on.
    if (!owner || !owner->HotShow() || !owner->ShowHotLink())
        return;
    for (int32_t i = 0; i < AShape.GetLinkPointsCount(); ++i)
        DrawLinkSquare(MyCanvas, AShape.GetLinkPointInZoom(i));
}

void DrawDiamond(const TMyShape& AShape, TCanvas& MyCanvas, const TMyPoint& CenterPt,
                 TColor aColor)
{
    if (AShape.IsA(TShapeKind::Text))
        return;
    // No diamond appears for a shape with neither info text nor multi-info entries.
    if (AShape.Info().isEmpty() && AShape.MultiInfo().Count() == 0)
        return;
    const TShapeHost* owner = AShape.Owner();
    const int32_t h = owner ? owner->HotSize() : 4;
    const int32_t x = Round(CenterPt.X);
    const int32_t y = Round(CenterPt.Y);
    // The canvas brush is left solid in aColor after the call.
    MyCanvas.Brush().SetColor(aColor);
    MyCanvas.Brush().SetStyle(TBrushStyle::bsSolid);
    MyCanvas.Polygon({{x - h, y}, {x, y - h}, {x + h, y}, {x, y + h}});
}

} // namespace vevav
