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
    auto doc = std::make_unique<TVeVAV>();
    doc->SetBounds(0, 0, Width, Height);
    doc->GridOperation().SetGridType(TGridType::gNone);
    doc->SetUndoRedoSize(0);
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    const TColor palette[] = {clRed, clBlue, clLime, clBlack, clAqua, clFuchsia, clGray};
    for (int i = 0; i < n; ++i) {
        TArrMyPoint points;
        float x = float(20 + next(Width - 40));
        float y = float(20 + next(Height - 40));
        for (int k = 0; k < PointsPerLine; ++k) {
            points.push_back({x, y});
            x = std::clamp(x + float(int(next(41)) - 20), 0.0f, float(Width - 1));
            y = std::clamp(y + float(int(next(41)) - 20), 0.0f, float(Height - 1));
        }
        const int32_t id = doc->AddShapeByCodeWithoutRepaint(doc.get(), TDrawTool::SpPolyLine, {},
                                                             points, 0, {});
        doc->GetShapeByID(id)->Pen().SetColor(palette[next(7)]);
    }
    doc->RemoveAllWorkingShapes();
    return doc;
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

double SamePixelsPercent(const QImage& a, const QImage& b)
{
    int64_t same = 0;
    for (int y = 0; y < Height; ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < Width; ++x)
            same += (ra[x] & 0xFFFFFF) == (rb[x] & 0xFFFFFF);
    }
    return 100.0 * double(same) / (double(Width) * Height);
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
    state.counters["same_pixels_pct"] = SamePixelsPercent(doc->Surface(), image);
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
