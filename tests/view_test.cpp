// View mapping: axis modes, zoom, page formats that size the control, and unit conversions.

#include <gtest/gtest.h>

#include "DocumentFixture.h"
#include "geometry/Units.h"
#include "shapes/MyShape.h"

using namespace vevav;
using vevav::test::DocumentTest;

TEST_F(DocumentTest, EachAxisModeIsItsOwnInverse)
{
    // Each case maps (10, 20) on the fixture's 465 × 321 control: Mode1 flips y to 321 − 20 = 301,
    // Mode2 flips both axes (x becomes 465 − 10 = 455) and Mode3 flips only x.
    const struct {
        TXYMode mode;
        TPoint mapped;
    } cases[] = {
        {TXYMode::Mode0, {10, 20}},
        {TXYMode::Mode1, {10, 301}},
        {TXYMode::Mode2, {455, 301}},
        {TXYMode::Mode3, {455, 20}},
    };
    for (const auto& c : cases) {
        Doc->SetXYMode(c.mode);
        EXPECT_EQ(Doc->GetPointByMode(Point(10, 20)), c.mapped) << int(c.mode);
        // Mapping twice must return the start point, for integer and for float points, so one call
        // serves both directions.
        EXPECT_EQ(Doc->GetPointByMode(Doc->GetPointByMode(Point(10, 20))), Point(10, 20));
        const TMyPoint p{10.5f, 20.25f};
        EXPECT_EQ(Doc->GetMyPointByMode(Doc->GetMyPointByMode(p)), p);
    }
}

TEST_F(DocumentTest, DragModeKeepsOneAxis)
{
    const struct {
        TDragMode mode;
        TPoint to;
    } cases[] = {
        {TDragMode::dgHorz, {30, 5}}, {TDragMode::dgVert, {10, 40}}, {TDragMode::dgBoth, {30, 40}}};
    for (const auto& c : cases) {
        Doc->SetDragMode(c.mode);
        TPoint to{30, 40};
        // The target is changed in place: dgHorz keeps the start's y (5), dgVert keeps the start's
        // x (10), and dgBoth leaves (30, 40) unchanged.
        Doc->GetMousePointbyDragMode({10, 5}, to);
        EXPECT_EQ(to, c.to) << int(c.mode);
    }
}

// Pixel sizes are millimetres at 96 dpi, rounded, e.g. 210 × 96 / 25.4 = 793.7 gives 794 and 297
// gives 1122.5, then 1123; landscape swaps the page width and height.
TEST_F(DocumentTest, PaperFormatsSizeTheControl)
{
    const struct {
        TPageStyle style;
        TPageOrientation orientation;
        uint32_t pageW, pageH;
        int32_t width, height;
    } cases[] = {
        {TPageStyle::A4, TPageOrientation::poPortrait, 210, 297, 794, 1123},
        {TPageStyle::A4, TPageOrientation::poLandscape, 297, 210, 1123, 794},
        {TPageStyle::A5, TPageOrientation::poPortrait, 148, 210, 559, 794},
        {TPageStyle::B4, TPageOrientation::poLandscape, 364, 257, 1376, 971},
        {TPageStyle::A0, TPageOrientation::poPortrait, 841, 1189, 3179, 4494},
    };
    for (const auto& c : cases) {
        // The orientation is set before the style, so each format is sized with the wanted
        // orientation.
        Doc->SetPageOrientation(c.orientation);
        Doc->SetPageStyle(c.style);
        EXPECT_EQ(Doc->PageWidth(), c.pageW) << int(c.style);
        EXPECT_EQ(Doc->PageHeight(), c.pageH) << int(c.style);
        EXPECT_EQ(Doc->Width(), c.width) << int(c.style);
        EXPECT_EQ(Doc->Height(), c.height) << int(c.style);
        EXPECT_EQ(Doc->PageStyle(), c.style);
    }
    Doc->SetPageOrientation(TPageOrientation::poPortrait);
    // The format lookup depends on orientation: 297 × 210 is A4 only in landscape and a custom
    // page in portrait.
    EXPECT_EQ(Doc->GetPageStyleByWH(297, 210), TPageStyle::CustomerPage);
    EXPECT_EQ(Doc->GetPageStyleByWH(210, 297), TPageStyle::A4);
    Doc->SetPageOrientation(TPageOrientation::poLandscape);
    EXPECT_EQ(Doc->GetPageStyleByWH(297, 210), TPageStyle::A4);
}

TEST_F(DocumentTest, ResizingTheControlSetsACustomPageOrSnapsToAFormat)
{
    // The fixture's bounds give the demo's page.
    EXPECT_EQ(Doc->PageWidth(), 123u);
    // The millimetres come from the bounds, rounded: 465 × 25.4 / 96 = 123.03 gives 123 and 321
    // gives 84.93, then 85.
    EXPECT_EQ(Doc->PageHeight(), 85u);
    EXPECT_EQ(Doc->PageStyle(), TPageStyle::CustomerPage);
    EXPECT_EQ(Doc->Width(), 465);
    EXPECT_EQ(Doc->Height(), 321);

    // A size that is A5 in millimetres snaps to A5's exact pixel size.
    Doc->SetBounds(0, 0, 560, 793);
    // 560 × 793 pixels gives 148.2 × 209.8 mm, which rounds to A5's 148 × 210 and then resizes the
    // control to A5's 559 × 794.
    EXPECT_EQ(Doc->PageStyle(), TPageStyle::A5);
    EXPECT_EQ(Doc->Width(), 559);
    EXPECT_EQ(Doc->Height(), 794);

    // Custom page sizes do not resize the control.
    Doc->SetPageWidth(100);
    EXPECT_EQ(Doc->PageStyle(), TPageStyle::CustomerPage);
    EXPECT_EQ(Doc->Width(), 559);
}

TEST_F(DocumentTest, DemoSettingsKeepTheControlSize)
{
    // The demo window sets the bounds first, then these properties in this order.
    TVeVAV demo;
    demo.SetBounds(40, 89, 465, 321);
    demo.SetPageHeight(85);
    demo.SetPageOrientation(TPageOrientation::poPortrait);
    demo.SetPageStyle(TPageStyle::CustomerPage);
    demo.SetPageWidth(123);
    // After the whole sequence the bounds and the 123 × 85 custom page stay as first set.
    demo.SetZoom(1);
    EXPECT_EQ(demo.Width(), 465);
    EXPECT_EQ(demo.Height(), 321);
    EXPECT_EQ(demo.PageWidth(), 123u);
    EXPECT_EQ(demo.PageHeight(), 85u);
    EXPECT_EQ(demo.PageStyle(), TPageStyle::CustomerPage);
}

TEST_F(DocumentTest, LandscapeCustomPageStaysConsistentWithTheControl)
{
    Doc->SetPageOrientation(TPageOrientation::poLandscape);
    for (int32_t width : {500, 540, 580}) {
        Doc->SetBounds(0, 0, width, 321);
        // The page width follows the control width, e.g. 500 pixels gives 132.3, then 132 mm,
        // while the height stays 85 mm.
        EXPECT_EQ(Doc->PageWidth(), uint32_t(PixelsToPageMm(width, 1, 96)));
        EXPECT_EQ(Doc->PageHeight(), 85u);
        EXPECT_EQ(Doc->PageStyle(), TPageStyle::CustomerPage);
        EXPECT_EQ(Doc->Width(), width);
        EXPECT_EQ(Doc->Height(), 321);
    }
}

TEST_F(DocumentTest, ZoomResizesThePageAndRemembersThePreviousZoom)
{
    Doc->SetPageStyle(TPageStyle::A4);
    Doc->SetZoom(2);
    // At zoom 2, A4 is 210 × 2 × 96 / 25.4 = 1587.4, then 1587 pixels wide, and 2245 high.
    EXPECT_EQ(Doc->Width(), 1587);
    EXPECT_EQ(Doc->Height(), 2245);
    EXPECT_EQ(Doc->PreZoom(), 1.0);
    Doc->SetZoom(2);
    // Setting the same zoom again leaves the previous zoom at 1, not 2.
    EXPECT_EQ(Doc->PreZoom(), 1.0);
    Doc->SetZoom(0.5);
    EXPECT_EQ(Doc->PreZoom(), 2.0);
    // At zoom 0.5 the width is 396.9, then 397.
    EXPECT_EQ(Doc->Width(), 397);
    EXPECT_EQ(Doc->PageStyle(), TPageStyle::A4); // the resize did not recompute the page
}

TEST_F(DocumentTest, LengthsAndAreasInUnits)
{
    const struct {
        TUnits unit;
        double ratio, zoom;
        const char* text;
    } cases[] = {
        {TUnits::mm, 1, 1, "    25.40 mm"},
        {TUnits::mm, 2, 1, "    50.80 mm"},
        {TUnits::mm, 1, 2, "    12.70 mm"},
        {TUnits::cm, 1, 1, "     2.54 cm"},
        {TUnits::dm, 1, 1, "     0.25 dm"},
        {TUnits::m, 1, 1, "     0.03 m"},
        {TUnits::inch, 1, 1, "     1.00 in"},
        {TUnits::pixel, 1, 1, "       96 pixel(s)"},
        {TUnits::pixel, 3, 2, "      144 pixel(s)"},
    };
    TMyShape shape(Doc.get()); // the plain distance text of shapes in general
    for (const auto& c : cases) {
        Doc->SetTheUNIT(c.unit);
        Doc->SetRatio(c.ratio);
        Doc->SetZoom(c.zoom);
        // A 96-pixel line is one inch at ratio 1 and zoom 1. The ratio multiplies the length and
        // the zoom divides it, so ratio 3 at zoom 2 gives 144 pixels. The number is right-aligned
        // in nine characters with two decimals, so 0.0254 m shows as 0.03.
        EXPECT_EQ(shape.GetLengthByUnit({0, 0}, {96, 0}), QString::fromLatin1(c.text));
    }
    EXPECT_DOUBLE_EQ(DocumentAreaInUnit(96 * 96, 1, 96, TUnits::inch), 1.0);
    // Areas scale by the ratio squared: ratio 2 gives 4 × 25.4² mm² for one square inch.
    EXPECT_DOUBLE_EQ(DocumentAreaInUnit(96 * 96, 2, 96, TUnits::mm), 4 * 25.4 * 25.4);
    EXPECT_DOUBLE_EQ(DocumentAreaInUnit(96 * 96, 1, 96, TUnits::cm), 25.4 * 25.4 / 100);
    // 10 × 20 pixels at ratio 3 gives 200 × 9 = 1800.
    EXPECT_DOUBLE_EQ(DocumentAreaInUnit(10 * 20, 3, 96, TUnits::pixel), 1800);
    EXPECT_EQ(PageMmToPixels(210, 1, 96), 794);
    EXPECT_EQ(PixelsToPageMm(321, 1, 96), 85);
    EXPECT_EQ(PixelsToPageMm(321, 0, 96), 0); // no division by a zero zoom
}
