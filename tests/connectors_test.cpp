// Connectors: attaching ends to link points, the link highlight, the router, the normalisation of
// routes, and connectors following the shapes they are attached to (moves, groups, flips,
// alignment and undo).

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>

#include "DocumentFixture.h"
#include "DocumentSnapshot.h"
#include "RandomDocument.h"
#include "connectors/LinkRouter.h"
#include "connectors/LinkShapes.h"
#include "platform/Bitmap.h"

namespace vevav::test {
namespace {

TArrMyPoint WithoutRepeatsOf(TArrMyPoint p)
{
    p.erase(std::unique(p.begin(), p.end()), p.end());
    return p;
}

class ConnectorTest : public DocumentTest {
protected:
    // A box with link points in the middle of its left, top, right and bottom sides (ids 0 to 3),
    // all in control pixels.
    TMyShape* AddBox(float x, float y, float w = 40, float h = 40)
    {
        TMyShape* s = Doc->GetShapeByID(AddRect(x, y, w, h));
        s->AddLinkPoint({x, y + h / 2});
        s->AddLinkPoint({x + w / 2, y});
        s->AddLinkPoint({x + w, y + h / 2});
        s->AddLinkPoint({x + w / 2, y + h});
        return s;
    }

    TMyLinkLine* Link(TMyShape* a, int32_t pa, TMyShape* b, int32_t pb)
    {
        const int32_t id = Doc->CreateLink({}, a, pa, b, pb);
        return ShapeAs<TMyLinkLine>(Doc->GetShapeByID(id));
    }

    static TArrMyPoint WithoutRepeats(TArrMyPoint p) { return WithoutRepeatsOf(std::move(p)); }

    void ExpectEndsOnLinkPoints(const TMyLinkLine* line)
    {
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->ThePoints.front(),
                  line->GetStartShape()->GetLinkPoint(line->StartSpPtId()));
        EXPECT_EQ(line->ThePoints.back(), line->GetEndShape()->GetLinkPoint(line->EndSpPtId()));
    }
};

TEST_F(ConnectorTest, CreateLinkAttachesBothEndsAndRecordsOneStep)
{
    TMyShape* a = AddBox(50, 100);
    TMyShape* b = AddBox(200, 100);
    const size_t records = Doc->UndoRedoShapes.size();
    const int32_t id = Doc->CreateLink(QStringLiteral("L"), a, 0, b, 2);
    ASSERT_GE(id, 0);
    auto* line = ShapeAs<TMyLinkLine>(Doc->GetShapeByID(id));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Name(), QStringLiteral("L"));
    EXPECT_EQ(a->LinkShapesNo, TMyShapeNo{uint32_t(line->ShapeNo)});
    EXPECT_EQ(b->LinkShapesNo, TMyShapeNo{uint32_t(line->ShapeNo)});
    EXPECT_EQ(Doc->IsLinked(a, b), id);
    EXPECT_EQ(Doc->IsLinked(b, a), id);
    EXPECT_EQ(line->StartSpNo(), a->ShapeNo);
    EXPECT_EQ(line->EndSpPtId(), 2);
    EXPECT_EQ(Doc->UndoRedoShapes.size(), records + 1);
    EXPECT_EQ(Doc->UndoRedoShapes.back().SavedAction, QStringLiteral("ACT_ADD"));
    EXPECT_EQ(Doc->GetSelectedShape(), line);
    ExpectEndsOnLinkPoints(line);
    EXPECT_EQ(Doc->CheckIntegrity(), QString());

    // Undo removes the connector and every reference to it.
    Doc->PopFromUndoRedoShapeList();
    EXPECT_EQ(Doc->GetShapeByID(id), nullptr);
    EXPECT_TRUE(a->LinkShapesNo.empty());
    EXPECT_EQ(Doc->IsLinked(a, b), -1);
    EXPECT_EQ(Doc->CheckIntegrity(), QString());
}

TEST_F(ConnectorTest, CreateLinkRefusesMissingShapesAndLinkPoints)
{
    TMyShape* a = AddBox(50, 100);
    TMyShape* b = AddBox(200, 100);
    TMyShape* bare = Doc->GetShapeByID(AddRect(300, 200));
    struct TCase {
        TMyShape *src, *dest;
        int32_t srcId, destId;
    } cases[] = {{nullptr, b, 0, 0}, {a, nullptr, 0, 0}, {a, b, -1, 0},
                 {a, b, 0, 4},       {a, bare, 0, 0},    {bare, a, 0, 0}};
    const int32_t count = Doc->GetShapesCount();
    for (const TCase& c : cases) {
        EXPECT_EQ(Doc->CreateLink({}, c.src, c.srcId, c.dest, c.destId), -1);
        EXPECT_EQ(Doc->GetShapesCount(), count);
    }
    EXPECT_TRUE(a->LinkShapesNo.empty());
    EXPECT_TRUE(b->LinkShapesNo.empty());
}

TEST_F(ConnectorTest, CreateLinkThatCannotBeAddedLeavesNoNumberBehind)
{
    TMyShape* a = AddBox(50, 100);
    TMyShape* b = AddBox(200, 100);
    Doc->MyLayers.clear();
    EXPECT_EQ(Doc->CreateLink({}, a, 0, b, 2), -1);
    EXPECT_TRUE(a->LinkShapesNo.empty());
    EXPECT_TRUE(b->LinkShapesNo.empty());
    EXPECT_EQ(Doc->CheckIntegrity(), QString());
}

TEST_F(ConnectorTest, AttachingByCodeKeepsOneEntryAndRoutes)
{
    TMyShape* a = AddBox(50, 100);
    TMyShape* b = AddBox(200, 100);
    TMyShape* c = AddBox(200, 250);
    TMyLinkLine* line = Link(a, 2, b, 0);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->CreateDestLink(b->ShapeId, 0));
    EXPECT_TRUE(line->CreateDestLink(b->ShapeId, 0));
    EXPECT_EQ(b->LinkShapesNo.size(), 1u);
    // Moving the end to another shape takes it off the first.
    EXPECT_TRUE(line->CreateDestLink(c->ShapeId, 1));
    EXPECT_TRUE(b->LinkShapesNo.empty());
    EXPECT_EQ(c->LinkShapesNo.size(), 1u);
    ExpectEndsOnLinkPoints(line);
    // Refused: unknown shape, link point out of range; nothing changes.
    EXPECT_FALSE(line->CreateSrcLink(9999, 0));
    EXPECT_FALSE(line->CreateSrcLink(b->ShapeId, 4));
    EXPECT_FALSE(line->CreateSrcLink(b->ShapeId, -1));
    EXPECT_EQ(line->StartSpNo(), a->ShapeNo);
    EXPECT_EQ(Doc->CheckIntegrity(), QString());
}

TEST_F(ConnectorTest, DetachingOneEndOfALoopKeepsTheShapeListingTheConnector)
{
    TMyShape* a = AddBox(50, 100);
    TMyLinkLine* line = Link(a, 0, a, 2);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(a->LinkShapesNo.size(), 1u);
    // Released over empty space: the end lets go; the start still holds on to the shape.
    Doc->GetMainShape(line, TLinkLineEndPoint::llEnd, {400, 300});
    EXPECT_EQ(line->EndSpNo(), -1);
    EXPECT_EQ(line->StartSpNo(), a->ShapeNo);
    EXPECT_EQ(a->LinkShapesNo.size(), 1u);
    EXPECT_EQ(Doc->CheckIntegrity(), QString());
    // Over a link point: attached again, still listed once.
    Doc->GetMainShape(line, TLinkLineEndPoint::llEnd, a->GetLinkPointInZoom(3));
    EXPECT_EQ(line->EndSpNo(), a->ShapeNo);
    EXPECT_EQ(line->EndSpPtId(), 3);
    EXPECT_EQ(a->LinkShapesNo.size(), 1u);
    // Both ends let go: the shape forgets it.
    Doc->GetMainShape(line, TLinkLineEndPoint::llStart, {400, 300});
    Doc->GetMainShape(line, TLinkLineEndPoint::llEnd, {400, 300});
    EXPECT_TRUE(a->LinkShapesNo.empty());
    EXPECT_EQ(Doc->CheckIntegrity(), QString());
}

// ---- Routing --------------------------------------------------------------------------------------

TEST_F(ConnectorTest, SideBySideShapesAreJoinedThroughApproachPoints)
{
    // Stored in document pixels, so every zoom gives the same points; the approach distance is
    // 25 x Zoom screen pixels, 25 document pixels.
    for (double zoom : {1.0, 2.0}) {
        SCOPED_TRACE(zoom);
        SetUp();
        Doc->SetZoom(zoom);
        const float z = float(zoom);
        TMyShape* a = AddBox(50 * z, 100 * z, 40 * z, 40 * z);
        TMyShape* b = AddBox(200 * z, 100 * z, 40 * z, 40 * z);
        TMyShape* c = AddBox(200 * z, 140 * z, 40 * z, 40 * z);
        const TMyLinkLine* level = Link(a, 2, b, 0);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->ThePoints,
                  (TArrMyPoint{{90, 120}, {115, 120}, {175, 120}, {175, 120}, {200, 120}}));
        const TMyLinkLine* lower = Link(a, 2, c, 0);
        ASSERT_NE(lower, nullptr);
        EXPECT_EQ(WithoutRepeats(lower->ThePoints),
                  (TArrMyPoint{{90, 120}, {115, 120}, {175, 120}, {175, 160}, {200, 160}}));
    }
}

TEST(LinkRouterTest, ReferDirectionsFollowTheGuide)
{
    struct TCase {
        Tdirections guide;
        TMyPoint dest;
        TArrDirAndPoints expected;
    } cases[] = {
        {Tdirections::dNone, {100, 50}, {{Tdirections::dRight, {100, 0}}, {Tdirections::dbottom, {100, 50}}}},
        {Tdirections::dbottom, {-100, -50}, {{Tdirections::dLeft, {-100, 0}}, {Tdirections::dTop, {-100, -50}}}},
        {Tdirections::dRight, {100, 50}, {{Tdirections::dbottom, {0, 50}}, {Tdirections::dRight, {100, 50}}}},
        {Tdirections::dLeft, {100, 0}, {{Tdirections::dRight, {100, 0}}}},
        {Tdirections::dNone, {0, 0}, {}},
    };
    for (const TCase& c : cases) {
        TArrDirAndPoints got{{Tdirections::dTop, {9, 9}}};
        GetReferDir({0, 0}, c.dest, got, c.guide);
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].Dir, c.expected[i].Dir);
            EXPECT_EQ(got[i].Apoint, c.expected[i].Apoint);
        }
    }
    // A free route with equal Y is one straight leg.
    const TLinkRouter router(true, {});
    EXPECT_EQ(WithoutRepeatsOf(router.Route(nullptr, {10, 50}, nullptr, {200, 50}, Tdirections::dNone)),
              (TArrMyPoint{{10, 50}, {200, 50}}));
}

TEST_F(ConnectorTest, ApproachPointTieOnACornerGoesBelow)
{
    TMyShape* a = AddBox(50, 100);
    EXPECT_EQ(a->GetMagicPoint(a, {90, 140}), (TMyPoint{90, 165}));
    EXPECT_EQ(a->GetMagicPoint(a, {50, 120}), (TMyPoint{25, 120}));
    Doc->SetZoom(2);
    EXPECT_EQ(a->GetMagicPoint(a, {100, 240}), (TMyPoint{50, 240}));
}

TEST(LinkRouterTest, ObstaclesAreSteppedAroundOnlyNearTheStart)
{
    // The shape itself only gives the obstacle its identity.
    TMyShape box(nullptr);
    const std::vector<TRouteObstacle> near{{&box, {40, 60, 100, 140}}};
    struct TCase {
        const char* what;
        bool around;
        std::vector<TRouteObstacle> obstacles;
        TMyPoint end;
        TArrMyPoint expected;
    } cases[] = {
        // Met 30 pixels along: the route goes down to 20 below the box (tie: bottom) and along.
        {"around", true, near, {300, 100},
         {{0, 100}, {15, 100}, {15, 160}, {300, 160}, {300, 100}, {300, 100}}},
        // The target lies inside the box: not blocked.
        {"target inside", true, near, {60, 100}, {{0, 100}, {60, 100}, {60, 100}}},
        // Beyond the first 150 pixels nothing is looked for.
        {"far", true, {{&box, {400, 60, 460, 140}}}, {600, 100}, {{0, 100}, {600, 100}, {600, 100}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TLinkRouter router(c.around, c.obstacles);
        EXPECT_EQ(router.Route(nullptr, {0, 100}, nullptr, c.end, Tdirections::dNone), c.expected);
    }
    // Without going around, the route turns where it met the box, again and again until the
    // step budget is spent, and never leaves the straight line.
    const TLinkRouter straight(false, near);
    EXPECT_EQ(WithoutRepeatsOf(straight.Route(nullptr, {0, 100}, nullptr, {300, 100},
                                              Tdirections::dNone)),
              (TArrMyPoint{{0, 100}, {15, 100}, {300, 100}}));
}

// ---- Normalisation --------------------------------------------------------------------------------

TEST_F(ConnectorTest, MergePointsStraightensJogsAndKeepsAttachedEnds)
{
    TMyShape* a = AddBox(50, 100);
    TMyShape* b = AddBox(200, 140);
    auto* line = static_cast<TMyLinkLine*>(Doc->CreateAddShapeByName(QStringLiteral("TMyLinkLine")));
    const TArrMyPoint jog{{0, 0}, {0, 100}, {0, 100}, {5, 100}, {5, 200}};

    line->ThePoints = jog;
    line->MergePoints();
    EXPECT_EQ(line->ThePoints, (TArrMyPoint{{0, 0}, {0, 200}}));

    // An attached end stays where it is; the point before the jog moves.
    line->ThePoints = jog;
    line->SetEndSpNo(a->ShapeNo);
    line->SetEndSpPtId(0);
    line->MergePoints();
    EXPECT_EQ(line->ThePoints, (TArrMyPoint{{5, 0}, {5, 200}}));

    // Straightened between two shapes onto a line away from its link points: a Z between them,
    // its middle segment vertical because they are farther apart across than down.
    line->SetStartSpNo(a->ShapeNo);
    line->SetStartSpPtId(2);
    line->SetEndSpNo(b->ShapeNo);
    line->SetEndSpPtId(0);
    line->ThePoints = {{0, 0}, {50, 0}, {100, 3}, {150, 0}, {200, 0}};
    line->MergePoints();
    EXPECT_EQ(line->ThePoints, (TArrMyPoint{{90, 120}, {145, 120}, {145, 160}, {200, 160}}));
    // Up to four points between two attached ends only lose repeats.
    line->ThePoints = {{90, 120}, {92, 120}, {92, 120}, {200, 160}};
    line->MergePoints();
    EXPECT_EQ(line->ThePoints, (TArrMyPoint{{90, 120}, {92, 120}, {200, 160}}));
}

TEST_F(ConnectorTest, PaintingTwiceChangesNothingTheSecondTime)
{
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        SetUp();
        BuildRandomDocument(*Doc, seed, 60);
        // Routed from their shapes, plus a few hand-made routes full of jogs and repeats.
        for (TMyShape* s : Doc->MyShapes)
            Doc->ChangeLinkShapes(s);
        std::mt19937 rng(seed);
        for (TMyShape* s : Doc->MyShapes)
            if (auto* line = ShapeAs<TMyLinkLine>(s); line && rng() % 3 == 0)
                for (int k = 0; k < 6; ++k)
                    line->ThePoints.push_back({float(rng() % 40), float(rng() % 40)});
        TBitmap bmp(Doc->Width(), Doc->Height());
        Doc->DrawAllShape(bmp.Canvas(), {0, 0, Doc->Width(), Doc->Height()});
        const auto once = Snapshot(*Doc);
        Doc->DrawAllShape(bmp.Canvas(), {0, 0, Doc->Width(), Doc->Height()});
        EXPECT_EQ(Snapshot(*Doc), once);
        EXPECT_EQ(Doc->CheckIntegrity(), QString());
    }
}

TEST_F(ConnectorTest, DamagedConnectorsPaintAndFollowWithoutHarm)
{
    // As a damaged file could leave them: link point numbers beyond the list, shape numbers
    // beyond the document, coordinates that are not finite or far out of range.
    TMyShape* a = AddBox(50, 100);
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    const TArrMyPoint wild[] = {
        {{nan, 0}, {10, nan}, {inf, 5}, {-inf, 5}, {5, 3e38f}},
        {{-3e38f, 100}, {3e38f, 100}},
        {{100, -3e38f}, {100, 3e38f}, {200, 3e38f}},
        // Crossed where the screen runs out of integers at a large zoom.
        {{2.2e6f, -1e6f}, {2.2e6f, 1e6f}},
        {{-1e7f, 100}, {1e7f, 100}},
        {},
        {{1, 1}},
    };
    for (const TArrMyPoint& points : wild) {
        auto* line = static_cast<TMyLinkLine*>(
            Doc->CreateAddShapeByName(QStringLiteral("TMyLinkLine")));
        line->ThePoints = points;
        line->SetStartSpNo(a->ShapeNo);
        line->SetStartSpPtId(99);
        line->SetEndSpNo(12345);
        line->SetEndSpPtId(0);
        a->LinkShapesNo.push_back(uint32_t(line->ShapeNo));
        Doc->SelectShapeByCode(line->ShapeId, false);
    }
    for (double zoom : {1.0, 1000.0}) {
        Doc->SetZoom(zoom);
        TBitmap bmp(200, 200);
        Doc->DrawAllShape(bmp.Canvas(), {0, 0, bmp.Width(), bmp.Height()});
        for (TMyShape* s : Doc->MyShapes) {
            s->DrawHot(bmp.Canvas());
            s->InWhichHot({10, 10});
            s->GetMouseCursor(10, 10);
        }
        TMyPoint p{100, 100};
        TMyLinkLine* found = nullptr;
        Doc->IsBreakLineByAPoint(p, found, nullptr);
    }
    Doc->ChangeLinkShapes(a);
    TBitmap bmp(200, 200);
    Doc->DrawAllShape(bmp.Canvas(), {0, 0, bmp.Width(), bmp.Height()});
}

// ---- Following shapes -----------------------------------------------------------------------------

TEST_F(ConnectorTest, MovingAShapeOrItsGroupReroutesItsConnectors)
{
    TMyShape* a = AddBox(50, 100);
    TMyShape* b = AddBox(250, 100);
    TMyShape* other = AddBox(50, 250);
    TMyLinkLine* line = Link(a, 2, b, 0);
    ASSERT_NE(line, nullptr);

    Doc->DragChangeValueDxDyforShapes(a, 0, 60);
    Doc->ChangeLinkShapes(a);
    ExpectEndsOnLinkPoints(line);
    EXPECT_EQ(WithoutRepeats(line->ThePoints),
              (TArrMyPoint{{90, 180}, {115, 180}, {225, 180}, {225, 120}, {250, 120}}));

    const int32_t group = Doc->GroupShapes({a, other}, false);
    TMyShape* g = Doc->GetShapeByID(group);
    ASSERT_NE(g, nullptr);
    Doc->DragChangeValueDxDyforShapes(g, 0, -60);
    Doc->ChangeLinkShapes(g);
    ExpectEndsOnLinkPoints(line);
    EXPECT_EQ(WithoutRepeats(line->ThePoints),
              (TArrMyPoint{{90, 120}, {115, 120}, {225, 120}, {250, 120}}));
    EXPECT_EQ(Doc->CheckIntegrity(), QString());

    // The hosts' operations by code: moving, turning and resizing each let the connector follow.
    Doc->Move(b, 30, 20);
    ExpectEndsOnLinkPoints(line);
    Doc->Rotate(b, 0.5f);
    ExpectEndsOnLinkPoints(line);
    // A group scales its members' link points with them.
    const TMyPoint before = a->GetLinkPoint(2);
    const TMyPoint corner = g->GetPointInZoom(2);
    Doc->SizeShape(g, 2, {corner.X + 40, corner.Y + 30});
    EXPECT_NE(a->GetLinkPoint(2), before);
    ExpectEndsOnLinkPoints(line);
    EXPECT_EQ(Doc->CheckIntegrity(), QString());
}

TEST_F(ConnectorTest, AnEditedRouteKeepsItsInnerPointsExceptThoseNearTheMovedShape)
{
    TMyShape* a = AddBox(50, 100);
    TMyShape* b = AddBox(300, 300);
    TMyLinkLine* line = Link(a, 2, b, 0);
    ASSERT_NE(line, nullptr);
    // The user's route: out to the right, down, far right, down, into b.
    line->ThePoints = {{90, 120}, {115, 120}, {115, 200}, {200, 200}, {200, 320}, {275, 320},
                       {300, 320}};
    line->IsAutoMode = false;
    const TArrMyPoint tail(line->ThePoints.begin() + 3, line->ThePoints.end());

    Doc->DragChangeValueDxDyforShapes(a, 0, 40);
    Doc->ChangeLinkShapes(a);
    EXPECT_FALSE(line->IsAutoMode);
    ExpectEndsOnLinkPoints(line);
    ASSERT_GE(line->ThePoints.size(), tail.size());
    EXPECT_EQ(TArrMyPoint(line->ThePoints.end() - ptrdiff_t(tail.size()), line->ThePoints.end()),
              tail);

    // Moving the end shape keeps the start of the route.
    const TArrMyPoint head(line->ThePoints.begin(), line->ThePoints.end() - 3);
    Doc->DragChangeValueDxDyforShapes(b, 0, 30);
    Doc->ChangeLinkShapes(b);
    ExpectEndsOnLinkPoints(line);
    EXPECT_EQ(TArrMyPoint(line->ThePoints.begin(), line->ThePoints.begin() + ptrdiff_t(head.size())),
              head);

    // Three points or fewer: back to automatic mode, routed whole.
    line->ThePoints = {{90, 160}, {200, 200}, {300, 350}};
    Doc->ChangeLinkShapes(a);
    EXPECT_TRUE(line->IsAutoMode);
    ExpectEndsOnLinkPoints(line);
}

TEST_F(ConnectorTest, ANumberOutsideTheListIsPassedOver)
{
    TMyShape* a = AddBox(50, 100);
    TMyShape* b = AddBox(250, 100);
    TMyLinkLine* line = Link(a, 2, b, 0);
    ASSERT_NE(line, nullptr);
    a->LinkShapesNo.insert(a->LinkShapesNo.begin(), {9999u, uint32_t(b->ShapeNo)});
    Doc->DragChangeValueDxDyforShapes(a, 0, 60);
    Doc->ChangeLinkShapes(a);
    ExpectEndsOnLinkPoints(line);
}

TEST_F(ConnectorTest, SwitchingTheDrawStyle)
{
    TMyShape* a = AddBox(50, 100);
    TMyShape* b = AddBox(250, 200);
    TMyLinkLine* line = Link(a, 2, b, 0);
    ASSERT_NE(line, nullptr);
    line->IsAutoMode = false;
    line->SetLinkLineDrawStyle(TLinkLineDrawStyle::lldsFree);
    EXPECT_EQ(line->ThePoints, (TArrMyPoint{{90, 120}, {250, 220}}));
    // A free connector follows as a straight line.
    Doc->DragChangeValueDxDyforShapes(a, 0, 10);
    Doc->ChangeLinkShapes(a);
    EXPECT_EQ(line->ThePoints, (TArrMyPoint{{90, 130}, {250, 220}}));
    line->SetLinkLineDrawStyle(TLinkLineDrawStyle::lldsHV);
    EXPECT_TRUE(line->IsAutoMode);
    EXPECT_EQ(WithoutRepeats(line->ThePoints),
              (TArrMyPoint{{90, 130}, {115, 130}, {225, 130}, {225, 220}, {250, 220}}));
}

TEST_F(ConnectorTest, UndoOfFlipsAlignmentAndMovesLeavesConnectorsAttached)
{
    TMyShape* a = AddBox(50, 100, 60, 40);
    TMyShape* b = AddBox(250, 160);
    TMyLinkLine* line = Link(a, 2, b, 0);
    ASSERT_NE(line, nullptr);
    const auto before = Snapshot(*Doc);
    Doc->ClearAllUndoStuff();

    Doc->FlipHoriz(a);
    ExpectEndsOnLinkPoints(line);
    Doc->PopFromUndoRedoShapeList();
    ExpectEndsOnLinkPoints(line);

    Doc->SelectShapeByCode(a->ShapeId, true);
    Doc->SelectShapeByCode(b->ShapeId, false);
    Doc->AlignTop();
    ExpectEndsOnLinkPoints(line);
    EXPECT_EQ(a->GetLinkPoint(2).Y, b->GetLinkPoint(0).Y - 0);
    Doc->PopFromUndoRedoShapeList();
    ExpectEndsOnLinkPoints(line);

    Doc->PushtoUndoRedoShapeList({b}, QStringLiteral("ACT_CHANGE"));
    Doc->DragChangeValueDxDyforShapes(b, 30, -70);
    Doc->ChangeLinkShapes(b);
    ExpectEndsOnLinkPoints(line);
    Doc->PopFromUndoRedoShapeList();
    ExpectEndsOnLinkPoints(line);

    EXPECT_EQ(Snapshot(*Doc), before);
    EXPECT_EQ(Doc->CheckIntegrity(), QString());
}

// ---- The link highlight ---------------------------------------------------------------------------

TEST_F(ConnectorTest, HoverHighlightsOneLinkPointAtATime)
{
    TMyShape* a = AddBox(50, 100);
    TMyShape* b = AddBox(250, 100);
    Doc->DeSelectedAllShapesByCode();
    Doc->Repaint();
    const QImage clean = Doc->Surface();
    auto changed = [&] {
        int n = 0;
        const QImage& now = Doc->Surface();
        for (int y = 0; y < now.height(); ++y)
            for (int x = 0; x < now.width(); ++x)
                n += now.pixel(x, y) != clean.pixel(x, y);
        return n;
    };
    int32_t no = -1, id = -1;
    ASSERT_TRUE(Doc->InWhichShapeWhichHotLinkId(no, id, {52, 121}));
    EXPECT_EQ(no, a->ShapeNo);
    EXPECT_EQ(id, 0);
    const int once = changed();
    EXPECT_GT(once, 0);
    const QImage first = Doc->Surface();
    ASSERT_TRUE(Doc->InWhichShapeWhichHotLinkId(no, id, {51, 119}));
    EXPECT_EQ(Doc->Surface(), first);

    // The same link point number on another shape: the highlight moves there.
    ASSERT_TRUE(Doc->InWhichShapeWhichHotLinkId(no, id, {250, 120}));
    EXPECT_EQ(no, b->ShapeNo);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(Doc->mcHotLinkShape, b);
    EXPECT_EQ(changed(), once);
    EXPECT_NE(Doc->Surface(), first);

    EXPECT_FALSE(Doc->InWhichShapeWhichHotLinkId(no, id, {150, 300}));
    EXPECT_EQ(no, -1);
    EXPECT_EQ(id, -1);
    EXPECT_EQ(Doc->mcHotLinkShape, nullptr);
    EXPECT_EQ(changed(), 0);
}

TEST_F(ConnectorTest, ASelectedShapeOffersLinkPointsOnlyWhenAlone)
{
    TMyShape* a = AddBox(50, 100);
    TMyShape* b = AddBox(250, 100);
    int32_t no = -1, id = -1;
    Doc->SelectShapeByCode(a->ShapeId, true);
    Doc->SelectShapeByCode(b->ShapeId, false);
    EXPECT_FALSE(Doc->InWhichShapeWhichHotLinkId(no, id, {50, 120}));
    Doc->SelectShapeByCode(a->ShapeId, true);
    EXPECT_TRUE(Doc->InWhichShapeWhichHotLinkId(no, id, {50, 120}));
    EXPECT_EQ(no, a->ShapeNo);
    // b is not selected: it offers its link points whatever else is selected.
    EXPECT_TRUE(Doc->InWhichShapeWhichHotLinkId(no, id, {250, 120}));
    Doc->ClearAllLinkHot();
    EXPECT_EQ(Doc->mcHotLinkShape, nullptr);
    EXPECT_EQ(Doc->mcHotLinkId, -1);
}

} // namespace
} // namespace vevav::test
