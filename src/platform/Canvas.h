#pragma once
// A drawing surface with the old toolkit's semantics, on QPainter: integer coordinates, the right and
// bottom edges of Rectangle, Ellipse and FillRect left out, LineTo leaving out its end pixel, a
// current pen, brush and font, and pen modes that combine each pixel once with what is already there
// (exclusive-or drawn twice restores the image bit for bit).
//
// The canvas paints on any QPaintDevice; pixel access and copying from it need an image device.
// An origin lets a canvas address a device that holds only part of a larger surface: canvas point P
// is device point P - origin.

#include <QFont>
#include <QPen>
#include <QBrush>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/Graphics.h"
#include "platform/Types.h"

class QImage;
class QPainter;
class QPaintDevice;

namespace vevav {

class TBitmap;

// Raster operations of CopyRect and Draw (the old platform's ternary codes for the common ones).
using TCopyMode = uint32_t;
constexpr TCopyMode cmBlackness = 0x00000042;
constexpr TCopyMode cmDstInvert = 0x00550009;
constexpr TCopyMode cmMergePaint = 0x00BB0226;
constexpr TCopyMode cmNotSrcCopy = 0x00330008;
constexpr TCopyMode cmNotSrcErase = 0x001100A6;
constexpr TCopyMode cmSrcAnd = 0x008800C6;
constexpr TCopyMode cmSrcCopy = 0x00CC0020;
constexpr TCopyMode cmSrcErase = 0x00440328;
constexpr TCopyMode cmSrcInvert = 0x00660046;
constexpr TCopyMode cmSrcPaint = 0x00EE0086;
constexpr TCopyMode cmWhiteness = 0x00FF0062;

constexpr TColor CLR_INVALID = 0xFFFFFFFF;

class TCanvas {
public:
    TCanvas();
    explicit TCanvas(QPaintDevice* device, TPoint origin = {});
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    // Points the canvas at another device (or none). Ends any painting on the previous one.
    void SetDevice(QPaintDevice* device, TPoint origin = {});
    QPaintDevice* Device() const { return FDevice; }
    TPoint Origin() const { return FOrigin; }
    // The image being painted, or nullptr when the device is not an image.
    QImage* Image() const;

    // Ends the painter on the device; the next drawing operation begins a new one. Call before the
    // device is resized, copied or destroyed.
    void Release();

    TPen& Pen() { return FPen; }
    TBrush& Brush() { return FBrush; }
    TFont& Font() { return FFont; }
    const TPen& Pen() const { return FPen; }
    const TBrush& Brush() const { return FBrush; }
    const TFont& Font() const { return FFont; }

    TCopyMode CopyMode() const { return FCopyMode; }
    void SetCopyMode(TCopyMode mode) { FCopyMode = mode; }

    // A printer canvas: set by printing, read by painting code that treats printers differently.
    bool IsPrinter() const { return FIsPrinter; }
    void SetIsPrinter(bool value) { FIsPrinter = value; }

    TPoint PenPos() const { return FPenPos; }
    void SetPenPos(TPoint p) { FPenPos = p; }
    void MoveTo(int32_t x, int32_t y);
    void LineTo(int32_t x, int32_t y);

    void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
    void Polygon(const TArrPoint& points);
    void Polyline(const TArrPoint& points);
    void FillRect(const TRect& r);
    void FrameRect(const TRect& r);

    void Draw(int32_t x, int32_t y, const TBitmap& bitmap);
    void StretchDraw(const TRect& r, const TBitmap& bitmap);
    void CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect);

    TColor Pixels(int32_t x, int32_t y) const;
    void SetPixels(int32_t x, int32_t y, TColor c);

    void TextOut(int32_t x, int32_t y, const QString& text);
    TSize TextExtent(const QString& text) const;
    int32_t TextWidth(const QString& text) const { return TextExtent(text).cx; }
    int32_t TextHeight(const QString& text) const { return TextExtent(text).cy; }

    // The Qt equivalents of the current settings.
    QPen CurrentQPen() const;
    QBrush CurrentQBrush() const;
    QFont CurrentQFont() const;

    // Runs `draw` with a painter set up in canvas coordinates (current pen, brush and font), and
    // combines what it draws with the device through the pen mode. `bounds` (canvas coordinates)
    // must contain everything drawn when the pen mode is not copy. Building block for the drawing
    // operations above and for the geometric ones built on them.
    void Paint(const QRect& bounds, const std::function<void(QPainter&)>& draw);

    // The painter on the device, begun on first use, in canvas coordinates.
    QPainter& Painter();

private:
    void ApplyMode(const QRect& deviceBounds, const QImage& layer);
    void DrawImageWithMode(const QRect& target, const QImage& image, const QRect& source);

    QPaintDevice* FDevice = nullptr;
    TPoint FOrigin;
    std::unique_ptr<QPainter> FPainter;
    TPen FPen;
    TBrush FBrush;
    TFont FFont;
    TPoint FPenPos;
    TCopyMode FCopyMode = cmSrcCopy;
    bool FIsPrinter = false;
};

// The Qt font for a font setting (pixel height from the font's Height).
QFont ToQFont(const TFont& font);

} // namespace vevav
