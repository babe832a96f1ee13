#pragma once
// The pieces of SVG markup the SVG writer builds on: numbers, colours, escaped text and path data,
// each written the same way every time, so the same drawing gives the same bytes.

#include <QByteArray>
#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QRegion>
#include <QString>

namespace vevav::svg {

// A number with at most three decimals, without trailing zeros, '.' whatever the locale; a value
// that is not finite is written as 0.
QByteArray Num(double v);
// "#rrggbb".
QByteArray Hex(const QColor& c);
// The text made safe for XML content and attribute values in double quotes: markup characters as
// entities, tab, line feed and carriage return as character references (so that they survive
// attribute normalisation), and characters XML 1.0 forbids (other controls, lone surrogates,
// U+FFFE and U+FFFF) left out. UTF-8.
QByteArray Escape(const QString& text);
// Path data of a path whose coordinates are already the page's.
QByteArray PathData(const QPainterPath& path);
// Path data of a region's rectangles.
QByteArray RegionData(const QRegion& region);
// "x,y x,y ..." of a polygon's or polyline's points.
QByteArray PointList(const QPointF* points, int count);
// A PNG of the image as a data URI.
QByteArray PngDataUri(const QImage& image);

} // namespace vevav::svg
