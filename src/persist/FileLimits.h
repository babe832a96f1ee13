#pragma once
// The bounds the drawing-file reader holds every number to. A file that breaks one is refused as a
// whole; every file our writer produces fits them (the writer clamps the few sizes a host can set
// beyond them). Change them only together with the README's list.

#include <cstdint>

#include "platform/BmpCodec.h"

namespace vevav::filelimits {

// Every stored coordinate (points, link points, the info anchor) and every angle, in document
// pixels or radians: finite and within +-kMaxCoordinate. Far beyond any page at any zoom, yet
// small enough that zoomed values stay well inside the integer range painting rounds them to.
inline constexpr double kMaxCoordinate = 1e7;

// The control's stored width and height at zoom 1 (0 ... this; Qt's largest widget side).
inline constexpr int32_t kMaxControlSide = 16777215;

// A shape's pen width (0 ... this; the pen itself treats widths below 1 as 1).
inline constexpr int32_t kMaxPenWidth = 10000;

// A font's height and its size in points (-this ... this).
inline constexpr int32_t kMaxFontHeight = 10000;

// Brightness and contrast of a picture: the range the picture's setters accept.
inline constexpr int32_t kMaxPictureFilter = 255;

// A link point's size is its one stored byte, 0 ... 255: nothing in painting divides by it.

// Layers a drawing holds: the count is one byte wide in the layer list.
inline constexpr int32_t kMaxLayers = 255;

// How deep groups may nest (a group inside a group ... ): painting and every group-wide change
// recurse once per level.
inline constexpr int32_t kMaxNesting = 256;

// Decoded pixels of all pictures of one load together (background, brush patterns, images).
// A picture is stored in as little as 1 bit per pixel and held in 4 bytes per pixel, so a small
// file could otherwise ask for 32 times its size again and again. Each picture on its own stays
// within kMaxBmpPixels as well.
inline constexpr int64_t kMaxPixelsPerLoad = int64_t(1) << 28;

// Oldest files store only the number of points, not the points: all of a load's shapes together
// may announce at most as many such points as the file has bytes.
// (No constant: the budget is the stream's size.)

// Shape identifiers: 0 ... kMaxShapeId, so that the next identifier (largest + 1) cannot overflow.
inline constexpr int32_t kMaxShapeId = INT32_MAX - 1;

} // namespace vevav::filelimits
