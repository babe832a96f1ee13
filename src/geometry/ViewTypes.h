#pragma once
// Settings of the view: axis modes, measuring units, paper formats, drag directions. Ordinals are
// stored in drawing files: keep the order.

#include <cstdint>

namespace vevav {

// How document axes map to the control: Mode1 mirrors y, Mode2 both, Mode3 x.
enum class TXYMode : uint8_t { Mode0, Mode1, Mode2, Mode3 };

enum class TUnits : uint8_t { pixel, mm, cm, dm, m, inch };

enum class TPageStyle : uint8_t { A0, A1, A2, A3, A4, A5, B3, B4, B5, CustomerPage };

enum class TPageOrientation : uint8_t { poPortrait, poLandscape };

enum class TDragMode : uint8_t { dgHorz, dgVert, dgBoth };

} // namespace vevav
