#include "geometry/Geometry.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>
#include <stdexcept>

#include "platform/Round.h"
#include "platform/Messages.h"
#include "platform/Services.h"

namespace vevav {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double TwoPi = 2 * std::numbers::pi;

bool IsFinite(const TMyPoint& p)
{
    return std::isfinite(p.X) && std::isfinite(p.Y);
}

// True when both coordinates survive narrowing to float.
bool FitsMyPoint(double x, double y)
{
    return std::isfinite(static_cast<float>(x)) && std::isfinite(static_cast<float>(y));
}

// Index check shared by the list functions: 0 <= id <= last index.
bool InRange(int32_t id, const TArrMyPoint& pts)
{
    return id >= 0 && static_cast<size_t>(id) < pts.size();
}

} // namespace

// ---- Conversions and constructors ----

TMyPoint MyPoint(float X, float Y)
{
    return {X, Y};
}

TPoint MyPtToPt(const TMyPoint& a)
{
    return {Round(a.X), Round(a.Y)};
}

TMyPoint PtToMyPt(const TPoint& a)
{
    return {static_cast<float>(a.X), static_cast<float>(a.Y)};
}

TRect myRecttoRect(const TMyRect& AMyRect)
{
    return {Round(AMyRect.Left), Round(AMyRect.Top), Round(AMyRect.Right), Round(AMyRect.Bottom)};
}

TRect PtToARect(const TPoint& RectLT, const TPoint& RectRB)
{
    TRect r;
    r.Left = std::min(RectLT.X, RectRB.X);
    r.Right = std::max(RectLT.X, RectRB.X);
    r.Top = std::min(RectLT.Y, RectRB.Y);
    r.Bottom = std::max(RectLT.Y, RectRB.Y);
    return r;
}

TRect ExpandRect(const TRect& ARect, int32_t Delta)
{
    TRect r = ARect;
    if (!InflateRect(r, Delta, Delta))
        return ARect;
    return r;
}

void OffsetMyRect(TMyRect& AMyRect, double dx, double dy)
{
    AMyRect.Left = static_cast<float>(AMyRect.Left + dx);
    AMyRect.Right = static_cast<float>(AMyRect.Right + dx);
    AMyRect.Top = static_cast<float>(AMyRect.Top + dy);
    AMyRect.Bottom = static_cast<float>(AMyRect.Bottom + dy);
}

// ---- Distances and directions ----

void GetDxDy(const TMyPoint& FromP, const TMyPoint& Top, float& dx, float& dy)
{
    dx = static_cast<float>(double(Top.X) - double(FromP.X));
    dy = static_cast<float>(double(Top.Y) - double(FromP.Y));
}

void GetDxDy(const TPoint& FromP, const TPoint& Top, float& dx, float& dy)
{
    dx = static_cast<float>(double(Top.X) - double(FromP.X));
    dy = static_cast<float>(double(Top.Y) - double(FromP.Y));
}

void GetDxDy(const TPoint& FromP, const TPoint& Top, int32_t& dx, int32_t& dy)
{
    // Unsigned arithmetic wraps instead of overflowing; the conversion back is modular.
    dx = static_cast<int32_t>(static_cast<uint32_t>(Top.X) - static_cast<uint32_t>(FromP.X));
    dy = static_cast<int32_t>(static_cast<uint32_t>(Top.Y) - static_cast<uint32_t>(FromP.Y));
}

float GetLengthinPixel(const TMyPoint& FromPt, const TMyPoint& ToPt)
{
    const double dx = double(ToPt.X) - double(FromPt.X);
    const double dy = double(ToPt.Y) - double(FromPt.Y);
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

int32_t PointInQuadrantX(const TMyPoint& Axis, const TMyPoint& Top)
{
    return Top.X > Axis.X ? 1 : -1;
}

int32_t PointInQuadrantY(const TMyPoint& Axis, const TMyPoint& Top)
{
    return Top.Y > Axis.Y ? 1 : -1;
}

double GetSlopeAngle(const TMyPoint& FromP, const TMyPoint& CP)
{
    const double dx = double(FromP.X) - double(CP.X);
    const double dy = double(FromP.Y) - double(CP.Y);
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return Pi / 2;

    // Differences of two floats are finite in double and never so lopsided that dy / dx overflows.
    const double base = dx == 0 ? Pi / 2 : std::atan(dy / dx);

    // qx = +1: FromP strictly left of CP; qy = +1: FromP strictly above CP.
    const int32_t qx = PointInQuadrantX(FromP, CP);
    const int32_t qy = PointInQuadrantY(FromP, CP);
    double result;
    if (qx < 0 && qy < 0)
        result = base;
    else if (qx > 0 && qy < 0)
        result = base + Pi;
    else if (qx > 0)
        result = std::fabs(base) + Pi;
    else
        result = TwoPi - std::fabs(base);

    // A direction a hair above the +x axis can round up to a full turn; it is the same as 0.
    if (result >= TwoPi)
        result = 0;
    return result;
}

TMyPoint RotateAPoint(const TMyPoint& Apoint, const TMyPoint& ACp, float AAngle)
{
    if (!std::isfinite(AAngle))
        return Apoint;
    const double c = std::cos(double(AAngle));
    const double s = std::sin(double(AAngle));
    const double cx = ACp.X;
    const double cy = ACp.Y;
    const double i = 2 * (double(Apoint.X) - cx);
    const double j = 2 * (double(Apoint.Y) - cy);
    return {static_cast<float>(cx + (c * i - s * j) / 2),
            static_cast<float>(cy + (s * i + c * j) / 2)};
}

TMyPoint Getintersection(const TMyPoint& p1, const TMyPoint& p2, const TMyPoint& q1,
                         const TMyPoint& q2)
{
    // Line A runs through p1 and q1, line B through p2 and q2. The vertical and horizontal tests
    // compare the float inputs exactly.
    if (!IsFinite(p1) || !IsFinite(p2) || !IsFinite(q1) || !IsFinite(q2))
        return p1;

    const double x0 = p1.X, y0 = p1.Y;
    const double x1 = p2.X, y1 = p2.Y;
    const double x2 = q1.X, y2 = q1.Y;
    const double x3 = q2.X, y3 = q2.Y;
    const bool verticalA = p1.X == q1.X;
    const bool verticalB = p2.X == q2.X;

    double x;
    double y;
    if (verticalA && verticalB) {
        // No crossing: half the signed height of line A, as callers have always received.
        x = x0;
        y = (y2 - y0) / 2;
    } else if (verticalA) {
        const double kB = (y3 - y1) / (x3 - x1);
        x = x0;
        y = y1 + kB * (x - x1);
    } else if (verticalB) {
        const double kA = (y2 - y0) / (x2 - x0);
        x = x1;
        y = y0 + kA * (x - x0);
    } else if (p1.Y == q1.Y && p2.Y == q2.Y) {
        x = (x2 - x0) / 2;
        y = y0;
    } else {
        const double kA = (y2 - y0) / (x2 - x0);
        const double kB = (y3 - y1) / (x3 - x1);
        if (kA == kB) {
            Services().MessageBox(Messages::ParallelLines);
            return p1;
        }
        x = (kB * x1 - y1 - kA * x0 + y0) / (kB - kA);
        y = y0 + kA * (x - x0);
    }

    // Nearly parallel lines can cross beyond the range of a float.
    if (!FitsMyPoint(x, y))
        return p1;
    return {static_cast<float>(x), static_cast<float>(y)};
}

TwoPoint SplitLine(const TMyPoint& b, const TMyPoint& a, int32_t Space)
{
    // The angle is kept in single precision: a horizontal segment uses the float nearest to pi/2,
    // whose cosine is a hair below zero.
    constexpr float HalfPi = static_cast<float>(Pi / 2);
    const double bx = b.X, by = b.Y;
    const double ax = a.X, ay = a.Y;

    float beta = HalfPi;
    if (b.Y != a.Y) {
        const double t = (bx - ax) / (by - ay);
        if (std::isfinite(t))
            beta = static_cast<float>(std::fabs(std::atan(t)));
    }

    const double sinB = std::sin(double(beta));
    const double cosB = std::cos(double(beta));
    const double x = bx > ax ? bx - sinB * Space : bx + sinB * Space;
    const double y = by > ay ? by - cosB * Space : by + cosB * Space;

    const TMyPoint p{static_cast<float>(x), static_cast<float>(y)};
    return {p, p};
}

// ---- Point lists ----

bool AppendAPoint(const TMyPoint& Apoint, TArrMyPoint& ArrPt)
{
    try {
        ArrPt.push_back(Apoint); // leaves the list as it was if it cannot grow
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    return true;
}

bool InsertAPointBeforeId(const TMyPoint& Apoint, int32_t AId, TArrMyPoint& ArrPt)
{
    if (!InRange(AId, ArrPt))
        return false;
    try {
        // Allocation happens before any element moves, so a failure leaves the list as it was.
        ArrPt.insert(ArrPt.begin() + AId, Apoint);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    return true;
}

void RemovePoint(int32_t Id, TArrMyPoint& ArrPt)
{
    if (!InRange(Id, ArrPt))
        return;
    ArrPt.erase(ArrPt.begin() + Id);
}

bool IsExistPt(int32_t AId, const TArrMyPoint& ArrPts)
{
    return InRange(AId, ArrPts);
}

TMyRect GetPointsLTRB(const TArrMyPoint& APoints)
{
    if (APoints.empty())
        return {};
    TMyRect r{APoints[0].X, APoints[0].Y, APoints[0].X, APoints[0].Y};
    for (const TMyPoint& p : APoints) {
        if (p.X < r.Left)
            r.Left = p.X;
        if (p.X > r.Right)
            r.Right = p.X;
        if (p.Y < r.Top)
            r.Top = p.Y;
        if (p.Y > r.Bottom)
            r.Bottom = p.Y;
    }
    return r;
}

namespace detail {

void OffsetPoint(TMyPoint& APoint, double dx, double dy)
{
    APoint.X = static_cast<float>(APoint.X + dx);
    APoint.Y = static_cast<float>(APoint.Y + dy);
}

void OffsetPoints(TArrMyPoint& APoints, double dx, double dy)
{
    for (TMyPoint& p : APoints)
        OffsetPoint(p, dx, dy);
}

} // namespace detail

// ---- Text and platform ----

QString AppendSpace(const QString& aStr, int32_t ALength)
{
    if (aStr.length() > ALength)
        return aStr;
    return aStr + QString(ALength - aStr.length() + 1, QLatin1Char(' '));
}

bool SystemIsNt()
{
    // Every platform Qt runs us on provides paths, world transforms and geometric pens, which is what
    // callers ask about.
    return true;
}

} // namespace vevav
