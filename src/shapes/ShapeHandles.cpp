// A shape's hit targets besides its handles (end points, link points, the info anchor) with the
// shared link highlight, and the transforms a gesture commits: scaling inside a resized group, the
// swept rotation angle, mirroring through the flip setters.

#include <cmath>
#include <numbers>

#include "geometry/Geometry.h"
#include "paint/BitmapTransforms.h"
#include "platform/Round.h"
#include "shapes/MyShape.h"

namespace vevav {

namespace {

bool HitsTarget(const TMyPoint& Target, double X, double Y, int32_t d)
{
    const int32_t x = Round(Target.X);
    const int32_t y = Round(Target.Y);
    return x - d <= X && X < x + d && y - d <= Y && Y < y + d;
}

// Direction of P seen from C in [0, 2pi): 0 to the right, pi/2 straight below; 0 when they meet.
double DirectionOf(const TMyPoint& P, const TMyPoint& C)
{
    const double dx = double(P.X) - C.X;
    const double dy = double(P.Y) - C.Y;
    if ((dx == 0 && dy == 0) || !std::isfinite(dx) || !std::isfinite(dy))
        return 0;
    double a = std::atan2(dy, dx);
    if (a < 0)
        a += 2 * std::numbers::pi;
    return a >= 2 * std::numbers::pi ? 0 : a;
}

} // namespace

bool TMyShape::InTextPointHot(const TPoint& Apoint) const
{
    const int32_t d = FOwner ? FOwner->HotSize() : 4;
    return HitsTarget(ZoomedValuePt(TextOutPoint), Apoint.X, Apoint.Y, d);
}

int32_t TMyShape::PointHandleAt(const TPoint& Apoint) const
{
    const int32_t d = FOwner ? FOwner->HotSize() : 4;
    int32_t hit = -1;
    for (int32_t i = 0; i < GetPointsCount(); ++i)
        if (HitsTarget(GetPointInZoom(i), Apoint.X, Apoint.Y, d))
            hit = i;
    return hit;
}

int32_t TMyShape::InWhichPointHot(const TMyPoint& Apoint)
{
    const int32_t d = FOwner ? FOwner->HotSize() : 4;
    const int32_t last = GetPointsCount() - 1;
    int32_t hit = -1;
    for (int32_t i : {0, last}) {
        if (i >= 0 && HitsTarget(GetPointInZoom(i), Apoint.X, Apoint.Y, d)) {
            hit = i;
            break;
        }
    }
    return MoveHotLink(hit, true);
}

int32_t TMyShape::InWhichLinkHot(const TMyPoint& Apoint)
{
    int32_t hit = -1;
    for (int32_t i = 0; i < GetLinkPointsCount(); ++i) {
        if (HitsTarget(GetLinkPointInZoom(i), Apoint.X, Apoint.Y, 5)) {
            hit = i;
            break;
        }
    }
    return MoveHotLink(hit, false);
}

int32_t TMyShape::MoveHotLink(int32_t Hit, bool OwnPoint)
{
    if (!FOwner)
        return Hit;
    THotLink& memory = FOwner->HotLink();
    TCanvas* canvas = FOwner->ControlCanvas();
    if (Hit >= 0 && memory.Shape == this && memory.Id == Hit && memory.OwnPoint == OwnPoint) {
        // The highlight is there already (drawn again only if a paint wiped it).
        memory.Show(canvas);
        return Hit;
    }
    memory.Hide(canvas);
    memory = {};
    if (Hit < 0)
        return Hit;
    memory.Shape = this;
    memory.Id = Hit;
    memory.OwnPoint = OwnPoint;
    memory.Show(canvas);
    return Hit;
}

void THotLink::Show(TCanvas* MyCanvas)
{
    if (Shown || !Shape || Id < 0 || !MyCanvas)
        return;
    // The point may be gone: the shape was edited since it was highlighted.
    if (Id >= (OwnPoint ? Shape->GetPointsCount() : Shape->GetLinkPointsCount()))
        return;
    At = OwnPoint ? Shape->GetPointInZoom(Id) : Shape->GetLinkPointInZoom(Id);
    Shape->DrawHotLinkSquare(*MyCanvas, At);
    Shown = true;
}

void THotLink::Hide(TCanvas* MyCanvas)
{
    if (!Shown || !Shape || !MyCanvas)
        return;
    Shape->DrawHotLinkSquare(*MyCanvas, At);
    Shown = false;
}

double TMyShape::GetRotatedAngle(const TMyPoint& FromP, const TMyPoint& Top,
                                 const TMyPoint& ACenter, bool Constrain) const
{
    double d = DirectionOf(Top, ACenter) - DirectionOf(FromP, ACenter);
    const int32_t n = FOwner ? FOwner->RotateConstraintDegree() : 0;
    if (Constrain && n > 0) {
        const double steps = d * 180.0 / std::numbers::pi / n;
        d = Round(steps) * n * std::numbers::pi / 180.0;
    }
    return d;
}

void TMyShape::SizeChangeValueByScale(double ScaleRatioX, double ScaleRatioY,
                                      const TMyPoint& ReferPoint, const TMyPoint& oldCenterPoint,
                                      const TMyPoint&)
{
    float t = FAngle;
    if (t != 0 && HasParentShape() && IsInDocument())
        if (const TMyShape* root = FOwner->GetRootParentShape(this))
            t = root->FAngle;
    auto scaled = [&](const TMyPoint& p) {
        TMyPoint q = RotateAPoint(p, oldCenterPoint, -t);
        q.X = float(ReferPoint.X + (double(q.X) - ReferPoint.X) * ScaleRatioX);
        q.Y = float(ReferPoint.Y + (double(q.Y) - ReferPoint.Y) * ScaleRatioY);
        return RotateAPoint(q, oldCenterPoint, t);
    };
    for (TMyPoint& p : LinkPoints)
        p = scaled(p);
    for (int32_t i = 0; i < GetPointsCount(); ++i)
        SetPoint(i, scaled(GetPoint(i)));
    TextOutPoint = scaled(TextOutPoint);
    CenterPoint = ComputeCenterPoint(4);
}

void TMyShape::SetIsFlipHorz(bool Value)
{
    if (Value != FIsFlipHorz)
        MirrorBySetter(&TShapeHost::FlipHoriz, &TMyShape::FlipHoriz);
}

void TMyShape::SetIsFlipVert(bool Value)
{
    if (Value != FIsFlipVert)
        MirrorBySetter(&TShapeHost::FlipVert, &TMyShape::FlipVert);
}

void TMyShape::MirrorBySetter(void (TShapeHost::*HostFlip)(TMyShape*), void (TMyShape::*Flip)())
{
    // In a drawing the component mirrors the shape with its children as one undo step; a shape
    // on its own mirrors itself unless it is locked.
    if (IsInDocument())
        (FOwner->*HostFlip)(this);
    else if (!FLocked)
        (this->*Flip)();
    DrawGradient();
    FlipBitmap(GradBmp, FIsFlipHorz, FIsFlipVert);
}

void TMyShape::SetOrientationFields(float AAngle, bool AIsFlipHorz, bool AIsFlipVert)
{
    FAngle = AAngle;
    FIsFlipHorz = AIsFlipHorz;
    FIsFlipVert = AIsFlipVert;
}

} // namespace vevav
