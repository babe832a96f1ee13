#pragma once
// One record of the undo history: a full copy of a shape as it was when a step was recorded.

#include <QString>
#include <cstdint>
#include <memory>

#include "shapes/MyShape.h"

namespace vevav {

struct TSavedShape {
    int32_t SavedUndoRedoId = 0;     // number of the step the record belongs to
    QString SavedShapeName;          // the shape's name when it was recorded
    std::unique_ptr<TMyShape> SavedShape;
    QString SavedAction;             // "ACT_ADD", "ACT_DELETE", ...
};

} // namespace vevav
