// A repaint of a 1920 x 1080 control holding 100 image shapes, each a 1,000 x 1,000 picture shown at
// zoom 1 and turned, with no filter, grey, contrast, brightness, or all three with a mirror and a
// transparent colour. Every paint copies each picture, runs the filters that are on over the copy
// and turns it into the box.

#include <benchmark/benchmark.h>

#include <QImage>
#include <memory>

#include "document/VeVAV.h"
#include "shapes/ImageShape.h"

using namespace vevav;

namespace {

enum class TFilter { None, Grey, Contrast, Brightness, All };

std::unique_ptr<TVeVAV> MakeImageDocument(TFilter filter)
{
    auto doc = std::make_unique<TVeVAV>();
    doc->SetBounds(0, 0, 1920, 1080);
    // A picture with every channel varying, so that the filters have work on every byte.
    QImage img(1000, 1000, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    TBitmap picture;
    picture.SetImage(img);
    for (int i = 0; i < 100; ++i) {
        const int32_t id = doc->AddImageShapeByCode({}, {(i % 10) * 150 - 200, (i / 10) * 90 - 200},
                                                    picture);
        auto* image = ShapeAs<TMyImage>(doc->GetShapeByID(id));
        image->RotateChangeValueByAngle(image->CenterPoint, 0.1 + 0.05 * (i % 20));
        switch (filter) {
        case TFilter::None: break;
        case TFilter::Grey: image->SetGrayScale(true); break;
        case TFilter::Contrast: image->SetContrast(80); break;
        case TFilter::Brightness: image->SetBrightness(-40); break;
        case TFilter::All:
            image->SetGrayScale(true);
            image->SetContrast(80);
            image->SetBrightness(-40);
            image->SetOrientationFields(image->Angle(), true, false);
            image->SetTransparent(true);
            break;
        }
    }
    doc->DeSelectedAllShapesByCode();
    doc->ClearAllUndoStuff();
    return doc;
}

} // namespace

static void BM_RepaintTurnedImages(benchmark::State& state)
{
    const auto filter = TFilter(state.range(0));
    auto doc = MakeImageDocument(filter);
    static constexpr const char* Names[] = {"none", "grey", "contrast", "brightness", "all"};
    state.SetLabel(Names[state.range(0)]);
    // The first paint also pays for the allocator's first large blocks: leave it out.
    doc->Repaint();
    for (auto _ : state) {
        doc->Repaint();
        benchmark::DoNotOptimize(doc->Surface().constBits());
    }
    state.counters["pictures_per_s"] =
        benchmark::Counter(100.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RepaintTurnedImages)
    ->DenseRange(0, 4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
