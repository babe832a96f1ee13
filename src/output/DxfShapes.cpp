#include "output/DxfShapes.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Round.h"
#include "shapes/ArcGeometry.h"
#include "shapes/ElliArc.h"
#include "shapes/TextShape.h"

namespace vevav {

namespace {

constexpr double Pi = std::numbers::pi;

TDxfPoint P(const TMyPoint& p)
{
    return {double(p.X), double(p.Y)};
}

bool AllFinite(const TMyShape& S)
{
    for (const TMyPoint& p : S.ThePoints)
        if (!std::isfinite(p.X) || !std::isfinite(p.Y))
            return false;
    return std::isfinite(S.Angle());
}

// ---- Texts -----------------------------------------------------------------------------------

// The text's lines as TEXT entities take them: a line break inside a value would shift every
// later group of the file, so the info text and every line are split at CR LF, CR and LF.
QStringList TextLines(const TMyText& T)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    if (!T.Info().isEmpty())
        return T.Info().split(breaks);
    QStringList out;
    for (const QString& line : T.Lines().List())
        out += line.split(breaks);
    return out;
}

void WriteTextEntities(TDxfWriter& W, TMyText& T, const TDxfShapeContext& C)
{
    if (T.GetPointsCount() < 4 || !C.Canvas)
        return;
    const QStringList lines = TextLines(T);
    if (lines.isEmpty() || (lines.size() == 1 && lines[0].isEmpty()))
        return;
    // The line height is measured at zoom 1 with the font unturned: it is the step along the
    // text's own up direction.
    const double step = T.GetTextWidthHeight(*C.Canvas, lines[0], T.Font(), 0, 1).Y;
    double height = std::abs(double(T.Font().Height()));
    if (height == 0)
        height = step;
    // Shapes turn clockwise on the screen, DXF angles counter-clockwise with y up.
    const double a = T.Angle();
    const double rotation = -a * 180 / Pi;
    // The last line sits on the bottom-left corner and earlier lines above it, so they read from
    // top to bottom, along the turned up direction (sin a, -cos a) on the screen.
    const TDxfPoint p3 = P(T.GetPoint(3));
    const qsizetype n = lines.size();
    for (qsizetype k = 0; k < n; ++k) {
        if (lines[k].isEmpty())
            continue;
        const double up = double(n - 1 - k) * step;
        W.Text({p3.X + up * std::sin(a), p3.Y - up * std::cos(a)}, height, rotation, lines[k]);
    }
}

void WriteTextOutlines(TDxfWriter& W, TMyText& T, const TDxfShapeContext& C)
{
    if (!C.Canvas)
        return;
    TArrPoint q;
    std::vector<uint8_t> t;
    T.GetPathPoints(*C.Canvas, q, t);
    const double k = C.OutlineScale;
    std::vector<TDxfPoint> figure;
    auto flush = [&] {
        // A figure of a single point has no outline to write.
        if (figure.size() >= 2)
            W.Polyline(figure, true);
        figure.clear();
    };
    for (size_t i = 0; i < q.size() && i < t.size(); ++i) {
        const TDxfPoint p{q[i].X / k, q[i].Y / k};
        if (t[i] == PT_MOVETO) {
            flush();
            figure.push_back(p);
        } else if ((t[i] & ~PT_CLOSEFIGURE) == PT_LINETO) {
            figure.push_back(p);
        }
    }
    flush();
}

// ---- Arcs ------------------------------------------------------------------------------------

// Degrees counter-clockwise from +x with y up, from the centre to the point (both y up); 90 and
// 270 straight up and down.
double DirectionDeg(double x, double y, double ox, double oy)
{
    const double dx = x - ox;
    const double dy = y - oy;
    if (dx == 0)
        return dy >= 0 ? 90 : 270;
    double angle = std::atan(dy / dx) * 180 / Pi;
    if (dx < 0)
        angle += 180;
    return angle;
}

void WriteCircleArc(TDxfWriter& W, const TMyElliArc& S, double H)
{
    const int32_t count = S.GetPointsCount();
    if (count == 0)
        return;
    // As drawn: with fewer than three points the last one is repeated.
    const TDxfPoint p0 = P(S.GetPoint(0));
    const TDxfPoint p1 = P(S.GetPoint(std::min(1, count - 1)));
    const TDxfPoint p2 = P(S.GetPoint(std::min(2, count - 1)));
    const double x1 = p0.X, y1 = p0.Y, x2 = p1.X, y2 = p1.Y, x3 = p2.X, y3 = p2.Y;
    // As drawn: a nearly straight arc is the segment from point 0 to point 2.
    if (ArcIsStraight(x1, y1, x2, y2, x3, y3)) {
        W.Line(p0, p2);
        return;
    }
    const TCircleCentre c = CircleThrough(x1, y1, x2, y2, x3, y3);
    if (!c.Found)
        return; // draws nothing
    // In the y-up frame: the radius, and the directions of point 2 (A1) and point 0 (A2).
    const double oy = H - c.Y;
    const double R = std::hypot(x1 - c.X, (H - y1) - oy);
    double start = DirectionDeg(x3, H - y3, c.X, oy);
    double end = DirectionDeg(x1, H - y1, c.X, oy);
    // A DXF arc runs counter-clockwise from its start to its end: when point 1 is not on that
    // way round, the arc is the other one.
    const double through = DirectionDeg(x2, H - y2, c.X, oy);
    auto sweep = [](double from, double to) {
        double d = std::fmod(to - from, 360.0);
        return d < 0 ? d + 360 : d;
    };
    if (sweep(start, through) > sweep(start, end))
        std::swap(start, end);
    W.Arc({c.X, c.Y}, R, start, end);
}

// ---- Ellipses --------------------------------------------------------------------------------

void WriteEllipse(TDxfWriter& W, const TMyShape& S)
{
    if (S.GetPointsCount() < 4)
        return;
    const TDxfPoint p0 = P(S.GetPoint(0)), p1 = P(S.GetPoint(1)), p3 = P(S.GetPoint(3));
    const TDxfPoint c = P(S.GetCenterPoint());
    // The box's own half axes: along the top edge and down the left edge.
    const TDxfPoint u{(p1.X - p0.X) / 2, (p1.Y - p0.Y) / 2};
    const TDxfPoint v{(p3.X - p0.X) / 2, (p3.Y - p0.Y) / 2};
    const double ulen = std::hypot(u.X, u.Y), vlen = std::hypot(v.X, v.Y);
    // Axis-aligned (unturned or turned by a multiple of 90 degrees): the top edge is horizontal
    // or vertical. a is then the horizontal semi-axis, b the vertical one.
    const bool horizontal = std::fabs(u.Y) <= 1e-5 * std::fabs(u.X);
    const bool vertical = std::fabs(u.X) <= 1e-5 * std::fabs(u.Y);
    const bool aligned = horizontal || vertical || (ulen == 0 && vlen == 0);
    double a, b;
    if (aligned) {
        if (horizontal) {
            a = std::fabs(p1.X - p0.X) / 2;
            b = std::fabs(p3.Y - p0.Y) / 2;
        } else {
            a = std::fabs(p3.X - p0.X) / 2;
            b = std::fabs(p1.Y - p0.Y) / 2;
        }
    } else {
        a = ulen;
        b = vlen;
    }
    // Below half a pixel in both: nothing to see. Nearly round: a circle.
    if (a < 0.5 && b < 0.5)
        return;
    if (std::fabs(a - b) < 0.5) {
        W.Circle(c, a);
        return;
    }
    // Flat in one axis: the line of the other (a division by the flat axis would follow).
    if (aligned) {
        if (a < 0.5) {
            W.Line({c.X, c.Y - b}, {c.X, c.Y + b});
            return;
        }
        if (b < 0.5) {
            W.Line({c.X - a, c.Y}, {c.X + a, c.Y});
            return;
        }
    } else if (a < 0.5) {
        W.Line({c.X - v.X, c.Y - v.Y}, {c.X + v.X, c.Y + v.Y});
        return;
    } else if (b < 0.5) {
        W.Line({c.X - u.X, c.Y - u.Y}, {c.X + u.X, c.Y + u.Y});
        return;
    }
    std::vector<TDxfPoint> pts;
    pts.reserve(181);
    if (aligned) {
        // From the left end along the lower half (y down) to the right end, and back along the
        // upper half: 181 vertices at equal steps of x.
        const double s = 2 * a / 90;
        auto yAt = [&](double x) {
            const double d = (x - c.X) / a;
            return std::sqrt(std::fabs((1 - d * d) * b * b));
        };
        pts.push_back({c.X - a, c.Y});
        for (int32_t k = 1; k <= 90; ++k) {
            const double x = c.X - a + k * s;
            pts.push_back({x, c.Y + yAt(x)});
        }
        for (int32_t k = 89; k >= 0; --k) {
            const double x = c.X - a + k * s;
            pts.push_back({x, c.Y - yAt(x)});
        }
    } else {
        // Turned: 181 vertices at equal angle steps of 2 degrees, on the same way round from
        // the left end of the box's own axis.
        for (int32_t k = 0; k <= 180; ++k) {
            const double phi = Pi - k * Pi / 90;
            const double cs = std::cos(phi), sn = std::sin(phi);
            pts.push_back({c.X + u.X * cs + v.X * sn, c.Y + u.Y * cs + v.Y * sn});
        }
    }
    W.EllipsePolyline(pts);
}

// ---- Link-point markers ----------------------------------------------------------------------

void WriteLinkMarker(TDxfWriter& W, const TMyShape& S)
{
    if (S.GetPointsCount() < 2)
        return;
    const TDxfPoint c = P(S.GetCenterPoint());
    const double r = std::fabs(double(S.GetPoint(1).X) - S.GetPoint(0).X) / 2;
    if (!(r > 0))
        return;
    W.Circle(c, r);
    W.Circle(c, r / 2);
}

} // namespace

// ---- Curves ----------------------------------------------------------------------------------

std::vector<TDxfPoint> BezierVertices(const TArrMyPoint& Points)
{
    std::vector<TDxfPoint> out;
    if (Points.size() < 4)
        return out;
    const size_t segments = (Points.size() - 1) / 3;
    // Steps per segment: a chord of a cubic strays at most max|B''| h^2 / 8 from the curve, and
    // |B''| is at most 6 times the larger second difference of the control points.
    std::vector<double> want(segments);
    double total = 0;
    for (size_t s = 0; s < segments; ++s) {
        const TDxfPoint a = P(Points[3 * s]), b = P(Points[3 * s + 1]), c = P(Points[3 * s + 2]),
                        d = P(Points[3 * s + 3]);
        const double d1 = std::hypot(a.X - 2 * b.X + c.X, a.Y - 2 * b.Y + c.Y);
        const double d2 = std::hypot(b.X - 2 * c.X + d.X, b.Y - 2 * c.Y + d.Y);
        const double steps = std::ceil(std::sqrt(0.75 * std::max(d1, d2) / DxfBezierTolerance));
        want[s] = std::isfinite(steps) ? std::clamp(steps, 1.0, double(DxfMaxCurveVertices)) : 1.0;
        total += want[s];
    }
    const double budget = DxfMaxCurveVertices - 1;
    const double shrink = total > budget ? budget / total : 1.0;
    out.reserve(std::min<size_t>(size_t(total) + 1, size_t(DxfMaxCurveVertices) + segments));
    out.push_back(P(Points[0]));
    for (size_t s = 0; s < segments; ++s) {
        const int32_t n = std::max(1, int32_t(std::floor(want[s] * shrink)));
        const TDxfPoint a = P(Points[3 * s]), b = P(Points[3 * s + 1]), c = P(Points[3 * s + 2]),
                        d = P(Points[3 * s + 3]);
        for (int32_t k = 1; k < n; ++k) {
            const double t = double(k) / n, m = 1 - t;
            const double w0 = m * m * m, w1 = 3 * m * m * t, w2 = 3 * m * t * t, w3 = t * t * t;
            out.push_back({w0 * a.X + w1 * b.X + w2 * c.X + w3 * d.X,
                           w0 * a.Y + w1 * b.Y + w2 * c.Y + w3 * d.Y});
        }
        out.push_back(d);
    }
    return out;
}

std::vector<TDxfPoint> QuarterEllipseVertices(const TMyPoint& A, const TMyPoint& B, const TMyPoint& C)
{
    const TDxfPoint a = P(A), b = P(B), c = P(C);
    // The drawing takes no step when its L (with the coefficients to three decimals) is shorter
    // than a twentieth of a pixel, and draws the segment; so does the export.
    const double Lx = 3.414 * c.X - 4.828 * b.X + 2.414 * a.X;
    const double Ly = 3.414 * c.Y - 4.828 * b.Y + 2.414 * a.Y;
    const bool onePoint = a.X == b.X && b.X == c.X && a.Y == b.Y && b.Y == c.Y;
    if (Round(std::sqrt(100 * std::hypot(Lx, Ly))) <= 0 || onePoint)
        return {a, c};
    // Q + U cos(theta) + V sin(theta) for theta from 0 (A) to 90 degrees (C), with B at 45
    // degrees: Q = (B - (A + C) / sqrt 2) / (1 - sqrt 2), U = A - Q, V = C - Q.
    const double r2 = std::numbers::sqrt2;
    const TDxfPoint q{(b.X - (a.X + c.X) / r2) / (1 - r2), (b.Y - (a.Y + c.Y) / r2) / (1 - r2)};
    const TDxfPoint u{a.X - q.X, a.Y - q.Y}, v{c.X - q.X, c.Y - q.Y};
    // A chord of angle h strays at most (|U| + |V|) h^2 / 8 from the curve.
    const double reach = std::hypot(u.X, u.Y) + std::hypot(v.X, v.Y);
    double steps = std::ceil(Pi / 2 * std::sqrt(reach / (8 * DxfBezierTolerance)));
    if (!std::isfinite(steps))
        steps = DxfMaxCurveVertices;
    int32_t n = int32_t(std::clamp(steps, 2.0, double(DxfMaxCurveVertices - 2)));
    n += n % 2; // even: the middle vertex is B's
    std::vector<TDxfPoint> out;
    out.reserve(size_t(n) + 1);
    out.push_back(a);
    for (int32_t k = 1; k < n; ++k) {
        const double th = Pi / 2 * k / n;
        out.push_back({q.X + u.X * std::cos(th) + v.X * std::sin(th),
                       q.Y + u.Y * std::cos(th) + v.Y * std::sin(th)});
    }
    out.push_back(c);
    return out;
}

void WriteShapeEntities(TDxfWriter& W, TMyShape& S, const TDxfShapeContext& C)
{
    // NaN or infinity never reaches the file: such a shape writes nothing.
    if (!AllFinite(S))
        return;
    const double H = W.PageHeight();
    const TArrMyPoint& pts = S.ThePoints;
    const size_t n = pts.size();
    W.BeginShape();
    switch (S.Kind()) {
    case TShapeKind::Text:
        if (C.TextAsOutlines)
            WriteTextOutlines(W, static_cast<TMyText&>(S), C);
        else
            WriteTextEntities(W, static_cast<TMyText&>(S), C);
        break;
    case TShapeKind::Line:
        if (n >= 2)
            W.Line(P(pts[0]), P(pts[1]));
        break;
    case TShapeKind::LinkLine:
    case TShapeKind::PolyLine:
        for (size_t i = 0; i + 1 < n; ++i)
            W.Line(P(pts[i]), P(pts[i + 1]));
        break;
    case TShapeKind::Rectangle:
    case TShapeKind::Polygon:
        if (n >= 2) {
            std::vector<TDxfPoint> v;
            v.reserve(n);
            for (const TMyPoint& p : pts)
                v.push_back(P(p));
            W.Polyline(v, true);
        }
        break;
    case TShapeKind::ElliArc: {
        const auto& arc = static_cast<const TMyElliArc&>(S);
        if (arc.ArcMode() == TArcMode::amCircle) {
            WriteCircleArc(W, arc, H);
        } else if (n > 0) {
            // The quarter ellipse is always drawn open.
            W.Polyline(QuarterEllipseVertices(pts[0], pts[std::min<size_t>(1, n - 1)],
                                              pts[std::min<size_t>(2, n - 1)]),
                       false);
        }
        break;
    }
    case TShapeKind::PolyBezier: {
        const std::vector<TDxfPoint> v = BezierVertices(pts);
        // Open unless its brush fills it.
        if (!v.empty())
            W.Polyline(v, S.Brush().Style() != TBrushStyle::bsClear);
        break;
    }
    case TShapeKind::LineLinkLine:
        WriteLinkMarker(W, S);
        break;
    case TShapeKind::Ellipse:
        WriteEllipse(W, S);
        break;
    default:
        break;
    }
    W.EndShape();
}

} // namespace vevav
