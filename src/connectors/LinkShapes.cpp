/*
 * Connector lines and link-point markers: attaching connector ends to shapes, keeping each shape's
 * list of connectors in step, normalising points before painting, and painting with optional hops
 * over crossing connectors. AttachEnd and RestoreEnds update the shapes' LinkShapesNo lists, and
 * AttachEnd also reroutes through the owner. Draw runs MergePoints, which repeats MergePointsOnce,
 * then paints the segments using the owner's TLinkCrossings when there is one. ThePoints hold
 * document pixels and are read in screen pixels through GetPointInZoom.
 */
#include "connectors/LinkShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "connectors/LinkCrossings.h"
#include "paint/PaintPrimitives.h"
#include "platform/Round.h"
#include "shapes/ShapeGlyphs.h"

namespace vevav {

namespace {

// Coordinates this close count as one line when jogs are straightened (document pixels).
bool IsSmartEuqal(double a, double b)
{
    return std::fabs(a - b) <= 10;
}

} // namespace

// Keeps each connector number at most once in a shape's list; a negative number is ignored.
void AddLinklineShape(TMyShape& AShape, int32_t ALinkShapeNo)
{
    if (ALinkShapeNo < 0)
        return;
    auto& list = AShape.LinkShapesNo;
    if (std::find(list.begin(), list.end(), uint32_t(ALinkShapeNo)) == list.end())
        list.push_back(uint32_t(ALinkShapeNo));
}

void RemoveLinklineShape(TMyShape& AShape, int32_t ALinkShapeNo)
{
    if (ALinkShapeNo < 0)
        return;
    // std::erase removes every copy of the number, not just the first.
    std::erase(AShape.LinkShapesNo, uint32_t(ALinkShapeNo));
}

// ---- Connector ----------------------------------------------------------------------------------

TMyLinkLine::TMyLinkLine(TShapeHost* AOwner) : TMyLine(AOwner)
{
    // A connector made without an owner keeps its default draw style.
    if (AOwner)
        FLinkLineDrawStyle = AOwner->LinkLineDrawStyle();
}

void TMyLinkLine::Assign(const TMyShape& Source)
{
    TMyLine::Assign(Source);
    // The base copy runs even when assigning to itself; only the end fields are skipped then. Only
    // a connector source carries end attachments, and AssignOwnFields copies the draw style
    // separately.
    if (&Source == this)
        return;
    if (const auto* Link = ShapeAs<TMyLinkLine>(&Source)) {
        FStartSpNo = Link->FStartSpNo;
        FEndSpNo = Link->FEndSpNo;
        FStartSpPtId = Link->FStartSpPtId;
        FEndSpPtId = Link->FEndSpPtId;
    }
}

void TMyLinkLine::AssignOwnFields(const TMyShape& Source)
{
    TMyLine::AssignOwnFields(Source);
    if (const auto* Link = ShapeAs<TMyLinkLine>(&Source))
        FLinkLineDrawStyle = Link->FLinkLineDrawStyle;
}

TMyShape* TMyLinkLine::GetStartShape() const
{
    // Ends are stored as shape numbers; a number of -1 means the end is free.
    return FOwner && FStartSpNo >= 0 ? FOwner->GetShapeByNo(FStartSpNo) : nullptr;
}

TMyShape* TMyLinkLine::GetEndShape() const
{
    return FOwner && FEndSpNo >= 0 ? FOwner->GetShapeByNo(FEndSpNo) : nullptr;
}

TMyPoint TMyLinkLine::GetStartPoint() const
{
    // An attached end gives the shape's link point scaled to the zoom; a free end gives the
    // connector's own first point.
    if (const TMyShape* s = GetStartShape())
        return s->GetLinkPointInZoom(FStartSpPtId);
    return GetPointInZoom(0);
}

TMyPoint TMyLinkLine::GetEndPoint() const
{
    if (const TMyShape* s = GetEndShape())
        return s->GetLinkPointInZoom(FEndSpPtId);
    return GetPointInZoom(GetPointsCount() - 1);
}

bool TMyLinkLine::AttachedLinkPoint(bool Start, TMyPoint& Apoint) const
{
    const TMyShape* s = Start ? GetStartShape() : GetEndShape();
    if (!s)
        return false;
    // Unlike GetStartPoint, this returns the unscaled link point, so MergePointsOnce can compare
    // it with ThePoints.
    Apoint = s->GetLinkPoint(Start ? FStartSpPtId : FEndSpPtId);
    return true;
}

bool TMyLinkLine::CreateSrcLink(int32_t AShapeId, int32_t AShapeLinkPtID)
{
    return AttachEnd(true, AShapeId, AShapeLinkPtID);
}

bool TMyLinkLine::CreateDestLink(int32_t AShapeId, int32_t AShapeLinkPtID)
{
    return AttachEnd(false, AShapeId, AShapeLinkPtID);
}

bool TMyLinkLine::AttachEnd(bool Start, int32_t AShapeId, int32_t AShapeLinkPtID)
{
    // Only a connector of the document can be listed by its shapes.
    if (!IsInDocument())
        return false;
    try {
        TMyShape* shape = FOwner->ShapeWithId(AShapeId);
        // AShapeId is looked up as an id, but the end stores the shape's ShapeNo. A link point
        // index outside the shape's range refuses the attachment.
        if (!shape || AShapeLinkPtID < 0 || AShapeLinkPtID >= shape->GetLinkPointsCount())
            return false;
        int32_t& no = Start ? FStartSpNo : FEndSpNo;
        int32_t& id = Start ? FStartSpPtId : FEndSpPtId;
        const int32_t otherNo = Start ? FEndSpNo : FStartSpNo;
        // The old shape keeps the connector listed while the other end still holds on to it.
        if (TMyShape* old = Start ? GetStartShape() : GetEndShape(); old && otherNo != old->ShapeNo)
            RemoveLinklineShape(*old, ShapeNo);
        no = shape->ShapeNo;
        id = AShapeLinkPtID;
        AddLinklineShape(*shape, ShapeNo);
        RouteAll(nullptr);
        FOwner->Invalidate();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TMyLinkLine::RestoreEnds(int32_t StartId, int32_t StartPtId, int32_t EndId,
                              int32_t EndPtId)
{
    if (!IsInDocument())
        return;
    // Follows the same rule as AttachEnd, except that an id of -1 or an unknown id frees the end,
    // no link point range is checked and no reroute follows. Example: with both ends on shape X,
    // restoring the start to Y while the end stays on X leaves X listing the connector.
    auto restore = [&](bool Start, int32_t Id, int32_t PtId) {
        TMyShape* target = Id >= 0 ? FOwner->ShapeWithId(Id) : nullptr;
        int32_t& no = Start ? FStartSpNo : FEndSpNo;
        int32_t& pt = Start ? FStartSpPtId : FEndSpPtId;
        const int32_t otherNo = Start ? FEndSpNo : FStartSpNo;
        TMyShape* old = Start ? GetStartShape() : GetEndShape();
        if (old && old != target && otherNo != old->ShapeNo)
            RemoveLinklineShape(*old, ShapeNo);
        no = target ? target->ShapeNo : -1;
        pt = target ? PtId : -1;
        if (target)
            AddLinklineShape(*target, ShapeNo);
    };
    restore(true, StartId, StartPtId);
    // The end is restored after the start, so its check of the other end already sees the restored
    // start.
    restore(false, EndId, EndPtId);
}

void TMyLinkLine::RouteAll(TCanvas* ACanvas)
{
    if (!FOwner)
        return;
    FOwner->RouteLinkLine(ACanvas, *this, GetStartShape(), GetStartPoint(), GetEndShape(),
                          GetEndPoint(), Tdirections::dNone);
}

void TMyLinkLine::SetLinkLineDrawStyle(TLinkLineDrawStyle Value)
{
    if (Value == FLinkLineDrawStyle)
        return;
    // Switching to free keeps only the first and last points. Switching to orthogonal turns auto
    // mode back on and reroutes when there are at least two points.
    if (Value == TLinkLineDrawStyle::lldsFree) {
        if (GetPointsCount() >= 2)
            ThePoints = {ThePoints.front(), ThePoints.back()};
        FLinkLineDrawStyle = Value;
    } else {
        IsAutoMode = true;
        FLinkLineDrawStyle = Value;
        if (GetPointsCount() >= 2)
            RouteAll(nullptr);
    }
    if (FOwner)
        FOwner->Invalidate();
}

TLinkLineStyle TMyLinkLine::IsLineHV(const TMyPoint& A, const TMyPoint& B)
{
    // A segment is vertical only when its rise is strictly greater than its run, so a 45-degree or
    // zero-length segment counts as horizontal. Differences are taken in double.
    return std::fabs(double(A.Y) - B.Y) > std::fabs(double(A.X) - B.X) ? TLinkLineStyle::llsVert
                                                                        : TLinkLineStyle::llsHorz;
}

TMyPoint TMyLinkLine::SplitALine(const TMyPoint& A, const TMyPoint& B)
{
    // Returns the midpoint along the dominant axis and keeps A's other coordinate: A (0,0) and B
    // (10,2) form a horizontal segment and give (5,0).
    if (IsLineHV(A, B) == TLinkLineStyle::llsHorz)
        return {float(A.X + (double(B.X) - A.X) / 2), A.Y};
    return {A.X, float(A.Y + (double(B.Y) - A.Y) / 2)};
}

// ---- Normalisation ------------------------------------------------------------------------------

bool TMyLinkLine::MergePointsOnce()
{
    TArrMyPoint& P = ThePoints;
    if (P.size() < 2)
        return false;
    bool changed = false;
    // Consecutive duplicate points are removed first, in place.
    for (size_t i = 1; i < P.size();) {
        if (P[i] == P[i - 1]) {
            P.erase(P.begin() + ptrdiff_t(i));
            changed = true;
        } else {
            ++i;
        }
    }
    TMyPoint S, E;
    const bool startAttached = AttachedLinkPoint(true, S);
    const bool endAttached = AttachedLinkPoint(false, E);
    const bool bothAttached = startAttached && endAttached;
    // With both ends attached and four or fewer points, only duplicates are removed, so a Z
    // between two shapes survives.
    if (P.size() <= 4 && bothAttached)
        return changed;

    // Straighten small jogs, one point per pass.
    for (;;) {
        const size_t n = P.size();
        bool acted = false;
        // Each pass removes at most one interior point, then the scan restarts on the shortened
        // list.
        for (size_t i = 1; i + 1 < n && !acted; ++i) {
            const bool last = i + 1 == n - 1;
            // A point within 10 on X of both neighbours lies on a near-straight run: the next
            // point snaps to the previous one's X and the middle point is removed. The same
            // applies on Y. Example: (0,0), (3,50), (6,100) becomes (0,0), (0,100).
            if (IsSmartEuqal(P[i].X, P[i - 1].X) && IsSmartEuqal(P[i].X, P[i + 1].X)) {
                // An attached end does not move: the point before the jog does.
                if (endAttached && last)
                    P[i - 1].X = P[i + 1].X;
                else
                    P[i + 1].X = P[i - 1].X;
                acted = true;
            } else if (IsSmartEuqal(P[i].Y, P[i - 1].Y) && IsSmartEuqal(P[i].Y, P[i + 1].Y)) {
                if (endAttached && last)
                    P[i - 1].Y = P[i + 1].Y;
                else
                    P[i + 1].Y = P[i - 1].Y;
                acted = true;
            }
            if (acted)
                P.erase(P.begin() + ptrdiff_t(i));
        }
        if (!acted)
            break;
        changed = true;
    }

    // A connector between two shapes that has collapsed onto a line away from its link points
    // becomes a Z between them.
    if (P.size() <= 2 && bothAttached && (P.empty() || !(P.front() == S) || !(P.back() == E))) {
        // Ends that lie mostly side by side get a vertical middle leg at the midpoint of X: S
        // (0,0) and E (100,40) give (0,0), (50,0), (50,40), (100,40). Otherwise the middle leg is
        // horizontal, at the midpoint of Y.
        if (std::fabs(double(S.Y) - E.Y) < std::fabs(double(S.X) - E.X)) {
            const float mx = float(std::min(S.X, E.X) + std::fabs(double(E.X) - S.X) / 2);
            P = {S, {mx, S.Y}, {mx, E.Y}, E};
        } else {
            const float my = float(std::min(S.Y, E.Y) + std::fabs(double(E.Y) - S.Y) / 2);
            P = {S, {S.X, my}, {E.X, my}, E};
        }
        changed = true;
    }
    return changed;
}

void TMyLinkLine::MergePoints()
{
    // Each run either removes a point or ends in a form the next run keeps; the bound is a guard.
    const size_t bound = ThePoints.size() + 4;
    for (size_t k = 0; k < bound && MergePointsOnce(); ++k) {
    }
}

// ---- Painting -----------------------------------------------------------------------------------

void TMyLinkLine::DrawHalfCircle(TCanvas& MyCanvas, const TPoint& c, int32_t r) const
{
    // The upper half (screen Y grows downwards), from the right end over the top to the left end.
    // One polyline: a painting with many crossings draws it often.
    const int32_t steps = std::clamp(r, 4, 32) * 2;
    TArrPoint arc;
    arc.reserve(size_t(steps) + 1);
    // With r = 10 there are 20 steps and 21 points, from (c.X+10, c.Y) through (c.X, c.Y-10) to
    // (c.X-10, c.Y). The clamp to 4..32 changes only the step count, never the radius.
    arc.push_back({Round(double(c.X) + r), c.Y});
    for (int32_t k = 1; k <= steps; ++k) {
        const double a = std::numbers::pi * k / steps;
        arc.push_back({Round(c.X + r * std::cos(a)), Round(c.Y - r * std::sin(a))});
    }
    MyCanvas.Polyline(arc);
    // Leaves the canvas pen position at the arc's left end.
    MyCanvas.MoveTo(arc.back().X, arc.back().Y);
}

void TMyLinkLine::DrawSegmentsWithHops(TCanvas& MyCanvas)
{
    // The owner may hold one set of crossings shared by all connectors painted on this canvas.
    const TLinkCrossings* crossings = FOwner ? FOwner->LinkCrossingsOn(MyCanvas) : nullptr;
    std::optional<TLinkCrossings> own;
    if (!crossings) {
        // Painted alone: only its own vertical segments can be crossed.
        own.emplace(std::vector<const TMyLinkLine*>{this});
        crossings = &*own;
    }
    // R is scaled by the zoom so the hop size matches the screen-pixel segments.
    const int32_t r = Round(R * Zoom());
    std::vector<TMyPoint> found;
    for (int32_t i = 0; i + 1 < GetPointsCount(); ++i) {
        const TMyPoint a = GetPointInZoom(i);
        const TMyPoint b = GetPointInZoom(i + 1);
        found.clear();
        // Only horizontal segments hop.
        if (IsLineHV(a, b) == TLinkLineStyle::llsHorz)
            crossings->CrossingsOf(a, b, found);
        if (found.empty()) {
            LineDraw(*this, MyCanvas, a, b);
            continue;
        }
        // Crossings arrive in increasing X, so each segment is drawn from its left end whichever
        // way it runs.
        const TMyPoint left = a.X <= b.X ? a : b;
        const TMyPoint right = a.X <= b.X ? b : a;
        TMyPoint cursor = left;
        for (const TMyPoint& c : found) {
            // A crossing too close to the segment's end or to the previous hop gets none.
            if (right.X > c.X + r && c.X - r > cursor.X) {
                // Example: a segment from X 0 to 100 with r 5 and crossings at 3, 50 and 52. The
                // crossing at 3 is too near the start, 50 hops from 45 to 55, and 52 is skipped
                // because 47 is not past 55.
                LineDraw(*this, MyCanvas, cursor, {c.X - r, cursor.Y});
                DrawHalfCircle(MyCanvas, Rounded(c), r);
                cursor = {c.X + r, cursor.Y};
            }
        }
        LineDraw(*this, MyCanvas, cursor, right);
    }
}

void TMyLinkLine::Draw(TCanvas& MyCanvas)
{
    SetDrawShapeMode(*this, MyCanvas);
    SetPS(MyCanvas, FPen.Style(), FPen.Color(), FPen.Width());
    // Points are normalised on every paint, before the segments and heads are drawn, so painting
    // can change ThePoints.
    MergePoints();
    // The owner's CrossLine setting decides whether horizontal segments hop over crossings.
    if (FOwner && FOwner->CrossLine())
        DrawSegmentsWithHops(MyCanvas);
    else
        DrawSegments(MyCanvas, 0, 0);
    DrawHeads(MyCanvas, false);
    MyCanvas.DeselectGeometricPen();
    SetDrawShapeMode(*this, MyCanvas);
    DrawInfo(MyCanvas);
}

void TMyLinkLine::DrawHot(TCanvas& MyCanvas)
{
    if (!FOwner || !FOwner->HotShow())
        return;
    const int32_t h = FOwner->HotSize();
    auto mode = [&] {
        if (FLocked)
            SetDrawLockedHotMode(MyCanvas);
        else
            SetDrawHotMode(MyCanvas);
    };
    auto square = [&](const TMyPoint& p) {
        const TPoint q = Rounded(p);
        MyCanvas.Rectangle(q.X - h, q.Y - h, q.X + h, q.Y + h);
    };
    const int32_t n = GetPointsCount();
    mode();
    // Free connectors get a square on every point. Orthogonal ones get squares at both ends,
    // diamonds at inner corners and squares at segment midpoints, at the same positions InWhichHot
    // tests, where a midpoint handle is numbered n + k.
    if (FLinkLineDrawStyle == TLinkLineDrawStyle::lldsFree) {
        for (int32_t i = 0; i < n; ++i)
            square(GetPointInZoom(i));
    } else if (n > 0) {
        square(GetPointInZoom(0));
        square(GetPointInZoom(n - 1));
        // Inner corner diamonds and midpoint squares are filled without an outline; the pen goes
        // back to solid afterwards.
        MyCanvas.Pen().SetStyle(TPenStyle::psClear);
        for (int32_t i = 1; i + 1 < n; ++i) {
            const TPoint q = Rounded(GetPointInZoom(i));
            MyCanvas.Polygon({{q.X - h, q.Y}, {q.X, q.Y - h}, {q.X + h, q.Y}, {q.X, q.Y + h}});
        }
        for (int32_t k = 0; k + 1 < n; ++k) {
            const TMyPoint a = GetPointInZoom(k);
            const TMyPoint b = GetPointInZoom(k + 1);
            square({(b.X - a.X) / 2 + a.X, (b.Y - a.Y) / 2 + a.Y});
        }
        MyCanvas.Pen().SetStyle(TPenStyle::psSolid);
    }
    // Whenever handles are shown, a diamond also marks TextOutPoint scaled to the zoom.
    DrawDiamond(*this, MyCanvas, ZoomedValuePt(TextOutPoint), Global_ColorofHot);
}

// ---- Link points --------------------------------------------------------------------------------

void TMyLinkPoint::AddPointByMouse(const TPoint& Apoint)
{
    // The marker is placed with one click; later clicks change nothing.
    if (GetPointsCount() > 0)
        return;
    // The marker is a square of FSize document pixels, scaled to the zoom and centred on the
    // click. Its corners run top-left, top-right, bottom-right, bottom-left, so 0-2 and 1-3 are
    // its diagonals.
    const double s = FSize * Zoom();
    const double h = s / 2;
    AddPoint({float(Apoint.X - h), float(Apoint.Y - h)});
    AddPoint({float(Apoint.X + h), float(Apoint.Y - h)});
    AddPoint({float(Apoint.X + h), float(Apoint.Y + h)});
    AddPoint({float(Apoint.X - h), float(Apoint.Y + h)});
}

void TMyLinkPoint::Draw(TCanvas& MyCanvas)
{
    if (GetPointsCount() < 4)
        return;
    SetDrawShapeMode(*this, MyCanvas);
    MyCanvas.Brush().SetStyle(TBrushStyle::bsSolid);
    MyCanvas.Brush().SetColor(FPen.Color());
    // Draws an X along the two diagonals; with fewer than four corners nothing is drawn.
    LineDraw(*this, MyCanvas, GetPointInZoom(0), GetPointInZoom(2));
    LineDraw(*this, MyCanvas, GetPointInZoom(1), GetPointInZoom(3));
}

void TMyLinkPoint::Drawing(TCanvas& MyCanvas, const TPoint& FromP, const TPoint&)
{
    SetDragResizeRotateShapeMode(MyCanvas);
    // The preview is an unscaled circle of size FSize whose top-left is the press point, not
    // centred like the placed marker.
    MyCanvas.Ellipse(FromP.X, FromP.Y, FromP.X + FSize, FromP.Y + FSize);
}

int32_t TMyLinkPoint::InWhichHot(const TPoint&)
{
    // A marker has no handles, so no hot is ever selected.
    SelectedHotId = -1;
    return -1;
}

void TMyLineLinkLine::AddPointByMouse(const TPoint& Apoint)
{
    TMyLinkPoint::AddPointByMouse(Apoint);
    // A link point on a connector offers exactly one port: its centre.
    if (GetPointsCount() >= 4)
        LinkPoints = {GetCenterPoint()};
}

void TMyLineLinkLine::Draw(TCanvas& MyCanvas)
{
    if (GetPointsCount() < 4)
        return;
    SetDrawShapeMode(*this, MyCanvas);
    MyCanvas.Brush().SetStyle(TBrushStyle::bsSolid);
    MyCanvas.Brush().SetColor(FPen.Color());
    const TPoint a = Rounded(GetPointInZoom(0));
    const TPoint b = Rounded(GetPointInZoom(2));
    // Draws a filled disc in the box spanned by corners 0 and 2.
    MyCanvas.Ellipse(a.X, a.Y, b.X, b.Y);
}

void TMyLineLinkLine::DrawHot(TCanvas& MyCanvas)
{
    if (GetPointsCount() < 4 || !FOwner || !FOwner->HotShow())
        return;
    SetDrawHotMode(MyCanvas);
    MyCanvas.Pen().SetColor(clBlack);
    MyCanvas.Pen().SetMode(TPenMode::pmCopy);
    MyCanvas.Brush().SetStyle(TBrushStyle::bsSolid);
    // The highlight is a lime disc with a black outline, drawn in copy mode.
    MyCanvas.Brush().SetColor(clLime);
    const TPoint a = Rounded(GetPointInZoom(0));
    const TPoint b = Rounded(GetPointInZoom(2));
    MyCanvas.Ellipse(a.X, a.Y, b.X, b.Y);
}

TPoint Rounded(const TMyPoint& p)
{
    // Each coordinate is rounded with RoundClamped.
    return {RoundClamped(p.X), RoundClamped(p.Y)};
}

bool InHotSquare(double X, double Y, const TMyPoint& Target, int32_t s)
{
    const TPoint t = Rounded(Target);
    // The hit area is a half-open square: with s 4 and target (10,10), X and Y must lie in [6,14).
    return t.X - s <= X && X < t.X + s && t.Y - s <= Y && Y < t.Y + s;
}

} // namespace vevav
