#include "shapes/ElliArc.h"

#include <algorithm>
#include <utility>

#include "geometry/Geometry.h"
#include "platform/Region.h"
#include "platform/Round.h"
#include "shapes/ShapeGlyphs.h"

namespace vevav {

// Drawing files store both settings as these ordinals.
static_assert(uint8_t(TArcMode::amCircle) == 0 && uint8_t(TArcMode::amEllipse) == 1);
static_assert(uint8_t(TArcStyle::asArc) == 0 && uint8_t(TArcStyle::asChord) == 1 &&
              uint8_t(TArcStyle::asSector) == 2);

namespace {

// How near a click must come to the traced outline, in screen pixels.
constexpr float ClickDistance = 10;

TPoint InHundredths(double x, double y)
{
    return {Round(x * 100), Round(y * 100)};
}

// Draws lines from the first point through the others, as one figure: an exclusive-or preview then
// combines every pixel of it once, however the short steps between samples turn. A repeated point
// adds nothing; a single point draws nothing.
void Trace(TCanvas& MyCanvas, const TArrPoint& pts)
{
    TArrPoint line;
    line.reserve(pts.size());
    for (const TPoint& p : pts)
        if (line.empty() || !(p == line.back()))
            line.push_back(p);
    MyCanvas.Polyline(line);
}

} // namespace

TMyElliArc::TMyElliArc(TShapeHost* AOwner) : TMyShape(AOwner)
{
    FArcStyle = TArcStyle::asArc;
    if (AOwner)
        FArcMode = AOwner->ArcMode();
}

void TMyElliArc::AssignOwnFields(const TMyShape& Source)
{
    TMyShape::AssignOwnFields(Source);
    if (const auto* Arc = ShapeAs<TMyElliArc>(&Source)) {
        FArcStyle = Arc->FArcStyle;
        FArcMode = Arc->FArcMode;
    }
}

// ---- Curves -------------------------------------------------------------------------------------

TArcHundredths TMyElliArc::Hundredths() const
{
    TArcHundredths P{};
    const int32_t n = GetPointsCount();
    if (n == 0)
        return P;
    for (int32_t i = 0; i < 3; ++i) {
        const TMyPoint p = GetPointInZoom(std::min(i, n - 1));
        P[size_t(i)] = InHundredths(p.X, p.Y);
    }
    return P;
}

TArrPoint TMyElliArc::Outline(const TArcHundredths& P) const
{
    if (FArcMode == TArcMode::amEllipse)
        return QuarterEllipseOutline(P);
    return CircleArcOutline(P, FArcStyle).Points;
}

void TMyElliArc::DrawArc(TCanvas& MyCanvas, const TArcHundredths& P, bool Fill)
{
    const TCircleArcOutline outline = CircleArcOutline(P, FArcStyle);
    // A chord or sector is filled at once, so the outline traced next lands over the fill.
    if (Fill && outline.Curved && FArcStyle != TArcStyle::asArc)
        MyCanvas.FillPolygon(outline.Points, FBrush, TPolyFillMode::ALTERNATE);
    Trace(MyCanvas, outline.Points);
}

void TMyElliArc::DrawElliArc(TCanvas& MyCanvas, const TArcHundredths& P)
{
    Trace(MyCanvas, QuarterEllipseOutline(P));
}

void TMyElliArc::DrawPreview(TCanvas& MyCanvas, const TArcHundredths& P)
{
    if (FArcMode == TArcMode::amEllipse)
        DrawElliArc(MyCanvas, P);
    else
        DrawArc(MyCanvas, P, false);
}

void TMyElliArc::Draw(TCanvas& MyCanvas)
{
    SetDrawShapeMode(*this, MyCanvas);
    if (GetPointsCount() > 0) {
        const TArcHundredths P = Hundredths();
        MyCanvas.BeginPath();
        SetPS(MyCanvas, FPen.Style(), FPen.Color(), FPen.Width());
        if (FArcMode == TArcMode::amEllipse)
            DrawElliArc(MyCanvas, P);
        else
            DrawArc(MyCanvas, P, true);
        MyCanvas.EndPath();
        MyCanvas.StrokePath();
        MyCanvas.DeselectGeometricPen();
    }
    DrawInfo(MyCanvas);
}

// ---- Previews -----------------------------------------------------------------------------------

void TMyElliArc::Drawing(TCanvas& MyCanvas, const TPoint&, const TPoint& Top)
{
    const int32_t n = GetPointsCount();
    if (n == 1) {
        DrawSquare(*this, MyCanvas, GetPointInZoom(0));
        return;
    }
    if (n != 2)
        return;
    TArcHundredths P = Hundredths();
    P[2] = InHundredths(Top.X, Top.Y);
    // A quarter ellipse needs the mouse off point 1 in both directions.
    if (FArcMode == TArcMode::amEllipse && (P[2].X == P[1].X || P[2].Y == P[1].Y))
        return;
    DrawSquare(*this, MyCanvas, GetPointInZoom(0));
    DrawSquare(*this, MyCanvas, GetPointInZoom(1));
    SetDragResizeRotateShapeMode(MyCanvas);
    DrawPreview(MyCanvas, P);
}

void TMyElliArc::Draging(TCanvas& MyCanvas, const TPoint& FromP, const TPoint& Top)
{
    const int32_t n = GetPointsCount();
    if (n == 0)
        return;
    const double dx = double(Top.X) - FromP.X;
    const double dy = double(Top.Y) - FromP.Y;
    TArcHundredths P{};
    for (int32_t i = 0; i < 3; ++i) {
        const TMyPoint p = GetPointInZoom(std::min(i, n - 1));
        P[size_t(i)] = InHundredths(p.X + dx, p.Y + dy);
    }
    DrawPreview(MyCanvas, P);
}

void TMyElliArc::Sizing(TCanvas& MyCanvas, const TPoint&, const TPoint& Top)
{
    const int32_t k = SelectedHotId;
    if (k < 0 || k >= std::min(GetPointsCount(), 3))
        return;
    TArcHundredths P = Hundredths();
    P[size_t(k)] = InHundredths(Top.X, Top.Y);
    DrawPreview(MyCanvas, P);
}

void TMyElliArc::Rotating(TCanvas& MyCanvas, const TMyPoint& ACp, double dAngle)
{
    const int32_t n = GetPointsCount();
    if (n == 0)
        return;
    SetDragResizeRotateShapeMode(MyCanvas);
    TArcHundredths P{};
    for (int32_t i = 0; i < 3; ++i) {
        const TMyPoint p = RotateAPoint(GetPointInZoom(std::min(i, n - 1)), ACp, float(dAngle));
        P[size_t(i)] = InHundredths(p.X, p.Y);
    }
    DrawPreview(MyCanvas, P);
}

// ---- Handles, hit tests and edits -----------------------------------------------------------------

void TMyElliArc::DrawHot(TCanvas& MyCanvas)
{
    if (!FOwner || !FOwner->HotShow())
        return;
    for (int32_t i = 0; i < GetPointsCount(); ++i)
        DrawSquare(*this, MyCanvas, GetPointInZoom(i));
    DrawDiamond(*this, MyCanvas, ZoomedValuePt(TextOutPoint), clYellow);
}

int32_t TMyElliArc::InWhichHot(const TPoint& Apoint)
{
    SelectedHotId = PointHandleAt(Apoint);
    return SelectedHotId;
}

bool TMyElliArc::IsClickedMe(TCanvas&, const TPoint& Apoint)
{
    const int32_t n = GetPointsCount();
    if (n == 0)
        return false;
    TArrPoint corners;
    for (int32_t i = 0; i < n; ++i)
        corners.push_back(MyPtToPt(GetPointInZoom(i)));
    if (TRegion::CreatePolygonRgn(corners, TPolyFillMode::ALTERNATE).PtInRegion(Apoint.X, Apoint.Y))
        return true;
    // The outline is traced through whole-pixel vertices with straight lines only, so these are
    // exactly the vertices a flattened path of it would hold.
    const TMyPoint click = PtToMyPt(Apoint);
    const TArrPoint vertices = Outline(Hundredths());
    return std::any_of(vertices.begin(), vertices.end(), [&](const TPoint& v) {
        return GetLengthinPixel(PtToMyPt(v), click) < ClickDistance;
    });
}

bool TMyElliArc::GetOverhangInZoom(TMyRect& Box) const
{
    if (ThePoints.empty())
        return false;
    const TArcHundredths P = Hundredths();
    TOutlineBox& kept = FOutlineBox;
    if (!kept.Valid || kept.P != P || kept.Mode != FArcMode || kept.Style != FArcStyle) {
        // The vertices Draw traces (and fills through, for a chord or sector).
        const TArrPoint outline = Outline(P);
        kept = {true, P, FArcMode, FArcStyle, outline.empty(), {}};
        if (!outline.empty()) {
            kept.Box = {outline[0].X, outline[0].Y, outline[0].X, outline[0].Y};
            for (const TPoint& v : outline) {
                kept.Box.Left = std::min(kept.Box.Left, v.X);
                kept.Box.Top = std::min(kept.Box.Top, v.Y);
                kept.Box.Right = std::max(kept.Box.Right, v.X);
                kept.Box.Bottom = std::max(kept.Box.Bottom, v.Y);
            }
        }
    }
    const double z = Zoom();
    const TMyRect points = GetPointsLTRB(ThePoints);
    double l = points.Left * z, t = points.Top * z, r = points.Right * z, b = points.Bottom * z;
    if (!kept.Empty) {
        l = std::min<double>(l, kept.Box.Left);
        t = std::min<double>(t, kept.Box.Top);
        r = std::max<double>(r, kept.Box.Right);
        b = std::max<double>(b, kept.Box.Bottom);
    }
    // The stroke reaches half the pen's width beyond the curve, less than the whole width at a
    // square end and at most five widths at a mitred corner (the miter limit is ten half-widths);
    // a printer widens the pen by the zoom. One pixel more for the raster's rounding.
    const double width = std::max(1, FPen.Width()) * std::max(1.0, z);
    const double reach = width * (FPenStyleJoinType == TPenStyleJoinType::psjtMITER ? 5 : 1) + 1;
    Box = {float(l - reach), float(t - reach), float(r + reach), float(b + reach)};
    return true;
}

bool TMyElliArc::IsDrawingFinished(TMouseButton, const TPoint&)
{
    const int32_t n = GetPointsCount();
    // A click on the spot of the point before it is dropped.
    if ((n == 2 || n == 3) && ThePoints[size_t(n - 1)] == ThePoints[size_t(n - 2)]) {
        ThePoints.pop_back();
        return false;
    }
    return n == 3;
}

void TMyElliArc::SizeChangeValue(const TMyPoint& FromP, const TMyPoint& Top)
{
    TMyShape::SizeChangeValue(FromP, Top);
    if (SelectedHotId >= 0 && SelectedHotId < GetPointsCount())
        PointAddXY(SelectedHotId, double(Top.X) - FromP.X, double(Top.Y) - FromP.Y);
    CenterPoint = ComputeCenterPoint(4);
}

void TMyElliArc::FlipHoriz()
{
    TMyShape::FlipHoriz();
    if (GetPointsCount() >= 3)
        std::swap(ThePoints[0], ThePoints[2]);
}

void TMyElliArc::FlipVert()
{
    TMyShape::FlipVert();
    if (GetPointsCount() >= 3)
        std::swap(ThePoints[0], ThePoints[2]);
}

TMyPoint TMyElliArc::GetCenterPoint() const
{
    if (FArcMode == TArcMode::amEllipse || GetPointsCount() < 3)
        return CenterPoint;
    return ArcCircleCentre(ThePoints[0], ThePoints[1], ThePoints[2]);
}

} // namespace vevav
