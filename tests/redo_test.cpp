// Redo: an undone step done again gives back exactly the document the undo started from, and
// undoing it again gives back exactly what the undo left; the redo stack and when it empties.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>

#include "DocumentFixture.h"
#include "MouseFixture.h"
#include "DocumentSnapshot.h"
#include "RandomDocument.h"
#include "connectors/LinkShapes.h"
#include "platform/Stream.h"
#include "shapes/LineFamily.h"

using namespace vevav;
using namespace vevav::test;

namespace {

// Every top-level shape, in drawing order.
std::vector<TMyShape*> TopLevel(const TVeVAV& doc)
{
    std::vector<TMyShape*> shapes;
    for (TMyShape* s : doc.MyShapes)
        if (!s->HasParentShape())
            shapes.push_back(s);
    return shapes;
}

void Select(TVeVAV& doc, const std::vector<TMyShape*>& shapes)
{
    doc.RemoveAllWorkingShapes();
    for (TMyShape* s : shapes)
        doc.AddWorkingShapes(s);
}

int32_t StepsHeld(const TVeVAV& doc)
{
    // The count comes from the newest record's step id plus one, not from the number of records,
    // so one step stored as several records counts once; an empty history gives 0.
    return doc.UndoRedoShapes.empty() ? 0 : doc.UndoRedoShapes.back().SavedUndoRedoId + 1;
}

// Undoes the newest steps one by one, redoes them all and undoes them all again, twice: each
// redo must give back the document before its undo, each undo the document its first undo left.
void ExpectRoundTrip(TVeVAV& doc, int32_t steps)
{
    // states[0] is the document before any undo and states[k] the document after k undos; the redo
    // and undo passes below compare against these first-pass states.
    std::vector<std::vector<TShapeSnapshot>> states{Snapshot(doc)};
    for (int32_t k = 0; k < steps; ++k) {
        ASSERT_TRUE(doc.CanUndo());
        doc.PopFromUndoRedoShapeList();
        states.push_back(Snapshot(doc));
        ASSERT_EQ(doc.CheckIntegrity(), QString());
    }
    // Two full rounds show that a redo followed by an undo leaves the history able to go forward
    // and back again, not just once.
    for (int round = 0; round < 2; ++round) {
        // k runs from steps - 1 down to 0, so the first redo must give states[steps - 1] and the
        // last states[0]; with steps = 2 the redos give states[1], then states[0].
        for (int32_t k = steps; k-- > 0;) {
            ASSERT_TRUE(doc.CanRedo());
            EXPECT_GE(doc.RedoFromUndoRedoShapeList(), 0);
            EXPECT_EQ(Snapshot(doc), states[size_t(k)])
                << "redo to " << k << ": " << Differences(Snapshot(doc), states[size_t(k)]);
            ASSERT_EQ(doc.CheckIntegrity(), QString());
        }
        // Once every undone step is redone, nothing is left on the redo stack.
        EXPECT_FALSE(doc.CanRedo());
        // The undos walk the same path as the first pass, so the k-th undo must reach states[k]
        // again exactly.
        for (int32_t k = 1; k <= steps; ++k) {
            doc.PopFromUndoRedoShapeList();
            EXPECT_EQ(Snapshot(doc), states[size_t(k)])
                << "undo again to " << k << ": " << Differences(Snapshot(doc), states[size_t(k)]);
            ASSERT_EQ(doc.CheckIntegrity(), QString());
        }
    }
}

} // namespace

// Click and Drag, used in the cases below, come from MouseTest; Doc and AddRect come from the
// fixtures as well.
class RedoTest : public MouseTest {
protected:
    // Two boxes joined by a connector, a group of two more (one with user data), and a polygon.
    void BuildSmallDrawing()
    {
        A = Doc->GetShapeByID(AddRect(20, 20, 40, 30));
        B = Doc->GetShapeByID(AddRect(200, 120, 40, 30));
        // A and B each get two link points, taken from their handles 1 and 3, before the connector
        // between them is created.
        for (TMyShape* s : {A, B})
            s->LinkPoints = {s->GetPoint(1), s->GetPoint(3)};
        // ShapeAs gives null if the new shape is not a TMyLinkLine; the assertion below catches
        // that.
        Line = ShapeAs<TMyLinkLine>(Doc->GetShapeByID(Doc->CreateLink({}, A, 0, B, 1)));
        TMyShape* c = Doc->GetShapeByID(AddRect(60, 200, 30, 20));
        TMyShape* d = Doc->GetShapeByID(AddRect(120, 210, 30, 20));
        // One group member carries user data, so undoing or redoing anything that removes the
        // group must bring this data back as well.
        d->UserData().AddKeyandValue(QStringLiteral("k"), QStringLiteral("v"));
        Group = Doc->GetShapeByID(Doc->GroupShapes({c, d}, true));
        Doc->AddShapeByCode(Doc.get(), TDrawTool::SpPolygon, QStringLiteral("P"),
                            {{300, 20}, {340, 60}, {280, 70}}, 0.5, {});
        // An ASSERT in this void helper returns only from the helper, not from the test that
        // called it.
        ASSERT_TRUE(Line && Group);
        ASSERT_EQ(Doc->CheckIntegrity(), QString());
    }

    // These pointers are overwritten each time BuildSmallDrawing runs; they point into the current
    // Doc only.
    TMyShape* A = nullptr;
    TMyShape* B = nullptr;
    TMyLinkLine* Line = nullptr;
    TMyShape* Group = nullptr;
};

TEST_F(RedoTest, EachActionIsDoneAgainExactlyAndUndoneAgainExactly)
{
    // Each edit records one step or several (a split connector, a merge of lines, a deletion
    // of two selected shapes); all of them are walked.
    struct TCase {
        const char* action;
        std::function<void()> edit;
    };
    // Each case is one edit applied to a fresh small drawing; the number of steps it records is
    // measured, not written down.
    const TCase cases[] = {
        {"ACT_ADD by code", [this] { AddRect(300, 200); }},
        {"ACT_ADD of a connector", [this] { Doc->CreateLink({}, B, 0, A, 1); }},
        {"ACT_ADD of a pasted group",
         [this] {
             // The group and box A are selected together, so the pasted copy holds a group and a
             // plain box.
             Select(*Doc, {Group, A});
             Doc->Copy();
             Doc->Paste();
         }},
        {"ACT_DELETE of a connected box and a group",
         [this] {
             Select(*Doc, {A, Group});
             Doc->DeleteSelectedShapes();
         }},
        {"ACT_DELETE of a connector", [this] { Doc->DeleteShapeById(Line->ShapeId, true); }},
        {"ACT_CHANGE by alignment",
         [this] {
             Select(*Doc, {A, B, Group});
             Doc->AlignLeft();
         }},
        {"ACT_CHANGE by flipping a group", [this] { Doc->FlipVert(Group); }},
        {"ACT_CHANGE by a move with connectors following",
         [this] {
             // The step is pushed before Move changes B, so the record holds B as it was; the
             // connector then follows B.
             Doc->PushtoUndoRedoShapeList({B}, QStringLiteral("ACT_CHANGE"));
             Doc->Move(B, 35, -20);
         }},
        {"ACT_GROUP of connected boxes", [this] { Doc->GroupShapes({A, B}, true); }},
        {"ACT_UNGROUP", [this] { Doc->UnGroupShape(Group, true); }},
        {"ACT_BRINGTOFRONT", [this] { Doc->BringToFront(A, true); }},
        {"ACT_BRINGTOFRONTBYSTEP", [this] { Doc->BringToFrontByStep(A, true); }},
        {"ACT_SENDTOBACK", [this] { Doc->SendToBack(Group, true); }},
        {"ACT_SENDTOBACKBYSTEP", [this] { Doc->SendToBackByStep(Group, true); }},
        {"ACT_CHANGE by a mouse drag",
         [this] {
             Click(40, 35);
             Drag(40, 35, 90, 75);
         }},
        {"a connector split by a new one",
         [this] {
             // A new connector is created by name and then used to split the existing connector
             // Line at its segment 1.
             auto* w = static_cast<TMyLinkLine*>(
                 Doc->CreateAddShapeByName(QStringLiteral("TMyLinkLine")));
             w->ThePoints = {{130, 60}, {130, -5}};
             ASSERT_TRUE(Doc->BreakLine(w, {130, -5}, Line, 1));
         }},
        {"lines merged into one polyline",
         [this] {
             // Merging must be on for the line to pick up both polylines as its start and end
             // merge shapes, as the two assertions below check.
             Doc->SetMergeLineShape(true);
             const TArrMyPoint a{{300, 250}, {330, 260}, {360, 250}};
             const TArrMyPoint b{{400, 250}, {430, 280}, {460, 250}};
             TMyShape* first = Doc->CreateAddShapeByName(QStringLiteral("TMyPolyLine"));
             first->ThePoints = a;
             TMyShape* second = Doc->CreateAddShapeByName(QStringLiteral("TMyPolyLine"));
             second->ThePoints = b;
             const int32_t pa = first->ShapeId, pb = second->ShapeId;
             auto* line = static_cast<TMyLine*>(Doc->CreateAddShapeByName(QStringLiteral("TMyLine")));
             line->ThePoints = {a.back(), b.front()};
             // The start of the merge is looked up at the last point of the first polyline; Drawed
             // then ends the line on the first point of the second.
             Doc->GetMergeShape(line, true, a.back());
             TPoint top{400, 250};
             line->Drawed({360, 250}, top);
             ASSERT_EQ(line->startMergeShapeId, pa);
             ASSERT_EQ(line->endMergeShapeId, pb);
             // A negative result from CreateAndDelete would mean the merge failed.
             ASSERT_GE(Doc->CreateAndDelete(line), 0);
         }},
        {"ACT_ADD by block import",
         [this] {
             // A separate document is built, grouped, saved to a memory stream and loaded into Doc
             // as a block before it is pasted.
             TVeVAV source;
             source.AddShapeByCode(&source, TDrawTool::SpRectangle, {},
                                   {{10, 10}, {50, 10}, {50, 40}, {10, 40}}, 0, {});
             source.AddShapeByCode(&source, TDrawTool::SpEllipse, {},
                                   {{70, 10}, {90, 10}, {90, 40}, {70, 40}}, 0, {});
             source.GroupShapes({source.MyShapes[0], source.MyShapes[1]}, false);
             TMemoryStream stream;
             ASSERT_TRUE(source.SaveToStream(stream));
             // The stream is rewound so the load reads from the start of what was just saved.
             stream.SetPosition(0);
             ASSERT_TRUE(Doc->LoadFromStreamforBlock(stream, TBlockLayerMode::Merge));
             Doc->PasteforBlock();
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.action);
        // SetUp is run again for each case, so each edit starts from the fixture's starting state
        // rather than from the previous case's result.
        SetUp();
        // A large history keeps every step of the drawing and of the edit for the walk.
        Doc->SetUndoRedoSize(255);
        BuildSmallDrawing();
        const int32_t held = StepsHeld(*Doc);
        c.edit();
        // A block import starts the history afresh.
        const int32_t steps = StepsHeld(*Doc) > held ? StepsHeld(*Doc) - held : StepsHeld(*Doc);
        // Every edit in the list must record at least one step.
        ASSERT_GT(steps, 0);
        ExpectRoundTrip(*Doc, steps);
    }
}

TEST_F(RedoTest, ARedoneUngroupIsUndoneUnderTheSameGroupIdentifierThatOlderStepsName)
{
    BuildSmallDrawing();
    // The group's position before the recorded move, which the final undo must restore.
    const TArrMyPoint placed = Group->ThePoints;
    // An older step that names the group: a move of it.
    Doc->PushtoUndoRedoShapeList({Group}, QStringLiteral("ACT_CHANGE"));
    Doc->Move(Group, 30, 0);
    Doc->UnGroupShape(Group, true);
    // Undoing the ungroup builds the group again; its identifier is read from the newest shape.
    Doc->PopFromUndoRedoShapeList();
    const int32_t regrouped = Doc->MyShapes.back()->ShapeId;
    // Redo the ungroup and undo it once more: the rebuilt group must come back under the same
    // identifier.
    Doc->RedoFromUndoRedoShapeList();
    Doc->PopFromUndoRedoShapeList();
    EXPECT_EQ(Doc->MyShapes.back()->ShapeId, regrouped);
    // The identifier counter has already moved past the rebuilt group, so no later shape can take
    // its identifier.
    EXPECT_GT(Doc->NextShapeId, regrouped);
    // The older step still finds its group and moves it back.
    Doc->PopFromUndoRedoShapeList();
    ASSERT_NE(Doc->GetShapeByID(regrouped), nullptr);
    EXPECT_EQ(Doc->GetShapeByID(regrouped)->ThePoints, placed);
    EXPECT_EQ(Doc->CheckIntegrity(), QString());
}

TEST_F(RedoTest, TheRedoStackEmptiesOnANewStepAndEveryClearAndNeverOutgrowsTheHistory)
{
    EXPECT_FALSE(Doc->CanUndo());
    EXPECT_FALSE(Doc->CanRedo());
    // With nothing undone, a redo does nothing and returns -1.
    EXPECT_EQ(Doc->RedoFromUndoRedoShapeList(), -1);
    for (int i = 0; i < 3; ++i)
        AddRect(float(30 * i), 0);
    EXPECT_TRUE(Doc->CanUndo());
    EXPECT_FALSE(Doc->CanRedo());
    // As the expected values show, each undo and redo returns the id of the newest step still held
    // afterwards: undoing steps 2 and 1 of three returns 1 and 0.
    EXPECT_EQ(Doc->PopFromUndoRedoShapeList(), 1);
    EXPECT_EQ(Doc->PopFromUndoRedoShapeList(), 0);
    EXPECT_TRUE(Doc->CanRedo());
    EXPECT_EQ(Doc->RedoFromUndoRedoShapeList(), 1);
    EXPECT_EQ(Doc->RedoFromUndoRedoShapeList(), 2);
    EXPECT_FALSE(Doc->CanRedo());
    EXPECT_EQ(Doc->RedoFromUndoRedoShapeList(), -1);
    // Undoing every step removes all three boxes added above.
    while (Doc->CanUndo())
        Doc->PopFromUndoRedoShapeList();
    EXPECT_EQ(Doc->GetShapesCount(), 0);
    // With the history empty an undo returns -1, like a redo with nothing to redo.
    EXPECT_EQ(Doc->PopFromUndoRedoShapeList(), -1);

    // Each of these leaves nothing to redo.
    const std::pair<const char*, std::function<void()>> clears[] = {
        {"a new step", [&] { AddRect(0, 100); }},
        {"ClearAllUndoStuff", [&] { Doc->ClearAllUndoStuff(); }},
        {"DeleteAllShapes", [&] { Doc->DeleteAllShapes(); }},
        {"a load",
         [&] {
             TMemoryStream stream;
             ASSERT_TRUE(Doc->SaveToStream(stream));
             stream.SetPosition(0);
             ASSERT_TRUE(Doc->LoadFromStream(stream));
         }},
        {"a size of 0", [&] { Doc->SetUndoRedoSize(0); Doc->SetUndoRedoSize(10); }},
    };
    for (const auto& [what, clear] : clears) {
        SCOPED_TRACE(what);
        AddRect(0, 50);
        Doc->PopFromUndoRedoShapeList();
        ASSERT_TRUE(Doc->CanRedo());
        clear();
        EXPECT_FALSE(Doc->CanRedo());
        EXPECT_EQ(Doc->RedoFromUndoRedoShapeList(), -1);
    }

    // A smaller history keeps the undone steps that would be redone first.
    Doc->DeleteAllShapes();
    for (int i = 0; i < 5; ++i)
        AddRect(float(30 * i), 0);
    for (int i = 0; i < 5; ++i)
        Doc->PopFromUndoRedoShapeList();
    // Shrinking the history to 2 keeps only the two undone steps nearest the current state: the
    // adds of the boxes with ids 0 and 1.
    Doc->SetUndoRedoSize(2);
    // Only those two can be redone; a third redo returns -1, and exactly those two boxes are
    // present.
    EXPECT_EQ(Doc->RedoFromUndoRedoShapeList(), 0);
    EXPECT_EQ(Doc->RedoFromUndoRedoShapeList(), 1);
    EXPECT_EQ(Doc->RedoFromUndoRedoShapeList(), -1);
    EXPECT_EQ(Doc->GetShapesCount(), 2);
    EXPECT_EQ(Doc->MyShapes[0]->ShapeId, 0);
    EXPECT_EQ(Doc->MyShapes[1]->ShapeId, 1);
}

TEST_F(RedoTest, IdentifiersAreNeverReusedSoARedoneShapeGetsItsOwnBack)
{
    const int32_t first = AddRect(0, 0);
    const int32_t undone = AddRect(40, 0);
    Doc->PopFromUndoRedoShapeList();
    // The undo removes the box but does not give its identifier back to the counter.
    EXPECT_EQ(Doc->NextShapeId, undone + 1);
    Doc->RedoFromUndoRedoShapeList();
    ASSERT_NE(Doc->GetShapeByID(undone), nullptr);
    EXPECT_EQ(Doc->NextShapeId, undone + 1);

    // After an undo a new shape takes a fresh identifier, and the undone one is gone for good.
    Doc->PopFromUndoRedoShapeList();
    // After an undo and a new step the undone box can never return, and the new box takes the next
    // fresh identifier.
    const int32_t fresh = AddRect(80, 0);
    EXPECT_NE(fresh, undone);
    EXPECT_NE(fresh, first);
    EXPECT_FALSE(Doc->CanRedo());
    EXPECT_EQ(Doc->GetShapeByID(undone), nullptr);
}

TEST_F(RedoTest, ARedoneDeletionFiresTheDeletionEventAndARedoneAdditionNone)
{
    BuildSmallDrawing();
    std::vector<int32_t> deleted;
    int added = 0;
    // The callbacks record every deletion and count every addition reported by Doc.
    Doc->OnShapeDeleted = [&](TMyShape* s) { deleted.push_back(s->ShapeId); };
    Doc->OnShapeAdded = [&](TMyShape*&, int32_t) { ++added; };

    const int32_t group = Group->ShapeId;
    Select(*Doc, {Group});
    Doc->DeleteSelectedShapes();
    Doc->PopFromUndoRedoShapeList();
    // Only deletions fired by the redo itself are counted.
    deleted.clear();
    Doc->RedoFromUndoRedoShapeList();
    // Redoing the deletion of a group reports the group once, not its members separately.
    EXPECT_EQ(deleted, std::vector<int32_t>{group}) << "once for the group";

    AddRect(300, 200);
    // The counter is reset after the add, so only additions fired by the undo and redo are
    // counted.
    added = 0;
    Doc->PopFromUndoRedoShapeList();
    deleted.clear();
    Doc->RedoFromUndoRedoShapeList();
    EXPECT_EQ(added, 0);
    EXPECT_TRUE(deleted.empty());
}

TEST_F(RedoTest, UndoneStepsMoveWithTheWholeDrawing)
{
    BuildSmallDrawing();
    // Snap is off so the moves land exactly where the offsets put them.
    Doc->SetSnap(false);
    const int32_t group = Group->ShapeId;
    Doc->PushtoUndoRedoShapeList({B}, QStringLiteral("ACT_CHANGE"));
    Doc->Move(B, 35, -20);
    const TArrMyPoint movedB = B->ThePoints, a = A->ThePoints;
    Select(*Doc, {Group});
    Doc->DeleteSelectedShapes();
    // Both the deletion of the group and the move of B are undone and wait on the redo stack.
    Doc->PopFromUndoRedoShapeList();
    Doc->PopFromUndoRedoShapeList();

    Doc->SetShapeTool(TDrawTool::SpDragWhole);
    // The whole drawing is dragged by 30 to the right and 20 down.
    Drag(300, 20, 330, 40);
    ASSERT_TRUE(Doc->CanRedo()) << "a whole drag records no step";
    // The two redos replay the move of B and the deletion of the group; the points compared below
    // are the earlier ones shifted by the whole drag.
    Doc->RedoFromUndoRedoShapeList();
    Doc->RedoFromUndoRedoShapeList();
    auto shifted = [](TArrMyPoint p) {
        for (TMyPoint& q : p)
            q = {q.X + 30, q.Y + 20};
        return p;
    };
    EXPECT_EQ(B->ThePoints, shifted(movedB));
    EXPECT_EQ(A->ThePoints, shifted(a));
    EXPECT_EQ(Doc->GetShapeByID(group), nullptr);
    EXPECT_EQ(Doc->CheckIntegrity(), QString());
}

TEST_F(RedoTest, ARedoAfterAnUnrecordedRemovalDoesNothing)
{
    BuildSmallDrawing();
    // The flip records a step, which is undone at once so that it waits on the redo stack.
    Doc->FlipHoriz(A);
    Doc->PopFromUndoRedoShapeList();
    // With false the deletion records no step, yet the redo of the flip is still expected to
    // return -1 and leave the document as it is.
    Doc->DeleteShapeById(A->ShapeId, false);
    const auto now = Snapshot(*Doc);
    EXPECT_EQ(Doc->RedoFromUndoRedoShapeList(), -1);
    EXPECT_EQ(Snapshot(*Doc), now);
    EXPECT_FALSE(Doc->CanRedo());
}

// Random edits of every kind on random documents; then the history is walked back, forward and
// back again, each state compared with the one reached first.
TEST(RedoRandomHistories, UndoAllRedoAllUndoAllGivesBackEveryState)
{
    // Names of every action recorded across all histories walked; the count is checked at the end.
    std::set<QString> actions; // the histories walked cover every action
    // Each seed runs with a short history of 10 and a long one of 255.
    for (uint8_t size : {uint8_t(10), uint8_t(255)}) {
        for (uint32_t seed : {1u, 2u, 3u, 4u}) {
            SCOPED_TRACE(testing::Message() << "size " << int(size) << " seed " << seed);
            TVeVAV doc;
            doc.SetBounds(0, 0, 465, 321);
            BuildRandomDocument(doc, seed, 60);
            doc.SetUndoRedoSize(size);
            // The generator is seeded from the test's seed, so each history can be reproduced.
            std::mt19937 rng(seed * 7919u);
            // below(0) gives 0 instead of taking a remainder by zero.
            auto below = [&rng](size_t n) { return n == 0 ? size_t(0) : size_t(rng() % n); };
            auto anyTop = [&]() -> TMyShape* {
                const auto top = TopLevel(doc);
                return top.empty() ? nullptr : top[below(top.size())];
            };
            // Up to 3n draws are made, skipping null and repeated shapes, so fewer than n shapes
            // may be returned.
            auto someTop = [&](size_t n) {
                std::vector<TMyShape*> picked;
                for (size_t k = 0; k < n * 3 && picked.size() < n; ++k)
                    if (TMyShape* s = anyTop();
                        s && std::find(picked.begin(), picked.end(), s) == picked.end())
                        picked.push_back(s);
                return picked;
            };
            // Up to ten draws for a top-level shape that is neither a connector nor a group; null
            // if none turns up.
            auto nonConnector = [&]() -> TMyShape* {
                for (int k = 0; k < 10; ++k)
                    if (TMyShape* s = anyTop(); s && !ShapeAs<TMyLinkLine>(s) && !s->HasChildShapes())
                        return s;
                return nullptr;
            };
            for (int op = 0; op < 30; ++op) {
                TMyShape* s = anyTop();
                // The edits stop once no top-level shape is left.
                if (!s)
                    break;
                // Values 0 to 12 pick one edit each; 13 and 14 both fall to the default, copy and
                // paste.
                switch (below(15)) {
                case 0: {
                    const float x = float(below(400)), y = float(below(300));
                    doc.AddShapeByCode(&doc, below(2) ? TDrawTool::SpRectangle : TDrawTool::SpEllipse,
                                       {}, {{x, y}, {x + 20, y}, {x + 20, y + 15}, {x, y + 15}},
                                       0, {});
                    break;
                }
                case 1:
                    Select(doc, someTop(1 + below(3)));
                    doc.DeleteSelectedShapes();
                    break;
                case 2:
                    Select(doc, someTop(2 + below(2)));
                    below(2) ? doc.AlignLeft() : doc.AlignVerticalCenter();
                    break;
                case 3:
                    below(2) ? doc.FlipHoriz(s) : doc.FlipVert(s);
                    break;
                case 4: // a mouse move or turn: recorded before, connectors follow
                    doc.PushtoUndoRedoShapeList({s}, QStringLiteral("ACT_CHANGE"));
                    if (below(2))
                        doc.Move(s, double(below(60)) - 30, double(below(60)) - 30);
                    else
                        doc.Rotate(s, float(below(300)) / 100.f);
                    break;
                case 5: {
                    std::vector<TMyShape*> members;
                    // Only visible shapes on the same layer as s join the group, at most three of
                    // them.
                    for (TMyShape* m : someTop(4))
                        if (m->LayerId == s->LayerId && m->Visible() && members.size() < 3)
                            members.push_back(m);
                    doc.GroupShapes(members, true);
                    break;
                }
                case 6:
                    // At most one group is ungrouped per edit; each group in turn is taken with a
                    // chance of one in three.
                    for (TMyShape* g : TopLevel(doc))
                        if (g->HasChildShapes() && below(3) == 0) {
                            doc.UnGroupShape(g, true);
                            break;
                        }
                    break;
                case 7: doc.BringToFront(s, true); break;
                case 8: doc.BringToFrontByStep(s, true); break;
                case 9: doc.SendToBack(s, true); break;
                case 10: doc.SendToBackByStep(s, true); break;
                case 11:
                    // Both ends must be shapes other than connectors or groups, and they must
                    // differ.
                    if (TMyShape* a = nonConnector(), *b = nonConnector(); a && b && a != b)
                        doc.CreateLink({}, a, 0, b, 0);
                    break;
                case 12:
                    for (TMyShape* c : TopLevel(doc))
                        if (auto* line = ShapeAs<TMyLinkLine>(c);
                            line && line->GetPointsCount() >= 2 && below(2) == 0) {
                            const TMyPoint p0 = line->GetPoint(0), p1 = line->GetPoint(1);
                            auto* w = static_cast<TMyLinkLine*>(
                                doc.CreateAddShapeByName(QStringLiteral("TMyLinkLine")));
                            // The new connector runs from 40 pixels up and left of the old
                            // connector's first point to the middle of its first segment, where
                            // the split is made.
                            w->ThePoints = {{p0.X - 40, p0.Y - 40},
                                            {(p0.X + p1.X) / 2, (p0.Y + p1.Y) / 2}};
                            doc.BreakLine(w, w->ThePoints.back(), line, 0);
                            break;
                        }
                    break;
                default:
                    Select(doc, someTop(1 + below(2)));
                    doc.Copy();
                    doc.Paste();
                    break;
                }
                ASSERT_EQ(doc.CheckIntegrity(), QString()) << "after edit " << op;
            }

            // Only records still held after the edits are counted; the short history may have
            // dropped older ones.
            for (const TSavedShape& r : doc.UndoRedoShapes)
                actions.insert(r.SavedAction);
            std::vector<std::vector<TShapeSnapshot>> states{Snapshot(doc)};
            while (doc.CanUndo()) {
                doc.PopFromUndoRedoShapeList();
                states.push_back(Snapshot(doc));
                ASSERT_EQ(doc.CheckIntegrity(), QString());
            }
            // More states than min(size, 10) means at least that many steps were undone; with size
            // 10 at least ten.
            ASSERT_GT(states.size(), size_t(std::min<int>(size, 10)));
            // k runs from the second-last state down to 0, so each redo must give back the state
            // before the matching undo.
            for (size_t k = states.size() - 1; k-- > 0;) {
                ASSERT_TRUE(doc.CanRedo());
                doc.RedoFromUndoRedoShapeList();
                ASSERT_EQ(Snapshot(doc), states[k]) << "redo to state " << k << ": "
                                                     << Differences(Snapshot(doc), states[k]);
                ASSERT_EQ(doc.CheckIntegrity(), QString());
            }
            EXPECT_FALSE(doc.CanRedo());
            for (size_t k = 1; k < states.size(); ++k) {
                ASSERT_TRUE(doc.CanUndo());
                doc.PopFromUndoRedoShapeList();
                ASSERT_EQ(Snapshot(doc), states[k]) << "undo again to state " << k << ": "
                                                     << Differences(Snapshot(doc), states[k]);
            }
            EXPECT_FALSE(doc.CanUndo());
        }
    }
    // Across the eight histories, nine different action names were recorded.
    EXPECT_EQ(actions.size(), size_t(9));
}
