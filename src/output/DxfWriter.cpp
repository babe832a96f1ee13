/*
 * Builds an ASCII DXF file as text in FBody, starting with the section head. Each entity writer
 * goes through Entity, Point, Real and Length, which convert pixels to millimetres and flip y. Any
 * value a reader cannot take raises FShapeBad. BeginShape records the body length and the next
 * handle, and EndShape either keeps the shape or cuts the body and the handle counter back to
 * them. With a sink, text leaves only after a kept shape; Finish adds the tail, returns or hands
 * on the rest, and resets the writer for another file.
 */
#include "output/DxfWriter.h"

#include <charconv>
#include <cmath>

#include "output/DxfNumbers.h"
#include "platform/Cp1252.h"

namespace vevav {

namespace {

// The z of every point, written as fixed text rather than through Real.
constexpr std::string_view Zero = "0.0";

} // namespace

namespace {

constexpr std::string_view Head = "0\r\nSECTION\r\n2\r\nENTITIES\r\n";
constexpr std::string_view Tail = "0\r\nENDSEC\r\n0\r\nEOF\r\n";

} // namespace

// The body goes to the sink only in EndShape after a kept shape, so the region a shape may have to
// take back always still lies in FBody.
constexpr size_t SinkChunk = 1 << 20;

TDxfWriter::TDxfWriter(double PageHeight, TSink Sink) : FPageHeight(PageHeight), FSink(std::move(Sink))
{
    FBody = Head;
    // Without a BeginShape, a bad shape is cut back to just after the head, never into it.
    FShapeStart = FBody.size();
}

void TDxfWriter::BeginShape()
{
    FShapeStart = FBody.size();
    FShapeHandle = FHandle;
    FShapeBad = false;
}

bool TDxfWriter::EndShape()
{
    if (!FShapeBad) {
        if (FSink && FBody.size() >= SinkChunk) {
            FSink(FBody.data(), FBody.size());
            FBody.clear();
        }
        return true;
    }
    // Restoring the handle keeps numbering contiguous: after a dropped shape the next kept entity
    // reuses its numbers.
    FBody.resize(FShapeStart);
    FHandle = FShapeHandle;
    FShapeBad = false;
    return false;
}

void TDxfWriter::Code(int32_t ACode)
{
    // Twelve bytes hold the longest int32, "-2147483648", which is 11 characters.
    char buf[12];
    const char* end = std::to_chars(buf, buf + sizeof buf, ACode).ptr;
    FBody.append(buf, size_t(end - buf));
    FBody += "\r\n";
}

void TDxfWriter::Group(int32_t ACode, std::string_view Value)
{
    Code(ACode);
    FBody += Value;
    FBody += "\r\n";
}

void TDxfWriter::Entity(std::string_view Name)
{
    Group(0, Name);
    Handle();
    Group(8, "0");
}

void TDxfWriter::Point(const TDxfPoint& P)
{
    X(10, P.X);
    Y(20, P.Y);
    Group(30, Zero);
}

void TDxfWriter::Handle()
{
    Code(5);
    char buf[12];
    // Post-increment: the first entity gets 20, the next 21, and so on, in decimal.
    const char* end = std::to_chars(buf, buf + sizeof buf, FHandle++).ptr;
    FBody.append(buf, size_t(end - buf));
    FBody += "\r\n";
}

void TDxfWriter::Real(int32_t ACode, double Value)
{
    // The value is still written so the body stays well formed; EndShape discards it.
    if (!std::isfinite(Value))
        FShapeBad = true;
    Code(ACode);
    char buf[48];
    FBody.append(buf, size_t(WriteDxfReal(buf, Value)));
    FBody += "\r\n";
}

void TDxfWriter::Length(int32_t ACode, double Value)
{
    const double mm = Value / PixelsPerMm;
    // Written as !(mm > 0) so that NaN, which fails every comparison, is also caught. For example,
    // a height of 37.795 px gives 10 mm.
    if (!(mm > 0))
        FShapeBad = true;
    Real(ACode, mm);
}

void TDxfWriter::Line(const TDxfPoint& A, const TDxfPoint& B)
{
    Entity("LINE");
    Point(A);
    X(11, B.X);
    Y(21, B.Y);
    Group(31, Zero);
}

void TDxfWriter::Text(const TDxfPoint& At, double Height, double Rotation, const QString& AText)
{
    Entity("TEXT");
    Point(At);
    Length(40, Height);
    Real(50, Rotation);
    const QByteArray text = EncodeText(AText);
    Group(1, std::string_view(text.constData(), size_t(text.size())));
}

void TDxfWriter::Polyline(const std::vector<TDxfPoint>& Points, bool Closed)
{
    if (Points.size() < 2)
        FShapeBad = true;
    Entity("POLYLINE");
    Group(66, "1");
    // The POLYLINE's own point is zero; its VERTEX entities carry the positions.
    Group(10, Zero);
    Group(20, Zero);
    Group(30, Zero);
    Group(70, Closed ? "1" : "0");
    for (const TDxfPoint& p : Points) {
        Entity("VERTEX");
        Point(p);
    }
    Entity("SEQEND");
}

void TDxfWriter::Arc(const TDxfPoint& Centre, double Radius, double StartAngle, double EndAngle)
{
    Entity("ARC");
    Point(Centre);
    Length(40, Radius);
    Real(50, StartAngle);
    Real(51, EndAngle);
}

void TDxfWriter::Circle(const TDxfPoint& Centre, double Radius)
{
    Entity("CIRCLE");
    Point(Centre);
    Length(40, Radius);
}

void TDxfWriter::EllipsePolyline(const std::vector<TDxfPoint>& Points)
{
    // Nothing is written here, unlike Polyline; the flag alone makes EndShape take back whatever
    // else the shape wrote.
    if (Points.size() < 2) {
        FShapeBad = true;
        return;
    }
    Entity("POLYLINE");
    Point(Points[0]);
    Group(66, "1");
    // Flag 8 marks a 3D polyline, and flag 32 on each vertex marks a 3D polyline vertex.
    Group(70, "8");
    for (const TDxfPoint& p : Points) {
        Group(0, "VERTEX");
        Group(8, "0");
        Handle();
        Point(p);
        Group(70, "32");
    }
    Entity("SEQEND");
}

std::string TDxfWriter::Finish()
{
    FBody += Tail;
    // The body is moved out, and then the head, shape start and handle counter are reset, so the
    // same writer can start another file.
    std::string out = std::move(FBody);
    if (FSink) {
        FSink(out.data(), out.size());
        out.clear();
    }
    FBody = Head;
    FShapeStart = FBody.size();
    FHandle = FirstHandle;
    return out;
}

QByteArray TDxfWriter::EncodeText(const QString& AText)
{
    QByteArray out;
    out.reserve(AText.size());
    for (const QChar ch : AText) {
        const char16_t c = ch.unicode();
        // C0 controls, DEL and the C1 range 0x80 to 0x9F all become spaces.
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) {
            out += ' ';
        } else if (c < 0x80) {
            out += char(c);
        } else {
            const QByteArray b = ToCp1252(QString(ch));
            // An answer of "?" means the character has no Windows-1252 byte; a real '?' is below
            // 0x80 and never reaches this branch. An unmapped unit 0x3a9 becomes "\U+03A9",
            // upper-cased and padded to four digits.
            if (b != "?")
                out += b;
            else
                out += "\\U+" + QByteArray::number(uint(c), 16).toUpper().rightJustified(4, '0');
        }
    }
    return out;
}

} // namespace vevav
