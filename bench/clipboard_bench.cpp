// Copy and paste, and block import, inside a drawing of 100,000 mixed shapes (groups and
// connectors included). CopyPaste copies n shapes (whole top-level shapes with their members and
// the connectors among them) and pastes them; BlockImport imports a saved mixed drawing of n
// shapes. Each paste or import is undone outside the timing. max_rss_MiB is the process's peak
// resident size so far (run one size alone with --benchmark_filter to read the peak of that
// size).

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QDir>

#include "BenchDocument.h"

using namespace vevav;

namespace {

double MaxRssMiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

TVeVAV& BaseDocument()
{
    static std::unique_ptr<TVeVAV> doc = bench::MakeMixedDocument(100000);
    return *doc;
}

// Top-level shapes from the start of the list until they and their members make n shapes.
TArrMyShape SelectionOf(TVeVAV& doc, int64_t n)
{
    TArrMyShape out;
    int64_t count = 0;
    for (TMyShape* s : doc.MyShapes) {
        if (count >= n)
            break;
        if (s->HasParentShape())
            continue;
        out.push_back(s);
        count += 1 + int64_t(s->ChildShapesNo.size());
    }
    return out;
}

void BM_CopyPaste(benchmark::State& state)
{
    TVeVAV& doc = BaseDocument();
    const TArrMyShape selection = SelectionOf(doc, state.range(0));
    for (auto _ : state) {
        doc.RemoveAllWorkingShapes();
        for (TMyShape* s : selection)
            doc.WorkingShapes.push_back(s);
        doc.Copy();
        doc.Paste();
        state.PauseTiming();
        doc.PopFromUndoRedoShapeList();
        doc.ClearAllUndoStuff();
        state.ResumeTiming();
    }
    state.counters["copied"] = double(doc.GetMemShapesCount());
    state.counters["max_rss_MiB"] = MaxRssMiB();
}
BENCHMARK(BM_CopyPaste)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BlockImport(benchmark::State& state)
{
    TVeVAV& doc = BaseDocument();
    const QString path = QDir::temp().filePath(QStringLiteral("vevav-block-bench.vev"));
    bench::MakeMixedDocument(state.range(0), 777)->SaveToFileold(path);
    for (auto _ : state) {
        if (!doc.AddBlockfromZAVOFile(path, TBlockLayerMode::Merge))
            state.SkipWithError("import refused");
        state.PauseTiming();
        doc.PopFromUndoRedoShapeList();
        state.ResumeTiming();
    }
    state.counters["max_rss_MiB"] = MaxRssMiB();
    QFile::remove(path);
}
BENCHMARK(BM_BlockImport)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
