// Copy, cut and paste through the internal clipboard, and the picture Copy leaves on the system
// clipboard.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <set>

#include "DocumentFixture.h"
#include "DocumentSnapshot.h"
#include "connectors/LinkShapes.h"
#include "document/VeVAV.h"

using namespace vevav;
using namespace vevav::test;

namespace {

class Clipboard : public DocumentTest {
protected:
    // Adds a rectangle, looks it up by id and gives it four link points: left, top, right and
    // bottom side middles, indices 0 to 3. For example, Rect(10, 10, 100, 50) gets (10, 35), (60,
    // 10), (110, 35) and (60, 60).
    TMyShape* Rect(float x, float y, float w = 20, float h = 10)
    {
        TMyShape* s = Doc->GetShapeByID(AddRect(x, y, w, h));
        // Link points at the middle of each side, for connectors.
        s->LinkPoints = {{x, y + h / 2}, {x + w / 2, y}, {x + w, y + h / 2}, {x + w / 2, y + h}};
        return s;
    }
    void Select(std::initializer_list<TMyShape*> shapes)
    {
        // Clears first, so the working list holds exactly the given shapes; Copy and Cut act on
        // that list.
        Doc->RemoveAllWorkingShapes();
        for (TMyShape* s : shapes)
            Doc->WorkingShapes.push_back(s);
    }
    // The shapes from number `from` on.
    std::vector<TMyShape*> From(int32_t from) const
    {
        std::vector<TMyShape*> out;
        // Called with the count taken before a Paste, this returns exactly the shapes that paste
        // appended.
        for (int32_t i = from; i < Doc->GetShapesCount(); ++i)
            out.push_back(Doc->GetShapeByNo(i));
        return out;
    }
    int32_t Steps() const
    {
        // One undo step can save several records that share a SavedUndoRedoId, so steps are
        // counted as distinct ids, not records. This is how pasting three shapes counts as one
        // step.
        std::set<int32_t> ids;
        for (const TSavedShape& r : Doc->UndoRedoShapes)
            ids.insert(r.SavedUndoRedoId);
        return int32_t(ids.size());
    }
};

} // namespace

TEST_F(Clipboard, CopyPutsAPictureOfTheSelectionOnTheSystemClipboard)
{
    Select({Rect(10, 10, 100, 50)});
    Doc->Copy();
    const QImage picture = QGuiApplication::clipboard()->image();
    // A 100 by 50 rectangle gives 104 by 54: a 2-pixel margin on every side. That is why the
    // corner is at (2, 2) and (1, 1) is still white.
    ASSERT_EQ(picture.size(), QSize(104, 54));
    const QRgb black = qRgb(0, 0, 0);
    EXPECT_EQ(picture.pixel(2, 2), black) << "the rectangle's corner 2 pixels in";
    EXPECT_EQ(picture.pixel(2, 30), black) << "its left edge";
    EXPECT_EQ(picture.pixel(50, 2), black) << "its top edge";
    EXPECT_EQ(picture.pixel(1, 1), qRgb(255, 255, 255));
    EXPECT_EQ(picture.pixel(103, 53), qRgb(255, 255, 255));
    EXPECT_EQ(Doc->GetMemShapesCount(), 1);
}

TEST_F(Clipboard, CopyingLeavesTheDocumentBitForBit)
{
    // A zoom of 1.7, fractional coordinates and a rotation make any rounding during Copy show up
    // in the snapshot. Five copies in a row check that repeating Copy also changes nothing.
    Doc->SetZoom(1.7);
    Rect(13.3f, 17.9f, 70.1f, 33.7f);
    Rect(120.7f, 40.3f, 20, 20);
    Doc->Rotate(Doc->GetShapeByNo(0), 0.37f);
    Doc->SelectAllShapes();
    const auto before = Snapshot(*Doc);
    for (int i = 0; i < 5; ++i)
        Doc->Copy();
    EXPECT_EQ(Snapshot(*Doc), before) << Differences(Snapshot(*Doc), before);
    EXPECT_EQ(Doc->GetMemShapesCount(), 2);
}

TEST_F(Clipboard, ASelectionBeyondThePictureCapIsCopiedWithoutAPicture)
{
    // A stale 5 by 5 image is placed first, so a null image afterwards shows Copy cleared it
    // rather than left it.
    QGuiApplication::clipboard()->setImage(QImage(5, 5, QImage::Format_RGB32));
    // 5000 by 4000 is 20,000,000 pixels; the shape still reaches the internal clipboard, and Paste
    // still works.
    Select({Rect(0, 0, 5000, 4000)});  // 20 million pixels
    Doc->Copy();
    EXPECT_EQ(Doc->GetMemShapesCount(), 1);
    EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull()) << "no stale picture is left";
    Doc->Paste();
    EXPECT_EQ(Doc->GetShapesCount(), 2);
}

TEST_F(Clipboard, PastingAGroupPutsTheMembersBelowTheirNewGroup)
{
    TMyShape* a = Rect(10, 10);
    TMyShape* b = Rect(50, 10);
    Rect(90, 90);
    // The group is created after its members, and the paste checks keep that order: members first,
    // group last.
    const int32_t groupId = Doc->GroupShapes({a, b}, false);
    Select({Doc->GetShapeByID(groupId)});
    Doc->Copy();
    EXPECT_EQ(Doc->GetMemShapesCount(), 3);
    int32_t events = 0;
    // Counts one event per added shape, so all three pasted shapes must be reported, group
    // included.
    Doc->OnShapeAdded = [&](TMyShape*&, int32_t) { ++events; };
    const int32_t start = Doc->GetShapesCount();
    const int32_t stepsBefore = Steps();
    Doc->Paste();
    EXPECT_EQ(Doc->CheckIntegrity(), QString());
    const auto added = From(start);
    ASSERT_EQ(added.size(), 3u);
    EXPECT_EQ(events, 3);
    TMyShape* group = added.back();
    EXPECT_EQ(group->ClassName(), "TMyGroup");
    // The new group lists its members as start + 1, then start.
    EXPECT_EQ(group->ChildShapesNo, (TMyShapeNo{uint32_t(start + 1), uint32_t(start)}));
    EXPECT_EQ(added[0]->ParentShapeNo, group->ShapeNo);
    EXPECT_EQ(added[1]->ParentShapeNo, group->ShapeNo);
    EXPECT_EQ(Doc->GetSelectedShapes(), TArrMyShape{group});
    EXPECT_EQ(Steps(), stepsBefore + 1);
    for (TMyShape* s : added)
        EXPECT_EQ(s->Name(), QStringLiteral("Shape%1").arg(s->ShapeId));

    // A member copied on its own pastes as a shape of its own, tied to no group.
    Select({Doc->GetShapeByNo(0)});
    // Shape 0 is member a. It is copied on its own after the group paste.
    Doc->Copy();
    Doc->Paste();
    EXPECT_EQ(Doc->CheckIntegrity(), QString());
    TMyShape* alone = Doc->GetShapeByNo(Doc->GetShapesCount() - 1);
    EXPECT_EQ(alone->ParentShapeNo, -1);
    EXPECT_EQ(Doc->GetSelectedShapes(), TArrMyShape{alone});
}

TEST_F(Clipboard, ConnectorsFollowTheirShapesOrComeFree)
{
    TMyShape* a = Rect(10, 10, 40, 40);
    TMyShape* b = Rect(200, 10, 40, 40);
    // Joins a's point 2 (right side middle) to b's point 0 (left side middle).
    auto* line = ShapeAs<TMyLinkLine>(Doc->GetShapeByID(Doc->CreateLink({}, a, 2, b, 0)));
    ASSERT_NE(line, nullptr);
    const auto original = Snapshot(*Doc);

    // Alone: both ends are let go, and the shapes it came from keep only the original.
    Select({line});
    Doc->Copy();
    Doc->Paste();
    EXPECT_EQ(Doc->CheckIntegrity(), QString());
    // Number 3 is the pasted connector, after a, b and the original line.
    auto* free = ShapeAs<TMyLinkLine>(Doc->GetShapeByNo(3));
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(free->StartSpNo(), -1);
    EXPECT_EQ(free->EndSpNo(), -1);
    EXPECT_EQ(a->LinkShapesNo, original[0].LinkShapesNo);
    EXPECT_EQ(b->LinkShapesNo, original[1].LinkShapesNo);

    // With both shapes: the copy joins the copies.
    Select({a, b, line});
    Doc->Copy();
    const int32_t start = Doc->GetShapesCount();
    Doc->Paste();
    EXPECT_EQ(Doc->CheckIntegrity(), QString());
    TMyLinkLine* copy = nullptr;
    TMyShape* copyA = nullptr;
    TMyShape* copyB = nullptr;
    for (TMyShape* s : From(start)) {
        if (auto* l = ShapeAs<TMyLinkLine>(s))
            copy = l;
        else if (s->ThePoints.front().X == a->ThePoints.front().X + 4)
            copyA = s;
        else
            copyB = s;
    }
    ASSERT_TRUE(copy && copyA && copyB);
    EXPECT_EQ(copy->StartSpNo(), copyA->ShapeNo);
    EXPECT_EQ(copy->EndSpNo(), copyB->ShapeNo);
    EXPECT_EQ(copyA->LinkShapesNo, TMyShapeNo{uint32_t(copy->ShapeNo)});
    EXPECT_EQ(Doc->GetSelectedShapesCount(), 3);
}

TEST_F(Clipboard, RepeatedPastesAreEachFourPixelsFromTheCopiedShapes)
{
    TMyShape* r = Rect(10, 20);
    const TArrMyPoint points = r->ThePoints;
    Select({r});
    Doc->Copy();
    Doc->Paste();
    Doc->Paste();
    ASSERT_EQ(Doc->GetShapesCount(), 3);
    for (int32_t no : {1, 2}) {
        const TMyShape* s = Doc->GetShapeByNo(no);
        // Both pastes are offset by 4 from the copied shape, not from each other, so the second
        // paste lands exactly on the first. The centre is 4 + 10: the offset plus half of the
        // default width of 20.
        EXPECT_EQ(s->ThePoints.front().X, points.front().X + 4);
        EXPECT_EQ(s->ThePoints.front().Y, points.front().Y + 4);
        EXPECT_EQ(s->CenterPoint.X, points.front().X + 4 + 10);
        EXPECT_EQ(s->Name(), QStringLiteral("Shape%1").arg(s->ShapeId));
    }
    EXPECT_NE(Doc->GetShapeByNo(1)->ShapeId, Doc->GetShapeByNo(2)->ShapeId);
    EXPECT_EQ(Doc->GetMemShapesCount(), 1) << "pasting leaves the clipboard";
}

TEST_F(Clipboard, CutUndoThenPaste)
{
    Rect(10, 10);
    TMyShape* b = Rect(50, 10);
    const auto before = ByIdentifier(Snapshot(*Doc));
    Select({b});
    Doc->Cut();
    EXPECT_EQ(Doc->GetShapesCount(), 1);
    // Undoing the cut restores b, but the clipboard still holds b, so the paste that follows makes
    // a third shape.
    Doc->PopFromUndoRedoShapeList();
    EXPECT_EQ(ByIdentifier(Snapshot(*Doc)), before);
    Doc->Paste();
    EXPECT_EQ(Doc->GetShapesCount(), 3);
    EXPECT_EQ(Doc->CheckIntegrity(), QString());
    // And the paste is one step of its own.
    Doc->PopFromUndoRedoShapeList();
    EXPECT_EQ(ByIdentifier(Snapshot(*Doc)), before);
}

TEST_F(Clipboard, PasteFromAnotherComponentOrItself)
{
    Select({Rect(10, 10)});
    Doc->Copy();
    // Pasting from itself behaves like Paste: one more shape, and the clipboard is unchanged.
    Doc->PasteFromVeVAV(Doc.get());  // itself: a plain paste
    EXPECT_EQ(Doc->GetShapesCount(), 2);
    EXPECT_EQ(Doc->GetMemShapesCount(), 1);

    TVeVAV other;
    other.SetBounds(0, 0, 300, 200);
    // The other component ends with one shape in its own clipboard, taken from Doc's, and pastes
    // it at the same 4-pixel offset.
    other.PasteFromVeVAV(Doc.get());
    ASSERT_EQ(other.GetShapesCount(), 1);
    EXPECT_EQ(other.GetMemShapesCount(), 1);
    EXPECT_EQ(other.GetShapeByNo(0)->ThePoints.front().X, Doc->GetShapeByNo(0)->ThePoints.front().X + 4);
    EXPECT_EQ(other.CheckIntegrity(), QString());

    TVeVAV empty;
    // A source with nothing copied, and a null source, both fall back to the component's own
    // clipboard; each adds one shape, giving 3.
    other.PasteFromVeVAV(&empty);  // nothing there: its own clipboard again
    other.PasteFromVeVAV(nullptr);
    EXPECT_EQ(other.GetShapesCount(), 3);
}

TEST_F(Clipboard, PasteWithAnEmptyClipboardChangesNothing)
{
    Select({Rect(10, 10)});
    const auto before = Snapshot(*Doc);
    // Stores the record count, so the test can show the paste pushes no undo record.
    const size_t records = Doc->UndoRedoShapes.size();
    Doc->Paste();
    EXPECT_EQ(Snapshot(*Doc), before);
    EXPECT_EQ(Doc->UndoRedoShapes.size(), records);
    // Even though Select filled the working list, the test expects nothing selected after the
    // paste.
    EXPECT_EQ(Doc->GetSelectedShapesCount(), 0);
}
