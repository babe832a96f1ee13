#pragma once
// Components holding large drawings made by code, for the benchmarks of large documents.

#include <QImage>
#include <algorithm>
#include <memory>
#include <random>

#include "connectors/LinkShapes.h"
#include "document/VeVAV.h"

namespace vevav::bench {

// Rectangles of 20 x 10 pixels, a thousand to a row, overlapping; the history emptied.
inline std::unique_ptr<TVeVAV> MakeDocumentOfRectangles(int64_t n)
{
    auto doc = std::make_unique<TVeVAV>();
    doc->SetBounds(0, 0, 1920, 1080);
    for (int64_t i = 0; i < n; ++i) {
        const float x = float(i % 1000) * 1.5f;
        const float y = float(i / 1000) * 1.5f;
        doc->AddShapeByCodeWithoutRepaint(doc.get(), TDrawTool::SpRectangle, {},
                                          {{x, y}, {x + 20, y}, {x + 20, y + 10}, {x, y + 10}},
                                          0, {});
    }
    doc->ClearAllUndoStuff();
    return doc;
}

// A seeded drawing of mixed shapes as a large diagram has them: rectangles, ellipses, polylines and
// polygons (a third of them turned), every fifteenth shape starting a group of three, and one
// connector for every twenty shapes attached to two shapes. About n shapes in all.
inline std::unique_ptr<TVeVAV> MakeMixedDocument(int64_t n, uint32_t seed = 12345)
{
    auto doc = std::make_unique<TVeVAV>();
    doc->SetBounds(0, 0, 1920, 1080);
    std::mt19937 rng(seed);
    auto below = [&rng](uint32_t m) { return uint32_t(rng() % m); };
    // The page is about 1,000 x 1,000 document pixels whatever n is: shapes get denser.
    auto coord = [&] { return float(below(10000)) / 10.f; };
    static constexpr TDrawTool Tools[] = {TDrawTool::SpRectangle, TDrawTool::SpEllipse,
                                          TDrawTool::SpPolyLine, TDrawTool::SpPolygon};
    const int64_t connectors = n / 20;
    const int64_t groups = n / 15;
    const int64_t plain = n - connectors - groups;
    for (int64_t i = 0; i < plain; ++i) {
        const TDrawTool tool = Tools[below(4)];
        const float x = coord(), y = coord(), w = 4 + float(below(40)), h = 4 + float(below(30));
        TArrMyPoint points;
        if (tool == TDrawTool::SpRectangle || tool == TDrawTool::SpEllipse)
            points = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
        else
            for (uint32_t k = 0, m = 2 + below(5); k < m; ++k)
                points.push_back({x + float(below(60)), y + float(below(60))});
        const double angle = below(3) == 0 ? double(below(628)) / 100.0 : 0.0;
        doc->AddShapeByCodeWithoutRepaint(doc.get(), tool, {}, points, angle, {});
    }
    for (int64_t g = 0; g < groups; ++g) {
        const int32_t first = int32_t(g * 15 % std::max<int64_t>(plain - 3, 1));
        TArrMyShape members;
        for (int32_t k = first; k < first + 3 && k < doc->GetShapesCount(); ++k)
            if (!doc->MyShapes[size_t(k)]->HasParentShape())
                members.push_back(doc->MyShapes[size_t(k)]);
        if (members.size() >= 2)
            doc->GroupShapes(members, false);
    }
    for (int64_t c = 0; c < connectors; ++c) {
        TMyShape* line = doc->CreateAddShapeByName(QStringLiteral("TMyLinkLine"));
        line->ThePoints = {{coord(), coord()}, {coord(), coord()}};
        TMyShape* a = doc->MyShapes[below(uint32_t(plain))];
        TMyShape* b = doc->MyShapes[below(uint32_t(plain))];
        if (a == b)
            continue;
        auto* link = ShapeAs<TMyLinkLine>(line);
        link->SetStartSpNo(a->ShapeNo);
        link->SetStartSpPtId(0);
        link->SetEndSpNo(b->ShapeNo);
        link->SetEndSpPtId(0);
        a->LinkShapesNo.push_back(uint32_t(line->ShapeNo));
        b->LinkShapesNo.push_back(uint32_t(line->ShapeNo));
    }
    doc->RemoveAllWorkingShapes();
    doc->ClearAllUndoStuff();
    return doc;
}

// n random walks of `points` points each on a width x height control, in seven colours: each
// starts at least `margin` pixels inside the edges and steps up to `maxStep` pixels each way,
// kept inside the control. ClearBrush leaves them unfilled. The same seed gives the same walks.
inline std::unique_ptr<TVeVAV> MakeRandomWalks(int n, TDrawTool tool, int points, int margin,
                                               int maxStep, uint32_t seed, int width, int height,
                                               bool ClearBrush)
{
    auto doc = std::make_unique<TVeVAV>();
    doc->SetBounds(0, 0, width, height);
    doc->GridOperation().SetGridType(TGridType::gNone);
    doc->SetUndoRedoSize(0);
    auto next = [&seed](uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    const TColor palette[] = {clRed, clBlue, clLime, clBlack, clAqua, clFuchsia, clGray};
    for (int i = 0; i < n; ++i) {
        TArrMyPoint walk;
        float x = float(margin + int(next(uint32_t(width - 2 * margin))));
        float y = float(margin + int(next(uint32_t(height - 2 * margin))));
        for (int k = 0; k < points; ++k) {
            walk.push_back({x, y});
            x = std::clamp(x + float(int(next(uint32_t(2 * maxStep + 1))) - maxStep), 0.0f,
                           float(width - 1));
            y = std::clamp(y + float(int(next(uint32_t(2 * maxStep + 1))) - maxStep), 0.0f,
                           float(height - 1));
        }
        const int32_t id = doc->AddShapeByCodeWithoutRepaint(doc.get(), tool, {}, walk, 0, {});
        TMyShape* shape = doc->GetShapeByID(id);
        shape->Pen().SetColor(palette[next(7)]);
        if (ClearBrush)
            shape->Brush().SetStyle(TBrushStyle::bsClear);
    }
    doc->RemoveAllWorkingShapes();
    doc->DeSelectedAllShapesByCode();
    return doc;
}

// How many pixels (in per cent) of two pictures of the same size have the same colour.
inline double SamePixelsPercent(const QImage& a, const QImage& b)
{
    const int w = std::min(a.width(), b.width()), h = std::min(a.height(), b.height());
    int64_t same = 0;
    for (int y = 0; y < h; ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < w; ++x)
            same += (ra[x] & 0xFFFFFF) == (rb[x] & 0xFFFFFF);
    }
    return w > 0 && h > 0 ? 100.0 * double(same) / (double(w) * h) : 0.0;
}

} // namespace vevav::bench
