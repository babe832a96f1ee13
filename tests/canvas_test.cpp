// Canvas drawing semantics: excluded right and bottom edges, the missing end pixel of a line, pen
// modes that undo themselves, bitmaps, transparency and text.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QTransform>
#include <cmath>
#include <functional>
#include <limits>
#include <random>

#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Exceptions.h"
#include "platform/PolygonFill.h"
#include "platform/Region.h"
#include "platform/Stream.h"

using namespace vevav;

namespace {

// A bitmap with a pattern in it, so that combining pen modes show up in every pixel.
void FillPattern(TBitmap& bmp)
{
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x)
            bmp.Canvas().SetPixels(x, y, RGB(uint8_t(x * 7), uint8_t(y * 13), uint8_t((x ^ y) * 5)));
}

int CountNot(const TBitmap& bmp, TColor background)
{
    int n = 0;
    auto& canvas = const_cast<TBitmap&>(bmp).Canvas();
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x)
            n += canvas.Pixels(x, y) != background;
    return n;
}

} // namespace

TEST(Canvas, LineToLeavesOutItsEndPixel)
{
    TBitmap bmp(10, 10);
    TCanvas& c = bmp.Canvas();
    c.Pen().SetColor(clBlack);
    c.MoveTo(1, 1);
    c.LineTo(5, 1);
    for (int x = 1; x <= 4; ++x)
        EXPECT_EQ(c.Pixels(x, 1), clBlack) << x;
    EXPECT_EQ(c.Pixels(5, 1), clWhite);
    EXPECT_EQ(c.PenPos(), Point(5, 1));

    c.MoveTo(8, 2);
    c.LineTo(8, 6);
    EXPECT_EQ(c.Pixels(8, 5), clBlack);
    EXPECT_EQ(c.Pixels(8, 6), clWhite);
    EXPECT_EQ(CountNot(bmp, clWhite), 8);
}

TEST(Canvas, RectangleAndFillRectLeaveOutRightAndBottom)
{
    TBitmap bmp(12, 12);
    TCanvas& c = bmp.Canvas();
    c.Pen().SetColor(clBlack);
    c.Brush().SetColor(clRed);
    c.Rectangle(2, 2, 7, 6);
    // The outline covers columns 2..6 and rows 2..5; the inside is filled.
    EXPECT_EQ(c.Pixels(2, 2), clBlack);
    EXPECT_EQ(c.Pixels(6, 5), clBlack);
    EXPECT_EQ(c.Pixels(3, 3), clRed);
    EXPECT_EQ(c.Pixels(5, 4), clRed);
    EXPECT_EQ(c.Pixels(7, 3), clWhite);
    EXPECT_EQ(c.Pixels(3, 6), clWhite);
    EXPECT_EQ(CountNot(bmp, clWhite), 5 * 4);

    TBitmap fill(12, 12);
    fill.Canvas().Brush().SetColor(clBlue);
    fill.Canvas().FillRect(Rect(1, 1, 4, 3));
    EXPECT_EQ(CountNot(fill, clWhite), 3 * 2);
    EXPECT_EQ(fill.Canvas().Pixels(3, 2), clBlue);
    EXPECT_EQ(fill.Canvas().Pixels(4, 2), clWhite);

    // Without a pen the filled area ends one pixel earlier still.
    TBitmap nopen(12, 12);
    nopen.Canvas().Pen().SetStyle(TPenStyle::psClear);
    nopen.Canvas().Brush().SetColor(clBlue);
    nopen.Canvas().Rectangle(0, 0, 5, 5);
    EXPECT_EQ(CountNot(nopen, clWhite), 4 * 4);
}

TEST(Canvas, EllipseStaysInsideItsBox)
{
    TBitmap bmp(20, 20);
    TCanvas& c = bmp.Canvas();
    c.Brush().SetColor(clRed);
    c.Ellipse(3, 4, 13, 12);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            if (x < 3 || x >= 13 || y < 4 || y >= 12) {
                ASSERT_EQ(c.Pixels(x, y), clWhite) << x << "," << y;
            }
    EXPECT_EQ(c.Pixels(8, 8), clRed);
    EXPECT_EQ(c.Pixels(8, 4), clBlack);
    EXPECT_EQ(c.Pixels(3, 4), clWhite); // corner of the box is outside the ellipse
}

TEST(Canvas, CombiningPenModesDrawnTwiceRestoreTheImage)
{
    struct Case {
        const char* name;
        TPenMode mode;
        int width;
        TBrushStyle brush;
    };
    const Case cases[] = {
        {"xor thin, solid brush", TPenMode::pmXor, 1, TBrushStyle::bsSolid},
        {"xor wide, hollow", TPenMode::pmXor, 5, TBrushStyle::bsClear},
        {"not-xor thin, hatched", TPenMode::pmNotXor, 1, TBrushStyle::bsDiagCross},
        {"not-xor wide, solid", TPenMode::pmNotXor, 4, TBrushStyle::bsSolid},
        {"invert", TPenMode::pmNot, 3, TBrushStyle::bsSolid},
    };
    const std::function<void(TCanvas&)> shapes[] = {
        [](TCanvas& c) { c.Rectangle(3, 4, 40, 30); },
        [](TCanvas& c) { c.Ellipse(-5, 10, 35, 45); },
        [](TCanvas& c) { c.MoveTo(0, 0); c.LineTo(47, 31); },
        [](TCanvas& c) { c.Polygon({{5, 5}, {40, 8}, {10, 40}, {30, 2}}); },
        [](TCanvas& c) { c.Polyline({{1, 40}, {20, 20}, {20, 45}, {44, 1}}); },
    };
    for (const Case& k : cases) {
        TBitmap bmp(48, 48);
        FillPattern(bmp);
        const QImage before = bmp.Image().copy();
        TCanvas& c = bmp.Canvas();
        c.Pen().SetMode(k.mode);
        c.Pen().SetWidth(k.width);
        c.Pen().SetColor(RGB(200, 40, 90));
        c.Brush().SetColor(RGB(30, 160, 70));
        c.Brush().SetStyle(k.brush);
        for (const auto& draw : shapes) {
            draw(c);
            EXPECT_NE(bmp.Image(), before) << k.name;
            draw(c);
            EXPECT_EQ(bmp.Image(), before) << k.name;
        }
    }
}

TEST(Canvas, ExclusiveOrCombinesWithTheBackground)
{
    TBitmap bmp(8, 8);
    TCanvas& c = bmp.Canvas();
    c.Pen().SetMode(TPenMode::pmXor);
    c.Pen().SetColor(clRed);
    c.MoveTo(0, 0);
    c.LineTo(4, 0);
    EXPECT_EQ(c.Pixels(1, 0), clWhite ^ clRed);
    c.Pen().SetMode(TPenMode::pmNotXor);
    c.MoveTo(0, 2);
    c.LineTo(4, 2);
    EXPECT_EQ(c.Pixels(1, 2), clRed); // not (white xor red) == red
}

TEST(Canvas, PixelsOutsideAreInvalidAndIgnored)
{
    TBitmap bmp(4, 3);
    TCanvas& c = bmp.Canvas();
    c.SetPixels(3, 2, clBlue);
    EXPECT_EQ(c.Pixels(3, 2), clBlue);
    for (TPoint p : {Point(-1, 0), Point(4, 0), Point(0, 3), Point(0, -1)}) {
        EXPECT_EQ(c.Pixels(p.X, p.Y), CLR_INVALID);
        c.SetPixels(p.X, p.Y, clRed); // no effect, no crash
    }
    // A canvas with an origin addresses part of a larger surface.
    QImage part(10, 10, QImage::Format_RGB32);
    part.fill(Qt::white);
    TCanvas offset(&part, Point(100, 200));
    offset.SetPixels(105, 203, clRed);
    EXPECT_EQ(part.pixel(5, 3), qRgb(255, 0, 0));
    EXPECT_EQ(offset.Pixels(105, 203), clRed);
    EXPECT_EQ(offset.Pixels(5, 3), CLR_INVALID);
}

TEST(Canvas, DrawStretchDrawAndCopyRect)
{
    TBitmap src(3, 2);
    src.Canvas().SetPixels(0, 0, clRed);
    src.Canvas().SetPixels(2, 1, clBlue);

    TBitmap dst(10, 10);
    dst.Canvas().Draw(4, 5, src);
    EXPECT_EQ(dst.Canvas().Pixels(4, 5), clRed);
    EXPECT_EQ(dst.Canvas().Pixels(6, 6), clBlue);
    EXPECT_EQ(dst.Canvas().Pixels(5, 5), clWhite);

    // The transparent colour (automatic: the bottom-left pixel, white here) is not drawn.
    TBitmap under(10, 10);
    under.Canvas().Brush().SetColor(clLime);
    under.Canvas().FillRect(Rect(0, 0, 10, 10));
    src.SetTransparent(true);
    under.Canvas().Draw(0, 0, src);
    EXPECT_EQ(under.Canvas().Pixels(0, 0), clRed);
    EXPECT_EQ(under.Canvas().Pixels(1, 0), clLime);
    src.SetTransparent(false);

    TBitmap big(9, 4);
    big.Canvas().StretchDraw(Rect(0, 0, 9, 4), src);
    EXPECT_EQ(big.Canvas().Pixels(0, 0), clRed);
    EXPECT_EQ(big.Canvas().Pixels(2, 1), clRed);
    EXPECT_EQ(big.Canvas().Pixels(8, 3), clBlue);
    EXPECT_EQ(big.Canvas().Pixels(4, 1), clWhite);

    TBitmap copy(5, 5);
    copy.Canvas().CopyRect(Rect(1, 1, 3, 2), src.Canvas(), Rect(0, 0, 2, 1));
    EXPECT_EQ(copy.Canvas().Pixels(1, 1), clRed);
    EXPECT_EQ(copy.Canvas().Pixels(2, 1), clWhite);

    // Exclusive-or copying twice restores the destination.
    TBitmap xr(6, 6);
    FillPattern(xr);
    const QImage before = xr.Image().copy();
    xr.Canvas().SetCopyMode(cmSrcInvert);
    xr.Canvas().Draw(1, 1, src);
    EXPECT_NE(xr.Image(), before);
    xr.Canvas().Draw(1, 1, src);
    EXPECT_EQ(xr.Image(), before);
}

TEST(Canvas, TextExtentGrowsWithHeightAndTextLandsBelowItsPoint)
{
    TBitmap bmp(200, 80);
    TCanvas& c = bmp.Canvas();
    c.Font().SetName(QStringLiteral("DejaVu Sans"));
    c.Font().SetHeight(-11);
    const TSize small = c.TextExtent(QStringLiteral("Hello"));
    c.Font().SetHeight(-22);
    const TSize large = c.TextExtent(QStringLiteral("Hello"));
    EXPECT_GT(small.cx, 10);
    EXPECT_GT(large.cx, small.cx * 3 / 2);
    EXPECT_GT(large.cy, small.cy * 3 / 2);

    c.Brush().SetStyle(TBrushStyle::bsClear);
    c.Font().SetColor(clBlack);
    c.TextOut(20, 30, QStringLiteral("Hello"));
    int inside = 0, outside = 0;
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x) {
            if (c.Pixels(x, y) == clWhite)
                continue;
            const bool in = x >= 20 && x < 20 + large.cx && y >= 30 && y < 30 + large.cy;
            (in ? inside : outside)++;
        }
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(c.PenPos(), Point(20 + large.cx, 30));
}

TEST(Canvas, MovingTheOriginKeepsPaintingOnTheDevice)
{
    // A recording closes when its painter ends: what was drawn before the move must be in it too.
    QPicture picture;
    picture.setBoundingRect(QRect(0, 0, 40, 20));
    {
        TCanvas c(&picture);
        c.Brush().SetColor(clRed);
        c.FillRect(Rect(0, 0, 10, 10));
        c.SetOrigin(Point(-20, 0)); // canvas point (0, 0) is now device point (20, 0)
        c.Brush().SetColor(clBlue);
        c.FillRect(Rect(0, 0, 10, 10));
        c.Release();
    }
    QImage played(40, 20, QImage::Format_RGB32);
    played.fill(Qt::white);
    {
        QPainter p(&played);
        p.drawPicture(0, 0, picture);
    }
    EXPECT_EQ(played.pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(played.pixel(25, 5), qRgb(0, 0, 255));
    EXPECT_EQ(played.pixel(15, 5), qRgb(255, 255, 255));

    // A clip region selected before the move clips at the same canvas place after it.
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    TCanvas c(&image);
    const TRegion clip = TRegion::CreateRectRgn(Rect(0, 0, 10, 10));
    c.SelectClipRgn(&clip);
    c.Brush().SetColor(clRed);
    c.FillRect(Rect(-40, -20, 40, 20));
    c.SetOrigin(Point(-20, 0));
    c.Brush().SetColor(clBlue);
    c.FillRect(Rect(-40, -20, 40, 20));
    EXPECT_EQ(c.Pixels(5, 5), clBlue);
    c.Release();
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool red = y < 10 && x < 10;
            const bool blue = y < 10 && x >= 20 && x < 30;
            const QRgb want = red    ? qRgb(255, 0, 0)
                              : blue ? qRgb(0, 0, 255)
                                     : qRgb(255, 255, 255);
            ASSERT_EQ(image.pixel(x, y), want) << x << "," << y;
        }
}

TEST(Canvas, DrawBitmapTransformedMapsBitmapPixelsOntoTheCanvas)
{
    TBitmap src(5, 3);
    FillPattern(src);
    src.Canvas().SetPixels(0, 2, clWhite); // the automatic transparent colour

    // Moved only, it draws what Draw draws, transparent or not, partly off the device or not.
    const struct {
        TPoint at;
        bool transparent;
    } moves[] = {{{4, 5}, false}, {{4, 5}, true}, {{-2, 8}, false}, {{9, -1}, true}};
    for (const auto& m : moves) {
        src.SetTransparent(m.transparent);
        TBitmap drawn(12, 10), transformed(12, 10);
        FillPattern(drawn);
        FillPattern(transformed);
        drawn.Canvas().Draw(m.at.X, m.at.Y, src);
        transformed.Canvas().DrawBitmapTransformed(src, QTransform::fromTranslate(m.at.X, m.at.Y));
        EXPECT_EQ(transformed.Image(), drawn.Image()) << m.at.X << "," << m.at.Y;
    }
    src.SetTransparent(false);

    // A quarter turn clockwise (x' = 5 - y, y' = 3 + x): bitmap pixel (0, 0) lands on canvas
    // pixel (4, 3) and pixel (2, 1) on (3, 5); the 3 x 2 bitmap covers 2 x 3 pixels.
    TBitmap corners(3, 2);
    corners.Canvas().SetPixels(0, 0, clRed);
    corners.Canvas().SetPixels(2, 1, clBlue);
    TBitmap turned(10, 10);
    turned.Canvas().Brush().SetColor(clLime);
    turned.Canvas().FillRect(Rect(0, 0, 10, 10));
    turned.Canvas().DrawBitmapTransformed(corners, QTransform(0, 1, -1, 0, 5, 3));
    EXPECT_EQ(turned.Canvas().Pixels(4, 3), clRed);
    EXPECT_EQ(turned.Canvas().Pixels(3, 5), clBlue);
    int covered = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            covered += turned.Canvas().Pixels(x, y) != clLime;
    EXPECT_EQ(covered, 6);

    // Nothing for transforms that cannot place a pixel.
    const QImage before = turned.Image().copy();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    turned.Canvas().DrawBitmapTransformed(corners, QTransform::fromScale(0, 1));
    turned.Canvas().DrawBitmapTransformed(corners, QTransform::fromTranslate(nan, 0));
    EXPECT_EQ(turned.Image(), before);
}

TEST(Canvas, DrawBitmapTransformedHonoursTheClipRegionAndLeavesThePainterAsItWas)
{
    // A device holding part of a surface: canvas point (100, 200) is device pixel (0, 0).
    QImage part(20, 20, QImage::Format_RGB32);
    part.fill(Qt::white);
    TCanvas c(&part, Point(100, 200));
    TBitmap red(4, 4);
    red.Canvas().Brush().SetColor(clRed);
    red.Canvas().FillRect(Rect(0, 0, 4, 4));
    const TRegion clip = TRegion::CreateRectRgn(Rect(104, 204, 120, 220));
    c.SelectClipRgn(&clip);
    // Twice the size at (102, 202): canvas 102..109 would be red, the clip region cuts at 104.
    c.DrawBitmapTransformed(red, QTransform::fromScale(2, 2) * QTransform::fromTranslate(102, 202));
    // Later drawing is neither stretched nor moved, and still clipped.
    c.Brush().SetColor(clBlue);
    c.FillRect(Rect(100, 200, 106, 206));
    c.Release();
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool blue = x >= 4 && x < 6 && y >= 4 && y < 6;
            const bool red = !blue && x >= 4 && x < 10 && y >= 4 && y < 10;
            const QRgb want = blue  ? qRgb(0, 0, 255)
                              : red ? qRgb(255, 0, 0)
                                    : qRgb(255, 255, 255);
            ASSERT_EQ(part.pixel(x, y), want) << x << "," << y;
        }
}

TEST(Bitmap, ResizingKeepsPixelsAndRowsAreBlueGreenRed)
{
    TBitmap bmp(2, 2);
    bmp.Canvas().SetPixels(1, 1, RGB(10, 20, 30));
    bmp.SetSize(4, 3);
    EXPECT_EQ(bmp.Width(), 4);
    EXPECT_EQ(bmp.Canvas().Pixels(1, 1), RGB(10, 20, 30));
    EXPECT_EQ(bmp.Canvas().Pixels(3, 2), clWhite);
    const uint8_t* row = bmp.ScanLine(1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row[4], 30);
    EXPECT_EQ(row[5], 20);
    EXPECT_EQ(row[6], 10);
    EXPECT_EQ(bmp.ScanLine(3), nullptr);
    EXPECT_EQ(bmp.ScanLine(-1), nullptr);

    bmp.SetSize(-5, 3);
    EXPECT_TRUE(bmp.Empty());
    bmp.Canvas().Rectangle(0, 0, 5, 5); // drawing on an empty bitmap does nothing
}

TEST(Bitmap, AssignCopiesPixelsAndIsIndependent)
{
    TBitmap a(3, 3);
    a.Canvas().SetPixels(0, 0, clRed);
    a.SetTransparent(true);
    a.SetTransparentColor(clRed);
    TBitmap b;
    b.Assign(a);
    a.Canvas().SetPixels(0, 0, clBlue);
    EXPECT_EQ(b.Canvas().Pixels(0, 0), clRed);
    EXPECT_TRUE(b.Transparent());
    EXPECT_EQ(b.TransparentColor(), clRed);
    EXPECT_EQ(b.TransparentMode(), TTransparentMode::tmFixed);
}

TEST(Bitmap, StreamRoundTripAndFailedLoadKeepsTheBitmap)
{
    TBitmap a(5, 3);
    FillPattern(a);
    TMemoryStream ms;
    a.SaveToStream(ms);
    ms.SetPosition(0);
    TBitmap b;
    b.LoadFromStream(ms);
    EXPECT_EQ(b.Image(), a.Image());
    EXPECT_EQ(ms.Position(), ms.Size());

    TMemoryStream bad(QByteArray("BM\x10\x00garbage", 11));
    EXPECT_THROW(b.LoadFromStream(bad), Exception);
    EXPECT_EQ(b.Image(), a.Image());
}

TEST(Canvas, ThinLinesLeaveOutTheirEndInEveryDirectionSoChainsKeepTheirJoints)
{
    // From the middle to every point of a ring: the start pixel is drawn, the end pixel is not,
    // and the pixels drawn are as many as the steps along the longer axis.
    for (int ex = 0; ex <= 20; ++ex)
        for (int ey = 0; ey <= 20; ++ey) {
            if (std::abs(ex - 10) != 10 && std::abs(ey - 10) != 10)
                continue;
            TBitmap bmp(21, 21);
            TCanvas& c = bmp.Canvas();
            c.Pen().SetColor(clBlack);
            c.MoveTo(10, 10);
            c.LineTo(ex, ey);
            EXPECT_EQ(c.Pixels(10, 10), clBlack) << ex << "," << ey;
            EXPECT_EQ(c.Pixels(ex, ey), clWhite) << ex << "," << ey;
            EXPECT_EQ(CountNot(bmp, clWhite), std::max(std::abs(ex - 10), std::abs(ey - 10)));
        }

    // An exclusive-or chain of short steps down and to the left shows every joint once.
    TBitmap chain(40, 40);
    TCanvas& c = chain.Canvas();
    c.Pen().SetColor(clWhite);
    c.Pen().SetMode(TPenMode::pmXor);
    const TArrPoint steps = {{30, 1}, {29, 2}, {27, 3}, {26, 5}, {24, 6}, {23, 8}};
    c.MoveTo(steps[0].X, steps[0].Y);
    for (size_t i = 1; i < steps.size(); ++i)
        c.LineTo(steps[i].X, steps[i].Y);
    for (size_t i = 0; i + 1 < steps.size(); ++i)
        EXPECT_EQ(c.Pixels(steps[i].X, steps[i].Y), clBlack) << i; // white xor white
}

TEST(Canvas, ThinPolygonOutlinesAreTheEdgesDrawnByLineTo)
{
    // Random polygons (and a turned 73-point ellipse), with and without a moved origin: the
    // outline is exactly the pixels LineTo leaves around the polygon, drawn over the fill; a
    // dashed pen or an edge too long to step goes through the painter and still fills.
    std::mt19937 rng(17);
    for (int round = 0; round < 60; ++round) {
        TArrPoint pts;
        if (round % 3 == 0) {
            const double rx = 3 + rng() % 40, ry = 3 + rng() % 30, turn = (rng() % 628) / 100.0;
            for (int i = 0; i <= 72; ++i) {
                const double t = i * 3.14159265358979 / 36, u = rx * std::sin(t), v = ry * std::cos(t);
                pts.push_back({int32_t(std::lround(u * std::cos(turn) - v * std::sin(turn) + 50)),
                               int32_t(std::lround(u * std::sin(turn) + v * std::cos(turn) + 50))});
            }
        } else {
            for (int i = 0, n = 3 + int(rng() % 8); i < n; ++i)
                pts.push_back({int32_t(rng() % 120) - 10, int32_t(rng() % 120) - 10});
        }
        const TPoint origin = round % 2 ? TPoint{7, -5} : TPoint{0, 0};
        TBitmap polygon(100, 100), edges(100, 100);
        for (TBitmap* b : {&polygon, &edges}) {
            b->Canvas().SetOrigin(origin);
            b->Canvas().Pen().SetColor(clRed);
            b->Canvas().Brush().SetColor(clBlue);
        }
        polygon.Canvas().Polygon(pts);
        edges.Canvas().Pen().SetStyle(TPenStyle::psClear);
        edges.Canvas().Polygon(pts);
        edges.Canvas().Pen().SetStyle(TPenStyle::psSolid);
        edges.Canvas().MoveTo(pts.back().X, pts.back().Y);
        for (const TPoint& p : pts)
            edges.Canvas().LineTo(p.X, p.Y);
        ASSERT_TRUE(polygon.Image() == edges.Image()) << "round " << round;
    }
    // One point: that pixel.
    TBitmap dot(10, 10);
    dot.Canvas().Pen().SetColor(clRed);
    dot.Canvas().Polygon({{4, 4}, {4, 4}, {4, 4}});
    EXPECT_EQ(dot.Canvas().Pixels(4, 4), clRed);
    EXPECT_EQ(CountNot(dot, clWhite), 1);
    // A triangle with an edge past the stepping limit still fills what lies on the bitmap.
    TBitmap huge(50, 50);
    huge.Canvas().Pen().SetColor(clRed);
    huge.Canvas().Brush().SetColor(clBlue);
    huge.Canvas().Polygon({{-100000, -100000}, {100000, -100000}, {0, 100000}});
    EXPECT_EQ(huge.Canvas().Pixels(25, 25), clBlue);
}

namespace {

// Operations that overlap one another, fold back on themselves, run off a 64 x 48 image and grow
// larger one after another: a batch must combine each of them exactly as on its own.
const std::function<void(TCanvas&)> OverlappingOperations[] = {
    [](TCanvas& c) { c.Rectangle(3, 4, 40, 30); },
    [](TCanvas& c) { c.Rectangle(10, 10, 11, 30); }, // one pixel wide
    [](TCanvas& c) { c.Polyline({{20, 20}, {30, 20}, {30, 20}, {20, 20}}); }, // flat, folds back
    [](TCanvas& c) { c.Ellipse(-5, 10, 35, 45); },
    [](TCanvas& c) { c.Polygon({{5, 5}, {40, 8}, {10, 40}, {30, 2}}); }, // crosses itself
    [](TCanvas& c) { c.Polyline({{1, 40}, {20, 20}, {20, 45}, {44, 1}, {1, 40}}); },
    [](TCanvas& c) { c.MoveTo(-20, 3); c.LineTo(80, 41); c.LineTo(30, -10); },
    [](TCanvas& c) { c.PolyBezier({{0, 0}, {70, 50}, {-10, 50}, {60, 0}}); },
    [](TCanvas& c) {
        c.BeginPath();
        c.MoveTo(12, 12);
        for (const TPoint p : {Point(50, 15), Point(14, 44), Point(12, 12)})
            c.LineTo(p.X, p.Y);
        c.EndPath();
        c.StrokeAndFillPath();
    },
    [](TCanvas& c) { c.Rectangle(-10, -10, 90, 70); }, // larger than the image
};

} // namespace

TEST(Canvas, ABatchCombinesExactlyThePixelsOfSeparateOperationsAndUndoesThemTheSameWay)
{
    struct Case {
        const char* name;
        TPenMode mode;
        TPenStyle style;
        int width;
        TBrushStyle brush;
    };
    const Case cases[] = {
        {"xor dotted, hollow", TPenMode::pmXor, TPenStyle::psDot, 1, TBrushStyle::bsClear},
        {"xor solid wide, solid", TPenMode::pmXor, TPenStyle::psSolid, 3, TBrushStyle::bsSolid},
        {"not-xor dashed, hatched", TPenMode::pmNotXor, TPenStyle::psDash, 1,
         TBrushStyle::bsDiagCross},
        {"invert", TPenMode::pmNot, TPenStyle::psSolid, 1, TBrushStyle::bsSolid},
    };
    for (const Case& k : cases)
        for (const TPoint origin : {Point(0, 0), Point(-7, 5)}) {
            SCOPED_TRACE(k.name);
            SCOPED_TRACE(origin.X);
            TBitmap separate(64, 48), batched(64, 48);
            FillPattern(separate);
            FillPattern(batched);
            const QImage before = batched.Image().copy();
            for (TBitmap* bmp : {&separate, &batched}) {
                TCanvas& c = bmp->Canvas();
                c.SetOrigin(origin);
                c.Pen().SetMode(k.mode);
                c.Pen().SetStyle(k.style);
                c.Pen().SetWidth(k.width);
                c.Pen().SetColor(RGB(200, 40, 90));
                c.Brush().SetColor(RGB(30, 160, 70));
                c.Brush().SetStyle(k.brush);
            }
            for (const auto& draw : OverlappingOperations)
                draw(separate.Canvas());
            auto drawBatch = [&] {
                TScopedBatch batch(batched.Canvas());
                for (const auto& draw : OverlappingOperations)
                    draw(batched.Canvas());
            };
            drawBatch();
            EXPECT_NE(batched.Image(), before);
            EXPECT_EQ(batched.Image(), separate.Image());
            drawBatch();
            EXPECT_EQ(batched.Image(), before);
            EXPECT_FALSE(batched.Canvas().InBatch());
        }
}

TEST(Canvas, ThinPatternedExclusiveOrLinesAreThePixelsOfALayerOfTheirOwn)
{
    // LineTo inverts a dotted or dashed line's pixels in place; a line drawn through Paint on a
    // layer of its own is the reference, for random lines, many of them running off the image,
    // at two origins.
    std::mt19937 rng(5);
    auto coord = [&](int lo, int hi) { return lo + int(rng() % uint32_t(hi - lo)); };
    for (TPenStyle style :
         {TPenStyle::psDot, TPenStyle::psDash, TPenStyle::psDashDotDot, TPenStyle::psAlternate})
        for (const TPoint origin : {Point(0, 0), Point(-9, 4)}) {
            SCOPED_TRACE(int(style));
            TBitmap direct(50, 40), layered(50, 40);
            FillPattern(direct);
            FillPattern(layered);
            for (TBitmap* bmp : {&direct, &layered}) {
                TCanvas& c = bmp->Canvas();
                c.SetOrigin(origin);
                c.Pen().SetMode(TPenMode::pmXor);
                c.Pen().SetStyle(style);
                c.Pen().SetColor(RGB(250, 120, 7));
            }
            for (int i = 0; i < 60; ++i) {
                const TPoint a = Point(coord(-40, 90), coord(-40, 80));
                const TPoint b = Point(coord(-40, 90), coord(-40, 80));
                direct.Canvas().MoveTo(a.X, a.Y);
                direct.Canvas().LineTo(b.X, b.Y);
                const QRect bounds(QPoint(std::min(a.X, b.X) - 3, std::min(a.Y, b.Y) - 3),
                                   QPoint(std::max(a.X, b.X) + 3, std::max(a.Y, b.Y) + 3));
                layered.Canvas().Paint(bounds, [&](QPainter& p) {
                    p.drawLine(QPoint(a.X, a.Y), QPoint(b.X, b.Y));
                });
                ASSERT_EQ(direct.Image(), layered.Image()) << i;
            }
        }
}

TEST(Canvas, DirectPolygonFillGivesThePaintersPixels)
{
    // Random polygons (self-crossing ones among them), turned 73-point ellipses and long thin
    // slivers, partly off the image, under both fill rules and with a moved origin: filling
    // straight into the image gives exactly the pixels the painter gives without antialiasing.
    std::mt19937 rng(29);
    for (int round = 0; round < 400; ++round) {
        TArrPoint pts;
        const int kind = round % 4;
        if (kind == 0) {
            // Now and then one at a large zoom, its rows far from where its edges begin.
            const double scale = round % 8 == 0 ? 50 : 1;
            const double rx = scale * (1 + rng() % 60), ry = scale * (1 + rng() % 60);
            const double turn = (rng() % 628) / 100.0, cx = 60 + scale * (rng() % 40);
            for (int i = 0; i <= 72; ++i) {
                const double t = i * 3.14159265358979 / 36, u = rx * std::sin(t), v = ry * std::cos(t);
                pts.push_back({int32_t(std::lround(u * std::cos(turn) - v * std::sin(turn) + cx)),
                               int32_t(std::lround(u * std::sin(turn) + v * std::cos(turn) + 60))});
            }
        } else if (kind == 1) {
            const int32_t x = int32_t(rng() % 120), y = int32_t(rng() % 120);
            pts = {{x, y}, {x + 1 + int32_t(rng() % 3), y}, {int32_t(rng() % 120), int32_t(rng() % 120)}};
        } else {
            for (int i = 0, n = 3 + int(rng() % 9); i < n; ++i)
                pts.push_back({int32_t(rng() % 160) - 20, int32_t(rng() % 160) - 20});
        }
        const bool winding = rng() % 2;
        const TPoint origin = round % 3 ? TPoint{int32_t(rng() % 9) - 4, int32_t(rng() % 9) - 4}
                                        : TPoint{0, 0};
        QImage direct(120, 110, QImage::Format_RGB32), painted(120, 110, QImage::Format_RGB32);
        direct.fill(Qt::white);
        painted.fill(Qt::white);
        ASSERT_TRUE(FillPolygonDirect(direct, pts, origin, winding, qRgb(0, 0, 255)));
        {
            QPainter p(&painted);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.translate(-origin.X, -origin.Y);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 255));
            QPolygon poly;
            for (const TPoint& pt : pts)
                poly << QPoint(pt.X, pt.Y);
            p.drawPolygon(poly, winding ? Qt::WindingFill : Qt::OddEvenFill);
        }
        ASSERT_TRUE(direct == painted) << "round " << round;
    }
    // Corners too far out for exact arithmetic are refused and nothing is drawn.
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    const TArrPoint far = {{-(1 << 30), 0}, {5, 5}, {0, 9}};
    EXPECT_FALSE(FillPolygonDirect(image, far, {0, 0}, true, qRgb(0, 0, 0)));
    EXPECT_EQ(image.pixel(1, 5), qRgb(255, 255, 255));
}
