// Rotating point lists: the inner loop of every shape rotation.

#include <benchmark/benchmark.h>

#include "geometry/Geometry.h"

using namespace vevav;

static void BM_RotatePoints(benchmark::State& state)
{
    TArrMyPoint pts(size_t(state.range(0)));
    // x runs from 0 to n-1 while y wraps through 0..96, so the points lie at many distances from
    // the centre (500, 500).
    for (size_t i = 0; i < pts.size(); ++i)
        pts[i] = MyPoint(float(i), float(i % 97));
    const TMyPoint cp = MyPoint(500, 500);
    for (auto _ : state) {
        // Points are turned in place, so each iteration turns the previous iteration's result
        // further; nothing is reset between iterations.
        for (auto& p : pts)
            p = RotateAPoint(p, cp, 0.001f);
        benchmark::DoNotOptimize(pts.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RotatePoints)->Arg(1000)->Arg(100000);
