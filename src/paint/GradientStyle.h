#pragma once
// The gradient fills a shape can have. Ordinals are stored in drawing and library files: keep the
// order.

#include <cstdint>

namespace vevav {

enum class TGradientStyle : uint8_t {
    gsRadialC, gsRadialT, gsRadialB, gsRadialL, gsRadialR, gsRadialTL, gsRadialTR, gsRadialBL,
    gsRadialBR, gsLinearH, gsLinearV, gsReflectedH, gsReflectedV, gsDiagonalLF, gsDiagonalLB,
    gsDiagonalRF, gsDiagonalRB, gsArrowL, gsArrowR, gsArrowU, gsArrowD, gsDiamond, gsButterfly,
    gsNone
};
constexpr int GradientStyleCount = 24;

} // namespace vevav
