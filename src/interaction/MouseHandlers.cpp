// The frame the three mouse handlers share: the host's notifications, which presses count, the
// emulated confinement of the mouse while a button is held, and the exclusive-or feedback of the
// gesture under way. The feedback is drawn by one routine from the gesture's state, so that drawing
// it a second time removes it exactly; the component remembers whether it is on the surface, so a
// paint in the middle of a gesture, a tool change or a lost focus never leaves stray pixels.
#include <cmath>

#include "document/VeVAV.h"
#include "geometry/Geometry.h"
#include "paint/PaintPrimitives.h"
#include "platform/ScopedFlag.h"
#include "shapes/Curves.h"
#include "shapes/LineFamily.h"
#include "shapes/ShapeGlyphs.h"

namespace vevav {

namespace {

bool IsEditingGesture(TActionTools state)
{
    return state == TActionTools::dtResizing || state == TActionTools::dtDragging ||
           state == TActionTools::dtDraggingTextoutPoint || state == TActionTools::dtRotating;
}

// The segments already placed of a polyline or polygon being drawn, in the pen set. Each LineTo
// leaves out its end pixel, so no joint is inverted twice, nor the start of the segment that
// follows the mouse.
void DrawPlacedSegments(TCanvas& c, const TMyShape& w)
{
    const int32_t n = w.GetPointsCount();
    if (n < 2)
        return;
    const TPoint first = MyPtToPt(w.GetPointInZoom(0));
    c.MoveTo(first.X, first.Y);
    for (int32_t i = 1; i < n; ++i) {
        const TPoint p = MyPtToPt(w.GetPointInZoom(i));
        c.LineTo(p.X, p.Y);
    }
}

} // namespace

// ---- Feedback ----------------------------------------------------------------------------------

void TVeVAV::DrawFeedback()
{
    const TInteractionState& st = FInteraction;
    TMyShape* w = st.WorkingShape;
    const TPoint org = st.msOrgPt;
    const TPoint mov = st.msMovPt;
    TCanvas& c = Canvas();
    // Many outlines at once (a dragged selection) share one layer.
    TScopedBatch batch(c);
    switch (st.ActionTool) {
    case TActionTools::dtDrawing:
        // A freehand stroke is drawn for good as the mouse goes, not as feedback.
        if (!w || w->IsA(TShapeKind::FreeLine))
            return;
        SetDragResizeRotateShapeMode(c);
        // The part already placed stays on screen with the part that follows the mouse: a
        // polyline or polygon shows its segments; curves draw themselves through all points.
        if (w->IsA(TShapeKind::PolyLine))
            DrawPlacedSegments(c, *w);
        if (auto* spline = ShapeAs<TMyBLine>(w); spline && spline->GetPointsCount() > 1) {
            // A spline draws no curve to a mouse point on its last point (right after a click)
            // or level with it; the curve through the points placed is shown then.
            const TPoint last = MyPtToPt(spline->GetPointInZoom(spline->GetPointsCount() - 1));
            if (mov.X == last.X || mov.Y == last.Y) {
                spline->IsPath = true;
                spline->Drawing(c, org, last);
                return;
            }
        }
        w->Drawing(c, org, mov);
        return;
    case TActionTools::dtSelecting:
    case TActionTools::dtRotateSelecting: {
        if (!st.bMouseDown)
            return;
        SetSelectShapeMode();
        // Rectangle leaves out the right and bottom edge: the band covers both corners.
        c.Rectangle(std::min(org.X, mov.X), std::min(org.Y, mov.Y), std::max(org.X, mov.X) + 1,
                    std::max(org.Y, mov.Y) + 1);
        return;
    }
    case TActionTools::dtResizing:
        if (!w)
            return;
        SetDragResizeRotateShapeMode(c);
        w->Sizing(c, org, mov);
        return;
    case TActionTools::dtDragging:
        if (!FDragTrace)
            return;
        SetDragResizeRotateShapeMode(c);
        for (TMyShape* s : WorkingShapes)
            DraggingforShapes(c, s, org, mov);
        return;
    case TActionTools::dtDraggingTextoutPoint: {
        if (!w)
            return;
        c.Pen().SetColor(clWhite);
        c.Pen().SetStyle(TPenStyle::psSolid);
        c.Pen().SetWidth(1);
        c.Pen().SetMode(TPenMode::pmXor);
        const double z = FZoom;
        const TMyPoint at{float(mov.X + (w->TextOutPoint.X * z - org.X)),
                          float(mov.Y + (w->TextOutPoint.Y * z - org.Y))};
        DrawDiamond(*w, c, at, TColor(0x008000));
        return;
    }
    case TActionTools::dtRotating: {
        if (!w)
            return;
        SetDragResizeRotateShapeMode(c);
        TMyPoint centre;
        const double a = MouseRotation(centre);
        RotatingforShapes(c, w, {float(centre.X * FZoom), float(centre.Y * FZoom)}, a);
        return;
    }
    case TActionTools::dtDragWhole: {
        if (!st.bMouseDown)
            return;
        SetDragResizeRotateShapeMode(c);
        for (TMyShape* s : DragWholeShapes())
            DraggingforShapes(c, s, org, mov);
        return;
    }
    default: return;
    }
}

void TVeVAV::ShowFeedback()
{
    if (FInteraction.FeedbackShown)
        return;
    DrawFeedback();
    FInteraction.FeedbackShown = true;
}

void TVeVAV::HideFeedback()
{
    if (!FInteraction.FeedbackShown)
        return;
    DrawFeedback();
    FInteraction.FeedbackShown = false;
}

void TVeVAV::RestoreFeedbackAfterPaint()
{
    TInteractionState& st = FInteraction;
    if (st.FeedbackShown)
        DrawFeedback();
    // The paint wiped the link highlight. While a connector or line is being drawn, or a
    // connector's end dragged, the mouse still points at it and it comes back; otherwise no
    // query moves it any more, and it is forgotten.
    st.HotLink.Shown = false;
    if (st.ActionTool == TActionTools::dtDrawing || st.ActionTool == TActionTools::dtResizing)
        st.HotLink.Show(&Canvas());
    else
        st.HotLink = {};
    // The stroke of a freehand line being drawn is part of the picture until it is added.
    TMyShape* w = st.WorkingShape;
    if (st.ActionTool == TActionTools::dtDrawing && w && w == st.DrawingShape.get() &&
        w->IsA(TShapeKind::FreeLine)) {
        TCanvas& c = Canvas();
        for (int32_t i = 1; i < w->GetPointsCount(); ++i)
            w->Drawing(c, MyPtToPt(w->GetPointInZoom(i - 1)), MyPtToPt(w->GetPointInZoom(i)));
    }
}

void TVeVAV::SetSelectShapeMode()
{
    TCanvas& c = Canvas();
    c.Pen().SetWidth(1);
    c.Pen().SetStyle(TPenStyle::psDot);
    c.Pen().SetColor(TColor((uint64_t(FPen.Color()) + 0xFFFFFF) / 2));
    c.Pen().SetMode(TPenMode::pmXor);
    c.Brush().SetStyle(TBrushStyle::bsClear);
}

void TVeVAV::AbandonGesture(bool KeepDrawing)
{
    HideFeedback();
    TInteractionState& st = FInteraction;
    if (st.bMouseDown) {
        st.bMouseDown = false;
        ReleaseCursorClipArea();
        if (IsEditingGesture(st.ActionTool))
            st.ActionTool = st.LastAction;
    }
    if (!KeepDrawing)
        st.AbandonDrawing();
}

// ---- Handlers ----------------------------------------------------------------------------------

void TVeVAV::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    TInteractionState& st = FInteraction;
    const TActionTools state = st.ActionTool;
    if (state == TActionTools::dtClose || Button != TMouseButton::mbLeft)
        return;
    // The second press of a double click counts only while drawing (it finishes polylines).
    if (state != TActionTools::dtDrawing && (Shift & ssDouble))
        return;
    HideFeedback();
    st.msOrgPt = st.msMovPt = {X, Y};
    st.bMouseDown = true;
    ChildWorkingShape = nullptr;
    st.SmallShape = nullptr;
    switch (state) {
    case TActionTools::dtDrawing: DrawingPress(Shift, X, Y); break;
    case TActionTools::dtSelecting:
    case TActionTools::dtRotateSelecting:
    case TActionTools::dtBrowse: SelectingPress(Shift, X, Y); break;
    default: break;
    }
}

void TVeVAV::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    // While a button is held the mouse stays in its area (see SetCursorClipArea).
    ClampToClipArea(X, Y);
    TGraphicControl::MouseMove(Shift, X, Y);
    const TActionTools state = FInteraction.ActionTool;
    if (state == TActionTools::dtClose)
        return;
    int32_t lx = X, ly = Y;
    if (state == TActionTools::dtDrawing) {
        const TPoint snapped = DrawingHover(Shift, X, Y);
        lx = snapped.X;
        ly = snapped.Y;
    } else if (state == TActionTools::dtSelecting || state == TActionTools::dtRotateSelecting ||
               state == TActionTools::dtBrowse) {
        SelectingHover(Shift, X, Y);
    }
    UpdateLabelXY(lx, ly);
    if (!FInteraction.bMouseDown)
        return;
    ConfineCursor();
    ClampToClipArea(X, Y);
    if (FInteraction.ActionTool == TActionTools::dtDrawing)
        DrawingDrag(Shift, X, Y);
    else
        EditingDrag(Shift, X, Y);
}

void TVeVAV::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    ClampToClipArea(X, Y);
    TInteractionState& st = FInteraction;
    // Only the left button's release ends the gesture its press began.
    if (st.bMouseDown && Button == TMouseButton::mbLeft) {
        TScopedFlag releasing(FInRelease);
        if (st.ActionTool == TActionTools::dtDrawing)
            DrawingRelease(Button, Shift, X, Y);
        else
            EditingRelease(Button, Shift, X, Y);
        st.bMouseDown = false;
        ReleaseCursorClipArea();
    }
    TGraphicControl::MouseUp(Button, Shift, X, Y);
}

void TVeVAV::DblClick()
{
    TGraphicControl::DblClick();
}

void TVeVAV::MouseEnter()
{
    TGraphicControl::MouseEnter();
}

void TVeVAV::MouseLeave()
{
    TGraphicControl::MouseLeave();
    // Over no shape any more.
    if (FInteraction.mAShape && !FInteraction.bMouseDown)
        ShowHintEnterLeaveShape(nullptr, false, {});
}

void TVeVAV::Deactivate()
{
    // A modal dialog opened by a release takes the focus while the release is still running.
    if (FInRelease)
        return;
    AbandonGesture(true);
}

} // namespace vevav
