#include "platform/EmfRecorder.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRegion>
#include <QTextItem>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/EmfRecords.h"
#include "platform/Round.h"

namespace vevav {

using namespace emf;

namespace {

constexpr int32_t Min16 = -32768;
constexpr int32_t Max16 = 32767;
// A picture larger than this (in bytes of pixel data) is left out rather than recorded: a record's
// size must fit its 32-bit field with room to spare.
constexpr qsizetype MaxDibBytes = qsizetype(1) << 28;

bool Fits16(const std::vector<QPoint>& points)
{
    return std::all_of(points.begin(), points.end(), [](const QPoint& p) {
        return p.x() >= Min16 && p.x() <= Max16 && p.y() >= Min16 && p.y() <= Max16;
    });
}

// Bounds are kept within this distance of the origin, so that margins and widths added to them
// stay inside int (nothing that far out is on the picture anyway).
constexpr int64_t BoundsLimit = int64_t(1) << 30;

int ClampBound(int64_t v)
{
    return int(std::clamp(v, -BoundsLimit, BoundsLimit));
}

QRect BoundsOf(const std::vector<QPoint>& points)
{
    if (points.empty())
        return {};
    int l = points[0].x(), t = points[0].y(), r = l, b = t;
    for (const QPoint& p : points) {
        l = std::min(l, p.x());
        r = std::max(r, p.x());
        t = std::min(t, p.y());
        b = std::max(b, p.y());
    }
    return QRect(QPoint(ClampBound(l), ClampBound(t)), QPoint(ClampBound(r), ClampBound(b)));
}

// A box in device pixels, rounded, within the bounds limit.
QRect RoundedBounds(const QRectF& box)
{
    return QRect(QPoint(ClampBound(Round64(box.left())), ClampBound(Round64(box.top()))),
                 QPoint(ClampBound(Round64(box.right())), ClampBound(Round64(box.bottom()))));
}

// The box of a painter's rectangle at `topLeft`: it covers its width plus the outline's pixel,
// and the file's box leaves out its right and bottom edge.
QRect BoxOf(QPoint topLeft, const QRect& r)
{
    const int l = ClampBound(topLeft.x()), t = ClampBound(topLeft.y());
    return QRect(QPoint(l, t), QPoint(ClampBound(int64_t(l) + r.width()),
                                      ClampBound(int64_t(t) + r.height())));
}

uint32_t ColorRef(const QColor& c)
{
    return uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16);
}

// The solid colour that stands for a brush the file cannot describe (gradients, textures that
// are not images): its first colour.
QColor BrushColor(const QBrush& brush)
{
    if (const QGradient* g = brush.gradient(); g && !g->stops().isEmpty())
        return g->stops().front().second;
    return brush.color();
}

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

uint32_t DashStyle(const QPen& pen)
{
    switch (pen.style()) {
    case Qt::DashLine: return 1;
    case Qt::DotLine: return 2;
    case Qt::DashDotLine: return 3;
    case Qt::DashDotDotLine: return 4;
    case Qt::CustomDashLine: {
        // The one-pixel dash patterns the canvas uses.
        const QList<qreal> d = pen.dashPattern();
        if (d == QList<qreal>{18, 6})
            return 1;
        if (d == QList<qreal>{3, 3})
            return 2;
        if (d == QList<qreal>{9, 6, 3, 6})
            return 3;
        if (d == QList<qreal>{9, 3, 3, 3, 3, 3})
            return 4;
        if (d == QList<qreal>{1, 1})
            return 8;
        return 0;
    }
    default: return 0;
    }
}

} // namespace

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
    void Add(TRecord& record);
    void Simple(uint32_t type, uint32_t value);
    void Bare(uint32_t type);
    void AddBounds(const QRect& r);
    void WriteBounds(TRecord& r, const QRect& bounds);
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

TEmfPaintEngine::TEmfPaintEngine(int width, int height, int)
    : QPaintEngine(QPaintEngine::AllFeatures), FWidth(width), FHeight(height)
{
    Simple(EMR_SETMAPMODE, MM_TEXT);
    Simple(EMR_SETBKMODE, BK_TRANSPARENT);
    Simple(EMR_SETBKCOLOR, 0xFFFFFF);
    Simple(EMR_SETPOLYFILLMODE, FFillMode);
    Simple(EMR_SETTEXTALIGN, TA_BASELINE);
    Simple(EMR_SETTEXTCOLOR, FTextColor);
    Simple(EMR_SETMITERLIMIT, 10);
    // The picture's own settings end with it: readers that play it inside another keep theirs.
    Bare(EMR_SAVEDC);
}

void TEmfPaintEngine::Add(TRecord& record)
{
    FBody.append(record.Finish());
    ++FRecords;
}

void TEmfPaintEngine::Simple(uint32_t type, uint32_t value)
{
    TRecord r(type);
    r.U32(value);
    Add(r);
}

void TEmfPaintEngine::Bare(uint32_t type)
{
    TRecord r(type);
    Add(r);
}

void TEmfPaintEngine::AddBounds(const QRect& r)
{
    const QRect inside = r.intersected(QRect(0, 0, FWidth, FHeight));
    if (!inside.isEmpty())
        FBounds = FBounds.united(inside);
}

void TEmfPaintEngine::WriteBounds(TRecord& r, const QRect& b)
{
    r.I32(b.left()).I32(b.top()).I32(b.right()).I32(b.bottom());
}

QPoint TEmfPaintEngine::Map(const QPointF& p) const
{
    const QPointF d = FTransform.map(p);
    return QPoint(Round(d.x()), Round(d.y()));
}

std::vector<QPoint> TEmfPaintEngine::MapAll(const QPointF* points, int count) const
{
    std::vector<QPoint> out;
    out.reserve(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        out.push_back(Map(points[i]));
    return out;
}

int TEmfPaintEngine::StrokeMargin() const
{
    if (FPen.style() == Qt::NoPen || FPen.isCosmetic())
        return 1;
    return int(std::ceil(std::min(FPen.widthF(), 1e6) / 2)) + 1;
}

void TEmfPaintEngine::updateState(const QPaintEngineState& state)
{
    const DirtyFlags flags = state.state();
    if (flags & DirtyPen)
        FPen = state.pen();
    if (flags & DirtyBrush)
        FBrush = state.brush();
    if (flags & DirtyTransform)
        FTransform = state.transform();
    if (flags & (DirtyClipRegion | DirtyClipPath | DirtyClipEnabled))
        SetClip();
}

// ---- Objects -----------------------------------------------------------------------------------

uint32_t TEmfPaintEngine::NewIndex()
{
    uint32_t i = 1;
    while (i < FUsed.size() && FUsed[i])
        ++i;
    if (i == FUsed.size())
        FUsed.push_back(true);
    else
        FUsed[i] = true;
    FMaxIndex = std::max(FMaxIndex, i);
    return i;
}

void TEmfPaintEngine::Delete(uint32_t index)
{
    if (index == 0)
        return;
    Simple(EMR_DELETEOBJECT, index);
    FUsed[index] = false;
}

void TEmfPaintEngine::SelectPen()
{
    TPenKey key;
    const bool none = FPen.style() == Qt::NoPen;
    if (!none) {
        key.Color = ColorRef(FPen.color());
        const bool cosmetic = FPen.isCosmetic() || FPen.widthF() <= 1;
        if (cosmetic) {
            key.Style = PS_COSMETIC | DashStyle(FPen);
            key.Width = 1;
        } else {
            uint32_t join = 0x2000; // miter
            if (FPen.joinStyle() == Qt::RoundJoin)
                join = 0x0000;
            else if (FPen.joinStyle() == Qt::BevelJoin)
                join = 0x1000;
            uint32_t cap = 0x0000; // round
            if (FPen.capStyle() == Qt::SquareCap)
                cap = 0x0100;
            else if (FPen.capStyle() == Qt::FlatCap)
                cap = 0x0200;
            uint32_t dash = DashStyle(FPen);
            if (dash == 8)
                dash = 0; // the alternate style is for one-pixel pens only
            key.Style = PS_GEOMETRIC | join | cap | dash;
            key.Width = uint32_t(std::clamp(Round(FPen.widthF()), 1, 1 << 20));
        }
    }
    if (FPenSet && ((none && FPenIndex == 0) || (!none && FPenIndex != 0 && key == FPenKey)))
        return;
    const uint32_t old = FPenIndex;
    if (none) {
        Simple(EMR_SELECTOBJECT, NULL_PEN);
        FPenIndex = 0;
    } else {
        FPenIndex = NewIndex();
        TRecord r(EMR_EXTCREATEPEN);
        r.U32(FPenIndex).U32(0).U32(0).U32(0).U32(0);
        // The pen: style, width, brush style, colour, hatch and no style entries (with room for one).
        r.U32(key.Style).U32(key.Width).U32(BS_SOLID).U32(key.Color).U32(0).U32(0).U32(0);
        Add(r);
        Simple(EMR_SELECTOBJECT, FPenIndex);
    }
    Delete(old);
    FPenKey = key;
    FPenSet = true;
}

void TEmfPaintEngine::SelectNoBrush()
{
    if (FBrushSet && FBrushIndex == 0)
        return;
    Simple(EMR_SELECTOBJECT, NULL_BRUSH);
    Delete(FBrushIndex);
    FBrushIndex = 0;
    FBrushSet = true;
}

void TEmfPaintEngine::SelectBrush()
{
    const Qt::BrushStyle style = FBrush.style();
    if (style == Qt::NoBrush) {
        SelectNoBrush();
        return;
    }
    TBrushKey key;
    QImage pattern;
    if (style == Qt::TexturePattern) {
        pattern = FBrush.textureImage();
        if (pattern.isNull())
            pattern = FBrush.texture().toImage();
    }
    if (!pattern.isNull()) {
        key.Style = BS_DIBPATTERNPT;
        key.Pattern = pattern.cacheKey();
    } else {
        key.Color = ColorRef(BrushColor(FBrush));
        switch (style) {
        case Qt::HorPattern: key.Hatch = 0; break;
        case Qt::VerPattern: key.Hatch = 1; break;
        case Qt::FDiagPattern: key.Hatch = 2; break;
        case Qt::BDiagPattern: key.Hatch = 3; break;
        case Qt::CrossPattern: key.Hatch = 4; break;
        case Qt::DiagCrossPattern: key.Hatch = 5; break;
        default: key.Hatch = 0xFFFF; break;
        }
        key.Style = key.Hatch == 0xFFFF ? BS_SOLID : BS_HATCHED;
        if (key.Style == BS_SOLID)
            key.Hatch = 0;
    }
    if (FBrushSet && FBrushIndex != 0 && key == FBrushKey)
        return;
    const uint32_t old = FBrushIndex;
    FBrushIndex = NewIndex();
    if (key.Style == BS_DIBPATTERNPT) {
        const TDib dib = MakeDib(pattern);
        TRecord r(EMR_CREATEDIBPATTERNBRUSHPT);
        r.U32(FBrushIndex).U32(0 /* colours given as RGB */);
        r.U32(32).U32(uint32_t(dib.Info.size())).U32(32 + uint32_t(dib.Info.size()));
        r.U32(uint32_t(dib.Bits.size())).Bytes(dib.Info).Bytes(dib.Bits);
        Add(r);
    } else {
        TRecord r(EMR_CREATEBRUSHINDIRECT);
        r.U32(FBrushIndex).U32(key.Style).U32(key.Color).U32(key.Hatch);
        Add(r);
    }
    Simple(EMR_SELECTOBJECT, FBrushIndex);
    Delete(old);
    FBrushKey = key;
    FBrushSet = true;
}

void TEmfPaintEngine::SelectFont(const QByteArray& logFont)
{
    if (FFontIndex != 0 && logFont == FFontKey)
        return;
    const uint32_t old = FFontIndex;
    FFontIndex = NewIndex();
    TRecord r(EMR_EXTCREATEFONTINDIRECTW);
    r.U32(FFontIndex).Bytes(logFont);
    Add(r);
    Simple(EMR_SELECTOBJECT, FFontIndex);
    Delete(old);
    FFontKey = logFont;
}

void TEmfPaintEngine::SetFillMode(Qt::FillRule rule)
{
    const uint32_t mode = rule == Qt::WindingFill ? 2 : 1;
    if (mode != FFillMode) {
        FFillMode = mode;
        Simple(EMR_SETPOLYFILLMODE, mode);
    }
}

void TEmfPaintEngine::ResetClip()
{
    if (!FClipped)
        return;
    TRecord r(EMR_EXTSELECTCLIPRGN);
    r.U32(0).U32(RGN_COPY);
    Add(r);
    FClipped = false;
}

void TEmfPaintEngine::SetClip()
{
    QPainter* p = painter();
    if (!p || !p->hasClipping()) {
        ResetClip();
        return;
    }
    const QPaintEngineState* s = state;
    if (s && (s->state() & DirtyClipPath) && s->clipOperation() != Qt::NoClip) {
        // A clip that is not a set of rectangles: selected as a path.
        const QPainterPath path = p->clipPath();
        const QTransform saved = FTransform;
        FTransform = p->transform();
        Bare(EMR_BEGINPATH);
        WritePathBody(path);
        Bare(EMR_ENDPATH);
        FTransform = saved;
        SetFillMode(path.fillRule());
        Simple(EMR_SELECTCLIPPATH, RGN_COPY);
        FClipped = true;
        return;
    }
    // The region in device pixels, as rectangles.
    const QRegion region = p->transform().map(p->clipRegion());
    TRecord r(EMR_EXTSELECTCLIPRGN);
    const uint32_t count = uint32_t(region.rectCount());
    const QRect bound = region.boundingRect();
    r.U32(32 + 16 * count).U32(RGN_COPY);
    r.U32(32).U32(1).U32(count).U32(16 * count);
    r.I32(bound.left()).I32(bound.top()).I32(bound.left() + bound.width());
    r.I32(bound.top() + bound.height());
    for (const QRect& rect : region) {
        r.I32(rect.left()).I32(rect.top()).I32(rect.left() + rect.width());
        r.I32(rect.top() + rect.height());
    }
    Add(r);
    FClipped = true;
}

// ---- Drawing -----------------------------------------------------------------------------------

void TEmfPaintEngine::WritePoints(uint32_t type16, uint32_t type32,
                                  const std::vector<QPoint>& points)
{
    const QRect bounds = BoundsOf(points);
    const bool small = Fits16(points);
    TRecord r(small ? type16 : type32);
    WriteBounds(r, bounds);
    r.U32(uint32_t(points.size()));
    for (const QPoint& p : points) {
        if (small)
            r.I16(int16_t(p.x())).I16(int16_t(p.y()));
        else
            r.I32(p.x()).I32(p.y());
    }
    Add(r);
}

void TEmfPaintEngine::drawPolygon(const QPointF* points, int count, PolygonDrawMode mode)
{
    if (count < 2 || FFinished)
        return;
    const std::vector<QPoint> mapped = MapAll(points, count);
    const int m = StrokeMargin();
    if (mode == PolylineMode) {
        if (FPen.style() == Qt::NoPen)
            return;
        SelectPen();
        WritePoints(EMR_POLYLINE16, EMR_POLYLINE, mapped);
    } else {
        SelectPen();
        SelectBrush();
        SetFillMode(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
        WritePoints(EMR_POLYGON16, EMR_POLYGON, mapped);
    }
    AddBounds(BoundsOf(mapped).adjusted(-m, -m, m, m));
}

void TEmfPaintEngine::drawPolygon(const QPoint* points, int count, PolygonDrawMode mode)
{
    std::vector<QPointF> f(points, points + std::max(count, 0));
    drawPolygon(f.data(), count, mode);
}

void TEmfPaintEngine::drawLines(const QLineF* lines, int count)
{
    if (FFinished || FPen.style() == Qt::NoPen)
        return;
    SelectPen();
    const int m = StrokeMargin();
    for (int i = 0; i < count; ++i) {
        const QPoint a = Map(lines[i].p1());
        const QPoint b = Map(lines[i].p2());
        TRecord move(EMR_MOVETOEX);
        move.I32(a.x()).I32(a.y());
        Add(move);
        TRecord line(EMR_LINETO);
        line.I32(b.x()).I32(b.y());
        Add(line);
        AddBounds(BoundsOf({a, b}).adjusted(-m, -m, m, m));
    }
}

void TEmfPaintEngine::drawLines(const QLine* lines, int count)
{
    std::vector<QLineF> f(lines, lines + std::max(count, 0));
    drawLines(f.data(), count);
}

void TEmfPaintEngine::drawPoints(const QPointF* points, int count)
{
    if (FFinished || FPen.style() == Qt::NoPen)
        return;
    SelectPen();
    // A line to the next pixel leaves that pixel out: one pixel each.
    for (int i = 0; i < count; ++i) {
        const QPoint a = Map(points[i]);
        TRecord move(EMR_MOVETOEX);
        move.I32(a.x()).I32(a.y());
        Add(move);
        TRecord line(EMR_LINETO);
        line.I32(a.x() == std::numeric_limits<int>::max() ? a.x() : a.x() + 1).I32(a.y());
        Add(line);
        AddBounds(BoundsOf({a}));
    }
}

void TEmfPaintEngine::drawPoints(const QPoint* points, int count)
{
    std::vector<QPointF> f(points, points + std::max(count, 0));
    drawPoints(f.data(), count);
}

void TEmfPaintEngine::drawRects(const QRect* rects, int count)
{
    if (FFinished)
        return;
    for (int i = 0; i < count; ++i) {
        const QRect& q = rects[i];
        if (!TranslationOnly()) {
            const QPointF corners[4] = {q.topLeft(), QPointF(q.left() + q.width(), q.top()),
                                        QPointF(q.left() + q.width(), q.top() + q.height()),
                                        QPointF(q.left(), q.top() + q.height())};
            drawPolygon(corners, 4, OddEvenMode);
            continue;
        }
        const QRect box = BoxOf(Map(q.topLeft()), q);
        SelectPen();
        SelectBrush();
        TRecord r(EMR_RECTANGLE);
        r.I32(box.left()).I32(box.top()).I32(box.right() + 1).I32(box.bottom() + 1);
        Add(r);
        AddBounds(box);
    }
}

void TEmfPaintEngine::drawEllipse(const QRect& q)
{
    if (FFinished)
        return;
    if (!TranslationOnly()) {
        QPainterPath path;
        path.addEllipse(QRectF(q));
        drawPath(path);
        return;
    }
    const QRect box = BoxOf(Map(q.topLeft()), q);
    SelectPen();
    SelectBrush();
    TRecord r(EMR_ELLIPSE);
    r.I32(box.left()).I32(box.top()).I32(box.right() + 1).I32(box.bottom() + 1);
    Add(r);
    const int m = StrokeMargin();
    AddBounds(box.adjusted(-m, -m, m, m));
}

void TEmfPaintEngine::WritePathBody(const QPainterPath& path)
{
    std::vector<QPoint> all;
    all.reserve(size_t(path.elementCount()));
    for (int i = 0; i < path.elementCount(); ++i)
        all.push_back(Map(QPointF(path.elementAt(i))));
    auto moveTo = [&](QPoint p) {
        TRecord r(EMR_MOVETOEX);
        r.I32(p.x()).I32(p.y());
        Add(r);
    };
    if (!Fits16(all)) {
        // Far points: the path as line segments, one 32-bit line record each.
        for (const QPolygonF& poly : path.toSubpathPolygons(FTransform)) {
            if (poly.isEmpty())
                continue;
            moveTo(QPoint(Round(poly.front().x()), Round(poly.front().y())));
            for (qsizetype k = 1; k < poly.size(); ++k) {
                TRecord r(EMR_LINETO);
                r.I32(Round(poly[k].x())).I32(Round(poly[k].y()));
                Add(r);
            }
            if (poly.size() > 2 && poly.front() == poly.back())
                Bare(EMR_CLOSEFIGURE);
        }
        return;
    }
    QPoint start;
    std::vector<QPoint> run;
    uint32_t runType = 0;
    auto flush = [&]() {
        if (run.empty())
            return;
        TRecord r(runType);
        WriteBounds(r, BoundsOf(run));
        r.U32(uint32_t(run.size()));
        for (const QPoint& p : run)
            r.I16(int16_t(p.x())).I16(int16_t(p.y()));
        Add(r);
        run.clear();
    };
    int figurePoints = 0;
    auto closeIfBack = [&]() {
        if (figurePoints > 1 && !run.empty() && run.back() == start) {
            flush();
            Bare(EMR_CLOSEFIGURE);
        }
        flush();
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            closeIfBack();
            start = all[size_t(i)];
            moveTo(start);
            figurePoints = 1;
        } else if (e.isLineTo()) {
            if (runType != EMR_POLYLINETO16)
                flush();
            runType = EMR_POLYLINETO16;
            run.push_back(all[size_t(i)]);
            ++figurePoints;
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            if (runType != EMR_POLYBEZIERTO16)
                flush();
            runType = EMR_POLYBEZIERTO16;
            run.push_back(all[size_t(i)]);
            run.push_back(all[size_t(i + 1)]);
            run.push_back(all[size_t(i + 2)]);
            figurePoints += 3;
            i += 2;
        }
    }
    closeIfBack();
}

void TEmfPaintEngine::drawPath(const QPainterPath& path)
{
    if (FFinished || path.isEmpty())
        return;
    const bool stroke = FPen.style() != Qt::NoPen;
    const bool fill = FBrush.style() != Qt::NoBrush;
    if (!stroke && !fill)
        return;
    SelectPen();
    if (fill)
        SelectBrush();
    SetFillMode(path.fillRule());
    Bare(EMR_BEGINPATH);
    WritePathBody(path);
    Bare(EMR_ENDPATH);
    const QRectF box = FTransform.mapRect(path.controlPointRect());
    const int m = StrokeMargin();
    const QRect bounds = RoundedBounds(box).adjusted(-m, -m, m, m);
    TRecord r(stroke && fill ? EMR_STROKEANDFILLPATH : stroke ? EMR_STROKEPATH : EMR_FILLPATH);
    WriteBounds(r, bounds);
    Add(r);
    AddBounds(bounds);
}

void TEmfPaintEngine::drawTextItem(const QPointF& p, const QTextItem& item)
{
    const QString text = item.text();
    if (FFinished || text.isEmpty())
        return;
    const QFont font = item.font();
    const double scale = std::hypot(FTransform.m11(), FTransform.m12());
    const int32_t escapement =
        Round(std::atan2(-FTransform.m12(), FTransform.m11()) * 1800 / M_PI);
    double pixelSize = font.pixelSize();
    if (pixelSize <= 0)
        pixelSize = font.pointSizeF() * 96 / 72;

    // The logical font (with its extension to the full size readers expect).
    TRecord lf(0);
    lf.I32(-std::max(1, Round(pixelSize * scale))).I32(0).I32(escapement).I32(escapement);
    lf.I32(std::clamp(int(font.weight()), 1, 1000));
    lf.U8(font.italic() ? 1 : 0).U8(font.underline() ? 1 : 0).U8(font.strikeOut() ? 1 : 0);
    lf.U8(1 /* default character set */).U8(0).U8(0).U8(0).U8(font.fixedPitch() ? 1 : 0);
    const QString face = font.family().left(31);
    for (int i = 0; i < 32; ++i)
        lf.U16(i < face.size() ? face.at(i).unicode() : 0);
    while (lf.Size() < 8 + 320)
        lf.U8(0);
    SelectFont(lf.Finish().mid(8));

    const uint32_t color = ColorRef(FPen.color());
    if (color != FTextColor) {
        FTextColor = color;
        Simple(EMR_SETTEXTCOLOR, color);
    }

    // The advance of every character, so that another font keeps the layout.
    const QFontMetricsF fm(font);
    std::vector<int32_t> dx;
    dx.reserve(size_t(text.size()));
    int32_t placed = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int32_t upTo = Round(fm.horizontalAdvance(text.left(i + 1)) * scale);
        dx.push_back(upTo - placed);
        placed = upTo;
    }
    const QPoint ref = Map(p);
    const QPolygonF corners = FTransform.map(
        QPolygonF(QRectF(p.x(), p.y() - fm.ascent(), fm.horizontalAdvance(text), fm.height())));
    const QRectF box = corners.boundingRect();
    const QRect bounds = RoundedBounds(box);

    const uint32_t chars = uint32_t(text.size());
    const uint32_t stringBytes = (chars * 2 + 3) & ~3u;
    TRecord r(EMR_EXTTEXTOUTW);
    WriteBounds(r, bounds);
    r.U32(1 /* compatible graphics mode */).F32(0).F32(0);
    r.I32(ref.x()).I32(ref.y()).U32(chars).U32(76).U32(0);
    r.I32(0).I32(0).I32(-1).I32(-1).U32(76 + stringBytes);
    for (QChar c : text)
        r.U16(c.unicode());
    r.Align();
    for (int32_t d : dx)
        r.I32(d);
    Add(r);
    AddBounds(bounds);
}

void TEmfPaintEngine::drawImage(const QRectF& rect, const QImage& image, const QRectF& sr,
                                Qt::ImageConversionFlags)
{
    if (FFinished || image.isNull())
        return;
    const QImage part = image.copy(sr.toAlignedRect());
    if (part.isNull() || part.width() <= 0 || part.height() <= 0)
        return;
    if (qsizetype(part.width()) * part.height() * 3 > MaxDibBytes)
        return;
    const QRectF box = FTransform.mapRect(rect);
    const QRect dest = RoundedBounds(box).adjusted(0, 0, -1, -1);
    if (dest.width() <= 0 || dest.height() <= 0)
        return;
    const TDib dib = MakeDib(part);
    TRecord r(EMR_STRETCHDIBITS);
    WriteBounds(r, dest);
    r.I32(dest.left()).I32(dest.top()).I32(0).I32(0).I32(part.width()).I32(part.height());
    r.U32(80).U32(uint32_t(dib.Info.size())).U32(80 + uint32_t(dib.Info.size()));
    r.U32(uint32_t(dib.Bits.size())).U32(0 /* RGB colours */).U32(SRCCOPY);
    r.I32(dest.width()).I32(dest.height());
    r.Bytes(dib.Info).Bytes(dib.Bits);
    Add(r);
    AddBounds(dest);
}

void TEmfPaintEngine::drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr)
{
    drawImage(r, pm.toImage(), sr, Qt::AutoColor);
}

QByteArray TEmfPaintEngine::Finish()
{
    if (!FFinished) {
        FFinished = true;
        Simple(EMR_RESTOREDC, uint32_t(-1));
        // The clip ends with the picture; the objects are deselected by the restore and deleted.
        FClipped = true;
        ResetClip();
        for (uint32_t* index : {&FPenIndex, &FBrushIndex, &FFontIndex}) {
            Delete(*index);
            *index = 0;
        }
        TRecord eof(EMR_EOF);
        eof.U32(0).U32(16).U32(20);
        Add(eof);
    }

    return FBody;
}

// ---- The device --------------------------------------------------------------------------------

TEmfRecorder::TEmfRecorder(int width, int height, int pixelsPerInch)
    : FWidth(std::max(width, 1)), FHeight(std::max(height, 1)),
      FPixelsPerInch(pixelsPerInch > 0 ? pixelsPerInch : 96),
      FEngine(std::make_unique<TEmfPaintEngine>(FWidth, FHeight, FPixelsPerInch))
{
}

TEmfRecorder::~TEmfRecorder() = default;

QPaintEngine* TEmfRecorder::paintEngine() const
{
    return FEngine.get();
}

int TEmfRecorder::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth: return FWidth;
    case PdmHeight: return FHeight;
    case PdmWidthMM: return std::max(1, Round(FWidth * 25.4 / FPixelsPerInch));
    case PdmHeightMM: return std::max(1, Round(FHeight * 25.4 / FPixelsPerInch));
    case PdmNumColors: return 1 << 24;
    case PdmDepth: return 24;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return FPixelsPerInch;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
    }
    return 0;
}

QByteArray TEmfRecorder::Finish()
{
    const QByteArray body = FEngine->Finish();
    // A short description (the program and the picture, each ended by a null): some readers
    // reject a long one in a small file.
    const QString description = QStringLiteral("VeVAV") + QChar(0) + QStringLiteral("Drawing") +
                                QChar(0) + QChar(0);
    const uint32_t descriptionBytes = (uint32_t(description.size()) * 2 + 3) & ~3u;
    const uint32_t headerSize = HeaderSize + descriptionBytes;
    const int ppi = FPixelsPerInch;
    TRecord h(EMR_HEADER);
    if (const QRect b = FEngine->Bounds(); b.isEmpty())
        h.I32(0).I32(0).I32(-1).I32(-1);
    else
        h.I32(b.left()).I32(b.top()).I32(b.right()).I32(b.bottom());
    // The frame in hundredths of a millimetre, inclusive.
    h.I32(0).I32(0).I32(Round(FWidth * 2540.0 / ppi) - 1).I32(Round(FHeight * 2540.0 / ppi) - 1);
    h.U32(EmfSignature).U32(EmfVersion);
    h.U32(headerSize + uint32_t(body.size())).U32(FEngine->Records() + 1);
    h.U16(uint16_t(std::min<uint32_t>(FEngine->MaxIndex() + 1, 0xFFFF))).U16(0);
    h.U32(uint32_t(description.size())).U32(HeaderSize).U32(0);
    // A reference device at the screen's resolution: 508 x 381 mm is 20 x 15 inches.
    h.I32(20 * ppi).I32(15 * ppi).I32(508).I32(381);
    h.U32(0).U32(0).U32(0);
    h.I32(508 * 1000).I32(381 * 1000);
    for (QChar c : description)
        h.U16(c.unicode());
    QByteArray file = h.Finish();
    file.append(body);
    return file;
}

} // namespace vevav
