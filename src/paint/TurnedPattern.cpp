#include "paint/TurnedPattern.h"

#include <QTransform>
#include <cmath>
#include <memory>
#include <numbers>

#include "paint/BitmapTransforms.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"

namespace vevav {

void DrawTurnedPattern(TCanvas& canvas, TBitmap& pattern, int32_t x, int32_t y, int32_t w,
                       int32_t h, double angle, bool throughTransform)
{
    if (!throughTransform) {
        // The bitmap is turned the other way round: on the y-down screen it shows turned by -θ.
        std::unique_ptr<TBitmap> turned = RotateBitmap(pattern, -angle, w, h, 0, 0);
        canvas.Draw(x, y, *turned);
        return;
    }
    if (pattern.Empty() || w <= 0 || h <= 0)
        return;
    // The same picture: centred in the box the turned pattern covers, stretched to w x h and
    // turned about that centre.
    const double c = std::fabs(std::cos(angle));
    const double s = std::fabs(std::sin(angle));
    const double nw = h * s + w * c;
    const double nh = w * s + h * c;
    QTransform t;
    t.translate(x + nw / 2, y + nh / 2);
    t.rotate(angle * 180.0 / std::numbers::pi);
    t.translate(-w / 2.0, -h / 2.0);
    t.scale(double(w) / pattern.Width(), double(h) / pattern.Height());
    canvas.DrawBitmapTransformed(pattern, t);
}

} // namespace vevav
