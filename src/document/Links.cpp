// The component's connector operations: attaching connector ends to link points, the link
// highlight, and letting connectors follow their shapes.
//
// Placeholders until the connector model and router are built: nothing is attached or routed.

#include "connectors/LinkShapes.h"
#include "document/VeVAV.h"

namespace vevav {

void TVeVAV::ChangeLinkShapes(TMyShape*) {}

int32_t TVeVAV::CreateLink(const QString&, TMyShape*, int32_t, TMyShape*, int32_t) { return -1; }

int32_t TVeVAV::IsLinked(const TMyShape*, const TMyShape*) const { return -1; }

bool TVeVAV::InWhichShapeWhichHotLinkId(int32_t& AShapeNo, int32_t& AHotLinkId, const TMyPoint&)
{
    AShapeNo = -1;
    AHotLinkId = -1;
    return false;
}

void TVeVAV::GetMainShape(TMyLinkLine*, TLinkLineEndPoint, const TMyPoint&) {}

void TVeVAV::ClearAllLinkHot() { FInteraction.HotLink = {}; }

bool TVeVAV::InWhichShapeWhichPointNo(int32_t& AShapeId, int32_t& AShapePointNo, const TMyPoint&)
{
    AShapeId = -1;
    AShapePointNo = -1;
    return false;
}

void TVeVAV::GetMergeShape(TMyLine*, bool, const TMyPoint&) {}

int32_t TVeVAV::IsBreakLineByAPoint(TMyPoint&, TMyLinkLine*& ALinkLine, const TMyShape*)
{
    ALinkLine = nullptr;
    return -1;
}

} // namespace vevav
