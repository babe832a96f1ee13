#pragma once
// A component holding N rectangles added by code, for the benchmarks of large documents.

#include <memory>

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

} // namespace vevav::bench
