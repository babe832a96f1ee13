// Connectors following their shapes and being painted: one shape with 100 (and 1,000) connectors
// attached moved and followed; a chain of 1,000 boxes joined by 999 connectors on a 1920 x 1080 control,
// repainted alone and with every connector routed again first.

#include <benchmark/benchmark.h>

#include <memory>

#include "connectors/LinkShapes.h"
#include "document/VeVAV.h"

using namespace vevav;

namespace {

constexpr int Width = 1920;
constexpr int Height = 1080;

std::unique_ptr<TVeVAV> MakeEmpty()
{
    auto doc = std::make_unique<TVeVAV>();
    doc->SetBounds(0, 0, Width, Height);
    doc->GridOperation().SetGridType(TGridType::gNone);
    doc->SetUndoRedoSize(0);
    return doc;
}

// A box of w x h control pixels with link points in the middle of its four sides.
TMyShape* AddBox(TVeVAV& doc, float x, float y, float w, float h)
{
    const int32_t id = doc.AddShapeByCodeWithoutRepaint(
        &doc, TDrawTool::SpRectangle, {}, {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, 0, {});
    TMyShape* s = doc.GetShapeByID(id);
    s->AddLinkPoint({x, y + h / 2});
    s->AddLinkPoint({x + w / 2, y});
    s->AddLinkPoint({x + w, y + h / 2});
    s->AddLinkPoint({x + w / 2, y + h});
    return s;
}

// Moves the hub back and forth a few pixels each iteration; its connectors follow.
void TimeFollowing(benchmark::State& state, TVeVAV& doc, TMyShape* hub, int connectors)
{
    doc.ClearAllUndoStuff();
    double dx = 7;
    for (auto _ : state) {
        doc.DragChangeValueDxDyforShapes(hub, dx, 3);
        doc.ChangeLinkShapes(hub);
        dx = -dx;
    }
    state.SetItemsProcessed(state.iterations() * connectors);
}

void BM_MoveShapeWith100Connectors(benchmark::State& state)
{
    auto doc = MakeEmpty();
    TMyShape* hub = AddBox(*doc, 900, 500, 80, 60);
    for (int i = 0; i < 100; ++i) {
        // Three rows above the hub and two below it.
        const int row = i / 20;
        const float y = float(row < 3 ? 60 + row * 90 : 700 + (row - 3) * 90);
        TMyShape* leaf = AddBox(*doc, float(40 + (i % 20) * 90), y, 40, 30);
        doc->CreateLink({}, hub, i % 4, leaf, (i + 2) % 4);
    }
    TimeFollowing(state, *doc, hub, 100);
}
BENCHMARK(BM_MoveShapeWith100Connectors)->Unit(benchmark::kMicrosecond);

// The same with 1,000 connectors: small boxes in rows of 50 over the control, all joined to one
// hub in the middle.
void BM_FollowShape1000Connectors(benchmark::State& state)
{
    auto doc = MakeEmpty();
    TMyShape* hub = AddBox(*doc, 930, 515, 60, 50);
    int placed = 0;
    for (int slot = 0; placed < 1000; ++slot) {
        const float x = float(20 + (slot % 50) * 38), y = float(20 + (slot / 50) * 30);
        if (x > 860 && x < 1060 && y > 470 && y < 600)
            continue; // leave room around the hub
        TMyShape* leaf = AddBox(*doc, x, y, 20, 14);
        doc->CreateLink({}, hub, placed % 4, leaf, (placed + 2) % 4);
        ++placed;
    }
    TimeFollowing(state, *doc, hub, 1000);
}
BENCHMARK(BM_FollowShape1000Connectors)->Unit(benchmark::kMillisecond);

// 1,000 boxes in 25 rows of 40, each joined to the next by a connector (snaking row by row), so
// connectors of neighbouring rows cross.
std::unique_ptr<TVeVAV> MakeChain()
{
    auto doc = MakeEmpty();
    TMyShape* previous = nullptr;
    for (int i = 0; i < 1000; ++i) {
        const int row = i / 40;
        const int col = row % 2 ? 39 - i % 40 : i % 40;
        TMyShape* box = AddBox(*doc, float(10 + col * 47.5), float(10 + row * 42.5), 20, 16);
        if (previous)
            doc->CreateLink({}, previous, (i + 1) % 4, box, (i + 3) % 4);
        previous = box;
    }
    doc->ClearAllUndoStuff();
    doc->RemoveAllWorkingShapes();
    return doc;
}

void BM_RepaintChainOf1000(benchmark::State& state)
{
    auto doc = MakeChain();
    const bool route = state.range(0) != 0;
    for (auto _ : state) {
        if (route)
            for (TMyShape* s : doc->MyShapes)
                if (auto* line = ShapeAs<TMyLinkLine>(s))
                    line->RouteAll(nullptr);
        doc->Repaint();
    }
    state.SetLabel(route ? "routed and painted" : "painted");
    state.SetItemsProcessed(state.iterations() * doc->GetShapesCount());
}
BENCHMARK(BM_RepaintChainOf1000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
