#pragma once
// The metafile writer behind the recorder: what the recording engine hands over becomes EMF
// records. Its object and state bookkeeping (pens, brushes, fonts, clip, header counts) and its
// drawing operations live in two files; this declaration joins them.

#include <QBrush>
#include <QByteArray>
#include <QColor>
#include <QPen>
#include <QRect>
#include <QTransform>
#include <cstdint>
#include <vector>

#include "platform/EmfRecords.h"
#include "platform/RecordingPaintEngine.h"

namespace vevav {

// A colour as the file's COLORREF (0x00BBGGRR).
inline uint32_t ColorRef(const QColor& c)
{
    return uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16);
}

// What makes a pen or brush object the same as the one selected, so it is reused.

struct TPenKey {
    uint32_t Style = 0;
    uint32_t Width = 0;
    uint32_t Color = 0;
    bool operator==(const TPenKey&) const = default;
};

struct TBrushKey {
    uint32_t Style = 0;
    uint32_t Color = 0;
    uint32_t Hatch = 0;
    qint64 Pattern = 0;
    bool operator==(const TBrushKey&) const = default;
};

class TEmfWriter final : public TPaintWriter {
public:
    // A picture of width x height device pixels.
    TEmfWriter(int width, int height);

    void SetClip(const TPaintClip& clip) override;
    void Polygon(const QPointF* points, int count, QPaintEngine::PolygonDrawMode mode) override;
    void Lines(const QLineF* lines, int count) override;
    void Points(const QPointF* points, int count) override;
    void Rect(const QRect& rect) override;
    void Ellipse(const QRect& rect) override;
    void Path(const QPainterPath& path) override;
    void Text(const QPointF& p, const QString& text, const QFont& font) override;
    void Image(const QRectF& rect, const QImage& image, const QRectF& sr) override;
    // The closing records: clip reset, objects deleted, end-of-file record.
    void Finish() override;

    // The records after the header.
    const QByteArray& Body() const { return FBody; }
    uint32_t Records() const { return FRecords; }
    uint32_t MaxIndex() const { return FMaxIndex; }
    QRect Bounds() const { return FBounds; }

private:
    void Add(emf::TRecord& record);
    void Simple(uint32_t type, uint32_t value);
    void Bare(uint32_t type);
    void AddBounds(const QRect& r);
    void WriteBounds(emf::TRecord& r, const QRect& bounds);
    QPoint Map(const QPointF& p) const;
    std::vector<QPoint> MapAll(const QPointF* points, int count) const;
    int StrokeMargin() const;

    // Objects: indices from 1, the lowest free one reused.
    uint32_t NewIndex();
    void Delete(uint32_t index);
    void SelectPen();
    void SelectBrush();
    void SelectNoBrush();
    void SelectFont(const QByteArray& logFont);
    void SetFillMode(Qt::FillRule rule);
    void ResetClip();

    void WritePoints(uint32_t type16, uint32_t type32, const std::vector<QPoint>& points);
    void WritePathBody(const QPainterPath& path);

    int FWidth;
    int FHeight;
    QByteArray FBody;
    uint32_t FRecords = 0;
    std::vector<bool> FUsed{false}; // slot 0 is never an object
    uint32_t FMaxIndex = 0;
    QRect FBounds;

    bool FPenSet = false, FBrushSet = false;
    TPenKey FPenKey;
    TBrushKey FBrushKey;
    uint32_t FPenIndex = 0, FBrushIndex = 0, FFontIndex = 0;
    QByteArray FFontKey;
    uint32_t FTextColor = 0;
    uint32_t FFillMode = 1;
    bool FClipped = false;
};

} // namespace vevav
