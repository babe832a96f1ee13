// The undo history: how many steps it keeps, and that reverting a step gives back what the user saw.

#include <gtest/gtest.h>

#include <functional>

#include "DocumentFixture.h"
#include "DocumentSnapshot.h"
#include "connectors/LinkShapes.h"
#include "shapes/ElliArc.h"
#include "shapes/ImageShape.h"
#include "shapes/LineFamily.h"
#include "shapes/TextShape.h"

using namespace vevav;
using vevav::test::DocumentTest;
using vevav::test::ByIdentifier;
using vevav::test::Differences;
using vevav::test::Snapshot;

namespace {

// Gives the number of steps, not entries. Entries of one step share a SavedUndoRedoId, the ids
// count up from 0, and the newest step is last. For example, entries with ids 0, 0, 1, 2 give 2 +
// 1 = 3 steps. An empty list gives 0.
int32_t StepsHeld(const TVeVAV& doc)
{
    return doc.UndoRedoShapes.empty() ? 0 : doc.UndoRedoShapes.back().SavedUndoRedoId + 1;
}

} // namespace

// Five additions with room for three keep only the last three. The kept steps are renumbered from
// 0, so StepsHeld is 3 rather than 5.
TEST_F(DocumentTest, AHistoryOfThreeKeepsTheNewestThreeSteps)
{
    Doc->SetUndoRedoSize(3);
    for (int i = 0; i < 5; ++i)
        AddRect(float(30 * i), 0);
    EXPECT_EQ(StepsHeld(*Doc), 3);
    // The oldest kept step holds the third rectangle, the one with identifier 2. The first two
    // rectangles' steps were dropped.
    EXPECT_EQ(Doc->UndoRedoShapes.front().SavedShape->ShapeId, 2);
    // Each pop reverts the newest step and returns the id of the step now on top, or -1 when none
    // is left. Once empty, further pops keep returning -1 and leave the document intact.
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
    // Shrinking from ten held steps to two drops the four oldest at once and renumbers the rest,
    // so the front entry's id becomes 0.
    Doc->SetUndoRedoSize(2);
    EXPECT_EQ(StepsHeld(*Doc), 2);
    EXPECT_EQ(Doc->UndoRedoShapes.front().SavedUndoRedoId, 0);
    AddRect(0, 100);
    EXPECT_EQ(StepsHeld(*Doc), 2);

    // A size of 0 clears the history and keeps later additions out of it. Nothing is left to
    // revert, so the pop returns -1.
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
    // Each case reuses the same document, so the shapes of the previous case are removed first.
    // The turned rectangles get angles 0.2, 0.4 and 0.6 and sit at indices 0 to 2. The members sit
    // at 3 to 5, and the group comes after them.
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
    // Each member differs from the others in one setting: user data, brush colour, rotate
    // permission. A restore that swapped or dropped a member's settings then shows in the
    // snapshot.
    members[0]->UserData().AddKeyandValue(QStringLiteral("part"), QStringLiteral("7"));
    members[1]->Brush().SetColor(clYellow);
    members[2]->SetRotateEnable(false);
    d.GroupShapes(members, false);
    // The grouping made above must not count as a step: every case expects exactly one step after
    // its change.
    d.ClearAllUndoStuff();
}

} // namespace

TEST_F(DocumentTest, UndoGivesBackWhatTheUserSaw)
{
    // One case per kind of recorded change. Each case rebuilds the scene, takes a snapshot, makes
    // the change, undoes it and compares with the snapshot.
    const struct {
        const char* name;
        std::function<void(TVeVAV&)> change;
        // Restored shapes come back at the end of the list: compare them by identifier.
        bool sameOrder;
        // Settings made before the scene is taken as the state to come back to.
        std::function<void(TVeVAV&)> prepare = [](TVeVAV&) {};
    } cases[] = {
        {"deleting the selected group", [](TVeVAV& d) {
             // Only the group is selected, so only it and, through it, its members are deleted.
             d.RemoveAllWorkingShapes();
             d.AddWorkingShapes(d.MyShapes.back());
             ASSERT_TRUE(d.DeleteSelectedShapes());
         }, false},
        {"deleting a hidden shape that may not be dragged", [](TVeVAV& d) {
             // MyShapes[1] is T1. The prepare step below makes it hidden, not draggable,
             // captionless and logged, so the restored copy must carry all four flags back.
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
             // All three selected rectangles are turned, so the alignment moves shapes whose
             // extent depends on their angle.
             d.RemoveAllWorkingShapes();
             for (int i = 0; i < 3; ++i)
                 d.AddWorkingShapes(d.MyShapes[size_t(i)]);
             d.AlignRight();
         }, true},
        {"a change recorded by code", [](TVeVAV& d) {
             TMyShape* s = d.MyShapes[2];
             // The step records the shape's state at the time of the push. It must come before the
             // changes below, which touch pen, gradient, position, angle, flip, visibility and
             // user data, all of which the undo must revert.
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
             // The shape moves from index 0 to the end. Order is compared here, so undo must put
             // it back at index 0.
             d.BringToFront(d.MyShapes[0], true);
         }, true},
        {"adding a shape", [](TVeVAV& d) {
             d.AddShapeByCode(&d, TDrawTool::SpEllipse, QStringLiteral("E"),
                              {{300, 200}, {340, 200}, {340, 230}, {300, 230}}, 0, {});
         }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The scene is rebuilt and prepared before the snapshot. The prepared settings are then
        // part of the state the undo must return to.
        BuildScene(*Doc);
        c.prepare(*Doc);
        ASSERT_EQ(Doc->CheckIntegrity(), QString());
        const auto before = vevav::test::Snapshot(*Doc);
        c.change(*Doc);
        // Exactly one step is required, so a change that records several steps, or none, fails
        // here before the undo is tried.
        ASSERT_EQ(StepsHeld(*Doc), 1) << "one step recorded";
        EXPECT_NE(Snapshot(*Doc), before);
        // Popping the only step returns -1 because no step remains.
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

// Deleting a group whose member is locked must not restore that member twice on undo. The undo
// must also put the members back ahead of the group.
TEST_F(DocumentTest, UndoOfADeletedGroupPutsMembersBeforeTheGroupAndKeepsALockedMember)
{
    BuildScene(*Doc);
    TMyShape* group = Doc->MyShapes.back();
    // Index 4 is the second member, M1.
    TMyShape* locked = Doc->MyShapes[4];
    locked->SetLocked(true);
    const auto before = ByIdentifier(Snapshot(*Doc));
    const int32_t groupId = group->ShapeId;

    // The locked member is not deleted, yet its copy is in the step.
    ASSERT_TRUE(Doc->DeleteShapeById(groupId, true));
    // Seven shapes minus the group and its two unlocked members leaves 4. The locked member stays
    // in the document.
    EXPECT_EQ(Doc->GetShapesCount(), 4);
    // The one step holds four entries: the group and all three members, the locked one included.
    EXPECT_EQ(Doc->UndoRedoShapes.size(), 4u);
    EXPECT_EQ(Doc->PopFromUndoRedoShapeList(), -1);
    EXPECT_EQ(Doc->CheckIntegrity(), QString());
    // The locked member was never removed, so its recorded copy must not be added again. 8 shapes
    // would mean a duplicate identifier.
    EXPECT_EQ(Doc->GetShapesCount(), 7) << "no second shape with the locked member's identifier";
    EXPECT_EQ(ByIdentifier(Snapshot(*Doc)), before);
    EXPECT_EQ(Doc->MyShapes.back()->ShapeId, groupId) << "members before the group";
    // The locked member's pointer is still valid because it was never deleted. Its parent number
    // must now point at the restored group.
    EXPECT_EQ(locked->ParentShapeNo, Doc->MyShapes.back()->ShapeNo);
}

TEST_F(DocumentTest, UndoOfAnUngroupRegroupsUnderTheOldNameAndRepointsOlderSteps)
{
    BuildScene(*Doc);
    TMyShape* group = Doc->MyShapes.back();
    // A name and user data on the group let the test tell whether regrouping brings back the
    // group's own settings.
    group->SetName(QStringLiteral("Panel"));
    group->UserData().AddKeyandValue(QStringLiteral("kind"), QStringLiteral("panel"));
    // Step 0 moves the group; step 1 ungroups it.
    Doc->PushtoUndoRedoShapeList({group}, QStringLiteral("ACT_CHANGE"));
    const auto unmoved = ByIdentifier(Snapshot(*Doc));
    Doc->DragChangeValueDxDyforShapes(group, 25, 5);
    const int32_t oldId = group->ShapeId;
    // Ungrouping records step 1 and removes the group, leaving the six other shapes.
    Doc->UnGroupShape(group, true);
    ASSERT_EQ(Doc->GetShapesCount(), 6);

    // Undoing the ungroup returns 0, the move step that remains.
    EXPECT_EQ(Doc->PopFromUndoRedoShapeList(), 0);
    EXPECT_EQ(Doc->CheckIntegrity(), QString());
    TMyShape* regrouped = Doc->MyShapes.back();
    EXPECT_EQ(regrouped->Name(), QStringLiteral("Panel"));
    EXPECT_EQ(regrouped->UserData().GetValueByKey(QStringLiteral("kind")), QStringLiteral("panel"));
    EXPECT_NE(regrouped->ShapeId, oldId) << "a new group";
    // The regrouped shape takes the members with shape numbers 3, 4 and 5 back as children.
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
    // Deleting everything also clears the history, so there is nothing to undo and the document
    // stays empty.
    Doc->DeleteAllShapes();
    EXPECT_TRUE(Doc->UndoRedoShapes.empty());
    EXPECT_EQ(Doc->PopFromUndoRedoShapeList(), -1);
    EXPECT_EQ(Doc->GetShapesCount(), 0);

    // A deleted connector comes back unattached.
    AddRect(0, 0);
    // A connector made by class name, whose start is attached to point 0 of shape 0. The rectangle
    // lists the connector among its links.
    TMyShape* line = Doc->CreateAddShapeByName(QStringLiteral("TMyLinkLine"));
    auto* connector = static_cast<TMyLinkLine*>(line);
    connector->SetStartSpNo(0);
    connector->SetStartSpPtId(0);
    Doc->MyShapes[0]->LinkShapesNo = {uint32_t(line->ShapeNo)};
    ASSERT_TRUE(Doc->DeleteShapeById(line->ShapeId, true));
    // The return value is not checked here. Only the restored connector and the rectangle's links
    // matter.
    Doc->PopFromUndoRedoShapeList();
    EXPECT_EQ(Doc->CheckIntegrity(), QString());
    auto* back = static_cast<TMyLinkLine*>(Doc->MyShapes.back());
    ASSERT_EQ(back->ClassName(), QStringLiteral("TMyLinkLine"));
    // The restored connector comes back at the end of the list with both start fields at -1. The
    // rectangle's link list stays empty, so neither side refers to the other.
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
    // One step holds all three shapes, each of a different family. The text already has its single
    // line when the step is recorded.
    Doc->PushtoUndoRedoShapeList({line, text, image}, QStringLiteral("ACT_CHANGE"));

    line->SetArrowStyle(TArrowStyle::ADouble);
    line->SetArrowLength(60);
    lines.Add(QStringLiteral("second"));
    text->SetLines(lines);
    image->SetBrightness(100);
    Doc->PopFromUndoRedoShapeList();

    // Each value is what the shape had at the push. Arrow style ANone and length 30 are the line's
    // settings as created.
    EXPECT_EQ(line->ArrowStyle(), TArrowStyle::ANone);
    EXPECT_EQ(line->ArrowLength(), 30);
    EXPECT_EQ(text->Lines().Count(), 1);
    EXPECT_EQ(image->Brightness(), 0);
    EXPECT_EQ(Doc->CheckIntegrity(), QString());
}

namespace {

using TFields = std::vector<int64_t>;

// The side-handle settings every shape built on a box has: set off their defaults when On.
void SetSideHandles(TMyShape& s, bool On)
{
    // The shape must derive from TMyRectangle. The text and image cases below call this for their
    // side handles too.
    auto& r = static_cast<TMyRectangle&>(s);
    r.SetAssociateSideResizing(On);
    r.SetShowSideHot(!On);
    r.SetShowHorizontalSideHot(!On);
    r.SetShowVerticalSideHot(!On);
}

// Reads the four settings in the order SetSideHandles writes them. The bools become 0 or 1 in the
// vector.
TFields SideHandles(const TMyShape& s)
{
    const auto& r = static_cast<const TMyRectangle&>(s);
    return {r.AssociateSideResizing(), r.ShowSideHot(), r.ShowHorizontalSideHot(),
            r.ShowVerticalSideHot()};
}

// Appends b to a copy of a, so {1, 4} + {1, 0, 0, 0} gives {1, 4, 1, 0, 0, 0}. This lets a
// family's reader add the side-handle fields after its own.
TFields operator+(TFields a, const TFields& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST_F(DocumentTest, UndoGivesBackEveryFamilySettingOfADeletedOrChangedShape)
{
    const TArrMyPoint box{{10, 10}, {90, 10}, {90, 60}, {10, 60}};
    const TArrMyPoint line{{10, 10}, {90, 60}};
    const TArrMyPoint arc{{10, 60}, {50, 10}, {90, 60}};
    const struct {
        const char* className;
        TArrMyPoint points;
        // Sets every family setting off its default (On) or back to its default.
        std::function<void(TMyShape&, bool On)> set;
        std::function<TFields(const TMyShape&)> read;
    } cases[] = {
        {"TMyRectangle", box, SetSideHandles, SideHandles},
        {"TMyText", box,
         [](TMyShape& s, bool On) {
             auto& t = static_cast<TMyText&>(s);
             t.SetWordWrap(On);
             t.SetCharacterSpace(On ? 4 : 0);
             SetSideHandles(s, On);
         },
         [](const TMyShape& s) {
             const auto& t = static_cast<const TMyText&>(s);
             return TFields{t.WordWrap(), t.CharacterSpace()} + SideHandles(s);
         }},
        {"TMyPolyLine", {{10, 10}, {50, 60}, {90, 10}},
         [](TMyShape& s, bool On) { static_cast<TMyLine&>(s).SetArrowOffset(On ? 7 : 0); },
         [](const TMyShape& s) { return TFields{static_cast<const TMyLine&>(s).ArrowOffset()}; }},
        {"TMyRuleLine", line,
         [](TMyShape& s, bool On) {
             auto& r = static_cast<TMyRuleLine&>(s);
             r.SetShowUserInfo(On);
             r.SetTickStyle(On ? TTickStyle::tsNone : TTickStyle::tsLine);
             r.SetArrowOffset(On ? 7 : 0);
         },
         [](const TMyShape& s) {
             const auto& r = static_cast<const TMyRuleLine&>(s);
             return TFields{r.ShowUserInfo(), int64_t(r.TickStyle()), r.ArrowOffset()};
         }},
        {"TMyElliArc", arc,
         [](TMyShape& s, bool On) {
             auto& a = static_cast<TMyElliArc&>(s);
             a.SetArcMode(On ? TArcMode::amEllipse : TArcMode::amCircle);
             a.SetArcStyle(On ? TArcStyle::asSector : TArcStyle::asArc);
         },
         [](const TMyShape& s) {
             const auto& a = static_cast<const TMyElliArc&>(s);
             return TFields{int64_t(a.ArcMode()), int64_t(a.ArcStyle())};
         }},
        {"TMyImage", box,
         [](TMyShape& s, bool On) {
             auto& i = static_cast<TMyImage&>(s);
             i.SetBorder(On);
             i.SetBrightness(On ? 40 : 0);
             i.SetContrast(On ? -30 : 0);
             i.SetGrayScale(On);
             i.SetTransparent(On);
             i.SetTransparentColor(On ? clRed : clDefault);
             SetSideHandles(s, On);
         },
         [](const TMyShape& s) {
             // TransparentMode has no setter above. The check that every field left its default
             // therefore needs it to change as a result of SetTransparent or SetTransparentColor.
             const auto& i = static_cast<const TMyImage&>(s);
             return TFields{i.Border(),      i.Brightness(),
                            i.Contrast(),    i.GrayScale(),
                            i.Transparent(), int64_t(i.TransparentColorField()),
                            int64_t(i.TransparentMode())} +
                    SideHandles(s);
         }},
        {"TMyLinkLine", {{10, 10}, {50, 10}, {50, 60}, {90, 60}},
         [](TMyShape& s, bool On) {
             auto& c = static_cast<TMyLinkLine&>(s);
             // IsAutoMode and R are fields written directly. On gives R 5, otherwise 8.
             c.IsAutoMode = !On;
             c.R = On ? 5 : 8;
             c.SetArrowOffset(On ? 7 : 0);
             c.SetLinkLineDrawStyleField(On ? TLinkLineDrawStyle::lldsFree
                                            : TLinkLineDrawStyle::lldsHV);
         },
         [](const TMyShape& s) {
             const auto& c = static_cast<const TMyLinkLine&>(s);
             return TFields{c.IsAutoMode, c.R, c.ArrowOffset(), int64_t(c.LinkLineDrawStyle())};
         }},
        {"TMyLinkPoint", box,
         [](TMyShape& s, bool On) { static_cast<TMyLinkPoint&>(s).SetSize(On ? 12 : 8); },
         [](const TMyShape& s) { return TFields{static_cast<const TMyLinkPoint&>(s).Size()}; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        // Shapes and history are cleared, so each class starts from an empty document.
        Doc->DeleteAllShapes();
        Doc->ClearAllUndoStuff();
        TMyShape* s = Doc->CreateAddShapeByName(QString::fromLatin1(c.className));
        ASSERT_TRUE(s);
        s->ThePoints = c.points;
        // The defaults are read from the freshly created shape before anything is set.
        const TFields defaults = c.read(*s);
        c.set(*s, true);
        const TFields set = c.read(*s);
        ASSERT_EQ(set.size(), defaults.size());
        // Every field must differ from its default. Otherwise a restore that lost that field would
        // still pass the comparisons below.
        for (size_t k = 0; k < set.size(); ++k)
            EXPECT_NE(set[k], defaults[k]) << "field " << k << " is left at its default";

        // Deleted and brought back.
        const int32_t id = s->ShapeId;
        ASSERT_TRUE(Doc->DeleteShapeById(id, true));
        EXPECT_EQ(Doc->PopFromUndoRedoShapeList(), -1);
        EXPECT_EQ(Doc->CheckIntegrity(), QString());
        // The shape is looked up again by identifier rather than through the pointer held before
        // the deletion.
        s = Doc->GetShapeByID(id);
        ASSERT_TRUE(s);
        EXPECT_EQ(c.read(*s), set);

        // Changed back to the defaults, and the change undone.
        Doc->PushtoUndoRedoShapeList({s}, QStringLiteral("ACT_CHANGE"));
        c.set(*s, false);
        ASSERT_EQ(c.read(*s), defaults);
        EXPECT_EQ(Doc->PopFromUndoRedoShapeList(), -1);
        EXPECT_EQ(Doc->CheckIntegrity(), QString());
        EXPECT_EQ(c.read(*s), set);
    }
}
