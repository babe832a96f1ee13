// Which shapes the mouse is on: the hit test of a shape with its children, containment in a rubber
// band, and the queries the selecting tools ask at a press, on release of a rubber band and while
// hovering. The spatial index narrows each query to the shapes near the mouse; the exact test and
// the drawing order decide.
#include <algorithm>

#include "document/VeVAV.h"

namespace vevav {

namespace {

// A shape the selecting tools may pick: a top-level one on a visible layer, and on the current
// layer unless every layer is operated on.
bool Pickable(const TVeVAV& doc, const TMyShape& s)
{
    return !s.HasParentShape() && doc.IsVisibleLayerByID(s.LayerId) &&
           (doc.OperateAllLayer() || s.LayerId == doc.CurrentLayerId());
}

} // namespace

float TVeVAV::HitSlack() const
{
    // Lines are hit within 8 pixels of a segment, arcs within 10 of their outline, handles within
    // HotSize of their point.
    return float(std::max<int32_t>(FHotSize, 10) + 2);
}

TMyShapeNo TVeVAV::ShapesNearMouse(int32_t X, int32_t Y) const
{
    // An arc's extent holds its traced curve, so the index finds an arc near its bulge too.
    const float d = HitSlack();
    return ShapesMeeting({X - d, Y - d, X + d, Y + d});
}

bool TVeVAV::IsClickedMeforShape(TCanvas& MyCanvas, TMyShape* AShape, const TPoint& MousePoint)
{
    if (!AShape || !AShape->Visible())
        return false;
    if (AShape->IsClickedMe(MyCanvas, MousePoint))
        return true;
    for (uint32_t no : AShape->ChildShapesNo) {
        TMyShape* child = GetShapeByNo(int32_t(no));
        if (child && child->IsClickedMe(MyCanvas, MousePoint))
            return true;
    }
    return false;
}

bool TVeVAV::IsInRegion(const TPoint& LeftTop, const TPoint& RightBottom,
                        const TMyShape* AShape) const
{
    const TMyShape* root = AShape && AShape->HasParentShape()
                               ? GetRootParentShape(const_cast<TMyShape*>(AShape))
                               : AShape;
    if (!root)
        return false;
    const double z = FZoom;
    const TMyPoint lt = root->GetLeftTop();
    const TMyPoint rb = root->GetRightBottom();
    const double minX = std::min(LeftTop.X, RightBottom.X), maxX = std::max(LeftTop.X, RightBottom.X);
    const double minY = std::min(LeftTop.Y, RightBottom.Y), maxY = std::max(LeftTop.Y, RightBottom.Y);
    return lt.X * z >= minX && lt.Y * z >= minY && rb.X * z <= maxX && rb.Y * z <= maxY;
}

TMyShape* TVeVAV::ShapeToSelectAt(int32_t X, int32_t Y)
{
    const TMyShapeNo near = ShapesNearMouse(X, Y);
    TCanvas& canvas = MytmpBitmap.Canvas();
    TMyShape* firstOther = nullptr;
    // From the top of the drawing order down.
    for (auto it = near.rbegin(); it != near.rend(); ++it) {
        TMyShape* s = GetShapeByNo(int32_t(*it));
        if (!s || !Pickable(*this, *s) || IsInWorkingShape(s) >= 0)
            continue;
        const bool linkOnLine = s->IsA(TShapeKind::LineLinkLine);
        if (!linkOnLine && firstOther)
            continue;
        if (!IsClickedMeforShape(canvas, s, {X, Y}))
            continue;
        if (linkOnLine)
            return s;
        firstOther = s;
    }
    return firstOther;
}

TArrMyShape TVeVAV::ShapesInRubberBand(const TPoint& A, const TPoint& B)
{
    TArrMyShape inside;
    // A shape inside the band has its box meeting it.
    for (uint32_t no : ShapesMeeting({float(A.X), float(A.Y), float(B.X), float(B.Y)})) {
        TMyShape* s = GetShapeByNo(int32_t(no));
        if (!s || !s->Visible() || !Pickable(*this, *s))
            continue;
        if (IsInRegion(A, B, s))
            inside.push_back(s);
    }
    return inside;
}

TMyShape* TVeVAV::TopShapeAt(int32_t X, int32_t Y)
{
    const TMyShapeNo near = ShapesNearMouse(X, Y);
    TCanvas& canvas = MytmpBitmap.Canvas();
    for (auto it = near.rbegin(); it != near.rend(); ++it) {
        TMyShape* s = GetShapeByNo(int32_t(*it));
        if (s && !s->HasParentShape() && s->Visible() && IsVisibleLayerByID(s->LayerId) &&
            s->IsClickedMe(canvas, {X, Y}))
            return s;
    }
    return nullptr;
}

} // namespace vevav
