#pragma once
// What the component remembers between mouse notifications: the selection, the shape being drawn
// or edited, a grouped child picked on its own, the shape under the mouse, the highlighted link
// point, the current and previous action, and where the current gesture started and now is. These
// refer to shapes of the document without owning them, so everything that removes shapes calls
// Forget first. The one exception is a shape still being drawn: it is not in the document yet, so
// the state owns it until it is added or abandoned.

#include <cstdint>
#include <memory>

#include "platform/Types.h"
#include "shapes/ActionTypes.h"
#include "shapes/MyShape.h"

namespace vevav {

struct TInteractionState {
    // The selection: top-level shapes, each once.
    TArrMyShape WorkingShapes;
    // The shape being drawn or edited.
    TMyShape* WorkingShape = nullptr;
    // Owns WorkingShape while it is being drawn and not yet added to the document.
    std::unique_ptr<TMyShape> DrawingShape;
    // A child of a group picked on its own.
    TMyShape* ChildWorkingShape = nullptr;
    // A shape found under a selected one by a click (click-through).
    TMyShape* SmallShape = nullptr;
    // The shape the mouse was last reported over (enter and leave notifications).
    TMyShape* mAShape = nullptr;
    // The shape whose link point (or end point) is highlighted, and that point's index.
    THotLink HotLink;
    // The shape and link point (or line end) under the mouse while a connector or line is drawn.
    int32_t LastHotShapeNo = -1;
    int32_t LastHotLinkID = -1;
    TActionTools ActionTool = TActionTools::dtSelecting;
    // The state a gesture returns to when it ends.
    TActionTools LastAction = TActionTools::dtClose;
    // A gesture begun by a left press is in progress.
    bool bMouseDown = false;
    // Where the gesture started and the latest mouse position of it (control pixels).
    TPoint msOrgPt;
    TPoint msMovPt;
    // The exclusive-or feedback of the gesture is on the control's surface right now.
    bool FeedbackShown = false;

    // Drops every reference to AShape; nullptr drops the references to all shapes (and abandons a
    // shape being drawn).
    void Forget(const TMyShape* AShape);
    // Abandons a shape being drawn: it was never part of the document.
    void AbandonDrawing();
};

} // namespace vevav
