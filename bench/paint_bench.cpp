// Full repaint of a 1920 x 1080 control holding N mixed shapes (rectangles, ellipses, turned
// rectangles with a solid brush, an info text on every tenth), next to Qt's own QGraphicsScene
// rendering the same shapes into a QImage of the same size. The counter same_pixels_pct says how
// many pixels of the two pictures agree.

#include <benchmark/benchmark.h>

#include <QFont>
#include <QFontMetrics>
#include <QGraphicsEllipseItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <cmath>
#include <memory>
#include <vector>

#include "BenchDocument.h"
#include "document/VeVAV.h"
#include "platform/Round.h"
#include "paint/PaintPrimitives.h"

using namespace vevav;

namespace {

constexpr int Width = 1920;
constexpr int Height = 1080;

struct TShapeSpec {
    int kind; // 0 rectangle, 1 ellipse, 2 turned rectangle
    float x, y, w, h;
    double angle;
    TColor pen, brush;
    bool info;
};

// N shapes over a page of pageWidth x pageHeight pixels (the screen's size unless given).
std::vector<TShapeSpec> MakeSpecs(int n, int pageWidth = Width, int pageHeight = Height)
{
    std::vector<TShapeSpec> specs;
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    const TColor palette[] = {clRed, clBlue, clLime, clYellow, clAqua, clFuchsia, clSilver};
    for (int i = 0; i < n; ++i) {
        TShapeSpec s;
        s.kind = i % 3;
        s.w = float(20 + next(60));
        s.h = float(20 + next(60));
        s.x = float(next(uint32_t(pageWidth) - 100));
        s.y = float(next(uint32_t(pageHeight) - 100));
        s.angle = s.kind == 2 ? 0.2 + 0.1 * (i % 7) : 0.0;
        s.pen = palette[next(7)];
        s.brush = palette[next(7)];
        s.info = i % 10 == 0;
        specs.push_back(s);
    }
    return specs;
}

std::unique_ptr<TVeVAV> MakeDocument(const std::vector<TShapeSpec>& specs, int pageWidth = Width,
                                     int pageHeight = Height)
{
    auto doc = std::make_unique<TVeVAV>();
    doc->SetBounds(0, 0, pageWidth, pageHeight);
    doc->GridOperation().SetGridType(TGridType::gNone);
    doc->Font().SetName(QStringLiteral("DejaVu Sans"));
    doc->SetUndoRedoSize(0);
    for (const TShapeSpec& s : specs) {
        const TDrawTool tool = s.kind == 1 ? TDrawTool::SpEllipse : TDrawTool::SpRectangle;
        const int32_t id = doc->AddShapeByCodeWithoutRepaint(
            doc.get(), tool, {},
            {{s.x, s.y}, {s.x + s.w, s.y}, {s.x + s.w, s.y + s.h}, {s.x, s.y + s.h}}, s.angle, {});
        TMyShape* shape = doc->GetShapeByID(id);
        shape->Pen().SetColor(s.pen);
        shape->Brush().SetColor(s.brush);
        if (s.info)
            shape->SetInfo(QStringLiteral("Shape %1").arg(id));
    }
    doc->RemoveAllWorkingShapes();
    return doc;
}

// The same shapes as scene items, at the pixel positions the component uses.
std::unique_ptr<QGraphicsScene> MakeScene(const TVeVAV& doc)
{
    auto scene = std::make_unique<QGraphicsScene>(0, 0, Width, Height);
    scene->setItemIndexMethod(QGraphicsScene::BspTreeIndex);
    TBitmap measure(1, 1);
    for (TMyShape* shape : doc.MyShapes) {
        QPen pen(ToQColor(shape->Pen().Color()), 1);
        pen.setJoinStyle(Qt::RoundJoin);
        pen.setCapStyle(Qt::RoundCap);
        const QBrush brush(ToQColor(shape->Brush().Color()));
        if (shape->ClassName() == QLatin1String("TMyEllipse")) {
            const TMyPoint c = shape->GetCenterPoint();
            const double w = shape->GetMyWidth(), h = shape->GetMyHeight();
            auto* item = scene->addEllipse(QRectF(-w / 2, -h / 2, w, h), pen, brush);
            item->setPos(c.X, c.Y);
            item->setRotation(shape->Angle() * 180.0 / 3.14159265358979);
        } else {
            QPolygonF poly;
            for (const TMyPoint& p : shape->ThePoints)
                poly << QPointF(Round(p.X), Round(p.Y));
            scene->addPolygon(poly, pen, brush);
        }
        if (!shape->Info().isEmpty()) {
            const TPoint size =
                GetTextWidthHeight(measure.Canvas(), shape->Info(), shape->Font(), 0, 1);
            QFont font(shape->Font().Name());
            font.setPixelSize(shape->Font().Size());
            auto* text = scene->addSimpleText(shape->Info(), font);
            text->setPos(Round(shape->TextOutPoint.X - size.X / 2.0),
                         Round(shape->TextOutPoint.Y - size.Y / 2.0));
        }
    }
    return scene;
}

void RenderScene(QGraphicsScene& scene, QImage& image)
{
    image.fill(Qt::white);
    QPainter painter(&image);
    scene.render(&painter, QRectF(0, 0, Width, Height), QRectF(0, 0, Width, Height));
}

} // namespace

static void BM_Repaint_VeVAV(benchmark::State& state)
{
    auto doc = MakeDocument(MakeSpecs(int(state.range(0))));
    for (auto _ : state) {
        doc->Repaint();
        benchmark::DoNotOptimize(doc->Surface().constBits());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Repaint_VeVAV)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

static void BM_Repaint_QGraphicsScene(benchmark::State& state)
{
    auto doc = MakeDocument(MakeSpecs(int(state.range(0))));
    auto scene = MakeScene(*doc);
    QImage image(Width, Height, QImage::Format_RGB32);
    for (auto _ : state) {
        RenderScene(*scene, image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // The two pictures, compared once.
    doc->Repaint();
    state.counters["same_pixels_pct"] = bench::SamePixelsPercent(doc->Surface(), image);
}
BENCHMARK(BM_Repaint_QGraphicsScene)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A drawing of N shapes as dense as the full repaint's 1,000 on one screen (the page grows with
// N), and a 200 x 200 area in its middle.
struct TSparseDrawing {
    explicit TSparseDrawing(int64_t n)
    {
        const double grow = std::sqrt(double(n) / 1000.0);
        const int pageWidth = int(Width * grow), pageHeight = int(Height * grow);
        doc = MakeDocument(MakeSpecs(int(n), pageWidth, pageHeight), pageWidth, pageHeight);
        area = {pageWidth / 2 - 100, pageHeight / 2 - 100, pageWidth / 2 + 100,
                pageHeight / 2 + 100};
    }
    std::unique_ptr<TVeVAV> doc;
    TRect area;
};

// Rendering a 200 x 200 area of the control, as a preview or a window update of a small region
// does, again and again.
static void BM_PartialRepaint_VeVAV(benchmark::State& state)
{
    TSparseDrawing d(state.range(0));
    for (auto _ : state) {
        d.doc->DrawAll(d.area);
        benchmark::DoNotOptimize(d.doc->OffScreenBitmap().Image().constBits());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PartialRepaint_VeVAV)->Arg(1000)->Arg(10000)->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// A full repaint of the seeded mixed drawing: polylines, polygons, turned shapes, groups and
// connectors crossing each other (with hops), about 1,000 x 1,000 pixels on the 1920 x 1080 control.
static void BM_Repaint_MixedDocument(benchmark::State& state)
{
    auto doc = bench::MakeMixedDocument(state.range(0));
    doc->GridOperation().SetGridType(TGridType::gNone);
    doc->Repaint();
    for (auto _ : state) {
        doc->Repaint();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Repaint_MixedDocument)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same right after every change of the drawing, when no shape index is there to ask.
static void BM_PartialRepaintAfterChange_VeVAV(benchmark::State& state)
{
    TSparseDrawing d(state.range(0));
    for (auto _ : state) {
        d.doc->Invalidate();
        d.doc->DrawAll(d.area);
        benchmark::DoNotOptimize(d.doc->OffScreenBitmap().Image().constBits());
    }
}
BENCHMARK(BM_PartialRepaintAfterChange_VeVAV)->Arg(1000)->Arg(10000)->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// The second paint after such a change, which builds the shape index for all shapes anew and
// asks it: the cost a host's Invalidate puts on the next paints.
static void BM_IndexBuildAfterChange_VeVAV(benchmark::State& state)
{
    TSparseDrawing d(state.range(0));
    for (auto _ : state) {
        d.doc->Invalidate();
        benchmark::DoNotOptimize(d.doc->ShapesForArea(d.area));
        benchmark::DoNotOptimize(d.doc->ShapesForArea(d.area));
    }
}
BENCHMARK(BM_IndexBuildAfterChange_VeVAV)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One shape in the middle of the area moved by the host (which asks for a repaint), then the same
// 200 x 200 area painted: the paint that follows an edit.
static void BM_PartialRepaintAfterMove_VeVAV(benchmark::State& state)
{
    TSparseDrawing d(state.range(0));
    const TMyShapeNo inArea = d.doc->ShapesForArea(d.area);
    TMyShape* moved = d.doc->MyShapes[inArea.empty() ? 0 : inArea[inArea.size() / 2]];
    double dx = 2;
    for (auto _ : state) {
        d.doc->Move(moved, dx, 1);
        dx = -dx;
        d.doc->DrawAll(d.area);
        benchmark::DoNotOptimize(d.doc->OffScreenBitmap().Image().constBits());
    }
}
BENCHMARK(BM_PartialRepaintAfterMove_VeVAV)->Arg(1000)->Arg(10000)->Arg(100000)
    ->Unit(benchmark::kMillisecond);
