/*
 * Clears the interaction state's references to one removed shape, or to every shape, and releases
 * a shape still being drawn.
 */
#include "interaction/InteractionState.h"

#include <algorithm>

namespace vevav {

void TInteractionState::Forget(const TMyShape* AShape)
{
    // With AShape null, any non-null reference matches; otherwise only references equal to AShape
    // match.
    auto gone = [AShape](const TMyShape* s) { return s && (!AShape || s == AShape); };
    if (!AShape)
        AbandonDrawing();
    if (gone(WorkingShape))
        WorkingShape = nullptr;
    if (gone(ChildWorkingShape))
        ChildWorkingShape = nullptr;
    if (gone(SmallShape))
        SmallShape = nullptr;
    if (gone(mAShape))
        mAShape = nullptr;
    if (gone(HotLink.Shape))
        HotLink = {};
    std::erase_if(WorkingShapes, [&](const TMyShape* s) { return !s || gone(s); });
}

void TInteractionState::AbandonDrawing()
{
    // WorkingShape is cleared before the reset so it never points at the freed drawing.
    if (DrawingShape && WorkingShape == DrawingShape.get())
        WorkingShape = nullptr;
    DrawingShape.reset();
}

} // namespace vevav
