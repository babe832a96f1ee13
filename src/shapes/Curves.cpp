// Poly-Béziers and interpolating splines: creation, previews, handles, hit tests and painting.

#include "shapes/Curves.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/Geometry.h"
#include "paint/PaintPrimitives.h"
#include "platform/Round.h"
#include "shapes/ShapeGlyphs.h"
#include "shapes/Spline.h"

namespace vevav {

namespace {

// Projects P onto the line through a and b and clamps the parameter t to [0, 1], so a point beyond
// either end measures to that end. A segment of no length keeps t at 0 and measures to a. Example:
// a = (0, 0), b = (10, 0), P = (15, 3) gives t = 1.5, clamped to 1, so the distance is hypot(5,
// 3), about 5.83.
double SegmentDistance(double px, double py, const TMyPoint& a, const TMyPoint& b)
{
    const double dx = double(b.X) - a.X;
    const double dy = double(b.Y) - a.Y;
    const double len2 = dx * dx + dy * dy;
    double t = 0;
    if (len2 > 0)
        t = std::clamp(((px - a.X) * dx + (py - a.Y) * dy) / len2, 0.0, 1.0);
    return std::hypot(px - (a.X + t * dx), py - (a.Y + t * dy));
}

// The index of the first segment of the line closer than the click tolerance to P, or -1. A line
// of one point counts as one segment of no length.
template <typename TList>
int32_t FirstSegmentNear(const TList& Line, const TPoint& P)
{
    if (Line.empty())
        return -1;
    // With one point there is still one pass. There j = min(1, 0) = 0, so a and b are the same
    // point and the test is the distance to it.
    const size_t segments = Line.size() > 1 ? Line.size() - 1 : 1;
    for (size_t i = 0; i < segments; ++i) {
        const TMyPoint a{float(Line[i].X), float(Line[i].Y)};
        const size_t j = std::min(i + 1, Line.size() - 1);
        const TMyPoint b{float(Line[j].X), float(Line[j].Y)};
        if (SegmentDistance(P.X, P.Y, a, b) < CurveClickTolerance)
            return int32_t(i);
    }
    return -1;
}

// Whether P lies beyond the click tolerance (and a pixel for rounding) outside the box of the
// points: a curve stays inside the hull of its control points, so it cannot be hit then.
template <typename TList>
bool FarFromBox(const TList& Controls, const TPoint& P)
{
    if (Controls.empty())
        return true;
    // The bounds start at the first control, so an empty list never reaches here. It was handled
    // above.
    double l = Controls[0].X, r = l, t = Controls[0].Y, b = t;
    for (const auto& c : Controls) {
        l = std::min(l, double(c.X));
        r = std::max(r, double(c.X));
        t = std::min(t, double(c.Y));
        b = std::max(b, double(c.Y));
    }
    // The margin is 11 pixels: the tolerance plus one.
    const double margin = CurveClickTolerance + 1;
    return P.X < l - margin || P.X > r + margin || P.Y < t - margin || P.Y > b + margin;
}

// The sampled curve as one MoveTo and LineTo to each further sample (repeats left out): LineTo
// leaves out its end pixel, so an exclusive-or preview paints every joint once.
void DrawSamples(TCanvas& MyCanvas, const TArrPoint& Samples)
{
    if (Samples.empty())
        return;
    MyCanvas.MoveTo(Samples[0].X, Samples[0].Y);
    TPoint last = Samples[0];
    for (size_t i = 1; i < Samples.size(); ++i) {
        if (Samples[i].X == last.X && Samples[i].Y == last.Y)
            continue;
        last = Samples[i];
        MyCanvas.LineTo(last.X, last.Y);
    }
}

void DrawTangent(TCanvas& MyCanvas, const TPoint& a, const TPoint& b)
{
    MyCanvas.MoveTo(a.X, a.Y);
    MyCanvas.LineTo(b.X, b.Y);
}

} // namespace

// ---- Poly-Bézier --------------------------------------------------------------------------------

TMyPoint TMyPolyBezier::LineCenterPoint(const TMyPoint& A, const TMyPoint& B)
{
    // Midpoint in float, used to place a junction anchor between two clicked control points.
    return {A.X + (B.X - A.X) / 2, A.Y + (B.Y - A.Y) / 2};
}

// Each zoomed point is rounded to the canvas first and then shifted by (dx, dy), so a drag moves
// every point by the same whole-pixel offset.
TArrPoint TMyPolyBezier::ScreenPoints(int32_t dx, int32_t dy) const
{
    TArrPoint pts;
    pts.reserve(ThePoints.size());
    for (int32_t i = 0; i < GetPointsCount(); ++i) {
        const TPoint p = MyPtToPt(GetPointInZoom(i));
        pts.push_back({p.X + dx, p.Y + dy});
    }
    return pts;
}

// Only whole segments are walked. With 3k + 1 + r points, the r trailing points are ignored. The
// first point is pushed once, and each segment adds its samples ending on its anchor, so
// consecutive segments share the joint.
TArrMyPoint TMyPolyBezier::Flatten(const TArrPoint& Points)
{
    TArrMyPoint out;
    if (Points.empty())
        return out;
    out.push_back(PtToMyPt(Points[0]));
    const size_t segments = (Points.size() - 1) / 3;
    for (size_t s = 0; s < segments; ++s) {
        const TMyPoint p0 = PtToMyPt(Points[3 * s]);
        const TMyPoint p1 = PtToMyPt(Points[3 * s + 1]);
        const TMyPoint p2 = PtToMyPt(Points[3 * s + 2]);
        const TMyPoint p3 = PtToMyPt(Points[3 * s + 3]);
        // The chord of a step h strays at most h^2/8 times the largest second derivative (six times
        // the largest second difference of the control points): steps keep that within 1/4 pixel.
        const double m = std::max(std::hypot(double(p0.X) - 2 * p1.X + p2.X,
                                             double(p0.Y) - 2 * p1.Y + p2.Y),
                                  std::hypot(double(p1.X) - 2 * p2.X + p3.X,
                                             double(p1.Y) - 2 * p2.Y + p3.Y));
        // The rule is 6m h^2 / 8 <= 1/4 with h = 1 / steps, which gives steps^2 >= 3m. Example: m
        // = 12 gives sqrt(36) = 6 steps and an error of exactly 0.25. Evenly spaced collinear
        // controls give m = 0 and one step.
        const int32_t steps = std::clamp(int32_t(std::ceil(std::sqrt(3 * m))), 1, 4096);
        for (int32_t k = 1; k <= steps; ++k) {
            const double t = double(k) / steps;
            const double u = 1 - t;
            // Cubic Bernstein weights. They sum to 1 for every t.
            const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
            out.push_back({float(a * p0.X + b * p1.X + c * p2.X + d * p3.X),
                           float(a * p0.Y + b * p1.Y + c * p2.Y + d * p3.Y)});
        }
    }
    return out;
}

void TMyPolyBezier::AddPointByMouse(const TPoint& Apoint)
{
    TMyShape::AddPointByMouse(Apoint);
    const int32_t n = GetPointsCount();
    // A segment is completed when n is 4, 7, 10 and so on. Example: the fourth click makes n = 4.
    // Point 3 is copied to become point 4, and point 3 then moves to the midpoint of points 2 and
    // 3. The next completing click makes n = 7, because the extra copy counted.
    if (n != 4 && !(n > 4 && (n - 4) % 3 == 0))
        return;
    // The click completed a segment: its end anchor goes halfway between the last two clicked
    // control points and the click becomes the first control point of the next segment. The
    // preview is drawn once before (erasing the one shown) and once after the change.
    TCanvas* canvas = FOwner ? FOwner->ControlCanvas() : nullptr;
    if (canvas) {
        SetDragResizeRotateShapeMode(*canvas);
        Drawing(*canvas, Apoint, Apoint);
    }
    ThePoints.push_back(ThePoints[size_t(n - 1)]);
    ThePoints[size_t(n - 1)] = LineCenterPoint(ThePoints[size_t(n - 2)], ThePoints[size_t(n - 1)]);
    if (canvas)
        Drawing(*canvas, Apoint, Apoint);
}

bool TMyPolyBezier::IsDrawingFinished(TMouseButton, const TPoint& msMovPt)
{
    // Three or fewer points can never finish. The check is on rounded screen positions, so two
    // document points that round to one pixel count as a double click.
    const int32_t n = GetPointsCount();
    if (n <= 3)
        return false;
    const TPoint last = MyPtToPt(GetPointInZoom(n - 1));
    const TPoint before = MyPtToPt(GetPointInZoom(n - 2));
    if (last.X != before.X || last.Y != before.Y)
        return false;
    // The duplicate is dropped even when fewer than four points remain. In that case drawing goes
    // on without it.
    ThePoints.pop_back();
    const int32_t pc = GetPointsCount();
    if (pc < 4)
        return false;
    // Complete the last segment at the mouse point.
    if ((pc - 1) % 3 != 0)
        for (int32_t i = 0; i < 3 - (pc - 1) % 3; ++i)
            AddPoint(PtToMyPt(msMovPt));
    return true;
}

void TMyPolyBezier::Drawing(TCanvas& MyCanvas, const TPoint&, const TPoint& Top)
{
    const int32_t n = GetPointsCount();
    if (n == 0)
        return;
    // Enough slots for the segments begun so far (at least two); those not clicked yet are at the
    // mouse point.
    const int32_t m = std::max(((n - 4) / 3) * 3 + 7, n);
    TArrPoint pts = ScreenPoints();
    // The missing slots are filled with Top, so PolyBezier always gets 3k + 1 points.
    pts.resize(size_t(m), Top);
    MyCanvas.PolyBezier(pts);
}

void TMyPolyBezier::Draging(TCanvas& MyCanvas, const TPoint& FromP, const TPoint& Top)
{
    // The whole curve is shown shifted by the mouse delta. Nothing is stored.
    MyCanvas.PolyBezier(ScreenPoints(Top.X - FromP.X, Top.Y - FromP.Y));
}

// All zoomed points turn about ACp by dAngle and then round. The stored points stay as they are.
void TMyPolyBezier::Rotating(TCanvas& MyCanvas, const TMyPoint& ACp, double dAngle)
{
    TArrPoint pts;
    pts.reserve(ThePoints.size());
    for (int32_t i = 0; i < GetPointsCount(); ++i)
        pts.push_back(MyPtToPt(RotateAPoint(GetPointInZoom(i), ACp, float(dAngle))));
    MyCanvas.PolyBezier(pts);
}

void TMyPolyBezier::SizeChangeValue(const TMyPoint& FromP, const TMyPoint& Top)
{
    const int32_t h = SelectedHotId;
    const int32_t n = GetPointsCount();
    if (h < 0 || h >= n)
        return;
    const double dx = double(Top.X) - FromP.X;
    const double dy = double(Top.Y) - FromP.Y;
    // Handles 0, 1, n - 2 and n - 1 are the end anchors and the control points next to them. They
    // have no partner across a junction, so they move alone.
    if (h <= 1 || h >= n - 2) {
        PointAddXY(h, dx, dy);
    } else if (h % 3 == 0) {
        // A junction carries its two control points.
        PointAddXY(h - 1, dx, dy);
        PointAddXY(h, dx, dy);
        PointAddXY(h + 1, dx, dy);
    } else {
        // A control point beside a junction: the one across the junction turns with it.
        const int32_t junction = h % 3 == 2 ? h + 1 : h - 1;
        const int32_t opposite = h % 3 == 2 ? h + 2 : h - 2;
        PointAddXY(h, dx, dy);
        // The angle is taken in screen terms about the zoomed junction. A turn angle does not
        // depend on zoom, so it is applied unchanged to the document points about the document
        // junction. The junction itself has not moved.
        const double a = GetRotatedAngle(FromP, Top, GetPointInZoom(junction), false);
        SetPoint(opposite, RotateAPoint(GetPoint(opposite), GetPoint(junction), float(a)));
    }
    // The centre is recomputed because the points changed.
    CenterPoint = ComputeCenterPoint(4);
}

void TMyPolyBezier::Sizing(TCanvas& MyCanvas, const TPoint& FromP, const TPoint& Top)
{
    const int32_t h = SelectedHotId;
    const int32_t n = GetPointsCount();
    if (h < 0 || h >= n)
        return;
    // These are the same rules as SizeChangeValue, worked on a rounded screen copy with
    // whole-pixel offsets, so the preview and the stored result can differ by rounding.
    const int32_t dx = Top.X - FromP.X;
    const int32_t dy = Top.Y - FromP.Y;
    TArrPoint p = ScreenPoints();
    auto move = [&](int32_t i) {
        p[size_t(i)].X += dx;
        p[size_t(i)].Y += dy;
    };
    if (h <= 1 || h >= n - 2) {
        move(h);
    } else if (h % 3 == 0) {
        move(h - 1);
        move(h);
        move(h + 1);
        // The tangent through the moved junction, running between its two control points.
        DrawTangent(MyCanvas, p[size_t(h - 1)], p[size_t(h + 1)]);
    } else {
        const int32_t junction = h % 3 == 2 ? h + 1 : h - 1;
        const int32_t opposite = h % 3 == 2 ? h + 2 : h - 2;
        move(h);
        const TMyPoint j = PtToMyPt(p[size_t(junction)]);
        const double a = GetRotatedAngle(PtToMyPt(FromP), PtToMyPt(Top), j, false);
        p[size_t(opposite)] = MyPtToPt(RotateAPoint(PtToMyPt(p[size_t(opposite)]), j, float(a)));
        // The tangent from the dragged control point to the swung opposite one. It passes through
        // the junction.
        DrawTangent(MyCanvas, p[size_t(h)], p[size_t(opposite)]);
    }
    MyCanvas.PolyBezier(p);
}

void TMyPolyBezier::DrawHot(TCanvas& MyCanvas)
{
    if (!FOwner || !FOwner->HotShow())
        return;
    const int32_t n = GetPointsCount();
    for (int32_t i = 0; i < n; ++i)
        DrawSquare(*this, MyCanvas, GetPointInZoom(i));
    if (n > 4) {
        // The tangent through each inner junction.
        MyCanvas.Pen().SetColor(clGray);
        MyCanvas.Pen().SetStyle(TPenStyle::psSolid);
        MyCanvas.Pen().SetWidth(1);
        MyCanvas.Pen().SetMode(TPenMode::pmCopy);
        // For each inner junction i + 1, the line joins the control point before it (i) to the one
        // after it (i + 2).
        for (int32_t i = 2; i < n - 2; i += 3)
            LineDraw(*this, MyCanvas, GetPointInZoom(i), GetPointInZoom(i + 2));
    }
    // The info anchor is drawn in yellow at the zoomed TextOutPoint.
    DrawDiamond(*this, MyCanvas, ZoomedValuePt(TextOutPoint), clYellow);
}

void TMyPolyBezier::Draw(TCanvas& MyCanvas)
{
    const TArrPoint pts = ScreenPoints();
    SetDrawShapeMode(*this, MyCanvas);
    // The curve is built as a path first, so one call can outline it and, if wanted, fill it.
    MyCanvas.BeginPath();
    SetPS(MyCanvas, FPen.Style(), FPen.Color(), FPen.Width());
    MyCanvas.PolyBezier(pts);
    MyCanvas.EndPath();
    // A clear brush gives an outline only. Any other brush fills the closed path as well.
    if (FBrush.Style() == TBrushStyle::bsClear)
        MyCanvas.StrokePath();
    else
        MyCanvas.StrokeAndFillPath();
    MyCanvas.DeselectGeometricPen();
    SetDrawShapeMode(*this, MyCanvas);
    DrawInfo(MyCanvas);
}

int32_t TMyPolyBezier::InWhichHot(const TPoint& Apoint)
{
    // The handle index is kept in SelectedHotId for the resize calls that follow.
    SelectedHotId = PointHandleAt(Apoint);
    return SelectedHotId;
}

bool TMyPolyBezier::IsClickedMe(TCanvas&, const TPoint& Apoint)
{
    // Fewer than four points make no whole segment, so nothing can be hit.
    if (GetPointsCount() < 4)
        return false;
    const TArrPoint pts = ScreenPoints();
    // The box test rejects far clicks cheaply, before any segment is flattened.
    if (FarFromBox(pts, Apoint))
        return false;
    return FirstSegmentNear(Flatten(pts), Apoint) >= 0;
}

// ---- Spline -------------------------------------------------------------------------------------

TArrMyPoint TMyBLine::ZoomedPoints() const
{
    TArrMyPoint pts;
    pts.reserve(ThePoints.size());
    for (int32_t i = 0; i < GetPointsCount(); ++i)
        pts.push_back(GetPointInZoom(i));
    return pts;
}

bool TMyBLine::IsDrawingFinished(TMouseButton, const TPoint&)
{
    const int32_t n = GetPointsCount();
    if (n < 4)
        return false;
    const TPoint last = MyPtToPt(GetPointInZoom(n - 1));
    const TPoint before = MyPtToPt(GetPointInZoom(n - 2));
    if (last.X != before.X || last.Y != before.Y)
        return false;
    ThePoints.pop_back();
    return true;
}

void TMyBLine::Drawing(TCanvas& MyCanvas, const TPoint&, const TPoint& Top)
{
    // IsPath is read and cleared before any early return, so it applies to exactly one call, even
    // one that draws nothing.
    const bool replaceLast = IsPath;
    IsPath = false;
    const int32_t n = GetPointsCount();
    if (n == 0)
        return;
    if (n == 1) {
        DrawSquare(*this, MyCanvas, GetPointInZoom(0));
        return;
    }
    // A curve must not start on a repeated point.
    const TPoint p0 = MyPtToPt(GetPointInZoom(0));
    const TPoint p1 = MyPtToPt(GetPointInZoom(1));
    if (p0.X == p1.X && p0.Y == p1.Y)
        SetPointInZoom(1, {float(p0.X + 1), float(p0.Y + 1)});
    TArrMyPoint list = ZoomedPoints();
    if (replaceLast)
        list.back() = PtToMyPt(Top);
    else
        list.push_back(PtToMyPt(Top));
    const TPoint last = MyPtToPt(list[list.size() - 1]);
    const TPoint before = MyPtToPt(list[list.size() - 2]);
    // The preview is skipped when Top shares either coordinate with the point before it on the
    // screen, not only when the two coincide. The handles are skipped too in that case.
    if (last.X == before.X || last.Y == before.Y)
        return;
    for (int32_t i = 0; i < n; ++i)
        DrawSquare(*this, MyCanvas, GetPointInZoom(i));
    // The squares are drawn before this point in the canvas's current mode, and only the curve
    // uses the drag preview mode.
    SetDragResizeRotateShapeMode(MyCanvas);
    DrawSamples(MyCanvas, SplinePolyline(list));
}

void TMyBLine::Draging(TCanvas& MyCanvas, const TPoint& FromP, const TPoint& Top)
{
    // SplinePolyline receives the mouse delta as an offset for the whole curve.
    DrawSamples(MyCanvas, SplinePolyline(ZoomedPoints(), Top.X - FromP.X, Top.Y - FromP.Y));
}

void TMyBLine::Rotating(TCanvas& MyCanvas, const TMyPoint& ACp, double dAngle)
{
    TArrMyPoint pts = ZoomedPoints();
    for (TMyPoint& p : pts)
        p = RotateAPoint(p, ACp, float(dAngle));
    DrawSamples(MyCanvas, SplinePolyline(pts));
}

void TMyBLine::SizeChangeValue(const TMyPoint& FromP, const TMyPoint& Top)
{
    if (SelectedHotId < 0 || SelectedHotId >= GetPointsCount())
        return;
    // Screen delta added to the selected point, after which the centre is recomputed from the
    // moved points.
    PointAddXY(SelectedHotId, double(Top.X) - FromP.X, double(Top.Y) - FromP.Y);
    CenterPoint = ComputeCenterPoint(4);
}

void TMyBLine::Sizing(TCanvas& MyCanvas, const TPoint& FromP, const TPoint& Top)
{
    const int32_t h = SelectedHotId;
    if (h < 0 || h >= GetPointsCount())
        return;
    TArrMyPoint pts = ZoomedPoints();
    // Only the handled point moves in the preview copy, so the spline through all points is
    // redrawn around it.
    pts[size_t(h)].X += float(Top.X - FromP.X);
    pts[size_t(h)].Y += float(Top.Y - FromP.Y);
    DrawSamples(MyCanvas, SplinePolyline(pts));
}

void TMyBLine::DrawHot(TCanvas& MyCanvas)
{
    if (!FOwner || !FOwner->HotShow())
        return;
    for (int32_t i = 0; i < GetPointsCount(); ++i)
        DrawSquare(*this, MyCanvas, GetPointInZoom(i));
    DrawDiamond(*this, MyCanvas, ZoomedValuePt(TextOutPoint), clYellow);
}

void TMyBLine::Draw(TCanvas& MyCanvas)
{
    // With too few points the sample list is empty and only the info is drawn.
    const TArrPoint samples = SplinePolyline(ZoomedPoints());
    SetDrawShapeMode(*this, MyCanvas);
    if (!samples.empty()) {
        MyCanvas.BeginPath();
        SetPS(MyCanvas, FPen.Style(), FPen.Color(), FPen.Width());
        DrawSamples(MyCanvas, samples);
        MyCanvas.EndPath();
        MyCanvas.StrokePath();
        MyCanvas.DeselectGeometricPen();
        SetDrawShapeMode(*this, MyCanvas);
    }
    DrawInfo(MyCanvas);
}

int32_t TMyBLine::InWhichHot(const TPoint& Apoint)
{
    SelectedHotId = PointHandleAt(Apoint);
    return SelectedHotId;
}

bool TMyBLine::IsClickedMe(TCanvas&, const TPoint& Apoint)
{
    if (GetPointsCount() < 2)
        return false;
    // The box is taken over the spline's control points rather than the points it passes through,
    // because the curve stays inside their hull.
    const TArrMyPoint controls = SplineControlPoints(ZoomedPoints());
    if (FarFromBox(controls, Apoint))
        return false;
    return FirstSegmentNear(SplineSamples(controls), Apoint) >= 0;
}

bool TMyBLine::IsClickedMeBeforeWhichPoint(int32_t& BeforeWhichPointID, const TPoint& Apoint) const
{
    BeforeWhichPointID = -1;
    const TArrPoint samples = SplinePolyline(ZoomedPoints());
    // This is the index of the first sample segment near the click.
    const int32_t click = FirstSegmentNear(samples, Apoint);
    if (click < 0)
        return false;
    // Each point's place along the curve: the first sample near it (0 when none is).
    for (int32_t i = 0; i < GetPointsCount(); ++i) {
        const TPoint p = MyPtToPt(GetPointInZoom(i));
        int32_t place = 0;
        for (size_t k = 0; k < samples.size(); ++k) {
            if (std::hypot(double(samples[k].X) - p.X, double(samples[k].Y) - p.Y) <
                CurveClickTolerance) {
                place = int32_t(k);
                break;
            }
        }
        if (place > click) {
            BeforeWhichPointID = i;
            return true;
        }
    }
    // The click lies past every point's place, so it falls after the last point.
    return false;
}

} // namespace vevav
