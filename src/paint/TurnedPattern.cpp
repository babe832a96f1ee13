#include "paint/TurnedPattern.h"

#include <QPainter>
#include <QRectF>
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
    QPainter& p = canvas.Painter();
    if (!p.isActive())
        return;
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.translate(x + nw / 2, y + nh / 2);
    p.rotate(angle * 180.0 / std::numbers::pi);
    p.drawImage(QRectF(-w / 2.0, -h / 2.0, w, h), pattern.Image());
    p.restore();
}

} // namespace vevav
