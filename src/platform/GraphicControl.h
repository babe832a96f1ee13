#pragma once
// A windowless control of the old toolkit on a QWidget. Everything drawn "on the control" goes into a
// surface image that holds only the part of the control its parents leave visible (a zoomed drawing
// can be far larger than any screen); paintEvent copies that image to the window. Drawing outside a
// paint (exclusive-or previews, handles) therefore behaves as it did on the old toolkit, and tests
// read the pixels a person would see without a window system.
//
// No exception leaves the control's Qt event handlers: each notification runs through one boundary
// that reports what it raised through the platform services and leaves the control usable.

#include <QImage>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "platform/Canvas.h"
#include "platform/Types.h"

namespace vevav {

enum class TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };

using TShiftState = uint16_t;
constexpr TShiftState ssShift = 1;
constexpr TShiftState ssAlt = 2;
constexpr TShiftState ssCtrl = 4;
constexpr TShiftState ssLeft = 8;
constexpr TShiftState ssRight = 16;
constexpr TShiftState ssMiddle = 32;
constexpr TShiftState ssDouble = 64;

// Cursor identifiers of the old toolkit.
using TCursor = int16_t;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

class TGraphicControl : public QWidget {
public:
    explicit TGraphicControl(QWidget* parent = nullptr);
    ~TGraphicControl() override;

    // Passed on by the default handlers MouseDown, MouseMove, MouseUp, Click, DblClick, MouseEnter
    // and MouseLeave; skipped when empty. Control coordinates.
    std::function<void(TGraphicControl* Sender, TMouseButton Button, TShiftState Shift, int32_t X,
                       int32_t Y)>
        OnMouseDown;
    std::function<void(TGraphicControl* Sender, TShiftState Shift, int32_t X, int32_t Y)>
        OnMouseMove;
    std::function<void(TGraphicControl* Sender, TMouseButton Button, TShiftState Shift, int32_t X,
                       int32_t Y)>
        OnMouseUp;
    std::function<void(TGraphicControl* Sender)> OnClick;
    std::function<void(TGraphicControl* Sender)> OnDblClick;
    std::function<void(TGraphicControl* Sender)> OnMouseEnter;
    std::function<void(TGraphicControl* Sender)> OnMouseLeave;

    int32_t Left() const { return x(); }
    int32_t Top() const { return y(); }
    int32_t Width() const { return width(); }
    int32_t Height() const { return height(); }
    int32_t ClientWidth() const { return width(); }
    int32_t ClientHeight() const { return height(); }
    void SetLeft(int32_t v) { SetBounds(v, Top(), Width(), Height()); }
    void SetTop(int32_t v) { SetBounds(Left(), v, Width(), Height()); }
    void SetWidth(int32_t v) { SetBounds(Left(), Top(), v, Height()); }
    void SetHeight(int32_t v) { SetBounds(Left(), Top(), Width(), v); }
    // Moves and sizes the control; a new size reaches Resize() before this returns, whether or not
    // the control is shown.
    void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height);
    TRect ClientRect() const { return {0, 0, Width(), Height()}; }

    // Asks for a repaint: Paint() runs at the next paint notification (or at Update()).
    // Virtual so that a control can forget what it derived from its picture (the component's
    // shape index) whenever a repaint is asked for, Repaint included.
    virtual void Invalidate();
    // Runs a pending repaint now.
    void Update();
    // Invalidate() and Update().
    void Repaint();
    bool PaintPending() const { return FPaintPending; }

    // The canvas onto the control's surface, in control coordinates.
    TCanvas& Canvas();
    // The surface image and the part of the control (control coordinates) it holds.
    const QImage& Surface() const { return FSurface; }
    TRect SurfaceRect() const { return FSurfaceRect; }

    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor c);
    QString Hint() const { return FHint; }
    void SetHint(const QString& hint);
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool value);

    // Largest surface side, in pixels, allocated for a control without clipping parents.
    static constexpr int MaxSurfaceSide = 4096; // larger than any screen side in use

protected:
    // Handlers the component overrides: the old toolkit's notifications. The mouse handlers pass
    // the notification on to the matching event; an override calls the base to keep doing so.
    // There are no key handlers: a graphic control takes no keyboard focus.
    //
    // Paint draws on Canvas(); if it raises, the surface keeps the image it had before the paint.
    virtual void Paint() {}
    // Makes `image` the surface and hands the old surface back in it, without copying pixels;
    // false (and nothing changes) unless it has the surface's size and format.
    bool SwapSurface(QImage& image);
    // True for a control whose Paint draws into an image of its own and copies it onto the
    // surface only at its end: a paint that raises before then has not touched the surface, so
    // no copy of the last image is kept while it runs.
    virtual bool PaintsOffScreen() const { return false; }
    virtual void Resize() {}
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
    virtual void MouseMove(TShiftState Shift, int32_t X, int32_t Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
    virtual void Click();
    virtual void DblClick();
    virtual void MouseEnter();
    virtual void MouseLeave();
    // The window stopped being the active one (the control takes no keyboard focus of its own):
    // a gesture under way will not see its release.
    virtual void Deactivate() {}

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The boundary between Qt's event loop and the control: runs `handler` and returns true, or
    // reports what it raised through the platform services (naming `where`), ends any painting on
    // the surface and returns false.
    template <typename Handler>
    bool Guarded(const char* where, Handler&& handler) noexcept;
    // Reallocates the surface when the visible part changed; returns true if it did.
    bool EnsureSurface();
    TRect VisibleRect() const;
    void NotifyResize();
    void RunPaint();

    QImage FSurface;
    TRect FSurfaceRect;
    TCanvas FCanvas;
    QSize FNotifiedSize{-1, -1};
    bool FPaintPending = true;
    bool FPressedLeft = false;
    TCursor FCursor = crDefault;
    QString FHint;
    bool FShowHint = false;
};

} // namespace vevav
