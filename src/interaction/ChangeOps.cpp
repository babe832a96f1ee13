// Changes that act on a shape together with its children (a group moves, turns and resizes as
// one), the Shift constraint of resizing, and their counterparts for hosts: Move, Rotate, Tilt and
// SizeShape.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "document/VeVAV.h"
#include "geometry/Geometry.h"
#include "platform/Round.h"

namespace vevav {

namespace {

TMyRect BoxOfTurned(const TMyShape& s, const TMyPoint& pivot, float angle)
{
    TMyRect r{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
              std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (int32_t i = 0; i < s.GetPointsCount(); ++i) {
        const TMyPoint p = angle == 0 ? s.GetPoint(i) : RotateAPoint(s.GetPoint(i), pivot, -angle);
        r.Left = std::min(r.Left, p.X);
        r.Top = std::min(r.Top, p.Y);
        r.Right = std::max(r.Right, p.X);
        r.Bottom = std::max(r.Bottom, p.Y);
    }
    return r;
}

bool SameSide(float a, float b, bool turned)
{
    // Sides computed through a turn and back carry rounding.
    return turned ? std::fabs(double(a) - b) < 1e-3 : a == b;
}

} // namespace

void TVeVAV::DraggingforShapes(TCanvas& MyCanvas, TMyShape* AShape, const TPoint& aMsOrgPt,
                               const TPoint& amsMovPt)
{
    if (AShape && !AShape->Locked())
        AShape->Draging(MyCanvas, aMsOrgPt, amsMovPt);
}

void TVeVAV::RotatingforShapes(TCanvas& MyCanvas, TMyShape* AShape, const TMyPoint& ACp,
                               double dAngle)
{
    if (!AShape)
        return;
    if (AShape->HasChildShapes()) {
        // A group shows its members turning, not its frame.
        for (uint32_t no : AShape->ChildShapesNo)
            RotatingforShapes(MyCanvas, GetShapeByNo(int32_t(no)), ACp, dAngle);
        return;
    }
    if (!AShape->Locked())
        AShape->Rotating(MyCanvas, ACp, dAngle);
}

void TVeVAV::SizeChangeValueforShapes(TMyShape* AShape, const TMyPoint& aMsOrgPt,
                                      const TMyPoint& amsMovPt)
{
    if (!AShape || AShape->Locked() || !AShape->ResizeEnable())
        return;
    // The shape (and so its group) is placed again in the shape index once resized, whatever
    // branch follows: a resize may ask the index itself on the way (a connector's end finding the
    // link point under it), which must not place the shape before it has its new points.
    // A resize that took the shape out of the list (or moved it in the list) has the index
    // built anew instead.
    struct TTellMovedAfter {
        TVeVAV& Doc;
        const TMyShape* Shape;
        int32_t No;
        ~TTellMovedAfter()
        {
            if (Doc.FShapes.At(No) == Shape)
                Doc.ShapeMoved(*Shape);
            else
                Doc.Invalidate();
        }
    } tellMoved{*this, AShape, AShape->ShapeNo};
    const float angle = AShape->Angle();
    const TMyShape* root = AShape->HasParentShape() ? GetRootParentShape(AShape) : AShape;
    const TMyPoint pivot = (root ? root : AShape)->GetCenterPoint();

    if (AShape->IsA(TShapeKind::Group)) {
        static constexpr int32_t Opposite[8] = {2, 3, 0, 1, 2, 3, 0, 1};
        const int32_t h = AShape->SelectedHotId;
        const int32_t fixed = h >= 0 && h < 8 ? Opposite[h] : 2;
        // The fixed corner in the group's unturned frame.
        const TMyPoint R = angle == 0 ? AShape->GetPoint(fixed)
                                      : RotateAPoint(AShape->GetPoint(fixed), pivot, -angle);
        const TMyPoint oldCentre = AShape->GetCenterPoint();
        const double oldW = AShape->GetMyWidth();
        const double oldH = AShape->GetMyHeight();
        // The group's own resize tells the new size; the members are then scaled to it, the
        // frame included, from its state before.
        const TArrMyPoint points = AShape->ThePoints;
        const TArrMyPoint links = AShape->LinkPoints;
        const TMyPoint centre = AShape->CenterPoint;
        const TMyPoint text = AShape->TextOutPoint;
        const bool flipH = AShape->IsFlipHorz(), flipV = AShape->IsFlipVert();
        AShape->SizeChangeValue(aMsOrgPt, amsMovPt);
        const TMyPoint newCentre = AShape->GetCenterPoint();
        const double newW = AShape->GetMyWidth();
        const double newH = AShape->GetMyHeight();
        AShape->ThePoints = points;
        AShape->LinkPoints = links;
        AShape->CenterPoint = centre;
        AShape->TextOutPoint = text;
        AShape->SetOrientationFields(angle, flipH, flipV);
        // A group without width (or height) keeps that axis: there is no ratio to scale it by.
        const double sx = oldW != 0 ? (newW == 0 ? 1 : newW) / oldW : 1;
        const double sy = oldH != 0 ? (newH == 0 ? 1 : newH) / oldH : 1;
        std::function<void(TMyShape*)> scale = [&](TMyShape* s) {
            if (!s)
                return;
            for (uint32_t no : TMyShapeNo(s->ChildShapesNo))
                scale(GetShapeByNo(int32_t(no)));
            if (!s->Locked() && s->ResizeEnable())
                s->SizeChangeValueByScale(sx, sy, R, oldCentre, newCentre);
        };
        scale(AShape);
        return;
    }

    const bool turned = angle != 0;
    const TMyPoint c0 = AShape->GetCenterPoint();
    const double w0 = AShape->GetMyWidth();
    const double h0 = AShape->GetMyHeight();
    const TMyRect M = BoxOfTurned(*AShape, pivot, angle);
    AShape->SizeChangeValue(aMsOrgPt, amsMovPt);
    // The sides that did not move hold the text point in place.
    const TMyRect N = BoxOfTurned(*AShape, pivot, angle);
    TMyPoint ref{M.Left, M.Top};
    if (SameSide(M.Right, N.Right, turned))
        ref.X = M.Right;
    if (SameSide(M.Bottom, N.Bottom, turned))
        ref.Y = M.Bottom;
    const double w1 = AShape->GetMyWidth();
    const double h1 = AShape->GetMyHeight();
    TMyPoint t = turned ? RotateAPoint(AShape->TextOutPoint, c0, -angle) : AShape->TextOutPoint;
    if (w0 != 0)
        t.X = float(ref.X + (t.X - ref.X) * (w1 / w0));
    if (h0 != 0)
        t.Y = float(ref.Y + (t.Y - ref.Y) * (h1 / h0));
    AShape->TextOutPoint = turned ? RotateAPoint(t, c0, angle) : t;
}

void TVeVAV::ResizeMakeSquareorHV(TShiftState Shift, TMyShape* AShape, const TPoint&,
                                  TPoint& amsMovPt)
{
    if (!(Shift & ssShift) || !AShape)
        return;
    const int32_t h = AShape->SelectedHotId;
    const double z = FZoom;
    if (AShape->IsA(TShapeKind::Rectangle)) {
        if (h < 0 || h > 3 || AShape->GetPointsCount() < 4)
            return;
        static constexpr int32_t Opposite[4] = {2, 3, 0, 1};
        const double d = (h == 0 || h == 2) ? 1 : -1;
        const float angle = AShape->Angle();
        const TMyPoint cz = AShape->GetCenterPointInZoom();
        const TMyPoint a = RotateAPoint(AShape->GetPointInZoom(Opposite[h]), cz, -angle);
        TMyPoint m = RotateAPoint(PtToMyPt(amsMovPt), cz, -angle);
        if (std::fabs(m.X - a.X) > std::fabs(m.Y - a.Y))
            m.X = float(a.X + d * (m.Y - a.Y));
        else
            m.Y = float(a.Y + d * (m.X - a.X));
        amsMovPt = MyPtToPt(RotateAPoint(m, cz, angle));
        return;
    }
    if ((AShape->IsExactly(TShapeKind::Line) || AShape->IsExactly(TShapeKind::RuleLine)) &&
        AShape->GetPointsCount() == 2 && (h == 0 || h == 1)) {
        const TMyPoint e = AShape->GetPoint(h == 0 ? 1 : 0);
        const double ex = e.X * z, ey = e.Y * z;
        if (std::fabs(amsMovPt.X - ex) >= std::fabs(amsMovPt.Y - ey))
            amsMovPt.Y = Round(ey);
        else
            amsMovPt.X = Round(ex);
    }
}

void TVeVAV::Move(TMyShape* AShape, double dx, double dy)
{
    if (!AShape)
        return;
    if (OnShapeCodeDragging)
        OnShapeCodeDragging(AShape, dx, dy);
    DragChangeValueDxDyforShapes(AShape, dx, dy);
    FollowConnectors(AShape);
    InvalidateMoved();
}

void TVeVAV::Rotate(TMyShape* AShape, float AAngle)
{
    if (!AShape)
        return;
    if (OnShapeCodeRotating)
        OnShapeCodeRotating(AShape, AAngle);
    // The Angle setter turns by the value, about the shape's (or its root's) centre.
    AShape->SetAngle(AAngle);
    FollowConnectors(AShape);
    InvalidateMoved();
}

float TVeVAV::Tilt(TMyShape* operateShape, const TMyPoint& CenterPoint, const TMyPoint& FromPoint,
                   const TMyPoint& ToPoint, bool Constrain)
{
    if (!operateShape)
        return 0;
    const float a = float(operateShape->GetRotatedAngle(FromPoint, ToPoint, CenterPoint, Constrain));
    RotateChangeValueforShapes(operateShape, CenterPoint, a);
    ChangeLinkShapes(operateShape);
    return a;
}

void TVeVAV::SizeShape(TMyShape* AShape, int32_t ASelectedHotId, const TMyPoint& AMovPt)
{
    if (!AShape || ASelectedHotId < 0)
        return;
    AShape->SelectedHotId = ASelectedHotId;
    const int32_t at =
        AShape->IsA(TShapeKind::Rectangle) && ASelectedHotId > 3 ? ASelectedHotId - 4 : ASelectedHotId;
    SizeChangeValueforShapes(AShape, AShape->GetPointInZoom(at), AMovPt);
    // Link points scaled with a group take their connectors along.
    FollowConnectors(AShape);
    InvalidateMoved();
}

} // namespace vevav
