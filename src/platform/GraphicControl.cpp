#include "platform/GraphicControl.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "platform/Exceptions.h"
#include "platform/Round.h"
#include "platform/Services.h"

namespace vevav {

namespace {

Qt::CursorShape ShapeOf(TCursor c)
{
    switch (c) {
    case crNone: return Qt::BlankCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crUpArrow: return Qt::UpArrowCursor;
    case crHourGlass: return Qt::WaitCursor;
    case crDrag: return Qt::DragCopyCursor;
    case crNoDrop: return Qt::ForbiddenCursor;
    case crHSplit: return Qt::SplitHCursor;
    case crVSplit: return Qt::SplitVCursor;
    case crMultiDrag: return Qt::DragMoveCursor;
    case crSQLWait: return Qt::BusyCursor;
    case crNo: return Qt::ForbiddenCursor;
    case crAppStart: return Qt::BusyCursor;
    case crHelp: return Qt::WhatsThisCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
    }
}

TShiftState ShiftOf(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons)
{
    TShiftState s = 0;
    if (mods & Qt::ShiftModifier) s |= ssShift;
    if (mods & Qt::AltModifier) s |= ssAlt;
    if (mods & Qt::ControlModifier) s |= ssCtrl;
    if (buttons & Qt::LeftButton) s |= ssLeft;
    if (buttons & Qt::RightButton) s |= ssRight;
    if (buttons & Qt::MiddleButton) s |= ssMiddle;
    return s;
}

bool ButtonOf(Qt::MouseButton b, TMouseButton& out)
{
    switch (b) {
    case Qt::LeftButton: out = TMouseButton::mbLeft; return true;
    case Qt::RightButton: out = TMouseButton::mbRight; return true;
    case Qt::MiddleButton: out = TMouseButton::mbMiddle; return true;
    default: return false;
    }
}

} // namespace

template <typename Handler>
bool TGraphicControl::Guarded(const char* where, Handler&& handler) noexcept
{
    try {
        try {
            handler();
            return true;
        } catch (const Exception& e) {
            Services().EventError(QString::fromLatin1(where), e.Message());
        } catch (const std::exception& e) {
            Services().EventError(QString::fromLatin1(where), QString::fromUtf8(e.what()));
        } catch (...) {
            Services().EventError(QString::fromLatin1(where), QStringLiteral("unknown exception"));
        }
    } catch (...) {
        // Reporting failed as well (out of memory, a service object that raises): the event still
        // ends here.
    }
    // The failed handler may have left the painter in any state; the next drawing begins anew.
    FCanvas.Release();
    return false;
}

TGraphicControl::TGraphicControl(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

TGraphicControl::~TGraphicControl()
{
    FCanvas.Release();
}

void TGraphicControl::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height)
{
    setGeometry(left, top, std::max(width, 0), std::max(height, 0));
    NotifyResize();
}

void TGraphicControl::NotifyResize()
{
    if (size() == FNotifiedSize)
        return;
    FNotifiedSize = size();
    EnsureSurface();
    Resize();
    Invalidate();
}

TRect TGraphicControl::VisibleRect() const
{
    // Clip the control by each ancestor's area, in control coordinates.
    QRect r = rect();
    QPoint offset(0, 0);
    const QWidget* w = this;
    while (w->parentWidget() && !w->isWindow()) {
        offset += w->pos();
        const QWidget* parent = w->parentWidget();
        r = r.intersected(parent->rect().translated(-offset));
        w = parent;
    }
    if (r.isEmpty())
        return {};
    // A control without clipping parents keeps a bounded surface at its top-left.
    r.setWidth(std::min(r.width(), MaxSurfaceSide));
    r.setHeight(std::min(r.height(), MaxSurfaceSide));
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

bool TGraphicControl::EnsureSurface()
{
    const TRect want = VisibleRect();
    if (want == FSurfaceRect && !FSurface.isNull() == !IsRectEmpty(want))
        return false;
    FCanvas.Release();
    FSurfaceRect = want;
    if (IsRectEmpty(want)) {
        FSurface = QImage();
    } else {
        FSurface = QImage(want.Width(), want.Height(), QImage::Format_RGB32);
        if (FSurface.isNull())
            FSurfaceRect = {};
        else
            FSurface.fill(Qt::white);
    }
    FCanvas.SetDevice(&FSurface, FSurfaceRect.TopLeft());
    FPaintPending = true;
    return true;
}

TCanvas& TGraphicControl::Canvas()
{
    EnsureSurface();
    // Whatever is drawn now must reach the window.
    QWidget::update();
    return FCanvas;
}

void TGraphicControl::Invalidate()
{
    FPaintPending = true;
    QWidget::update();
}

void TGraphicControl::RunPaint()
{
    FPaintPending = false;
    FCanvas.Release();
    if (FSurface.isNull())
        return;
    // Shares the pixels until the paint first draws, so that a paint that fails can put back the
    // last complete image instead of leaving half of a new one on the screen. It is not tried
    // again until the next Invalidate: an error that repeats would otherwise come with every
    // window update.
    // A control that renders off the screen and copies the finished picture in one step leaves
    // the surface alone when it fails before that: it needs no copy of the last image.
    const QImage lastComplete = PaintsOffScreen() ? QImage() : FSurface;
    const TRect lastRect = FSurfaceRect;
    try {
        Paint();
    } catch (...) {
        FCanvas.Release();
        if (FSurfaceRect == lastRect && !lastComplete.isNull())
            FSurface = lastComplete;
        throw;
    }
    FCanvas.Release();
}

bool TGraphicControl::SwapSurface(QImage& image)
{
    if (FSurface.isNull() || image.size() != FSurface.size() || image.format() != FSurface.format())
        return false;
    FCanvas.Release();
    FSurface.swap(image);
    QWidget::update();
    return true;
}

void TGraphicControl::Update()
{
    EnsureSurface();
    if (FPaintPending)
        RunPaint();
    QWidget::update();
}

void TGraphicControl::Repaint()
{
    Invalidate();
    Update();
}

void TGraphicControl::SetCursor(TCursor c)
{
    FCursor = c;
    setCursor(QCursor(ShapeOf(c)));
}

void TGraphicControl::SetHint(const QString& hint)
{
    FHint = hint;
    setToolTip(FShowHint ? hint : QString());
}

void TGraphicControl::SetShowHint(bool value)
{
    FShowHint = value;
    setToolTip(FShowHint ? FHint : QString());
}

void TGraphicControl::paintEvent(QPaintEvent*)
{
    Guarded("Paint", [this] {
        EnsureSurface();
        if (FPaintPending)
            RunPaint();
    });
    // The window shows the surface whether or not the paint succeeded.
    Guarded("Paint", [this] {
        FCanvas.Release();
        QPainter p(this);
        p.drawImage(QPoint(FSurfaceRect.Left, FSurfaceRect.Top), FSurface);
    });
}

void TGraphicControl::resizeEvent(QResizeEvent*)
{
    // A failed Resize handler still gets the new size painted.
    if (!Guarded("Resize", [this] { NotifyResize(); }))
        Invalidate();
}

void TGraphicControl::moveEvent(QMoveEvent*)
{
    Guarded("Move", [this] {
        if (EnsureSurface())
            QWidget::update();
    });
}

// Each notification passes the boundary by itself, so that one that fails does not keep the next
// from coming: a release always reaches MouseUp, and a press that failed makes no click.

void TGraphicControl::mousePressEvent(QMouseEvent* event)
{
    TMouseButton b;
    if (!ButtonOf(event->button(), b))
        return;
    const TShiftState shift = ShiftOf(event->modifiers(), event->buttons());
    const int32_t x = Round(event->position().x());
    const int32_t y = Round(event->position().y());
    const bool left = b == TMouseButton::mbLeft;
    if (left)
        FPressedLeft = true;
    if (!Guarded("MouseDown", [&] { MouseDown(b, shift, x, y); }) && left)
        FPressedLeft = false;
}

void TGraphicControl::mouseMoveEvent(QMouseEvent* event)
{
    const TShiftState shift = ShiftOf(event->modifiers(), event->buttons());
    const int32_t x = Round(event->position().x());
    const int32_t y = Round(event->position().y());
    Guarded("MouseMove", [&] { MouseMove(shift, x, y); });
}

void TGraphicControl::mouseReleaseEvent(QMouseEvent* event)
{
    TMouseButton b;
    if (!ButtonOf(event->button(), b))
        return;
    const TShiftState shift = ShiftOf(event->modifiers(), event->buttons());
    const int32_t x = Round(event->position().x());
    const int32_t y = Round(event->position().y());
    const bool click = b == TMouseButton::mbLeft && FPressedLeft && rect().contains(x, y);
    if (b == TMouseButton::mbLeft)
        FPressedLeft = false;
    if (click)
        Guarded("Click", [this] { Click(); });
    Guarded("MouseUp", [&] { MouseUp(b, shift, x, y); });
}

void TGraphicControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    TMouseButton b;
    if (!ButtonOf(event->button(), b))
        return;
    const TShiftState shift =
        TShiftState(ShiftOf(event->modifiers(), event->buttons()) | ssDouble);
    const int32_t x = Round(event->position().x());
    const int32_t y = Round(event->position().y());
    const bool left = b == TMouseButton::mbLeft;
    if (left) {
        FPressedLeft = true;
        Guarded("DblClick", [this] { DblClick(); });
    }
    if (!Guarded("MouseDown", [&] { MouseDown(b, shift, x, y); }) && left)
        FPressedLeft = false;
}

void TGraphicControl::enterEvent(QEnterEvent*)
{
    Guarded("MouseEnter", [this] { MouseEnter(); });
}

void TGraphicControl::leaveEvent(QEvent*)
{
    Guarded("MouseLeave", [this] { MouseLeave(); });
}

void TGraphicControl::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        Guarded("Deactivate", [this] { Deactivate(); });
    QWidget::changeEvent(event);
}

// ---- Default handlers: pass the notification on to the host --------------------------------

void TGraphicControl::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
}

void TGraphicControl::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    if (OnMouseMove)
        OnMouseMove(this, Shift, X, Y);
}

void TGraphicControl::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, X, Y);
}

void TGraphicControl::Click()
{
    if (OnClick)
        OnClick(this);
}

void TGraphicControl::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

void TGraphicControl::MouseEnter()
{
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TGraphicControl::MouseLeave()
{
    if (OnMouseLeave)
        OnMouseLeave(this);
}

} // namespace vevav
