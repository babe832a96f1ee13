// Creating shapes with the mouse: the press that places a point, the feedback that follows the
// mouse, the freehand stroke, and the release that asks the shape whether it is finished and then
// adds it to the document as one undo step. The Shift constraint and the text block's lines belong
// here too.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "connectors/LinkShapes.h"
#include "document/VeVAV.h"
#include "geometry/Geometry.h"
#include "platform/ScopedFlag.h"
#include "platform/Services.h"
#include "shapes/LineFamily.h"
#include "shapes/TextShape.h"

namespace vevav {

namespace {

int32_t Sign(int32_t v) { return (v > 0) - (v < 0); }

// Some line of the text block has a character.
bool HasText(const TMyShape& AShape)
{
    const auto* text = ShapeAs<TMyText>(&AShape);
    if (!text)
        return false;
    const QStringList& lines = text->Lines().List();
    return std::any_of(lines.begin(), lines.end(), [](const QString& l) { return !l.isEmpty(); });
}

} // namespace

void TVeVAV::DrawMakeSquareorHV(TShiftState Shift, TMyShape* AShape, const TPoint& msOrgPt,
                                TPoint& msMovPt)
{
    if (!(Shift & ssShift) || !AShape)
        return;
    if (AShape->IsA(TShapeKind::Line)) {
        // The longer offset decides; equal offsets give a horizontal line.
        if (std::abs(msMovPt.X - msOrgPt.X) < std::abs(msMovPt.Y - msOrgPt.Y))
            msMovPt.X = msOrgPt.X;
        else
            msMovPt.Y = msOrgPt.Y;
        return;
    }
    const TMyShape* working = FInteraction.WorkingShape;
    if (!working || !working->IsA(TShapeKind::Rectangle))
        return;
    // A square of the smaller extent; a zero offset counts as one pixel right or down.
    if (msMovPt.X == msOrgPt.X)
        ++msMovPt.X;
    if (msMovPt.Y == msOrgPt.Y)
        ++msMovPt.Y;
    const int32_t dx = msMovPt.X - msOrgPt.X;
    const int32_t dy = msMovPt.Y - msOrgPt.Y;
    const int32_t cx = std::abs(dx);
    const int32_t cy = std::abs(dy);
    if (cy < cx)
        msMovPt.X = msOrgPt.X + cy * Sign(dx);
    else
        msMovPt.Y = msOrgPt.Y + cx * Sign(dy);
}

bool TVeVAV::GetKeybdInputForMyTextShape(TMyShape* AShape)
{
    auto* text = ShapeAs<TMyText>(AShape);
    if (!text)
        return false;
    QStringList lines = text->Lines().List();
    if (!Services().EditTextLines(this, lines, QStringLiteral("String List Editor")))
        return false;
    TStringList edited;
    for (const QString& line : lines)
        edited.Add(line);
    text->SetLines(edited);
    return true;
}

void TVeVAV::ReOrderPointsforMyTextShape(TMyShape* AShape)
{
    auto* text = ShapeAs<TMyText>(AShape);
    if (!text || text->GetPointsCount() < 4)
        return;
    const TMyRect R = GetShapesLTRB({text});
    text->SetPoint(0, {R.Left, R.Top});
    text->SetPoint(1, {R.Right, R.Top});
    text->SetPoint(2, {R.Right, R.Bottom});
    text->SetPoint(3, {R.Left, R.Bottom});
}

void TVeVAV::DrawingPress(TShiftState Shift, int32_t X, int32_t Y)
{
    TInteractionState& st = FInteraction;
    RemoveAllWorkingShapes();
    st.LastAction = FReturnToSelecting ? TActionTools::dtSelecting : TActionTools::dtDrawing;
    int32_t sx = X, sy = Y;
    SnapXY(sx, sy);
    st.msOrgPt = st.msMovPt = {sx, sy};
    // Only a shape this tool began continues: WorkingShape may name a shape of the document
    // (the last one added by code, say), which a press must never add points to.
    if (!st.DrawingShape || st.WorkingShape != st.DrawingShape.get()) {
        st.DrawingShape = CreateShapeBySpTool(FShapeTool, this);
        st.WorkingShape = st.DrawingShape.get();
        if (!st.WorkingShape)
            return; // the tool makes no shape
        st.WorkingShape->ShapeNo = GetShapesCount();
        if (auto* link = ShapeAs<TMyLinkLine>(st.WorkingShape))
            GetMainShape(link, TLinkLineEndPoint::llStart, PtToMyPt(st.msOrgPt));
        else if (st.WorkingShape->IsExactly(TShapeKind::Line))
            GetMergeShape(static_cast<TMyLine*>(st.WorkingShape), true, PtToMyPt(st.msOrgPt));
    }
    TMyShape* w = st.WorkingShape;
    if (w->GetPointsCount() > 0) {
        // Polylines go on from their last point, other shapes measure from their first.
        const int32_t from = w->IsA(TShapeKind::PolyLine) ? w->GetPointsCount() - 1 : 0;
        st.msOrgPt = MyPtToPt(w->GetPointInZoom(from));
        DrawMakeSquareorHV(Shift, w, st.msOrgPt, st.msMovPt);
    }
    {
        // The component draws the feedback itself; a shape that would erase and redraw its own
        // preview while taking the point would leave a copy behind.
        TScopedFlag muted(FShapeCanvasMuted);
        w->AddPointByMouse(st.msMovPt);
    }
    st.msMovPt = {sx, sy};
    if (w->GetPointsCount() > 0)
        st.msOrgPt = MyPtToPt(w->GetPointInZoom(w->GetPointsCount() - 1));
    ShowFeedback();
}

TPoint TVeVAV::DrawingHover(TShiftState Shift, int32_t X, int32_t Y)
{
    TInteractionState& st = FInteraction;
    TMyShape* w = st.DrawingShape && st.WorkingShape == st.DrawingShape.get() ? st.WorkingShape
                                                                             : nullptr;
    // Snapped once, for the drawing and for the label alike.
    int32_t sx = X, sy = Y;
    if (FShapeTool != TDrawTool::SpLinkLine)
        SnapXY(sx, sy);
    if (w && w->IsA(TShapeKind::FreeLine))
        return {sx, sy};
    if (FShapeTool == TDrawTool::SpLine)
        InWhichShapeWhichPointNo(st.LastHotShapeNo, st.LastHotLinkID, PtToMyPt({X, Y}));
    if (FShapeTool == TDrawTool::SpLinkLine) {
        InWhichShapeWhichHotLinkId(st.LastHotShapeNo, st.LastHotLinkID, PtToMyPt({X, Y}));
        if (auto* link = ShapeAs<TMyLinkLine>(w)) {
            // Provisionally, so that the route preview comes to the shape under the mouse.
            HideFeedback();
            link->SetEndSpNo(st.LastHotShapeNo);
            link->SetEndSpPtId(st.LastHotLinkID);
        }
    }
    if (!w)
        return {sx, sy};
    HideFeedback();
    st.msMovPt = {sx, sy};
    DrawMakeSquareorHV(Shift, w, st.msOrgPt, st.msMovPt);
    ShowFeedback();
    UpdateLabelValue(w->GetLengthByUnit(st.msOrgPt, st.msMovPt));
    return {sx, sy};
}

void TVeVAV::DrawingDrag(TShiftState, int32_t X, int32_t Y)
{
    TInteractionState& st = FInteraction;
    TMyShape* w = st.WorkingShape;
    if (!w || w != st.DrawingShape.get() || !w->IsA(TShapeKind::FreeLine))
        return;
    // The stroke follows the mouse point by point and stays drawn.
    st.msMovPt = {X, Y};
    w->Drawing(Canvas(), st.msOrgPt, st.msMovPt);
    {
        TScopedFlag muted(FShapeCanvasMuted);
        w->AddPointByMouse(st.msMovPt);
    }
    st.msOrgPt = st.msMovPt;
}

void TVeVAV::DrawingRelease(TMouseButton Button, TShiftState Shift, int32_t, int32_t)
{
    TInteractionState& st = FInteraction;
    TMyShape* w = st.WorkingShape;
    if (!w || w != st.DrawingShape.get())
        return;
    // The point moves below: the feedback shown for the old one goes first.
    HideFeedback();
    Global_Changed = true;
    if (FShapeTool != TDrawTool::SpLinkLine)
        SnapXY(st.msMovPt.X, st.msMovPt.Y);
    DrawMakeSquareorHV(Shift, w, st.msOrgPt, st.msMovPt);
    bool finished;
    {
        TScopedFlag muted(FShapeCanvasMuted);
        finished = w->IsDrawingFinished(Button, st.msMovPt);
    }
    if (!finished) {
        // Waiting for more points.
        ShowFeedback();
        return;
    }
    w->ShapeNo = GetShapesCount();
    w->ShapeId = NextShapeId;
    w->SetName(QStringLiteral("Shape") + QString::number(w->ShapeId));
    ReleaseCursorClipArea();
    if (w->IsA(TShapeKind::Text)) {
        // A block whose dialog was cancelled, or confirmed without any text, could be neither
        // seen nor picked: it is not added, and the tool waits for the next one.
        if (!FDisableTextInput && (!GetKeybdInputForMyTextShape(w) || !HasText(*w))) {
            st.AbandonDrawing();
            Invalidate();
            return;
        }
        ReOrderPointsforMyTextShape(w);
    }
    std::unique_ptr<TMyShape> owned = std::move(st.DrawingShape);
    if (!AddShape(owned, false, false)) {
        // Not added: the shape is dropped, and nothing points at it.
        st.WorkingShape = nullptr;
        return;
    }
    RemoveAllWorkingShapes();
    AddWorkingShapes(w);
    w->Drawed(st.msOrgPt, st.msMovPt);
    if (OnShapeAdded) {
        TMyShape* ref = w;
        OnShapeAdded(ref, GetShapesCount());
    }
    // A host that deleted the new shape from its handler leaves nothing to record.
    const bool kept = st.WorkingShape == w;
    // A plain line joining the ends of two different lines replaces all three by one polyline
    // (its own undo steps); when that cannot be done the line stays as drawn.
    bool merged = false;
    if (kept && w->IsExactly(TShapeKind::Line)) {
        const auto* line = static_cast<const TMyLine*>(w);
        if (line->startMergeShapeId >= 0 && line->endMergeShapeId >= 0 &&
            line->startMergeShapeId != line->endMergeShapeId)
            merged = CreateAndDelete(w) >= 0;
    }
    if (kept && !merged)
        PushtoUndoRedoShapeList({w}, QStringLiteral("ACT_ADD"));
    st.WorkingShape = nullptr;
    if (FReturnToSelecting) {
        if (OnActionToolToSelecting)
            OnActionToolToSelecting();
        st.ActionTool = st.LastAction;
        FShapeTool = TDrawTool::SpSelecting;
    }
    Invalidate();
}

} // namespace vevav
