#pragma once
// A bitmap picture stretched to a box.

#include "shapes/RectangleFamily.h"

namespace vevav {

class TMyImage : public TMyRectangle {
public:
    using TMyRectangle::TMyRectangle;
    static constexpr TShapeKind StaticKind = TShapeKind::Image;
    TShapeKind Kind() const override { return StaticKind; }
    void Assign(const TMyShape& Source) override;

    const TBitmap& Bitmap() const { return FBitmap; }
    // Copies the picture and makes the box axis-parallel with the picture's size (divided by the
    // zoom), keeping point 0. The shape needs its four points already.
    void SetBitmap(const TBitmap& Value);

private:
    TBitmap FBitmap;
};

} // namespace vevav
