// Editing with the mouse: selecting (click-through, a group's child, Shift), the rubber band,
// resizing, dragging, the text point, rotating, nodes, dragging the whole drawing, and the public
// Move, Rotate, Tilt and SizeShape; each gesture with its undo step and host events.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "MouseFixture.h"
#include "RandomDocument.h"
#include "paint/PaintPrimitives.h"
#include "platform/Round.h"
#include "shapes/ElliArc.h"
#include "shapes/LineFamily.h"

namespace vevav::test {
namespace {

// Counts undo steps by walking the saved undo/redo records and treating each run of consecutive
// records with the same SavedUndoRedoId as one step; ids 4, 4, 7 give 2. Starting `last` at -1
// makes the first record open a run unless its id is itself -1.
int Steps(TVeVAV& doc)
{
    int n = 0, last = -1;
    for (const TSavedShape& r : doc.UndoRedoShapes)
        if (r.SavedUndoRedoId != last) {
            ++n;
            last = r.SavedUndoRedoId;
        }
    return n;
}

// Base for every test below: MouseTest's document with snapping off, plus helpers that add a
// rectangle, read a shape's box and empty the undo history.
class EditTest : public MouseTest {
protected:
    void SetUp() override
    {
        MouseTest::SetUp();
        // With snapping on, the exact coordinates the tests expect after a drag would depend on
        // the snap.
        Doc->SetSnap(false);
    }
    // Adds a rectangle by code and then empties the working shapes, so a test starts with nothing
    // selected; the selection event in the first test reports no earlier shape for this reason.
    TMyShape* Rect(float x, float y, float w, float h)
    {
        TMyShape* s = Doc->GetShapeByID(AddRect(x, y, w, h));
        Doc->RemoveAllWorkingShapes();
        return s;
    }
    // The box in document units, not control pixels: after a move of 20 control pixels at zoom 2
    // it shifts by 10. GetShapesLTRB takes a list of non-const shapes, hence the cast.
    TMyRect Box(const TMyShape* s) { return Doc->GetShapesLTRB({const_cast<TMyShape*>(s)}); }
    // Empties the undo history so that Steps counts only the steps of the gesture under test.
    void Forget() { Doc->ClearAllUndoStuff(); }
};

TEST_F(EditTest, ClickSelectsShiftAddsAndRemovesEmptySpaceClears)
{
    TMyShape* a = Rect(50, 50, 60, 40);
    TMyShape* b = Rect(200, 50, 60, 40);
    std::vector<std::pair<TMyShape*, TMyShape*>> events;
    // The host's selection event gets the shape selected before and the one selected now.
    Doc->OnShapeSelected = [&](TMyShape* last, TMyShape* now) { events.push_back({last, now}); };
    int clicks = 0;
    a->OnClick = [&](TMyShape*) { ++clicks; };
    Click(70, 70);
    EXPECT_EQ(Doc->GetSelectedShape(), a);
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], std::make_pair((TMyShape*)nullptr, a));
    EXPECT_EQ(Doc->ActionTool(), TActionTools::dtSelecting);
    events.clear();
    // Shift adds b to the selection; two events arrive and the second reports b with no earlier
    // shape.
    Click(220, 70, ssShift);
    EXPECT_EQ(Doc->GetSelectedShapesCount(), 2);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], std::make_pair((TMyShape*)nullptr, b));
    // A second Shift-click on b takes it out again, leaving only a selected.
    Click(220, 70, ssShift);
    EXPECT_EQ(Doc->GetSelectedShape(), a);
    events.clear();
    // A click on empty space clears the selection, with one event from a to nothing.
    Click(400, 300);
    EXPECT_EQ(Doc->GetSelectedShapesCount(), 0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], std::make_pair(a, (TMyShape*)nullptr));
    EXPECT_EQ(Steps(*Doc), 2); // only the two shapes added by code
}

TEST_F(EditTest, ClickThroughPicksTheSmallShapeInsideASelectedOne)
{
    TMyShape* big = Rect(50, 50, 200, 150);
    TMyShape* small = Rect(100, 100, 30, 20);
    Doc->SendToBack(small, false); // the big one is drawn over it
    Doc->SelectShapeByCode(big->ShapeId, true);
    std::pair<TMyShape*, TMyShape*> last{};
    Doc->OnShapeSelected = [&](TMyShape* l, TMyShape* n) { last = {l, n}; };
    // The point lies inside both rectangles; with the big one selected, a press and release
    // without movement passes through to the small shape under it.
    Click(110, 110);
    EXPECT_EQ(Doc->GetSelectedShape(), small);
    EXPECT_EQ(last, std::make_pair(big, small));
    EXPECT_EQ(Doc->ActionTool(), TActionTools::dtSelecting);
    // A press that moves drags the big one instead.
    Doc->SelectShapeByCode(big->ShapeId, true);
    // A press at the same spot that moves 20 pixels drags the selected big shape from left 50 to
    // 70 and leaves the small one at 100.
    Drag(110, 110, 130, 110);
    EXPECT_EQ(Box(big).Left, 70);
    EXPECT_EQ(Box(small).Left, 100);
}

TEST_F(EditTest, ChildOfASelectedGroupIsPickedUnlessTheHostRefuses)
{
    TMyShape* a = Rect(50, 50, 60, 40);
    TMyShape* b = Rect(150, 50, 60, 40);
    TMyShape* group = Doc->GetShapeByID(Doc->GroupShapes({a, b}, false));
    ASSERT_NE(group, nullptr);
    Doc->SelectShapeByCode(group->ShapeId, true);
    bool accept = false;
    TMyShape* offered = nullptr;
    // The host decides whether a click inside the selected group picks the child it offers, by
    // setting `ok`.
    Doc->OnChildShapeSelected = [&](TMyShape* child, bool& ok) {
        offered = child;
        ok = accept;
    };
    // (170, 70) lies in b, which spans 150..210 by 50..90. Refused, so no child is picked and the
    // group stays the selected shape.
    Click(170, 70);
    EXPECT_EQ(offered, b);
    EXPECT_EQ(Doc->ChildWorkingShape, nullptr);
    EXPECT_EQ(Doc->GetSelectedShape(), group);
    accept = true;
    // Accepted this time: b becomes ChildWorkingShape while the group itself remains the selected
    // shape.
    Click(170, 70);
    EXPECT_EQ(Doc->ChildWorkingShape, b);
    EXPECT_EQ(Doc->GetSelectedShape(), group);
    EXPECT_EQ(Doc->ActionTool(), TActionTools::dtSelecting);
}

TEST_F(EditTest, RubberBandAddsShapesLyingInsideEvenMirrored)
{
    for (TXYMode mode : {TXYMode::Mode0, TXYMode::Mode2}) {
        SCOPED_TRACE(int(mode));
        Doc->DeleteAllShapes();
        Doc->SetXYMode(mode);
        // Host points; the control mirrors them in Mode2.
        TMyShape* inside = Rect(40, 40, 30, 20);
        TMyShape* across = Rect(90, 40, 60, 20);
        // Boxes in control pixels, because Drag takes control points and the mode may mirror them.
        const TMyRect b = Doc->GetShapesLTRBinZoom(inside);
        const TMyRect c = Doc->GetShapesLTRBinZoom(across);
        // A band round the first shape that cuts the second.
        const int32_t x0 = int32_t(b.Left) - 5, y0 = int32_t(b.Top) - 5;
        // The band's far x reaches at least the middle of the second box, so it cuts that shape
        // without covering it. With the first box at 40..70 and the second at 90..150, x0 = 35 and
        // x1 = max(70, 120) = 120.
        const int32_t x1 = int32_t(std::max(b.Right, (c.Left + c.Right) / 2));
        const int32_t y1 = int32_t(b.Bottom) + 5;
        // The band is pressed at the smaller x and released at the larger one.
        Drag(std::min(x0, x1), y0, std::max(x0, x1) - (mode == TXYMode::Mode2 ? 0 : 0), y1);
        const TArrMyShape selected = Doc->GetSelectedShapes();
        EXPECT_EQ(selected.size(), 1u);
        // IsInWorkingShape gives the shape's index among the working shapes, -1 when it is not
        // there. Only the shape lying wholly inside was added.
        EXPECT_EQ(Doc->IsInWorkingShape(inside), 0);
        EXPECT_EQ(Doc->IsInWorkingShape(across), -1);
        EXPECT_EQ(Doc->ActionTool(), TActionTools::dtSelecting);
    }
}

TEST_F(EditTest, ResizingByAHandleIsOneStepWithItsEvents)
{
    TMyShape* r = Rect(100, 100, 100, 60);
    Doc->SelectShapeByCode(r->ShapeId, true);
    // Forgotten after the selection so that the count below holds only the resize.
    Forget();
    std::vector<std::string> seen;
    Doc->OnShapeMouseResizing = [&](TMyShape*, const TPoint&, TPoint&) { seen.push_back("resizing"); };
    Doc->OnShapeMouseResized = [&](TMyShape*, const TPoint& from, TPoint& to) {
        seen.push_back("resized");
        // The release reports the bottom-right handle where the press began: (100 + 100, 100 +
        // 60).
        EXPECT_EQ(from, (TPoint{200, 160}));
        to = {260, 220}; // the host moves the corner further
    };
    Doc->OnShapeMouseResizeFinished = [&](TMyShape*, const TPoint&, TPoint&) { seen.push_back("finished"); };
    // The corner handle is dragged to (240, 200), but the release handler moves it on to (260,
    // 220). The left and top sides stay put.
    Drag(200, 160, 240, 200);
    EXPECT_EQ(Box(r).Left, 100);
    EXPECT_EQ(Box(r).Top, 100);
    EXPECT_FLOAT_EQ(Box(r).Right, 260);
    EXPECT_FLOAT_EQ(Box(r).Bottom, 220);
    // The whole gesture, with all its resizing moves, is one undo step.
    EXPECT_EQ(Steps(*Doc), 1);
    EXPECT_EQ(seen.back(), "finished");
    // The resized event comes just before the finishing one, which is the last event.
    EXPECT_EQ(seen[seen.size() - 2], "resized");
    EXPECT_EQ(Doc->ActionTool(), TActionTools::dtSelecting);
    // Undo gives the old size back.
    Doc->PopFromUndoRedoShapeList();
    // Undo restores the right side to 100 + 100.
    EXPECT_FLOAT_EQ(Box(Doc->GetShapeByNo(0)).Right, 200);
}

// A host's point while resizing is taken, except at a side handle of a rectangle that does not
// resize both sides.
TEST_F(EditTest, HostPointWhileResizingAndSideHandles)
{
    for (bool associate : {false, true}) {
        SCOPED_TRACE(associate);
        Doc->DeleteAllShapes();
        TMyShape* r = Rect(100, 100, 100, 60);
        static_cast<TMyRectangle*>(r)->SetAssociateSideResizing(associate);
        Doc->SelectShapeByCode(r->ShapeId, true);
        // While resizing, the host asks for 20 more pixels to the right.
        Doc->OnShapeMouseResizing = [](TMyShape*, const TPoint&, TPoint& to) { to.X += 20; };
        // The right side's middle handle, dragged 30 to the right; the host asks for 20 more.
        Drag(200, 130, 230, 130);
        // The side handle at x 200 goes to 230 by mouse. With side association the host's point is
        // taken, giving 230 + 20 = 250; without it the mouse alone decides, giving 230.
        EXPECT_FLOAT_EQ(Box(r).Right, associate ? 250 : 230);
        EXPECT_EQ(Doc->ActionTool(), TActionTools::dtSelecting);
        Doc->OnShapeMouseResizing = nullptr;
    }
    Doc->DeleteAllShapes();
    TMyShape* r = Rect(100, 100, 100, 60);
    Doc->SelectShapeByCode(r->ShapeId, true);
    int seen = 0;
    Doc->OnShapeMouseResizing = [&](TMyShape*, const TPoint&, TPoint& to) {
        ++seen;
        to.X = 300;
    };
    // The hover before the press lets the press find the bottom-right handle; the host then forces
    // X to 300.
    MoveTo(200, 160);
    Press(200, 160);
    MoveTo(240, 200, ssLeft);
    // While the button is held, the document's mouse point is the host's X of 300, not the mouse's
    // 240.
    EXPECT_EQ(Doc->MouseMovPt().X, 300);
    Release(240, 200);
    EXPECT_GT(seen, 0);
}

TEST_F(EditTest, GroupResizeScalesItsMembersAndSurvivesAFlatGroup)
{
    TMyShape* a = Rect(100, 100, 50, 50);
    TMyShape* b = Rect(150, 150, 50, 50);
    TMyShape* g = Doc->GetShapeByID(Doc->GroupShapes({a, b}, false));
    // Handle 2 pulled to (300, 300) doubles the group's 100..200 box about its left-top (100,
    // 100). b's 150..200 becomes 200..300 and a's 100..150 becomes 100..200.
    Doc->SizeShape(g, 2, {300, 300});
    EXPECT_FLOAT_EQ(Box(b).Right, 300);
    EXPECT_FLOAT_EQ(Box(b).Left, 200);
    EXPECT_FLOAT_EQ(Box(a).Left, 100);
    EXPECT_FLOAT_EQ(Box(a).Right, 200);

    // Two vertical lines on one x: a group without width scales only vertically.
    Doc->DeleteAllShapes();
    // Two lines on x = 50, from y 50..100 and 120..150, so the group's box has no width.
    const int32_t l1 = Doc->AddShapeByCode(Doc.get(), TDrawTool::SpLine, {}, {{50, 50}, {50, 100}}, 0, {});
    const int32_t l2 = Doc->AddShapeByCode(Doc.get(), TDrawTool::SpLine, {}, {{50, 120}, {50, 150}}, 0, {});
    TMyShape* flat = Doc->GetShapeByID(Doc->GroupShapes({Doc->GetShapeByID(l1), Doc->GetShapeByID(l2)}, false));
    ASSERT_NE(flat, nullptr);
    // Handle 2 pulled to (90, 250) doubles the height about the top y 50, so 150 becomes 250. The
    // zero width must neither move x from 50 nor yield non-finite points.
    Doc->SizeShape(flat, 2, {90, 250});
    for (int32_t id : {l1, l2})
        for (const TMyPoint& p : Doc->GetShapeByID(id)->ThePoints) {
            EXPECT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y));
            EXPECT_FLOAT_EQ(p.X, 50);
        }
    EXPECT_FLOAT_EQ(Doc->GetShapeByID(l2)->GetPoint(1).Y, 250);
}

TEST_F(EditTest, ShiftWhileResizingSquaresABoxAndStraightensALine)
{
    TMyShape* r = Rect(100, 100, 100, 60);
    Doc->SelectShapeByCode(r->ShapeId, true);
    // Shift while dragging the corner squares the box: the bottom lands at the mouse's 180 and the
    // width is made equal to the height.
    Drag(200, 160, 260, 180, ssShift);
    EXPECT_FLOAT_EQ(Box(r).Right - Box(r).Left, Box(r).Bottom - Box(r).Top);
    EXPECT_FLOAT_EQ(Box(r).Bottom, 180);
    // An almost flat line from (50, 250) to (150, 260), added while the rectangle stays selected.
    const int32_t id = Doc->AddShapeByCode(Doc.get(), TDrawTool::SpLine, {}, {{50, 250}, {150, 260}}, 0, {});
    TMyShape* line = Doc->GetShapeByID(id);
    // Dragging its end with Shift straightens the line: X follows the mouse to 190, and Y takes
    // the start's 250 instead of 275.
    Drag(150, 260, 190, 275, ssShift);
    EXPECT_FLOAT_EQ(line->GetPoint(1).X, 190);
    EXPECT_FLOAT_EQ(line->GetPoint(1).Y, 250);
}

TEST_F(EditTest, HeldButtonStaysInsideTheControlAndLockBoundKeepsTheSelectionIn)
{
    TMyShape* r = Rect(400, 250, 40, 40);
    // Without LockBound the grab point stops at the control's last pixel.
    Drag(420, 270, 900, 900);
    EXPECT_FLOAT_EQ(Box(r).Left, 400 + 464 - 420);
    EXPECT_FLOAT_EQ(Box(r).Top, 250 + 320 - 270);
    // No cursor clip area remains set after the drag.
    EXPECT_TRUE(IsRectEmpty(Doc->CursorClipArea()));
    // With it the whole selection stays inside.
    Doc->DeleteAllShapes();
    r = Rect(400, 250, 40, 40);
    Doc->SetLockBound(true);
    Drag(420, 270, 900, 900);
    // With LockBound the box's right side stops at the control's edge, between 463 and 465, rather
    // than the grab point stopping there.
    EXPECT_LE(Box(r).Right, 465);
    EXPECT_LE(Box(r).Bottom, 321);
    EXPECT_GE(Box(r).Right, 463);
    // Grabbing 5 pixels inside the box's corner and pulling far up and left stops the box at 0, 0.
    Drag(Round(Box(r).Left) + 5, Round(Box(r).Top) + 5, -300, -300);
    EXPECT_FLOAT_EQ(Box(r).Left, 0);
    EXPECT_FLOAT_EQ(Box(r).Top, 0);
}

TEST_F(EditTest, DragModeAndAReleaseInPlace)
{
    struct Case {
        TDragMode mode;
        float left, top;
    };
    for (const Case& c : {Case{TDragMode::dgVert, 100, 100}, Case{TDragMode::dgHorz, 115, 100},
                          Case{TDragMode::dgBoth, 115, 100}}) {
        Doc->DeleteAllShapes();
        TMyShape* r = Rect(100, 100, 60, 40);
        Forget();
        // dgVert takes only vertical movement, so the 15-pixel horizontal drag leaves the shape at
        // 100 and records no step. dgHorz and dgBoth move it to 115 with one step.
        Doc->SetDragMode(c.mode);
        Drag(120, 120, 135, 120);
        EXPECT_EQ(Box(r).Left, c.left);
        EXPECT_EQ(Box(r).Top, c.top);
        EXPECT_EQ(Steps(*Doc), c.left == 100 ? 0 : 1);
        EXPECT_EQ(Doc->ActionTool(), TActionTools::dtSelecting);
    }
    Doc->SetDragMode(TDragMode::dgBoth);
    Forget();
    // A press and release on one spot records no step.
    Drag(120, 120, 120, 120);
    EXPECT_EQ(Steps(*Doc), 0);
}

TEST_F(EditTest, DragOutlinesOfManyOverlappingShapesAreEachShapesOwnAndLeaveNothingBehind)
{
    // Every kind of shape (arcs, groups, connectors, turned shapes), overlapping and running off
    // the control, all selected: each step shows what each shape's own outline, drawn one after
    // another on the clean picture, gives; the release leaves nothing but the moved drawing.
    BuildRandomDocument(*Doc, 23, 60, true);
    // All layers are operated on, so shapes of every layer may join the working shapes.
    Doc->SetOperateAllLayer(true);
    // A rectangle under the press point makes sure the press lands on a selected shape and starts
    // dragging.
    Doc->AddWorkingShapes(Doc->GetShapeByID(AddRect(150, 120, 80, 50)));
    // Only shapes without a parent are added; groups are added instead of their members.
    for (TMyShape* s : Doc->MyShapes)
        if (!s->HasParentShape())
            Doc->AddWorkingShapes(s);
    // The picture before the drag begins, the base for every expected frame.
    const QImage clean = CleanPicture();
    MoveTo(190, 145);
    Press(190, 145);
    ASSERT_EQ(Doc->ActionTool(), TActionTools::dtDragging);
    for (const TPoint to : {Point(197, 149), Point(230, 100), Point(170, 300)}) {
        MoveTo(to.X, to.Y, ssLeft);
        // Each expected frame is the clean picture with every unlocked working shape's drag
        // outline drawn on it in turn, in the canvas mode that SetDragResizeRotateShapeMode sets.
        QImage want = clean.copy();
        TCanvas c(&want, Doc->SurfaceRect().TopLeft());
        SetDragResizeRotateShapeMode(c);
        for (TMyShape* s : Doc->WorkingShapes)
            if (!s->Locked())
                s->Draging(c, Point(190, 145), to);
        c.Release();
        // The control's surface must equal this frame pixel for pixel at each step.
        ASSERT_EQ(Doc->Surface(), want) << to.X << "," << to.Y;
    }
    // Deactivating in the middle of the drag brings back exactly the clean picture.
    Doc->Deactivate();
    EXPECT_EQ(Doc->Surface(), clean);
}

TEST_F(EditTest, DraggingHonoursTheHostsPointInEveryAxisMode)
{
    for (TXYMode mode : {TXYMode::Mode0, TXYMode::Mode1, TXYMode::Mode2, TXYMode::Mode3}) {
        SCOPED_TRACE(int(mode));
        Doc->DeleteAllShapes();
        Doc->SetXYMode(mode);
        Doc->SetDragTrace(false);
        TMyShape* r = Rect(100, 100, 60, 40);
        const TMyRect before = Box(r);
        // The press goes to the shape's centre in control pixels, so it lands on the shape
        // whatever the axis mode.
        const TMyRect z = Doc->GetShapesLTRBinZoom(r);
        const int32_t cx = int32_t((z.Left + z.Right) / 2), cy = int32_t((z.Top + z.Bottom) / 2);
        int dragging = 0;
        Doc->OnShapeMouseDragging = [&](TMyShape*, const TPoint&, TPoint&) { ++dragging; };
        // A 30, 20 pixel drag moves the box by 30, 20 document units in every mode, and the
        // dragging event fires.
        Drag(cx, cy, cx + 30, cy + 20);
        EXPECT_GT(dragging, 0);
        EXPECT_FLOAT_EQ(Box(r).Left, before.Left + 30);
        EXPECT_FLOAT_EQ(Box(r).Top, before.Top + 20);
        // A host that pushes the point 10 host pixels further right.
        Doc->OnShapeMouseDragging = [&](TMyShape*, const TPoint&, TPoint& to) { to.X += 10; };
        const float left = Box(r).Left;
        Drag(cx + 30, cy + 20, cx + 40, cy + 20);
        // The mouse moves 10 right. In Mode2 and Mode3 the host's +10 on X runs against the
        // control's x, so the box moves 10 + 10 = 20 in Mode0 and Mode1 and 10 - 10 = 0 in the
        // others.
        const float sign = (mode == TXYMode::Mode2 || mode == TXYMode::Mode3) ? -1 : 1;
        EXPECT_FLOAT_EQ(Box(r).Left, left + 10 + sign * 10);
        Doc->OnShapeMouseDragging = nullptr;
    }
    Doc->SetXYMode(TXYMode::Mode0);
    // The release event may move the selection once more.
    Doc->SetDragTrace(true);
    Doc->DeleteAllShapes();
    TMyShape* r = Rect(100, 100, 60, 40);
    // The release event's handler gets the dragged shape and pushes the point 7 down.
    Doc->OnShapeMouseDragged = [&](TMyShape* s, const TPoint&, TPoint& to) {
        EXPECT_EQ(s, r);
        to.Y += 7;
    };
    Drag(120, 120, 140, 120);
    // The 20-pixel mouse drag sets left 120; the handler's 7 sets top 107.
    EXPECT_FLOAT_EQ(Box(r).Left, 120);
    EXPECT_FLOAT_EQ(Box(r).Top, 107);
}

TEST_F(EditTest, TextPointFollowsTheMouseWithoutAnUndoStep)
{
    TMyShape* r = Rect(100, 100, 60, 40);
    r->SetInfo(QStringLiteral("label"));
    Doc->SelectShapeByCode(r->ShapeId, true);
    Forget();
    // Rounded, since mouse points are whole pixels.
    const TPoint t{Round(r->TextOutPoint.X), Round(r->TextOutPoint.Y)};
    MoveTo(t.X, t.Y);
    Press(t.X, t.Y);
    // A press on the text point of a selected shape with text starts dragging that point, not the
    // shape.
    EXPECT_EQ(Doc->ActionTool(), TActionTools::dtDraggingTextoutPoint);
    MoveTo(t.X + 20, t.Y + 30, ssLeft);
    Release(t.X + 20, t.Y + 30);
    // The text point follows the mouse exactly, 20 across and 30 down.
    EXPECT_FLOAT_EQ(r->TextOutPoint.X, float(t.X + 20));
    EXPECT_FLOAT_EQ(r->TextOutPoint.Y, float(t.Y + 30));
    // Moving the text point records no undo step, and the tool falls back to selecting.
    EXPECT_EQ(Steps(*Doc), 0);
    EXPECT_EQ(Doc->ActionTool(), TActionTools::dtSelecting);
}

TEST_F(EditTest, RotatingByAHandleAndTheHostOperations)
{
    TMyShape* r = Rect(100, 100, 100, 100);
    // The rotate tool makes the handle press start a rotation.
    Doc->SetShapeTool(TDrawTool::SpRotateSelecting);
    Doc->SelectShapeByCode(r->ShapeId, true);
    Forget();
    int rotated = 0;
    Doc->OnShapeMouseRotated = [&](TMyShape*, const TPoint&, TPoint&) { ++rotated; };
    // From the right-bottom corner round the centre (150, 150) to straight below it.
    MoveTo(200, 200);
    Press(200, 200);
    EXPECT_EQ(Doc->ActionTool(), TActionTools::dtRotating);
    MoveTo(170, 220, ssLeft);
    // The corner sits at 45 degrees from the centre (offset 50, 50); (150, 221) sits at 90 degrees
    // (offset 0, 71). The turn is therefore pi/4.
    MoveTo(150, 221, ssLeft);
    Release(150, 221);
    EXPECT_NEAR(r->Angle(), std::numbers::pi / 4, 1e-3);
    // The rotated event fires once, on release, and the gesture is one undo step.
    EXPECT_EQ(rotated, 1);
    EXPECT_EQ(Steps(*Doc), 1);
    // After the rotation the tool returns to rotate-selecting, not plain selecting.
    EXPECT_EQ(Doc->ActionTool(), TActionTools::dtRotateSelecting);

    // Rotate is relative; Tilt turns about a given centre and reports the angle.
    Doc->DeleteAllShapes();
    TMyShape* s = Rect(100, 100, 40, 20);
    double coded = 0;
    Doc->OnShapeCodeRotating = [&](TMyShape*, double a) { coded += a; };
    // Each call adds pi/2 to the angle, and the host event gets each relative angle. Two calls sum
    // to pi in both.
    Doc->Rotate(s, float(std::numbers::pi / 2));
    Doc->Rotate(s, float(std::numbers::pi / 2));
    EXPECT_NEAR(s->Angle(), std::numbers::pi, 1e-5);
    EXPECT_NEAR(coded, std::numbers::pi, 1e-5);
    // Tilt without a shape returns 0.
    EXPECT_EQ(Doc->Tilt(nullptr, {}, {}, {}, false), 0);
    Doc->DeleteAllShapes();
    s = Rect(10, 0, 10, 10);
    // Tilt about (0, 0) from the direction (10, 0) to (0, 10) is a quarter turn.
    const float a = Doc->Tilt(s, {0, 0}, {10, 0}, {0, 10}, false);
    EXPECT_NEAR(a, std::numbers::pi / 2, 1e-6);
    EXPECT_NEAR(s->GetPoint(0).X, 0, 1e-4); // (10, 0) turned clockwise to (0, 10)
    EXPECT_NEAR(s->GetPoint(0).Y, 10, 1e-4);
    // The tool is set back so the fixture ends in plain selecting.
    Doc->SetShapeTool(TDrawTool::SpSelecting);
}

TEST_F(EditTest, MoveIsForHostsWithoutAnUndoStep)
{
    TMyShape* r = Rect(100, 100, 60, 40);
    Forget();
    double dx = 0;
    Doc->OnShapeCodeDragging = [&](TMyShape*, double x, double) { dx = x; };
    // At zoom 2 one document unit is two control pixels.
    Doc->SetZoom(2);
    Doc->Move(r, 20, -10);
    // The host event gets the move in control pixels as passed, 20.
    EXPECT_EQ(dx, 20);
    EXPECT_FLOAT_EQ(Box(r).Left, 110); // 20 control pixels are 10 document pixels
    // Move records no undo step.
    EXPECT_EQ(Steps(*Doc), 0);
}

TEST_F(EditTest, RemovingNodesReportsWhatHappened)
{
    std::vector<int32_t> codes;
    // Each removal attempt reports one code. 1 marks a node removed; the other codes are checked
    // only by value.
    Doc->OnNodeDeleted = [&](TMyShape*&, int32_t code) { codes.push_back(code); };
    Doc->SetShapeTool(TDrawTool::SpPolylinePolygonPointRemoving);
    auto select = [&](int32_t id) {
        Doc->RemoveAllWorkingShapes();
        Doc->AddWorkingShapes(Doc->GetShapeByID(id));
    };
    // A triangle (four stored points) keeps its nodes.
    const int32_t tri = Doc->AddShapeByCode(Doc.get(), TDrawTool::SpPolygon, {}, {{50, 50}, {150, 50}, {100, 120}}, 0, {});
    select(tri);
    // A click on a triangle node gives -8, the first code listed, and the triangle keeps its
    // nodes.
    Click(150, 50);
    // A pentagon: its first node is the same spot as its closing copy, which the handle test
    // finds last and so reports.
    const int32_t penta = Doc->AddShapeByCode(Doc.get(), TDrawTool::SpPolygon, {},
                                              {{200, 50}, {300, 50}, {320, 120}, {250, 160}, {180, 120}}, 0, {});
    select(penta);
    Click(200, 50);
    Forget();
    // After -7 for the first node, this click removes a node with code 1. That is one undo step
    // and leaves 5 stored points.
    Click(300, 50);
    EXPECT_EQ(Doc->GetShapeByID(penta)->GetPointsCount(), 5);
    EXPECT_EQ(Steps(*Doc), 1);
    // Polylines keep two points at least.
    const int32_t line = Doc->AddShapeByCode(Doc.get(), TDrawTool::SpPolyLine, {}, {{50, 200}, {150, 200}, {150, 280}}, 0, {});
    select(line);
    // Removes the corner at (150, 200) with code 1, leaving the two end points.
    Click(150, 200);
    // The line is now at its two-point minimum, so this node stays and -8 is reported.
    Click(150, 280);
    Click(400, 300); // no node there: no event
    EXPECT_EQ(codes, (std::vector<int32_t>{-8, -7, 1, 1, -8}));
    EXPECT_EQ(Doc->GetShapeByID(line)->GetPointsCount(), 2);
    Doc->SetShapeTool(TDrawTool::SpSelecting);
}

TEST_F(EditTest, InsertingANodeStoresTheMouseAtTheZoom)
{
    Doc->SetZoom(2);
    // Added with the view already at zoom 2.
    const int32_t id = Doc->AddShapeByCode(Doc.get(), TDrawTool::SpPolyLine, {}, {{50, 50}, {250, 50}, {250, 150}}, 0, {});
    TMyShape* line = Doc->GetShapeByID(id);
    Forget();
    int32_t added = -1;
    Doc->OnNodeAdded = [&](TMyShape*&, int32_t at) { added = at; };
    Doc->SetShapeTool(TDrawTool::SpPolylinePolygonPointAdding);
    Doc->RemoveAllWorkingShapes();
    Doc->AddWorkingShapes(line);
    // The click at control (150, 52) puts a new node after point 0. It is stored as the mouse
    // divided by the zoom, (75, 26), which is not moved onto the segment.
    Click(150, 52);
    EXPECT_EQ(added, 1);
    ASSERT_EQ(line->GetPointsCount(), 4);
    EXPECT_FLOAT_EQ(line->GetPoint(1).X, 75);
    EXPECT_FLOAT_EQ(line->GetPoint(1).Y, 26);
    // Adding the node is one undo step.
    EXPECT_EQ(Steps(*Doc), 1);
}

TEST_F(EditTest, DraggingTheWholeDrawingMovesEveryShapeWithoutAnUndoStep)
{
    TMyShape* a = Rect(50, 50, 40, 40);
    TMyShape* b = Rect(200, 100, 40, 40);
    Forget();
    int whole = 0;
    Doc->OnWholeDragged = [&] { ++whole; };
    Doc->SetShapeTool(TDrawTool::SpDragWhole);
    const QImage clean = CleanPicture();
    // At zoom 1 every shape moves by the drag's 30, 20: a's left goes from 50 to 80 and b's top
    // from 100 to 120. The event fires once and no undo step is recorded.
    Drag(300, 300, 330, 320);
    EXPECT_FLOAT_EQ(Box(a).Left, 80);
    EXPECT_FLOAT_EQ(Box(b).Top, 120);
    EXPECT_EQ(whole, 1);
    EXPECT_EQ(Steps(*Doc), 0);
    // A drag abandoned after a paint in its middle leaves the picture as it was.
    const QImage moved = CleanPicture();
    MoveTo(300, 300);
    Press(300, 300);
    MoveTo(310, 305, ssLeft);
    // A repaint in the middle of the drag.
    Doc->Repaint();
    MoveTo(320, 290, ssLeft);
    // Deactivating abandons the drag; the surface equals the picture taken before it.
    Doc->Deactivate();
    EXPECT_EQ(Doc->Surface(), moved);
    Release(320, 290);
    // The release after deactivation moves nothing further.
    EXPECT_FLOAT_EQ(Box(a).Left, 80);
    (void)clean;
}

TEST_F(EditTest, UndoAfterDraggingTheWholeDrawingPutsShapesBackAmongTheOthers)
{
    const int32_t base = Doc->CurrentLayerId();
    const int32_t other = Doc->NewLayer(QStringLiteral("Other"), true);
    // Each run mixes zoom 1 or 2 with operating on the current layer only or on all layers.
    for (const auto& [zoom, allLayers] : {std::pair{1.0, false}, {2.0, false}, {1.0, true},
                                          {2.0, true}}) {
        SCOPED_TRACE(testing::Message() << "zoom " << zoom << ", all layers " << allLayers);
        Doc->DeleteAllShapes();
        Doc->SetZoom(zoom);
        Doc->SetOperateAllLayer(allLayers);
        Doc->SetShapeTool(TDrawTool::SpSelecting);
        // On another layer, which moves only with OperateAllLayer: one shape moved by the
        // mouse, one deleted.
        Doc->SetCurrentLayerId(other);
        TMyShape* still = Rect(300, 200, 40, 40);
        // Added through AddRect and unselected below, then deleted later to give an undo step for
        // a removed shape.
        const int32_t stillGoneId = AddRect(380, 200, 40, 40);
        Doc->RemoveAllWorkingShapes();
        const TMyRect stillBox = Box(still), stillGoneBox = Box(Doc->GetShapeByID(stillGoneId));
        Doc->SetCurrentLayerId(base);
        TMyShape* moved = Rect(40, 40, 40, 40);
        const int32_t goneId = AddRect(200, 100, 40, 40);
        TMyShape* anchor = Rect(120, 160, 20, 20);
        const TMyRect movedBox = Box(moved), goneBox = Box(Doc->GetShapeByID(goneId));
        const TMyRect anchorBox = Box(anchor);
        Forget();

        Doc->SetCurrentLayerId(other);
        // Dragging the shape on the other layer is the first undo step.
        Drag(320, 220, 340, 230);
        ASSERT_EQ(Steps(*Doc), 1);
        // Deleting the second shape there is the second step; the drag on the base layer makes the
        // third.
        ASSERT_TRUE(Doc->DeleteShapeById(stillGoneId, true));
        Doc->SetCurrentLayerId(base);
        Drag(60, 60, 80, 70);
        ASSERT_EQ(Steps(*Doc), 3);
        // The click selects the shape at 200..240 by 100..140 so that the delete makes the fourth
        // step.
        Click(220, 110);
        ASSERT_TRUE(Doc->DeleteSelectedShapes());
        ASSERT_EQ(Steps(*Doc), 4);

        Doc->SetShapeTool(TDrawTool::SpDragWhole);
        // Dragging the whole drawing moves every shape but records nothing.
        Drag(300, 20, 330, 40);
        EXPECT_EQ(Steps(*Doc), 4) << "the whole drag records no step";
        // The whole drag in document units: 30 and 20 control pixels divided by the zoom, so 15
        // and 10 at zoom 2.
        const float dx = float(30 / zoom), dy = float(20 / zoom);
        ASSERT_FLOAT_EQ(Box(anchor).Left, anchorBox.Left + dx);
        auto expectAt = [&](int32_t id, const TMyRect& was, float ox, float oy) {
            const TMyShape* s = Doc->GetShapeByID(id);
            ASSERT_TRUE(s);
            EXPECT_FLOAT_EQ(Box(s).Left, was.Left + ox);
            EXPECT_FLOAT_EQ(Box(s).Top, was.Top + oy);
            EXPECT_FLOAT_EQ(Box(s).Right, was.Right + ox);
        };
        // Each undo brings a shape back where it was among the others, which all moved.
        const std::pair<int32_t, TMyRect> expected[] = {
            {goneId, goneBox}, {moved->ShapeId, movedBox}};
        for (const auto& [id, was] : expected) {
            // Each undone shape returns to its old box plus the whole drag's shift, and the anchor
            // keeps its own shift. The document must pass its integrity check after every undo.
            Doc->PopFromUndoRedoShapeList();
            EXPECT_EQ(Doc->CheckIntegrity(), QString());
            expectAt(id, was, dx, dy);
            expectAt(anchor->ShapeId, anchorBox, dx, dy);
        }
        // The other layer's shapes come back where they were among the shapes of their layer.
        const float ox = allLayers ? dx : 0, oy = allLayers ? dy : 0;
        Doc->PopFromUndoRedoShapeList();
        expectAt(stillGoneId, stillGoneBox, ox, oy);
        Doc->PopFromUndoRedoShapeList();
        expectAt(still->ShapeId, stillBox, ox, oy);
        EXPECT_EQ(Doc->CheckIntegrity(), QString());
        // All four steps are now undone.
        EXPECT_EQ(Steps(*Doc), 0);
    }
}

TEST_F(EditTest, HoverReportsEnterBeforeLeave)
{
    Rect(50, 50, 60, 40);
    Rect(150, 50, 60, 40);
    // The first rectangle added is shape number 0.
    TMyShape* a = Doc->GetShapeByNo(0);
    std::vector<std::string> log;
    Doc->OnMouseEnterShape = [&](TMyShape* s) { log.push_back(s == a ? "enter a" : "enter b"); };
    Doc->OnMouseLeaveShape = [&](TMyShape* s) { log.push_back(s == a ? "leave a" : "leave b"); };
    MoveTo(70, 70);
    // A small move inside a reports nothing new.
    MoveTo(72, 70);
    MoveTo(170, 70);
    MoveTo(300, 250);
    // Moving from a onto b reports entering b before leaving a.
    EXPECT_EQ(log, (std::vector<std::string>{"enter a", "enter b", "leave a", "leave b"}));
}

// Hosts may delete shapes from the event handlers of a gesture; the gesture goes on without them.
TEST_F(EditTest, HandlersThatDeleteShapesEndTheGestureCleanly)
{
    TMyShape* a = Rect(50, 50, 60, 40);
    TMyShape* b = Rect(150, 50, 60, 40);
    Doc->SelectShapeByCode(a->ShapeId, true);
    Doc->AddWorkingShapes(b);
    const int32_t bId = b->ShapeId;
    // During the drag, this handler deletes b when its dragging event comes.
    Doc->OnShapeMouseDragging = [&](TMyShape* s, const TPoint&, TPoint&) {
        if (s->ShapeId == bId)
            Doc->DeleteShapeById(bId, false);
    };
    Doc->OnShapeMouseDragged = [&](TMyShape* s, const TPoint&, TPoint& to) {
        Doc->DeleteShapeById(s->ShapeId, false);
        to.X += 5;
    };
    // Deleting a shape empties the selection, so the release moves nothing.
    Drag(70, 70, 90, 80);
    // Only a remains, and it has not moved from left 50.
    ASSERT_EQ(Doc->GetShapesCount(), 1);
    EXPECT_EQ(Box(a).Left, 50);
    EXPECT_TRUE(Doc->CheckIntegrity().isEmpty());
    // The release's handler deletes the dragged shape after it moved.
    Doc->OnShapeMouseDragging = nullptr;
    Doc->SelectShapeByCode(a->ShapeId, true);
    // With a selected again, the release handler deletes a after pushing the point 5 right, so no
    // shape is left.
    Drag(70, 70, 90, 80);
    EXPECT_EQ(Doc->GetShapesCount(), 0);
    Doc->OnShapeMouseDragged = nullptr;

    // A new shape deleted by the host's OnShapeAdded records no step.
    Doc->OnShapeAdded = [&](TMyShape*& s, int32_t) { Doc->DeleteShapeById(s->ShapeId, false); };
    Forget();
    Doc->SetShapeTool(TDrawTool::SpRectangle);
    // With the rectangle tool, two clicks draw a rectangle, which the OnShapeAdded handler deletes
    // at once.
    Click(100, 100);
    Click(160, 140);
    EXPECT_EQ(Doc->GetShapesCount(), 0);
    EXPECT_EQ(Steps(*Doc), 0);
    // The tool falls back to selecting even though the new shape is gone.
    EXPECT_EQ(Doc->ShapeTool(), TDrawTool::SpSelecting);
}

// ---- The pickers against a look at every shape ---------------------------------------------------

TMyShape* ReferencePick(TVeVAV& doc, int32_t X, int32_t Y)
{
    // Slow reference picker. It walks from the last shape, drawn on top, down to the first, and
    // skips children, working shapes, shapes on hidden layers, shapes on other layers unless all
    // layers are operated on, and shapes the point misses. The topmost hit LineLinkLine is
    // returned at once; otherwise the topmost hit of any other kind is returned.
    TCanvas canvas;
    TMyShape* other = nullptr;
    for (int32_t no = doc.GetShapesCount() - 1; no >= 0; --no) {
        TMyShape* s = doc.GetShapeByNo(no);
        if (s->HasParentShape() || doc.IsInWorkingShape(s) >= 0 || !doc.IsVisibleLayerByID(s->LayerId) ||
            (!doc.OperateAllLayer() && s->LayerId != doc.CurrentLayerId()) ||
            !doc.IsClickedMeforShape(canvas, s, {X, Y}))
            continue;
        if (s->IsA(TShapeKind::LineLinkLine))
            return s;
        if (!other)
            other = s;
    }
    return other;
}

TEST_F(EditTest, PickersThroughTheIndexMatchAFullScan)
{
    // A random document with many shapes, used for comparing the pickers.
    BuildRandomDocument(*Doc, 11, 800);
    std::mt19937 rng(5);
    // Half circles through two opposite points and one beside the first: their curves reach far
    // beyond the box of their points.
    for (int k = 0; k < 6; ++k) {
        const int32_t at = int32_t(rng() % 360);
        Doc->AddShapeByCode2(Doc.get(), TDrawTool::SpElliArc, {},
                             {float(50 + rng() % 500), float(50 + rng() % 500)},
                             40 + int32_t(rng() % 60), at, at + 10, 0, {});
    }
    Doc->RemoveAllWorkingShapes();
    for (bool allLayers : {true, false}) {
        Doc->SetOperateAllLayer(allLayers);
        // The second pass uses zoom 1.25, the current layer only and a hidden layer 2.
        Doc->SetZoom(allLayers ? 1.0 : 1.25);
        if (!allLayers)
            Doc->InVisibleLayerByID(Doc->GetLayerIdByNo(2));
        // A few selected shapes, which the press picker leaves out.
        for (int k = 0; k < 5; ++k)
            Doc->AddWorkingShapes(Doc->GetShapeByNo(int32_t(rng() % uint32_t(Doc->GetShapesCount()))));
        int hits = 0;
        for (int i = 0; i < 600; ++i) {
            const int32_t x = int32_t(rng() % 600), y = int32_t(rng() % 600);
            TMyShape* got = Doc->ShapeToSelectAt(x, y);
            // The picker through the index must give the same shape as the full scan at every
            // random point.
            ASSERT_EQ(got, ReferencePick(*Doc, x, y)) << x << "," << y;
            hits += got != nullptr;
        }
        // More than 60 hits out of 600, so the comparison does not rest on misses alone.
        EXPECT_GT(hits, 60);
        for (int i = 0; i < 300; ++i) {
            const TPoint A{int32_t(rng() % 600), int32_t(rng() % 600)};
            const TPoint B{int32_t(rng() % 600), int32_t(rng() % 600)};
            TArrMyShape expected;
            // Expected band contents, in document order: top-level visible shapes on visible
            // layers, limited to the current layer unless all layers are operated on, lying in the
            // region.
            for (TMyShape* s : Doc->MyShapes)
                if (!s->HasParentShape() && s->Visible() && Doc->IsVisibleLayerByID(s->LayerId) &&
                    (allLayers || s->LayerId == Doc->CurrentLayerId()) && Doc->IsInRegion(A, B, s))
                    expected.push_back(s);
            ASSERT_EQ(Doc->ShapesInRubberBand(A, B), expected);
        }
        Doc->RemoveAllWorkingShapes();
    }
}

TEST_F(EditTest, AClickOnTheBulgeOfAnArcInAGroupSelectsTheGroup)
{
    // The curve runs over the top of the circle of radius 60 about (200, 160), up to y = 100;
    // the group's box (that of the arc's points and the small box) starts at y = 139.
    const int32_t id = Doc->AddShapeByCode(Doc.get(), TDrawTool::SpElliArc, {},
                                           {{140, 160}, {143.61922f, 139.47879f}, {260, 160}}, 0,
                                           {});
    TMyShape* box = Rect(190, 145, 20, 10);
    const int32_t group = Doc->GroupShapes({Doc->GetShapeByID(id), box}, false);
    Doc->RemoveAllWorkingShapes();
    // y = 102 is above the group's box, which starts at 139, but it is on the arc's curve, so the
    // click selects the whole group.
    Click(200, 102);
    EXPECT_EQ(Doc->GetSelectedShape(), Doc->GetShapeByID(group));
    Click(200, 80); // beyond the click distance of the curve
    EXPECT_EQ(Doc->GetSelectedShape(), nullptr);
}

TEST_F(EditTest, PickersFindArcsInAndOutOfGroupsAsAFullScanDoes)
{
    BuildRandomDocument(*Doc, 13, 400, true);
    std::mt19937 rng(7);
    // Spots along the arcs' extents, where the curves run, and spots anywhere.
    std::vector<TMyShape*> arcs;
    for (TMyShape* s : Doc->MyShapes)
        if (s->IsA(TShapeKind::ElliArc))
            arcs.push_back(s);
    // More than 20 arcs are needed so the spots cover many curves.
    ASSERT_GT(arcs.size(), 20u);
    for (const double zoom : {1.0, 1.5}) {
        SCOPED_TRACE(zoom);
        Doc->SetZoom(zoom);
        std::vector<TPoint> spots;
        for (TMyShape* arc : arcs) {
            TMyRect e;
            // Each arc's overhang in control pixels. Spots are put 6 pixels inside its four sides
            // at five fractions along each side.
            ASSERT_TRUE(arc->GetOverhangInZoom(e));
            for (double f : {0.0, 0.25, 0.5, 0.75, 1.0})
                for (const TMyPoint& p : {TMyPoint{e.Left + 6, float(e.Top + f * (e.Bottom - e.Top))},
                                          TMyPoint{e.Right - 6, float(e.Top + f * (e.Bottom - e.Top))},
                                          TMyPoint{float(e.Left + f * (e.Right - e.Left)), e.Top + 6},
                                          TMyPoint{float(e.Left + f * (e.Right - e.Left)), e.Bottom - 6}})
                    spots.push_back({Round(p.X), Round(p.Y)});
        }
        for (int i = 0; i < 400; ++i)
            spots.push_back({int32_t(rng() % 700), int32_t(rng() % 700)});
        int hits = 0;
        TCanvas canvas;
        for (const TPoint& p : spots) {
            TMyShape* got = Doc->ShapeToSelectAt(p.X, p.Y);
            ASSERT_EQ(got, ReferencePick(*Doc, p.X, p.Y)) << p.X << "," << p.Y;
            hits += got != nullptr;
            TMyShape* top = nullptr;
            // Topmost top-level visible shape on a visible layer that the point hits. Unlike
            // ReferencePick, it ignores selection and the current layer, and TopShapeAt must match
            // it.
            for (int32_t no = Doc->GetShapesCount() - 1; no >= 0 && !top; --no) {
                TMyShape* s = Doc->GetShapeByNo(no);
                if (!s->HasParentShape() && s->Visible() && Doc->IsVisibleLayerByID(s->LayerId) &&
                    s->IsClickedMe(canvas, p))
                    top = s;
            }
            ASSERT_EQ(Doc->TopShapeAt(p.X, p.Y), top) << p.X << "," << p.Y;
        }
        // More than a quarter of the spots must hit, so most comparisons are made on real shapes.
        EXPECT_GT(hits, int(spots.size() / 4));
    }
}

} // namespace
} // namespace vevav::test
