// Arrangement: moving and mirroring shapes with their descendants, grouping and ungrouping, the
// drawing order of top-level shapes, alignment and even spacing.

#include <algorithm>
#include <functional>
#include <set>

#include "document/VeVAV.h"
#include "platform/Round.h"
#include "platform/ScopedFlag.h"
#include "shapes/ArcGeometry.h"
#include "shapes/RectangleFamily.h"

namespace vevav {

namespace {

using TFlip = void (TMyShape::*)();

// Children first, recursively, then the shape itself unless it is locked; each shape once.
void FlipDepthFirst(TVeVAV& doc, TMyShape* AShape, TFlip flip, std::set<const TMyShape*>& seen)
{
    // The seen set keeps a shape that is listed twice, or reached again through a cycle, from
    // being flipped twice or recursed forever; a null shape is skipped.
    if (!AShape || !seen.insert(AShape).second)
        return;
    // Children flip before their parent, so a group's own flip comes after all of its members'.
    for (uint32_t no : TMyShapeNo(AShape->ChildShapesNo))
        FlipDepthFirst(doc, doc.GetShapeByNo(int32_t(no)), flip, seen);
    // A locked shape keeps its place, but its children have already been visited above and may
    // still flip.
    if (!AShape->Locked()) {
        (AShape->*flip)();
        // Connectors attached to the shape are updated right after that shape's flip.
        doc.ChangeLinkShapes(AShape);
    }
}

// Nothing for a shape outside the document or a connector; else one undo step, then the flips.
void FlipAsOneStep(TVeVAV& doc, TMyShape* AShape, TFlip flip)
{
    // Checking that the document's slot for ShapeNo holds this very pointer rejects a shape that
    // is not in the document, even when its number is in range.
    if (!AShape || doc.GetShapeByNo(AShape->ShapeNo) != AShape || AShape->IsA(TShapeKind::LinkLine))
        return;
    // One undo entry, naming only the top shape, is pushed before anything changes.
    doc.PushtoUndoRedoShapeList({AShape}, QStringLiteral("ACT_CHANGE"));
    std::set<const TMyShape*> seen;
    FlipDepthFirst(doc, AShape, flip, seen);
}

} // namespace

void TVeVAV::FlipHoriz(TMyShape* AShape)
{
    // FlipHoriz and FlipVert differ only in the member function they pass.
    FlipAsOneStep(*this, AShape, &TMyShape::FlipHoriz);
}

void TVeVAV::FlipVert(TMyShape* AShape)
{
    FlipAsOneStep(*this, AShape, &TMyShape::FlipVert);
}

// ---- Moving ------------------------------------------------------------------------------------

void TVeVAV::DragChangeValueDxDyforShapes(TMyShape* AShape, double dx, double dy)
{
    // This uses the same depth-first walk as the flips: children first, each shape once, and a
    // locked shape stays put while its children still move.
    std::set<const TMyShape*> seen;
    std::function<void(TMyShape*)> move = [&](TMyShape* s) {
        if (!s || !seen.insert(s).second)
            return;
        for (uint32_t no : TMyShapeNo(s->ChildShapesNo))
            move(GetShapeByNo(int32_t(no)));
        if (!s->Locked()) {
            s->DragChangeValuedxdy(dx, dy);
            // ShapeMoved is told about each shape as soon as it has moved.
            ShapeMoved(*s);
        }
    };
    // No undo step is pushed here; callers push one when they need it.
    move(AShape);
}

// ---- Grouping ----------------------------------------------------------------------------------

int32_t TVeVAV::GroupShapes(const TArrMyShape& AShapes, bool NeedSaved)
{
    // -1 answers every rejected input, and nothing is changed then.
    if (AShapes.empty())
        return -1;
    // Only visible top-level shapes of the document, each once, all on the first one's layer: a
    // shape that already has a group, or one named twice, would break the group tree.
    std::set<const TMyShape*> members;
    for (const TMyShape* s : AShapes) {
        // A single rejected shape refuses the whole grouping before anything is touched.
        if (!FShapes.Holds(s) || !s->Visible() || s->LayerId != AShapes.front()->LayerId ||
            s->HasParentShape() || !members.insert(s).second)
            return -1;
    }
    // The group's four points are the corners of this box, in the order left-top, right-top,
    // right-bottom, left-bottom.
    const TMyRect box = GetShapesLTRBinZoom(AShapes);
    std::unique_ptr<TMyShape> group = std::make_unique<TMyGroup>(this);
    group->AddPoint({box.Left, box.Top});
    group->AddPoint({box.Right, box.Top});
    group->AddPoint({box.Right, box.Bottom});
    group->AddPoint({box.Left, box.Bottom});
    // The group takes the number just past the last shape. Members get this number as their
    // ParentShapeNo before the group is added.
    group->ShapeNo = GetShapesCount();
    group->ShapeId = NextShapeId;
    group->SetName(QStringLiteral("Shape%1").arg(group->ShapeId));
    for (TMyShape* s : AShapes) {
        group->ChildShapesNo.push_back(uint32_t(s->ShapeNo));
        s->ParentShapeNo = group->ShapeNo;
    }
    // The child numbers are kept ascending, whatever the order of AShapes.
    std::sort(group->ChildShapesNo.begin(), group->ChildShapesNo.end());
    group->CenterPoint = group->ComputeCenterPoint(4);
    // The caption anchor sits 10 below the group's bottom, at its centre X.
    group->TextOutPoint = {group->CenterPoint.X, group->GetRightBottom().Y + 10};
    group->ParentShapeNo = -1;
    TMyShape* added = group.get();
    // If the document refuses the group, the members' parent links are undone, so they stay
    // top-level as before.
    if (!AddShape(group, false, false)) {
        for (TMyShape* s : AShapes)
            s->ParentShapeNo = -1;
        return -1;
    }
    // The undo entry is pushed after the group is in the document, and it names the group.
    if (NeedSaved)
        PushtoUndoRedoShapeList({added}, QStringLiteral("ACT_GROUP"));
    // The new group becomes the only selected shape and the working shape.
    RemoveAllWorkingShapes();
    AddWorkingShapes(added);
    FInteraction.WorkingShape = added;
    Invalidate();
    return added->ShapeId;
}

int32_t TVeVAV::GroupWorkingShape()
{
    return GroupShapes(TArrMyShape(WorkingShapes), true);
}

void TVeVAV::UnGroupShape(TMyShape* AShape, bool NeedSaved)
{
    // A locked group could not be deleted afterwards and would be left empty: it stays whole.
    if (!FShapes.Holds(AShape) || !AShape->HasChildShapes() || AShape->HasParentShape() ||
        AShape->Locked())
        return;
    TScopedFlag processing(FProcessing);
    RemoveAllWorkingShapes();
    // The undo entry is pushed while the group still holds its children.
    if (NeedSaved)
        PushtoUndoRedoShapeList({AShape}, QStringLiteral("ACT_UNGROUP"));
    // A child is released only when its parent number points back at this group; any other entry
    // is ignored.
    for (uint32_t no : AShape->ChildShapesNo)
        if (TMyShape* child = GetShapeByNo(int32_t(no)); child && child->ParentShapeNo == AShape->ShapeNo)
            child->ParentShapeNo = -1;
    AShape->ChildShapesNo.clear();
    DeleteShapeById(AShape->ShapeId, false);
    Invalidate();
}

// ---- Drawing order -----------------------------------------------------------------------------

void TVeVAV::SwapShape(TMyShape* SrcShape, TMyShape* DestShape)
{
    // If either shape is missing from the document, the order stays as it is.
    if (!FShapes.Holds(SrcShape) || !FShapes.Holds(DestShape))
        return;
    FShapes.Swap(SrcShape->ShapeNo, DestShape->ShapeNo);
}

void TVeVAV::MoveInDrawingOrder(TMyShape* AShape, bool Forward, bool AllTheWay, bool NeedSave,
                                const QString& Action)
{
    if (!FShapes.Holds(AShape))
        return;
    const int32_t from = AShape->ShapeNo;
    if (!AllTheWay) {
        // A step swaps the shape with the nearest top-level shape in the chosen direction.
        TMyShape* other = Forward ? GetNextSingleorRootShape(from) : GetPrevSingleorRootShape(from);
        if (!other)
            return; // nothing to pass: no repaint, no undo step
        FShapes.Swap(from, other->ShapeNo);
    } else {
        // Swapping with each following top-level shape in turn moves the shape to the last
        // top-level place and every top-level shape it passed one top-level place back; the
        // shapes in between (children) stay. Done as one reordering with one renumbering.
        std::vector<int32_t> places; // top-level places from the shape's onwards (or backwards)
        places.push_back(from);
        const int32_t count = GetShapesCount();
        // Here order[i] is the old index of the shape that ends up at place i. For example, with 6
        // shapes, shape 3 a child, and shape 1 moved forward: places is [1,2,4,5], order becomes
        // 0,2,4,3,5,1, the child keeps place 3, and the moved shape lands at 5.
        for (int32_t i = from + (Forward ? 1 : -1); i >= 0 && i < count; i += Forward ? 1 : -1)
            if (!MyShapes[size_t(i)]->HasParentShape())
                places.push_back(i);
        // When places holds only the shape itself, it is already at the end: nothing is reordered,
        // but the repaint and the undo entry below still happen.
        if (places.size() > 1) {
            std::vector<int32_t> order(static_cast<size_t>(count));
            for (int32_t i = 0; i < count; ++i)
                order[size_t(i)] = i;
            for (size_t k = 0; k + 1 < places.size(); ++k)
                order[size_t(places[k])] = places[k + 1];
            order[size_t(places.back())] = from;
            FShapes.Reorder(order);
        }
    }
    Invalidate();
    // The undo entry is pushed after the change, unlike the flips and ungrouping, which push it
    // before.
    if (NeedSave)
        PushtoUndoRedoShapeList({AShape}, Action);
}

void TVeVAV::BringToFront(TMyShape* AShape, bool NeedSave)
{
    MoveInDrawingOrder(AShape, true, true, NeedSave, QStringLiteral("ACT_BRINGTOFRONT"));
}

void TVeVAV::BringToFrontByStep(TMyShape* AShape, bool NeedSave)
{
    MoveInDrawingOrder(AShape, true, false, NeedSave, QStringLiteral("ACT_BRINGTOFRONTBYSTEP"));
}

void TVeVAV::SendToBack(TMyShape* AShape, bool NeedSave)
{
    MoveInDrawingOrder(AShape, false, true, NeedSave, QStringLiteral("ACT_SENDTOBACK"));
}

void TVeVAV::SendToBackByStep(TMyShape* AShape, bool NeedSave)
{
    MoveInDrawingOrder(AShape, false, false, NeedSave, QStringLiteral("ACT_SENDTOBACKBYSTEP"));
}

// ---- Alignment and spacing ---------------------------------------------------------------------

void TVeVAV::AlignSelection(
    const std::function<TMyPoint(const TMyRect&, const TMyRect&, const TMyPoint&)>& offset)
{
    // One shape has nothing to align with; none gives no undo step to record.
    if (WorkingShapes.size() < 2)
        return;
    const TArrMyShape selection = WorkingShapes;
    PushtoUndoRedoShapeList(selection, QStringLiteral("ACT_CHANGE"));
    // The selection's box is taken once, before any shape moves, so earlier moves cannot shift the
    // target.
    const TMyRect all = GetShapesLTRB(selection);
    for (TMyShape* s : selection) {
        // The offset is in unscaled units and is multiplied by FZoom for the drag. For example,
        // with AlignLeft, a box Left of 10 and a shape Left of 40 give (-30, 0).
        const TMyPoint d = offset(all, GetShapesLTRB({s}), s->GetCenterPoint());
        DragChangeValueDxDyforShapes(s, d.X * FZoom, d.Y * FZoom);
    }
    // Connectors are refreshed only after every shape has moved, so a connector between two
    // selected shapes is routed from their final places.
    for (TMyShape* s : selection)
        ChangeLinkShapes(s);
    Invalidate();
}

void TVeVAV::AlignLeft()
{
    AlignSelection([](const TMyRect& r, const TMyRect& b, const TMyPoint&) {
        return TMyPoint{r.Left - b.Left, 0};
    });
}

void TVeVAV::AlignRight()
{
    AlignSelection([](const TMyRect& r, const TMyRect& b, const TMyPoint&) {
        return TMyPoint{r.Right - b.Right, 0};
    });
}

void TVeVAV::AlignTop()
{
    AlignSelection([](const TMyRect& r, const TMyRect& b, const TMyPoint&) {
        return TMyPoint{0, r.Top - b.Top};
    });
}

void TVeVAV::AlignBottom()
{
    AlignSelection([](const TMyRect& r, const TMyRect& b, const TMyPoint&) {
        return TMyPoint{0, r.Bottom - b.Bottom};
    });
}

void TVeVAV::AlignHorizontalCenter()
{
    AlignSelection([](const TMyRect& r, const TMyRect&, const TMyPoint& c) {
        // Centring aligns the shape's centre point rather than its box; the difference is computed
        // in double, then narrowed to float.
        return TMyPoint{float(r.Left + (double(r.Right) - r.Left) / 2 - c.X), 0};
    });
}

void TVeVAV::AlignVerticalCenter()
{
    AlignSelection([](const TMyRect& r, const TMyRect&, const TMyPoint& c) {
        return TMyPoint{0, float(r.Top + (double(r.Bottom) - r.Top) / 2 - c.Y)};
    });
}

void TVeVAV::EvenOutGaps(const TArrMyShape& shapeArray, bool Horizontal)
{
    TArrMyShape shapes;
    for (TMyShape* s : shapeArray)
        if (FShapes.Holds(s))
            shapes.push_back(s);
    // The two outermost shapes stay fixed, so at least one middle shape is needed.
    if (shapes.size() < 3)
        return;
    // Near and far edges along the axis, from the corner queries (which account for turns).
    auto nearEdge = [Horizontal](const TMyShape* s) {
        return Horizontal ? std::min(s->GetLeftTop().X, s->GetLeftBottom().X)
                          : std::min(s->GetLeftTop().Y, s->GetRightTop().Y);
    };
    auto farEdge = [Horizontal](const TMyShape* s) {
        return Horizontal ? std::max(s->GetRightTop().X, s->GetRightBottom().X)
                          : std::max(s->GetLeftBottom().Y, s->GetRightBottom().Y);
    };
    auto extent = [Horizontal](const TMyShape* s) {
        return Horizontal ? s->GetWidth() : s->GetHeight();
    };
    // first reaches furthest toward the near side and last furthest toward the far side; on a tie,
    // the earlier shape in the list wins.
    TMyShape* first = shapes.front();
    TMyShape* last = shapes.front();
    for (TMyShape* s : shapes) {
        if (nearEdge(s) < nearEdge(first))
            first = s;
        if (farEdge(s) > farEdge(last))
            last = s;
    }
    // s1 and s2 are the inner edges of the two fixed outer shapes; the middle shapes share the
    // room between them.
    const double s1 = farEdge(first);
    const double s2 = nearEdge(last);
    TArrMyShape middle;
    for (TMyShape* s : shapes)
        if (s != first && s != last)
            middle.push_back(s);
    // Middle shapes are placed in order of their far edge, and stable_sort keeps list order on
    // ties.
    std::stable_sort(middle.begin(), middle.end(),
                     [&](const TMyShape* a, const TMyShape* b) { return farEdge(a) < farEdge(b); });
    double sum = 0;
    for (const TMyShape* s : middle)
        sum += extent(s);
    // For example, s1 = 100, s2 = 300 and middle extents of 40 and 60 give gap = 100 / 3 ≈ 33.3.
    const double gap = (s2 - s1 - sum) / double(middle.size() + 1);
    double previousFar = s1;
    for (TMyShape* s : middle) {
        // Rounding both the target and the current edge moves each shape by whole units.
        const double target = Round(previousFar + gap);
        const double d = (target - Round(nearEdge(s))) * FZoom;
        DragChangeValueDxDyforShapes(s, Horizontal ? d : 0, Horizontal ? 0 : d);
        // The far edge is read again after the move, so the next gap counts from where this shape
        // actually ended, rounding included.
        previousFar = farEdge(s);
    }
    Invalidate();
}

void TVeVAV::AverageWidth(const TArrMyShape& shapeArray)
{
    EvenOutGaps(shapeArray, true);
}

void TVeVAV::AverageHeight(const TArrMyShape& shapeArray)
{
    EvenOutGaps(shapeArray, false);
}

// ---- Arcs --------------------------------------------------------------------------------------

void TVeVAV::GetRA1A2By3Points(const TMyPoint& Apoint, const TMyPoint& BPoint,
                               const TMyPoint& CPoint, const TMyPoint& CenterPoint, double& R,
                               double& A1, double& A2) const
{
    // This forwards to the free function, adding the document's client height.
    vevav::GetRA1A2By3Points(Apoint, BPoint, CPoint, CenterPoint, ClientHeight(), R, A1, A2);
}

} // namespace vevav
