// Rectangles, ellipses and groups: corner order, handles, resizing along the shape's own axes,
// measurement texts, hit tests and painting.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "DocumentFixture.h"
#include "platform/Bitmap.h"
#include "shapes/RectangleFamily.h"

using namespace vevav;
using vevav::test::DocumentTest;

namespace {

std::unique_ptr<TMyRectangle> Box(TVeVAV& doc, float l, float t, float r, float b)
{
    auto s = std::make_unique<TMyRectangle>(&doc);
    s->ThePoints = {{l, t}, {r, t}, {r, b}, {l, b}};
    s->CenterPoint = s->ComputeCenterPoint(4);
    return s;
}

void ExpectPoints(const TArrMyPoint& actual, const TArrMyPoint& expected, float tolerance = 1e-3f)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].X, expected[i].X, tolerance) << "point " << i;
        EXPECT_NEAR(actual[i].Y, expected[i].Y, tolerance) << "point " << i;
    }
}

float Distance(const TMyPoint& a, const TMyPoint& b)
{
    return std::hypot(a.X - b.X, a.Y - b.Y);
}

} // namespace

TEST_F(DocumentTest, MouseCreationKeepsTheCornerCycle)
{
    const struct {
        TPoint from, to;
        TArrMyPoint stored;
    } cases[] = {
        {{10, 10}, {110, 60}, {{10, 10}, {110, 10}, {110, 60}, {10, 60}}},
        {{110, 60}, {10, 10}, {{110, 60}, {10, 60}, {10, 10}, {110, 10}}},
        {{110, 10}, {10, 60}, {{110, 10}, {10, 10}, {10, 60}, {110, 60}}},
        {{10, 60}, {110, 10}, {{10, 60}, {110, 60}, {110, 10}, {10, 10}}},
    };
    for (const auto& c : cases) {
        TMyRectangle r(Doc.get());
        r.AddPointByMouse(c.from);
        EXPECT_FALSE(r.IsDrawingFinished(TMouseButton::mbLeft, c.from));
        r.AddPointByMouse(c.to);
        EXPECT_TRUE(r.IsDrawingFinished(TMouseButton::mbLeft, c.to));
        EXPECT_EQ(r.ThePoints, c.stored);
        r.AddPointByMouse({0, 0}); // a finished box takes no more points
        EXPECT_EQ(r.GetPointsCount(), 4);
    }
    // A click on the same column or row as the first adds nothing.
    TMyRectangle r(Doc.get());
    r.AddPointByMouse({10, 10});
    r.AddPointByMouse({10, 50});
    r.AddPointByMouse({40, 10});
    EXPECT_EQ(r.GetPointsCount(), 1);
    EXPECT_FALSE(r.IsDrawingFinished(TMouseButton::mbLeft, {40, 10}));
}

TEST_F(DocumentTest, HandlesAndTheirZones)
{
    auto r = Box(*Doc, 0, 0, 100, 50);
    EXPECT_EQ(r->GetPoint(5), (TMyPoint{100, 25}));
    EXPECT_EQ(r->GetPoint(6), (TMyPoint{50, 50}));
    EXPECT_EQ(r->GetPoint(-1), (TMyPoint{0, 0}));

    const struct {
        TPoint at;
        int32_t hot;
    } hits[] = {
        {{100, 0}, 1}, {{103, 3}, 1}, {{104, 0}, -1}, {{96, -4}, 1}, {{50, 0}, 4},
        {{100, 25}, 5}, {{50, 50}, 6}, {{0, 25}, 7}, {{50, 25}, -1}, {{0, 50}, 3},
    };
    for (const auto& h : hits) {
        EXPECT_EQ(r->InWhichHot(h.at), h.hot) << h.at.X << "," << h.at.Y;
        EXPECT_EQ(r->SelectedHotId, h.hot);
    }
    r->SetShowVerticalSideHot(false);
    EXPECT_EQ(r->InWhichHot({50, 0}), -1);
    EXPECT_EQ(r->InWhichHot({100, 25}), 5);
    r->SetShowVerticalSideHot(true);

    // While rotating only the corners exist.
    Doc->SetActionTool(TActionTools::dtRotateSelecting);
    EXPECT_EQ(r->InWhichHot({50, 0}), -1);
    EXPECT_EQ(r->InWhichHot({0, 0}), 0);
    Doc->SetActionTool(TActionTools::dtSelecting);

    // On a box 4 pixels wide the zones of 0, 4 and 1 overlap: the highest id hit wins.
    auto narrow = Box(*Doc, 0, 0, 4, 40);
    EXPECT_EQ(narrow->InWhichHot({1, 0}), 4);  // in the zones of 0, 1 and 4
    EXPECT_EQ(narrow->InWhichHot({5, 0}), 4);  // in the zones of 1 and 4
    EXPECT_EQ(narrow->InWhichHot({6, 0}), 1);  // the zone of 4 ends before 6
    EXPECT_EQ(narrow->InWhichHot({-3, 0}), 0); // in the zone of 0 only

    // Handles of a turned box turn with it.
    auto turned = Box(*Doc, 0, 0, 100, 50);
    turned->RotateChangeValueByAngle(turned->GetCenterPoint(), std::numbers::pi / 2);
    const TMyPoint side = turned->GetPoint(5);
    EXPECT_NEAR(side.X, 50, 1e-3);
    EXPECT_NEAR(side.Y, 75, 1e-3);
}

TEST_F(DocumentTest, CursorsFollowTheHandles)
{
    auto r = Box(*Doc, 0, 0, 100, 50);
    const struct {
        TPoint at;
        TCursor cursor;
    } cases[] = {{{0, 0}, crSizeNWSE}, {{100, 0}, crSizeNESW}, {{100, 50}, crSizeNWSE},
                 {{0, 50}, crSizeNESW}, {{50, 0}, crSizeNS},   {{100, 25}, crSizeWE},
                 {{50, 25}, crCross}};
    for (const auto& c : cases)
        EXPECT_EQ(r->GetMouseCursor(c.at.X, c.at.Y), c.cursor) << c.at.X << "," << c.at.Y;
}

TEST_F(DocumentTest, ResizingMovesOnlyWhatTheHandleOwns)
{
    const struct {
        int32_t hot;
        TMyPoint to;
        TArrMyPoint result;
    } cases[] = {
        {2, {120, 80}, {{0, 0}, {120, 0}, {120, 80}, {0, 80}}},
        {2, {-10, 20}, {{0, 0}, {100, 0}, {100, 50}, {0, 50}}}, // across the opposite edge
        {2, {0, 50}, {{0, 0}, {0, 0}, {0, 50}, {0, 50}}},       // up to it: zero width
        {5, {150, 10}, {{0, 0}, {150, 0}, {150, 50}, {0, 50}}},
        {4, {70, -20}, {{0, -20}, {100, -20}, {100, 50}, {0, 50}}},
        {0, {-5, 10}, {{-5, 10}, {100, 10}, {100, 50}, {-5, 50}}},
    };
    for (const auto& c : cases) {
        auto r = Box(*Doc, 0, 0, 100, 50);
        r->SelectedHotId = c.hot;
        r->SizeChangeValue({0, 0}, c.to);
        ExpectPoints(r->ThePoints, c.result);
    }
    auto r = Box(*Doc, 0, 0, 100, 50);
    r->SelectedHotId = -1;
    r->SizeChangeValue({0, 0}, {300, 300});
    ExpectPoints(r->ThePoints, {{0, 0}, {100, 0}, {100, 50}, {0, 50}});
}

TEST_F(DocumentTest, ResizingATurnedBoxKeepsTheOppositeSideAndTheAngle)
{
    for (int32_t hot : {2, 5, 6}) {
        auto r = Box(*Doc, 0, 0, 100, 50);
        r->RotateChangeValueByAngle(r->GetCenterPoint(), 0.6);
        const TArrMyPoint before = r->ThePoints;
        // Drag the handle outwards along the box's own diagonal direction.
        TMyPoint target = r->GetPoint(hot);
        target.X += 20;
        target.Y += 30;
        r->SelectedHotId = hot;
        r->SizeChangeValue({0, 0}, target);
        EXPECT_FLOAT_EQ(r->Angle(), 0.6f);
        // Corner 0 is opposite to all three handles and stays put.
        EXPECT_NEAR(Distance(r->ThePoints[0], before[0]), 0, 1e-3) << hot;
        // Still a rectangle: the diagonals are equally long and cross in the middle.
        const auto& p = r->ThePoints;
        EXPECT_NEAR(Distance(p[0], p[2]), Distance(p[1], p[3]), 1e-2) << hot;
        EXPECT_NEAR(p[0].X + p[2].X, p[1].X + p[3].X, 1e-2) << hot;
        EXPECT_NE(r->ThePoints, before) << hot;
    }
}

TEST_F(DocumentTest, ResizePreviewLeavesTheShapeAlone)
{
    auto r = Box(*Doc, 10, 10, 110, 60);
    r->RotateChangeValueByAngle(r->GetCenterPoint(), 0.3);
    const TArrMyPoint before = r->ThePoints;
    const float angle = r->Angle();
    TBitmap bmp(200, 200);
    bmp.Canvas().Pen().SetMode(TPenMode::pmXor);
    bmp.Canvas().Pen().SetColor(clWhite);
    r->SelectedHotId = 2;
    for (int i = 0; i < 20; ++i)
        r->Sizing(bmp.Canvas(), {0, 0}, {150 + i, 120});
    EXPECT_EQ(r->ThePoints, before);
    EXPECT_EQ(r->Angle(), angle);
    // The preview drew something (an even number of identical drawings would cancel out).
    TBitmap once(200, 200);
    r->Sizing(once.Canvas(), {0, 0}, {150, 120});
    int ink = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            ink += once.Canvas().Pixels(x, y) != clWhite;
    EXPECT_GT(ink, 100);
}

TEST_F(DocumentTest, AreaAndSideLengthTexts)
{
    auto r = Box(*Doc, 0, 0, 100, 50);
    const struct {
        TUnits unit;
        const char* area;
    } areas[] = {
        {TUnits::mm, "Area=   350.02mm2"},
        {TUnits::cm, "Area=     3.50cm2"},
        {TUnits::pixel, "Area=  5000.00pixel(s)2"},
        {TUnits::inch, "Area=     0.54inch2"},
    };
    for (const auto& a : areas) {
        Doc->SetTheUNIT(a.unit);
        EXPECT_EQ(r->GetInfo(), QString::fromLatin1(a.area));
        EXPECT_EQ(r->Info(), QString::fromLatin1(a.area));
    }
    TMyEllipse e(Doc.get());
    e.ThePoints = r->ThePoints;
    Doc->SetTheUNIT(TUnits::pixel);
    EXPECT_EQ(e.GetInfo(), QStringLiteral("Area=  3926.99pixel(s)2"));

    Doc->SetTheUNIT(TUnits::cm);
    EXPECT_EQ(r->GetLengthByUnit({0, 0}, {96, 48}), QStringLiteral("m=     2.54 cm\rn=     1.27cm"));
    Doc->SetTheUNIT(TUnits::pixel);
    EXPECT_EQ(r->GetLengthByUnit({10, 10}, {-86, 58}),
              QStringLiteral("m=    96.00 pixel(s)\rn=    48.00pixel(s)"));
}

TEST_F(DocumentTest, HitTestsOfTurnedShapes)
{
    auto r = Box(*Doc, 0, 0, 100, 40);
    r->RotateChangeValueByAngle(r->GetCenterPoint(), std::numbers::pi / 4);
    TMyEllipse e(Doc.get());
    e.ThePoints = r->ThePoints;
    TBitmap bmp(1, 1);
    // The box's own corner region (0, 0) is now outside; its middle inside.
    for (TMyShape* s : {static_cast<TMyShape*>(r.get()), static_cast<TMyShape*>(&e)}) {
        EXPECT_TRUE(s->IsClickedMe(bmp.Canvas(), {50, 20}));
        EXPECT_FALSE(s->IsClickedMe(bmp.Canvas(), {2, 2}));
        EXPECT_FALSE(s->IsClickedMe(bmp.Canvas(), {100, 40}));
    }
    Doc->SetZoom(2);
    EXPECT_TRUE(r->IsClickedMe(bmp.Canvas(), {100, 40}));
}

TEST_F(DocumentTest, RectangleAndEllipsePaint)
{
    auto r = Box(*Doc, 10, 10, 60, 40);
    r->Pen().SetColor(clRed);
    r->Brush().SetColor(clBlue);
    TMyEllipse e(Doc.get());
    e.ThePoints = {{70, 10}, {130, 10}, {130, 50}, {70, 50}};
    e.Pen().SetColor(clBlack);
    e.Brush().SetColor(clLime);
    TBitmap bmp(150, 80);
    r->Draw(bmp.Canvas());
    e.Draw(bmp.Canvas());
    TCanvas& c = bmp.Canvas();
    EXPECT_EQ(c.Pixels(35, 25), clBlue);   // inside
    EXPECT_EQ(c.Pixels(35, 10), clRed);    // outline
    EXPECT_EQ(c.Pixels(5, 5), clWhite);    // outside
    EXPECT_EQ(c.Pixels(100, 30), clLime);  // ellipse inside
    EXPECT_EQ(c.Pixels(71, 11), clWhite);  // box corner outside the ellipse
    EXPECT_EQ(c.Pixels(100, 50), clBlack); // bottom of the outline

    // A group paints only its info text.
    TMyGroup g(Doc.get());
    g.ThePoints = r->ThePoints;
    TBitmap groupBmp(80, 80);
    g.Draw(groupBmp.Canvas());
    int ink = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x)
            ink += groupBmp.Canvas().Pixels(x, y) != clWhite;
    EXPECT_EQ(ink, 0);
}

TEST_F(DocumentTest, HandlesAreDrawnForTheShownSides)
{
    auto r = Box(*Doc, 20, 20, 120, 70);
    auto countHandles = [&] {
        TBitmap bmp(160, 100);
        r->DrawHot(bmp.Canvas());
        int n = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 160; ++x)
                n += bmp.Canvas().Pixels(x, y) == Global_ColorofHot;
        return n;
    };
    const int all = countHandles();
    r->SetShowHorizontalSideHot(false);
    const int withoutHorizontal = countHandles();
    Doc->SetActionTool(TActionTools::dtRotating);
    const int rotating = countHandles();
    Doc->SetActionTool(TActionTools::dtSelecting);
    const int glyph = 6 * 6; // interior of one 8 x 8 handle
    EXPECT_EQ(all, 8 * glyph);
    EXPECT_EQ(withoutHorizontal, 6 * glyph);
    EXPECT_GT(rotating, 0);
    EXPECT_LT(rotating, 4 * glyph); // four circles
}

TEST_F(DocumentTest, ResizingAChildOfATurnedGroupTouchesOnlyTheChildsCorners)
{
    // A group of two boxes, turned as a whole about the group's centre.
    TMyShape* child = Doc->GetShapeByID(AddRect(200, 100, 100, 50));
    TMyShape* sibling = Doc->GetShapeByID(AddRect(20, 40, 60, 30));
    TMyShape* group = Doc->CreateAddShapeByName(QStringLiteral("TMyGroup"));
    ASSERT_TRUE(child && sibling && group);
    group->ThePoints = {{20, 40}, {300, 40}, {300, 150}, {20, 150}};
    group->ChildShapesNo = {uint32_t(child->ShapeNo), uint32_t(sibling->ShapeNo)};
    child->ParentShapeNo = sibling->ParentShapeNo = group->ShapeNo;
    child->LinkPoints = {{300, 125}, {213.7f, 101.3f}, {277.1f, 149.9f}, {241.3f, 100}};
    child->TextOutPoint = {251.3f, 127.9f};
    // Turned in two steps, so that turning back by the whole angle is no exact undo of a turn.
    group->SetAngle(0.25f);
    group->SetAngle(0.35f);
    const float a = child->Angle();
    ASSERT_NEAR(a, 0.6f, 1e-6);
    ASSERT_EQ(Doc->CheckIntegrity(), QString());

    // Points in the child's own frame: offsets from its centre along its turned axes.
    const TMyPoint c = child->GetCenterPoint();
    auto own = [&](float dx, float dy) {
        return TMyPoint{float(c.X + dx * std::cos(a) - dy * std::sin(a)),
                        float(c.Y + dx * std::sin(a) + dy * std::cos(a))};
    };
    const TArrMyPoint turned = child->ThePoints;
    const TArrMyPoint groupBefore = group->ThePoints, siblingBefore = sibling->ThePoints;
    const TArrMyPoint linksBefore = child->LinkPoints;
    const TMyPoint textBefore = child->TextOutPoint;

    const struct {
        int32_t hot;
        TMyPoint to;        // in the child's own frame, relative to its centre
        TMyPoint corner2;   // where corner 2 ends up, same frame
        bool accepted;
    } cases[] = {
        {2, {70, 45}, {70, 45}, true},  // corner: follows the mouse
        {6, {10, 45}, {50, 45}, true},  // bottom edge: moves along the child's own y only
        // The limits are the edges of the box turned back the way a turn of the child turns it:
        // about the group's centre. Here that puts the left edge 32.7 pixels further right than
        // a turn about the child's own centre would, so narrowing the box to 20 pixels crosses
        // it and is refused.
        {2, {-30, 40}, {50, 25}, false},
    };
    for (const auto& k : cases) {
        child->ThePoints = turned;
        child->SelectedHotId = k.hot;
        child->SizeChangeValue({0, 0}, own(k.to.X, k.to.Y));
        const auto& p = child->ThePoints;
        EXPECT_FLOAT_EQ(child->Angle(), a) << k.hot;
        EXPECT_NEAR(Distance(p[0], turned[0]), 0, 1e-3) << k.hot; // the opposite corner stays
        EXPECT_NEAR(Distance(p[2], own(k.corner2.X, k.corner2.Y)), 0, 1e-3) << k.hot;
        EXPECT_NEAR(Distance(p[0], p[2]), Distance(p[1], p[3]), 1e-2) << k.hot;
        EXPECT_EQ(p == turned, !k.accepted) << k.hot;
        // Nothing else was turned back and forth: not the group, not the other child, not the
        // child's link points or text anchor (bit for bit; a round trip of turns would not be).
        EXPECT_EQ(group->ThePoints, groupBefore) << k.hot;
        EXPECT_FLOAT_EQ(group->Angle(), a);
        EXPECT_EQ(sibling->ThePoints, siblingBefore) << k.hot;
        EXPECT_EQ(child->LinkPoints, linksBefore) << k.hot;
        EXPECT_EQ(child->TextOutPoint, textBefore) << k.hot;
    }

    // Resizing the group itself changes its frame only; the component scales the children.
    const TArrMyPoint childBefore = child->ThePoints;
    group->SelectedHotId = 2;
    group->SizeChangeValue({0, 0}, {group->ThePoints[2].X + 15, group->ThePoints[2].Y + 25});
    EXPECT_NE(group->ThePoints, groupBefore);
    EXPECT_FLOAT_EQ(group->Angle(), a);
    EXPECT_EQ(child->ThePoints, childBefore);
    EXPECT_EQ(sibling->ThePoints, siblingBefore);
    EXPECT_EQ(child->LinkPoints, linksBefore);
    EXPECT_EQ(Doc->CheckIntegrity(), QString());
}
