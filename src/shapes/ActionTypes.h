#pragma once
// The drawing tools a person picks and the action states the mouse goes through. Shapes read the
// current action (handles look different while rotating). Ordinals are passed by hosts: keep the
// order.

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

} // namespace vevav
