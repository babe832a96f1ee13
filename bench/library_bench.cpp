// Shape libraries of 500, 1,000 and 2,000 entries of 20 shapes each (rectangles, ellipses,
// polylines and lines): loading the bytes and counting the entries, reading every entry by name, a
// 64-pixel thumbnail of each, and upgrading a ".9" library built from the format's tables. The
// counter lib_MiB is the library's size.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "../tests/LibraryFileBuilder.h"
#include "document/VeVAV.h"
#include "persist/LibManager.h"
#include "platform/Bitmap.h"
#include "platform/Stream.h"

using namespace vevav;

namespace {

// Both library builders put this many shapes into every entry.
constexpr int kShapesPerEntry = 20;

QString NameOf(int64_t i)
{
    return QStringLiteral("Symbol%1").arg(i);
}

// Entries written by the manager from shapes of a drawing, made once per size.
const QByteArray& CurrentLibrary(int64_t n)
{
    // Each size's library is built once per process and kept. Benchmarks sharing a size reuse the
    // same bytes, and the returned references stay valid because std::map never moves its nodes on
    // insert.
    static std::map<int64_t, QByteArray> made;
    auto it = made.find(n);
    if (it != made.end())
        return it->second;
    TVeVAV d;
    TArrMyShape shapes;
    const char* classes[] = {"TMyRectangle", "TMyEllipse", "TMyPolyLine", "TMyLine"};
    for (int k = 0; k < kShapesPerEntry; ++k) {
        TMyShape* s = d.CreateAddShapeByName(QString::fromLatin1(classes[k % 4]));
        const float x = float(k % 5) * 30, y = float(k / 5) * 20;
        // Every fourth shape (k % 4 == 3) is the line class and gets two points; the others get
        // four corners of a 25 x 15 box. For example, k = 7 gives x = 60, y = 20 and the points
        // (60, 20) and (85, 35).
        if (k % 4 == 3)
            s->ThePoints = {{x, y}, {x + 25, y + 15}};
        else
            s->ThePoints = {{x, y}, {x + 25, y}, {x + 25, y + 15}, {x, y + 15}};
        s->CenterPoint = s->ComputeCenterPoint(4);
        shapes.push_back(s);
    }
    TUserData data;
    data.AddKeyandValue(QStringLiteral("kind"), QStringLiteral("valve"));
    TLibManager lib;
    for (int64_t i = 0; i < n; ++i)
        lib.AppendNewShape(NameOf(i), shapes, data, 145, 75);
    return made.emplace(n, lib.LibStream().Bytes()).first->second;
}

// The same library in the ".9" layout, built byte by byte.
const QByteArray& OldLibrary(int64_t n)
{
    using namespace vevav::test;
    static std::map<int64_t, QByteArray> made;
    auto it = made.find(n);
    if (it != made.end())
        return it->second;
    TLibEntryFields e;
    e.Width = 145, e.Height = 75;
    e.UserData = {{"kind", "valve"}};
    for (int k = 0; k < kShapesPerEntry; ++k) {
        // Here the boxes are in unit fractions. For example, k = 6 gives x = 0.2, y = 0.25 and the
        // box (0.2, 0.25) to (0.37, 0.45). The shapes alternate between rectangle and ellipse.
        const double x = (k % 5) * 0.2, y = (k / 5) * 0.25;
        e.Shapes.push_back(Entry(k % 2 ? "TMyEllipse" : "TMyRectangle",
                                 CommonRecord('9', UnitBox(x, y, x + 0.17, y + 0.2))));
    }
    std::vector<QByteArray> entries;
    for (int64_t i = 0; i < n; ++i) {
        // The same fields are reused for every entry; only Name changes.
        e.Name = NameOf(i).toLatin1();
        entries.push_back(LibEntry('9', e));
    }
    return made.emplace(n, Library("ZAVOLIBX.9", entries)).first->second;
}

void SetCounters(benchmark::State& state, const QByteArray& bytes)
{
    state.counters["lib_MiB"] = double(bytes.size()) / (1024.0 * 1024.0);
    state.counters["entries"] = double(state.range(0));
}

void BM_LoadAndCount(benchmark::State& state)
{
    const QByteArray& bytes = CurrentLibrary(state.range(0));
    TLibManager lib;
    for (auto _ : state) {
        // A fresh stream over the cached bytes each iteration makes every load start at the
        // beginning; the same manager is reloaded each time.
        TMemoryStream s(bytes);
        // A failed load, or a count other than n, marks the run as failed instead of timing a
        // partial library.
        if (!lib.LoadFromStream(s) || lib.GetcmbShapesCount() != state.range(0))
            state.SkipWithError("load failed");
    }
    SetCounters(state, bytes);
}

void BM_ReadEveryEntryByName(benchmark::State& state)
{
    const QByteArray& bytes = CurrentLibrary(state.range(0));
    TLibManager lib;
    TMemoryStream s(bytes);
    // The library is loaded once, outside the timed loop, so only the n lookups by name are timed.
    lib.LoadFromStream(s);
    for (auto _ : state) {
        for (int64_t i = 0; i < state.range(0); ++i) {
            // The output holders are fresh for each name, so nothing from one entry carries into
            // the next.
            TArrMyPoint ports;
            TUserData data;
            TOwnedShapes shapes;
            int32_t w = 0, h = 0;
            if (!lib.GetCmbShape(NameOf(i), ports, data, shapes, w, h, false))
                state.SkipWithError("read failed");
        }
    }
    SetCounters(state, bytes);
}

void BM_Thumbnail64(benchmark::State& state)
{
    const QByteArray& bytes = CurrentLibrary(state.range(0));
    TLibManager lib;
    TMemoryStream s(bytes);
    lib.LoadFromStream(s);
    TBitmap thumb;
    for (auto _ : state) {
        // One bitmap receives every 64-pixel thumbnail on white, entry after entry.
        for (int64_t i = 0; i < state.range(0); ++i)
            if (!lib.GetCmbShapeImage(NameOf(i), 64, thumb, clWhite))
                state.SkipWithError("thumbnail failed");
    }
    SetCounters(state, bytes);
}

void BM_UpgradeFrom9(benchmark::State& state)
{
    const QByteArray& bytes = OldLibrary(state.range(0));
    TLibManager lib;
    for (auto _ : state) {
        // Reloading the ".9" bytes untimed before each upgrade gives every timed upgrade the same
        // input.
        state.PauseTiming();
        TMemoryStream s(bytes);
        lib.LoadFromStream(s);
        state.ResumeTiming();
        if (!lib.Upgradefromx9toxa(QString()))
            state.SkipWithError("upgrade failed");
    }
    SetCounters(state, bytes);
}

} // namespace

// Each benchmark runs at 500, 1,000 and 2,000 entries and reports in milliseconds.
BENCHMARK(BM_LoadAndCount)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadEveryEntryByName)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Thumbnail64)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpgradeFrom9)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
