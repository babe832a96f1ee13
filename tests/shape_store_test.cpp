// The shape store on its own: every change of the list keeps each relation pointing at the same
// shape as before (or drops it when that shape left), with shapes that have no component at all.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "connectors/LinkShapes.h"
#include "document/ShapeStore.h"
#include "shapes/RectangleFamily.h"

using namespace vevav;

namespace {

// A shape's relations by identity instead of by number.
struct TRelations {
    // Relations are stored as pointers, so they stay comparable after shapes are renumbered. The
    // defaulted == compares the child and link lists in order.
    TMyShape* Parent = nullptr;
    std::vector<TMyShape*> Children;
    std::vector<TMyShape*> Links;
    TMyShape* Start = nullptr;
    TMyShape* End = nullptr;
    bool operator==(const TRelations&) const = default;
};

// Every number is resolved through the store. Numbers that name no shape, such as -1, must resolve
// to null for the comparisons against Without to hold.
std::map<TMyShape*, TRelations> RelationsOf(const TShapeStore& store)
{
    std::map<TMyShape*, TRelations> result;
    for (TMyShape* s : store) {
        TRelations r;
        r.Parent = store.At(s->ParentShapeNo);
        for (uint32_t no : s->ChildShapesNo)
            r.Children.push_back(store.At(int32_t(no)));
        for (uint32_t no : s->LinkShapesNo)
            r.Links.push_back(store.At(int32_t(no)));
        // Only connectors have start and end shapes. For other shapes these fields stay null.
        if (auto* line = ShapeAs<TMyLinkLine>(s)) {
            r.Start = store.At(line->StartSpNo());
            r.End = store.At(line->EndSpNo());
        }
        result[s] = r;
    }
    return result;
}

// What the relations must become once the given shapes have left.
std::map<TMyShape*, TRelations> Without(std::map<TMyShape*, TRelations> relations,
                                        const std::vector<TMyShape*>& gone)
{
    // isGone(nullptr) is false, because the gone list holds only real shapes.
    auto isGone = [&](TMyShape* s) { return std::find(gone.begin(), gone.end(), s) != gone.end(); };
    // First the entries of the shapes that left are dropped. Then references to them are removed
    // from the survivors.
    for (TMyShape* s : gone)
        relations.erase(s);
    for (auto& [shape, r] : relations) {
        if (isGone(r.Parent))
            r.Parent = nullptr;
        if (isGone(r.Start))
            r.Start = nullptr;
        if (isGone(r.End))
            r.End = nullptr;
        // erase_if keeps the remaining children and links in their original order.
        std::erase_if(r.Children, isGone);
        std::erase_if(r.Links, isGone);
    }
    return relations;
}

// 0 box, 1 group of {2, 3}, 2 and 3 its members, 4 a connector from 0 to 2, 5 a loose box.
struct Drawing {
    // Inserting at i into a list that holds i shapes appends, so shape i gets number i. ShapeId
    // tags each shape for debugging only.
    Drawing()
    {
        for (int i = 0; i < 6; ++i) {
            std::unique_ptr<TMyShape> s;
            if (i == 1)
                s = std::make_unique<TMyGroup>(nullptr);
            else if (i == 4)
                s = std::make_unique<TMyLinkLine>(nullptr);
            else
                s = std::make_unique<TMyRectangle>(nullptr);
            s->ShapeId = i;
            shapes.push_back(store.Insert(i, std::move(s)));
        }
        // The relations are set by number only after all six shapes exist. The connector is listed
        // as a link on both of its ends, shapes 0 and 2.
        shapes[1]->ChildShapesNo = {2, 3};
        shapes[2]->ParentShapeNo = 1;
        shapes[3]->ParentShapeNo = 1;
        auto* line = static_cast<TMyLinkLine*>(shapes[4]);
        line->SetStartSpNo(0);
        line->SetStartSpPtId(0);
        line->SetEndSpNo(2);
        line->SetEndSpPtId(1);
        shapes[0]->LinkShapesNo = {4};
        shapes[2]->LinkShapesNo = {4};
        // The hook is installed last, so building the drawing records no departures.
        store.OnLeave = [this](const TMyShape* s) { left.push_back(s); };
    }
    TShapeStore store;
    std::vector<TMyShape*> shapes; // by original number
    std::vector<const TMyShape*> left;
};

} // namespace

TEST(ShapeStore, EveryChangeKeepsRelationsOnTheSameShapes)
{
    // Each case gets a fresh drawing and returns the shapes it removed, in the order the store
    // must report them.
    struct Case {
        const char* name;
        std::function<std::vector<TMyShape*>(Drawing&)> change; // returns the shapes that left
    };
    const Case cases[] = {
        {"insert at the front", [](Drawing& d) {
             d.store.Insert(0, std::make_unique<TMyRectangle>(nullptr));
             return std::vector<TMyShape*>{};
         }},
        {"insert in the middle", [](Drawing& d) {
             d.store.Insert(3, std::make_unique<TMyEllipse>(nullptr));
             return std::vector<TMyShape*>{};
         }},
        {"insert beyond the end appends", [](Drawing& d) {
             // Six shapes exist, so a position of 99 appends the new shape as number 6.
             TMyShape* s = d.store.Insert(99, std::make_unique<TMyRectangle>(nullptr));
             EXPECT_EQ(s->ShapeNo, 6);
             return std::vector<TMyShape*>{};
         }},
        {"extract a group member", [](Drawing& d) {
             auto s = d.store.Extract(2);
             return std::vector<TMyShape*>{d.shapes[2]};
         }},
        {"extract the group", [](Drawing& d) {
             auto s = d.store.Extract(1);
             return std::vector<TMyShape*>{d.shapes[1]};
         }},
        {"extract the connector", [](Drawing& d) {
             auto s = d.store.Extract(4);
             return std::vector<TMyShape*>{d.shapes[4]};
         }},
        {"extract many, unsorted, with repeats and strangers", [](Drawing& d) {
             // The repeated 3 and the unknown -1 and 42 are ignored, which leaves three distinct
             // shapes. They are expected to leave in list order: 0, 3, 5.
             auto gone = d.store.ExtractMany({3, 0, 3, -1, 42, 5});
             EXPECT_EQ(gone.size(), 3u);
             return std::vector<TMyShape*>{d.shapes[0], d.shapes[3], d.shapes[5]};
         }},
        {"move to the back", [](Drawing& d) {
             d.store.Move(0, 5);
             return std::vector<TMyShape*>{};
         }},
        {"move to the front", [](Drawing& d) {
             d.store.Move(4, 0);
             return std::vector<TMyShape*>{};
         }},
        {"move one step", [](Drawing& d) {
             d.store.Move(2, 3);
             return std::vector<TMyShape*>{};
         }},
        {"reorder", [](Drawing& d) {
             // The list holds old numbers in their new order: position 0 takes old shape 5, and so
             // on.
             EXPECT_TRUE(d.store.Reorder({5, 2, 4, 0, 1, 3}));
             EXPECT_EQ(d.store[0], d.shapes[5]);
             return std::vector<TMyShape*>{};
         }},
        {"a reorder that is no permutation changes nothing", [](Drawing& d) {
             // A repeated number or a wrong length is rejected as a whole, and the order stays as
             // it was.
             EXPECT_FALSE(d.store.Reorder({0, 1, 1, 3, 4, 5}));
             EXPECT_FALSE(d.store.Reorder({0, 1, 2}));
             EXPECT_EQ(d.store[2], d.shapes[2]);
             return std::vector<TMyShape*>{};
         }},
        {"swap a member with the connector", [](Drawing& d) {
             d.store.Swap(2, 4);
             EXPECT_EQ(d.store[2], d.shapes[4]);
             return std::vector<TMyShape*>{};
         }},
        {"move beyond the end goes to the back", [](Drawing& d) {
             // A target of 100 lies past the end, so the group ends up last.
             d.store.Move(1, 100);
             EXPECT_EQ(d.store.back(), d.shapes[1]);
             return std::vector<TMyShape*>{};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d;
        // An empty string from CheckIntegrity means the numbers are consistent, both before and
        // after each change.
        ASSERT_EQ(d.store.CheckIntegrity(), QString());
        const auto before = RelationsOf(d.store);
        const std::vector<TMyShape*> gone = c.change(d);
        EXPECT_EQ(d.store.CheckIntegrity(), QString());
        auto after = RelationsOf(d.store);
        // Shapes added by the change do not appear in before. They are dropped here so that only
        // the shapes that were already present are compared.
        for (auto it = after.begin(); it != after.end();) // shapes that arrived have no relations
            it = before.count(it->first) ? std::next(it) : after.erase(it);
        EXPECT_EQ(after, Without(before, gone));
        // The leave hook must report exactly the removed shapes, in the same order.
        EXPECT_EQ(d.left, std::vector<const TMyShape*>(gone.begin(), gone.end()));
    }
}

TEST(ShapeStore, ExtractedShapesKeepTheirOwnNumbersAndDroppedEndsForgetTheirPoint)
{
    Drawing d;
    std::unique_ptr<TMyShape> group = d.store.Extract(1);
    ASSERT_EQ(group.get(), d.shapes[1]);
    // The extracted group keeps its old child numbers. Only the shapes still in the store are
    // updated.
    EXPECT_EQ(group->ChildShapesNo, (TMyShapeNo{2, 3})) << "the removed shape is not renumbered";
    EXPECT_EQ(d.shapes[2]->ParentShapeNo, -1);

    // After the group leaves, the old member 2 has moved down to number 1, so its current ShapeNo
    // is used.
    std::unique_ptr<TMyShape> target = d.store.Extract(d.shapes[2]->ShapeNo);
    auto* line = static_cast<TMyLinkLine*>(d.shapes[4]);
    // The dropped end loses both its shape number and its point id. The start on shape 0 keeps its
    // number, because shape 0 lay before both removals.
    EXPECT_EQ(line->EndSpNo(), -1);
    EXPECT_EQ(line->EndSpPtId(), -1);
    EXPECT_EQ(line->StartSpNo(), 0);
    EXPECT_EQ(line->StartSpPtId(), 0);
    EXPECT_EQ(d.store.Extract(17), nullptr);
    EXPECT_EQ(d.store.Extract(-1), nullptr);
}

TEST(ShapeStore, ClearForgetsEverythingAtOnce)
{
    Drawing d;
    // Clear sends a single null notice instead of one notice per shape.
    d.store.Clear();
    EXPECT_TRUE(d.store.empty());
    EXPECT_EQ(d.left, (std::vector<const TMyShape*>{nullptr}));
}

TEST(ShapeStore, RemappingCopiesOutsideAnyList)
{
    // Copies numbered for another list are renumbered before they join this one.
    TMyGroup group(nullptr);
    TMyRectangle member(nullptr);
    TMyLinkLine line(nullptr);
    group.ChildShapesNo = {7, 9};
    member.ParentShapeNo = 7;
    line.SetStartSpNo(9);
    line.SetStartSpPtId(2);
    line.SetEndSpNo(8);
    line.SetEndSpPtId(1);
    const std::vector<TMyShape*> copies{&group, &member, &line};
    // Numbers are mapped through the function. 7 becomes 0 and 9 becomes 1, and anything else
    // becomes -1.
    RemapShapeNumbers(copies, [](int32_t no) { return no == 7 ? 0 : no == 9 ? 1 : -1; });
    EXPECT_EQ(group.ChildShapesNo, (TMyShapeNo{0, 1}));
    EXPECT_EQ(member.ParentShapeNo, 0);
    EXPECT_EQ(line.StartSpNo(), 1);
    EXPECT_EQ(line.StartSpPtId(), 2);
    // End 8 maps to -1, so its point id is reset as well. The start keeps point id 2 because its
    // shape number survived.
    EXPECT_EQ(line.EndSpNo(), -1);
    EXPECT_EQ(line.EndSpPtId(), -1);
}
