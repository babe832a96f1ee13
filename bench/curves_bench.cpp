// A full repaint of a 1920 x 1080 control holding 1,000 splines of 100 points, and hit tests of
// those splines at clicks on and off their curves; the same for poly-Béziers of 100 points
// (33 segments).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "BenchDocument.h"
#include "document/VeVAV.h"
#include "platform/Bitmap.h"
#include "shapes/Curves.h"

using namespace vevav;

namespace {

constexpr int Width = 1920;
constexpr int Height = 1080;
constexpr int PointsPerCurve = 100;

// Random walks of 100 points kept inside the control (steps of up to 30 pixels), in seven colours.
std::unique_ptr<TVeVAV> MakeDocument(int n, TDrawTool tool)
{
    return bench::MakeRandomWalks(n, tool, PointsPerCurve, 40, 30, 4711, Width, Height, true);
}

void Repaint(benchmark::State& state, TDrawTool tool)
{
    auto doc = MakeDocument(int(state.range(0)), tool);
    for (auto _ : state) {
        doc->Repaint();
        benchmark::DoNotOptimize(doc->Surface().constBits());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Every curve asked once at a click on its point 50 (a hit, found early or late along the curve)
// and once at a click far off (a miss, which walks the whole curve).
void HitTest(benchmark::State& state, TDrawTool tool)
{
    auto doc = MakeDocument(int(state.range(0)), tool);
    TBitmap scratch(8, 8);
    int64_t hits = 0;
    for (auto _ : state) {
        for (TMyShape* shape : doc->MyShapes) {
            const TMyPoint p = shape->GetPointInZoom(50);
            hits += shape->IsClickedMe(scratch.Canvas(), {int32_t(p.X), int32_t(p.Y)});
            hits += shape->IsClickedMe(scratch.Canvas(), {-500, -500});
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}

} // namespace

static void BM_PaintSplines(benchmark::State& state) { Repaint(state, TDrawTool::SpBLine); }
BENCHMARK(BM_PaintSplines)->Arg(1000)->Unit(benchmark::kMillisecond);

static void BM_HitTestSplines(benchmark::State& state) { HitTest(state, TDrawTool::SpBLine); }
BENCHMARK(BM_HitTestSplines)->Arg(1000)->Unit(benchmark::kMillisecond);

static void BM_PaintPolyBeziers(benchmark::State& state)
{
    Repaint(state, TDrawTool::SpPolyBezier);
}
BENCHMARK(BM_PaintPolyBeziers)->Arg(1000)->Unit(benchmark::kMillisecond);

static void BM_HitTestPolyBeziers(benchmark::State& state)
{
    HitTest(state, TDrawTool::SpPolyBezier);
}
BENCHMARK(BM_HitTestPolyBeziers)->Arg(1000)->Unit(benchmark::kMillisecond);
