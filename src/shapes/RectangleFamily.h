#pragma once
// Rectangles and the shapes built on a four-corner box: ellipses, groups and combined shapes. The
// four stored points are the box's corners in order (top-left, top-right, bottom-right, bottom-left
// before any rotation).

#include "shapes/MyShape.h"

namespace vevav {

class TMyRectangle : public TMyShape {
public:
    using TMyShape::TMyShape;
    QString ClassName() const override { return QStringLiteral("TMyRectangle"); }
    // Always the centre of the bounding box of the stored points (not the CenterPoint field).
    TMyPoint GetCenterPoint() const override;
    TMyPoint GetCenterPointInZoom() const override;
};

class TMyEllipse : public TMyRectangle {
public:
    using TMyRectangle::TMyRectangle;
    QString ClassName() const override { return QStringLiteral("TMyEllipse"); }
};

// A group: its children are listed in ChildShapesNo; its box encloses them.
class TMyGroup : public TMyRectangle {
public:
    using TMyRectangle::TMyRectangle;
    QString ClassName() const override { return QStringLiteral("TMyGroup"); }
};

// A combined shape: a group that acts as one shape (library shapes, routing obstacles).
class TMyCombine : public TMyGroup {
public:
    using TMyGroup::TMyGroup;
    QString ClassName() const override { return QStringLiteral("TMyCombine"); }
};

} // namespace vevav
