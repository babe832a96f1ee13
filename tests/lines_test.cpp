// Lines, polylines, freehand lines, polygons and measuring lines: arrow heads, hit tests, handles,
// finishing, resizing, previews, measurements and painting.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "DocumentFixture.h"
#include "platform/Bitmap.h"
#include "platform/Round.h"
#include "shapes/LineFamily.h"

using namespace vevav;
using vevav::test::DocumentTest;

namespace {

template <class T>
std::unique_ptr<T> Make(TVeVAV& doc, const TArrMyPoint& points)
{
    auto s = std::make_unique<T>(&doc);
    s->ThePoints = points;
    s->CenterPoint = s->ComputeCenterPoint(4);
    return s;
}

bool Ink(TBitmap& bmp, int x, int y)
{
    return bmp.Canvas().Pixels(x, y) != clWhite;
}

// Bit-for-bit equality of point lists (== would let -0 equal 0).
bool SameBits(const TArrMyPoint& a, const TArrMyPoint& b)
{
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(TMyPoint)) == 0);
}

} // namespace

// ---- Arrow heads ----------------------------------------------------------------------------------

TEST(ArrowHeadGeometry, BothCornersAtTheSideLengthAndHalfAngleFromTheLine)
{
    // Every direction, the axes and all four quadrants: the corners lie at the side length from the
    // tip, the half angle either side of the direction back along the line.
    const double r = 15 * std::numbers::pi / 180;
    const TMyPoint tip{100, 100};
    const TMyPoint bases[] = {{0, 100},  {200, 100}, {100, 0},   {100, 200}, {30, 60},
                              {170, 60}, {30, 140},  {170, 140}, {100, 100}};
    for (const TMyPoint& base : bases) {
        SCOPED_TRACE(testing::Message() << "base " << base.X << "," << base.Y);
        const auto c = GetTriangle(tip, base, float(r), 40);
        // Direction from the tip back towards the base; a base on the tip counts as horizontal.
        double back = std::atan2(double(base.Y) - tip.Y, double(base.X) - tip.X);
        if (base.X == tip.X && base.Y == tip.Y)
            back = 0;
        double angles[2];
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(std::hypot(c[i].X - tip.X, c[i].Y - tip.Y), 40, 1e-3);
            double d = std::atan2(double(c[i].Y) - tip.Y, double(c[i].X) - tip.X) - back;
            d = std::remainder(d, 2 * std::numbers::pi);
            angles[i] = d;
            EXPECT_NEAR(std::fabs(d), r, 1e-5);
        }
        EXPECT_LT(angles[0] * angles[1], 0) << "one corner either side of the line";
    }
}

TEST_F(DocumentTest, ArrowHeadsAtTheEndsTheStyleNamesPulledBackByTheOffset)
{
    // A horizontal line from x 20 to 120 at y 50, heads of 30 pixels at 10 degrees: a head at the
    // last point reaches back to x 90.5 and is 5.2 pixels wide there.
    const struct {
        TArrowStyle style;
        uint8_t offset;
        bool atLast, atFirst;
    } cases[] = {
        {TArrowStyle::ANone, 0, false, false},  {TArrowStyle::ALeft, 0, true, false},
        {TArrowStyle::ARight, 0, false, true},  {TArrowStyle::ADouble, 0, true, true},
        {TArrowStyle::ALeft, 10, true, false},  {TArrowStyle::ADouble, 10, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << int(c.style) << " offset " << int(c.offset));
        auto line = Make<TMyLine>(*Doc, {{20, 50}, {120, 50}});
        line->SetArrowLength(30);
        line->SetArrowAngle(10);
        line->SetArrowStyle(c.style);
        line->SetArrowOffset(c.offset);
        TBitmap bmp(160, 100);
        line->Draw(bmp.Canvas());
        const int o = c.offset;
        // Inside the head near its base, and just beyond the base (only covered when pulled back).
        EXPECT_EQ(Ink(bmp, 95 - o, 53), c.atLast);
        EXPECT_EQ(Ink(bmp, 45 + o, 47), c.atFirst);
        EXPECT_EQ(Ink(bmp, 88, 53), c.atLast && o == 10);
        EXPECT_EQ(Ink(bmp, 52, 47), c.atFirst && o == 10);
        EXPECT_FALSE(Ink(bmp, 95 - o, 57)) << "outside the head's side";
    }
}

TEST_F(DocumentTest, ArrowSidesGrowWithTheZoomWhileTheOffsetStaysInScreenPixels)
{
    Doc->SetZoom(2);
    // Screen line from (40, 100) to (240, 100); at zoom 2 the 30-pixel sides are 60 on screen and
    // the tip is pulled back 10 screen pixels to x 230: the base is near x 171, 10 pixels wide.
    auto line = Make<TMyLine>(*Doc, {{20, 50}, {120, 50}});
    line->SetArrowLength(30);
    line->SetArrowAngle(10);
    line->SetArrowOffset(10);
    line->SetArrowStyle(TArrowStyle::ALeft);
    TBitmap bmp(260, 200);
    line->Draw(bmp.Canvas());
    EXPECT_TRUE(Ink(bmp, 175, 108));
    EXPECT_FALSE(Ink(bmp, 168, 103)) << "nothing beyond the base";
    EXPECT_TRUE(Ink(bmp, 228, 100));
    EXPECT_FALSE(Ink(bmp, 234, 102)) << "the tip starts 10 pixels back";
}

TEST_F(DocumentTest, PolylineHeadsSitAtItsLastAndFirstPoints)
{
    auto poly = Make<TMyPolyLine>(*Doc, {{20, 80}, {20, 20}, {120, 20}});
    EXPECT_EQ(poly->ArrowStyle(), TArrowStyle::ANone);
    poly->SetArrowLength(30);
    poly->SetArrowStyle(TArrowStyle::ALeft);
    TBitmap left(160, 120);
    poly->Draw(left.Canvas());
    EXPECT_TRUE(Ink(left, 100, 22)) << "head at the last point, pointing along the last segment";
    EXPECT_FALSE(Ink(left, 23, 55));
    poly->SetArrowStyle(TArrowStyle::ARight);
    TBitmap right(160, 120);
    poly->Draw(right.Canvas());
    EXPECT_TRUE(Ink(right, 23, 55)) << "head at the first point";
    EXPECT_FALSE(Ink(right, 100, 22));
}

// ---- Hit tests and handles ------------------------------------------------------------------------

TEST_F(DocumentTest, LinesAreHitWithinEightPixelsAndOnlyAlongTheirExtent)
{
    const struct {
        const char* name;
        TArrMyPoint points;
        TPoint at;
        bool hit;
    } cases[] = {
        // Vertical from (100, 20) to (100, 120): a band from x 92 up to (not including) 108.
        {"vertical left edge", {{100, 20}, {100, 120}}, {92, 70}, true},
        {"vertical beyond left", {{100, 20}, {100, 120}}, {91, 70}, false},
        {"vertical right edge", {{100, 20}, {100, 120}}, {107, 70}, true},
        {"vertical beyond right", {{100, 20}, {100, 120}}, {108, 70}, false},
        {"vertical first end", {{100, 20}, {100, 120}}, {100, 20}, true},
        {"vertical above the end", {{100, 20}, {100, 120}}, {100, 12}, false},
        {"vertical below the end", {{100, 20}, {100, 120}}, {100, 128}, false},
        // Horizontal from (50, 50) to (150, 50).
        {"horizontal top edge", {{50, 50}, {150, 50}}, {100, 42}, true},
        {"horizontal beyond top", {{50, 50}, {150, 50}}, {100, 41}, false},
        {"horizontal bottom edge", {{50, 50}, {150, 50}}, {100, 57}, true},
        {"horizontal beyond bottom", {{50, 50}, {150, 50}}, {100, 58}, false},
        {"horizontal left of the end", {{50, 50}, {150, 50}}, {44, 50}, false},
        // Shallow slant (0, 0)-(100, 50): y on the line is x / 2, measured vertically.
        {"shallow below edge", {{0, 0}, {100, 50}}, {40, 28}, true},
        {"shallow beyond below", {{0, 0}, {100, 50}}, {40, 29}, false},
        {"shallow above edge", {{0, 0}, {100, 50}}, {40, 12}, true},
        {"shallow beyond above", {{0, 0}, {100, 50}}, {40, 11}, false},
        {"shallow near the end, outside the box", {{0, 0}, {100, 50}}, {101, 50}, false},
        {"shallow near the start, outside the box", {{10, 10}, {110, 60}}, {6, 10}, false},
        // Steep slant (0, 0)-(50, 100): x on the line is y / 2, measured horizontally.
        {"steep right edge", {{0, 0}, {50, 100}}, {28, 40}, true},
        {"steep beyond right", {{0, 0}, {50, 100}}, {29, 40}, false},
        // Rising slant (0, 100)-(100, 50): y on the line is 100 - x / 2.
        {"rising on the line", {{0, 100}, {100, 50}}, {40, 80}, true},
        {"rising beyond", {{0, 100}, {100, 50}}, {40, 89}, false},
    };
    TBitmap bmp(1, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto line = Make<TMyLine>(*Doc, c.points);
        EXPECT_EQ(line->IsClickedMe(bmp.Canvas(), c.at), c.hit);
    }
}

TEST_F(DocumentTest, PolylineHitNamesTheSegmentAndTheHigherHandleWins)
{
    auto poly = Make<TMyPolyLine>(*Doc, {{10, 10}, {110, 10}, {110, 110}, {113, 112}});
    int32_t before = -5;
    EXPECT_TRUE(poly->IsClickedMeBeforeWhichPoint(before, {108, 60}));
    EXPECT_EQ(before, 2) << "inserted into the second segment";
    EXPECT_FALSE(poly->IsClickedMeBeforeWhichPoint(before, {60, 60}));
    EXPECT_EQ(before, -1);

    // Handle zones reach HotSize (4) left and up, up to but not including 4 right and down.
    EXPECT_EQ(poly->InWhichHot({6, 6}), 0);
    EXPECT_EQ(poly->InWhichHot({14, 10}), -1);
    EXPECT_EQ(poly->SelectedHotId, -1);
    EXPECT_EQ(poly->InWhichHot({111, 111}), 3) << "points 2 and 3 both hold it; the later wins";
    EXPECT_EQ(poly->SelectedHotId, 3);
}

TEST_F(DocumentTest, PolygonIsHitInsideAndFreeLineWithinItsBox)
{
    TBitmap bmp(1, 1);
    auto polygon = Make<TMyPolygon>(*Doc, {{10, 10}, {110, 10}, {60, 90}, {10, 10}});
    EXPECT_TRUE(polygon->IsClickedMe(bmp.Canvas(), {60, 40}));
    EXPECT_FALSE(polygon->IsClickedMe(bmp.Canvas(), {20, 80}));
    auto free = Make<TMyFreeLine>(*Doc, {{10, 10}, {50, 12}, {90, 60}});
    EXPECT_TRUE(free->IsClickedMe(bmp.Canvas(), {20, 50})) << "off the stroke but in its box";
    EXPECT_FALSE(free->IsClickedMe(bmp.Canvas(), {20, 61}));
}

// ---- Creation -------------------------------------------------------------------------------------

TEST_F(DocumentTest, FinishingLinesPolylinesAndPolygons)
{
    TMyLine line(Doc.get());
    line.AddPointByMouse({10, 10});
    EXPECT_FALSE(line.IsDrawingFinished(TMouseButton::mbLeft, {10, 10}));
    line.AddPointByMouse({50, 10});
    EXPECT_TRUE(line.IsDrawingFinished(TMouseButton::mbLeft, {50, 10}));

    // A polyline ends on a second click on the same spot, which leaves no duplicate.
    TMyPolyLine poly(Doc.get());
    for (TPoint p : {TPoint{10, 10}, TPoint{50, 10}})
        poly.AddPointByMouse(p);
    EXPECT_FALSE(poly.IsDrawingFinished(TMouseButton::mbLeft, {50, 10}));
    poly.AddPointByMouse({50, 10});
    EXPECT_TRUE(poly.IsDrawingFinished(TMouseButton::mbLeft, {50, 10}));
    EXPECT_EQ(poly.ThePoints, (TArrMyPoint{{10, 10}, {50, 10}}));

    // A polygon closes when the mouse comes within HotSize (4) of its first point in both axes;
    // its last point (the one following the mouse) becomes the first.
    const struct {
        TPoint mouse;
        bool closes;
    } cases[] = {{{12, 13}, true}, {{7, 7}, true}, {{14, 10}, false}, {{10, 6}, false},
                 {{58, 62}, true} /* near the point before the moving one */};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mouse " << c.mouse.X << "," << c.mouse.Y);
        auto polygon = Make<TMyPolygon>(*Doc, {{10, 10}, {100, 10}, {60, 60}, {30, 40}});
        EXPECT_EQ(polygon->IsDrawingFinished(TMouseButton::mbLeft, c.mouse), c.closes);
        EXPECT_EQ(polygon->ThePoints.back() == polygon->ThePoints.front(), c.closes);
        EXPECT_EQ(polygon->GetPointsCount(), 4);
    }
    auto three = Make<TMyPolygon>(*Doc, {{10, 10}, {100, 10}, {12, 12}});
    EXPECT_FALSE(three->IsDrawingFinished(TMouseButton::mbLeft, {10, 10}));
}

TEST_F(DocumentTest, FreehandStrokeCollectsEveryPointAtTheZoom)
{
    Doc->SetZoom(2);
    TMyFreeLine* free = static_cast<TMyFreeLine*>(Doc->CreateAddShapeByName("TMyFreeLine"));
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(free->ArrowStyle(), TArrowStyle::ANone);
    free->AddPointByMouse({10, 20});
    EXPECT_FALSE(free->IsDrawingFinished(TMouseButton::mbLeft, {10, 20}));
    for (int i = 1; i <= 20; ++i)
        free->AddPointByMouse({10 + 2 * i, 20 + i});
    EXPECT_TRUE(free->IsDrawingFinished(TMouseButton::mbLeft, {50, 40}));
    ASSERT_EQ(free->GetPointsCount(), 21);
    EXPECT_EQ(free->ThePoints[0], (TMyPoint{5, 10}));
    EXPECT_EQ(free->ThePoints[20], (TMyPoint{25, 20}));

    // Control points given by the host are mapped back by the axis mode first.
    Doc->SetXYMode(TXYMode::Mode1);
    free->AppendPoint({30, Doc->ClientHeight() - 60});
    EXPECT_EQ(free->ThePoints.back(), (TMyPoint{15, 30}));
    Doc->SetXYMode(TXYMode::Mode3);
    free->AppendPoint({Doc->ClientWidth() - 30, 60});
    EXPECT_EQ(free->ThePoints.back(), (TMyPoint{15, 30}));
}

// ---- Resizing -------------------------------------------------------------------------------------

TEST_F(DocumentTest, ResizingMovesTheHandleAndAPolygonsClosingCopy)
{
    Doc->SetZoom(2);
    auto line = Make<TMyLine>(*Doc, {{10, 10}, {50, 10}, {50, 40}});
    line->SelectedHotId = 1;
    line->SizeChangeValue({100, 20}, {110, 30});
    EXPECT_EQ(line->ThePoints, (TArrMyPoint{{10, 10}, {55, 15}, {50, 40}}));
    EXPECT_EQ(line->CenterPoint, (TMyPoint{32.5f, 25}));

    for (int32_t handle : {0, 3}) {
        SCOPED_TRACE(handle);
        auto polygon = Make<TMyPolygon>(*Doc, {{10, 10}, {50, 10}, {30, 40}, {10, 10}});
        polygon->SelectedHotId = handle;
        polygon->SizeChangeValue({20, 20}, {10, 14});
        EXPECT_EQ(polygon->ThePoints,
                  (TArrMyPoint{{5, 7}, {50, 10}, {30, 40}, {5, 7}}));
    }

    // A measuring line takes its new angle and length with the resize.
    auto rule = Make<TMyRuleLine>(*Doc, {{0, 0}, {48, 0}});
    rule->SelectedHotId = 1;
    rule->SizeChangeValue({96, 0}, {96, 96});
    EXPECT_NEAR(rule->Angle(), std::atan(48.0 / 48.0), 1e-6);
    EXPECT_EQ(rule->Info(), QStringLiteral("%1 mm").arg(std::hypot(96.0, 96.0) / 2 / 96 * 25.4,
                                                       0, 'f', 2));
}

// ---- Previews -------------------------------------------------------------------------------------

TEST_F(DocumentTest, ExclusiveOrPreviewsKeepTheirJointsAndEraseCompletely)
{
    auto poly = Make<TMyPolyLine>(*Doc, {{10, 10}, {50, 10}, {50, 50}, {90, 50}});
    TBitmap bmp(120, 100);
    TCanvas& c = bmp.Canvas();
    c.Pen().SetColor(clWhite);
    c.Pen().SetMode(TPenMode::pmXor);
    poly->Draging(c, {0, 0}, {5, 5});
    // Every joint painted once, so it is there after the first pass.
    EXPECT_TRUE(Ink(bmp, 55, 15));
    EXPECT_TRUE(Ink(bmp, 55, 55));
    EXPECT_TRUE(Ink(bmp, 35, 15));
    poly->Draging(c, {0, 0}, {5, 5});
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 120; ++x)
            ASSERT_FALSE(Ink(bmp, x, y)) << x << "," << y;

    // Resizing the middle handle shows its two neighbouring segments, and erases them again.
    poly->SelectedHotId = 1;
    poly->Sizing(c, {50, 10}, {60, 20});
    EXPECT_TRUE(Ink(bmp, 35, 15)) << "from point 0 to the moved handle";
    EXPECT_TRUE(Ink(bmp, 55, 35)) << "from the moved handle to point 2";
    EXPECT_FALSE(Ink(bmp, 70, 50)) << "the far segment is not drawn";
    poly->Sizing(c, {50, 10}, {60, 20});
    EXPECT_FALSE(Ink(bmp, 35, 15));
    EXPECT_FALSE(Ink(bmp, 55, 35));
}

// ---- Measurements ---------------------------------------------------------------------------------

TEST_F(DocumentTest, PolygonAreaOfARectangleAndATriangleInTwoUnits)
{
    // 96 pixels per inch in the tests: one square pixel is (25.4 / 96)² mm².
    const double mmPerPx2 = (25.4 / 96) * (25.4 / 96);
    auto square = Make<TMyPolygon>(*Doc, {{20, 30}, {30, 30}, {30, 40}, {20, 40}, {20, 30}});
    Doc->SetTheUNIT(TUnits::pixel);
    EXPECT_EQ(square->GetInfo(), QStringLiteral("Area=   100.00pixel(s)2"));
    EXPECT_EQ(square->Info(), square->GetInfo());
    Doc->SetTheUNIT(TUnits::mm);
    EXPECT_EQ(square->GetInfo(), QStringLiteral("Area=%1mm2").arg(100 * mmPerPx2, 9, 'f', 2));
    Doc->SetRatio(2);
    Doc->SetTheUNIT(TUnits::pixel);
    EXPECT_EQ(square->GetInfo(), QStringLiteral("Area=   400.00pixel(s)2"));
    Doc->SetRatio(1);

    // A right triangle of legs 40: 800 inside, plus the outline pixels along two legs and the
    // slope that fall inside the 40 x 40 raster.
    auto triangle = Make<TMyPolygon>(*Doc, {{0, 0}, {40, 0}, {0, 40}, {0, 0}});
    const int64_t covered = triangle->CoveredPixels();
    EXPECT_GE(covered, 800);
    EXPECT_LE(covered, 800 + 3 * 40);
    Doc->SetTheUNIT(TUnits::pixel);
    EXPECT_EQ(triangle->GetInfo(),
              QStringLiteral("Area=%1pixel(s)2").arg(double(covered), 9, 'f', 2));
    Doc->SetTheUNIT(TUnits::cm);
    EXPECT_EQ(triangle->GetInfo(),
              QStringLiteral("Area=%1cm2").arg(covered * mmPerPx2 / 100, 9, 'f', 2));
}

TEST_F(DocumentTest, PolygonAreaAgreesWithThePaintedPolygon)
{
    // A star with 200 points, filled and outlined by the canvas on a raster of the shape's size:
    // the count of the area must agree with the pixels painted, up to the odd pixel along the
    // outline where two rasterisers may round differently.
    auto star = std::make_unique<TMyPolygon>(Doc.get());
    for (int i = 0; i < 200; ++i) {
        const double t = 2 * std::numbers::pi * i / 200;
        const double r = i % 2 ? 40 : 60;
        star->ThePoints.push_back({float(70 + r * std::cos(t)), float(80 + r * std::sin(t))});
    }
    star->ThePoints.push_back(star->ThePoints.front());
    const TMyPoint lt = star->GetLeftTop();
    const int w = Round(star->GetWidth()), h = Round(star->GetHeight());
    TArrPoint pts;
    for (const TMyPoint& p : star->ThePoints)
        pts.push_back({Round(p.X - lt.X), Round(p.Y - lt.Y)});
    TBitmap bmp(w, h);
    bmp.Canvas().Pen().SetColor(clBlack);
    bmp.Canvas().Brush().SetColor(clBlack);
    bmp.Canvas().Polygon(pts);
    int64_t painted = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            painted += Ink(bmp, x, y);
    const int64_t counted = star->CoveredPixels();
    EXPECT_NEAR(double(counted), double(painted), 0.01 * double(painted));
    EXPECT_GT(counted, 5000); // well above the inner disc of radius 40
}

TEST_F(DocumentTest, PolygonAreaLeavesThePointsUntouched)
{
    // Partly left of and above the origin: moving these points to the origin and back in single
    // precision would not bring them back where they were.
    auto polygon = Make<TMyPolygon>(
        *Doc, {{-40.3f, -33.7f}, {50.1f, -30.2f}, {63.9f, 60.37f}, {0.3f, 1.1f}, {-40.3f, -33.7f}});
    polygon->LinkPoints = {{50.1f, 63.9f}};
    polygon->TextOutPoint = {1.1f, 70.3f};
    const TArrMyPoint points = polygon->ThePoints;
    const TArrMyPoint links = polygon->LinkPoints;
    const TMyPoint text = polygon->TextOutPoint;
    for (int i = 0; i < 1000; ++i)
        polygon->GetInfo();
    EXPECT_TRUE(SameBits(polygon->ThePoints, points));
    EXPECT_TRUE(SameBits(polygon->LinkPoints, links));
    EXPECT_EQ(std::memcmp(&polygon->TextOutPoint, &text, sizeof text), 0);
}

TEST_F(DocumentTest, LengthInfoOnlyForLinesAndMeasuringLines)
{
    Doc->SetTheUNIT(TUnits::pixel);
    auto line = Make<TMyLine>(*Doc, {{0, 0}, {30, 40}});
    EXPECT_EQ(line->GetInfo(), QStringLiteral("       50 pixel(s)"));
    EXPECT_EQ(line->Info(), line->GetInfo());
    auto poly = Make<TMyPolyLine>(*Doc, {{0, 0}, {30, 40}});
    poly->SetInfo(QStringLiteral("kept"));
    EXPECT_EQ(poly->GetInfo(), QString());
    EXPECT_EQ(poly->Info(), QStringLiteral("kept"));
}

TEST_F(DocumentTest, MeasuringLineLabelsItsLengthUprightWithTicks)
{
    // 96 pixels at ratio 2 are two inches.
    Doc->SetRatio(2);
    Doc->SetTheUNIT(TUnits::mm);
    for (bool leftward : {false, true}) {
        SCOPED_TRACE(leftward ? "right to left" : "left to right");
        const TArrMyPoint points =
            leftward ? TArrMyPoint{{150, 100}, {54, 100}} : TArrMyPoint{{54, 100}, {150, 100}};
        auto rule = Make<TMyRuleLine>(*Doc, points);
        TBitmap bmp(200, 160);
        rule->Draw(bmp.Canvas());
        EXPECT_EQ(rule->Info(), QStringLiteral("    50.80 mm"));
        EXPECT_NEAR(rule->Angle(), leftward ? std::numbers::pi : 0, 1e-5);
        // Ticks across both ends.
        for (int x : {54, 150}) {
            EXPECT_TRUE(Ink(bmp, x, 92)) << x;
            EXPECT_TRUE(Ink(bmp, x, 108)) << x;
        }
        // The label sits above the line, never below it (an upside-down one would hang below).
        int above = 0, below = 0;
        for (int x = 60; x < 145; ++x) {
            for (int y = 70; y < 97; ++y)
                above += Ink(bmp, x, y);
            for (int y = 104; y < 130; ++y)
                below += Ink(bmp, x, y);
        }
        EXPECT_GT(above, 20);
        EXPECT_EQ(below, 0);
    }

    // The user's text replaces the length and leaves Info alone.
    auto rule = Make<TMyRuleLine>(*Doc, {{54, 100}, {150, 100}});
    rule->SetUserInfo(QStringLiteral("W"));
    rule->SetShowUserInfo(true);
    rule->SetTickStyle(TTickStyle::tsNone);
    TBitmap bmp(200, 160);
    rule->Draw(bmp.Canvas());
    EXPECT_EQ(rule->Info(), QString());
    EXPECT_FALSE(Ink(bmp, 54, 92)) << "no ticks";
    EXPECT_TRUE(Ink(bmp, 70, 102)) << "both heads by default";
    EXPECT_TRUE(Ink(bmp, 134, 102));

    // A single head of the right-hand style points at point 0 of a two-point measuring line.
    rule->SetArrowStyle(TArrowStyle::ARight);
    TBitmap one(200, 160);
    rule->Draw(one.Canvas());
    EXPECT_TRUE(Ink(one, 70, 102));
    EXPECT_FALSE(Ink(one, 134, 102));
}

// ---- Degenerate shapes and painting through the component -------------------------------------

TEST_F(DocumentTest, ZeroLengthShapesDrawAndHitTestQuietly)
{
    auto line = Make<TMyLine>(*Doc, {{50, 50}, {50, 50}});
    line->SetArrowStyle(TArrowStyle::ADouble);
    line->SetArrowOffset(5);
    TBitmap bmp(100, 100);
    line->Draw(bmp.Canvas());
    EXPECT_FALSE(line->IsClickedMe(bmp.Canvas(), {50, 50}));
    line->SelectedHotId = 1;
    line->Sizing(bmp.Canvas(), {50, 50}, {50, 50});
    line->Rotating(bmp.Canvas(), {50, 50}, 1.0);
    EXPECT_EQ(line->GetInfo().trimmed(), QStringLiteral("0.00 mm"));

    auto rule = Make<TMyRuleLine>(*Doc, {{50, 50}, {50, 50}});
    rule->Draw(bmp.Canvas());
    EXPECT_FALSE(rule->IsClickedMe(bmp.Canvas(), {50, 50}));

    auto flat = Make<TMyPolygon>(*Doc, {{10, 10}, {60, 10}, {30, 10}, {10, 10}});
    flat->Draw(bmp.Canvas());
    EXPECT_EQ(flat->CoveredPixels(), 0);
    EXPECT_FALSE(flat->IsClickedMe(bmp.Canvas(), {30, 10}));

    TMyLine lone(Doc.get());
    lone.AddPoint({5, 5});
    lone.Draw(bmp.Canvas());
    EXPECT_FALSE(lone.IsClickedMe(bmp.Canvas(), {5, 5}));
}

TEST_F(DocumentTest, LinesAddedByCodePaintWhereTheyWereGiven)
{
    const int32_t id = Doc->AddShapeByCode(Doc.get(), TDrawTool::SpPolyLine, QString(),
                                           {{20, 200}, {120, 200}, {120, 280}}, 0, QString());
    ASSERT_GE(id, 0);
    Doc->DeSelectedAllShapesByCode();
    Doc->Update();
    auto pixel = [&](int x, int y) {
        return Doc->Surface().pixel(x - Doc->SurfaceRect().Left, y - Doc->SurfaceRect().Top);
    };
    const QRgb background = pixel(60, 250);
    EXPECT_NE(pixel(60, 200), background);
    EXPECT_NE(pixel(120, 240), background);
    EXPECT_NE(pixel(120, 200), background) << "the joint";
    EXPECT_EQ(pixel(60, 203), background);
}
