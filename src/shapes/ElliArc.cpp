#include "shapes/ElliArc.h"

#include "document/VeVAV.h"

namespace vevav {

TMyElliArc::TMyElliArc(TVeVAV* AOwner) : TMyShape(AOwner)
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
    if (const auto* Arc = dynamic_cast<const TMyElliArc*>(&Source)) {
        FArcStyle = Arc->FArcStyle;
        FArcMode = Arc->FArcMode;
    }
}

} // namespace vevav
