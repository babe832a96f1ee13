#pragma once
// What the component remembers between mouse notifications: the selection, the shape being drawn
// or edited, a grouped child picked on its own, the shape under the mouse, the highlighted link
// point, and the current and previous action. These refer to shapes of the document without
// owning them, so everything that removes shapes calls Forget first.

#include <cstdint>

#include "shapes/ActionTypes.h"
#include "shapes/MyShape.h"

namespace vevav {

struct TInteractionState {
    // The selection: top-level shapes, each once.
    TArrMyShape WorkingShapes;
    // The shape being drawn or edited.
    TMyShape* WorkingShape = nullptr;
    // A child of a group picked on its own.
    TMyShape* ChildWorkingShape = nullptr;
    // The shape under the mouse.
    TMyShape* SmallShape = nullptr;
    // The shape whose link point (or end point) is highlighted, and that point's index.
    THotLink HotLink;
    TActionTools ActionTool = TActionTools::dtSelecting;
    TActionTools LastActionTool = TActionTools::dtClose;

    // Drops every reference to AShape; nullptr drops the references to all shapes.
    void Forget(const TMyShape* AShape);
};

} // namespace vevav
