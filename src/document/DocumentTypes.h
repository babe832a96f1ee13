#pragma once
// Enumerations of the component: grid and background modes, block import modes (the drawing
// tools and action states are in shapes/ActionTypes.h). Ordinals are stored in files or passed
// by hosts: keep the order.

#include <cstdint>

#include "shapes/ActionTypes.h"

namespace vevav {

enum class TGridType : uint8_t { gPixel, gLine, gNone };

enum class TBkBitmapMode : uint8_t { Tiled, Stretch, Center, LeftTop };

enum class TBlockLayerMode : uint8_t { Merge, Import };

} // namespace vevav
