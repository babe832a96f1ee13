// Editing connectors: handles and cursors, dragging corners and segments with attached ends kept
// in place, splitting a connector with a new connector or a dropped split point, hops where
// connectors cross, and merging lines end to end.

#include <gtest/gtest.h>

#include "DocumentFixture.h"
#include "DocumentSnapshot.h"
#include "connectors/LinkShapes.h"
#include "platform/Bitmap.h"
#include "paint/PaintPrimitives.h"
#include "platform/Round.h"

namespace vevav::test {
namespace {

class ConnectorEditingTest : public DocumentTest {
protected:
    // A box with link points in the middle of its left, top, right and bottom sides (0 to 3);
    // arguments in document pixels.
    TMyShape* AddBox(float x, float y, float w = 40, float h = 40)
    {
        const float z = float(Doc->Zoom());
        TMyShape* s = Doc->GetShapeByID(AddRect(x * z, y * z, w * z, h * z));
        s->LinkPoints = {{x, y + h / 2}, {x + w / 2, y}, {x + w, y + h / 2}, {x + w / 2, y + h}};
        return s;
    }

    // A connector added by code with the given document points, nothing attached.
    TMyLinkLine* AddFreeConnector(const TArrMyPoint& points)
    {
        auto* line = static_cast<TMyLinkLine*>(
            Doc->CreateAddShapeByName(QStringLiteral("TMyLinkLine")));
        line->ThePoints = points;
        return line;
    }

    // A routed, normalised connector from the right of a box at (50, 100) to the left of a box at
    // (250, 200): (90, 120), (225, 120), (225, 220), (250, 220).
    TMyLinkLine* AddThreeSegments()
    {
        A = AddBox(50, 100);
        B = AddBox(250, 200);
        auto* line = ShapeAs<TMyLinkLine>(Doc->GetShapeByID(Doc->CreateLink({}, A, 2, B, 0)));
        line->MergePoints();
        return line;
    }

    static bool Orthogonal(const TArrMyPoint& p)
    {
        for (size_t i = 0; i + 1 < p.size(); ++i)
            if (p[i].X != p[i + 1].X && p[i].Y != p[i + 1].Y)
                return false;
        return true;
    }

    // Drags handle h of the line by d document pixels, through screen points at the zoom.
    static void DragHandle(TMyLinkLine* line, int32_t h, TMyPoint d, double zoom)
    {
        line->SelectedHotId = h;
        line->SizeChangeValue({100, 100},
                              {float(100 + d.X * zoom), float(100 + d.Y * zoom)});
    }

    TMyShape* A = nullptr;
    TMyShape* B = nullptr;
};

TEST_F(ConnectorEditingTest, HandlesAndCursors)
{
    TMyLinkLine* line = AddFreeConnector({{100, 100}, {106, 100}, {106, 200}});
    // Point 0 and the midpoint of segment 0 both hold (102, 100): the midpoint wins.
    EXPECT_EQ(line->InWhichHot({102, 100}), 3 + 0);
    EXPECT_EQ(line->InWhichHot({106, 199}), 2);
    EXPECT_EQ(line->InWhichHot({150, 150}), -1);
    EXPECT_EQ(line->GetMouseCursor(106, 199), crSizeAll);
    EXPECT_EQ(line->GetMouseCursor(102, 100), crSizeNS);
    EXPECT_EQ(line->GetMouseCursor(106, 150), crSizeWE);
    EXPECT_EQ(line->GetMouseCursor(300, 300), crCross);
    // While drawing, over another connector: the split cursor.
    Doc->SetShapeTool(TDrawTool::SpLinkLine);
    TMyLinkLine* other = AddFreeConnector({{10, 250}, {10, 300}});
    EXPECT_EQ(line->GetMouseCursor(12, 270), 1);
    EXPECT_EQ(other->GetMouseCursor(300, 300), crCross);
    Doc->SetShapeTool(TDrawTool::SpRotateSelecting);
    EXPECT_EQ(line->InWhichHot({106, 199}), -1);
}

TEST_F(ConnectorEditingTest, DraggingTheMiddleSegmentKeepsEndsAndRightAngles)
{
    for (double zoom : {1.0, 2.0}) {
        SCOPED_TRACE(zoom);
        SetUp();
        Doc->SetZoom(zoom);
        TMyLinkLine* line = AddThreeSegments();
        ASSERT_EQ(line->ThePoints,
                  (TArrMyPoint{{90, 120}, {225, 120}, {225, 220}, {250, 220}}));
        DragHandle(line, 4 + 1, {-30, 7}, zoom);
        EXPECT_EQ(line->ThePoints, (TArrMyPoint{{90, 120}, {195, 120}, {195, 220}, {250, 220}}));
        EXPECT_FALSE(line->IsAutoMode);
        EXPECT_TRUE(Orthogonal(line->ThePoints));
        EXPECT_EQ(line->StartSpNo(), A->ShapeNo);
        EXPECT_EQ(line->EndSpNo(), B->ShapeNo);
    }
}

TEST_F(ConnectorEditingTest, DraggingTheFirstSegmentOfAnAttachedStartInsertsAJog)
{
    TMyLinkLine* line = AddThreeSegments();
    DragHandle(line, 4 + 0, {0, 20}, 1);
    // The jog sits a quarter of the way along; the part at the link point stays.
    EXPECT_EQ(line->ThePoints, (TArrMyPoint{{90, 120}, {123.75f, 120}, {123.75f, 140},
                                            {225, 140}, {225, 220}, {250, 220}}));
    EXPECT_TRUE(Orthogonal(line->ThePoints));

    // A corner next to the attached end: a jog in the middle of the end's segment keeps the
    // part at the link point; the corner's other neighbour follows across its segment.
    TMyLinkLine* other = AddThreeSegments();
    DragHandle(other, 2, {10, 0}, 1);
    EXPECT_EQ(other->ThePoints, (TArrMyPoint{{90, 120}, {235, 120}, {235, 220}, {237.5f, 220},
                                             {237.5f, 220}, {250, 220}}));
}

TEST_F(ConnectorEditingTest, ACornerDraggedLeftOrUpStaysAutomatic)
{
    TMyLinkLine* line = AddThreeSegments();
    DragHandle(line, 1, {-10, -5}, 1);
    EXPECT_TRUE(line->IsAutoMode);
    EXPECT_TRUE(Orthogonal(line->ThePoints));
    // The next move of a linked shape routes it whole again.
    Doc->DragChangeValueDxDyforShapes(A, 0, 10);
    Doc->ChangeLinkShapes(A);
    line->MergePoints();
    EXPECT_EQ(line->ThePoints, (TArrMyPoint{{90, 130}, {225, 130}, {225, 220}, {250, 220}}));
}

TEST_F(ConnectorEditingTest, UndoOfASegmentDrag)
{
    TMyLinkLine* line = AddThreeSegments();
    const auto before = Snapshot(*Doc);
    Doc->PushtoUndoRedoShapeList({line}, QStringLiteral("ACT_CHANGE"));
    DragHandle(line, 4 + 1, {-30, 7}, 1);
    Doc->PopFromUndoRedoShapeList();
    EXPECT_EQ(Snapshot(*Doc), before);
    EXPECT_EQ(Doc->CheckIntegrity(), QString());
}

TEST_F(ConnectorEditingTest, FindingTheConnectorUnderAPoint)
{
    TMyLinkLine* line = AddFreeConnector({{100, 100}, {200, 100}, {200, 200}});
    struct TCase {
        TMyPoint at;
        int32_t segment;
        TMyPoint snapped;
    } cases[] = {
        {{150, 103}, 0, {150, 100}}, {{150, 96}, 0, {150, 100}}, {{197, 150}, 1, {200, 150}},
        {{150, 105}, -1, {150, 105}}, {{100, 100}, -1, {100, 100}}, {{200, 200}, -1, {200, 200}},
    };
    for (const TCase& c : cases) {
        TMyPoint p = c.at;
        TMyLinkLine* found = nullptr;
        EXPECT_EQ(Doc->IsBreakLineByAPoint(p, found, nullptr), c.segment);
        EXPECT_EQ(found, c.segment >= 0 ? line : nullptr);
        EXPECT_EQ(p, c.snapped);
    }
    TMyPoint p{150, 100};
    TMyLinkLine* found = nullptr;
    EXPECT_EQ(Doc->IsBreakLineByAPoint(p, found, line), -1);
}

TEST_F(ConnectorEditingTest, ANewConnectorEndingOnAnotherSplitsIt)
{
    for (double zoom : {1.0, 2.0}) {
        SCOPED_TRACE(zoom);
        SetUp();
        Doc->SetZoom(zoom);
        TMyLinkLine* S = AddThreeSegments();
        S->Pen().SetColor(clRed);
        S->SetArrowStyle(TArrowStyle::ADouble);
        const int32_t shapes = Doc->GetShapesCount();
        const size_t records = Doc->UndoRedoShapes.size();
        const auto before = Snapshot(*Doc);
        // W is drawn from (150, 300) up to the vertical segment of S, 2 pixels beside it.
        TMyLinkLine* W = AddFreeConnector({{150, 300}, {223, 170}});
        const int32_t wId = W->ShapeId;
        const float z = float(zoom);
        TPoint top{Round(223 * z), Round(170 * z)};
        W->Drawed({Round(150 * z), Round(300 * z)}, top);

        ASSERT_EQ(Doc->GetShapesCount(), shapes + 3);
        auto* L = ShapeAs<TMyLineLinkLine>(Doc->GetShapeByNo(shapes + 2));
        auto* N = ShapeAs<TMyLinkLine>(Doc->GetShapeByNo(shapes + 1));
        ASSERT_NE(L, nullptr);
        ASSERT_NE(N, nullptr);
        // The split point sits on the segment, in document pixels at every zoom.
        EXPECT_EQ(L->LinkPoints, (TArrMyPoint{{225, 170}}));
        EXPECT_EQ(S->ThePoints, (TArrMyPoint{{90, 120}, {225, 120}, {225, 170}}));
        EXPECT_EQ(N->ThePoints, (TArrMyPoint{{225, 170}, {225, 220}, {250, 220}}));
        EXPECT_EQ(S->EndSpNo(), L->ShapeNo);
        EXPECT_EQ(N->StartSpNo(), L->ShapeNo);
        EXPECT_EQ(N->EndSpNo(), B->ShapeNo);
        EXPECT_EQ(W->EndSpNo(), L->ShapeNo);
        EXPECT_EQ(L->LinkShapesNo.size(), 3u);
        EXPECT_EQ(B->LinkShapesNo, TMyShapeNo{uint32_t(N->ShapeNo)});
        // Both parts look like the whole; each keeps the head at its own far end.
        EXPECT_EQ(N->Pen().Color(), clRed);
        EXPECT_EQ(S->ArrowStyle(), TArrowStyle::ARight);
        EXPECT_EQ(N->ArrowStyle(), TArrowStyle::ALeft);
        EXPECT_EQ(Doc->CheckIntegrity(), QString());
        // The change of S and the three additions.
        ASSERT_EQ(Doc->UndoRedoShapes.size(), records + 4);
        for (int i = 0; i < 4; ++i) {
            Doc->PopFromUndoRedoShapeList();
            EXPECT_EQ(Doc->CheckIntegrity(), QString());
        }
        EXPECT_EQ(Doc->GetShapeByID(wId), nullptr);
        EXPECT_EQ(Doc->GetShapesCount(), shapes);
        // S is whole again, attached to B as before.
        EXPECT_EQ(Snapshot(*Doc), before);
    }
}

TEST_F(ConnectorEditingTest, ADroppedSplitPointSnapsOntoTheSegmentAndSplitsIt)
{
    for (double zoom : {1.0, 2.0}) {
        SCOPED_TRACE(zoom);
        SetUp();
        Doc->SetZoom(zoom);
        TMyLinkLine* S = AddThreeSegments();
        auto* L = static_cast<TMyLineLinkLine*>(
            Doc->CreateAddShapeByName(QStringLiteral("TMyLineLinkLine")));
        const float z = float(zoom);
        // Placed 3 pixels right of the vertical segment at x = 225.
        L->AddPointByMouse({Round(228 * z), Round(160 * z)});
        TPoint top{};
        L->Drawed({}, top);
        EXPECT_EQ(L->LinkPoints, (TArrMyPoint{{225, 160}}));
        EXPECT_EQ(L->GetCenterPoint(), (TMyPoint{225, 160}));
        EXPECT_EQ(S->ThePoints.back(), (TMyPoint{225, 160}));
        EXPECT_EQ(S->EndSpNo(), L->ShapeNo);
        EXPECT_EQ(L->LinkShapesNo.size(), 2u);
        auto* N = ShapeAs<TMyLinkLine>(Doc->GetShapeByNo(Doc->GetShapesCount() - 1));
        ASSERT_NE(N, nullptr);
        EXPECT_EQ(N->ThePoints.front(), (TMyPoint{225, 160}));
        EXPECT_EQ(N->EndSpNo(), B->ShapeNo);
        EXPECT_EQ(Doc->CheckIntegrity(), QString());
    }
}

// ---- Hops -----------------------------------------------------------------------------------------

class HopTest : public ConnectorEditingTest {
protected:
    // Paints the whole control into a white bitmap the way a scene painting does.
    void PaintScene(TBitmap& bmp)
    {
        bmp.SetSize(Doc->Width(), Doc->Height());
        bmp.Canvas().Brush().SetColor(clWhite);
        bmp.Canvas().FillRect({0, 0, bmp.Width(), bmp.Height()});
        Doc->DrawAllShape(bmp.Canvas(), {0, 0, Doc->Width(), Doc->Height()});
    }
    static bool Ink(TBitmap& bmp, double x, double y)
    {
        return bmp.Canvas().Pixels(Round(x), Round(y)) != clWhite;
    }
};

TEST_F(HopTest, AHorizontalSegmentHopsOverAVerticalOne)
{
    for (double zoom : {1.0, 2.0}) {
        SCOPED_TRACE(zoom);
        SetUp();
        Doc->SetZoom(zoom);
        const double r = 8 * zoom;
        AddFreeConnector({{20, 100}, {200, 100}});
        AddFreeConnector({{100, 50}, {100, 150}});
        const double cx = 100 * zoom, cy = 100 * zoom;
        TBitmap bmp;
        PaintScene(bmp);
        EXPECT_TRUE(Ink(bmp, cx, cy - r)) << "the top of the hop";
        EXPECT_FALSE(Ink(bmp, cx + r / 2, cy)) << "the gap under the hop";
        EXPECT_TRUE(Ink(bmp, cx + r + 3, cy));
        EXPECT_TRUE(Ink(bmp, cx - r - 3, cy));

        Doc->SetCrossLine(false);
        PaintScene(bmp);
        EXPECT_FALSE(Ink(bmp, cx + 2, cy - r));
        EXPECT_TRUE(Ink(bmp, cx + r / 2, cy));
    }
}

TEST_F(HopTest, CrossingsTooCloseGetNoHop)
{
    AddFreeConnector({{20, 100}, {200, 100}});
    // 10 pixels after the first crossing, and 5 before the segment's end.
    for (float x : {100.f, 110.f, 195.f})
        AddFreeConnector({{x, 50}, {x, 150}});
    TBitmap bmp;
    PaintScene(bmp);
    EXPECT_TRUE(Ink(bmp, 100, 92));
    EXPECT_FALSE(Ink(bmp, 104, 100));
    EXPECT_TRUE(Ink(bmp, 112, 100)) << "no gap at the second crossing";
    EXPECT_FALSE(Ink(bmp, 113, 92));
    EXPECT_TRUE(Ink(bmp, 191, 100)) << "no gap near the end";
}

TEST_F(HopTest, HopsComeFromTheShapesPaintedOnThatCanvas)
{
    TMyLinkLine* h = AddFreeConnector({{20, 100}, {200, 100}});
    AddFreeConnector({{100, 50}, {100, 150}});
    // The screen's last choice of shapes says nothing about another canvas.
    Doc->WillDrawShapesNo = {0, 1};
    TBitmap alone(Doc->Width(), Doc->Height());
    alone.Canvas().Brush().SetColor(clWhite);
    alone.Canvas().FillRect({0, 0, alone.Width(), alone.Height()});
    h->Draw(alone.Canvas());
    EXPECT_TRUE(Ink(alone, 104, 100)) << "painted alone, it crosses nothing";
    Doc->WillDrawShapesNo.clear();
    TBitmap scene;
    PaintScene(scene);
    EXPECT_FALSE(Ink(scene, 104, 100));
    EXPECT_TRUE(Ink(scene, 100, 92));
}

TEST_F(ConnectorEditingTest, AConnectorDraggedAloneTakesTheLinkPointsItIsDroppedOn)
{
    TMyLinkLine* line = AddThreeSegments();
    TMyShape* c = AddBox(250, 300);
    // Dropped so that its end lies on c's left link point (250, 320): the start lets go of A.
    Doc->SelectShapeByCode(line->ShapeId, true);
    Doc->DragChangeValueDxDyforShapes(line, 0, 100);
    EXPECT_EQ(line->StartSpNo(), -1);
    EXPECT_EQ(line->EndSpNo(), c->ShapeNo);
    EXPECT_EQ(line->EndSpPtId(), 0);
    EXPECT_TRUE(A->LinkShapesNo.empty());
    EXPECT_TRUE(B->LinkShapesNo.empty());
    EXPECT_EQ(Doc->CheckIntegrity(), QString());
    // Moved with other shapes, it keeps its attachments.
    Doc->SelectShapeByCode(A->ShapeId, false);
    Doc->DragChangeValueDxDyforShapes(line, 0, 10);
    EXPECT_EQ(line->EndSpNo(), c->ShapeNo);
}

TEST_F(HopTest, ThePreviewWhileDrawingShowsOnlyTheNewestRoute)
{
    A = AddBox(50, 100);
    auto newConnector = [&] {
        auto* line = static_cast<TMyLinkLine*>(
            Doc->CreateAddShapeByName(QStringLiteral("TMyLinkLine")));
        line->SetStartSpNo(A->ShapeNo);
        line->SetStartSpPtId(2);
        A->LinkShapesNo.push_back(uint32_t(line->ShapeNo));
        return line;
    };
    TBitmap moved, direct;
    for (TBitmap* b : {&moved, &direct}) {
        b->SetSize(Doc->Width(), Doc->Height());
        b->Canvas().Brush().SetColor(clWhite);
        b->Canvas().FillRect({0, 0, b->Width(), b->Height()});
    }
    TMyLinkLine* line = newConnector();
    line->Drawing(moved.Canvas(), {90, 120}, {300, 250});
    line->Drawing(moved.Canvas(), {90, 120}, {250, 60});
    EXPECT_EQ(line->ThePoints.front(), (TMyPoint{90, 120}));
    EXPECT_EQ(line->ThePoints.back(), (TMyPoint{250, 60}));
    newConnector()->Drawing(direct.Canvas(), {90, 120}, {250, 60});
    EXPECT_EQ(moved.Image(), direct.Image());
}

// ---- Painting -------------------------------------------------------------------------------------

TEST_F(HopTest, HandlesAndLinkPointMarkers)
{
    const TColor hot = Global_ColorofHot;
    Doc->SetColorOfHot(clLime);
    TMyLinkLine* line = AddFreeConnector({{50, 50}, {150, 50}, {150, 150}});
    TBitmap bmp;
    bmp.SetSize(Doc->Width(), Doc->Height());
    bmp.Canvas().Brush().SetColor(clWhite);
    bmp.Canvas().FillRect({0, 0, bmp.Width(), bmp.Height()});
    line->DrawHot(bmp.Canvas());
    // Squares at the ends and the midpoints, a diamond at the inner corner, in the hot colour.
    for (TPoint p : {TPoint{50, 50}, TPoint{150, 150}, TPoint{100, 50}, TPoint{150, 100},
                     TPoint{150, 50}})
        EXPECT_EQ(bmp.Canvas().Pixels(p.X, p.Y), clLime) << p.X << "," << p.Y;
    // The diamond leaves its corners' neighbourhood out; a square would not.
    EXPECT_NE(bmp.Canvas().Pixels(147, 47), clLime);
    EXPECT_EQ(bmp.Canvas().Pixels(46, 46), clBlack) << "a square's outline";

    // A link point is a cross; a split point a filled circle.
    auto* cross =
        static_cast<TMyLinkPoint*>(Doc->CreateAddShapeByName(QStringLiteral("TMyLinkPoint")));
    cross->AddPointByMouse({300, 100});
    cross->SetSize(20);
    auto* dot = static_cast<TMyLineLinkLine*>(
        Doc->CreateAddShapeByName(QStringLiteral("TMyLineLinkLine")));
    dot->AddPointByMouse({300, 200});
    EXPECT_EQ(dot->LinkPoints, (TArrMyPoint{{300, 200}}));
    cross->Pen().SetColor(clRed);
    dot->Pen().SetColor(clBlue);
    cross->Draw(bmp.Canvas());
    dot->Draw(bmp.Canvas());
    EXPECT_EQ(bmp.Canvas().Pixels(300, 100), clRed);
    EXPECT_EQ(bmp.Canvas().Pixels(298, 98), clRed);
    EXPECT_NE(bmp.Canvas().Pixels(300, 97), clRed);
    EXPECT_EQ(bmp.Canvas().Pixels(300, 200), clBlue);
    EXPECT_EQ(bmp.Canvas().Pixels(302, 199), clBlue);
    EXPECT_EQ(cross->InWhichHot({300, 100}), -1);
    Global_ColorofHot = hot;
}

// ---- Merging lines --------------------------------------------------------------------------------

TEST_F(ConnectorEditingTest, ALineJoiningTwoPolylinesMergesThem)
{
    const TArrMyPoint a{{50, 50}, {100, 60}, {150, 50}};
    const TArrMyPoint b{{250, 50}, {300, 80}, {350, 50}};
    struct TCase {
        const char* what;
        TXYMode mode;
        bool fromALast, toBFirst;
        TArrMyPoint expected;
    } cases[] = {
        {"last of A to first of B", TXYMode::Mode0, true, true,
         {{50, 50}, {100, 60}, {150, 50}, {250, 50}, {300, 80}, {350, 50}}},
        {"first of A to last of B", TXYMode::Mode0, false, false,
         {{150, 50}, {100, 60}, {50, 50}, {350, 50}, {300, 80}, {250, 50}}},
        {"mirrored both ways", TXYMode::Mode2, true, true,
         {{50, 50}, {100, 60}, {150, 50}, {250, 50}, {300, 80}, {350, 50}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Doc->SetXYMode(c.mode);
        Doc->SetMergeLineShape(true);
        TMyShape* pa = Doc->CreateAddShapeByName(QStringLiteral("TMyPolyLine"));
        pa->ThePoints = a;
        TMyShape* pb = Doc->CreateAddShapeByName(QStringLiteral("TMyPolyLine"));
        pb->ThePoints = b;
        auto* line = static_cast<TMyLine*>(Doc->CreateAddShapeByName(QStringLiteral("TMyLine")));
        const TMyPoint from = c.fromALast ? a.back() : a.front();
        const TMyPoint to = c.toBFirst ? b.front() : b.back();
        line->ThePoints = {from, to};
        Doc->GetMergeShape(line, true, from);
        TPoint top{Round(to.X), Round(to.Y)};
        line->Drawed({Round(from.X), Round(from.Y)}, top);
        EXPECT_EQ(line->startMergeShapeId, pa->ShapeId);
        EXPECT_EQ(line->endMergeShapeId, pb->ShapeId);
        const int32_t ids[] = {pa->ShapeId, pb->ShapeId, line->ShapeId};

        const int32_t id = Doc->CreateAndDelete(line);
        ASSERT_GE(id, 0);
        EXPECT_EQ(Doc->GetShapeByID(id)->ThePoints, c.expected);
        for (int32_t gone : ids)
            EXPECT_EQ(Doc->GetShapeByID(gone), nullptr);
        EXPECT_EQ(Doc->GetShapesCount(), 1);
        EXPECT_EQ(Doc->CheckIntegrity(), QString());
    }
}

TEST_F(ConnectorEditingTest, AMergeThatCannotAddKeepsTheLines)
{
    TMyShape* pa = Doc->CreateAddShapeByName(QStringLiteral("TMyPolyLine"));
    pa->ThePoints = {{50, 50}, {100, 60}};
    TMyShape* pb = Doc->CreateAddShapeByName(QStringLiteral("TMyLine"));
    pb->ThePoints = {{200, 50}, {250, 80}};
    auto* line = static_cast<TMyLine*>(Doc->CreateAddShapeByName(QStringLiteral("TMyLine")));
    line->ThePoints = {{100, 60}, {200, 50}};
    // Only plain lines and polylines offer their ends; the line being drawn does not.
    int32_t id = -1, no = -1;
    EXPECT_TRUE(Doc->InWhichShapeWhichPointNo(id, no, {101, 61}));
    EXPECT_EQ(id, pa->ShapeId);
    EXPECT_EQ(no, 1);
    line->startMergeShapeId = pa->ShapeId;
    line->startMergeShapePointNo = 1;
    line->endMergeShapeId = pb->ShapeId;
    line->endMergeShapePointNo = 0;
    Doc->MyLayers.clear();
    EXPECT_EQ(Doc->CreateAndDelete(line), -1);
    EXPECT_EQ(Doc->GetShapesCount(), 3);
}

TEST_F(ConnectorEditingTest, ClosePolygonNeedsAPolygonBeingDrawn)
{
    // Without a polygon being drawn nothing is pressed or released (closing one being drawn is
    // tested with the mouse).
    AddRect(10, 10);
    Doc->ClosePolygon();
    EXPECT_EQ(Doc->GetShapesCount(), 1);
}

} // namespace
} // namespace vevav::test
