// The metafile writer's drawing operations: shapes, lines, paths, text with its advances and
// pictures as records, with 16-bit points while every point fits and 32-bit ones beyond.

#include <QFontMetricsF>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/EmfWriter.h"
#include "platform/EmfRecords.h"
#include "platform/Round.h"

namespace vevav {

using namespace emf;

namespace {


// The range of a signed 16-bit coordinate, the only one the records with 16-bit points can hold.
constexpr int32_t Min16 = -32768;
constexpr int32_t Max16 = 32767;
// A picture larger than this (in bytes of pixel data) is left out rather than recorded: a record's
// size must fit its 32-bit field with room to spare.
constexpr qsizetype MaxDibBytes = qsizetype(1) << 28;

// True only when both coordinates of every point lie in that range; an empty list also gives true,
// so it selects the 16-bit record.
bool Fits16(const std::vector<QPoint>& points)
{
    return std::all_of(points.begin(), points.end(), [](const QPoint& p) {
        return p.x() >= Min16 && p.x() <= Max16 && p.y() >= Min16 && p.y() <= Max16;
    });
}

// Bounds are kept within this distance of the origin, so that margins and widths added to them
// stay inside int (nothing that far out is on the picture anyway).
constexpr int64_t BoundsLimit = int64_t(1) << 30;

// Narrows a 64-bit value to int after clamping it to plus or minus 2^30, e.g. 3,000,000,000
// becomes 1,073,741,824.
int ClampBound(int64_t v)
{
    return int(std::clamp(v, -BoundsLimit, BoundsLimit));
}

// The corners are the extreme points themselves, e.g. (2,5) and (7,1) give left 2, top 1, right 7,
// bottom 5; an empty list gives a null rectangle.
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
    // Each edge is rounded and then clamped as a 64-bit value, so an edge far outside the int
    // range ends at the limit instead of wrapping.
    return QRect(QPoint(ClampBound(Round64(box.left())), ClampBound(Round64(box.top()))),
                 QPoint(ClampBound(Round64(box.right())), ClampBound(Round64(box.bottom()))));
}

// The box of a painter's rectangle at `topLeft`: it covers its width plus the outline's pixel,
// and the file's box leaves out its right and bottom edge.
QRect BoxOf(QPoint topLeft, const QRect& r)
{
    // The top-left is clamped first and the size is added in 64 bits, so the sum cannot overflow
    // before the clamp; e.g. (10,20) with a 30 by 40 rectangle gives corners (10,20) and (40,60).
    const int l = ClampBound(topLeft.x()), t = ClampBound(topLeft.y());
    return QRect(QPoint(l, t), QPoint(ClampBound(int64_t(l) + r.width()),
                                      ClampBound(int64_t(t) + r.height())));
}

} // namespace

// ---- Drawing -----------------------------------------------------------------------------------

void TEmfWriter::WritePoints(uint32_t type16, uint32_t type32,
                                  const std::vector<QPoint>& points)
{
    // The whole record takes one point size: a single point out of the 16-bit range makes every
    // point 32-bit. The record holds the bounds, the count and then the points.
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

// The pen is selected for both modes and the brush only for a filled polygon; the fill rule
// follows the draw mode.
void TEmfWriter::Polygon(const QPointF* points, int count, QPaintEngine::PolygonDrawMode mode)
{
    const std::vector<QPoint> mapped = MapAll(points, count);
    const int m = StrokeMargin();
    if (mode == QPaintEngine::PolylineMode) {
        SelectPen();
        WritePoints(EMR_POLYLINE16, EMR_POLYLINE, mapped);
    } else {
        SelectPen();
        SelectBrush();
        SetFillMode(mode == QPaintEngine::WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
        WritePoints(EMR_POLYGON16, EMR_POLYGON, mapped);
    }
    // The stroke margin widens the bounds so that a thick outline stays inside them.
    AddBounds(BoundsOf(mapped).adjusted(-m, -m, m, m));
}

// Each line becomes its own move and line-to pair with 32-bit coordinates, and its bounds are
// added separately.
void TEmfWriter::Lines(const QLineF* lines, int count)
{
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

void TEmfWriter::Points(const QPointF* points, int count)
{
    SelectPen();
    // A line to the next pixel leaves that pixel out: one pixel each.
    for (int i = 0; i < count; ++i) {
        const QPoint a = Map(points[i]);
        TRecord move(EMR_MOVETOEX);
        move.I32(a.x()).I32(a.y());
        Add(move);
        TRecord line(EMR_LINETO);
        // At the largest int the line cannot step one pixel right, so it ends on the same point.
        line.I32(a.x() == std::numeric_limits<int>::max() ? a.x() : a.x() + 1).I32(a.y());
        Add(line);
        AddBounds(BoundsOf({a}));
    }
}

void TEmfWriter::Rect(const QRect& q)
{
    const QRect box = BoxOf(Map(q.topLeft()), q);
    SelectPen();
    SelectBrush();
    TRecord r(EMR_RECTANGLE);
    // The record takes edges one past the box, e.g. the box (10,20)-(40,60) is written as 10, 20,
    // 41, 61.
    r.I32(box.left()).I32(box.top()).I32(box.right() + 1).I32(box.bottom() + 1);
    Add(r);
    AddBounds(box);
}

void TEmfWriter::Ellipse(const QRect& q)
{
    const QRect box = BoxOf(Map(q.topLeft()), q);
    SelectPen();
    SelectBrush();
    TRecord r(EMR_ELLIPSE);
    r.I32(box.left()).I32(box.top()).I32(box.right() + 1).I32(box.bottom() + 1);
    Add(r);
    const int m = StrokeMargin();
    AddBounds(box.adjusted(-m, -m, m, m));
}

// Every element is mapped first, so that one check decides whether the whole path can use 16-bit
// records.
void TEmfWriter::WritePathBody(const QPainterPath& path)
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
    // Otherwise, consecutive line-tos gather into one polyline run and consecutive curves into one
    // Bézier run of three points each, and a change of kind flushes the run. E.g. move, line,
    // line, curve, line gives a move, a polyline of 2 points, a Bézier of 3 and a polyline of 1.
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
    // These are the points since the last move. The close record follows a flush, so it comes
    // after the run's points, and only the pending run's last point is compared with the start.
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
            // Skips the two control elements already taken into the run.
            i += 2;
        }
    }
    // Closes or flushes the last figure, which no later move does.
    closeIfBack();
}

void TEmfWriter::Path(const QPainterPath& path)
{
    // With neither a pen nor a brush the record is still written, as a fill.
    const bool stroke = FPen.style() != Qt::NoPen;
    const bool fill = FBrush.style() != Qt::NoBrush;
    SelectPen();
    if (fill)
        SelectBrush();
    SetFillMode(path.fillRule());
    Bare(EMR_BEGINPATH);
    WritePathBody(path);
    Bare(EMR_ENDPATH);
    // The control-point rectangle contains every curve, so the mapped box covers the whole path
    // before the margin is added.
    const QRectF box = FTransform.mapRect(path.controlPointRect());
    const int m = StrokeMargin();
    const QRect bounds = RoundedBounds(box).adjusted(-m, -m, m, m);
    TRecord r(stroke && fill ? EMR_STROKEANDFILLPATH : stroke ? EMR_STROKEPATH : EMR_FILLPATH);
    WriteBounds(r, bounds);
    Add(r);
    AddBounds(bounds);
}

void TEmfWriter::Text(const QPointF& p, const QString& text, const QFont& font)
{
    // The scale is the length of the transformed x unit vector. The escapement is in tenths of a
    // degree with y pointing down, e.g. m11 0 and m12 1 give -900.
    const double scale = std::hypot(FTransform.m11(), FTransform.m12());
    const int32_t escapement =
        Round(std::atan2(-FTransform.m12(), FTransform.m11()) * 1800 / M_PI);
    double pixelSize = font.pixelSize();
    if (pixelSize <= 0)
        pixelSize = font.pointSizeF() * 96 / 72;

    // The logical font (with its extension to the full size readers expect).
    TRecord lf(0);
    // The negative height asks for the character height, not the cell height. Width 0 is followed
    // by the escapement twice, as escapement and orientation, and the weight is clamped to 1-1000.
    lf.I32(-std::max(1, Round(pixelSize * scale))).I32(0).I32(escapement).I32(escapement);
    lf.I32(std::clamp(int(font.weight()), 1, 1000));
    lf.U8(font.italic() ? 1 : 0).U8(font.underline() ? 1 : 0).U8(font.strikeOut() ? 1 : 0);
    lf.U8(1 /* default character set */).U8(0).U8(0).U8(0).U8(font.fixedPitch() ? 1 : 0);
    // The face is cut to 31 units, so the 32-unit field always ends in a zero.
    const QString face = font.family().left(31);
    for (int i = 0; i < 32; ++i)
        lf.U16(i < face.size() ? face.at(i).unicode() : 0);
    // The buffer is padded to 320 bytes past its first 8, and those 8 bytes are cut off before the
    // font is selected.
    while (lf.Size() < 8 + 320)
        lf.U8(0);
    SelectFont(lf.Finish().mid(8));

    const uint32_t color = ColorRef(FPen.color());
    // The colour record is written only when the colour differs from the last one written.
    if (color != FTextColor) {
        FTextColor = color;
        Simple(EMR_SETTEXTCOLOR, color);
    }

    // The advance of every character, so that another font keeps the layout.
    const QFontMetricsF fm(font);
    std::vector<int32_t> dx;
    dx.reserve(size_t(text.size()));
    // Each advance is the difference of rounded running widths, so rounding never accumulates;
    // advances of 5.4 give 5, 6, 5.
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
    // The string is padded to a multiple of 4 bytes, e.g. 3 characters are 6 bytes, padded to 8.
    // It starts at offset 76, and the advances follow at 76 plus that length, matching the Align
    // before them.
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

void TEmfWriter::Image(const QRectF& rect, const QImage& image, const QRectF& sr)
{
    const QImage part = image.copy(sr.toAlignedRect());
    if (part.isNull() || part.width() <= 0 || part.height() <= 0)
        return;
    // The check assumes 3 bytes per pixel.
    if (qsizetype(part.width()) * part.height() * 3 > MaxDibBytes)
        return;
    const QRectF box = FTransform.mapRect(rect);
    // Shrinking the right and bottom edges makes the width the rounded span, e.g. a box from 10.0
    // to 50.0 gives width 40.
    const QRect dest = RoundedBounds(box).adjusted(0, 0, -1, -1);
    if (dest.width() <= 0 || dest.height() <= 0)
        return;
    const TDib dib = MakeDib(part);
    TRecord r(EMR_STRETCHDIBITS);
    WriteBounds(r, dest);
    r.I32(dest.left()).I32(dest.top()).I32(0).I32(0).I32(part.width()).I32(part.height());
    // The bitmap header starts at offset 80 and the pixel data follows it directly.
    r.U32(80).U32(uint32_t(dib.Info.size())).U32(80 + uint32_t(dib.Info.size()));
    r.U32(uint32_t(dib.Bits.size())).U32(0 /* RGB colours */).U32(SRCCOPY);
    r.I32(dest.width()).I32(dest.height());
    r.Bytes(dib.Info).Bytes(dib.Bits);
    Add(r);
    AddBounds(dest);
}

} // namespace vevav
