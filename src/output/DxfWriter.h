#pragma once
// The entities of an ASCII DXF file, built in memory or handed on in pieces: one ENTITIES section,
// CR LF line ends, layer "0", handles counted up from 20 for each file. Positions come in document
// pixels (y down) and are written in millimetres at 96 pixels per inch with y up against the page
// height.
//
// A shape's entities are written between BeginShape and EndShape. When any of them carries a
// value a reader cannot take (a coordinate that is not finite, a radius or text height that is not
// above zero, a polyline of fewer than two vertices) the whole shape is taken back, handles
// included: a bad shape writes nothing and leaves the rest of the file intact.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vevav {

// A point in document pixels, in double precision.
struct TDxfPoint {
    double X = 0;
    double Y = 0;
};

class TDxfWriter {
public:
    // Pixels per millimetre at 96 pixels per inch.
    static constexpr double PixelsPerMm = 3.779527559055118;
    // The first handle of every file.
    static constexpr uint32_t FirstHandle = 20;

    // Takes the file's text in pieces, in order.
    using TSink = std::function<void(const char* Data, size_t Count)>;

    // PageHeight: the height, in document pixels, that y is flipped against. With a sink, the
    // text goes to it whenever a megabyte has gathered after a whole shape (so the file never
    // sits in memory as a whole); without one, Finish returns it.
    explicit TDxfWriter(double PageHeight, TSink Sink = {});

    void BeginShape();
    // Keeps what the shape wrote, or takes it back when it broke a rule above; true when kept.
    bool EndShape();

    void Line(const TDxfPoint& A, const TDxfPoint& B);
    // One line of text (no line breaks) with its bottom-left corner at At; Height in document
    // pixels, Rotation in degrees counter-clockwise.
    void Text(const TDxfPoint& At, double Height, double Rotation, const QString& AText);
    // A 2D polyline with its vertices and its end of sequence; flag 70 is "1" when closed, "0"
    // when open.
    void Polyline(const std::vector<TDxfPoint>& Points, bool Closed);
    // Angles in degrees, counter-clockwise from StartAngle to EndAngle with y up.
    void Arc(const TDxfPoint& Centre, double Radius, double StartAngle, double EndAngle);
    void Circle(const TDxfPoint& Centre, double Radius);
    // The 3D polyline an ellipse is written as: the header at the first point, then every point
    // as a 3D vertex.
    void EllipsePolyline(const std::vector<TDxfPoint>& Points);

    double PageHeight() const { return FPageHeight; }

    // Ends the section: the whole file, or with a sink what it has not yet taken (which it then
    // takes too, leaving the result empty).
    std::string Finish();

    // The text of a TEXT entity: control characters become spaces, characters of Windows-1252
    // its bytes, every other character the escape \U+XXXX of its UTF-16 code unit(s).
    static QByteArray EncodeText(const QString& AText);

private:
    void Code(int32_t ACode);
    void Group(int32_t ACode, std::string_view Value);
    void Handle();
    // An entity's name, its handle and layer "0"; a point as groups 10, 20 and 30.
    void Entity(std::string_view Name);
    void Point(const TDxfPoint& P);
    void Real(int32_t ACode, double Value);
    void X(int32_t ACode, double x) { Real(ACode, x / PixelsPerMm); }
    void Y(int32_t ACode, double y) { Real(ACode, (FPageHeight - y) / PixelsPerMm); }
    void Length(int32_t ACode, double Value);

    double FPageHeight;
    TSink FSink;
    std::string FBody;
    uint32_t FHandle = FirstHandle;
    // Where the current shape began, and whether it broke a rule.
    size_t FShapeStart = 0;
    uint32_t FShapeHandle = FirstHandle;
    bool FShapeBad = false;
};

} // namespace vevav
