#pragma once
// Mouse gestures on the test component, driven through its own handlers with control pixels.

#include "DocumentFixture.h"

namespace vevav::test {

class MouseTest : public DocumentTest {
protected:
    void Press(int32_t x, int32_t y, TShiftState shift = 0,
               TMouseButton button = TMouseButton::mbLeft)
    {
        Doc->MouseDown(button, shift, x, y);
    }
    void Release(int32_t x, int32_t y, TShiftState shift = 0,
                 TMouseButton button = TMouseButton::mbLeft)
    {
        Doc->MouseUp(button, shift, x, y);
    }
    void MoveTo(int32_t x, int32_t y, TShiftState shift = 0) { Doc->MouseMove(shift, x, y); }
    // A press and a release at one spot, after the mouse came there.
    void Click(int32_t x, int32_t y, TShiftState shift = 0)
    {
        MoveTo(x, y, shift);
        Press(x, y, shift);
        Release(x, y, shift);
    }
    // Press, a few moves on the way, release.
    void Drag(int32_t x0, int32_t y0, int32_t x1, int32_t y1, TShiftState shift = 0)
    {
        MoveTo(x0, y0, shift);
        Press(x0, y0, shift);
        for (int k = 1; k <= 4; ++k)
            MoveTo(x0 + (x1 - x0) * k / 4, y0 + (y1 - y0) * k / 4, shift | ssLeft);
        Release(x1, y1, shift);
    }
    // The picture a repaint from scratch gives now.
    QImage CleanPicture()
    {
        Doc->Repaint();
        return Doc->Surface().copy();
    }
    TMyShape* Last() { return Doc->GetShapeByNo(Doc->GetShapesCount() - 1); }
};

} // namespace vevav::test
