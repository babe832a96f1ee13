#pragma once
// Connector lines and the link-point shapes they attach to. A connector's ends refer to the shapes
// they are attached to by ShapeNo and to the link point by its index; -1 means free. While an end
// is attached, the attachment is the truth: drawing and routing read the end's position from the
// linked shape's link point, not from the stored end point.

#include "shapes/LineFamily.h"
#include "shapes/RectangleFamily.h"

namespace vevav {

// The orientation of a segment: vertical when it is taller than wide, otherwise horizontal
// (llsFree is never answered).
enum class TLinkLineStyle : uint8_t { llsFree, llsHorz, llsVert };

class TMyLinkLine : public TMyLine {
public:
    // The draw style comes from the owner.
    explicit TMyLinkLine(TShapeHost* AOwner);
    static constexpr TShapeKind StaticKind = TShapeKind::LinkLine;
    TShapeKind Kind() const override { return StaticKind; }
    // Copies the attachments as well (not by AssignWithoutRelation: they are relations).
    void Assign(const TMyShape& Source) override;
    // The draw style is copied by both copies.
    void AssignOwnFields(const TMyShape& Source) override;

    int32_t StartSpNo() const { return FStartSpNo; }
    void SetStartSpNo(int32_t Value) { FStartSpNo = Value; }
    int32_t StartSpPtId() const { return FStartSpPtId; }
    void SetStartSpPtId(int32_t Value) { FStartSpPtId = Value; }
    int32_t EndSpNo() const { return FEndSpNo; }
    void SetEndSpNo(int32_t Value) { FEndSpNo = Value; }
    int32_t EndSpPtId() const { return FEndSpPtId; }
    void SetEndSpPtId(int32_t Value) { FEndSpPtId = Value; }
    TLinkLineDrawStyle LinkLineDrawStyle() const { return FLinkLineDrawStyle; }
    void SetLinkLineDrawStyleField(TLinkLineDrawStyle Value) { FLinkLineDrawStyle = Value; }
    // Switching to the free style leaves a straight two-point line; switching back routes the
    // connector again, in automatic mode.
    void SetLinkLineDrawStyle(TLinkLineDrawStyle Value);

    // The ends forget their shapes; the shapes' LinkShapesNo is left to the caller.
    void RemoveSrcLink() { FStartSpNo = -1; FStartSpPtId = -1; }
    void RemoveDestLink() { FEndSpNo = -1; FEndSpPtId = -1; }
    void RemoveAllLink() { RemoveSrcLink(); RemoveDestLink(); }

    // The shapes the ends are attached to, or nullptr.
    TMyShape* GetStartShape() const;
    TMyShape* GetEndShape() const;
    // The ends in screen pixels: the linked shape's link point, or the own first (last) point.
    TMyPoint GetStartPoint() const;
    TMyPoint GetEndPoint() const;
    // Attach the start (end) to link point AShapeLinkPtID of the shape with identifier AShapeId
    // and route the connector; false, nothing changed, for an unknown shape or link point.
    bool CreateSrcLink(int32_t AShapeId, int32_t AShapeLinkPtID);
    bool CreateDestLink(int32_t AShapeId, int32_t AShapeLinkPtID);
    // Attaches the ends to the shapes with the given identifiers (-1 or a shape no longer there:
    // free), keeping the shapes' lists in step; only for a connector of the document.
    void RestoreEnds(int32_t StartId, int32_t StartPtId, int32_t EndId, int32_t EndPtId);
    // Routes the whole connector from its start to its end as they are now (attached ends from
    // their link points), through the owner; with a canvas the route is drawn there as a preview.
    void RouteAll(TCanvas* ACanvas);

    // Normalises the points (document units): removes repeated points, straightens jogs of up to
    // 10 pixels and rebuilds a collapsed attached connector as a Z. Repeated until nothing changes,
    // so painting twice changes nothing the second time.
    void MergePoints();
    static TLinkLineStyle IsLineHV(const TMyPoint& A, const TMyPoint& B);
    // The axis-aligned middle of segment A-B.
    static TMyPoint SplitALine(const TMyPoint& A, const TMyPoint& B);

    // ---- Editing --------------------------------------------------------------------------------
    // Handles: 0 ... n - 1 the points, n + k the midpoint of segment k; the last hit wins, so a
    // midpoint beats a point. None while the tool rotates.
    int32_t InWhichHot(const TPoint& Apoint) override;
    // Moving a point, a segment across itself, or (over another connector while drawing or
    // resizing) the cursor that offers a split.
    TCursor GetMouseCursor(int32_t X, int32_t Y) override;
    // The preview while drawn: routed from the start to the mouse (straight in the free style).
    void Drawing(TCanvas& MyCanvas, const TPoint& FromP, const TPoint& Top) override;
    // Finished once it has more than one point and its end is away from its start.
    bool IsDrawingFinished(TMouseButton Button, const TPoint& msMovPt) override;
    // Attaches the end under Top, puts both ends on their link points, and splits a connector the
    // free end was dropped on.
    void Drawed(const TPoint& FromP, TPoint& Top) override;
    // Moves everything; a connector dragged alone then attaches to the link points under its ends.
    void DragChangeValuedxdy(double dx, double dy) override;
    // Moves handle SelectedHotId by Top - FromP (screen): an end re-attaches; a corner takes its
    // neighbours along so segments stay horizontal and vertical; a segment moves across itself.
    // A jog is inserted to keep an attached end's first segment in place.
    void SizeChangeValue(const TMyPoint& FromP, const TMyPoint& Top) override;
    void Sizing(TCanvas& MyCanvas, const TPoint& FromP, const TPoint& Top) override;

    // The segments, with hops over the vertical segments of the connectors painted with it when
    // the owner's CrossLine is on; the heads; the caption and info text.
    void Draw(TCanvas& MyCanvas) override;
    // Squares at the ends; diamonds at inner corners and squares at segment midpoints (orthogonal
    // style) or squares at every point (free style); the text anchor's diamond.
    void DrawHot(TCanvas& MyCanvas) override;

    // True: the whole route is recomputed when a linked shape moves.
    bool IsAutoMode = true;
    // Radius of the hops drawn at crossings, in document pixels.
    int32_t R = 8;

protected:
    // The screen points after moving handle SelectedHotId by d in the orthogonal style, with the
    // jogs attached ends need; k is the corner or segment moved, at its new index.
    TArrMyPoint EditedPoints(const TMyPoint& d, int32_t& k) const;
    // CreateSrcLink and CreateDestLink.
    bool AttachEnd(bool Start, int32_t AShapeId, int32_t AShapeLinkPtID);
    // One pass of the normalisation; true when it changed something.
    bool MergePointsOnce();
    // The link point of an attached end in document units.
    bool AttachedLinkPoint(bool Start, TMyPoint& Apoint) const;
    // The segments, hopping over the crossings.
    void DrawSegmentsWithHops(TCanvas& MyCanvas);
    // The upper half circle of radius r about c (screen pixels).
    void DrawHalfCircle(TCanvas& MyCanvas, const TPoint& c, int32_t r) const;

    int32_t FEndSpNo = -1;
    int32_t FEndSpPtId = -1;
    TLinkLineDrawStyle FLinkLineDrawStyle = TLinkLineDrawStyle::lldsHV;
    int32_t FStartSpNo = -1;
    int32_t FStartSpPtId = -1;
};

// A link point placed freely: a cross of Size document pixels.
class TMyLinkPoint : public TMyRectangle {
public:
    using TMyRectangle::TMyRectangle;
    static constexpr TShapeKind StaticKind = TShapeKind::LinkPoint;
    TShapeKind Kind() const override { return StaticKind; }
    // Only while the shape has no points: the four corners of the marker around Apoint.
    void AddPointByMouse(const TPoint& Apoint) override;
    // The two diagonals of the marker.
    void Draw(TCanvas& MyCanvas) override;
    // While placed: a circle of Size pixels at FromP.
    void Drawing(TCanvas& MyCanvas, const TPoint& FromP, const TPoint& Top) override;
    // A link point has no handles.
    int32_t InWhichHot(const TPoint& Apoint) override;

    uint8_t Size() const { return FSize; }
    void SetSize(uint8_t Value) { FSize = Value; }

protected:
    uint8_t FSize = 8;
};

// A link point placed on a connector; its one link point is its centre.
class TMyLineLinkLine : public TMyLinkPoint {
public:
    using TMyLinkPoint::TMyLinkPoint;
    static constexpr TShapeKind StaticKind = TShapeKind::LineLinkLine;
    TShapeKind Kind() const override { return StaticKind; }
    void AddPointByMouse(const TPoint& Apoint) override;
    // A filled circle inscribed in the marker.
    void Draw(TCanvas& MyCanvas) override;
    // The same circle in lime with a black outline.
    void DrawHot(TCanvas& MyCanvas) override;
    // Dropped on a connector, it splits the connector there and sits exactly on the split.
    void Drawed(const TPoint& FromP, TPoint& Top) override;
};

// A shape's list of attached connectors: add a number once, remove it keeping the order.
void AddLinklineShape(TMyShape& AShape, int32_t ALinkShapeNo);
void RemoveLinklineShape(TMyShape& AShape, int32_t ALinkShapeNo);

// A zoomed point rounded to pixels, held far outside any canvas yet with room for a handle's size
// on either side.
TPoint Rounded(const TMyPoint& p);
// Whether (X, Y) is in the half-open square of half-side s about the rounded target.
bool InHotSquare(double X, double Y, const TMyPoint& Target, int32_t s);

} // namespace vevav
