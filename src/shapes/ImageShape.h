#pragma once
// A bitmap picture stretched to a box, turned and mirrored with the shape, optionally shown in grey
// with changed contrast and brightness and with one colour left out; a border can be drawn over it.
// The filters work on a copy at every paint: the picture itself never changes through them.

#include "shapes/RectangleFamily.h"

namespace vevav {

class TMyImage : public TMyRectangle {
public:
    using TMyRectangle::TMyRectangle;
    static constexpr TShapeKind StaticKind = TShapeKind::Image;
    TShapeKind Kind() const override { return StaticKind; }
    // Copying (and undo) takes, from another image, the picture and the picture settings too.
    void AssignOwnFields(const TMyShape& Source) override;
    // The picture (mirrored, filtered, turned and clipped to the box), the border over it when
    // asked, the info text; a grey cross in the box for an empty picture.
    void Draw(TCanvas& MyCanvas) override;

    const TBitmap& Bitmap() const { return FBitmap; }
    // Copies the picture and makes the box axis-parallel with the picture's size (divided by the
    // zoom), keeping point 0. The box changes only on a shape that has its four points; an empty
    // picture clears the shape's picture and leaves the box as it was.
    void SetBitmap(const TBitmap& Value);

    bool Border() const { return FBorder; }
    void SetBorder(bool Value) { FBorder = Value; }
    bool GrayScale() const { return FGrayScale; }
    void SetGrayScale(bool Value) { FGrayScale = Value; }
    // -255..255; other values are ignored.
    int32_t Brightness() const { return FBrightness; }
    void SetBrightness(int32_t Value);
    int32_t Contrast() const { return FContrast; }
    void SetContrast(int32_t Value);

    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value) { FTransparent = Value; }
    // The colour left out, as plain RGB: the fixed colour, or in automatic mode the picture's
    // bottom-left pixel (white for an empty picture).
    TColor TransparentColor() const;
    // The stored value: clDefault in automatic mode.
    TColor TransparentColorField() const { return FTransparentColor; }
    // A new colour makes the mode fixed, clDefault makes it automatic.
    void SetTransparentColor(TColor Value);
    TTransparentMode TransparentMode() const { return FTransparentMode; }
    // Fixed keeps the colour now in use; automatic goes back to the bottom-left pixel.
    void SetTransparentMode(TTransparentMode Value);
    // The raw writes for loading: the picture (nullptr: none) and the transparency fields as
    // stored, without touching the box or deriving one field from the other.
    void SetPictureFields(const TBitmap* APicture, TColor ATransparentColor,
                          TTransparentMode AMode);

private:
    // The filtered, mirrored copy of the picture stretched over the box and turned with the
    // shape, clipped to the polygon of the box corners `corners` (canvas pixels).
    void DrawPicture(TCanvas& MyCanvas, const TArrPoint& corners);

    TBitmap FBitmap;
    bool FBorder = false;
    int32_t FBrightness = 0;
    int32_t FContrast = 0;
    bool FGrayScale = false;
    bool FTransparent = false;
    TColor FTransparentColor = clDefault;
    TTransparentMode FTransparentMode = TTransparentMode::tmAuto;
};

} // namespace vevav
