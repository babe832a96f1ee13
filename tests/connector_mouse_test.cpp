// Connectors drawn and split with the mouse, and a polygon closed by code, through the control's
// own mouse handlers.

#include <gtest/gtest.h>

#include <QCursor>

#include "MouseFixture.h"
#include "connectors/LinkShapes.h"

namespace vevav::test {
namespace {

class ConnectorMouseTest : public MouseTest {
protected:
    // A box with link points in the middle of its four sides (0 left, 1 top, 2 right, 3 bottom).
    TMyShape* AddBox(float x, float y, float w = 40, float h = 40)
    {
        TMyShape* s = Doc->GetShapeByID(AddRect(x, y, w, h));
        s->LinkPoints = {{x, y + h / 2}, {x + w / 2, y}, {x + w, y + h / 2}, {x + w / 2, y + h}};
        return s;
    }
};

TEST_F(ConnectorMouseTest, AConnectorDrawnBetweenTwoLinkPointsIsAttachedAndRouted)
{
    TMyShape* a = AddBox(50, 100);
    TMyShape* b = AddBox(250, 200);
    Doc->DeSelectedAllShapesByCode();
    Doc->SetShapeTool(TDrawTool::SpLinkLine);
    Drag(90, 120, 250, 220);
    ASSERT_EQ(Doc->GetShapesCount(), 3);
    auto* line = ShapeAs<TMyLinkLine>(Last());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->StartSpNo(), a->ShapeNo);
    EXPECT_EQ(line->StartSpPtId(), 2);
    EXPECT_EQ(line->EndSpNo(), b->ShapeNo);
    EXPECT_EQ(line->EndSpPtId(), 0);
    EXPECT_EQ(line->ThePoints.front(), (TMyPoint{90, 120}));
    EXPECT_EQ(line->ThePoints.back(), (TMyPoint{250, 220}));
    EXPECT_EQ(Doc->IsLinked(a, b), line->ShapeId);
    EXPECT_EQ(Doc->CheckIntegrity(), QString());
    // Moving a shape afterwards drags the connector along.
    Doc->DragChangeValueDxDyforShapes(b, 0, 40);
    Doc->ChangeLinkShapes(b);
    EXPECT_EQ(line->ThePoints.back(), (TMyPoint{250, 260}));

    // Drawn with two clicks, from b's bottom to a's bottom.
    Doc->DeSelectedAllShapesByCode();
    Doc->SetShapeTool(TDrawTool::SpLinkLine);
    Click(270, 280);
    EXPECT_EQ(Doc->GetShapesCount(), 3) << "a click on a link point is no connector yet";
    Click(70, 140);
    ASSERT_EQ(Doc->GetShapesCount(), 4);
    auto* second = ShapeAs<TMyLinkLine>(Last());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->StartSpNo(), b->ShapeNo);
    EXPECT_EQ(second->StartSpPtId(), 3);
    EXPECT_EQ(second->EndSpNo(), a->ShapeNo);
    EXPECT_EQ(second->EndSpPtId(), 3);
    EXPECT_EQ(b->LinkShapesNo.size(), 2u);
    EXPECT_EQ(Doc->CheckIntegrity(), QString());
}

TEST_F(ConnectorMouseTest, AConnectorGivenUpWhileDrawnLeavesNoNumberBehind)
{
    TMyShape* a = AddBox(50, 100);
    Doc->DeSelectedAllShapesByCode();
    Doc->SetShapeTool(TDrawTool::SpLinkLine);
    Click(90, 120);
    MoveTo(200, 200);
    EXPECT_TRUE(a->LinkShapesNo.empty());
    Doc->SetShapeTool(TDrawTool::SpSelecting);
    EXPECT_EQ(Doc->GetShapesCount(), 1);
    EXPECT_TRUE(a->LinkShapesNo.empty());
    EXPECT_EQ(Doc->CheckIntegrity(), QString());
}

TEST_F(ConnectorMouseTest, AConnectorDrawnOntoAnotherSplitsIt)
{
    TMyShape* a = AddBox(50, 100);
    TMyShape* b = AddBox(250, 200);
    const int32_t id = Doc->CreateLink({}, a, 2, b, 0);
    auto* S = ShapeAs<TMyLinkLine>(Doc->GetShapeByID(id));
    ASSERT_NE(S, nullptr);
    S->MergePoints();
    ASSERT_EQ(S->ThePoints, (TArrMyPoint{{90, 120}, {225, 120}, {225, 220}, {250, 220}}));
    Doc->DeSelectedAllShapesByCode();
    Doc->SetShapeTool(TDrawTool::SpLinkLine);
    // From empty space to just beside the vertical segment.
    Drag(150, 300, 227, 170);
    ASSERT_EQ(Doc->GetShapesCount(), 6);
    auto* L = ShapeAs<TMyLineLinkLine>(Doc->GetShapeByNo(5));
    ASSERT_NE(L, nullptr);
    EXPECT_EQ(L->LinkShapesNo.size(), 3u);
    EXPECT_EQ(S->ThePoints.back(), (TMyPoint{225, 170}));
    EXPECT_EQ(Doc->CheckIntegrity(), QString());
}

TEST_F(ConnectorMouseTest, DraggingASegmentHandleWithTheMouse)
{
    TMyShape* a = AddBox(50, 100);
    TMyShape* b = AddBox(250, 200);
    auto* line = ShapeAs<TMyLinkLine>(Doc->GetShapeByID(Doc->CreateLink({}, a, 2, b, 0)));
    ASSERT_NE(line, nullptr);
    line->MergePoints();
    ASSERT_EQ(line->ThePoints, (TArrMyPoint{{90, 120}, {225, 120}, {225, 220}, {250, 220}}));
    Doc->SelectShapeByCode(line->ShapeId, true);
    // The middle of the vertical segment, dragged 30 pixels to the left.
    Drag(225, 170, 195, 170);
    EXPECT_EQ(line->ThePoints, (TArrMyPoint{{90, 120}, {195, 120}, {195, 220}, {250, 220}}));
    EXPECT_EQ(line->StartSpNo(), a->ShapeNo);
    EXPECT_EQ(line->EndSpNo(), b->ShapeNo);
    EXPECT_EQ(Doc->CheckIntegrity(), QString());
    Doc->PopFromUndoRedoShapeList();
    EXPECT_EQ(line->ThePoints, (TArrMyPoint{{90, 120}, {225, 120}, {225, 220}, {250, 220}}));
}

TEST_F(ConnectorMouseTest, ALineDrawnFromOneLinesEndToAnothersJoinsThem)
{
    // From the last point of polyline A to the first point of polyline B: one polyline with A's
    // points followed by B's, as three undo steps (the polyline added, A and B deleted).
    Doc->SetMergeLineShape(true);
    Doc->SetSnap(false);
    TMyShape* a = Doc->CreateAddShapeByName(QStringLiteral("TMyPolyLine"));
    a->ThePoints = {{50, 50}, {100, 60}, {150, 50}};
    TMyShape* b = Doc->CreateAddShapeByName(QStringLiteral("TMyPolyLine"));
    b->ThePoints = {{250, 50}, {300, 80}, {350, 50}};
    Doc->DeSelectedAllShapesByCode();
    Doc->SetShapeTool(TDrawTool::SpLine);
    Click(150, 50);
    Click(250, 50);
    ASSERT_EQ(Doc->GetShapesCount(), 1);
    EXPECT_EQ(Last()->ClassName(), QStringLiteral("TMyPolyLine"));
    EXPECT_EQ(Last()->ThePoints,
              (TArrMyPoint{{50, 50}, {100, 60}, {150, 50}, {250, 50}, {300, 80}, {350, 50}}));
    EXPECT_EQ(Doc->CheckIntegrity(), QString());
    for (int k = 0; k < 3; ++k)
        Doc->PopFromUndoRedoShapeList();
    ASSERT_EQ(Doc->GetShapesCount(), 2);
    EXPECT_EQ(Doc->CheckIntegrity(), QString());

    // Without the setting the line is a line of its own, one "ACT_ADD".
    Doc->SetMergeLineShape(false);
    Doc->SetShapeTool(TDrawTool::SpLine);
    Click(150, 50);
    Click(250, 50);
    ASSERT_EQ(Doc->GetShapesCount(), 3);
    EXPECT_EQ(Last()->ClassName(), QStringLiteral("TMyLine"));
    EXPECT_EQ(Doc->UndoRedoShapes.back().SavedAction, QStringLiteral("ACT_ADD"));
}

// The red square over the link point (or line end) under the mouse is drawn inverting; a paint
// wipes it. It must come back while the mouse is still there, and moving away must take it off
// instead of drawing it anew.
TEST_F(ConnectorMouseTest, TheLinkHighlightSurvivesAPaintAndGoesWhenTheMouseLeaves)
{
    Doc->SetSnap(false);
    AddBox(50, 100);
    AddBox(250, 200);
    TMyShape* line = Doc->CreateAddShapeByName(QStringLiteral("TMyLine"));
    line->ThePoints = {{300, 40}, {400, 80}};
    Doc->DeSelectedAllShapesByCode();
    const TPoint away{160, 300};
    struct Case {
        const char* what;
        TDrawTool tool;
        bool drawConnector; // a connector is drawn to the point first, the tool kept
        TPoint over;
    };
    const Case cases[] = {
        {"hovering a link point", TDrawTool::SpLinkLine, false, {90, 120}},
        {"a connector just drawn to it", TDrawTool::SpLinkLine, true, {250, 220}},
        {"hovering a line's end", TDrawTool::SpLine, false, {400, 80}},
    };
    Doc->SetReturnToSelecting(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Doc->SetShapeTool(c.tool);
        const QImage before = CleanPicture();
        if (c.drawConnector)
            Drag(90, 120, c.over.X, c.over.Y);
        else
            MoveTo(c.over.X, c.over.Y);
        ASSERT_NE(Doc->mcHotLinkShape, nullptr);
        const QImage hovered = Doc->Surface().copy();
        if (!c.drawConnector) {
            EXPECT_NE(hovered, before) << "the square is shown";
        }
        // The repaint (after the connector was added, or from the host) keeps it on screen.
        Doc->Repaint();
        if (!c.drawConnector) {
            EXPECT_EQ(Doc->Surface(), hovered);
        }
        MoveTo(away.X, away.Y);
        EXPECT_EQ(Doc->mcHotLinkShape, nullptr);
        EXPECT_EQ(Doc->Surface(), CleanPicture());
    }
    EXPECT_EQ(Doc->CheckIntegrity(), QString());
}

TEST_F(ConnectorMouseTest, ClosePolygonClosesThePolygonBeingDrawn)
{
    Doc->SetShapeTool(TDrawTool::SpPolygon);
    for (TPoint p : {TPoint{40, 40}, TPoint{140, 100}, TPoint{200, 60}})
        Click(p.X, p.Y);
    ASSERT_EQ(Doc->GetShapesCount(), 0);
    QCursor::setPos(Doc->mapToGlobal(QPoint(120, 20)));
    Doc->ClosePolygon();
    ASSERT_EQ(Doc->GetShapesCount(), 1);
    const TMyShape* polygon = Last();
    EXPECT_EQ(polygon->ClassName(), QLatin1String("TMyPolygon"));
    EXPECT_EQ(polygon->ThePoints.front(), polygon->ThePoints.back());
    EXPECT_EQ(polygon->ThePoints,
              (TArrMyPoint{{40, 40}, {140, 100}, {200, 60}, {40, 40}}));
    EXPECT_EQ(Doc->CheckIntegrity(), QString());
}

} // namespace
} // namespace vevav::test
