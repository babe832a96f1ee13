// Recording undo steps: which shapes a step saves, as full copies kept outside the shape list; and
// keeping the copies in place when the whole drawing is dragged, which records no step.

#include <unordered_map>

#include "document/VeVAV.h"

namespace vevav {

void TVeVAV::SetUndoRedoSize(uint8_t Value)
{
    if (Value == FUndoRedoSize)
        return;
    FUndoRedoSize = Value;
    // A smaller history drops its oldest steps at once; 0 keeps none.
    if (Value == 0) {
        ClearAllUndoStuff();
    } else {
        FUndo.TrimTo(Value);
        FUndo.TrimRedoTo(Value);
    }
}

void TVeVAV::ClearAllUndoStuff()
{
    FUndo.Clear();
}

void TVeVAV::SaveOne(TMyShape* AShape, int32_t StepId, const QString& Action)
{
    std::unique_ptr<TMyShape> copy = CreateShapeByName(AShape->ClassName(), this);
    if (!copy)
        return;
    copy->Assign(*AShape);
    copy->LinkShapesNo.clear();
    FUndo.Add({StepId, AShape->Name().left(255), std::move(copy), Action,
               TShapeSettings::Of(*AShape)});
}

void TVeVAV::SaveWithDescendants(TMyShape* AShape, int32_t StepId, const QString& Action,
                                 bool UngroupManner)
{
    // Depth first; a damaged child list that loops is walked once.
    std::vector<TMyShape*> seen;
    std::function<void(TMyShape*)> save = [&](TMyShape* s) {
        if (std::find(seen.begin(), seen.end(), s) != seen.end())
            return;
        seen.push_back(s);
        SaveOne(s, StepId, Action);
        if (UngroupManner && s->ParentShapeNo != -1)
            return;
        for (uint32_t no : s->ChildShapesNo)
            if (TMyShape* child = GetShapeByNo(int32_t(no)))
                save(child);
    };
    save(AShape);
}

void TVeVAV::PushtoUndoRedoShapeList(const std::vector<TMyShape*>& AShapes, const QString& Action)
{
    if (FUndoRedoSize == 0 || AShapes.empty() || !AShapes.front())
        return;
    // A new step starts a new line of history: what was undone can no longer be redone.
    FUndo.ClearRedo();
    const int32_t step = FUndo.BeginStep(FUndoRedoSize);
    if (Action == QLatin1String("ACT_DELETE") || Action == QLatin1String("ACT_CHANGE")) {
        for (auto it = AShapes.rbegin(); it != AShapes.rend(); ++it)
            if (*it)
                SaveWithDescendants(*it, step, Action, false);
    } else if (Action == QLatin1String("ACT_ADD")) {
        for (auto it = AShapes.rbegin(); it != AShapes.rend(); ++it)
            if (*it)
                SaveOne(*it, step, Action);
    } else if (Action == QLatin1String("ACT_GROUP") ||
               Action == QLatin1String("ACT_BRINGTOFRONT") ||
               Action == QLatin1String("ACT_BRINGTOFRONTBYSTEP") ||
               Action == QLatin1String("ACT_SENDTOBACK") ||
               Action == QLatin1String("ACT_SENDTOBACKBYSTEP")) {
        SaveOne(AShapes.front(), step, Action);
    } else if (Action == QLatin1String("ACT_UNGROUP")) {
        SaveWithDescendants(AShapes.front(), step, Action, true);
    }
}

void TVeVAV::MoveSavedCopiesWithWholeDrag(double dx, double dy)
{
    // Only the shapes the history names are looked at, so a drag of a large drawing stays as
    // cheap as the move itself.
    std::unordered_map<int32_t, bool> moves; // identifier -> its copies move
    auto decide = [this](const TMyShape& copy) {
        if (TMyShape* live = GetShapeByNo(GetShapeNoById(uint32_t(copy.ShapeId)))) {
            // Moved with its top-level shape unless locked (a locked group's members still move).
            const TMyShape* root = GetRootParentShape(live);
            return !live->Locked() && root && MovesWithWholeDrag(*root);
        }
        // Gone from the document: it would have moved had it lain, unlocked, on a moved layer,
        // as it was when last recorded (group members share their group's layer).
        return !copy.Locked() && (FOperateAllLayer ||
                                  (CurrentLayerId() != -1 && copy.LayerId == CurrentLayerId()));
    };
    std::vector<TSavedShape>& records = FUndo.MutableRecords();
    for (size_t k = records.size(); k-- > 0;) {
        TMyShape* copy = records[k].SavedShape.get();
        if (!copy || copy->ShapeId < 0)
            continue;
        // The newest record of a shape decides for all of its records.
        auto [it, fresh] = moves.try_emplace(copy->ShapeId, false);
        if (fresh)
            it->second = decide(*copy);
        // The plain translation: a copy is attached to nothing and follows no other shape.
        if (it->second)
            copy->TMyShape::DragChangeValuedxdy(dx, dy);
    }
    // The undone steps move the same way, so that a redo puts shapes where the drag left them.
    auto shift = [&](TMyShape* copy, TMyPoint* centre) {
        if (!copy || copy->ShapeId < 0)
            return;
        auto [it, fresh] = moves.try_emplace(copy->ShapeId, false);
        if (fresh)
            it->second = decide(*copy);
        if (!it->second)
            return;
        const TMyPoint before = copy->CenterPoint;
        copy->TMyShape::DragChangeValuedxdy(dx, dy);
        if (centre) {
            centre->X += copy->CenterPoint.X - before.X;
            centre->Y += copy->CenterPoint.Y - before.Y;
        }
    };
    for (TRedoStep& step : FUndo.Redo()) {
        for (TRedoShape& s : step.Shapes)
            shift(s.Copy.get(), &s.Centre);
        for (TSavedShape& r : step.UndoRecords)
            shift(r.SavedShape.get(), nullptr);
    }
}

} // namespace vevav
