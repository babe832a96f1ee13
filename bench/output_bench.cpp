// Output of a seeded drawing of 10,000 mixed shapes on an A4 page at zoom 1: BMP and JPEG files
// (and a BMP at zoom 4, painted in bands), a metafile file, PDF and SVG pages of the drawing, the
// whole drawing as a metafile (and an SVG) on the clipboard, a preview at scale 1 and a 600 dpi
// PDF print job.
// Counters: the output's size and the process's peak resident memory (run one benchmark per
// process, with --benchmark_filter, to read each one's own peak).

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>

#include "BenchDocument.h"
#include "shapes/ElliArc.h"
#include "shapes/TextShape.h"
#include "platform/Printer.h"
#include "platform/Services.h"

namespace vevav {

namespace {

double PeakResidentMiB()
{
    double kib = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "VmHWM:", 6) == 0)
                kib = std::atof(line + 6);
        std::fclose(f);
    }
    return kib / 1024.0;
}

std::unique_ptr<TVeVAV> MakeA4Drawing()
{
    auto doc = bench::MakeMixedDocument(10000);
    doc->SetPageStyle(TPageStyle::A4);
    doc->SetZoom(1);
    doc->Repaint();
    return doc;
}

void Report(benchmark::State& state, const QString& file)
{
    state.counters["output_MiB"] = double(QFileInfo(file).size()) / (1024.0 * 1024.0);
    state.counters["peak_RSS_MiB"] = PeakResidentMiB();
}

// Saves the 10,000-shape page to a file of the given name on every iteration, then reports the
// file's size and the peak memory.
template <class Save>
void SaveEachIteration(benchmark::State& state, const char* name, Save&& save)
{
    auto doc = MakeA4Drawing();
    QTemporaryDir dir;
    const QString file = dir.filePath(QString::fromLatin1(name));
    for (auto _ : state)
        save(*doc, file);
    Report(state, file);
}

void BM_SaveToBmp(benchmark::State& state)
{
    SaveEachIteration(state, "out.bmp", [&](TVeVAV& doc, const QString& file) {
        doc.SaveToBmp(file, true);
    });
}
BENCHMARK(BM_SaveToBmp)->Unit(benchmark::kMillisecond);

void BM_SaveToJpg(benchmark::State& state)
{
    SaveEachIteration(state, "out.jpg", [&](TVeVAV& doc, const QString& file) {
        doc.SaveToJpg(file, int32_t(state.range(0)), true);
    });
}
BENCHMARK(BM_SaveToJpg)->Arg(75)->Unit(benchmark::kMillisecond);

void BM_SaveToWmf(benchmark::State& state)
{
    SaveEachIteration(state, "out.wmf", [&](TVeVAV& doc, const QString& file) {
        doc.SaveToWmf(file);
    });
}
BENCHMARK(BM_SaveToWmf)->Unit(benchmark::kMillisecond);

void BM_SaveToPdf(benchmark::State& state)
{
    SaveEachIteration(state, "out.pdf", [&](TVeVAV& doc, const QString& file) {
        doc.SaveToPdf(file, true);
    });
}
BENCHMARK(BM_SaveToPdf)->Unit(benchmark::kMillisecond);

void BM_SaveToSvg(benchmark::State& state)
{
    SaveEachIteration(state, "out.svg", [&](TVeVAV& doc, const QString& file) {
        doc.SaveToSvg(file, true);
    });
}
BENCHMARK(BM_SaveToSvg)->Unit(benchmark::kMillisecond);

void BM_CopyToClipBoardAsWmf(benchmark::State& state)
{
    auto doc = MakeA4Drawing();
    doc->SelectAllShapes();
    for (auto _ : state)
        doc->CopyToClipBoardAsWmf();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    state.counters["output_MiB"] =
        data ? double(data->data(QStringLiteral("image/emf")).size()) / (1024.0 * 1024.0) : 0;
    state.counters["svg_MiB"] =
        data ? double(data->data(QStringLiteral("image/svg+xml")).size()) / (1024.0 * 1024.0) : 0;
    state.counters["peak_RSS_MiB"] = PeakResidentMiB();
}
BENCHMARK(BM_CopyToClipBoardAsWmf)->Unit(benchmark::kMillisecond);

void BM_PrintPreview(benchmark::State& state)
{
    auto doc = MakeA4Drawing();
    TBitmap preview;
    for (auto _ : state)
        doc->PrintPreview({}, preview, 1);
    state.counters["output_MiB"] =
        double(preview.Width()) * preview.Height() * 4 / (1024.0 * 1024.0);
    state.counters["peak_RSS_MiB"] = PeakResidentMiB();
}
BENCHMARK(BM_PrintPreview)->Unit(benchmark::kMillisecond);

// The services hand out a PDF printer writing into a temporary folder.
class TPdfServices : public TPlatformServices {
public:
    TPrinter& Printer() override { return Pdf; }
    TQtPrinter Pdf{true};
};

void BM_Print_Pdf(benchmark::State& state)
{
    auto doc = MakeA4Drawing();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("out.pdf"));
    auto services = std::make_unique<TPdfServices>();
    services->Pdf.SetFileName(file);
    auto old = SetServices(std::move(services));
    for (auto _ : state)
        doc->Print({}, 1);
    SetServices(std::move(old));
    Report(state, file);
}
BENCHMARK(BM_Print_Pdf)->Unit(benchmark::kMillisecond);

void BM_SaveToBmp_Zoom4(benchmark::State& state)
{
    auto doc = MakeA4Drawing();
    doc->SetZoom(4);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("out.bmp"));
    for (auto _ : state)
        doc->SaveToBmp(file, true);
    Report(state, file);
}
BENCHMARK(BM_SaveToBmp_Zoom4)->Unit(benchmark::kMillisecond)->Iterations(2);


// ---- DXF export ----------------------------------------------------------------------------------
// The mixed drawing with a tenth of its shapes texts (info texts of a dozen characters, a third of
// them turned) and a fiftieth each circular arcs, quarter ellipses and poly-Béziers, exported with
// texts as TEXT entities (SaveToDxf) and as glyph outlines (SaveToDxf1). Counters as above.

std::unique_ptr<TVeVAV> MakeDxfDrawing(int64_t n)
{
    const int64_t texts = n / 10, curves = n / 50;
    auto doc = bench::MakeMixedDocument(n - texts - 3 * curves);
    doc->SetPageStyle(TPageStyle::A4);
    doc->SetZoom(1);
    std::mt19937 rng(777);
    auto coord = [&rng] { return float(rng() % 9000) / 10.f; };
    for (int64_t i = 0; i < texts; ++i) {
        const float x = coord(), y = coord();
        TMyShape* t = doc->CreateAddShapeByName(QStringLiteral("TMyText"));
        t->ThePoints = {{x, y}, {x + 90, y}, {x + 90, y + 20}, {x, y + 20}};
        t->SetInfo(QStringLiteral("Label %1 ok").arg(i));
        if (i % 3 == 0)
            t->SetOrientationFields(float(rng() % 628) / 100.f, false, false);
    }
    for (int64_t i = 0; i < curves; ++i) {
        const float x = coord(), y = coord();
        for (int mode = 0; mode < 2; ++mode) {
            auto* arc = ShapeAs<TMyElliArc>(doc->CreateAddShapeByName(QStringLiteral("TMyElliArc")));
            arc->ThePoints = {{x, y}, {x + 20, y + 25}, {x + 45, y + 5}};
            arc->SetArcMode(mode == 0 ? TArcMode::amCircle : TArcMode::amEllipse);
        }
        TMyShape* b = doc->CreateAddShapeByName(QStringLiteral("TMyPolyBezier"));
        b->ThePoints = {{x, y}, {x + 10, y - 30}, {x + 40, y - 30}, {x + 50, y},
                        {x + 60, y + 30}, {x + 90, y + 30}, {x + 100, y}};
    }
    return doc;
}

void BM_SaveToDxf(benchmark::State& state)
{
    auto doc = MakeDxfDrawing(state.range(0));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("out.dxf"));
    const bool outlines = state.range(1) != 0;
    for (auto _ : state) {
        if (outlines)
            doc->SaveToDxf1(file);
        else
            doc->SaveToDxf(file);
    }
    Report(state, file);
}
BENCHMARK(BM_SaveToDxf)
    ->ArgNames({"shapes", "outlines"})
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

} // namespace vevav
