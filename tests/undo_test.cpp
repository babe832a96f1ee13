// The undo history: how many steps it keeps, and that reverting a step gives back what the user saw.

#include <gtest/gtest.h>

#include <functional>

#include "DocumentFixture.h"
#include "DocumentSnapshot.h"
#include "shapes/ImageShape.h"
#include "shapes/LineFamily.h"
#include "shapes/TextShape.h"

using namespace vevav;
using vevav::test::DocumentTest;
using vevav::test::ByIdentifier;
using vevav::test::Differences;
using vevav::test::Snapshot;

namespace {

int32_t StepsHeld(const TVeVAV& doc)
{
    return doc.UndoRedoShapes.empty() ? 0 : doc.UndoRedoShapes.back().SavedUndoRedoId + 1;
}

} // namespace

TEST_F(DocumentTest, AHistoryOfThreeKeepsTheNewestThreeSteps)
{
    Doc->SetUndoRedoSize(3);
    for (int i = 0; i < 5; ++i)
        AddRect(float(30 * i), 0);
    EXPECT_EQ(StepsHeld(*Doc), 3);
    EXPECT_EQ(Doc->UndoRedoShapes.front().SavedShape->ShapeId, 2);
    for (int32_t expected : {1, 0, -1, -1, -1}) {
        EXPECT_EQ(Doc->PopFromUndoRedoShapeList(), expected);
        EXPECT_EQ(Doc->CheckIntegrity(), QString());
    }
    // The three newest additions were taken back; the two older ones had left the history.
    EXPECT_EQ(Doc->GetShapesCount(), 2);

    // A smaller size drops the oldest steps at once, and the history never grows past it.
    Doc->SetUndoRedoSize(10);
    for (int i = 0; i < 6; ++i)
        AddRect(float(30 * i), 50);
    Doc->SetUndoRedoSize(2);
    EXPECT_EQ(StepsHeld(*Doc), 2);
    EXPECT_EQ(Doc->UndoRedoShapes.front().SavedUndoRedoId, 0);
    AddRect(0, 100);
    EXPECT_EQ(StepsHeld(*Doc), 2);

    Doc->SetUndoRedoSize(0);
    EXPECT_TRUE(Doc->UndoRedoShapes.empty());
    AddRect(0, 150);
    EXPECT_TRUE(Doc->UndoRedoShapes.empty());
    EXPECT_EQ(Doc->PopFromUndoRedoShapeList(), -1);
}

namespace {

// Three turned rectangles T0 to T2, then a group G of three rectangles with distinct settings,
// last in the list; the history empty.
void BuildScene(TVeVAV& d)
{
    d.DeleteAllShapes();
    for (int i = 0; i < 3; ++i)
        d.AddShapeByCode(&d, TDrawTool::SpRectangle, QStringLiteral("T%1").arg(i),
                         {{50.f * i, 100}, {50.f * i + 30, 100}, {50.f * i + 30, 130},
                          {50.f * i, 130}},
                         0.2 * (i + 1), {});
    TArrMyShape members;
    for (int i = 0; i < 3; ++i) {
        const int32_t id = d.AddShapeByCode(&d, TDrawTool::SpRectangle, QStringLiteral("M%1").arg(i),
                                            {{40.f * i, 10}, {40.f * i + 30, 10},
                                             {40.f * i + 30, 30}, {40.f * i, 30}},
                                            0, {});
        members.push_back(d.GetShapeByID(id));
    }
    members[0]->UserData().AddKeyandValue(QStringLiteral("part"), QStringLiteral("7"));
    members[1]->Brush().SetColor(clYellow);
    members[2]->SetRotateEnable(false);
    d.GroupShapes(members, false);
    d.ClearAllUndoStuff();
}

} // namespace

TEST_F(DocumentTest, UndoGivesBackWhatTheUserSaw)
{
    const struct {
        const char* name;
        std::function<void(TVeVAV&)> change;
        // Restored shapes come back at the end of the list: compare them by identifier.
        bool sameOrder;
        // Settings made before the scene is taken as the state to come back to.
        std::function<void(TVeVAV&)> prepare = [](TVeVAV&) {};
    } cases[] = {
        {"deleting the selected group", [](TVeVAV& d) {
             d.RemoveAllWorkingShapes();
             d.AddWorkingShapes(d.MyShapes.back());
             ASSERT_TRUE(d.DeleteSelectedShapes());
         }, false},
        {"deleting a hidden shape that may not be dragged", [](TVeVAV& d) {
             ASSERT_TRUE(d.DeleteShapeById(d.MyShapes[1]->ShapeId, true));
         }, false, [](TVeVAV& d) {
             TMyShape* s = d.MyShapes[1];
             s->SetVisible(false);
             s->SetDragEnable(false);
             s->SetCaptionShow(false);
             s->SetLogUse(true);
         }},
        {"flipping the group", [](TVeVAV& d) { d.FlipHoriz(d.MyShapes.back()); }, true},
        {"aligning turned shapes", [](TVeVAV& d) {
             d.RemoveAllWorkingShapes();
             for (int i = 0; i < 3; ++i)
                 d.AddWorkingShapes(d.MyShapes[size_t(i)]);
             d.AlignRight();
         }, true},
        {"a change recorded by code", [](TVeVAV& d) {
             TMyShape* s = d.MyShapes[2];
             d.PushtoUndoRedoShapeList({s}, QStringLiteral("ACT_CHANGE"));
             s->Pen().SetColor(clRed);
             s->SetGradientStyle(TGradientStyle::gsDiamond);
             s->DragChangeValuedxdy(30, 40);
             s->SetAngle(0.5f);
             s->FlipVert();
             s->SetVisible(false);
             s->UserData().AddKeyandValue(QStringLiteral("k"), QStringLiteral("v"));
         }, true},
        {"bringing the backmost shape to the front", [](TVeVAV& d) {
             d.BringToFront(d.MyShapes[0], true);
         }, true},
        {"adding a shape", [](TVeVAV& d) {
             d.AddShapeByCode(&d, TDrawTool::SpEllipse, QStringLiteral("E"),
                              {{300, 200}, {340, 200}, {340, 230}, {300, 230}}, 0, {});
         }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BuildScene(*Doc);
        c.prepare(*Doc);
        ASSERT_EQ(Doc->CheckIntegrity(), QString());
        const auto before = vevav::test::Snapshot(*Doc);
        c.change(*Doc);
        ASSERT_EQ(StepsHeld(*Doc), 1) << "one step recorded";
        EXPECT_NE(Snapshot(*Doc), before);
        EXPECT_EQ(Doc->PopFromUndoRedoShapeList(), -1) << "no step left";
        EXPECT_EQ(Doc->CheckIntegrity(), QString());
        EXPECT_TRUE(Doc->UndoRedoShapes.empty());
        if (c.sameOrder)
            EXPECT_EQ(Snapshot(*Doc), before) << Differences(Snapshot(*Doc), before);
        else
            EXPECT_EQ(ByIdentifier(Snapshot(*Doc)), ByIdentifier(before))
                << Differences(ByIdentifier(Snapshot(*Doc)), ByIdentifier(before));
    }
}

TEST_F(DocumentTest, UndoOfADeletedGroupPutsMembersBeforeTheGroupAndKeepsALockedMember)
{
    BuildScene(*Doc);
    TMyShape* group = Doc->MyShapes.back();
    TMyShape* locked = Doc->MyShapes[4];
    locked->SetLocked(true);
    const auto before = ByIdentifier(Snapshot(*Doc));
    const int32_t groupId = group->ShapeId;

    // The locked member is not deleted, yet its copy is in the step.
    ASSERT_TRUE(Doc->DeleteShapeById(groupId, true));
    EXPECT_EQ(Doc->GetShapesCount(), 4);
    EXPECT_EQ(Doc->UndoRedoShapes.size(), 4u);
    EXPECT_EQ(Doc->PopFromUndoRedoShapeList(), -1);
    EXPECT_EQ(Doc->CheckIntegrity(), QString());
    EXPECT_EQ(Doc->GetShapesCount(), 7) << "no second shape with the locked member's identifier";
    EXPECT_EQ(ByIdentifier(Snapshot(*Doc)), before);
    EXPECT_EQ(Doc->MyShapes.back()->ShapeId, groupId) << "members before the group";
    EXPECT_EQ(locked->ParentShapeNo, Doc->MyShapes.back()->ShapeNo);
}

TEST_F(DocumentTest, UndoOfAnUngroupRegroupsUnderTheOldNameAndRepointsOlderSteps)
{
    BuildScene(*Doc);
    TMyShape* group = Doc->MyShapes.back();
    group->SetName(QStringLiteral("Panel"));
    group->UserData().AddKeyandValue(QStringLiteral("kind"), QStringLiteral("panel"));
    // Step 0 moves the group; step 1 ungroups it.
    Doc->PushtoUndoRedoShapeList({group}, QStringLiteral("ACT_CHANGE"));
    const auto unmoved = ByIdentifier(Snapshot(*Doc));
    Doc->DragChangeValueDxDyforShapes(group, 25, 5);
    const int32_t oldId = group->ShapeId;
    Doc->UnGroupShape(group, true);
    ASSERT_EQ(Doc->GetShapesCount(), 6);

    EXPECT_EQ(Doc->PopFromUndoRedoShapeList(), 0);
    EXPECT_EQ(Doc->CheckIntegrity(), QString());
    TMyShape* regrouped = Doc->MyShapes.back();
    EXPECT_EQ(regrouped->Name(), QStringLiteral("Panel"));
    EXPECT_EQ(regrouped->UserData().GetValueByKey(QStringLiteral("kind")), QStringLiteral("panel"));
    EXPECT_NE(regrouped->ShapeId, oldId) << "a new group";
    EXPECT_EQ(regrouped->ChildShapesNo, (TMyShapeNo{3, 4, 5}));

    // The older step now stands for the new group: undoing it moves the group back.
    EXPECT_EQ(Doc->PopFromUndoRedoShapeList(), -1);
    EXPECT_EQ(Doc->CheckIntegrity(), QString());
    auto after = ByIdentifier(Snapshot(*Doc));
    ASSERT_EQ(after.size(), unmoved.size());
    // Everything is as before the move, except the group's new identifier.
    after.back().ShapeId = oldId;
    for (auto& s : after) {
        std::replace(s.ChildIds.begin(), s.ChildIds.end(), regrouped->ShapeId, oldId);
        if (s.ParentId == regrouped->ShapeId)
            s.ParentId = oldId;
    }
    EXPECT_EQ(after, unmoved) << Differences(after, unmoved);
}

TEST_F(DocumentTest, UndoAfterDeletingEverythingDoesNothing)
{
    BuildScene(*Doc);
    AddRect(0, 0);
    Doc->DeleteAllShapes();
    EXPECT_TRUE(Doc->UndoRedoShapes.empty());
    EXPECT_EQ(Doc->PopFromUndoRedoShapeList(), -1);
    EXPECT_EQ(Doc->GetShapesCount(), 0);

    // A deleted connector comes back unattached.
    AddRect(0, 0);
    TMyShape* line = Doc->CreateAddShapeByName(QStringLiteral("TMyLinkLine"));
    auto* connector = static_cast<TMyLinkLine*>(line);
    connector->SetStartSpNo(0);
    connector->SetStartSpPtId(0);
    Doc->MyShapes[0]->LinkShapesNo = {uint32_t(line->ShapeNo)};
    ASSERT_TRUE(Doc->DeleteShapeById(line->ShapeId, true));
    Doc->PopFromUndoRedoShapeList();
    EXPECT_EQ(Doc->CheckIntegrity(), QString());
    auto* back = static_cast<TMyLinkLine*>(Doc->MyShapes.back());
    ASSERT_EQ(back->ClassName(), QStringLiteral("TMyLinkLine"));
    EXPECT_EQ(back->StartSpNo(), -1);
    EXPECT_EQ(back->StartSpPtId(), -1);
    EXPECT_TRUE(Doc->MyShapes[0]->LinkShapesNo.empty());
}

TEST_F(DocumentTest, UndoGivesBackAFamilysOwnSettings)
{
    auto* line = static_cast<TMyLine*>(Doc->GetShapeByID(Doc->AddShapeByCode(
        Doc.get(), TDrawTool::SpLine, {}, {{10, 10}, {90, 40}}, 0, {})));
    auto* text = static_cast<TMyText*>(Doc->GetShapeByID(Doc->AddShapeByCode(
        Doc.get(), TDrawTool::SpText, {}, {{10, 60}, {90, 60}, {90, 90}, {10, 90}}, 0, {})));
    auto* image = static_cast<TMyImage*>(Doc->GetShapeByID(
        Doc->AddImageShapeByCode(QStringLiteral("Picture"), {100, 100}, TBitmap(20, 10))));
    ASSERT_TRUE(line && text && image);
    TStringList lines;
    lines.Add(QStringLiteral("first"));
    text->SetLines(lines);
    Doc->PushtoUndoRedoShapeList({line, text, image}, QStringLiteral("ACT_CHANGE"));

    line->SetArrowStyle(TArrowStyle::ADouble);
    line->SetArrowLength(60);
    lines.Add(QStringLiteral("second"));
    text->SetLines(lines);
    image->SetBrightness(100);
    Doc->PopFromUndoRedoShapeList();

    EXPECT_EQ(line->ArrowStyle(), TArrowStyle::ANone);
    EXPECT_EQ(line->ArrowLength(), 30);
    EXPECT_EQ(text->Lines().Count(), 1);
    EXPECT_EQ(image->Brightness(), 0);
    EXPECT_EQ(Doc->CheckIntegrity(), QString());
}
