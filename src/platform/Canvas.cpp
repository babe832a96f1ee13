#include "platform/Canvas.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QPolygon>
#include <QRegion>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "platform/Bitmap.h"
#include "platform/PolygonFill.h"

namespace vevav {

namespace {

// Combines the colour drawn (p) with the colour already there (d) the way the pen mode says.
inline uint32_t CombinePixel(TPenMode mode, uint32_t p, uint32_t d)
{
    switch (mode) {
    case TPenMode::pmBlack: return 0;
    case TPenMode::pmWhite: return 0xFFFFFF;
    case TPenMode::pmNop: return d;
    case TPenMode::pmNot: return ~d;
    case TPenMode::pmCopy: return p;
    case TPenMode::pmNotCopy: return ~p;
    case TPenMode::pmMergePenNot: return p | ~d;
    case TPenMode::pmMaskPenNot: return p & ~d;
    case TPenMode::pmMergeNotPen: return ~p | d;
    case TPenMode::pmMaskNotPen: return ~p & d;
    case TPenMode::pmMerge: return p | d;
    case TPenMode::pmNotMerge: return ~(p | d);
    case TPenMode::pmMask: return p & d;
    case TPenMode::pmNotMask: return ~(p & d);
    case TPenMode::pmXor: return p ^ d;
    case TPenMode::pmNotXor: return ~(p ^ d);
    }
    return p;
}

QPainter::CompositionMode CompositionOf(TCopyMode mode)
{
    switch (mode) {
    case cmSrcInvert: return QPainter::RasterOp_SourceXorDestination;
    case cmSrcAnd: return QPainter::RasterOp_SourceAndDestination;
    case cmSrcPaint: return QPainter::RasterOp_SourceOrDestination;
    case cmNotSrcCopy: return QPainter::RasterOp_NotSource;
    case cmSrcErase: return QPainter::RasterOp_SourceAndNotDestination;
    case cmNotSrcErase: return QPainter::RasterOp_NotSourceAndNotDestination;
    case cmMergePaint: return QPainter::RasterOp_NotSourceOrDestination;
    default: return QPainter::CompositionMode_Source;
    }
}

QPolygon ToQPolygon(const TArrPoint& points)
{
    QPolygon poly(int(points.size()));
    for (size_t i = 0; i < points.size(); ++i)
        poly.setPoint(int(i), points[i].X, points[i].Y);
    return poly;
}

// Lines with more steps than this are left to the painter's own line drawing (a line that long
// reaches far beyond any device anyway).
constexpr int64_t MaxSteppedLine = int64_t(1) << 14;

// Calls plot(x, y) for the pixels of the line from a towards b, b itself left out (none when they
// are the same), by the usual integer stepping along the longer axis; answers the steps taken.
template <class Plot> int64_t StepHalfOpenLine(TPoint a, TPoint b, Plot&& plot)
{
    int64_t x0 = a.X, y0 = a.Y;
    const int64_t x1 = b.X, y1 = b.Y;
    const int64_t dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int64_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    const int64_t steps = std::max(dx, -dy);
    int64_t err = dx + dy;
    for (int64_t k = 0; k < steps; ++k) {
        plot(x0, y0);
        const int64_t e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
    return steps;
}

// The pixels StepHalfOpenLine visits from a to b, set to `colour` on an image whose pixels hold
// both ends (device coordinates); answers whether there was a step.
bool PlotCopyInside(uchar* bits, qsizetype stride, int64_t x0, int64_t y0, int64_t x1, int64_t y1,
                    QRgb colour)
{
    const int64_t dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const ptrdiff_t stepX = x0 < x1 ? 1 : -1;
    const ptrdiff_t stepY = (y0 < y1 ? 1 : -1) * ptrdiff_t(stride / qsizetype(sizeof(QRgb)));
    const int64_t steps = std::max(dx, -dy);
    int64_t err = dx + dy;
    QRgb* p = reinterpret_cast<QRgb*>(bits + y0 * stride) + x0;
    for (int64_t k = 0; k < steps; ++k) {
        *p = colour;
        const int64_t e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            p += stepX;
        }
        if (e2 <= dx) {
            err += dx;
            p += stepY;
        }
    }
    return steps > 0;
}

// The pixels StepHalfOpenLine visits; empty for a line of more than MaxSteppedLine steps.
std::vector<QPoint> HalfOpenLinePixels(TPoint a, TPoint b)
{
    std::vector<QPoint> pixels;
    const int64_t steps =
        std::max(std::abs(int64_t(b.X) - a.X), std::abs(int64_t(b.Y) - a.Y));
    if (steps == 0 || steps > MaxSteppedLine)
        return pixels;
    pixels.reserve(size_t(steps));
    StepHalfOpenLine(a, b, [&](int64_t x, int64_t y) { pixels.emplace_back(int(x), int(y)); });
    return pixels;
}

QRect BoundsOf(const TArrPoint& points, int margin)
{
    if (points.empty())
        return {};
    const auto [l, t, r, b] = ExtentOf(points);
    // Keep the rectangle inside int range: a device never reaches these coordinates anyway.
    auto clamp = [](int64_t v) { return int(std::clamp<int64_t>(v, -(1 << 29), 1 << 29)); };
    return QRect(QPoint(clamp(l - margin), clamp(t - margin)),
                 QPoint(clamp(r + margin), clamp(b + margin)));
}

// Corners far beyond any device are pulled in so that QRect's widths stay inside int.
QRect NormalRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    auto clamp = [](int32_t v) { return int(std::clamp<int64_t>(v, -(1 << 29), 1 << 29)); };
    return QRect(QPoint(clamp(std::min(x1, x2)), clamp(std::min(y1, y2))),
                 QPoint(clamp(std::max(x1, x2)), clamp(std::max(y1, y2))));
}

} // namespace

struct TCanvas::TBatchState {
    bool Active = false;
    // Transparent between operations, as large as the largest operation so far: each operation
    // draws at its top-left corner, as on a layer of its own, clipped to its own size.
    QImage Layer;
    // Open on the layer for the batch.
    QPainter Painter;
    // The device's painter was left in exclusive-or by a thin line (see LineTo); the next other
    // use of it, or the batch's end, puts it back.
    bool DeviceXor = false;
    // The Qt pen of the last operation, and the pen settings it was made from.
    QPen LastQPen;
    TColor LastColor = clBlack;
    TPenStyle LastStyle = TPenStyle::psSolid;
    int32_t LastWidth = -1;

    // The canvas's Qt pen, made again only when the pen changed: the outlines of a batch all have
    // one pen.
    const QPen& QPenOf(const TCanvas& c)
    {
        if (c.HasGeometricPen()) {
            LastQPen = c.CurrentQPen();
            LastWidth = -1;
        }
        else if (LastWidth != c.FPen.Width() || LastColor != c.FPen.Color() ||
                 LastStyle != c.FPen.Style()) {
            LastQPen = c.CurrentQPen();
            LastColor = c.FPen.Color();
            LastStyle = c.FPen.Style();
            LastWidth = c.FPen.Width();
        }
        return LastQPen;
    }
};

QFont ToQFont(const TFont& font)
{
    QFont f(font.Name());
    int h = font.Height();
    if (h == 0)
        h = -MulDiv(8, font.PixelsPerInch(), 72);
    if (h < 0) {
        f.setPixelSize(std::max(1, -h));
    } else {
        // A positive height is the cell height (ascent plus descent): scale the em size to match.
        f.setPixelSize(std::max(1, h));
        const int cell = QFontMetrics(f).height();
        if (cell > 0)
            f.setPixelSize(std::max(1, int(int64_t(h) * h / cell)));
    }
    f.setBold(font.Style() & fsBold);
    f.setItalic(font.Style() & fsItalic);
    f.setUnderline(font.Style() & fsUnderline);
    f.setStrikeOut(font.Style() & fsStrikeOut);
    if (font.Pitch() == TFontPitch::fpFixed)
        f.setFixedPitch(true);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

void TCanvas::SetDevice(QPaintDevice* device, TPoint origin)
{
    Release();
    DropBatchLayer();
    FDevice = device;
    FOrigin = origin;
}

void TCanvas::SetOrigin(TPoint origin)
{
    if (origin == FOrigin)
        return;
    FOrigin = origin;
    // The painter goes on: ending it would end a print job or close a recording, and printing moves
    // the origin many times per page. The clip region stays where it is on the canvas.
    if (FPainter && FPainter->isActive()) {
        FPainter->setWorldTransform(QTransform::fromTranslate(-FOrigin.X, -FOrigin.Y));
        ApplyClip();
    }
}

TRect TCanvas::DeviceRect() const
{
    if (!FDevice)
        return {};
    return {FOrigin.X, FOrigin.Y, FOrigin.X + FDevice->width(), FOrigin.Y + FDevice->height()};
}

QImage* TCanvas::Image() const
{
    if (FDevice && FDevice->devType() == QInternal::Image)
        return static_cast<QImage*>(FDevice);
    return nullptr;
}

void TCanvas::Release()
{
    if (FPainter) {
        if (FPainter->isActive())
            FPainter->end();
        FPainter.reset();
    }
}

bool TCanvas::BeginPainting()
{
    // Beginning is not a drawing operation.
    std::function<void()> hook;
    std::swap(hook, OnDrawing);
    const bool active = Painter().isActive();
    std::swap(hook, OnDrawing);
    return active;
}

QPainter& TCanvas::Painter()
{
    if (OnDrawing)
        OnDrawing();
    if (!FPainter)
        FPainter = std::make_unique<QPainter>();
    if (FBatch && FBatch->DeviceXor) {
        FBatch->DeviceXor = false;
        if (FPainter->isActive())
            FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    if (!FPainter->isActive() && FDevice && FDevice->width() > 0 && FDevice->height() > 0) {
        FPainter->begin(FDevice);
        FPainter->setRenderHint(QPainter::Antialiasing, false);
        FPainter->setRenderHint(QPainter::TextAntialiasing, true);
        FPainter->setRenderHint(QPainter::SmoothPixmapTransform, false);
        FPainter->translate(-FOrigin.X, -FOrigin.Y);
        ApplyClip();
    }
    return *FPainter;
}

QPen TCanvas::CurrentQPen() const
{
    if (QPen geometric; GeometricQPen(geometric))
        return geometric;
    if (FPen.Style() == TPenStyle::psClear)
        return QPen(Qt::NoPen);
    QPen pen(ToQColor(FPen.Color()));
    const int w = FPen.Width();
    if (w <= 1) {
        // One-pixel pens leave out the last pixel of a line and know the dotted styles.
        pen.setWidth(1);
        pen.setCosmetic(true);
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        switch (FPen.Style()) {
        case TPenStyle::psDash: pen.setDashPattern({18, 6}); break;
        case TPenStyle::psDot: pen.setDashPattern({3, 3}); break;
        case TPenStyle::psDashDot: pen.setDashPattern({9, 6, 3, 6}); break;
        case TPenStyle::psDashDotDot: pen.setDashPattern({9, 3, 3, 3, 3, 3}); break;
        case TPenStyle::psAlternate: pen.setDashPattern({1, 1}); break;
        default: pen.setStyle(Qt::SolidLine); break;
        }
    } else {
        // Wider pens are solid, with round ends and joins (no wider than Qt draws).
        pen.setWidth(std::min(w, (1 << 15) - 1));
        pen.setStyle(Qt::SolidLine);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    pen.setMiterLimit(10);
    return pen;
}

QBrush ToQBrush(const TBrush& brush)
{
    if (const TBitmap* pattern = brush.Bitmap(); pattern && !pattern->Empty())
        return QBrush(pattern->Image());
    const QColor c = ToQColor(brush.Color());
    switch (brush.Style()) {
    case TBrushStyle::bsSolid: return QBrush(c, Qt::SolidPattern);
    case TBrushStyle::bsClear: return QBrush(Qt::NoBrush);
    case TBrushStyle::bsHorizontal: return QBrush(c, Qt::HorPattern);
    case TBrushStyle::bsVertical: return QBrush(c, Qt::VerPattern);
    case TBrushStyle::bsFDiagonal: return QBrush(c, Qt::FDiagPattern);
    case TBrushStyle::bsBDiagonal: return QBrush(c, Qt::BDiagPattern);
    case TBrushStyle::bsCross: return QBrush(c, Qt::CrossPattern);
    case TBrushStyle::bsDiagCross: return QBrush(c, Qt::DiagCrossPattern);
    }
    return QBrush(Qt::NoBrush);
}

QBrush TCanvas::CurrentQBrush() const
{
    return ToQBrush(FBrush);
}

void TCanvas::Paint(const QRect& bounds, const std::function<void(QPainter&)>& draw)
{
    if (!FDevice)
        return;
    QImage* image = Image();
    const TPenMode mode = FPen.Mode();
    if (mode == TPenMode::pmCopy || !image) {
        QPainter& p = Painter();
        if (!p.isActive())
            return;
        p.setPen(CurrentQPen());
        p.setBrush(CurrentQBrush());
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        if (mode == TPenMode::pmNop)
            return;
        draw(p);
        return;
    }
    if (mode == TPenMode::pmNop)
        return;

    // Other pen modes: draw into a transparent layer first, then combine every covered pixel once
    // with the device, so overlapping strokes and fills never combine twice.
    const QRect deviceBounds =
        bounds.translated(-FOrigin.X, -FOrigin.Y).intersected(image->rect());
    if (deviceBounds.isEmpty())
        return;
    if (InBatch() && deviceBounds == bounds.translated(-FOrigin.X, -FOrigin.Y) &&
        PaintInBatch(deviceBounds, draw))
        return;
    QImage layer(deviceBounds.size(), QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull())
        return;
    layer.fill(Qt::transparent);
    {
        QPainter lp(&layer);
        lp.setRenderHint(QPainter::Antialiasing, false);
        lp.setRenderHint(QPainter::TextAntialiasing, true);
        // The clip region is kept in canvas coordinates; the layer's pixel (0, 0) is canvas point
        // origin + deviceBounds.topLeft().
        if (const QRegion* clip = ClipQRegion()) {
            lp.setClipRegion(clip->translated(-FOrigin.X - deviceBounds.left(),
                                              -FOrigin.Y - deviceBounds.top()));
        }
        lp.translate(-FOrigin.X - deviceBounds.left(), -FOrigin.Y - deviceBounds.top());
        lp.setPen(CurrentQPen());
        lp.setBrush(CurrentQBrush());
        draw(lp);
    }
    ApplyMode(deviceBounds, layer);
}

void TCanvas::ApplyMode(const QRect& deviceBounds, const QImage& layer)
{
    QImage* image = Image();
    const TPenMode mode = FPen.Mode();
    // Writing pixels directly while a painter is open on the image is fine for the raster engine.
    // The sizes are read once: the loop runs over every pixel of the layer.
    const int width = layer.width();
    const int height = layer.height();
    for (int y = 0; y < height; ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        auto* dst = reinterpret_cast<QRgb*>(image->scanLine(deviceBounds.top() + y)) +
                    deviceBounds.left();
        for (int x = 0; x < width; ++x) {
            const QRgb s = src[x];
            if (qAlpha(s) < 128)
                continue;
            const QRgb sp = qUnpremultiply(s);
            dst[x] = 0xFF000000u | (CombinePixel(mode, sp & 0xFFFFFF, dst[x] & 0xFFFFFF) & 0xFFFFFF);
        }
    }
}

void TCanvas::MoveTo(int32_t x, int32_t y)
{
    FPenPos = {x, y};
    if (InPath())
        EndFigure();
}

void TCanvas::LineTo(int32_t x, int32_t y)
{
    if (InPath()) {
        AddLineTo(x, y);
        FPenPos = {x, y};
        return;
    }
    const TPoint from = FPenPos;
    const int margin = OutlineMargin();
    const int64_t steps = std::max(std::abs(int64_t(x) - from.X), std::abs(int64_t(y) - from.Y));
    // Other devices (a recording) get the line itself, which leaves out its end pixel there too.
    if (!HasGeometricPen() && FPen.Width() <= 1 && FPen.Style() == TPenStyle::psSolid &&
        steps <= MaxSteppedLine && Image()) {
        // A thin solid line steps from its first pixel towards its end and leaves the end out,
        // whichever way it runs, so that lines drawn end to end meet without overlapping (an
        // exclusive-or chain keeps every joint). On an image without a clip region its pixels,
        // each visited once, are combined in place: the same pixels as through a layer.
        const TPoint ends[2] = {from, {x, y}};
        if (PlotsThinOutline(ends, true)) {
            PlotOutline(ends, false);
            FPenPos = {x, y};
            return;
        }
        const std::vector<QPoint> pixels = HalfOpenLinePixels(from, {x, y});
        if (!pixels.empty())
            Paint(BoundsOf({from, {x, y}}, margin), [&](QPainter& p) {
                QPen pen = p.pen();
                pen.setCapStyle(Qt::SquareCap);
                p.setPen(pen);
                p.drawPoints(pixels.data(), int(pixels.size()));
            });
        FPenPos = {x, y};
        return;
    }
    if (XorsThinLineDirectly(steps)) {
        // In a batch the painter stays in exclusive-or from one line to the next.
        const bool batch = InBatch();
        QPainter* p = FPainter.get();
        if (batch && FBatch->DeviceXor && p && p->isActive()) {
            if (OnDrawing)
                OnDrawing();
        } else {
            p = &Painter();
            if (p->isActive()) {
                p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
                if (batch)
                    FBatch->DeviceXor = true;
            }
        }
        if (p->isActive()) {
            p->setPen(batch ? FBatch->QPenOf(*this) : CurrentQPen());
            p->drawLine(QPoint(from.X, from.Y), QPoint(x, y));
            if (!batch)
                p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
        FPenPos = {x, y};
        return;
    }
    Paint(BoundsOf({from, {x, y}}, margin), [&](QPainter& p) {
        p.drawLine(QPoint(from.X, from.Y), QPoint(x, y));
    });
    FPenPos = {x, y};
}

void TCanvas::Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (InPath()) {
        AddRectangle(x1, y1, x2, y2);
        return;
    }
    const QRect r = NormalRect(x1, y1, x2, y2); // inclusive: width() is right - left + 1
    const int w = r.width() - 1;
    const int h = r.height() - 1;
    if (w <= 0 || h <= 0)
        return;
    const int margin = OutlineMargin();
    Paint(r.adjusted(-margin, -margin, margin, margin), [&](QPainter& p) {
        if (w == 1 || h == 1) {
            // One pixel wide: the outline covers every pixel; without a pen nothing is left.
            if (p.pen().style() != Qt::NoPen)
                p.fillRect(QRect(r.left(), r.top(), w, h), p.pen().color());
            return;
        }
        p.drawRect(QRect(r.left(), r.top(), w - 1, h - 1));
    });
}

void TCanvas::Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (InPath()) {
        AddEllipse(x1, y1, x2, y2);
        return;
    }
    const QRect r = NormalRect(x1, y1, x2, y2);
    const int margin = OutlineMargin();
    Paint(r.adjusted(-margin, -margin, margin, margin), [&](QPainter& p) {
        p.drawEllipse(QRect(r.left(), r.top(), std::max(0, r.width() - 2),
                            std::max(0, r.height() - 2)));
    });
}

void TCanvas::Polygon(const TArrPoint& points)
{
    if (InPath()) {
        if (points.size() >= 2)
            AddPolyFigure(points, true);
        return;
    }
    if (points.empty())
        return;
    const Qt::FillRule rule =
        FPolyFillMode == TPolyFillMode::WINDING ? Qt::WindingFill : Qt::OddEvenFill;
    if (PlotsThinOutline(points, false)) {
        // The fill through the painter, the outline pixel by pixel: the same pixels as LineTo
        // drawing the edges in turn, and much quicker than the painter's stroker.
        if (FBrush.Style() != TBrushStyle::bsClear &&
            !FillPolygonDirectly(points, FBrush, FPolyFillMode))
            Paint(BoundsOf(points, 0), [&](QPainter& p) {
                p.setPen(Qt::NoPen);
                p.drawPolygon(ToQPolygon(points), rule);
            });
        PlotOutline(points, true);
        return;
    }
    const QPolygon poly = ToQPolygon(points);
    Paint(BoundsOf(points, OutlineMargin()), [&](QPainter& p) { p.drawPolygon(poly, rule); });
}

bool TCanvas::PlotsThinOutline(std::span<const TPoint> points, bool AnyMode) const
{
    const QImage* image = Image();
    const TPenMode mode = FPen.Mode();
    if (!image || (AnyMode ? mode == TPenMode::pmNop : mode != TPenMode::pmCopy) ||
        FPen.Style() != TPenStyle::psSolid ||
        FPen.Width() > 1 || HasGeometricPen() || ClipQRegion() ||
        (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32 &&
         image->format() != QImage::Format_ARGB32_Premultiplied))
        return false;
    // An edge too long to step (a shape at a huge zoom) is left to the painter, which clips it.
    for (size_t i = 0; i < points.size(); ++i) {
        const TPoint a = points[i], b = points[(i + 1) % points.size()];
        if (std::max(std::abs(int64_t(b.X) - a.X), std::abs(int64_t(b.Y) - a.Y)) > MaxSteppedLine)
            return false;
    }
    return true;
}

void TCanvas::PlotOutline(std::span<const TPoint> points, bool closed)
{
    if (OnDrawing)
        OnDrawing();
    QImage* image = Image();
    if (!image || points.empty())
        return;
    // Reaching pixels through the painter's device is fine while it is open on the image.
    const QRgb colour = 0xFF000000u | (ToQColor(FPen.Color()).rgb() & 0xFFFFFFu);
    const int64_t w = image->width(), h = image->height();
    const int64_t ox = FOrigin.X, oy = FOrigin.Y;
    uchar* bits = image->bits();
    const qsizetype stride = image->bytesPerLine();
    const TPenMode mode = FPen.Mode();
    auto plot = [&](int64_t x, int64_t y) {
        x -= ox;
        y -= oy;
        if (x < 0 || y < 0 || x >= w || y >= h)
            return;
        QRgb& d = reinterpret_cast<QRgb*>(bits + y * stride)[x];
        d = mode == TPenMode::pmCopy
                ? colour
                : 0xFF000000u | (CombinePixel(mode, colour & 0xFFFFFFu, d & 0xFFFFFFu) & 0xFFFFFFu);
    };
    auto inside = [&](const TPoint& p) {
        return p.X - ox >= 0 && p.Y - oy >= 0 && p.X - ox < w && p.Y - oy < h;
    };
    const size_t edges = closed ? points.size() : points.size() - 1;
    bool any = false;
    for (size_t i = 0; i < edges; ++i) {
        const TPoint& a = points[i];
        const TPoint& b = points[(i + 1) % points.size()];
        if (mode == TPenMode::pmCopy && inside(a) && inside(b)) {
            // Both ends on the image: so is every pixel between them, and no pixel needs a check.
            any = PlotCopyInside(bits, stride, a.X - ox, a.Y - oy, b.X - ox, b.Y - oy, colour) ||
                  any;
            continue;
        }
        const int64_t steps = StepHalfOpenLine(a, b, plot);
        any = any || steps > 0;
    }
    // A polygon shrunk to one point still shows that pixel.
    if (!any && closed)
        plot(points[0].X, points[0].Y);
}

bool TCanvas::FillPolygonDirectly(std::span<const TPoint> points, const TBrush& brush,
                                  TPolyFillMode mode)
{
    QImage* image = Image();
    if (!image || !CanFillDirectly(*image) || ClipQRegion() ||
        brush.Style() != TBrushStyle::bsSolid || (brush.Bitmap() && !brush.Bitmap()->Empty()) ||
        !FitsDirectFill(points, FOrigin))
        return false;
    if (OnDrawing)
        OnDrawing();
    return FillPolygonDirect(*image, points, FOrigin, mode == TPolyFillMode::WINDING,
                             ToQColor(brush.Color()).rgb());
}

void TCanvas::Polyline(const TArrPoint& points)
{
    if (points.size() < 2)
        return;
    if (InPath()) {
        AddPolyFigure(points, false);
        return;
    }
    const QPolygon poly = ToQPolygon(points);
    Paint(BoundsOf(points, OutlineMargin()), [&](QPainter& p) {
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(poly);
    });
}

void TCanvas::FillRect(const TRect& r)
{
    const QRect qr = NormalRect(r.Left, r.Top, r.Right, r.Bottom);
    if (qr.width() <= 1 || qr.height() <= 1 || FBrush.Style() == TBrushStyle::bsClear)
        return;
    QPainter& p = Painter();
    if (!p.isActive())
        return;
    // Filling uses the brush only and is not affected by the pen mode.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.fillRect(QRect(qr.left(), qr.top(), qr.width() - 1, qr.height() - 1), CurrentQBrush());
}

void TCanvas::FrameRect(const TRect& r)
{
    const QRect qr = NormalRect(r.Left, r.Top, r.Right, r.Bottom);
    const int w = qr.width() - 1;
    const int h = qr.height() - 1;
    if (w <= 0 || h <= 0)
        return;
    QPainter& p = Painter();
    if (!p.isActive())
        return;
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QBrush brush = CurrentQBrush();
    const int l = qr.left(), t = qr.top();
    p.fillRect(QRect(l, t, w, 1), brush);
    p.fillRect(QRect(l, t + h - 1, w, 1), brush);
    p.fillRect(QRect(l, t, 1, h), brush);
    p.fillRect(QRect(l + w - 1, t, 1, h), brush);
}

void TCanvas::DrawImageWithMode(const QRect& target, const QImage& image, const QRect& source)
{
    QPainter& p = Painter();
    if (!p.isActive() || target.isEmpty())
        return;
    switch (FCopyMode) {
    case cmBlackness: p.fillRect(target, Qt::black); return;
    case cmWhiteness: p.fillRect(target, Qt::white); return;
    case cmDstInvert:
        p.setCompositionMode(QPainter::RasterOp_NotDestination);
        p.fillRect(target, Qt::white);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        return;
    default: break;
    }
    p.setCompositionMode(CompositionOf(FCopyMode));
    p.drawImage(target, image, source);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TCanvas::Draw(int32_t x, int32_t y, const TBitmap& bitmap)
{
    if (bitmap.Empty())
        return;
    const QRect target(x, y, bitmap.Width(), bitmap.Height());
    if (bitmap.Transparent()) {
        QPainter& p = Painter();
        if (!p.isActive())
            return;
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.drawImage(target.topLeft(), bitmap.MaskedImage());
        return;
    }
    // Drawing a bitmap onto its own canvas reads from a copy.
    if (&bitmap.Image() == Image()) {
        const QImage copy = bitmap.Image().copy();
        DrawImageWithMode(target, copy, copy.rect());
    } else {
        DrawImageWithMode(target, bitmap.Image(), bitmap.Image().rect());
    }
}

void TCanvas::StretchDraw(const TRect& r, const TBitmap& bitmap)
{
    if (bitmap.Empty())
        return;
    const QRect target(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    if (target.width() <= 0 || target.height() <= 0)
        return;
    if (bitmap.Transparent()) {
        QPainter& p = Painter();
        if (!p.isActive())
            return;
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        const QImage masked = bitmap.MaskedImage();
        p.drawImage(target, masked, masked.rect());
        return;
    }
    if (&bitmap.Image() == Image()) {
        const QImage copy = bitmap.Image().copy();
        DrawImageWithMode(target, copy, copy.rect());
    } else {
        DrawImageWithMode(target, bitmap.Image(), bitmap.Image().rect());
    }
}

void TCanvas::DrawBitmapTransformed(const TBitmap& bitmap, const QTransform& transform)
{
    if (bitmap.Empty() || !transform.isInvertible())
        return;
    const qreal m[] = {transform.m11(), transform.m12(), transform.m13(),
                       transform.m21(), transform.m22(), transform.m23(),
                       transform.m31(), transform.m32(), transform.m33()};
    if (!std::all_of(std::begin(m), std::end(m), [](qreal v) { return std::isfinite(v); }))
        return;
    QPainter& p = Painter();
    if (!p.isActive())
        return;
    const QImage* source = &bitmap.Image();
    QImage held;
    if (bitmap.Transparent()) {
        held = bitmap.MaskedImage();
        source = &held;
    } else if (source == Image()) {
        // Drawing a bitmap onto its own canvas reads from a copy.
        held = source->copy();
        source = &held;
    }
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setTransform(transform, true); // after the move to device coordinates
    p.drawImage(QPointF(0, 0), *source);
    p.restore();
}

void TCanvas::CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect)
{
    QImage* src = source.Image();
    if (!src)
        return;
    const QRect target(dest.Left, dest.Top, dest.Right - dest.Left, dest.Bottom - dest.Top);
    const QRect from(sourceRect.Left - source.FOrigin.X, sourceRect.Top - source.FOrigin.Y,
                     sourceRect.Right - sourceRect.Left, sourceRect.Bottom - sourceRect.Top);
    if (target.width() <= 0 || target.height() <= 0 || from.width() <= 0 || from.height() <= 0)
        return;
    if (src == Image()) {
        const QImage copy = src->copy(from);
        DrawImageWithMode(target, copy, copy.rect());
    } else {
        DrawImageWithMode(target, *src, from);
    }
}

TColor TCanvas::Pixels(int32_t x, int32_t y) const
{
    const QImage* image = Image();
    if (!image)
        return CLR_INVALID;
    const int64_t dx = int64_t(x) - FOrigin.X;
    const int64_t dy = int64_t(y) - FOrigin.Y;
    if (dx < 0 || dy < 0 || dx >= image->width() || dy >= image->height())
        return CLR_INVALID;
    const QRgb c = image->pixel(int(dx), int(dy));
    return RGB(uint8_t(qRed(c)), uint8_t(qGreen(c)), uint8_t(qBlue(c)));
}

void TCanvas::SetPixels(int32_t x, int32_t y, TColor c)
{
    if (OnDrawing)
        OnDrawing();
    QImage* image = Image();
    if (!image)
        return;
    const int64_t dx = int64_t(x) - FOrigin.X;
    const int64_t dy = int64_t(y) - FOrigin.Y;
    if (dx < 0 || dy < 0 || dx >= image->width() || dy >= image->height())
        return;
    if (const QRegion* clip = ClipQRegion(); clip && !clip->contains(QPoint(x, y)))
        return;
    const TColor rgb = ColorToRGB(c);
    auto* line = reinterpret_cast<QRgb*>(image->scanLine(int(dy)));
    line[dx] = qRgb(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

// ---- Batches of combining drawing ---------------------------------------------------------------

void TCanvas::TBatchStateDeleter::operator()(TBatchState* state) const
{
    delete state;
}

void TCanvas::BeginBatch()
{
    if (!FBatch)
        FBatch.reset(new TBatchState);
    FBatch->Active = true;
}

void TCanvas::EndBatch()
{
    if (!FBatch)
        return;
    FBatch->Active = false;
    if (FBatch->Painter.isActive())
        FBatch->Painter.end();
    if (FBatch->DeviceXor) {
        FBatch->DeviceXor = false;
        if (FPainter && FPainter->isActive())
            FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
}

bool TCanvas::InBatch() const
{
    return FBatch && FBatch->Active;
}

void TCanvas::DropBatchLayer()
{
    if (!FBatch)
        return;
    if (FBatch->Painter.isActive())
        FBatch->Painter.end();
    FBatch->Layer = QImage();
}

bool TCanvas::PaintInBatch(const QRect& deviceBounds, const std::function<void(QPainter&)>& draw)
{
    // An operation that the image's edge or a clip region cuts stays with a layer of its own: the
    // painter starts a cut dashed line's pattern where the layer's edge cuts it.
    if (ClipQRegion())
        return false;
    TBatchState& b = *FBatch;
    const QSize size = deviceBounds.size();
    if (b.Layer.width() < size.width() || b.Layer.height() < size.height()) {
        const QSize grown = size.expandedTo(b.Layer.size());
        DropBatchLayer();
        QImage layer(grown, QImage::Format_ARGB32_Premultiplied);
        if (layer.isNull())
            return false;
        layer.fill(Qt::transparent);
        b.Layer = std::move(layer);
    }
    QPainter& lp = b.Painter;
    if (!lp.isActive()) {
        if (!lp.begin(&b.Layer))
            return false;
        lp.setRenderHint(QPainter::Antialiasing, false);
        lp.setRenderHint(QPainter::TextAntialiasing, true);
    }
    // The same coordinates as a layer of the operation's own; nothing outside its size may stay
    // on the layer for the next operation.
    lp.resetTransform();
    lp.setClipRect(QRect(QPoint(0, 0), size));
    lp.translate(-FOrigin.X - deviceBounds.left(), -FOrigin.Y - deviceBounds.top());
    lp.setPen(b.QPenOf(*this));
    lp.setBrush(CurrentQBrush());
    draw(lp);
    ApplyModeAndClear(deviceBounds, b.Layer);
    return true;
}

void TCanvas::ApplyModeAndClear(const QRect& deviceBounds, QImage& layer)
{
    QImage* image = Image();
    const TPenMode mode = FPen.Mode();
    uchar* dstBits = image->bits();
    const qsizetype dstStride = image->bytesPerLine();
    uchar* srcBits = layer.bits();
    const qsizetype srcStride = layer.bytesPerLine();
    const int width = deviceBounds.width();
    const int height = deviceBounds.height();
    for (int y = 0; y < height; ++y) {
        auto* src = reinterpret_cast<QRgb*>(srcBits + y * srcStride);
        auto* dst = reinterpret_cast<QRgb*>(dstBits + (deviceBounds.top() + y) * dstStride) +
                    deviceBounds.left();
        for (int x = 0; x < width;) {
            // Outlines leave most of their bounds transparent: skipped four pixels at a time.
            if (x + 4 <= width) {
                uint64_t w[2];
                std::memcpy(w, src + x, sizeof w);
                if ((w[0] | w[1]) == 0) {
                    x += 4;
                    continue;
                }
            }
            for (const int end = std::min(x + 4, width); x < end; ++x) {
                const QRgb s = src[x];
                if (s == 0)
                    continue;
                src[x] = 0;
                if (qAlpha(s) < 128)
                    continue;
                const QRgb sp = qUnpremultiply(s);
                dst[x] = 0xFF000000u |
                         (CombinePixel(mode, sp & 0xFFFFFF, dst[x] & 0xFFFFFF) & 0xFFFFFF);
            }
        }
    }
}

bool TCanvas::XorsThinLineDirectly(int64_t steps) const
{
    // An image without alpha: inverting colour bits there leaves every pixel opaque, as the layer
    // does. The line is one stroke, so no pixel is reached twice. A clip region stays with the
    // layer.
    const QImage* image = Image();
    return image && image->format() == QImage::Format_RGB32 && FPen.Mode() == TPenMode::pmXor &&
           FPen.Width() <= 1 && FPen.Style() != TPenStyle::psClear && !HasGeometricPen() &&
           !ClipQRegion() && steps <= MaxSteppedLine;
}

} // namespace vevav
