// The component's document core: defaults, adding shapes by code, identifiers and numbers,
// lookups, renaming and deletion with every reference between shapes kept right.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "DocumentFixture.h"
#include "connectors/LinkShapes.h"
#include "shapes/ImageShape.h"

using namespace vevav;
using vevav::test::DocumentTest;

namespace {

// Lists the shape identifiers in list order, which shows which ones are left after deletions.
std::vector<int32_t> Ids(const TVeVAV& doc)
{
    std::vector<int32_t> ids;
    for (const TMyShape* s : doc.MyShapes)
        ids.push_back(s->ShapeId);
    return ids;
}

// Attaches a connector's ends to shapes by number, on both sides.
void Attach(TVeVAV& doc, TMyLinkLine* line, int32_t startNo, int32_t endNo)
{
    if (startNo >= 0) {
        line->SetStartSpNo(startNo);
        line->SetStartSpPtId(0);
        // The shape's link list holds the connector's number, not its identifier, so the list has
        // to follow any renumbering.
        doc.MyShapes[size_t(startNo)]->LinkShapesNo.push_back(uint32_t(line->ShapeNo));
    }
    if (endNo >= 0) {
        line->SetEndSpNo(endNo);
        line->SetEndSpPtId(0);
        doc.MyShapes[size_t(endNo)]->LinkShapesNo.push_back(uint32_t(line->ShapeNo));
    }
}

// Makes `group` the group of `children` (numbers), on both sides.
void GroupByHand(TMyShape* group, const std::vector<TMyShape*>& children)
{
    for (TMyShape* c : children) {
        // Like the links, group relations are kept by shape number on both sides.
        group->ChildShapesNo.push_back(uint32_t(c->ShapeNo));
        c->ParentShapeNo = group->ShapeNo;
    }
}

} // namespace

TEST_F(DocumentTest, FreshComponentHasItsDefaults)
{
    // A separate component, not Doc, so its defaults are seen untouched.
    TVeVAV fresh;
    ASSERT_EQ(fresh.MyLayers.size(), 1u);
    EXPECT_EQ(fresh.MyLayers[0].LayerName, QStringLiteral("Layer0"));
    EXPECT_EQ(fresh.MyLayers[0].LayerId, 0);
    EXPECT_TRUE(fresh.MyLayers[0].Visible);
    EXPECT_EQ(fresh.CurrentLayerId(), 0);
    EXPECT_EQ(fresh.NextLayerId, 1);
    EXPECT_EQ(fresh.GetShapesCount(), 0);
    EXPECT_EQ(fresh.NextShapeId, 0);
    EXPECT_EQ(fresh.Zoom(), 1.0);
    EXPECT_EQ(fresh.TheUNIT(), TUnits::mm);
    EXPECT_EQ(fresh.XYMode(), TXYMode::Mode0);
    EXPECT_EQ(fresh.ShapeTool(), TDrawTool::SpSelecting);
    EXPECT_EQ(fresh.ColorOfBackGround(), clWhite);
    EXPECT_EQ(fresh.ColorOfHot(), clGray);
    EXPECT_EQ(fresh.UndoRedoSize(), 10);
    EXPECT_EQ(fresh.Version(), QStringLiteral("2013"));
    EXPECT_EQ(fresh.DiskFileVersion(), QStringLiteral("XP.j"));
    EXPECT_EQ(fresh.ArrowLength(), 30);
    EXPECT_EQ(fresh.ArrowAngle(), 10);
    EXPECT_EQ(fresh.HotSize(), 4);
    EXPECT_EQ(fresh.PageFootAlignment(), TAlignment::taRightJustify);
    EXPECT_EQ(fresh.PageHeadAlignment(), TAlignment::taCenter);
    EXPECT_EQ(fresh.PrintABordertoLeft(), 20);
    EXPECT_EQ(fresh.Cursor(), crCross);
    EXPECT_EQ(fresh.GridOperation().GridColor(), clSilver);
    EXPECT_FALSE(fresh.Global_Changed);
}

TEST_F(DocumentTest, PropertySettersCheckTheirRanges)
{
    // Out-of-range values are ignored and the old value kept. The bounds tried here show the angle
    // must lie in 0..359 and the length in 10..80.
    Doc->SetArrowAngle(360);
    Doc->SetArrowAngle(-1);
    EXPECT_EQ(Doc->ArrowAngle(), 10);
    Doc->SetArrowAngle(359);
    EXPECT_EQ(Doc->ArrowAngle(), 359);
    Doc->SetArrowLength(9);
    Doc->SetArrowLength(81);
    EXPECT_EQ(Doc->ArrowLength(), 30);
    Doc->SetArrowLength(80);
    EXPECT_EQ(Doc->ArrowLength(), 80);
    Doc->SetRotateConstraintDegree(-5);
    EXPECT_EQ(Doc->RotateConstraintDegree(), 0);
    Doc->SetSnapPixels(20); // not smaller than the 20-pixel grid
    EXPECT_EQ(Doc->SnapPixels(), 4);
    // 19 is accepted, so the snap must be strictly below the grid.
    Doc->SetSnapPixels(19);
    EXPECT_EQ(Doc->SnapPixels(), 19);
    // Zero, negative, NaN and infinite zooms are all refused, leaving 1.0.
    for (double bad : {0.0, -2.0, std::nan(""), double(INFINITY)})
        Doc->SetZoom(bad);
    EXPECT_EQ(Doc->Zoom(), 1.0);

    // The hot colour setter writes a global shared by every component, so the test restores it for
    // the tests that follow.
    const TColor before = Global_ColorofHot;
    Doc->SetColorOfHot(clRed);
    EXPECT_EQ(Global_ColorofHot, clRed);
    Global_ColorofHot = before;

    // Choosing a drawing tool switches the action tool to drawing, and the drag tool has an action
    // of its own.
    Doc->SetShapeTool(TDrawTool::SpRectangle);
    EXPECT_EQ(Doc->ActionTool(), TActionTools::dtDrawing);
    Doc->SetShapeTool(TDrawTool::SpDragWhole);
    EXPECT_EQ(Doc->ActionTool(), TActionTools::dtDragWhole);
}

TEST_F(DocumentTest, EachToolAcceptsItsPointCounts)
{
    // Each row gives the point counts AddShapeByCode must accept and refuse for one tool, plus the
    // class it makes. Rows with no accepted count are tools that add nothing by code.
    const struct {
        TDrawTool tool;
        std::vector<size_t> accepted;
        std::vector<size_t> rejected;
        const char* cls;
    } cases[] = {
        {TDrawTool::SpLine, {2}, {1, 3}, "TMyLine"},
        {TDrawTool::SpRuleLine, {2}, {1, 3}, "TMyRuleLine"},
        {TDrawTool::SpPolyLine, {2, 5}, {0, 1}, "TMyPolyLine"},
        {TDrawTool::SpPolygon, {2, 4}, {1}, "TMyPolygon"},
        {TDrawTool::SpRectangle, {4}, {3, 5}, "TMyRectangle"},
        {TDrawTool::SpEllipse, {4}, {3}, "TMyEllipse"},
        {TDrawTool::SpText, {4}, {2}, "TMyText"},
        {TDrawTool::SpPolyBezier, {1, 4, 7}, {2, 3, 5, 6}, "TMyPolyBezier"},
        {TDrawTool::SpElliArc, {3}, {2, 4}, "TMyElliArc"},
        {TDrawTool::SpBLine, {3, 6}, {2}, "TMyBLine"},
        {TDrawTool::SpLineLinkLine, {1, 4}, {0}, "TMyLineLinkLine"},
        {TDrawTool::SpLinkLine, {}, {2}, ""},
        {TDrawTool::SpImage, {}, {4}, ""},
        {TDrawTool::SpSelecting, {}, {4}, ""},
    };
    for (const auto& c : cases) {
        for (size_t n : c.rejected) {
            TArrMyPoint pts;
            for (size_t i = 0; i < n; ++i)
                pts.push_back({float(10 + 7 * i), float(20 + 3 * (i % 2))});
            EXPECT_EQ(Doc->AddShapeByCode(Doc.get(), c.tool, {}, pts, 0, {}), -1)
                << int(c.tool) << " with " << n;
        }
        for (size_t n : c.accepted) {
            TArrMyPoint pts;
            for (size_t i = 0; i < n; ++i)
                pts.push_back({float(10 + 7 * i), float(20 + 3 * (i % 2))});
            const int32_t id = Doc->AddShapeByCode(Doc.get(), c.tool, {}, pts, 0, {});
            ASSERT_GE(id, 0) << int(c.tool) << " with " << n;
            EXPECT_EQ(Doc->GetShapeByID(id)->ClassName(), QString::fromLatin1(c.cls));
        }
    }
    // After all these adds and refusals, the document must still be consistent.
    EXPECT_EQ(Doc->CheckIntegrity(), QString());
}

TEST_F(DocumentTest, AddingARectangleByCode)
{
    int added = 0;
    int countSeen = 0;
    // The event receives the shape count after the add, and a refused add must not fire it.
    Doc->OnShapeAdded = [&](TMyShape*&, int32_t count) {
        ++added;
        countSeen = count;
    };
    // Three points are one short for a rectangle, so nothing is added, stored in undo or
    // announced.
    EXPECT_EQ(Doc->AddShapeByCode(Doc.get(), TDrawTool::SpRectangle, QStringLiteral("R"),
                                  {{0, 0}, {96, 0}, {96, 96}}, 0, {}),
              -1);
    EXPECT_EQ(Doc->GetShapesCount(), 0);
    EXPECT_TRUE(Doc->UndoRedoShapes.empty());
    EXPECT_EQ(added, 0);

    const TArrMyPoint pts = {{0, 0}, {96, 0}, {96, 96}, {0, 96}};
    const int32_t id = Doc->AddShapeByCode(Doc.get(), TDrawTool::SpRectangle,
                                           QStringLiteral("RectangleShape_inch"), pts, 0, {});
    ASSERT_EQ(id, 0);
    TMyShape* s = Doc->GetShapeByID(0);
    ASSERT_NE(s, nullptr);
    // The first shape gets identifier 0, number 0 and the current layer 0, and its name doubles as
    // its caption.
    EXPECT_EQ(s->ShapeNo, 0);
    EXPECT_EQ(s->LayerId, 0);
    EXPECT_EQ(s->Name(), QStringLiteral("RectangleShape_inch"));
    EXPECT_EQ(s->Caption(), QStringLiteral("RectangleShape_inch"));
    EXPECT_EQ(s->ThePoints, pts);
    // The centre is the middle of the 0..96 box, (48, 48). The info anchor here sits at x = 48 and
    // 10 below the bottom edge, at y = 106.
    EXPECT_EQ(s->CenterPoint, (TMyPoint{48, 48}));
    EXPECT_EQ(s->TextOutPoint, (TMyPoint{48, 106}));
    EXPECT_EQ(Doc->WorkingShapes, TArrMyShape{s});
    EXPECT_EQ(Doc->WorkingShape(), s);
    // The add makes one undo step holding a separate copy of the shape, not the shape itself.
    ASSERT_EQ(Doc->UndoRedoShapes.size(), 1u);
    EXPECT_EQ(Doc->UndoRedoShapes[0].SavedAction, QStringLiteral("ACT_ADD"));
    EXPECT_EQ(Doc->UndoRedoShapes[0].SavedShape->ThePoints, pts);
    EXPECT_NE(Doc->UndoRedoShapes[0].SavedShape.get(), s);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(countSeen, 1);
    EXPECT_EQ(Doc->NextShapeId, 1);

    // An invalid name raises, and nothing keeps pointing at the discarded shape.
    EXPECT_THROW(AddRect(0, 0, 5, 5, QStringLiteral("not a name")), EComponentError);
    // The failed add leaves the count at 1 and the selection still on s.
    EXPECT_EQ(Doc->GetShapesCount(), 1);
    EXPECT_EQ(Doc->WorkingShape(), s);
}

TEST_F(DocumentTest, PolygonIsStoredClosedAndTextGetsItsInfo)
{
    // A polygon given three corners is stored with its first point repeated at the end.
    const int32_t poly = Doc->AddShapeByCode(Doc.get(), TDrawTool::SpPolygon, {},
                                             {{1, 2}, {30, 4}, {5, 60}}, 0, {});
    EXPECT_EQ(Doc->GetShapeByID(poly)->ThePoints,
              (TArrMyPoint{{1, 2}, {30, 4}, {5, 60}, {1, 2}}));
    const int32_t text = Doc->AddShapeByCode(Doc.get(), TDrawTool::SpText, {},
                                             {{0, 0}, {50, 0}, {50, 20}, {0, 20}}, 0,
                                             QStringLiteral("hello"));
    EXPECT_EQ(Doc->GetShapeByID(text)->Info(), QStringLiteral("hello"));
}

TEST_F(DocumentTest, AxisModeAndZoomMapTheGivenPoints)
{
    // Each row gives the axis mode, the zoom and where (10, 20) is stored on the 465 × 321
    // control. Mode1 flips y against the height: 321 − 20 = 301. Mode2 flips both, with 465 − 10 =
    // 455, and Mode3 flips x only. At zoom 2 the flipped point is halved: (10 / 2, 301 / 2) = (5,
    // 150.5).
    const struct {
        TXYMode mode;
        double zoom;
        TMyPoint stored;
    } cases[] = {
        {TXYMode::Mode0, 1, {10, 20}},
        {TXYMode::Mode1, 1, {10, 301}},
        {TXYMode::Mode1, 2, {5, 150.5f}},
        {TXYMode::Mode2, 1, {455, 301}},
        {TXYMode::Mode3, 1, {455, 20}},
    };
    for (const auto& c : cases) {
        Doc->SetXYMode(c.mode);
        Doc->SetZoom(c.zoom);
        Doc->SetBounds(40, 89, 465, 321); // the zoom resized the control to the page
        const int32_t id =
            Doc->AddShapeByCode(Doc.get(), TDrawTool::SpLine, {}, {{10, 20}, {30, 40}}, 0, {});
        EXPECT_EQ(Doc->GetShapeByID(id)->ThePoints[0], c.stored) << int(c.mode) << " " << c.zoom;
    }
}

TEST_F(DocumentTest, AddShapeByCode2PassesThreeCirclePointsAndTheAngle)
{
    // With centre (100, 100), radius 50 and angles 0 and 90, the stored points are (150, 100),
    // (50, 100) and (100, 150). So 90 lies below the centre, with y growing downward.
    const int32_t id = Doc->AddShapeByCode2(Doc.get(), TDrawTool::SpPolyLine, {}, {100, 100}, 50,
                                            0, 90, 0, {});
    ASSERT_GE(id, 0);
    const TArrMyPoint& p = Doc->GetShapeByID(id)->ThePoints;
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0], (TMyPoint{150, 100}));
    EXPECT_EQ(p[1], (TMyPoint{50, 100}));
    EXPECT_EQ(p[2], (TMyPoint{100, 150}));

    const int32_t turned = Doc->AddShapeByCode2(Doc.get(), TDrawTool::SpElliArc, {}, {100, 100},
                                                50, 0, 90, 0.25, {});
    // The number after the two angles becomes the shape's angle.
    EXPECT_FLOAT_EQ(Doc->GetShapeByID(turned)->Angle(), 0.25f);
}

TEST_F(DocumentTest, AngleOfAddShapeByCodeTurnsThePoints)
{
    const int32_t id = Doc->AddShapeByCode(Doc.get(), TDrawTool::SpRectangle, {},
                                           {{0, 0}, {20, 0}, {20, 10}, {0, 10}},
                                           std::numbers::pi / 2, {});
    const TMyShape* s = Doc->GetShapeByID(id);
    EXPECT_FLOAT_EQ(s->Angle(), float(std::numbers::pi / 2));
    // Turned a quarter clockwise about (10, 5): the top-left corner goes to the top-right.
    EXPECT_NEAR(s->ThePoints[0].X, 15, 1e-4);
    EXPECT_NEAR(s->ThePoints[0].Y, -5, 1e-4);
}

TEST_F(DocumentTest, DeletingRenumbersEveryReference)
{
    for (int i = 0; i < 5; ++i)
        AddRect(float(10 * i), 0);
    // The connector takes the next identifier and number, both 5.
    auto* line = static_cast<TMyLinkLine*>(Doc->CreateAddShapeByName(QStringLiteral("TMyLinkLine")));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->ShapeId, 5);
    Attach(*Doc, line, 0, 4);
    ASSERT_EQ(Doc->CheckIntegrity(), QString());

    // Deleting identifier 2 closes the gap, so the numbers run 0..4 again. The connector's end at
    // number 4 becomes 3, and the last rectangle's link list names the connector as 4 instead of
    // 5.
    ASSERT_TRUE(Doc->DeleteShapeById(2, false));
    EXPECT_EQ(Ids(*Doc), (std::vector<int32_t>{0, 1, 3, 4, 5}));
    for (int i = 0; i < Doc->GetShapesCount(); ++i)
        EXPECT_EQ(Doc->MyShapes[size_t(i)]->ShapeNo, i);
    EXPECT_EQ(line->StartSpNo(), 0);
    EXPECT_EQ(line->EndSpNo(), 3);
    EXPECT_EQ(Doc->MyShapes[3]->LinkShapesNo, (TMyShapeNo{4}));
    EXPECT_EQ(Doc->GetShapeByID(2), nullptr);
    EXPECT_EQ(Doc->GetShapeNoById(2), -1);
    EXPECT_EQ(Doc->CheckIntegrity(), QString());
    // Identifiers are not reused, so the next add gets 6, not 2.
    EXPECT_EQ(AddRect(0, 50), 6);

    // Deleting the shape a connector starts at leaves the connector, detached at that end.
    ASSERT_TRUE(Doc->DeleteShapeById(0, false));
    EXPECT_EQ(line->StartSpNo(), -1);
    EXPECT_EQ(line->StartSpPtId(), -1);
    // The remaining end follows the renumbering again, from 3 to 2.
    EXPECT_EQ(line->EndSpNo(), 2);
    EXPECT_EQ(Doc->CheckIntegrity(), QString());

    // Deleting the connector takes it out of the link list of the shape it ends on.
    ASSERT_TRUE(Doc->DeleteShapeById(line->ShapeId, false));
    EXPECT_TRUE(Doc->MyShapes[2]->LinkShapesNo.empty());
    EXPECT_EQ(Doc->CheckIntegrity(), QString());
}

TEST_F(DocumentTest, DeletingAGroupDeletesChildrenFirstAndFiresOnce)
{
    // The rectangles get identifiers 0–2, the inner group 3 (Shape3) and the outer group 4
    // (Shape4). The outer group holds the inner group and rectangle 2.
    AddRect(0, 0);
    AddRect(30, 0);
    AddRect(60, 0);
    TMyShape* inner = Doc->CreateAddShapeByName(QStringLiteral("TMyGroup"));
    TMyShape* outer = Doc->CreateAddShapeByName(QStringLiteral("TMyGroup"));
    GroupByHand(inner, {Doc->MyShapes[0], Doc->MyShapes[1]});
    GroupByHand(outer, {inner, Doc->MyShapes[2]});
    ASSERT_EQ(Doc->CheckIntegrity(), QString());

    std::vector<QString> deleted;
    Doc->OnShapeDeleted = [&](TMyShape* s) { deleted.push_back(s->Name()); };
    Doc->MyShapes[1]->SetLocked(true); // a locked member stays behind
    // The event fires once, for the group asked for, and the children go without events. Of the
    // five shapes only the locked rectangle, identifier 1, is left, and it no longer has a parent.
    ASSERT_TRUE(Doc->DeleteShapeById(outer->ShapeId, true));
    EXPECT_EQ(deleted, std::vector<QString>{QStringLiteral("Shape4")});
    ASSERT_EQ(Doc->GetShapesCount(), 1);
    EXPECT_EQ(Doc->MyShapes[0]->ShapeId, 1);
    EXPECT_EQ(Doc->MyShapes[0]->ParentShapeNo, -1);
    EXPECT_EQ(Doc->CheckIntegrity(), QString());

    // The undo step holds the group with all its descendants.
    ASSERT_FALSE(Doc->UndoRedoShapes.empty());
    const int32_t step = Doc->UndoRedoShapes.back().SavedUndoRedoId;
    int saved = 0;
    for (const TSavedShape& r : Doc->UndoRedoShapes)
        if (r.SavedUndoRedoId == step) {
            EXPECT_EQ(r.SavedAction, QStringLiteral("ACT_DELETE"));
            ++saved;
        }
    // Five records means both groups and all three rectangles, the locked one that stayed
    // included.
    EXPECT_EQ(saved, 5);
}

TEST_F(DocumentTest, LockedOrMissingShapesAreNotDeleted)
{
    const int32_t id = AddRect(0, 0);
    Doc->GetShapeByID(id)->SetLocked(true);
    int events = 0;
    Doc->OnShapeDeleted = [&](TMyShape*) { ++events; };
    // A locked shape, an unknown identifier and -1 are each refused, and none fires the event.
    EXPECT_FALSE(Doc->DeleteShapeById(id, true));
    EXPECT_FALSE(Doc->DeleteShapeById(99, true));
    EXPECT_FALSE(Doc->DeleteShapeById(-1, true));
    EXPECT_EQ(events, 0);
    EXPECT_EQ(Doc->GetShapesCount(), 1);

    // A selection holding only locked shapes deletes nothing and reports false.
    Doc->AddWorkingShapes(Doc->GetShapeByID(id));
    EXPECT_FALSE(Doc->DeleteSelectedShapes());
    EXPECT_EQ(Doc->GetShapesCount(), 1);
}

TEST_F(DocumentTest, DeleteSelectedShapesIsOneUndoStep)
{
    AddRect(0, 0);
    AddRect(30, 0);
    AddRect(60, 0);
    // Undo is cleared first so the step number starts at 0. The selection is taken out of order,
    // and both deletions still land in that one step.
    Doc->ClearAllUndoStuff();
    Doc->RemoveAllWorkingShapes();
    Doc->AddWorkingShapes(Doc->MyShapes[2]);
    Doc->AddWorkingShapes(Doc->MyShapes[0]);
    ASSERT_TRUE(Doc->DeleteSelectedShapes());
    EXPECT_EQ(Ids(*Doc), std::vector<int32_t>{1});
    ASSERT_EQ(Doc->UndoRedoShapes.size(), 2u);
    EXPECT_EQ(Doc->UndoRedoShapes[0].SavedUndoRedoId, 0);
    EXPECT_EQ(Doc->UndoRedoShapes[1].SavedUndoRedoId, 0);
    EXPECT_TRUE(Doc->WorkingShapes.empty());
    EXPECT_EQ(Doc->WorkingShape(), nullptr);
}

TEST_F(DocumentTest, LookupsAndRenaming)
{
    AddRect(0, 0, 20, 10, QStringLiteral("A"));
    AddRect(30, 0, 20, 10, QStringLiteral("B"));
    // NextShapeId is one past the last identifier handed out, so no shape has it.
    EXPECT_EQ(Doc->GetShapeByID(Doc->NextShapeId), nullptr);
    EXPECT_EQ(Doc->GetShapeByName(QStringLiteral("B"))->ShapeId, 1);
    // Name lookup is case sensitive.
    EXPECT_EQ(Doc->GetShapeByName(QStringLiteral("b")), nullptr);
    EXPECT_EQ(Doc->GetShapeByNo(2), nullptr);
    EXPECT_EQ(Doc->GetShapeByNo(-1), nullptr);

    Doc->RenameShapeName(QStringLiteral("A"), QStringLiteral("B")); // taken: nothing happens
    EXPECT_EQ(Doc->MyShapes[0]->Name(), QStringLiteral("A"));
    Doc->RenameShapeName(QStringLiteral("A"), QStringLiteral("C"));
    EXPECT_EQ(Doc->MyShapes[0]->Name(), QStringLiteral("C"));
    EXPECT_EQ(Doc->MyShapes[0]->Caption(), QStringLiteral("A")); // a caption once set stays

    TMyShape* group = Doc->CreateAddShapeByName(QStringLiteral("TMyGroup"));
    GroupByHand(group, {Doc->MyShapes[0]});
    // The group, number 2, is the root parent of shape 0. Walking the top level skips shape 0
    // because it has a parent: after -1 comes shape 1, before number 1 there is nothing, and
    // before number 3 comes the group.
    EXPECT_EQ(Doc->GetRootParentShape(Doc->MyShapes[0]), group);
    EXPECT_EQ(Doc->GetNextSingleorRootShape(-1), Doc->MyShapes[1]);
    EXPECT_EQ(Doc->GetPrevSingleorRootShape(1), nullptr);
    EXPECT_EQ(Doc->GetPrevSingleorRootShape(3), group);
}

TEST_F(DocumentTest, DeleteAllShapesResetsIdentifiersAndForgetsEverything)
{
    AddRect(0, 0);
    AddRect(30, 0);
    // The child and hot-link pointers are set by hand so the test can see DeleteAllShapes clear
    // them.
    Doc->ChildWorkingShape = Doc->MyShapes[0];
    Doc->mcHotLinkShape = Doc->MyShapes[1];
    Doc->mcHotLinkId = 0;
    Doc->DeleteAllShapes();
    EXPECT_EQ(Doc->GetShapesCount(), 0);
    EXPECT_EQ(Doc->WorkingShape(), nullptr);
    EXPECT_EQ(Doc->ChildWorkingShape, nullptr);
    EXPECT_EQ(Doc->mcHotLinkShape, nullptr);
    EXPECT_EQ(Doc->mcHotLinkId, -1);
    EXPECT_TRUE(Doc->WorkingShapes.empty());
    // Identifiers start again from 0.
    EXPECT_EQ(AddRect(0, 0), 0);
}

TEST_F(DocumentTest, AddingWithoutALayerShowsTheMessageAndKeepsTheHostRunning)
{
    // With the layer list emptied directly, an add has no layer to go on.
    Doc->MyLayers.clear();
    EXPECT_EQ(AddRect(0, 0), -1);
    // The recorder counts one message and one terminate request, yet the test keeps running and
    // the image add below is refused the same way.
    EXPECT_EQ(test::Recorder().Messages, QStringList{QStringLiteral("Error!There is no Layer!")});
    EXPECT_EQ(test::Recorder().TerminateRequests, 1);
    EXPECT_EQ(Doc->GetShapesCount(), 0);
    EXPECT_EQ(Doc->WorkingShape(), nullptr);
    TBitmap bmp(4, 4);
    EXPECT_EQ(Doc->AddImageShapeByCode(QStringLiteral("Img"), {0, 0}, bmp), -1);
    // Neither refused add used up an identifier.
    EXPECT_EQ(Doc->NextShapeId, 0);
}

TEST_F(DocumentTest, ImageShapesTakeTheirBoxFromTheBitmap)
{
    // At zoom 2 the given position and the bitmap size are both halved. So (10, 20) becomes (5,
    // 10), 40 × 30 pixels become a 20 × 15 box, and the far corner is (25, 25).
    Doc->SetZoom(2);
    TBitmap bmp(40, 30);
    const int32_t id = Doc->AddImageShapeByCode(QStringLiteral("Img"), {10, 20}, bmp);
    ASSERT_EQ(id, 0);
    TMyShape* s = Doc->GetShapeByID(id);
    EXPECT_EQ(s->ThePoints, (TArrMyPoint{{5, 10}, {25, 10}, {25, 25}, {5, 25}}));
    EXPECT_EQ(Doc->WorkingShapes, TArrMyShape{s});
    EXPECT_EQ(Doc->UndoRedoShapes.back().SavedAction, QStringLiteral("ACT_ADD"));

    TBitmap other(8, 6);
    // Swapping in an 8 × 6 bitmap at zoom 2 resizes the box from the same top-left: (5 + 4, 10 +
    // 3) = (9, 13).
    EXPECT_TRUE(Doc->SetMyImage(id, other));
    EXPECT_EQ(static_cast<TMyImage*>(s)->Bitmap().Width(), 8);
    EXPECT_EQ(s->ThePoints[2], (TMyPoint{9, 13}));
    const int32_t rect = AddRect(0, 0);
    // Only image shapes take a bitmap, so a rectangle or an unknown identifier returns false.
    EXPECT_FALSE(Doc->SetMyImage(rect, other));
    EXPECT_FALSE(Doc->SetMyImage(77, other));
}

TEST_F(DocumentTest, CreatingShapesByClassNameAndTool)
{
    // Every class name the component creates. Each shape made must report that name and have the
    // component as its owner.
    const char* names[] = {"TMyRectangle", "TMyLinkPoint",  "TMyLineLinkLine", "TMyEllipse",
                           "TMyLine",      "TMyFreeLine",   "TMyRuleLine",     "TMyPolyLine",
                           "TMyPolygon",   "TMyPolyBezier", "TMyText",         "TMyImage",
                           "TMyElliArc",   "TMyLinkLine",   "TMyCombine",      "TMyGroup",
                           "TMyBLine"};
    for (const char* n : names) {
        auto shape = Doc->CreateShapeByName(QString::fromLatin1(n));
        ASSERT_NE(shape, nullptr) << n;
        EXPECT_EQ(shape->ClassName(), QString::fromLatin1(n));
        EXPECT_EQ(shape->Owner(), Doc.get());
    }
    // Class names match case-sensitively, and an unknown name creates and adds nothing.
    EXPECT_EQ(Doc->CreateShapeByName(QStringLiteral("tmyrectangle")), nullptr);
    EXPECT_EQ(Doc->CreateAddShapeByName(QStringLiteral("TMyNothing")), nullptr);
    EXPECT_EQ(Doc->GetShapesCount(), 0);

    // CreateAddShapeByName names the shape after its identifier. Unlike AddShapeByCode, it makes
    // no undo step.
    Doc->NextShapeId = 7;
    TMyShape* added = Doc->CreateAddShapeByName(QStringLiteral("TMyEllipse"));
    EXPECT_EQ(added->Name(), QStringLiteral("Shape7"));
    EXPECT_EQ(added->Caption(), QStringLiteral("Shape7"));
    EXPECT_EQ(Doc->NextShapeId, 8);
    EXPECT_TRUE(Doc->UndoRedoShapes.empty());

    // A connector made by tool takes the component's current connector draw style.
    Doc->SetLinkLineDrawStyle(TLinkLineDrawStyle::lldsFree);
    auto connector = Doc->CreateShapeBySpTool(TDrawTool::SpLinkLine);
    EXPECT_EQ(static_cast<TMyLinkLine*>(connector.get())->LinkLineDrawStyle(),
              TLinkLineDrawStyle::lldsFree);
    EXPECT_EQ(Doc->CreateShapeBySpTool(TDrawTool::SpSelecting), nullptr);
    EXPECT_EQ(Doc->CreateShapeBySpTool(TDrawTool::SpFreeLine)->ClassName(),
              QStringLiteral("TMyFreeLine"));
}

TEST_F(DocumentTest, UndoHistoryKeepsOnlyTheNewestSteps)
{
    // With room for two steps, three adds keep the last two, renumbered 0 and 1 and holding
    // identifiers 1 and 2. Size 0 clears the history and keeps it empty.
    Doc->SetUndoRedoSize(2);
    AddRect(0, 0);
    AddRect(30, 0);
    AddRect(60, 0);
    ASSERT_EQ(Doc->UndoRedoShapes.size(), 2u);
    EXPECT_EQ(Doc->UndoRedoShapes[0].SavedUndoRedoId, 0);
    EXPECT_EQ(Doc->UndoRedoShapes[0].SavedShape->ShapeId, 1);
    EXPECT_EQ(Doc->UndoRedoShapes[1].SavedUndoRedoId, 1);
    EXPECT_EQ(Doc->UndoRedoShapes[1].SavedShape->ShapeId, 2);
    Doc->SetUndoRedoSize(0);
    EXPECT_TRUE(Doc->UndoRedoShapes.empty());
    AddRect(90, 0);
    EXPECT_TRUE(Doc->UndoRedoShapes.empty());
}

TEST_F(DocumentTest, ChangingASavedCopyLeavesTheDocumentAlone)
{
    AddRect(0, 0);
    AddRect(30, 0);
    TMyShape* group = Doc->CreateAddShapeByName(QStringLiteral("TMyGroup"));
    // The corners run from (0, 0) to (50, 10), so the group copy's centre is expected at x = 25.
    group->ThePoints = {{0, 0}, {50, 0}, {50, 10}, {0, 10}};
    GroupByHand(group, {Doc->MyShapes[0], Doc->MyShapes[1]});
    ASSERT_EQ(Doc->CheckIntegrity(), QString());
    Doc->PushtoUndoRedoShapeList({group}, QStringLiteral("ACT_CHANGE"));
    // Two steps of one added rectangle each, then the group with both members.
    ASSERT_EQ(Doc->UndoRedoShapes.size(), 5u);

    struct Snapshot {
        TArrMyPoint points;
        TColor pen, brush;
        QString font;
        bool locked;
        TGradientStyle gradient;
        bool operator==(const Snapshot&) const = default;
    };
    // Records, for each document shape, the fields that the copies are changed in below.
    auto snapshot = [&] {
        std::vector<Snapshot> shots;
        for (TMyShape* s : Doc->MyShapes)
            shots.push_back({s->ThePoints, s->Pen().Color(), s->Brush().Color(), s->Font().Name(),
                             s->Locked(), s->GradientStyle()});
        return shots;
    };
    const auto before = snapshot();

    // The copies carry the relation numbers of the shapes they were made from.
    TMyShape* groupCopy = Doc->UndoRedoShapes[2].SavedShape.get();
    TMyShape* memberCopy = Doc->UndoRedoShapes[3].SavedShape.get();
    ASSERT_EQ(groupCopy->ChildShapesNo, group->ChildShapesNo);
    ASSERT_EQ(memberCopy->ParentShapeNo, group->ShapeNo);
    // Every change goes to the copies only. If a copy shared its pen, brush or font with its
    // shape, or moved the document's members through its relation numbers, the snapshot would
    // differ.
    groupCopy->Pen().SetColor(clRed);
    groupCopy->Brush().SetColor(clBlue);
    groupCopy->Font().SetName(QStringLiteral("Courier"));
    groupCopy->SetGradientStyle(TGradientStyle::gsDiamond);
    groupCopy->SetLocked(true);
    groupCopy->SetLocked(false);
    groupCopy->SetAngle(1.0f);
    groupCopy->FlipHoriz();
    groupCopy->FlipVert();
    memberCopy->SetAngle(0.5f);
    memberCopy->FlipHoriz();
    memberCopy->SetLocked(true);

    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(Doc->CheckIntegrity(), QString());
    // The copies themselves did change, each about its own centre.
    EXPECT_EQ(groupCopy->Pen().Color(), clRed);
    EXPECT_NEAR(groupCopy->GetCenterPoint().X, 25, 1e-3);
    EXPECT_TRUE(memberCopy->Locked());
    // The member copy was turned and flipped, so its points no longer match the rectangle it was
    // copied from.
    EXPECT_NE(memberCopy->ThePoints, Doc->MyShapes[0]->ThePoints);
}
