// Fill and outline of one shape on a 1000 x 1000 bitmap: a rotated rectangle with a solid brush,
// and one with a radial gradient, at zoom 1 and 4.

#include <benchmark/benchmark.h>

#include <memory>

#include "document/VeVAV.h"
#include "platform/Bitmap.h"
#include "platform/Round.h"
#include "shapes/RectangleFamily.h"

using namespace vevav;

namespace {

struct TScene {
    std::unique_ptr<TVeVAV> Doc;
    std::unique_ptr<TMyRectangle> Shape;
    TArrPoint Points;
};

TScene MakeScene(double zoom, bool gradient)
{
    TScene scene;
    scene.Doc = std::make_unique<TVeVAV>();
    scene.Doc->SetBounds(0, 0, 1000, 1000);
    scene.Doc->SetZoom(zoom);
    scene.Shape = std::make_unique<TMyRectangle>(scene.Doc.get());
    TMyRectangle& s = *scene.Shape;
    // 200 x 120 document pixels around (125, 125): on the bitmap at zoom 4 as well.
    s.ThePoints = {{25, 65}, {225, 65}, {225, 185}, {25, 185}};
    s.CenterPoint = s.ComputeCenterPoint(4);
    s.RotateChangeValueByAngle(s.CenterPoint, 0.4);
    s.Pen().SetWidth(3);
    if (gradient) {
        s.Brush().SetStyle(TBrushStyle::bsClear);
        s.SetColorBegin(clYellow);
        s.SetColorEnd(clBlue);
        s.SetGradientStyle(TGradientStyle::gsRadialC);
    } else {
        s.Brush().SetColor(clAqua);
    }
    for (const TMyPoint& p : s.ThePoints)
        scene.Points.push_back({Round(p.X * zoom), Round(p.Y * zoom)});
    return scene;
}

void RunPowerDraw(benchmark::State& state, bool gradient)
{
    const double zoom = double(state.range(0));
    TScene scene = MakeScene(zoom, gradient);
    TBitmap bmp(1000, 1000);
    for (auto _ : state) {
        scene.Shape->PowerDrawShape(bmp.Canvas(), scene.Points, 4, true);
        benchmark::DoNotOptimize(bmp.ScanLine(500));
    }
}

} // namespace

static void BM_PowerDrawShape_Solid(benchmark::State& state)
{
    RunPowerDraw(state, false);
}
BENCHMARK(BM_PowerDrawShape_Solid)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

static void BM_PowerDrawShape_RadialGradient(benchmark::State& state)
{
    RunPowerDraw(state, true);
}
BENCHMARK(BM_PowerDrawShape_RadialGradient)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);
