/*
 * Scales a picture and turns it, or mirrors one in place. RotateBitmap first stretches the
 * original into a 24-bit bitmap of the requested size. It then maps each output pixel back into
 * that bitmap and takes the nearest source pixel, or white outside it. FlipBitmap copies rows into
 * a second bitmap in mirrored order and assigns it back.
 */
#include "paint/BitmapTransforms.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Round.h"

namespace vevav {

std::unique_ptr<TBitmap> RotateBitmap(TBitmap& BitmapOriginal, double AngleOfRotation,
                                      int32_t AWidth, int32_t AHeight, int32_t OffsetCenterX,
                                      int32_t OffsetCenterY)
{
    // Saved first: the original's flag is switched off next, and the result must get the settings
    // as they were before.
    const TColor transparentColor = BitmapOriginal.TransparentColor();
    const TTransparentMode transparentMode = BitmapOriginal.TransparentMode();
    const bool transparent = BitmapOriginal.Transparent();
    BitmapOriginal.SetTransparent(false);

    TBitmap scaled;
    scaled.SetPixelFormat(TPixelFormat::pf24bit);
    scaled.SetSize(AWidth, AHeight);
    // An empty target is not drawn into; the canvas is released either way.
    if (!scaled.Empty())
        scaled.Canvas().StretchDraw(Rect(0, 0, AWidth, AHeight), BitmapOriginal);
    scaled.Canvas().Release();

    auto result = std::make_unique<TBitmap>();
    result->SetPixelFormat(TPixelFormat::pf24bit);
    // An angle of zero, NaN or infinity returns the scaled copy with the original's own
    // transparent mode. Only the turned result is set to the fixed mode.
    if (AngleOfRotation == 0 || !std::isfinite(AngleOfRotation)) {
        result->Assign(scaled);
        result->SetTransparentColor(transparentColor);
        result->SetTransparentMode(transparentMode);
        result->SetTransparent(transparent);
        return result;
    }

    const double c = std::cos(AngleOfRotation);
    const double s = std::sin(AngleOfRotation);
    const int32_t W = scaled.Width();
    const int32_t H = scaled.Height();
    // The turning centre in scaled-picture pixels: a width of 100 with offset 0 puts it at column
    // 50.
    const int32_t iAxis = AWidth / 2 + OffsetCenterX;
    const int32_t jAxis = AHeight / 2 + OffsetCenterY;
    // The bounding box of the turned picture. For W=100, H=50 at a quarter turn (c≈0, s=1), NW=50
    // and NH=100.
    const int32_t NW = Round(std::fabs(H * s) + std::fabs(W * c));
    const int32_t NH = Round(std::fabs(W * s) + std::fabs(H * c));
    // Margins added by the growth plus the axis give where the turning centre lands in the output.
    const int32_t MW = (NH - H) / 2 + jAxis;
    const int32_t MH = (NW - W) / 2 + iAxis;
    result->SetSize(NW, NH);

    // Row pointers and sizes are looked up once: asking the bitmap for a writable row per pixel
    // costs more than the sampling itself.
    const TBitmap& source = scaled;
    std::vector<const uint32_t*> rows(size_t(std::max(H, 0)));
    for (int32_t j = 0; j < H; ++j)
        rows[size_t(j)] = reinterpret_cast<const uint32_t*>(source.ScanLine(j));
    const int32_t outW = result->Width();
    const int32_t outH = result->Height();
    for (int32_t j = 0; j < outH; ++j) {
        auto* out = reinterpret_cast<uint32_t*>(result->ScanLine(j));
        // Doubled offset plus one, so the sample falls at the pixel's centre.
        const double jp = 2.0 * (j - MW) + 1;
        for (int32_t i = 0; i < outW; ++i) {
            // Sample at pixel centres: doubled, odd-valued offsets.
            const double ip = 2.0 * (i - MH) + 1;
            // Turns the output offset back into the source. With c=0, s=1 at the centre pixel
            // (ip=jp=1), ir=-1 and jr=1, so io=(-2)/2+iAxis=iAxis-1 and jo=jAxis.
            const int32_t ir = Round(ip * c - jp * s);
            const int32_t jr = Round(ip * s + jp * c);
            const int32_t io = (ir - 1) / 2 + iAxis;
            const int32_t jo = (jr - 1) / 2 + jAxis;
            if (io >= 0 && io < W && jo >= 0 && jo < H)
                out[i] = rows[size_t(jo)][io];
            else
                out[i] = 0xFFFFFFFFu;
        }
    }
    result->SetTransparentColor(transparentColor);
    result->SetTransparentMode(TTransparentMode::tmFixed);
    result->SetTransparent(transparent);
    return result;
}

void FlipBitmap(TBitmap& Bitmap, bool FlipH, bool FlipV)
{
    // Returns with the bitmap unchanged when neither direction is asked for or the bitmap is
    // empty.
    if ((!FlipH && !FlipV) || Bitmap.Empty())
        return;
    const int32_t W = Bitmap.Width();
    const int32_t H = Bitmap.Height();
    // A second bitmap, because a top-bottom mirror writes rows that have not been read yet.
    TBitmap flipped(W, H);
    flipped.SetPixelFormat(Bitmap.PixelFormat());
    for (int32_t y = 0; y < H; ++y) {
        const auto* src = reinterpret_cast<const uint32_t*>(Bitmap.ScanLine(y));
        // Each row is read as W 32-bit pixels, so a whole pixel moves together when it is
        // reversed.
        auto* dst = reinterpret_cast<uint32_t*>(flipped.ScanLine(FlipV ? H - 1 - y : y));
        if (FlipH)
            std::reverse_copy(src, src + W, dst);
        else
            std::memcpy(dst, src, size_t(W) * 4);
    }
    // Read before Assign and set after it, so the mirrored bitmap keeps the flag it had.
    const bool transparent = Bitmap.Transparent();
    Bitmap.Assign(flipped);
    Bitmap.SetTransparent(transparent);
}

} // namespace vevav
