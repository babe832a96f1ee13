#include "platform/GraphicControl.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "platform/Round.h"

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
    if (!FSurface.isNull())
        Paint();
    FCanvas.Release();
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
    EnsureSurface();
    if (FPaintPending)
        RunPaint();
    FCanvas.Release();
    QPainter p(this);
    p.drawImage(QPoint(FSurfaceRect.Left, FSurfaceRect.Top), FSurface);
}

void TGraphicControl::resizeEvent(QResizeEvent*)
{
    NotifyResize();
}

void TGraphicControl::moveEvent(QMoveEvent*)
{
    if (EnsureSurface())
        QWidget::update();
}

void TGraphicControl::mousePressEvent(QMouseEvent* event)
{
    TMouseButton b;
    if (!ButtonOf(event->button(), b))
        return;
    if (b == TMouseButton::mbLeft)
        FPressedLeft = true;
    MouseDown(b, ShiftOf(event->modifiers(), event->buttons()), Round(event->position().x()),
              Round(event->position().y()));
}

void TGraphicControl::mouseMoveEvent(QMouseEvent* event)
{
    MouseMove(ShiftOf(event->modifiers(), event->buttons()), Round(event->position().x()),
              Round(event->position().y()));
}

void TGraphicControl::mouseReleaseEvent(QMouseEvent* event)
{
    TMouseButton b;
    if (!ButtonOf(event->button(), b))
        return;
    const int32_t x = Round(event->position().x());
    const int32_t y = Round(event->position().y());
    const bool click = b == TMouseButton::mbLeft && FPressedLeft && rect().contains(x, y);
    if (b == TMouseButton::mbLeft)
        FPressedLeft = false;
    if (click)
        Click();
    MouseUp(b, ShiftOf(event->modifiers(), event->buttons()), x, y);
}

void TGraphicControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    TMouseButton b;
    if (!ButtonOf(event->button(), b))
        return;
    if (b == TMouseButton::mbLeft) {
        FPressedLeft = true;
        DblClick();
    }
    MouseDown(b, TShiftState(ShiftOf(event->modifiers(), event->buttons()) | ssDouble),
              Round(event->position().x()), Round(event->position().y()));
}

void TGraphicControl::enterEvent(QEnterEvent*)
{
    MouseEnter();
}

void TGraphicControl::leaveEvent(QEvent*)
{
    MouseLeave();
}

} // namespace vevav
