#pragma once
// A small test-side maker of shape library images, written from the format's tables and separate
// from the manager's writer: a tag, then entries of a name, Size, Width, Height, user data (in the
// layouts that carry it), the shape count and shape entries made with DrawingFileBuilder.h.

#include <QByteArray>
#include <utility>
#include <vector>

#include "DrawingFileBuilder.h"

namespace vevav::test {

// The record layout a library tag letter stands for: ".3" libraries hold ".4" records; letters
// outside the tables (the oldest libraries, unknown tags) stand for the empty layout ('-').
inline char RecordLetterOfLib(char lib)
{
    if (lib == '3')
        return '4';
    return QByteArray("26789aehij").contains(lib) ? lib : '-';
}

struct TLibEntryFields {
    QByteArray Name = "E";
    int32_t Width = 200, Height = 100;
    std::vector<std::pair<QByteArray, QByteArray>> UserData;
    std::vector<QByteArray> Shapes;  // class tag + record, as Entry() makes them
    int32_t ShapeCount = -1;         // -1: the number of Shapes
    QByteArray Extra;                // bytes after the shapes
    int32_t SizeDelta = 0;           // added to the true Size
};

// One entry of a library of record letter v.
inline QByteArray LibEntry(char v, const TLibEntryFields& e)
{
    TBytes body;
    body.I32(e.Width).I32(e.Height);
    if (AtLeast(v, '8')) {
        body.I32(int32_t(e.UserData.size()));
        for (const auto& [k, val] : e.UserData)
            body.Text(k).Text(val);
    }
    body.I32(e.ShapeCount >= 0 ? e.ShapeCount : int32_t(e.Shapes.size()));
    for (const QByteArray& s : e.Shapes)
        body.Raw(s);
    body.Raw(e.Extra);
    TBytes t;
    t.U8(uint8_t(e.Name.size())).Raw(e.Name).I32(int32_t(body.b.size()) + e.SizeDelta).Raw(body.b);
    return t.b;
}

inline QByteArray Library(const QByteArray& tag, const std::vector<QByteArray>& entries)
{
    QByteArray b = tag;
    for (const QByteArray& e : entries)
        b += e;
    return b;
}

// A shape record of letter v in the unit box: the corners of (x0, y0) - (x1, y1).
inline TRecordFields UnitBox(double x0, double y0, double x1, double y1)
{
    TRecordFields r;
    r.Name = "";
    r.Points = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    r.TextOut = {(x0 + x1) / 2, y1};
    return r;
}

} // namespace vevav::test
