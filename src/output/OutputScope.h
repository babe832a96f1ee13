#pragma once
// What every output (a print job, a preview, an exported picture, a DXF file) changes on the
// component while it runs, held by one scope: the zoom it draws at, the Processing flag (so that
// no paint of the control runs at the output's scale) and the list of shapes chosen for drawing.
// All of it is put back on every way out, an exception included.

#include <cstdint>

#include "geometry/MyTypes.h"

namespace vevav {

class TVeVAV;
class TMyShape;
class TCanvas;

class TOutputScope {
public:
    // How the output's zoom is set: by writing the field (the control keeps its size and nothing
    // repaints) or through the zoom setter (the control is sized to the page, and back after).
    enum class TZoomWay : uint8_t { Field, Setter };

    // Holds Processing and the chosen shapes; the zoom stays until SetZoom.
    explicit TOutputScope(TVeVAV& ADoc);
    ~TOutputScope();
    TOutputScope(const TOutputScope&) = delete;
    TOutputScope& operator=(const TOutputScope&) = delete;

    // Sets the zoom for the output; the one in force when the scope began returns at its end.
    void SetZoom(double AZoom, TZoomWay AWay);

private:
    TVeVAV& FDoc;
    bool FOldProcessing;
    double FOldZoom;
    double FOldPreZoom;
    bool FZoomChanged = false;
    bool FUsedSetter = false;
    TMyShapeNo FOldWillDraw;
};

// Draws the shape's children first (in ChildShapesNo order, each by the same rule), then the
// shape; a hidden shape is skipped with its children.
void DrawShapeTree(const TVeVAV& ADoc, TMyShape* AShape, TCanvas& ACanvas);

// A size or scale that an output cannot use: raises EInvalidGraphic naming it.
void CheckScale(double AScale, const char* AName);
void CheckSize(int64_t ASize, const char* AName);

} // namespace vevav
