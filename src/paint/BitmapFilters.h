#pragma once
// Pixel filters for pictures: grey, contrast and brightness. Each works in place on the blue, green
// and red bytes of every pixel and leaves the bitmap untouched when it is switched off.

#include <cstdint>

namespace vevav {

class TBitmap;

// Clamps to a channel value: 0 below 0, 255 from 256 on.
constexpr uint8_t IntToByte(int32_t i)
{
    return i >= 256 ? uint8_t(255) : i < 0 ? uint8_t(0) : uint8_t(i);
}

// Every pixel becomes the mean of its three channels (truncated), when IsGrayScaleIt.
void GrayScaleBitmap(TBitmap& Bitmap, bool IsGrayScaleIt);
// Every channel value moves by Delta, clamped to 0..255; nothing for 0.
void AdjustBrightBitmap(TBitmap& Bitmap, int32_t Delta);
// Every channel value v moves away from 127 (towards it for a negative Amount) by
// |127 - v| * Amount / 255, truncated, clamped to 0..255; nothing for 0.
void AdjustContrastBitmap(TBitmap& Bitmap, int32_t Amount);

} // namespace vevav
