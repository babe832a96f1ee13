#pragma once
// A block of text lines in a box.

#include "shapes/RectangleFamily.h"

namespace vevav {

class TMyText : public TMyRectangle {
public:
    using TMyRectangle::TMyRectangle;
    QString ClassName() const override { return QStringLiteral("TMyText"); }
};

} // namespace vevav
