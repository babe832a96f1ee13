#include "shapes/RectangleFamily.h"

namespace vevav {

TMyPoint TMyRectangle::GetCenterPoint() const
{
    // Recomputed from the corners every time, so it stays right whatever moved them.
    return ComputeCenterPoint(4);
}

TMyPoint TMyRectangle::GetCenterPointInZoom() const
{
    return ZoomedValuePt(GetCenterPoint());
}

} // namespace vevav
