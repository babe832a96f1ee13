#include "shapes/ArcGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Region.h"
#include "platform/Round.h"

namespace vevav {

namespace {

// The arc's own values for a quarter turn and a whole turn, used as they are so that the samples
// fall where they always have.
constexpr double QuarterTurn = 1.570795;
constexpr double WholeTurn = 6.28319;

TPoint Rounded(double x, double y)
{
    return {Round(x), Round(y)};
}

// Direction of (x, y) seen from the centre, screen coordinates (y down).
double DirectionFrom(double x, double y, double xc, double yc)
{
    if (x == xc)
        return y > yc ? QuarterTurn : -QuarterTurn;
    return std::atan2(y - yc, x - xc);
}

// One sweep of samples round the circle, from angle Start in steps of Step.
struct TSweep {
    double Start = 0;
    double Step = 0;
    double Span = 0;
    int32_t Count = 0;
    bool Thinned = false;
};

TSweep SweepFrom(double s, double e, double dte)
{
    if (e < s)
        e += WholeTurn;
    TSweep w{s, dte, e - s, 0, false};
    double n = std::nearbyint(w.Span / dte + 0.5);
    if (n == 0) { // start on end: the whole circle
        w.Span = WholeTurn;
        n = std::nearbyint(WholeTurn / dte + 0.5);
    }
    if (!(n <= MaxArcSamples)) {
        n = MaxArcSamples;
        w.Step = w.Span / MaxArcSamples;
        w.Thinned = true;
    }
    w.Count = int32_t(n);
    return w;
}

} // namespace

bool ArcIsStraight(double x1, double y1, double x2, double y2, double x3, double y3)
{
    if ((x1 == x2 && x2 == x3) || (y1 == y2 && y2 == y3))
        return true;
    if (std::fabs(y2 - y1) >= std::fabs(x2 - x1) && y1 != y2) {
        const double xL = x1 + (x2 - x1) / (y2 - y1) * (y3 - y1);
        return xL - 3 <= x3 && x3 <= xL + 3;
    }
    if (std::fabs(y2 - y1) < std::fabs(x2 - x1)) {
        const double yL = y1 + (y2 - y1) / (x2 - x1) * (x3 - x1);
        return yL - 3 <= y3 && y3 <= yL + 3;
    }
    return false;
}

TCircleCentre CircleThrough(double x1, double y1, double x2, double y2, double x3, double y3)
{
    const double a = (x1 + x2) * (x1 - x2) + (y1 + y2) * (y1 - y2);
    const double b = (x3 + x2) * (x3 - x2) + (y3 + y2) * (y3 - y2);
    const double E = (x1 - x2) * (y3 - y2) - (x2 - x3) * (y2 - y1);
    if (E == 0)
        return {};
    const double X = ((y3 - y2) * a + (y2 - y1) * b) / (2 * E);
    const double Y = ((x2 - x3) * a + (x1 - x2) * b) / (2 * E);
    if (!std::isfinite(X) || !std::isfinite(Y))
        return {};
    return {true, X, Y};
}

TMyPoint ArcCircleCentre(const TMyPoint& P0, const TMyPoint& P1, const TMyPoint& P2)
{
    const TCircleCentre c = CircleThrough(P0.X, P0.Y, P1.X, P1.Y, P2.X, P2.Y);
    if (c.Found)
        return {float(c.X), float(c.Y)};
    const double x1 = P0.X, y1 = P0.Y, x3 = P2.X, y3 = P2.Y;
    return {float(std::min(x1, x3) + std::fabs(x3 - x1) / 2),
            float(std::min(y1, y3) + std::fabs(y3 - y1) / 2)};
}

TCircleArcOutline CircleArcOutline(const TArcHundredths& P, TArcStyle Style)
{
    const double x1 = P[0].X / 100.0, y1 = P[0].Y / 100.0;
    const double x2 = P[1].X / 100.0, y2 = P[1].Y / 100.0;
    const double x3 = P[2].X / 100.0, y3 = P[2].Y / 100.0;
    TCircleArcOutline out;

    if (ArcIsStraight(x1, y1, x2, y2, x3, y3)) {
        out.Points = {Rounded(x1, y1), Rounded(x3, y3)};
        return out;
    }

    // Point 1 on point 0 while point 2 lies elsewhere: no circle, nothing drawn.
    const TCircleCentre c = CircleThrough(x1, y1, x2, y2, x3, y3);
    if (!c.Found)
        return out;
    const double xc = c.X, yc = c.Y;
    const double R = std::hypot(x1 - xc, y1 - yc);
    if (!(R > 0) || !std::isfinite(R))
        return out;

    const double ts = DirectionFrom(x1, y1, xc, yc);
    const double te = DirectionFrom(x3, y3, xc, yc);
    // Samples 0.0762, 0.3048, 0.381 or 0.762 pixels apart along the arc.
    const double deg = R < 5.08 ? 0.015 : R < 7.62 ? 0.06 : R < 25.4 ? 0.075 : 0.15;
    const double dte = 5.08 * deg / R;
    auto sampleX = [&](const TSweep& w, int32_t k) { return xc + R * std::cos(w.Start + k * w.Step); };
    auto sampleY = [&](const TSweep& w, int32_t k) { return yc + R * std::sin(w.Start + k * w.Step); };
    auto samples = [&](const TSweep& w) {
        TArrPoint pts;
        pts.reserve(size_t(w.Count) + 4);
        for (int32_t k = 0; k < w.Count; ++k)
            pts.push_back(Rounded(sampleX(w, k), sampleY(w, k)));
        return pts;
    };

    // The arc from ts to te is the one when point 1 lies on it: within a pixel of one of its
    // samples after the first, or inside the figure they make.
    const TSweep first = SweepFrom(ts, te, dte);
    TArrPoint pts = samples(first);
    bool onFirst = false;
    if (!first.Thinned) {
        for (int32_t k = 1; k < first.Count && !onFirst; ++k)
            onFirst = std::fabs(sampleX(first, k) - x2) < 1 && std::fabs(sampleY(first, k) - y2) < 1;
        if (!onFirst) {
            onFirst = TRegion::CreatePolygonRgn(pts, TPolyFillMode::ALTERNATE)
                          .PtInRegion(Round(x2), Round(y2));
        }
    } else {
        // Thinned samples may lie farther apart than the pixel the test above allows: ask the
        // angle of point 1 instead.
        double d = std::atan2(y2 - yc, x2 - xc) - first.Start;
        d -= 2 * std::numbers::pi * std::floor(d / (2 * std::numbers::pi));
        onFirst = d <= first.Span;
    }
    const bool sameEnds = ts == te;
    if (!onFirst) {
        const TSweep second = SweepFrom(te, ts, dte);
        pts = samples(second);
        out.Thinned = second.Thinned;
    } else {
        out.Thinned = first.Thinned;
    }
    if (onFirst || sameEnds)
        pts.push_back(Rounded(x3, y3));
    if (!onFirst || sameEnds)
        pts.push_back(Rounded(x1, y1));

    const TPoint start = pts.front();
    if (Style == TArcStyle::asChord) {
        pts.push_back(start);
    } else if (Style == TArcStyle::asSector) {
        pts.push_back(Rounded(xc, yc));
        pts.push_back(start);
    }
    out.Points = std::move(pts);
    out.Curved = true;
    return out;
}

TArrPoint QuarterEllipseOutline(const TArcHundredths& P)
{
    const double ax = Round(P[0].X / 100.0), ay = Round(P[0].Y / 100.0);
    const double bx = Round(P[1].X / 100.0), by = Round(P[1].Y / 100.0);
    const double cx = Round(P[2].X / 100.0), cy = Round(P[2].Y / 100.0);
    // With w = tan(theta / 2) the curve is Q + U cos(theta) + V sin(theta) for theta from 0 at A to
    // 90 degrees at C, Q = (A + L) / 2 the centre, U = A - Q and V = C - Q conjugate semi-diameters;
    // B lies at 45 degrees. The coefficients are 2 + sqrt 2, 2 + 2 sqrt 2, 1 + sqrt 2 and sqrt 2
    // to three decimals.
    const double Lx = 3.414 * cx - 4.828 * bx + 2.414 * ax;
    const double Ly = 3.414 * cy - 4.828 * by + 2.414 * ay;
    const double Mx = 4.828 * bx - 1.414 * cx - 3.414 * ax;
    const double My = 4.828 * by - 1.414 * cy - 3.414 * ay;
    const int32_t n = Round(std::sqrt(100 * std::hypot(Lx, Ly)));
    const TPoint A{int32_t(ax), int32_t(ay)};
    const TPoint C{int32_t(cx), int32_t(cy)};
    // No step to take (1 / n would divide by zero), or all three points on one spot: the straight
    // segment.
    if (n <= 0 || (ax == bx && bx == cx && ay == by && by == cy))
        return {A, C};
    TArrPoint pts;
    pts.reserve(size_t(n) + 3);
    pts.push_back(A);
    // One step past C, then back to it.
    const double dw = 1.0 / n;
    double w = 0;
    for (int32_t k = 1; k <= n + 1; ++k) {
        w += dw;
        const double d = 1 + w * w;
        pts.push_back(Rounded((ax + Mx * w + Lx * w * w) / d, (ay + My * w + Ly * w * w) / d));
    }
    pts.push_back(C);
    return pts;
}

void GetRA1A2By3Points(const TMyPoint& Apoint, const TMyPoint&, const TMyPoint& CPoint,
                       const TMyPoint& Centre, int32_t H, double& R, double& A1, double& A2)
{
    const double ax = Apoint.X, ay = double(H) - Apoint.Y;
    const double cx = CPoint.X, cy = double(H) - CPoint.Y;
    const double ox = Centre.X, oy = Centre.Y;
    R = std::hypot(ax - ox, ay - oy);
    // Degrees counter-clockwise from +x with y up; a point on the centre keeps the caller's value.
    auto direction = [&](double x, double y, double& angle) {
        const double dx = x - ox;
        const double dy = y - oy;
        if (dx == 0) {
            if (dy > 0)
                angle = 90;
            else if (dy < 0)
                angle = 270;
            return;
        }
        angle = std::atan(dy / dx) * 180 / std::numbers::pi;
        if (dx < 0)
            angle += 180;
    };
    direction(cx, cy, A1);
    direction(ax, ay, A2);
}

} // namespace vevav
