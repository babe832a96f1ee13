#include "shapes/ElliArc.h"


namespace vevav {

TMyElliArc::TMyElliArc(TShapeHost* AOwner) : TMyShape(AOwner)
{
    FArcStyle = TArcStyle::asArc;
    if (AOwner)
        FArcMode = AOwner->ArcMode();
}

void TMyElliArc::AssignOwnFields(const TMyShape& Source)
{
    if (const auto* Arc = ShapeAs<TMyElliArc>(&Source)) {
        FArcStyle = Arc->FArcStyle;
        FArcMode = Arc->FArcMode;
    }
}

} // namespace vevav
