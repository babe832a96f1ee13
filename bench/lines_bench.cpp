// Full repaint of a 1920 x 1080 control holding N polylines of 50 points, next to Qt's own
// QGraphicsScene drawing the same polylines as path items into a QImage of the same size (the
// counter same_pixels_pct says how many pixels of the two pictures agree); and the area of a
// 1,000-point polygon.

#include <benchmark/benchmark.h>

#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <cmath>
#include <memory>
#include <numbers>

#include "BenchDocument.h"
#include "document/VeVAV.h"
#include "platform/Round.h"
#include "shapes/LineFamily.h"

using namespace vevav;

namespace {

constexpr int Width = 1920;
constexpr int Height = 1080;
constexpr int PointsPerLine = 50;

// Random walks of 50 points kept inside the control, in seven colours.
std::unique_ptr<TVeVAV> MakeDocument(int n)
{
    return bench::MakeRandomWalks(n, TDrawTool::SpPolyLine, PointsPerLine, 20, 20, 12345, Width,
                                  Height, false);
}

// The same polylines as path items, at the pixel positions the component uses.
std::unique_ptr<QGraphicsScene> MakeScene(const TVeVAV& doc)
{
    auto scene = std::make_unique<QGraphicsScene>(0, 0, Width, Height);
    scene->setItemIndexMethod(QGraphicsScene::BspTreeIndex);
    for (TMyShape* shape : doc.MyShapes) {
        if (!shape->IsA(TShapeKind::PolyLine))
            continue;
        QPen pen(ToQColor(shape->Pen().Color()), 1);
        pen.setJoinStyle(Qt::RoundJoin);
        pen.setCapStyle(Qt::FlatCap);
        QPainterPath path;
        for (int32_t i = 0; i < shape->GetPointsCount(); ++i) {
            const TMyPoint p = shape->ThePoints[size_t(i)];
            const QPointF q(Round(p.X), Round(p.Y));
            if (i == 0)
                path.moveTo(q);
            else
                path.lineTo(q);
        }
        scene->addPath(path, pen);
    }
    return scene;
}

} // namespace

static void BM_PaintPolylines_VeVAV(benchmark::State& state)
{
    auto doc = MakeDocument(int(state.range(0)));
    for (auto _ : state) {
        doc->Repaint();
        benchmark::DoNotOptimize(doc->Surface().constBits());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PaintPolylines_VeVAV)->Arg(10000)->Unit(benchmark::kMillisecond);

static void BM_PaintPolylines_QGraphicsScene(benchmark::State& state)
{
    auto doc = MakeDocument(int(state.range(0)));
    auto scene = MakeScene(*doc);
    QImage image(Width, Height, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        scene->render(&painter, QRectF(0, 0, Width, Height), QRectF(0, 0, Width, Height));
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    doc->Repaint();
    state.counters["same_pixels_pct"] = bench::SamePixelsPercent(doc->Surface(), image);
}
BENCHMARK(BM_PaintPolylines_QGraphicsScene)->Arg(10000)->Unit(benchmark::kMillisecond);

// A 1,000-point star of radius 300 (inner radius 200), closed.
static void BM_PolygonArea(benchmark::State& state)
{
    TVeVAV doc;
    doc.SetBounds(0, 0, Width, Height);
    TMyPolygon polygon(&doc);
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) {
        const double t = 2 * std::numbers::pi * i / n;
        const double r = i % 2 ? 200 : 300;
        polygon.ThePoints.push_back({float(400 + r * std::cos(t)), float(400 + r * std::sin(t))});
    }
    polygon.ThePoints.push_back(polygon.ThePoints.front());
    for (auto _ : state)
        benchmark::DoNotOptimize(polygon.GetInfo());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PolygonArea)->Arg(1000)->Unit(benchmark::kMicrosecond);
