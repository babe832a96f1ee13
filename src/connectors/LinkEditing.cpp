// Editing a connector in the editor: its handles and cursors, the preview while it is drawn, the
// end of drawing (attaching, or splitting the connector it was dropped on), dragging it whole,
// and dragging its corners and segments while attached ends keep their place. Also the split
// point that splits the connector it is dropped on.

#include "connectors/LinkShapes.h"

#include <algorithm>

#include "geometry/Geometry.h"
#include "paint/PaintPrimitives.h"
#include "platform/Round.h"
#include "shapes/ShapeGlyphs.h"

namespace vevav {

int32_t TMyLinkLine::InWhichHot(const TPoint& Apoint)
{
    if (FOwner && FOwner->ShapeTool() == TDrawTool::SpRotateSelecting)
        return -1;
    SelectedHotId = -1;
    const int32_t s = FOwner ? FOwner->HotSize() : 4;
    const int32_t n = GetPointsCount();
    for (int32_t i = 0; i < n; ++i)
        if (InHotSquare(Apoint.X, Apoint.Y, GetPointInZoom(i), s))
            SelectedHotId = i;
    for (int32_t k = 0; k + 1 < n; ++k) {
        const TMyPoint a = GetPointInZoom(k);
        const TMyPoint b = GetPointInZoom(k + 1);
        if (InHotSquare(Apoint.X, Apoint.Y, {(b.X - a.X) / 2 + a.X, (b.Y - a.Y) / 2 + a.Y}, s))
            SelectedHotId = n + k;
    }
    return SelectedHotId;
}

TCursor TMyLinkLine::GetMouseCursor(int32_t X, int32_t Y)
{
    const int32_t h = InWhichHot({X, Y});
    const int32_t n = GetPointsCount();
    if (h >= 0 && h < n)
        return crSizeAll;
    if (h >= n) {
        const int32_t k = h - n;
        return IsLineHV(GetPointInZoom(k), GetPointInZoom(k + 1)) == TLinkLineStyle::llsVert
                   ? crSizeWE
                   : crSizeNS;
    }
    if (FOwner && (FOwner->ActionTool() == TActionTools::dtDrawing ||
                   FOwner->ActionTool() == TActionTools::dtResizing)) {
        TMyPoint p{float(X / Zoom()), float(Y / Zoom())};
        TMyLinkLine* line = nullptr;
        // Over a connector: the host's split cursor.
        if (FOwner->IsBreakLineByAPoint(p, line, nullptr) >= 0)
            return 1;
    }
    return crCross;
}

void TMyLinkLine::Drawing(TCanvas& MyCanvas, const TPoint& FromP, const TPoint& Top)
{
    // The connector starts where it was begun: its link point, else its first point (FromP
    // only before it has one; the interaction passes its last point, which moves on).
    TMyShape* startShape = GetStartShape();
    const TMyPoint start =
        startShape || GetPointsCount() > 0 ? GetStartPoint() : PtToMyPt(FromP);
    const TMyPoint end = PtToMyPt(Top);
    if (FLinkLineDrawStyle == TLinkLineDrawStyle::lldsFree || !FOwner) {
        SetDragResizeRotateShapeMode(MyCanvas);
        LineDraw(*this, MyCanvas, start, end);
        return;
    }
    FOwner->RouteLinkLine(&MyCanvas, *this, startShape, start, GetEndShape(), end,
                          Tdirections::dNone);
}

bool TMyLinkLine::IsDrawingFinished(TMouseButton, const TPoint&)
{
    // More than one point, and its end away from its start: the preview at the press routes
    // the connector from its start back to the same spot, which is no connector yet.
    return GetPointsCount() > 1 && !(ThePoints.front() == ThePoints.back());
}

void TMyLinkLine::Drawed(const TPoint& FromP, TPoint& Top)
{
    TMyLine::Drawed(FromP, Top);
    if (!FOwner)
        return;
    FOwner->GetMainShape(this, TLinkLineEndPoint::llEnd, PtToMyPt(Top));
    // Now in the document: the start shape lists it too (its start was attached while it was
    // being drawn, outside the document).
    if (TMyShape* start = GetStartShape(); start && IsInDocument())
        AddLinklineShape(*start, ShapeNo);
    const int32_t last = GetPointsCount() - 1;
    if (last < 0)
        return;
    // Both ends sit exactly on their link points.
    if (GetStartShape())
        SetPointInZoom(0, GetStartPoint());
    if (GetEndShape()) {
        SetPointInZoom(last, GetEndPoint());
        return;
    }
    // A free end dropped on another connector splits it there.
    TMyPoint p{float(Top.X / Zoom()), float(Top.Y / Zoom())};
    TMyLinkLine* other = nullptr;
    const int32_t k = FOwner->IsBreakLineByAPoint(p, other, this);
    if (k >= 0 && other)
        FOwner->BreakLine(this, {float(p.X * Zoom()), float(p.Y * Zoom())}, other, k);
}

void TMyLinkLine::DragChangeValuedxdy(double dx, double dy)
{
    TMyLine::DragChangeValuedxdy(dx, dy);
    if (!FOwner || !FOwner->IsOnlySelectedShape(this) || GetPointsCount() == 0)
        return;
    FOwner->GetMainShape(this, TLinkLineEndPoint::llStart, GetPointInZoom(0));
    FOwner->GetMainShape(this, TLinkLineEndPoint::llEnd, GetPointInZoom(GetPointsCount() - 1));
}

TArrMyPoint TMyLinkLine::EditedPoints(const TMyPoint& d, int32_t& k) const
{
    TArrMyPoint P;
    const int32_t n = GetPointsCount();
    for (int32_t i = 0; i < n; ++i)
        P.push_back(GetPointInZoom(i));
    const int32_t h = SelectedHotId;
    k = -1;
    if (h < 0 || h >= 2 * n - 1)
        return P;
    const bool segment = h >= n;
    k = segment ? h - n : h;
    const bool startAttached = FStartSpNo >= 0;
    const bool endAttached = FEndSpNo >= 0;
    auto count = [&] { return int32_t(P.size()); };
    auto insertTwice = [&](int32_t at, const TMyPoint& m) {
        P.insert(P.begin() + at, m);
        P.insert(P.begin() + at, m);
    };
    // Jogs keep an attached end and the start of its segment where they are.
    if (!segment) {
        if (startAttached && k == 1 && count() >= 2) {
            insertTwice(1, SplitALine(P[0], P[1]));
            k = 3;
        }
        if (endAttached && k == count() - 2 && k >= 0)
            insertTwice(k + 1, SplitALine(P[size_t(k)], P[size_t(k) + 1]));
    } else {
        if (startAttached && k == 0) {
            const TMyPoint m = SplitALine(P[0], SplitALine(P[0], P[1]));
            insertTwice(1, m);
            k = 2;
        }
        if (endAttached && k == count() - 2) {
            const TMyPoint& a = P[size_t(k)];
            const TMyPoint& b = P[size_t(k) + 1];
            insertTwice(k + 1, SplitALine(b, SplitALine(a, b)));
        }
    }
    const auto K = size_t(k);
    if (!segment) {
        // The neighbours follow across their segments, which stay horizontal or vertical.
        for (int32_t j : {k + 1, k - 1}) {
            if (j < 0 || j >= count())
                continue;
            TMyPoint& q = P[size_t(j)];
            if (IsLineHV(P[K], q) == TLinkLineStyle::llsHorz)
                q.Y += d.Y;
            else
                q.X += d.X;
        }
        P[K].X += d.X;
        P[K].Y += d.Y;
    } else if (k + 1 < count()) {
        if (IsLineHV(P[K], P[K + 1]) == TLinkLineStyle::llsHorz) {
            P[K].Y += d.Y;
            P[K + 1].Y += d.Y;
        } else {
            P[K].X += d.X;
            P[K + 1].X += d.X;
        }
    }
    return P;
}

void TMyLinkLine::SizeChangeValue(const TMyPoint& FromP, const TMyPoint& Top)
{
    const TMyPoint d{Top.X - FromP.X, Top.Y - FromP.Y};
    const int32_t n = GetPointsCount();
    const int32_t h = SelectedHotId;
    if (n == 0 || h < 0 || h >= 2 * n - 1)
        return;
    if (FOwner && h == 0)
        FOwner->GetMainShape(this, TLinkLineEndPoint::llStart,
                             {GetPointInZoom(0).X + d.X, GetPointInZoom(0).Y + d.Y});
    if (FOwner && h == n - 1)
        FOwner->GetMainShape(this, TLinkLineEndPoint::llEnd,
                             {GetPointInZoom(n - 1).X + d.X, GetPointInZoom(n - 1).Y + d.Y});
    if (FLinkLineDrawStyle == TLinkLineDrawStyle::lldsFree) {
        // A segment handle of a straight connector does nothing.
        if (h < n) {
            const TMyPoint p = GetPointInZoom(h);
            SetPointInZoom(h, {p.X + d.X, p.Y + d.Y});
        }
        return;
    }
    // Dragging an inner handle right or down hands the route to the user.
    if (h != 0 && h != n - 1 && (d.X > 0 || d.Y > 0))
        IsAutoMode = false;
    int32_t k = -1;
    const TArrMyPoint P = EditedPoints(d, k);
    const double z = Zoom();
    ThePoints.clear();
    for (const TMyPoint& p : P)
        ThePoints.push_back({float(p.X / z), float(p.Y / z)});
    CenterPoint = ComputeCenterPoint(4);
}

void TMyLinkLine::Sizing(TCanvas& MyCanvas, const TPoint& FromP, const TPoint& Top)
{
    if (FLinkLineDrawStyle == TLinkLineDrawStyle::lldsFree) {
        TMyLine::Sizing(MyCanvas, FromP, Top);
        return;
    }
    int32_t k = -1;
    const TArrMyPoint P = EditedPoints({float(Top.X - FromP.X), float(Top.Y - FromP.Y)}, k);
    if (k < 0)
        return;
    // The moved corner or segment with its neighbours, and one segment further on each side.
    const int32_t n = int32_t(P.size());
    for (int32_t dir : {1, -1}) {
        TMyPoint from = P[size_t(k)];
        for (int32_t j = k + dir; j != k + 3 * dir; j += dir) {
            if (j < 0 || j >= n)
                break;
            LineDraw(*this, MyCanvas, from, P[size_t(j)]);
            from = P[size_t(j)];
        }
    }
}

// ---- Split point --------------------------------------------------------------------------------

void TMyLineLinkLine::Drawed(const TPoint& FromP, TPoint& Top)
{
    TMyLinkPoint::Drawed(FromP, Top);
    if (!FOwner || GetPointsCount() < 4)
        return;
    TMyPoint c = GetCenterPoint();
    TMyLinkLine* line = nullptr;
    const int32_t k = FOwner->IsBreakLineByAPoint(c, line, this);
    if (k < 0 || !line || !FOwner->BreakLineByAPoint(c, line, k, this))
        return;
    // Placed again about the snapped centre; the link point is the split point itself, exactly,
    // whatever the rounding of the screen position at this zoom.
    ThePoints.clear();
    AddPointByMouse(Rounded({float(c.X * Zoom()), float(c.Y * Zoom())}));
    LinkPoints = {c};
}

} // namespace vevav
