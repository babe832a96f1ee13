#pragma once
// Painting operations every shape shares: canvas presets for handles and previews, the link-point
// cross, turned text. They know canvases, not shapes or the component. Positions are canvas pixels
// at the current zoom.

#include <QString>
#include <cstdint>

#include "geometry/MyTypes.h"
#include "platform/Canvas.h"
#include "platform/Graphics.h"

namespace vevav {

// The handle colour shared by every component; replaced whenever a component's ColorOfHot is set.
extern TColor Global_ColorofHot;

// Handles: black one-pixel pen, brush in the shared handle colour.
void SetDrawHotMode(TCanvas& MyCanvas);
// Handles of locked shapes: black pen, grey brush.
void SetDrawLockedHotMode(TCanvas& MyCanvas);
// Previews: white dotted exclusive-or pen, no fill.
void SetDragResizeRotateShapeMode(TCanvas& ACanvas);

// A small blue cross marking a link point.
void DrawLinkSquare(TCanvas& MyCanvas, const TMyPoint& a);

// The logical font text output uses: AFont's face, style and character set, turned by AAngle
// radians (clockwise on screen), character height = AFont's point size × AZoom pixels.
TLogFont MakeTextLogFont(TCanvas& MyCanvas, const TFont& AFont, double AAngle, double AZoom);
// Draws the text once in that font, in AFont's colour, without a background.
void LogTextOut(TCanvas& MyCanvas, int32_t Left, int32_t Top, const QString& AText,
                const TFont& AFont, double AAngle, double AZoom);
// Draws the text twice at the same place (page heads and feet).
void MyLogTextOut(TCanvas& MyCanvas, int32_t Left, int32_t Top, const QString& AText,
                  const TFont& AFont, double AAngle, double AZoom);
// Width (X) and height (Y) of the text in that font, along the text's own direction.
TPoint GetTextWidthHeight(TCanvas& MyCanvas, const QString& aStr, const TFont& AFont,
                          double TheAngle, double AZoom);

// -1 for angles (degrees) strictly between 90 and 270 or -270 and -90, else 1.
int8_t GetSignbyAngle(int32_t AAngle);

} // namespace vevav
