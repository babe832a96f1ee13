#pragma once
// Circular and elliptic arcs, chords and sectors through three points.

#include "shapes/MyShape.h"

namespace vevav {

class TMyElliArc : public TMyShape {
public:
    // The arc mode comes from the owner.
    explicit TMyElliArc(TShapeHost* AOwner);
    static constexpr TShapeKind StaticKind = TShapeKind::ElliArc;
    TShapeKind Kind() const override { return StaticKind; }
    // Copies the arc mode and style as well.
    void AssignOwnFields(const TMyShape& Source) override;

    TArcMode ArcMode() const { return FArcMode; }
    void SetArcMode(TArcMode Value) { FArcMode = Value; }
    TArcStyle ArcStyle() const { return FArcStyle; }
    void SetArcStyle(TArcStyle Value) { FArcStyle = Value; }

protected:
    TArcMode FArcMode = TArcMode::amCircle;
    TArcStyle FArcStyle = TArcStyle::asArc;
};

} // namespace vevav
