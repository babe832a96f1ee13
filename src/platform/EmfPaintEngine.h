#pragma once
// The paint engine behind the metafile recorder: what a painter draws becomes EMF records. Its
// object and state bookkeeping (pens, brushes, fonts, clip, header counts) and its drawing calls
// live in two files; this declaration joins them.

#include <QBrush>
#include <QByteArray>
#include <QColor>
#include <QPaintEngine>
#include <QPen>
#include <QRect>
#include <QTransform>
#include <cstdint>
#include <vector>

#include "platform/EmfRecords.h"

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

class TEmfPaintEngine : public QPaintEngine {
public:
    TEmfPaintEngine(int width, int height, int pixelsPerInch);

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

    // Ends the recording (clip reset, objects deleted, end-of-file record) and answers the
    // records after the header.
    QByteArray Finish();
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
    bool TranslationOnly() const { return FTransform.type() <= QTransform::TxTranslate; }

    // Objects: indices from 1, the lowest free one reused.
    uint32_t NewIndex();
    void Delete(uint32_t index);
    void SelectPen();
    void SelectBrush();
    void SelectNoBrush();
    void SelectFont(const QByteArray& logFont);
    void SetFillMode(Qt::FillRule rule);
    void SetClip();
    void ResetClip();

    void WritePoints(uint32_t type16, uint32_t type32, const std::vector<QPoint>& points);
    void WritePathBody(const QPainterPath& path);
    void ClosePath(bool stroke, bool fill, const QRect& bounds);

    int FWidth;
    int FHeight;
    QByteArray FBody;
    uint32_t FRecords = 0;
    std::vector<bool> FUsed{false}; // slot 0 is never an object
    uint32_t FMaxIndex = 0;
    QRect FBounds;
    bool FFinished = false;

    QPen FPen;
    QBrush FBrush;
    QTransform FTransform;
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
