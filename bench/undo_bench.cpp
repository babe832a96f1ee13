// Undo of a change to many shapes: recording an "ACT_CHANGE" step over N selected rectangles and
// reverting it. The counter record_MiB is the heap the step's copies hold (the history's peak).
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
