#pragma once
// Rectangles and the shapes built on a four-corner box: ellipses, groups and combined shapes.
// Point 0 is the corner where creation started, point 2 the opposite one, point 1 has point 2's x
// and point 0's y, point 3 point 0's x and point 2's y; turned back by -Angle the four always form an
// axis-parallel box. Handles 0-3 are the corners, 4-7 the middles of the edges 0-1, 1-2, 3-2 and
// 0-3.

#include <array>

#include "shapes/MyShape.h"

namespace vevav {

class TMyRectangle : public TMyShape {
public:
    using TMyShape::TMyShape;
    static constexpr TShapeKind StaticKind = TShapeKind::Rectangle;
    TShapeKind Kind() const override { return StaticKind; }

    void Draging(TCanvas& MyCanvas, const TPoint& FromP, const TPoint& Top) override;
    void DrawHot(TCanvas& MyCanvas) override;
    void Drawing(TCanvas& MyCanvas, const TPoint& FromP, const TPoint& Top) override;
    QString GetLengthByUnit(const TPoint& FromPt, const TPoint& ToPt) override;
    TCursor GetMouseCursor(int32_t X, int32_t Y) override;
    bool IsDrawingFinished(TMouseButton Button, const TPoint& msMovPt) override;
    void Rotating(TCanvas& MyCanvas, const TMyPoint& ACp, double dAngle) override;
    void SizeChangeValue(const TMyPoint& FromP, const TMyPoint& Top) override;
    void Sizing(TCanvas& MyCanvas, const TPoint& FromP, const TPoint& Top) override;
    void AddPointByMouse(const TPoint& Apoint) override;
    void Draw(TCanvas& MyCanvas) override;
    // Always the centre of the bounding box of the stored points (not the CenterPoint field).
    TMyPoint GetCenterPoint() const override;
    TMyPoint GetCenterPointInZoom() const override;
    // "Area=" and the area in the owner's unit; also kept as Info.
    QString GetInfo() override;
    TMyPoint GetPoint(int32_t PointID) const override;
    int32_t InWhichHot(const TPoint& Apoint) override;
    bool IsClickedMe(TCanvas& MyCanvas, const TPoint& Apoint) override;

    bool AssociateSideResizing() const { return FAssociateSideResizing; }
    void SetAssociateSideResizing(bool Value) { FAssociateSideResizing = Value; }
    bool ShowSideHot() const { return FShowSideHot; }
    void SetShowSideHot(bool Value) { FShowSideHot = Value; }
    bool ShowHorizontalSideHot() const { return FShowHorizontalSideHot; }
    void SetShowHorizontalSideHot(bool Value) { FShowHorizontalSideHot = Value; }
    bool ShowVerticalSideHot() const { return FShowVerticalSideHot; }
    void SetShowVerticalSideHot(bool Value) { FShowVerticalSideHot = Value; }

protected:
    // The eight handle positions from the four corners: turned back to the box, edge middles
    // taken, turned forward again. Zoomed or in document units.
    std::array<TMyPoint, 8> HandlePositions(bool InZoom) const;
    // Which handles exist now: corners always, side handles unless rotating or switched off.
    std::array<bool, 8> ShownHandles() const;
    // The four corners after moving handle SelectedHotId to Top, zoomed or in document units;
    // false when the move would cross the opposite edges. Works on a copy: the shape is untouched.
    bool ResizedCorners(std::array<TMyPoint, 4>& corners, bool InZoom, const TMyPoint& Top) const;
    // Area in square document pixels of the unrotated box (the ellipse's is smaller).
    virtual double AreaInPixels() const;

    bool FAssociateSideResizing = false;
    bool FShowSideHot = true;
    bool FShowHorizontalSideHot = true;
    bool FShowVerticalSideHot = true;
};

class TMyEllipse : public TMyRectangle {
public:
    using TMyRectangle::TMyRectangle;
    static constexpr TShapeKind StaticKind = TShapeKind::Ellipse;
    TShapeKind Kind() const override { return StaticKind; }
    void Draging(TCanvas& MyCanvas, const TPoint& FromP, const TPoint& Top) override;
    void Drawing(TCanvas& MyCanvas, const TPoint& FromP, const TPoint& Top) override;
    void Draw(TCanvas& MyCanvas) override;

protected:
    double AreaInPixels() const override;
    // The 73-point outline (5-degree steps, last = first) about `centre`, in zoom.
    TArrPoint Outline(const TMyPoint& centre) const;

private:
    // The outline last painted and what it was made from: a repaint of an unchanged ellipse at
    // the same zoom takes it as it is. Keyed on the values themselves, so that any change of the
    // points, angle or zoom, however it was made, makes a new one.
    struct TPaintedOutline {
        double RadiusX = -1, RadiusY = -1;
        float Angle = 0;
        TMyPoint Centre;
        TArrPoint Points;
    };
    TPaintedOutline FPainted;
};

// A group: its children are listed in ChildShapesNo and paint themselves; the group paints only its
// info text.
class TMyGroup : public TMyRectangle {
public:
    using TMyRectangle::TMyRectangle;
    static constexpr TShapeKind StaticKind = TShapeKind::Group;
    TShapeKind Kind() const override { return StaticKind; }
    void Draw(TCanvas& MyCanvas) override;
};

// A combined shape: a group that acts as one shape (library shapes, routing obstacles).
class TMyCombine : public TMyGroup {
public:
    using TMyGroup::TMyGroup;
    static constexpr TShapeKind StaticKind = TShapeKind::Combine;
    TShapeKind Kind() const override { return StaticKind; }
};

} // namespace vevav
