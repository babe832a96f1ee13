#pragma once
// Enumerations of the component: drawing tools, action states, grid and background modes, block
// import modes. Ordinals are stored in files or passed by hosts: keep the order.

#include <cstdint>

namespace vevav {

enum class TDrawTool : uint8_t {
    SpLinkLine, SpSelecting, SpRotateSelecting, SpLine, SpRuleLine, SpPolyLine, SpRectangle,
    SpLinkPoint, SpLineLinkLine, SpEllipse, SpText, SpImage, SpPolygon, SpPolyBezier, SpElliArc,
    SpClose, SpPolylinePolygonPointRemoving, SpPolylinePolygonPointAdding, SpDragWhole, SpBrowse,
    SpFreeLine, SpBLine
};

enum class TActionTools : uint8_t {
    dtClose, dtDrawing, dtSelecting, dtRotateSelecting, dtResizing, dtDragging,
    dtDraggingTextoutPoint, dtRotating, dtPolylinePolygonPointRemoving,
    dtPolylinePolygonPointAdding, dtDragWhole, dtBrowse
};

enum class TGridType : uint8_t { gPixel, gLine, gNone };

enum class TBkBitmapMode : uint8_t { Tiled, Stretch, Center, LeftTop };

enum class TBlockLayerMode : uint8_t { Merge, Import };

} // namespace vevav
