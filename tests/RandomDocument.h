/*
 * Fills a component with a random drawing that one seeded generator decides, so the same seed and
 * counts give the same document. Shapes come first, then the optional arcs, then groups of earlier
 * shapes, then connectors attached to earlier shapes, then random locks. Later steps pick among
 * what the earlier ones made, so the order of the steps and of the generator calls decides the
 * result. It ends with no selection and no undo records.
 */
#pragma once
// Random documents from a seed, for tests that compare a fast path with the straightforward one:
// rectangles, ellipses, polylines and polygons (some turned) on three layers, nested groups,
// connectors attached to shapes, some locked shapes; on request also arcs of every mode and style
// whose curves bulge beyond their points, some of them in groups.

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "connectors/LinkShapes.h"
#include "document/VeVAV.h"
#include "shapes/ElliArc.h"

namespace vevav::test {

inline void BuildRandomDocument(TVeVAV& doc, uint32_t seed, int shapes, bool arcs = false)
{
    std::mt19937 rng(seed);
    // below(n) gives 0 to n - 1, and gives 0 for n = 0 instead of dividing by zero; coord gives
    // 0.0 to 399.9 in steps of 0.1.
    auto below = [&rng](uint32_t n) { return n == 0 ? 0u : uint32_t(rng() % n); };
    auto coord = [&] { return float(below(4000)) / 10.f; };
    // With the first layer these make three, which is what the below(3) layer picks rely on.
    doc.NewLayer(QStringLiteral("Second"), true);
    doc.NewLayer(QStringLiteral("Third"), true);
    static constexpr TDrawTool Tools[] = {TDrawTool::SpRectangle, TDrawTool::SpEllipse,
                                          TDrawTool::SpPolyLine, TDrawTool::SpPolygon};
    for (int i = 0; i < shapes; ++i) {
        doc.SetCurrentLayerId(doc.GetLayerIdByNo(int32_t(below(3))));
        const TDrawTool tool = Tools[below(4)];
        const float x = coord(), y = coord(), w = 5 + coord() / 4, h = 5 + coord() / 4;
        TArrMyPoint points;
        // Rectangles and ellipses get four corners with sides from 5 to just under 105; polylines
        // and polygons get 2 to 6 random points.
        if (tool == TDrawTool::SpRectangle || tool == TDrawTool::SpEllipse)
            points = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
        else
            for (uint32_t k = 0, n = 2 + below(5); k < n; ++k)
                points.push_back({coord(), coord()});
        // About one shape in three gets an angle from 0 to 6.27, and the rest get 0.
        const double angle = below(3) == 0 ? double(below(628)) / 100.0 : 0.0;
        const int32_t id = doc.AddShapeByCodeWithoutRepaint(&doc, tool, {}, points, angle, {});
        if (TMyShape* s = doc.GetShapeByID(id)) {
            s->LinkPoints = {s->GetPoint(0)};
            if (below(3) == 0)
                s->UserData().AddKeyandValue(QStringLiteral("n"), QString::number(i));
        }
    }
    for (int i = 0; arcs && i < shapes / 8; ++i) {
        doc.SetCurrentLayerId(doc.GetLayerIdByNo(int32_t(below(3))));
        const double cx = coord(), cy = coord(), r = 10 + coord() / 4;
        const double a0 = below(628) / 100.0;
        // Three points on one circle at increasing angles, each step between 0.01 and 3.00, so a2
        // lies at most 6.00 beyond a0.
        const double a1 = a0 + (1 + below(300)) / 100.0, a2 = a1 + (1 + below(300)) / 100.0;
        TArrMyPoint points;
        for (double a : {a0, a1, a2})
            points.push_back({float(cx + r * std::cos(a)), float(cy + r * std::sin(a))});
        const int32_t id = doc.AddShapeByCodeWithoutRepaint(&doc, TDrawTool::SpElliArc, {}, points,
                                                            0, {});
        if (auto* arc = ShapeAs<TMyElliArc>(doc.GetShapeByID(id))) {
            arc->SetArcMode(below(4) == 0 ? TArcMode::amEllipse : TArcMode::amCircle);
            arc->SetArcStyle(TArcStyle(below(3)));
            arc->Pen().SetWidth(int32_t(1 + below(8)));
        }
    }
    // Groups (some nested) of top-level shapes that share a layer.
    for (int g = 0; g < shapes / 6; ++g) {
        const TMyShape* first = doc.GetShapeByNo(int32_t(below(uint32_t(doc.GetShapesCount()))));
        if (!first || first->HasParentShape())
            continue;
        TArrMyShape members;
        // Up to n * 4 tries gather n (2 to 4) distinct top-level shapes on the layer of first,
        // which only fixes the layer and becomes a member only if it is picked again. Groups made
        // earlier count as top-level shapes too, which is how groups come to be nested.
        for (uint32_t k = 0, n = 2 + below(3); k < n * 4 && members.size() < n; ++k) {
            TMyShape* s = doc.GetShapeByNo(int32_t(below(uint32_t(doc.GetShapesCount()))));
            if (s && !s->HasParentShape() && s->LayerId == first->LayerId &&
                std::find(members.begin(), members.end(), s) == members.end())
                members.push_back(s);
        }
        if (members.size() >= 2)
            doc.GroupShapes(members, false);
    }
    // Connectors between random shapes, attached on both sides.
    for (int c = 0; c < shapes / 5; ++c) {
        auto* line = static_cast<TMyLinkLine*>(doc.CreateAddShapeByName(QStringLiteral("TMyLinkLine")));
        line->ThePoints = {{coord(), coord()}, {coord(), coord()}};
        for (bool start : {true, false}) {
            if (below(4) == 0)
                continue;
            // The connector was added last, so below(its number) picks only earlier shapes; other
            // connectors are skipped, and the end skips the start's shape.
            TMyShape* target = doc.GetShapeByNo(int32_t(below(uint32_t(line->ShapeNo))));
            if (!target || ShapeAs<TMyLinkLine>(target))
                continue;
            if (start) {
                line->SetStartSpNo(target->ShapeNo);
                line->SetStartSpPtId(0);
            } else {
                if (line->StartSpNo() == target->ShapeNo)
                    continue;
                line->SetEndSpNo(target->ShapeNo);
                line->SetEndSpPtId(0);
            }
            // The target also lists the connector, so the attachment is known from both sides.
            target->LinkShapesNo.push_back(uint32_t(line->ShapeNo));
        }
    }
    // About one shape in twelve of MyShapes, taken from all of them, is locked.
    for (TMyShape* s : doc.MyShapes)
        if (below(12) == 0)
            s->SetLockedField(true);
    doc.RemoveAllWorkingShapes();
    doc.ClearAllUndoStuff();
}

} // namespace vevav::test
