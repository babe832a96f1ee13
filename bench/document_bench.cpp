// Document workloads: adding N rectangles by code, looking shapes up by identifier in a document of
// N shapes, and deleting every shape one by one.

#include <benchmark/benchmark.h>

#include <memory>

#include "document/VeVAV.h"

using namespace vevav;

namespace {

std::unique_ptr<TVeVAV> MakeDoc()
{
    auto doc = std::make_unique<TVeVAV>();
    doc->SetBounds(0, 0, 1920, 1080);
    return doc;
}

void AddRects(TVeVAV& doc, int64_t n)
{
    for (int64_t i = 0; i < n; ++i) {
        const float x = float(i % 1000) * 1.5f;
        const float y = float(i / 1000) * 1.5f;
        doc.AddShapeByCodeWithoutRepaint(&doc, TDrawTool::SpRectangle, {},
                                         {{x, y}, {x + 20, y}, {x + 20, y + 10}, {x, y + 10}}, 0,
                                         {});
    }
}

} // namespace

static void BM_AddShapeByCode(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = MakeDoc();
        state.ResumeTiming();
        AddRects(*doc, state.range(0));
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AddShapeByCode)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

static void BM_GetShapeByID(benchmark::State& state)
{
    auto doc = MakeDoc();
    AddRects(*doc, state.range(0));
    int32_t id = 0;
    const int32_t n = int32_t(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(doc->GetShapeByID(id));
        id = (id + 7919) % n; // spread over the whole list
    }
}
BENCHMARK(BM_GetShapeByID)->Arg(1000)->Arg(10000)->Arg(100000);

static void BM_DeleteEveryShape(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = MakeDoc();
        AddRects(*doc, state.range(0));
        state.ResumeTiming();
        for (int32_t id = 0; id < int32_t(state.range(0)); ++id)
            doc->DeleteShapeById(id, false);
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DeleteEveryShape)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)
    ->Unit(benchmark::kMillisecond);
