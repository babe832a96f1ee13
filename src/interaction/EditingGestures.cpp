// Editing existing shapes with the mouse.
#include "document/VeVAV.h"

namespace vevav {

void TVeVAV::SelectingPress(TShiftState, int32_t, int32_t) {}
void TVeVAV::SelectingHover(TShiftState, int32_t, int32_t) {}
void TVeVAV::EditingDrag(TShiftState, int32_t, int32_t) {}
bool TVeVAV::EditingRelease(TMouseButton, TShiftState, int32_t, int32_t) { return true; }
TArrMyShape TVeVAV::DragWholeShapes() const { return {}; }
TMyPoint TVeVAV::RotationCentre() const { return {}; }

} // namespace vevav
