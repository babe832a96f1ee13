// Undo of a change to many shapes: recording an "ACT_CHANGE" step over N selected rectangles and
// reverting it. The counter record_MiB is the heap the step's copies hold (the history's peak).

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
