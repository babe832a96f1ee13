// The selection and the operations that act on a shape together with its descendants.

#include <algorithm>

#include "document/VeVAV.h"
#include "geometry/Geometry.h"

namespace vevav {

void TVeVAV::AddWorkingShapes(TMyShape* AShape)
{
    TMyShape* root = GetRootParentShape(AShape);
    if (!root)
        return;
    if (std::find(WorkingShapes.begin(), WorkingShapes.end(), root) == WorkingShapes.end())
        WorkingShapes.push_back(root);
}

void TVeVAV::RemoveAllWorkingShapes()
{
    WorkingShapes.clear();
}

namespace {

// Calls `act` on the shape and every descendant, depth first, each at most once.
template <class Act>
void ForShapeAndDescendants(const TVeVAV& doc, TMyShape* AShape, Act act)
{
    std::vector<TMyShape*> seen;
    std::vector<TMyShape*> stack{AShape};
    while (!stack.empty()) {
        TMyShape* s = stack.back();
        stack.pop_back();
        if (!s || std::find(seen.begin(), seen.end(), s) != seen.end())
            continue;
        seen.push_back(s);
        act(s);
        for (auto it = s->ChildShapesNo.rbegin(); it != s->ChildShapesNo.rend(); ++it)
            stack.push_back(doc.GetShapeByNo(int32_t(*it)));
    }
}

} // namespace

void TVeVAV::RotateChangeValueforShapes(TMyShape* AShape, const TMyPoint& ACp, double dAngle)
{
    ForShapeAndDescendants(*this, AShape, [&](TMyShape* s) {
        if (!s->Locked())
            s->RotateChangeValueByAngle(ACp, dAngle);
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
    if (!AShape || AShape->ThePoints.empty())
        return {};
    const TMyRect r = GetPointsLTRB(AShape->ThePoints);
    const double z = FZoom;
    return {float(r.Left * z), float(r.Top * z), float(r.Right * z), float(r.Bottom * z)};
}

} // namespace vevav
