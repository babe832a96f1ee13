/*
 * Rectangle-family shapes built on four stored corners: the rectangle itself, an ellipse drawn in
 * the same box, and a group that paints only its info text. Two mouse clicks fill the corners.
 * Painting, previews, hit tests and resizing turn the corners back by -FAngle about a centre so
 * they can work on an axis-parallel box, then turn the results forward again. InWhichHot stores
 * the handle under the mouse in SelectedHotId, and ResizedCorners reads it later, so a hit test
 * must come before Sizing or SizeChangeValue. Sizing previews a zoomed copy, while SizeChangeValue
 * commits the corners and refreshes the CenterPoint field.
 */
#include "shapes/RectangleFamily.h"

#include <cmath>
#include <numbers>

#include "geometry/Geometry.h"
#include "geometry/Units.h"
#include "platform/Region.h"
#include "platform/Round.h"
#include "shapes/ShapeGlyphs.h"

namespace vevav {

namespace {

// True only while the owner's tool is rotating or rotate-selecting. A shape without an owner
// counts as not rotating, so its side handles stay available.
bool IsRotatingAction(const TShapeHost* owner)
{
    if (!owner)
        return false;
    const TActionTools a = owner->ActionTool();
    return a == TActionTools::dtRotating || a == TActionTools::dtRotateSelecting;
}

// Unit words of the measurement texts, by unit.
const char* const AreaWords[] = {"pixel(s)2", "mm2", "cm2", "dm2", "m2", "inch2"};
// Both tables are indexed by the TUnits value, so their order must follow that enum.
const char* const LengthWords[] = {"pixel(s)", "mm", "cm", "dm", "m", "in"};

} // namespace

// ---- Geometry -------------------------------------------------------------------------------------

TMyPoint TMyRectangle::GetCenterPoint() const
{
    // Recomputed from the corners every time, so it stays right whatever moved them.
    return ComputeCenterPoint(4);
}

// The document-unit centre scaled by the current zoom, for drawing and hit tests on screen.
TMyPoint TMyRectangle::GetCenterPointInZoom() const
{
    return ZoomedValuePt(GetCenterPoint());
}

std::array<TMyPoint, 8> TMyRectangle::HandlePositions(bool InZoom) const
{
    std::array<TMyPoint, 8> h{};
    // With fewer than four corners every handle stays at (0,0).
    if (GetPointsCount() < 4)
        return h;
    const TMyPoint centre = InZoom ? GetCenterPointInZoom() : GetCenterPoint();
    std::array<TMyPoint, 4> c;
    for (int i = 0; i < 4; ++i) {
        const TMyPoint p = InZoom ? ZoomedValuePt(ThePoints[size_t(i)]) : ThePoints[size_t(i)];
        // Turning back by -FAngle makes the box axis-parallel, so each edge middle is a plain
        // average of two corner coordinates.
        c[size_t(i)] = RotateAPoint(p, centre, -FAngle);
    }
    for (int i = 0; i < 4; ++i)
        h[size_t(i)] = c[size_t(i)];
    // With angle 0 and corners (0,0), (10,0), (10,6), (0,6), handles 4 to 7 come out as (5,0),
    // (10,3), (5,6) and (0,3). Handle 7 takes its y from edge 1-2, which matches edge 0-3's in the
    // unrotated box.
    h[4] = {c[0].X + (c[1].X - c[0].X) / 2, c[0].Y};
    h[5] = {c[1].X, c[1].Y + (c[2].Y - c[1].Y) / 2};
    h[6] = {c[3].X + (c[2].X - c[3].X) / 2, c[2].Y};
    h[7] = {c[0].X, c[1].Y + (c[2].Y - c[1].Y) / 2};
    for (TMyPoint& p : h)
        p = RotateAPoint(p, centre, FAngle);
    // The corners themselves are the stored ones, untouched by the round trip.
    for (int i = 0; i < 4; ++i)
        h[size_t(i)] = InZoom ? ZoomedValuePt(ThePoints[size_t(i)]) : ThePoints[size_t(i)];
    return h;
}

std::array<bool, 8> TMyRectangle::ShownHandles() const
{
    std::array<bool, 8> shown{true, true, true, true, false, false, false, false};
    // Handles 4 and 6 lie on the top and bottom edges and move vertically, which is why they
    // follow the vertical flag; 5 and 7 follow the horizontal one.
    if (!IsRotatingAction(FOwner) && FShowSideHot) {
        shown[4] = shown[6] = FShowVerticalSideHot;
        shown[5] = shown[7] = FShowHorizontalSideHot;
    }
    return shown;
}

TMyPoint TMyRectangle::GetPoint(int32_t PointID) const
{
    // Ids 0 to 3 come straight from the stored corners and ids 4 to 7 are computed edge middles in
    // document units. Any other id, or a side id on an unfinished shape, gives (0,0).
    if (PointID >= 0 && PointID < 4)
        return TMyShape::GetPoint(PointID);
    if (PointID >= 4 && PointID < 8 && GetPointsCount() >= 4)
        return HandlePositions(false)[size_t(PointID)];
    return {0, 0};
}

// ---- Creation -------------------------------------------------------------------------------------

void TMyRectangle::AddPointByMouse(const TPoint& Apoint)
{
    // The first click only stores the start corner. The second click builds the other three in
    // corner order: 1 gets the new x and the first y, 2 the new point, 3 the first x and the new
    // y.
    if (GetPointsCount() == 0) {
        AddPoint(PtToMyPt(Apoint));
        return;
    }
    if (GetPointsCount() != 1)
        return;
    // When the clicks share an x or a y, the count stays at 1, so IsDrawingFinished stays false
    // and the next click tries again.
    const TMyPoint e = GetPointInZoom(0);
    const TMyPoint p = PtToMyPt(Apoint);
    // No zero-width or zero-height box from the mouse.
    if (p.X == e.X || p.Y == e.Y)
        return;
    AddPoint({p.X, e.Y});
    AddPoint(p);
    AddPoint({e.X, p.Y});
}

bool TMyRectangle::IsDrawingFinished(TMouseButton, const TPoint&)
{
    // Finished exactly when the second click has produced all four corners.
    return GetPointsCount() == 4;
}

// ---- Previews -------------------------------------------------------------------------------------

void TMyRectangle::Drawing(TCanvas& MyCanvas, const TPoint& FromP, const TPoint& Top)
{
    // Rubber-band preview between the two raw mouse points, drawn before any corner exists.
    MyCanvas.Rectangle(FromP.X, FromP.Y, Top.X, Top.Y);
}

void TMyRectangle::Draging(TCanvas& MyCanvas, const TPoint& FromP, const TPoint& Top)
{
    if (GetPointsCount() < 4)
        return;
    // dx and dy are the mouse travel since the drag began and are added to every zoomed corner.
    // Index i % 4 repeats corner 0 as a fifth point, which closes the outline.
    const int32_t dx = Top.X - FromP.X;
    const int32_t dy = Top.Y - FromP.Y;
    TArrPoint pts;
    for (int i = 0; i <= 4; ++i) {
        const TPoint p = MyPtToPt(GetPointInZoom(i % 4));
        pts.push_back({p.X + dx, p.Y + dy});
    }
    MyCanvas.Polyline(pts);
}

void TMyRectangle::Rotating(TCanvas& MyCanvas, const TMyPoint& ACp, double dAngle)
{
    if (GetPointsCount() < 4)
        return;
    TArrPoint pts;
    for (int i = 0; i <= 4; ++i)
        pts.push_back(MyPtToPt(RotateAPoint(GetPointInZoom(i % 4), ACp, float(dAngle))));
    MyCanvas.Polyline(pts);
}

// ---- Painting -------------------------------------------------------------------------------------

void TMyRectangle::Draw(TCanvas& MyCanvas)
{
    if (GetPointsCount() < 4)
        return;
    SetDrawShapeMode(*this, MyCanvas);
    TArrPoint pts;
    for (int i = 0; i <= 4; ++i)
        pts.push_back(MyPtToPt(GetPointInZoom(i % 4)));
    // Five points whose last equals the first give a closed outline. Text-kind shapes skip the
    // info text.
    PowerDrawShape(MyCanvas, pts, int32_t(pts.size()), true);
    if (!IsA(TShapeKind::Text))
        DrawInfo(MyCanvas);
}

void TMyRectangle::DrawHot(TCanvas& MyCanvas)
{
    if (GetPointsCount() < 4)
        return;
    const std::array<TMyPoint, 8> handles = HandlePositions(true);
    // Squares need an owner whose HotShow is on. The diamond below is drawn even without an owner,
    // because DrawDiamond applies its own conditions.
    if (FOwner && FOwner->HotShow()) {
        if (!IsRotatingAction(FOwner) && FShowSideHot) {
            for (int i = 0; i < 4; ++i)
                DrawSquare(*this, MyCanvas, handles[size_t(i)]);
            if (FShowVerticalSideHot) {
                DrawSquare(*this, MyCanvas, handles[4]);
                DrawSquare(*this, MyCanvas, handles[6]);
            }
            if (FShowHorizontalSideHot) {
                DrawSquare(*this, MyCanvas, handles[5]);
                DrawSquare(*this, MyCanvas, handles[7]);
            }
        } else {
            // While rotating, or with side handles switched off, only the corners get squares.
            for (int i = 0; i < 4; ++i)
                DrawSquare(*this, MyCanvas, handles[size_t(i)]);
        }
    }
    DrawDiamond(*this, MyCanvas, ZoomedValuePt(TextOutPoint), clYellow);
}

// ---- Hit tests ------------------------------------------------------------------------------------

int32_t TMyRectangle::InWhichHot(const TPoint& Apoint)
{
    // The reset comes first, so every path, including the early return, reports -1 when nothing is
    // hit, and ResizedCorners never sees a stale handle.
    SelectedHotId = -1;
    if (GetPointsCount() < 4)
        return SelectedHotId;
    const std::array<TMyPoint, 8> handles = HandlePositions(true);
    const std::array<bool, 8> shown = ShownHandles();
    const int32_t s = FOwner ? FOwner->HotSize() : 4;
    for (int i = 0; i < 8; ++i) {
        if (!shown[size_t(i)])
            continue;
        // With s = 4, a handle at (100,50) catches x from 96 to 103 and y from 46 to 53.
        const TPoint h = MyPtToPt(handles[size_t(i)]);
        // Half-open zones; where they overlap the highest id wins.
        if (h.X - s <= Apoint.X && Apoint.X < h.X + s && h.Y - s <= Apoint.Y && Apoint.Y < h.Y + s)
            SelectedHotId = i;
    }
    return SelectedHotId;
}

bool TMyRectangle::IsClickedMe(TCanvas&, const TPoint& Apoint)
{
    if (GetPointsCount() < 4)
        return false;
    // Corner polygon in zoomed screen points, filled in alternate mode.
    TArrPoint corners;
    for (int i = 0; i < 4; ++i)
        corners.push_back(MyPtToPt(GetPointInZoom(i)));
    // Only the pixel asked about matters: the region is built around it alone.
    return TRegion::CreatePolygonRgn(corners, TPolyFillMode::ALTERNATE,
                                     {Apoint.X, Apoint.Y, Apoint.X + 1, Apoint.Y + 1})
        .PtInRegion(Apoint.X, Apoint.Y);
}

TCursor TMyRectangle::GetMouseCursor(int32_t X, int32_t Y)
{
    const int32_t h = InWhichHot({X, Y});
    if (h < 0)
        return crCross;
    // Side handles get edge-direction cursors: 4 and 6 sit on the top and bottom edges, so they
    // size north-south.
    if (h == 4 || h == 6)
        return crSizeNS;
    if (h == 5 || h == 7)
        return crSizeWE;
    // Corner cursors depend on the quadrant of the unzoomed mouse position relative to the
    // CenterPoint field, with y growing downward; the angle is not used. On a centre line the
    // later tests override the earlier ones, so bx equal to c.X with by above the centre gives
    // crSizeNESW.
    const double z = Zoom();
    const double bx = X / z;
    const double by = Y / z;
    const TMyPoint c = CenterPoint;
    TCursor cursor = crCross;
    if (bx <= c.X && by <= c.Y) cursor = crSizeNWSE;
    if (bx <= c.X && by >= c.Y) cursor = crSizeNESW;
    if (bx >= c.X && by <= c.Y) cursor = crSizeNESW;
    if (bx >= c.X && by >= c.Y) cursor = crSizeNWSE;
    return cursor;
}

// ---- Resizing -------------------------------------------------------------------------------------

bool TMyRectangle::ResizedCorners(std::array<TMyPoint, 4>& corners, bool InZoom,
                                  const TMyPoint& Top) const
{
    // Each row holds m, n and r. For corners 0 to 3, m is the dragged corner, n the neighbour
    // sharing its box y and r the neighbour sharing its box x. For sides 4 to 7, m and n are the
    // edge's first corner and r its second, so both ends of the edge shift together.
    static constexpr int Table[8][3] = {{0, 1, 3}, {1, 0, 2}, {2, 3, 1}, {3, 2, 0},
                                        {0, 0, 1}, {1, 1, 2}, {2, 2, 3}, {3, 3, 0}};
    const int32_t id = SelectedHotId;
    // Without a selected handle, such as -1 from InWhichHot, nothing is resized.
    if (id < 0 || id > 7)
        return false;
    const int m = Table[id][0], n = Table[id][1], r = Table[id][2];
    const float a = FAngle;
    const bool side = id >= 4;
    const TMyPoint centre = InZoom ? GetCenterPointInZoom() : GetCenterPoint();

    // The unrotated box, from a copy of the corners turned back about the centre a turn of the
    // shape would use (its group's, when grouped); the shape itself is not touched.
    TMyPoint turnCentre = centre;
    if (HasParentShape() && IsInDocument()) {
        if (const TMyShape* root = FOwner->GetRootParentShape(const_cast<TMyRectangle*>(this)))
            turnCentre = InZoom ? root->GetCenterPointInZoom() : root->GetCenterPoint();
    }
    TArrMyPoint box;
    for (const TMyPoint& p : corners)
        box.push_back(RotateAPoint(p, turnCentre, -a));
    const TMyRect b = GetPointsLTRB(box);
    const TMyPoint Lt{b.Left, b.Top}, Rb{b.Right, b.Bottom}, Rt{b.Right, b.Top},
        Lb{b.Left, b.Bottom};

    // B is the reference corner and M the target, both in the box frame about the shape's own
    // centre.
    const TMyPoint B = RotateAPoint(corners[size_t(m)], centre, -a);
    const TMyPoint M = RotateAPoint(Top, centre, -a);
    const TMyPoint& C = centre;
    // Each clause matches B's quadrant about the centre and keeps M on B's side of the opposite
    // corner. Example: box (0,0)-(10,6) with centre (5,3); dragging corner 0 to (12,2) is refused
    // because 12 > Rb.X = 10.
    const bool allowed = (B.X <= C.X && B.Y <= C.Y && M.X <= Rb.X && M.Y <= Rb.Y) ||
                         (B.X >= C.X && B.Y >= C.Y && M.X >= Lt.X && M.Y >= Lt.Y) ||
                         (B.X >= C.X && B.Y <= C.Y && M.X >= Lb.X && M.Y <= Lb.Y) ||
                         (B.X <= C.X && B.Y >= C.Y && M.X <= Rt.X && M.Y >= Rt.Y);
    if (!allowed)
        return false;
    float dx = M.X - B.X;
    float dy = M.Y - B.Y;
    // A side handle moves only across its edge: edges 0-1 and 2-3 (m is 0 or 2) move only
    // vertically, and edges 1-2 and 3-0 move only horizontally.
    if (side) {
        if (m == 0 || m == 2)
            dx = 0;
        else
            dy = 0;
    }
    // Same box at angle 0, with corner 0 dragged to (4,2): dx = 4 and dy = 2. Corner 0 becomes
    // (4,2), corner 1 at (10,0) takes y 2, corner 3 at (0,6) takes x 4, and corner 2 stays where
    // it is.
    if (!side)
        corners[size_t(m)] = RotateAPoint(M, C, a);
    TMyPoint pn = RotateAPoint(corners[size_t(n)], C, -a);
    pn.Y += dy;
    // For a side handle n equals m, so the edge's first corner gets both deltas here, one of them
    // zero, and r gets the same below.
    if (side)
        pn.X += dx;
    corners[size_t(n)] = RotateAPoint(pn, C, a);
    TMyPoint pr = RotateAPoint(corners[size_t(r)], C, -a);
    pr.X += dx;
    if (side)
        pr.Y += dy;
    corners[size_t(r)] = RotateAPoint(pr, C, a);
    return true;
}

void TMyRectangle::SizeChangeValue(const TMyPoint&, const TMyPoint& Top)
{
    if (GetPointsCount() < 4)
        return;
    const double z = Zoom();
    std::array<TMyPoint, 4> corners{ThePoints[0], ThePoints[1], ThePoints[2], ThePoints[3]};
    // Top arrives zoomed, so dividing by the zoom brings it into the document units of ThePoints.
    // At zoom 2, (40,20) becomes (20,10).
    const TMyPoint T{float(Top.X / z), float(Top.Y / z)};
    // A refused move leaves the corners and CenterPoint as they were.
    if (!ResizedCorners(corners, false, T))
        return;
    for (int i = 0; i < 4; ++i)
        ThePoints[size_t(i)] = corners[size_t(i)];
    // The field is refreshed because GetMouseCursor reads CenterPoint instead of recomputing it.
    CenterPoint = ComputeCenterPoint(4);
}

void TMyRectangle::Sizing(TCanvas& MyCanvas, const TPoint&, const TPoint& Top)
{
    if (GetPointsCount() < 4)
        return;
    std::array<TMyPoint, 4> corners;
    for (int i = 0; i < 4; ++i)
        corners[size_t(i)] = GetPointInZoom(i);
    // A refused move draws no preview at all.
    if (!ResizedCorners(corners, true, PtToMyPt(Top)))
        return;
    TArrPoint pts;
    for (int i = 0; i <= 4; ++i)
        pts.push_back(MyPtToPt(corners[size_t(i % 4)]));
    MyCanvas.Polyline(pts);
}

// ---- Measurements ---------------------------------------------------------------------------------

double TMyRectangle::AreaInPixels() const
{
    // Converting to double before multiplying keeps the product in double precision.
    return double(GetMyWidth()) * GetMyHeight();
}

QString TMyRectangle::GetInfo()
{
    // Without an owner, the ratio is 1 and the unit is millimetres.
    const double ratio = FOwner ? FOwner->Ratio() : 1.0;
    const TUnits unit = FOwner ? FOwner->TheUNIT() : TUnits::mm;
    const double value = DocumentAreaInUnit(AreaInPixels(), ratio, ScreenPpi(), unit);
    // A value of 1234.5 gives "Area=  1234.50mm2": the number is right-aligned in nine characters,
    // with no space before the unit word.
    const QString text = QStringLiteral("Area=") + QString::asprintf("%9.2f", value) +
                         QString::fromLatin1(AreaWords[size_t(unit)]);
    SetInfo(text);
    return text;
}

QString TMyRectangle::GetLengthByUnit(const TPoint& FromPt, const TPoint& ToPt)
{
    // k shares ToPt's x and FromPt's y, which makes it the right-angle corner between the two
    // points, so a runs along x and b runs along y.
    const TMyPoint k{float(ToPt.X), float(FromPt.Y)};
    const double a = GetLengthinPixel(PtToMyPt(FromPt), k);
    const double b = GetLengthinPixel(PtToMyPt(ToPt), k);
    const double ratio = FOwner ? FOwner->Ratio() : 1.0;
    const TUnits unit = FOwner ? FOwner->TheUNIT() : TUnits::mm;
    const double ppi = ScreenPpi();
    const double x = ControlLengthInUnit(a, ratio, Zoom(), ppi, unit);
    const double y = ControlLengthInUnit(b, ratio, Zoom(), ppi, unit);
    const QString word = QString::fromLatin1(LengthWords[size_t(unit)]);
    // The text is the x length, a '\r', then the y length. Only the first unit word has a space
    // before it.
    return QStringLiteral("m=") + QString::asprintf("%9.2f", x) + QLatin1Char(' ') + word +
           QLatin1Char('\r') + QStringLiteral("n=") + QString::asprintf("%9.2f", y) + word;
}

// ---- Ellipse --------------------------------------------------------------------------------------

double TMyEllipse::AreaInPixels() const
{
    // A 10 by 6 box gives pi * 5 * 3, about 47.12.
    return std::numbers::pi * (GetMyWidth() / 2.0) * (GetMyHeight() / 2.0);
}

TArrPoint TMyEllipse::Outline(const TMyPoint& centre) const
{
    const double z = Zoom();
    const double a = FAngle;
    const double rx = z * GetMyWidth() / 2;
    const double ry = z * GetMyHeight() / 2;
    // std::cos and std::sin take the angle in radians.
    const double ca = std::cos(a), sa = std::sin(a);
    // Sines and cosines of the 73 steps of 5 degrees, computed once.
    static const auto steps = [] {
        std::array<std::pair<double, double>, 73> table{};
        for (int i = 0; i <= 72; ++i) {
            // Each step adds 5 degrees. Step 72 makes a full turn, so the last point repeats the
            // first and the outline closes.
            const double t = i * std::numbers::pi / 36;
            table[size_t(i)] = {std::sin(t), std::cos(t)};
        }
        return table;
    }();
    TArrPoint pts;
    pts.reserve(73);
    for (int i = 0; i <= 72; ++i) {
        const double u = rx * steps[size_t(i)].first;
        const double v = ry * steps[size_t(i)].second;
        // The point on the ellipse's own axes is rotated by the angle and then shifted to the
        // centre. At angle 0, step 0 lands at (centre.X, centre.Y + ry).
        pts.push_back({Round(u * ca - v * sa + centre.X), Round(u * sa + v * ca + centre.Y)});
    }
    return pts;
}

void TMyEllipse::Drawing(TCanvas& MyCanvas, const TPoint& FromP, const TPoint& Top)
{
    MyCanvas.Ellipse(FromP.X, FromP.Y, Top.X, Top.Y);
}

void TMyEllipse::Draw(TCanvas& MyCanvas)
{
    if (GetPointsCount() < 4)
        return;
    SetDrawShapeMode(*this, MyCanvas);
    const TMyPoint centre = GetCenterPointInZoom();
    const double z = Zoom();
    const double rx = z * GetMyWidth() / 2, ry = z * GetMyHeight() / 2;
    TPaintedOutline& painted = FPainted;
    // The initial RadiusX of -1 forces a build on the first paint. After that, any change in
    // radius, angle or centre builds a new outline.
    if (painted.RadiusX != rx || painted.RadiusY != ry || painted.Angle != FAngle ||
        painted.Centre.X != centre.X || painted.Centre.Y != centre.Y || painted.Points.empty()) {
        painted.Points = Outline(centre);
        painted.RadiusX = rx;
        painted.RadiusY = ry;
        painted.Angle = FAngle;
        painted.Centre = centre;
    }
    PowerDrawShape(MyCanvas, painted.Points, int32_t(painted.Points.size()), true);
    // Unlike the rectangle, every ellipse draws its info text, whatever its kind.
    DrawInfo(MyCanvas);
}

void TMyEllipse::Draging(TCanvas& MyCanvas, const TPoint& FromP, const TPoint& Top)
{
    if (GetPointsCount() < 4)
        return;
    TMyPoint centre = GetCenterPointInZoom();
    // The mouse travel moves the centre only, and the outline is rebuilt around the moved centre.
    centre.X += float(Top.X - FromP.X);
    centre.Y += float(Top.Y - FromP.Y);
    const TArrPoint pts = Outline(centre);
    MyCanvas.BeginPath();
    MyCanvas.MoveTo(pts[0].X, pts[0].Y);
    for (size_t i = 1; i < pts.size(); ++i)
        MyCanvas.LineTo(pts[i].X, pts[i].Y);
    MyCanvas.EndPath();
    // The closed path is stroked and filled with the canvas's current pen and brush.
    MyCanvas.StrokeAndFillPath();
}

// ---- Group ----------------------------------------------------------------------------------------

void TMyGroup::Draw(TCanvas& MyCanvas)
{
    // Children paint themselves, so the group adds only its info text.
    DrawInfo(MyCanvas);
}

} // namespace vevav
