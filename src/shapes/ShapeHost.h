#pragma once
// What a shape asks of the component that owns it: the settings a new shape starts with, the view
// (zoom, axis mode, units), the handle settings, the other shapes by number, the few operations
// that act on a shape together with its descendants, and a repaint. The component implements it;
// tests can give shapes a small host of their own.

#include <cstdint>

#include "geometry/MyTypes.h"
#include "geometry/ViewTypes.h"
#include "platform/Graphics.h"
#include "shapes/ActionTypes.h"
#include "shapes/ShapeTypes.h"

namespace vevav {

class TCanvas;
class TMyShape;
class TMyLine;
class TMyLinkLine;
class TMyLineLinkLine;
class TLinkCrossings;
struct TMyPoint;

// The one link point (or end point) highlighted under the mouse, shared by all shapes of a
// component: the shape and the index of its point, or nothing and -1, and whether its square is
// on the control's surface. The square inverts what is under it, so it is removed by drawing it
// again where it was drawn; a paint wipes it, and the component then either shows it again or
// forgets it.
struct THotLink {
    TMyShape* Shape = nullptr;
    int32_t Id = -1;
    // Id counts the shape's own points (a line end other lines merge with), not its link points.
    bool OwnPoint = false;
    bool Shown = false;
    // Where the square was drawn (screen pixels).
    TMyPoint At{};

    // Draws the square at the point's position now, unless it is shown already or there is no
    // canvas (the component mutes the one shapes draw on).
    void Show(TCanvas* MyCanvas);
    // Removes the square, if it is shown.
    void Hide(TCanvas* MyCanvas);
};

class TShapeHost {
public:
    virtual ~TShapeHost() = default;

    // ---- Settings a new shape starts with ----------------------------------------------------
    virtual const TPen& Pen() const = 0;
    virtual const TBrush& Brush() const = 0;
    virtual const TFont& Font() const = 0;
    virtual TPenStyleJoinType PenStyleJoinType() const = 0;
    virtual TPenStyleEndCapType PenStyleEndCapType() const = 0;
    virtual bool DragEnable() const = 0;
    virtual bool ResizeEnable() const = 0;
    virtual bool RotateEnable() const = 0;
    virtual int32_t ArrowAngle() const = 0;
    virtual uint8_t ArrowLength() const = 0;
    virtual uint8_t ArrowOffset() const = 0;
    virtual TArrowStyle ArrowStyle() const = 0;
    virtual TArcMode ArcMode() const = 0;
    virtual TLinkLineDrawStyle LinkLineDrawStyle() const = 0;

    // ---- View --------------------------------------------------------------------------------
    virtual double Zoom() const = 0;
    virtual double Ratio() const = 0;
    virtual TUnits TheUNIT() const = 0;
    virtual TXYMode XYMode() const = 0;
    virtual int32_t ClientWidth() const = 0;
    virtual int32_t ClientHeight() const = 0;

    // ---- Handles -----------------------------------------------------------------------------
    // Whether handles are shown at all (also the default of a new shape's own HotShow).
    virtual bool HotShow() const = 0;
    virtual uint8_t HotSize() const = 0;
    virtual bool ShowHotLink() const = 0;
    virtual TActionTools ActionTool() const = 0;
    // Degrees a constrained rotation snaps to; 0 for none.
    virtual int32_t RotateConstraintDegree() const = 0;
    // The highlight memory, and the control's own canvas the highlight is drawn on outside the
    // paint cycle (nullptr: nothing is drawn).
    virtual THotLink& HotLink() = 0;
    virtual TCanvas* ControlCanvas() = 0;

    // ---- The document ------------------------------------------------------------------------
    // True while a drawing is being read: shapes then pass no settings to their children.
    virtual bool DocumentLoading() const = 0;
    // The shape at a number of the document's list, or nullptr.
    virtual TMyShape* GetShapeByNo(int32_t AShapeNo) const = 0;
    // The outermost group holding the shape (the shape itself when it is not grouped).
    virtual TMyShape* GetRootParentShape(TMyShape* AShape) const = 0;
    // Turns the shape unless locked, and every descendant, about ACp by dAngle radians.
    virtual void RotateChangeValueforShapes(TMyShape* AShape, const TMyPoint& ACp,
                                            double dAngle) = 0;
    // Locks or unlocks the shape and all its descendants.
    virtual void LockUnLockforShapes(TMyShape* AShape, bool ALocked) = 0;
    // Mirrors the shape and its descendants as one undo step (locked shapes stay).
    virtual void FlipHoriz(TMyShape* AShape) = 0;
    virtual void FlipVert(TMyShape* AShape) = 0;
    // Asks for a repaint.
    virtual void Invalidate() = 0;
    // Told by a shape whose points moved through its own setters, so that what the component
    // keeps about where its shapes are follows it.
    virtual void ShapeMoved(const TMyShape&) {}

    // ---- Connectors --------------------------------------------------------------------------
    // What connectors ask of their component. The defaults are those of a shape without one: no
    // other shapes, nothing to attach to, nothing routed.
    virtual TMyShape* ShapeWithId(int32_t) const { return nullptr; }
    virtual TDrawTool ShapeTool() const { return TDrawTool::SpSelecting; }
    virtual bool CrossLine() const { return false; }
    virtual bool LinklineAroundShape() const { return true; }
    // Replaces the connector's points by the route between the two points (screen pixels); with a
    // canvas, the previous route is erased and the new one drawn there as the live preview.
    virtual void RouteLinkLine(TCanvas* /*ACanvas*/, TMyLinkLine& /*ALine*/,
                               const TMyShape* /*StartShape*/, const TMyPoint& /*StartPoint*/,
                               const TMyShape* /*EndShape*/, const TMyPoint& /*EndPoint*/,
                               Tdirections /*GuideDirection*/)
    {
    }
    // Attaches the connector's end to the link point under Apoint (screen), or detaches it.
    virtual void GetMainShape(TMyLinkLine*, TLinkLineEndPoint, const TMyPoint&) {}
    // The segment of a connector under Apoint (document pixels; snapped onto it), -1 for none.
    virtual int32_t IsBreakLineByAPoint(TMyPoint&, TMyLinkLine*& ALinkLine, const TMyShape*)
    {
        ALinkLine = nullptr;
        return -1;
    }
    virtual bool BreakLine(TMyLinkLine*, const TMyPoint&, TMyLinkLine*, int32_t) { return false; }
    virtual bool BreakLineByAPoint(const TMyPoint&, TMyLinkLine*, int32_t, TMyLineLinkLine*)
    {
        return false;
    }
    // True when AShape is the one selected shape.
    virtual bool IsOnlySelectedShape(const TMyShape*) const { return false; }
    // Line merging: whether it is on, and the query that records a line end under Apoint (screen)
    // as a line's start (startFlag) or end merge partner.
    virtual bool MergeLineShape() const { return false; }
    virtual void GetMergeShape(TMyLine*, bool, const TMyPoint&) {}
    // The crossings of the connectors being painted on ACanvas, or nullptr when no painting of
    // the whole scene is under way there (a connector painted alone crosses only itself).
    virtual const TLinkCrossings* LinkCrossingsOn(const TCanvas&) const { return nullptr; }
};

} // namespace vevav
