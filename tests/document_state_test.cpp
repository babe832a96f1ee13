// The component's member objects on their own: the layer list, the undo list and the interaction
// state.

#include <gtest/gtest.h>

#include <memory>

#include "document/LayerList.h"
#include "history/UndoHistory.h"
#include "interaction/InteractionState.h"
#include "shapes/RectangleFamily.h"

using namespace vevav;

TEST(LayerList, IdentifiersGrowAndTheListRefusesDuplicatesAndA256thLayer)
{
    TLayerList layers;
    std::vector<int32_t> announced;
    // The callback runs inside Add. Its checks fix the order: the layer is appended before the
    // announcement, and NextLayerId moves on only after it.
    auto announce = [&](const LayerRec& layer) {
        // The announcement sees the layer in the list and the identifier not yet moved on.
        EXPECT_EQ(layers.Layers.back().LayerId, layer.LayerId);
        EXPECT_EQ(layers.NextLayerId, layer.LayerId);
        announced.push_back(layer.LayerId);
    };
    EXPECT_EQ(layers.Add(QStringLiteral("a"), true, announce), 0);
    // A second layer with an existing name is refused with -1 and no announcement, so the
    // announced list stays {0, 1}.
    EXPECT_EQ(layers.Add(QStringLiteral("a"), true, announce), -1);
    // Adding a hidden layer still makes it the current one.
    EXPECT_EQ(layers.Add(QStringLiteral("b"), false, announce), 1);
    EXPECT_EQ(layers.CurrentLayerId, 1);
    EXPECT_EQ(announced, (std::vector<int32_t>{0, 1}));
    EXPECT_FALSE(layers.IsVisible(1));
    EXPECT_FALSE(layers.IsVisible(7)) << "a missing layer is not visible";

    // Renaming does not check for duplicates, so two layers are now named b.
    layers.RenameById(0, QStringLiteral("b"));
    EXPECT_EQ(layers.IdOfName(QStringLiteral("b")), 1) << "the last layer of a name wins";
    // RemoveAt returns the removed record. Removing the current layer moves current to the one
    // left, and removing the last one leaves -1.
    EXPECT_EQ(layers.RemoveAt(1).LayerId, 1);
    EXPECT_EQ(layers.CurrentLayerId, 0);
    // An index past the end removes nothing and returns a record with identifier -1.
    EXPECT_EQ(layers.RemoveAt(5).LayerId, -1);
    EXPECT_EQ(layers.RemoveAt(0).LayerId, 0);
    EXPECT_EQ(layers.CurrentLayerId, -1);

    // After the removals the list is empty, so 255 adds fill it to MaxLayers and the next add is
    // refused.
    for (int i = 0; i < 255; ++i)
        ASSERT_GE(layers.Add(QStringLiteral("L%1").arg(i), true), 0);
    EXPECT_EQ(layers.Add(QStringLiteral("one too many"), true), -1);
    EXPECT_EQ(layers.Layers.size(), TLayerList::MaxLayers);
}

TEST(UndoHistory, AFullHistoryDropsItsOldestStepAndRenumbers)
{
    TUndoHistory history;
    EXPECT_EQ(history.NewestStep(), -1);
    for (int32_t step = 0; step < 5; ++step) {
        // With a capacity of 3 the step numbers run 0, 1, 2, 2, 2. Once the history is full, each
        // new step drops the oldest and the others shift down by one.
        const int32_t no = history.BeginStep(3);
        EXPECT_EQ(no, std::min(step, 2));
        // Two records per step, each marked with the step it was made in.
        for (int k = 0; k < 2; ++k) {
            auto copy = std::make_unique<TMyRectangle>(nullptr);
            copy->ShapeId = step;
            history.Add({no, QString(), std::move(copy), QStringLiteral("ACT_ADD"), {}});
        }
    }
    // Five steps of two records leave three steps and six records. Record i belongs to step i / 2
    // and holds the shape made in step i / 2 + 2; for example, record 5 is step 2 holding shape 4.
    ASSERT_EQ(history.Records().size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(history.Records()[i].SavedUndoRedoId, int32_t(i / 2));
        EXPECT_EQ(history.Records()[i].SavedShape->ShapeId, int32_t(i / 2) + 2);
    }
    history.Clear();
    EXPECT_TRUE(history.Empty());
}

TEST(InteractionState, ForgettingOneShapeOrAll)
{
    TMyRectangle a(nullptr), b(nullptr);
    TInteractionState state;
    state.WorkingShapes = {&a, &b};
    state.WorkingShape = &a;
    state.ChildWorkingShape = &b;
    state.SmallShape = &a;
    state.HotLink = {&a, 2};

    // Forgetting one shape clears every pointer to it and removes it from the working list, while
    // pointers to other shapes stay. The hot link also drops its point id to -1.
    state.Forget(&a);
    EXPECT_EQ(state.WorkingShapes, TArrMyShape{&b});
    EXPECT_EQ(state.WorkingShape, nullptr);
    EXPECT_EQ(state.ChildWorkingShape, &b);
    EXPECT_EQ(state.SmallShape, nullptr);
    EXPECT_EQ(state.HotLink.Shape, nullptr);
    EXPECT_EQ(state.HotLink.Id, -1);

    // A null argument forgets every shape.
    state.Forget(nullptr);
    EXPECT_TRUE(state.WorkingShapes.empty());
    EXPECT_EQ(state.ChildWorkingShape, nullptr);
}
