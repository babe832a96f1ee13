#pragma once
// A small test-side maker of drawing streams, written from the format's tables and separate from
// the component's writer, so that tests can state what a file of any version holds and build
// damaged ones field by field.

#include <QByteArray>
#include <QString>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace vevav::test {

// Little-endian fields appended to a byte array.
struct TBytes {
    QByteArray b;

    TBytes& Raw(const QByteArray& v) { b += v; return *this; }
    TBytes& U8(uint8_t v) { b += char(v); return *this; }
    TBytes& U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b += char((v >> (8 * i)) & 0xFF);
        return *this;
    }
    TBytes& I32(int32_t v) { return U32(uint32_t(v)); }
    TBytes& I64(int64_t v)
    {
        for (int i = 0; i < 8; ++i)
            b += char((uint64_t(v) >> (8 * i)) & 0xFF);
        return *this;
    }
    TBytes& F32(float v)
    {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        return U32(u);
    }
    TBytes& F64(double v)
    {
        uint64_t u;
        std::memcpy(&u, &v, 8);
        return I64(int64_t(u));
    }
    // An 80-bit extended value from its significand and its sign-and-exponent word.
    TBytes& Ext(uint64_t significand, uint16_t signExponent)
    {
        I64(int64_t(significand));
        b += char(signExponent & 0xFF);
        b += char(signExponent >> 8);
        return *this;
    }
    // A double stored exactly as an extended value.
    TBytes& Ext(double v)
    {
        if (v == 0)
            return Ext(0, 0);
        int e = 0;
        const double m = std::frexp(std::fabs(v), &e);  // v = m * 2^e, 0.5 <= m < 1
        const uint64_t sig = uint64_t(std::ldexp(m, 64));
        return Ext(sig, uint16_t((v < 0 ? 0x8000 : 0) | (e - 1 + 16383)));
    }
    // Counted text: the length field, then the bytes (the reader takes length mod 256 of them).
    TBytes& Text(const QByteArray& bytes) { return I32(int32_t(bytes.size())).Raw(bytes); }
    TBytes& Text(int32_t length, const QByteArray& bytes) { return I32(length).Raw(bytes); }
    TBytes& Fixed(const QByteArray& text, int n)
    {
        b += text.left(n);
        for (qsizetype i = text.size(); i < n; ++i)
            b += ' ';
        return *this;
    }
};

// The version letters in order: "2" is "XP.2" ... "j" is "XP.j". Any other letter stands for the
// empty version of libraries with an unknown tag: only the fields every version has.
inline int VersionRank(char v)
{
    return int(QByteArray("23456789aehij").indexOf(v));
}
inline bool AtLeast(char v, char w) { return VersionRank(v) >= VersionRank(w); }

inline TBytes Header(char version)
{
    TBytes t;
    t.Fixed("Velmorastudioware", 64)
        .Fixed("Quorvelantimbrasterfolquinadrexilumbo", 64)
        .Fixed(QByteArray("XP.") + version, 16)
        .Fixed("20091209", 10)
        .Fixed("", 64);
    return t;
}

struct TLayerFields {
    QByteArray Name = "Layer0";
    int32_t Id = 0;
    int32_t Visible = 1;
};

struct TDrawingFields {
    uint32_t Background = 0xFFFFFF;
    int32_t Width = 500, Height = 400;
    uint8_t Unit = 1;
    QByteArray BkBitmap;  // a BMP file image, or empty
    int32_t BkMode = 2;
    double Ratio = 1.0;
    int32_t Tag = 0;
    std::vector<std::pair<QByteArray, QByteArray>> UserData;
    std::vector<TLayerFields> Layers = {TLayerFields{}};
    int32_t CurrentLayerId = 0;
};

// Everything up to and including the shape count.
inline TBytes DrawingStart(char version, const TDrawingFields& d, int32_t shapeCount)
{
    TBytes t = Header(version);
    t.U32(d.Background).I32(d.Width).I32(d.Height).U8(d.Unit);
    t.I64(d.BkBitmap.size()).Raw(d.BkBitmap);
    t.I32(d.BkMode).F64(d.Ratio);
    if (AtLeast(version, 'h')) {
        t.I32(d.Tag).I32(int32_t(d.UserData.size()));
        for (const auto& [k, v] : d.UserData)
            t.Text(k).Text(v);
    }
    t.I32(int32_t(d.Layers.size()));
    for (const TLayerFields& l : d.Layers)
        t.Text(l.Name).I32(l.Id).I32(l.Visible);
    t.I32(d.CurrentLayerId).I32(shapeCount);
    return t;
}

struct TPt {
    double X = 0, Y = 0;
};

// The common record's fields with plain values; a test changes what it needs.
struct TRecordFields {
    QByteArray Name = "S";
    int32_t ShapeId = 1, ShapeNo = 0, LayerId = 0, Parent = -1;
    std::vector<uint32_t> Children, Links;
    std::vector<TPt> Points = {{10, 20}, {50, 20}, {50, 60}, {10, 60}};
    std::vector<TPt> LinkPoints;
    TPt TextOut = {30, 40};
    int32_t Tag = 0;
    double Angle = 0;
    QByteArray BrushBitmap;
    uint32_t BrushColor = 0xFFFFFF;
    uint8_t BrushStyle = 0;
    QByteArray Caption;
    uint32_t ColorBegin = 0xFFFFFF, ColorEnd = 0;
    QByteArray FontName = "Tahoma";
    uint8_t Charset = 1;
    uint32_t FontColor = 0;
    int32_t FontHeight = -11, FontSize = 8;
    uint8_t Pitch = 0;
    int32_t Ppi = 96;
    uint8_t FontStyle = 0;
    uint8_t Gradient = 23;
    QByteArray Info;
    uint32_t PenColor = 0;
    uint8_t PenMode = 4, PenStyle = 0;
    int32_t PenWidth = 1;
    std::vector<std::pair<QByteArray, QByteArray>> UserData;
    uint8_t FlipH = 0, FlipV = 0, Visible = 1;
    std::vector<QByteArray> MultiInfo;
    uint8_t MultiInfoAlignment = 0;
    int32_t LogHeight = 10;
    uint8_t LogUse = 0;
    int32_t LogWidth = 10;
    uint8_t Locked = 0;
    uint8_t EndCap = 0, Join = 0, HotShow = 1, ResizeEnable = 1, RotateEnable = 1;
};

inline void PointArray(TBytes& t, char version, const std::vector<TPt>& pts)
{
    t.I32(int32_t(pts.size()));
    if (version == '2' || VersionRank(version) < 0)
        return;
    for (const TPt& p : pts) {
        if (!AtLeast(version, '6'))
            t.Ext(p.X).Ext(p.Y);
        else
            t.F32(float(p.X)).F32(float(p.Y));
    }
}

inline TBytes CommonRecord(char v, const TRecordFields& r)
{
    TBytes t;
    t.Text(r.Name).I32(r.ShapeId).I32(r.ShapeNo).I32(r.LayerId).I32(r.Parent);
    t.I32(int32_t(r.Children.size()));
    for (uint32_t c : r.Children)
        t.U32(c);
    t.I32(int32_t(r.Links.size()));
    for (uint32_t l : r.Links)
        t.U32(l);
    PointArray(t, v, r.Points);
    PointArray(t, v, r.LinkPoints);
    if (AtLeast(v, '6'))
        t.F32(float(r.TextOut.X)).F32(float(r.TextOut.Y));
    else if (VersionRank(v) >= 0)
        t.Ext(r.TextOut.X).Ext(r.TextOut.Y);
    if (AtLeast(v, '3'))
        t.I32(r.Tag);
    if (AtLeast(v, '6'))
        t.F32(float(r.Angle));
    else if (AtLeast(v, '3'))
        t.Ext(r.Angle);
    t.I64(r.BrushBitmap.size()).Raw(r.BrushBitmap);
    t.U32(r.BrushColor).U8(r.BrushStyle).Text(r.Caption).U32(r.ColorBegin).U32(r.ColorEnd);
    t.Text(r.FontName).U8(r.Charset).U32(r.FontColor).I32(r.FontHeight).I32(r.FontSize);
    t.U8(r.Pitch).I32(r.Ppi).U8(r.FontStyle);
    if (v != '7')
        t.I32(0).I32(0);
    t.U8(r.Gradient);
    if (VersionRank(v) >= 0 && !AtLeast(v, '6'))
        t.U8(0).U8(0);
    t.Text(r.Info).U32(r.PenColor).U8(r.PenMode).U8(r.PenStyle).I32(r.PenWidth);
    if (AtLeast(v, '8')) {
        t.I32(int32_t(r.UserData.size()));
        for (const auto& [k, val] : r.UserData)
            t.Text(k).Text(val);
    }
    if (AtLeast(v, '9'))
        t.U8(r.FlipH).U8(r.FlipV).U8(r.Visible);
    if (AtLeast(v, 'e')) {
        t.I32(int32_t(r.MultiInfo.size()));
        for (const QByteArray& line : r.MultiInfo)
            t.Text(line);
        t.U8(r.MultiInfoAlignment);
    }
    if (AtLeast(v, 'h'))
        t.I32(r.LogHeight).U8(r.LogUse).I32(r.LogWidth).U8(r.Locked);
    if (v == 'j')
        t.U8(r.EndCap).U8(r.Join).U8(r.HotShow).U8(r.ResizeEnable).U8(r.RotateEnable);
    return t;
}

// A shape entry: the class tag, then the record bytes.
inline QByteArray Entry(const QByteArray& className, const TBytes& record)
{
    TBytes t;
    t.Fixed(className, 16).Raw(record.b);
    return t.b;
}

// The line extension with its defaults (arrow angle 10, length 30, offset 0, no arrow).
inline TBytes& LineExtension(TBytes& t, uint8_t arrowStyle = 0)
{
    return t.I32(10).U8(30).U8(0).U8(arrowStyle);
}

// A connector's extension after the line extension.
inline TBytes& LinkExtension(TBytes& t, char v, int32_t startNo, int32_t startPt, int32_t endNo,
                             int32_t endPt, uint8_t drawStyle = 0)
{
    t.I32(startNo).I32(startPt).I32(endNo).I32(endPt);
    if (AtLeast(v, '5'))
        t.U8(drawStyle);
    return t;
}

// A whole drawing of the given entries.
inline QByteArray Drawing(char v, const TDrawingFields& d, const std::vector<QByteArray>& entries)
{
    TBytes t = DrawingStart(v, d, int32_t(entries.size()));
    for (const QByteArray& e : entries)
        t.Raw(e);
    return t.b;
}

// A rectangle entry of version v with identifier and number no (and the given changes).
inline QByteArray Rect(char v, int32_t no, TRecordFields r = {})
{
    r.ShapeNo = no;
    if (r.ShapeId == 1)
        r.ShapeId = no + 1;
    return Entry("TMyRectangle", CommonRecord(v, r));
}

} // namespace vevav::test
