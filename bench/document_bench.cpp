// Document workloads: adding N rectangles by code and deleting them one by one; in seeded mixed
// documents of about N shapes (groups, connectors, turned shapes): deleting half the top-level
// shapes as a selection, deleting everything, bringing one shape to the front, identifier lookups.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "BenchDocument.h"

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
// One by one every deletion renumbers the shapes behind it: quadratic by nature (100,000 takes
// minutes), so it runs up to 10,000.
BENCHMARK(BM_DeleteEveryShape)->Arg(1000)->Arg(10000)->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// ---- Mixed documents (groups, connectors, turned shapes) ----------------------------------------

static void BM_DeleteSelectedHalf(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = bench::MakeMixedDocument(state.range(0));
        bool every = false;
        for (TMyShape* s : doc->MyShapes)
            if (!s->HasParentShape() && (every = !every))
                doc->AddWorkingShapes(s);
        state.ResumeTiming();
        doc->DeleteSelectedShapes();
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteSelectedHalf)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(3)
    ->Unit(benchmark::kMillisecond);

static void BM_DeleteAllShapes(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = bench::MakeMixedDocument(state.range(0));
        state.ResumeTiming();
        doc->DeleteAllShapes();
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteAllShapes)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(3)
    ->Unit(benchmark::kMillisecond);

static void BM_BringToFront(benchmark::State& state)
{
    auto doc = bench::MakeMixedDocument(state.range(0));
    for (auto _ : state)
        doc->BringToFront(doc->GetNextSingleorRootShape(-1), true);
}
BENCHMARK(BM_BringToFront)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

static void BM_GetShapeByID(benchmark::State& state)
{
    auto doc = bench::MakeMixedDocument(state.range(0));
    std::mt19937 rng(7);
    const uint32_t ids = uint32_t(doc->NextShapeId);
    for (auto _ : state)
        benchmark::DoNotOptimize(doc->GetShapeByID(int32_t(rng() % ids)));
}
BENCHMARK(BM_GetShapeByID)->Arg(1000)->Arg(10000)->Arg(100000);

// The shape the selecting tool would pick at a random point of the page (about 1,000 x 1,000).
static void BM_ShapeUnderMouse(benchmark::State& state)
{
    auto doc = bench::MakeMixedDocument(state.range(0));
    std::mt19937 rng(11);
    doc->ShapeToSelectAt(0, 0); // the spatial index is built once after the last change
    for (auto _ : state)
        benchmark::DoNotOptimize(doc->ShapeToSelectAt(int32_t(rng() % 1000), int32_t(rng() % 1000)));
}
BENCHMARK(BM_ShapeUnderMouse)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The shapes a rubber band of 1 % of the page (100 x 100 pixels) at a random place selects.
static void BM_RubberBand(benchmark::State& state)
{
    auto doc = bench::MakeMixedDocument(state.range(0));
    std::mt19937 rng(13);
    doc->ShapesInRubberBand({0, 0}, {1, 1});
    for (auto _ : state) {
        const int32_t x = int32_t(rng() % 900), y = int32_t(rng() % 900);
        benchmark::DoNotOptimize(doc->ShapesInRubberBand({x, y}, {x + 100, y + 100}));
    }
}
BENCHMARK(BM_RubberBand)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
