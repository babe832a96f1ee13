#pragma once
// A block of text lines in a box.

#include "shapes/RectangleFamily.h"

namespace vevav {

class TMyText : public TMyRectangle {
public:
    using TMyRectangle::TMyRectangle;
    static constexpr TShapeKind StaticKind = TShapeKind::Text;
    TShapeKind Kind() const override { return StaticKind; }
};

} // namespace vevav
