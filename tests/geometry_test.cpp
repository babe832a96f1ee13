/*
 * Unit tests for the free geometry helpers: float-to-integer conversions of points and rectangles,
 * distances, slope angles, rotation, line intersection and splitting, point-list editing, bounding
 * boxes, offsets of a shape's point sets, and text padding. Most tests are table driven: a local
 * Case struct lists inputs with their expected results, and a loop checks each one under
 * SCOPED_TRACE so a failure names its input. The intersection tests read the shared message
 * recorder from TestServices, so each of them resets it before its calls and inspects it
 * afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "TestServices.h"
#include "geometry/Geometry.h"

using namespace vevav;

namespace {

// Kept as double because the angle expectations are compared at 1e-12, tighter than float could
// meet.
constexpr double Pi = std::numbers::pi;
// Quiet NaN used to probe how the helpers treat non-finite coordinates and angles.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// Checks both coordinates; the default 1e-4 absorbs float rounding from sine and cosine.
void ExpectNear(const TMyPoint& actual, const TMyPoint& expected, double tol = 1e-4)
{
    EXPECT_NEAR(actual.X, expected.X, tol);
    EXPECT_NEAR(actual.Y, expected.Y, tol);
}

// Renders a point list as "(x,y)(x,y)…" for trace messages; an empty list gives an empty string.
QString Describe(const TArrMyPoint& pts)
{
    QString s;
    for (const TMyPoint& p : pts)
        s += QStringLiteral("(%1,%2)").arg(p.X).arg(p.Y);
    return s;
}

} // namespace

// ---- Conversions ----

TEST(GeometryConversions, MyPtToPtRoundsHalvesToEven)
{
    struct Case {
        TMyPoint in;
        TPoint out;
    };
    // Ties go to the even neighbour rather than away from zero: 2.5→2, 3.5→4, -2.5→-2, -0.5→0.
    const Case cases[] = {
        {{2.5f, 3.5f}, {2, 4}},
        {{-0.5f, 0.49f}, {0, 0}},
        {{-1.5f, -2.5f}, {-2, -2}},
        {{0.51f, -0.51f}, {1, -1}},
        // Values a float-to-integer conversion cannot represent are clamped, never undefined.
        {{NaN, 1e20f}, {0, std::numeric_limits<int32_t>::max()}},
    };
    for (const Case& c : cases) {
        // Names the input in any failure message, since the cases themselves carry no label.
        SCOPED_TRACE(testing::Message() << c.in.X << ", " << c.in.Y);
        EXPECT_EQ(MyPtToPt(c.in), c.out);
    }
}

TEST(GeometryConversions, RectanglesAndPointsConvertBothWays)
{
    // Each edge rounds with the same half-to-even rule: 0.5→0, 1.5→2, 2.5→2, -3.5→-4.
    EXPECT_EQ(myRecttoRect({0.5f, 1.5f, 2.5f, -3.5f}), Rect(0, 2, 2, -4));
    EXPECT_EQ(PtToMyPt(Point(-7, 12)), MyPoint(-7, 12));
    // Both coordinates lie below 2^24, so float holds them exactly and the round trip must give
    // them back unchanged.
    EXPECT_EQ(MyPtToPt(PtToMyPt(Point(123456, -654321))), Point(123456, -654321));
}

TEST(GeometryConversions, PtToARectNormalisesCorners)
{
    struct Case {
        TPoint a, b;
        TRect out;
    };
    // Corners may come in any order, even mixed as in the third case where a supplies Right and
    // Top; the result always has Left<=Right and Top<=Bottom, and equal points give a zero-size
    // rectangle.
    const Case cases[] = {
        {{10, 50}, {2, 7}, {2, 7, 10, 50}},
        {{2, 7}, {10, 50}, {2, 7, 10, 50}},
        {{10, 7}, {2, 50}, {2, 7, 10, 50}},
        {{-3, 4}, {-3, 4}, {-3, 4, -3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.X << "," << c.a.Y << " " << c.b.X << "," << c.b.Y);
        EXPECT_EQ(PtToARect(c.a, c.b), c.out);
    }
}

TEST(GeometryConversions, ExpandRectGrowsShrinksAndRefusesOverflow)
{
    // A positive amount moves every edge outward: 10-3=7 and 30+3=33.
    EXPECT_EQ(ExpandRect(Rect(10, 20, 30, 40), 3), Rect(7, 17, 33, 43));
    EXPECT_EQ(ExpandRect(Rect(10, 20, 30, 40), -2), Rect(12, 22, 28, 38));
    // Left is INT32_MIN+1, so subtracting 5 would go below the int32 range; the whole rectangle is
    // expected back unchanged, not just the one edge that would overflow.
    const TRect edge = Rect(std::numeric_limits<int32_t>::min() + 1, 0, 5, 5);
    EXPECT_EQ(ExpandRect(edge, 5), edge);
    // Here adding 1 to Right would overflow, and again nothing is changed.
    const TRect farRight = Rect(0, 0, std::numeric_limits<int32_t>::max(), 5);
    EXPECT_EQ(ExpandRect(farRight, 1), farRight);
}

TEST(GeometryConversions, OffsetMyRectMovesAllEdges)
{
    TMyRect r{1, 2, 3, 4};
    // The double offsets shift Left and Right by dx and Top and Bottom by dy, in place: 1+0.5=1.5
    // and 2-2=0.
    OffsetMyRect(r, 0.5, -2);
    EXPECT_EQ(r, (TMyRect{1.5f, 0, 3.5f, 2}));
}

// ---- Distances and directions ----

TEST(GeometryDirections, GetDxDyLeadsFromFirstToSecondPoint)
{
    float fx = 0, fy = 0;
    // The result is second minus first: -1-1.5=-2.5 and 7.25-2=5.25.
    GetDxDy(MyPoint(1.5f, 2), MyPoint(-1, 7.25f), fx, fy);
    EXPECT_FLOAT_EQ(fx, -2.5f);
    EXPECT_FLOAT_EQ(fy, 5.25f);

    GetDxDy(Point(3, 4), Point(1, 10), fx, fy);
    EXPECT_FLOAT_EQ(fx, -2);
    EXPECT_FLOAT_EQ(fy, 6);

    int32_t ix = 0, iy = 0;
    // The integer-output overload gives the same differences as the float one.
    GetDxDy(Point(3, 4), Point(1, 10), ix, iy);
    EXPECT_EQ(ix, -2);
    EXPECT_EQ(iy, 6);

    // Differences beyond 32 bits wrap instead of being undefined behaviour.
    GetDxDy(Point(-1, 0), Point(std::numeric_limits<int32_t>::max(), 0), ix, iy);
    // 2147483647 - (-1) equals 2^31, which wraps round to INT32_MIN.
    EXPECT_EQ(ix, std::numeric_limits<int32_t>::min());
}

TEST(GeometryDirections, LengthAndQuadrants)
{
    // A 3-4-5 triangle: dx 3 and dy -4 give a length of 5.
    EXPECT_FLOAT_EQ(GetLengthinPixel(MyPoint(1, 1), MyPoint(4, -3)), 5);
    EXPECT_FLOAT_EQ(GetLengthinPixel(MyPoint(2, 2), MyPoint(2, 2)), 0);

    const TMyPoint axis = MyPoint(5, 5);
    // Only a coordinate strictly greater than the axis gives 1; an equal coordinate gives -1, the
    // same as a smaller one. The Y version follows the same rule.
    EXPECT_EQ(PointInQuadrantX(axis, MyPoint(6, 0)), 1);
    EXPECT_EQ(PointInQuadrantX(axis, MyPoint(5, 0)), -1);
    EXPECT_EQ(PointInQuadrantX(axis, MyPoint(4, 0)), -1);
    EXPECT_EQ(PointInQuadrantY(axis, MyPoint(0, 6)), 1);
    EXPECT_EQ(PointInQuadrantY(axis, MyPoint(0, 5)), -1);
    EXPECT_EQ(PointInQuadrantY(axis, MyPoint(0, 4)), -1);
}

TEST(GeometryDirections, SlopeAngleOnAxesAndInEveryQuadrant)
{
    struct Case {
        TMyPoint from;
        double angle;
    };
    const TMyPoint cp = MyPoint(5, 5);
    // The result is the direction from cp to from in [0, 2π) with y pointing down, so "below" is
    // π/2 and the angle grows clockwise on screen; coinciding points are expected to give π/2, not
    // 0.
    const Case cases[] = {
        {{5, 5}, Pi / 2},      // coinciding points
        {{9, 5}, 0},           // right
        {{5, 9}, Pi / 2},      // below
        {{4, 5}, Pi},          // left
        {{5, 4}, 3 * Pi / 2},  // above
        {{7, 7}, Pi / 4},      // below right
        {{3, 7}, 3 * Pi / 4},  // below left
        {{3, 3}, 5 * Pi / 4},  // above left
        {{7, 3}, 7 * Pi / 4},  // above right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.X << ", " << c.from.Y);
        EXPECT_NEAR(GetSlopeAngle(c.from, cp), c.angle, 1e-12);
    }
}

TEST(GeometryDirections, SlopeAngleAgreesWithAtan2InZeroToTwoPi)
{
    const TMyPoint cp = MyPoint(0.5f, -1.25f);
    // A 13×13 grid without its centre, with unequal steps of 0.75 and 1.5 so that the directions
    // are not only multiples of 45°.
    for (int ix = -6; ix <= 6; ++ix) {
        for (int iy = -6; iy <= 6; ++iy) {
            if (ix == 0 && iy == 0)
                continue;
            const TMyPoint from = MyPoint(cp.X + 0.75f * ix, cp.Y + 1.5f * iy);
            // The reference is computed in double from the float coordinates; atan2 returns (-π,
            // π], so negative results are shifted into [0, 2π).
            double expected = std::atan2(double(from.Y) - cp.Y, double(from.X) - cp.X);
            if (expected < 0)
                expected += 2 * Pi;
            const double angle = GetSlopeAngle(from, cp);
            SCOPED_TRACE(testing::Message() << ix << ", " << iy);
            EXPECT_NEAR(angle, expected, 1e-12);
            EXPECT_GE(angle, 0);
            EXPECT_LT(angle, 2 * Pi);
        }
    }
    // A hair above the +x axis: still a direction below a full turn.
    const double almostRight = GetSlopeAngle(MyPoint(1, -1e-30f), MyPoint(0, 0));
    // atan2 of a tiny negative y is a tiny negative angle, and adding 2π to it rounds to exactly
    // 2π in double, so this checks that the result still stays below a full turn.
    EXPECT_GE(almostRight, 0);
    EXPECT_LT(almostRight, 2 * Pi);
    // A NaN coordinate must still give a finite angle.
    EXPECT_TRUE(std::isfinite(GetSlopeAngle(MyPoint(NaN, 0), MyPoint(0, 0))));
}

TEST(GeometryDirections, RotateAPointTurnsClockwiseOnScreen)
{
    struct Case {
        TMyPoint p, cp;
        float angle;
        TMyPoint out;
    };
    // A positive angle turns +x into +y, which is clockwise on screen. In the last case (2,2) is
    // offset (1,1) from (1,1); turning it by 45° gives (0, √2), so the result is (1, 1+√2).
    const Case cases[] = {
        {{10, 0}, {0, 0}, float(Pi / 2), {0, 10}},
        {{10, 0}, {0, 0}, float(-Pi / 2), {0, -10}},
        {{10, 0}, {0, 0}, float(Pi), {-10, 0}},
        {{7, 3}, {4, 3}, float(Pi / 2), {4, 6}},
        {{7, 3}, {4, 3}, 0, {7, 3}},
        {{2, 2}, {1, 1}, float(Pi / 4), {1, 1 + float(std::numbers::sqrt2)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.X << "," << c.p.Y << " by " << c.angle);
        ExpectNear(RotateAPoint(c.p, c.cp, c.angle), c.out);
    }
    // A turn and its inverse give the point back; a non-finite angle leaves it alone.
    const TMyPoint p = MyPoint(123.25f, -45.5f), cp = MyPoint(10, 20);
    // Turning by 0.7 and then by -0.7 must return p to within 1e-4.
    ExpectNear(RotateAPoint(RotateAPoint(p, cp, 0.7f), cp, -0.7f), p);
    // A NaN angle must return the point exactly as it was.
    EXPECT_EQ(RotateAPoint(p, cp, NaN), p);
}

TEST(GeometryDirections, GetintersectionPairsP1WithQ1AndP2WithQ2)
{
    // Clears the shared message list so that the check after the loop sees only messages from
    // these calls.
    test::ResetRecorder();
    struct Case {
        const char* name;
        TMyPoint p1, p2, q1, q2;
        TMyPoint out;
    };
    // Line A runs through p1 and q1, line B through p2 and q2. In "A vertical", A is x=4 and B
    // runs from (0,0) to (8,4) with slope 0.5, so it reaches y=2 at x=4. In "both horizontal" the
    // x is half the width, (12-2)/2=5, not the midpoint 7.
    const Case cases[] = {
        {"sloped crossing", {0, 0}, {0, 10}, {10, 10}, {10, 0}, {5, 5}},
        {"horizontal and sloped", {0, 5}, {0, 0}, {10, 5}, {10, 10}, {5, 5}},
        {"A vertical", {4, 0}, {0, 0}, {4, 10}, {8, 4}, {4, 2}},
        {"B vertical", {0, 1}, {4, 0}, {8, 5}, {4, 10}, {4, 3}},
        // No crossing: x of line A and half its signed height.
        {"both vertical", {2, 3}, {7, 0}, {2, 11}, {7, 5}, {2, 4}},
        // No crossing: half the signed width of line A and its y.
        {"both horizontal", {2, 3}, {0, 8}, {12, 3}, {5, 8}, {5, 3}},
        // Bottom and right edge of the rectangle (1, 2)-(9, 6) meet at its bottom-right corner.
        {"rectangle corner", {9, 6}, {1, 6}, {9, 2}, {9, 6}, {9, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(Getintersection(c.p1, c.p2, c.q1, c.q2), c.out, 1e-5);
    }
    // No case here, the two non-crossing ones included, may report a message.
    EXPECT_TRUE(test::Recorder().Messages.isEmpty());
}

TEST(GeometryDirections, GetintersectionOfParallelSlopedLinesReportsError)
{
    test::ResetRecorder();
    const TMyPoint p1 = MyPoint(0, 0);
    // (0,0)-(4,2) and (0,5)-(8,9) both have slope 0.5: they are parallel and neither vertical nor
    // horizontal, so one "error" message is expected, and p1 comes back as the result.
    const TMyPoint r = Getintersection(p1, MyPoint(0, 5), MyPoint(4, 2), MyPoint(8, 9));
    EXPECT_EQ(test::Recorder().Messages, QStringList{QStringLiteral("error")});
    EXPECT_TRUE(std::isfinite(r.X) && std::isfinite(r.Y));
    EXPECT_EQ(r, p1);

    // Unusable input is answered without a message and without a non-finite result.
    test::ResetRecorder();
    // A NaN in p2 must give a finite result and no message.
    const TMyPoint bad = Getintersection(MyPoint(1, 1), MyPoint(0, NaN), MyPoint(3, 2), MyPoint(4, 4));
    EXPECT_TRUE(test::Recorder().Messages.isEmpty());
    EXPECT_TRUE(std::isfinite(bad.X) && std::isfinite(bad.Y));
}

TEST(GeometryDirections, SplitLineStepsFromBTowardsA)
{
    struct Case {
        const char* name;
        TMyPoint b, a;
        int32_t space;
        TMyPoint out;
    };
    // The result lies `space` pixels from b towards a and is not capped at a. In "diagonal back"
    // the direction (-30,-40)/50 times 10 gives (30-6, 40-8)=(24,32); in "beyond a short segment"
    // 10 along (3,4)/5 gives (6,8).
    const Case cases[] = {
        {"rightwards", {0, 0}, {10, 0}, 4, {4, 0}},
        {"leftwards", {10, 0}, {0, 0}, 4, {6, 0}},
        {"downwards", {0, 0}, {0, 10}, 4, {0, 4}},
        {"upwards", {0, 10}, {0, 0}, 4, {0, 6}},
        {"diagonal", {0, 0}, {3, 4}, 5, {3, 4}},
        {"diagonal back", {30, 40}, {0, 0}, 10, {24, 32}},
        {"beyond a short segment", {0, 0}, {3, 4}, 10, {6, 8}},
        // Coinciding points step to the right.
        {"b equals a", {2, 3}, {2, 3}, 5, {7, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TwoPoint r = SplitLine(c.b, c.a, c.space);
        ExpectNear(r.m, c.out);
        // Both members of the returned pair are expected to hold the same point.
        EXPECT_EQ(r.m, r.n);
    }
}

// ---- Point lists ----

TEST(GeometryPointLists, AppendAddsAtTheEnd)
{
    TArrMyPoint pts;
    // Appending is expected to succeed every time.
    EXPECT_TRUE(AppendAPoint(MyPoint(1, 2), pts));
    EXPECT_TRUE(AppendAPoint(MyPoint(3, 4), pts));
    EXPECT_EQ(pts, (TArrMyPoint{{1, 2}, {3, 4}}));
}

TEST(GeometryPointLists, InsertBeforeIdAcceptsOnlyExistingIndices)
{
    const TMyPoint a{1, 1}, b{2, 2}, c{3, 3}, p{9, 9};
    struct Case {
        TArrMyPoint before;
        int32_t id;
        bool ok;
        TArrMyPoint after;
    };
    // Only an index in [0, size) is accepted: id equal to the size is refused, so the call never
    // appends. On refusal the list stays as it was, and an empty list refuses every index.
    const Case cases[] = {
        {{a}, 0, true, {p, a}},
        {{a, b, c}, 0, true, {p, a, b, c}},
        {{a, b, c}, 2, true, {a, b, p, c}},
        {{a, b, c}, 3, false, {a, b, c}}, // the length: never appends
        {{a}, 1, false, {a}},
        {{a, b}, -1, false, {a, b}},
        {{}, 0, false, {}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(testing::Message() << Describe(t.before).toStdString() << " at " << t.id);
        TArrMyPoint pts = t.before;
        EXPECT_EQ(InsertAPointBeforeId(p, t.id, pts), t.ok);
        EXPECT_EQ(pts, t.after);
    }
}

TEST(GeometryPointLists, RemoveAndExistIgnoreIndicesOutOfRange)
{
    const TMyPoint a{1, 1}, b{2, 2}, c{3, 3};
    struct Case {
        TArrMyPoint before;
        int32_t id;
        TArrMyPoint after;
    };
    const Case cases[] = {
        {{a, b, c}, 0, {b, c}},
        {{a, b, c}, 1, {a, c}},
        {{a, b, c}, 2, {a, b}},
        {{a}, 0, {}},
        {{a, b, c}, 3, {a, b, c}},
        {{a, b, c}, -1, {a, b, c}},
        {{}, 0, {}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(testing::Message() << Describe(t.before).toStdString() << " at " << t.id);
        // An index exists exactly when removing it shrinks the list, so out-of-range and negative
        // ids must report false and leave the list alone.
        const bool existed = t.after.size() < t.before.size();
        EXPECT_EQ(IsExistPt(t.id, t.before), existed);
        TArrMyPoint pts = t.before;
        RemovePoint(t.id, pts);
        EXPECT_EQ(pts, t.after);
    }
}

TEST(GeometryPointLists, PointsLTRBBoundsAllPoints)
{
    // An empty list gives an all-zero rectangle; otherwise each side is taken separately as a
    // minimum or maximum over X or Y: Left -1, Top -2, Right 7, Bottom 9.
    EXPECT_EQ(GetPointsLTRB({}), (TMyRect{0, 0, 0, 0}));
    EXPECT_EQ(GetPointsLTRB({{3, -4}}), (TMyRect{3, -4, 3, -4}));
    EXPECT_EQ(GetPointsLTRB({{3, 4}, {-1, 9}, {7, -2}, {0, 0}}), (TMyRect{-1, -2, 7, 9}));
}

namespace {

// The smallest thing that carries a shape's points.
struct TinyShape {
    // The helpers below are called on this struct directly, by reference and by pointer; these are
    // the members the tests inspect.
    TArrMyPoint ThePoints;
    TArrMyPoint LinkPoints;
    TMyPoint TextOutPoint;
    // Never read by the helpers under test; it is checked afterwards to confirm that moving the
    // points leaves it alone.
    float Angle = 0.5f;
};

TinyShape MakeTinyShape()
{
    // Aggregate order: outline points, link points, text anchor, angle.
    return {{{0, 0}, {10, 5}}, {{5, 0}}, {2, 3}, 0.5f};
}

} // namespace

TEST(GeometryPointLists, OffsetAllPointsMovesOutlineLinksAndText)
{
    TinyShape s = MakeTinyShape();
    // The offset reaches the outline, the link points and the text anchor alike:
    // (10,5)+(1.5,-2)=(11.5,3).
    OffsetAllPoints(s, 1.5, -2);
    EXPECT_EQ(s.ThePoints, (TArrMyPoint{{1.5f, -2}, {11.5f, 3}}));
    EXPECT_EQ(s.LinkPoints, (TArrMyPoint{{6.5f, -2}}));
    EXPECT_EQ(s.TextOutPoint, MyPoint(3.5f, 1));
    EXPECT_EQ(s.Angle, 0.5f);

    // The pointer overload with the inverse offset restores the exact values, since 1.5 and 2 are
    // exact in float.
    OffsetAllPoints(&s, -1.5, 2);
    EXPECT_EQ(s.ThePoints, MakeTinyShape().ThePoints);
    EXPECT_EQ(s.TextOutPoint, MakeTinyShape().TextOutPoint);

    TinyShape* none = nullptr;
    OffsetAllPoints(none, 1, 1); // does nothing
}

TEST(GeometryPointLists, RemoveAllPointsKeepsLinkPoints)
{
    TinyShape s = MakeTinyShape();
    // Only ThePoints is cleared; the link points and the text anchor keep their values.
    RemoveAllPoints(s);
    EXPECT_TRUE(s.ThePoints.empty());
    EXPECT_EQ(s.LinkPoints, MakeTinyShape().LinkPoints);
    EXPECT_EQ(s.TextOutPoint, MakeTinyShape().TextOutPoint);

    TinyShape t = MakeTinyShape();
    RemoveAllPoints(&t);
    EXPECT_TRUE(t.ThePoints.empty());
    RemoveAllPoints(static_cast<TinyShape*>(nullptr)); // does nothing
}

// ---- Text and platform ----

TEST(GeometryText, AppendSpacePadsToOneBeyondTheLength)
{
    struct Case {
        QString in;
        int32_t length;
        QString out;
    };
    // Spaces are added until the text is length+1 characters long: "abc" with 3 becomes 4
    // characters, and "" with 0 becomes " ". Text already at least that long, such as "abcdef" (6
    // ≥ 4), or any text with a negative length, is returned unchanged.
    const Case cases[] = {
        {"TMyLine", 16, "TMyLine          "},
        {"abc", 3, "abc "},
        {"abcdef", 3, "abcdef"},
        {"", 0, " "},
        {"x", -1, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.toStdString() << " / " << c.length);
        EXPECT_EQ(AppendSpace(c.in, c.length), c.out);
    }
    // "TMyLine" has 7 characters and is padded to 16+1=17; this checks the count directly, since
    // spaces in a literal are easy to miscount.
    EXPECT_EQ(AppendSpace("TMyLine", 16).length(), 17);
}

TEST(GeometryText, SystemIsNt)
{
    // In the environment these tests run in, the check is expected to report true.
    EXPECT_TRUE(SystemIsNt());
}
