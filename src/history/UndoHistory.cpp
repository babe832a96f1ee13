// Recording undo steps: full copies of the shapes a step touches.

#include "document/VeVAV.h"

namespace vevav {

void TVeVAV::SetUndoRedoSize(uint8_t Value)
{
    if (Value == FUndoRedoSize)
        return;
    FUndoRedoSize = Value;
    if (Value == 0)
        ClearAllUndoStuff();
}

void TVeVAV::ClearAllUndoStuff()
{
    UndoRedoShapes.clear();
}

void TVeVAV::SaveOne(TMyShape* AShape, int32_t StepId, const QString& Action)
{
    std::unique_ptr<TMyShape> copy = CreateShapeByName(AShape->ClassName(), this);
    if (!copy)
        return;
    copy->Assign(*AShape);
    copy->LinkShapesNo.clear();
    UndoRedoShapes.push_back({StepId, AShape->Name().left(255), std::move(copy), Action});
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
    if (!UndoRedoShapes.empty() &&
        UndoRedoShapes.back().SavedUndoRedoId == int32_t(FUndoRedoSize) - 1) {
        // Full: the oldest step goes.
        const int32_t oldest = UndoRedoShapes.front().SavedUndoRedoId;
        size_t k = 0;
        while (k < UndoRedoShapes.size() && UndoRedoShapes[k].SavedUndoRedoId == oldest)
            ++k;
        UndoRedoShapes.erase(UndoRedoShapes.begin(), UndoRedoShapes.begin() + ptrdiff_t(k));
        for (TSavedShape& r : UndoRedoShapes)
            --r.SavedUndoRedoId;
    }
    const int32_t step = UndoRedoShapes.empty() ? 0 : UndoRedoShapes.back().SavedUndoRedoId + 1;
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

} // namespace vevav
