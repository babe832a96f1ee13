// Arcs through three points: the circle's centre, circular arcs, chords and sectors, quarter
// ellipses, straight and empty cases, radius and angles for y-up drawings, handles, hit tests,
// flips, creation, previews and painting.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "DocumentFixture.h"
#include "platform/Bitmap.h"
#include "shapes/ArcGeometry.h"
#include "shapes/ElliArc.h"

using namespace vevav;
using vevav::test::DocumentTest;

namespace {

// Whole screen pixels at zoom 1 in the hundredths the curve routines take.
TArcHundredths H(TPoint a, TPoint b, TPoint c)
{
    return {TPoint{a.X * 100, a.Y * 100}, TPoint{b.X * 100, b.Y * 100},
            TPoint{c.X * 100, c.Y * 100}};
}

std::unique_ptr<TMyElliArc> MakeArc(TVeVAV& doc, const TArrMyPoint& points,
                                    TArcMode mode = TArcMode::amCircle,
                                    TArcStyle style = TArcStyle::asArc)
{
    auto arc = std::make_unique<TMyElliArc>(&doc);
    arc->SetArcMode(mode);
    arc->SetArcStyle(style);
    arc->ThePoints = points;
    arc->CenterPoint = arc->ComputeCenterPoint(4);
    return arc;
}

bool Ink(TBitmap& bmp, int x, int y)
{
    return bmp.Canvas().Pixels(x, y) != clWhite;
}

// Ink within one pixel of (x, y), for curves whose rounding may put a pixel either side.
bool InkNear(TBitmap& bmp, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (Ink(bmp, x + dx, y + dy))
                return true;
    return false;
}

bool HasNear(const TArrPoint& pts, TPoint p, double d)
{
    return std::any_of(pts.begin(), pts.end(), [&](const TPoint& q) {
        return std::hypot(double(q.X) - p.X, double(q.Y) - p.Y) <= d;
    });
}

} // namespace

namespace vevav {
// Points in failure messages.
static std::ostream& operator<<(std::ostream& os, const TPoint& p)
{
    return os << "(" << p.X << ", " << p.Y << ")";
}
} // namespace vevav

// ---- Centre ---------------------------------------------------------------------------------------

TEST_F(DocumentTest, ArcCentreIsTheCircleCentreOrTheMidpointOfTheEnds)
{
    const struct {
        TArrMyPoint points;
        TMyPoint centre;
    } cases[] = {
        {{{10, 20}, {30, 40}, {50, 20}}, {30, 20}},
        {{{0, 0}, {5, 5}, {10, 10}}, {5, 5}},   // collinear
        {{{0, 0}, {0, 0}, {10, 4}}, {5, 2}},    // point 1 on point 0
        {{{10, 0}, {30, 40}, {10, 0}}, {10, 0}}, // point 2 on point 0
    };
    for (const auto& c : cases) {
        auto arc = MakeArc(*Doc, c.points);
        EXPECT_EQ(arc->GetCenterPoint(), c.centre);
    }
    // Ellipse mode keeps the stored centre.
    auto ellipse = MakeArc(*Doc, {{10, 20}, {30, 40}, {50, 20}}, TArcMode::amEllipse);
    ellipse->CenterPoint = {1, 2};
    EXPECT_EQ(ellipse->GetCenterPoint(), (TMyPoint{1, 2}));

    // Turning an arc added by code goes about the circle's centre, not its box's.
    const int32_t id = Doc->AddShapeByCode2(Doc.get(), TDrawTool::SpElliArc, {}, {100, 100}, 50,
                                            0, 90, 0, {});
    TMyShape* added = Doc->GetShapeByID(id);
    EXPECT_EQ(added->GetCenterPoint(), (TMyPoint{100, 100}));
}

// ---- Circular arcs --------------------------------------------------------------------------------

TEST(CircularArc, RunsFromPointZeroThroughPointOneToPointTwoEitherWayRound)
{
    const TPoint centre{30, 20};
    const struct {
        const char* name;
        TPoint p0, p1, p2;
        TPoint first, last; // the outline starts at one end and closes with the other
        TPoint never;       // a point of the circle the arc must not pass
    } cases[] = {
        {"lower half, anticlockwise on screen", {10, 20}, {30, 40}, {50, 20}, {50, 20}, {10, 20},
         {30, 0}},
        {"upper half, clockwise", {10, 20}, {30, 0}, {50, 20}, {10, 20}, {50, 20}, {30, 40}},
        {"lower half, clockwise", {50, 20}, {30, 40}, {10, 20}, {50, 20}, {10, 20}, {30, 0}},
        {"upper half, anticlockwise", {50, 20}, {30, 0}, {10, 20}, {10, 20}, {50, 20}, {30, 40}},
        {"three quarters through the right", {10, 20}, {30, 40}, {30, 0}, {30, 0}, {10, 20},
         {16, 6}},
        {"three quarters through the left", {30, 0}, {30, 40}, {50, 20}, {50, 20}, {30, 0},
         {44, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TCircleArcOutline out = CircleArcOutline(H(c.p0, c.p1, c.p2), TArcStyle::asArc);
        ASSERT_TRUE(out.Curved);
        ASSERT_GT(out.Points.size(), 10u);
        EXPECT_EQ(out.Points.front(), c.first);
        EXPECT_EQ(out.Points.back(), c.last);
        for (const TPoint& p : out.Points)
            ASSERT_NEAR(std::hypot(p.X - centre.X, p.Y - centre.Y), 20, 0.75) << p;
        EXPECT_TRUE(HasNear(out.Points, c.p1, 0.5));
        EXPECT_FALSE(HasNear(out.Points, c.never, 3));
    }

    // At a radius of 20 the samples are 0.381 pixels apart: 165 of them over the half circle.
    const TCircleArcOutline half = CircleArcOutline(H({10, 20}, {30, 40}, {50, 20}),
                                                    TArcStyle::asArc);
    ASSERT_EQ(half.Points.size(), 166u);
    EXPECT_EQ(half.Points[164], (TPoint{10, 20}));
}

TEST(CircularArc, ChordClosesOnItsFirstSampleAndSectorGoesThroughTheCentre)
{
    const TArcHundredths P = H({10, 20}, {30, 40}, {50, 20});
    const TArrPoint arc = CircleArcOutline(P, TArcStyle::asArc).Points;
    const TArrPoint chord = CircleArcOutline(P, TArcStyle::asChord).Points;
    const TArrPoint sector = CircleArcOutline(P, TArcStyle::asSector).Points;
    ASSERT_EQ(chord.size(), arc.size() + 1);
    EXPECT_TRUE(std::equal(arc.begin(), arc.end(), chord.begin()));
    EXPECT_EQ(chord.back(), arc.front());
    ASSERT_EQ(sector.size(), arc.size() + 2);
    EXPECT_EQ(sector[arc.size()], (TPoint{30, 20}));
    EXPECT_EQ(sector.back(), arc.front());
}

TEST_F(DocumentTest, ChordAndSectorAreFilledInCircleModeOnly)
{
    // A half circle of radius 40 about (50, 50) below the line y = 50, and a quarter-circle arc
    // about (50, 50) from the right to the bottom for the sector.
    const struct {
        TArcMode mode;
        TArcStyle style;
        TArrMyPoint points;
        bool filledInside;
    } cases[] = {
        {TArcMode::amCircle, TArcStyle::asArc, {{10, 50}, {50, 90}, {90, 50}}, false},
        {TArcMode::amCircle, TArcStyle::asChord, {{10, 50}, {50, 90}, {90, 50}}, true},
        {TArcMode::amCircle, TArcStyle::asSector, {{90, 50}, {78, 78}, {50, 90}}, true},
        {TArcMode::amEllipse, TArcStyle::asChord, {{90, 50}, {78, 78}, {50, 90}}, false},
        {TArcMode::amEllipse, TArcStyle::asSector, {{90, 50}, {78, 78}, {50, 90}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.style) + 10 * int(c.mode));
        auto arc = MakeArc(*Doc, c.points, c.mode, c.style);
        arc->Brush().SetColor(clRed);
        arc->Brush().SetStyle(TBrushStyle::bsSolid);
        TBitmap bmp(100, 100);
        arc->Draw(bmp.Canvas());
        EXPECT_EQ(bmp.Canvas().Pixels(60, 62) == clRed, c.filledInside);
        EXPECT_NE(bmp.Canvas().Pixels(50, 30), clRed) << "outside the arc's figure";
        EXPECT_TRUE(Ink(bmp, 90, 50)) << "the outline starts at point 0 or ends there";
    }
    // Ellipse mode draws the same curve whatever the style.
    auto open = MakeArc(*Doc, {{90, 50}, {78, 78}, {50, 90}}, TArcMode::amEllipse);
    auto sector = MakeArc(*Doc, {{90, 50}, {78, 78}, {50, 90}}, TArcMode::amEllipse,
                          TArcStyle::asSector);
    TBitmap a(100, 100), b(100, 100);
    open->Draw(a.Canvas());
    sector->Draw(b.Canvas());
    EXPECT_EQ(a.Image(), b.Image());
}

TEST(CircularArc, NearlyCollinearPointsTakeABoundedNumberOfSamples)
{
    // The circle through these points has a radius of about fifty million pixels. Point 2 lies
    // between points 0 and 1, so the arc runs from point 0 the long way round to point 1, then
    // back along the short way to point 2.
    const TArcHundredths P = {TPoint{5000, 2000}, TPoint{4005000, 2000}, TPoint{2005000, 2400}};
    const TCircleArcOutline out = CircleArcOutline(P, TArcStyle::asArc);
    EXPECT_TRUE(out.Curved);
    EXPECT_TRUE(out.Thinned);
    EXPECT_LE(out.Points.size(), size_t(MaxArcSamples) + 2);
    EXPECT_EQ(out.Points.front(), (TPoint{50, 20}));
    EXPECT_EQ(out.Points.back(), (TPoint{20050, 24}));
    EXPECT_TRUE(HasNear(out.Points, {40050, 20}, 20000)) << "comes round to point 1";

    // Painted: the arc leaves point 0 to the left; the short way to the right is not drawn there.
    TMyElliArc arc(nullptr);
    arc.ThePoints = {{50, 20}, {40050, 20}, {20050, 24}};
    TBitmap bmp(100, 40);
    arc.Draw(bmp.Canvas());
    EXPECT_TRUE(InkNear(bmp, 25, 20));
    EXPECT_FALSE(InkNear(bmp, 75, 20));
    EXPECT_FALSE(InkNear(bmp, 75, 22));
}

// ---- Quarter ellipse ------------------------------------------------------------------------------

TEST(QuarterEllipse, CircleQuarterTakesOneStepPastTheEndAndBack)
{
    const TArrPoint pts = QuarterEllipseOutline(H({100, 0}, {71, 71}, {0, 100}));
    // Point 0, 101 steps to w = 1, one past it, then the end again.
    ASSERT_EQ(pts.size(), 104u);
    EXPECT_EQ(pts.front(), (TPoint{100, 0}));
    EXPECT_EQ(pts[101], (TPoint{0, 100}));
    EXPECT_EQ(pts[102], (TPoint{-1, 100}));
    EXPECT_EQ(pts[103], (TPoint{0, 100}));
    for (const TPoint& p : pts)
        EXPECT_NEAR(std::hypot(p.X, p.Y), 100, 1.5) << p;
}

TEST(QuarterEllipse, PassesItsMiddlePointOnAnEllipseOfUnequalAxes)
{
    // Centre (100, 100), semi-axes 100 and 50: the middle at 45 degrees is (170.7, 135.4).
    const TArrPoint pts = QuarterEllipseOutline(H({200, 100}, {171, 135}, {100, 150}));
    EXPECT_EQ(pts.front(), (TPoint{200, 100}));
    EXPECT_EQ(pts.back(), (TPoint{100, 150}));
    EXPECT_TRUE(HasNear(pts, {171, 135}, 1));
    for (const TPoint& p : pts) {
        const double u = (p.X - 100) / 100.0, v = (p.Y - 100) / 50.0;
        EXPECT_NEAR(std::hypot(u, v), 1, 0.03) << p;
        EXPECT_GE(p.X, 99);
        EXPECT_GE(p.Y, 100);
    }
}

// ---- Straight and empty cases -----------------------------------------------------------------------

TEST(ArcDegenerate, CollinearAndCoincidentPointsInBothModes)
{
    const struct {
        const char* name;
        TArcMode mode;
        TArcHundredths P;
        TArrPoint expected; // empty: nothing, {} with curved: an arc
        bool curved;
    } cases[] = {
        {"within 3 pixels of the line", TArcMode::amCircle, H({0, 0}, {100, 0}, {200, 3}),
         {{0, 0}, {200, 3}}, false},
        {"4 pixels off the line", TArcMode::amCircle, H({0, 0}, {100, 0}, {200, 4}), {}, true},
        {"steep line", TArcMode::amCircle, H({0, 0}, {10, 100}, {22, 200}), {{0, 0}, {22, 200}},
         false},
        {"all on one vertical", TArcMode::amCircle, H({5, 0}, {5, 80}, {5, 40}),
         {{5, 0}, {5, 40}}, false},
        {"all three on one spot", TArcMode::amCircle, H({7, 7}, {7, 7}, {7, 7}), {{7, 7}, {7, 7}},
         false},
        {"point 1 on point 0", TArcMode::amCircle, H({0, 0}, {0, 0}, {100, 50}), {}, false},
        {"ellipse with no step to take", TArcMode::amEllipse,
         H({0, 10}, {3414, 5}, {4828, 0}), {{0, 10}, {4828, 0}}, false},
        {"ellipse on one spot", TArcMode::amEllipse, H({50, 50}, {50, 50}, {50, 50}),
         {{50, 50}, {50, 50}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.mode == TArcMode::amEllipse) {
            EXPECT_EQ(QuarterEllipseOutline(c.P), c.expected);
            continue;
        }
        const TCircleArcOutline out = CircleArcOutline(c.P, TArcStyle::asSector);
        EXPECT_EQ(out.Curved, c.curved);
        if (!c.curved) {
            EXPECT_EQ(out.Points, c.expected);
        }
    }
}

TEST_F(DocumentTest, DegenerateArcsDrawTheirSegmentOrNothingAndHitTestQuietly)
{
    for (TArcMode mode : {TArcMode::amCircle, TArcMode::amEllipse}) {
        SCOPED_TRACE(int(mode));
        // Collinear in circle mode, and with no step to take in ellipse mode: a straight segment
        // from point 0 to point 2.
        auto straight = mode == TArcMode::amCircle
                            ? MakeArc(*Doc, {{10, 10}, {60, 10}, {110, 12}}, mode)
                            : MakeArc(*Doc, {{0, 10}, {3414, 5}, {4828, 0}}, mode);
        TBitmap bmp(120, 30);
        straight->Draw(bmp.Canvas());
        EXPECT_TRUE(InkNear(bmp, 60, 10));
        EXPECT_FALSE(Ink(bmp, 60, 20));

        // Every point on one spot, and fewer than three points.
        for (const TArrMyPoint& points :
             {TArrMyPoint{{40, 20}, {40, 20}, {40, 20}}, TArrMyPoint{{40, 20}},
              TArrMyPoint{{40, 20}, {40, 20}}, TArrMyPoint{}}) {
            auto arc = MakeArc(*Doc, points, mode, TArcStyle::asSector);
            arc->Draw(bmp.Canvas());
            arc->IsClickedMe(bmp.Canvas(), {40, 20});
            arc->Draging(bmp.Canvas(), {0, 0}, {3, 3});
            arc->SelectedHotId = 0;
            arc->Sizing(bmp.Canvas(), {0, 0}, {3, 3});
            arc->Rotating(bmp.Canvas(), {40, 20}, 1.0);
        }
    }
    // Circle mode with point 1 on point 0 draws nothing.
    auto empty = MakeArc(*Doc, {{10, 10}, {10, 10}, {100, 20}});
    TBitmap bmp(120, 30);
    empty->Draw(bmp.Canvas());
    for (int x = 0; x < 120; ++x)
        for (int y = 0; y < 30; ++y)
            ASSERT_FALSE(Ink(bmp, x, y)) << x << "," << y;
}

// ---- Radius and angles for y-up drawings ----------------------------------------------------------

TEST(ArcAngles, DirectionsStraightUpDownLeftAndRightOfTheCentre)
{
    const TMyPoint A{200, 100}; // straight above the centre once flipped
    const TMyPoint centre{200, 200};
    const struct {
        TMyPoint c;
        double a1;
    } cases[] = {
        {{300, 200}, 0},   // right
        {{100, 200}, 180}, // left
        {{200, 300}, 270}, // down
        {{200, 100}, 90},  // up
        {{100, 300}, 225}, // down and left
        {{300, 100}, 45},  // up and right
        {{300, 300}, -45}, // down and right
        {{200, 200}, -7},  // on the centre: the caller's value stays
    };
    for (const auto& c : cases) {
        double R = 0, A1 = -7, A2 = -7;
        GetRA1A2By3Points(A, {}, c.c, centre, 400, R, A1, A2);
        EXPECT_DOUBLE_EQ(R, 100);
        EXPECT_DOUBLE_EQ(A2, 90);
        EXPECT_NEAR(A1, c.a1, 1e-12) << c.c.X << "," << c.c.Y;
    }
}

// ---- Handles and hit tests ------------------------------------------------------------------------

TEST_F(DocumentTest, ArcHandlesAndHitTests)
{
    // The lower half of the circle of radius 50 about (150, 100).
    auto arc = MakeArc(*Doc, {{100, 100}, {150, 150}, {200, 100}});
    TBitmap bmp(10, 10);
    TCanvas& c = bmp.Canvas();

    // Handle zones are half-open, HotSize 4 either side.
    EXPECT_EQ(arc->InWhichHot({96, 96}), 0);
    EXPECT_EQ(arc->InWhichHot({103, 103}), 0);
    EXPECT_EQ(arc->InWhichHot({104, 100}), -1);
    EXPECT_EQ(arc->SelectedHotId, -1);
    EXPECT_EQ(arc->InWhichHot({199, 101}), 2);

    EXPECT_TRUE(arc->IsClickedMe(c, {150, 120})) << "inside the triangle of the points";
    EXPECT_TRUE(arc->IsClickedMe(c, {150, 159})) << "9 below the arc's lowest vertex";
    EXPECT_FALSE(arc->IsClickedMe(c, {150, 160})) << "exactly 10 from the nearest vertex";
    EXPECT_TRUE(arc->IsClickedMe(c, {207, 93})) << "9.9 from point 2";
    EXPECT_FALSE(arc->IsClickedMe(c, {206, 92})) << "exactly 10 from point 2";
    EXPECT_FALSE(arc->IsClickedMe(c, {150, 60})) << "the other half of the circle";

    // At zoom 2 everything is twice as far out.
    Doc->SetZoom(2);
    EXPECT_TRUE(arc->IsClickedMe(c, {300, 305}));
    EXPECT_EQ(arc->InWhichHot({400, 200}), 2);

    // Ellipse mode hits along its own curve.
    Doc->SetZoom(1);
    auto quarter = MakeArc(*Doc, {{200, 100}, {171, 135}, {100, 150}}, TArcMode::amEllipse);
    // 9 and 13 pixels out from its middle point, across the curve.
    EXPECT_TRUE(quarter->IsClickedMe(c, {175, 143}));
    EXPECT_FALSE(quarter->IsClickedMe(c, {177, 147}));
}

TEST_F(DocumentTest, FlipsMirrorAboutTheCircleCentreAndSwapTheEnds)
{
    const TArrMyPoint points = {{10, 20}, {30, 40}, {60, 30}};
    for (bool horizontal : {true, false}) {
        SCOPED_TRACE(horizontal);
        auto arc = MakeArc(*Doc, points);
        const TMyPoint C = arc->GetCenterPoint();
        auto mirror = [&](TMyPoint p) {
            return horizontal ? TMyPoint{2 * C.X - p.X, p.Y} : TMyPoint{p.X, 2 * C.Y - p.Y};
        };
        horizontal ? arc->FlipHoriz() : arc->FlipVert();
        EXPECT_NEAR(arc->ThePoints[0].X, mirror(points[2]).X, 1e-4);
        EXPECT_NEAR(arc->ThePoints[0].Y, mirror(points[2]).Y, 1e-4);
        EXPECT_NEAR(arc->ThePoints[1].X, mirror(points[1]).X, 1e-4);
        EXPECT_NEAR(arc->ThePoints[1].Y, mirror(points[1]).Y, 1e-4);
        EXPECT_NEAR(arc->ThePoints[2].X, mirror(points[0]).X, 1e-4);
        EXPECT_NEAR(arc->ThePoints[2].Y, mirror(points[0]).Y, 1e-4);
        // Still the same circle, so the mirrored arc covers the mirrored curve.
        EXPECT_NEAR(arc->GetCenterPoint().X, C.X, 1e-3);
        EXPECT_NEAR(arc->GetCenterPoint().Y, C.Y, 1e-3);
        horizontal ? arc->FlipHoriz() : arc->FlipVert();
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(arc->ThePoints[i].X, points[i].X, 1e-4);
            EXPECT_NEAR(arc->ThePoints[i].Y, points[i].Y, 1e-4);
        }
    }
}

// ---- Creation, resizing, previews ---------------------------------------------------------------

TEST_F(DocumentTest, RepeatedClicksAreDroppedUntilTheArcHasThreePoints)
{
    TMyElliArc arc(Doc.get());
    arc.AddPoint({10, 10});
    EXPECT_FALSE(arc.IsDrawingFinished(TMouseButton::mbLeft, {}));
    arc.AddPoint({10, 10});
    EXPECT_FALSE(arc.IsDrawingFinished(TMouseButton::mbLeft, {}));
    EXPECT_EQ(arc.GetPointsCount(), 1) << "a second click on the first point";
    arc.AddPoint({30, 30});
    EXPECT_FALSE(arc.IsDrawingFinished(TMouseButton::mbLeft, {}));
    arc.AddPoint({30, 30});
    EXPECT_FALSE(arc.IsDrawingFinished(TMouseButton::mbLeft, {}));
    EXPECT_EQ(arc.GetPointsCount(), 2) << "a third click on the second point";
    arc.AddPoint({50, 10});
    EXPECT_TRUE(arc.IsDrawingFinished(TMouseButton::mbLeft, {}));
    EXPECT_EQ(arc.GetPointsCount(), 3);
}

TEST_F(DocumentTest, ResizingMovesOneHandleInDocumentUnits)
{
    Doc->SetZoom(2);
    auto arc = MakeArc(*Doc, {{10, 20}, {30, 40}, {50, 20}});
    arc->SelectedHotId = 1;
    arc->SizeChangeValue({60, 80}, {60, 100});
    EXPECT_EQ(arc->ThePoints, (TArrMyPoint{{10, 20}, {30, 50}, {50, 20}}));
    EXPECT_EQ(arc->CenterPoint, (TMyPoint{30, 35}));
}

TEST_F(DocumentTest, ArcPreviewsShowTheMovedCurveAndEraseCompletely)
{
    for (TArcMode mode : {TArcMode::amCircle, TArcMode::amEllipse}) {
        SCOPED_TRACE(int(mode));
        auto arc = MakeArc(*Doc, {{60, 20}, {46, 46}, {20, 60}}, mode);
        TBitmap bmp(100, 100);
        TCanvas& c = bmp.Canvas();
        auto blank = [&] {
            for (int y = 0; y < 100; ++y)
                for (int x = 0; x < 100; ++x)
                    if (Ink(bmp, x, y))
                        return false;
            return true;
        };
        c.Pen().SetColor(clWhite);
        c.Pen().SetMode(TPenMode::pmXor);
        arc->Draging(c, {0, 0}, {10, 10});
        EXPECT_TRUE(InkNear(bmp, 56, 56)) << "the middle point moved";
        arc->Draging(c, {0, 0}, {10, 10});
        EXPECT_TRUE(blank());

        arc->SelectedHotId = 2;
        arc->Sizing(c, {20, 60}, {20, 70});
        EXPECT_TRUE(InkNear(bmp, 46, 46));
        arc->Sizing(c, {20, 60}, {20, 70});
        EXPECT_TRUE(blank());

        arc->Rotating(c, {40, 40}, 0.3);
        arc->Rotating(c, {40, 40}, 0.3);
        EXPECT_TRUE(blank());

        // Creating: handles at the two points and the curve through the mouse, drawn with the
        // exclusive-or preview pen it sets itself.
        auto creating = MakeArc(*Doc, {{60, 20}, {46, 46}}, mode);
        auto inkBelowLeft = [&] {
            int n = 0;
            for (int y = 51; y < 70; ++y)
                for (int x = 10; x < 40; ++x)
                    n += Ink(bmp, x, y);
            return n;
        };
        creating->Drawing(c, {}, {20, 60});
        EXPECT_GT(inkBelowLeft(), 5);
        EXPECT_TRUE(Ink(bmp, 46 - 4, 46 - 4)) << "the handle of point 1";
        creating->Drawing(c, {}, {20, 60});
        EXPECT_EQ(inkBelowLeft(), 0);
    }
}

// ---- In the component -----------------------------------------------------------------------------

TEST_F(DocumentTest, ArcsAddedByCodePaintWhereTheyWereGiven)
{
    for (TArcMode mode : {TArcMode::amCircle, TArcMode::amEllipse}) {
        SCOPED_TRACE(int(mode));
        Doc->DeleteAllShapes();
        Doc->SetArcMode(mode);
        const int32_t id = Doc->AddShapeByCode(Doc.get(), TDrawTool::SpElliArc, {},
                                               {{300, 100}, {271, 171}, {200, 200}}, 0, {});
        ASSERT_GE(id, 0);
        auto* arc = ShapeAs<TMyElliArc>(Doc->GetShapeByID(id));
        ASSERT_NE(arc, nullptr);
        EXPECT_EQ(arc->ArcMode(), mode);
        Doc->DeSelectedAllShapesByCode();
        Doc->Update();
        auto pixel = [&](int x, int y) {
            return Doc->Surface().pixel(x - Doc->SurfaceRect().Left,
                                        y - Doc->SurfaceRect().Top);
        };
        // Between the grid lines.
        const QRgb background = pixel(245, 157);
        // Both modes give the quarter circle about (200, 100) here.
        bool onCurve = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                onCurve = onCurve || pixel(271 + dx, 171 + dy) != background;
        EXPECT_TRUE(onCurve);
        EXPECT_EQ(pixel(250, 150), background);
        EXPECT_EQ(pixel(150, 150), background) << "nothing of the rest of the circle";
    }
}

TEST_F(DocumentTest, CopiesCarryTheArcModeAndStyle)
{
    auto source = MakeArc(*Doc, {{1, 2}, {3, 4}, {5, 7}}, TArcMode::amEllipse,
                          TArcStyle::asChord);
    TMyElliArc copy(nullptr);
    EXPECT_EQ(copy.ArcMode(), TArcMode::amCircle);
    copy.Assign(*source);
    EXPECT_EQ(copy.ArcMode(), TArcMode::amEllipse);
    EXPECT_EQ(copy.ArcStyle(), TArcStyle::asChord);
    EXPECT_EQ(copy.ThePoints, source->ThePoints);
}

TEST_F(DocumentTest, TheComponentGivesAnArcsRadiusAndAnglesInTheYUpFrame)
{
    // A control 400 pixels high; the centre is given already flipped.
    Doc->SetBounds(0, 0, 465, 400);
    ASSERT_EQ(Doc->ClientHeight(), 400);
    const struct {
        TMyPoint c;
        double a1;
    } cases[] = {{{300, 200}, 0}, {{100, 200}, 180}, {{200, 300}, 270}, {{200, 100}, 90}};
    for (const auto& c : cases) {
        double r = 0, a1 = -1, a2 = -1;
        Doc->GetRA1A2By3Points({200, 100}, {0, 0}, c.c, {200, 200}, r, a1, a2);
        EXPECT_NEAR(r, 100, 1e-9);
        EXPECT_NEAR(a2, 90, 1e-9);
        EXPECT_NEAR(a1, c.a1, 1e-9) << c.c.X << "," << c.c.Y;
    }
}
