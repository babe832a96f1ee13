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
#include <span>
#include <vector>

#include "platform/Graphics.h"
#include "platform/Types.h"

class QImage;
class QPainter;
class QPaintDevice;
class QPointF;
class QRegion;
class QTransform;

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

// Style bits of a geometric pen: type, line join, end cap and the pen style number (the ordinal of
// TPenStyle: solid 0, dash 1, dot 2, dash-dot 3, dash-dot-dot 4, clear 5, inside-frame 6, user 7,
// alternate 8).
constexpr uint32_t PS_GEOMETRIC = 0x00010000;
constexpr uint32_t PS_STYLE_MASK = 0x0000000F;
constexpr uint32_t PS_ENDCAP_ROUND = 0x00000000;
constexpr uint32_t PS_ENDCAP_SQUARE = 0x00000100;
constexpr uint32_t PS_ENDCAP_FLAT = 0x00000200;
constexpr uint32_t PS_ENDCAP_MASK = 0x00000F00;
constexpr uint32_t PS_JOIN_ROUND = 0x00000000;
constexpr uint32_t PS_JOIN_BEVEL = 0x00001000;
constexpr uint32_t PS_JOIN_MITER = 0x00002000;
constexpr uint32_t PS_JOIN_MASK = 0x0000F000;

// A pen that outlines with a real width, its own joins and end caps (miter limit 10). Dash patterns
// scale with the width. Join or end-cap bits other than the ones above make no pen: selecting it
// leaves the outline to Pen().
struct TGeometricPen {
    uint32_t Style = PS_GEOMETRIC;
    int32_t Width = 1;
    TColor Color = clBlack;
};

// Point types read back from a path.
constexpr uint8_t PT_CLOSEFIGURE = 1;
constexpr uint8_t PT_LINETO = 2;
constexpr uint8_t PT_BEZIERTO = 4;
constexpr uint8_t PT_MOVETO = 6;

// Fill rules of polygons and regions.
enum class TPolyFillMode : uint8_t { ALTERNATE = 1, WINDING = 2 };

enum class TBkMode : uint8_t { TRANSPARENT = 1, OPAQUE = 2 };

// A logical font: height in pixels (negative: character height, positive: cell height),
// escapement in tenths of a degree counter-clockwise, weight 400 normal and 700 bold.
struct TLogFont {
    int32_t Height = 0;
    int32_t Width = 0;
    int32_t Escapement = 0;
    int32_t Orientation = 0;
    int32_t Weight = 400;
    uint8_t Italic = 0;
    uint8_t Underline = 0;
    uint8_t StrikeOut = 0;
    uint8_t CharSet = 1;
    uint8_t OutPrecision = 0;
    uint8_t ClipPrecision = 0;
    uint8_t Quality = 0;
    uint8_t PitchAndFamily = 0;
    QString FaceName;
};

class TRegion;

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
    // Moves the canvas over the device: canvas point P becomes device point P - origin. Painting
    // on the device goes on (a print job or a recording stays open); a selected clip region stays
    // at the same canvas place.
    void SetOrigin(TPoint origin);
    // The image being painted, or nullptr when the device is not an image.
    QImage* Image() const;
    // The device's area in canvas coordinates (empty without a device).
    TRect DeviceRect() const;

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
    // Colours the device can show: 2 for a black-and-white printer, 0 for full colour.
    int32_t NumColors() const { return FNumColors; }
    void SetNumColors(int32_t value) { FNumColors = value; }

    // Called before every drawing operation reaches the device. A device that fails part way
    // (a printer, a full disk) raises from here, before anything of that operation is drawn.
    std::function<void()> OnDrawing;
    // Begins painting on the device now instead of at the first drawing operation; false when the
    // device refuses (a print job that cannot start).
    bool BeginPainting();

    // ---- Geometric pens ------------------------------------------------------------------------
    // While a geometric pen is selected it outlines instead of Pen() (lines, polygons, paths); the
    // pen mode still comes from Pen().
    void SelectGeometricPen(const TGeometricPen& pen);
    void DeselectGeometricPen();
    bool HasGeometricPen() const;
    // The selected geometric pen (meaningful while HasGeometricPen()).
    TGeometricPen GeometricPen() const;

    // ---- Paths ---------------------------------------------------------------------------------
    // Between BeginPath and EndPath, MoveTo, LineTo, Polyline, Polygon, PolyBezier, Rectangle,
    // Ellipse and TextOut add figures to the path instead of drawing. Polygon, Rectangle and
    // Ellipse add closed figures (a rectangle's corners and an ellipse's box end at the right and
    // bottom edge as drawn; an ellipse is four Bezier curves); TextOut adds the glyph outlines.
    void BeginPath();
    void EndPath();
    void AbortPath();
    bool InPath() const;
    void CloseFigure();
    // Stroke, fill or both with the current pen and brush; the path is used up. Filling closes open
    // figures and follows PolyFillMode; the pen mode applies as to any other outline.
    void StrokePath();
    void FillPath();
    void StrokeAndFillPath();
    // Replaces every curve of the path by line segments (within a quarter pixel of the curve).
    void FlattenPath();
    // The path's points and their types (PT_MOVETO, PT_LINETO, PT_BEZIERTO, each possibly with
    // PT_CLOSEFIGURE); returns the number of points.
    int32_t GetPath(TArrPoint& points, std::vector<uint8_t>& types) const;
    // Cubic Bezier curves: a start point and three points per curve (end point last); any other
    // count draws nothing. Outlined with the pen, never filled; the pen position stays.
    void PolyBezier(const TArrPoint& points);

    // ---- Fill rule, regions and clipping ------------------------------------------------------
    TPolyFillMode PolyFillMode() const { return FPolyFillMode; }
    void SetPolyFillMode(TPolyFillMode mode) { FPolyFillMode = mode; }
    // Fills the region with `brush` (not the canvas brush), unaffected by the pen mode.
    void FillRgn(const TRegion& region, const TBrush& brush);
    // Fills the polygon with the brush, like FillRgn of the polygon's region but without building
    // one; not affected by the pen mode.
    void FillPolygon(const TArrPoint& points, const TBrush& brush, TPolyFillMode mode);
    // Restricts drawing (SetPixels included) to the region (canvas coordinates); the canvas keeps
    // its own copy. nullptr removes the restriction.
    void SelectClipRgn(const TRegion* region);
    bool HasClipRgn() const;

    // ---- Text ----------------------------------------------------------------------------------
    // TextOut fills the box behind the text with BkColor only in OPAQUE mode. Every change of
    // Brush() sets both: a solid brush gives OPAQUE and its colour, any other style TRANSPARENT.
    TBkMode BkMode() const { return FBkMode; }
    void SetBkMode(TBkMode mode) { FBkMode = mode; }
    TColor BkColor() const;
    void SetBkColor(TColor color);
    // Extra pixels after every character, in TextOut and TextExtent.
    int32_t TextCharacterExtra() const { return FTextCharacterExtra; }
    void SetTextCharacterExtra(int32_t extra) { FTextCharacterExtra = extra; }
    // The description of the current font, and a logical font that replaces it until the next
    // change of Font(). A turned font (Escapement) turns TextOut's text about its top-left point;
    // TextExtent stays the extent along the text.
    TLogFont GetLogFont() const;
    void SetLogFont(const TLogFont& font);
    bool HasLogFont() const;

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

    // A bitmap at its own size; a transparent bitmap leaves its transparent colour out.
    void Draw(int32_t x, int32_t y, const TBitmap& bitmap);
    void StretchDraw(const TRect& r, const TBitmap& bitmap);
    // The whole bitmap through `transform`, which maps bitmap pixel coordinates to canvas
    // coordinates (turned, stretched, moved): pixels are copied over what is there without
    // smoothing, whatever the pen and copy modes; a transparent bitmap leaves out its transparent
    // colour; the selected clip region applies. A transform that is not invertible or not finite
    // draws nothing.
    void DrawBitmapTransformed(const TBitmap& bitmap, const QTransform& transform);
    void CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect);

    TColor Pixels(int32_t x, int32_t y) const;
    void SetPixels(int32_t x, int32_t y, TColor c);

    void TextOut(int32_t x, int32_t y, const QString& text);
    TSize TextExtent(const QString& text) const;
    int32_t TextWidth(const QString& text) const { return TextExtent(text).cx; }
    int32_t TextHeight(const QString& text) const { return TextExtent(text).cy; }

    // The Qt equivalents of the current settings: the geometric pen while one is selected, the
    // logical font while one is set (with the character extra as letter spacing).
    QPen CurrentQPen() const;
    QBrush CurrentQBrush() const;
    QFont CurrentQFont() const;

    // Runs `draw` with a painter set up in canvas coordinates (current pen, brush and font), and
    // combines what it draws with the device through the pen mode. `bounds` (canvas coordinates)
    // must contain everything drawn when the pen mode is not copy. Building block for the drawing
    // operations above and for the geometric ones built on them.
    void Paint(const QRect& bounds, const std::function<void(QPainter&)>& draw);

    // ---- Batches of combining drawing -----------------------------------------------------------
    // Between BeginBatch and EndBatch, drawing in a combining pen mode on an image shares one layer,
    // and one painter on it, instead of setting up a new one for every operation. Each operation
    // still combines each pixel it covers once, in turn, so the pixels are exactly those drawn
    // without a batch: a batch only makes many small outlines at once (a drag preview) quicker.
    // Batches do not nest. The layer stays for the next batch until the device changes.
    void BeginBatch();
    void EndBatch();
    bool InBatch() const;


private:
    // The painter on the device, begun on first use, in canvas coordinates. Drawing from outside
    // goes through the canvas's own operations, so that pen modes, clipping and the origin apply.
    QPainter& Painter();
    void ApplyMode(const QRect& deviceBounds, const QImage& layer);
    // A solid one-pixel pen on an image without a clip region, copying (or, with AnyMode, in any
    // mode that draws): outlines are plotted directly (PlotOutline), edge by edge, each leaving
    // out its last pixel as LineTo does. In a combining mode a pixel reached twice combines twice,
    // so only a single line goes that way.
    bool PlotsThinOutline(std::span<const TPoint> points, bool AnyMode) const;
    void PlotOutline(std::span<const TPoint> points, bool closed);
    // A solid brush on an image without a clip region fills the polygon straight into the image,
    // with the painter's pixels; false when it has to go through the painter.
    bool FillPolygonDirectly(std::span<const TPoint> points, const TBrush& brush,
                             TPolyFillMode mode);
    void DrawImageWithMode(const QRect& target, const QImage& image, const QRect& source);
    // Paint's work inside a batch; false when the shared layer cannot be had.
    bool PaintInBatch(const QRect& deviceBounds, const std::function<void(QPainter&)>& draw);
    // Combines the layer's pixels from its top-left corner with the image's in deviceBounds through
    // the pen mode, and leaves them transparent again.
    void ApplyModeAndClear(const QRect& deviceBounds, QImage& layer);
    // A thin patterned line in exclusive-or goes straight onto the image: the painter reaches each
    // of its pixels once, so inverting them there gives the pixels a layer would.
    bool XorsThinLineDirectly(int64_t steps) const;
    // Ends the shared layer's painter and frees the layer (the batch goes on).
    void DropBatchLayer();

    // CanvasPaths.cpp: the state behind FExtra.
    void HookSettings();
    bool GeometricQPen(QPen& pen) const;
    int OutlineMargin() const;
    const QRegion* ClipQRegion() const;
    void ApplyClip();
    int32_t TextEscapement() const;
    void EndFigure();
    void AddFigure(const std::vector<QPointF>& points, const std::vector<uint8_t>& types,
                   bool closed);
    // Records a polyline (open) or polygon (closed) figure into the path.
    void AddPolyFigure(const TArrPoint& points, bool closed);
    // The painter set up to fill with `brush` in copy mode, or nullptr when nothing would show.
    QPainter* BrushPainter(const TBrush& brush);
    void AddLineTo(int32_t x, int32_t y);
    void AddRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void AddEllipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void AddText(int32_t x, int32_t y, const QString& text);
    void PaintPath(bool stroke, bool fill);

    QPaintDevice* FDevice = nullptr;
    TPoint FOrigin;
    std::unique_ptr<QPainter> FPainter;
    TPen FPen;
    TBrush FBrush;
    TFont FFont;
    TPoint FPenPos;
    TCopyMode FCopyMode = cmSrcCopy;
    bool FIsPrinter = false;
    int32_t FNumColors = 0;
    TPolyFillMode FPolyFillMode = TPolyFillMode::ALTERNATE;
    TBkMode FBkMode = TBkMode::OPAQUE;
    int32_t FTextCharacterExtra = 0;
    // Geometric pen, path, clip region and logical font: see CanvasPaths.cpp.
    struct TExtraState;
    std::unique_ptr<TExtraState> FExtra;
    // The shared layer of batches: see Canvas.cpp.
    struct TBatchState;
    struct TBatchStateDeleter {
        void operator()(TBatchState* state) const;
    };
    std::unique_ptr<TBatchState, TBatchStateDeleter> FBatch;
};

// Draws in one batch (see TCanvas::BeginBatch) for the lifetime of a scope, also when an exception
// leaves it; does nothing when a batch is already under way.
class TScopedBatch {
public:
    explicit TScopedBatch(TCanvas& ACanvas) : FCanvas(ACanvas), FOwn(!ACanvas.InBatch())
    {
        if (FOwn)
            ACanvas.BeginBatch();
    }
    ~TScopedBatch()
    {
        if (FOwn)
            FCanvas.EndBatch();
    }
    TScopedBatch(const TScopedBatch&) = delete;
    TScopedBatch& operator=(const TScopedBatch&) = delete;

private:
    TCanvas& FCanvas;
    bool FOwn;
};

// Moves a canvas over its device for the lifetime of a scope and moves it back, also when an
// exception leaves the scope.
class TScopedOrigin {
public:
    TScopedOrigin(TCanvas& ACanvas, TPoint AOrigin) : FCanvas(ACanvas), FOld(ACanvas.Origin())
    {
        ACanvas.SetOrigin(AOrigin);
    }
    ~TScopedOrigin() { FCanvas.SetOrigin(FOld); }
    TScopedOrigin(const TScopedOrigin&) = delete;
    TScopedOrigin& operator=(const TScopedOrigin&) = delete;

private:
    TCanvas& FCanvas;
    TPoint FOld;
};

// The Qt font for a font setting (pixel height from the font's Height).
QFont ToQFont(const TFont& font);
// The Qt font for a logical font (face, height, weight, italic, underline, strike-out, pitch and
// width; not the escapement).
QFont ToQFont(const TLogFont& font);
// The Qt brush for a brush setting (its pattern bitmap, or colour and style).
QBrush ToQBrush(const TBrush& brush);
// The Qt pen for a geometric pen (width, joins, end caps, miter limit 10, dash style).
QPen ToQPen(const TGeometricPen& pen);

} // namespace vevav
