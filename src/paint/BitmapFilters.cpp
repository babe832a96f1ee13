#include "paint/BitmapFilters.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "platform/Bitmap.h"

namespace vevav {

namespace {

// Applies a channel table to the blue, green and red bytes of every pixel (rows hold four bytes a
// pixel; the fourth is left alone).
void MapChannels(TBitmap& Bitmap, const std::array<uint8_t, 256>& table)
{
    const int32_t w = Bitmap.Width();
    const int32_t h = Bitmap.Height();
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* p = Bitmap.ScanLine(y);
        for (int32_t x = 0; x < w; ++x, p += 4) {
            p[0] = table[p[0]];
            p[1] = table[p[1]];
            p[2] = table[p[2]];
        }
    }
}

} // namespace

void GrayScaleBitmap(TBitmap& Bitmap, bool IsGrayScaleIt)
{
    if (!IsGrayScaleIt || Bitmap.Empty())
        return;
    const int32_t w = Bitmap.Width();
    const int32_t h = Bitmap.Height();
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* p = Bitmap.ScanLine(y);
        for (int32_t x = 0; x < w; ++x, p += 4) {
            const auto g = uint8_t((int32_t(p[0]) + p[1] + p[2]) / 3);
            p[0] = p[1] = p[2] = g;
        }
    }
}

void AdjustBrightBitmap(TBitmap& Bitmap, int32_t Delta)
{
    if (Delta == 0 || Bitmap.Empty())
        return;
    // The result depends on the byte alone: one table of 256 entries instead of a clamp per byte.
    // Any change beyond a whole channel range has the same effect; limiting it avoids overflow.
    const int32_t delta = std::clamp(Delta, -256, 256);
    std::array<uint8_t, 256> table{};
    for (int32_t v = 0; v < 256; ++v)
        table[size_t(v)] = IntToByte(v + delta);
    MapChannels(Bitmap, table);
}

void AdjustContrastBitmap(TBitmap& Bitmap, int32_t Amount)
{
    if (Amount == 0 || Bitmap.Empty())
        return;
    std::array<uint8_t, 256> table{};
    for (int32_t v = 0; v < 256; ++v) {
        // C++ division truncates towards zero, also for a negative Amount; 64 bits and the clamp
        // keep amounts outside -255..255 from overflowing.
        const int64_t d = int64_t(std::abs(127 - v)) * Amount / 255;
        const int64_t moved = v > 127 ? v + d : v - d;
        table[size_t(v)] = IntToByte(int32_t(std::clamp<int64_t>(moved, -1, 256)));
    }
    MapChannels(Bitmap, table);
}

} // namespace vevav
