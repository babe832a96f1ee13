// A shape's hit targets, the shared link highlight, previews and the transforms a gesture commits.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "DocumentFixture.h"
#include "connectors/LinkShapes.h"
#include "geometry/Geometry.h"
#include "paint/PaintPrimitives.h"
#include "platform/Bitmap.h"
#include "platform/Round.h"
#include "shapes/ElliArc.h"
#include "shapes/ImageShape.h"
#include "shapes/LineFamily.h"
#include "shapes/RectangleFamily.h"
#include "shapes/TextShape.h"

using namespace vevav;
using vevav::test::DocumentTest;

namespace {

// Used as double for the exact expected angles below.
constexpr double Pi = std::numbers::pi;

// Looser default than in the geometry tests, because shape transforms chain several float
// rotations.
void ExpectNear(const TMyPoint& actual, const TMyPoint& expected, double tol = 1e-3)
{
    EXPECT_NEAR(actual.X, expected.X, tol);
    EXPECT_NEAR(actual.Y, expected.Y, tol);
}

} // namespace

// ---- Hit targets -------------------------------------------------------------------------------

TEST_F(DocumentTest, HitZonesAreHalfOpenSquaresAroundEachTarget)
{
    // AddRect is a fixture helper that returns an id; GetShapeByID turns it into the document's
    // shape.
    TMyShape* s = Doc->GetShapeByID(AddRect(100, 100, 40, 20));
    s->LinkPoints = {{50, 50}, {80, 50}};
    s->TextOutPoint = {200, 80};
    const struct {
        float dx, dy;
        bool hit;
    } cases[] = {
        {0, 0, true},   {-4, 0, true},  {-5, 0, true},  {-6, 0, false}, {4, 0, true},
        {5, 0, false},  {0, -5, true},  {0, 4.9f, true}, {0, 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        // Link points reach 5 pixels, the info anchor HotSize (4) pixels.
        EXPECT_EQ(s->InWhichLinkHot({50 + c.dx, 50 + c.dy}), c.hit ? 0 : -1);
        // Worked out from the unrounded offset: dy 4.9 lies outside [-4, 4), and Round(84.9)=85 is
        // outside as well, so both sides agree.
        const bool anchorHit = c.dx >= -4 && c.dx < 4 && c.dy >= -4 && c.dy < 4;
        EXPECT_EQ(s->InTextPointHot({Round(200 + c.dx), Round(80 + c.dy)}), anchorHit);
    }
    // At zoom 2 the targets are where they show.
    Doc->SetZoom(2);
    EXPECT_EQ(s->InWhichLinkHot({160, 100}), 1);
    EXPECT_TRUE(s->InTextPointHot({400, 160}));
}

TEST_F(DocumentTest, PointTargetsAreTheFirstAndLastPointsOnly)
{
    const int32_t id = Doc->AddShapeByCode(Doc.get(), TDrawTool::SpPolyLine, {},
                                           {{10, 10}, {50, 10}, {90, 10}}, 0, {});
    TMyShape* line = Doc->GetShapeByID(id);
    // The middle point is never a target. The last point still hits at an offset of 2 but already
    // misses at 4, unlike link points, which reach 5.
    EXPECT_EQ(line->InWhichPointHot({10, 10}), 0);
    EXPECT_EQ(line->InWhichPointHot({50, 10}), -1);
    EXPECT_EQ(line->InWhichPointHot({92, 12}), 2);
    EXPECT_EQ(line->InWhichPointHot({94, 10}), -1);

    // A one-point shape: its first point is its last.
    TMyShape* dot = Doc->CreateAddShapeByName(QStringLiteral("TMyPolyLine"));
    // One point is both first and last, so index 0 is reported.
    dot->ThePoints = {{200, 200}};
    EXPECT_EQ(dot->InWhichPointHot({200, 200}), 0);
}

TEST_F(DocumentTest, TheLinkHighlightMovesBetweenPointsAndLeavesNoTrace)
{
    TMyShape* s = Doc->GetShapeByID(AddRect(100, 100, 60, 40));
    s->LinkPoints = {{100, 120}, {160, 120}};
    TMyShape* other = Doc->GetShapeByID(AddRect(300, 100, 60, 40));
    other->LinkPoints = {{300, 120}};
    Doc->Update();
    // copy() takes a detached snapshot, so later painting on the surface cannot change it.
    const QImage before = Doc->Surface().copy();
    // Looks at the pixel 5 to the left of a document point, moved into surface coordinates by
    // subtracting SurfaceRect's Left and Top.
    auto squareShownAt = [&](int x, int y) {
        // The red frame of the highlight 5 pixels left of the point.
        return Doc->Surface().pixel(x - 5 - Doc->SurfaceRect().Left, y - Doc->SurfaceRect().Top) !=
               before.pixel(x - 5 - Doc->SurfaceRect().Left, y - Doc->SurfaceRect().Top);
    };

    // The first hit records the shape and the index in the document and draws the square.
    EXPECT_EQ(s->InWhichLinkHot({100, 120}), 0);
    EXPECT_EQ(Doc->mcHotLinkShape, s);
    EXPECT_EQ(Doc->mcHotLinkId, 0);
    EXPECT_TRUE(squareShownAt(100, 120));
    EXPECT_EQ(s->InWhichLinkHot({101, 121}), 0) << "staying on the point draws nothing";
    EXPECT_TRUE(squareShownAt(100, 120));

    // Moving to another link point erases the old square before the new one is drawn.
    EXPECT_EQ(s->InWhichLinkHot({160, 120}), 1);
    EXPECT_FALSE(squareShownAt(100, 120));
    EXPECT_TRUE(squareShownAt(160, 120));
    EXPECT_EQ(Doc->mcHotLinkId, 1);

    // Only the index is compared: index 0 of another shape takes the highlight over.
    EXPECT_EQ(other->InWhichLinkHot({300, 120}), 0);
    EXPECT_FALSE(squareShownAt(160, 120));
    EXPECT_TRUE(squareShownAt(300, 120));
    EXPECT_EQ(Doc->mcHotLinkShape, other);

    // A miss clears the document's memory of the hot link, and the last square shown is erased.
    EXPECT_EQ(other->InWhichLinkHot({250, 250}), -1);
    EXPECT_EQ(Doc->mcHotLinkShape, nullptr);
    EXPECT_EQ(Doc->mcHotLinkId, -1);
    EXPECT_EQ(Doc->Surface(), before) << "every square drawn was removed again";

    // A locked shape moves the memory but draws nothing.
    s->SetLocked(true);
    Doc->Update();
    // Snapshot taken after Update, so the comparison sees only what the hit test itself draws.
    const QImage quiet = Doc->Surface().copy();
    EXPECT_EQ(s->InWhichLinkHot({160, 120}), 1);
    EXPECT_EQ(Doc->mcHotLinkShape, s);
    EXPECT_EQ(Doc->Surface(), quiet);
}

// ---- Previews ----------------------------------------------------------------------------------

TEST_F(DocumentTest, PreviewsDrawnTwiceLeaveTheSurfaceAndTheShapeAsTheyWere)
{
    for (TDrawTool tool : {TDrawTool::SpRectangle, TDrawTool::SpEllipse}) {
        Doc->DeleteAllShapes();
        const int32_t id = Doc->AddShapeByCode(Doc.get(), tool, {},
                                               {{100, 100}, {180, 100}, {180, 150}, {100, 150}},
                                               0.3, {});
        TMyShape* s = Doc->GetShapeByID(id);
        // Hitting the zoomed screen position of point 2 should select it as a handle; the ASSERT
        // ends the test otherwise, since the previews would then run without that handle selected.
        s->InWhichHot(MyPtToPt(s->GetPointInZoom(2)));
        ASSERT_EQ(s->SelectedHotId, 2);
        Doc->Update();
        const QImage before = Doc->Surface().copy();
        // The model is snapshotted too, because a preview must draw without changing the points or
        // the angle.
        const TArrMyPoint points = s->ThePoints;
        const float angle = s->Angle();
        const struct {
            const char* name;
            std::function<void(TCanvas&)> draw;
        } previews[] = {
            {"Drawing", [&](TCanvas& c) { s->Drawing(c, {100, 100}, {150, 140}); }},
            {"Draging", [&](TCanvas& c) { s->Draging(c, {120, 120}, {160, 110}); }},
            {"Sizing", [&](TCanvas& c) { s->Sizing(c, {180, 150}, {220, 190}); }},
            {"Rotating", [&](TCanvas& c) { s->Rotating(c, s->GetCenterPointInZoom(), 0.7); }},
        };
        for (const auto& p : previews) {
            SCOPED_TRACE(std::string(p.name) + " of " + s->ClassName().toStdString());
            TCanvas& c = Doc->Canvas();
            // The mode is set again before each preview; a second identical draw is expected to
            // erase the first, leaving the surface equal to the snapshot.
            SetDragResizeRotateShapeMode(c);
            p.draw(c);
            EXPECT_NE(Doc->Surface(), before) << "the preview shows";
            p.draw(c);
            EXPECT_EQ(Doc->Surface(), before);
            EXPECT_EQ(s->ThePoints, points);
            EXPECT_EQ(s->Angle(), angle);
        }
    }
}

// ---- Transforms --------------------------------------------------------------------------------

TEST_F(DocumentTest, RotatedAngleFollowsTheTargetsSideAndTheConstraint)
{
    TMyShape* s = Doc->CreateAddShapeByName(QStringLiteral("TMyRectangle"));
    // The expected angle is the direction of `to` minus that of `from`, each in [0, 2π) about the
    // centre, with no wrapping: 3π/2 → 0 gives -3π/2, not π/2.
    const struct {
        TMyPoint from, to;
        int32_t constraint;
        bool constrain;
        double angle;
    } cases[] = {
        {{10, 0}, {0, 10}, 0, false, Pi / 2},
        {{0, -10}, {10, 0}, 0, false, -3 * Pi / 2},
        {{10, 0}, {0, -10}, 0, false, 3 * Pi / 2},
        {{10, 0}, {0, 10}, 40, true, 4 * Pi / 9},  // 2.25 steps round to 2
        {{10, 0}, {0, 10}, 60, true, 2 * Pi / 3},  // 1.5 steps round to the even 2
        {{10, 0}, {0, 10}, 40, false, Pi / 2},     // asked without the constraint
        {{0, 0}, {0, 10}, 0, false, Pi / 2},       // a point on the centre counts as direction 0
        {{-10, 0}, {-10, 0}, 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.X << "," << c.from.Y << " -> " << c.to.X << ","
                                        << c.to.Y << " by " << c.constraint);
        // The step is a document setting, applied only when the call asks for the constraint.
        Doc->SetRotateConstraintDegree(c.constraint);
        EXPECT_NEAR(s->GetRotatedAngle(c.from, c.to, {0, 0}, c.constrain), c.angle, 1e-9);
    }
}

TEST_F(DocumentTest, AngleSetterTurnsByTheValueAndScalingWorksInTheGroupsFrame)
{
    TMyShape* s = Doc->CreateAddShapeByName(QStringLiteral("TMyRectangle"));
    s->ThePoints = {{0, 0}, {20, 0}, {20, 10}, {0, 10}};
    // SetAngle adds to the current angle, 0.2+0.3=0.5, and turns the points about the centre
    // (10,5), as the check on point 0 shows.
    s->SetAngle(0.2f);
    s->SetAngle(0.3f);
    EXPECT_NEAR(s->Angle(), 0.5, 1e-6);
    ExpectNear(s->GetPoint(0), RotateAPoint({0, 0}, {10, 5}, 0.5f));

    // Unturned: x doubles about the reference point, y stays.
    TMyShape* flat = Doc->CreateAddShapeByName(QStringLiteral("TMyRectangle"));
    flat->ThePoints = {{10, 10}, {30, 10}, {30, 20}, {10, 20}};
    flat->LinkPoints = {{20, 10}};
    flat->TextOutPoint = {20, 30};
    // Scale 2 in x about (0,0): x 10→20 and 30→60, link point 20→40, text anchor 20→40, and the
    // stored CenterPoint follows to (40,15).
    flat->SizeChangeValueByScale(2, 1, {0, 0}, {20, 15}, {});
    EXPECT_EQ(flat->ThePoints, (TArrMyPoint{{20, 10}, {60, 10}, {60, 20}, {20, 20}}));
    EXPECT_EQ(flat->LinkPoints, (TArrMyPoint{{40, 10}}));
    EXPECT_EQ(flat->TextOutPoint, (TMyPoint{40, 30}));
    EXPECT_EQ(flat->CenterPoint, (TMyPoint{40, 15}));

    // A turned member of a turned group scales along the group's axes.
    TMyShape* group = Doc->CreateAddShapeByName(QStringLiteral("TMyGroup"));
    TMyShape* member = Doc->CreateAddShapeByName(QStringLiteral("TMyRectangle"));
    group->ThePoints = {{0, 0}, {40, 0}, {40, 20}, {0, 20}};
    member->ThePoints = {{10, 5}, {20, 5}, {20, 15}, {10, 15}};
    // The link is set up on both sides: the group lists the member's ShapeNo, and the member
    // records the group's.
    group->ChildShapesNo = {uint32_t(member->ShapeNo)};
    member->ParentShapeNo = group->ShapeNo;
    group->SetAngle(float(Pi / 2)); // turns the member too, about (20, 10)
    ASSERT_NEAR(member->Angle(), Pi / 2, 1e-6);
    member->SizeChangeValueByScale(2, 1, {0, 0}, {20, 10}, {});
    // Back in the group's frame the member went from x 10..20 to 20..40; y kept 5..15.
    TArrMyPoint unturned;
    // Undoing the group's quarter turn about (20,10) brings the member back into the group's frame
    // before its bounds are taken.
    for (const TMyPoint& p : member->ThePoints)
        unturned.push_back(RotateAPoint(p, {20, 10}, float(-Pi / 2)));
    const TMyRect box = GetPointsLTRB(unturned);
    EXPECT_NEAR(box.Left, 20, 1e-3);
    EXPECT_NEAR(box.Right, 40, 1e-3);
    EXPECT_NEAR(box.Top, 5, 1e-3);
    EXPECT_NEAR(box.Bottom, 15, 1e-3);
}

TEST_F(DocumentTest, FlipSettersMirrorThroughTheComponentOnce)
{
    AddRect(0, 0, 20, 10);
    AddRect(40, 0, 20, 10);
    TMyShape* group = Doc->CreateAddShapeByName(QStringLiteral("TMyGroup"));
    group->ThePoints = {{0, 0}, {60, 0}, {60, 10}, {0, 10}};
    TMyShape* a = Doc->MyShapes[0];
    TMyShape* b = Doc->MyShapes[1];
    // The first two shapes are taken to have ShapeNo 0 and 1.
    group->ChildShapesNo = {0, 1};
    a->ParentShapeNo = b->ParentShapeNo = group->ShapeNo;
    b->SetLockedField(true);
    const TArrMyPoint bPoints = b->ThePoints;
    // Taken before the flip so that the undo records it adds can be counted.
    const size_t records = Doc->UndoRedoShapes.size();

    group->SetIsFlipHorz(true);
    EXPECT_TRUE(group->IsFlipHorz());
    EXPECT_TRUE(a->IsFlipHorz());
    // a's point 0 at x 0 is mirrored about x=30, giving 60.
    EXPECT_EQ(a->GetPoint(0).X, 60.0f) << "mirrored about the group's centre x = 30";
    EXPECT_EQ(b->ThePoints, bPoints) << "a locked member stays";
    // One undo step: the group with both members.
    ASSERT_EQ(Doc->UndoRedoShapes.size(), records + 3);
    EXPECT_EQ(Doc->UndoRedoShapes.back().SavedAction, QStringLiteral("ACT_CHANGE"));

    group->SetIsFlipHorz(true);
    // Setting the flag to its current value must add no undo record and change nothing.
    EXPECT_EQ(Doc->UndoRedoShapes.size(), records + 3) << "the same value does nothing";
    group->SetIsFlipHorz(false);
    EXPECT_EQ(a->GetPoint(0).X, 0.0f);

    // Two flips restore every point exactly and keep a turned shape's angle (the points are
    // written as data so that every mirrored coordinate is a float).
    TMyShape* turned = Doc->CreateAddShapeByName(QStringLiteral("TMyPolygon"));
    turned->ThePoints = {{100.5f, 100}, {133.25f, 117.75f}, {90, 140.5f}, {100.5f, 100}};
    // Stores the angle 0.4 without a flip, so a double flip can be checked against that angle.
    turned->SetOrientationFields(0.4f, false, false);
    const TArrMyPoint points = turned->ThePoints;
    // Calls each flip method through a pointer to member, twice in a row.
    for (auto flip : {&TMyShape::FlipHoriz, &TMyShape::FlipVert}) {
        (turned->*flip)();
        (turned->*flip)();
        EXPECT_EQ(turned->ThePoints, points);
        EXPECT_FLOAT_EQ(turned->Angle(), 0.4f);
    }
    EXPECT_FALSE(turned->IsFlipHorz());
    EXPECT_FALSE(turned->IsFlipVert());

    // A connector is not mirrored by the component, and no step is recorded.
    TMyShape* connector = Doc->CreateAddShapeByName(QStringLiteral("TMyLinkLine"));
    connector->ThePoints = {{0, 0}, {10, 0}};
    const size_t now = Doc->UndoRedoShapes.size();
    Doc->FlipHoriz(connector);
    EXPECT_EQ(connector->ThePoints, (TArrMyPoint{{0, 0}, {10, 0}}));
    EXPECT_EQ(Doc->UndoRedoShapes.size(), now);
    // An empty string means the document found no inconsistency after these changes.
    EXPECT_EQ(Doc->CheckIntegrity(), QString());
}

namespace {

// Chooses how Mismatch maps a pixel of `after` back to `before`.
enum class TMirror { None, Across, UpAndDown };

// The share of the drawn pixels in Box where `after` differs clearly from `before`, mirrored about
// the middle of Box as asked, and from its neighbours there too: edges may land a pixel apart,
// while content turned the wrong way differs over whole areas.
double Mismatch(const QImage& before, const QImage& after, const QRect& Box, TMirror mirror)
{
    // Two colours count as near when no channel differs by more than 64.
    auto near = [](QRgb a, QRgb b) {
        return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                         std::abs(qBlue(a) - qBlue(b))}) <= 64;
    };
    int drawn = 0, differing = 0;
    for (int y = Box.top(); y <= Box.bottom(); ++y)
        for (int x = Box.left(); x <= Box.right(); ++x) {
            // Mirrors within the box: x = left+right-x, so with the box 100..299 x=100 maps to
            // 299.
            const int mx = mirror == TMirror::Across ? Box.left() + Box.right() - x : x;
            const int my = mirror == TMirror::UpAndDown ? Box.top() + Box.bottom() - y : y;
            const QRgb a = after.pixel(x, y);
            // Pixels white in both pictures are skipped, so the background does not dilute the
            // share.
            if (a == qRgb(255, 255, 255) && before.pixel(mx, my) == qRgb(255, 255, 255))
                continue;
            ++drawn;
            bool matched = false;
            // Any match in the 3×3 neighbourhood is accepted, which allows for edges that land a
            // pixel apart.
            for (int dy = -1; dy <= 1 && !matched; ++dy)
                for (int dx = -1; dx <= 1 && !matched; ++dx)
                    matched = near(a, before.pixel(mx + dx, my + dy));
            differing += !matched;
        }
    // A picture with nothing drawn counts as a total mismatch, so an empty render cannot pass.
    return drawn == 0 ? 1.0 : double(differing) / drawn;
}

} // namespace

TEST_F(DocumentTest, AFlipShowsTheMirrorImageOfATurnedShapeAndTwoFlipsRestoreIt)
{
    // No grid, so the background is plain white, which Mismatch skips.
    Doc->GridOperation().SetGridType(TGridType::gNone);
    // Every shape is centred on (200, 160), so the picture mirrors about the middle of this box.
    const QRect box(100, 60, 200, 200);
    // A two-colour gradient makes the fill lopsided, so a mirrored fill can be told apart from the
    // unmirrored one.
    auto gradient = [](TMyShape* s) {
        s->Brush().SetStyle(TBrushStyle::bsClear);
        s->SetColorBegin(clRed);
        s->SetColorEnd(clBlue);
        s->SetGradientStyle(TGradientStyle::gsRadialTL);
    };
    auto byCode = [&](TDrawTool tool, const TArrMyPoint& points) {
        return Doc->GetShapeByID(Doc->AddShapeByCode(Doc.get(), tool, {}, points, 0, {}));
    };
    const TArrMyPoint rect = {{150, 130}, {250, 130}, {250, 190}, {150, 190}};
    auto text = [&]() -> TMyShape* {
        auto* t = ShapeAs<TMyText>(byCode(TDrawTool::SpText, rect));
        t->Font().SetSize(20);
        t->Lines().Add(QStringLiteral("Flip"));
        return t;
    };
    const struct {
        const char* family;
        std::function<TMyShape*()> make;
        bool readable; // a text block is not mirrored: it reads upright in the mirrored box
    } families[] = {
        {"image", [&]() -> TMyShape* {
             // Four distinctly coloured quadrants, so either mirror swaps colours over whole
             // areas.
             QImage quadrants(100, 60, QImage::Format_RGB32);
             for (int y = 0; y < 60; ++y)
                 for (int x = 0; x < 100; ++x)
                     quadrants.setPixel(x, y, y < 30 ? (x < 50 ? qRgb(255, 0, 0) : qRgb(0, 160, 0))
                                                     : (x < 50 ? qRgb(230, 200, 0) : qRgb(0, 0, 255)));
             TBitmap picture;
             picture.SetImage(quadrants);
             return Doc->GetShapeByID(Doc->AddImageShapeByCode({}, {150, 130}, picture));
         }, false},
        {"rectangle with a gradient", [&] {
             TMyShape* s = byCode(TDrawTool::SpRectangle, rect);
             gradient(s);
             return s;
         }, false},
        {"ellipse with a gradient", [&] {
             TMyShape* s = byCode(TDrawTool::SpEllipse, rect);
             gradient(s);
             return s;
         }, false},
        {"polygon with a gradient", [&] {
             TMyShape* s = byCode(TDrawTool::SpPolygon,
                                  {{150, 130}, {250, 145}, {235, 190}, {175, 180}, {150, 130}});
             gradient(s);
             return s;
         }, false},
        {"sector", [&] {
             // On the circle of radius 50 about (200, 160).
             auto* arc = ShapeAs<TMyElliArc>(
                 byCode(TDrawTool::SpElliArc, {{156.69873f, 185}, {182.89899f, 113.01537f},
                                               {246.98463f, 177.10101f}}));
             arc->SetArcStyle(TArcStyle::asSector);
             arc->Brush().SetColor(clYellow);
             arc->Pen().SetWidth(3);
             return arc;
         }, false},
        {"text", text, true},
    };
    auto picture = [&] {
        Doc->Repaint();
        return Doc->Surface().copy();
    };
    // Every family at five angles, one of them as small as 0.001, and in both flip directions.
    for (const auto& f : families)
        for (const double angle : {0.0, 0.001, 0.5, 2.0, -1.2})
            for (const bool across : {true, false}) {
                SCOPED_TRACE(testing::Message() << f.family << ", angle " << angle
                                                << (across ? ", across" : ", up and down"));
                Doc->DeleteAllShapes();
                TMyShape* s = f.make();
                ASSERT_NE(s, nullptr);
                if (angle != 0)
                    s->RotateChangeValueByAngle(s->GetCenterPoint(), angle);
                // Done before each snapshot, so that before and after are painted in the same
                // state.
                Doc->RemoveAllWorkingShapes();
                const TArrMyPoint points = s->ThePoints;
                const float turned = s->Angle();
                const QImage before = picture();

                across ? s->SetIsFlipHorz(true) : s->SetIsFlipVert(true);
                const QImage after = picture();
                if (!f.readable) {
                    EXPECT_LT(Mismatch(before, after, box,
                                       across ? TMirror::Across : TMirror::UpAndDown),
                              0.01);
                } else {
                    // The same text block made in the mirrored box: turned by -angle.
                    s->SetVisible(false);
                    TMyShape* fresh = text();
                    // Mirroring reverses the sense of a turn, so the fresh block is turned by
                    // -angle.
                    if (angle != 0)
                        fresh->RotateChangeValueByAngle(fresh->GetCenterPoint(), -angle);
                    Doc->RemoveAllWorkingShapes();
                    const QImage expected = picture();
                    EXPECT_LT(Mismatch(expected, after, box, TMirror::None), 0.01);
                    Doc->DeleteShapeById(fresh->ShapeId, false);
                    s->SetVisible(true);
                }
                // A flip does not touch a zero angle.
                if (angle == 0) {
                    EXPECT_EQ(s->Angle(), 0.0f);
                }

                across ? s->SetIsFlipHorz(false) : s->SetIsFlipVert(false);
                EXPECT_FALSE(s->IsFlipHorz());
                EXPECT_FALSE(s->IsFlipVert());
                // A second flip must give back the exact angle, the points to within 1e-4, and an
                // identical picture.
                EXPECT_EQ(s->Angle(), turned);
                for (size_t i = 0; i < points.size(); ++i)
                    ExpectNear(s->ThePoints[i], points[i], 1e-4);
                EXPECT_EQ(picture(), before);
            }
}

TEST_F(DocumentTest, CopyingATurnedMirroredShapeDoesNotTurnOrMirrorItAgain)
{
    TMyShape* s = Doc->GetShapeByID(AddRect(10, 10, 30, 20));
    s->SetAngle(0.6f);
    s->FlipHoriz();
    std::unique_ptr<TMyShape> copy = Doc->CreateShapeByName(QStringLiteral("TMyRectangle"));
    // The copy is expected to take over the stored points, angle and flip flags as they are, with
    // no further turn or mirror applied.
    copy->Assign(*s);
    EXPECT_EQ(copy->ThePoints, s->ThePoints);
    EXPECT_EQ(copy->Angle(), s->Angle());
    EXPECT_TRUE(copy->IsFlipHorz());
    EXPECT_FALSE(copy->IsFlipVert());
}

TEST_F(DocumentTest, ShapesAddedWithAnAngleTurnAboutTheirOwnCentre)
{
    // The line's centre is (150,100); a quarter turn clockwise on screen takes (100,100) to
    // (150,50).
    const int32_t line = Doc->AddShapeByCode(Doc.get(), TDrawTool::SpLine, {},
                                             {{100, 100}, {200, 100}}, Pi / 2, {});
    const TMyShape* s = Doc->GetShapeByID(line);
    ExpectNear(s->GetPoint(0), {150, 50});
    ExpectNear(s->GetPoint(1), {150, 150});

    // The turn is about the bounding-box centre (20,10), not the mean of the points: π maps (0,0)
    // to (40,20).
    const int32_t polygon = Doc->AddShapeByCode(Doc.get(), TDrawTool::SpPolygon, {},
                                                {{0, 0}, {40, 0}, {40, 20}}, Pi, {});
    const TMyShape* p = Doc->GetShapeByID(polygon);
    ExpectNear(p->GetPoint(0), {40, 20});
    ExpectNear(p->GetPoint(2), {0, 0});

    // Three points of a circle about (100, 100), then turned a quarter about their own centre,
    // which for an arc is the circle's.
    const int32_t arc = Doc->AddShapeByCode2(Doc.get(), TDrawTool::SpElliArc, {}, {100, 100}, 50,
                                             0, 90, Pi / 2, {});
    const TMyShape* a = Doc->GetShapeByID(arc);
    ASSERT_NE(a, nullptr);
    // The points were (150, 100), (50, 100) and (100, 150).
    ExpectNear(a->GetPoint(0), {100, 150});
    ExpectNear(a->GetPoint(2), {50, 100});
}
