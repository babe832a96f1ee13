// Selection, grouping, drawing order, alignment and even spacing, with every relation between
// shapes kept right.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "DocumentFixture.h"
#include "connectors/LinkShapes.h"

using namespace vevav;
using vevav::test::DocumentTest;

namespace {

// Collects each shape's name in list order, so one comparison checks the whole drawing order.
std::vector<QString> Names(const TVeVAV& doc)
{
    std::vector<QString> names;
    for (const TMyShape* s : doc.MyShapes)
        names.push_back(s->Name());
    return names;
}

// Counts undo steps, not records: the last record's SavedUndoRedoId plus one, or 0 with no
// records. One step can span several records (an ungroup adds three), and the drawing-order test
// expects this count to stop rising at 10.
int StepsRecorded(const TVeVAV& doc)
{
    return doc.UndoRedoShapes.empty() ? 0 : doc.UndoRedoShapes.back().SavedUndoRedoId + 1;
}

} // namespace

// ---- Selection ---------------------------------------------------------------------------------

TEST_F(DocumentTest, SelectingAChildSelectsItsOutermostGroupOnce)
{
    AddRect(0, 0);
    AddRect(30, 0);
    AddRect(60, 0);
    TMyShape* a = Doc->MyShapes[0];
    TMyShape* b = Doc->MyShapes[1];
    TMyShape* c = Doc->MyShapes[2];
    // Builds a two-level tree: a and b form the inner group, and the inner group and c form the
    // outer one.
    const int32_t inner = Doc->GroupShapes({a, b}, false);
    const int32_t outer = Doc->GroupShapes({Doc->GetShapeByID(inner), c}, false);
    ASSERT_GE(outer, 0);
    ASSERT_EQ(Doc->CheckIntegrity(), QString());

    std::vector<std::pair<TMyShape*, TMyShape*>> events;
    // Each selection reports a pair; the expectation below shows the first element is the
    // outermost group and the second is the child that was asked for.
    Doc->OnShapeSelected = [&](TMyShape* last, TMyShape* selected) { events.push_back({last, selected}); };
    EXPECT_TRUE(Doc->SelectShapeByCode(a->ShapeId, true));
    EXPECT_TRUE(Doc->SelectShapeByCode(b->ShapeId, false));
    TMyShape* root = Doc->GetShapeByID(outer);
    // Selecting a and then b still leaves the outermost group in the working list exactly once,
    // not the children.
    EXPECT_EQ(Doc->WorkingShapes, TArrMyShape{root});
    EXPECT_EQ(Doc->GetSelectedShape(), root);
    EXPECT_EQ(events, (std::vector<std::pair<TMyShape*, TMyShape*>>{{root, a}, {root, b}}));
    // Siblings share the same parent: a and b do, while a (in the inner group) and c (in the outer
    // one) do not, and a shape is never its own sibling.
    EXPECT_TRUE(Doc->areTheyBrother(a, b));
    EXPECT_FALSE(Doc->areTheyBrother(a, c));
    EXPECT_FALSE(Doc->areTheyBrother(root, root));

    EXPECT_FALSE(Doc->SelectShapeByCode(999, true));
    EXPECT_EQ(Doc->WorkingShapes, TArrMyShape{root}) << "an unknown identifier changes nothing";

    // The new loose rectangle joins the selection, so re-adding root gives two entries, with loose
    // at index 0 and root at index 1.
    const int32_t loose = AddRect(200, 200);
    Doc->AddWorkingShapes(root);
    EXPECT_EQ(Doc->GetSelectedShapesCount(), 2);
    // With more than one shape selected there is no single selected shape; IsInWorkingShape gives
    // an index, or -1 for a group member that is not itself listed.
    EXPECT_EQ(Doc->GetSelectedShape(), nullptr);
    EXPECT_EQ(Doc->IsInWorkingShape(root), 1);
    EXPECT_EQ(Doc->IsInWorkingShape(a), -1);
    ASSERT_EQ(Doc->WorkingShape(), Doc->GetShapeByID(loose));
    Doc->RemoveWorkingShape(Doc->GetShapeByID(loose));
    EXPECT_EQ(Doc->WorkingShape(), nullptr);
    EXPECT_EQ(Doc->GetSelectedShapes(), TArrMyShape{root});

    // Only top-level shapes are selected: root and loose, not the three members.
    Doc->SelectAllShapes();
    EXPECT_EQ(Doc->GetWorkingShapesCount(), 2) << "top-level shapes only";
    // Update first, so the paint flag checked afterwards comes only from the deselection.
    Doc->Update();
    Doc->DeSelectedAllShapesByCode();
    EXPECT_TRUE(Doc->WorkingShapes.empty());
    EXPECT_TRUE(Doc->PaintPending());
    EXPECT_EQ(Doc->GetMemShapesCount(), 0);
}

// ---- Grouping ----------------------------------------------------------------------------------

TEST_F(DocumentTest, GroupingRefusesWhatWouldBreakTheGroupTree)
{
    AddRect(0, 0);
    AddRect(30, 0);
    AddRect(60, 0);
    TMyShape* a = Doc->MyShapes[0];
    TMyShape* b = Doc->MyShapes[1];
    TMyShape* c = Doc->MyShapes[2];
    // Grouping b and c here gives b a parent, which the refused cases rely on.
    const int32_t grouped = Doc->GroupShapes({b, c}, false);
    ASSERT_GE(grouped, 0);
    // The new layer becomes the one new shapes go into, as the next expectation checks.
    const int32_t other = Doc->NewLayer(QStringLiteral("other"), true);
    TMyShape* elsewhere = Doc->GetShapeByID(AddRect(90, 0));
    ASSERT_EQ(elsewhere->LayerId, other);
    // The hidden shape is moved onto a's layer, so visibility is the only reason left for refusing
    // it.
    TMyShape* hidden = Doc->GetShapeByID(AddRect(120, 0));
    hidden->SetVisible(false);
    hidden->LayerId = a->LayerId;
    // Constructed with the document but never added to its shape list.
    TMyRectangle stranger(Doc.get());

    // Record count and shape count are captured so each refusal can be shown to add neither a step
    // nor a shape.
    const size_t records = Doc->UndoRedoShapes.size();
    const int32_t count = Doc->GetShapesCount();
    const struct {
        const char* why;
        TArrMyShape shapes;
    } refused[] = {
        {"nothing", {}},
        {"another layer", {a, elsewhere}},
        {"a hidden shape", {a, hidden}},
        {"a shape that has a group", {a, b}},
        {"the same shape twice", {a, a}},
        {"a shape outside the document", {a, &stranger}},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.why);
        // Every refused set yields -1 even with the second argument true, and a stays without a
        // parent.
        EXPECT_EQ(Doc->GroupShapes(r.shapes, true), -1);
        EXPECT_EQ(Doc->GetShapesCount(), count);
        EXPECT_EQ(Doc->UndoRedoShapes.size(), records);
        EXPECT_EQ(a->ParentShapeNo, -1);
        EXPECT_EQ(Doc->CheckIntegrity(), QString());
    }
}

TEST_F(DocumentTest, AGroupListsItsMembersInOrderAndComesLast)
{
    // At zoom 2 the rectangle coordinates are halved into document units, as the box comments
    // show.
    Doc->SetZoom(2);
    AddRect(0, 0, 20, 10);    // document box 0..10 x 0..5
    AddRect(100, 40, 20, 10); // 50..60 x 20..25
    AddRect(40, 80, 20, 10);  // 20..30 x 40..45
    // The members are passed out of list order (2, 0, 1), yet the group lists them as {0, 1, 2}.
    const int32_t id = Doc->GroupShapes({Doc->MyShapes[2], Doc->MyShapes[0], Doc->MyShapes[1]}, true);
    TMyShape* group = Doc->GetShapeByID(id);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->ClassName(), QStringLiteral("TMyGroup"));
    // The group is appended after its members, so it takes index 3 and the next automatic name.
    EXPECT_EQ(group->ShapeNo, 3);
    EXPECT_EQ(group->Name(), QStringLiteral("Shape3"));
    EXPECT_EQ(group->ChildShapesNo, (TMyShapeNo{0, 1, 2}));
    // The group's points are the members' joint bounding box in document units: x 0..60, y 0..45.
    EXPECT_EQ(group->ThePoints, (TArrMyPoint{{0, 0}, {60, 0}, {60, 45}, {0, 45}}));
    // Here 30 is the box's horizontal centre and 55 lies 10 below its bottom edge at 45.
    EXPECT_EQ(group->TextOutPoint, (TMyPoint{30, 55}));
    EXPECT_EQ(Doc->WorkingShapes, TArrMyShape{group});
    EXPECT_EQ(Doc->WorkingShape(), group);
    EXPECT_EQ(Doc->UndoRedoShapes.back().SavedAction, QStringLiteral("ACT_GROUP"));
    EXPECT_EQ(Doc->CheckIntegrity(), QString());
}

TEST_F(DocumentTest, UngroupingLeavesTheMembersTopLevelAndRenumbered)
{
    // A group at the front of the list with its members after it.
    TMyShape* group = Doc->CreateAddShapeByName(QStringLiteral("TMyGroup"));
    // The group and its links are wired by hand so the group sits at index 0, before its members,
    // which GroupShapes itself never produces.
    group->ThePoints = {{0, 0}, {50, 0}, {50, 10}, {0, 10}};
    AddRect(0, 0);
    AddRect(30, 0);
    TMyShape* a = Doc->MyShapes[1];
    TMyShape* b = Doc->MyShapes[2];
    group->ChildShapesNo = {1, 2};
    a->ParentShapeNo = b->ParentShapeNo = 0;
    ASSERT_EQ(Doc->CheckIntegrity(), QString());

    // A locked group stays whole: it could not be deleted afterwards.
    group->SetLockedField(true);
    const size_t records = Doc->UndoRedoShapes.size();
    // A locked group keeps its members and records no undo step.
    Doc->UnGroupShape(group, true);
    EXPECT_EQ(group->ChildShapesNo, (TMyShapeNo{1, 2}));
    EXPECT_EQ(Doc->UndoRedoShapes.size(), records);
    group->SetLockedField(false);

    std::vector<TMyShape*> deleted;
    Doc->OnShapeDeleted = [&](TMyShape* s) { deleted.push_back(s); };
    // The group is selected first so the test can show ungrouping also drops it from the working
    // list.
    Doc->AddWorkingShapes(group);
    Doc->UnGroupShape(group, true);
    EXPECT_EQ(deleted, std::vector<TMyShape*>{group});
    ASSERT_EQ(Doc->GetShapesCount(), 2);
    // Deleting the group at index 0 shifts the members down from 1 and 2 to 0 and 1, and both lose
    // their parent.
    EXPECT_EQ(Doc->MyShapes[0], a);
    EXPECT_EQ(a->ShapeNo, 0);
    EXPECT_EQ(b->ShapeNo, 1);
    EXPECT_EQ(a->ParentShapeNo, -1);
    EXPECT_EQ(b->ParentShapeNo, -1);
    EXPECT_TRUE(Doc->WorkingShapes.empty());
    EXPECT_FALSE(Doc->Processing());
    // The step holds the group with its members.
    EXPECT_EQ(Doc->UndoRedoShapes.size(), records + 3);
    EXPECT_EQ(Doc->UndoRedoShapes.back().SavedAction, QStringLiteral("ACT_UNGROUP"));
    EXPECT_EQ(Doc->CheckIntegrity(), QString());

    // Ungrouping a plain rectangle changes nothing.
    Doc->UnGroupShape(a, true); // not a group
    EXPECT_EQ(Doc->GetShapesCount(), 2);
}

// ---- Drawing order -----------------------------------------------------------------------------

TEST_F(DocumentTest, DrawingOrderMovesTopLevelShapesAndEveryReferenceFollows)
{
    // The link line comes first at index 0; the cases below keep it in front of A until A is sent
    // to the back.
    auto* line = static_cast<TMyLinkLine*>(Doc->CreateAddShapeByName(QStringLiteral("TMyLinkLine")));
    AddRect(0, 0, 20, 10, QStringLiteral("A"));
    AddRect(30, 0, 20, 10, QStringLiteral("B"));
    // G is wired by hand with its member g1 placed after it, and C after g1, giving L, A, B, G,
    // g1, C.
    TMyShape* g = Doc->CreateAddShapeByName(QStringLiteral("TMyGroup"));
    g->SetName(QStringLiteral("G"));
    AddRect(60, 0, 20, 10, QStringLiteral("g1"));
    AddRect(90, 0, 20, 10, QStringLiteral("C"));
    TMyShape* a = Doc->GetShapeByName(QStringLiteral("A"));
    TMyShape* g1 = Doc->GetShapeByName(QStringLiteral("g1"));
    g->ChildShapesNo = {uint32_t(g1->ShapeNo)};
    g1->ParentShapeNo = g->ShapeNo;
    // The connection is set up on both sides, A's point 0 to the line's start and the line in A's
    // link list, so the test can check the line's start follows A's index after every move.
    line->SetStartSpNo(a->ShapeNo);
    line->SetStartSpPtId(0);
    a->LinkShapesNo = {uint32_t(line->ShapeNo)};
    ASSERT_EQ(Doc->CheckIntegrity(), QString());
    // The line's automatic name is captured because the expected orders refer to it.
    const QString L = line->Name();

    const struct {
        const char* name;
        std::function<void()> move;
        std::vector<QString> order;
        const char* action; // nullptr: nothing recorded
    } cases[] = {
        // Each top-level shape passed takes the previous top-level place; g1 keeps its index.
        {"A to the front", [&] { Doc->BringToFront(a, true); },
         {L, "B", "G", "C", "g1", "A"}, "ACT_BRINGTOFRONT"},
        {"one step back", [&] { Doc->SendToBackByStep(a, true); },
         {L, "B", "G", "A", "g1", "C"}, "ACT_SENDTOBACKBYSTEP"},
        {"one step back over the group swaps places with it alone",
         [&] { Doc->SendToBackByStep(a, true); },
         {L, "B", "A", "G", "g1", "C"}, "ACT_SENDTOBACKBYSTEP"},
        {"to the back", [&] { Doc->SendToBack(a, true); },
         {"A", L, "B", "G", "g1", "C"}, "ACT_SENDTOBACK"},
        {"at the back a step back does nothing", [&] { Doc->SendToBackByStep(a, true); },
         {"A", L, "B", "G", "g1", "C"}, nullptr},
        {"one step forward", [&] { Doc->BringToFrontByStep(a, false); },
         {L, "A", "B", "G", "g1", "C"}, nullptr},
        {"the last shape cannot step forward",
         [&] { Doc->BringToFrontByStep(Doc->GetShapeByName(QStringLiteral("C")), true); },
         {L, "A", "B", "G", "g1", "C"}, nullptr},
        {"swap", [&] { Doc->SwapShape(a, Doc->GetShapeByName(QStringLiteral("C"))); },
         {L, "C", "B", "G", "g1", "A"}, nullptr},
    };
    // The cases run in sequence, each starting from the order the previous one left.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int steps = StepsRecorded(*Doc);
        const size_t records = Doc->UndoRedoShapes.size();
        // Update clears any pending paint, so PaintPending afterwards reflects only this move.
        Doc->Update();
        c.move();
        EXPECT_EQ(Names(*Doc), c.order);
        EXPECT_EQ(Doc->CheckIntegrity(), QString());
        EXPECT_EQ(line->StartSpNo(), a->ShapeNo);
        EXPECT_EQ(g1->ParentShapeNo, g->ShapeNo);
        if (c.action) {
            // One more step is expected per recorded move, but the count is capped at 10.
            EXPECT_EQ(StepsRecorded(*Doc), std::min(steps + 1, 10));
            EXPECT_EQ(Doc->UndoRedoShapes.back().SavedAction, QString::fromLatin1(c.action));
            EXPECT_TRUE(Doc->PaintPending());
        } else if (std::string(c.name).find("nothing") != std::string::npos ||
                   std::string(c.name).find("cannot") != std::string::npos) {
            EXPECT_EQ(Doc->UndoRedoShapes.size(), records);
            EXPECT_FALSE(Doc->PaintPending());
        }
    }
}

// ---- Moving, alignment and spacing -------------------------------------------------------------

TEST_F(DocumentTest, MovingAGroupMovesTheMembersButNotALockedShape)
{
    // At zoom 2, a covers document x 0..10 and b covers 20..30.
    Doc->SetZoom(2);
    AddRect(0, 0, 20, 20);
    AddRect(40, 0, 20, 20);
    TMyShape* a = Doc->MyShapes[0];
    TMyShape* b = Doc->MyShapes[1];
    TMyShape* group = Doc->GetShapeByID(Doc->GroupShapes({a, b}, false));
    group->SetLockedField(true);
    b->SetLockedField(true);
    // A drag of 10, -4 screen units is 5, -2 in document units: a moves there, locked b stays at
    // 20, 0, and the locked group's own corner stays at 0, 0.
    Doc->DragChangeValueDxDyforShapes(group, 10, -4);
    EXPECT_EQ(a->GetPoint(0), (TMyPoint{5, -2}));
    EXPECT_EQ(b->GetPoint(0), (TMyPoint{20, 0}));
    EXPECT_EQ(group->GetPoint(0), (TMyPoint{0, 0}));
}

TEST_F(DocumentTest, AlignmentsLineUpTurnedShapesAtAnyZoom)
{
    // Alignment must give the same result whatever zoom the screen coordinates pass through.
    Doc->SetZoom(2);
    const struct {
        const char* name;
        // Each case names the alignment to call, the coordinate of a shape that must agree
        // afterwards and where on the joint box it must land.
        void (TVeVAV::*align)();
        // The coordinate that must agree after the alignment, and where.
        std::function<double(const TMyShape*)> of;
        std::function<double(const TMyRect&)> target;
    } cases[] = {
        {"left", &TVeVAV::AlignLeft, [](const TMyShape* s) { return s->GetLeftTop().X; },
         [](const TMyRect& r) { return r.Left; }},
        {"right", &TVeVAV::AlignRight, [](const TMyShape* s) { return s->GetRightTop().X; },
         [](const TMyRect& r) { return r.Right; }},
        {"top", &TVeVAV::AlignTop, [](const TMyShape* s) { return s->GetLeftTop().Y; },
         [](const TMyRect& r) { return r.Top; }},
        {"bottom", &TVeVAV::AlignBottom, [](const TMyShape* s) { return s->GetRightBottom().Y; },
         [](const TMyRect& r) { return r.Bottom; }},
        {"horizontal centre", &TVeVAV::AlignHorizontalCenter,
         [](const TMyShape* s) { return s->GetCenterPoint().X; },
         [](const TMyRect& r) { return (r.Left + r.Right) / 2; }},
        {"vertical centre", &TVeVAV::AlignVerticalCenter,
         [](const TMyShape* s) { return s->GetCenterPoint().Y; },
         [](const TMyRect& r) { return (r.Top + r.Bottom) / 2; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh document and undo history for each case keeps the record count at 332 exact.
        Doc->DeleteAllShapes();
        Doc->ClearAllUndoStuff();
        TArrMyShape shapes;
        // Each box is left, top, width, height in screen units, and the three do not overlap.
        const float boxes[3][4] = {{20, 30, 60, 20}, {200, 90, 40, 50}, {110, 240, 80, 30}};
        for (int i = 0; i < 3; ++i) {
            const auto& b = boxes[i];
            // The fifth argument, 0.3, 0.6 or 0.9, differs per shape so that each rectangle is
            // turned differently.
            const int32_t id = Doc->AddShapeByCode(
                Doc.get(), TDrawTool::SpRectangle, {},
                {{b[0], b[1]}, {b[0] + b[2], b[1]}, {b[0] + b[2], b[1] + b[3]}, {b[0], b[1] + b[3]}},
                0.3 * (i + 1), {});
            shapes.push_back(Doc->GetShapeByID(id));
        }
        // One selected shape has nothing to align with.
        Doc->RemoveAllWorkingShapes();
        // With a single shape selected, the alignment must leave its points unchanged.
        Doc->AddWorkingShapes(shapes[0]);
        const TArrMyPoint alone = shapes[0]->ThePoints;
        (Doc.get()->*c.align)();
        EXPECT_EQ(shapes[0]->ThePoints, alone);

        // shapes[0] is already selected; adding it again does not create a second entry.
        for (TMyShape* s : shapes)
            Doc->AddWorkingShapes(s);
        // The joint box is taken before aligning; every shape must end on its edge or centre.
        const TMyRect all = Doc->GetShapesLTRB(shapes);
        const int steps = StepsRecorded(*Doc);
        (Doc.get()->*c.align)();
        for (const TMyShape* s : shapes)
            EXPECT_NEAR(c.of(s), c.target(all), 1e-3) << s->ShapeNo;
        EXPECT_EQ(StepsRecorded(*Doc), steps + 1);
        EXPECT_EQ(Doc->UndoRedoShapes.back().SavedAction, QStringLiteral("ACT_CHANGE"));
        EXPECT_EQ(Doc->UndoRedoShapes.size(), size_t(3 * 1 + 3)) << "three adds, then all three";
    }

    // With nothing selected nothing is recorded or repainted.
    Doc->RemoveAllWorkingShapes();
    // Update clears pending paint so an aligned nothing shows up as no paint.
    Doc->Update();
    const size_t records = Doc->UndoRedoShapes.size();
    Doc->AlignLeft();
    EXPECT_EQ(Doc->UndoRedoShapes.size(), records);
    EXPECT_FALSE(Doc->PaintPending());
}

TEST_F(DocumentTest, EvenSpacingMovesTheMiddleShapes)
{
    // Left edges 0, 50, 200 and widths 20: the gap is (200 - 20 - 20) / 2 = 80.
    AddRect(0, 0, 20, 10);
    // Added out of order: index 1 is the rightmost, so spacing sorts by position, not by list
    // index.
    AddRect(200, 0, 20, 10);
    AddRect(50, 0, 20, 10);
    TArrMyShape shapes{Doc->MyShapes[0], Doc->MyShapes[1], Doc->MyShapes[2]};
    const size_t records = Doc->UndoRedoShapes.size();
    // Only the middle shape moves, from 50 to 0 + 20 + 80 = 100; the outer two stay put.
    Doc->AverageWidth(shapes);
    EXPECT_EQ(Doc->MyShapes[2]->GetLeftTop().X, 100.0f);
    EXPECT_EQ(Doc->MyShapes[0]->GetLeftTop().X, 0.0f);
    EXPECT_EQ(Doc->MyShapes[1]->GetLeftTop().X, 200.0f);
    EXPECT_EQ(Doc->UndoRedoShapes.size(), records) << "no undo step";

    // Vertically, at zoom 2, with two middle shapes ordered by their bottom edges.
    Doc->DeleteAllShapes();
    // Tops 0, 400, 140 and 60 at zoom 2 are 0, 200, 70 and 30 in document units, each 10 high.
    Doc->SetZoom(2);
    for (float top : {0.f, 400.f, 140.f, 60.f}) // document tops 0, 200, 70, 30; heights 10
        AddRect(0, top, 20, 20);
    TArrMyShape column(Doc->MyShapes.begin(), Doc->MyShapes.end());
    Doc->AverageHeight(column);
    // Gap (200 - 10 - 20) / 3 = 56.67: the first middle shape starts at round(10 + 56.67) = 67
    // and the next at round(77 + 56.67) = 134, each from where the one before ends.
    EXPECT_EQ(Doc->MyShapes[3]->GetLeftTop().Y, 67.0f);
    EXPECT_EQ(Doc->MyShapes[2]->GetLeftTop().Y, 134.0f);

    // With only two shapes there is nothing between them, so index 1 stays at y 200.
    Doc->AverageWidth({Doc->MyShapes[0], Doc->MyShapes[1]}); // fewer than three: nothing
    EXPECT_EQ(Doc->MyShapes[1]->GetLeftTop().Y, 200.0f);
}

TEST_F(DocumentTest, FlippingANestedGroupMirrorsEveryMemberAboutTheOutermostCentre)
{
    AddRect(0, 0, 20, 20);   // inner member, document x 0..20
    AddRect(40, 0, 20, 20);  // inner member, x 40..60
    AddRect(100, 0, 20, 20); // outer member, x 100..120
    TMyShape* a = Doc->MyShapes[0];
    TMyShape* c = Doc->MyShapes[2];
    TMyShape* inner = Doc->GetShapeByID(Doc->GroupShapes({a, Doc->MyShapes[1]}, false));
    TMyShape* outer = Doc->GetShapeByID(Doc->GroupShapes({inner, c}, false));
    // The outer box spans x 0..120 with centre 60.
    Doc->FlipHoriz(outer); // about x = 60, the outer group's centre
    // Mirroring about 60: a at 0..20 goes to 100..120, c at 100..120 goes to 0..20, and the inner
    // group at 0..60 goes to 60..120.
    EXPECT_EQ(a->GetLeftTop().X, 100.0f);
    EXPECT_EQ(c->GetLeftTop().X, 0.0f);
    EXPECT_EQ(inner->GetLeftTop().X, 60.0f);
    // The flipped flag is set on members as well as on the group that was flipped.
    EXPECT_TRUE(a->IsFlipHorz());
    EXPECT_TRUE(outer->IsFlipHorz());
    EXPECT_EQ(Doc->CheckIntegrity(), QString());
}
