/*
 * Implements the behaviour every shape shares. Points are stored in document units and the owner's
 * zoom is applied on each read and write. Moves, turns and flips change the points, link points,
 * centre and text anchor together, one shape can be copied into another, and pen, brush, font and
 * gradient settings are passed down to child shapes. The owner (TShapeHost) is optional: without
 * one the zoom is 1, lengths are in mm, and nothing is notified or repainted. The point and
 * link-point setters report each change through ShapeMoved (AddPoint does not), and
 * FPassingAttributes keeps copies and cascades from re-entering the change notifications.
 */
#include "shapes/MyShape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/Geometry.h"
#include "geometry/Units.h"
#include "paint/BitmapTransforms.h"
#include "platform/Exceptions.h"
#include "platform/Round.h"
#include "platform/ScopedFlag.h"
#include "platform/Services.h"
#include "shapes/AngleMath.h"

namespace vevav {

namespace {

// The platform's own wording for a rejected component name.
QString InvalidNameMessage(const QString& AName)
{
    return QStringLiteral("'%1' is not a valid component name").arg(AName);
}

bool InRange(int32_t Id, const TArrMyPoint& Points)
{
    // True only for 0..size-1. A negative Id fails the first test before the size is cast, so the
    // "no handle" value -1 is rejected.
    return Id >= 0 && Id < int32_t(Points.size());
}

bool IsAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    // Only ASCII letters count, plus the underscore, so a name may begin with '_' but not with an
    // accented letter.
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || u == u'_';
}

bool IsAsciiDigit(QChar c)
{
    const char16_t u = c.unicode();
    return u >= u'0' && u <= u'9';
}

} // namespace

// ---- Construction ------------------------------------------------------------------------------

TMyShape::TMyShape(TShapeHost* AOwner) : FOwner(AOwner)
{
    // The owner's current settings become the new shape's defaults; without an owner the members
    // keep their in-class defaults.
    if (FOwner) {
        FPenStyleJoinType = FOwner->PenStyleJoinType();
        FPenStyleEndCapType = FOwner->PenStyleEndCapType();
        FDragEnable = FOwner->DragEnable();
        // Settings are copied before the notifications are hooked, so a new shape passes nothing on.
        FPen.Assign(FOwner->Pen());
        FBrush.Assign(FOwner->Brush());
        FFont.Assign(FOwner->Font());
    }
    // From here on each pen or brush change runs DoPenBrushChange and each font change runs
    // DoFontChange; both return at once outside a document.
    FPen.OnChange = [this] { DoPenBrushChange(); };
    FBrush.OnChange = [this] { DoPenBrushChange(); };
    FFont.OnChange = [this] { DoFontChange(); };
    if (FOwner) {
        FResizeEnable = FOwner->ResizeEnable();
        FRotateEnable = FOwner->RotateEnable();
        FHotShow = FOwner->HotShow();
    }
    GradBmp.SetPixelFormat(TPixelFormat::pf24bit);
}

TMyShape::~TMyShape()
{
    // The notifications capture this shape; nothing may call them while the members go away.
    FPen.OnChange = nullptr;
    FBrush.OnChange = nullptr;
    FFont.OnChange = nullptr;
}

bool TMyShape::IsValidName(const QString& AName)
{
    // A shape may be unnamed. For example "_a1" passes, "1a" fails at its first character and
    // "a-b" fails at '-'.
    if (AName.isEmpty())
        return true;
    // A drawing file keeps at most 255 characters of a name.
    if (AName.size() > 255 || !IsAsciiLetter(AName[0]))
        return false;
    for (QChar c : AName)
        if (!IsAsciiLetter(c) && !IsAsciiDigit(c))
            return false;
    return true;
}

void TMyShape::SetName(const QString& NewName)
{
    // The exception comes before any field changes, so a rejected name leaves FName and FCaption
    // as they were.
    if (!IsValidName(NewName))
        throw EComponentError(InvalidNameMessage(NewName));
    FName = NewName;
    // The caption follows the name only while it is still empty, so a caption set earlier survives
    // later renames.
    if (FCaption.isEmpty())
        FCaption = NewName;
}

double TMyShape::Zoom() const
{
    // Gives 1 for no owner or for a zoom that is NaN, infinite, zero or negative, so every
    // division by Zoom() in this file has a positive, finite divisor.
    if (!FOwner)
        return 1.0;
    const double z = FOwner->Zoom();
    if (!std::isfinite(z) || z <= 0)
        return 1.0;
    return z;
}

// ---- Virtual operations ------------------------------------------------------------------------

void TMyShape::DragChangeValue(const TPoint& FromP, const TPoint& Top)
{
    float dx = 0;
    float dy = 0;
    // The offsets are in screen pixels; DragChangeValuedxdy divides by the zoom to get document
    // units.
    GetDxDy(FromP, Top, dx, dy);
    DragChangeValuedxdy(dx, dy);
}

void TMyShape::DragChangeValuedxdy(double dx, double dy)
{
    // A zero move returns early, so no ShapeMoved notifications are sent for it.
    if (dx == 0 && dy == 0)
        return;
    for (int32_t i = 0; i < GetPointsCount(); ++i)
        PointAddXY(i, dx, dy);
    for (int32_t i = 0; i < GetLinkPointsCount(); ++i)
        LinkPointAddXY(i, dx, dy);
    // The points go through PointAddXY, which divides by the zoom itself; the centre and text
    // anchor are written directly, so they are divided here. At zoom 2, dx = 10 moves everything
    // by 5 document units.
    const double z = Zoom();
    CenterPoint.X = float(CenterPoint.X + dx / z);
    CenterPoint.Y = float(CenterPoint.Y + dy / z);
    TextOutPoint.X = float(TextOutPoint.X + dx / z);
    TextOutPoint.Y = float(TextOutPoint.Y + dy / z);
}

void TMyShape::Draging(TCanvas&, const TPoint&, const TPoint&) {}

void TMyShape::Drawed(const TPoint&, TPoint&)
{
    // The centre becomes the middle of the points' bounding box (reference 4), and the text anchor
    // sits at the centre's x, 10 document units below the box's bottom edge.
    CenterPoint = ComputeCenterPoint(4);
    TextOutPoint = {CenterPoint.X, GetRightBottom().Y + 10};
}

void TMyShape::DrawHot(TCanvas&) {}

void TMyShape::Drawing(TCanvas&, const TPoint&, const TPoint&) {}

QString TMyShape::GetLengthByUnit(const TPoint& FromPt, const TPoint& ToPt)
{
    // The pixel points go in without the zoom; ControlLengthInUnit is given Zoom() and applies it.
    return LengthTextByUnit(PtToMyPt(FromPt), PtToMyPt(ToPt));
}

QString TMyShape::LengthTextByUnit(const TMyPoint& FromPt, const TMyPoint& ToPt) const
{
    const double d = GetLengthinPixel(FromPt, ToPt);
    const double ratio = FOwner ? FOwner->Ratio() : 1.0;
    const TUnits unit = FOwner ? FOwner->TheUNIT() : TUnits::mm;
    // The distance in control pixels is turned into a length by the owner's ratio, the zoom, the
    // screen's ppi and the unit.
    const double value = ControlLengthInUnit(d, ratio, Zoom(), ScreenPpi(), unit);
    // Pixels print with no decimals and the other units with two, right-aligned in nine
    // characters: 12.5 in mm gives "    12.50 mm".
    switch (unit) {
    case TUnits::pixel: return QString::asprintf("%9.0f", value) + QStringLiteral(" pixel(s)");
    case TUnits::mm: return QString::asprintf("%9.2f", value) + QStringLiteral(" mm");
    case TUnits::cm: return QString::asprintf("%9.2f", value) + QStringLiteral(" cm");
    case TUnits::dm: return QString::asprintf("%9.2f", value) + QStringLiteral(" dm");
    case TUnits::m: return QString::asprintf("%9.2f", value) + QStringLiteral(" m");
    case TUnits::inch: return QString::asprintf("%9.2f", value) + QStringLiteral(" in");
    }
    // A unit value outside the listed ones gives an empty text.
    return QString();
}

TCursor TMyShape::GetMouseCursor(int32_t, int32_t)
{
    return crCross;
}

bool TMyShape::IsDrawingFinished(TMouseButton, const TPoint&)
{
    return false;
}

void TMyShape::RotateChangeValueByAngle(const TMyPoint& ACp, double dAngle)
{
    // A shape without points is not turned, and its angle stays as well.
    if (ThePoints.empty())
        return;
    const float a = float(dAngle);
    // Each point goes through SetPoint and notifies the owner; link points, text anchor and centre
    // are turned in place about the same ACp.
    for (int32_t i = 0; i < GetPointsCount(); ++i)
        SetPoint(i, RotateAPoint(GetPoint(i), ACp, a));
    for (TMyPoint& p : LinkPoints)
        p = RotateAPoint(p, ACp, a);
    TextOutPoint = RotateAPoint(TextOutPoint, ACp, a);
    CenterPoint = RotateAPoint(CenterPoint, ACp, a);
    // RecaclinRad normalises the summed angle before it is stored.
    float NewAngle = float(double(FAngle) + dAngle);
    RecaclinRad(NewAngle);
    FAngle = NewAngle;
}

void TMyShape::Rotating(TCanvas&, const TMyPoint&, double) {}

void TMyShape::SizeChangeValue(const TMyPoint&, const TMyPoint&) {}

void TMyShape::Sizing(TCanvas&, const TPoint&, const TPoint&) {}

void TMyShape::AddPointByMouse(const TPoint& Apoint)
{
    // AddPoint divides by the zoom, so the mouse point is stored in document units.
    AddPoint(PtToMyPt(Apoint));
}

void TMyShape::CopyBaseFields(const TMyShape& Source, bool WithRelations)
{
    // SetName can throw on an invalid source name; it runs first, so nothing has been copied by
    // then.
    if (WithRelations)
        SetName(Source.FName);
    FTag = Source.FTag;
    FCaption = Source.FCaption;
    ShapeId = Source.ShapeId;
    LayerId = Source.LayerId;
    // The handle selection is never copied; the copy starts with no handle chosen.
    SelectedHotId = -1;
    GradBmp.Assign(Source.GradBmp);
    // Raw writes: the pattern is copied as it is, and the shape is not mirrored again.
    FColorBegin = Source.FColorBegin;
    FColorEnd = Source.FColorEnd;
    FGradientStyle = Source.FGradientStyle;
    FLocked = Source.FLocked;
    FInfo = Source.FInfo;
    // The brush brings its own copy of a pattern bitmap. A copy is a raw write: the settings are
    // not passed on to this shape's children, whose own settings an undo step may have just
    // given back.
    {
        TScopedFlag copying(FPassingAttributes);
        FPen.Assign(Source.FPen);
        FBrush.Assign(Source.FBrush);
        FFont.Assign(Source.FFont);
    }
    ThePoints = Source.ThePoints;
    LinkPoints = Source.LinkPoints;
    // Name and relation numbers are copied only by Assign; AssignWithoutRelation keeps this
    // shape's own.
    if (WithRelations) {
        ShapeNo = Source.ShapeNo;
        ChildShapesNo = Source.ChildShapesNo;
        LinkShapesNo = Source.LinkShapesNo;
        ParentShapeNo = Source.ParentShapeNo;
    }
    SetOrientationFields(Source.FAngle, Source.FIsFlipHorz, Source.FIsFlipVert);
    // The centre is recomputed from the copied points, while the text anchor is taken from the
    // source as it is.
    CenterPoint = ComputeCenterPoint(4);
    TextOutPoint = Source.TextOutPoint;
    FUserData.Assign(Source.FUserData);
    if (WithRelations) {
        FMultiInfo.Assign(Source.FMultiInfo);
        FMultiInfoAlignment = Source.FMultiInfoAlignment;
    }
}

void TMyShape::Assign(const TMyShape& Source)
{
    // Assigning a shape to itself does nothing. Otherwise the base fields are copied first, then
    // the kind's own fields through the virtual AssignOwnFields.
    if (&Source == this)
        return;
    CopyBaseFields(Source, true);
    AssignOwnFields(Source);
}

void TMyShape::AssignWithoutRelation(const TMyShape& Source)
{
    if (&Source == this)
        return;
    CopyBaseFields(Source, false);
    AssignOwnFields(Source);
}

void TMyShape::AssignOwnFields(const TMyShape&) {}

void TMyShape::Draw(TCanvas& MyCanvas)
{
    // The base shape draws only its info text.
    DrawInfo(MyCanvas);
}

void TMyShape::FlipHoriz()
{
    // A child in a document is mirrored about its root parent's centre, so a group flips as one;
    // any other shape is mirrored about its own centre. With centre x 100, a point at x 130 goes
    // to 70.
    TMyShape* Root = (HasParentShape() && IsInDocument()) ? FOwner->GetRootParentShape(this) : nullptr;
    const TMyPoint C = (Root ? Root : this)->GetCenterPoint();
    const double cx2 = 2.0 * C.X;
    for (int32_t i = 0; i < GetPointsCount(); ++i)
        SetPointX(i, float(cx2 - GetPoint(i).X));
    for (TMyPoint& p : LinkPoints)
        p.X = float(cx2 - p.X);
    CenterPoint.X = float(cx2 - CenterPoint.X);
    TextOutPoint.X = float(cx2 - TextOutPoint.X);
    // The mirror of a picture turned by a is the mirrored picture turned by -a, across as up and
    // down: the content (picture, gradient) is mirrored in the shape's own frame by the flag and
    // then turned. A zero angle stays as it is.
    if (FAngle != 0)
        FAngle = -FAngle;
    // The flag is toggled, so two flips restore it.
    FIsFlipHorz = !FIsFlipHorz;
    if (FOwner)
        FOwner->Invalidate();
}

void TMyShape::FlipVert()
{
    TMyShape* Root = (HasParentShape() && IsInDocument()) ? FOwner->GetRootParentShape(this) : nullptr;
    const TMyPoint C = (Root ? Root : this)->GetCenterPoint();
    const double cy2 = 2.0 * C.Y;
    for (int32_t i = 0; i < GetPointsCount(); ++i)
        SetPointY(i, float(cy2 - GetPoint(i).Y));
    for (TMyPoint& p : LinkPoints)
        p.Y = float(cy2 - p.Y);
    CenterPoint.Y = float(cy2 - CenterPoint.Y);
    TextOutPoint.Y = float(cy2 - TextOutPoint.Y);
    if (FAngle != 0)
        FAngle = -FAngle;
    FIsFlipVert = !FIsFlipVert;
    if (FOwner)
        FOwner->Invalidate();
}

TMyPoint TMyShape::GetCenterPoint() const
{
    // The stored centre. SetPoint and the other point setters leave it unchanged; moves, turns,
    // flips, Drawed and copies update it.
    return CenterPoint;
}

TMyPoint TMyShape::GetCenterPointInZoom() const
{
    return ZoomedValuePt(GetCenterPoint());
}

QString TMyShape::GetInfo()
{
    return QString();
}

TMyPoint TMyShape::GetPoint(int32_t PointID) const
{
    // An index outside the list gives a default point.
    if (!InRange(PointID, ThePoints))
        return {};
    return ThePoints[size_t(PointID)];
}

int32_t TMyShape::InWhichHot(const TPoint&)
{
    return -1;
}

bool TMyShape::IsClickedMe(TCanvas&, const TPoint&)
{
    return false;
}

// ---- Points ------------------------------------------------------------------------------------

void TMyShape::AddPoint(const TMyPoint& Apoint)
{
    const double z = Zoom();
    ThePoints.push_back({float(Apoint.X / z), float(Apoint.Y / z)});
}

TMyPoint TMyShape::GetPointInZoom(int32_t PointID) const
{
    return ZoomedValuePt(GetPoint(PointID));
}

TPoint TMyShape::GetPointInZoomWithMode(int32_t PointID) const
{
    // Only the upper bound is checked here; a negative id reaches GetPoint, which answers a
    // default point.
    if (PointID > GetPointsCount() - 1)
        return {};
    const TMyPoint p = GetPointInZoom(PointID);
    TPoint r{Round(p.X), Round(p.Y)};
    if (!FOwner)
        return r;
    const int32_t W = FOwner->ClientWidth();
    const int32_t H = FOwner->ClientHeight();
    // Each mode mirrors the rounded point in the owner's client area. With H = 400, Mode1 maps y
    // 30 to 370; Mode2 mirrors both axes and Mode3 only x.
    switch (FOwner->XYMode()) {
    case TXYMode::Mode0:
        break;
    case TXYMode::Mode1:
        r.Y = H - r.Y;
        break;
    case TXYMode::Mode2:
        r.X = W - r.X;
        r.Y = H - r.Y;
        break;
    case TXYMode::Mode3:
        r.X = W - r.X;
        break;
    }
    return r;
}

// The setters below ignore an index outside the list rather than write beyond it.

void TMyShape::TellMoved()
{
    // Every point setter ends here, so the owner hears of each single point. A whole-shape move
    // sends one notification per point.
    if (FOwner)
        FOwner->ShapeMoved(*this);
}

void TMyShape::SetPoint(int32_t PointID, const TMyPoint& Apoint)
{
    if (!InRange(PointID, ThePoints))
        return;
    ThePoints[size_t(PointID)] = Apoint;
    TellMoved();
}

void TMyShape::SetPointX(int32_t PointID, float X)
{
    if (!InRange(PointID, ThePoints))
        return;
    ThePoints[size_t(PointID)].X = X;
    TellMoved();
}

void TMyShape::SetPointY(int32_t PointID, float Y)
{
    if (!InRange(PointID, ThePoints))
        return;
    ThePoints[size_t(PointID)].Y = Y;
    TellMoved();
}

void TMyShape::SetPointInZoom(int32_t PointID, const TMyPoint& Apoint)
{
    const double z = Zoom();
    // Takes zoomed coordinates and stores document ones: at zoom 2, x 50 is stored as 25.
    SetPoint(PointID, {float(Apoint.X / z), float(Apoint.Y / z)});
}

void TMyShape::SetPointXInZoom(int32_t PointID, float X)
{
    SetPointX(PointID, float(X / Zoom()));
}

void TMyShape::SetPointYInZoom(int32_t PointID, float Y)
{
    SetPointY(PointID, float(Y / Zoom()));
}

void TMyShape::PointAddXY(int32_t PointID, double X, double Y)
{
    if (!InRange(PointID, ThePoints))
        return;
    // X and Y are screen offsets, divided by the zoom before they are added.
    const double z = Zoom();
    TMyPoint& p = ThePoints[size_t(PointID)];
    p.X = float(p.X + X / z);
    p.Y = float(p.Y + Y / z);
    TellMoved();
}

TMyPoint TMyShape::ZoomedValuePt(const TMyPoint& Value) const
{
    const double z = Zoom();
    return {float(Value.X * z), float(Value.Y * z)};
}

// ---- Link points -------------------------------------------------------------------------------

void TMyShape::AddLinkPoint(const TMyPoint& Apoint)
{
    const double z = Zoom();
    // Unlike AddPoint, adding a link point notifies the owner.
    LinkPoints.push_back({float(Apoint.X / z), float(Apoint.Y / z)});
    TellMoved();
}

TMyPoint TMyShape::GetLinkPoint(int32_t PointID) const
{
    if (!InRange(PointID, LinkPoints))
        return {};
    return LinkPoints[size_t(PointID)];
}

TMyPoint TMyShape::GetLinkPointInZoom(int32_t PointID) const
{
    return ZoomedValuePt(GetLinkPoint(PointID));
}

void TMyShape::SetLinkPoint(int32_t PointID, const TMyPoint& Apoint)
{
    if (!InRange(PointID, LinkPoints))
        return;
    LinkPoints[size_t(PointID)] = Apoint;
    TellMoved();
}

void TMyShape::SetLinkPointX(int32_t PointID, float X)
{
    if (!InRange(PointID, LinkPoints))
        return;
    LinkPoints[size_t(PointID)].X = X;
    TellMoved();
}

void TMyShape::SetLinkPointY(int32_t PointID, float Y)
{
    if (!InRange(PointID, LinkPoints))
        return;
    LinkPoints[size_t(PointID)].Y = Y;
    TellMoved();
}

void TMyShape::LinkPointAddXY(int32_t PointID, double X, double Y)
{
    if (!InRange(PointID, LinkPoints))
        return;
    const double z = Zoom();
    TMyPoint& p = LinkPoints[size_t(PointID)];
    p.X = float(p.X + X / z);
    p.Y = float(p.Y + Y / z);
    TellMoved();
}

// ---- Geometry queries --------------------------------------------------------------------------

TMyPoint TMyShape::GetLeftTop() const
{
    // Each corner query recomputes the box from all points through GetPointsLTRB.
    const TMyRect r = GetPointsLTRB(ThePoints);
    return {r.Left, r.Top};
}

TMyPoint TMyShape::GetRightTop() const
{
    const TMyRect r = GetPointsLTRB(ThePoints);
    return {r.Right, r.Top};
}

TMyPoint TMyShape::GetRightBottom() const
{
    const TMyRect r = GetPointsLTRB(ThePoints);
    return {r.Right, r.Bottom};
}

TMyPoint TMyShape::GetLeftBottom() const
{
    const TMyRect r = GetPointsLTRB(ThePoints);
    return {r.Left, r.Bottom};
}

float TMyShape::GetWidth() const
{
    const TMyRect r = GetPointsLTRB(ThePoints);
    return float(std::fabs(double(r.Right) - r.Left));
}

float TMyShape::GetHeight() const
{
    const TMyRect r = GetPointsLTRB(ThePoints);
    return float(std::fabs(double(r.Bottom) - r.Top));
}

TMyPoint TMyShape::ComputeCenterPoint(int RefPoint) const
{
    const TMyRect r = GetPointsLTRB(ThePoints);
    // Values 0 to 3 give the corners clockwise from the left-top, 4 the middle, and any other
    // value a default point. A box from (0,0) to (10,20) gives (5,10) for 4.
    switch (RefPoint) {
    case 0:
        return {r.Left, r.Top};
    case 1:
        return {r.Right, r.Top};
    case 2:
        return {r.Right, r.Bottom};
    case 3:
        return {r.Left, r.Bottom};
    case 4:
        return {float(r.Left + (double(r.Right) - r.Left) / 2),
                float(r.Top + (double(r.Bottom) - r.Top) / 2)};
    default:
        return {};
    }
}

namespace {

// The box of the shape's points turned back into its own frame. Turning about any centre only
// shifts the box, so a stale CenterPoint does not change its size.
TMyRect UnrotatedBox(const TMyShape& S)
{
    TArrMyPoint Pts;
    Pts.reserve(size_t(S.GetPointsCount()));
    for (int32_t i = 0; i < S.GetPointsCount(); ++i)
        Pts.push_back(RotateAPoint(S.GetPoint(i), S.CenterPoint, -S.Angle()));
    return GetPointsLTRB(Pts);
}

} // namespace

float TMyShape::GetMyWidth() const
{
    const TMyRect r = UnrotatedBox(*this);
    // The width in the shape's own frame, not the upright box of GetWidth: a 10 by 2 bar turned by
    // a right angle has GetWidth 2 but GetMyWidth 10.
    return r.Right - r.Left;
}

float TMyShape::GetMyHeight() const
{
    const TMyRect r = UnrotatedBox(*this);
    return r.Bottom - r.Top;
}

bool TMyShape::GetOverhangInZoom(TMyRect&) const
{
    return false;
}

TMyPoint TMyShape::GetMagicPoint(const TMyShape* AShape, const TMyPoint& Apoint) const
{
    // Without an owner or a shape, the point comes back unchanged.
    if (!FOwner || !AShape)
        return Apoint;
    // The shape's box at the zoom (all zero for a shape without points).
    TMyRect Box{};
    if (!AShape->ThePoints.empty()) {
        const TMyRect r = GetPointsLTRB(AShape->ThePoints);
        const double z = FOwner->Zoom();
        Box = {float(r.Left * z), float(r.Top * z), float(r.Right * z), float(r.Bottom * z)};
    }
    // The box edges are rounded to whole pixels. The point moves 25 pixels (times the zoom) beyond
    // its nearest edge and keeps its other coordinate. For a box 0..100, the point (10,50) at zoom
    // 1 goes to (-25,50).
    const double L = Round(Box.Left);
    const double T = Round(Box.Top);
    const double Rt = Round(Box.Right);
    const double B = Round(Box.Bottom);
    const double dLeft = Apoint.X - L;
    const double dRight = Rt - Apoint.X;
    const double dTop = Apoint.Y - T;
    const double dBottom = B - Apoint.Y;
    const double m = std::min(std::min(dLeft, dRight), std::min(dTop, dBottom));
    const double k = 25 * Zoom();
    // On a tie the later side wins: bottom over top over right over left.
    TMyPoint Result = Apoint;
    if (dLeft == m)
        Result = {float(L - k), Apoint.Y};
    if (dRight == m)
        Result = {float(Rt + k), Apoint.Y};
    if (dTop == m)
        Result = {Apoint.X, float(T - k)};
    if (dBottom == m)
        Result = {Apoint.X, float(B + k)};
    return Result;
}

// ---- Transforms --------------------------------------------------------------------------------

void TMyShape::SetAngle(float Value)
{
    // Without points only the angle field is set.
    if (ThePoints.empty()) {
        FAngle = Value;
        return;
    }
    if (!IsInDocument()) {
        // Outside a drawing there are no children to carry along (a copy's relation numbers name
        // shapes of the document, not its own); a locked shape stays put as it does inside one.
        if (!FLocked)
            RotateChangeValueByAngle(GetCenterPoint(), Value);
        return;
    }
    // In a document the owner turns the shape through RotateChangeValueforShapes, about the root
    // parent's centre when the shape has a parent.
    TMyShape* Root = HasParentShape() ? FOwner->GetRootParentShape(this) : nullptr;
    const TMyPoint C = (Root ? Root : this)->GetCenterPoint();
    FOwner->RotateChangeValueforShapes(this, C, Value);
}

// ---- Attribute cascade -------------------------------------------------------------------------

void TMyShape::DoPenBrushChange()
{
    // Nothing is passed on outside a document, while the document loads, or while a copy or
    // cascade of this shape is running.
    if (!IsInDocument() || FOwner->DocumentLoading() || FPassingAttributes)
        return;
    // A child's setters pass the settings on to its own children. The flag stops a damaged
    // relation list that leads back to this shape from recursing forever.
    FPassingAttributes = true;
    // A copy of the child list is walked, so a child's setters cannot change the list the loop is
    // reading.
    const TMyShapeNo Children = ChildShapesNo;
    for (uint32_t No : Children) {
        // Numbers beyond the int32 range cannot be passed to GetShapeByNo and are skipped.
        if (No > uint32_t(INT32_MAX))
            continue;
        TMyShape* Child = FOwner->GetShapeByNo(int32_t(No));
        if (!Child || Child == this)
            continue;
        Child->FPen.Assign(FPen);
        Child->FBrush.Assign(FBrush);
        Child->FFont.Assign(FFont);
        // The gradient setters ignore equal values, so a child that already matches is not
        // redrawn.
        Child->SetColorBegin(FColorBegin);
        Child->SetColorEnd(FColorEnd);
        Child->SetGradientStyle(FGradientStyle);
    }
    FPassingAttributes = false;
}

void TMyShape::DoFontChange()
{
    if (!IsInDocument() || FOwner->DocumentLoading() || FPassingAttributes)
        return;
    FPassingAttributes = true;
    const TMyShapeNo Children = ChildShapesNo;
    for (uint32_t No : Children) {
        if (No > uint32_t(INT32_MAX))
            continue;
        TMyShape* Child = FOwner->GetShapeByNo(int32_t(No));
        if (!Child || Child == this)
            continue;
        // Only the font is passed on; the children's pen, brush and gradient stay.
        Child->FFont.Assign(FFont);
    }
    FPassingAttributes = false;
}

// ---- Properties with effects -------------------------------------------------------------------

void TMyShape::GradientChanged(bool MirrorPattern)
{
    // The pattern is redrawn first, because a redraw replaces the bitmap; only then is it
    // mirrored.
    DrawGradient();
    if (MirrorPattern)
        FlipBitmap(GradBmp, FIsFlipHorz, FIsFlipVert);
    // The gradient colours and style reach the children through the pen and brush cascade.
    DoPenBrushChange();
    if (FOwner)
        FOwner->Invalidate();
}

void TMyShape::SetColorBegin(TColor Value)
{
    // An equal value returns early, with no redraw, cascade or repaint.
    if (Value == FColorBegin)
        return;
    FColorBegin = Value;
    GradientChanged(false);
}

void TMyShape::SetColorEnd(TColor Value)
{
    if (Value == FColorEnd)
        return;
    FColorEnd = Value;
    GradientChanged(false);
}

void TMyShape::SetGradientFields(TColor ABegin, TColor AEnd, TGradientStyle AStyle)
{
    // A raw write: nothing is drawn, passed on or repainted, and the pattern bitmap is emptied to
    // 0 by 0.
    FColorBegin = ABegin;
    FColorEnd = AEnd;
    FGradientStyle = AStyle;
    GradBmp.SetSize(0, 0);
}

void TMyShape::SetGradientStyle(TGradientStyle Value)
{
    if (Value == FGradientStyle)
        return;
    FGradientStyle = Value;
    // A new style's pattern is also mirrored by the flip flags.
    GradientChanged(true);
}

void TMyShape::SetLocked(bool Value)
{
    if (Value == FLocked)
        return;
    // In a document the owner sets the lock through LockUnLockforShapes; FLocked is written here
    // only outside one.
    if (IsInDocument())
        FOwner->LockUnLockforShapes(this, Value);
    else
        FLocked = Value;
    if (FOwner)
        FOwner->Invalidate();
}

void TMyShape::SetMultiInfo(const TStringList& Value)
{
    // Passing the shape's own list does nothing.
    if (&Value == &FMultiInfo)
        return;
    FMultiInfo.Assign(Value);
    if (FOwner)
        FOwner->Invalidate();
}

} // namespace vevav
