// The paths that keep large documents fast give the same results as the straightforward ones, on
// random documents with groups, connectors, turned shapes, locked shapes and several layers.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "DocumentFixture.h"
#include "DocumentSnapshot.h"
#include "RandomDocument.h"

using namespace vevav;
using namespace vevav::test;

namespace {

// One undo/redo record reduced to plain values, so the defaulted == can compare the histories of
// two separate documents. The saved shape is held as a snapshot rather than a pointer, so records
// from different documents compare by content and not by address.
struct TRecordView {
    int32_t Step;
    QString Name, Action;
    TShapeSnapshot Copy;
    TShapeSettings Settings;
    bool operator==(const TRecordView&) const = default;
};

// Copies the records in the order UndoRedoShapes holds them, so index k in one document's list is
// matched with index k in the other's. Each record's SavedShape is dereferenced, so every record
// is expected to carry a shape.
std::vector<TRecordView> Records(const TVeVAV& doc)
{
    std::vector<TRecordView> records;
    for (const TSavedShape& r : doc.UndoRedoShapes)
        records.push_back({r.SavedUndoRedoId, r.SavedShapeName, r.SavedAction,
                           SnapshotOf(*r.SavedShape), r.SavedSettings});
    return records;
}

std::unique_ptr<TVeVAV> NewDocument(uint32_t seed, int shapes, bool arcs = false)
{
    auto doc = std::make_unique<TVeVAV>();
    doc->SetBounds(0, 0, 465, 321);
    doc->SetUndoRedoSize(50);
    BuildRandomDocument(*doc, seed, shapes, arcs);
    return doc;
}

} // namespace

// Deleting a list of identifiers with one DeleteShapesInTurn call must leave the same shapes, fire
// the same deletion events, write the same undo records and undo the same way as calling
// DeleteShapeById for each identifier in turn.
TEST(LargeDocuments, DeletingInTurnMatchesDeletingOneByOne)
{
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        auto one = NewDocument(seed, 60);
        auto batch = NewDocument(seed, 60);
        // If the two builds differed here, every later mismatch would be meaningless, so this is a
        // hard assertion rather than an expectation.
        ASSERT_EQ(Snapshot(*one), Snapshot(*batch));
        ASSERT_EQ(one->CheckIntegrity(), QString());

        // Half the shapes in a random order, a child, a missing identifier and a repeat.
        std::vector<int32_t> ids;
        // Identifiers are taken from every entry of MyShapes, children of groups included, so a
        // deletion can target a member of a group as well as a top-level shape.
        for (const TMyShape* s : one->MyShapes)
            ids.push_back(s->ShapeId);
        std::mt19937 rng(seed);
        std::shuffle(ids.begin(), ids.end(), rng);
        // Keeps the first half of the shuffled list, rounding down: with 61 entries, 30
        // identifiers remain.
        ids.resize(ids.size() / 2);
        ids.push_back(9999);
        // Repeats the first identifier, which the one-by-one document has already deleted by the
        // time it reaches this entry.
        ids.push_back(ids.front());

        std::vector<int32_t> eventsOne, eventsBatch;
        // Both callbacks write down identifiers in the order they fire, so the batch call must
        // report the same deletions in the same order, not just the same set.
        one->OnShapeDeleted = [&](TMyShape* s) { eventsOne.push_back(s->ShapeId); };
        batch->OnShapeDeleted = [&](TMyShape* s) { eventsBatch.push_back(s->ShapeId); };
        // last keeps only the result of the final single call, the one for the repeated
        // identifier. The batch call's result must match that value.
        bool last = false;
        for (int32_t id : ids)
            last = one->DeleteShapeById(id, true);
        EXPECT_EQ(batch->DeleteShapesInTurn(ids, true), last);

        EXPECT_EQ(batch->CheckIntegrity(), QString());
        EXPECT_EQ(Snapshot(*batch), Snapshot(*one)) << Differences(Snapshot(*batch), Snapshot(*one));
        EXPECT_EQ(eventsBatch, eventsOne);
        const auto recordsOne = Records(*one), recordsBatch = Records(*batch);
        // The sizes are asserted first so the indexing in the loop below cannot run past the
        // shorter list.
        ASSERT_EQ(recordsBatch.size(), recordsOne.size());
        for (size_t k = 0; k < recordsOne.size(); ++k)
            ASSERT_EQ(recordsBatch[k], recordsOne[k])
                << "record " << k << ": "
                << Differences({recordsBatch[k].Copy}, {recordsOne[k].Copy})
                << (recordsBatch[k].Step != recordsOne[k].Step ? " step" : "")
                << (recordsBatch[k].Settings == recordsOne[k].Settings ? "" : " settings");

        // And every step undone gives the same documents.
        for (int32_t step = one->PopFromUndoRedoShapeList(); step >= -1;
             step = one->PopFromUndoRedoShapeList()) {
            EXPECT_EQ(batch->PopFromUndoRedoShapeList(), step);
            EXPECT_EQ(batch->CheckIntegrity(), QString());
            ASSERT_EQ(Snapshot(*batch), Snapshot(*one)) << Differences(Snapshot(*batch), Snapshot(*one));
            if (step < 0)
                break;
        }
    }
}

// GetShapeByID and GetShapeNoById must give what a plain search through MyShapes gives, after each
// kind of edit.
TEST(LargeDocuments, IdentifierLookupsAgreeWithASearchThroughEveryChange)
{
    auto doc = NewDocument(7, 80);
    auto check = [&](const char* after) {
        SCOPED_TRACE(after);
        // Runs from -1 up to NextShapeId itself, so one identifier below the used range and one at
        // its top end are probed as well. For -1, GetShapeNoById receives the uint32_t conversion
        // of -1, which is the largest uint32_t value.
        for (int32_t id = -1; id <= doc->NextShapeId; ++id) {
            TMyShape* first = nullptr;
            int32_t lastNo = -1;
            // The expected values come from one pass: first is the first shape in list order that
            // carries the identifier, and lastNo is the ShapeNo of the last such shape. Both stay
            // null and -1 when no shape carries it.
            for (TMyShape* s : doc->MyShapes)
                if (s->ShapeId == id) {
                    if (!first)
                        first = s;
                    lastNo = s->ShapeNo;
                }
            ASSERT_EQ(doc->GetShapeByID(id), first) << id;
            ASSERT_EQ(doc->GetShapeNoById(uint32_t(id)), lastNo) << id;
        }
    };
    check("building");
    // Identifiers 40 and 41 are adjacent, so two neighbouring entries go in one call.
    doc->DeleteShapesInTurn({3, 17, 40, 41}, true);
    check("deleting");
    doc->BringToFront(doc->MyShapes[0], true);
    doc->SendToBack(doc->MyShapes.back(), true);
    check("re-ordering");
    const int32_t group = doc->GroupShapes({doc->MyShapes[0], doc->MyShapes[1]}, true);
    check("grouping");
    doc->UnGroupShape(doc->GetShapeByID(group), true);
    check("ungrouping");
    // The empty body is intended: popping goes on until a negative step says nothing is left to
    // undo.
    while (doc->PopFromUndoRedoShapeList() >= 0) {
    }
    check("undoing everything");

    // A host may add a shape that repeats an identifier: lookups then find the first and the
    // last one in list order, as a search does.
    std::unique_ptr<TMyShape> twin = doc->CreateShapeByName(QStringLiteral("TMyRectangle"));
    // The twin copies the identifier of the sixth shape, so from here two shapes carry the same
    // identifier.
    twin->ShapeId = doc->MyShapes[5]->ShapeId;
    ASSERT_TRUE(doc->AddShape(twin, false, true));
    check("a repeated identifier");
    // Deletes by the identifier of the last shape in the list. The check that follows then
    // confirms the lookups against whichever shapes still carry that identifier.
    ASSERT_TRUE(doc->DeleteShapeById(doc->MyShapes.back()->ShapeId, false));
    check("the repeat removed");

    // An identifier changed in place is not found under the old one.
    TMyShape* moved = doc->MyShapes[2];
    const int32_t old = moved->ShapeId;
    // Writes the identifier straight into the shape without telling the document. The
    // post-increment hands out an unused identifier and keeps NextShapeId above it, so check's
    // range still covers it.
    moved->ShapeId = doc->NextShapeId++;
    EXPECT_EQ(doc->GetShapeByID(old), nullptr);
    EXPECT_EQ(doc->GetShapeByID(moved->ShapeId), moved);
    check("an identifier changed in place");
    // Once every shape is gone, each probed identifier must give nullptr and -1.
    doc->DeleteAllShapes();
    check("deleting everything");
}

namespace {

// The shapes a paint of the area takes, by looking at every shape.
TMyShapeNo ShapesForAreaByScan(const TVeVAV& doc, const TRect& area)
{
    // Only top-level shapes on visible layers count. A shape is chosen when its zoomed extent
    // overlaps the area, with touching edges counting as overlap, or when IsShapeBigthanRegion
    // says so. A shape with no points can be chosen only by the second test. Results are listed in
    // MyShapes order.
    TMyShapeNo chosen;
    for (const TMyShape* s : doc.MyShapes) {
        if (s->HasParentShape() || !doc.IsVisibleLayerByID(s->LayerId))
            continue;
        const TMyRect box = doc.GetShapeExtentInZoom(s);
        const bool meets = s->GetPointsCount() > 0 && box.Left <= area.Right &&
                           box.Right >= area.Left && box.Top <= area.Bottom &&
                           box.Bottom >= area.Top;
        if (meets || doc.IsShapeBigthanRegion(area, s))
            chosen.push_back(uint32_t(s->ShapeNo));
    }
    return chosen;
}

// The top-level shapes whose zoomed extent meets the (unordered) area, by looking at every shape.
TMyShapeNo ShapesMeetingByScan(const TVeVAV& doc, const TMyRect& a)
{
    // Sorts the corners first, so a band given right-to-left or bottom-to-top works too: Left 130
    // and Right 10 become l = 10 and r = 130. Unlike the area scan, layer visibility is not
    // checked here.
    const float l = std::min(a.Left, a.Right), r = std::max(a.Left, a.Right);
    const float t = std::min(a.Top, a.Bottom), b = std::max(a.Top, a.Bottom);
    TMyShapeNo chosen;
    for (const TMyShape* s : doc.MyShapes) {
        if (s->HasParentShape() || s->GetPointsCount() == 0)
            continue;
        const TMyRect box = doc.GetShapeExtentInZoom(s);
        if (box.Left <= r && box.Right >= l && box.Top <= b && box.Bottom >= t)
            chosen.push_back(uint32_t(s->ShapeNo));
    }
    return chosen;
}

} // namespace

// ShapesForArea and ShapesMeeting must choose exactly the shapes that a scan of every shape
// chooses. This is checked after zooming, hiding a layer, aligning, deleting, adding a shape and
// undoing everything.
TEST(LargeDocuments, TheShapeIndexChoosesTheShapesALookAtEveryShapeChooses)
{
    // Arcs reach beyond their points, alone and inside groups.
    for (const bool arcs : {false, true}) {
        SCOPED_TRACE(arcs ? "with arcs" : "without arcs");
        auto doc = NewDocument(11, 300, arcs);
        // A fixed seed makes the probe areas the same on every run, so a failure can be repeated.
        std::mt19937 rng(5);
        auto compareAreas = [&](const char* when) {
            SCOPED_TRACE(when);
            for (int k = 0; k < 40; ++k) {
                // x and y fall in -50..449 and w and h in 0..119. Some areas therefore hang
                // outside the 465 by 321 bounds, and some have zero width or height.
                const int x = int(rng() % 500) - 50, y = int(rng() % 500) - 50;
                const int w = int(rng() % 120), h = int(rng() % 120);
                const TRect area{x, y, x + w, y + h};
                // The first area after a change and the later ones take different paths.
                ASSERT_EQ(doc->ShapesForArea(area), ShapesForAreaByScan(*doc, area))
                    << x << "," << y << " " << w << "x" << h;
                // The mouse's query: every layer, boxes only.
                const TMyRect band{float(x + w), float(y + h), float(x), float(y)};
                ASSERT_EQ(doc->ShapesMeeting(band), ShapesMeetingByScan(*doc, band))
                    << x << "," << y << " " << w << "x" << h;
            }
        };
        compareAreas("built");
        doc->SetZoom(2.5);
        compareAreas("zoomed");
        // Hiding a layer changes what ShapesForArea may choose, but not what ShapesMeeting
        // chooses.
        doc->InVisibleLayerByID(1);
        compareAreas("a layer hidden");
        doc->RemoveAllWorkingShapes();
        // The ten picks may repeat a shape. AlignLeft then moves the selected shapes, and
        // DeleteSelectedShapes removes them.
        for (int i = 0; i < 10; ++i)
            doc->AddWorkingShapes(doc->MyShapes[size_t(rng() % doc->MyShapes.size())]);
        doc->AlignLeft();
        compareAreas("aligned");
        doc->DeleteSelectedShapes();
        compareAreas("deleted");
        // The rectangle is 900 wide, wider than the 465 bounds. It is added without a repaint, so
        // the index must notice a shape that no Invalidate call announced.
        doc->AddShapeByCodeWithoutRepaint(doc.get(), TDrawTool::SpRectangle, {},
                                          {{0, 0}, {900, 0}, {900, 5}, {0, 5}}, 0, {});
        compareAreas("a wide shape added without a repaint");
        while (doc->PopFromUndoRedoShapeList() >= 0) {
        }
        compareAreas("everything undone");
    }
}

// 150 random edits, each followed by index queries checked against full scans, at two zoom levels
// and with two seeds.
TEST(LargeDocuments, TheShapeIndexFollowsRandomEditsShapeByShape)
{
    // Each edit is followed by queries, so the index is current when the next edit comes: the
    // edits that tell which shapes moved update it in place, the others have it built anew.
    for (const double zoom : {1.0, 2.0}) {
        for (const uint32_t seed : {3u, 8u}) {
            SCOPED_TRACE(testing::Message() << "zoom " << zoom << ", seed " << seed);
            // Only seed 8 adds arcs, so each zoom level is run both with and without them.
            auto doc = NewDocument(seed, 200, seed == 8);
            doc->SetZoom(zoom);
            std::mt19937 rng(seed * 31 + 1);
            // Returns 0 when n is 0, which keeps the modulo from dividing by zero when the list is
            // empty.
            auto below = [&rng](uint32_t n) { return n == 0 ? 0u : uint32_t(rng() % n); };
            auto anyShape = [&]() -> TMyShape* {
                return doc->MyShapes.empty()
                           ? nullptr
                           : doc->MyShapes[below(uint32_t(doc->MyShapes.size()))];
            };
            // Edits that act on whole shapes are handed the root of a group member rather than the
            // member itself.
            auto topShape = [&]() -> TMyShape* {
                TMyShape* s = anyShape();
                return s && s->HasParentShape() ? doc->GetRootParentShape(s) : s;
            };
            auto compare = [&](int step, const char* edit) {
                // Every top-level shape is found at its own extent, wherever it went.
                for (const TMyShape* s : doc->MyShapes) {
                    if (s->HasParentShape() || s->GetPointsCount() == 0)
                        continue;
                    const TMyRect e = doc->GetShapeExtentInZoom(s);
                    const TMyShapeNo found = doc->ShapesMeeting(e);
                    ASSERT_TRUE(std::binary_search(found.begin(), found.end(), uint32_t(s->ShapeNo)))
                        << "shape " << s->ShapeNo << " lost after " << edit << " (step " << step
                        << ")";
                }
                // The probe range grows with the zoom: at zoom 2, x and y run from -60 to 939, and
                // widths and heights reach 279.
                const int span = int(500 * zoom);
                for (int k = 0; k < 12; ++k) {
                    const int x = int(below(uint32_t(span))) - 60, y = int(below(uint32_t(span))) - 60;
                    const int w = int(below(uint32_t(140 * zoom))), h = int(below(uint32_t(140 * zoom)));
                    const TRect area{x, y, x + w, y + h};
                    ASSERT_EQ(doc->ShapesForArea(area), ShapesForAreaByScan(*doc, area))
                        << "after " << edit << " (step " << step << ") " << x << "," << y << " "
                        << w << "x" << h;
                    const TMyRect band{float(x), float(y), float(x + w), float(y + h)};
                    ASSERT_EQ(doc->ShapesMeeting(band), ShapesMeetingByScan(*doc, band))
                        << "after " << edit << " (step " << step << ") " << x << "," << y << " "
                        << w << "x" << h;
                }
            };
            compare(-1, "nothing");
            for (int step = 0; step < 150; ++step) {
                const char* edit = "";
                TMyShape* s = topShape();
                // Thirteen kinds of edit, numbered 0 to 12, chosen with equal chances.
                switch (below(13)) {
                case 0: // the host's move, with connectors following
                    edit = "a move";
                    if (s)
                        doc->Move(s, double(below(200)) - 100, double(below(200)) - 100);
                    break;
                case 1: // far beyond every other shape
                    edit = "a move far away";
                    if (s)
                        doc->Move(s, 3000, below(2) ? -2500 : 40);
                    break;
                case 2:
                    edit = "a resize";
                    if (s && s->GetPointsCount() > 0)
                        doc->SizeShape(s, 0,
                                       {float(below(uint32_t(500 * zoom))),
                                        float(below(uint32_t(400 * zoom)))});
                    break;
                case 3:
                    edit = "a rotation";
                    if (s)
                        doc->Rotate(s, float(below(628)) / 100.f);
                    break;
                case 4: // a single point through the shape's own setter, a child's included
                    edit = "a point set";
                    // anyShape may return a member of a group, so SetPoint can change a child
                    // without going through its group.
                    if (TMyShape* any = anyShape(); any && any->GetPointsCount() > 0)
                        any->SetPoint(int32_t(below(uint32_t(any->GetPointsCount()))),
                                      {float(below(600)) - 50, float(below(600)) - 50});
                    break;
                case 5: {
                    edit = "grouping";
                    TArrMyShape members;
                    // Up to three top-level picks, all on the first pick's layer, with repeats
                    // dropped. With fewer than two members no group is made.
                    for (int k = 0; k < 3; ++k)
                        if (TMyShape* m = topShape(); m && (members.empty() ||
                                                            m->LayerId == members[0]->LayerId))
                            if (std::find(members.begin(), members.end(), m) == members.end())
                                members.push_back(m);
                    if (members.size() >= 2)
                        doc->GroupShapes(members, true);
                    break;
                }
                case 6:
                    edit = "ungrouping";
                    for (TMyShape* g : doc->MyShapes)
                        if (!g->HasParentShape() && !g->ChildShapesNo.empty() && below(3) == 0) {
                            doc->UnGroupShape(g, true);
                            break;
                        }
                    break;
                case 7:
                    edit = "an undo";
                    // With nothing left to undo, the pop returns a negative step, which is ignored
                    // here.
                    doc->PopFromUndoRedoShapeList();
                    break;
                case 8:
                    edit = "a deletion";
                    if (s)
                        doc->DeleteShapeById(s->ShapeId, true);
                    break;
                case 9:
                    edit = "a shape added";
                    doc->AddShapeByCodeWithoutRepaint(
                        doc.get(), below(2) ? TDrawTool::SpRectangle : TDrawTool::SpEllipse, {},
                        {{float(below(500)), 10}, {float(below(500)) + 30, 10}, {200, 60}, {20, 60}},
                        0, {});
                    break;
                case 10:
                    edit = "a change of order";
                    if (s)
                        below(2) ? doc->BringToFront(s, true) : doc->SendToBack(s, true);
                    break;
                case 11:
                    edit = "a layer hidden or shown";
                    if (below(2))
                        doc->InVisibleLayerByID(doc->GetLayerIdByNo(int32_t(below(3))));
                    else
                        doc->VisibleAllLayer();
                    break;
                case 12: // a move the host does not report: it asks for a repaint itself
                    edit = "points written directly";
                    if (s) {
                        // The points are moved without telling the document, and only Invalidate
                        // follows. The index must not keep the shape's old place.
                        for (TMyPoint& p : s->ThePoints)
                            p.X += 70;
                        doc->Invalidate();
                    }
                    break;
                }
                compare(step, edit);
                // Stops at the first failure, so the messages point to the step that went wrong
                // instead of piling up.
                if (HasFailure())
                    return;
            }
        }
    }
}

// InWhichShapeWhichHotLinkId and InWhichShapeWhichPointNo must find the same shape and point as a
// scan in drawing order.
TEST(LargeDocuments, PointsUnderTheMouseAreFoundAsALookAtEveryShapeFindsThem)
{
    // Link points a host placed far outside their shapes, members of groups, and line ends; the
    // shape index is asked, the answer must be the first shape in drawing order, as a look at
    // every shape gives it.
    auto doc = NewDocument(21, 150);
    std::mt19937 rng(4);
    auto below = [&rng](uint32_t n) { return uint32_t(rng() % n); };
    for (TMyShape* s : doc->MyShapes) {
        // About a third of the shapes get a link point 150 to the right of their first point and
        // 90 above it, well outside the shape's own extent.
        if (below(3) == 0)
            s->LinkPoints.push_back({s->GetPoint(0).X + 150, s->GetPoint(0).Y - 90});
    }
    for (int i = 0; i < 30; ++i) {
        TMyShape* line = doc->CreateAddShapeByName(below(2) ? QStringLiteral("TMyLine")
                                                            : QStringLiteral("TMyPolyLine"));
        line->ThePoints = {{float(below(400)), float(below(400))},
                           {float(below(400)), float(below(400))}};
    }
    // The lines' points were written directly, so an Invalidate follows.
    doc->Invalidate();
    // Skips selected shapes only when more than one is selected. The first shape in list order
    // with a link point within a hot square of 5 gives its ShapeNo and the link's index, and both
    // stay -1 when nothing is found.
    auto linkByScan = [&](const TMyPoint& p, int32_t& no, int32_t& id) {
        no = id = -1;
        for (const TMyShape* s : doc->MyShapes) {
            if (doc->WorkingShapes.size() > 1 && doc->IsInWorkingShape(s) >= 0)
                continue;
            for (int32_t i = 0; i < s->GetLinkPointsCount(); ++i)
                if (InHotSquare(p.X, p.Y, s->GetLinkPointInZoom(i), 5)) {
                    no = s->ShapeNo;
                    id = i;
                    return;
                }
        }
    };
    // Only exact lines and polylines are checked, apart from the current working shape, and only
    // at their first and last points. The i >= 0 test drops the -1 index that a shape without
    // points would give. id is the shape's identifier and no the point's index, in the order
    // InWhichShapeWhichPointNo takes them.
    auto endByScan = [&](const TMyPoint& p, int32_t& id, int32_t& no) {
        id = no = -1;
        for (const TMyShape* s : doc->MyShapes) {
            if (!(s->IsExactly(TShapeKind::Line) || s->IsExactly(TShapeKind::PolyLine)) ||
                s == doc->WorkingShape())
                continue;
            for (int32_t i : {0, s->GetPointsCount() - 1})
                if (i >= 0 && InHotSquare(p.X, p.Y, s->GetPointInZoom(i), doc->HotSize())) {
                    id = s->ShapeId;
                    no = i;
                    return;
                }
        }
    };
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        // Probes sit on every link point and every last point, plus 50 random spots.
        std::vector<TMyPoint> probes;
        for (const TMyShape* s : doc->MyShapes) {
            for (int32_t i = 0; i < s->GetLinkPointsCount(); ++i)
                probes.push_back(s->GetLinkPointInZoom(i));
            if (s->GetPointsCount() > 0)
                probes.push_back(s->GetPointInZoom(s->GetPointsCount() - 1));
        }
        for (int k = 0; k < 50; ++k)
            probes.push_back({float(below(900)), float(below(900))});
        for (TMyPoint p : probes) {
            // The jitter of -4..4 puts probes inside or near the edges of the hot squares.
            p.X += float(below(9)) - 4;
            p.Y += float(below(9)) - 4;
            int32_t no, id, expectedNo, expectedId;
            doc->InWhichShapeWhichHotLinkId(no, id, p);
            linkByScan(p, expectedNo, expectedId);
            ASSERT_EQ(std::pair(no, id), std::pair(expectedNo, expectedId)) << p.X << "," << p.Y;
            doc->InWhichShapeWhichPointNo(id, no, p);
            endByScan(p, expectedId, expectedNo);
            ASSERT_EQ(std::pair(id, no), std::pair(expectedId, expectedNo)) << p.X << "," << p.Y;
        }
    };
    check("built");
    // Only top-level shapes are moved.
    for (int i = 0; i < 20; ++i)
        if (TMyShape* s = doc->MyShapes[below(uint32_t(doc->MyShapes.size()))]; !s->HasParentShape())
            doc->Move(s, double(below(120)) - 60, double(below(120)) - 60);
    check("shapes moved");
    // Selects up to ten shapes, so the link scan's rule for several selected shapes comes into
    // play.
    for (int i = 0; i < 10; ++i)
        doc->AddWorkingShapes(doc->MyShapes[below(uint32_t(doc->MyShapes.size()))]);
    check("several shapes selected");
    doc->SetZoom(2);
    check("zoomed");
}

TEST_F(DocumentTest, ARepaintAfterPointsWereWrittenDirectlyForgetsTheShapeIndex)
{
    // With the grid off, only the shape and the background decide the checked pixels.
    Doc->GridOperation().SetGridType(TGridType::gNone);
    // The rectangle starts at 10..30, outside the painted area, so the first paints cover none of
    // it.
    TMyShape* s = Doc->GetShapeByID(AddRect(10, 10, 30, 30));
    s->Brush().SetColor(clBlue);
    const TRect area{280, 180, 360, 260};
    // Several paints of the same area: the later ones ask the shape index, built while the
    // shape was elsewhere.
    for (int i = 0; i < 3; ++i)
        Doc->DrawAll(area);
    // The points move into the area without the document being told.
    s->ThePoints = {{300, 200}, {340, 200}, {340, 240}, {300, 240}};
    Doc->Repaint(); // what a host does after writing points itself
    // 320,220 lies inside the moved rectangle's 300..340 by 200..240.
    EXPECT_EQ(Doc->Canvas().Pixels(320, 220), clBlue);
    for (int i = 0; i < 3; ++i) {
        Doc->DrawAll(area);
        // If the off-screen bitmap starts at the area's corner 280,180, pixel 40,40 is 320,220,
        // inside the rectangle. Every one of the three paints must draw it blue.
        EXPECT_EQ(QColor(Doc->OffScreenBitmap().Image().pixel(40, 40)), QColor(Qt::blue)) << i;
    }
}
