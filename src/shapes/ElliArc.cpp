#include "shapes/ElliArc.h"


namespace vevav {

TMyElliArc::TMyElliArc(TShapeHost* AOwner) : TMyShape(AOwner)
{
    FArcStyle = TArcStyle::asArc;
    if (AOwner)
        FArcMode = AOwner->ArcMode();
}

void TMyElliArc::Assign(const TMyShape& Source)
{
    TMyShape::Assign(Source);
    if (&Source == this)
        return;
    if (const auto* Arc = ShapeAs<TMyElliArc>(&Source)) {
        FArcStyle = Arc->FArcStyle;
        FArcMode = Arc->FArcMode;
    }
}

} // namespace vevav
