// One step of the mouse on large drawings, each against a frame of 16 ms: a move while drawing a
// polyline with snapping to shape edges, a drag step of 500 selected shapes (feedback only), and
// the hit test of hovering, alone and right after a shape was moved. Every step is timed on its own; the counters give the median and the
// worst step in microseconds.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

#include "BenchDocument.h"

namespace vevav::bench {
namespace {

// The mouse goes round a loop over the middle of the drawing, a few pixels a step.
TPoint PathPoint(int64_t step)
{
    const int64_t k = step % 400;
    const int32_t x = int32_t(100 + (k < 200 ? k * 4 : (400 - k) * 4));
    const int32_t y = int32_t(150 + (k * 7) % 600);
    return {x, y};
}

// Times each step on its own and reports the median and the worst step. Prepare(i), when given,
// runs before step i with the clock paused.
template <class Step, class Prepare>
void TimeSteps(benchmark::State& state, Step&& step, Prepare&& prepare)
{
    std::vector<double> micros;
    int64_t i = 0;
    for (auto _ : state) {
        if constexpr (!std::is_same_v<std::decay_t<Prepare>, std::nullptr_t>) {
            state.PauseTiming();
            prepare(i);
            state.ResumeTiming();
        }
        const auto t0 = std::chrono::steady_clock::now();
        step(i++);
        const auto t1 = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["worst_us"] = micros.back();
    }
}

template <class Step>
void TimeSteps(benchmark::State& state, Step&& step)
{
    TimeSteps(state, std::forward<Step>(step), nullptr);
}

void BM_DrawPolylineMoveWithEdgeSnapping(benchmark::State& state)
{
    auto doc = MakeMixedDocument(state.range(0));
    doc->SetSnap(false);
    doc->SetSnapShape(true);
    doc->Repaint();
    doc->SetShapeTool(TDrawTool::SpPolyLine);
    doc->MouseMove(0, 50, 50);
    doc->MouseDown(TMouseButton::mbLeft, 0, 50, 50);
    doc->MouseUp(TMouseButton::mbLeft, 0, 50, 50);
    TimeSteps(state, [&](int64_t i) {
        const TPoint p = PathPoint(i);
        doc->MouseMove(0, p.X, p.Y);
    });
}
BENCHMARK(BM_DrawPolylineMoveWithEdgeSnapping)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Five hundred selected shapes follow the mouse as outlines; nothing is committed.
void BM_DragStep500(benchmark::State& state)
{
    auto doc = MakeMixedDocument(state.range(0));
    doc->SetSnap(false);
    int32_t picked = 0;
    for (TMyShape* s : doc->MyShapes)
        if (!s->HasParentShape() && picked < 500 && s->ShapeNo % 7 == 0) {
            doc->AddWorkingShapes(s);
            ++picked;
        }
    doc->Repaint();
    // Grab the middle of an upright rectangle that no handle of the selection covers.
    int32_t x = 0, y = 0;
    for (TMyShape* grab : TArrMyShape(doc->WorkingShapes)) {
        if (!grab->IsExactly(TShapeKind::Rectangle) || grab->Angle() != 0)
            continue;
        const TMyRect b = doc->GetShapesLTRBinZoom(grab);
        x = int32_t((b.Left + b.Right) / 2), y = int32_t((b.Top + b.Bottom) / 2);
        doc->MouseMove(0, x, y);
        doc->MouseDown(TMouseButton::mbLeft, 0, x, y);
        if (doc->ActionTool() == TActionTools::dtDragging)
            break;
        doc->Deactivate();
    }
    if (doc->ActionTool() != TActionTools::dtDragging || doc->GetSelectedShapesCount() < 2) {
        state.SkipWithError("the press did not start dragging the selection");
        return;
    }
    state.counters["selected"] = double(doc->GetSelectedShapesCount());
    TimeSteps(state, [&](int64_t i) {
        const int32_t k = int32_t(i % 100);
        doc->MouseMove(ssLeft, x + k, y + k / 2);
    });
}
BENCHMARK(BM_DragStep500)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The mouse over the drawing with the selecting tool: the topmost shape under it is looked up on
// every move for the enter and leave notifications.
void BM_HoverOver10000Shapes(benchmark::State& state)
{
    auto doc = MakeMixedDocument(state.range(0));
    doc->Repaint();
    int entered = 0;
    doc->OnMouseEnterShape = [&](TMyShape*) { ++entered; };
    TimeSteps(state, [&](int64_t i) {
        const TPoint p = PathPoint(i);
        doc->MouseMove(0, p.X, p.Y);
    });
    state.counters["entered"] = entered;
}
BENCHMARK(BM_HoverOver10000Shapes)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One shape moved by the host (which asks for a repaint), then one hover step: the first hit test
// after a change. Only the hover step is timed. Two untimed steps first let the shape index be
// built after the set-up's full repaint, which marks every shape: the worst step then shows the
// cost of a change, not that one-time build.
void BM_HoverAfterChange(benchmark::State& state)
{
    auto doc = MakeMixedDocument(state.range(0));
    doc->Repaint();
    doc->MouseMove(0, PathPoint(0).X, PathPoint(0).Y);
    doc->MouseMove(0, PathPoint(1).X, PathPoint(1).Y);
    std::vector<TMyShape*> movers;
    for (TMyShape* s : doc->MyShapes)
        if (!s->HasParentShape() && s->ShapeNo % 97 == 0)
            movers.push_back(s);
    TimeSteps(
        state, [&](int64_t i) {
            const TPoint p = PathPoint(i);
            doc->MouseMove(0, p.X, p.Y);
        },
        [&](int64_t i) {
            TMyShape* moved = movers[size_t(i) % movers.size()];
            const double dx = (i / int64_t(movers.size())) % 2 ? -3 : 3;
            doc->Move(moved, dx, 2);
        });
}
BENCHMARK(BM_HoverAfterChange)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The pickers alone: the shape a press would select, and a rubber band's shapes.
void BM_PickAtPoint(benchmark::State& state)
{
    auto doc = MakeMixedDocument(state.range(0));
    int64_t i = 0;
    for (auto _ : state) {
        const TPoint p = PathPoint(i++);
        benchmark::DoNotOptimize(doc->ShapeToSelectAt(p.X, p.Y));
    }
}
BENCHMARK(BM_PickAtPoint)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_RubberBandShapes(benchmark::State& state)
{
    auto doc = MakeMixedDocument(state.range(0));
    int64_t i = 0;
    for (auto _ : state) {
        const TPoint p = PathPoint(i++);
        benchmark::DoNotOptimize(doc->ShapesInRubberBand(p, {p.X + 200, p.Y + 150}));
    }
}
BENCHMARK(BM_RubberBandShapes)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vevav::bench
