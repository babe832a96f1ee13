#include "connectors/LinkShapes.h"


namespace vevav {

TMyLinkLine::TMyLinkLine(TShapeHost* AOwner) : TMyLine(AOwner)
{
    if (AOwner)
        FLinkLineDrawStyle = AOwner->LinkLineDrawStyle();
}

void TMyLinkLine::Assign(const TMyShape& Source)
{
    TMyLine::Assign(Source);
    if (&Source == this)
        return;
    if (const auto* Link = ShapeAs<TMyLinkLine>(&Source)) {
        FStartSpNo = Link->FStartSpNo;
        FEndSpNo = Link->FEndSpNo;
        FStartSpPtId = Link->FStartSpPtId;
        FEndSpPtId = Link->FEndSpPtId;
    }
}

void TMyLinkLine::AssignOwnFields(const TMyShape& Source)
{
    TMyLine::AssignOwnFields(Source);
    if (const auto* Link = ShapeAs<TMyLinkLine>(&Source))
        FLinkLineDrawStyle = Link->FLinkLineDrawStyle;
}

void TMyLinkPoint::AddPointByMouse(const TPoint& Apoint)
{
    // The marker is placed with one click; later clicks change nothing.
    if (GetPointsCount() > 0)
        return;
    const double s = FSize * Zoom();
    const double h = s / 2;
    AddPoint({float(Apoint.X - h), float(Apoint.Y - h)});
    AddPoint({float(Apoint.X + h), float(Apoint.Y - h)});
    AddPoint({float(Apoint.X + h), float(Apoint.Y + h)});
    AddPoint({float(Apoint.X - h), float(Apoint.Y + h)});
}

void TMyLineLinkLine::AddPointByMouse(const TPoint& Apoint)
{
    TMyLinkPoint::AddPointByMouse(Apoint);
    // A link point on a connector offers exactly one port: its centre.
    if (GetPointsCount() >= 4)
        LinkPoints = {GetCenterPoint()};
}

} // namespace vevav
