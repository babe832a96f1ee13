#pragma once
// Grid settings of a drawing. The setters only store their value; the owner repaints.

#include "document/DocumentTypes.h"
#include "platform/Color.h"

namespace vevav {

class TGridObject {
public:
    TColor GridColor() const { return FGridColor; }
    void SetGridColor(TColor v) { FGridColor = v; }
    double GridHeight() const { return FGridHeight; }
    void SetGridHeight(double v) { FGridHeight = v; }
    uint8_t GridPenSize() const { return FGridPenSize; }
    void SetGridPenSize(uint8_t v) { FGridPenSize = v; }
    // When true the spacing is multiplied by the zoom.
    bool GridInZoom() const { return FGridInZoom; }
    void SetGridInZoom(bool v) { FGridInZoom = v; }
    bool GridShow() const { return FGridShow; }
    void SetGridShow(bool v) { FGridShow = v; }
    TGridType GridType() const { return FGridType; }
    void SetGridType(TGridType v) { FGridType = v; }
    double GridWidth() const { return FGridWidth; }
    void SetGridWidth(double v) { FGridWidth = v; }

private:
    TColor FGridColor = clSilver;
    double FGridHeight = 20;
    uint8_t FGridPenSize = 1;
    bool FGridInZoom = false;
    bool FGridShow = true;
    TGridType FGridType = TGridType::gLine;
    double FGridWidth = 20;
};

} // namespace vevav
