#pragma once
// Gradient patterns: a 256-entry colour table from a begin to an end colour, and one small pattern
// per style that painting stretches over the shape.

#include <array>
#include <cstdint>

#include "paint/GradientStyle.h"
#include "platform/Color.h"

namespace vevav {

class TBitmap;

// One entry per step from the begin colour (0) to the end colour (255), in blue, green, red order.
struct TGradientEntry {
    uint8_t B, G, R;
};
using TGradientTable = std::array<TGradientEntry, 256>;

TGradientTable MakeGradientTable(TColor ColorBegin, TColor ColorEnd);

// Sizes `pattern` for the style and paints it from the table; gsNone leaves it 0 x 0.
void BuildGradientPattern(TGradientStyle Style, const TGradientTable& Table, TBitmap& pattern);

// The table entry a style gives pixel (X, Y) of its pattern (-1 outside the pattern or for gsNone).
int GradientEntryAt(TGradientStyle Style, int X, int Y);

} // namespace vevav
