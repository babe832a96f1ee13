#pragma once
// Stateless functions on document points (single-precision floats), integer screen points and
// rectangles, point lists, rotation and line geometry. The y axis points down; angles are radians and
// a positive angle turns from +x towards +y, that is clockwise on the screen.
//
// Arithmetic is carried out in double and narrowed to float only where a result is stored into a
// TMyPoint or TMyRect. Float-to-integer conversions go through Round (halves to the even neighbour).
// None of these functions throws: divisions by zero and non-finite intermediate values are guarded.

#include <QString>

#include <concepts>
#include <cstdint>

#include "geometry/MyTypes.h"
#include "platform/Types.h"

namespace vevav {

// ---- Conversions and constructors ----

TMyPoint MyPoint(float X, float Y);
// Rounds both coordinates to the nearest integer, halves to even.
TPoint MyPtToPt(const TMyPoint& a);
TMyPoint PtToMyPt(const TPoint& a);
TRect myRecttoRect(const TMyRect& AMyRect);
// The normalised rectangle spanned by two corners given in any order.
TRect PtToARect(const TPoint& RectLT, const TPoint& RectRB);
// Grows the rectangle by Delta on every side (a negative Delta shrinks it). A rectangle whose edges
// would leave the 32-bit range is returned unchanged.
TRect ExpandRect(const TRect& ARect, int32_t Delta);
void OffsetMyRect(TMyRect& AMyRect, double dx, double dy);

// ---- Distances and directions ----

// dx and dy lead from FromP to the second point (named Top for historical reasons: it is not an edge).
void GetDxDy(const TMyPoint& FromP, const TMyPoint& Top, float& dx, float& dy);
void GetDxDy(const TPoint& FromP, const TPoint& Top, float& dx, float& dy);
// Integer differences wrap around on 32-bit overflow instead of being undefined.
void GetDxDy(const TPoint& FromP, const TPoint& Top, int32_t& dx, int32_t& dy);

float GetLengthinPixel(const TMyPoint& FromPt, const TMyPoint& ToPt);

// +1 when Top lies strictly right of (below) Axis, else -1 (equal gives -1).
int32_t PointInQuadrantX(const TMyPoint& Axis, const TMyPoint& Top);
int32_t PointInQuadrantY(const TMyPoint& Axis, const TMyPoint& Top);

// Direction of FromP seen from CP, in [0, 2*pi): 0 to the right, pi/2 straight below. Coinciding
// points (and non-finite coordinates) give pi/2.
double GetSlopeAngle(const TMyPoint& FromP, const TMyPoint& CP);

// Apoint turned about ACp by AAngle radians (clockwise on the screen for a positive angle). A
// non-finite angle leaves the point where it is.
TMyPoint RotateAPoint(const TMyPoint& Apoint, const TMyPoint& ACp, float AAngle);

// Crossing of the line through p1 and q1 with the line through p2 and q2 (note the pairing).
// Two vertical lines give (p1.X, (q1.Y - p1.Y) / 2), two horizontal lines ((q1.X - p1.X) / 2, p1.Y).
// Parallel sloped lines show the message "error" and give p1; so does a crossing too far away to be
// represented.
TMyPoint Getintersection(const TMyPoint& p1, const TMyPoint& p2, const TMyPoint& q1,
                         const TMyPoint& q2);

// The point at distance Space from b towards a (beyond a when the segment is shorter), in both m and n.
// Used to pull an arrow tip back along its line.
TwoPoint SplitLine(const TMyPoint& b, const TMyPoint& a, int32_t Space);

// ---- Point lists ----

// Appends Apoint; false (list unchanged) when the list cannot grow.
bool AppendAPoint(const TMyPoint& Apoint, TArrMyPoint& ArrPt);
// Inserts Apoint at index AId (0 <= AId <= last index; it never appends). False, and the list
// unchanged, for an index out of range or when the list cannot grow.
bool InsertAPointBeforeId(const TMyPoint& Apoint, int32_t AId, TArrMyPoint& ArrPt);
// Removes the element at Id; an index out of range does nothing.
void RemovePoint(int32_t Id, TArrMyPoint& ArrPt);
bool IsExistPt(int32_t AId, const TArrMyPoint& ArrPts);
// Bounding rectangle of the points; an empty list gives the all-zero rectangle.
TMyRect GetPointsLTRB(const TArrMyPoint& APoints);

namespace detail {
void OffsetPoint(TMyPoint& APoint, double dx, double dy);
void OffsetPoints(TArrMyPoint& APoints, double dx, double dy);
} // namespace detail

// Anything carrying a shape's outline points, its link points and the anchor of its text.
template <class T>
concept ShapeWithPoints = requires(T& s) {
    { s.ThePoints } -> std::same_as<TArrMyPoint&>;
    { s.LinkPoints } -> std::same_as<TArrMyPoint&>;
    { s.TextOutPoint } -> std::same_as<TMyPoint&>;
};

// Moves every outline point, every link point and the text anchor of a shape. Nothing else of the
// shape changes and nothing is repainted.
template <ShapeWithPoints TShape>
void OffsetAllPoints(TShape& AShape, double OffSetx, double OffSetY)
{
    detail::OffsetPoints(AShape.ThePoints, OffSetx, OffSetY);
    detail::OffsetPoints(AShape.LinkPoints, OffSetx, OffSetY);
    detail::OffsetPoint(AShape.TextOutPoint, OffSetx, OffSetY);
}

template <ShapeWithPoints TShape>
void OffsetAllPoints(TShape* AShape, double OffSetx, double OffSetY)
{
    if (AShape)
        OffsetAllPoints(*AShape, OffSetx, OffSetY);
}

// Empties the shape's outline points; its link points stay.
template <ShapeWithPoints TShape>
void RemoveAllPoints(TShape& AShape)
{
    AShape.ThePoints.clear();
}

template <ShapeWithPoints TShape>
void RemoveAllPoints(TShape* AShape)
{
    if (AShape)
        RemoveAllPoints(*AShape);
}

// ---- Text and platform ----

// aStr padded with spaces to ALength + 1 characters; a longer aStr is returned unchanged. Writers of
// fixed-width name fields keep the first ALength characters.
QString AppendSpace(const QString& aStr, int32_t ALength);

// Whether the system offers the full drawing feature set (paths, world transforms, geometric pens);
// always true here.
bool SystemIsNt();

} // namespace vevav
