#pragma once
// Poly-Béziers and interpolating splines.

#include "shapes/MyShape.h"

namespace vevav {

class TMyPolyBezier : public TMyShape {
public:
    using TMyShape::TMyShape;
    QString ClassName() const override { return QStringLiteral("TMyPolyBezier"); }
};

class TMyBLine : public TMyShape {
public:
    using TMyShape::TMyShape;
    QString ClassName() const override { return QStringLiteral("TMyBLine"); }
};

} // namespace vevav
