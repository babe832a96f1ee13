#pragma once
// A paint device that records what is painted on it as an SVG 1.1 document: open a QPainter (or a
// TCanvas) on it, paint, end the painter and take the document from Finish().
//
//   TSvgRecorder recorder(width, height, QSizeF(widthMm, heightMm));
//   { TCanvas canvas(&recorder); ...paint...; canvas.Release(); }
//   const QByteArray svg = recorder.Finish();
//
// Coordinates are page pixels at 96 per inch, the document's viewBox; its width and height are
// the page's millimetres. Shapes become paths and polygons with their fill, fill rule and stroke;
// hatch and bitmap brushes become patterns, clips clip paths, pictures PNG images and text stays
// text. The same painting gives the same bytes.

#include <QByteArray>
#include <QSizeF>
#include <map>
#include <utility>

#include "platform/RecordingPaintEngine.h"

namespace vevav {

class TSvgWriter final : public TPaintWriter {
public:
    TSvgWriter(int width, int height, QSizeF pageMm);

    void SetClip(const TPaintClip& clip) override;
    void Polygon(const QPointF* points, int count, QPaintEngine::PolygonDrawMode mode) override;
    void Lines(const QLineF* lines, int count) override;
    void Points(const QPointF* points, int count) override;
    void Rect(const QRect& rect) override;
    void Ellipse(const QRect& rect) override;
    void Path(const QPainterPath& path) override;
    void Text(const QPointF& p, const QString& text, const QFont& font) override;
    void Image(const QRectF& rect, const QImage& image, const QRectF& sr) override;
    void Finish() override;

    const QByteArray& Document() const { return FOut; }

private:
    // The fill and stroke attributes of a shape; a fill rule for filled shapes.
    QByteArray FillAttributes(Qt::FillRule rule);
    QByteArray StrokeAttributes() const;
    // The id of a pattern for the current brush, defined on first use.
    QByteArray PatternFor(const QBrush& brush);
    QByteArray NextId(char kind);
    // Neither stroked nor filled.
    bool Invisible() const;
    void CloseClip();

    QByteArray FOut;
    int FNextId = 0;
    bool FClipOpen = false;
    TPaintClip FClip;
    // Patterns by brush style and colour (hatches), or by picture and placement (bitmap brushes).
    std::map<std::pair<int, QRgb>, QByteArray> FHatches;
    std::map<QByteArray, QByteArray> FTextures;
};

class TSvgRecorder : public TRecordingDevice {
public:
    TSvgRecorder(int width, int height, QSizeF pageMm);
    // The whole document. End the painter first; later painting is not recorded.
    QByteArray Finish();
};

} // namespace vevav
