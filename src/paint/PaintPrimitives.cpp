#include "paint/PaintPrimitives.h"

#include <cmath>
#include <numbers>

#include "document/VeVAV.h"
#include "platform/Round.h"
#include "shapes/MyShape.h"

namespace vevav {

void SetDrawShapeMode(const TMyShape& AShape, TCanvas& MyCanvas)
{
    TPen& pen = MyCanvas.Pen();
    TBrush& brush = MyCanvas.Brush();
    if (MyCanvas.IsPrinter()) {
        brush.SetStyle(AShape.Brush().Style());
        if (MyCanvas.NumColors() == 2) {
            auto grey = [](TColor c) {
                const TColor rgb = ColorToRGB(c);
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

void SetDrawHotMode(TCanvas& MyCanvas)
{
    MyCanvas.Pen().SetWidth(1);
    MyCanvas.Pen().SetColor(clBlack);
    MyCanvas.Pen().SetStyle(TPenStyle::psSolid);
    MyCanvas.Pen().SetMode(TPenMode::pmCopy);
    MyCanvas.Brush().SetColor(Global_ColorofHot);
    MyCanvas.Brush().SetStyle(TBrushStyle::bsSolid);
}

void SetDrawLockedHotMode(TCanvas& MyCanvas)
{
    MyCanvas.Pen().SetWidth(1);
    MyCanvas.Pen().SetColor(clBlack);
    MyCanvas.Pen().SetStyle(TPenStyle::psSolid);
    MyCanvas.Pen().SetMode(TPenMode::pmCopy);
    MyCanvas.Brush().SetColor(RGB(128, 128, 128));
    MyCanvas.Brush().SetStyle(TBrushStyle::bsSolid);
}

void SetDragResizeRotateShapeMode(TCanvas& ACanvas)
{
    ACanvas.Pen().SetColor(clWhite);
    ACanvas.Pen().SetStyle(TPenStyle::psDot);
    ACanvas.Pen().SetWidth(1);
    ACanvas.Pen().SetMode(TPenMode::pmXor);
    ACanvas.Brush().SetStyle(TBrushStyle::bsClear);
}

void LineDraw(const TMyShape&, TCanvas& MyCanvas, const TMyPoint& StartPt, const TMyPoint& ToPt)
{
    MyCanvas.MoveTo(Round(StartPt.X), Round(StartPt.Y));
    MyCanvas.LineTo(Round(ToPt.X), Round(ToPt.Y));
}

void DrawSquare(const TMyShape& AShape, TCanvas& MyCanvas, const TMyPoint& Apoint)
{
    if (!AShape.HotShow())
        return;
    const TVeVAV* owner = AShape.Owner();
    const int32_t h = owner ? owner->HotSize() : 4;
    const int32_t x = Round(Apoint.X);
    const int32_t y = Round(Apoint.Y);
    const bool grouped = AShape.HasParentShape();
    const int32_t s = grouped ? h / 2 : h;
    if (AShape.Locked()) {
        SetDrawLockedHotMode(MyCanvas);
        MyCanvas.Rectangle(x - s, y - s, x + s, y + s);
        return;
    }
    SetDrawHotMode(MyCanvas);
    const TActionTools action = owner ? owner->ActionTool() : TActionTools::dtSelecting;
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

void DrawLinkSquare(TCanvas& MyCanvas, const TMyPoint& a)
{
    SetDrawHotMode(MyCanvas);
    MyCanvas.Pen().SetColor(clBlue);
    MyCanvas.Pen().SetMode(TPenMode::pmCopy);
    const double x = a.X;
    const double y = a.Y;
    MyCanvas.MoveTo(Round(x - 2.5), Round(y - 2.5));
    MyCanvas.LineTo(Round(x + 2.5), Round(y + 2.5));
    MyCanvas.MoveTo(Round(x + 2.5), Round(y - 2.5));
    MyCanvas.LineTo(Round(x - 2.5), Round(y + 2.5));
}

void DrawLinkHot(const TMyShape& AShape, TCanvas& MyCanvas)
{
    const TVeVAV* owner = AShape.Owner();
    if (!owner || !owner->HotShow() || !owner->ShowHotLink())
        return;
    for (int32_t i = 0; i < AShape.GetLinkPointsCount(); ++i)
        DrawLinkSquare(MyCanvas, AShape.GetLinkPointInZoom(i));
}

void DrawDiamond(const TMyShape& AShape, TCanvas& MyCanvas, const TMyPoint& CenterPt,
                 TColor aColor)
{
    if (AShape.ClassName() == QLatin1String("TMyText"))
        return;
    if (AShape.Info().isEmpty() && AShape.MultiInfo().Count() == 0)
        return;
    const TVeVAV* owner = AShape.Owner();
    const int32_t h = owner ? owner->HotSize() : 4;
    const int32_t x = Round(CenterPt.X);
    const int32_t y = Round(CenterPt.Y);
    MyCanvas.Brush().SetColor(aColor);
    MyCanvas.Brush().SetStyle(TBrushStyle::bsSolid);
    MyCanvas.Polygon({{x - h, y}, {x, y - h}, {x + h, y}, {x, y + h}});
}

TLogFont MakeTextLogFont(TCanvas& MyCanvas, const TFont& AFont, double AAngle, double AZoom)
{
    TLogFont lf = MyCanvas.GetLogFont();
    const TFontStyles style = AFont.Style();
    lf.Italic = (style & fsItalic) ? 1 : 0;
    lf.Underline = (style & fsUnderline) ? 1 : 0;
    lf.StrikeOut = (style & fsStrikeOut) ? 1 : 0;
    lf.Weight = (style & fsBold) ? 700 : 400;
    lf.CharSet = AFont.Charset();
    const int32_t tenths = Round(-AAngle * 180.0 / std::numbers::pi * 10.0);
    lf.Escapement = tenths;
    lf.Orientation = tenths;
    // The point size becomes the character height in pixels at zoom 1.
    lf.Height = -Round(AFont.Size() * AZoom);
    lf.FaceName = AFont.Name();
    return lf;
}

void LogTextOut(TCanvas& MyCanvas, int32_t Left, int32_t Top, const QString& AText,
                const TFont& AFont, double AAngle, double AZoom)
{
    MyCanvas.Font().SetColor(AFont.Color());
    TLogFont lf = MakeTextLogFont(MyCanvas, AFont, AAngle, AZoom);
    lf.Quality = 4; // antialiased
    MyCanvas.SetLogFont(lf);
    MyCanvas.SetBkMode(TBkMode::TRANSPARENT);
    MyCanvas.TextOut(Left, Top, AText);
}

void MyLogTextOut(TCanvas& MyCanvas, int32_t Left, int32_t Top, const QString& AText,
                  const TFont& AFont, double AAngle, double AZoom)
{
    LogTextOut(MyCanvas, Left, Top, AText, AFont, AAngle, AZoom);
    LogTextOut(MyCanvas, Left, Top, AText, AFont, AAngle, AZoom);
}

TPoint GetTextWidthHeight(TCanvas& MyCanvas, const QString& aStr, const TFont& AFont,
                          double TheAngle, double AZoom)
{
    MyCanvas.SetLogFont(MakeTextLogFont(MyCanvas, AFont, TheAngle, AZoom));
    const TSize size = MyCanvas.TextExtent(aStr);
    return {size.cx, size.cy};
}

int8_t GetSignbyAngle(int32_t AAngle)
{
    if ((AAngle > 90 && AAngle < 270) || (AAngle > -270 && AAngle < -90))
        return -1;
    return 1;
}

} // namespace vevav
