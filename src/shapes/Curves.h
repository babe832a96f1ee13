#pragma once
// Poly-Béziers and interpolating splines.

#include "shapes/MyShape.h"

namespace vevav {

class TMyPolyBezier : public TMyShape {
public:
    using TMyShape::TMyShape;
    static constexpr TShapeKind StaticKind = TShapeKind::PolyBezier;
    TShapeKind Kind() const override { return StaticKind; }
};

class TMyBLine : public TMyShape {
public:
    using TMyShape::TMyShape;
    static constexpr TShapeKind StaticKind = TShapeKind::BLine;
    TShapeKind Kind() const override { return StaticKind; }
};

} // namespace vevav
