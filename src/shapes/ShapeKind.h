#pragma once
// The kind of a shape as a value: one enumerator per shape class, the class each one derives from,
// and the class name files and messages use. "Is a" follows the class tree (a combined shape is a
// group, a polygon is a polyline and a line); "is exactly" asks for the class itself.

#include <array>
#include <cstdint>

namespace vevav {

enum class TShapeKind : uint8_t {
    Shape,
    Rectangle,
    Ellipse,
    Group,
    Combine,
    Text,
    Image,
    LinkPoint,
    LineLinkLine,
    Line,
    PolyLine,
    FreeLine,
    Polygon,
    RuleLine,
    LinkLine,
    PolyBezier,
    BLine,
    ElliArc,
    Count
};

constexpr size_t ShapeKindCount = size_t(TShapeKind::Count);

namespace detail {

struct TShapeKindInfo {
    TShapeKind Base;
    const char* ClassName;
};

// Base kind and class name of every kind, in enumerator order; the root names itself as its base.
inline constexpr std::array<TShapeKindInfo, ShapeKindCount> ShapeKinds{{
    {TShapeKind::Shape, "TMyShape"},
    {TShapeKind::Shape, "TMyRectangle"},
    {TShapeKind::Rectangle, "TMyEllipse"},
    {TShapeKind::Rectangle, "TMyGroup"},
    {TShapeKind::Group, "TMyCombine"},
    {TShapeKind::Rectangle, "TMyText"},
    {TShapeKind::Rectangle, "TMyImage"},
    {TShapeKind::Rectangle, "TMyLinkPoint"},
    {TShapeKind::LinkPoint, "TMyLineLinkLine"},
    {TShapeKind::Shape, "TMyLine"},
    {TShapeKind::Line, "TMyPolyLine"},
    {TShapeKind::PolyLine, "TMyFreeLine"},
    {TShapeKind::PolyLine, "TMyPolygon"},
    {TShapeKind::Line, "TMyRuleLine"},
    {TShapeKind::Line, "TMyLinkLine"},
    {TShapeKind::Shape, "TMyPolyBezier"},
    {TShapeKind::Shape, "TMyBLine"},
    {TShapeKind::Shape, "TMyElliArc"},
}};

} // namespace detail

// True when Kind is Base or derives from it.
constexpr bool KindIsA(TShapeKind Kind, TShapeKind Base)
{
    for (size_t steps = 0; steps < ShapeKindCount; ++steps) {
        if (Kind == Base)
            return true;
        if (Kind == TShapeKind::Shape || size_t(Kind) >= ShapeKindCount)
            return false;
        Kind = detail::ShapeKinds[size_t(Kind)].Base;
    }
    return false;
}

// The class name of a kind ("TMyRectangle", ...); the drawing file's tag for the shape.
constexpr const char* KindClassName(TShapeKind Kind)
{
    return size_t(Kind) < ShapeKindCount ? detail::ShapeKinds[size_t(Kind)].ClassName : "";
}

static_assert(KindIsA(TShapeKind::Combine, TShapeKind::Group));
static_assert(KindIsA(TShapeKind::Polygon, TShapeKind::Line));
static_assert(!KindIsA(TShapeKind::Group, TShapeKind::Combine));

} // namespace vevav
