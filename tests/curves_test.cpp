// Poly-Béziers and interpolating splines: junction placement and finishing, editing a chain, the
// spline's solver and evaluation, hit tests at the tolerance, painting, and long splines.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <vector>

#include "DocumentFixture.h"
#include "paint/PaintPrimitives.h"
#include "platform/Bitmap.h"
#include "shapes/Curves.h"
#include "shapes/ShapeKind.h"
#include "shapes/Spline.h"

using namespace vevav;
using vevav::test::DocumentTest;

namespace {

// Builds a detached shape straight from a point list, bypassing mouse handling and the document's
// shape list, so the caller owns it through the returned pointer. The center is recomputed after
// the points are set, because it depends on them.
template <class T>
std::unique_ptr<T> Make(TVeVAV& doc, const TArrMyPoint& points)
{
    auto s = std::make_unique<T>(&doc);
    s->ThePoints = points;
    s->CenterPoint = s->ComputeCenterPoint(4);
    return s;
}

// Creates the shape through the document, so the document holds it and the test gets a typed
// pointer looked up by id. A negative id from AddShapeByCode turns into nullptr, which the callers
// assert against.
template <class T>
T* Add(TVeVAV& doc, TDrawTool tool, const TArrMyPoint& points)
{
    const int32_t id = doc.AddShapeByCode(&doc, tool, QString(), points, 0, QString());
    return id < 0 ? nullptr : ShapeAs<T>(doc.GetShapeByID(id));
}

// Deterministic pseudo-random vertices: the same seed always gives the same list, so a failing
// size can be rerun exactly. Each coordinate takes its own step of the generator.
TArrMyPoint RandomPoints(size_t n, uint32_t seed)
{
    TArrMyPoint pts;
    for (size_t i = 0; i < n; ++i) {
        // Unsigned 32-bit arithmetic wraps modulo 2^32, which keeps the sequence well defined.
        seed = seed * 1664525u + 1013904223u;
        // (seed >> 8) % 4000 is 0..3999; divided by 8 that is 0 to 499.875 in steps of 0.125, all
        // exactly representable as floats.
        const float x = float((seed >> 8) % 4000) / 8;
        seed = seed * 1664525u + 1013904223u;
        const float y = float((seed >> 8) % 4000) / 8;
        pts.push_back({x, y});
    }
    return pts;
}

// The spline's system as a full matrix of at most 102 x 102 single-precision entries, eliminated
// row by row over every later row: the plain method the linear solver must agree with.
TArrMyPoint DenseControlPoints(const TArrMyPoint& vertices)
{
    // V is shifted by one: V[i + 1] holds vertex i, so row r of M pairs with V[r + 1] and V[0]
    // stays unused.
    const int n = int(vertices.size());
    std::vector<std::vector<float>> M(102, std::vector<float>(102, 0.0f));
    TArrMyPoint V(102);
    for (int i = 0; i < n; ++i)
        V[size_t(i + 1)] = vertices[size_t(i)];
    // Identity rows at both ends pin the first and last solved control points to the first and
    // last vertices.
    M[0][0] = 1;
    M[size_t(n - 1)][size_t(n - 1)] = 1;
    // Interior rows state that the curve at a knot is (c[r-1] + 4 c[r] + c[r+1]) / 6, that is 1/6,
    // 2/3 and 1/6 of the neighbouring control points.
    for (int r = 1; r <= n - 2; ++r) {
        M[size_t(r)][size_t(r - 1)] = 1.0f / 6;
        M[size_t(r)][size_t(r)] = 2.0f / 3;
        M[size_t(r)][size_t(r + 1)] = 1.0f / 6;
    }
    auto same = [](const TMyPoint& a, const TMyPoint& b) {
        return std::fabs(a.X - b.X) < 1e-5f && std::fabs(a.Y - b.Y) < 1e-5f;
    };
    // Three consecutive equal vertices (V[i-1], V[i], V[i+1] are vertices i-2, i-1 and i) turn
    // their three rows into identities. This forces those control points onto the repeated point
    // and makes a sharp corner. For i = 2 the check covers vertices 0 to 2.
    for (int i = 2; i <= n - 1; ++i)
        if (same(V[size_t(i - 1)], V[size_t(i)]) && same(V[size_t(i)], V[size_t(i + 1)]))
            for (int r = i - 2; r <= i; ++r) {
                std::fill(M[size_t(r)].begin(), M[size_t(r)].end(), 0.0f);
                M[size_t(r)][size_t(r)] = 1;
            }
    // Forward elimination without pivoting. For pivot i it visits every later row, but only row i
    // + 1 has a nonzero entry in column i. For the other rows f is 0 and their values do not
    // change, so the extra work never changes the result.
    for (int i = 0; i < n - 1; ++i)
        for (int j = i + 2; j <= n; ++j) {
            const float f = M[size_t(j - 1)][size_t(i)] / M[size_t(i)][size_t(i)];
            for (int k = 0; k < n; ++k)
                M[size_t(j - 1)][size_t(k)] -= f * M[size_t(i)][size_t(k)];
            V[size_t(j)].X -= f * V[size_t(i + 1)].X;
            V[size_t(j)].Y -= f * V[size_t(i + 1)].Y;
        }
    // Back substitution. After elimination each row holds only its diagonal and the entry to its
    // right. Solved control points land in C[1..n], and C[0] and C[n+1] are filled in afterwards.
    TArrMyPoint C(size_t(n + 2));
    C[size_t(n)] = {V[size_t(n)].X / M[size_t(n - 1)][size_t(n - 1)],
                    V[size_t(n)].Y / M[size_t(n - 1)][size_t(n - 1)]};
    for (int i = n - 1; i >= 1; --i) {
        const float u = M[size_t(i - 1)][size_t(i)];
        const float d = M[size_t(i - 1)][size_t(i - 1)];
        C[size_t(i)] = {(V[size_t(i)].X - u * C[size_t(i + 1)].X) / d,
                        (V[size_t(i)].Y - u * C[size_t(i + 1)].Y) / d};
    }
    // Reflected end points: with C[0] = 2 C[1] - C[2], the end value (C[0] + 4 C[1] + C[2]) / 6
    // equals C[1], the first vertex. For two vertices (10, 20) and (110, 70) this gives C[0] =
    // (-90, -30), extending the straight line.
    C[0] = {2 * C[1].X - C[2].X, 2 * C[1].Y - C[2].Y};
    C[size_t(n + 1)] = {2 * C[size_t(n)].X - C[size_t(n - 1)].X,
                        2 * C[size_t(n)].Y - C[size_t(n - 1)].Y};
    return C;
}

// Byte comparison with no tolerance. The size check first keeps memcmp inside both buffers.
bool SameBits(const TArrMyPoint& a, const TArrMyPoint& b)
{
    return a.size() == b.size() &&
           std::memcmp(a.data(), b.data(), a.size() * sizeof(TMyPoint)) == 0;
}

} // namespace

// ---- Spline maths -------------------------------------------------------------------------------

TEST(SplineMaths, LinearSolverGivesTheFullEliminationsResultsBitForBitUpTo100Points)
{
    // Sizes run from the smallest curve, two points, up to 100, which the fixed dense matrix still
    // holds. Each size gets its own seed.
    for (size_t n : {2u, 3u, 4u, 17u, 64u, 99u, 100u}) {
        SCOPED_TRACE(n);
        const TArrMyPoint v = RandomPoints(n, uint32_t(n) * 7919u);
        // The results must match byte for byte, not just approximately.
        EXPECT_TRUE(SameBits(SplineControlPoints(v), DenseControlPoints(v)));
    }
    // Corners: three coincident vertices in the middle, at the start and at the end.
    TArrMyPoint corners = RandomPoints(30, 5);
    // Chained assignment copies corners[12] into 11 and 10, giving a corner in the middle. The
    // next two lines do the same with corners[2] at the start and corners[27] at the end.
    corners[10] = corners[11] = corners[12];
    corners[0] = corners[1] = corners[2];
    corners[29] = corners[28] = corners[27];
    EXPECT_TRUE(SameBits(SplineControlPoints(corners), DenseControlPoints(corners)));
}

TEST(SplineMaths, CurvePassesThroughEveryVertexWhateverTheCount)
{
    const struct {
        const char* name;
        TArrMyPoint vertices;
    } cases[] = {
        {"two", {{10, 20}, {110, 70}}},
        {"three", {{10, 20}, {60, 120}, {110, 20}}},
        {"random 40", RandomPoints(40, 11)},
        {"random 500", RandomPoints(500, 12)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TArrMyPoint ctrl = SplineControlPoints(c.vertices);
        // Two extra entries are the reflected end points.
        ASSERT_EQ(ctrl.size(), c.vertices.size() + 2);
        const size_t n = c.vertices.size();
        for (size_t i = 0; i < n; ++i) {
            // Vertex i sits at parameter i / (n - 1): with 40 vertices, vertex 13 is at t = 13/39.
            const TMyPoint p = SplinePoint(ctrl, float(i) / float(n - 1));
            EXPECT_NEAR(p.X, c.vertices[i].X, 0.05) << i;
            EXPECT_NEAR(p.Y, c.vertices[i].Y, 0.05) << i;
        }
    }
    // Through two points the curve is the straight segment between them.
    const TArrMyPoint two = SplineControlPoints({{10, 20}, {110, 70}});
    for (float t : {0.25f, 0.5f, 0.9f}) {
        const TMyPoint p = SplinePoint(two, t);
        // At t = 0.5 the point must be (60, 45), the segment's midpoint.
        EXPECT_NEAR(p.X, 10 + 100 * t, 1e-3);
        EXPECT_NEAR(p.Y, 20 + 50 * t, 1e-3);
    }
    // Three coincident vertices make a corner: the curve goes through the repeated point (at the
    // middle one's parameter) and through the other vertices.
    const TArrMyPoint corner = {{0, 0}, {100, 0}, {100, 100}, {100, 100}, {100, 100}, {0, 100}};
    // The repeated vertices are 2, 3 and 4. Parameter i / 5 puts the middle one, vertex 3, at t =
    // 0.6. Vertices 2 and 4 are not checked.
    const TArrMyPoint cc = SplineControlPoints(corner);
    for (int i : {0, 1, 3, 5}) {
        const TMyPoint p = SplinePoint(cc, float(i) / 5);
        EXPECT_NEAR(p.X, corner[size_t(i)].X, 0.05) << i;
        EXPECT_NEAR(p.Y, corner[size_t(i)].Y, 0.05) << i;
    }
    // Fewer than two points: no curve, nothing read beyond the list.
    EXPECT_TRUE(SplinePolyline({}).empty());
    // A single point yields an empty polyline, just as no points does.
    EXPECT_TRUE(SplinePolyline({{5, 5}}).empty());
}

// ---- Poly-Bézier creation -----------------------------------------------------------------------

TEST_F(DocumentTest, BezierClicksPlaceEachJunctionHalfwayBetweenTheLastTwoClicks)
{
    // Clicks in screen pixels; at zoom 2 everything is stored halved.
    const TPoint clicks[] = {{10, 10},  {40, 80},  {80, 80}, {120, 20},
                             {160, 60}, {200, 60}, {240, 0}};
    // Midpoint computed in float, as a junction placed between two clicks would be.
    auto mid = [](const TPoint& a, const TPoint& b) {
        return TMyPoint{a.X + (b.X - a.X) / 2.0f, a.Y + (b.Y - a.Y) / 2.0f};
    };
    auto at = [&](int i) { return TMyPoint{float(clicks[i].X), float(clicks[i].Y)}; };
    const struct {
        int clicks;
        TArrMyPoint expected;
    } cases[] = {
        {1, {at(0)}},
        {4, {at(0), at(1), at(2), mid(clicks[2], clicks[3]), at(3)}},
        // Six clicks complete the second segment; the seventh begins the third.
        {6,
         {at(0), at(1), at(2), mid(clicks[2], clicks[3]), at(3), at(4), mid(clicks[4], clicks[5]),
          at(5)}},
        {7,
         {at(0), at(1), at(2), mid(clicks[2], clicks[3]), at(3), at(4), mid(clicks[4], clicks[5]),
          at(5), at(6)}},
    };
    // Stored coordinates are screen pixels divided by the zoom. At zoom 2 the junction between
    // (80, 80) and (120, 20), which is (100, 50) on screen, is stored as (50, 25).
    for (double zoom : {1.0, 2.0}) {
        Doc->SetZoom(zoom);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.clicks << " clicks at zoom " << zoom);
            // A fresh curve for each case, so no points carry over between click counts.
            TMyPolyBezier curve(Doc.get());
            for (int i = 0; i < c.clicks; ++i)
                curve.AddPointByMouse(clicks[i]);
            ASSERT_EQ(curve.GetPointsCount(), int(c.expected.size()));
            for (size_t i = 0; i < c.expected.size(); ++i) {
                EXPECT_FLOAT_EQ(curve.ThePoints[i].X, float(c.expected[i].X / zoom)) << i;
                EXPECT_FLOAT_EQ(curve.ThePoints[i].Y, float(c.expected[i].Y / zoom)) << i;
            }
        }
    }
}

// A finish drops the repeated last point and pads with the mouse position until the count is 3k +
// 1. For example, {a..e} gets two mouse points and becomes 7, two full segments. Lists too short
// to finish, such as {a, b, b}, are left untouched, while {a, b, c, c} loses its duplicate without
// finishing.
TEST_F(DocumentTest, BezierFinishesOnARepeatedClickAndPadsTheLastSegmentWithTheMouse)
{
    const TPoint mouse{300, 200};
    const TMyPoint a{10, 10}, b{20, 30}, c{40, 30}, d{60, 10}, e{80, 40};
    const struct {
        const char* name;
        TArrMyPoint points;
        bool finished;
        TArrMyPoint after;
    } cases[] = {
        {"no repeat", {a, b, c, d, e}, false, {a, b, c, d, e}},
        {"three points and a repeat", {a, b, c, c}, false, {a, b, c}},
        {"one segment", {a, b, c, d, d}, true, {a, b, c, d}},
        {"five left", {a, b, c, d, e, e}, true, {a, b, c, d, e, {300, 200}, {300, 200}}},
        {"six left", {a, b, c, d, e, a, a}, true, {a, b, c, d, e, a, {300, 200}}},
        {"two and a repeat", {a, b, b}, false, {a, b, b}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        auto curve = Make<TMyPolyBezier>(*Doc, k.points);
        // Asked once per case, on a curve built without clicks, so only the finishing rule is
        // exercised.
        EXPECT_EQ(curve->IsDrawingFinished(TMouseButton::mbLeft, mouse), k.finished);
        ASSERT_EQ(curve->GetPointsCount(), int(k.after.size()));
        for (size_t i = 0; i < k.after.size(); ++i) {
            EXPECT_EQ(curve->ThePoints[i].X, k.after[i].X) << i;
            EXPECT_EQ(curve->ThePoints[i].Y, k.after[i].Y) << i;
        }
    }
}

TEST_F(DocumentTest, BezierDrawnByClicksFinishesOnTheClickThatRepeatsTheLastOne)
{
    // As the mouse drives it: each press adds its point, each release asks whether the curve is
    // finished. Six clicks leave eight points (two segments and the next one's first control
    // point); a seventh on the spot of the sixth finishes, padding the third segment at the mouse.
    const TPoint clicks[] = {{10, 10},  {40, 80},  {80, 80}, {120, 20},
                             {160, 60}, {200, 60}, {200, 60}};
    // The count jumps by two on the fourth and sixth clicks, when a junction is inserted. The
    // seventh click repeats the sixth and finishes, leaving ten points: three full segments.
    const int countAfter[] = {1, 2, 3, 5, 6, 8, 10};
    TMyPolyBezier curve(Doc.get());
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        curve.AddPointByMouse(clicks[i]);
        EXPECT_EQ(curve.IsDrawingFinished(TMouseButton::mbLeft, clicks[i]), i == 6);
        EXPECT_EQ(curve.GetPointsCount(), countAfter[i]);
    }
    // Point 7 is the sixth click. Point 9 is the padding taken from the mouse, here at the same
    // spot.
    EXPECT_EQ(curve.ThePoints[7].X, 200);
    EXPECT_EQ(curve.ThePoints[9].X, 200);
    EXPECT_EQ(curve.ThePoints[9].Y, 60);
}

// ---- Poly-Bézier editing ------------------------------------------------------------------------

TEST_F(DocumentTest, DraggingAJunctionCarriesItsControlsAndAControlSwingsTheOppositeOne)
{
    // Two segments joined at point 3 (100, 80) with collinear controls 2 (80, 60) and 4 (120, 100).
    const TArrMyPoint pts = {{10, 100}, {40, 60},   {80, 60},  {100, 80},
                             {120, 100}, {160, 100}, {190, 60}};
    // r is the distance of both controls 2 and 4 from the junction: hypot(20, 20), about 28.28.
    const double pi = std::numbers::pi;
    const double r = std::hypot(20.0, 20.0);
    // Drag control 2 from (80, 60) to (80, 40): it turns by atan(2) - pi/4 about the junction, and
    // point 4 turns with it at its own distance, staying opposite.
    const double swing = std::atan(2.0);
    const struct {
        int hot;
        TMyPoint from, to;
        std::vector<std::pair<int, TMyPoint>> moved;
    } cases[] = {
        {3, {100, 80}, {105, 73}, {{2, {85, 53}}, {3, {105, 73}}, {4, {125, 93}}}},
        {2,
         {80, 60},
         {80, 40},
         {{2, {80, 40}}, {4, {float(100 + r * std::cos(swing)), float(80 + r * std::sin(swing))}}}},
        // The mirror case: control 4 dragged to (120, 120) turns point 2 the same way round.
        {4,
         {120, 100},
         {120, 120},
         {{4, {120, 120}},
          {2, {float(100 + r * std::cos(pi + swing)), float(80 + r * std::sin(pi + swing))}}}},
        {0, {10, 100}, {0, 90}, {{0, {0, 90}}}},
        {6, {190, 60}, {200, 50}, {{6, {200, 50}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hot);
        auto curve = Make<TMyPolyBezier>(*Doc, pts);
        // The hot id selects which point the drag applies to. SizeChangeValue applies the offset
        // from `from` to `to`.
        curve->SelectedHotId = c.hot;
        curve->SizeChangeValue(c.from, c.to);
        // Points not listed in `moved` must stay exactly where they were. In particular, dragging
        // an end point (0 or 6) moves nothing else.
        TArrMyPoint expected = pts;
        for (const auto& [i, p] : c.moved)
            expected[size_t(i)] = p;
        for (size_t i = 0; i < pts.size(); ++i) {
            EXPECT_NEAR(curve->ThePoints[i].X, expected[i].X, 1e-3) << i;
            EXPECT_NEAR(curve->ThePoints[i].Y, expected[i].Y, 1e-3) << i;
        }
    }
}

TEST_F(DocumentTest, CurvePreviewsDrawnTwiceLeaveNothingBehind)
{
    // Exclusive-or previews: the second drawing of the same preview removes the first.
    auto bezier = Make<TMyPolyBezier>(*Doc, {{20, 20}, {60, 100}, {100, 100}, {120, 60},
                                             {140, 20}, {170, 40}, {180, 90}});
    auto spline = Make<TMyBLine>(*Doc, {{20, 20}, {60, 100}, {120, 60}, {180, 90}});
    // Both shapes get hot point 2, so the sizing previews move an inner point.
    bezier->SelectedHotId = 2;
    spline->SelectedHotId = 2;
    const TPoint from{100, 100}, to{107, 91};
    const struct {
        const char* name;
        std::function<void(TCanvas&)> draw;
    } previews[] = {
        {"bezier drawing", [&](TCanvas& c) { bezier->Drawing(c, from, to); }},
        {"bezier dragging", [&](TCanvas& c) { bezier->Draging(c, from, to); }},
        {"bezier sizing", [&](TCanvas& c) { bezier->Sizing(c, from, to); }},
        {"bezier rotating", [&](TCanvas& c) { bezier->Rotating(c, {100, 60}, 0.4); }},
        {"spline dragging", [&](TCanvas& c) { spline->Draging(c, from, to); }},
        {"spline sizing", [&](TCanvas& c) { spline->Sizing(c, from, to); }},
        {"spline rotating", [&](TCanvas& c) { spline->Rotating(c, {100, 60}, 0.4); }},
    };
    // Counts non-white pixels over the whole bitmap, which starts white.
    auto inked = [](TBitmap& bmp) {
        int n = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                n += bmp.Canvas().Pixels(x, y) != clWhite;
        return n;
    };
    for (const auto& p : previews) {
        SCOPED_TRACE(p.name);
        TBitmap bmp(200, 200);
        // The preview mode set here must make a second identical drawing cancel the first,
        // restoring white.
        SetDragResizeRotateShapeMode(bmp.Canvas());
        p.draw(bmp.Canvas());
        // More than 100 inked pixels shows the preview actually drew something before it is
        // undone.
        EXPECT_GT(inked(bmp), 100);
        p.draw(bmp.Canvas());
        EXPECT_EQ(inked(bmp), 0);
    }
}

// ---- Hit tests ----------------------------------------------------------------------------------

TEST_F(DocumentTest, CurvesAreHitCloserThanTenPixels)
{
    // Straight curves along y = 100 from x 50 to x 200 (Bézier) and 250 (spline).
    auto* bezier = Add<TMyPolyBezier>(*Doc, TDrawTool::SpPolyBezier,
                                      {{50, 100}, {100, 100}, {150, 100}, {200, 100}});
    // Both curves are straight along y = 100, so the distance to a click is just its vertical
    // offset, or its distance to an end.
    auto* spline = Add<TMyBLine>(*Doc, TDrawTool::SpBLine, {{50, 100}, {150, 100}, {250, 100}});
    ASSERT_TRUE(bezier && spline);
    const struct {
        TPoint at;
        bool hit;
    } cases[] = {
        {{120, 109}, true}, {{120, 110}, false}, {{120, 91}, true},  {{120, 90}, false},
        {{41, 100}, true},  {{40, 100}, false},  {{200, 109}, true}, {{47, 94}, true},
    };
    // The hit test is given a small bitmap's canvas. The clicks lie outside it, so the test does
    // not depend on any pixels being drawn.
    TBitmap bmp(10, 10);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.X << "," << c.at.Y);
        // y 109 and 91 are nine pixels away and hit, while 110 and 90 are ten away and miss. (47,
        // 94) is about 6.7 from the end (50, 100).
        EXPECT_EQ(bezier->IsClickedMe(bmp.Canvas(), c.at), c.hit && c.at.X <= 200);
        EXPECT_EQ(spline->IsClickedMe(bmp.Canvas(), c.at), c.hit);
    }
    // A curved chain: a point on the curve is hit, one 12 pixels outside its bulge is not.
    auto* arch = Add<TMyPolyBezier>(*Doc, TDrawTool::SpPolyBezier,
                                    {{50, 200}, {50, 120}, {250, 120}, {250, 200}});
    ASSERT_TRUE(arch);
    EXPECT_TRUE(arch->IsClickedMe(bmp.Canvas(), {150, 140}));
    EXPECT_TRUE(arch->IsClickedMe(bmp.Canvas(), {150, 131}));
    EXPECT_FALSE(arch->IsClickedMe(bmp.Canvas(), {150, 128}));
}

TEST_F(DocumentTest, AClickOnASplineFindsThePointItWouldGoBefore)
{
    const TArrMyPoint pts = {{50, 150}, {150, 50}, {250, 150}, {350, 50}};
    auto* spline = Add<TMyBLine>(*Doc, TDrawTool::SpBLine, pts);
    ASSERT_TRUE(spline);
    const TArrMyPoint ctrl = SplineControlPoints(pts);
    // Rounds a point on the curve to the nearest pixel, as a click would land.
    auto onCurve = [&](float t) {
        const TMyPoint p = SplinePoint(ctrl, t);
        return TPoint{int32_t(std::lround(p.X)), int32_t(std::lround(p.Y))};
    };
    // Preset to a value the call cannot return, so the check sees that it was written.
    int32_t before = 99;
    // With four vertices at t = 0, 1/3, 2/3 and 1, t = 0.5 falls between vertices 1 and 2, so the
    // new point goes before index 2. t = 0.15 falls before 1/3 and gives 1.
    EXPECT_TRUE(spline->IsClickedMeBeforeWhichPoint(before, onCurve(0.5f)));
    EXPECT_EQ(before, 2) << "between the second and third point";
    EXPECT_TRUE(spline->IsClickedMeBeforeWhichPoint(before, onCurve(0.15f)));
    EXPECT_EQ(before, 1);
    // A miss still overwrites `before`, with -1.
    EXPECT_FALSE(spline->IsClickedMeBeforeWhichPoint(before, {200, 300}));
    EXPECT_EQ(before, -1);
}

// ---- Painting -----------------------------------------------------------------------------------

TEST_F(DocumentTest, BezierIsFilledUnlessItsBrushIsClearAndSplineNeverIs)
{
    // A bulge to the right from (50, 50) to (50, 150); its middle is at (125, 100).
    const TArrMyPoint bulge = {{50, 50}, {150, 50}, {150, 150}, {50, 150}};
    for (TBrushStyle style : {TBrushStyle::bsClear, TBrushStyle::bsSolid}) {
        SCOPED_TRACE(int(style));
        auto bezier = Make<TMyPolyBezier>(*Doc, bulge);
        auto spline = Make<TMyBLine>(*Doc, {{50, 50}, {125, 100}, {50, 150}});
        TMyShape* both[] = {bezier.get(), spline.get()};
        for (TMyShape* s : both) {
            s->Pen().SetColor(clBlue);
            s->Brush().SetColor(clRed);
            s->Brush().SetStyle(style);
        }
        // Separate bitmaps, so each shape's pixels are checked without the other's.
        TBitmap a(200, 200), b(200, 200);
        bezier->Draw(a.Canvas());
        spline->Draw(b.Canvas());
        EXPECT_EQ(a.Canvas().Pixels(125, 100), clBlue);
        EXPECT_EQ(b.Canvas().Pixels(125, 100), clBlue);
        // Only the solid brush fills the inside red. The spline stays white there with either
        // style.
        EXPECT_EQ(a.Canvas().Pixels(90, 100), style == TBrushStyle::bsClear ? clWhite : clRed);
        EXPECT_EQ(b.Canvas().Pixels(90, 100), clWhite);
    }
}

TEST_F(DocumentTest, ASplineOf500PointsIsPaintedHitAndEdited)
{
    // A snake of 500 points over the whole control.
    TArrMyPoint pts;
    // Ten rows of 50 points 8 pixels apart, alternating direction, rows 28 pixels apart. Point i
    // sits in row i / 50 at column i % 50, with the column reversed on odd rows.
    for (int i = 0; i < 500; ++i) {
        const int row = i / 50, col = i % 50;
        pts.push_back({float(20 + (row % 2 ? 49 - col : col) * 8), float(20 + row * 28)});
    }
    auto* spline = Add<TMyBLine>(*Doc, TDrawTool::SpBLine, pts);
    ASSERT_TRUE(spline);
    ASSERT_EQ(spline->GetPointsCount(), 500);
    spline->Pen().SetColor(clBlue);
    // The selection is cleared before the whole control is repainted.
    Doc->DeSelectedAllShapesByCode();
    Doc->Repaint();
    // Point 174 is row 3 (odd) at column 24, reversed to x index 25: (220, 104).
    EXPECT_EQ(Doc->Canvas().Pixels(20 + 25 * 8, 20 + 3 * 28), clBlue) << "point 174 on the curve";
    EXPECT_EQ(Doc->Canvas().Pixels(20 + 25 * 8 + 4, 20 + 3 * 28), clBlue) << "and the row between";
    TBitmap bmp(10, 10);
    // Row 9 runs along y = 272. Nine pixels below it hits and fourteen misses.
    EXPECT_TRUE(spline->IsClickedMe(bmp.Canvas(), {20 + 25 * 8, 20 + 9 * 28 + 9}));
    EXPECT_FALSE(spline->IsClickedMe(bmp.Canvas(), {20 + 25 * 8, 20 + 9 * 28 + 14}));
    // (412, 272) is x index 49 on odd row 9, which is its first point, 450.
    EXPECT_EQ(spline->InWhichHot({20 + 49 * 8, 20 + 9 * 28}), 450);
    int32_t before = -1;
    // On row 9, x index 10 is point 489 and index 11 is 488. A click four pixels past index 10
    // lies between them, so the new point goes before 489.
    EXPECT_TRUE(spline->IsClickedMeBeforeWhichPoint(before, {20 + 10 * 8 + 4, 20 + 9 * 28}));
    EXPECT_EQ(before, 489);
    // Previews of the whole curve run on the control's canvas without reading past the points.
    spline->SelectedHotId = 499;
    spline->Sizing(Doc->Canvas(), {0, 0}, {3, 4});
    spline->Draging(Doc->Canvas(), {0, 0}, {3, 4});
    spline->Drawing(Doc->Canvas(), {0, 0}, {400, 300});
}

TEST_F(DocumentTest, CurvesOfOnePointDrawAndHitNothing)
{
    auto spline = Make<TMyBLine>(*Doc, {{30, 30}});
    auto bezier = Make<TMyPolyBezier>(*Doc, {{30, 30}});
    TBitmap bmp(60, 60);
    spline->Draw(bmp.Canvas());
    bezier->Draw(bmp.Canvas());
    EXPECT_FALSE(spline->IsClickedMe(bmp.Canvas(), {30, 30}));
    EXPECT_FALSE(bezier->IsClickedMe(bmp.Canvas(), {30, 30}));
    // Preset to 7 so the check sees the call reset it to -1 even without a curve.
    int32_t before = 7;
    EXPECT_FALSE(spline->IsClickedMeBeforeWhichPoint(before, {30, 30}));
    EXPECT_EQ(before, -1);
}
