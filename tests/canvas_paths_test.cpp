// Canvas operations beyond the basic ones: geometric pens with joins, caps and dashes, recorded
// paths, fill rules, regions and clipping, text background, character spacing and turned fonts.

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <cmath>
#include <functional>

#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Region.h"

using namespace vevav;

namespace {

void FillPattern(TBitmap& bmp)
{
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x)
            bmp.Canvas().SetPixels(x, y,
                                   RGB(uint8_t(x * 7), uint8_t(y * 13), uint8_t((x ^ y) * 5)));
}

// The smallest rectangle holding every pixel that is not `background` (right() is the last column).
QRect InkBounds(TBitmap& bmp, TColor background)
{
    QRect r;
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x)
            if (bmp.Canvas().Pixels(x, y) != background)
                r |= QRect(x, y, 1, 1);
    return r;
}

int Count(TBitmap& bmp, TColor color)
{
    int n = 0;
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x)
            n += bmp.Canvas().Pixels(x, y) == color;
    return n;
}

TGeometricPen GeoPen(uint32_t bits, int32_t width, TColor color = clBlack)
{
    return {PS_GEOMETRIC | bits, width, color};
}

// A five-pointed star drawn in one stroke: its middle pentagon is wound twice.
const TArrPoint Star = {{50, 5}, {79, 95}, {2, 40}, {98, 40}, {21, 95}};

} // namespace

TEST(GeometricPen, WidthCapsAndJoinsDecideTheCoveredPixels)
{
    // A wide round-joined outline reaches pixels beyond the polygon that a thin one leaves white.
    {
        TBitmap thin(60, 60), thick(60, 60);
        thin.Canvas().Brush().SetStyle(TBrushStyle::bsClear);
        thick.Canvas().Brush().SetStyle(TBrushStyle::bsClear);
        thick.Canvas().SelectGeometricPen(GeoPen(PS_JOIN_ROUND | PS_ENDCAP_ROUND, 9));
        EXPECT_TRUE(thick.Canvas().HasGeometricPen());
        for (TBitmap* b : {&thin, &thick})
            b->Canvas().Polygon({{15, 15}, {45, 15}, {30, 45}});
        EXPECT_EQ(thin.Canvas().Pixels(30, 12), clWhite);
        EXPECT_EQ(thick.Canvas().Pixels(30, 12), clBlack);
        EXPECT_EQ(thick.Canvas().Pixels(30, 18), clBlack);
        EXPECT_EQ(thick.Canvas().Pixels(30, 25), clWhite); // inside, beyond half the width
        // A round join does not reach the tip of a sharp corner's miter.
        EXPECT_EQ(thick.Canvas().Pixels(30, 52), clWhite);
    }

    // End caps of a line from x = 10 to x = 30 drawn 8 wide: flat stops at the end, square and
    // round go half the width further.
    struct CapCase {
        const char* name;
        uint32_t cap;
        int lastCovered; // on the centre row
    };
    const CapCase capCases[] = {{"flat", PS_ENDCAP_FLAT, 29},
                                {"square", PS_ENDCAP_SQUARE, 33},
                                {"round", PS_ENDCAP_ROUND, 33}};
    for (const CapCase& k : capCases) {
        TBitmap bmp(50, 40);
        TCanvas& c = bmp.Canvas();
        c.SelectGeometricPen(GeoPen(k.cap, 8));
        c.MoveTo(10, 20);
        c.LineTo(30, 20);
        EXPECT_EQ(c.Pixels(k.lastCovered, 20), clBlack) << k.name;
        EXPECT_EQ(c.Pixels(k.lastCovered + 1, 20), clWhite) << k.name;
        EXPECT_EQ(c.Pixels(20, 16), clBlack) << k.name; // half the width above the line
        EXPECT_EQ(c.Pixels(20, 25), clWhite) << k.name;
        // Square caps cover the corners of the end box; round ones do not.
        if (k.cap != PS_ENDCAP_FLAT) {
            EXPECT_EQ(c.Pixels(33, 17) == clBlack, k.cap == PS_ENDCAP_SQUARE) << k.name;
        }
    }

    // Joins at the right-angled corners of a rectangle outline 10 wide: only a miter fills the
    // corner of the outer square.
    struct JoinCase {
        const char* name;
        uint32_t join;
        bool cornerCovered;
    };
    const JoinCase joinCases[] = {{"miter", PS_JOIN_MITER, true},
                                  {"bevel", PS_JOIN_BEVEL, false},
                                  {"round", PS_JOIN_ROUND, false}};
    for (const JoinCase& k : joinCases) {
        TBitmap bmp(60, 60);
        TCanvas& c = bmp.Canvas();
        c.Brush().SetStyle(TBrushStyle::bsClear);
        c.SelectGeometricPen(GeoPen(k.join | PS_ENDCAP_FLAT, 10));
        c.Rectangle(20, 20, 41, 41); // outline through 20 and 40
        EXPECT_EQ(c.Pixels(15, 15) == clBlack, k.cornerCovered) << k.name;
        EXPECT_EQ(c.Pixels(30, 16), clBlack) << k.name;
        EXPECT_EQ(c.Pixels(30, 14), clWhite) << k.name;
    }
}

TEST(GeometricPen, StylesClearAndInvalidPens)
{
    // A dashed line leaves gaps; a dotted one more of them.
    auto coverage = [](uint32_t style) {
        TBitmap bmp(120, 20);
        TCanvas& c = bmp.Canvas();
        c.SelectGeometricPen(GeoPen(PS_ENDCAP_FLAT | style, 3));
        c.MoveTo(0, 10);
        c.LineTo(120, 10);
        int n = 0;
        for (int x = 0; x < 120; ++x)
            n += c.Pixels(x, 10) == clBlack;
        return n;
    };
    const int solid = coverage(uint32_t(TPenStyle::psSolid));
    const int dash = coverage(uint32_t(TPenStyle::psDash));
    const int dot = coverage(uint32_t(TPenStyle::psDot));
    EXPECT_EQ(solid, 120);
    EXPECT_EQ(coverage(uint32_t(TPenStyle::psInsideFrame)), 120);
    EXPECT_LT(dash, solid);
    EXPECT_GT(dash, 60);
    EXPECT_LT(dot, dash);
    EXPECT_GT(dot, 20);

    // The clear style draws no outline, the fill stays.
    TBitmap bmp(30, 30);
    TCanvas& c = bmp.Canvas();
    c.Brush().SetColor(clRed);
    c.SelectGeometricPen(GeoPen(uint32_t(TPenStyle::psClear), 5));
    c.Rectangle(5, 5, 25, 25);
    EXPECT_EQ(Count(bmp, clBlack), 0);
    EXPECT_EQ(c.Pixels(15, 15), clRed);

    // Join or cap bits that name nothing make no pen: the canvas pen outlines instead.
    c.SelectGeometricPen(GeoPen(PS_JOIN_MASK, 5));
    EXPECT_FALSE(c.HasGeometricPen());
    c.SelectGeometricPen(GeoPen(PS_ENDCAP_MASK, 5));
    EXPECT_FALSE(c.HasGeometricPen());
    c.SelectGeometricPen(GeoPen(PS_JOIN_BEVEL, 5));
    EXPECT_TRUE(c.HasGeometricPen());
    c.DeselectGeometricPen();
    EXPECT_FALSE(c.HasGeometricPen());
}

TEST(Path, RecordedFiguresReadBackWithTheirTypes)
{
    TBitmap bmp(40, 40);
    TCanvas& c = bmp.Canvas();
    const QImage before = bmp.Image().copy();
    TArrPoint pts;
    std::vector<uint8_t> types;

    c.BeginPath();
    EXPECT_TRUE(c.InPath());
    c.Rectangle(12, 9, 2, 3); // corners in any order; right and bottom as drawn
    c.EndPath();
    EXPECT_FALSE(c.InPath());
    ASSERT_EQ(c.GetPath(pts, types), 4);
    EXPECT_EQ(pts, (TArrPoint{{11, 3}, {2, 3}, {2, 8}, {11, 8}}));
    EXPECT_EQ(types, (std::vector<uint8_t>{PT_MOVETO, PT_LINETO, PT_LINETO,
                                           PT_LINETO | PT_CLOSEFIGURE}));

    // A new path replaces the old one. Polylines stay open; line chains continue until closed or
    // moved away from; a lone MoveTo adds nothing.
    c.BeginPath();
    c.Polyline({{1, 1}, {5, 1}, {5, 7}});
    c.MoveTo(0, 20);
    c.LineTo(4, 20);
    c.LineTo(4, 24);
    c.CloseFigure();
    c.LineTo(9, 30);
    c.MoveTo(30, 30);
    c.PolyBezier({{0, 0}, {1, 1}, {2, 2}, {3, 3}});
    c.PolyBezier({{0, 0}, {1, 1}, {2, 2}}); // not a whole curve: ignored
    c.Polygon({{7, 7}, {9, 7}, {8, 9}});
    c.EndPath();
    ASSERT_EQ(c.GetPath(pts, types), 15);
    EXPECT_EQ(pts, (TArrPoint{{1, 1}, {5, 1}, {5, 7}, {0, 20}, {4, 20}, {4, 24}, {4, 24}, {9, 30},
                              {0, 0}, {1, 1}, {2, 2}, {3, 3}, {7, 7}, {9, 7}, {8, 9}}));
    const std::vector<uint8_t> expected = {
        PT_MOVETO, PT_LINETO, PT_LINETO,                            // polyline
        PT_MOVETO, PT_LINETO, PT_LINETO | PT_CLOSEFIGURE,           // closed chain
        PT_MOVETO, PT_LINETO,                                       // chain from the pen position
        PT_MOVETO, PT_BEZIERTO, PT_BEZIERTO, PT_BEZIERTO,           // curve
        PT_MOVETO, PT_LINETO, PT_LINETO | PT_CLOSEFIGURE,           // polygon
    };
    EXPECT_EQ(types, expected);
    EXPECT_EQ(c.PenPos(), Point(30, 30));

    // Recording draws nothing; stroking uses the path up.
    EXPECT_EQ(bmp.Image(), before);
    c.StrokePath();
    EXPECT_NE(bmp.Image(), before);
    EXPECT_EQ(c.GetPath(pts, types), 0);

    // Aborting discards.
    c.BeginPath();
    c.Rectangle(1, 1, 5, 5);
    c.AbortPath();
    EXPECT_FALSE(c.InPath());
    EXPECT_EQ(c.GetPath(pts, types), 0);
}

TEST(Path, EllipseIsFourCurvesAndFlattensOntoTheEllipse)
{
    TBitmap bmp(120, 80);
    TCanvas& c = bmp.Canvas();
    c.BeginPath();
    c.Ellipse(10, 10, 110, 70);
    c.EndPath();
    TArrPoint pts;
    std::vector<uint8_t> types;
    ASSERT_EQ(c.GetPath(pts, types), 13);
    EXPECT_EQ(types.front(), PT_MOVETO);
    for (size_t i = 1; i < 12; ++i)
        EXPECT_EQ(types[i], PT_BEZIERTO) << i;
    EXPECT_EQ(types.back(), PT_BEZIERTO | PT_CLOSEFIGURE);
    EXPECT_EQ(pts.front(), pts.back());
    EXPECT_EQ(pts.front(), Point(109, 40)); // 39.5 rounds to even

    c.FlattenPath();
    ASSERT_GT(c.GetPath(pts, types), 24);
    EXPECT_EQ(types.front(), PT_MOVETO);
    EXPECT_EQ(types.back(), PT_LINETO | PT_CLOSEFIGURE);
    const double cx = 59.5, cy = 39.5, rx = 49.5, ry = 29.5;
    for (size_t i = 0; i < pts.size(); ++i) {
        if (i > 0 && i + 1 < pts.size()) {
            EXPECT_EQ(types[i], PT_LINETO) << i;
        }
        const double dx = (pts[i].X - cx) / rx, dy = (pts[i].Y - cy) / ry;
        // Within a pixel of the ellipse: rounding to integers plus the flattening tolerance.
        EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 1.0, 1.0 / ry) << i;
    }

    // The flattened path still strokes like the curve: inside the ellipse's box only.
    c.StrokePath();
    const QRect ink = InkBounds(bmp, clWhite);
    EXPECT_GE(ink.left(), 9);
    EXPECT_LE(ink.right(), 110);
    EXPECT_GE(ink.top(), 9);
    EXPECT_LE(ink.bottom(), 70);
    EXPECT_EQ(c.Pixels(60, 40), clWhite); // stroked, not filled
}

TEST(Path, FillRuleDecidesWhetherTheStarsMiddleIsFilled)
{
    struct Case {
        const char* name;
        std::function<void(TCanvas&)> draw;
    };
    const Case cases[] = {
        {"Polygon", [](TCanvas& c) { c.Polygon(Star); }},
        {"StrokeAndFillPath",
         [](TCanvas& c) {
             c.BeginPath();
             c.Polygon(Star);
             c.EndPath();
             c.StrokeAndFillPath();
         }},
        {"FillPath of an open line chain",
         [](TCanvas& c) {
             c.BeginPath();
             c.MoveTo(Star[0].X, Star[0].Y);
             for (size_t i = 1; i < Star.size(); ++i)
                 c.LineTo(Star[i].X, Star[i].Y);
             c.EndPath();
             c.FillPath();
         }},
    };
    for (const Case& k : cases) {
        for (TPolyFillMode mode : {TPolyFillMode::ALTERNATE, TPolyFillMode::WINDING}) {
            TBitmap bmp(100, 100);
            TCanvas& c = bmp.Canvas();
            c.Brush().SetColor(clRed);
            c.SetPolyFillMode(mode);
            k.draw(c);
            const TColor middle = mode == TPolyFillMode::WINDING ? clRed : clWhite;
            EXPECT_EQ(c.Pixels(50, 55), middle) << k.name << " " << int(mode);
            EXPECT_EQ(c.Pixels(50, 20), clRed) << k.name << " " << int(mode); // a point of the star
            EXPECT_EQ(c.Pixels(50, 97), clWhite) << k.name << " " << int(mode);
        }
    }
}

TEST(Region, PointsInRegionsLeaveOutRightAndBottomEdges)
{
    const TRegion rect = TRegion::CreateRectRgn(Rect(10, 8, 2, 3)); // corners in any order
    const TRegion poly =
        TRegion::CreatePolygonRgn({{2, 3}, {10, 3}, {10, 8}, {2, 8}}, TPolyFillMode::ALTERNATE);
    struct Case {
        int x, y;
        bool inside;
    };
    const Case cases[] = {{2, 3, true},   {9, 7, true},   {5, 5, true},  {10, 5, false},
                          {5, 8, false},  {1, 5, false},  {5, 2, false}, {10, 8, false}};
    for (const TRegion* r : {&rect, &poly}) {
        EXPECT_EQ(r->Bounds(), Rect(2, 3, 10, 8));
        for (const Case& k : cases)
            EXPECT_EQ(r->PtInRegion(k.x, k.y), k.inside) << k.x << "," << k.y;
    }

    const TRegion alternate = TRegion::CreatePolygonRgn(Star, TPolyFillMode::ALTERNATE);
    const TRegion winding = TRegion::CreatePolygonRgn(Star, TPolyFillMode::WINDING);
    EXPECT_FALSE(alternate.PtInRegion(50, 55));
    EXPECT_TRUE(winding.PtInRegion(50, 55));
    EXPECT_TRUE(alternate.PtInRegion(50, 20));

    EXPECT_TRUE(TRegion::CreatePolygonRgn({{0, 0}, {5, 5}}, TPolyFillMode::WINDING).Empty());
    EXPECT_TRUE(TRegion::CreateRectRgn(Rect(4, 4, 4, 9)).Empty());
    EXPECT_EQ(TRegion().Bounds(), TRect());

    // A polygon reaching far beyond any device keeps its shape near the origin: a thin wedge.
    const int32_t big = 2000000000;
    const TRegion wedge = TRegion::CreatePolygonRgn({{-big, 0}, {100, -100}, {100, 100}},
                                                    TPolyFillMode::WINDING);
    for (const Case& k : {Case{0, 98, true}, Case{0, 101, false}, Case{99, 0, true},
                          Case{100, 0, false}, Case{-200000, 90, true}, Case{-200000, 105, false},
                          Case{-200000, -90, true}})
        EXPECT_EQ(wedge.PtInRegion(k.x, k.y), k.inside) << k.x << "," << k.y;
}

TEST(Region, FillRgnUsesItsBrushAndClippingKeepsDrawingInside)
{
    TBitmap bmp(40, 40);
    TCanvas& c = bmp.Canvas();
    c.Pen().SetMode(TPenMode::pmXor); // filling a region ignores the pen mode
    TBrush brush;
    brush.SetColor(clBlue);
    c.FillRgn(TRegion::CreatePolygonRgn({{0, 0}, {10, 0}, {0, 10}}, TPolyFillMode::ALTERNATE),
              brush);
    EXPECT_EQ(c.Pixels(1, 1), clBlue);
    EXPECT_EQ(c.Pixels(8, 8), clWhite);
    EXPECT_EQ(c.Brush().Color(), clWhite);
    c.Pen().SetMode(TPenMode::pmCopy);

    // Every kind of drawing stays inside the clip region, combining pen modes and pixels included.
    const TRegion clip = TRegion::CreateRectRgn(Rect(10, 10, 30, 30));
    c.SelectClipRgn(&clip);
    EXPECT_TRUE(c.HasClipRgn());
    c.Brush().SetColor(clRed);
    c.FillRect(Rect(0, 0, 40, 40));
    c.Pen().SetMode(TPenMode::pmXor);
    c.SelectGeometricPen(GeoPen(PS_ENDCAP_FLAT, 5, clWhite));
    c.MoveTo(0, 35);
    c.LineTo(40, 5);
    EXPECT_EQ(c.Pixels(20, 20), clAqua); // white xor red
    EXPECT_EQ(c.Pixels(5, 32), clWhite);
    c.DeselectGeometricPen();
    c.Pen().SetMode(TPenMode::pmCopy);
    c.SetPixels(5, 5, clGreen);
    c.Release(); // a new painter keeps the clip
    c.Ellipse(0, 0, 40, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool inside = x >= 10 && x < 30 && y >= 10 && y < 30;
            const bool near = x < 10 && y < 10; // the blue triangle from before
            if (!inside && !near) {
                ASSERT_EQ(c.Pixels(x, y), clWhite) << x << "," << y;
            }
        }
    EXPECT_EQ(c.Pixels(2, 2), clBlue);
    EXPECT_EQ(c.Pixels(5, 5), clWhite); // the pixel set outside the clip region

    c.SelectClipRgn(nullptr);
    EXPECT_FALSE(c.HasClipRgn());
    c.Brush().SetColor(clLime);
    c.FillRect(Rect(0, 0, 40, 40));
    EXPECT_EQ(Count(bmp, clLime), 40 * 40);

    // The clip region is in canvas coordinates on a device that holds part of a surface.
    QImage part(20, 20, QImage::Format_RGB32);
    part.fill(Qt::white);
    TCanvas offset(&part, Point(100, 200));
    const TRegion inner = TRegion::CreateRectRgn(Rect(105, 205, 110, 210));
    offset.SelectClipRgn(&inner);
    offset.Brush().SetColor(clRed);
    offset.FillRect(Rect(100, 200, 120, 220));
    offset.Pen().SetMode(TPenMode::pmXor);
    offset.Pen().SetColor(clWhite);
    offset.Brush().SetStyle(TBrushStyle::bsClear);
    offset.Rectangle(102, 202, 108, 208);
    offset.Release();
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool inside = x >= 5 && x < 10 && y >= 5 && y < 10;
            if (!inside) {
                ASSERT_EQ(part.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
            }
        }
    EXPECT_EQ(part.pixel(9, 9), qRgb(255, 0, 0));
    EXPECT_EQ(part.pixel(7, 5), qRgb(0, 255, 255)); // white xor red
}

TEST(Path, CombiningPenModeStrokedTwiceRestoresTheImage)
{
    TBitmap bmp(64, 64);
    FillPattern(bmp);
    const QImage before = bmp.Image().copy();
    TCanvas& c = bmp.Canvas();
    c.Pen().SetMode(TPenMode::pmXor);
    c.Brush().SetColor(RGB(30, 160, 70));
    c.SelectGeometricPen(GeoPen(PS_JOIN_MITER | PS_ENDCAP_SQUARE, 7, RGB(200, 40, 90)));
    const std::function<void()> draws[] = {
        [&] { c.StrokePath(); },
        [&] { c.StrokeAndFillPath(); },
        [&] { c.FillPath(); },
    };
    for (const auto& paint : draws) {
        for (int round = 0; round < 2; ++round) {
            c.BeginPath();
            c.Ellipse(5, 8, 50, 40);
            c.Polyline({{2, 60}, {30, 20}, {60, 62}});
            c.Rectangle(20, 20, 70, 50);
            c.EndPath();
            paint();
            if (round == 0) {
                EXPECT_NE(bmp.Image(), before);
            }
        }
        EXPECT_EQ(bmp.Image(), before);
    }
}

TEST(Text, TurnedFontTurnsAboutTheTopLeftAndMeasuresAlongTheText)
{
    TBitmap bmp(200, 200);
    TCanvas& c = bmp.Canvas();
    c.Font().SetName(QStringLiteral("DejaVu Sans"));
    c.Font().SetColor(clBlack);
    c.Brush().SetStyle(TBrushStyle::bsClear);
    TLogFont lf = c.GetLogFont();
    EXPECT_EQ(lf.Height, c.Font().Height());
    EXPECT_EQ(lf.Escapement, 0);
    lf.Height = -20;
    lf.Weight = 700;
    const TSize plain = [&] {
        c.SetLogFont(lf);
        return c.TextExtent(QStringLiteral("Hello"));
    }();
    lf.Escapement = 900; // a quarter turn counter-clockwise: the text runs upwards
    c.SetLogFont(lf);
    EXPECT_EQ(c.GetLogFont().Weight, 700);
    EXPECT_EQ(c.TextExtent(QStringLiteral("Hello")), plain);
    c.TextOut(80, 150, QStringLiteral("Hello"));
    const QRect ink = InkBounds(bmp, clWhite);
    ASSERT_FALSE(ink.isEmpty());
    // The cell lies right of the anchor and the text above it.
    EXPECT_GE(ink.left(), 80 - 1);
    EXPECT_LE(ink.right(), 80 + plain.cy);
    EXPECT_LE(ink.bottom(), 150 + 1);
    EXPECT_GE(ink.top(), 150 - plain.cx - 1);
    EXPECT_GT(ink.height(), plain.cx * 3 / 4);
    EXPECT_LT(ink.width(), plain.cy + 1);

    // A change of the canvas font ends the logical font.
    EXPECT_TRUE(c.HasLogFont());
    c.Font().SetColor(clRed);
    EXPECT_FALSE(c.HasLogFont());
    EXPECT_EQ(c.GetLogFont().Escapement, 0);
    EXPECT_LT(c.TextExtent(QStringLiteral("Hello")).cy, plain.cy);
}

TEST(Text, CharacterExtraAndBackgroundMode)
{
    TBitmap bmp(200, 60);
    TCanvas& c = bmp.Canvas();
    c.Font().SetName(QStringLiteral("DejaVu Sans"));
    c.Font().SetHeight(-16);
    const QString text = QStringLiteral("Wide text");
    const TSize plain = c.TextExtent(text);
    c.SetTextCharacterExtra(3);
    EXPECT_EQ(c.TextExtent(text).cx, plain.cx + 3 * int(text.size()));
    EXPECT_EQ(c.TextExtent(text).cy, plain.cy);
    c.TextOut(5, 5, text);
    EXPECT_EQ(c.PenPos(), Point(5 + plain.cx + 3 * int(text.size()), 5));
    c.SetTextCharacterExtra(0);

    // A solid brush makes the background opaque in its colour; other brushes transparent.
    c.Brush().SetColor(clYellow);
    EXPECT_EQ(c.BkMode(), TBkMode::OPAQUE);
    EXPECT_EQ(c.BkColor(), clYellow);
    struct Case {
        const char* name;
        std::function<void(TCanvas&)> setup;
        bool filled;
    };
    const Case cases[] = {
        {"solid brush", [](TCanvas&) {}, true},
        {"transparent mode", [](TCanvas& c) { c.SetBkMode(TBkMode::TRANSPARENT); }, false},
        {"hatched brush", [](TCanvas& c) { c.Brush().SetStyle(TBrushStyle::bsCross); }, false},
        {"solid again", [](TCanvas& c) { c.Brush().SetStyle(TBrushStyle::bsSolid); }, true},
    };
    for (const Case& k : cases) {
        TBitmap out(200, 60);
        out.Canvas().Font().Assign(c.Font());
        out.Canvas().Brush().SetColor(clYellow);
        k.setup(out.Canvas());
        out.Canvas().TextOut(10, 20, text);
        const int yellow = Count(out, clYellow);
        if (k.filled)
            EXPECT_GT(yellow, plain.cx * plain.cy / 2) << k.name;
        else
            EXPECT_EQ(yellow, 0) << k.name;
        EXPECT_GT(Count(out, clWhite) + yellow, 0) << k.name;
        if (k.filled) {
            EXPECT_EQ(InkBounds(out, clWhite), QRect(10, 20, plain.cx, plain.cy)) << k.name;
        }
    }
}

TEST(Text, TextInAPathBecomesClosedGlyphOutlines)
{
    TBitmap bmp(100, 60);
    TCanvas& c = bmp.Canvas();
    c.Font().SetName(QStringLiteral("DejaVu Sans"));
    c.Font().SetHeight(-30);
    const TSize size = c.TextExtent(QStringLiteral("Ob"));
    const QImage before = bmp.Image().copy();
    c.BeginPath();
    c.TextOut(10, 10, QStringLiteral("Ob"));
    c.EndPath();
    EXPECT_EQ(bmp.Image(), before);
    TArrPoint pts;
    std::vector<uint8_t> types;
    ASSERT_GT(c.GetPath(pts, types), 8);
    int figures = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        EXPECT_TRUE(QRect(10, 10, size.cx, size.cy).contains(pts[i].X, pts[i].Y)) << i;
        if (types[i] == PT_MOVETO) {
            ++figures;
            if (i > 0) {
                EXPECT_TRUE(types[i - 1] & PT_CLOSEFIGURE) << i;
            }
        }
    }
    EXPECT_TRUE(types.back() & PT_CLOSEFIGURE);
    EXPECT_GE(figures, 4); // O and b each have an outer and an inner outline
    c.Brush().SetColor(clBlack);
    c.Pen().SetStyle(TPenStyle::psClear);
    c.FillPath();
    const QRect ink = InkBounds(bmp, clWhite);
    EXPECT_TRUE(QRect(10, 10, size.cx, size.cy).contains(ink));
    EXPECT_GT(Count(bmp, clBlack), 100);
}

TEST(CanvasRobustness, NoDeviceEmptyInputAndHugeCoordinates)
{
    auto exercise = [](TCanvas& c) {
        const int32_t big = 2000000000;
        const TArrPoint huge = {{-big, -big}, {big, -big}, {big, big}, {-big, 3}};
        c.SelectGeometricPen(GeoPen(PS_JOIN_MITER | uint32_t(TPenStyle::psDashDot), 1000000));
        c.Polygon({});
        c.Polyline({});
        c.PolyBezier({});
        c.Polygon(huge);
        c.Polyline(huge);
        c.PolyBezier({{-big, 0}, {big, big}, {-big, big}, {big, 0}});
        c.MoveTo(-big, -big);
        c.LineTo(big, big);
        c.SelectGeometricPen(GeoPen(PS_JOIN_ROUND, 3));
        c.BeginPath();
        c.Ellipse(-big, -big, big, big);
        c.Polygon(huge);
        c.CloseFigure();
        c.EndPath();
        c.FlattenPath();
        c.StrokeAndFillPath();
        c.StrokePath(); // no path left
        c.CloseFigure();
        const TRegion region = TRegion::CreatePolygonRgn(huge, TPolyFillMode::WINDING);
        c.FillRgn(region, c.Brush());
        c.SelectClipRgn(&region);
        c.FillRect(Rect(-big, -big, big, big));
        c.SetTextCharacterExtra(big);
        c.TextOut(big, big, QStringLiteral("x"));
        c.SetTextCharacterExtra(0);
        c.SelectClipRgn(nullptr);
        c.DeselectGeometricPen();
        c.SetLogFont(TLogFont{});
        c.TextOut(-big, 0, QString());
        (void)c.TextExtent(QStringLiteral("abc"));
    };
    TCanvas none;
    exercise(none);
    TArrPoint pts;
    std::vector<uint8_t> types;
    EXPECT_EQ(none.GetPath(pts, types), 0);

    // The canvas comes out of it without a path, clip region or pen left over.
    TBitmap bmp(30, 30);
    TCanvas& c = bmp.Canvas();
    exercise(c);
    EXPECT_FALSE(c.InPath());
    c.Brush().SetColor(clRed);
    c.FillRect(Rect(0, 0, 30, 30));
    c.MoveTo(0, 5);
    c.LineTo(10, 5);
    EXPECT_EQ(c.Pixels(3, 5), clBlack);
    EXPECT_EQ(c.Pixels(3, 6), clRed);
    EXPECT_EQ(c.Pixels(29, 29), clRed);
}

TEST(Region, AWindowKeepsExactlyThePixelsOfTheWholeRegionInside)
{
    // A star that crosses itself, under both fill rules, against windows inside, across and
    // outside it.
    const TArrPoint star = {{50, 0}, {61, 35}, {98, 35}, {68, 57}, {79, 91}, {50, 70},
                            {21, 91}, {32, 57}, {2, 35}, {39, 35}};
    const TRect windows[] = {{0, 0, 100, 100}, {40, 30, 60, 50}, {-20, 60, 30, 95},
                             {70, 80, 75, 85}, {200, 200, 210, 210}, {49, 1, 50, 2}};
    for (TPolyFillMode mode : {TPolyFillMode::ALTERNATE, TPolyFillMode::WINDING}) {
        const TRegion whole = TRegion::CreatePolygonRgn(star, mode);
        for (const TRect& w : windows) {
            const TRegion part = TRegion::CreatePolygonRgn(star, mode, w);
            for (int y = -25; y < 215; ++y)
                for (int x = -25; x < 215; ++x) {
                    const bool inWindow = x >= w.Left && x < w.Right && y >= w.Top && y < w.Bottom;
                    ASSERT_EQ(part.PtInRegion(x, y), inWindow && whole.PtInRegion(x, y))
                        << x << "," << y << " window " << w.Left << "," << w.Top;
                }
        }
    }
}
