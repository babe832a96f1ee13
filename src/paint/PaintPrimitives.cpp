/*
 * Sets up the canvas pen and brush for handles, locked handles and drag previews, draws the
 * link-point cross, and builds the logical font that text drawing and measuring share.
 * MakeTextLogFont is the common step: LogTextOut and GetTextWidthHeight both put its result on the
 * canvas first, so a measured size matches drawn text only for the same font, angle and zoom.
 */
#include "paint/PaintPrimitives.h"

#include <cmath>
#include <numbers>

#include "platform/Round.h"

namespace vevav {

// SetDrawHotMode reads this at each call, so a new value shows on the next handle drawn.
TColor Global_ColorofHot = clLime;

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

void DrawLinkSquare(TCanvas& MyCanvas, const TMyPoint& a)
{
    // Takes the handle preset for width and style, then turns the pen blue for the cross.
    SetDrawHotMode(MyCanvas);
    MyCanvas.Pen().SetColor(clBlue);
    MyCanvas.Pen().SetMode(TPenMode::pmCopy);
    const double x = a.X;
    const double y = a.Y;
    // Two diagonals through the point, each end 2.5 pixels off in x and y and rounded on its own.
    MyCanvas.MoveTo(Round(x - 2.5), Round(y - 2.5));
    MyCanvas.LineTo(Round(x + 2.5), Round(y + 2.5));
    MyCanvas.MoveTo(Round(x + 2.5), Round(y - 2.5));
    MyCanvas.LineTo(Round(x - 2.5), Round(y + 2.5));
}

TLogFont MakeTextLogFont(TCanvas& MyCanvas, const TFont& AFont, double AAngle, double AZoom)
{
    // Starts from the canvas's current logical font, so fields not set here keep their values.
    TLogFont lf = MyCanvas.GetLogFont();
    const TFontStyles style = AFont.Style();
    lf.Italic = (style & fsItalic) ? 1 : 0;
    lf.Underline = (style & fsUnderline) ? 1 : 0;
    lf.StrikeOut = (style & fsStrikeOut) ? 1 : 0;
    lf.Weight = (style & fsBold) ? 700 : 400;
    lf.CharSet = AFont.Charset();
    // Escapement is in tenths of a degree, counter-clockwise, so the clockwise radian angle is
    // negated; e.g. AAngle = π/2 gives -900.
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
    // A transparent background leaves the pixels around the glyphs untouched.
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
    // The font stays on the canvas after measuring.
    MyCanvas.SetLogFont(MakeTextLogFont(MyCanvas, AFont, TheAngle, AZoom));
    const TSize size = MyCanvas.TextExtent(aStr);
    return {size.cx, size.cy};
}

int8_t GetSignbyAngle(int32_t AAngle)
{
    // The bounds themselves give 1, and there is no reduction modulo 360: 180 gives -1, 90 and 450
    // give 1.
    if ((AAngle > 90 && AAngle < 270) || (AAngle > -270 && AAngle < -90))
        return -1;
    return 1;
}

} // namespace vevav
