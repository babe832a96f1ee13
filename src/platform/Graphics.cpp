/*
 * Implements the change-notifying setters of pen, brush and font and the rounding MulDiv that font
 * size conversions rely on. Each setter returns early when nothing changes, so OnChange fires only
 * on a real change; Assign copies every field and fires it once, even when the values already
 * matched.
 */
#include "platform/Graphics.h"

#include <cstdlib>
#include <limits>

#include "platform/Bitmap.h"
#include "platform/Services.h"

namespace vevav {

int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator)
{
    if (denominator == 0)
        return -1;
    // The product is taken in 64 bits, so any two 32-bit factors multiply without overflow; only
    // the final quotient can fall outside range.
    const int64_t product = int64_t(number) * numerator;
    int64_t q = product / denominator;
    const int64_t r = product % denominator;
    // C++ division truncates toward zero; a remainder of at least half the divisor moves q one
    // step away from zero. For example, MulDiv(-5, 1, 2) gives q = -2, r = -1, and 2 >= 2 with the
    // signs differing, so the result is -3.
    if (2 * std::llabs(r) >= std::llabs(int64_t(denominator)))
        q += ((product < 0) != (denominator < 0)) ? -1 : 1;
    if (q < std::numeric_limits<int32_t>::min() || q > std::numeric_limits<int32_t>::max())
        return -1;
    return int32_t(q);
}

// --- TPen -------------------------------------------------------------------------------------

void TPen::SetColor(TColor c)
{
    if (c == FColor)
        return;
    FColor = c;
    Changed();
}

void TPen::SetWidth(int32_t w)
{
    if (w < 1)
        w = 1;
    if (w == FWidth)
        return;
    FWidth = w;
    Changed();
}

void TPen::SetStyle(TPenStyle s)
{
    if (s == FStyle)
        return;
    FStyle = s;
    Changed();
}

void TPen::SetMode(TPenMode m)
{
    if (m == FMode)
        return;
    FMode = m;
    Changed();
}

void TPen::Assign(const TPen& source)
{
    if (&source == this)
        return;
    FColor = source.FColor;
    FWidth = source.FWidth;
    FStyle = source.FStyle;
    FMode = source.FMode;
    Changed();
}

// --- TBrush -----------------------------------------------------------------------------------

TBrush::TBrush() = default;
TBrush::~TBrush() = default;

void TBrush::SetColor(TColor c)
{
    // A clear brush is never skipped here, even for the same colour, because setting a colour must
    // also switch it to solid.
    if (c == FColor && FStyle != TBrushStyle::bsClear)
        return;
    FColor = c;
    if (FStyle == TBrushStyle::bsClear)
        FStyle = TBrushStyle::bsSolid;
    Changed();
}

void TBrush::SetStyle(TBrushStyle s)
{
    if (s == FStyle)
        return;
    FStyle = s;
    Changed();
}

void TBrush::SetBitmap(const TBitmap* bitmap)
{
    // Clearing an already empty bitmap is a no-op and fires no change.
    if (!bitmap && !FBitmap)
        return;
    if (bitmap) {
        // The brush holds a private copy, so the caller's bitmap may change or go away afterwards.
        auto copy = std::make_unique<TBitmap>();
        copy->Assign(*bitmap);
        FBitmap = std::move(copy);
    } else {
        FBitmap.reset();
    }
    Changed();
}

void TBrush::Assign(const TBrush& source)
{
    if (&source == this)
        return;
    FColor = source.FColor;
    FStyle = source.FStyle;
    if (source.FBitmap) {
        auto copy = std::make_unique<TBitmap>();
        copy->Assign(*source.FBitmap);
        FBitmap = std::move(copy);
    } else {
        FBitmap.reset();
    }
    Changed();
}

// --- TFont ------------------------------------------------------------------------------------

TFont::TFont() : FPixelsPerInch(Screen::PixelsPerInch()) {}

void TFont::SetName(const QString& name)
{
    // An empty name is ignored, so the font always keeps a name.
    if (name == FName || name.isEmpty())
        return;
    FName = name;
    Changed();
}

void TFont::SetHeight(int32_t h)
{
    if (h == FHeight)
        return;
    FHeight = h;
    Changed();
}

int32_t TFont::Size() const
{
    // With the defaults, MulDiv(-11, 72, 96) is -8.25, which rounds to -8, so Size is 8 points.
    return -MulDiv(FHeight, 72, FPixelsPerInch);
}

void TFont::SetSize(int32_t points)
{
    // 8 points at 96 ppi gives MulDiv(8, 96, 72) = 10.67, which rounds to 11, so Height becomes
    // -11 and the round trip holds.
    SetHeight(-MulDiv(points, FPixelsPerInch, 72));
}

void TFont::SetStyle(TFontStyles s)
{
    // Bits beyond the four style flags are dropped.
    s &= fsBold | fsItalic | fsUnderline | fsStrikeOut;
    if (s == FStyle)
        return;
    FStyle = s;
    Changed();
}

void TFont::SetColor(TColor c)
{
    if (c == FColor)
        return;
    FColor = c;
    Changed();
}

void TFont::SetCharset(TFontCharset c)
{
    if (c == FCharset)
        return;
    FCharset = c;
    Changed();
}

void TFont::SetPitch(TFontPitch p)
{
    if (p == FPitch)
        return;
    FPitch = p;
    Changed();
}

void TFont::SetPixelsPerInch(int32_t ppi)
{
    // A non-positive value is refused, which keeps the divisor in Size() from reaching zero
    // through this setter.
    if (ppi <= 0 || ppi == FPixelsPerInch)
        return;
    FPixelsPerInch = ppi;
    Changed();
}

void TFont::Assign(const TFont& source)
{
    if (&source == this)
        return;
    FName = source.FName;
    FHeight = source.FHeight;
    FStyle = source.FStyle;
    FColor = source.FColor;
    FCharset = source.FCharset;
    FPitch = source.FPitch;
    FPixelsPerInch = source.FPixelsPerInch;
    Changed();
}

} // namespace vevav
