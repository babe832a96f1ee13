// Painting the whole drawing: grid, background picture, visible shapes and link points, handles of
// the selection, and the guarantee that painting never moves a shape.

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <stdexcept>

#include "DocumentFixture.h"
#include "platform/Bitmap.h"
#include "platform/Round.h"
#include "shapes/ElliArc.h"
#include "shapes/RectangleFamily.h"

using namespace vevav;
using vevav::test::DocumentTest;

namespace {

TColor At(TVeVAV& doc, int x, int y)
{
    return doc.Canvas().Pixels(x, y);
}

// The dots of a gPixel grid drawn one by one, as the grid settings place them over the area.
void DrawGridDotByDot(TBitmap& bmp, const TGridObject& g, double zoom, const TRect& area)
{
    double gw = g.GridWidth(), gh = g.GridHeight();
    if (g.GridInZoom()) {
        gw *= zoom;
        gh *= zoom;
    }
    gw = std::max(gw, 1.0);
    gh = std::max(gh, 1.0);
    const double p = g.GridPenSize();
    TCanvas& c = bmp.Canvas();
    c.Pen().SetColor(g.GridColor());
    c.Pen().SetWidth(g.GridPenSize());
    c.Brush().SetColor(g.GridColor());
    c.Brush().SetStyle(TBrushStyle::bsSolid);
    for (double x = Round(area.Left / gw) * gw - area.Left; x <= bmp.Width(); x += gw)
        for (double y = Round(area.Top / gh) * gh - area.Top; y <= bmp.Height(); y += gh)
            c.Rectangle(Round(x - p), Round(y - p), Round(x + p), Round(y + p));
}

} // namespace

TEST_F(DocumentTest, FullRepaintDrawsTheGridEveryTwentyPixels)
{
    Doc->Repaint();
    for (int x = 0; x <= 460; x += 20)
        EXPECT_EQ(At(*Doc, x, 7), clSilver) << x;
    for (int y = 0; y <= 320; y += 20)
        EXPECT_EQ(At(*Doc, 7, y), clSilver) << y;
    EXPECT_EQ(At(*Doc, 10, 10), clWhite);
    EXPECT_EQ(At(*Doc, 464, 7), clWhite);
    EXPECT_EQ(At(*Doc, 7, 319), clWhite);
}

TEST_F(DocumentTest, PartialRepaintPlacesTheGridByControlPosition)
{
    Doc->DrawAll(Rect(25, 25, 125, 125));
    const TBitmap& bmp = Doc->OffScreenBitmap();
    ASSERT_EQ(bmp.Width(), 100);
    auto pixel = [&](int x, int y) { return const_cast<TBitmap&>(bmp).Canvas().Pixels(x, y); };
    EXPECT_EQ(pixel(15, 3), clSilver);  // control x = 40
    EXPECT_EQ(pixel(35, 3), clSilver);  // control x = 60
    EXPECT_EQ(pixel(0, 3), clWhite);    // control x = 25
    EXPECT_EQ(pixel(3, 15), clSilver);  // control y = 40

    // Dots fall on the same positions.
    Doc->GridOperation().SetGridType(TGridType::gPixel);
    Doc->DrawAll(Rect(25, 25, 125, 125));
    EXPECT_EQ(pixel(15, 15), clSilver);
    EXPECT_EQ(pixel(14, 14), clSilver);
    EXPECT_EQ(pixel(15, 3), clWhite);
}

TEST_F(DocumentTest, GridSpacingFollowsTheZoomOnlyWhenAsked)
{
    const struct {
        bool inZoom;
        TColor at20, at40;
    } cases[] = {{false, clSilver, clSilver}, {true, clWhite, clSilver}};
    for (const auto& c : cases) {
        Doc->GridOperation().SetGridInZoom(c.inZoom);
        Doc->SetZoom(2);
        Doc->DrawAll(Rect(0, 0, 100, 100));
        TBitmap& bmp = const_cast<TBitmap&>(Doc->OffScreenBitmap());
        EXPECT_EQ(bmp.Canvas().Pixels(20, 5), c.at20) << c.inZoom;
        EXPECT_EQ(bmp.Canvas().Pixels(40, 5), c.at40) << c.inZoom;
        Doc->SetZoom(1);
    }
}

TEST_F(DocumentTest, DegenerateGridSpacingsEndQuickly)
{
    for (double spacing : {0.0, -5.0, 1e-9}) {
        Doc->GridOperation().SetGridWidth(spacing);
        Doc->GridOperation().SetGridHeight(spacing);
        Doc->DrawAll(Rect(0, 0, 50, 50)); // must return
    }
    // Spacings below a pixel draw a line on every pixel, no more.
    TBitmap& bmp = const_cast<TBitmap&>(Doc->OffScreenBitmap());
    EXPECT_EQ(bmp.Canvas().Pixels(13, 27), clSilver);
}

TEST_F(DocumentTest, HiddenLayersAndHiddenShapes)
{
    Doc->GridOperation().SetGridType(TGridType::gNone);
    const int32_t onHiddenLayer = AddRect(10, 10, 40, 40);
    Doc->NewLayer(QStringLiteral("Top"), true);
    const int32_t hiddenShape = AddRect(100, 10, 40, 40);
    for (int32_t id : {onHiddenLayer, hiddenShape}) {
        TMyShape* s = Doc->GetShapeByID(id);
        s->Brush().SetColor(clBlue);
        s->LinkPoints = {{s->ThePoints[0].X + 20, s->ThePoints[0].Y + 20}};
    }
    Doc->InVisibleLayerByID(0);
    Doc->GetShapeByID(hiddenShape)->SetVisible(false);
    Doc->RemoveAllWorkingShapes();
    Doc->Repaint();
    EXPECT_EQ(At(*Doc, 20, 20), clWhite);  // body on the hidden layer
    EXPECT_EQ(At(*Doc, 30, 30), clWhite);  // nor its link point
    EXPECT_EQ(At(*Doc, 110, 20), clWhite); // body of the hidden shape
    EXPECT_EQ(At(*Doc, 120, 30), clBlue);  // but its link point
}

TEST_F(DocumentTest, GroupIsPaintedAfterItsChildren)
{
    Doc->GridOperation().SetGridType(TGridType::gNone);
    const int32_t child = AddRect(10, 10, 200, 100);
    Doc->GetShapeByID(child)->Brush().SetColor(clBlue);
    TMyShape* group = Doc->CreateAddShapeByName(QStringLiteral("TMyGroup"));
    group->ThePoints = Doc->GetShapeByID(child)->ThePoints;
    group->ChildShapesNo = {0};
    Doc->GetShapeByID(child)->ParentShapeNo = group->ShapeNo;
    group->SetInfo(QStringLiteral("GROUP LABEL"));
    group->Font().SetColor(clRed);
    group->TextOutPoint = {110, 60};
    Doc->RemoveAllWorkingShapes();
    Doc->Repaint();
    EXPECT_EQ(Doc->WillDrawShapesNo, TMyShapeNo{1});
    int red = 0;
    for (int y = 40; y < 80; ++y)
        for (int x = 40; x < 180; ++x)
            red += GetRValue(At(*Doc, x, y)) > 200 && GetBValue(At(*Doc, x, y)) < 100;
    EXPECT_GT(red, 20); // the group's text lies on top of the child's fill
}

TEST_F(DocumentTest, HandlesAndLinkPointsFollowHotShow)
{
    Doc->GridOperation().SetGridType(TGridType::gNone);
    const int32_t id = AddRect(50, 50, 100, 60);
    Doc->GetShapeByID(id)->LinkPoints = {{100, 80}};
    Doc->Repaint();
    EXPECT_EQ(At(*Doc, 50, 50), Global_ColorofHot); // corner handle of the selected shape
    EXPECT_EQ(At(*Doc, 100, 80), clBlue);           // link point cross
    Doc->SetHotShow(false);
    Doc->Repaint();
    EXPECT_NE(At(*Doc, 47, 47), Global_ColorofHot);
    EXPECT_EQ(At(*Doc, 100, 80), clWhite);
}

TEST_F(DocumentTest, CentredBackgroundPicture)
{
    Doc->GridOperation().SetGridType(TGridType::gNone);
    TBitmap picture(100, 50);
    picture.Canvas().Brush().SetColor(clRed);
    picture.Canvas().FillRect(Rect(0, 0, 100, 50));
    Doc->SetBkBitmap(&picture);
    Doc->Repaint();
    EXPECT_EQ(At(*Doc, 182, 135), clRed);
    EXPECT_EQ(At(*Doc, 281, 184), clRed);
    EXPECT_EQ(At(*Doc, 181, 135), clWhite);
    EXPECT_EQ(At(*Doc, 282, 135), clWhite);

    const struct {
        TBkBitmapMode mode;
        TPoint red, white;
    } modes[] = {
        {TBkBitmapMode::LeftTop, {0, 0}, {100, 0}},
        {TBkBitmapMode::Stretch, {464, 320}, {-1, -1}},
        {TBkBitmapMode::Tiled, {450, 300}, {-1, -1}},
    };
    for (const auto& m : modes) {
        Doc->SetBkBitmapMode(m.mode);
        Doc->Repaint();
        EXPECT_EQ(At(*Doc, m.red.X, m.red.Y), clRed) << int(m.mode);
        if (m.white.X >= 0) {
            EXPECT_EQ(At(*Doc, m.white.X, m.white.Y), clWhite) << int(m.mode);
        }
    }
}

TEST_F(DocumentTest, PaintingNeverMovesAShape)
{
    AddRect(10.3f, 20.7f, 33.3f, 17.1f);
    Doc->AddShapeByCode(Doc.get(), TDrawTool::SpEllipse, {},
                        {{100.1f, 50.2f}, {180.3f, 50.2f}, {180.3f, 90.9f}, {100.1f, 90.9f}}, 0.3,
                        {});
    Doc->SetZoom(3.7);
    std::vector<TArrMyPoint> before;
    for (const TMyShape* s : Doc->MyShapes)
        before.push_back(s->ThePoints);
    for (int i = 0; i < 5; ++i) {
        Doc->Repaint();
        Doc->DrawAll(Rect(37, 91, 300, 250));
    }
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(Doc->MyShapes[i]->ThePoints, before[i]);
}

TEST_F(DocumentTest, APaintThatThrowsDoesNotBlockLaterPaints)
{
    int paints = 0;
    Doc->OnPaint = [&](TVeVAV*) {
        ++paints;
        if (paints == 1)
            throw std::runtime_error("host failure");
    };
    EXPECT_THROW(Doc->Repaint(), std::runtime_error);
    EXPECT_FALSE(Doc->Processing());
    Doc->Repaint();
    EXPECT_EQ(paints, 2);

    // A paint asked for during a paint is skipped and comes again later; the image is complete.
    Doc->OnPaint = [&](TVeVAV* sender) {
        ++paints;
        if (paints == 3)
            sender->Repaint();
    };
    Doc->Repaint();
    EXPECT_EQ(paints, 3);
    EXPECT_TRUE(Doc->PaintPending());
    EXPECT_EQ(At(*Doc, 20, 7), clSilver);
}

TEST_F(DocumentTest, HugeZoomKeepsTheSurfaceBounded)
{
    const int32_t id = AddRect(1, 1, 2, 2);
    Doc->GetShapeByID(id)->Brush().SetColor(clBlue);
    Doc->SetZoom(1000); // the control becomes far larger than any screen
    EXPECT_GT(Doc->Width(), 100000);
    Doc->Repaint();
    EXPECT_LE(Doc->Surface().width(), TGraphicControl::MaxSurfaceSide);
    EXPECT_LE(Doc->Surface().height(), TGraphicControl::MaxSurfaceSide);
    EXPECT_EQ(Doc->Canvas().Pixels(1, 1), clWhite);
    EXPECT_EQ(Doc->Canvas().Pixels(2010, 2010), clBlue); // the square now spans 1000..3000
}

TEST_F(DocumentTest, PartialRepaintDrawsAShapeThatCrossesTheAreaWithNoPointInIt)
{
    Doc->GridOperation().SetGridType(TGridType::gNone);
    // A thin bar, smaller than the area both ways, running across its top-left corner: all four
    // corners of the bar lie outside the area, its middle inside.
    const int32_t bar = Doc->AddShapeByCode(Doc.get(), TDrawTool::SpRectangle, {},
                                            {{175, 123}, {275, 123}, {275, 127}, {175, 127}},
                                            -std::numbers::pi / 4, {});
    const int32_t away = AddRect(400, 250, 20, 10);
    for (int32_t id : {bar, away})
        Doc->GetShapeByID(id)->Brush().SetColor(clBlue);
    const TRect area = Rect(200, 100, 300, 200);
    ASSERT_FALSE(Doc->IsPtinRegion(area, Doc->GetShapeByID(bar)));
    ASSERT_FALSE(Doc->IsShapeBigthanRegion(area, Doc->GetShapeByID(bar)));

    Doc->DrawAll(area);
    EXPECT_EQ(Doc->WillDrawShapesNo, TMyShapeNo{uint32_t(Doc->GetShapeByID(bar)->ShapeNo)});
    TBitmap& bmp = const_cast<TBitmap&>(Doc->OffScreenBitmap());
    EXPECT_EQ(bmp.Canvas().Pixels(25, 25), clBlue); // the bar's middle, control (225, 125)
    EXPECT_EQ(bmp.Canvas().Pixels(75, 75), clWhite);
}

TEST_F(DocumentTest, PartialRepaintPutsShapesAtTheirControlPositions)
{
    Doc->GridOperation().SetGridType(TGridType::gNone);
    TMyShape* box = Doc->GetShapeByID(AddRect(130, 70, 40, 30)); // (130, 70)-(170, 100) at zoom 1
    box->Pen().SetColor(clRed);
    box->Brush().SetColor(clBlue);
    // The off-screen bitmap's pixel (0, 0) is the area's top-left control point.
    const struct {
        double zoom;
        TRect area;
        int left, top, right, bottom; // the box's edges in the bitmap
    } cases[] = {
        {1, Rect(100, 50, 250, 150), 30, 20, 70, 50},
        {2, Rect(200, 110, 400, 260), 60, 30, 140, 90},
    };
    for (const auto& c : cases) {
        Doc->SetZoom(c.zoom);
        Doc->DrawAll(c.area);
        TBitmap& bmp = const_cast<TBitmap&>(Doc->OffScreenBitmap());
        ASSERT_EQ(bmp.Width(), c.area.Width());
        ASSERT_EQ(bmp.Height(), c.area.Height());
        const int midX = (c.left + c.right) / 2, midY = (c.top + c.bottom) / 2;
        const struct {
            int x, y;
            TColor colour;
        } pixels[] = {
            {c.left, midY, clRed},           {c.left - 1, midY, clWhite},
            {midX, c.top, clRed},            {midX, c.top - 1, clWhite},
            {c.right, midY, clRed},          {c.right + 1, midY, clWhite},
            {midX, c.bottom, clRed},         {midX, c.bottom + 1, clWhite},
            {c.left + 1, c.top + 1, clBlue}, {c.right - 1, c.bottom - 1, clBlue},
        };
        for (const auto& p : pixels)
            EXPECT_EQ(bmp.Canvas().Pixels(p.x, p.y), p.colour)
                << "zoom " << c.zoom << " at " << p.x << "," << p.y;
    }
}

TEST_F(DocumentTest, APartialRepaintThatMeetsOnlyAnArcsBulgeRepaintsIt)
{
    Doc->GridOperation().SetGridType(TGridType::gNone);
    // Through (140, 160), (143.6, 139.5) and (260, 160) on the circle of radius 60 about
    // (200, 160): the curve runs over the top, up to y = 100, far above its points (y >= 139.5).
    const TArrMyPoint overTheTop = {{140, 160}, {143.61922f, 139.47879f}, {260, 160}};
    // A quarter ellipse whose curve reaches x = 150, left of all three points (x >= 157.6).
    const TArrMyPoint quarter = {{157.61f, 160}, {157.61f, 117.57f}, {211.73f, 100}};
    const struct {
        const char* name;
        TArrMyPoint points;
        TArcMode mode;
        TArcStyle style;
        int32_t penWidth;
        bool grouped;
        double zoom;
        TRect area; // control pixels, meeting the curve and not the box of the points
    } cases[] = {
        {"open arc", overTheTop, TArcMode::amCircle, TArcStyle::asArc, 1, false, 1,
         Rect(185, 90, 215, 125)},
        {"chord", overTheTop, TArcMode::amCircle, TArcStyle::asChord, 1, false, 1,
         Rect(185, 90, 215, 125)},
        {"sector", overTheTop, TArcMode::amCircle, TArcStyle::asSector, 1, false, 1,
         Rect(185, 90, 215, 125)},
        {"only the wide stroke", overTheTop, TArcMode::amCircle, TArcStyle::asArc, 9, false, 1,
         Rect(185, 93, 215, 98)},
        {"quarter ellipse", quarter, TArcMode::amEllipse, TArcStyle::asArc, 1, false, 1,
         Rect(140, 125, 155, 150)},
        {"in a group", overTheTop, TArcMode::amCircle, TArcStyle::asChord, 1, true, 1,
         Rect(185, 90, 215, 125)},
        {"at zoom 2", overTheTop, TArcMode::amCircle, TArcStyle::asSector, 1, false, 2,
         Rect(370, 180, 430, 250)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Doc->DeleteAllShapes();
        Doc->SetZoom(1);
        auto* arc = ShapeAs<TMyElliArc>(Doc->GetShapeByID(
            Doc->AddShapeByCode(Doc.get(), TDrawTool::SpElliArc, {}, c.points, 0, {})));
        ASSERT_NE(arc, nullptr);
        arc->SetArcMode(c.mode);
        arc->SetArcStyle(c.style);
        arc->Pen().SetColor(clRed);
        arc->Pen().SetWidth(c.penWidth);
        arc->Brush().SetColor(clBlue);
        if (c.grouped)
            Doc->GroupShapes({arc, Doc->GetShapeByID(AddRect(190, 145, 20, 10))}, false);
        Doc->SetZoom(c.zoom);
        Doc->RemoveAllWorkingShapes();
        Doc->Invalidate();

        // A paint of an area holding the arc's points, cut to the area.
        Doc->DrawAll(Rect(0, 0, Round(300 * c.zoom), Round(200 * c.zoom)));
        const QImage whole = Doc->OffScreenBitmap().Image().copy(
            c.area.Left, c.area.Top, c.area.Width(), c.area.Height());
        ASSERT_TRUE(std::any_of(whole.constBits(), whole.constBits() + whole.sizeInBytes(),
                                [](uchar b) { return b != 255; }))
            << "the curve crosses the area";
        // The first paint after a change looks at every shape; the later ones ask the index.
        Doc->Invalidate();
        for (int i = 0; i < 3; ++i) {
            Doc->DrawAll(c.area);
            EXPECT_EQ(Doc->OffScreenBitmap().Image(), whole) << "paint " << i;
        }
    }
}

TEST_F(DocumentTest, GridDotsArePaintedAsIfOneByOne)
{
    const struct {
        double width, height;
        uint8_t penSize;
        bool inZoom;
        double zoom;
        TRect area;
    } cases[] = {
        {1, 1, 1, false, 1, Rect(0, 0, 120, 90)},     // dots overlap: the whole area
        {3, 4, 1, false, 1, Rect(13, 7, 243, 180)},   // dots apart, some on the far edges
        {2.5, 3.7, 2, false, 1, Rect(5, 9, 205, 159)}, // wide outlines, uneven dot widths
        {3, 3.1, 1, false, 1, Rect(5, 12, 185, 162)},  // rounding makes one row a pixel shorter
        {4, 6, 3, true, 1.3, Rect(31, 17, 231, 167)},  // spacing in zoom, dots overlap
        {5, 5, 0, false, 1, Rect(0, 0, 60, 60)},       // no dot at all
    };
    for (const auto& k : cases) {
        TGridObject& g = Doc->GridOperation();
        g.SetGridType(TGridType::gPixel);
        g.SetGridWidth(k.width);
        g.SetGridHeight(k.height);
        g.SetGridPenSize(k.penSize);
        g.SetGridInZoom(k.inZoom);
        g.SetGridColor(clNavy);
        Doc->SetZoom(k.zoom);
        TBitmap grid(k.area.Width(), k.area.Height()), reference(k.area.Width(), k.area.Height());
        Doc->DrawGrid(grid, k.area);
        DrawGridDotByDot(reference, g, k.zoom, k.area);
        grid.Canvas().Release();
        reference.Canvas().Release();
        int differ = 0, ink = 0;
        for (int y = 0; y < grid.Height(); ++y)
            for (int x = 0; x < grid.Width(); ++x) {
                differ += grid.Image().pixel(x, y) != reference.Image().pixel(x, y);
                ink += reference.Image().pixel(x, y) != qRgb(255, 255, 255);
            }
        EXPECT_EQ(differ, 0) << k.width << " x " << k.height << ", pen " << int(k.penSize);
        EXPECT_EQ(ink > 0, k.penSize > 0) << k.width << " x " << k.height;
    }
}

TEST_F(DocumentTest, DenseDotGridFillsTheLargestSurface)
{
    Doc->SetZoom(20); // the control becomes larger than its surface may be
    TGridObject& g = Doc->GridOperation();
    g.SetGridType(TGridType::gPixel);
    g.SetGridColor(clNavy);
    // Spacing 1: every pixel is a dot's. Spacing 3: dots of 2 x 2 pixels at multiples of 3, so
    // control columns and rows 3k + 1 stay free.
    for (int spacing : {1, 3}) {
        g.SetGridWidth(spacing);
        g.SetGridHeight(spacing);
        Doc->Repaint();
        const QImage& surface = Doc->Surface();
        const TRect r = Doc->SurfaceRect();
        ASSERT_EQ(surface.width(), TGraphicControl::MaxSurfaceSide);
        ASSERT_EQ(surface.height(), TGraphicControl::MaxSurfaceSide);
        auto expected = [&](int x, int y) {
            const bool free = spacing == 3 && ((r.Left + x) % 3 == 1 || (r.Top + y) % 3 == 1);
            return free ? qRgb(255, 255, 255) : qRgb(0, 0, 128);
        };
        int wrong = 0;
        for (int y = 0; y < surface.height(); y += 7)
            for (int x = 0; x < surface.width(); x += 5)
                wrong += surface.pixel(x, y) != expected(x, y);
        for (int i = 0; i < surface.width(); ++i) { // the last column and row as well
            const int last = surface.width() - 1;
            wrong += surface.pixel(last, i) != expected(last, i);
            wrong += surface.pixel(i, last) != expected(i, last);
        }
        EXPECT_EQ(wrong, 0) << spacing;
    }
}

namespace {

// A rectangle whose painting fails.
class TFailingRectangle : public TMyRectangle {
public:
    using TMyRectangle::TMyRectangle;
    void Draw(TCanvas&) override { throw std::runtime_error("cannot paint"); }
};

} // namespace

TEST_F(DocumentTest, AShapeThatThrowsWhilePaintingLeavesTheCanvasWhereItWas)
{
    Doc->GridOperation().SetGridType(TGridType::gNone);
    const int32_t id = AddRect(120, 60, 40, 30);
    Doc->GetShapeByID(id)->Brush().SetColor(clBlue);
    std::unique_ptr<TMyShape> failing = std::make_unique<TFailingRectangle>(Doc.get());
    failing->ThePoints = {{200, 100}, {220, 100}, {220, 110}, {200, 110}};
    failing->ShapeId = Doc->NextShapeId;
    ASSERT_TRUE(Doc->AddShape(failing, false, false));

    const TRect area{100, 50, 300, 200};
    EXPECT_THROW(Doc->DrawAll(area), std::runtime_error);
    ASSERT_TRUE(Doc->DeleteShapeById(id + 1, false));
    Doc->DrawAll(area);
    // The blue box 120..160 x 60..90 sits at 20..60 x 10..40 of the area's bitmap.
    const QImage& image = Doc->OffScreenBitmap().Image();
    EXPECT_EQ(QColor(image.pixel(30, 20)), QColor(Qt::blue));
    EXPECT_EQ(QColor(image.pixel(70, 20)), QColor(Qt::white));
    EXPECT_EQ(QColor(image.pixel(10, 5)), QColor(Qt::white));
}
