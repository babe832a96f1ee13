// Drawing shapes with the mouse: the tool state machine, Shift constraints, snapping, the text
// dialog, abandoned shapes, double clicks, and feedback that never outlives its gesture.
#include <QLabel>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <QTest>
#include <gtest/gtest.h>

#include "MouseFixture.h"
#include "RandomDocument.h"
#include "platform/Round.h"
#include "shapes/LineFamily.h"
#include "shapes/TextShape.h"

namespace vevav::test {
namespace {

int CountSteps(TVeVAV& doc, const char* action)
{
    int n = 0;
    int last = -1;
    for (const TSavedShape& r : doc.UndoRedoShapes)
        if (r.SavedAction == QLatin1String(action) && r.SavedUndoRedoId != last) {
            ++n;
            last = r.SavedUndoRedoId;
        }
    return n;
}

TEST_F(MouseTest, ShiftMakesTheRectangleASquareAndTheToolReturnsToSelecting)
{
    int added = 0, backToSelecting = 0;
    Doc->OnShapeAdded = [&](TMyShape*&, int32_t count) { added = count; };
    Doc->OnActionToolToSelecting = [&] { ++backToSelecting; };
    Doc->SetShapeTool(TDrawTool::SpRectangle);
    Click(10, 10);
    EXPECT_EQ(Doc->GetShapesCount(), 0);
    MoveTo(50, 30, ssShift);
    Press(50, 30, ssShift);
    Release(50, 30, ssShift);
    ASSERT_EQ(Doc->GetShapesCount(), 1);
    TMyShape* r = Last();
    EXPECT_EQ(Doc->GetShapesLTRB({r}).Left, 10);
    EXPECT_EQ(Doc->GetShapesLTRB({r}).Top, 10);
    EXPECT_EQ(Doc->GetShapesLTRB({r}).Right, 30);
    EXPECT_EQ(Doc->GetShapesLTRB({r}).Bottom, 30);
    EXPECT_EQ(r->Name(), QStringLiteral("Shape%1").arg(r->ShapeId));
    EXPECT_EQ(added, 1);
    EXPECT_EQ(backToSelecting, 1);
    EXPECT_EQ(Doc->ShapeTool(), TDrawTool::SpSelecting);
    EXPECT_EQ(Doc->ActionTool(), TActionTools::dtSelecting);
    EXPECT_EQ(Doc->GetSelectedShape(), r);
    EXPECT_EQ(CountSteps(*Doc, "ACT_ADD"), 1);
    EXPECT_EQ(Doc->WorkingShape(), nullptr);
    EXPECT_TRUE(Doc->CheckIntegrity().isEmpty());
}

TEST_F(MouseTest, ShiftKeepsALineHorizontalOrVertical)
{
    struct Case {
        TPoint to, end;
    };
    for (const Case& c : {Case{{40, 10}, {40, 0}}, Case{{10, 40}, {0, 40}}, Case{{30, 30}, {30, 0}}}) {
        SCOPED_TRACE(c.to.X * 1000 + c.to.Y);
        Doc->DeleteAllShapes();
        Doc->SetShapeTool(TDrawTool::SpLine);
        Click(0, 0, ssShift);
        MoveTo(c.to.X, c.to.Y, ssShift);
        Press(c.to.X, c.to.Y, ssShift);
        Release(c.to.X, c.to.Y, ssShift);
        ASSERT_EQ(Doc->GetShapesCount(), 1);
        EXPECT_EQ(Last()->GetPoint(0).X, 0);
        EXPECT_EQ(Last()->GetPoint(0).Y, 0);
        EXPECT_EQ(Last()->GetPoint(1).X, c.end.X);
        EXPECT_EQ(Last()->GetPoint(1).Y, c.end.Y);
    }
}

// Each drawing tool makes its shape from the clicks a person gives it, as one "ACT_ADD" step.
TEST_F(MouseTest, EveryDrawingToolCreatesItsShape)
{
    struct Case {
        TDrawTool tool;
        const char* className;
        std::vector<TPoint> clicks;
    };
    const std::vector<Case> cases = {
        {TDrawTool::SpLine, "TMyLine", {{40, 40}, {140, 100}}},
        {TDrawTool::SpRuleLine, "TMyRuleLine", {{40, 40}, {140, 100}}},
        {TDrawTool::SpPolyLine, "TMyPolyLine", {{40, 40}, {140, 100}, {200, 60}, {200, 60}}},
        {TDrawTool::SpPolygon, "TMyPolygon", {{40, 40}, {140, 100}, {200, 60}, {40, 40}}},
        {TDrawTool::SpRectangle, "TMyRectangle", {{40, 40}, {140, 100}}},
        {TDrawTool::SpEllipse, "TMyEllipse", {{40, 40}, {140, 100}}},
        {TDrawTool::SpText, "TMyText", {{40, 40}, {140, 100}}},
        {TDrawTool::SpImage, "TMyImage", {{40, 40}, {140, 100}}},
        {TDrawTool::SpLinkPoint, "TMyLinkPoint", {{80, 80}}},
        {TDrawTool::SpLineLinkLine, "TMyLineLinkLine", {{80, 80}}},
        {TDrawTool::SpElliArc, "TMyElliArc", {{40, 100}, {140, 100}, {100, 40}}},
        {TDrawTool::SpPolyBezier, "TMyPolyBezier",
         {{40, 40}, {80, 20}, {120, 60}, {160, 40}, {160, 40}}},
        {TDrawTool::SpBLine, "TMyBLine", {{40, 40}, {80, 100}, {140, 60}, {200, 120}, {200, 120}}},
        {TDrawTool::SpLinkLine, "TMyLinkLine", {{40, 200}, {200, 260}}},
    };
    // The text block's dialog is answered with a line: a block without text is not added.
    Recorder().TextLinesAnswer = {QStringLiteral("text")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        Doc->DeleteAllShapes();
        Doc->ClearAllUndoStuff();
        Doc->SetShapeTool(c.tool);
        for (size_t k = 0; k < c.clicks.size(); ++k) {
            EXPECT_EQ(Doc->GetShapesCount(), 0) << "finished early at click " << k;
            Click(c.clicks[k].X, c.clicks[k].Y);
        }
        ASSERT_EQ(Doc->GetShapesCount(), 1);
        EXPECT_EQ(Last()->ClassName(), QLatin1String(c.className));
        EXPECT_EQ(CountSteps(*Doc, "ACT_ADD"), 1);
        EXPECT_EQ(Doc->ShapeTool(), TDrawTool::SpSelecting);
        EXPECT_TRUE(Doc->CheckIntegrity().isEmpty()) << Doc->CheckIntegrity().toStdString();
    }
    // The freehand line follows a held button.
    Doc->DeleteAllShapes();
    Doc->SetShapeTool(TDrawTool::SpFreeLine);
    Drag(30, 30, 110, 70);
    ASSERT_EQ(Doc->GetShapesCount(), 1);
    EXPECT_EQ(Last()->ClassName(), QLatin1String("TMyFreeLine"));
    EXPECT_EQ(Last()->GetPointsCount(), 5);
    EXPECT_EQ(Last()->GetPoint(4).X, 110);
}

TEST_F(MouseTest, WithoutReturnToSelectingShapesFollowEachOther)
{
    Doc->SetReturnToSelecting(false);
    Doc->SetShapeTool(TDrawTool::SpRectangle);
    Click(100, 100);
    Click(150, 130);
    Click(200, 200);
    Click(250, 230);
    ASSERT_EQ(Doc->GetShapesCount(), 2);
    EXPECT_NE(Doc->GetShapeByNo(0)->ShapeId, Doc->GetShapeByNo(1)->ShapeId);
    EXPECT_EQ(CountSteps(*Doc, "ACT_ADD"), 2);
    EXPECT_EQ(Doc->ShapeTool(), TDrawTool::SpRectangle);
    EXPECT_EQ(Doc->ActionTool(), TActionTools::dtDrawing);
}

TEST_F(MouseTest, RightButtonAndClosedStateAreIgnored)
{
    Doc->SetShapeTool(TDrawTool::SpRectangle);
    Press(100, 100, 0, TMouseButton::mbRight);
    Release(100, 100, 0, TMouseButton::mbRight);
    EXPECT_EQ(Doc->WorkingShape(), nullptr);
    EXPECT_FALSE(Doc->MouseIsDown());
    // A right release between the clicks of a rectangle does not finish it.
    Click(100, 100);
    Press(150, 130);
    Release(150, 130, 0, TMouseButton::mbRight);
    EXPECT_TRUE(Doc->MouseIsDown());
    EXPECT_EQ(Doc->GetShapesCount(), 0);
    Release(150, 130);
    EXPECT_EQ(Doc->GetShapesCount(), 1);

    QLabel label;
    Doc->SetLabelXY(&label);
    Doc->SetShapeTool(TDrawTool::SpClose);
    label.setText(QStringLiteral("untouched"));
    Click(20, 20);
    EXPECT_EQ(label.text(), QStringLiteral("untouched"));
    EXPECT_FALSE(Doc->MouseIsDown());
    EXPECT_EQ(Doc->GetShapesCount(), 1);
    Doc->SetLabelXY(nullptr);
}

TEST_F(MouseTest, TextBlockAsksForItsLinesUnlessDisabled)
{
    Recorder().TextLinesAnswer = {QStringLiteral("one"), QStringLiteral("two")};
    for (bool disabled : {false, true}) {
        SCOPED_TRACE(disabled);
        Doc->SetDisableTextInput(disabled);
        Doc->SetShapeTool(TDrawTool::SpText);
        // Drawn from the bottom-right corner: stored top-left first all the same.
        Click(200, 150);
        Click(100, 90);
        auto* text = ShapeAs<TMyText>(Last());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->Lines().Count(), disabled ? 0 : 2);
        EXPECT_EQ(text->GetPoint(0).X, 100);
        EXPECT_EQ(text->GetPoint(0).Y, 90);
        EXPECT_EQ(text->GetPoint(2).X, 200);
        EXPECT_EQ(text->GetPoint(2).Y, 150);
    }
    Recorder().TextLinesAnswer.clear();
}

TEST_F(MouseTest, ATextBlockWithoutTextIsNotAdded)
{
    // Cancelled, or confirmed empty: a block that could be neither seen nor picked.
    struct Case {
        const char* what;
        bool accept;
        QStringList lines;
    };
    const Case cases[] = {{"cancelled", false, {QStringLiteral("typed, then cancelled")}},
                          {"no lines", true, {}},
                          {"only empty lines", true, {QString(), QString()}}};
    int added = 0;
    Doc->OnShapeAdded = [&](TMyShape*&, int32_t) { ++added; };
    const QImage clean = CleanPicture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder().AcceptTextLines = c.accept;
        Recorder().TextLinesAnswer = c.lines;
        Doc->SetShapeTool(TDrawTool::SpText);
        Click(100, 90);
        Click(200, 150);
        EXPECT_EQ(Doc->GetShapesCount(), 0);
        EXPECT_EQ(added, 0);
        EXPECT_TRUE(Doc->UndoRedoShapes.empty());
        EXPECT_EQ(Doc->WorkingShape(), nullptr);
        EXPECT_EQ(CleanPicture(), clean);
        // The tool is still the text tool: the next block is drawn as usual.
        EXPECT_EQ(Doc->ShapeTool(), TDrawTool::SpText);
    }
    Recorder().AcceptTextLines = true;
    Recorder().TextLinesAnswer = {QStringLiteral("text")};
    Click(100, 90);
    Click(200, 150);
    ASSERT_EQ(Doc->GetShapesCount(), 1);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(CountSteps(*Doc, "ACT_ADD"), 1);
}

TEST_F(MouseTest, ChangingTheToolAbandonsAHalfDrawnPolylineAndItsFeedback)
{
    AddRect(300, 200, 60, 40);
    Doc->SetShapeTool(TDrawTool::SpPolyLine);
    Click(40, 40);
    Click(120, 60);
    MoveTo(160, 140);
    // A paint in the middle of the gesture replaces the surface; the feedback comes back on it,
    // so the next moves still remove exactly what they drew.
    Doc->Repaint();
    MoveTo(170, 150);
    MoveTo(180, 120);
    Doc->SetShapeTool(TDrawTool::SpSelecting);
    const QImage after = Doc->Surface().copy();
    EXPECT_EQ(after, CleanPicture());
    EXPECT_EQ(Doc->GetShapesCount(), 1);
    EXPECT_EQ(Doc->WorkingShape(), nullptr);
    EXPECT_EQ(Doc->UndoRedoShapes.size(), 1u);
}

TEST_F(MouseTest, LosingTheFocusRemovesTheFeedbackAndKeepsTheShape)
{
    const QImage clean = CleanPicture();
    Doc->SetShapeTool(TDrawTool::SpRectangle);
    Click(40, 40);
    MoveTo(100, 100);
    Press(100, 100);
    MoveTo(120, 110, ssLeft);
    Doc->Deactivate();
    EXPECT_EQ(Doc->Surface(), clean);
    EXPECT_FALSE(Doc->MouseIsDown());
    // The press placed the second corner; the next release finishes the rectangle.
    Click(130, 90);
    ASSERT_EQ(Doc->GetShapesCount(), 1);
    EXPECT_EQ(Doc->GetShapesLTRB({Last()}).Right, 100);
}

TEST_F(MouseTest, FeedbackDrawnAndRemovedLeavesTheSurfaceBitIdentical)
{
    AddRect(60, 60, 100, 80);
    Doc->RemoveAllWorkingShapes();
    for (TDrawTool tool : {TDrawTool::SpLine, TDrawTool::SpRectangle, TDrawTool::SpEllipse,
                           TDrawTool::SpPolygon, TDrawTool::SpRuleLine}) {
        SCOPED_TRACE(int(tool));
        const QImage clean = CleanPicture();
        Doc->SetShapeTool(tool);
        Click(100, 100);
        for (int k = 0; k < 10; ++k)
            MoveTo(100 + 17 * k, 100 + 9 * k, k % 3 == 0 ? ssShift : 0);
        EXPECT_NE(Doc->Surface(), clean);
        Doc->SetShapeTool(TDrawTool::SpSelecting);
        EXPECT_EQ(Doc->Surface(), clean);
    }
}

// Pixels where the surface differs from `before`, in control coordinates.
std::vector<TPoint> ChangedPixels(const TVeVAV& doc, const QImage& before)
{
    std::vector<TPoint> out;
    const QImage& now = doc.Surface();
    const TRect r = doc.SurfaceRect();
    for (int y = 0; y < now.height(); ++y)
        for (int x = 0; x < now.width(); ++x)
            if (now.pixel(x, y) != before.pixel(x, y))
                out.push_back({x + r.Left, y + r.Top});
    return out;
}

// Every segment between consecutive points is on the surface: something changed within a pixel
// of the points a quarter, half and three quarters along it.
::testing::AssertionResult SegmentsShown(const TVeVAV& doc, const QImage& clean,
                                         const std::vector<TPoint>& pts)
{
    const TRect r = doc.SurfaceRect();
    auto changedNear = [&](int32_t x, int32_t y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int px = x + dx - r.Left, py = y + dy - r.Top;
                if (doc.Surface().pixel(px, py) != clean.pixel(px, py))
                    return true;
            }
        return false;
    };
    for (size_t i = 1; i < pts.size(); ++i)
        for (int q = 1; q <= 3; ++q) {
            const TPoint a = pts[i - 1], b = pts[i];
            const int32_t x = a.X + (b.X - a.X) * q / 4, y = a.Y + (b.Y - a.Y) * q / 4;
            if (!changedNear(x, y))
                return ::testing::AssertionFailure()
                       << "segment " << i - 1 << "-" << i << " missing at (" << x << "," << y << ")";
        }
    return ::testing::AssertionSuccess();
}

// Nothing of the drawing is left on the surface but the handle squares a spline marks its points
// with (drawn, not inverted: only the next paint takes them away).
::testing::AssertionResult NothingLeftBut(const TVeVAV& doc, const QImage& clean,
                                          const std::vector<TPoint>& squares)
{
    const int32_t reach = doc.HotSize() + 1;
    for (const TPoint& p : ChangedPixels(doc, clean)) {
        const bool inSquare = std::any_of(squares.begin(), squares.end(), [&](const TPoint& c) {
            return std::abs(p.X - c.X) <= reach && std::abs(p.Y - c.Y) <= reach;
        });
        if (!inSquare)
            return ::testing::AssertionFailure() << "left at (" << p.X << "," << p.Y << ")";
    }
    return ::testing::AssertionSuccess();
}

TEST_F(MouseTest, PlacedSegmentsStayOnScreenWhileDrawingAndLeaveNothingBehind)
{
    // Points on one slanted line, on the grid (so snapping keeps them): every tool's preview runs
    // along it, the curves' too (collinear control points).
    const std::vector<TPoint> placed = {{80, 60}, {140, 100}, {200, 140}};
    const TPoint beyond{260, 180};
    struct Tool {
        TDrawTool tool;
        bool marksPoints; // leaves its handle squares until the next paint
    };
    const Tool tools[] = {{TDrawTool::SpPolyLine, false},
                          {TDrawTool::SpPolygon, false},
                          {TDrawTool::SpPolyBezier, false},
                          {TDrawTool::SpBLine, true}};
    enum class Ending { Finished, ToolChanged, FocusLost };
    for (double zoom : {1.0, 2.0})
        for (const Tool& t : tools)
            for (Ending ending : {Ending::Finished, Ending::ToolChanged, Ending::FocusLost}) {
                SCOPED_TRACE(testing::Message() << "zoom " << zoom << ", tool " << int(t.tool)
                                                << ", ending " << int(ending));
                Doc->DeleteAllShapes();
                Doc->SetZoom(zoom);
                const QImage clean = CleanPicture();
                const std::vector<TPoint> none;
                Doc->SetShapeTool(t.tool);
                for (size_t k = 0; k < placed.size(); ++k) {
                    Click(placed[k].X, placed[k].Y);
                    const std::vector<TPoint> sofar(placed.begin(), placed.begin() + k + 1);
                    EXPECT_TRUE(SegmentsShown(*Doc, clean, sofar)) << "after click " << k;
                }
                // A paint in the middle of the drawing brings the placed part back.
                Doc->Repaint();
                EXPECT_TRUE(SegmentsShown(*Doc, clean, placed)) << "after a paint";
                MoveTo(beyond.X, beyond.Y);
                EXPECT_TRUE(SegmentsShown(*Doc, clean, {placed[0], placed[1], placed[2], beyond}))
                    << "with the mouse away";

                const std::vector<TPoint>& marks = t.marksPoints ? placed : none;
                // A second click on the last point finishes each of these shapes.
                auto finish = [&] {
                    Click(placed.back().X, placed.back().Y);
                    ASSERT_EQ(Doc->GetShapesCount(), 1);
                    EXPECT_TRUE(NothingLeftBut(*Doc, clean, marks)) << "when finished";
                };
                switch (ending) {
                case Ending::Finished: finish(); break;
                case Ending::ToolChanged:
                    Doc->SetShapeTool(TDrawTool::SpSelecting);
                    EXPECT_EQ(Doc->GetShapesCount(), 0);
                    EXPECT_TRUE(NothingLeftBut(*Doc, clean, marks)) << "when given up";
                    break;
                case Ending::FocusLost:
                    Doc->Deactivate();
                    EXPECT_TRUE(NothingLeftBut(*Doc, clean, marks)) << "when the focus went";
                    // The shape is kept: the drawing goes on when the user comes back.
                    finish();
                    break;
                }
                // The paint asked for leaves no trace of the feedback either.
                Doc->Update();
                MoveTo(300, 250);
                EXPECT_EQ(Doc->Surface(), CleanPicture());
                Doc->SetShapeTool(TDrawTool::SpSelecting);
            }
}

TEST_F(MouseTest, PolylineEndsWithASecondClickOnTheSameSpot)
{
    Doc->SetShapeTool(TDrawTool::SpPolyLine);
    Click(40, 40);
    Click(100, 40);
    Click(100, 100);
    EXPECT_EQ(Doc->GetShapesCount(), 0);
    Click(100, 100);
    ASSERT_EQ(Doc->GetShapesCount(), 1);
    EXPECT_EQ(Last()->GetPointsCount(), 3);
    EXPECT_EQ(CountSteps(*Doc, "ACT_ADD"), 1);
}

TEST_F(MouseTest, AMeasuringLineIsLabelledWithTheLengthTheLiveLabelShowed)
{
    QLabel label;
    Doc->SetLabelValue(&label);
    Doc->SetSnap(false);
    // Slanted lines: turned level for their label, their ends fall between pixels. The second is
    // drawn at zoom 2 on odd pixels and shown at zoom 1, where its ends are half pixels.
    struct Case {
        double zoom;
        TPoint from, to;
        double shownAt;
    };
    const Case cases[] = {{1, {60, 70}, {260, 123}, 1}, {2, {61, 71}, {261, 124}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        Doc->DeleteAllShapes();
        Doc->SetZoom(c.zoom);
        Doc->SetShapeTool(TDrawTool::SpRuleLine);
        Click(c.from.X, c.from.Y);
        MoveTo(c.to.X, c.to.Y);
        const QString live = label.text();
        Click(c.to.X, c.to.Y);
        ASSERT_EQ(Doc->GetShapesCount(), 1);
        Doc->SetZoom(c.shownAt);
        Doc->Repaint();
        // The painted label is the line's Info.
        EXPECT_EQ(Last()->Info(), live);
        const double px = std::hypot(double(c.to.X - c.from.X), double(c.to.Y - c.from.Y)) / c.zoom;
        EXPECT_EQ(live, QString::asprintf("%9.2f mm", px / 96 * 25.4));
    }
    Doc->SetLabelValue(nullptr);
}

TEST_F(MouseTest, CoordinateLabelShowsHostPointsOfTheSnappedPosition)
{
    QLabel label;
    Doc->SetLabelXY(&label);
    Doc->SetXYMode(TXYMode::Mode1);
    Doc->SetSnap(false);
    MoveTo(10, 20);
    EXPECT_EQ(label.text(), QStringLiteral("(10,301)"));
    Doc->SetXYMode(TXYMode::Mode0);
    Doc->SetSnap(true);
    Doc->SetShapeTool(TDrawTool::SpLine);
    MoveTo(43, 57);
    EXPECT_EQ(label.text(), QStringLiteral("(40,60)"));
    Doc->SetLabelXY(nullptr);
}

// ---- Snapping ------------------------------------------------------------------------------------

TEST_F(MouseTest, SnapToTheGrid)
{
    struct Case {
        TPoint in, out;
        bool snapped;
    };
    Doc->GridOperation().SetGridWidth(20);
    Doc->GridOperation().SetGridHeight(20);
    for (const Case& c : {Case{{43, 57}, {40, 60}, true}, Case{{45, 50}, {45, 50}, false},
                          Case{{42, 50}, {40, 50}, true}, Case{{-3, 3}, {0, 0}, true}}) {
        int32_t x = c.in.X, y = c.in.Y;
        EXPECT_EQ(Doc->SnapXY(x, y), c.snapped);
        EXPECT_EQ(x, c.out.X);
        EXPECT_EQ(y, c.out.Y);
    }
    // An axis without a positive spacing is not snapped; the other still is.
    for (double bad : {0.0, -20.0}) {
        Doc->GridOperation().SetGridWidth(bad);
        int32_t x = 43, y = 57;
        EXPECT_TRUE(Doc->SnapXY(x, y));
        EXPECT_EQ(x, 43);
        EXPECT_EQ(y, 60);
        Doc->GridOperation().SetGridHeight(bad);
        y = 57;
        EXPECT_FALSE(Doc->SnapXY(x, y));
        EXPECT_EQ(y, 57);
        Doc->GridOperation().SetGridHeight(20);
    }
}

TEST_F(MouseTest, SnapToShapeEdgesOnlyWhenTheGridDidNot)
{
    AddRect(110, 100, 100, 50);
    Doc->SetSnapShape(true);
    Doc->SetSnap(false);
    int32_t x = 112, y = 125;
    EXPECT_TRUE(Doc->SnapXY(x, y));
    EXPECT_EQ(x, 110);
    EXPECT_EQ(y, 125);
    // Outside the vertical band (0.8 x top .. 1.2 x bottom) the edge does not catch.
    x = 112, y = 190;
    EXPECT_FALSE(Doc->SnapXY(x, y));
    EXPECT_EQ(x, 112);
    // Grid snapping wins: the edge is not tried.
    Doc->SetSnap(true);
    x = 112, y = 121;
    EXPECT_TRUE(Doc->SnapXY(x, y));
    EXPECT_EQ(x, 112);
    EXPECT_EQ(y, 120);
    // A moved selection's corner lands on a snap position.
    Doc->SetSnapShape(false);
    x = 50, y = 50;
    Doc->SnapRect({18, 17, 38, 37}, x, y);
    EXPECT_EQ(x, 52);
    EXPECT_EQ(y, 53);
}

// The straightforward reading of shape snapping: every top-level shape in drawing order.
bool ReferenceShapeSnap(TVeVAV& doc, int32_t& X, int32_t& Y)
{
    const double s = doc.SnapPixels();
    bool met = false;
    int32_t d[4] = {0, 0, 0, 0};
    for (TMyShape* shape : doc.MyShapes) {
        if (shape->HasParentShape())
            continue;
        const TMyRect B = doc.GetShapesLTRBinZoom(shape);
        const bool yBand = 0.8 * B.Top < Y && Y < 1.2 * B.Bottom;
        const bool xBand = 0.8 * B.Left < X && X < 1.2 * B.Right;
        if (yBand && B.Left - s < X && X < B.Left + s) d[0] = Round(X - double(B.Left)), met = true;
        if (yBand && B.Right - s < X && X < B.Right + s) d[1] = Round(X - double(B.Right)), met = true;
        if (xBand && B.Top - s < Y && Y < B.Top + s) d[2] = Round(Y - double(B.Top)), met = true;
        if (xBand && B.Bottom - s < Y && Y < B.Bottom + s) d[3] = Round(Y - double(B.Bottom)), met = true;
    }
    auto pick = [](int32_t a, int32_t b) {
        if (a == 0) return b;
        if (b == 0) return a;
        return std::abs(b) < std::abs(a) ? b : a;
    };
    X -= pick(d[0], d[1]);
    Y -= pick(d[2], d[3]);
    return met;
}

TEST_F(MouseTest, ShapeSnappingThroughTheIndexMatchesAFullScan)
{
    BuildRandomDocument(*Doc, 7, 600);
    Doc->SetZoom(1.5);
    Doc->SetSnap(false);
    Doc->SetSnapShape(true);
    Doc->SetSnapPixels(6);
    std::mt19937 rng(3);
    int snapped = 0;
    for (int i = 0; i < 3000; ++i) {
        const int32_t x0 = int32_t(rng() % 700), y0 = int32_t(rng() % 700);
        int32_t x = x0, y = y0, rx = x0, ry = y0;
        const bool got = Doc->SnapXY(x, y);
        ASSERT_EQ(got, ReferenceShapeSnap(*Doc, rx, ry)) << x0 << "," << y0;
        ASSERT_EQ(x, rx) << x0 << "," << y0;
        ASSERT_EQ(y, ry) << x0 << "," << y0;
        snapped += got;
    }
    EXPECT_GT(snapped, 100);
}

// ---- A real widget -------------------------------------------------------------------------------

// The same drawing by Qt's mouse events on a shown widget and by the handlers gives the same shapes.
TEST_F(MouseTest, QtMouseEventsDrawTheSameDocumentAsTheHandlers)
{
    auto draw = [](TVeVAV& doc, const std::function<void(TDrawTool, std::vector<QPoint>, bool)>& clicks) {
        doc.SetShapeTool(TDrawTool::SpRectangle);
        clicks(TDrawTool::SpRectangle, {{30, 40}, {90, 70}}, false);
        doc.SetShapeTool(TDrawTool::SpPolyLine);
        clicks(TDrawTool::SpPolyLine, {{100, 100}, {160, 120}, {160, 200}}, true);
        doc.SetShapeTool(TDrawTool::SpLine);
        clicks(TDrawTool::SpLine, {{200, 30}, {260, 90}}, false);
    };
    TVeVAV widget;
    widget.SetBounds(0, 0, 465, 321);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    draw(widget, [&](TDrawTool, std::vector<QPoint> pts, bool doubleAtEnd) {
        for (const QPoint& p : pts) {
            QTest::mouseMove(&widget, p);
            QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, p);
        }
        // Qt delivers the second press of a double click as a double-click event; the test
        // library sends that event alone, so its release follows by hand.
        if (doubleAtEnd) {
            QTest::mouseDClick(&widget, Qt::LeftButton, Qt::NoModifier, pts.back());
            QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, pts.back());
        }
    });
    draw(*Doc, [&](TDrawTool, std::vector<QPoint> pts, bool doubleAtEnd) {
        for (const QPoint& p : pts)
            Click(p.x(), p.y());
        if (doubleAtEnd) {
            Press(pts.back().x(), pts.back().y(), ssDouble);
            Release(pts.back().x(), pts.back().y());
        }
    });
    ASSERT_EQ(widget.GetShapesCount(), 3);
    ASSERT_EQ(Doc->GetShapesCount(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        const TMyShape* a = widget.GetShapeByNo(i);
        const TMyShape* b = Doc->GetShapeByNo(i);
        EXPECT_EQ(a->ClassName(), b->ClassName());
        ASSERT_EQ(a->ThePoints.size(), b->ThePoints.size());
        for (size_t k = 0; k < a->ThePoints.size(); ++k) {
            EXPECT_EQ(a->ThePoints[k].X, b->ThePoints[k].X);
            EXPECT_EQ(a->ThePoints[k].Y, b->ThePoints[k].Y);
        }
    }
    EXPECT_TRUE(Recorder().Errors.isEmpty()) << Recorder().Errors.join('\n').toStdString();
}

TEST_F(MouseTest, DoubleClickCountsAsAPressOnlyWhileDrawing)
{
    AddRect(100, 100, 60, 40);
    Doc->RemoveAllWorkingShapes();
    // Selecting: the second press of a double click starts nothing.
    Press(400, 300, ssDouble);
    EXPECT_FALSE(Doc->MouseIsDown());
    Release(400, 300);
    // Drawing: it is a press (it finishes a polyline on the spot of the last click).
    Doc->SetShapeTool(TDrawTool::SpPolyLine);
    Click(20, 20);
    Click(80, 20);
    Press(80, 20, ssDouble);
    EXPECT_TRUE(Doc->MouseIsDown());
    Release(80, 20);
    EXPECT_EQ(Doc->GetShapesCount(), 2);
}

} // namespace
} // namespace vevav::test
