#include "interaction/InteractionState.h"

#include <algorithm>

namespace vevav {

void TInteractionState::Forget(const TMyShape* AShape)
{
    auto gone = [AShape](const TMyShape* s) { return s && (!AShape || s == AShape); };
    if (gone(WorkingShape))
        WorkingShape = nullptr;
    if (gone(ChildWorkingShape))
        ChildWorkingShape = nullptr;
    if (gone(SmallShape))
        SmallShape = nullptr;
    if (gone(HotLink.Shape))
        HotLink = {};
    std::erase_if(WorkingShapes, [&](const TMyShape* s) { return !s || gone(s); });
}

} // namespace vevav
