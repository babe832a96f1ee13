#pragma once
// Enumerations of shape attributes. Ordinals are stored in drawing and library files: keep the order.

#include <cstdint>

#include "paint/GradientStyle.h"

namespace vevav {

enum class TPenStyleJoinType : uint8_t { psjtROUND, psjtBEVEL, psjtMITER, psjtMASK };
enum class TPenStyleEndCapType : uint8_t { psectROUND, psectSQUARE, psectFLAT, psectMASK };

enum class TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };
enum class TVAlignment : uint8_t { vaTop, vaMiddle, vaBottom };

// ALeft: one head at the last point; ARight: one head at the first point.
enum class TArrowStyle : uint8_t { ANone, ALeft, ARight, ADouble };
enum class TTickStyle : uint8_t { tsLine, tsNone };

enum class TArcMode : uint8_t { amCircle, amEllipse };
enum class TArcStyle : uint8_t { asArc, asChord, asSector };

// lldsHV: orthogonal, routed around shapes; lldsFree: straight.
enum class TLinkLineDrawStyle : uint8_t { lldsHV, lldsFree };
enum class TLinkLineEndPoint : uint8_t { llStart, llEnd };
// Directions of a connector's legs on the screen (Y grows downwards, so dbottom is +Y); dNone
// states no preference.
enum class Tdirections : uint8_t { dLeft, dbottom, dRight, dTop, dNone };

} // namespace vevav
