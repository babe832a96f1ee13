// Redoing undone steps. Every undo knows best what it is about to change, so it keeps, as a
// by-product, the state a redo needs: before its walk, a copy of each shape the walk can touch
// (the recorded shapes with their whole group trees, the connectors attached to them and the
// shapes those connectors end at), with its place in the list; after the walk, the identifiers
// of the shapes it made (restored deletions, a regrouped group). A redo takes out the shapes the
// undo made, puts back those it removed, restores the order with one renumbering and writes the
// copies back, so the document is exactly as it was before the undo whatever the action was;
// the step's own records go back to the history, so it can be undone again the same way.

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "connectors/LinkShapes.h"
#include "document/VeVAV.h"

namespace vevav {

bool TVeVAV::CanUndo() const
{
    return FUndoRedoSize > 0 && !FUndo.Empty();
}

bool TVeVAV::CanRedo() const
{
    return FUndoRedoSize > 0 && !FUndo.Redo().empty();
}

TRedoStep TVeVAV::CaptureForRedo(size_t FirstRecord)
{
    TRedoStep step;
    step.CountBefore = GetShapesCount();
    const size_t count = size_t(step.CountBefore);
    std::vector<char> taken(count, 0);
    std::vector<int32_t> nos;
    auto take = [&](int32_t no) {
        if (no < 0 || size_t(no) >= count || taken[size_t(no)])
            return;
        taken[size_t(no)] = 1;
        nos.push_back(no);
    };
    // A recorded shape with its whole group tree: deleting or regrouping a member changes the
    // group, and changing a group changes its members.
    auto takeTree = [&](TMyShape* shape) {
        TMyShape* root = GetRootParentShape(shape);
        std::vector<int32_t> todo{(root ? root : shape)->ShapeNo};
        while (!todo.empty()) {
            const int32_t no = todo.back();
            todo.pop_back();
            if (no < 0 || size_t(no) >= count || taken[size_t(no)])
                continue;
            take(no);
            for (uint32_t child : MyShapes[size_t(no)]->ChildShapesNo)
                todo.push_back(int32_t(child));
        }
    };
    const std::vector<TSavedShape>& records = FUndo.Records();
    // A drawing-order move can carry other shapes along (a group with its members); the order
    // before it is kept to find every shape that changed places.
    if (FirstRecord < records.size()) {
        const QString& action = records.back().SavedAction;
        if (action == QLatin1String("ACT_BRINGTOFRONT") || action == QLatin1String("ACT_SENDTOBACK") ||
            action == QLatin1String("ACT_BRINGTOFRONTBYSTEP") ||
            action == QLatin1String("ACT_SENDTOBACKBYSTEP"))
            step.OrderBefore.assign(MyShapes.begin(), MyShapes.end());
    }
    for (size_t k = FirstRecord; k < records.size(); ++k) {
        const TMyShape* saved = records[k].SavedShape.get();
        if (!saved)
            continue;
        if (TMyShape* live = saved->ShapeId >= 0 ? FShapes.FindById(saved->ShapeId) : nullptr)
            takeTree(live);
        // A changed connector is attached again to the shapes it was attached to.
        const TShapeSettings& settings = records[k].SavedSettings;
        for (int32_t id : {settings.StartId, settings.EndId})
            if (const TMyShape* target = id >= 0 ? FShapes.FindById(id) : nullptr)
                take(target->ShapeNo);
    }
    // The connectors attached to those shapes follow or lose them; the shapes a connector ends at
    // list it.
    for (size_t i = 0, trees = nos.size(); i < trees; ++i)
        for (uint32_t line : MyShapes[size_t(nos[i])]->LinkShapesNo)
            take(int32_t(line));
    for (size_t i = 0, all = nos.size(); i < all; ++i)
        if (const auto* line = ShapeAs<TMyLinkLine>(MyShapes[size_t(nos[i])])) {
            take(line->StartSpNo());
            take(line->EndSpNo());
        }

    // In list order, read off the marks rather than sorted.
    step.Shapes.reserve(nos.size());
    for (size_t no = 0; no < count; ++no) {
        if (!taken[no])
            continue;
        const TMyShape* live = MyShapes[no];
        TRedoShape r;
        r.No = int32_t(no);
        r.Copy = CreateShapeByName(live->ClassName(), this);
        if (!r.Copy)
            continue;
        r.Copy->Assign(*live);
        r.Settings = TShapeSettings::Of(*live);
        r.Centre = live->CenterPoint;
        if (const auto* line = ShapeAs<TMyLinkLine>(live)) {
            r.StartNo = line->StartSpNo();
            r.StartPtId = line->StartSpPtId();
            r.EndNo = line->EndSpNo();
            r.EndPtId = line->EndSpPtId();
        }
        step.Shapes.push_back(std::move(r));
    }
    return step;
}

namespace {

// The positions (into ANumbers) of a longest strictly increasing run of numbers, not necessarily
// adjacent: the shapes that kept their order among themselves.
std::vector<char> KeptInOrder(const std::vector<int32_t>& ANumbers)
{
    std::vector<char> kept(ANumbers.size(), 0);
    std::vector<size_t> tails;                        // position ending the best run of each length
    std::vector<ptrdiff_t> previous(ANumbers.size(), -1);
    for (size_t i = 0; i < ANumbers.size(); ++i) {
        const auto at = std::lower_bound(tails.begin(), tails.end(), ANumbers[i],
                                         [&](size_t t, int32_t v) { return ANumbers[t] < v; });
        if (at != tails.begin())
            previous[i] = ptrdiff_t(*(at - 1));
        if (at == tails.end())
            tails.push_back(i);
        else
            *at = i;
    }
    for (ptrdiff_t i = tails.empty() ? -1 : ptrdiff_t(tails.back()); i >= 0; i = previous[size_t(i)])
        kept[size_t(i)] = 1;
    return kept;
}

} // namespace

void TVeVAV::FinishRedoCapture(TRedoStep& Step, int32_t NextIdBefore)
{
    Step.CountAfter = GetShapesCount();
    std::unordered_set<int32_t> known;
    for (TRedoShape& r : Step.Shapes) {
        known.insert(r.Copy->ShapeId);
        r.Gone = FShapes.FindById(r.Copy->ShapeId) == nullptr;
    }
    // Shapes whose place changed relative to the others, unless the walk changed the list.
    if (!Step.OrderBefore.empty() && Step.CountAfter == int32_t(Step.OrderBefore.size())) {
        std::vector<int32_t> now;
        now.reserve(Step.OrderBefore.size());
        for (const TMyShape* s : Step.OrderBefore)
            now.push_back(s->ShapeNo);
        if (!std::is_sorted(now.begin(), now.end())) {
            const std::vector<char> kept = KeptInOrder(now);
            for (size_t i = 0; i < now.size(); ++i)
                if (!kept[i] && !known.count(Step.OrderBefore[i]->ShapeId))
                    Step.Moved.emplace_back(Step.OrderBefore[i]->ShapeId, int32_t(i));
        }
    }
    Step.OrderBefore.clear();
    Step.OrderBefore.shrink_to_fit();
    auto created = [&](int32_t id) {
        if (id >= 0 && !known.count(id) && FShapes.FindById(id)) {
            known.insert(id);
            Step.Created.push_back(id);
        }
    };
    // Shapes come in under a recorded identifier (a restored deletion) or a new one (a group).
    for (const TSavedShape& r : Step.UndoRecords)
        if (r.SavedShape)
            created(r.SavedShape->ShapeId);
    created(Step.RegroupId);
    for (int32_t id = NextIdBefore; id < NextShapeId; ++id)
        created(id);
}

bool TVeVAV::RestoreForRedo(const TRedoStep& Step)
{
    // The document must be what the undo left: the same count, the shapes it made present, the
    // shapes it kept present and the shapes it removed absent.
    const int32_t gone = int32_t(std::count_if(Step.Shapes.begin(), Step.Shapes.end(),
                                               [](const TRedoShape& r) { return r.Gone; }));
    if (GetShapesCount() != Step.CountAfter ||
        Step.CountAfter - int32_t(Step.Created.size()) + gone != Step.CountBefore)
        return false;
    for (const TRedoShape& r : Step.Shapes)
        if ((FShapes.FindById(r.Copy->ShapeId) == nullptr) != r.Gone)
            return false;
    for (int32_t id : Step.Created)
        if (!FShapes.FindById(id))
            return false;

    RemoveAllWorkingShapes();
    FInteraction.WorkingShape = nullptr;
    ChildWorkingShape = nullptr;

    // 1. The shapes the undo made leave again; restored deletions are deleted as a deletion is,
    // with one event for each shape whose group does not go with it.
    if (!Step.Created.empty()) {
        std::vector<int32_t> nos;
        for (int32_t id : Step.Created)
            if (const TMyShape* s = FShapes.FindById(id))
                nos.push_back(s->ShapeNo);
        if (Step.CreatedAreDeletions && OnShapeDeleted) {
            std::unordered_set<int32_t> leaving(nos.begin(), nos.end());
            for (int32_t id : Step.Created)
                if (TMyShape* s = FShapes.FindById(id); s && !leaving.count(s->ParentShapeNo))
                    OnShapeDeleted(s);
            // A handler that changed the list leaves nothing certain to redo onto.
            if (GetShapesCount() != Step.CountAfter)
                return false;
            nos.clear();
            for (int32_t id : Step.Created)
                if (const TMyShape* s = FShapes.FindById(id))
                    nos.push_back(s->ShapeNo);
        }
        FShapes.ExtractMany(std::move(nos));
    }

    // 2. The shapes the undo removed come back at the end, unattached for now.
    for (const TRedoShape& r : Step.Shapes) {
        if (!r.Gone)
            continue;
        std::unique_ptr<TMyShape> shape = CreateShapeByName(r.Copy->ClassName(), this);
        if (!shape)
            return false;
        shape->Assign(*r.Copy);
        shape->ParentShapeNo = -1;
        shape->ChildShapesNo.clear();
        shape->LinkShapesNo.clear();
        if (auto* line = ShapeAs<TMyLinkLine>(shape.get()))
            line->RemoveAllLink();
        shape->ShapeNo = GetShapesCount();
        FShapes.Insert(GetShapesCount(), std::move(shape));
    }
    if (GetShapesCount() != Step.CountBefore)
        return false;

    // 3. The old order, with one renumbering: the captured shapes at their old places, the
    // others filling the remaining places in the order they have.
    const size_t count = size_t(Step.CountBefore);
    std::vector<int32_t> order(count, -1);
    std::vector<char> placed(count, 0);
    std::vector<TMyShape*> live;
    live.reserve(Step.Shapes.size());
    auto place = [&](int32_t id, int32_t no) -> TMyShape* {
        TMyShape* s = FShapes.FindById(id);
        if (!s || no < 0 || size_t(no) >= count || order[size_t(no)] >= 0 ||
            placed[size_t(s->ShapeNo)])
            return nullptr;
        order[size_t(no)] = s->ShapeNo;
        placed[size_t(s->ShapeNo)] = 1;
        return s;
    };
    for (const TRedoShape& r : Step.Shapes) {
        TMyShape* s = place(r.Copy->ShapeId, r.No);
        if (!s)
            return false;
        live.push_back(s);
    }
    for (const auto& [id, no] : Step.Moved)
        if (!place(id, no))
            return false;
    bool moved = false;
    for (size_t i = 0, next = 0; i < count; ++i) {
        if (order[i] < 0) {
            while (next < count && placed[next])
                ++next;
            order[i] = int32_t(next++);
        }
        moved = moved || order[i] != int32_t(i);
    }
    if (moved && !FShapes.Reorder(order))
        return false;

    // 4. Each captured shape as it was, relations by the numbers it had, which hold again. Groups
    // before their members, so that nothing a group passes on overwrites a member's own state.
    std::unordered_map<int32_t, size_t> byNo; // old number -> captured shape
    for (size_t i = 0; i < Step.Shapes.size(); ++i)
        byNo.emplace(Step.Shapes[i].No, i);
    std::vector<size_t> byDepth(Step.Shapes.size());
    std::vector<size_t> depth(Step.Shapes.size(), 0);
    for (size_t i = 0; i < byDepth.size(); ++i) {
        byDepth[i] = i;
        int32_t up = Step.Shapes[i].Copy->ParentShapeNo;
        while (up >= 0 && depth[i] < byDepth.size()) {
            const auto parent = byNo.find(up);
            if (parent == byNo.end())
                break;
            ++depth[i];
            up = Step.Shapes[parent->second].Copy->ParentShapeNo;
        }
    }
    std::stable_sort(byDepth.begin(), byDepth.end(),
                     [&depth](size_t a, size_t b) { return depth[a] < depth[b]; });
    for (size_t i : byDepth) {
        const TRedoShape& r = Step.Shapes[i];
        TMyShape* shape = live[i];
        shape->Assign(*r.Copy);
        TShapeSettings settings = r.Settings;
        settings.IsLinkLine = false; // the ends are written as numbers below
        settings.ApplyTo(*shape);
        shape->CenterPoint = r.Centre;
        if (auto* line = ShapeAs<TMyLinkLine>(shape)) {
            line->IsAutoMode = r.Settings.IsAutoMode;
            line->R = r.Settings.HopRadius;
            line->SetStartSpNo(r.StartNo);
            line->SetStartSpPtId(r.StartPtId);
            line->SetEndSpNo(r.EndNo);
            line->SetEndSpPtId(r.EndPtId);
        }
    }
    return true;
}

int32_t TVeVAV::RedoFromUndoRedoShapeList()
{
    if (FUndoRedoSize == 0 || FUndo.Redo().empty())
        return -1;
    TRedoStep step = std::move(FUndo.Redo().back());
    FUndo.Redo().pop_back();
    if (!RestoreForRedo(step)) {
        // The document changed since the undo without a recorded step: the undone steps no
        // longer fit it.
        FUndo.ClearRedo();
        Invalidate();
        return -1;
    }
    // Undoing the step again makes its group under the identifier the last undo gave it.
    if (step.RegroupId >= 0)
        for (TSavedShape& r : step.UndoRecords)
            r.RegroupAs = step.RegroupId;
    const int32_t newest = FUndo.PutBackStep(std::move(step.UndoRecords), FUndoRedoSize);
    Invalidate();
    return newest;
}

} // namespace vevav
