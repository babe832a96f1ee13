#pragma once
// Placing a small pattern, stretched and turned, in the box a turned shape covers: either as a
// turned bitmap or, where that bitmap would be huge, through a turning transform of the painter.

#include <cstdint>

namespace vevav {

class TBitmap;
class TCanvas;

// Stretches `pattern` to w x h, turns it by `angle` radians (positive turns clockwise on the
// screen, as shapes do) and draws it so that the box the turned picture covers has its top-left
// corner at (x, y). Without `throughTransform` the turned picture is built as a bitmap
// (uncovered corners white, as the caller's clip region expects); with it the pattern is drawn
// through a painter transform, which needs no memory in proportion to the size, and nothing is
// drawn for an empty pattern or box.
void DrawTurnedPattern(TCanvas& canvas, TBitmap& pattern, int32_t x, int32_t y, int32_t w,
                       int32_t h, double angle, bool throughTransform);

} // namespace vevav
