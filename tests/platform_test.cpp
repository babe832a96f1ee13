// Platform basics: rounding, integer rectangles, colours, pen/brush/font settings, the control and
// the boundary that keeps exceptions in its event handlers away from Qt's event loop.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <cmath>
#include <functional>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "TestServices.h"
#include "platform/Color.h"
#include "platform/Exceptions.h"
#include "platform/GraphicControl.h"
#include "platform/Graphics.h"
#include "platform/Round.h"
#include "platform/Services.h"
#include "platform/Types.h"

using namespace vevav;

// Halves round to the even neighbour, for example 2.5 to 2 and −1.5 to −2. Values outside int32
// clamp to its limits, infinities included, and NaN gives 0.
TEST(Round, NearestWithHalvesToEvenAndClamping)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double in;
        int32_t out;
    } cases[] = {
        {2.5, 2},   {3.5, 4},   {-0.5, 0},  {-1.5, -2}, {0.49, 0},         {-2.51, -3},
        {1e12, INT32_MAX},      {-1e12, INT32_MIN},     {inf, INT32_MAX}, {-inf, INT32_MIN},
        {std::nan(""), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Round(c.in), c.out) << c.in;
}

// Rectangles are half-open, so the right and bottom edges are outside.
TEST(Rect, InflateAndPtInRectExcludeRightAndBottom)
{
    TRect r = Rect(0, 0, 10, 10);
    EXPECT_TRUE(PtInRect(r, Point(0, 0)));
    EXPECT_TRUE(PtInRect(r, Point(9, 9)));
    EXPECT_FALSE(PtInRect(r, Point(10, 5)));
    EXPECT_FALSE(PtInRect(r, Point(5, 10)));

    // A negative amount shrinks the rectangle: (0, 0, 10, 10) grown by 2 across and shrunk by 3
    // down gives (−2, 3, 12, 7).
    ASSERT_TRUE(InflateRect(r, 2, -3));
    EXPECT_EQ(r, Rect(-2, 3, 12, 7));

    TRect edge = Rect(INT32_MAX - 1, 0, INT32_MAX, 5);
    // Growing past INT32_MAX fails and leaves the rectangle unchanged.
    EXPECT_FALSE(InflateRect(edge, 5, 5));
    EXPECT_EQ(edge, Rect(INT32_MAX - 1, 0, INT32_MAX, 5));

    TRect out;
    EXPECT_TRUE(IntersectRect(out, Rect(0, 0, 10, 10), Rect(5, 5, 20, 20)));
    EXPECT_EQ(out, Rect(5, 5, 10, 10));
    // Rectangles that only share the edge x = 10 have no intersection.
    EXPECT_FALSE(IntersectRect(out, Rect(0, 0, 10, 10), Rect(10, 0, 20, 10)));
}

TEST(Color, ConversionsAndSystemColours)
{
    EXPECT_EQ(ToQColor(clRed), QColor(255, 0, 0));
    EXPECT_EQ(ToQColor(clBlue), QColor(0, 0, 255));
    EXPECT_EQ(ToQColor(RGB(1, 2, 3)), QColor(1, 2, 3));
    // TColor keeps red in the low byte, so (10, 20, 30) packs as 0x00 1E 14 0A, which is blue,
    // green, red.
    EXPECT_EQ(FromQColor(QColor(10, 20, 30)), 0x001E140Au);
    EXPECT_EQ(ColorToRGB(clWindowText), clBlack);
    EXPECT_EQ(ColorToRGB(clBtnFace), RGB(0xF0, 0xF0, 0xF0));
    // clDefault has no colour of its own, so the second argument is returned.
    EXPECT_EQ(ColorToRGB(clDefault, clWhite), clWhite);
}

TEST(GraphicsObjects, ChangeNotificationAndAssign)
{
    int changes = 0;
    TPen pen;
    pen.OnChange = [&] { ++changes; };
    pen.SetColor(clRed);
    pen.SetColor(clRed); // unchanged: no notification
    pen.SetWidth(0);     // a pen is at least one pixel wide
    EXPECT_EQ(pen.Width(), 1);
    // A single notification counts three calls: red, red again, and width 0. The width stays at 1,
    // so repeating red and asking for 0 change nothing.
    EXPECT_EQ(changes, 1);
    TPen other;
    other.SetWidth(7);
    other.SetMode(TPenMode::pmXor);
    pen.Assign(other);
    // Assign notifies once and copies everything, so the pen takes other's default colour, black.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(pen.Width(), 7);
    EXPECT_EQ(pen.Mode(), TPenMode::pmXor);
    EXPECT_EQ(pen.Color(), clBlack);

    TBrush brush;
    brush.SetStyle(TBrushStyle::bsClear);
    brush.SetColor(clLime); // a colour makes a hollow brush solid again
    EXPECT_EQ(brush.Style(), TBrushStyle::bsSolid);

    TFont font;
    EXPECT_EQ(font.PixelsPerInch(), 96);
    font.SetSize(8);
    // Height is the negative pixel height at 96 ppi: −Round(8 × 96 / 72) = −Round(10.67) = −11.
    // The reverse gives 16 × 72 / 96 = 12.
    EXPECT_EQ(font.Height(), -11);
    font.SetHeight(-16);
    EXPECT_EQ(font.Size(), 12);
    // Unknown style bits such as 0x80 are dropped.
    font.SetStyle(fsBold | fsItalic | 0x80);
    EXPECT_EQ(font.Style(), fsBold | fsItalic);
    TFont copy;
    copy.Assign(font);
    EXPECT_EQ(copy.Height(), -16);
    EXPECT_EQ(copy.Style(), fsBold | fsItalic);
}

TEST(Services, MessagesAreRecordedAndResolutionIsFixed)
{
    // The recorder is reset first, so earlier tests' messages do not show in the lists.
    test::ResetRecorder();
    Services().MessageBox(QStringLiteral("error"));
    Services().Terminate();
    EXPECT_EQ(test::Recorder().Messages, QStringList{QStringLiteral("error")});
    EXPECT_EQ(test::Recorder().TerminateRequests, 1);
    EXPECT_EQ(Screen::PixelsPerInch(), 96);
}

namespace {

// Records every resize and mouse handler call as text in Log, and paints the client area silver,
// so the tests can check order and timing.
class TProbeControl : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    std::vector<std::string> Log;
    int Paints = 0;
    QSize SizeAtResize;

protected:
    void Paint() override
    {
        ++Paints;
        Canvas().Brush().SetColor(clSilver);
        Canvas().FillRect(ClientRect());
    }
    void Resize() override
    {
        // The size is recorded inside the handler, so it shows that Width and Height are already
        // updated when Resize runs.
        SizeAtResize = QSize(Width(), Height());
        Log.push_back("resize");
    }
    void MouseDown(TMouseButton, TShiftState s, int32_t x, int32_t y) override
    {
        Log.push_back("down " + std::to_string(x) + "," + std::to_string(y) +
                      ((s & ssShift) ? " shift" : "") + ((s & ssDouble) ? " double" : ""));
    }
    void MouseMove(TShiftState, int32_t x, int32_t y) override
    {
        Log.push_back("move " + std::to_string(x) + "," + std::to_string(y));
    }
    void MouseUp(TMouseButton, TShiftState, int32_t x, int32_t y) override
    {
        Log.push_back("up " + std::to_string(x) + "," + std::to_string(y));
    }
    void Click() override { Log.push_back("click"); }
    void DblClick() override { Log.push_back("dblclick"); }
};

// Delivers a mouse event straight to the widget. A release reports no buttons held, and every
// other type reports b as held.
void Send(QWidget& w, QEvent::Type type, QPoint p, Qt::MouseButton b, Qt::KeyboardModifiers m = {})
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(b);
    QMouseEvent e(type, QPointF(p), w.mapToGlobal(QPointF(p)), b, held, m);
    QApplication::sendEvent(&w, &e);
}

} // namespace

TEST(GraphicControl, HiddenControlResizesAndPaintsSynchronously)
{
    TProbeControl control;
    // A control with no parent that is never shown resizes at once. The resize is already in Log
    // when SetBounds returns.
    control.SetBounds(40, 89, 465, 321);
    ASSERT_FALSE(control.Log.empty());
    EXPECT_EQ(control.Log.back(), "resize");
    EXPECT_EQ(control.SizeAtResize, QSize(465, 321));
    control.Log.clear();
    control.SetBounds(10, 10, 465, 321); // a move alone is no resize
    EXPECT_TRUE(control.Log.empty());

    // Update paints at once when a paint is pending, and a second Update with nothing pending does
    // not paint.
    control.Update();
    EXPECT_EQ(control.Paints, 1);
    control.Update(); // nothing pending
    EXPECT_EQ(control.Paints, 1);
    EXPECT_EQ(control.SurfaceRect(), Rect(0, 0, 465, 321));
    EXPECT_EQ(control.Canvas().Pixels(464, 320), clSilver);

    // Drawing on the control's canvas outside a paint stays on its surface.
    control.Canvas().Pen().SetMode(TPenMode::pmXor);
    control.Canvas().Pen().SetColor(clWhite);
    control.Canvas().MoveTo(0, 0);
    control.Canvas().LineTo(10, 0);
    // Xor with white inverts silver, and the result is read back from the surface straight away.
    EXPECT_EQ(control.Canvas().Pixels(5, 0), clSilver ^ clWhite);
}

TEST(GraphicControl, SurfaceHoldsOnlyTheVisiblePart)
{
    QWidget viewport;
    viewport.resize(300, 200);
    auto* control = new TProbeControl(&viewport);
    // The control is far larger than its 300 x 200 viewport, and its origin is at (−1000, −500).
    // Its surface holds only the visible part, control pixels (1000, 500) through (1299, 699).
    control->SetBounds(-1000, -500, 20000, 30000);
    control->Update();
    EXPECT_EQ(control->SurfaceRect(), Rect(1000, 500, 1300, 700));
    EXPECT_EQ(control->Surface().size(), QSize(300, 200));
    control->Canvas().SetPixels(1010, 510, clRed);
    EXPECT_EQ(control->Canvas().Pixels(1010, 510), clRed);
    // (10, 10) lies outside that surface, so reading it gives CLR_INVALID.
    EXPECT_EQ(control->Canvas().Pixels(10, 10), CLR_INVALID);
}

TEST(GraphicControl, MouseNotificationsReachTheHandlers)
{
    TProbeControl control;
    control.SetBounds(0, 0, 100, 100);
    control.Log.clear();
    Send(control, QEvent::MouseButtonPress, {10, 20}, Qt::LeftButton, Qt::ShiftModifier);
    Send(control, QEvent::MouseMove, {12, 22}, Qt::NoButton);
    Send(control, QEvent::MouseButtonRelease, {12, 22}, Qt::LeftButton);
    Send(control, QEvent::MouseButtonDblClick, {12, 22}, Qt::LeftButton);
    // The click is logged before the release handler. A double-click event gives dblclick and then
    // a press flagged as double.
    const std::vector<std::string> expected = {"down 10,20 shift", "move 12,22", "click",
                                               "up 12,22", "dblclick", "down 12,22 double"};
    EXPECT_EQ(control.Log, expected);
}

namespace {

// Paints its client area in one colour; a fault set for the next paint or resize is raised after
// the paint has drawn (half a new image on the surface) or inside the resize handler.
class TFaultyControl : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    TColor Fill = clSilver;
    int Paints = 0;
    std::function<void()> PaintFault;
    std::function<void()> ResizeFault;

protected:
    void Paint() override
    {
        ++Paints;
        Canvas().Brush().SetColor(Fill);
        Canvas().FillRect(ClientRect());
        RaiseOnce(PaintFault);
    }
    void Resize() override { RaiseOnce(ResizeFault); }

private:
    static void RaiseOnce(std::function<void()>& fault)
    {
        // The stored fault is cleared before it is called, so it throws only once even if the
        // handler runs again.
        if (fault)
            std::exchange(fault, nullptr)();
    }
};

} // namespace

TEST(EventBoundary, APaintThatThrowsKeepsTheLastImageAndLaterPaintsRun)
{
    test::ResetRecorder();
    TFaultyControl control;
    control.SetBounds(0, 0, 60, 40);
    control.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
    control.repaint();
    ASSERT_EQ(control.Canvas().Pixels(30, 20), clSilver);

    const struct {
        std::function<void()> fault;
        QString error;
    } faults[] = {
        {[] { throw EComponentError(QString::fromLatin1("Invalid name")); },
         "Paint: Invalid name"},
        {[] { throw std::bad_alloc(); }, "Paint: std::bad_alloc"},
        {[] { throw 42; }, "Paint: unknown exception"},
    };
    int paints = control.Paints;
    TColor last = clSilver;
    for (const auto& f : faults) {
        test::ResetRecorder();
        control.PaintFault = f.fault;
        control.Fill = clRed;
        control.Invalidate();
        control.repaint(); // paintEvent runs now on the offscreen platform
        EXPECT_EQ(test::Recorder().Errors, QStringList{f.error});
        EXPECT_EQ(control.Paints, ++paints);
        // The surface and the window keep the last complete image, not the half-drawn red one.
        EXPECT_EQ(control.Canvas().Pixels(30, 20), last);
        EXPECT_EQ(control.grab().toImage().pixelColor(30, 20), ToQColor(last));

        // The next paint runs and draws.
        last = last == clSilver ? clBlue : clSilver;
        control.Fill = last;
        control.Invalidate();
        control.repaint();
        EXPECT_EQ(control.Paints, ++paints);
        EXPECT_EQ(control.Canvas().Pixels(30, 20), last);
        // The good paint adds no error, so the only entry is the failed paint's.
        EXPECT_EQ(test::Recorder().Errors.size(), 1);
    }

    // A resize handler that throws is reported, and the new size is still painted.
    test::ResetRecorder();
    control.ResizeFault = [] { throw std::runtime_error("no room"); };
    control.Fill = clLime;
    control.resize(80, 50);
    EXPECT_EQ(test::Recorder().Errors, QStringList{QStringLiteral("Resize: no room")});
    control.repaint();
    // Even though Resize threw, the new bottom-right pixel (79, 49) is painted lime.
    EXPECT_EQ(control.Canvas().Pixels(79, 49), clLime);
}

TEST(EventBoundary, MouseNotificationsThatThrowAreReportedAndTheNextOnesArrive)
{
    test::ResetRecorder();
    TGraphicControl control;
    control.SetBounds(0, 0, 100, 100);
    control.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));

    std::vector<std::string> log;
    bool failDown = false, failClick = false, failEnter = false;
    auto at = [](int32_t x, int32_t y) { return std::to_string(x) + "," + std::to_string(y); };
    control.OnMouseDown = [&](TGraphicControl* sender, TMouseButton button, TShiftState shift,
                              int32_t x, int32_t y) {
        EXPECT_EQ(sender, &control);
        log.push_back("down " + at(x, y) + (button == TMouseButton::mbRight ? " right" : "") +
                      ((shift & ssShift) ? " shift" : ""));
        if (std::exchange(failDown, false))
            throw EComponentError(QStringLiteral("Invalid name"));
    };
    control.OnMouseMove = [&](TGraphicControl*, TShiftState, int32_t x, int32_t y) {
        log.push_back("move " + at(x, y));
    };
    control.OnMouseUp = [&](TGraphicControl*, TMouseButton, TShiftState, int32_t x, int32_t y) {
        log.push_back("up " + at(x, y));
    };
    control.OnClick = [&](TGraphicControl*) {
        log.push_back("click");
        if (std::exchange(failClick, false))
            throw std::runtime_error("host failure");
    };
    // A press that failed makes no click, but its release still arrives.
    failDown = true;
    // The failed press sets no click, but the release is still handled and logged.
    QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(10, 20));
    // A click that failed still lets the release through.
    failClick = true;
    QTest::mouseClick(&control, Qt::LeftButton, Qt::ShiftModifier, QPoint(30, 40));
    // Afterwards everything arrives as usual.
    QTest::mouseMove(&control, QPoint(31, 41));
    QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(50, 60));
    QTest::mouseClick(&control, Qt::RightButton, {}, QPoint(5, 6));
    std::vector<std::string> expected = {
        "down 10,20", "up 10,20",                       // no click after the failed press
        "down 30,40 shift", "click", "up 30,40",        // the failed click
        "move 31,41", "down 50,60", "click", "up 50,60", // as usual
        "down 5,6 right", "up 5,6",
    };
    EXPECT_EQ(log, expected);
    // Only the two failures are recorded, each prefixed with the name of its handler.
    EXPECT_EQ(test::Recorder().Errors,
              (QStringList{QStringLiteral("MouseDown: Invalid name"),
                           QStringLiteral("Click: host failure")}));

    // Entering and leaving, the first entry failing.
    log.clear();
    control.OnMouseEnter = [&](TGraphicControl*) {
        log.push_back("enter");
        if (std::exchange(failEnter, false))
            throw std::runtime_error("enter failure");
    };
    control.OnMouseLeave = [&](TGraphicControl*) { log.push_back("leave"); };
    failEnter = true;
    // The same enter event is sent twice. The first entry throws, and the second must still reach
    // the handler.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), control.mapToGlobal(QPointF(1, 1)));
    QApplication::sendEvent(&control, &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&control, &leave);
    QApplication::sendEvent(&control, &enter);
    expected = {"enter", "leave", "enter"};
    EXPECT_EQ(log, expected);
    // The recorder was not reset after the mouse checks, so the two earlier errors remain and the
    // enter failure is the third.
    EXPECT_EQ(test::Recorder().Errors.size(), 3);
    EXPECT_EQ(test::Recorder().Errors.back(), QStringLiteral("MouseEnter: enter failure"));
}
