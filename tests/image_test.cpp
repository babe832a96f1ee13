// Image shapes: the pixel filters, the picture settings, and the picture painted into its box —
// turned, mirrored, with a colour left out — also at a zoom where the box is far larger than the
// canvas.

#include <gtest/gtest.h>

#include <QImage>
#include <atomic>
#include <climits>
#include <cstddef>
#include <numbers>

#include "DocumentFixture.h"
#include "paint/BitmapFilters.h"
#include "platform/Bitmap.h"
#include "platform/Round.h"
#include "shapes/ImageShape.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime calls these hooks on every allocation (its header is not always installed).
extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*malloc_hook)(const volatile void*, size_t), void (*free_hook)(const volatile void*));
#define VEVAV_WATCH_ALLOCATIONS 1
#endif

using namespace vevav;
using vevav::test::DocumentTest;

namespace {

// A w x h picture in four quadrants: red top-left, green top-right, blue bottom-right, yellow
// bottom-left (the colours of box points 0, 1, 2 and 3).
void FillQuadrants(TBitmap& bmp, int32_t w, int32_t h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool right = x >= w / 2;
            const bool bottom = y >= h / 2;
            img.setPixel(x, y, !bottom ? (right ? qRgb(0, 255, 0) : qRgb(255, 0, 0))
                                       : (right ? qRgb(0, 0, 255) : qRgb(255, 255, 0)));
        }
    bmp.SetImage(img);
}

constexpr TColor QuadrantColours[4] = {clRed, clLime, clBlue, clYellow};

// A 40 x 40 quadrant picture added at (100, 100) at its own size; null if it was not added.
TMyImage* AddQuadrantImage(TVeVAV& doc)
{
    TBitmap picture;
    FillQuadrants(picture, 40, 40);
    const int32_t id = doc.AddImageShapeByCode({}, {100, 100}, picture);
    return ShapeAs<TMyImage>(doc.GetShapeByID(id));
}

// The colour the shape paints at canvas pixel p, drawn alone into a small canvas placed there, so
// that neither the scene nor a huge zoomed box needs a large surface.
TColor PaintedAt(TMyShape& shape, TPoint p)
{
    QImage view(3, 3, QImage::Format_RGB32);
    view.fill(Qt::white);
    {
        TCanvas canvas(&view, {p.X - 1, p.Y - 1});
        shape.Draw(canvas);
        canvas.Release();
    }
    const QRgb c = view.pixel(1, 1);
    return RGB(uint8_t(qRed(c)), uint8_t(qGreen(c)), uint8_t(qBlue(c)));
}

// A point a quarter of the way from box corner i towards the centre, in canvas pixels.
TPoint InsideCorner(const TMyShape& shape, int32_t i, double zoom)
{
    TMyPoint c{0, 0};
    for (int k = 0; k < 4; ++k) {
        c.X += shape.ThePoints[size_t(k)].X / 4;
        c.Y += shape.ThePoints[size_t(k)].Y / 4;
    }
    const TMyPoint p = shape.ThePoints[size_t(i)];
    return {Round((p.X + (c.X - p.X) / 4) * zoom), Round((p.Y + (c.Y - p.Y) / 4) * zoom)};
}

void SetOnePixel(TBitmap& bmp, uint8_t blue, uint8_t green, uint8_t red)
{
    bmp.SetSize(1, 1);
    bmp.ScanLine(0)[0] = blue;
    bmp.ScanLine(0)[1] = green;
    bmp.ScanLine(0)[2] = red;
}

#ifdef VEVAV_WATCH_ALLOCATIONS
// The largest single allocation while watching.
std::atomic<bool> Watching{false};
std::atomic<size_t> LargestAllocation{0};

void WatchMalloc(const volatile void*, size_t size)
{
    if (!Watching.load(std::memory_order_relaxed))
        return;
    size_t seen = LargestAllocation.load(std::memory_order_relaxed);
    while (size > seen && !LargestAllocation.compare_exchange_weak(seen, size)) {
    }
}

void WatchFree(const volatile void*) {}
#endif

} // namespace

TEST(BitmapFilters, EdgeValues)
{
    enum class F { Grey, Bright, Contrast };
    struct Case {
        F filter;
        int32_t amount;
        uint8_t in[3]; // blue, green, red
        uint8_t out[3];
    } const cases[] = {
        {F::Grey, 1, {10, 20, 40}, {23, 23, 23}},
        {F::Grey, 0, {10, 20, 40}, {10, 20, 40}},
        {F::Grey, 1, {255, 255, 254}, {254, 254, 254}},
        {F::Bright, 50, {250, 10, 100}, {255, 60, 150}},
        {F::Bright, -255, {255, 128, 0}, {0, 0, 0}},
        {F::Bright, 255, {0, 1, 200}, {255, 255, 255}},
        {F::Bright, INT_MAX, {0, 1, 200}, {255, 255, 255}},
        {F::Contrast, 255, {200, 100, 127}, {255, 73, 127}},
        {F::Contrast, -255, {200, 100, 0}, {127, 127, 127}},
        {F::Contrast, -255, {255, 128, 127}, {127, 127, 127}},
        {F::Contrast, 128, {0, 255, 128}, {0, 255, 128}},
        {F::Contrast, 100, {150, 50, 10}, {159, 20, 0}},
        {F::Contrast, -100, {150, 50, 10}, {141, 80, 55}},
        {F::Contrast, INT_MIN, {0, 255, 128}, {255, 0, 0}},
    };
    for (const Case& c : cases) {
        TBitmap bmp;
        SetOnePixel(bmp, c.in[0], c.in[1], c.in[2]);
        switch (c.filter) {
        case F::Grey: GrayScaleBitmap(bmp, c.amount != 0); break;
        case F::Bright: AdjustBrightBitmap(bmp, c.amount); break;
        case F::Contrast: AdjustContrastBitmap(bmp, c.amount); break;
        }
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(bmp.ScanLine(0)[k], c.out[k])
                << "filter " << int(c.filter) << " amount " << c.amount << " channel " << k;
    }
    EXPECT_EQ(IntToByte(256), 255);
    EXPECT_EQ(IntToByte(255), 255);
    EXPECT_EQ(IntToByte(-1), 0);
}

TEST_F(DocumentTest, ImageSettingsFollowTheirRules)
{
    TMyImage image(Doc.get());
    image.SetBrightness(-255);
    image.SetBrightness(300);
    image.SetContrast(255);
    image.SetContrast(-256);
    EXPECT_EQ(image.Brightness(), -255);
    EXPECT_EQ(image.Contrast(), 255);

    // An empty picture has no pixel to read: the automatic colour is a defined one.
    EXPECT_EQ(image.TransparentMode(), TTransparentMode::tmAuto);
    EXPECT_EQ(image.TransparentColor(), clWhite);
    TBitmap picture(4, 3);
    picture.Canvas().SetPixels(0, 2, clBlue); // bottom-left
    picture.Canvas().Release();
    image.SetBitmap(picture);
    EXPECT_EQ(image.TransparentColor(), clBlue);

    image.SetTransparentColor(clRed);
    EXPECT_EQ(image.TransparentMode(), TTransparentMode::tmFixed);
    EXPECT_EQ(image.TransparentColor(), clRed);
    image.SetTransparentColor(clDefault);
    EXPECT_EQ(image.TransparentMode(), TTransparentMode::tmAuto);
    EXPECT_EQ(image.TransparentColor(), clBlue);
    // Fixing the mode keeps the colour in use; automatic goes back to the pixel.
    image.SetTransparentMode(TTransparentMode::tmFixed);
    EXPECT_EQ(image.TransparentColorField(), clBlue);
    image.SetTransparentColor(clRed);
    image.SetTransparentMode(TTransparentMode::tmAuto);
    EXPECT_EQ(image.TransparentColorField(), clDefault);
    EXPECT_EQ(image.TransparentColor(), clBlue);
}

TEST_F(DocumentTest, SetBitmapSizesTheBoxOnlyOnAShapeWithItsCorners)
{
    Doc->SetZoom(2);
    TBitmap picture(200, 100);
    const int32_t id = Doc->AddImageShapeByCode({}, {20, 20}, picture);
    auto* image = ShapeAs<TMyImage>(Doc->GetShapeByID(id));
    ASSERT_NE(image, nullptr);
    const TArrMyPoint box = {{10, 10}, {110, 10}, {110, 60}, {10, 60}};
    EXPECT_EQ(image->ThePoints, box);

    // Turned, the box becomes axis-parallel again with the new picture's size.
    image->RotateChangeValueByAngle(image->CenterPoint, 0.7);
    TBitmap other(40, 60);
    image->SetBitmap(other);
    const TMyPoint p0 = image->ThePoints[0];
    EXPECT_EQ(image->ThePoints[2].X, p0.X + 20);
    EXPECT_EQ(image->ThePoints[2].Y, p0.Y + 30);

    // An empty picture clears the picture and keeps the box for the placeholder.
    const TArrMyPoint before = image->ThePoints;
    image->SetBitmap(TBitmap());
    EXPECT_TRUE(image->Bitmap().Empty());
    EXPECT_EQ(image->ThePoints, before);

    // A shape without its four points gets the picture and no points.
    TMyImage bare(Doc.get());
    bare.AddPoint({5, 5});
    bare.SetBitmap(picture);
    EXPECT_EQ(bare.Bitmap().Width(), 200);
    EXPECT_EQ(bare.GetPointsCount(), 1);
}

TEST_F(DocumentTest, AssignCopiesThePictureOnlyFromAnImage)
{
    TMyImage source(Doc.get());
    source.ThePoints = {{0, 0}, {8, 0}, {8, 4}, {0, 4}};
    TBitmap picture(8, 4);
    source.SetBitmap(picture);
    source.SetGrayScale(true);
    source.SetContrast(-20);
    source.SetBrightness(30);
    source.SetBorder(true);
    source.SetTransparent(true);
    source.SetTransparentColor(clRed);

    TMyImage copy(Doc.get());
    copy.Assign(source);
    EXPECT_EQ(copy.Bitmap().Width(), 8);
    EXPECT_TRUE(copy.GrayScale() && copy.Border() && copy.Transparent());
    EXPECT_EQ(copy.Contrast(), -20);
    EXPECT_EQ(copy.Brightness(), 30);
    EXPECT_EQ(copy.TransparentColor(), clRed);
    EXPECT_EQ(copy.TransparentMode(), TTransparentMode::tmFixed);

    TMyRectangle rect(Doc.get());
    rect.ThePoints = {{1, 1}, {3, 1}, {3, 3}, {1, 3}};
    copy.Assign(rect);
    EXPECT_EQ(copy.ThePoints, rect.ThePoints);
    EXPECT_EQ(copy.Bitmap().Width(), 8);
    EXPECT_TRUE(copy.GrayScale());
}

TEST_F(DocumentTest, TurnedImageCornersLandOnTheShapeCorners)
{
    // Zoom 1 builds the turned picture; at zoom 10 the 4000-pixel box is drawn through a
    // transform. Both put each quadrant of the picture at its corner of the box.
    struct Case {
        double zoom;
        float side;
        double angle;
    } const cases[] = {
        {1, 80, 0}, {1, 80, 0.5}, {1, 80, -2.0}, {1, 80, std::numbers::pi / 2},
        {10, 400, 0.5}, {10, 400, 3.0},
    };
    for (const Case& c : cases) {
        Doc->SetZoom(c.zoom);
        TMyImage image(Doc.get());
        image.ThePoints = {{30, 20}, {30, 20}, {30, 20}, {30, 20}};
        TBitmap picture;
        FillQuadrants(picture, 40, 40);
        image.SetBitmap(picture);
        image.ThePoints = {{30, 20}, {30 + c.side, 20}, {30 + c.side, 20 + c.side * 3 / 4},
                           {30, 20 + c.side * 3 / 4}};
        image.CenterPoint = image.ComputeCenterPoint(4);
        image.RotateChangeValueByAngle(image.CenterPoint, c.angle);
        for (int32_t i = 0; i < 4; ++i)
            EXPECT_EQ(PaintedAt(image, InsideCorner(image, i, c.zoom)), QuadrantColours[i])
                << "zoom " << c.zoom << " angle " << c.angle << " corner " << i;
        // Outside the box nothing is drawn (the corners of the turned picture are clipped).
        const TPoint outside = InsideCorner(image, 0, c.zoom);
        const TPoint centre{Round(image.CenterPoint.X * c.zoom),
                            Round(image.CenterPoint.Y * c.zoom)};
        EXPECT_EQ(PaintedAt(image, {2 * outside.X - centre.X - (centre.X - outside.X) / 2,
                                    2 * outside.Y - centre.Y - (centre.Y - outside.Y) / 2}),
                  clWhite);
    }
}

TEST_F(DocumentTest, FlippedImageShowsThePictureMirroredAndKeepsIt)
{
    Doc->GridOperation().SetGridType(TGridType::gNone);
    auto* image = AddQuadrantImage(*Doc);
    ASSERT_NE(image, nullptr);
    image->SetIsFlipHorz(true);
    image->SetIsFlipVert(true);
    Doc->Update();
    // Turned half round on the screen: the picture's bottom-right quadrant is now top-left.
    EXPECT_EQ(Doc->Canvas().Pixels(110, 110), clBlue);
    EXPECT_EQ(Doc->Canvas().Pixels(130, 110), clYellow);
    EXPECT_EQ(Doc->Canvas().Pixels(110, 130), clLime);
    const QRgb stored = image->Bitmap().Image().pixel(5, 5);
    EXPECT_EQ(stored, qRgb(255, 0, 0));
}

TEST_F(DocumentTest, TransparentColourLeavesWhatIsBelowVisible)
{
    Doc->GridOperation().SetGridType(TGridType::gNone);
    const int32_t below = AddRect(90, 90, 80, 80);
    Doc->GetShapeByID(below)->Brush().SetColor(clAqua);
    auto* image = AddQuadrantImage(*Doc);
    ASSERT_NE(image, nullptr);
    image->SetTransparent(true);

    // Automatic: the bottom-left pixel's colour (yellow) is left out.
    Doc->Update();
    EXPECT_EQ(Doc->Canvas().Pixels(110, 130), clAqua);
    EXPECT_EQ(Doc->Canvas().Pixels(110, 110), clRed);
    // Fixed: red is left out and yellow shows; mirroring moves the automatic colour with it.
    image->SetTransparentColor(clRed);
    Doc->Invalidate();
    Doc->Update();
    EXPECT_EQ(Doc->Canvas().Pixels(110, 110), clAqua);
    EXPECT_EQ(Doc->Canvas().Pixels(110, 130), clYellow);
    image->SetTransparentMode(TTransparentMode::tmAuto);
    image->SetIsFlipHorz(true);
    Doc->Invalidate();
    Doc->Update();
    EXPECT_EQ(Doc->Canvas().Pixels(130, 130), clYellow); // the picture's bottom-left, moved right
    EXPECT_EQ(Doc->Canvas().Pixels(110, 130), clAqua);   // blue is now bottom-left: left out
}

TEST_F(DocumentTest, FiltersAndBorderApplyToTheCopyAtPaint)
{
    Doc->GridOperation().SetGridType(TGridType::gNone);
    auto* image = AddQuadrantImage(*Doc);
    ASSERT_NE(image, nullptr);
    image->SetGrayScale(true);
    image->SetBrightness(-10);
    image->SetContrast(255);
    Doc->Update();
    // In that order: red greys to 85, contrast doubles its distance from 127 (43), brightness
    // takes 10 off (33); yellow greys to 170, then 213, then 203.
    EXPECT_EQ(Doc->Canvas().Pixels(110, 110), RGB(33, 33, 33));
    EXPECT_EQ(Doc->Canvas().Pixels(110, 130), RGB(203, 203, 203));
    EXPECT_EQ(image->Bitmap().Image().pixel(5, 5), qRgb(255, 0, 0));

    // A border with a solid brush covers the picture; a clear one leaves it visible.
    image->SetBorder(true);
    image->Brush().SetColor(clFuchsia);
    Doc->Invalidate();
    Doc->Update();
    EXPECT_EQ(Doc->Canvas().Pixels(110, 110), clFuchsia);
    image->Brush().SetStyle(TBrushStyle::bsClear);
    Doc->Invalidate();
    Doc->Update();
    EXPECT_EQ(Doc->Canvas().Pixels(110, 110), RGB(33, 33, 33));
}

TEST_F(DocumentTest, EmptyPictureShowsAGreyCross)
{
    Doc->GridOperation().SetGridType(TGridType::gNone);
    TMyImage image(Doc.get());
    image.ThePoints = {{10, 10}, {50, 10}, {50, 50}, {10, 50}};
    image.SetBorder(true);
    image.Brush().SetColor(clFuchsia);
    EXPECT_EQ(PaintedAt(image, {30, 30}), clGray);  // where the diagonals cross
    EXPECT_EQ(PaintedAt(image, {50, 30}), clGray);  // the outline
    EXPECT_EQ(PaintedAt(image, {20, 30}), clWhite); // no border fill
}

TEST_F(DocumentTest, ImageAtZoomTenPaintsWithoutAHugeAllocation)
{
    // At zoom 10 the box is 8,000 x 6,000 canvas pixels and turned: building it as a bitmap
    // would take hundreds of megabytes. Only what the small canvas shows is drawn.
    Doc->SetZoom(10);
    TMyImage image(Doc.get());
    TBitmap picture;
    FillQuadrants(picture, 400, 300);
    image.ThePoints = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
    image.SetBitmap(picture);
    image.ThePoints = {{0, 0}, {800, 0}, {800, 600}, {0, 600}};
    image.CenterPoint = image.ComputeCenterPoint(4);
    image.RotateChangeValueByAngle(image.CenterPoint, 0.5);
    image.SetTransparent(true);
    image.SetGrayScale(true);
#ifdef VEVAV_WATCH_ALLOCATIONS
    static const bool installed =
        __sanitizer_install_malloc_and_free_hooks(WatchMalloc, WatchFree) != 0;
    ASSERT_TRUE(installed);
    LargestAllocation = 0;
    Watching = true;
#endif
    const TColor atCorner = PaintedAt(image, InsideCorner(image, 0, 10));
#ifdef VEVAV_WATCH_ALLOCATIONS
    Watching = false;
    // The picture's copy is under half a megabyte; nothing near the box's size is made.
    EXPECT_LT(LargestAllocation.load(), size_t(4) << 20);
#endif
    EXPECT_EQ(atCorner, RGB(85, 85, 85)); // red, in grey
}
