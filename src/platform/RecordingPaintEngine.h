#pragma once
// A paint engine that records what a painter draws and hands every operation, with the pen,
// brush, transform and clip it was drawn with, to a writer of one vector file format (the
// metafile, SVG). The engine sorts out what the painter's calls mean; the writer only writes.
//
//   TRecordingDevice device(width, height, pixelsPerInch, std::make_unique<TMyWriter>());
//   { QPainter p(&device); ...paint...; }
//   device.Finish(); // the writer closes its file; later painting is not recorded

#include <QFont>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QRegion>
#include <QString>
#include <QTransform>
#include <memory>

namespace vevav {

// The clip an operation is drawn under.
struct TPaintClip {
    enum class TKind { None, Region, Path };
    TKind Kind = TKind::None;
    // A set of rectangles in device pixels.
    QRegion Region;
    // A clip that is not a set of rectangles, in the coordinates PathTransform maps to the device.
    QPainterPath Path;
    QTransform PathTransform;
};

class TPaintWriter {
public:
    virtual ~TPaintWriter() = default;

    // The clip changed (to none, a region or a path); it holds for the operations that follow.
    virtual void SetClip(const TPaintClip& clip) = 0;
    // Points in the painter's coordinates: Transform maps them to device pixels.
    virtual void Polygon(const QPointF* points, int count, QPaintEngine::PolygonDrawMode mode) = 0;
    // Lines and points are drawn only with a pen.
    virtual void Lines(const QLineF* lines, int count) = 0;
    virtual void Points(const QPointF* points, int count) = 0;
    // A rectangle and an ellipse as the painter gives them, under a transform that only moves;
    // under any other the engine hands them over as a polygon and a path.
    virtual void Rect(const QRect& rect) = 0;
    virtual void Ellipse(const QRect& rect) = 0;
    // A path that is stroked, filled or both.
    virtual void Path(const QPainterPath& path) = 0;
    // Text that is not empty, with its baseline starting at p.
    virtual void Text(const QPointF& p, const QString& text, const QFont& font) = 0;
    // The part sr of an image that is not empty, stretched to rect.
    virtual void Image(const QRectF& rect, const QImage& image, const QRectF& sr) = 0;
    // The end of the recording: whatever closes the file.
    virtual void Finish() = 0;

protected:
    // The painter's state, kept current by the engine before each call.
    QPen FPen;
    QBrush FBrush;
    QTransform FTransform;
    bool TranslationOnly() const { return FTransform.type() <= QTransform::TxTranslate; }

private:
    friend class TRecordingPaintEngine;
};

class TRecordingPaintEngine final : public QPaintEngine {
public:
    explicit TRecordingPaintEngine(TPaintWriter& writer);

    bool begin(QPaintDevice*) override { return !FFinished; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState& state) override;

    void drawRects(const QRect* rects, int count) override;
    void drawEllipse(const QRect& r) override;
    void drawLines(const QLineF* lines, int count) override;
    void drawLines(const QLine* lines, int count) override;
    void drawPoints(const QPointF* points, int count) override;
    void drawPoints(const QPoint* points, int count) override;
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override;
    void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override;
    void drawPath(const QPainterPath& path) override;
    void drawTextItem(const QPointF& p, const QTextItem& item) override;
    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override;
    void drawImage(const QRectF& r, const QImage& image, const QRectF& sr,
                   Qt::ImageConversionFlags flags) override;

    // Ends the recording once: the writer finishes its file and later painting is ignored.
    void Finish();
    bool Finished() const { return FFinished; }

private:
    void UpdateClip();

    TPaintWriter& FWriter;
    bool FFinished = false;
};

// A paint device of a given size in pixels (at least one each) and resolution whose painting
// goes to the writer it owns.
class TRecordingDevice : public QPaintDevice {
public:
    TRecordingDevice(int width, int height, int pixelsPerInch,
                     std::unique_ptr<TPaintWriter> writer);
    ~TRecordingDevice() override;
    TRecordingDevice(const TRecordingDevice&) = delete;
    TRecordingDevice& operator=(const TRecordingDevice&) = delete;

    QPaintEngine* paintEngine() const override;
    // End the painter first. Calling it again does nothing.
    void Finish() { FEngine->Finish(); }

    int PictureWidth() const { return FWidth; }
    int PictureHeight() const { return FHeight; }
    int PixelsPerInch() const { return FPixelsPerInch; }

protected:
    int metric(PaintDeviceMetric metric) const override;
    TPaintWriter& Writer() const { return *FWriter; }

private:
    int FWidth;
    int FHeight;
    int FPixelsPerInch;
    std::unique_ptr<TPaintWriter> FWriter;
    std::unique_ptr<TRecordingPaintEngine> FEngine;
};

} // namespace vevav
