// Inserting a library entry into the drawing as one combined shape with its members, or as a copy
// of its one shape.

#include "document/VeVAV.h"
#include "geometry/Geometry.h"
#include "persist/LibManager.h"

namespace vevav {

int32_t TVeVAV::AddUserDefineShapefromLib(TLibManager* ALibManager, const QString& UDShapeName,
                                          int32_t CenterX, int32_t CenterY, TVeVAV* /*OwnerCAD*/)
{
    if (!ALibManager)
        return -1;
    TArrMyPoint ports;
    TUserData data;
    TOwnedShapes shapes;  // frees whatever is not taken over, on every way out
    int32_t width = 0, height = 0;
    if (!ALibManager->GetCmbShape(UDShapeName, ports, data, shapes, width, height, true))
        return -1;
    // Ports alone have no box to be placed in.
    if (shapes.empty())
        return -1;

    // The entry's box in document pixels; the combined rectangle has its size at this zoom and
    // its centre at the given point.
    bool any = false;
    TMyRect box{};
    for (const auto& s : shapes) {
        if (s->ThePoints.empty())
            continue;
        const TMyRect b = GetPointsLTRB(s->ThePoints);
        if (!any) {
            box = b;
            any = true;
        } else {
            box = {std::min(box.Left, b.Left), std::min(box.Top, b.Top),
                   std::max(box.Right, b.Right), std::max(box.Bottom, b.Bottom)};
        }
    }
    const double z = FZoom;
    const double a = (double(box.Right) - box.Left) * z / 2;
    const double b = (double(box.Bottom) - box.Top) * z / 2;
    const TMyPoint corner{float(CenterX - a), float(CenterY - b)};
    const TArrMyPoint corners = {corner,
                                 {float(CenterX + a), float(CenterY - b)},
                                 {float(CenterX + a), float(CenterY + b)},
                                 {float(CenterX - a), float(CenterY + b)}};
    // The box's corner goes to the rectangle's corner (in view pixels for the ports).
    for (auto& s : shapes)
        OffsetAllPoints(*s, corner.X / z - box.Left, corner.Y / z - box.Top);
    for (TMyPoint& p : ports)
        p = {float((p.X - box.Left) * z + corner.X), float((p.Y - box.Top) * z + corner.Y)};

    const bool combine = shapes.size() >= 2 || !ports.empty();
    std::unique_ptr<TMyShape> top =
        CreateShapeByName(combine ? QStringLiteral("TMyCombine") : shapes.front()->ClassName(), this);
    if (!top)
        return -1;
    if (combine) {
        for (const TMyPoint& p : corners)
            top->AddPoint(p);
    } else {
        top->Assign(*shapes.front());
    }
    for (const TMyPoint& p : ports)
        top->AddLinkPoint(p);
    top->ShapeNo = GetShapesCount();
    top->ShapeId = NextShapeId;
    top->LayerId = CurrentLayerId();
    top->SetName(QStringLiteral("Shape%1").arg(top->ShapeId));
    top->CenterPoint = top->ComputeCenterPoint(4);
    top->TextOutPoint = {top->CenterPoint.X, top->GetRightBottom().Y + 10};
    top->SetUserData(data);
    TMyShape* added = top.get();
    if (!AddShape(top, false, false))
        return -1;

    if (combine) {
        // The members follow their combined shape in the drawing order.
        for (const auto& s : shapes) {
            if (s->IsA(TShapeKind::Group))
                continue;
            std::unique_ptr<TMyShape> member = CreateShapeByName(s->ClassName(), this);
            if (!member)
                continue;
            member->Assign(*s);
            member->ShapeId = NextShapeId;
            member->SetName(QStringLiteral("Shape%1").arg(member->ShapeId));
            member->ShapeNo = GetShapesCount();
            member->ParentShapeNo = added->ShapeNo;
            member->SetInfo(s->Info());
            member->CenterPoint = member->ComputeCenterPoint(4);
            const uint32_t no = uint32_t(member->ShapeNo);
            if (!AddShape(member, false, false))
                break;
            added->ChildShapesNo.push_back(no);
        }
    }
    return AnnounceAddedShape(added, true);
}

} // namespace vevav
