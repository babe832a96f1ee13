#pragma once
// A vector file format the drawing is painted into: it hands out a paint device for one page in
// document pixels (1/96 inch) and ends the file once the painting has ended. The page is painted
// through the same canvas and shape drawing as the screen.

#include <QSizeF>
#include <cstdint>
#include <memory>

#include "document/VeVAV.h"

class QIODevice;
class QPaintDevice;

namespace vevav {

class TVeVAV::TVectorTarget {
public:
    virtual ~TVectorTarget() = default;
    // A device for a page of AWidth x AHeight pixels, APageMm millimetres, writing into AOut.
    virtual QPaintDevice* Begin(QIODevice& AOut, int32_t AWidth, int32_t AHeight,
                                QSizeF APageMm) = 0;
    // The rest of the file, after the canvas has ended painting on the device.
    virtual void End() = 0;
};

// The document pixels per inch of a vector page.
inline constexpr int32_t kVectorPixelsPerInch = 96;

// An SVG document: written into the output in one piece once the painting has ended.
std::unique_ptr<TVeVAV::TVectorTarget> NewSvgTarget();

} // namespace vevav
