/*
 * Exercises the shape classes of a vector drawing component through its owning TVeVAV document. It
 * covers how a new shape takes pen, brush, font and flags from its owner, name checks, point
 * storage under zoom, bounding-box geometry, unit-formatted lengths, the key/value user data, the
 * two copy operations, repainting setters, attribute cascades through groups, drag, rotate and
 * flip transforms, and a few family-specific behaviours. Most tests build a Doc, create shapes
 * with the document as owner or with no owner, set raw point arrays directly and compare results
 * in document units. Shapes registered through CreateAddShapeByName get ShapeNo values that a
 * group lists in ChildShapesNo and a child names in ParentShapeNo. Both sides are wired by hand
 * before cascades, locks, turns or flips about a group are tested.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

#include "TestServices.h"
#include "connectors/LinkShapes.h"
#include "document/VeVAV.h"
#include "geometry/Geometry.h"
#include "platform/Bitmap.h"
#include "platform/Exceptions.h"
#include "shapes/AngleMath.h"
#include "shapes/Curves.h"
#include "shapes/ElliArc.h"
#include "shapes/ImageShape.h"
#include "shapes/LineFamily.h"
#include "shapes/RectangleFamily.h"
#include "shapes/TextShape.h"

using namespace vevav;

namespace {

// Angles in these tests are radians, and RotateChangeValueByAngle and RecaclinRad are checked
// against multiples of this value.
constexpr double Pi = std::numbers::pi;

// Compares X and Y separately with the same absolute tolerance, so a point passes when each
// coordinate is within tol. The default 1e-4 suits single-turn float results, and looser values
// are passed where errors accumulate.
void ExpectNear(const TMyPoint& actual, const TMyPoint& expected, double tol = 1e-4)
{
    EXPECT_NEAR(actual.X, expected.X, tol);
    EXPECT_NEAR(actual.Y, expected.Y, tol);
}

// A component of the demo's size.
struct Doc {
    // Each test gets its own document, so zoom, units, pen and loading settings never carry over
    // between tests.
    Doc() { doc.SetBounds(0, 0, 465, 321); }
    TVeVAV doc;
};

// An axis-parallel box in document units, corners clockwise from the top-left.
void SetBox(TMyShape& s, float l, float t, float r, float b)
{
    // Replaces all points with exactly four. Tests that read ThePoints back, such as the flips and
    // drags, rely on this clockwise order, while the bounding-box getters do not.
    s.ThePoints = {{l, t}, {r, t}, {r, b}, {l, b}};
}

} // namespace

// ---- Construction ------------------------------------------------------------------------------

TEST(ShapeConstruction, NewShapeHasDefaultsAndOwnerSettings)
{
    // Every owner setting is changed away from its default, so the checks below prove the
    // rectangle took it at construction rather than merely sharing a default.
    Doc d;
    d.doc.Pen().SetColor(clRed);
    d.doc.Pen().SetWidth(3);
    d.doc.Brush().SetColor(clYellow);
    d.doc.Font().SetName(QStringLiteral("Courier"));
    d.doc.SetPenStyleJoinType(TPenStyleJoinType::psjtBEVEL);
    d.doc.SetPenStyleEndCapType(TPenStyleEndCapType::psectFLAT);
    d.doc.SetDragEnable(false);
    d.doc.SetResizeEnable(false);
    d.doc.SetRotateEnable(false);
    d.doc.SetHotShow(false);

    TMyRectangle s(&d.doc);
    EXPECT_EQ(s.Owner(), &d.doc);
    // Fields not taken from the owner start fixed: no gradient, white to black, visible, unlocked,
    // unflipped, no parent, no selected hot point, a 10 by 10 logical size that is off, zero angle
    // and no points.
    EXPECT_EQ(s.GradientStyle(), TGradientStyle::gsNone);
    EXPECT_EQ(s.ColorBegin(), clWhite);
    EXPECT_EQ(s.ColorEnd(), clBlack);
    EXPECT_TRUE(s.CaptionShow());
    EXPECT_TRUE(s.Visible());
    EXPECT_FALSE(s.Locked());
    EXPECT_FALSE(s.IsFlipHorz());
    EXPECT_FALSE(s.IsFlipVert());
    EXPECT_EQ(s.ParentShapeNo, -1);
    EXPECT_EQ(s.SelectedHotId, -1);
    EXPECT_EQ(s.LogWidth(), 10);
    EXPECT_EQ(s.LogHeight(), 10);
    EXPECT_FALSE(s.LogUse());
    EXPECT_EQ(s.Angle(), 0.0f);
    EXPECT_EQ(s.GetPointsCount(), 0);
    EXPECT_EQ(s.GetLinkPointsCount(), 0);
    EXPECT_TRUE(s.Name().isEmpty());
    EXPECT_TRUE(s.Caption().isEmpty());
    EXPECT_EQ(s.MultiInfo().Count(), 0);
    EXPECT_EQ(s.UserData().GetCount(), 0);

    // Pen, brush, font, pen join and end cap, the three enable flags and HotShow are the settings
    // read from the owner.
    EXPECT_EQ(s.Pen().Color(), clRed);
    EXPECT_EQ(s.Pen().Width(), 3);
    EXPECT_EQ(s.Brush().Color(), clYellow);
    EXPECT_EQ(s.Font().Name(), QStringLiteral("Courier"));
    EXPECT_EQ(s.PenStyleJoinType(), TPenStyleJoinType::psjtBEVEL);
    EXPECT_EQ(s.PenStyleEndCapType(), TPenStyleEndCapType::psectFLAT);
    EXPECT_FALSE(s.DragEnable());
    EXPECT_FALSE(s.ResizeEnable());
    EXPECT_FALSE(s.RotateEnable());
    EXPECT_FALSE(s.HotShow());

    // The shape has its own pen: changing the component's afterwards does not reach it.
    d.doc.Pen().SetColor(clBlue);
    EXPECT_EQ(s.Pen().Color(), clRed);

    // A null owner is accepted, and the shape then falls back to a black pen, white brush, enabled
    // dragging, shown hot points and a round join.
    TMyShape loose(nullptr);
    EXPECT_EQ(loose.Pen().Color(), clBlack);
    EXPECT_EQ(loose.Brush().Color(), clWhite);
    EXPECT_TRUE(loose.DragEnable());
    EXPECT_TRUE(loose.HotShow());
    EXPECT_EQ(loose.PenStyleJoinType(), TPenStyleJoinType::psjtROUND);
}

TEST(ShapeConstruction, FamiliesTakeTheirOwnSettingsFromTheOwner)
{
    Doc d;
    // Arrow, arc and link-line settings also live on the document, and each shape family reads
    // only the ones it uses.
    d.doc.SetArrowOffset(3);
    d.doc.SetArrowLength(40);
    d.doc.SetArrowAngle(25);
    d.doc.SetArrowStyle(TArrowStyle::ALeft);
    d.doc.SetArcMode(TArcMode::amEllipse);
    d.doc.SetLinkLineDrawStyle(TLinkLineDrawStyle::lldsFree);

    TMyLine line(&d.doc);
    EXPECT_EQ(line.ArrowOffset(), 3);
    EXPECT_EQ(line.ArrowLength(), 40);
    EXPECT_EQ(line.ArrowAngle(), 25);
    EXPECT_EQ(line.ArrowStyle(), TArrowStyle::ALeft);
    // Merge references start at -1, meaning no shape or point is attached at either end.
    EXPECT_EQ(line.startMergeShapeId, -1);
    EXPECT_EQ(line.startMergeShapePointNo, -1);
    EXPECT_EQ(line.endMergeShapeId, -1);
    EXPECT_EQ(line.endMergeShapePointNo, -1);

    // Polylines never start with heads; measuring lines have their own arrow settings.
    EXPECT_EQ(TMyPolyLine(&d.doc).ArrowStyle(), TArrowStyle::ANone);
    EXPECT_EQ(TMyPolygon(&d.doc).ArrowStyle(), TArrowStyle::ANone);
    // The measuring line ignores the owner's arrow settings and starts with double heads, length
    // 20, angle 10, an 8-point font, line ticks and hidden user info.
    TMyRuleLine rule(&d.doc);
    EXPECT_EQ(rule.ArrowStyle(), TArrowStyle::ADouble);
    EXPECT_EQ(rule.ArrowLength(), 20);
    EXPECT_EQ(rule.ArrowAngle(), 10);
    EXPECT_EQ(rule.Font().Size(), 8);
    EXPECT_EQ(rule.TickStyle(), TTickStyle::tsLine);
    EXPECT_FALSE(rule.ShowUserInfo());

    TMyElliArc arc(&d.doc);
    EXPECT_EQ(arc.ArcMode(), TArcMode::amEllipse);
    EXPECT_EQ(arc.ArcStyle(), TArcStyle::asArc);

    // The link line takes the owner's arrow style like a plain line, and its start and end
    // references start at -1.
    TMyLinkLine link(&d.doc);
    EXPECT_EQ(link.LinkLineDrawStyle(), TLinkLineDrawStyle::lldsFree);
    EXPECT_EQ(link.StartSpNo(), -1);
    EXPECT_EQ(link.EndSpPtId(), -1);
    EXPECT_EQ(link.ArrowStyle(), TArrowStyle::ALeft);
}

// ---- Names -------------------------------------------------------------------------------------

TEST(ShapeName, SetNameAcceptsIdentifiersAndFillsAnEmptyCaption)
{
    // SetName copies the name into the caption only while the caption is empty, so the first
    // accepted name also becomes the caption.
    TMyShape s(nullptr);
    s.SetName(QStringLiteral("Shape1"));
    EXPECT_EQ(s.Name(), QStringLiteral("Shape1"));
    EXPECT_EQ(s.Caption(), QStringLiteral("Shape1"));
    s.SetName(QStringLiteral("_b2"));
    EXPECT_EQ(s.Caption(), QStringLiteral("Shape1")) << "a caption once set stays";
    // An empty name is accepted and clears the name, and the loop below relies on it being empty
    // before each rejection.
    s.SetName(QString());
    EXPECT_TRUE(s.Name().isEmpty());

    // Each sample breaks the identifier rule in a different way: a leading digit, an inner space,
    // a hyphen, a non-ASCII letter and a lone space.
    for (const char* bad : {"1abc", "a b", "a-b", "é", " "}) {
        SCOPED_TRACE(bad);
        const QString name = QString::fromUtf8(bad);
        // A rejected name throws EComponentError with a message quoting the name, so reaching
        // ADD_FAILURE means SetName returned normally.
        try {
            s.SetName(name);
            ADD_FAILURE() << "accepted";
        } catch (const EComponentError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("'%1' is not a valid component name").arg(name));
        }
        EXPECT_TRUE(s.Name().isEmpty()) << "a rejected name changes nothing";
    }
}

// ---- Points ------------------------------------------------------------------------------------

TEST(ShapePoints, ZoomedOperationsDivideAndUnzoomedOnesStoreAsGiven)
{
    // At zoom 2, AddPoint and the InZoom getters work in screen units. The screen point (100, 50)
    // is stored as (50, 25) and read back through GetPointInZoom as (100, 50).
    Doc d;
    d.doc.SetZoom(2);
    TMyShape s(&d.doc);
    s.AddPoint({100, 50});
    EXPECT_EQ(s.GetPoint(0), (TMyPoint{50, 25}));
    EXPECT_EQ(s.GetPointInZoom(0), (TMyPoint{100, 50}));

    s.AddPoint({0, 0});
    // SetPoint, SetPointX and SetPointY store as given, while SetPointInZoom and its X and Y forms
    // divide by the zoom, so (20, 30) becomes (10, 15).
    s.SetPoint(1, {7, 9});
    EXPECT_EQ(s.GetPoint(1), (TMyPoint{7, 9}));
    s.SetPointInZoom(1, {20, 30});
    EXPECT_EQ(s.GetPoint(1), (TMyPoint{10, 15}));
    s.SetPointXInZoom(1, 8);
    s.SetPointYInZoom(1, 6);
    EXPECT_EQ(s.GetPoint(1), (TMyPoint{4, 3}));
    s.SetPointX(1, 8);
    s.SetPointY(1, 6);
    EXPECT_EQ(s.GetPoint(1), (TMyPoint{8, 6}));
    // PointAddXY also divides its offsets by the zoom: (8, 6) plus (4, -2) / 2 gives (10, 5).
    s.PointAddXY(1, 4, -2);
    EXPECT_EQ(s.GetPoint(1), (TMyPoint{10, 5}));

    // Link points follow suit. AddLinkPoint and LinkPointAddXY divide by the zoom, so (5, 10) plus
    // (-10, 2) / 2 gives (0, 11), while SetLinkPoint stores as given.
    s.AddLinkPoint({10, 20});
    EXPECT_EQ(s.GetLinkPoint(0), (TMyPoint{5, 10}));
    EXPECT_EQ(s.GetLinkPointInZoom(0), (TMyPoint{10, 20}));
    s.LinkPointAddXY(0, -10, 2);
    EXPECT_EQ(s.GetLinkPoint(0), (TMyPoint{0, 11}));
    s.SetLinkPoint(0, {1, 2});
    EXPECT_EQ(s.GetLinkPoint(0), (TMyPoint{1, 2}));
}

TEST(ShapePoints, IndicesOutOfRangeReadZeroAndWriteNothing)
{
    // There are two points and one link point, so the indices -1, 2 and 1000 all lie outside the
    // point array.
    TMyShape s(nullptr);
    s.ThePoints = {{1, 2}, {3, 4}};
    s.LinkPoints = {{5, 6}};
    const TArrMyPoint points = s.ThePoints;
    const TArrMyPoint links = s.LinkPoints;

    for (int id : {-1, 2, 1000}) {
        SCOPED_TRACE(id);
        // Every out-of-range read returns a default-constructed point instead of failing.
        EXPECT_EQ(s.GetPoint(id), TMyPoint{});
        EXPECT_EQ(s.GetPointInZoom(id), TMyPoint{});
    }
    // Link reads and the integer, mode-aware read behave the same way outside their ranges.
    EXPECT_EQ(s.GetLinkPoint(-1), TMyPoint{});
    EXPECT_EQ(s.GetLinkPoint(1), TMyPoint{});
    EXPECT_EQ(s.GetPointInZoomWithMode(2), TPoint{});

    // Each writer is called with -1 and 2, and the link writers subtract one so they hit -2 and 1,
    // both outside the single link point.
    const std::function<void(int)> writes[] = {
        [&](int i) { s.SetPoint(i, {9, 9}); },
        [&](int i) { s.SetPointX(i, 9); },
        [&](int i) { s.SetPointY(i, 9); },
        [&](int i) { s.SetPointInZoom(i, {9, 9}); },
        [&](int i) { s.SetPointXInZoom(i, 9); },
        [&](int i) { s.SetPointYInZoom(i, 9); },
        [&](int i) { s.PointAddXY(i, 9, 9); },
        [&](int i) { s.SetLinkPoint(i - 1, {9, 9}); },
        [&](int i) { s.SetLinkPointX(i - 1, 9); },
        [&](int i) { s.SetLinkPointY(i - 1, 9); },
        [&](int i) { s.LinkPointAddXY(i - 1, 9, 9); },
    };
    for (const auto& write : writes) {
        write(-1);
        write(2);
    }
    // The arrays must match element for element, proving every writer ignored the bad index.
    EXPECT_EQ(s.ThePoints, points);
    EXPECT_EQ(s.LinkPoints, links);
}

TEST(ShapePoints, PointInZoomWithModeRoundsAndMirrorsByAxisMode)
{
    Doc d;
    d.doc.SetZoom(2);
    TMyShape s(&d.doc);
    s.ThePoints = {{10.25f, 20}}; // zoomed (20.5, 40): the half goes to the even neighbour
    // The zoom resized the control to the page.
    const int32_t w = d.doc.ClientWidth();
    const int32_t h = d.doc.ClientHeight();
    // Mode0 keeps the rounded screen point (20, 40). Mode1 mirrors Y against the client height,
    // Mode2 mirrors both axes, and Mode3 mirrors X against the client width.
    const struct {
        TXYMode mode;
        TPoint expected;
    } cases[] = {
        {TXYMode::Mode0, {20, 40}},
        {TXYMode::Mode1, {20, h - 40}},
        {TXYMode::Mode2, {w - 20, h - 40}},
        {TXYMode::Mode3, {w - 20, 40}},
    };
    for (const auto& c : cases) {
        d.doc.SetXYMode(c.mode);
        EXPECT_EQ(s.GetPointInZoomWithMode(0), c.expected) << int(c.mode);
    }
}

// ---- Geometry ----------------------------------------------------------------------------------

TEST(ShapeGeometry, CornersCentreAndEmptyShape)
{
    TMyShape s(nullptr);
    // The points are given out of order, and the corner getters report the bounding box from the
    // minimum and maximum coordinates whatever the order.
    s.ThePoints = {{10, 4}, {0, 0}, {10, 0}, {0, 4}};
    EXPECT_EQ(s.GetLeftTop(), (TMyPoint{0, 0}));
    EXPECT_EQ(s.GetRightTop(), (TMyPoint{10, 0}));
    EXPECT_EQ(s.GetRightBottom(), (TMyPoint{10, 4}));
    EXPECT_EQ(s.GetLeftBottom(), (TMyPoint{0, 4}));
    // ComputeCenterPoint selects by number: 0 to 3 are the box corners clockwise from the
    // top-left, and 4 is the middle ((0+10)/2, (0+4)/2) = (5, 2). Any other number gives a zero
    // point.
    EXPECT_EQ(s.ComputeCenterPoint(0), (TMyPoint{0, 0}));
    EXPECT_EQ(s.ComputeCenterPoint(1), (TMyPoint{10, 0}));
    EXPECT_EQ(s.ComputeCenterPoint(2), (TMyPoint{10, 4}));
    EXPECT_EQ(s.ComputeCenterPoint(3), (TMyPoint{0, 4}));
    EXPECT_EQ(s.ComputeCenterPoint(4), (TMyPoint{5, 2}));
    EXPECT_EQ(s.ComputeCenterPoint(5), TMyPoint{});
    EXPECT_EQ(s.ComputeCenterPoint(-1), TMyPoint{});
    EXPECT_EQ(s.GetWidth(), 10.0f);
    EXPECT_EQ(s.GetHeight(), 4.0f);

    // With no points, every corner, width and height comes out zero.
    TMyShape empty(nullptr);
    EXPECT_EQ(empty.GetLeftTop(), TMyPoint{});
    EXPECT_EQ(empty.GetRightBottom(), TMyPoint{});
    EXPECT_EQ(empty.GetWidth(), 0.0f);
    EXPECT_EQ(empty.GetMyWidth(), 0.0f);
    EXPECT_EQ(empty.GetMyHeight(), 0.0f);

    // Finishing a drawn shape centres it and puts the info text below it.
    TPoint top{};
    // Drawed sets CenterPoint to the box middle and TextOutPoint to the same X below the box. Here
    // that is 10 units under the bottom edge: 4 plus 10 gives 14.
    s.Drawed({}, top);
    EXPECT_EQ(s.CenterPoint, (TMyPoint{5, 2}));
    EXPECT_EQ(s.TextOutPoint, (TMyPoint{5, 14}));
}

TEST(ShapeGeometry, RotatedSquareKeepsItsOwnSize)
{
    // A 10 by 10 square turned 45 degrees about its middle has a bounding box of 10 times root
    // two, about 14.1421, per side. GetMyWidth and GetMyHeight report the unturned size.
    TMyRectangle s(nullptr);
    SetBox(s, 0, 0, 10, 10);
    s.CenterPoint = {5, 5};
    s.RotateChangeValueByAngle({5, 5}, Pi / 4);
    EXPECT_NEAR(s.GetWidth(), 14.1421, 1e-3);
    EXPECT_NEAR(s.GetHeight(), 14.1421, 1e-3);
    EXPECT_NEAR(s.GetMyWidth(), 10, 1e-4);
    EXPECT_NEAR(s.GetMyHeight(), 10, 1e-4);
    // A stale centre only shifts the unrotated box, not its size.
    s.CenterPoint = {-300, 40};
    EXPECT_NEAR(s.GetMyWidth(), 10, 1e-3);
}

TEST(ShapeGeometry, RectangleCentreFollowsItsCorners)
{
    // On a rectangle, GetCenterPoint is the middle of the corners, (20, 40) here, and the InZoom
    // form doubles it at zoom 2. The base shape instead scales its stored CenterPoint, taking (3,
    // 4) to (6, 8).
    Doc d;
    d.doc.SetZoom(2);
    TMyRectangle s(&d.doc);
    SetBox(s, 10, 20, 30, 60);
    s.CenterPoint = {0, 0}; // ignored: the centre is recomputed from the corners
    EXPECT_EQ(s.GetCenterPoint(), (TMyPoint{20, 40}));
    EXPECT_EQ(s.GetCenterPointInZoom(), (TMyPoint{40, 80}));
    TMyShape base(&d.doc);
    base.CenterPoint = {3, 4};
    EXPECT_EQ(base.GetCenterPointInZoom(), (TMyPoint{6, 8}));
}

TEST(ShapeGeometry, MagicPointLeavesTheBoxOnTheNearestSide)
{
    Doc d;
    // GetMagicPoint finds the box side nearest the screen point and returns a point 25 document
    // units, times the zoom, outside that side, keeping the other coordinate. For (15, 30) the
    // distances are left 5, right 95, top 20 and bottom 30, so X becomes 10 - 25 = -15.
    TMyRectangle box(&d.doc);
    SetBox(box, 10, 10, 110, 60);
    TMyShape probe(&d.doc);
    const struct {
        double zoom;
        TMyPoint in;
        TMyPoint out;
    } cases[] = {
        {1, {15, 30}, {-15, 30}},   // left
        {1, {100, 35}, {135, 35}},  // right
        {1, {60, 12}, {60, -15}},   // top
        {1, {60, 58}, {60, 85}},    // bottom
        {1, {20, 20}, {20, -15}},   // left and top tie: top wins
        {1, {100, 50}, {100, 85}},  // right and bottom tie: bottom wins
        {2, {30, 60}, {-30, 60}},   // zoomed box (20..220, 20..120), offset 50
    };
    // The zoom is set before each probe, so the last case sees the box at twice its size.
    for (const auto& c : cases) {
        d.doc.SetZoom(c.zoom);
        SCOPED_TRACE(testing::Message() << c.in.X << "," << c.in.Y);
        EXPECT_EQ(probe.GetMagicPoint(&box, c.in), c.out);
    }
}

// ---- Measurement -------------------------------------------------------------------------------

TEST(ShapeMeasure, LengthByUnitFormatsInTheOwnersUnit)
{
    // The segment from (10, 20) to (106, 20) is 96 pixels long. The expected strings count that as
    // one inch, 25.40 mm, at zoom 1, halve it at zoom 2 and double it at ratio 2. Each number is
    // right-aligned in nine characters with two decimals, or none for pixels.
    Doc d;
    TMyShape s(&d.doc);
    const struct {
        TUnits unit;
        double zoom;
        double ratio;
        const char* text;
    } cases[] = {
        {TUnits::mm, 1, 1, "    25.40 mm"},
        {TUnits::pixel, 1, 1, "       96 pixel(s)"},
        {TUnits::cm, 1, 1, "     2.54 cm"},
        {TUnits::dm, 1, 1, "     0.25 dm"},
        {TUnits::m, 1, 1, "     0.03 m"},
        {TUnits::inch, 1, 1, "     1.00 in"},
        {TUnits::mm, 2, 1, "    12.70 mm"},
        {TUnits::pixel, 2, 1, "       48 pixel(s)"},
        {TUnits::mm, 1, 2, "    50.80 mm"},
    };
    for (const auto& c : cases) {
        d.doc.SetTheUNIT(c.unit);
        d.doc.SetZoom(c.zoom);
        d.doc.SetRatio(c.ratio);
        EXPECT_EQ(s.GetLengthByUnit({10, 20}, {106, 20}), QString::fromLatin1(c.text));
    }
    // The settings are reset so the 3-4-5 triangle from (0, 0) to (30, 40) reads as a straight 50
    // pixels.
    d.doc.SetZoom(1);
    d.doc.SetRatio(1);
    d.doc.SetTheUNIT(TUnits::pixel);
    EXPECT_EQ(s.GetLengthByUnit({0, 0}, {30, 40}), QStringLiteral("       50 pixel(s)"));
}

// ---- User data ---------------------------------------------------------------------------------

TEST(UserData, KeysAreExactAndOrderIsKept)
{
    TUserData u;
    // AddKeyandValue refuses a duplicate key by returning false and keeping the first value. It
    // compares case-sensitively and accepts an empty key.
    EXPECT_TRUE(u.AddKeyandValue(QStringLiteral("A"), QStringLiteral("1")));
    EXPECT_FALSE(u.AddKeyandValue(QStringLiteral("A"), QStringLiteral("2")));
    EXPECT_EQ(u.GetCount(), 1);
    EXPECT_EQ(u.GetValueByKey(QStringLiteral("A")), QStringLiteral("1"));
    EXPECT_TRUE(u.AddKeyandValue(QStringLiteral("a"), QStringLiteral("lower"))) << "case matters";
    EXPECT_TRUE(u.AddKeyandValue(QString(), QStringLiteral("empty key")));
    EXPECT_EQ(u.GetValueByKey(QString()), QStringLiteral("empty key"));
    EXPECT_TRUE(u.AddKeyandValue(QStringLiteral("B"), QStringLiteral("2")));

    // Deleting keeps the remaining order. After A goes, the records are a, the empty key and B at
    // numbers 0, 1 and 2, and numbers outside that range give an empty string.
    EXPECT_TRUE(u.DeleteRecordByKey(QStringLiteral("A")));
    EXPECT_FALSE(u.DeleteRecordByKey(QStringLiteral("A")));
    EXPECT_EQ(u.GetKeyByNo(0), QStringLiteral("a"));
    EXPECT_EQ(u.GetKeyByNo(2), QStringLiteral("B"));
    EXPECT_EQ(u.GetKeyByNo(5), QString());
    EXPECT_EQ(u.GetKeyByNo(-1), QString());

    // ChangeValueByKey and GetValueByKey report a missing key by false and an empty string.
    EXPECT_TRUE(u.ChangeValueByKey(QStringLiteral("B"), QStringLiteral("3")));
    EXPECT_FALSE(u.ChangeValueByKey(QStringLiteral("Z"), QStringLiteral("3")));
    EXPECT_EQ(u.GetValueByKey(QStringLiteral("Z")), QString());

    // Renaming onto a key in use is allowed; lookups then find the earlier record.
    EXPECT_TRUE(u.ReNameKey(QStringLiteral("B"), QStringLiteral("a")));
    // After the rename no record is keyed B, so renaming B again fails.
    EXPECT_FALSE(u.ReNameKey(QStringLiteral("B"), QStringLiteral("c")));
    EXPECT_EQ(u.GetValueByKey(QStringLiteral("a")), QStringLiteral("lower"));
    EXPECT_EQ(u.GetCount(), 3);

    // Assign replaces the old record rather than merging, and the copy is independent, so clearing
    // the source leaves its three records.
    TUserData copy;
    copy.AddKeyandValue(QStringLiteral("old"), QStringLiteral("x"));
    copy.Assign(u);
    EXPECT_EQ(copy.UserDataRecord(), u.UserDataRecord());
    u.ClearAll();
    EXPECT_EQ(u.GetCount(), 0);
    EXPECT_EQ(copy.GetCount(), 3);
}

// ---- Copying -----------------------------------------------------------------------------------

namespace {

// A source shape with every copied and every uncopied field set to something recognisable.
void Decorate(TMyShape& s)
{
    // SetName runs first, so the caption starts as Src until SetCaption overwrites it.
    s.SetName(QStringLiteral("Src"));
    s.SetTag(7);
    s.SetCaption(QStringLiteral("caption"));
    s.ShapeId = 11;
    s.LayerId = 3;
    s.ShapeNo = 12;
    s.SelectedHotId = 2;
    s.ChildShapesNo = {1, 2};
    s.LinkShapesNo = {5};
    s.ParentShapeNo = 4;
    s.SetColorBegin(clRed);
    s.SetColorEnd(clBlue);
    s.SetGradientStyle(TGradientStyle::gsLinearH);
    s.SetInfo(QStringLiteral("info"));
    s.Pen().SetColor(clGreen);
    s.Brush().SetColor(clAqua);
    // The brush gets an 8 by 8 pattern so the copy tests can tell whether the bitmap was
    // duplicated.
    TBitmap pattern(8, 8);
    s.Brush().SetBitmap(&pattern);
    s.Font().SetName(QStringLiteral("Courier"));
    SetBox(s, 0, 0, 20, 10);
    s.LinkPoints = {{10, 0}};
    s.TextOutPoint = {10, 30};
    s.UserData().AddKeyandValue(QStringLiteral("k"), QStringLiteral("v"));
    s.MultiInfo().Add(QStringLiteral("line"));
    s.SetMultiInfoAlignment(TAlignment::taCenter);
    // Visible, CaptionShow, LogWidth and the join type are set away from their defaults because
    // the copy tests expect both copy operations to leave them alone.
    s.SetVisible(false);
    s.SetCaptionShow(false);
    s.SetLogWidth(99);
    s.SetPenStyleJoinType(TPenStyleJoinType::psjtMITER);
}

} // namespace

TEST(ShapeAssign, AssignToItselfChangesNothing)
{
    // Self-copying must change nothing. A copy from another shape resets SelectedHotId to -1 and
    // recomputes CenterPoint, as the next test checks.
    TMyShape s(nullptr);
    Decorate(s);
    s.CenterPoint = {-1, -1};
    s.Assign(s);
    s.AssignWithoutRelation(s);
    EXPECT_EQ(s.SelectedHotId, 2);
    EXPECT_EQ(s.CenterPoint, (TMyPoint{-1, -1}));
    EXPECT_EQ(s.Name(), QStringLiteral("Src"));
    EXPECT_NE(s.Brush().Bitmap(), nullptr);
}

TEST(ShapeAssign, AssignCopiesRelationsAndAssignWithoutRelationKeepsThem)
{
    // The same checks run for both copy operations, and only the relation fields at the end depend
    // on which one ran.
    for (bool withRelations : {true, false}) {
        SCOPED_TRACE(withRelations ? "Assign" : "AssignWithoutRelation");
        TMyShape src(nullptr);
        Decorate(src);
        // Raw fields: copying must neither turn nor mirror the points.
        src.RotateChangeValueByAngle({0, 0}, 0.25);
        src.FlipHoriz();
        // srcPoints is captured after both transforms, so the copy must match these
        // already-changed points exactly.
        const TArrMyPoint srcPoints = src.ThePoints;

        TMyShape dst(nullptr);
        // The destination's relation fields and multi-line info differ from the source, so
        // AssignWithoutRelation can be seen keeping them.
        dst.SetName(QStringLiteral("Dst"));
        dst.ShapeNo = 30;
        dst.ChildShapesNo = {8};
        dst.LinkShapesNo = {9};
        dst.ParentShapeNo = 6;
        dst.MultiInfo().Add(QStringLiteral("mine"));
        dst.SetMultiInfoAlignment(TAlignment::taRightJustify);
        dst.SelectedHotId = 1;
        withRelations ? dst.Assign(src) : dst.AssignWithoutRelation(src);

        // Copied by both.
        EXPECT_EQ(dst.Tag(), 7);
        EXPECT_EQ(dst.Caption(), QStringLiteral("caption"));
        EXPECT_EQ(dst.ShapeId, 11);
        EXPECT_EQ(dst.LayerId, 3);
        // The selected hot point is reset rather than copied, and CenterPoint is recomputed from
        // the copied points as ComputeCenterPoint(4).
        EXPECT_EQ(dst.SelectedHotId, -1);
        EXPECT_EQ(dst.GradBmp.Height(), 256); // the vertical pattern, copied
        EXPECT_EQ(dst.GradBmp.Image(), src.GradBmp.Image());
        EXPECT_EQ(dst.ColorBegin(), clRed);
        EXPECT_EQ(dst.ColorEnd(), clBlue);
        EXPECT_EQ(dst.GradientStyle(), TGradientStyle::gsLinearH);
        EXPECT_TRUE(dst.IsFlipHorz());
        EXPECT_FALSE(dst.IsFlipVert());
        EXPECT_EQ(dst.Info(), QStringLiteral("info"));
        EXPECT_EQ(dst.Pen().Color(), clGreen);
        EXPECT_EQ(dst.Brush().Color(), clAqua);
        ASSERT_NE(dst.Brush().Bitmap(), nullptr);
        EXPECT_NE(dst.Brush().Bitmap(), src.Brush().Bitmap()) << "the pattern is the copy's own";
        EXPECT_EQ(dst.Brush().Bitmap()->Width(), 8);
        EXPECT_EQ(dst.Font().Name(), QStringLiteral("Courier"));
        EXPECT_EQ(dst.ThePoints, srcPoints);
        EXPECT_EQ(dst.LinkPoints, src.LinkPoints);
        EXPECT_EQ(dst.Angle(), src.Angle());
        EXPECT_EQ(dst.CenterPoint, dst.ComputeCenterPoint(4));
        EXPECT_EQ(dst.TextOutPoint, src.TextOutPoint);
        EXPECT_EQ(dst.UserData().GetValueByKey(QStringLiteral("k")), QStringLiteral("v"));

        // Never copied.
        EXPECT_TRUE(dst.Visible());
        EXPECT_TRUE(dst.CaptionShow());
        EXPECT_EQ(dst.LogWidth(), 10);
        EXPECT_EQ(dst.PenStyleJoinType(), TPenStyleJoinType::psjtROUND);

        // Relations: copied by Assign only.
        EXPECT_EQ(dst.Name(), withRelations ? QStringLiteral("Src") : QStringLiteral("Dst"));
        EXPECT_EQ(dst.ShapeNo, withRelations ? 12 : 30);
        EXPECT_EQ(dst.ChildShapesNo, (withRelations ? TMyShapeNo{1, 2} : TMyShapeNo{8}));
        EXPECT_EQ(dst.LinkShapesNo, withRelations ? TMyShapeNo{5} : TMyShapeNo{9});
        EXPECT_EQ(dst.ParentShapeNo, withRelations ? 4 : 6);
        EXPECT_EQ(dst.MultiInfo().Text(), withRelations ? QStringLiteral("line\r\n")
                                                        : QStringLiteral("mine\r\n"));
        EXPECT_EQ(dst.MultiInfoAlignment(),
                  withRelations ? TAlignment::taCenter : TAlignment::taRightJustify);
    }
}

TEST(ShapeAssign, FamiliesCopyTheirOwnFieldsOnlyFromTheirOwnKind)
{
    // Assign copies a family's own fields only from a source of the same kind. From any other
    // shape it copies just the common fields and keeps its own.
    Doc d;
    TMyLine srcLine(&d.doc);
    SetBox(srcLine, 0, 0, 5, 5);
    srcLine.SetArrowLength(44);
    srcLine.SetArrowAngle(33);
    srcLine.SetArrowStyle(TArrowStyle::ADouble);
    srcLine.SetArrowOffset(9);
    srcLine.startMergeShapeId = 4;

    TMyLine line(&d.doc);
    // Arrow length, angle and style are copied, but the arrow offset and merge references are not,
    // so the copy keeps its 0 and -1.
    line.Assign(srcLine);
    EXPECT_EQ(line.ArrowLength(), 44);
    EXPECT_EQ(line.ArrowAngle(), 33);
    EXPECT_EQ(line.ArrowStyle(), TArrowStyle::ADouble);
    EXPECT_EQ(line.ArrowOffset(), 0) << "the offset stays";
    EXPECT_EQ(line.startMergeShapeId, -1) << "merge references stay";

    // A rectangle source gives only the common fields.
    TMyRectangle rect(&d.doc);
    SetBox(rect, 1, 1, 2, 2);
    // The rectangle's points arrive, but the line keeps the arrow length 44 it already had.
    line.Assign(rect);
    EXPECT_EQ(line.ThePoints, rect.ThePoints);
    EXPECT_EQ(line.ArrowLength(), 44);

    TMyRuleLine srcRule(&d.doc);
    srcRule.SetUserInfo(QStringLiteral("label"));
    srcRule.SetShowUserInfo(true);
    srcRule.SetTickStyle(TTickStyle::tsNone);
    TMyRuleLine rule(&d.doc);
    // Only the user info text is copied, so ShowUserInfo and TickStyle keep the defaults false and
    // tsLine.
    rule.Assign(srcRule);
    EXPECT_EQ(rule.UserInfo(), QStringLiteral("label"));
    EXPECT_FALSE(rule.ShowUserInfo());
    EXPECT_EQ(rule.TickStyle(), TTickStyle::tsLine);

    TMyLinkLine srcLink(&d.doc);
    srcLink.SetStartSpNo(1);
    srcLink.SetStartSpPtId(2);
    srcLink.SetEndSpNo(3);
    srcLink.SetEndSpPtId(4);
    srcLink.SetLinkLineDrawStyleField(TLinkLineDrawStyle::lldsFree);
    srcLink.SetArrowStyle(TArrowStyle::ARight);
    TMyLinkLine link(&d.doc);
    // A link line copies both end references, its draw style and its arrow style.
    link.Assign(srcLink);
    EXPECT_EQ(link.StartSpNo(), 1);
    EXPECT_EQ(link.StartSpPtId(), 2);
    EXPECT_EQ(link.EndSpNo(), 3);
    EXPECT_EQ(link.EndSpPtId(), 4);
    EXPECT_EQ(link.LinkLineDrawStyle(), TLinkLineDrawStyle::lldsFree);
    EXPECT_EQ(link.ArrowStyle(), TArrowStyle::ARight);

    TMyElliArc srcArc(&d.doc);
    srcArc.SetArcMode(TArcMode::amEllipse);
    srcArc.SetArcStyle(TArcStyle::asSector);
    TMyElliArc arc(&d.doc);
    arc.Assign(srcArc);
    EXPECT_EQ(arc.ArcMode(), TArcMode::amEllipse);
    EXPECT_EQ(arc.ArcStyle(), TArcStyle::asSector);

    TMyImage srcImage(&d.doc);
    TBitmap picture(6, 4);
    SetBox(srcImage, 0, 0, 1, 1);
    // SetBitmap gives the image a picture that Assign copies between images, while a rectangle
    // source leaves the picture in place.
    srcImage.SetBitmap(picture);
    TMyImage image(&d.doc);
    image.Assign(srcImage);
    EXPECT_EQ(image.Bitmap().Width(), 6);
    EXPECT_EQ(image.Bitmap().Height(), 4);
    image.Assign(rect);
    EXPECT_EQ(image.Bitmap().Width(), 6) << "a rectangle brings no picture";
}

// ---- Setters with effects ----------------------------------------------------------------------

TEST(ShapeSetters, SettersRepaintOnlyWhenTheValueChanges)
{
    Doc d;
    TMyRectangle s(&d.doc);
    TStringList lines;
    lines.Add(QStringLiteral("x"));
    // Passing the shape's own list to SetMultiInfo counts as unchanged, and lines gives a new
    // one-line text.
    const struct {
        const char* name;
        std::function<void()> same;
        std::function<void()> differ;
    } cases[] = {
        {"ColorBegin", [&] { s.SetColorBegin(clWhite); }, [&] { s.SetColorBegin(clRed); }},
        {"ColorEnd", [&] { s.SetColorEnd(clBlack); }, [&] { s.SetColorEnd(clRed); }},
        {"GradientStyle", [&] { s.SetGradientStyle(TGradientStyle::gsNone); },
         [&] { s.SetGradientStyle(TGradientStyle::gsDiamond); }},
        {"Locked", [&] { s.SetLocked(false); }, [&] { s.SetLocked(true); }},
        {"MultiInfo", [&] { s.SetMultiInfo(s.MultiInfo()); }, [&] { s.SetMultiInfo(lines); }},
    };
    // Each case first clears pending paints with Update. Setting the current value must not
    // schedule a paint, and setting a new value must.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        d.doc.Update();
        ASSERT_FALSE(d.doc.PaintPending());
        c.same();
        EXPECT_FALSE(d.doc.PaintPending());
        c.differ();
        EXPECT_TRUE(d.doc.PaintPending());
    }
    EXPECT_EQ(s.ColorBegin(), clRed);
    EXPECT_EQ(s.ColorEnd(), clRed);
    EXPECT_EQ(s.GradientStyle(), TGradientStyle::gsDiamond);
    EXPECT_TRUE(s.Locked());
    EXPECT_EQ(s.MultiInfo().Text(), QStringLiteral("x\r\n"));

    // Without an owner there is nothing to repaint, yet the value is still stored.
    TMyShape loose(nullptr);
    loose.SetLocked(true);
    EXPECT_TRUE(loose.Locked());
}

TEST(ShapeSetters, LockingAGroupLocksItsDescendants)
{
    Doc d;
    // Shapes created through the document get numbers there. The group's child list and the
    // child's parent field refer to those numbers and are set by hand.
    TMyShape* group = d.doc.CreateAddShapeByName(QStringLiteral("TMyGroup"));
    TMyShape* child = d.doc.CreateAddShapeByName(QStringLiteral("TMyRectangle"));
    ASSERT_TRUE(group && child);
    group->ChildShapesNo = {uint32_t(child->ShapeNo)};
    child->ParentShapeNo = group->ShapeNo;
    // Locking the group reaches the child through ChildShapesNo, and unlocking reaches it the same
    // way.
    group->SetLocked(true);
    EXPECT_TRUE(child->Locked());
    group->SetLocked(false);
    EXPECT_FALSE(child->Locked());
}

// ---- Attribute cascade -------------------------------------------------------------------------

TEST(ShapeCascade, AttributesReachNestedChildrenExceptWhileLoading)
{
    Doc d;
    // Creates and registers a shape by class name, and a null result fails the test but is still
    // returned.
    auto add = [&](const char* cls) {
        TMyShape* s = d.doc.CreateAddShapeByName(QString::fromLatin1(cls));
        EXPECT_NE(s, nullptr);
        return s;
    };
    TMyShape* outer = add("TMyGroup");
    TMyShape* a = add("TMyRectangle");
    TMyShape* inner = add("TMyGroup");
    TMyShape* b = add("TMyEllipse");
    TMyShape* bystander = add("TMyRectangle");
    // A child number without a shape is skipped.
    outer->ChildShapesNo = {uint32_t(a->ShapeNo), uint32_t(inner->ShapeNo), 99};
    a->ParentShapeNo = outer->ShapeNo;
    inner->ParentShapeNo = outer->ShapeNo;
    inner->ChildShapesNo = {uint32_t(b->ShapeNo)};
    b->ParentShapeNo = inner->ShapeNo;

    // Each change on the outer group is expected to reach a, inner and inner's child b two levels
    // down, but not the unrelated bystander.
    outer->Brush().SetColor(clYellow);
    outer->SetColorBegin(clAqua);
    outer->SetGradientStyle(TGradientStyle::gsRadialT);
    outer->Pen().SetColor(clRed);
    for (TMyShape* s : {a, inner, b}) {
        SCOPED_TRACE(s->ShapeNo);
        EXPECT_EQ(s->Pen().Color(), clRed);
        EXPECT_EQ(s->Brush().Color(), clYellow);
        EXPECT_EQ(s->ColorBegin(), clAqua);
        EXPECT_EQ(s->GradientStyle(), TGradientStyle::gsRadialT);
    }
    EXPECT_EQ(bystander->Pen().Color(), clBlack);

    // Font changes cascade the same way, down to b.
    outer->Font().SetName(QStringLiteral("Courier"));
    EXPECT_EQ(b->Font().Name(), QStringLiteral("Courier"));

    // A child may differ afterwards; only the next change of the group overrides it.
    b->Pen().SetColor(clGreen);
    // b's own change does not climb back to its parent.
    EXPECT_EQ(inner->Pen().Color(), clRed);

    // While IsLoading is set, no change cascades, so the children keep red, green, the default
    // black end colour and Courier.
    d.doc.IsLoading = true;
    outer->Pen().SetColor(clBlue);
    outer->SetColorEnd(clLime);
    outer->Font().SetName(QStringLiteral("Arial"));
    EXPECT_EQ(a->Pen().Color(), clRed);
    EXPECT_EQ(b->Pen().Color(), clGreen);
    EXPECT_EQ(b->ColorEnd(), clBlack);
    EXPECT_EQ(b->Font().Name(), QStringLiteral("Courier"));
    d.doc.IsLoading = false;
}

TEST(ShapeCascade, ARelationLoopDoesNotRecurseForever)
{
    // g1 lists itself and g2, and g2 lists g1. The cascade must still end, and g2 must still take
    // the colour.
    Doc d;
    TMyShape* g1 = d.doc.CreateAddShapeByName(QStringLiteral("TMyGroup"));
    TMyShape* g2 = d.doc.CreateAddShapeByName(QStringLiteral("TMyGroup"));
    ASSERT_TRUE(g1 && g2);
    g1->ChildShapesNo = {uint32_t(g2->ShapeNo), uint32_t(g1->ShapeNo)};
    g2->ChildShapesNo = {uint32_t(g1->ShapeNo)};
    g1->Pen().SetColor(clRed);
    EXPECT_EQ(g2->Pen().Color(), clRed);
}

// ---- Transforms --------------------------------------------------------------------------------

TEST(ShapeTransforms, DragMovesEverythingByTheUnzoomedOffset)
{
    // At zoom 2, DragChangeValuedxdy halves its screen offsets, so (10, -4) moves the points, link
    // points, centre and text point by (5, -2).
    Doc d;
    d.doc.SetZoom(2);
    TMyShape s(&d.doc);
    SetBox(s, 0, 0, 10, 10);
    s.LinkPoints = {{5, 0}};
    s.CenterPoint = {5, 5};
    s.TextOutPoint = {5, 20};

    s.DragChangeValuedxdy(10, -4);
    EXPECT_EQ(s.ThePoints, (TArrMyPoint{{5, -2}, {15, -2}, {15, 8}, {5, 8}}));
    EXPECT_EQ(s.LinkPoints, (TArrMyPoint{{10, -2}}));
    EXPECT_EQ(s.CenterPoint, (TMyPoint{10, 3}));
    EXPECT_EQ(s.TextOutPoint, (TMyPoint{10, 18}));

    // DragChangeValue uses the difference between two screen points. (96, 110) minus (100, 100) is
    // (-4, 10), or (-2, 5) in document units, taking point 0 from (5, -2) to (3, 3).
    s.DragChangeValue({100, 100}, {96, 110});
    EXPECT_EQ(s.GetPoint(0), (TMyPoint{3, 3}));
    EXPECT_EQ(s.CenterPoint, (TMyPoint{8, 8}));
}

TEST(ShapeTransforms, RotationTurnsEveryPointAndKeepsTheAngleInRange)
{
    // Points, link points, CenterPoint and TextOutPoint all turn about the given origin, and the
    // stored angle accumulates the turn.
    TMyShape s(nullptr);
    s.ThePoints = {{10, 0}, {0, 10}};
    s.LinkPoints = {{20, 0}};
    s.CenterPoint = {5, 5};
    s.TextOutPoint = {0, -4};
    s.RotateChangeValueByAngle({0, 0}, Pi / 2); // clockwise on the screen: +x turns to +y
    // A quarter turn maps (x, y) to (-y, x), so (0, 10) goes to (-10, 0), (5, 5) to (-5, 5) and
    // (0, -4) to (4, 0).
    ExpectNear(s.GetPoint(0), {0, 10});
    ExpectNear(s.GetPoint(1), {-10, 0});
    ExpectNear(s.GetLinkPoint(0), {0, 20});
    ExpectNear(s.CenterPoint, {-5, 5});
    ExpectNear(s.TextOutPoint, {4, 0});
    EXPECT_NEAR(s.Angle(), Pi / 2, 1e-6);

    TMyShape t(nullptr);
    t.ThePoints = {{1, 0}};
    // 7 radians exceed one full turn, so the stored angle is brought back by 2π to about 0.717,
    // while the point is turned by the full 7.
    t.RotateChangeValueByAngle({0, 0}, 7.0);
    EXPECT_NEAR(t.Angle(), 7.0 - 2 * Pi, 1e-6);
    ExpectNear(t.GetPoint(0), {float(std::cos(7.0)), float(std::sin(7.0))});

    TMyShape empty(nullptr);
    // With no points nothing turns, and the angle stays zero.
    empty.RotateChangeValueByAngle({0, 0}, 1.0);
    EXPECT_EQ(empty.Angle(), 0.0f);

    const struct {
        float in;
        double out;
    } angles[] = {
        {7.0f, 7.0 - 2 * Pi}, {-7.0f, -7.0 + 2 * Pi}, {13.0f, 13.0 - 4 * Pi},
        {float(2 * Pi), float(2 * Pi)}, {float(-2 * Pi), float(-2 * Pi)}, {1.0f, 1.0},
    };
    // RecaclinRad steps by 2π until the value lies within plus or minus 2π. Exactly plus or minus
    // 2π is left as it is, and 13 needs two steps to reach 13 - 4π.
    for (const auto& c : angles) {
        float a = c.in;
        RecaclinRad(a);
        EXPECT_NEAR(a, c.out, 1e-6) << c.in;
    }
}

TEST(ShapeTransforms, SetAngleTurnsByTheValueAboutTheRootGroupCentre)
{
    Doc d;
    TMyShape* s = d.doc.CreateAddShapeByName(QStringLiteral("TMyRectangle"));
    ASSERT_NE(s, nullptr);
    SetBox(*s, 0, 0, 20, 10);
    // SetAngle adds its value to the current angle, so two calls with 0.5 give 1.0. A lone shape
    // turns about its own centre (10, 5), which stays put, and keeps its 20-unit width.
    s->SetAngle(0.5f);
    s->SetAngle(0.5f);
    EXPECT_NEAR(s->Angle(), 1.0, 1e-6);
    EXPECT_NEAR(s->GetMyWidth(), 20, 1e-3);
    ExpectNear(s->GetCenterPoint(), {10, 5});
    ExpectNear(s->GetPoint(0), RotateAPoint({0, 0}, {10, 5}, 1.0f), 1e-3);

    // A grouped shape turns about the centre of its outermost group.
    TMyShape* group = d.doc.CreateAddShapeByName(QStringLiteral("TMyGroup"));
    TMyShape* child = d.doc.CreateAddShapeByName(QStringLiteral("TMyRectangle"));
    ASSERT_TRUE(group && child);
    SetBox(*group, 0, 0, 100, 100);
    SetBox(*child, 10, 10, 20, 20);
    group->ChildShapesNo = {uint32_t(child->ShapeNo)};
    child->ParentShapeNo = group->ShapeNo;
    // The child turns a quarter turn about the group centre (50, 50). Its corner (10, 10) lies at
    // (-40, -40) from there and goes to (40, -40), which is (90, 10).
    child->SetAngle(float(Pi / 2));
    ExpectNear(child->GetPoint(0), {90, 10});
    ExpectNear(group->GetPoint(0), {0, 0}); // the group itself stays

    // A locked shape ignores SetAngle, so the corner stays at (90, 10).
    child->SetLocked(true);
    child->SetAngle(1.0f);
    ExpectNear(child->GetPoint(0), {90, 10});

    TMyRectangle pointless(&d.doc);
    // With no points, SetAngle stores the value instead of adding it, so two calls still leave
    // 0.5.
    pointless.SetAngle(0.5f);
    pointless.SetAngle(0.5f);
    EXPECT_EQ(pointless.Angle(), 0.5f) << "without points the value is stored";

    // Without an owner there is no group to turn about, so the box turns half a turn about its own
    // centre (1, 1), taking (0, 0) to (2, 2).
    TMyRectangle loose(nullptr);
    SetBox(loose, 0, 0, 2, 2);
    loose.SetAngle(float(Pi));
    ExpectNear(loose.GetPoint(0), {2, 2});
}

TEST(ShapeTransforms, FlipsMirrorAboutTheCentreAndTwiceRestore)
{
    Doc d;
    TMyShape* s = d.doc.CreateAddShapeByName(QStringLiteral("TMyRectangle"));
    ASSERT_NE(s, nullptr);
    // The bounding box is 0..10 by 0..6. A horizontal flip maps x to 10 - x and a vertical one
    // maps y to 6 - y, for points, link points and the text point alike.
    s->ThePoints = {{0, 0}, {10, 2}, {10, 6}, {4, 6}};
    s->LinkPoints = {{1, 1}};
    s->CenterPoint = {5, 3};
    s->TextOutPoint = {2, 16};
    const TArrMyPoint points = s->ThePoints;

    // Update clears pending paints, so the check after the flip proves FlipHoriz requested one.
    d.doc.Update();
    s->FlipHoriz();
    EXPECT_TRUE(d.doc.PaintPending());
    EXPECT_TRUE(s->IsFlipHorz());
    EXPECT_EQ(s->ThePoints, (TArrMyPoint{{10, 0}, {0, 2}, {0, 6}, {6, 6}}));
    EXPECT_EQ(s->LinkPoints, (TArrMyPoint{{9, 1}}));
    EXPECT_EQ(s->TextOutPoint, (TMyPoint{8, 16}));
    EXPECT_EQ(s->Angle(), 0.0f) << "a zero angle stays zero";
    s->FlipHoriz();
    EXPECT_FALSE(s->IsFlipHorz());
    EXPECT_EQ(s->ThePoints, points);

    // The vertical flip leaves the box middle (5, 3) where it was.
    s->FlipVert();
    EXPECT_TRUE(s->IsFlipVert());
    EXPECT_EQ(s->ThePoints, (TArrMyPoint{{0, 6}, {10, 4}, {10, 0}, {4, 0}}));
    EXPECT_EQ(s->CenterPoint, (TMyPoint{5, 3}));
    s->FlipVert();
    EXPECT_EQ(s->ThePoints, points);

    // The angle is mirrored too: a turn by a mirrored is a turn by -a, across as up and down.
    TMyShape t(nullptr);
    t.ThePoints = {{0, 0}, {4, 0}};
    t.RotateChangeValueByAngle({0, 0}, 0.5);
    t.FlipHoriz();
    EXPECT_FLOAT_EQ(t.Angle(), -0.5f);
    t.FlipVert();
    EXPECT_FLOAT_EQ(t.Angle(), 0.5f);

    // A grouped shape mirrors about its group's centre.
    TMyShape* group = d.doc.CreateAddShapeByName(QStringLiteral("TMyGroup"));
    TMyShape* child = d.doc.CreateAddShapeByName(QStringLiteral("TMyRectangle"));
    ASSERT_TRUE(group && child);
    SetBox(*group, 0, 0, 100, 100);
    SetBox(*child, 10, 10, 20, 20);
    group->ChildShapesNo = {uint32_t(child->ShapeNo)};
    child->ParentShapeNo = group->ShapeNo;
    // About the group centre x = 50, the child corner (10, 10) goes to (90, 10).
    child->FlipHoriz();
    EXPECT_EQ(child->GetPoint(0), (TMyPoint{90, 10}));
}

// ---- Family specifics --------------------------------------------------------------------------

TEST(ShapeFamilies, LinkPointMarkersAndImageBoxesTakeTheZoom)
{
    Doc d;
    d.doc.SetZoom(2);
    // A link point marker is placed by its first mouse point. The screen point (100, 60) becomes
    // the document centre (50, 30), and the square spans 4 units to each side.
    TMyLinkPoint lp(&d.doc);
    lp.AddPointByMouse({100, 60});
    // Side 8 at zoom 2 is 16 screen pixels, 8 document units.
    EXPECT_EQ(lp.ThePoints, (TArrMyPoint{{46, 26}, {54, 26}, {54, 34}, {46, 34}}));
    lp.AddPointByMouse({0, 0});
    EXPECT_EQ(lp.GetPointsCount(), 4) << "a placed marker takes no more points";
    EXPECT_EQ(lp.GetLinkPointsCount(), 0);

    // A link line on a line stores the mouse point, divided by the zoom, as a link point instead
    // of a point.
    TMyLineLinkLine onLine(&d.doc);
    onLine.AddPointByMouse({100, 60});
    EXPECT_EQ(onLine.LinkPoints, (TArrMyPoint{{50, 30}}));

    // A plain shape stores the unzoomed mouse point and keeps the halves, so (9, 7) becomes (4.5,
    // 3.5).
    TMyShape plain(&d.doc);
    plain.AddPointByMouse({9, 7});
    EXPECT_EQ(plain.GetPoint(0), (TMyPoint{4.5f, 3.5f}));

    // The image is turned first so SetBitmap can be seen undoing the turn.
    TMyImage image(&d.doc);
    SetBox(image, 10, 20, 11, 21);
    image.CenterPoint = {10.5f, 20.5f};
    image.RotateChangeValueByAngle(image.CenterPoint, 0.3);
    const TMyPoint p0 = image.GetPoint(0);
    TBitmap picture(40, 30);
    // SetBitmap stores the picture as 24-bit and resets the box to an unturned rectangle at the
    // first point. The box is the picture size divided by the zoom, so 40 by 30 at zoom 2 gives 20
    // by 15.
    image.SetBitmap(picture);
    EXPECT_EQ(image.Bitmap().Width(), 40);
    EXPECT_EQ(image.Bitmap().PixelFormat(), TPixelFormat::pf24bit);
    EXPECT_EQ(image.ThePoints, (TArrMyPoint{p0, {p0.X + 20, p0.Y}, {p0.X + 20, p0.Y + 15},
                                            {p0.X, p0.Y + 15}}));
}
