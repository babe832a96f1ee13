// Operations that change shapes of the document together with their descendants: mirroring, and
// the connectors that follow a changed shape.

#include <set>

#include "document/VeVAV.h"

namespace vevav {

namespace {

using TFlip = void (TMyShape::*)();

// Children first, recursively, then the shape itself unless it is locked; each shape once.
void FlipDepthFirst(TVeVAV& doc, TMyShape* AShape, TFlip flip, std::set<const TMyShape*>& seen)
{
    if (!AShape || !seen.insert(AShape).second)
        return;
    for (uint32_t no : TMyShapeNo(AShape->ChildShapesNo))
        FlipDepthFirst(doc, doc.GetShapeByNo(int32_t(no)), flip, seen);
    if (!AShape->Locked()) {
        (AShape->*flip)();
        doc.ChangeLinkShapes(AShape);
    }
}

// Nothing for a shape outside the document or a connector; else one undo step, then the flips.
void FlipAsOneStep(TVeVAV& doc, TMyShape* AShape, TFlip flip)
{
    if (!AShape || doc.GetShapeByNo(AShape->ShapeNo) != AShape || AShape->IsA(TShapeKind::LinkLine))
        return;
    doc.PushtoUndoRedoShapeList({AShape}, QStringLiteral("ACT_CHANGE"));
    std::set<const TMyShape*> seen;
    FlipDepthFirst(doc, AShape, flip, seen);
}

} // namespace

void TVeVAV::FlipHoriz(TMyShape* AShape)
{
    FlipAsOneStep(*this, AShape, &TMyShape::FlipHoriz);
}

void TVeVAV::FlipVert(TMyShape* AShape)
{
    FlipAsOneStep(*this, AShape, &TMyShape::FlipVert);
}

void TVeVAV::ChangeLinkShapes(TMyShape*)
{
    // Connectors do not follow their shapes yet: routing comes with the connector model.
}

} // namespace vevav
