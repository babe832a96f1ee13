// Painting of the line family: segments, arrow heads, the filled polygon and its covered area, and
// the measuring line's ticks and label.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <utility>
#include <vector>

#include "geometry/Geometry.h"
#include "geometry/Units.h"
#include "platform/Round.h"
#include "shapes/AngleMath.h"
#include "shapes/LineFamily.h"
#include "shapes/ShapeGlyphs.h"

namespace vevav {

namespace {

constexpr double Pi = std::numbers::pi;

// Half the length of a measuring line's end ticks, in screen pixels at every zoom.
constexpr float TickHalf = 10;
// Gap between a measuring line and the bottom of its label, in screen pixels.
constexpr float LabelGap = 3;

const char* const AreaWords[] = {"pixel(s)2", "mm2", "cm2", "dm2", "m2", "inch2"};

void Segment(TCanvas& MyCanvas, const TMyPoint& a, const TMyPoint& b)
{
    const TPoint p = MyPtToPt(a);
    const TPoint q = MyPtToPt(b);
    MyCanvas.MoveTo(p.X, p.Y);
    MyCanvas.LineTo(q.X, q.Y);
}

} // namespace

// ---- Arrow heads ----------------------------------------------------------------------------------

std::array<TMyPoint, 2> GetTriangle(const TMyPoint& b, const TMyPoint& a, float HalfAngle,
                                    int32_t Side)
{
    // The angle between the line and the vertical; a line without a slope (equal y, which also
    // covers b on a) is taken as horizontal.
    double theta = Pi / 2;
    if (b.Y != a.Y) {
        const double t = (double(b.X) - a.X) / (double(b.Y) - a.Y);
        if (std::isfinite(t))
            theta = std::fabs(std::atan(t));
    }
    const double r = HalfAngle;
    const double i = theta - r;
    const double l = Side;
    const double sx = b.X > a.X ? -1 : 1;
    const double sy = b.Y > a.Y ? -1 : 1;
    return {TMyPoint{float(b.X + sx * std::sin(i) * l), float(b.Y + sy * std::cos(i) * l)},
            TMyPoint{float(b.X + sx * std::sin(i + 2 * r) * l),
                     float(b.Y + sy * std::cos(i + 2 * r) * l)}};
}

void SetDrawTriangleMode(const TMyShape& AShape, TCanvas& MyCanvas)
{
    MyCanvas.Font().Assign(AShape.Font());
    MyCanvas.Pen().SetColor(AShape.Pen().Color());
    MyCanvas.Pen().SetStyle(AShape.Pen().Style());
    MyCanvas.Pen().SetWidth(AShape.Pen().Width());
    MyCanvas.Pen().SetMode(TPenMode::pmCopy);
    MyCanvas.Brush().SetStyle(TBrushStyle::bsSolid);
    MyCanvas.Brush().SetColor(AShape.Pen().Color());
}

void TMyLine::DrawTriangle(TCanvas& MyCanvas, const TMyPoint& Tip, const TMyPoint& Base) const
{
    // The offset stays in screen pixels at every zoom; the sides grow with the zoom.
    const TMyPoint tip = SplitLine(Tip, Base, FArrowOffset).m;
    const float half = float(FArrowAngle * Pi / 180);
    const int32_t side = Round(FArrowLength * Zoom());
    const std::array<TMyPoint, 2> corners = GetTriangle(tip, Base, half, side);
    MyCanvas.Pen().SetStyle(TPenStyle::psSolid);
    MyCanvas.Polygon({MyPtToPt(tip), MyPtToPt(corners[0]), MyPtToPt(corners[1])});
}

// ---- Lines ----------------------------------------------------------------------------------------

void TMyLine::DrawOutline(TCanvas& MyCanvas)
{
    SetDrawShapeMode(*this, MyCanvas);
    SetPS(MyCanvas, FPen.Style(), FPen.Color(), FPen.Width());
    DrawSegments(MyCanvas, 0, 0);
}

void TMyLine::DrawHeads(TCanvas& MyCanvas, bool SecondLastTipForRight)
{
    const int32_t n = GetPointsCount();
    if (n < 2 || FArrowStyle == TArrowStyle::ANone)
        return;
    // Heads are filled with the canvas pen and brush, not the outline's geometric pen.
    MyCanvas.DeselectGeometricPen();
    SetDrawTriangleMode(*this, MyCanvas);
    if (FArrowStyle == TArrowStyle::ALeft || FArrowStyle == TArrowStyle::ADouble)
        DrawTriangle(MyCanvas, GetPointInZoom(n - 1), GetPointInZoom(n - 2));
    if (FArrowStyle == TArrowStyle::ARight || FArrowStyle == TArrowStyle::ADouble) {
        if (SecondLastTipForRight)
            DrawTriangle(MyCanvas, GetPointInZoom(n - 2), GetPointInZoom(n - 1));
        else
            DrawTriangle(MyCanvas, GetPointInZoom(0), GetPointInZoom(1));
    }
}

void TMyLine::TakeAngleFromFirstSegment()
{
    if (GetPointsCount() < 2)
        return;
    float a = float(GetSlopeAngle(ThePoints[1], ThePoints[0]));
    RecaclinRad(a);
    FAngle = a;
}

void TMyLine::Draw(TCanvas& MyCanvas)
{
    DrawOutline(MyCanvas);
    TakeAngleFromFirstSegment();
    DrawHeads(MyCanvas, false);
    MyCanvas.DeselectGeometricPen();
    SetDrawShapeMode(*this, MyCanvas);
    DrawInfo(MyCanvas);
}

// ---- Polygon --------------------------------------------------------------------------------------

void TMyPolygon::Draw(TCanvas& MyCanvas)
{
    if (GetPointsCount() == 0)
        return;
    SetDrawShapeMode(*this, MyCanvas);
    TArrPoint pts;
    pts.reserve(ThePoints.size());
    for (int32_t i = 0; i < GetPointsCount(); ++i)
        pts.push_back(ScreenPoint(i));
    PowerDrawShape(MyCanvas, pts, int32_t(pts.size()), true);
    DrawInfo(MyCanvas);
}

int64_t TMyPolygon::CoveredPixels() const
{
    const int32_t w = Round(GetWidth());
    const int32_t h = Round(GetHeight());
    if (w <= 0 || h <= 0 || GetPointsCount() < 2)
        return 0;
    // A copy of the points moved to the origin and rounded: the shape itself is never shifted
    // and back.
    const TMyPoint lt = GetLeftTop();
    TArrPoint pts;
    pts.reserve(ThePoints.size() + 1);
    for (const TMyPoint& p : ThePoints)
        pts.push_back({Round(float(double(p.X) - lt.X)), Round(float(double(p.Y) - lt.Y))});
    if (pts.front().X != pts.back().X || pts.front().Y != pts.back().Y)
        pts.push_back(pts.front());

    // Row by row on a raster of w x h pixels: the interior under the even-odd rule sampled at pixel
    // centres, joined with the pixels of a one-pixel outline. The vertices are whole numbers, so a
    // row's centre line never passes through one. Nothing as large as the raster is allocated.
    struct TEdge {
        TPoint a, b;
        int32_t y0, y1; // rows the edge touches
        double dxdy;    // x per row, 0 for a horizontal edge
    };
    std::vector<TEdge> edges;
    edges.reserve(pts.size());
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const TPoint a = pts[i], b = pts[i + 1];
        const double dx = double(b.X) - a.X;
        const double dy = double(b.Y) - a.Y;
        edges.push_back({a, b, std::min(a.Y, b.Y), std::max(a.Y, b.Y), dy == 0 ? 0 : dx / dy});
    }
    // Edges by their first row; the active ones are those touching the current row.
    std::sort(edges.begin(), edges.end(),
              [](const TEdge& l, const TEdge& r) { return l.y0 < r.y0; });
    std::vector<const TEdge*> active;
    size_t nextEdge = 0;

    std::vector<double> crossings;
    std::vector<std::pair<int32_t, int32_t>> spans;
    int64_t count = 0;
    for (int32_t y = 0; y < h; ++y) {
        const double cy = y + 0.5;
        crossings.clear();
        spans.clear();
        while (nextEdge < edges.size() && edges[nextEdge].y0 <= y)
            active.push_back(&edges[nextEdge++]);
        std::erase_if(active, [y](const TEdge* e) { return e->y1 < y; });
        for (const TEdge* pe : active) {
            const TEdge& e = *pe;
            const bool horizontal = e.a.Y == e.b.Y;
            // Interior: where the edge crosses the row's centre line.
            if (!horizontal && e.y0 < cy && cy < e.y1)
                crossings.push_back(e.a.X + (cy - e.a.Y) * e.dxdy);
            // Outline: the pixels of this row the edge passes through.
            if (horizontal) {
                spans.push_back({std::min(e.a.X, e.b.X), std::max(e.a.X, e.b.X)});
            } else if (std::abs(e.b.Y - e.a.Y) >= std::abs(e.b.X - e.a.X)) {
                const int32_t x = Round(e.a.X + (y - e.a.Y) * e.dxdy);
                spans.push_back({x, x});
            } else {
                // A shallow edge covers the columns whose rounded height is this row.
                const double xa = e.a.X + (y - 0.5 - e.a.Y) * e.dxdy;
                const double xb = e.a.X + (y + 0.5 - e.a.Y) * e.dxdy;
                const int32_t lo = std::max(int32_t(std::ceil(std::min(xa, xb))),
                                            std::min(e.a.X, e.b.X));
                const int32_t hi = std::min(int32_t(std::floor(std::max(xa, xb))),
                                            std::max(e.a.X, e.b.X));
                if (lo <= hi)
                    spans.push_back({lo, hi});
            }
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // Pixels whose centre x + 0.5 lies in [c0, c1).
            const int32_t lo = int32_t(std::ceil(crossings[i] - 0.5));
            const int32_t hi = int32_t(std::ceil(crossings[i + 1] - 0.5)) - 1;
            if (lo <= hi)
                spans.push_back({lo, hi});
        }
        std::sort(spans.begin(), spans.end());
        int32_t covered = -1; // last column counted in this row
        for (auto [lo, hi] : spans) {
            lo = std::max({lo, covered + 1, 0});
            hi = std::min(hi, w - 1);
            if (lo <= hi) {
                count += hi - lo + 1;
                covered = hi;
            }
        }
    }
    return count;
}

QString TMyPolygon::GetInfo()
{
    const double ratio = FOwner ? FOwner->Ratio() : 1.0;
    const TUnits unit = FOwner ? FOwner->TheUNIT() : TUnits::mm;
    const double value = DocumentAreaInUnit(double(CoveredPixels()), ratio, ScreenPpi(), unit);
    const QString text = QStringLiteral("Area=") + QString::asprintf("%9.2f", value) +
                         QString::fromLatin1(AreaWords[size_t(unit)]);
    SetInfo(text);
    return text;
}

// ---- Measuring line -------------------------------------------------------------------------------

void TMyRuleLine::Draw(TCanvas& MyCanvas)
{
    DrawOutline(MyCanvas);
    // On a measuring line the single head of the right style points at the second-last point,
    // which is point 0 of the usual two-point line. Without heads the ticks keep the outline pen.
    DrawHeads(MyCanvas, true);
    const int32_t n = GetPointsCount();
    if (n < 2) {
        MyCanvas.DeselectGeometricPen();
        return;
    }
    TakeAngleFromFirstSegment();
    double a = FAngle;
    // The label reads left to right: a line pointing left is labelled as if it pointed right.
    if (a > Pi / 2 && a < 3 * Pi / 2)
        a += Pi;
    const TMyPoint centre = GetCenterPointInZoom();
    const TMyPoint p0 = RotateAPoint(GetPointInZoom(0), centre, float(-a));
    const TMyPoint p1 = RotateAPoint(GetPointInZoom(1), centre, float(-a));
    auto back = [&](float x, float y) { return RotateAPoint({x, y}, centre, float(a)); };

    if (FTickStyle == TTickStyle::tsLine) {
        Segment(MyCanvas, back(p0.X, p0.Y - TickHalf), back(p0.X, p0.Y + TickHalf));
        Segment(MyCanvas, back(p1.X, p1.Y - TickHalf), back(p1.X, p1.Y + TickHalf));
    }

    QString label;
    if (FShowUserInfo) {
        label = FUserInfo;
    } else {
        label = StoredLengthText();
        SetInfo(label);
    }
    const double zoom = Zoom();
    const TPoint size = GetTextWidthHeight(MyCanvas, label, FFont, 0, zoom);
    const double length = std::hypot(double(p1.X) - p0.X, double(p1.Y) - p0.Y);
    const float left = float((length - size.X) / 2 + std::min(p0.X, p1.X));
    const float top = float(p0.Y - size.Y - LabelGap);
    const TPoint at = MyPtToPt(back(left, top));
    MyLogTextOut(MyCanvas, at.X, at.Y, label, FFont, a, zoom);
    MyCanvas.DeselectGeometricPen();
}

} // namespace vevav
