// Reverting the newest undo step: every record of the step is walked from the last to the first
// and undone by its action; deleted shapes come back with their old identifiers, an ungrouped
// group is made again.

#include <algorithm>
#include <unordered_map>

#include "connectors/LinkShapes.h"
#include "document/VeVAV.h"

namespace vevav {

int32_t TVeVAV::PopFromUndoRedoShapeList()
{
    if (FUndoRedoSize == 0 || FUndo.Empty())
        return -1;
    RemoveAllWorkingShapes();
    const int32_t step = FUndo.NewestStep();
    const int32_t result = step - 1;
    const size_t first = FUndo.FirstRecordOfStep(step);
    // What a redo of this step will need, taken before anything changes.
    const int32_t nextIdBefore = NextShapeId;
    TRedoStep redo = CaptureForRedo(first);
    const int32_t regroupAs = FUndo.Records()[first].RegroupAs;

    // All records of a step carry its one action. While the walk removes no shape the
    // document's shapes are found through one table built here, instead of one search per
    // record. Added shapes are removed together after the walk, so that undoing a large paste
    // renumbers the list once rather than once per shape.
    const QString& stepAction = FUndo.Records().back().SavedAction;
    const bool removesShapes = stepAction == QLatin1String("ACT_GROUP");
    std::unordered_map<int32_t, TMyShape*> byId;
    if (!removesShapes)
        for (TMyShape* s : MyShapes)
            byId.emplace(s->ShapeId, s);
    auto find = [&](int32_t id) -> TMyShape* {
        if (id < 0)
            return nullptr;
        if (removesShapes)
            return GetShapeByNo(GetShapeNoById(uint32_t(id)));
        const auto it = byId.find(id);
        return it == byId.end() ? nullptr : it->second;
    };

    TArrMyShape regroup;
    std::vector<int32_t> added;
    const TSavedShape* oldGroup = nullptr;
    std::vector<const TSavedShape*> restore;
    bool processed = false;
    for (size_t k = FUndo.Records().size(); k-- > first;) {
        const TSavedShape& record = FUndo.Records()[k];
        const TMyShape* saved = record.SavedShape.get();
        if (!saved)
            continue;
        processed = true;
        const QString& action = record.SavedAction;
        // The shape the record stands for, if it is still in the document; a record whose shape
        // is gone is skipped by every action that needs it.
        TMyShape* current = find(saved->ShapeId);
        if (action == QLatin1String("ACT_UNGROUP")) {
            if (!saved->HasParentShape() && saved->HasChildShapes())
                oldGroup = &record;
            else if (current)
                regroup.push_back(current);
        } else if (action == QLatin1String("ACT_GROUP")) {
            if (current)
                UnGroupShape(current, false);
        } else if (action == QLatin1String("ACT_ADD")) {
            added.push_back(saved->ShapeId);
        } else if (action == QLatin1String("ACT_DELETE")) {
            restore.push_back(&record);
        } else if (action == QLatin1String("ACT_CHANGE")) {
            if (current) {
                current->AssignWithoutRelation(*saved);
                record.SavedSettings.ApplyTo(*current);
                ChangeLinkShapes(current);
            }
        } else if (current) {
            // The drawing-order steps: the move is undone by the opposite move, all the way.
            if (action == QLatin1String("ACT_BRINGTOFRONT"))
                SendToBack(current, false);
            else if (action == QLatin1String("ACT_SENDTOBACK"))
                BringToFront(current, false);
            else if (action == QLatin1String("ACT_BRINGTOFRONTBYSTEP"))
                SendToBackByStep(current, false);
            else if (action == QLatin1String("ACT_SENDTOBACKBYSTEP"))
                BringToFrontByStep(current, false);
        }
    }
    if (!added.empty())
        DeleteShapesInTurn(added, false);
    if (!regroup.empty()) {
        // A step undone before and redone since makes its group again under the same identifier.
        const int32_t nextId = NextShapeId;
        if (regroupAs >= 0 && !FShapes.FindById(regroupAs))
            NextShapeId = regroupAs;
        RegroupForUndo(regroup, oldGroup, step);
        NextShapeId = std::max(nextId, NextShapeId);
        if (const TMyShape* group = GetShapeByNo(regroup.front()->ParentShapeNo))
            redo.RegroupId = group->ShapeId;
    }
    if (!restore.empty())
        RestoreDeletedForUndo(restore);
    redo.CreatedAreDeletions = stepAction == QLatin1String("ACT_DELETE");
    redo.UndoRecords = FUndo.TakeNewestStep();
    FinishRedoCapture(redo, nextIdBefore);
    FUndo.Redo().push_back(std::move(redo));
    FUndo.TrimRedoTo(FUndoRedoSize);
    if (processed)
        Invalidate();
    return result;
}

void TVeVAV::RegroupForUndo(const TArrMyShape& Members, const TSavedShape* OldGroup, int32_t Step)
{
    TMyShape* group = GetShapeByID(GroupShapes(Members, false));
    if (!group || !OldGroup)
        return;
    const TMyShape* old = OldGroup->SavedShape.get();
    group->SetUserData(old->UserData());
    group->SetName(OldGroup->SavedShapeName);
    // Older records of the old group now stand for the new one. They are found by the old
    // group's identifier: a shape number names whatever shape holds it at the time.
    for (TSavedShape& r : FUndo.MutableRecords()) {
        if (r.SavedUndoRedoId >= Step)
            break;
        if (r.SavedShape && r.SavedShape->ShapeId == old->ShapeId)
            r.SavedShape->ShapeId = group->ShapeId;
    }
}

void TVeVAV::RestoreDeletedForUndo(const std::vector<const TSavedShape*>& Records)
{
    // Old number -> number in the document: a recorded shape that stayed (a locked member of a
    // deleted group) keeps its place and is not restored a second time; the others are appended
    // in record order.
    std::unordered_map<int32_t, int32_t> present; // identifier -> number, built once
    for (const TMyShape* s : MyShapes)
        present.emplace(s->ShapeId, s->ShapeNo);
    std::unordered_map<int32_t, int32_t> numbers;
    std::vector<const TSavedShape*> recreated;
    int32_t next = GetShapesCount();
    for (const TSavedShape* r : Records) {
        const TMyShape* saved = r->SavedShape.get();
        if (const auto stayed = present.find(saved->ShapeId); stayed != present.end()) {
            numbers[saved->ShapeNo] = stayed->second;
            continue;
        }
        numbers[saved->ShapeNo] = next++;
        recreated.push_back(r);
    }
    const TShapeNoMap map = [&numbers](int32_t no) {
        const auto it = numbers.find(no);
        return it == numbers.end() ? -1 : it->second;
    };

    for (const TSavedShape* r : recreated) {
        std::unique_ptr<TMyShape> shape = CreateShapeByName(r->SavedShape->ClassName(), this);
        if (!shape)
            continue;
        shape->Assign(*r->SavedShape);
        r->SavedSettings.ApplyTo(*shape);
        shape->SetName(r->SavedShapeName);
        // Relations to shapes outside the restored set are dropped, never tied to another shape.
        TMyShape* raw = shape.get();
        RemapShapeNumbers(std::span<TMyShape* const>(&raw, 1), map);
        shape->LinkShapesNo.clear();
        if (auto* line = ShapeAs<TMyLinkLine>(raw))
            line->RemoveAllLink();
        shape->ShapeNo = GetShapesCount();
        AddShape(shape, false, true);
    }
    // A member that stayed belongs to its restored group again.
    for (const TSavedShape* r : recreated) {
        const int32_t no = map(r->SavedShape->ShapeNo);
        TMyShape* group = GetShapeByNo(no);
        if (!group || group->ShapeId != r->SavedShape->ShapeId)
            continue;
        for (uint32_t c : group->ChildShapesNo)
            if (TMyShape* child = GetShapeByNo(int32_t(c)))
                child->ParentShapeNo = group->ShapeNo;
    }
}

} // namespace vevav
