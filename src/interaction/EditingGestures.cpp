// Editing existing shapes with the mouse: selecting by click (through to an inner shape, a child
// of a group on its own, Shift to add or remove), the rubber band, resizing by a handle, dragging
// the selection, moving the info text point, rotating, removing and inserting nodes, and dragging
// the whole drawing. Each gesture changes the document only on release, as one undo step.
//
// The three handlers below pick the gesture; each gesture's press, move and release follow
// together, in its own section.
#include <algorithm>

#include "document/VeVAV.h"
#include "geometry/Geometry.h"
#include "platform/Round.h"
#include "shapes/Curves.h"
#include "shapes/LineFamily.h"
#include "shapes/RectangleFamily.h"

namespace vevav {

namespace {

bool HasText(const TMyShape& s) { return s.MultiInfo().Count() > 0 || !s.Info().isEmpty(); }

// A rectangle grabbed at a side handle takes no point from the host unless it resizes both sides.
bool IgnoresHostPoint(const TMyShape& s)
{
    const auto* r = ShapeAs<TMyRectangle>(&s);
    return r && s.SelectedHotId > 3 && !r->AssociateSideResizing();
}

// Moves every shape before bringing any connector along, so that a connector between two of them
// is routed once, with both ends in place. Every shape moved is told of (no repaint is asked).
void MoveShapesBy(TVeVAV& doc, const TArrMyShape& shapes, double dx, double dy)
{
    for (TMyShape* s : shapes)
        doc.DragChangeValueDxDyforShapes(s, dx, dy);
    for (TMyShape* s : shapes)
        doc.FollowConnectors(s);
}

} // namespace

TRect TVeVAV::SelectionBoxInZoom() const
{
    return myRecttoRect(GetShapesLTRBinZoom(WorkingShapes));
}

TMyPoint TVeVAV::RotationCentre() const
{
    TMyShape* w = FInteraction.WorkingShape;
    if (!w)
        return {};
    TMyShape* root = GetRootParentShape(w);
    return (root ? root : w)->GetCenterPoint();
}

double TVeVAV::MouseRotation(TMyPoint& Centre) const
{
    const TInteractionState& st = FInteraction;
    Centre = RotationCentre();
    if (!st.WorkingShape)
        return 0;
    const TMyPoint cz{float(Centre.X * FZoom), float(Centre.Y * FZoom)};
    return st.WorkingShape->GetRotatedAngle(PtToMyPt(st.msOrgPt), PtToMyPt(st.msMovPt), cz, true);
}

bool TVeVAV::MovesWithWholeDrag(const TMyShape& AShape) const
{
    if (AShape.HasParentShape())
        return false;
    if (FOperateAllLayer)
        return true;
    return CurrentLayerId() != -1 && AShape.LayerId == CurrentLayerId();
}

TArrMyShape TVeVAV::DragWholeShapes() const
{
    TArrMyShape shapes;
    for (TMyShape* s : MyShapes)
        if (MovesWithWholeDrag(*s))
            shapes.push_back(s);
    return shapes;
}

// ---- Picking the gesture -------------------------------------------------------------------------

void TVeVAV::SelectingPress(TShiftState Shift, int32_t X, int32_t Y)
{
    TInteractionState& st = FInteraction;
    st.LastAction = st.ActionTool;
    const TPoint P{X, Y};
    TCanvas& probe = MytmpBitmap.Canvas();

    // A handle or the text point of a selected shape.
    for (TMyShape* s : TArrMyShape(WorkingShapes)) {
        st.WorkingShape = s;
        if (s->IsA(TShapeKind::FreeLine))
            break;
        for (uint32_t no : s->ChildShapesNo) {
            TMyShape* child = GetShapeByNo(int32_t(no));
            if (child && child->IsClickedMe(probe, P))
                ChildWorkingShape = child;
        }
        const int32_t h = s->InWhichHot(P);
        if (h >= 0) {
            // The gesture starts from the handle's own point.
            if (!s->IsA(TShapeKind::LinkLine) && h < 4)
                st.msOrgPt = MyPtToPt(s->GetPointInZoom(h));
            if (st.ActionTool == TActionTools::dtRotateSelecting)
                RotatePress(*s);
            else
                ResizePress();
            return;
        }
        if (HasText(*s) && s->InTextPointHot(P) && !s->Locked()) {
            TextPointPress(*s);
            return;
        }
    }

    // A selected shape under the press, else an unselected shape or empty space.
    TMyShape* hit = nullptr;
    for (TMyShape* s : WorkingShapes)
        if (IsClickedMeforShape(probe, s, P)) {
            hit = s;
            break;
        }
    if (hit)
        DragPress(Shift, hit, P);
    else
        PickPress(Shift, X, Y);
}

void TVeVAV::EditingDrag(TShiftState Shift, int32_t X, int32_t Y)
{
    switch (FInteraction.ActionTool) {
    case TActionTools::dtSelecting:
    case TActionTools::dtRotateSelecting: RubberBandMove(X, Y); return;
    case TActionTools::dtDraggingTextoutPoint: TextPointMove(X, Y); return;
    case TActionTools::dtResizing: ResizeMove(Shift, X, Y); return;
    case TActionTools::dtDragging: DragMove(X, Y); return;
    case TActionTools::dtRotating: RotateMove(X, Y); return;
    case TActionTools::dtDragWhole: WholeDragMove(X, Y); return;
    default: return;
    }
}

bool TVeVAV::EditingRelease(TMouseButton, TShiftState Shift, int32_t, int32_t)
{
    TInteractionState& st = FInteraction;
    HideFeedback();
    const bool moved = st.msOrgPt != st.msMovPt;
    const bool editing = st.ActionTool == TActionTools::dtResizing ||
                         st.ActionTool == TActionTools::dtDragging ||
                         st.ActionTool == TActionTools::dtDraggingTextoutPoint ||
                         st.ActionTool == TActionTools::dtRotating ||
                         st.ActionTool == TActionTools::dtSelecting ||
                         st.ActionTool == TActionTools::dtRotateSelecting ||
                         st.ActionTool == TActionTools::dtBrowse;
    if (editing && !moved) {
        if (ChildWorkingShape) {
            TMyShape* child = ChildWorkingShape;
            bool accept = true;
            if (OnChildShapeSelected)
                OnChildShapeSelected(child, accept);
            // A handler that deleted the child leaves it forgotten.
            if (ChildWorkingShape != child)
                accept = false;
            if (accept) {
                RemoveAllWorkingShapes();
                AddWorkingShapes(child);
                st.WorkingShape = child;
                ChildWorkingShape = child;
            } else {
                ChildWorkingShape = nullptr;
            }
            st.ActionTool = st.LastAction;
            Invalidate();
            return false;
        }
        if (TMyShape* small = st.SmallShape) {
            TMyShape* previous = st.WorkingShape;
            RemoveAllWorkingShapes();
            WorkingShapes.push_back(small);
            st.WorkingShape = small;
            st.ActionTool = TActionTools::dtSelecting;
            Invalidate();
            if (OnShapeSelected)
                OnShapeSelected(previous, small);
            if (st.WorkingShape == small && small->OnClick)
                small->OnClick(small);
            return false;
        }
    }
    if (moved)
        ChildWorkingShape = nullptr;

    // Each gesture's release; the ones that break here end as the gesture they left.
    switch (st.ActionTool) {
    case TActionTools::dtSelecting:
    case TActionTools::dtRotateSelecting: RubberBandRelease(moved); return true;
    case TActionTools::dtPolylinePolygonPointRemoving: NodeRemovingRelease(); return true;
    case TActionTools::dtPolylinePolygonPointAdding: NodeAddingRelease(); return true;
    case TActionTools::dtDragWhole: WholeDragRelease(); return true;
    case TActionTools::dtResizing: ResizeRelease(Shift); break;
    case TActionTools::dtDragging: DragRelease(); break;
    case TActionTools::dtDraggingTextoutPoint: TextPointRelease(); break;
    case TActionTools::dtRotating: RotateRelease(); break;
    default: return true;
    }
    const bool movedOnly = st.ActionTool == TActionTools::dtDragging;
    st.ActionTool = st.LastAction;
    // A drag told the shape index of every shape it moved.
    if (movedOnly)
        InvalidateMoved();
    else
        Invalidate();
    return true;
}

void TVeVAV::SelectingHover(TShiftState, int32_t X, int32_t Y)
{
    if (FMouseEffect && !WorkingShapes.empty()) {
        TCursor cursor = crCross;
        for (TMyShape* s : WorkingShapes) {
            const TCursor c = s->GetMouseCursor(X, Y);
            if (c != crCross) {
                cursor = c;
                break;
            }
        }
        if (Cursor() != cursor)
            SetCursor(cursor);
    }
    if (!FInteraction.bMouseDown) {
        TMyShape* under = TopShapeAt(X, Y);
        ShowHintEnterLeaveShape(under, under != nullptr, {X, Y});
    }
}

// ---- Selecting, and the rubber band --------------------------------------------------------------

// A press on an unselected shape selects it (Shift adds it) and starts dragging it; a press on
// empty space clears the selection and starts a rubber band.
void TVeVAV::PickPress(TShiftState Shift, int32_t X, int32_t Y)
{
    TInteractionState& st = FInteraction;
    TMyShape* previous = WorkingShapes.empty() ? nullptr : WorkingShapes.front();
    if (previous && OnShapeSelected)
        OnShapeSelected(previous, nullptr);
    TMyShape* chosen = ShapeToSelectAt(X, Y);
    if (!chosen) {
        RemoveAllWorkingShapes();
        st.WorkingShape = nullptr;
        Invalidate();
        return;
    }
    st.WorkingShape = chosen;
    if (Shift & ssShift) {
        AddWorkingShapes(chosen);
        if (OnShapeSelected)
            OnShapeSelected(nullptr, chosen);
        Invalidate();
        return;
    }
    RemoveAllWorkingShapes();
    AddWorkingShapes(chosen);
    st.WorkingShape = chosen;
    if (previous && !chosen->IsA(TShapeKind::LineLinkLine)) {
        if (chosen->OnClick)
            chosen->OnClick(chosen);
        Repaint();
        if (OnShapeSelected && st.WorkingShape == chosen)
            OnShapeSelected(previous, chosen);
    } else {
        if (OnShapeSelected)
            OnShapeSelected(previous, chosen);
        if (st.WorkingShape == chosen && chosen->OnClick)
            chosen->OnClick(chosen);
        Invalidate();
    }
    if (st.ActionTool != TActionTools::dtBrowse)
        st.ActionTool = TActionTools::dtDragging;
}

void TVeVAV::RubberBandMove(int32_t X, int32_t Y)
{
    HideFeedback();
    FInteraction.msMovPt = {X, Y};
    ShowFeedback();
}

// A rubber band selects the shapes inside it.
void TVeVAV::RubberBandRelease(bool Moved)
{
    TInteractionState& st = FInteraction;
    if (Moved)
        for (TMyShape* s : ShapesInRubberBand(st.msOrgPt, st.msMovPt))
            AddWorkingShapes(s);
    Invalidate();
}

// ---- Dragging the selection ----------------------------------------------------------------------

// A press on a selected shape: Shift takes it out of the selection; otherwise the selection is
// dragged, and a click without a move selects the shape it reaches through to (SmallShape).
void TVeVAV::DragPress(TShiftState Shift, TMyShape* Hit, TPoint P)
{
    TInteractionState& st = FInteraction;
    TCanvas& probe = MytmpBitmap.Canvas();
    st.WorkingShape = Hit;
    if (Shift & ssShift) {
        RemoveWorkingShape(Hit);
        Invalidate();
        return;
    }
    // Click-through: the first shape (children included, in list order) under the press that
    // lies within the hit shape's box. Such a shape's root lies there too, so the roots the
    // index finds in that box and their descendants are all the candidates.
    const TRect B = [&] {
        const TMyRect b = GetShapesLTRBinZoom(Hit);
        return TRect{Round(b.Left), Round(b.Top), Round(b.Right), Round(b.Bottom)};
    }();
    std::vector<int32_t> candidates;
    std::function<void(int32_t)> collect = [&](int32_t no) {
        const TMyShape* s = GetShapeByNo(no);
        if (!s)
            return;
        candidates.push_back(no);
        for (uint32_t child : s->ChildShapesNo)
            collect(int32_t(child));
    };
    for (uint32_t no : ShapesMeeting({float(B.Left), float(B.Top), float(B.Right), float(B.Bottom)}))
        collect(int32_t(no));
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    for (int32_t no : candidates) {
        TMyShape* s = GetShapeByNo(no);
        if (s == Hit || s->ParentShapeNo == Hit->ShapeNo ||
            (!FOperateAllLayer && s->LayerId != CurrentLayerId()) ||
            !IsInRegion(B.TopLeft(), {B.Right, B.Bottom}, s) || !IsClickedMeforShape(probe, s, P))
            continue;
        st.SmallShape = s->HasParentShape() ? GetShapeByNo(s->ParentShapeNo) : s;
        break;
    }
    if (st.ActionTool != TActionTools::dtBrowse)
        st.ActionTool = TActionTools::dtDragging;
    if (OnShapeSelected)
        OnShapeSelected(Hit, Hit);
    // A host may delete shapes from its handlers: the state forgets them, the pointer here does not.
    if (st.WorkingShape == Hit && Hit->OnClick)
        Hit->OnClick(Hit);
}

void TVeVAV::DragMove(int32_t X, int32_t Y)
{
    TInteractionState& st = FInteraction;
    TMyShape* w = st.WorkingShape;
    if (!w || w->Locked() || !w->DragEnable() || !FDragEnable)
        return;
    int32_t mx = X, my = Y;
    if ((FSnap || FSnapShape) && TPoint{X, Y} != st.msOrgPt) {
        TRect moved = SelectionBoxInZoom();
        const int32_t dx = X - st.msOrgPt.X, dy = Y - st.msOrgPt.Y;
        moved = {moved.Left + dx, moved.Top + dy, moved.Right + dx, moved.Bottom + dy};
        SnapRect(moved, mx, my);
    }
    HideFeedback();
    TPoint m{mx, my};
    GetMousePointbyDragMode(st.msOrgPt, m);
    TPoint fromHost = m;
    if (OnShapeMouseDragging)
        // By index over the live selection: a handler may delete shapes.
        for (size_t i = 0; i < WorkingShapes.size(); ++i) {
            TPoint to = HostPoint(m);
            OnShapeMouseDragging(WorkingShapes[i], HostPoint(st.msOrgPt), to);
            // Back to control pixels: the release measures the move in them.
            fromHost = HostPoint(to);
        }
    // With the outlines shown they follow the mouse; without, the host's point counts.
    st.msMovPt = FDragTrace ? m : fromHost;
    ShowFeedback();
}

// Dragging the selection: every selected shape moves by the mouse's way (snapped by the
// selection's box), the host may correct it, connectors follow.
void TVeVAV::DragRelease()
{
    TInteractionState& st = FInteraction;
    TMyShape* w = st.WorkingShape;
    Global_Changed = true;
    GetMousePointbyDragMode(st.msOrgPt, st.msMovPt);
    int32_t dx = st.msMovPt.X - st.msOrgPt.X;
    int32_t dy = st.msMovPt.Y - st.msOrgPt.Y;
    if ((dx != 0 || dy != 0) && w && !w->Locked() && w->DragEnable() && FDragEnable) {
        if (FSnap || FSnapShape) {
            const TRect b = SelectionBoxInZoom();
            TPoint m = st.msMovPt;
            SnapRect({b.Left + dx, b.Top + dy, b.Right + dx, b.Bottom + dy}, m.X, m.Y);
            // Snapping must not undo the drag mode's constraint.
            GetMousePointbyDragMode(st.msOrgPt, m);
            st.msMovPt = m;
            dx = m.X - st.msOrgPt.X;
            dy = m.Y - st.msOrgPt.Y;
        }
        const TArrMyShape selection = WorkingShapes;
        PushtoUndoRedoShapeList(selection, QStringLiteral("ACT_CHANGE"));
        MoveShapesBy(*this, selection, dx, dy);
        if (OnShapeMouseDragged) {
            const TPoint offered = HostPoint(st.msMovPt);
            TPoint to = offered;
            OnShapeMouseDragged(w, HostPoint(st.msOrgPt), to);
            if (to != offered) {
                // The live selection: the handler may have deleted shapes.
                const TPoint c = HostPoint(to);
                MoveShapesBy(*this, TArrMyShape(WorkingShapes), c.X - st.msMovPt.X,
                             c.Y - st.msMovPt.Y);
                st.msMovPt = c;
            }
        }
    }
}

// ---- Resizing by a handle ------------------------------------------------------------------------

// A handle pressed with the selecting tool starts resizing, where resizing is allowed.
void TVeVAV::ResizePress()
{
    TInteractionState& st = FInteraction;
    if (st.ActionTool == TActionTools::dtSelecting && FResizeEnable)
        st.ActionTool = TActionTools::dtResizing;
}

void TVeVAV::ResizeMove(TShiftState Shift, int32_t X, int32_t Y)
{
    TInteractionState& st = FInteraction;
    TMyShape* w = st.WorkingShape;
    if (!w || w->Locked() || !w->ResizeEnable())
        return;
    HideFeedback();
    st.msMovPt = {X, Y};
    const bool connector = w->IsA(TShapeKind::LinkLine);
    if (!connector)
        SnapXY(st.msMovPt.X, st.msMovPt.Y);
    ResizeMakeSquareorHV(Shift, w, st.msOrgPt, st.msMovPt);
    if (OnShapeMouseResizing) {
        const TPoint offered = HostPoint(st.msMovPt);
        TPoint to = offered;
        OnShapeMouseResizing(w, HostPoint(st.msOrgPt), to);
        if (st.WorkingShape != w)
            return; // the host deleted it
        if (!IgnoresHostPoint(*w))
            st.msMovPt = HostPoint(to);
    }
    ShowFeedback();
    if (connector)
        InWhichShapeWhichHotLinkId(st.LastHotShapeNo, st.LastHotLinkID, PtToMyPt(st.msMovPt));
    UpdateLabelValue(w->GetLengthByUnit(st.msOrgPt, st.msMovPt));
}

// Resizing by a handle: the shape takes the mouse point (snapped, squared with Shift), the
// host may correct it, connectors follow.
void TVeVAV::ResizeRelease(TShiftState Shift)
{
    TInteractionState& st = FInteraction;
    TMyShape* w = st.WorkingShape;
    if (w && !w->Locked() && w->ResizeEnable()) {
        Global_Changed = true;
        if (FShapeTool != TDrawTool::SpLinkLine)
            SnapXY(st.msMovPt.X, st.msMovPt.Y);
        PushtoUndoRedoShapeList({w}, QStringLiteral("ACT_CHANGE"));
        const bool connector = w->IsA(TShapeKind::LinkLine);
        const int32_t h = w->SelectedHotId;
        const TMyPoint p =
            connector ? PtToMyPt(st.msOrgPt)
                      : w->GetPointInZoom(w->IsA(TShapeKind::Rectangle) && h > 3 ? h - 4 : h);
        ResizeMakeSquareorHV(Shift, w, st.msOrgPt, st.msMovPt);
        SizeChangeValueforShapes(w, p, PtToMyPt(st.msMovPt));
        if (OnShapeMouseResized) {
            const TPoint offered = HostPoint(st.msMovPt);
            TPoint to = offered;
            OnShapeMouseResized(w, HostPoint(st.msOrgPt), to);
            if (st.WorkingShape != w)
                return; // the host deleted it
            if (w->IsA(TShapeKind::Rectangle) && !IgnoresHostPoint(*w) && to != offered) {
                SizeChangeValueforShapes(w, PtToMyPt(st.msMovPt), PtToMyPt(st.msOrgPt));
                st.msMovPt = HostPoint(to);
                SizeChangeValueforShapes(w, PtToMyPt(st.msOrgPt), PtToMyPt(st.msMovPt));
            }
        }
        ChangeLinkShapes(w);
        if (OnShapeMouseResizeFinished) {
            TPoint to = HostPoint(st.msMovPt);
            OnShapeMouseResizeFinished(w, HostPoint(st.msOrgPt), to);
        }
    }
}

// ---- Rotating ------------------------------------------------------------------------------------

// A handle pressed with the rotating tool starts turning the shape, where turning is allowed.
void TVeVAV::RotatePress(const TMyShape& AShape)
{
    TInteractionState& st = FInteraction;
    if (FRotateEnable && AShape.RotateEnable())
        st.ActionTool = TActionTools::dtRotating;
}

void TVeVAV::RotateMove(int32_t X, int32_t Y)
{
    TInteractionState& st = FInteraction;
    TMyShape* w = st.WorkingShape;
    if (!w)
        return;
    HideFeedback();
    st.msMovPt = {X, Y};
    if (OnShapeMouseRotating) {
        TPoint to = HostPoint(st.msMovPt);
        OnShapeMouseRotating(w, HostPoint(st.msOrgPt), to);
    }
    ShowFeedback();
}

// Rotating: the shape and its members turn by the angle the mouse gives, connectors follow.
void TVeVAV::RotateRelease()
{
    TInteractionState& st = FInteraction;
    TMyShape* w = st.WorkingShape;
    if (!w)
        return;
    Global_Changed = true;
    PushtoUndoRedoShapeList({w}, QStringLiteral("ACT_CHANGE"));
    TMyPoint c;
    const double a = MouseRotation(c);
    RotateChangeValueforShapes(w, c, a);
    ChangeLinkShapes(w);
    if (OnShapeMouseRotated) {
        TPoint to = HostPoint(st.msMovPt);
        OnShapeMouseRotated(w, HostPoint(st.msOrgPt), to);
    }
}

// ---- Moving the info text point ------------------------------------------------------------------

// A press on a selected shape's text point picks the point up (with the selecting tool).
void TVeVAV::TextPointPress(const TMyShape& AShape)
{
    TInteractionState& st = FInteraction;
    st.msOrgPt = MyPtToPt({float(AShape.TextOutPoint.X * FZoom), float(AShape.TextOutPoint.Y * FZoom)});
    st.msMovPt = st.msOrgPt;
    if (st.ActionTool == TActionTools::dtSelecting)
        st.ActionTool = TActionTools::dtDraggingTextoutPoint;
}

void TVeVAV::TextPointMove(int32_t X, int32_t Y)
{
    HideFeedback();
    FInteraction.msMovPt = {X, Y};
    ShowFeedback();
}

// The info text point goes where the mouse is.
void TVeVAV::TextPointRelease()
{
    const TInteractionState& st = FInteraction;
    TMyShape* w = st.WorkingShape;
    if (w) {
        Global_Changed = true;
        w->TextOutPoint = {float(st.msMovPt.X / FZoom), float(st.msMovPt.Y / FZoom)};
    }
}

// ---- Removing and inserting nodes ----------------------------------------------------------------
// Both act on the release alone.

// Removing the node under the press from the one selected polyline or spline.
void TVeVAV::NodeRemovingRelease()
{
    const TInteractionState& st = FInteraction;
    if (WorkingShapes.size() != 1)
        return;
    TMyShape* s = WorkingShapes.front();
    if (!s->IsA(TShapeKind::PolyLine) && !s->IsA(TShapeKind::BLine))
        return;
    int32_t code = -9;
    const int32_t i = s->InWhichHot(st.msOrgPt);
    const int32_t n = s->GetPointsCount();
    if (i >= 0) {
        const bool polygon = s->IsA(TShapeKind::Polygon);
        if (polygon ? n <= 4 : n <= 2) {
            code = -8;
        } else if (polygon && i == n - 1) {
            code = -7;
        } else {
            PushtoUndoRedoShapeList({s}, QStringLiteral("ACT_CHANGE"));
            RemovePoint(i, s->ThePoints);
            // The closing copy stays on the first point.
            if (polygon && i == 0)
                s->ThePoints.back() = s->ThePoints.front();
            code = i;
        }
    }
    Invalidate();
    if (code != -9 && OnNodeDeleted) {
        TMyShape* ref = s;
        OnNodeDeleted(ref, code);
    }
}

// Inserting a node where the mouse is into each selected polyline or spline it lies on.
void TVeVAV::NodeAddingRelease()
{
    const TInteractionState& st = FInteraction;
    // By index over the live selection: a handler may delete shapes.
    for (size_t k = 0; k < WorkingShapes.size(); ++k) {
        TMyShape* s = WorkingShapes[k];
        int32_t j = -1;
        if (auto* line = ShapeAs<TMyPolyLine>(s))
            line->IsClickedMeBeforeWhichPoint(j, st.msMovPt);
        else if (auto* spline = ShapeAs<TMyBLine>(s))
            spline->IsClickedMeBeforeWhichPoint(j, st.msMovPt);
        else
            continue;
        if (j < 0)
            continue;
        PushtoUndoRedoShapeList({s}, QStringLiteral("ACT_CHANGE"));
        InsertAPointBeforeId({float(st.msMovPt.X / FZoom), float(st.msMovPt.Y / FZoom)}, j,
                             s->ThePoints);
        Invalidate();
        if (OnNodeAdded) {
            TMyShape* ref = s;
            OnNodeAdded(ref, j);
        }
    }
}

// ---- Dragging the whole drawing ------------------------------------------------------------------
// The press needs nothing beyond the mouse point every press keeps.

void TVeVAV::WholeDragMove(int32_t X, int32_t Y)
{
    TInteractionState& st = FInteraction;
    HideFeedback();
    TPoint m{X, Y};
    GetMousePointbyDragMode(st.msOrgPt, m);
    st.msMovPt = m;
    ShowFeedback();
}

// Dragging the whole drawing (the current layer's or every layer's top-level shapes).
void TVeVAV::WholeDragRelease()
{
    TInteractionState& st = FInteraction;
    Global_Changed = true;
    GetMousePointbyDragMode(st.msOrgPt, st.msMovPt);
    const int32_t dx = st.msMovPt.X - st.msOrgPt.X;
    const int32_t dy = st.msMovPt.Y - st.msOrgPt.Y;
    if (dx != 0 || dy != 0) {
        MoveShapesBy(*this, DragWholeShapes(), dx, dy);
        MoveSavedCopiesWithWholeDrag(dx, dy);
        if (OnWholeDragged)
            OnWholeDragged();
    }
    Invalidate();
}

} // namespace vevav
