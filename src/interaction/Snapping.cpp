// Precision and feedback for the mouse: snapping to the grid and to the edges of other shapes, the
// coordinate and measurement labels, enter and leave notifications with the tooltip, and the
// emulated confinement of the mouse while a button is held.
#include <QCursor>
#include <QLabel>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "document/VeVAV.h"
#include "platform/Round.h"

namespace vevav {

namespace {

// One axis to the grid: the nearest grid line when it lies closer than the capture distance. A
// spacing that is not positive (or not a number) has no lines to snap to.
bool SnapAxisToGrid(int32_t& V, double spacing, int32_t capture)
{
    if (!(spacing > 0) || !std::isfinite(spacing))
        return false;
    const double k = Round(V / spacing);
    const double line = k * spacing;
    if (std::fabs(V - line) >= capture || !std::isfinite(line))
        return false;
    V = Round(line);
    return true;
}

// Of the non-zero corrections, the smallest by size; the earlier one on ties; 0 for none.
int32_t SmallestNonZero(std::initializer_list<int32_t> values)
{
    int32_t best = 0;
    for (int32_t v : values)
        if (v != 0 && (best == 0 || std::abs(v) < std::abs(best)))
            best = v;
    return best;
}

} // namespace

bool TVeVAV::SnapXY(int32_t& X, int32_t& Y)
{
    bool result = false;
    if (FSnap) {
        // Each axis on its own, in control pixels whatever the zoom.
        const bool sx = SnapAxisToGrid(X, FGridOperation.GridWidth(), FSnapPixels);
        const bool sy = SnapAxisToGrid(Y, FGridOperation.GridHeight(), FSnapPixels);
        result = sx || sy;
    }
    if (result || !FSnapShape)
        return result;

    // Shape edges. A box's left or right edge captures X only within the capture distance, so
    // the candidates for X lie in a vertical strip around it, those for Y in a horizontal strip;
    // their vertical (horizontal) band is not local, so the strips run the whole height (width).
    const double s = FSnapPixels;
    constexpr float far = 1e30f;
    // The shape a gesture acts on does not snap to itself. Outside a gesture WorkingShape may
    // still name the last shape added by code, which must snap like any other.
    const TMyShape* working = FInteraction.bMouseDown ? FInteraction.WorkingShape : nullptr;
    bool met = false;
    int32_t dx1 = 0, dx2 = 0, dy1 = 0, dy2 = 0;
    // In drawing order, so that a later shape overwrites an earlier one's value.
    for (uint32_t no : ShapesMeeting({float(X - s), -far, float(X + s), far})) {
        const TMyShape* shape = GetShapeByNo(int32_t(no));
        if (shape == working)
            continue;
        const TMyRect B = GetShapesLTRBinZoom(shape);
        if (!(0.8 * B.Top < Y && Y < 1.2 * B.Bottom))
            continue;
        if (B.Left - s < X && X < B.Left + s) {
            dx1 = Round(X - double(B.Left));
            met = true;
        }
        if (B.Right - s < X && X < B.Right + s) {
            dx2 = Round(X - double(B.Right));
            met = true;
        }
    }
    for (uint32_t no : ShapesMeeting({-far, float(Y - s), far, float(Y + s)})) {
        const TMyShape* shape = GetShapeByNo(int32_t(no));
        if (shape == working)
            continue;
        const TMyRect B = GetShapesLTRBinZoom(shape);
        if (!(0.8 * B.Left < X && X < 1.2 * B.Right))
            continue;
        if (B.Top - s < Y && Y < B.Top + s) {
            dy1 = Round(Y - double(B.Top));
            met = true;
        }
        if (B.Bottom - s < Y && Y < B.Bottom + s) {
            dy2 = Round(Y - double(B.Bottom));
            met = true;
        }
    }
    X -= SmallestNonZero({dx1, dx2});
    Y -= SmallestNonZero({dy1, dy2});
    return met;
}

void TVeVAV::SnapRect(const TRect& ARect, int32_t& X, int32_t& Y)
{
    const TPoint corners[] = {{ARect.Left, ARect.Top},
                              {ARect.Left, ARect.Bottom},
                              {ARect.Right, ARect.Top},
                              {ARect.Right, ARect.Bottom}};
    int32_t best[2] = {0, 0};
    for (const TPoint& corner : corners) {
        TPoint snapped = corner;
        if (!SnapXY(snapped.X, snapped.Y))
            continue;
        best[0] = SmallestNonZero({best[0], corner.X - snapped.X});
        best[1] = SmallestNonZero({best[1], corner.Y - snapped.Y});
    }
    X -= best[0];
    Y -= best[1];
}

void TVeVAV::UpdateLabelXY(int32_t X, int32_t Y)
{
    if (!FLabelXY)
        return;
    const TPoint p = GetPointByMode({X, Y});
    FLabelXY->setText(QStringLiteral("(%1,%2)").arg(p.X).arg(p.Y));
}

void TVeVAV::UpdateLabelValue(const QString& astring)
{
    if (FLabelValue)
        FLabelValue->setText(astring);
}

void TVeVAV::ShowHintEnterLeaveShape(TMyShape* AShape, bool AResult, const TPoint&)
{
    TMyShape*& last = FInteraction.mAShape;
    TMyShape* const previous = last;
    // The new shape's enter comes before the old one's leave.
    if (AResult && AShape != previous && OnMouseEnterShape)
        OnMouseEnterShape(AShape);
    if (previous && previous != AShape && OnMouseLeaveShape)
        OnMouseLeaveShape(previous);
    last = AShape;
    if (AShape && ShowHint() && Hint() != AShape->Caption()) {
        SetHint(AShape->Caption());
        if (isVisible())
            QToolTip::showText(QCursor::pos(), AShape->Caption(), this);
    }
}

void TVeVAV::SetCursorClipArea(const TRect& ARect, int32_t DeCreaseX, int32_t DeCreaseY,
                               bool HideCursor)
{
    if (HideCursor)
        SetCursor(crNone);
    const int32_t w = std::max(ARect.Right - DeCreaseX, 1);
    const int32_t h = std::max(ARect.Bottom - DeCreaseY, 1);
    FClipArea = {ARect.Left, ARect.Top, ARect.Left + w, ARect.Top + h};
}

void TVeVAV::ReleaseCursorClipArea()
{
    FClipArea = {};
    if (FMouseEffect)
        SetCursor(crCross);
}

void TVeVAV::ClampToClipArea(int32_t& X, int32_t& Y) const
{
    if (!FInteraction.bMouseDown || IsRectEmpty(FClipArea))
        return;
    X = std::clamp(X, FClipArea.Left, FClipArea.Right - 1);
    Y = std::clamp(Y, FClipArea.Top, FClipArea.Bottom - 1);
}

void TVeVAV::ConfineCursor()
{
    const int32_t W = ClientWidth();
    const int32_t H = ClientHeight();
    if (FLockBound && FInteraction.ActionTool == TActionTools::dtDragging &&
        !WorkingShapes.empty()) {
        // The grab point may go only where the selection's box stays inside the control.
        const TMyRect B = GetShapesLTRBinZoom(WorkingShapes);
        const TPoint g = FInteraction.msOrgPt;
        const int32_t left = Round(g.X - double(B.Left));
        const int32_t top = Round(g.Y - double(B.Top));
        const int32_t right = Round(double(B.Right) - g.X);
        const int32_t bottom = Round(double(B.Bottom) - g.Y);
        SetCursorClipArea({left, top, W, H}, right + left, bottom + top, false);
        return;
    }
    SetCursorClipArea({0, 0, W, H}, 0, 0, false);
}

} // namespace vevav
