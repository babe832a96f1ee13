// The SVG writer: every operation becomes one element in page pixels (points mapped through the
// painter's transform), clips become clip paths around the elements they hold, brushes that are
// not one colour become patterns defined where first used.

#include "platform/SvgWriter.h"

#include <QFontInfo>
#include <QGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/SvgMarkup.h"

namespace vevav {

using namespace svg;

namespace {

// A picture with more pixel bytes than this is left out rather than encoded.
constexpr qint64 MaxPictureBytes = qint64(1) << 28;

// The solid colour that stands for a gradient brush: its first colour.
QColor BrushColor(const QBrush& brush)
{
    // The front stop of a gradient stands for the whole gradient. A gradient with no stops, and
    // every other brush, uses the brush's colour.
    if (const QGradient* g = brush.gradient(); g && !g->stops().isEmpty())
        return g->stops().front().second;
    return brush.color();
}

bool IsHatch(Qt::BrushStyle style)
{
    // Relies on Qt::BrushStyle listing the seven Dense patterns and the line hatches, Hor to
    // DiagCross, in one unbroken run.
    return style >= Qt::Dense1Pattern && style <= Qt::DiagCrossPattern;
}

QByteArray Matrix(const QTransform& t)
{
    // SVG's matrix(a b c d e f) maps x to a x + c y + e, the same layout as QTransform's m11, m12,
    // m21, m22, dx, dy.
    return "matrix(" + Num(t.m11()) + ' ' + Num(t.m12()) + ' ' + Num(t.m21()) + ' ' +
           Num(t.m22()) + ' ' + Num(t.dx()) + ' ' + Num(t.dy()) + ')';
}

QByteArray Opacity(const char* name, const QColor& c)
{
    // An opaque colour adds nothing; alpha 128 gives alphaF 0.50196..., written as 0.502.
    if (c.alpha() == 255)
        return {};
    return QByteArray(" ") + name + "=\"" + Num(c.alphaF()) + '"';
}

// A CSS font family name in single quotes.
QString FamilyName(const QString& name)
{
    QString quoted = name;
    // Backslashes are doubled before quotes are escaped, so the backslash added before a quote is
    // not doubled again: O'Neil becomes 'O\'Neil'.
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    quoted.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace

TSvgWriter::TSvgWriter(int width, int height, QSizeF pageMm)
{
    // The viewBox is in pixels and width and height are in millimetres, so a viewer scales the
    // pixel drawing to the page size.
    FOut += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
    FOut += "<svg xmlns=\"http://www.w3.org/2000/svg\" "
            "xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\" width=\"" +
            Num(pageMm.width()) + "mm\" height=\"" + Num(pageMm.height()) +
            "mm\" viewBox=\"0 0 " + QByteArray::number(width) + ' ' +
            QByteArray::number(height) + "\">\n";
}

QByteArray TSvgWriter::NextId(char kind)
{
    // One counter serves every kind of id, so ids never repeat across clips and patterns: for
    // example c1, p2, c3.
    return kind + QByteArray::number(++FNextId);
}

// ---- Clip --------------------------------------------------------------------------------------

void TSvgWriter::CloseClip()
{
    if (FClipOpen)
        FOut += "</g>\n";
    FClipOpen = false;
}

void TSvgWriter::SetClip(const TPaintClip& clip)
{
    using TKind = TPaintClip::TKind;
    // An unchanged clip keeps its group open, so consecutive elements under one clip share a
    // single clip path. Path clips must match in both path and PathTransform.
    if (clip.Kind == FClip.Kind &&
        (clip.Kind == TKind::None || (clip.Kind == TKind::Region && clip.Region == FClip.Region) ||
         (clip.Kind == TKind::Path && clip.Path == FClip.Path &&
          clip.PathTransform == FClip.PathTransform)))
        return;
    CloseClip();
    FClip = clip;
    if (clip.Kind == TKind::None)
        return;
    QByteArray d;
    const char* rule = "nonzero";
    if (clip.Kind == TKind::Region) {
        d = RegionData(clip.Region);
    } else {
        // The clip path is mapped by its own PathTransform, not by the painter's current
        // transform. A region is written unmapped and always clips with nonzero.
        d = PathData(clip.PathTransform.map(clip.Path));
        if (clip.Path.fillRule() == Qt::OddEvenFill)
            rule = "evenodd";
    }
    const QByteArray id = NextId('c');
    FOut += "<defs><clipPath id=\"" + id +
            "\" clipPathUnits=\"userSpaceOnUse\"><path clip-rule=\"" + rule + "\" d=\"" + d +
            "\"/></clipPath></defs>\n";
    FOut += "<g clip-path=\"url(#" + id + ")\">\n";
    FClipOpen = true;
}

// ---- Fill and stroke ---------------------------------------------------------------------------

QByteArray TSvgWriter::PatternFor(const QBrush& brush)
{
    const Qt::BrushStyle style = brush.style();
    if (IsHatch(style)) {
        // Keyed by style and colour, so each hatch in each colour is defined once and then reused
        // by id.
        const auto key = std::make_pair(int(style), brush.color().rgba());
        if (const auto it = FHatches.find(key); it != FHatches.end())
            return it->second;
        // The brush's own 8 x 8 pixel pattern, as the raster engine lays it from the page's
        // corner, one rectangle per run of set pixels.
        QImage cell(8, 8, QImage::Format_ARGB32);
        cell.fill(Qt::transparent);
        {
            QPainter p(&cell);
            p.fillRect(cell.rect(), QBrush(Qt::black, style));
        }
        QByteArray d;
        // Each run of painted pixels in a row becomes a one-pixel-high rectangle. Pixels 2 and 3
        // painted in row 0 give "M2 0h2v1h-2Z".
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8;) {
                if (qAlpha(cell.pixel(x, y)) == 0) {
                    ++x;
                    continue;
                }
                int end = x;
                while (end < 8 && qAlpha(cell.pixel(end, y)) != 0)
                    ++end;
                d += 'M' + QByteArray::number(x) + ' ' + QByteArray::number(y) + 'h' +
                     QByteArray::number(end - x) + "v1h" + QByteArray::number(x - end) + 'Z';
                x = end;
            }
        }
        const QByteArray id = NextId('p');
        // The tile starts at the page origin in page pixels with no patternTransform, so the hatch
        // keeps its pixel size whatever FTransform is. Its colour and opacity come from the brush.
        FOut += "<defs><pattern id=\"" + id +
                "\" patternUnits=\"userSpaceOnUse\" width=\"8\" height=\"8\"><path fill=\"" +
                Hex(brush.color()) + '"' + Opacity("fill-opacity", brush.color()) + " d=\"" + d +
                "\"/></pattern></defs>\n";
        FHatches.emplace(key, id);
        return id;
    }
    QImage texture = brush.textureImage();
    if (texture.isNull())
        texture = brush.texture().toImage();
    // At four bytes a pixel, the 2^28-byte limit lets an 8192 x 8192 picture through but not 8193
    // x 8192. An empty id makes the shape unfilled.
    if (texture.isNull() ||
        qint64(texture.width()) * texture.height() * 4 > MaxPictureBytes)
        return {};
    // The picture follows the painter's transform, as it does on a bitmap.
    const QTransform place = brush.transform() * FTransform;
    const QByteArray transform =
        place.isIdentity() ? QByteArray() : " patternTransform=\"" + Matrix(place) + '"';
    // The key joins the image's cache key with the placement text, so one picture at two
    // placements gets two patterns.
    const QByteArray key = QByteArray::number(texture.cacheKey()) + transform;
    if (const auto it = FTextures.find(key); it != FTextures.end())
        return it->second;
    const QByteArray id = NextId('p');
    const QByteArray w = QByteArray::number(texture.width());
    const QByteArray h = QByteArray::number(texture.height());
    FOut += "<defs><pattern id=\"" + id + "\" patternUnits=\"userSpaceOnUse\" width=\"" + w +
            "\" height=\"" + h + '"' + transform + "><image width=\"" + w + "\" height=\"" + h +
            "\" preserveAspectRatio=\"none\" xlink:href=\"" + PngDataUri(texture) +
            "\"/></pattern></defs>\n";
    FTextures.emplace(key, id);
    return id;
}

QByteArray TSvgWriter::FillAttributes(Qt::FillRule rule)
{
    const Qt::BrushStyle style = FBrush.style();
    // No brush, a pattern that could not be made, and a fully transparent colour all give
    // fill="none" with no fill-rule.
    if (style == Qt::NoBrush)
        return " fill=\"none\"";
    QByteArray out;
    if (IsHatch(style) || style == Qt::TexturePattern) {
        const QByteArray id = PatternFor(FBrush);
        if (id.isEmpty())
            return " fill=\"none\"";
        out = " fill=\"url(#" + id + ")\"";
    } else {
        const QColor c = BrushColor(FBrush);
        if (c.alpha() == 0)
            return " fill=\"none\"";
        out = " fill=\"" + Hex(c) + '"' + Opacity("fill-opacity", c);
    }
    out += rule == Qt::OddEvenFill ? " fill-rule=\"evenodd\"" : " fill-rule=\"nonzero\"";
    return out;
}

QByteArray TSvgWriter::StrokeAttributes() const
{
    const QColor c = FPen.color();
    // No pen, or a transparent pen colour, gives no stroke attributes, and SVG's default then
    // leaves the shape unstroked.
    if (FPen.style() == Qt::NoPen || c.alpha() == 0)
        return {};
    // Points are already on the page: a pen that scales with the drawing scales here.
    const bool cosmetic = FPen.isCosmetic();
    // The square root of the determinant is the average scale. Scaling by 2 both ways gives
    // determinant 4 and scale 2, so a 1.5 pixel pen is written 3 wide. A cosmetic pen is always 1.
    const double scale = std::sqrt(std::abs(FTransform.determinant()));
    const double width = cosmetic ? 1.0 : FPen.widthF() * scale;
    QByteArray out = " stroke=\"" + Hex(c) + '"' + Opacity("stroke-opacity", c) +
                     " stroke-width=\"" + Num(width) + '"';
    switch (FPen.joinStyle()) {
    case Qt::RoundJoin: out += " stroke-linejoin=\"round\""; break;
    case Qt::BevelJoin: out += " stroke-linejoin=\"bevel\""; break;
    default:
        // MiterJoin and any other join are written as miter; the limit is kept at 1 or more, as
        // SVG requires.
        out += " stroke-linejoin=\"miter\" stroke-miterlimit=\"" +
               Num(std::max(1.0, FPen.miterLimit())) + '"';
        break;
    }
    switch (FPen.capStyle()) {
    case Qt::FlatCap: out += " stroke-linecap=\"butt\""; break;
    case Qt::RoundCap: out += " stroke-linecap=\"round\""; break;
    default: out += " stroke-linecap=\"square\""; break;
    }
    if (FPen.style() != Qt::SolidLine) {
        // Dashes are given in pen widths.
        const double unit = cosmetic ? 1.0 : std::max(1.0, FPen.widthF()) * scale;
        QByteArray dashes;
        for (const qreal d : FPen.dashPattern())
            dashes += (dashes.isEmpty() ? "" : ",") + Num(d * unit);
        if (!dashes.isEmpty()) {
            out += " stroke-dasharray=\"" + dashes + '"';
            if (FPen.dashOffset() != 0)
                out += " stroke-dashoffset=\"" + Num(FPen.dashOffset() * unit) + '"';
        }
    }
    return out;
}

// ---- Drawing -----------------------------------------------------------------------------------

bool TSvgWriter::Invisible() const
{
    return FPen.style() == Qt::NoPen && FBrush.style() == Qt::NoBrush;
}

void TSvgWriter::Polygon(const QPointF* points, int count, QPaintEngine::PolygonDrawMode mode)
{
    if (Invisible())
        return;
    std::vector<QPointF> mapped(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        mapped[size_t(i)] = FTransform.map(points[i]);
    const QByteArray list = PointList(mapped.data(), count);
    if (mode == QPaintEngine::PolylineMode) {
        FOut += "<polyline fill=\"none\"" + StrokeAttributes() + " points=\"" + list + "\"/>\n";
        return;
    }
    const Qt::FillRule rule =
        mode == QPaintEngine::OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill;
    FOut += "<polygon" + FillAttributes(rule) + StrokeAttributes() + " points=\"" + list +
            "\"/>\n";
}

void TSvgWriter::Lines(const QLineF* lines, int count)
{
    QByteArray d;
    for (int i = 0; i < count; ++i) {
        const QPointF a = FTransform.map(lines[i].p1());
        const QPointF b = FTransform.map(lines[i].p2());
        // Each line is its own M-L subpath within one path element: two lines give "M0 0L5 0M0 2L5
        // 2".
        d += 'M' + Num(a.x()) + ' ' + Num(a.y()) + 'L' + Num(b.x()) + ' ' + Num(b.y());
    }
    if (!d.isEmpty())
        FOut += "<path fill=\"none\"" + StrokeAttributes() + " d=\"" + d + "\"/>\n";
}

void TSvgWriter::Points(const QPointF* points, int count)
{
    // A one-pixel pen covers the pixel right of and below the point; a wider one a square about it.
    const double width = FPen.isCosmetic() ? 1.0 : std::max(1.0, FPen.widthF());
    // A width of 1 starts at the point, so (5, 5) gives "M5 5h1v1h-1Z". A width of 3 centres on
    // the point, giving "M3.5 3.5h3v3h-3Z". The width is not scaled by the transform.
    const double before = width > 1 ? width / 2 : 0;
    QByteArray d;
    for (int i = 0; i < count; ++i) {
        const QPointF p = FTransform.map(points[i]);
        d += 'M' + Num(p.x() - before) + ' ' + Num(p.y() - before) + 'h' + Num(width) + 'v' +
             Num(width) + 'h' + Num(-width) + 'Z';
    }
    if (!d.isEmpty())
        FOut += "<path fill=\"" + Hex(FPen.color()) + '"' +
                Opacity("fill-opacity", FPen.color()) + " d=\"" + d + "\"/>\n";
}

void TSvgWriter::Rect(const QRect& q)
{
    if (Invisible())
        return;
    // Only the corner goes through the transform; width and height are written as the rectangle
    // gives them.
    const QPointF at = FTransform.map(QPointF(q.topLeft()));
    FOut += "<rect x=\"" + Num(at.x()) + "\" y=\"" + Num(at.y()) + "\" width=\"" +
            QByteArray::number(q.width()) + "\" height=\"" + QByteArray::number(q.height()) +
            '"' + FillAttributes(Qt::WindingFill) + StrokeAttributes() + "/>\n";
}

void TSvgWriter::Ellipse(const QRect& q)
{
    if (Invisible())
        return;
    const QPointF at = FTransform.map(QPointF(q.topLeft()));
    // The centre is the mapped corner plus half the size. QRect(0, 0, 10, 6) under a translation
    // by (5, 5) gives cx 10, cy 8, rx 5, ry 3.
    FOut += "<ellipse cx=\"" + Num(at.x() + q.width() / 2.0) + "\" cy=\"" +
            Num(at.y() + q.height() / 2.0) + "\" rx=\"" + Num(q.width() / 2.0) + "\" ry=\"" +
            Num(q.height() / 2.0) + '"' + FillAttributes(Qt::WindingFill) + StrokeAttributes() +
            "/>\n";
}

void TSvgWriter::Path(const QPainterPath& path)
{
    // The path is mapped before conversion, so its data is in page pixels; an empty path writes
    // nothing.
    const QByteArray d = PathData(FTransform.map(path));
    if (d.isEmpty())
        return;
    FOut += "<path" + FillAttributes(path.fillRule()) + StrokeAttributes() + " d=\"" + d +
            "\"/>\n";
}

void TSvgWriter::Text(const QPointF& p, const QString& text, const QFont& font)
{
    const QByteArray content = Escape(text);
    // Text that escapes to nothing, such as text of only control characters, writes no element.
    if (content.isEmpty())
        return;
    double size = font.pixelSize();
    // A font sized in points is converted at 96 pixels per inch: 12 pt gives 16 px.
    if (size <= 0)
        size = font.pointSizeF() * 96 / 72;
    double spacing =
        font.letterSpacingType() == QFont::AbsoluteSpacing ? font.letterSpacing() : 0;
    // A turned (and evenly scaled) text keeps its place and turns about it; any other transform
    // is written as it is.
    const QTransform& t = FTransform;
    QPointF at = p;
    QByteArray transform;
    // Equal diagonal entries and opposite off-diagonal entries, with no shear or projection, mean
    // a rotation, an even scale and a move.
    const bool turnedOnly = std::abs(t.m11() - t.m22()) < 1e-9 &&
                            std::abs(t.m12() + t.m21()) < 1e-9 && t.type() <= QTransform::TxRotate;
    if (turnedOnly) {
        // For a 90 degree turn at scale 2, m11 is 0 and m12 is 2, so size and spacing double and
        // the angle is 90. With no turn the angle is "0" and no transform is written.
        const double scale = std::hypot(t.m11(), t.m12());
        at = t.map(p);
        size *= scale;
        spacing *= scale;
        const QByteArray angle = Num(std::atan2(t.m12(), t.m11()) * 180 / std::numbers::pi);
        if (angle != "0")
            transform = " transform=\"rotate(" + angle + ' ' + Num(at.x()) + ' ' + Num(at.y()) +
                        ")\"";
    } else {
        // Otherwise x and y stay in the painter's coordinates and the whole matrix is written.
        transform = " transform=\"" + Matrix(t) + '"';
    }
    // The face asked for, then the one the text was laid out with when that is another.
    QString family = FamilyName(font.family());
    const QString used = QFontInfo(font).family();
    // The face actually used is added only when it differs from the asked face by more than case,
    // so a viewer lacking the first face can use the second.
    if (!used.isEmpty() && used.compare(font.family(), Qt::CaseInsensitive) != 0)
        family += QLatin1String(", ") + FamilyName(used);
    QByteArray decoration;
    if (font.underline())
        decoration += "underline";
    if (font.overline())
        decoration += decoration.isEmpty() ? "overline" : " overline";
    if (font.strikeOut())
        decoration += decoration.isEmpty() ? "line-through" : " line-through";
    FOut += "<text x=\"" + Num(at.x()) + "\" y=\"" + Num(at.y()) + "\" font-family=\"" +
            Escape(family) + "\" font-size=\"" + Num(size) + "px\" font-weight=\"" +
            QByteArray::number(int(font.weight())) + "\" font-style=\"" +
            (font.style() == QFont::StyleNormal ? "normal" : "italic") + '"';
    if (!decoration.isEmpty())
        FOut += " text-decoration=\"" + decoration + '"';
    if (spacing != 0)
        FOut += " letter-spacing=\"" + Num(spacing) + "px\"";
    FOut += " fill=\"" + Hex(FPen.color()) + '"' + Opacity("fill-opacity", FPen.color()) +
            " xml:space=\"preserve\"" + transform + '>' + content + "</text>\n";
}

void TSvgWriter::Image(const QRectF& rect, const QImage& image, const QRectF& sr)
{
    // The source rectangle is widened to whole pixels before copying, and only that part is
    // encoded.
    const QImage part = image.copy(sr.toAlignedRect());
    if (part.isNull() || qint64(part.width()) * part.height() * 4 > MaxPictureBytes)
        return;
    QRectF box = rect;
    QByteArray transform;
    // When TranslationOnly() is true, the box is mapped into page pixels. Otherwise it stays in
    // the painter's coordinates and the whole matrix goes into a transform attribute.
    if (TranslationOnly())
        box = FTransform.mapRect(rect);
    else
        transform = " transform=\"" + Matrix(FTransform) + '"';
    // Written as a negation so that a NaN size also skips the image.
    if (!(box.width() > 0 && box.height() > 0))
        return;
    FOut += "<image x=\"" + Num(box.x()) + "\" y=\"" + Num(box.y()) + "\" width=\"" +
            Num(box.width()) + "\" height=\"" + Num(box.height()) +
            "\" preserveAspectRatio=\"none\"" + transform + " xlink:href=\"" + PngDataUri(part) +
            "\"/>\n";
}

void TSvgWriter::Finish()
{
    CloseClip();
    FOut += "</svg>\n";
}

// ---- The device --------------------------------------------------------------------------------

TSvgRecorder::TSvgRecorder(int width, int height, QSizeF pageMm)
    : TRecordingDevice(width, height, 96,
                       std::make_unique<TSvgWriter>(std::max(width, 1), std::max(height, 1),
                                                    pageMm))
{
}

QByteArray TSvgRecorder::Finish()
{
    TRecordingDevice::Finish();
    // The base Finish runs first. The cast holds because this class's constructor hands its base a
    // TSvgWriter.
    return static_cast<const TSvgWriter&>(Writer()).Document();
}

} // namespace vevav
