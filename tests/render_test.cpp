// Painting primitives shared by all shapes: gradient patterns, bitmap turning and mirroring, handle
// glyphs, fill and outline, and info text.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "DocumentFixture.h"
#include "platform/Bitmap.h"
#include "platform/Round.h"
#include "paint/BitmapTransforms.h"
#include "paint/Gradient.h"
#include "paint/PaintPrimitives.h"
#include "paint/TurnedPattern.h"
#include "shapes/AngleMath.h"
#include "shapes/RectangleFamily.h"
#include "shapes/ShapeGlyphs.h"

using namespace vevav;
using vevav::test::DocumentTest;

namespace {

int CountNot(TBitmap& bmp, TColor background, TRect area = {})
{
    // An empty area, which is the default, stands for the whole bitmap. Rows and columns are
    // half-open, so Right and Bottom themselves are never counted.
    if (IsRectEmpty(area))
        area = Rect(0, 0, bmp.Width(), bmp.Height());
    int n = 0;
    for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x)
            n += bmp.Canvas().Pixels(x, y) != background;
    return n;
}

// Horizontal extent [first, last] of non-background pixels in rows [top, bottom).
std::pair<int, int> InkColumns(TBitmap& bmp, int top, int bottom, TColor background = clWhite)
{
    // Starting at Width and -1 means a band with no ink returns first > last and last == -1.
    // Callers check second >= 0 before trusting the extent.
    int first = bmp.Width(), last = -1;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < bmp.Width(); ++x)
            if (bmp.Canvas().Pixels(x, y) != background) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

// Vertical extent [first, last] of non-background pixels.
std::pair<int, int> InkRows(TBitmap& bmp, TColor background = clWhite)
{
    // Same sentinels as InkColumns: with no ink, first is Height and last is -1.
    int first = bmp.Height(), last = -1;
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x)
            if (bmp.Canvas().Pixels(x, y) != background) {
                first = std::min(first, y);
                last = std::max(last, y);
            }
    return {first, last};
}

// The corners go top-left, top-right, bottom-right, bottom-left in y-down coordinates. For
// example, Square(doc, 0, 0, 10) gives (0,0), (10,0), (10,10), (0,10). The centre is computed from
// all four points.
std::unique_ptr<TMyRectangle> Square(TVeVAV& doc, float x, float y, float side)
{
    auto s = std::make_unique<TMyRectangle>(&doc);
    s->ThePoints = {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
    s->CenterPoint = s->ComputeCenterPoint(4);
    return s;
}

// Each document point is scaled by zoom and rounded to a canvas point. A side of 2000 at zoom 10
// becomes 20000 pixels.
TArrPoint CanvasPoints(const TMyShape& s, double zoom)
{
    TArrPoint pts;
    for (const TMyPoint& p : s.ThePoints)
        pts.push_back({Round(p.X * zoom), Round(p.Y * zoom)});
    return pts;
}

} // namespace

TEST(Gradient, TableRunsFromBeginToEnd)
{
    const TGradientTable t = MakeGradientTable(clWhite, clBlack);
    // Entry 0 holds the begin colour and entry 255 the end colour. For white to black, entry 128
    // is 127, which matches a step of one unit per entry when a channel spans 255.
    EXPECT_EQ(t[0].R, 255);
    EXPECT_EQ(t[128].R, 127);
    EXPECT_EQ(t[128].G, 127);
    EXPECT_EQ(t[255].B, 0);
    const TGradientTable red = MakeGradientTable(clRed, clBlue);
    EXPECT_EQ(red[0].R, 255);
    EXPECT_EQ(red[0].B, 0);
    EXPECT_EQ(red[255].R, 0);
    EXPECT_EQ(red[255].B, 255);
}

TEST(Gradient, PatternEntriesAndSizes)
{
    // Each row pairs a style and a pattern coordinate with the table index expected there. gsNone
    // yields -1, meaning no entry.
    const struct {
        TGradientStyle style;
        int x, y, entry;
    } entries[] = {
        {TGradientStyle::gsRadialC, 180, 180, 0},   {TGradientStyle::gsRadialC, 0, 0, 255},
        {TGradientStyle::gsRadialC, 361, 361, 255}, {TGradientStyle::gsRadialT, 180, 0, 0},
        {TGradientStyle::gsRadialBR, 180, 180, 0},  {TGradientStyle::gsRadialL, 0, 181, 0},
        {TGradientStyle::gsReflectedH, 0, 0, 255},  {TGradientStyle::gsReflectedH, 0, 511, 255},
        {TGradientStyle::gsReflectedH, 0, 255, 0},  {TGradientStyle::gsReflectedH, 0, 256, 0},
        {TGradientStyle::gsDiagonalRB, 0, 0, 255},  {TGradientStyle::gsDiagonalRB, 127, 127, 1},
        {TGradientStyle::gsDiagonalRB, 128, 127, 0}, {TGradientStyle::gsDiagonalRB, 255, 255, 255},
        {TGradientStyle::gsLinearH, 0, 200, 200},   {TGradientStyle::gsDiamond, 0, 0, 255},
        {TGradientStyle::gsButterfly, 127, 0, 255}, {TGradientStyle::gsArrowD, 255, 128, 255},
        {TGradientStyle::gsNone, 0, 0, -1},
    };
    for (const auto& e : entries)
        EXPECT_EQ(GradientEntryAt(e.style, e.x, e.y), e.entry)
            << int(e.style) << " at " << e.x << "," << e.y;

    // This table is indexed by the style's integer value, so its rows must follow the order of the
    // style enumeration.
    const int sizes[GradientStyleCount][2] = {
        {362, 362}, {362, 181}, {362, 181}, {181, 362}, {181, 362}, {181, 181}, {181, 181},
        {181, 181}, {181, 181}, {1, 256},   {256, 1},   {1, 512},   {512, 1},   {128, 129},
        {128, 129}, {256, 256}, {256, 256}, {129, 256}, {129, 256}, {256, 129}, {256, 129},
        {256, 256}, {256, 256}, {0, 0}};
    const TGradientTable table = MakeGradientTable(clWhite, clBlack);
    for (int i = 0; i < GradientStyleCount; ++i) {
        TBitmap pattern;
        BuildGradientPattern(TGradientStyle(i), table, pattern);
        EXPECT_EQ(pattern.Width(), sizes[i][0]) << i;
        EXPECT_EQ(pattern.Height(), sizes[i][1]) << i;
        // Every pixel holds its table entry.
        for (int y = 0; y < pattern.Height(); y += 37)
            for (int x = 0; x < pattern.Width(); x += 41) {
                const int e = GradientEntryAt(TGradientStyle(i), x, y);
                ASSERT_EQ(pattern.Canvas().Pixels(x, y),
                          RGB(table[size_t(e)].R, table[size_t(e)].G, table[size_t(e)].B));
            }
    }
}

TEST(BitmapTransforms, FlipMirrorsInPlace)
{
    // Six distinct colours make every pixel's source position identifiable after a flip.
    TBitmap bmp(3, 2);
    const TColor colours[2][3] = {{clRed, clLime, clBlue}, {clBlack, clGray, clWhite}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            bmp.Canvas().SetPixels(x, y, colours[y][x]);
    // With both flags false the bitmap is left as it was.
    FlipBitmap(bmp, false, false);
    EXPECT_EQ(bmp.Canvas().Pixels(0, 0), clRed);
    // Both flips turn the bitmap half a turn, so (x, y) takes colours[1 - y][2 - x]. For example,
    // (0, 0) becomes colours[1][2], which is clWhite.
    FlipBitmap(bmp, true, true);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(bmp.Canvas().Pixels(x, y), colours[1 - y][2 - x]);
    // After the half turn, row 0 is White, Gray, Black and row 1 is Blue, Lime, Red. Mirroring
    // left to right alone puts Black at (0, 0) and Red at (0, 1), so the first flag is the
    // left-right mirror.
    FlipBitmap(bmp, true, false);
    EXPECT_EQ(bmp.Canvas().Pixels(0, 0), clBlack);
    EXPECT_EQ(bmp.Canvas().Pixels(0, 1), clRed);
}

TEST(BitmapTransforms, RotateScalesAndTurns)
{
    TBitmap pattern(2, 2);
    pattern.Canvas().Brush().SetColor(clRed);
    pattern.Canvas().FillRect(Rect(0, 0, 2, 2));
    // The source is marked transparent so the flag can be checked on the result and on the
    // original.
    pattern.SetTransparent(true);

    // At angle 0 the 2 x 2 pattern is only stretched to the 100 x 50 target, so even the far
    // corner (99, 49) is red.
    auto straight = RotateBitmap(pattern, 0, 100, 50, 0, 0);
    EXPECT_EQ(straight->Width(), 100);
    EXPECT_EQ(straight->Height(), 50);
    EXPECT_EQ(straight->Canvas().Pixels(99, 49), clRed);
    EXPECT_TRUE(straight->Transparent());
    EXPECT_FALSE(pattern.Transparent()); // switched off on the original

    // A quarter turn swaps the sides to about 50 x 100, give or take a pixel of rounding.
    auto quarter = RotateBitmap(pattern, std::numbers::pi / 2, 100, 50, 0, 0);
    EXPECT_NEAR(quarter->Width(), 50, 1);
    EXPECT_NEAR(quarter->Height(), 100, 1);
    EXPECT_EQ(quarter->Canvas().Pixels(25, 50), clRed);

    // At 45 degrees a 100 x 100 box needs 100 cos + 100 sin, about 141.4, so 141 pixels each way.
    // The turned square touches only the middles of the edges, which leaves the corners white.
    auto eighth = RotateBitmap(pattern, std::numbers::pi / 4, 100, 100, 0, 0);
    EXPECT_NEAR(eighth->Width(), 141, 1);
    EXPECT_EQ(eighth->Canvas().Pixels(0, 0), clWhite); // nothing maps to the corners
    EXPECT_EQ(eighth->Canvas().Pixels(70, 70), clRed);
    EXPECT_EQ(eighth->TransparentMode(), TTransparentMode::tmFixed);

    // A zero target size gives an empty bitmap whatever the angle.
    auto empty = RotateBitmap(pattern, 0.3, 0, 0, 0, 0);
    EXPECT_TRUE(empty->Empty());
}

TEST(Angles, RangeAndSign)
{
    const double twoPi = 2 * std::numbers::pi;
    const struct {
        float in;
        double out;
    } angles[] = {{7.0f, 7.0 - twoPi},  {-7.0f, -7.0 + twoPi}, {float(twoPi), twoPi},
                  {float(-twoPi), -twoPi}, {13.0f, 13.0 - 2 * twoPi}, {1.0f, 1.0}};
    for (const auto& a : angles) {
        float v = a.in;
        RecaclinRad(v);
        EXPECT_NEAR(v, a.out, 1e-5) << a.in;
    }
    // The sign is -1 only when the angle's magnitude lies strictly between 90 and 270 degrees. The
    // boundary values 90 and 270, their negatives, and 0 all give +1.
    const std::pair<int, int> signs[] = {{90, 1},  {270, 1},   {91, -1}, {269, -1},
                                         {-91, -1}, {-270, 1}, {0, 1},   {-269, -1}};
    for (auto [deg, sign] : signs)
        EXPECT_EQ(GetSignbyAngle(deg), sign) << deg;
}

TEST_F(DocumentTest, HandleGlyphs)
{
    TBitmap bmp(40, 40);
    auto shape = Square(*Doc, 0, 0, 10);
    shape->LinkPoints = {{20, 20}};

    // An ungrouped shape gets an 8 x 8 handle around (10, 10), and (9, 9) inside it has the hot
    // colour.
    DrawSquare(*shape, bmp.Canvas(), {10, 10});
    EXPECT_EQ(CountNot(bmp, clWhite), 8 * 8);
    EXPECT_EQ(bmp.Canvas().Pixels(9, 9), Global_ColorofHot);

    const struct {
        uint8_t hotSize;
        int side;
    } grouped[] = {{4, 4}, {5, 4}, {8, 8}};
    shape->ParentShapeNo = 0;
    for (const auto& g : grouped) {
        TBitmap small(40, 40);
        Doc->SetHotSize(g.hotSize);
        DrawSquare(*shape, small.Canvas(), {20, 20});
        EXPECT_EQ(CountNot(small, clWhite), g.side * g.side) << int(g.hotSize);
    }
    // Restoring hot size 4 and no parent lets the later steps start from the ungrouped handle.
    Doc->SetHotSize(4);
    shape->ParentShapeNo = -1;

    // While rotating, a circle; nothing at all for a shape that may not rotate.
    Doc->SetActionTool(TActionTools::dtRotating);
    TBitmap circle(40, 40);
    DrawSquare(*shape, circle.Canvas(), {20, 20});
    EXPECT_GT(CountNot(circle, clWhite), 20);
    EXPECT_EQ(circle.Canvas().Pixels(16, 16), clWhite);
    // With rotation disabled, nothing is drawn while rotating.
    shape->SetRotateEnable(false);
    TBitmap none(40, 40);
    DrawSquare(*shape, none.Canvas(), {20, 20});
    EXPECT_EQ(CountNot(none, clWhite), 0);
    Doc->SetActionTool(TActionTools::dtSelecting);

    // The link highlight square disappears when drawn twice.
    TBitmap hot(40, 40);
    // A silver background gives the highlight something to change.
    hot.Canvas().Brush().SetColor(clSilver);
    hot.Canvas().FillRect(Rect(0, 0, 40, 40));
    // copy() takes a detached snapshot, so later drawing into hot cannot alter the comparison
    // image.
    const QImage before = hot.Image().copy();
    shape->DrawHotLinkSquare(hot.Canvas(), {20, 20});
    EXPECT_NE(hot.Image(), before);
    // A second call over the same spot restores the exact earlier image, so the highlight toggles.
    shape->DrawHotLinkSquare(hot.Canvas(), {20, 20});
    EXPECT_EQ(hot.Image(), before);

    // Diamond only for shapes with an info text; link crosses in blue.
    TBitmap diamond(40, 40);
    // Without an info text no diamond appears. After SetInfo, the same call paints (20, 20) in the
    // given colour.
    DrawDiamond(*shape, diamond.Canvas(), {20, 20}, clRed);
    EXPECT_EQ(CountNot(diamond, clWhite), 0);
    shape->SetInfo(QStringLiteral("x"));
    DrawDiamond(*shape, diamond.Canvas(), {20, 20}, clRed);
    EXPECT_EQ(diamond.Canvas().Pixels(20, 20), clRed);
    TBitmap cross(40, 40);
    // The link point set at (20, 20) is drawn as a blue cross.
    DrawLinkHot(*shape, cross.Canvas());
    EXPECT_EQ(cross.Canvas().Pixels(20, 20), clBlue);
}

TEST_F(DocumentTest, PowerDrawShapeFillsWithGradientThenBrushThenOutlines)
{
    auto shape = Square(*Doc, 10, 10, 80);
    // A clear brush lets the gradient show through.
    shape->Brush().SetStyle(TBrushStyle::bsClear);
    shape->SetColorBegin(clWhite);
    shape->SetColorEnd(clBlack);
    // gsLinearH varies along y only, so the top row near y = 13 is close to the begin colour and y
    // = 86 is close to the end colour.
    shape->SetGradientStyle(TGradientStyle::gsLinearH);
    shape->Pen().SetColor(clRed);

    TBitmap bmp(100, 100);
    bmp.Canvas().Brush().SetColor(clLime);
    bmp.Canvas().FillRect(Rect(0, 0, 100, 100));
    shape->PowerDrawShape(bmp.Canvas(), CanvasPoints(*shape, 1), 4, true);
    const TColor top = bmp.Canvas().Pixels(50, 13);
    const TColor bottom = bmp.Canvas().Pixels(50, 86);
    EXPECT_GT(GetRValue(top), 230);    // near the begin colour
    EXPECT_LT(GetRValue(bottom), 25);  // near the end colour
    // The pen colour lies on the top edge at y = 10, while (5, 5) outside the square keeps the
    // lime background.
    EXPECT_EQ(bmp.Canvas().Pixels(50, 10), clRed); // outline
    EXPECT_EQ(bmp.Canvas().Pixels(5, 5), clLime);  // outside untouched
    // No clip region is left on the canvas after drawing.
    EXPECT_FALSE(bmp.Canvas().HasClipRgn());

    // A solid brush covers the gradient.
    shape->Brush().SetColor(clBlue);
    shape->PowerDrawShape(bmp.Canvas(), CanvasPoints(*shape, 1), 4, true);
    EXPECT_EQ(bmp.Canvas().Pixels(50, 50), clBlue);
}

TEST_F(DocumentTest, ThickRoundJoinedOutlineCoversMore)
{
    auto shape = Square(*Doc, 20, 20, 60);
    // The turn by 0.3 makes every edge diagonal, so the outline has slanted corners to join.
    shape->RotateChangeValueByAngle(shape->CenterPoint, 0.3);
    shape->Brush().SetStyle(TBrushStyle::bsClear);
    TBitmap thin(100, 100), thick(100, 100);
    shape->PowerDrawShape(thin.Canvas(), CanvasPoints(*shape, 1), 4, false);
    shape->Pen().SetWidth(9);
    shape->PowerDrawShape(thick.Canvas(), CanvasPoints(*shape, 1), 4, false);
    const int thinCount = CountNot(thin, clWhite);
    const int thickCount = CountNot(thick, clWhite);
    // A 9-pixel pen must cover over six times the pixels of the default pen and include every
    // pixel of the thin outline, corners too.
    EXPECT_GT(thickCount, thinCount * 6);
    // Every pixel of the thin outline is covered by the thick one.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (thin.Canvas().Pixels(x, y) != clWhite) {
                ASSERT_NE(thick.Canvas().Pixels(x, y), clWhite) << x << "," << y;
            }
}

TEST_F(DocumentTest, HugeGradientShapesDrawWithoutAHugeBitmap)
{
    // At zoom 10 this square is 20,000 pixels wide: the pattern goes through a transform.
    Doc->SetZoom(10);
    auto shape = Square(*Doc, 0, 0, 2000);
    shape->RotateChangeValueByAngle(shape->CenterPoint, 0.5);
    shape->Brush().SetStyle(TBrushStyle::bsClear);
    shape->SetColorBegin(clRed);
    // Equal begin and end colours make every pattern pixel pure red, so the check at the middle
    // does not depend on where the gradient lands.
    shape->SetColorEnd(clRed);
    shape->SetGradientStyle(TGradientStyle::gsRadialC);
    TBitmap bmp(64, 64);
    QImage view(64, 64, QImage::Format_RGB32);
    view.fill(Qt::white);
    // Look at the middle of the shape through a canvas whose origin is there.
    const TMyPoint c = shape->CenterPoint;
    // The canvas origin is shifted so the shape's centre, at zoom 10, maps to pixel (32, 32) of
    // the 64 x 64 view.
    TCanvas canvas(&view, {Round(c.X * 10) - 32, Round(c.Y * 10) - 32});
    shape->PowerDrawShape(canvas, CanvasPoints(*shape, 10), 4, true);
    // Painting on the view is released before its pixels are read.
    canvas.Release();
    EXPECT_EQ(view.pixel(32, 32), qRgb(255, 0, 0));
}

TEST_F(DocumentTest, InfoTextIsCentredAndAligned)
{
    auto shape = Square(*Doc, 0, 0, 10);
    // A fixed font name keeps the measured extents stable.
    shape->Font().SetName(QStringLiteral("DejaVu Sans"));
    shape->TextOutPoint = {100, 50};
    shape->MultiInfo().Add(QStringLiteral("a much longer line"));
    shape->MultiInfo().Add(QStringLiteral("short"));
    TBitmap probe(1, 1);
    auto extent = [&](const char* text) {
        // Angle 0 and scale 1. A later check shows that scale 2 roughly doubles the extent.
        return GetTextWidthHeight(probe.Canvas(), QString::fromLatin1(text), shape->Font(), 0, 1);
    };
    const TPoint line = extent("short");
    const TPoint longLine = extent("a much longer line");
    // These preconditions make the alignment checks meaningful: a line over 5 pixels high and
    // lines differing in width by more than 40.
    ASSERT_GT(line.Y, 5);
    ASSERT_GT(longLine.X - line.X, 40);

    // The two lines, one line height each, are centred on the text point as a block: the first
    // ends at y = 50 and the second begins there; the block is as wide as the longer line.
    for (TAlignment alignment :
         {TAlignment::taLeftJustify, TAlignment::taCenter, TAlignment::taRightJustify}) {
        shape->SetMultiInfoAlignment(alignment);
        TBitmap bmp(200, 100);
        shape->DrawInfo(bmp.Canvas());
        // The bitmap is split at the text point's y = 50: the first line must lie above it and the
        // second below it.
        const auto first = InkColumns(bmp, 0, 50);
        const auto second = InkColumns(bmp, 50, 100);
        const auto rows = InkRows(bmp);
        ASSERT_GE(first.second, 0) << int(alignment);
        ASSERT_GE(second.second, 0) << int(alignment);
        EXPECT_GE(rows.first, 50 - line.Y) << int(alignment);
        EXPECT_LT(rows.second, 50 + line.Y) << int(alignment);
        // The longer first line sets the block's width, so its middle stays near x = 100 and its
        // width near longLine.X under every alignment.
        EXPECT_NEAR((first.first + first.second) / 2.0, 100, 3) << int(alignment);
        EXPECT_NEAR(first.second - first.first, longLine.X, 4) << int(alignment);
        const double firstMiddle = (first.first + first.second) / 2.0;
        const double secondMiddle = (second.first + second.second) / 2.0;
        switch (alignment) {
        case TAlignment::taLeftJustify:
            EXPECT_NEAR(first.first, second.first, 2); // left edges line up
            // With left alignment, the shorter line ends more than 40 pixels before the longer
            // one.
            EXPECT_GT(first.second - second.second, 40);
            break;
        case TAlignment::taCenter:
            EXPECT_NEAR(firstMiddle, secondMiddle, 2); // middles line up
            // Centring splits the width gap of over 40 into more than 20 on each side.
            EXPECT_GT(second.first - first.first, 20);
            EXPECT_GT(first.second - second.second, 20);
            break;
        case TAlignment::taRightJustify:
            EXPECT_NEAR(first.second, second.second, 2); // right edges line up
            EXPECT_GT(second.first - first.first, 40);
            break;
        }
    }

    // One Info line wins over the info lines: only it is drawn, centred on the text point.
    shape->SetInfo(QStringLiteral("Info"));
    const TPoint info = extent("Info");
    TBitmap one(200, 100);
    shape->DrawInfo(one.Canvas());
    const auto columns = InkColumns(one, 0, 100);
    const auto rows = InkRows(one);
    ASSERT_GE(columns.second, 0);
    EXPECT_NEAR((columns.first + columns.second) / 2.0, 100, 3);
    EXPECT_NEAR(columns.second - columns.first, info.X, 4);
    // The lone Info line is centred vertically on y = 50, within half its height plus one pixel.
    EXPECT_GE(rows.first, 50 - info.Y / 2 - 1);
    EXPECT_LE(rows.second, 50 + info.Y / 2 + 1);

    // Nothing when captions are off.
    TBitmap off(200, 100);
    // Turning captions off suppresses all info text.
    shape->SetCaptionShow(false);
    shape->DrawInfo(off.Canvas());
    EXPECT_EQ(CountNot(off, clWhite), 0);
}

TEST_F(DocumentTest, TextGrowsWithZoomAndTurnsClockwise)
{
    TFont font;
    font.SetName(QStringLiteral("DejaVu Sans"));
    font.SetSize(10);
    TBitmap bmp(200, 200);
    // Size 10 at scale 2 gives a LOGFONT height of -20, a character height. A quarter turn gives
    // escapement -900, in tenths of a degree, negative for clockwise.
    EXPECT_EQ(MakeTextLogFont(bmp.Canvas(), font, 0, 2).Height, -20);
    EXPECT_EQ(MakeTextLogFont(bmp.Canvas(), font, std::numbers::pi / 2, 1).Escapement, -900);
    const TPoint small = GetTextWidthHeight(bmp.Canvas(), QStringLiteral("Hello"), font, 0, 1);
    const TPoint large = GetTextWidthHeight(bmp.Canvas(), QStringLiteral("Hello"), font, 0, 2);
    // The tolerance allows a quarter of the size plus 2 pixels for font hinting.
    EXPECT_NEAR(large.X, 2 * small.X, small.X / 4 + 2);
    EXPECT_NEAR(large.Y, 2 * small.Y, small.Y / 4 + 2);

    // A quarter turn clockwise: the text runs downwards from its anchor, to the left of it.
    TMyRectangle shape(Doc.get());
    // The text is anchored at (100, 40) and turned by pi / 2.
    shape.MyLogTextOut(bmp.Canvas(), 100, 40, QStringLiteral("Hello"), font, std::numbers::pi / 2, 1);
    int below = 0, above = 0, right = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (bmp.Canvas().Pixels(x, y) != clWhite) {
                // Antialiasing may touch a pixel or two around the anchor.
                (y >= 38 ? below : above)++;
                right += x > 102;
            }
    EXPECT_GT(below, 30);
    EXPECT_EQ(above, 0);
    EXPECT_EQ(right, 0);
}

TEST_F(DocumentTest, ANewGradientStyleIsMirroredByTheFlipsButNewColoursAreNot)
{
    // Each flip with a style it changes: gsLinearV varies along x, gsLinearH along y only.
    const struct {
        bool horizontal, vertical;
        TGradientStyle style;
    } cases[] = {
        {true, false, TGradientStyle::gsLinearV},
        {false, true, TGradientStyle::gsLinearH},
        {true, true, TGradientStyle::gsRadialTL},
    };
    for (const auto& c : cases) {
        auto plain = Square(*Doc, 0, 0, 50);
        auto flipped = Square(*Doc, 0, 0, 50);
        // The flips come before the style is set, so the freshly built pattern must already be
        // mirrored.
        if (c.horizontal)
            flipped->FlipHoriz();
        if (c.vertical)
            flipped->FlipVert();
        for (auto* s : {plain.get(), flipped.get()}) {
            s->SetColorBegin(clRed);
            s->SetColorEnd(clBlue);
            s->SetGradientStyle(c.style);
        }
        // QImage::mirrored takes the horizontal flag first, then the vertical, matching the flips
        // applied.
        const QImage expected = plain->GradBmp.Image().mirrored(c.horizontal, c.vertical);
        // If mirroring left the pattern unchanged, the comparison below would prove nothing.
        ASSERT_NE(expected, plain->GradBmp.Image()) << int(c.style);
        EXPECT_EQ(flipped->GradBmp.Image(), expected) << int(c.style);

        // A colour change rebuilds the pattern as it is, unmirrored.
        for (auto* s : {plain.get(), flipped.get()})
            s->SetColorBegin(clYellow);
        EXPECT_EQ(flipped->GradBmp.Image(), plain->GradBmp.Image()) << int(c.style);
        for (auto* s : {plain.get(), flipped.get()})
            s->SetColorEnd(clLime);
        EXPECT_EQ(flipped->GradBmp.Image(), plain->GradBmp.Image()) << int(c.style);
    }
}

TEST(TurnedPattern, BitmapAndTransformPlaceTheSamePicture)
{
    // A pattern with its begin colour in the top-left corner only: any mirroring or a turn the
    // wrong way moves that corner.
    TBitmap pattern;
    BuildGradientPattern(TGradientStyle::gsRadialTL, MakeGradientTable(clRed, clBlue), pattern);
    const int32_t x = 20, y = 30, w = 300, h = 200;
    const double angle = 0.5;
    TBitmap viaBitmap(420, 400), viaTransform(420, 400);
    // The last argument picks the drawing path: false draws through a turned bitmap, true through
    // a transform.
    DrawTurnedPattern(viaBitmap.Canvas(), pattern, x, y, w, h, angle, false);
    DrawTurnedPattern(viaTransform.Canvas(), pattern, x, y, w, h, angle, true);

    // Fractions (fu, fv) of the unturned w x h box, turned about the middle of the box the
    // turned picture covers, must show the pattern's pixel at the same fractions.
    const double c = std::cos(angle), s = std::sin(angle);
    // The turned w x h box has a bounding box of w c + h s by w s + h c. For w = 300, h = 200 and
    // angle 0.5, that gives cx of about 20 + 179.6 = 199.6 and cy of about 30 + 159.7 = 189.7.
    const double cx = x + (h * s + w * c) / 2, cy = y + (w * s + h * c) / 2;
    // Each channel may differ by up to 12 to absorb resampling.
    auto near = [](TColor a, TColor b) {
        return std::abs(GetRValue(a) - GetRValue(b)) <= 12 &&
               std::abs(GetGValue(a) - GetGValue(b)) <= 12 &&
               std::abs(GetBValue(a) - GetBValue(b)) <= 12;
    };
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            // Fractions 0.1 to 0.9 stay clear of the box edges, where rounding could pick the
            // background.
            const double fu = 0.1 + 0.2 * i, fv = 0.1 + 0.2 * j;
            const double du = fu * w - w / 2.0, dv = fv * h - h / 2.0;
            // The offset from the centre is turned by the angle, which is clockwise on a y-down
            // canvas for positive angles.
            const int px = Round(cx + du * c - dv * s), py = Round(cy + du * s + dv * c);
            const TColor expected = pattern.Canvas().Pixels(int(fu * pattern.Width()),
                                                            int(fv * pattern.Height()));
            const TColor a = viaBitmap.Canvas().Pixels(px, py);
            const TColor b = viaTransform.Canvas().Pixels(px, py);
            EXPECT_TRUE(near(a, expected)) << fu << "," << fv << ": " << std::hex << a << " "
                                           << expected;
            EXPECT_TRUE(near(b, expected)) << fu << "," << fv << ": " << std::hex << b << " "
                                           << expected;
            // Besides each matching the pattern, the two drawing paths must agree with each other.
            EXPECT_TRUE(near(a, b)) << fu << "," << fv;
        }
}
