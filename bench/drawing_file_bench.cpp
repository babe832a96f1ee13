// Saving and loading seeded mixed drawings (groups and connectors included) of 1,000, 10,000 and
// 100,000 shapes, to and from a memory stream and a file. Counters: file_MiB is the drawing's size;
// heap_MiB is the heap a loaded drawing holds in a fresh component (after the load, less before);
// max_rss_MiB is the process's peak resident size so far (run one size alone with
// --benchmark_filter to read the peak of that size).

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <map>
#include <memory>

#include "BenchDocument.h"
#include "platform/Stream.h"

using namespace vevav;

namespace {

size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

double MiB(double bytes)
{
    return bytes / (1024.0 * 1024.0);
}

double MaxRssMiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

// The saved bytes of the mixed drawing of n shapes, made once per size.
const QByteArray& SavedMixed(int64_t n)
{
    static std::map<int64_t, QByteArray> files;
    auto it = files.find(n);
    if (it == files.end()) {
        auto doc = bench::MakeMixedDocument(n);
        TMemoryStream s;
        doc->SaveToStream(s);
        it = files.emplace(n, s.Bytes()).first;
    }
    return it->second;
}

QString FilePath()
{
    return QDir::temp().filePath(QStringLiteral("vevav-drawing-bench.vev"));
}

} // namespace

static void BM_SaveToMemory(benchmark::State& state)
{
    auto doc = bench::MakeMixedDocument(state.range(0));
    int64_t size = 0;
    for (auto _ : state) {
        TMemoryStream s;
        if (!doc->SaveToStream(s))
            state.SkipWithError("save failed");
        size = s.Size();
    }
    state.counters["file_MiB"] = MiB(double(size));
    state.counters["shapes"] = double(doc->GetShapesCount());
}
BENCHMARK(BM_SaveToMemory)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

static void BM_LoadFromMemory(benchmark::State& state)
{
    const QByteArray& bytes = SavedMixed(state.range(0));
    TMemoryStream s(bytes);
    double held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<TVeVAV>();
        doc->SetBounds(0, 0, 1920, 1080);
        const size_t before = HeapInUse();
        state.ResumeTiming();
        if (!doc->LoadFromStream(s))
            state.SkipWithError("load failed");
        state.PauseTiming();
        held = double(HeapInUse() - before);
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["file_MiB"] = MiB(double(bytes.size()));
    state.counters["heap_MiB"] = MiB(held);
    state.counters["max_rss_MiB"] = MaxRssMiB();
}
BENCHMARK(BM_LoadFromMemory)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

static void BM_SaveToFile(benchmark::State& state)
{
    auto doc = bench::MakeMixedDocument(state.range(0));
    for (auto _ : state) {
        TFileStream f(FilePath(), TFileMode::fmCreate);
        if (!doc->SaveToStream(f))
            state.SkipWithError("save failed");
    }
    state.counters["file_MiB"] = MiB(double(QFile(FilePath()).size()));
    QFile::remove(FilePath());
}
BENCHMARK(BM_SaveToFile)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

static void BM_LoadFromFile(benchmark::State& state)
{
    {
        QFile f(FilePath());
        f.open(QIODevice::WriteOnly);
        f.write(SavedMixed(state.range(0)));
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<TVeVAV>();
        state.ResumeTiming();
        TFileStream f(FilePath(), TFileMode::fmOpenRead);
        if (!doc->LoadFromStream(f))
            state.SkipWithError("load failed");
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["max_rss_MiB"] = MaxRssMiB();
    QFile::remove(FilePath());
}
BENCHMARK(BM_LoadFromFile)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
