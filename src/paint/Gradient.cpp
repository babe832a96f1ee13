/*
 * Makes a 256-entry colour ramp between two colours and paints a gradient pattern with it. Each
 * style has a fixed pattern size. Radial styles take each pixel's table index from a rounded
 * distance capped at 255. The other styles take it from a formula in X and Y, kept to its low 8
 * bits. GradientEntryAt gives the index for one pixel by the same rules BuildGradientPattern
 * paints with.
 */
#include "paint/Gradient.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Round.h"

namespace vevav {

TGradientTable MakeGradientTable(TColor ColorBegin, TColor ColorEnd)
{
    const TColor c1 = ColorToRGB(ColorBegin);
    const TColor c2 = ColorToRGB(ColorEnd);
    const int r1 = GetRValue(c1), g1 = GetGValue(c1), b1 = GetBValue(c1);
    const int dr = GetRValue(c2) - r1, dg = GetGValue(c2) - g1, db = GetBValue(c2) - b1;
    TGradientTable table{};
    // A red ramp from 255 to 0 (dr=-255) gives entry 128 a red of 255 + 128*-255/255 = 127.
    for (int i = 0; i < 256; ++i) {
        // Integer division truncates towards zero; each sum keeps its low 8 bits.
        table[size_t(i)] = {uint8_t(b1 + i * db / 255), uint8_t(g1 + i * dg / 255),
                            uint8_t(r1 + i * dr / 255)};
    }
    return table;
}

namespace {

// Pixel width and height of one style's pattern.
struct TPatternSize {
    int W, H;
};

// Indexed by the style's integer value, so the order must follow the enumeration.
constexpr TPatternSize PatternSizes[GradientStyleCount] = {
    {362, 362}, {362, 181}, {362, 181}, {181, 362}, {181, 362}, {181, 181}, {181, 181},
    {181, 181}, {181, 181}, {1, 256},   {256, 1},   {1, 512},   {512, 1},   {128, 129},
    {128, 129}, {256, 256}, {256, 256}, {129, 256}, {129, 256}, {256, 129}, {256, 129},
    {256, 256}, {256, 256}, {0, 0},
};

// Squared distance from the middle of a 362-pixel run (0 at 180 and 181).
inline int Mid2(int t)
{
    // Symmetric: t=0 and t=361 both give 180*180=32400.
    return t <= 180 ? (180 - t) * (180 - t) : (t - 181) * (t - 181);
}

inline int Sq(int t) { return t * t; }

// The horizontal and vertical squared terms of the radial styles.
inline int RadialX(TGradientStyle s, int X)
{
    switch (s) {
    case TGradientStyle::gsRadialC:
    case TGradientStyle::gsRadialT:
    case TGradientStyle::gsRadialB: return Mid2(X);
    case TGradientStyle::gsRadialL:
    case TGradientStyle::gsRadialTL:
    case TGradientStyle::gsRadialBL: return Sq(X);
    default: return Sq(180 - X); // right, top-right, bottom-right
    }
}

inline int RadialY(TGradientStyle s, int Y)
{
    switch (s) {
    case TGradientStyle::gsRadialL:
    case TGradientStyle::gsRadialR: return Mid2(Y);
    case TGradientStyle::gsRadialT:
    case TGradientStyle::gsRadialTL:
    case TGradientStyle::gsRadialTR: return Sq(Y);
    default: return Sq(180 - Y); // centre, bottom, bottom-left, bottom-right
    }
}

inline bool IsRadial(TGradientStyle s)
{
    // Holds only while every radial style comes before gsRadialBR's successor in the enumeration;
    // reordering it changes which pixels take the distance formula.
    return int(s) <= int(TGradientStyle::gsRadialBR);
}

// May return values outside 0..255; the callers mask them, so -1 becomes 255 and 256 becomes 0.
int LinearEntry(TGradientStyle s, int X, int Y)
{
    switch (s) {
    case TGradientStyle::gsLinearH: return Y;
    case TGradientStyle::gsLinearV: return X;
    case TGradientStyle::gsReflectedH: return Y < 256 ? 255 - Y : Y - 256;
    case TGradientStyle::gsReflectedV: return X < 256 ? 255 - X : X - 256;
    case TGradientStyle::gsDiagonalLF: return Y - X + 127;
    case TGradientStyle::gsDiagonalLB: return X + Y;
    case TGradientStyle::gsDiagonalRF: return std::abs(X - Y);
    case TGradientStyle::gsDiagonalRB: return X + Y <= 254 ? 255 - (X + Y) : X + Y - 255;
    case TGradientStyle::gsArrowL: return Y < 128 ? 255 - X - Y : Y - X;
    case TGradientStyle::gsArrowR: return Y < 128 ? X - Y + 127 : X + Y - 128;
    case TGradientStyle::gsArrowU: return X < 128 ? 255 - X - Y : X - Y;
    case TGradientStyle::gsArrowD: return X < 128 ? Y - X + 127 : X + Y - 128;
    case TGradientStyle::gsDiamond:
        if (Y < 128)
            return X < 128 ? 255 - X - Y : X - Y;
        return X < 128 ? Y - X : X + Y - 255;
    case TGradientStyle::gsButterfly:
        if (Y < 128)
            return X < 128 ? X - Y + 128 : 383 - X - Y;
        return X < 128 ? X + Y - 128 : Y - X + 128;
    // Returned only for a style outside both groups; radial styles never get here.
    default: return -1;
    }
}

inline int RadialEntry(int squared)
{
    // 90*90 + 120*120 = 22500 gives 150; corner sums such as 32400 + 32400 give 254.56, which
    // rounds to 255.
    return std::min(255, Round(std::sqrt(double(squared))));
}

} // namespace

int GradientEntryAt(TGradientStyle Style, int X, int Y)
{
    const int index = int(Style);
    // Invalid or gsNone styles have no pattern, so there is no entry.
    if (index < 0 || index >= GradientStyleCount || Style == TGradientStyle::gsNone)
        return -1;
    const TPatternSize size = PatternSizes[index];
    // Points outside the style's pattern also give -1.
    if (X < 0 || Y < 0 || X >= size.W || Y >= size.H)
        return -1;
    if (IsRadial(Style))
        return RadialEntry(RadialX(Style, X) + RadialY(Style, Y));
    return LinearEntry(Style, X, Y) & 0xFF;
}

void BuildGradientPattern(TGradientStyle Style, const TGradientTable& Table, TBitmap& pattern)
{
    // Emptied first, so an invalid or gsNone style leaves an empty bitmap.
    pattern.SetSize(0, 0);
    const int index = int(Style);
    if (index < 0 || index >= GradientStyleCount || Style == TGradientStyle::gsNone)
        return;
    const TPatternSize size = PatternSizes[index];
    pattern.SetPixelFormat(TPixelFormat::pf24bit);
    pattern.SetSize(size.W, size.H);
    const bool radial = IsRadial(Style);
    // The horizontal terms once per pattern, the vertical one once per row.
    std::vector<int> xTerms(size_t(size.W));
    if (radial)
        for (int x = 0; x < size.W; ++x)
            xTerms[size_t(x)] = RadialX(Style, x);
    for (int y = 0; y < size.H; ++y) {
        uint8_t* row = pattern.ScanLine(y);
        const int yTerm = radial ? RadialY(Style, y) : 0;
        for (int x = 0; x < size.W; ++x) {
            const int e = radial ? RadialEntry(xTerms[size_t(x)] + yTerm)
                                 : LinearEntry(Style, x, y) & 0xFF;
            // e is always 0..255: the radial path is non-negative and capped, and the linear one
            // is masked.
            const TGradientEntry& c = Table[size_t(e)];
            // Written in blue, green, red order with the fourth byte set to 0xFF.
            row[4 * x] = c.B;
            row[4 * x + 1] = c.G;
            row[4 * x + 2] = c.R;
            row[4 * x + 3] = 0xFF;
        }
    }
}

} // namespace vevav
