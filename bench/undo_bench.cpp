// Undo of a change to many shapes: recording an "ACT_CHANGE" step over N selected rectangles and
// reverting it. The counter record_MiB is the heap the step's copies hold (the history's peak).
// Undo and redo of a change and of a deletion, side by side (see below).
// The release of a drag of the whole drawing of N rectangles, with no step held and with a step
// holding a copy of every shape, which the drag moves too.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>

#include "BenchDocument.h"

using namespace vevav;

namespace {

std::unique_ptr<TVeVAV> MakeDoc(int64_t n)
{
    auto doc = bench::MakeDocumentOfRectangles(n);
    doc->SelectAllShapes();
    return doc;
}

size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

} // namespace

static void BM_RecordChangeStep(benchmark::State& state)
{
    auto doc = MakeDoc(state.range(0));
    const TArrMyShape selection = doc->GetSelectedShapes();
    double bytes = 0;
    for (auto _ : state) {
        const size_t before = HeapInUse();
        doc->PushtoUndoRedoShapeList(selection, QStringLiteral("ACT_CHANGE"));
        state.PauseTiming();
        bytes = double(HeapInUse() - before);
        doc->ClearAllUndoStuff();
        state.ResumeTiming();
    }
    state.counters["record_MiB"] = bytes / (1024.0 * 1024.0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RecordChangeStep)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

static void BM_PopChangeStep(benchmark::State& state)
{
    auto doc = MakeDoc(state.range(0));
    const TArrMyShape selection = doc->GetSelectedShapes();
    for (auto _ : state) {
        state.PauseTiming();
        doc->PushtoUndoRedoShapeList(selection, QStringLiteral("ACT_CHANGE"));
        for (TMyShape* s : selection)
            s->DragChangeValuedxdy(3, 4);
        state.ResumeTiming();
        doc->PopFromUndoRedoShapeList();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PopChangeStep)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

static void BM_WholeDragRelease(benchmark::State& state)
{
    auto doc = MakeDoc(state.range(0));
    if (state.range(1) != 0)
        doc->PushtoUndoRedoShapeList(doc->GetSelectedShapes(), QStringLiteral("ACT_CHANGE"));
    doc->RemoveAllWorkingShapes();
    doc->SetSnap(false);
    doc->SetShapeTool(TDrawTool::SpDragWhole);
    int32_t x = 500;
    for (auto _ : state) {
        // Only the release moves the shapes; the press and the outlines' feedback are not timed.
        state.PauseTiming();
        doc->MouseMove(0, x, 500);
        doc->MouseDown(TMouseButton::mbLeft, 0, x, 500);
        doc->MouseMove(ssLeft, x + 1, 500);
        state.ResumeTiming();
        doc->MouseUp(TMouseButton::mbLeft, 0, x + 1, 500);
        ++x;
    }
    state.counters["copies_held"] = double(doc->UndoRedoShapes.size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WholeDragRelease)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);

// Undo and redo side by side (second argument 0: the undo is timed, 1: the redo of it): an
// "ACT_CHANGE" over N selected rectangles, and the deletion of all N rectangles. An undo also keeps
// what its redo will need, so its time includes that copy.
static void BM_UndoRedoChangeStep(benchmark::State& state)
{
    auto doc = MakeDoc(state.range(0));
    const TArrMyShape selection = doc->GetSelectedShapes();
    const bool redo = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        doc->ClearAllUndoStuff();
        doc->PushtoUndoRedoShapeList(selection, QStringLiteral("ACT_CHANGE"));
        for (TMyShape* s : selection)
            s->DragChangeValuedxdy(3, 4);
        if (redo) {
            doc->PopFromUndoRedoShapeList();
            state.ResumeTiming();
            doc->RedoFromUndoRedoShapeList();
        } else {
            state.ResumeTiming();
            doc->PopFromUndoRedoShapeList();
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UndoRedoChangeStep)
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond);

static void BM_UndoRedoDeleteStep(benchmark::State& state)
{
    auto doc = MakeDoc(state.range(0));
    const bool redo = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        doc->ClearAllUndoStuff();
        doc->SelectAllShapes();
        doc->DeleteSelectedShapes();
        if (redo) {
            doc->PopFromUndoRedoShapeList();
            state.ResumeTiming();
            doc->RedoFromUndoRedoShapeList();
            state.PauseTiming();
            doc->PopFromUndoRedoShapeList(); // the shapes back for the next round
            state.ResumeTiming();
        } else {
            state.ResumeTiming();
            doc->PopFromUndoRedoShapeList();
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UndoRedoDeleteStep)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond);
