#include "DrawView.h"

#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

#include "DrawWindow.h"
#include "document/VeVAV.h"
#include "platform/Round.h"

using namespace vevav;

namespace view {

void ZoomAbout(TDrawWindow& w, double zoom, const QPoint& anchor)
{
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    TVeVAV& d = *w.Drawing;
    const double old = d.Zoom();
    if (zoom == old)
        return;
    // The drawing's point under the anchor, in document pixels, stays under it.
    const QPoint inControl = d.mapFrom(w.Scroll->viewport(), anchor);
    const double docX = inControl.x() / old;
    const double docY = inControl.y() / old;
    d.SetZoom(zoom);
    // The scroll area learns the control's new size before the bars are moved.
    w.Scroll->widget()->adjustSize();
    w.Scroll->horizontalScrollBar()->setRange(
        0, std::max(0, d.width() - w.Scroll->viewport()->width()));
    w.Scroll->verticalScrollBar()->setRange(
        0, std::max(0, d.height() - w.Scroll->viewport()->height()));
    w.Scroll->horizontalScrollBar()->setValue(Round(docX * zoom) - anchor.x());
    w.Scroll->verticalScrollBar()->setValue(Round(docY * zoom) - anchor.y());
    w.RefreshState();
}

void ZoomTo(TDrawWindow& w, double zoom)
{
    const QWidget* port = w.Scroll->viewport();
    ZoomAbout(w, zoom, QPoint(port->width() / 2, port->height() / 2));
}

void FitPage(TDrawWindow& w)
{
    TVeVAV& d = *w.Drawing;
    // The control is the page at the current zoom.
    const double pageW = d.width() / d.Zoom();
    const double pageH = d.height() / d.Zoom();
    const QWidget* port = w.Scroll->viewport();
    if (pageW <= 0 || pageH <= 0)
        return;
    ZoomTo(w, std::min((port->width() - 2) / pageW, (port->height() - 2) / pageH));
}

} // namespace view
