// The selection and the operations that act on a shape together with its descendants.

#include <algorithm>
#include <unordered_set>

#include "document/VeVAV.h"
#include "geometry/Geometry.h"

namespace vevav {

// Keeps the selection as a list of top-level shapes, each at most once: adding any shape adds its
// root, and removing one also clears the interaction's working shape and the child working shape
// when they point at it. Selecting by code may first empty the list, then adds the shape, reports
// it and asks for a repaint. GetSelectedShape gives a shape only when exactly one is selected.
// Rotating and locking walk a shape and its descendants once each. Rotation reports each shape it
// moves, so the index of top-level boxes can catch up. The box helpers give the extent of points
// in document pixels or scaled by the zoom.
void TVeVAV::AddWorkingShapes(TMyShape* AShape)
{
    TMyShape* root = GetRootParentShape(AShape);
    if (!root)
        return;
    if (std::find(WorkingShapes.begin(), WorkingShapes.end(), root) == WorkingShapes.end())
        WorkingShapes.push_back(root);
}

void TVeVAV::RemoveWorkingShape(TMyShape* AShape)
{
    const auto it = std::find(WorkingShapes.begin(), WorkingShapes.end(), AShape);
    if (it == WorkingShapes.end())
        return;
    // These pointers are cleared so that no interaction state keeps pointing at a shape that has
    // left the selection.
    if (FInteraction.WorkingShape == AShape)
        FInteraction.WorkingShape = nullptr;
    if (ChildWorkingShape == AShape)
        ChildWorkingShape = nullptr;
    WorkingShapes.erase(it);
}

void TVeVAV::RemoveAllWorkingShapes()
{
    for (TMyShape* s : WorkingShapes) {
        if (FInteraction.WorkingShape == s)
            FInteraction.WorkingShape = nullptr;
        if (ChildWorkingShape == s)
            ChildWorkingShape = nullptr;
    }
    WorkingShapes.clear();
}

int32_t TVeVAV::IsInWorkingShape(const TMyShape* AShape) const
{
    const auto it = std::find(WorkingShapes.begin(), WorkingShapes.end(), AShape);
    return it == WorkingShapes.end() ? -1 : int32_t(it - WorkingShapes.begin());
}

void TVeVAV::DeSelectedAllShapesByCode()
{
    RemoveAllWorkingShapes();
    Invalidate();
}

void TVeVAV::SelectAllShapes()
{
    for (TMyShape* s : MyShapes)
        if (!s->HasParentShape())
            AddWorkingShapes(s);
    // The handles appear at once, without a full repaint.
    SelectAllWorkingShapes();
}

bool TVeVAV::SelectShapeByCode(int32_t ShapeId, bool RemovePrevSelectedShape)
{
    TMyShape* shape = GetShapeByID(ShapeId);
    if (!shape)
        return false;
    if (RemovePrevSelectedShape)
        RemoveAllWorkingShapes();
    AddWorkingShapes(shape);
    // front() is the first root in the list, which is not the added shape when earlier selections
    // were kept.
    if (OnShapeSelected)
        OnShapeSelected(WorkingShapes.front(), shape);
    Invalidate();
    return true;
}

TMyShape* TVeVAV::GetSelectedShape() const
{
    // With none or several selected this gives null.
    return WorkingShapes.size() == 1 ? WorkingShapes.front() : nullptr;
}

bool TVeVAV::areTheyBrother(const TMyShape* AShape, const TMyShape* BShape) const
{
    // Only two children of the same parent count, so two top-level shapes are never brothers.
    return AShape && BShape && AShape->HasParentShape() && BShape->HasParentShape() &&
           AShape->ParentShapeNo == BShape->ParentShapeNo;
}

namespace {

// Calls `act` on the shape and every descendant, depth first, each at most once.
template <class Act>
void ForShapeAndDescendants(const TVeVAV& doc, TMyShape* AShape, Act act)
{
    std::unordered_set<const TMyShape*> seen;
    std::vector<TMyShape*> stack{AShape};
    while (!stack.empty()) {
        TMyShape* s = stack.back();
        stack.pop_back();
        // The seen set stops a child listed twice, or a loop of children, from being acted on
        // again. A number with no shape gives null, which is skipped.
        if (!s || !seen.insert(s).second)
            continue;
        act(s);
        // Children are pushed in reverse, so they are popped and acted on in their listed order.
        for (auto it = s->ChildShapesNo.rbegin(); it != s->ChildShapesNo.rend(); ++it)
            stack.push_back(doc.GetShapeByNo(int32_t(*it)));
    }
}

} // namespace

void TVeVAV::RotateChangeValueforShapes(TMyShape* AShape, const TMyPoint& ACp, double dAngle)
{
    ForShapeAndDescendants(*this, AShape, [&](TMyShape* s) {
        // Locked shapes are skipped, but their descendants are still visited and may rotate.
        if (!s->Locked()) {
            s->RotateChangeValueByAngle(ACp, dAngle);
            // ShapeMoved records the shape's root, and the index refreshes that root's box before
            // its next query.
            ShapeMoved(*s);
        }
    });
}

void TVeVAV::LockUnLockforShapes(TMyShape* AShape, bool ALocked)
{
    ForShapeAndDescendants(*this, AShape, [&](TMyShape* s) { s->SetLockedField(ALocked); });
}

TMyRect TVeVAV::GetShapesLTRB(const TArrMyShape& AShapes) const
{
    bool first = true;
    TMyRect r;
    for (const TMyShape* s : AShapes) {
        // A shape without points adds nothing (the first point of the first shape with points
        // starts the box).
        if (!s)
            continue;
        for (const TMyPoint& p : s->ThePoints) {
            if (first) {
                r = {p.X, p.Y, p.X, p.Y};
                first = false;
                continue;
            }
            r.Left = std::min(r.Left, p.X);
            r.Top = std::min(r.Top, p.Y);
            r.Right = std::max(r.Right, p.X);
            r.Bottom = std::max(r.Bottom, p.Y);
        }
    }
    // If no shape has any point, the default-constructed box is returned.
    return r;
}

TMyRect TVeVAV::GetShapesLTRBinZoom(const TArrMyShape& AShapes) const
{
    TMyRect r = GetShapesLTRB(AShapes);
    const double z = FZoom;
    return {float(r.Left * z), float(r.Top * z), float(r.Right * z), float(r.Bottom * z)};
}

TMyRect TVeVAV::GetShapesLTRBinZoom(const TMyShape* AShape) const
{
    // A null shape or one without points gives an empty default box, since a box cannot be made
    // from no points.
    if (!AShape || AShape->ThePoints.empty())
        return {};
    const TMyRect r = GetPointsLTRB(AShape->ThePoints);
    const double z = FZoom;
    return {float(r.Left * z), float(r.Top * z), float(r.Right * z), float(r.Bottom * z)};
}

} // namespace vevav
