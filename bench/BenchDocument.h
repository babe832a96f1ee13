#pragma once
// Components holding large drawings made by code, for the benchmarks of large documents.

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

} // namespace vevav::bench
