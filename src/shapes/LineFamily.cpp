/*
 * Holds the straight line, polyline, free line, polygon and measuring line, all built on TMyLine's
 * list of points. Each point is zoomed with GetPointInZoom and rounded to canvas pixels through
 * ScreenPoint, so hit tests, handles and previews all work on the same screen points. InWhichHot
 * records the handle under the mouse in SelectedHotId; Sizing previews and SizeChangeValue later
 * move that point. A polygon's last point is a copy of point 0: IsDrawingFinished creates it, and
 * the polygon overrides of Sizing and SizeChangeValue move the two together.
 */
#include "shapes/LineFamily.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "geometry/Geometry.h"
#include "platform/Region.h"
#include "platform/Round.h"
#include "shapes/ShapeGlyphs.h"

namespace vevav {

namespace {

// How far across a segment a click still hits it, in screen pixels.
constexpr int32_t ClickTolerance = 8;

// Half-open: left and top edges belong to the rectangle, right and bottom ones do not.
bool InHalfOpen(const TPoint& p, int32_t l, int32_t t, int32_t r, int32_t b)
{
    // Example: with l = 0 and r = 10, x = 0 is inside and x = 10 is outside; when l equals r or t
    // equals b, no point is inside.
    return l <= p.X && p.X < r && t <= p.Y && p.Y < b;
}

// Whether P hits the segment S-E (rounded screen points) within the click tolerance.
bool HitsSegment(const TPoint& S, const TPoint& E, const TPoint& P)
{
    // Example for a vertical segment at x = 100 running from y = 20 to y = 60: it is hit for 92 <=
    // X < 108 and 20 <= Y < 60.
    const int32_t d = ClickTolerance;
    if (S.X == E.X) // vertical, and also a segment of zero length: an empty band then
        return InHalfOpen(P, S.X - d, std::min(S.Y, E.Y), S.X + d, std::max(S.Y, E.Y));
    // Horizontal: the same band turned on its side, with Y within d of the segment and X limited
    // to the segment's extent.
    if (S.Y == E.Y)
        return InHalfOpen(P, std::min(S.X, E.X), S.Y - d, std::max(S.X, E.X), S.Y + d);
    // Slanted: only inside the segment's own box, then within the tolerance measured along the
    // shorter axis. Both dx and dy are non-zero here.
    if (!InHalfOpen(P, std::min(S.X, E.X), std::min(S.Y, E.Y), std::max(S.X, E.X),
                    std::max(S.Y, E.Y)))
        return false;
    const double dx = double(E.X) - S.X;
    const double dy = double(E.Y) - S.Y;
    // For a steep segment the allowed offset is measured along X at the click's height. Example: S
    // = (0,0), E = (10,40), P.Y = 20 gives xOn = 5, so X from -3 to 13 passes here, but the box
    // test above already limits X to 0..9.
    if (std::fabs(dy) >= std::fabs(dx)) {
        const double xOn = dx / dy * (double(P.Y) - S.Y) + S.X;
        return xOn - d <= P.X && P.X <= xOn + d;
    }
    // For a shallow segment the offset is measured along Y at the click's X in the same way.
    const double yOn = dy / dx * (double(P.X) - S.X) + S.Y;
    return yOn - d <= P.Y && P.Y <= yOn + d;
}

} // namespace

// ---- Construction -------------------------------------------------------------------------------

TMyLine::TMyLine(TShapeHost* AOwner) : TMyShape(AOwner)
{
    // Without an owner the arrow fields keep their initial values.
    if (AOwner) {
        FArrowOffset = AOwner->ArrowOffset();
        FArrowLength = AOwner->ArrowLength();
        FArrowAngle = AOwner->ArrowAngle();
        FArrowStyle = AOwner->ArrowStyle();
    }
}

// The settings are copied only when ShapeAs finds a line in Source; otherwise nothing changes.
void TMyLine::AssignOwnFields(const TMyShape& Source)
{
    // The arrow offset and the merge references belong to this line and stay.
    if (const auto* Line = ShapeAs<TMyLine>(&Source)) {
        FArrowLength = Line->FArrowLength;
        FArrowAngle = Line->FArrowAngle;
        FArrowStyle = Line->FArrowStyle;
    }
}

TMyPolyLine::TMyPolyLine(TShapeHost* AOwner) : TMyLine(AOwner)
{
    // Polylines start without heads whatever the component's default.
    FArrowStyle = TArrowStyle::ANone;
}

TMyRuleLine::TMyRuleLine(TShapeHost* AOwner) : TMyLine(AOwner)
{
    // These values replace those that TMyLine's constructor took from the owner, because the base
    // constructor has already run.
    FFont.SetSize(8);
    FArrowAngle = 10;
    FArrowLength = 20;
    FArrowStyle = TArrowStyle::ADouble;
}

void TMyRuleLine::AssignOwnFields(const TMyShape& Source)
{
    TMyLine::AssignOwnFields(Source);
    // Only the label text is copied; tick style and label visibility stay.
    if (const auto* Rule = ShapeAs<TMyRuleLine>(&Source))
        FUserInfo = Rule->FUserInfo;
}

// ---- Helpers --------------------------------------------------------------------------------------

TPoint TMyLine::ScreenPoint(int32_t PointID) const
{
    // The zoomed point rounded to a canvas pixel by MyPtToPt.
    return MyPtToPt(GetPointInZoom(PointID));
}

// dx and dy shift every segment, and Draging passes the mouse offset through them. With fewer than
// two points nothing is drawn.
void TMyLine::DrawSegments(TCanvas& MyCanvas, int32_t dx, int32_t dy) const
{
    // One MoveTo/LineTo per segment: LineTo leaves out its end pixel, so every joint is painted
    // exactly once, and an exclusive-or preview keeps it.
    for (int32_t i = 0; i + 1 < GetPointsCount(); ++i) {
        const TPoint a = ScreenPoint(i);
        const TPoint b = ScreenPoint(i + 1);
        MyCanvas.MoveTo(a.X + dx, a.Y + dy);
        MyCanvas.LineTo(b.X + dx, b.Y + dy);
    }
}

// The box of the zoomed points, with each edge rounded on its own. InHalfOpen leaves out its right
// and bottom edges, so a click exactly on them misses the free line.
TRect TMyLine::ScreenBounds() const
{
    TArrMyPoint zoomed;
    zoomed.reserve(ThePoints.size());
    for (int32_t i = 0; i < GetPointsCount(); ++i)
        zoomed.push_back(GetPointInZoom(i));
    const TMyRect b = GetPointsLTRB(zoomed);
    return {Round(b.Left), Round(b.Top), Round(b.Right), Round(b.Bottom)};
}

// ---- Handles and hit tests ------------------------------------------------------------------------

int32_t TMyLine::InWhichHot(const TPoint& Apoint)
{
    SelectedHotId = PointHandleAt(Apoint);
    return SelectedHotId;
}

bool TMyLine::IsClickedMeBeforeWhichPoint(int32_t& BeforeWhichPointID, const TPoint& Apoint) const
{
    // -1 stays on a miss. On a hit the result is the index of the end point of the first segment
    // hit in order. For example, a click on the segment from point 1 to point 2 gives 2.
    BeforeWhichPointID = -1;
    for (int32_t i = 0; i + 1 < GetPointsCount(); ++i) {
        if (HitsSegment(ScreenPoint(i), ScreenPoint(i + 1), Apoint)) {
            BeforeWhichPointID = i + 1;
            return true;
        }
    }
    return false;
}

bool TMyLine::IsClickedMe(TCanvas&, const TPoint& Apoint)
{
    int32_t unused = -1;
    return IsClickedMeBeforeWhichPoint(unused, Apoint);
}

bool TMyFreeLine::IsClickedMe(TCanvas&, const TPoint& Apoint)
{
    // A free line is hit anywhere inside the box of its points, not only near its stroke.
    if (GetPointsCount() == 0)
        return false;
    const TRect b = ScreenBounds();
    return InHalfOpen(Apoint, b.Left, b.Top, b.Right, b.Bottom);
}

bool TMyPolygon::IsClickedMe(TCanvas&, const TPoint& Apoint)
{
    TArrPoint pts;
    for (int32_t i = 0; i < GetPointsCount(); ++i)
        pts.push_back(ScreenPoint(i));
    // Only the pixel asked about matters: the region is built around it alone.
    return TRegion::CreatePolygonRgn(pts, TPolyFillMode::ALTERNATE,
                                     {Apoint.X, Apoint.Y, Apoint.X + 1, Apoint.Y + 1})
        .PtInRegion(Apoint.X, Apoint.Y);
}

void TMyLine::DrawHot(TCanvas& MyCanvas)
{
    if (!FOwner || !FOwner->HotShow())
        return;
    for (int32_t i = 0; i < GetPointsCount(); ++i)
        DrawSquare(*this, MyCanvas, GetPointInZoom(i));
    DrawDiamond(*this, MyCanvas, ZoomedValuePt(TextOutPoint), clYellow);
}

void TMyPolygon::DrawHot(TCanvas& MyCanvas)
{
    if (!FOwner || !FOwner->HotShow())
        return;
    // The closing copy shares its handle with point 0.
    for (int32_t i = 0; i + 1 < GetPointsCount(); ++i)
        DrawSquare(*this, MyCanvas, GetPointInZoom(i));
    DrawDiamond(*this, MyCanvas, ZoomedValuePt(TextOutPoint), clYellow);
}

void TMyFreeLine::DrawHot(TCanvas& MyCanvas)
{
    if (!FOwner || !FOwner->HotShow() || GetPointsCount() == 0)
        return;
    // A free line shows one red rectangle around its points instead of a square on each of its
    // many points.
    MyCanvas.Brush().SetStyle(TBrushStyle::bsClear);
    MyCanvas.Pen().SetColor(clRed);
    MyCanvas.Pen().SetStyle(TPenStyle::psSolid);
    MyCanvas.Pen().SetWidth(1);
    MyCanvas.Pen().SetMode(TPenMode::pmCopy);
    MyCanvas.Rectangle(ScreenBounds());
}

// ---- Previews -------------------------------------------------------------------------------------

void TMyLine::Drawing(TCanvas& MyCanvas, const TPoint& FromP, const TPoint& Top)
{
    // Only the segment from the previous point to the mouse is drawn.
    SetDragResizeRotateShapeMode(MyCanvas);
    MyCanvas.MoveTo(FromP.X, FromP.Y);
    MyCanvas.LineTo(Top.X, Top.Y);
}

void TMyFreeLine::Drawing(TCanvas& MyCanvas, const TPoint& FromP, const TPoint& Top)
{
    // Drawn for good, not exclusive-or: the stroke stays as the mouse goes on.
    MyCanvas.Pen().Assign(FPen);
    MyCanvas.MoveTo(FromP.X, FromP.Y);
    MyCanvas.LineTo(Top.X, Top.Y);
}

void TMyLine::Draging(TCanvas& MyCanvas, const TPoint& FromP, const TPoint& Top)
{
    DrawSegments(MyCanvas, Top.X - FromP.X, Top.Y - FromP.Y);
}

void TMyFreeLine::Draging(TCanvas& MyCanvas, const TPoint& FromP, const TPoint& Top)
{
    // A free line's drag preview is its box moved by the mouse offset, not its stroke.
    if (GetPointsCount() == 0)
        return;
    const int32_t dx = Top.X - FromP.X;
    const int32_t dy = Top.Y - FromP.Y;
    const TRect b = ScreenBounds();
    MyCanvas.MoveTo(b.Left + dx, b.Top + dy);
    MyCanvas.LineTo(b.Right + dx, b.Top + dy);
    MyCanvas.LineTo(b.Right + dx, b.Bottom + dy);
    MyCanvas.LineTo(b.Left + dx, b.Bottom + dy);
    MyCanvas.LineTo(b.Left + dx, b.Top + dy);
}

void TMyLine::Sizing(TCanvas& MyCanvas, const TPoint& FromP, const TPoint& Top)
{
    // The two segments meeting at the dragged handle are drawn from its moved position. Point 0
    // draws only to point 1, and the last point draws only to the one before it.
    const int32_t k = SelectedHotId;
    const int32_t n = GetPointsCount();
    if (k < 0 || k >= n)
        return;
    const TPoint h = ScreenPoint(k);
    const TPoint moved{h.X + Top.X - FromP.X, h.Y + Top.Y - FromP.Y};
    auto lineTo = [&](const TPoint& from, int32_t to) {
        const TPoint p = ScreenPoint(to);
        MyCanvas.MoveTo(from.X, from.Y);
        MyCanvas.LineTo(p.X, p.Y);
    };
    if (k >= 1)
        lineTo(moved, k - 1);
    if (k + 1 < n)
        lineTo(moved, k + 1);
}

void TMyPolygon::Sizing(TCanvas& MyCanvas, const TPoint& FromP, const TPoint& Top)
{
    // Example with n = 5, where point 4 is the copy of point 0: dragging handle 0 draws 0–1 in the
    // base call and the moved 4–3 here, and dragging handle 4 draws 4–3 there and the moved 0–1
    // here.
    TMyLine::Sizing(MyCanvas, FromP, Top);
    const int32_t k = SelectedHotId;
    const int32_t n = GetPointsCount();
    if (k < 0 || k >= n || n < 2)
        return;
    // The closing copy moves with point 0, so its other neighbour follows too.
    const int32_t dx = Top.X - FromP.X;
    const int32_t dy = Top.Y - FromP.Y;
    auto segment = [&](int32_t movedId, int32_t to) {
        const TPoint a = ScreenPoint(movedId);
        const TPoint b = ScreenPoint(to);
        MyCanvas.MoveTo(a.X + dx, a.Y + dy);
        MyCanvas.LineTo(b.X, b.Y);
    };
    if (k == n - 1)
        segment(0, 1);
    else if (k == 0)
        segment(n - 1, n - 2);
}

void TMyLine::Rotating(TCanvas& MyCanvas, const TMyPoint& ACp, double dAngle)
{
    // Each point is turned around ACp, and each turned point is joined to the one before it.
    TPoint previous{};
    for (int32_t i = 0; i < GetPointsCount(); ++i) {
        const TPoint p = MyPtToPt(RotateAPoint(GetPointInZoom(i), ACp, float(dAngle)));
        if (i > 0) {
            MyCanvas.MoveTo(previous.X, previous.Y);
            MyCanvas.LineTo(p.X, p.Y);
        }
        previous = p;
    }
}

// ---- Resizing -------------------------------------------------------------------------------------

void TMyLine::SizeChangeValue(const TMyPoint& FromP, const TMyPoint& Top)
{
    if (SelectedHotId < 0 || SelectedHotId >= GetPointsCount())
        return;
    PointAddXY(SelectedHotId, double(Top.X) - FromP.X, double(Top.Y) - FromP.Y);
    // For a measuring line the angle is taken from points 0 and 1. A vertical line gets pi/2, and
    // atan keeps the angle between -pi/2 and pi/2, so (dx, dy) = (-3, 3) and (3, -3) both give
    // -pi/4.
    if (IsExactly(TShapeKind::RuleLine) && GetPointsCount() >= 2) {
        const double dx = double(ThePoints[1].X) - ThePoints[0].X;
        const double dy = double(ThePoints[1].Y) - ThePoints[0].Y;
        FAngle = dx == 0 ? float(std::numbers::pi / 2) : float(std::atan(dy / dx));
        SetInfo(StoredLengthText().trimmed());
    }
    CenterPoint = ComputeCenterPoint(4);
}

void TMyPolygon::SizeChangeValue(const TMyPoint& FromP, const TMyPoint& Top)
{
    const int32_t k = SelectedHotId;
    const int32_t n = GetPointsCount();
    if (k < 0 || k >= n)
        return;
    // Example: moving point 0 of a five-point polygon by (5, -2) moves point 4 by (5, -2) as well.
    const double dx = double(Top.X) - FromP.X;
    const double dy = double(Top.Y) - FromP.Y;
    PointAddXY(k, dx, dy);
    // Point 0 and the closing copy stay one point.
    if (n > 1 && k == 0)
        PointAddXY(n - 1, dx, dy);
    else if (n > 1 && k == n - 1)
        PointAddXY(0, dx, dy);
    CenterPoint = ComputeCenterPoint(4);
}

// ---- Creation -------------------------------------------------------------------------------------

void TMyLine::Drawed(const TPoint& FromP, TPoint& Top)
{
    TMyShape::Drawed(FromP, Top);
    // Only an exact plain line asks the owner for a merge, and only when the owner's merge setting
    // is on. The merge is asked at the end point Top.
    if (IsExactly(TShapeKind::Line) && FOwner && FOwner->MergeLineShape())
        FOwner->GetMergeShape(this, false, PtToMyPt(Top));
}

bool TMyLine::IsDrawingFinished(TMouseButton, const TPoint&)
{
    return GetPointsCount() == 2;
}

bool TMyPolyLine::IsDrawingFinished(TMouseButton, const TPoint&)
{
    // The click that ends a polyline is one on the same screen pixel as the previous point, and
    // that duplicate is removed. For example, A, B, B becomes A, B. Fewer than three points can
    // never finish.
    const int32_t n = GetPointsCount();
    if (n < 3)
        return false;
    const TPoint last = ScreenPoint(n - 1);
    const TPoint before = ScreenPoint(n - 2);
    if (last.X != before.X || last.Y != before.Y)
        return false;
    ThePoints.pop_back();
    return true;
}

bool TMyFreeLine::IsDrawingFinished(TMouseButton, const TPoint&)
{
    // A free line is complete as soon as it has two points.
    return GetPointsCount() > 1;
}

bool TMyPolygon::IsDrawingFinished(TMouseButton, const TPoint& msMovPt)
{
    const int32_t n = GetPointsCount();
    if (n < 4)
        return false;
    // The last point follows the mouse, so the closing click must lie within the handle size of
    // point 0 or of the last placed point n - 2, in both axes. The handle size is 4 without an
    // owner. Example with s = 4: for point 0 at (100,100), a mouse at (103,97) is near.
    const int32_t s = FOwner ? FOwner->HotSize() : 4;
    auto near = [&](int32_t id) {
        const TMyPoint p = GetPointInZoom(id);
        return std::fabs(double(msMovPt.X) - p.X) < s && std::fabs(double(msMovPt.Y) - p.Y) < s;
    };
    if (!near(0) && !near(n - 2))
        return false;
    // The point following the mouse becomes the closing copy of the first.
    ThePoints.back() = ThePoints.front();
    return true;
}

void TMyPolyLine::AppendPoint(const TPoint& Apoint)
{
    TPoint p = Apoint;
    if (FOwner) {
        // The click is mirrored within the client area before it is stored. Mode1 flips Y, Mode2
        // flips both, Mode3 flips X, and Mode0 keeps it as is. Example: with a client height of
        // 400, Y = 100 in Mode1 becomes 300.
        switch (FOwner->XYMode()) {
        case TXYMode::Mode0: break;
        case TXYMode::Mode1: p.Y = FOwner->ClientHeight() - p.Y; break;
        case TXYMode::Mode2:
            p.X = FOwner->ClientWidth() - p.X;
            p.Y = FOwner->ClientHeight() - p.Y;
            break;
        case TXYMode::Mode3: p.X = FOwner->ClientWidth() - p.X; break;
        }
    }
    AddPoint(PtToMyPt(p));
}

// ---- Measurements ---------------------------------------------------------------------------------

QString TMyLine::GetInfo()
{
    // Only the plain line and the measuring line report a length; the others keep their Info.
    if (!IsExactly(TShapeKind::Line) && !IsExactly(TShapeKind::RuleLine))
        return QString();
    // The length text is also written into Info, so Info follows the current points after each
    // call.
    const QString text = StoredLengthText();
    SetInfo(text);
    return text;
}

QString TMyLine::StoredLengthText() const
{
    // Only points 0 and 1 are measured, zoomed, in the unit chosen by LengthTextByUnit.
    return LengthTextByUnit(GetPointInZoom(0), GetPointInZoom(1));
}

} // namespace vevav
