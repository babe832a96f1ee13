// The demo window: its label, its layout, the component's page, and the button that adds the inch
// and millimetre squares once each.

#include <gtest/gtest.h>

#include <QDir>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>

#include "Form3.h"
#include "TestServices.h"
#include "document/VeVAV.h"

using namespace vevav;

namespace {

const QString InchName = QStringLiteral("RectangleShape_inch");
const QString MmName = QStringLiteral("RectangleShape_mm");

class DemoTest : public ::testing::Test {
protected:
    // Fonts are registered once for the whole suite, before the first form of any test is built.
    static void SetUpTestSuite() { RegisterBundledFonts(); }

    void SetUp() override
    {
        // The recorder is cleared before the form is made, so the messages a test sees come only
        // from its own form and presses.
        vevav::test::ResetRecorder();
        Form = std::make_unique<TForm3>();
    }

    // Checks that the named shape is a rectangle with its corners in the order top-left,
    // top-right, bottom-right, bottom-left, from (left, top) to (left + side, top + side), and
    // that it carries exactly one info line equal to info.
    void ExpectSquare(const QString& name, double left, double top, double side,
                      const QString& info)
    {
        SCOPED_TRACE(name.toStdString());
        const TMyShape* s = Form->VeVAV1->GetShapeByName(name);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->ClassName(), QStringLiteral("TMyRectangle"));
        // The expected corners are narrowed to float before comparing, since TMyPoint is built
        // from floats; the millimetre side 96 / 25.4 ≈ 3.7795 only matches after the same
        // narrowing.
        const float l = float(left), t = float(top);
        const float r = float(left + side), b = float(top + side);
        const TMyPoint want[] = {{l, t}, {r, t}, {r, b}, {l, b}};
        ASSERT_EQ(s->GetPointsCount(), 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(s->GetPoint(i).X, want[i].X) << "point " << i;
            EXPECT_FLOAT_EQ(s->GetPoint(i).Y, want[i].Y) << "point " << i;
        }
        ASSERT_EQ(s->MultiInfo().Count(), 1);
        EXPECT_EQ(s->MultiInfo()[0], info);
    }

    std::unique_ptr<TForm3> Form;
};

} // namespace

TEST_F(DemoTest, WindowShowsResolutionAndHostsTheCustomPage)
{
    const QString text = Form->Label1->text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Current  PixelsPerInch: "))) << text.toStdString();
    // The test expects 96 at the end of the caption, the same resolution that sizes the squares in
    // the button tests.
    EXPECT_TRUE(text.endsWith(QStringLiteral("96"))) << text.toStdString();
    // The label grows with its caption and keeps its place.
    EXPECT_EQ(Form->Label1->pos(), QPoint(152, 8));
    EXPECT_GT(Form->Label1->width(), 40);

    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Form3"));
    EXPECT_EQ(Form->size(), QSize(562, 545));
    EXPECT_EQ(Form->BitBtn1->text(), QStringLiteral("Draw 1X1 inch and  1X1 MM  Rectangle"));
    EXPECT_EQ(Form->BitBtn1->geometry(), QRect(104, 432, 337, 73));

    TVeVAV* doc = Form->VeVAV1;
    EXPECT_EQ(doc->geometry(), QRect(40, 89, 465, 321));
    // The page is a custom 123 by 85 page in millimetres, and it starts with no shapes.
    EXPECT_EQ(doc->PageStyle(), TPageStyle::CustomerPage);
    EXPECT_EQ(doc->PageWidth(), 123u);
    EXPECT_EQ(doc->PageHeight(), 85u);
    EXPECT_EQ(doc->TheUNIT(), TUnits::mm);
    EXPECT_EQ(doc->ColorOfHot(), clLime);
    EXPECT_EQ(doc->Cursor(), crCross);
    EXPECT_EQ(doc->GetShapesCount(), 0);

    // With the bundled Tahoma-compatible files present, the window really gets Tahoma.
    if (QDir(QStringLiteral("/usr/share/wine/fonts")).exists()) {
        EXPECT_EQ(QFontInfo(Form->BitBtn1->font()).family(), QStringLiteral("Tahoma"));
    }
}

TEST_F(DemoTest, ButtonAddsEachSquareOnce)
{
    TVeVAV* doc = Form->VeVAV1;
    Form->BitBtn1->click();
    ASSERT_EQ(doc->GetShapesCount(), 2);
    // The inch square is 96 pixels on a side at 96 pixels per inch. The millimetre square is 96 /
    // 25.4 ≈ 3.78 pixels on a side and starts at x = 200.
    ExpectSquare(InchName, 0, 0, 96, QStringLiteral("This is 1X1 inch rectangle"));
    ExpectSquare(MmName, 200, 0, 96 / 25.4, QStringLiteral("This is 1X1 MM rectangle"));
    EXPECT_EQ(doc->GetShapeByName(InchName)->ShapeId, 0);
    EXPECT_EQ(doc->GetShapeByName(MmName)->ShapeId, 1);
    EXPECT_TRUE(vevav::test::Recorder().Messages.isEmpty());

    // A second press finds both names present and must change nothing: no new shapes, no
    // identifier used, no undo step and no second info line.
    const size_t undoSteps = doc->UndoRedoShapes.size();
    Form->BitBtn1->click();
    EXPECT_EQ(doc->GetShapesCount(), 2);
    EXPECT_EQ(doc->NextShapeId, 2);
    EXPECT_EQ(doc->UndoRedoShapes.size(), undoSteps);
    EXPECT_EQ(doc->GetShapeByName(InchName)->MultiInfo().Count(), 1);
    EXPECT_EQ(doc->CheckIntegrity(), QString());
}

TEST_F(DemoTest, ButtonReplacesOnlyAMissingInchSquare)
{
    TVeVAV* doc = Form->VeVAV1;
    Form->BitBtn1->click();
    ASSERT_TRUE(doc->DeleteShapeById(doc->GetShapeByName(InchName)->ShapeId, true));
    ASSERT_EQ(doc->GetShapesCount(), 1);

    Form->BitBtn1->click();
    ASSERT_EQ(doc->GetShapesCount(), 2);
    // The replacement gets identifier 2 because identifiers are not reused, and the millimetre
    // square keeps 1.
    EXPECT_EQ(doc->GetShapeByName(InchName)->ShapeId, 2);
    EXPECT_EQ(doc->GetShapeByName(MmName)->ShapeId, 1);
    ExpectSquare(InchName, 0, 0, 96, QStringLiteral("This is 1X1 inch rectangle"));
    ExpectSquare(MmName, 200, 0, 96 / 25.4, QStringLiteral("This is 1X1 MM rectangle"));
    EXPECT_EQ(doc->CheckIntegrity(), QString());
}

TEST_F(DemoTest, ButtonSurvivesADocumentThatRefusesShapes)
{
    // Without a layer no shape can be added: the press must report it and write into nothing.
    TVeVAV* doc = Form->VeVAV1;
    ASSERT_TRUE(doc->DeleteAllLayers());
    Form->BitBtn1->click();
    EXPECT_EQ(doc->GetShapesCount(), 0);
    // The press is expected to leave at least one message with the recorder instead of raising.
    EXPECT_FALSE(vevav::test::Recorder().Messages.isEmpty());
}
