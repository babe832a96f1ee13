// Layers: creation, lookups, hiding, merging and deletion with the shapes on them.

#include <gtest/gtest.h>

#include "DocumentFixture.h"

using namespace vevav;
using vevav::test::DocumentTest;

namespace {

// Holds the arguments of one layer callback; the defaulted == lets a whole vector of events be
// compared in a single EXPECT_EQ.
struct LayerEvent {
    int32_t id;
    QString name;
    bool visible;
    bool operator==(const LayerEvent&) const = default;
};

} // namespace

// The fixture starts with one layer, id 0, named "Layer0", which is why the highest id is 0 and a
// second "Layer0" is refused.
TEST_F(DocumentTest, NewLayersAndLookups)
{
    std::vector<LayerEvent> added;
    Doc->OnNewLayer = [&](int32_t id, const QString& name, bool visible) {
        added.push_back({id, name, visible});
    };
    EXPECT_EQ(Doc->GetMaxLayerId(), 0);
    // A name already in use is refused with -1, and OnNewLayer does not fire.
    EXPECT_EQ(Doc->NewLayer(QStringLiteral("Layer0"), true), -1);
    EXPECT_TRUE(added.empty());
    // The new id is the highest id plus one, and the new layer becomes current even though it is
    // hidden.
    EXPECT_EQ(Doc->NewLayer(QStringLiteral("Notes"), false), 1);
    EXPECT_EQ(added, (std::vector<LayerEvent>{{1, QStringLiteral("Notes"), false}}));
    EXPECT_EQ(Doc->CurrentLayerId(), 1);
    EXPECT_FALSE(Doc->IsVisibleLayerByID(1));
    // An id that belongs to no layer reads as not visible rather than failing.
    EXPECT_FALSE(Doc->IsVisibleLayerByID(7));
    EXPECT_EQ(Doc->GetLayersCount(), 2);
    EXPECT_EQ(Doc->GetLayerIdByName(QStringLiteral("Notes")), 1);
    // Name lookup is case-sensitive.
    EXPECT_EQ(Doc->GetLayerIdByName(QStringLiteral("notes")), -1);
    // GetLayerIdByNo takes a position in the layer list; with two layers, position 2 is past the
    // end.
    EXPECT_EQ(Doc->GetLayerIdByNo(1), 1);
    EXPECT_EQ(Doc->GetLayerIdByNo(2), -1);
    EXPECT_EQ(Doc->GetLayerNameByID(0), QStringLiteral("Layer0"));
    EXPECT_EQ(Doc->GetLayerNameByID(5), QString());
    EXPECT_EQ(Doc->GetLayerNoByName(QStringLiteral("Notes")), 1);
    // A missing name gives 255 here, not -1 as the other lookups do.
    EXPECT_EQ(Doc->GetLayerNoByName(QStringLiteral("missing")), 255);

    // An id with no layer leaves layer 1 current, so the rectangle added next lands on layer 1.
    Doc->SetCurrentLayerId(9); // no such layer
    EXPECT_EQ(Doc->CurrentLayerId(), 1);
    AddRect(0, 0);
    EXPECT_EQ(Doc->MyShapes[0]->LayerId, 1);
    // After switching to layer 0, WorkingShapes holds nothing, including the rectangle just added
    // on layer 1.
    Doc->SetCurrentLayerId(0);
    EXPECT_TRUE(Doc->WorkingShapes.empty());

    // The new name comes first and the old name second.
    Doc->SetLayerNameByName(QStringLiteral("Text"), QStringLiteral("Notes"));
    EXPECT_EQ(Doc->GetLayerNameByID(1), QStringLiteral("Text"));
}

TEST_F(DocumentTest, LayerCountStopsAt255)
{
    // With "Layer0" already present, ids 1 to 254 bring the count to 255.
    for (int i = 1; i < 255; ++i)
        ASSERT_EQ(Doc->NewLayer(QStringLiteral("L%1").arg(i), true), i);
    EXPECT_EQ(Doc->GetLayersCount(), 255);
    EXPECT_EQ(Doc->NewLayer(QStringLiteral("one too many"), true), -1);
    EXPECT_EQ(Doc->GetLayersCount(), 255);
}

TEST_F(DocumentTest, DeletingTheCurrentLayerDeletesItsShapes)
{
    // Rectangles 0 and 1 go on layer 0 and rectangle 2 on "Top"; the group becomes shape 3.
    AddRect(0, 0);
    AddRect(30, 0);
    Doc->NewLayer(QStringLiteral("Top"), true);
    AddRect(60, 0);
    // A locked shape inside a locked group on the layer goes too.
    TMyShape* group = Doc->CreateAddShapeByName(QStringLiteral("TMyGroup"));
    // The group is created while "Top" is current, so it is moved to layer 0 by hand.
    group->LayerId = 0;
    group->ChildShapesNo = {1};
    Doc->MyShapes[1]->ParentShapeNo = group->ShapeNo;
    group->SetLocked(true);
    Doc->SetCurrentLayerId(0);
    // The undo list is emptied so that the check on back() sees only steps made by the deletion.
    Doc->ClearAllUndoStuff();

    std::vector<LayerEvent> deleted;
    Doc->OnDeleteLayer = [&](int32_t id, const QString& name, bool visible) {
        deleted.push_back({id, name, visible});
    };
    ASSERT_TRUE(Doc->DeleteLayerByID(0));
    EXPECT_EQ(deleted, (std::vector<LayerEvent>{{0, QStringLiteral("Layer0"), true}}));
    // Only the rectangle on "Top" is left: rectangles 0 and 1 and the locked group all go with
    // layer 0.
    ASSERT_EQ(Doc->GetShapesCount(), 1);
    EXPECT_EQ(Doc->MyShapes[0]->LayerId, 1);
    // With the current layer gone, the remaining layer becomes current.
    EXPECT_EQ(Doc->CurrentLayerId(), 1);
    EXPECT_EQ(Doc->CheckIntegrity(), QString());
    // One undo step per top-level shape deleted.
    ASSERT_FALSE(Doc->UndoRedoShapes.empty());
    // Shape 1 sits inside the group, so the top-level shapes deleted are rectangle 0 and the
    // group: two steps, the last carrying id 1.
    EXPECT_EQ(Doc->UndoRedoShapes.back().SavedUndoRedoId, 1);

    // Layer 0 no longer exists, so deleting it again returns false.
    EXPECT_FALSE(Doc->DeleteLayerByID(0));
    EXPECT_FALSE(Doc->DeleteLayerByName(QStringLiteral("missing")));
}

TEST_F(DocumentTest, MergingMovesShapesAndDeletesTheSecondLayer)
{
    AddRect(0, 0);
    Doc->NewLayer(QStringLiteral("Second"), true);
    AddRect(30, 0);
    AddRect(60, 0);
    // Merging a layer into itself, or with an id that has no layer, is refused.
    EXPECT_FALSE(Doc->MergeLayers(0, 0));
    EXPECT_FALSE(Doc->MergeLayers(0, 5));
    // The two shapes of layer 1 move to layer 0, layer 1 is deleted and layer 0 becomes current.
    ASSERT_TRUE(Doc->MergeLayers(0, 1));
    EXPECT_EQ(Doc->GetLayersCount(), 1);
    EXPECT_EQ(Doc->CurrentLayerId(), 0);
    EXPECT_EQ(Doc->GetShapesCount(), 3);
    EXPECT_EQ(Doc->GetShapesCountInALayer(0), 3);
}

TEST_F(DocumentTest, DeleteAllLayersThenNewLayerStartsAgainAtZero)
{
    Doc->NewLayer(QStringLiteral("A"), true);
    AddRect(0, 0);
    // Both layers and the rectangle go; with no layer left, the current id becomes -1.
    ASSERT_TRUE(Doc->DeleteAllLayers());
    EXPECT_EQ(Doc->GetLayersCount(), 0);
    EXPECT_EQ(Doc->CurrentLayerId(), -1);
    EXPECT_EQ(Doc->GetShapesCount(), 0);
    EXPECT_TRUE(Doc->GetShapesByLayerId(0).empty());
    EXPECT_TRUE(Doc->DeleteAllLayers()); // nothing left: still true
    // With no layers the highest id reads -1, so the next new layer gets -1 + 1 = 0.
    EXPECT_EQ(Doc->GetMaxLayerId(), -1);
    EXPECT_EQ(Doc->NewLayer(QStringLiteral("Again"), true), 0);
}

TEST_F(DocumentTest, HidingAndSelectingByLayer)
{
    AddRect(0, 0);
    AddRect(30, 0);
    Doc->NewLayer(QStringLiteral("Other"), true);
    AddRect(60, 0);
    Doc->InVisibleLayerByID(1);
    EXPECT_FALSE(Doc->IsVisibleLayerByID(1));
    // Hiding the current layer does not move the current id elsewhere.
    EXPECT_EQ(Doc->CurrentLayerId(), 1); // hiding keeps the current layer
    Doc->VisibleLayerByName(QStringLiteral("Other"));
    EXPECT_TRUE(Doc->IsVisibleLayerByID(1));
    Doc->InVisibleLayerByName(QStringLiteral("Layer0"));
    // Layer 0, hidden just before by name, is shown again.
    Doc->VisibleAllLayer();
    EXPECT_TRUE(Doc->IsVisibleLayerByID(0));

    // The selection is emptied first so the check sees only what SelectAllShapesByLayerId adds:
    // shapes 0 and 1, in shape order.
    Doc->RemoveAllWorkingShapes();
    Doc->SelectAllShapesByLayerId(0);
    EXPECT_EQ(Doc->WorkingShapes, (TArrMyShape{Doc->MyShapes[0], Doc->MyShapes[1]}));
    EXPECT_EQ(Doc->GetShapesByLayerId(1), TArrMyShape{Doc->MyShapes[2]});
}
