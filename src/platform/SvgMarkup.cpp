/*
 * Turns drawing values into bytes of SVG markup: numbers, colours, text, outlines, point lists and
 * PNG images. The functions keep no state. PathData and PointList write their coordinates through
 * Num, so numbers always take one form.
 */
#include "platform/SvgMarkup.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <cmath>
#include <cstdlib>

#include "platform/Round.h"

namespace vevav::svg {

QByteArray Num(double v)
{
    if (!std::isfinite(v))
        return QByteArrayLiteral("0");
    // Rounding to thousandths first means all the digits come from one integer. A value that
    // rounds to 0, such as -0.0004, gives "0", not "-0".
    const int64_t thousandths = Round64(v * 1000);
    if (thousandths == 0)
        return QByteArrayLiteral("0");
    QByteArray out;
    if (thousandths < 0)
        out += '-';
    const uint64_t magnitude = uint64_t(std::llabs(thousandths));
    out += QByteArray::number(magnitude / 1000);
    uint64_t fraction = magnitude % 1000;
    if (fraction != 0) {
        // Trailing zeros are stripped while counting the decimals left, and rightJustified puts
        // back the leading ones. For 0.05 the fraction 50 becomes 5 with 2 digits, giving "0.05".
        // For -2.5 the fraction 500 becomes 5 with 1 digit, giving "-2.5".
        int digits = 3;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        out += '.';
        out += QByteArray::number(fraction).rightJustified(digits, '0');
    }
    return out;
}

QByteArray Hex(const QColor& c)
{
    const QColor rgb = c.toRgb();
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", rgb.red(), rgb.green(), rgb.blue());
    // snprintf writes seven characters and a NUL into the buffer; the NUL is not kept.
    return QByteArray(buffer, 7);
}

QByteArray Escape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        // A valid surrogate pair is copied whole here, because the check below drops any surrogate
        // on its own.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
            continue;
        }
        switch (u) {
        case '&': out += QLatin1String("&amp;"); continue;
        case '<': out += QLatin1String("&lt;"); continue;
        case '>': out += QLatin1String("&gt;"); continue;
        case '"': out += QLatin1String("&quot;"); continue;
        case '\'': out += QLatin1String("&apos;"); continue;
        case '\t': out += QLatin1String("&#9;"); continue;
        case '\n': out += QLatin1String("&#10;"); continue;
        case '\r': out += QLatin1String("&#13;"); continue;
        default: break;
        }
        // Only characters the switch did not handle reach this test, so tab, line feed and
        // carriage return have already been written.
        if (u < 0x20 || c.isSurrogate() || u == 0xFFFE || u == 0xFFFF)
            continue;
        out += c;
    }
    return out.toUtf8();
}

QByteArray PathData(const QPainterPath& path)
{
    QByteArray d;
    QPointF start;
    int figurePoints = 0;
    QPointF last;
    // A figure that ends where it began is closed, so its corner joins like the others.
    auto close = [&]() {
        // A figure needs at least three points. M0 0 L10 0 L10 10 L0 0 has four and ends at its
        // start, so it gets 'Z'. A move and one line back to the same point has only two, so it
        // does not.
        if (figurePoints > 2 && last == start)
            d += 'Z';
    };
    const int n = path.elementCount();
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            close();
            start = last = QPointF(e);
            figurePoints = 1;
            d += 'M' + Num(e.x) + ' ' + Num(e.y);
        } else if (e.isLineTo()) {
            last = QPointF(e);
            ++figurePoints;
            d += 'L' + Num(e.x) + ' ' + Num(e.y);
        } else if (e.isCurveTo() && i + 2 < n) {
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            d += 'C' + Num(e.x) + ' ' + Num(e.y) + ' ' + Num(c2.x) + ' ' + Num(c2.y) + ' ' +
                 Num(end.x) + ' ' + Num(end.y);
            last = QPointF(end);
            figurePoints += 3;
            i += 2;
        }
    }
    close();
    return d;
}

QByteArray RegionData(const QRegion& region)
{
    QByteArray d;
    for (const QRect& r : region) {
        // QRect(2, 3, 4, 5) gives "M2 3h4v5h-4Z"; each rectangle is its own closed subpath.
        d += 'M' + QByteArray::number(r.left()) + ' ' + QByteArray::number(r.top()) + 'h' +
             QByteArray::number(r.width()) + 'v' + QByteArray::number(r.height()) + 'h' +
             QByteArray::number(-r.width()) + 'Z';
    }
    return d;
}

QByteArray PointList(const QPointF* points, int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            out += ' ';
        out += Num(points[i].x()) + ',' + Num(points[i].y());
    }
    return out;
}

QByteArray PngDataUri(const QImage& image)
{
    QByteArray png;
    {
        // The writer and buffer end with this block, before png is read.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        writer.write(image);
    }
    return QByteArrayLiteral("data:image/png;base64,") + png.toBase64();
}

} // namespace vevav::svg
