// The recording paint engine: the painter's state goes to the writer, its calls become the
// writer's operations, and the device that carries both.

#include "platform/RecordingPaintEngine.h"

#include <QPainter>
#include <QPixmap>
#include <QTextItem>
#include <algorithm>
#include <vector>

#include "platform/Round.h"

namespace vevav {

// Declaring every feature makes the painter hand each call to this engine instead of breaking it
// down itself.
TRecordingPaintEngine::TRecordingPaintEngine(TPaintWriter& writer)
    : QPaintEngine(QPaintEngine::AllFeatures), FWriter(writer)
{
}

void TRecordingPaintEngine::updateState(const QPaintEngineState& s)
{
    // The pen, brush and transform are copied into the writer's protected fields (by friendship)
    // before the draw call that follows.
    const DirtyFlags flags = s.state();
    if (flags & DirtyPen)
        FWriter.FPen = s.pen();
    if (flags & DirtyBrush)
        FWriter.FBrush = s.brush();
    if (flags & DirtyTransform)
        FWriter.FTransform = s.transform();
    // Clip changes are not passed on once the recording has finished.
    if (!FFinished && (flags & (DirtyClipRegion | DirtyClipPath | DirtyClipEnabled)))
        UpdateClip();
}

void TRecordingPaintEngine::UpdateClip()
{
    // The clip stays None when the painter has no clipping.
    TPaintClip clip;
    QPainter* p = painter();
    if (p && p->hasClipping()) {
        // A path clip is kept in painter coordinates together with the transform; any other clip
        // is mapped to device pixels as a region.
        if ((state->state() & DirtyClipPath) && state->clipOperation() != Qt::NoClip) {
            clip.Kind = TPaintClip::TKind::Path;
            clip.Path = p->clipPath();
            clip.PathTransform = p->transform();
        } else {
            clip.Kind = TPaintClip::TKind::Region;
            clip.Region = p->transform().map(p->clipRegion());
        }
    }
    FWriter.SetClip(clip);
}

void TRecordingPaintEngine::drawPolygon(const QPointF* points, int count, PolygonDrawMode mode)
{
    // A polygon with fewer than two points, or a polyline drawn without a pen, draws nothing.
    if (count < 2 || FFinished)
        return;
    if (mode == PolylineMode && FWriter.FPen.style() == Qt::NoPen)
        return;
    FWriter.Polygon(points, count, mode);
}

void TRecordingPaintEngine::drawPolygon(const QPoint* points, int count, PolygonDrawMode mode)
{
    // std::max guards the vector against a negative count; integer points become floating points,
    // so the writer handles one form only.
    std::vector<QPointF> f(points, points + std::max(count, 0));
    drawPolygon(f.data(), count, mode);
}

void TRecordingPaintEngine::drawLines(const QLineF* lines, int count)
{
    if (FFinished || FWriter.FPen.style() == Qt::NoPen)
        return;
    FWriter.Lines(lines, count);
}

void TRecordingPaintEngine::drawLines(const QLine* lines, int count)
{
    std::vector<QLineF> f(lines, lines + std::max(count, 0));
    drawLines(f.data(), count);
}

void TRecordingPaintEngine::drawPoints(const QPointF* points, int count)
{
    if (FFinished || FWriter.FPen.style() == Qt::NoPen)
        return;
    FWriter.Points(points, count);
}

void TRecordingPaintEngine::drawPoints(const QPoint* points, int count)
{
    std::vector<QPointF> f(points, points + std::max(count, 0));
    drawPoints(f.data(), count);
}

void TRecordingPaintEngine::drawRects(const QRect* rects, int count)
{
    if (FFinished)
        return;
    for (int i = 0; i < count; ++i) {
        const QRect& q = rects[i];
        // Under a transform that only moves, the rectangle passes intact. Otherwise its corners go
        // as a polygon whose right and bottom edges sit at left + width and top + height: QRect(0,
        // 0, 10, 5) gives (0,0), (10,0), (10,5), (0,5).
        if (FWriter.TranslationOnly()) {
            FWriter.Rect(q);
            continue;
        }
        const QPointF corners[4] = {q.topLeft(), QPointF(q.left() + q.width(), q.top()),
                                    QPointF(q.left() + q.width(), q.top() + q.height()),
                                    QPointF(q.left(), q.top() + q.height())};
        FWriter.Polygon(corners, 4, OddEvenMode);
    }
}

void TRecordingPaintEngine::drawEllipse(const QRect& q)
{
    if (FFinished)
        return;
    if (FWriter.TranslationOnly()) {
        FWriter.Ellipse(q);
        return;
    }
    // Under other transforms the ellipse becomes a path, so the pen and brush check in drawPath
    // applies to it.
    QPainterPath path;
    path.addEllipse(QRectF(q));
    drawPath(path);
}

void TRecordingPaintEngine::drawPath(const QPainterPath& path)
{
    if (FFinished || path.isEmpty())
        return;
    // A path with neither pen nor brush would leave no mark.
    if (FWriter.FPen.style() == Qt::NoPen && FWriter.FBrush.style() == Qt::NoBrush)
        return;
    FWriter.Path(path);
}

void TRecordingPaintEngine::drawTextItem(const QPointF& p, const QTextItem& item)
{
    const QString text = item.text();
    if (FFinished || text.isEmpty())
        return;
    FWriter.Text(p, text, item.font());
}

void TRecordingPaintEngine::drawImage(const QRectF& rect, const QImage& image, const QRectF& sr,
                                      Qt::ImageConversionFlags)
{
    if (FFinished || image.isNull())
        return;
    FWriter.Image(rect, image, sr);
}

void TRecordingPaintEngine::drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr)
{
    // A pixmap is converted to an image so the writer handles one kind of picture.
    drawImage(r, pm.toImage(), sr, Qt::AutoColor);
}

void TRecordingPaintEngine::Finish()
{
    if (FFinished)
        return;
    // The flag is set first, so a second Finish does nothing and begin refuses any later painter.
    FFinished = true;
    FWriter.Finish();
}

// ---- The device --------------------------------------------------------------------------------

TRecordingDevice::TRecordingDevice(int width, int height, int pixelsPerInch,
                                   std::unique_ptr<TPaintWriter> writer)
    : FWidth(std::max(width, 1)), FHeight(std::max(height, 1)),
      FPixelsPerInch(pixelsPerInch > 0 ? pixelsPerInch : 96), FWriter(std::move(writer)),
      FEngine(std::make_unique<TRecordingPaintEngine>(*FWriter))
{
}

TRecordingDevice::~TRecordingDevice() = default;

QPaintEngine* TRecordingDevice::paintEngine() const
{
    return FEngine.get();
}

int TRecordingDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth: return FWidth;
    case PdmHeight: return FHeight;
    // Millimetres come from pixels and resolution: 960 px at 96 ppi gives 960 × 25.4 / 96 = 254
    // mm, and at least 1.
    case PdmWidthMM: return std::max(1, Round(FWidth * 25.4 / FPixelsPerInch));
    case PdmHeightMM: return std::max(1, Round(FHeight * 25.4 / FPixelsPerInch));
    // The device reports 24-bit colour.
    case PdmNumColors: return 1 << 24;
    case PdmDepth: return 24;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return FPixelsPerInch;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
    }
    // Any metric not listed gives 0.
    return 0;
}

} // namespace vevav
