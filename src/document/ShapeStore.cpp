/*
 * Owns the drawing's shapes in a vector of unique pointers whose index is each shape's ShapeNo,
 * and keeps every cross-reference by number correct across changes. Each change bumps FGeneration,
 * runs RemapOne over the held shapes with a lambda mapping old numbers to new ones, moves the
 * pointers, then Renumber rewrites ShapeNo from the first index that moved. The identifier index
 * FById is patched by IndexAdd and IndexRemove, or marked stale and rebuilt by the next lookup.
 * NumbersOfKind answers from a per-kind cache tagged with the generation it was built at.
 */
#include "document/ShapeStore.h"

#include <QStringList>
#include <algorithm>

#include "connectors/LinkShapes.h"

namespace vevav {

namespace {

// Compacts the list in place, keeping order and dropping references mapped below 0. Example:
// extracting shape 2 maps {0, 2, 5} to {0, 4}.
void RemapList(TMyShapeNo& list, const TShapeNoMap& map)
{
    size_t kept = 0;
    for (uint32_t no : list) {
        // A number beyond the int range names no shape of any list.
        const int32_t next = no > uint32_t(INT32_MAX) ? -1 : map(int32_t(no));
        if (next >= 0)
            list[kept++] = uint32_t(next);
    }
    list.resize(kept);
}

// A connector end whose shape is gone also gets its link point set to -1, so both fields say
// "detached" together, as CheckIntegrity's half-detached test expects.
void RemapOne(TMyShape& s, const TShapeNoMap& map)
{
    // -1 means no parent and is kept; maps are only called with non-negative numbers, which the
    // table-based maps rely on to index their tables.
    if (s.ParentShapeNo >= 0)
        s.ParentShapeNo = map(s.ParentShapeNo);
    RemapList(s.ChildShapesNo, map);
    RemapList(s.LinkShapesNo, map);
    if (auto* line = ShapeAs<TMyLinkLine>(&s)) {
        if (line->StartSpNo() >= 0) {
            const int32_t next = map(line->StartSpNo());
            line->SetStartSpNo(next);
            if (next < 0)
                line->SetStartSpPtId(-1);
        }
        if (line->EndSpNo() >= 0) {
            const int32_t next = map(line->EndSpNo());
            line->SetEndSpNo(next);
            if (next < 0)
                line->SetEndSpPtId(-1);
        }
    }
}

void RemapOwned(const std::vector<std::unique_ptr<TMyShape>>& shapes, const TShapeNoMap& map)
{
    for (const auto& s : shapes)
        RemapOne(*s, map);
}

} // namespace

// Null entries of the span are skipped.
void RemapShapeNumbers(std::span<TMyShape* const> AShapes, const TShapeNoMap& map)
{
    for (TMyShape* s : AShapes)
        if (s)
            RemapOne(*s, map);
}

// ---- Reading -----------------------------------------------------------------------------------

TMyShape* TShapeStore::At(int32_t AShapeNo) const
{
    // Rejects negative numbers and numbers at or beyond the size with one test each.
    if (AShapeNo < 0 || size_t(AShapeNo) >= FShapes.size())
        return nullptr;
    return FShapes[size_t(AShapeNo)].get();
}

bool TShapeStore::Holds(const TMyShape* AShape) const
{
    // Compares pointers, so a shape that left the list, or another shape with the same number,
    // gives false.
    return AShape && At(AShape->ShapeNo) == AShape;
}

const std::vector<int32_t>& TShapeStore::NumbersOfKind(TShapeKind AKind) const
{
    auto it = std::find_if(FByKind.begin(), FByKind.end(),
                           [&](const TKindNumbers& k) { return k.Kind == AKind; });
    // The new entry's generation differs from the counter's, so the numbers are filled in below at
    // once.
    if (it == FByKind.end())
        it = FByKind.insert(FByKind.end(), {AKind, ~uint64_t(0), {}});
    // Any change of the list, even one that changed nothing, makes the cached numbers be collected
    // again.
    if (it->Generation != FGeneration) {
        it->Numbers.clear();
        for (size_t i = 0; i < FShapes.size(); ++i)
            if (FShapes[i]->IsA(AKind))
                it->Numbers.push_back(int32_t(i));
        it->Generation = FGeneration;
    }
    return it->Numbers;
}

TMyShape* TShapeStore::SearchById(int32_t AShapeId, bool Last) const
{
    if (Last) {
        for (auto it = FShapes.rbegin(); it != FShapes.rend(); ++it)
            if ((*it)->ShapeId == AShapeId)
                return it->get();
        return nullptr;
    }
    for (const auto& s : FShapes)
        if (s->ShapeId == AShapeId)
            return s.get();
    return nullptr;
}

// emplace keeps the first shape for a repeated identifier; any repeat sets FHasSharedIds so that
// lookups scan the list instead.
void TShapeStore::RebuildIndex() const
{
    FById.clear();
    FById.reserve(FShapes.size());
    FHasSharedIds = false;
    for (const auto& s : FShapes)
        if (!FById.emplace(s->ShapeId, s.get()).second)
            FHasSharedIds = true;
    FIndexStale = false;
}

TMyShape* TShapeStore::FindById(int32_t AShapeId) const
{
    if (FIndexStale)
        RebuildIndex();
    // With shared identifiers a scan gives the first one in list order.
    if (FHasSharedIds)
        return SearchById(AShapeId, false);
    const auto it = FById.find(AShapeId);
    if (it == FById.end())
        return nullptr;
    if (it->second->ShapeId != AShapeId) {
        // The shape's identifier was changed in place: search now, rebuild before the next look.
        FIndexStale = true;
        return SearchById(AShapeId, false);
    }
    return it->second;
}

TMyShape* TShapeStore::FindLastById(int32_t AShapeId) const
{
    if (FIndexStale)
        RebuildIndex();
    // Without shared identifiers the first and last shape with an identifier are the same one.
    return FHasSharedIds ? SearchById(AShapeId, true) : FindById(AShapeId);
}

void TShapeStore::IndexAdd(TMyShape* AShape)
{
    // A repeated identifier cannot be recorded, so the index goes stale and the rebuild notices
    // the sharing; once stale, additions are left to that rebuild.
    if (!FIndexStale && !FById.emplace(AShape->ShapeId, AShape).second)
        FIndexStale = true;
}

void TShapeStore::IndexRemove(const TMyShape* AShape)
{
    if (FIndexStale)
        return;
    const auto it = FById.find(AShape->ShapeId);
    // The entry is erased only when it is this very shape and no identifier is shared; otherwise
    // another shape may need the slot, so the index is rebuilt.
    if (it != FById.end() && it->second == AShape && !FHasSharedIds)
        FById.erase(it);
    else
        FIndexStale = true;
}

void TShapeStore::Renumber(size_t First)
{
    for (size_t i = First; i < FShapes.size(); ++i)
        FShapes[i]->ShapeNo = int32_t(i);
}

// ---- Changing ----------------------------------------------------------------------------------

TMyShape* TShapeStore::Insert(int32_t APosition, std::unique_ptr<TMyShape> AShape)
{
    // Bumped before the null check, so even a refused insert counts as a change.
    ++FGeneration;
    if (!AShape)
        return nullptr;
    // Clamped in 64 bits. With 4 shapes, -5 gives 0 (prepend) and 9 gives 4 (append).
    const size_t pos = size_t(std::clamp<int64_t>(APosition, 0, int64_t(FShapes.size())));
    if (pos < FShapes.size()) {
        const int32_t p = int32_t(pos);
        // Done before the insert, so the new shape's own references stay as given. Example p = 2:
        // 1 stays 1, 2 becomes 3.
        RemapOwned(FShapes, [p](int32_t no) { return no < p ? no : no + 1; });
    }
    TMyShape* added = AShape.get();
    FShapes.insert(FShapes.begin() + ptrdiff_t(pos), std::move(AShape));
    Renumber(pos);
    // Indexed before OnEnter, so the handler can already look the shape up.
    IndexAdd(added);
    if (OnEnter)
        OnEnter(added);
    return added;
}

std::unique_ptr<TMyShape> TShapeStore::Extract(int32_t AShapeNo)
{
    ++FGeneration;
    if (!At(AShapeNo))
        return nullptr;
    const size_t n = size_t(AShapeNo);
    // OnLeave runs while the shape is still in the list at its number.
    if (OnLeave)
        OnLeave(FShapes[n].get());
    std::unique_ptr<TMyShape> removed = std::move(FShapes[n]);
    FShapes.erase(FShapes.begin() + ptrdiff_t(n));
    IndexRemove(removed.get());
    // The removed shape is already out of FShapes, so its own references are left alone. Example
    // AShapeNo = 2: 1 stays 1, 2 becomes -1, 4 becomes 3.
    RemapOwned(FShapes, [AShapeNo](int32_t no) {
        return no < AShapeNo ? no : no == AShapeNo ? -1 : no - 1;
    });
    Renumber(n);
    return removed;
}

std::vector<std::unique_ptr<TMyShape>> TShapeStore::ExtractMany(std::vector<int32_t> ShapeNos)
{
    ++FGeneration;
    std::vector<std::unique_ptr<TMyShape>> removed;
    // Numbers outside the list are dropped first; sorting and unique then remove duplicates, so
    // each shape leaves once.
    std::erase_if(ShapeNos, [this](int32_t no) { return !At(no); });
    if (ShapeNos.empty())
        return removed;
    std::sort(ShapeNos.begin(), ShapeNos.end());
    ShapeNos.erase(std::unique(ShapeNos.begin(), ShapeNos.end()), ShapeNos.end());
    // Every OnLeave call happens in ascending number order, before any pointer moves.
    if (OnLeave)
        for (int32_t no : ShapeNos)
            OnLeave(FShapes[size_t(no)].get());

    // Old number -> new number over the whole list, built once.
    std::vector<int32_t> table(FShapes.size());
    size_t next = 0;
    // k walks the sorted numbers alongside i. Example with 5 shapes removing {1, 3}: table = {0,
    // -1, 1, -1, 2}.
    for (size_t i = 0, k = 0; i < FShapes.size(); ++i) {
        if (k < ShapeNos.size() && size_t(ShapeNos[k]) == i) {
            table[i] = -1;
            ++k;
        } else {
            table[i] = int32_t(next++);
        }
    }
    removed.reserve(ShapeNos.size());
    size_t kept = 0;
    // Stable compaction: kept shapes keep their order, and removed ones come out in list order.
    for (size_t i = 0; i < FShapes.size(); ++i) {
        if (table[i] < 0)
            removed.push_back(std::move(FShapes[i]));
        else
            FShapes[kept++] = std::move(FShapes[i]);
    }
    FShapes.resize(kept);
    for (const auto& s : removed)
        IndexRemove(s.get());
    const int32_t oldCount = int32_t(table.size());
    RemapOwned(FShapes, [&table, oldCount](int32_t no) {
        return no < oldCount ? table[size_t(no)] : -1;
    });
    // Shapes before the smallest removed number keep their indices; front() is safe because the
    // list of numbers was found non-empty.
    Renumber(size_t(ShapeNos.front()));
    return removed;
}

void TShapeStore::Move(int32_t AFrom, int32_t ATo)
{
    ++FGeneration;
    if (!At(AFrom) || FShapes.empty())
        return;
    // Clamped to the last index. With 5 shapes, ATo = 9 gives 4.
    const int32_t to = std::clamp<int32_t>(ATo, 0, int32_t(FShapes.size()) - 1);
    if (to == AFrom)
        return;
    const int32_t from = AFrom;
    // Example from = 1, to = 3: 1 becomes 3, 2 becomes 1, 3 becomes 2, and the others stay.
    RemapOwned(FShapes, [from, to](int32_t no) {
        if (no == from)
            return to;
        if (from < to && no > from && no <= to)
            return no - 1;
        if (to < from && no >= to && no < from)
            return no + 1;
        return no;
    });
    auto first = FShapes.begin();
    // The rotation carries the shape at from to to and shifts the shapes between by one, matching
    // the map above.
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
    Renumber(size_t(std::min(from, to)));
}

bool TShapeStore::Reorder(const std::vector<int32_t>& NewOrder)
{
    ++FGeneration;
    const size_t n = FShapes.size();
    // A wrong size returns false with the generation already bumped and nothing else changed.
    if (NewOrder.size() != n)
        return false;
    std::vector<int32_t> oldToNew(n, -1);
    for (size_t i = 0; i < n; ++i) {
        const int32_t old = NewOrder[i];
        // n entries with no repeat and none outside 0 ... n - 1 name every shape exactly once.
        if (old < 0 || size_t(old) >= n || oldToNew[size_t(old)] >= 0)
            return false;
        // Example NewOrder {2, 0, 1} gives oldToNew {1, 2, 0}.
        oldToNew[size_t(old)] = int32_t(i);
    }
    const int32_t count = int32_t(n);
    RemapOwned(FShapes, [&oldToNew, count](int32_t no) {
        return no < count ? oldToNew[size_t(no)] : -1;
    });
    std::vector<std::unique_ptr<TMyShape>> reordered(n);
    for (size_t i = 0; i < n; ++i)
        reordered[i] = std::move(FShapes[size_t(NewOrder[i])]);
    FShapes.swap(reordered);
    Renumber(0);
    return true;
}

void TShapeStore::Swap(int32_t A, int32_t B)
{
    ++FGeneration;
    if (!At(A) || !At(B) || A == B)
        return;
    // Only the two numbers are exchanged, so only the two ShapeNo fields below need setting.
    RemapOwned(FShapes, [A, B](int32_t no) { return no == A ? B : no == B ? A : no; });
    std::swap(FShapes[size_t(A)], FShapes[size_t(B)]);
    FShapes[size_t(A)]->ShapeNo = A;
    FShapes[size_t(B)]->ShapeNo = B;
}

void TShapeStore::Clear()
{
    ++FGeneration;
    // A single nullptr call stands for every shape.
    if (OnLeave)
        OnLeave(nullptr);
    FShapes.clear();
    // Nothing is left to index, so the index is emptied directly rather than marked stale.
    FById.clear();
    FHasSharedIds = false;
    FIndexStale = false;
}

// ---- Integrity ---------------------------------------------------------------------------------

QString TShapeStore::CheckIntegrity() const
{
    // For each shape it checks its number, parent and child links both ways, its attached
    // connectors, and, for a connector, both ends.
    QStringList faults;
    const int32_t count = int32_t(FShapes.size());
    for (int32_t i = 0; i < count; ++i) {
        const TMyShape* s = FShapes[size_t(i)].get();
        if (s->ShapeNo != i)
            faults << QStringLiteral("shape %1 has ShapeNo %2").arg(i).arg(s->ShapeNo);
        if (s->ParentShapeNo >= 0) {
            const TMyShape* parent = At(s->ParentShapeNo);
            if (!parent)
                faults << QStringLiteral("shape %1 has a missing parent %2").arg(i).arg(s->ParentShapeNo);
            else if (std::count(parent->ChildShapesNo.begin(), parent->ChildShapesNo.end(),
                                uint32_t(i)) != 1)
                faults << QStringLiteral("parent %1 does not list child %2 once").arg(s->ParentShapeNo).arg(i);
        } else if (s->ParentShapeNo != -1) {
            faults << QStringLiteral("shape %1 has parent number %2").arg(i).arg(s->ParentShapeNo);
        }
        for (uint32_t c : s->ChildShapesNo) {
            // Numbers beyond the int range are treated as missing shapes.
            const TMyShape* child = c > uint32_t(INT32_MAX) ? nullptr : At(int32_t(c));
            if (!child || child->ParentShapeNo != i)
                faults << QStringLiteral("child %1 of %2 does not name it as parent").arg(c).arg(i);
        }
        for (uint32_t l : s->LinkShapesNo) {
            const auto* line =
                ShapeAs<TMyLinkLine>(l > uint32_t(INT32_MAX) ? nullptr : At(int32_t(l)));
            if (!line || (line->StartSpNo() != i && line->EndSpNo() != i))
                faults << QStringLiteral("linked line %1 of %2 is not attached to it").arg(l).arg(i);
        }
        if (const auto* line = ShapeAs<TMyLinkLine>(s)) {
            for (int32_t end : {line->StartSpNo(), line->EndSpNo()}) {
                if (end < 0)
                    continue;
                const TMyShape* target = At(end);
                if (!target)
                    faults << QStringLiteral("line %1 ends on missing shape %2").arg(i).arg(end);
                else if (std::count(target->LinkShapesNo.begin(), target->LinkShapesNo.end(),
                                    uint32_t(i)) != 1)
                    faults << QStringLiteral("shape %1 does not list line %2 once").arg(end).arg(i);
            }
            // The end number and the link point must be negative together, the pairing RemapOne
            // keeps.
            if ((line->StartSpNo() < 0) != (line->StartSpPtId() < 0) ||
                (line->EndSpNo() < 0) != (line->EndSpPtId() < 0))
                faults << QStringLiteral("line %1 has a half-detached end").arg(i);
        }
    }
    // Joins nothing into an empty string when no fault was found.
    return faults.join(QLatin1Char('\n'));
}

} // namespace vevav
