// Arrangement in large documents of N top-level rectangles: bringing one shape to the front and
// sending one to the back (each with its undo step), grouping 1,000 shapes and dissolving such a
// group (each with its undo step).

#include <benchmark/benchmark.h>

#include <memory>

#include "BenchDocument.h"

using namespace vevav;

namespace {

std::unique_ptr<TVeVAV> MakeDoc(int64_t n)
{
    auto doc = bench::MakeDocumentOfRectangles(n);
    return doc;
}

// 1,000 shapes from the middle of the document.
TArrMyShape Members(const TVeVAV& doc, int64_t n)
{
    TArrMyShape members;
    for (int64_t i = n / 2; i < n / 2 + 1000; ++i)
        members.push_back(doc.MyShapes[size_t(i)]);
    return members;
}

} // namespace

static void BM_BringToFront(benchmark::State& state)
{
    auto doc = MakeDoc(state.range(0));
    for (auto _ : state)
        doc->BringToFront(doc->MyShapes[0], true); // the backmost shape, every time another
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BringToFront)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

static void BM_SendToBack(benchmark::State& state)
{
    auto doc = MakeDoc(state.range(0));
    for (auto _ : state)
        doc->SendToBack(doc->MyShapes.back(), true);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SendToBack)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Grouping 1,000 shapes with its undo step (the group is dissolved again outside the timing).
static void BM_GroupShapes1000(benchmark::State& state)
{
    auto doc = MakeDoc(state.range(0));
    for (auto _ : state) {
        const int32_t id = doc->GroupShapes(Members(*doc, state.range(0)), true);
        state.PauseTiming();
        doc->UnGroupShape(doc->GetShapeByID(id), false);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GroupShapes1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Dissolving a group of 1,000 shapes with its undo step (grouped outside the timing).
static void BM_UnGroupShape1000(benchmark::State& state)
{
    auto doc = MakeDoc(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        const int32_t id = doc->GroupShapes(Members(*doc, state.range(0)), false);
        TMyShape* group = doc->GetShapeByID(id);
        state.ResumeTiming();
        doc->UnGroupShape(group, true);
    }
}
BENCHMARK(BM_UnGroupShape1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
