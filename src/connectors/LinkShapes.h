#pragma once
// Connector lines and the link-point shapes they attach to. A connector's ends refer to the shapes
// they are attached to by ShapeNo and to the link point by its index; -1 means free.

#include "shapes/LineFamily.h"
#include "shapes/RectangleFamily.h"

namespace vevav {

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

    void RemoveSrcLink() { FStartSpNo = -1; FStartSpPtId = -1; }
    void RemoveDestLink() { FEndSpNo = -1; FEndSpPtId = -1; }
    void RemoveAllLink() { RemoveSrcLink(); RemoveDestLink(); }

    // True: the whole route is recomputed when a linked shape moves.
    bool IsAutoMode = true;
    // Radius of the hops drawn at crossings, in document pixels.
    int32_t R = 8;

protected:
    int32_t FEndSpNo = -1;
    int32_t FEndSpPtId = -1;
    TLinkLineDrawStyle FLinkLineDrawStyle = TLinkLineDrawStyle::lldsHV;
    int32_t FStartSpNo = -1;
    int32_t FStartSpPtId = -1;
};

// A link point placed freely: a small square marker of Size document pixels.
class TMyLinkPoint : public TMyRectangle {
public:
    using TMyRectangle::TMyRectangle;
    static constexpr TShapeKind StaticKind = TShapeKind::LinkPoint;
    TShapeKind Kind() const override { return StaticKind; }
    // Only while the shape has no points: the four corners of the marker around Apoint.
    void AddPointByMouse(const TPoint& Apoint) override;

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
};

} // namespace vevav
