#include "shapes/LineFamily.h"


namespace vevav {

TMyLine::TMyLine(TShapeHost* AOwner) : TMyShape(AOwner)
{
    if (AOwner) {
        FArrowOffset = AOwner->ArrowOffset();
        FArrowLength = AOwner->ArrowLength();
        FArrowAngle = AOwner->ArrowAngle();
        FArrowStyle = AOwner->ArrowStyle();
    }
}

void TMyLine::Assign(const TMyShape& Source)
{
    TMyShape::Assign(Source);
    if (&Source == this)
        return;
    // The arrow offset and the merge references belong to this line and stay.
    if (const auto* Line = ShapeAs<TMyLine>(&Source)) {
        FArrowLength = Line->FArrowLength;
        FArrowAngle = Line->FArrowAngle;
        FArrowStyle = Line->FArrowStyle;
    }
}

TMyPolyLine::TMyPolyLine(TShapeHost* AOwner) : TMyLine(AOwner)
{
    // Polylines start without heads whatever the component's default.
    FArrowStyle = TArrowStyle::ANone;
}

TMyRuleLine::TMyRuleLine(TShapeHost* AOwner) : TMyLine(AOwner)
{
    FFont.SetSize(8);
    FArrowAngle = 10;
    FArrowLength = 20;
    FArrowStyle = TArrowStyle::ADouble;
}

void TMyRuleLine::Assign(const TMyShape& Source)
{
    TMyLine::Assign(Source);
    if (&Source == this)
        return;
    // Only the label text is copied; tick style and label visibility stay.
    if (const auto* Rule = ShapeAs<TMyRuleLine>(&Source))
        FUserInfo = Rule->FUserInfo;
}

} // namespace vevav
