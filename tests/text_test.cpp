// Text blocks: line placement by alignment, word wrap, turned text, outline points, fitting the box
// to the info text, flips and copies; the String List Editor, answered by the test services and
// typed into for real.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "DocumentFixture.h"
#include "dialogs/StringsDialog.h"
#include "geometry/Geometry.h"
#include "shapes/TextShape.h"

using namespace vevav;
using vevav::test::DocumentTest;

namespace {

// The monospaced face the tests measure with, registered from the file the test dependencies
// install, so that widths do not depend on what fontconfig picks.
const QString MonoFace = QStringLiteral("DejaVu Sans Mono");

void RegisterTestFonts()
{
    static const bool registered = [] {
        for (const char* file : {"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
                                 "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf"})
            QFontDatabase::addApplicationFont(QString::fromLatin1(file));
        return QFontDatabase::families().contains(MonoFace);
    }();
    ASSERT_TRUE(registered) << "fonts-dejavu-core is not installed";
}

struct TBounds {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
};

TBounds BoundsOf(const TArrPoint& points)
{
    TBounds b{points.front().X, points.front().Y, points.front().X, points.front().Y};
    for (const TPoint& p : points) {
        b.Left = std::min(b.Left, p.X);
        b.Top = std::min(b.Top, p.Y);
        b.Right = std::max(b.Right, p.X);
        b.Bottom = std::max(b.Bottom, p.Y);
    }
    return b;
}

class TextTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        RegisterTestFonts();
        Image = QImage(465, 321, QImage::Format_RGB32);
        Image.fill(Qt::white);
        Canvas = std::make_unique<TCanvas>(&Image);
    }

    // A text block over the box (x, y, w, h) in control pixels, turned by `angle` about its centre,
    // in the monospaced face at `size` pixels.
    TMyText* AddText(float x, float y, float w, float h, const QStringList& lines,
                     double angle = 0, const QString& info = {}, int size = 16)
    {
        const int32_t id = Doc->AddShapeByCode(
            Doc.get(), TDrawTool::SpText, {}, {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}},
            angle, info);
        TMyText* text = ShapeAs<TMyText>(Doc->GetShapeByID(id));
        if (!text)
            return nullptr;
        text->Font().SetName(MonoFace);
        text->Font().SetSize(size);
        for (const QString& line : lines)
            text->Lines().Add(line);
        return text;
    }

    TArrPoint Outline(TMyText& text)
    {
        TArrPoint q;
        std::vector<uint8_t> t;
        text.GetPathPoints(*Canvas, q, t);
        return q;
    }

    QImage Image;
    std::unique_ptr<TCanvas> Canvas;
};

} // namespace

TEST(TextLayout, LineOffsetsByAlignment)
{
    // Three lines 40 wide and 16 high in a box of 100 x 100.
    const struct {
        TAlignment h;
        TVAlignment v;
        float x;
        float y[3];
    } cases[] = {
        {TAlignment::taLeftJustify, TVAlignment::vaTop, 0, {0, 16, 32}},
        {TAlignment::taCenter, TVAlignment::vaMiddle, 30, {26, 42, 58}},
        {TAlignment::taRightJustify, TVAlignment::vaBottom, 60, {52, 68, 84}},
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 3; ++i) {
            const TMyPoint p = TextLineOffset(c.h, c.v, 100, 100, {40, 16}, i, 3);
            EXPECT_EQ(p.X, c.x) << "line " << i;
            EXPECT_EQ(p.Y, c.y[i]) << "line " << i;
        }
    }
    // Halves are kept for the caller to round after turning.
    EXPECT_EQ(TextLineOffset(TAlignment::taCenter, TVAlignment::vaMiddle, 101, 17, {40, 16}, 0, 1),
              (TMyPoint{30.5f, 0.5f}));
}

TEST(TextLayout, WrapBreaksBetweenAnyCharactersAndPassesWideOnes)
{
    // Every character 10 wide, except W, which is 60.
    const auto measure = [](const QString& s) {
        int32_t w = 0;
        for (QChar c : s)
            w += c == QLatin1Char('W') ? 60 : 10;
        return w;
    };
    const struct {
        QStringList in;
        int32_t width;
        QStringList out;
    } cases[] = {
        {{"abcdefghijkl"}, 50, {"abcde", "fghij", "kl"}},
        {{"ab cd", "", "abcdefghij"}, 50, {"ab cd", "", "abcde", "fghij"}},
        // A character wider than the box: an empty line, the character alone, then on behind it.
        {{"W"}, 50, {"", "W"}},
        {{"abWcd"}, 50, {"ab", "", "W", "cd"}},
        {{"WW"}, 50, {"", "W", "", "W"}},
        {{"abc"}, 0, {"", "a", "", "b", "", "c"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WrapTextLines(c.in, c.width, measure), c.out) << c.in.join('|').toStdString();
}

TEST_F(TextTest, WordWrapFollowsTheBoxWidthInTheShapesFont)
{
    TMyText* text = AddText(20, 20, 10, 100, {"abcdefghijkl"});
    ASSERT_TRUE(text);
    // A box wider than the first five characters and narrower than the first six.
    const int32_t w5 = text->GetTextWidthHeight(*Canvas, "abcde", text->Font(), 0, 1).X;
    const int32_t w6 = text->GetTextWidthHeight(*Canvas, "abcdef", text->Font(), 0, 1).X;
    ASSERT_GT(w6, w5 + 1);
    const int32_t box = (w5 + w6) / 2;
    text->SetPointX(1, float(20 + box));
    text->SetPointX(2, float(20 + box));
    EXPECT_EQ(text->LinesToDraw(*Canvas), (QStringList{"abcdefghijkl"}));
    text->SetWordWrap(true);
    EXPECT_EQ(text->LinesToDraw(*Canvas), (QStringList{"abcde", "fghij", "kl"}));
    // The wrapped lines are what is drawn: three lines stacked from the top of the box.
    text->SetVAlignment(TVAlignment::vaTop);
    const TBounds b = BoundsOf(Outline(*text));
    const int32_t lh = text->GetTextWidthHeight(*Canvas, "M", text->Font(), 0, 1).Y;
    EXPECT_GT(b.Height(), 2 * lh);
    EXPECT_LE(b.Bottom, 20 + 3 * lh + 1);
    EXPECT_LE(b.Right, 20 + box + 1);
}

TEST_F(TextTest, OutlineFollowsTheAlignmentInTheBox)
{
    // The outline of a line lies inside the box, against the edge its alignment names (the glyphs'
    // own side bearings and the line's spacing above and below make a few pixels of play).
    const struct {
        TAlignment h;
        TVAlignment v;
    } cases[] = {{TAlignment::taLeftJustify, TVAlignment::vaTop},
                 {TAlignment::taRightJustify, TVAlignment::vaBottom},
                 {TAlignment::taCenter, TVAlignment::vaMiddle}};
    for (const auto& c : cases) {
        TMyText* text = AddText(100, 50, 200, 100, {"Hello"});
        ASSERT_TRUE(text);
        text->SetHAlignment(c.h);
        text->SetVAlignment(c.v);
        const TBounds b = BoundsOf(Outline(*text));
        EXPECT_GE(b.Left, 100);
        EXPECT_LE(b.Right, 300);
        EXPECT_GE(b.Top, 50);
        EXPECT_LE(b.Bottom, 150);
        const int mid = (b.Left + b.Right) / 2;
        switch (c.h) {
        case TAlignment::taLeftJustify: EXPECT_LE(b.Left, 103); break;
        case TAlignment::taRightJustify: EXPECT_GE(b.Right, 297); break;
        case TAlignment::taCenter: EXPECT_NEAR(mid, 200, 2); break;
        }
        switch (c.v) {
        case TVAlignment::vaTop: EXPECT_LE(b.Top, 50 + 8); break;
        case TVAlignment::vaBottom: EXPECT_GE(b.Bottom, 150 - 8); break;
        case TVAlignment::vaMiddle: EXPECT_NEAR((b.Top + b.Bottom) / 2, 100, 4); break;
        }
    }
}

TEST_F(TextTest, TurnedTextStartsAtTheTurnedAnchor)
{
    // The same lines in the same box, once unturned and once turned a quarter clockwise: the turned
    // outline is the unturned one turned about the box's centre.
    const QStringList lines{"Hello", "wo"};
    TMyText* flat = AddText(100, 100, 200, 60, lines);
    TMyText* turned = AddText(100, 100, 200, 60, lines, std::numbers::pi / 2);
    ASSERT_TRUE(flat && turned);
    flat->SetHAlignment(TAlignment::taLeftJustify);
    turned->SetHAlignment(TAlignment::taLeftJustify);
    const TBounds a = BoundsOf(Outline(*flat));
    const TBounds b = BoundsOf(Outline(*turned));
    // (x, y) turned clockwise about (200, 130) is (330 - y, x - 70).
    EXPECT_NEAR(b.Left, 330 - a.Bottom, 2);
    EXPECT_NEAR(b.Right, 330 - a.Top, 2);
    EXPECT_NEAR(b.Top, a.Left - 70, 2);
    EXPECT_NEAR(b.Bottom, a.Right - 70, 2);
    EXPECT_GT(b.Height(), b.Width());
}

TEST_F(TextTest, PathPointsAreFlattenedOutlinesWithTheirTypes)
{
    TMyText* text = AddText(50, 50, 200, 60, {"Ob", "8"});
    ASSERT_TRUE(text);
    TArrPoint q;
    std::vector<uint8_t> t;
    text->GetPathPoints(*Canvas, q, t);
    ASSERT_FALSE(q.empty());
    ASSERT_EQ(q.size(), t.size());
    EXPECT_EQ(t.front(), PT_MOVETO);
    int moves = 0, closes = 0;
    for (uint8_t type : t) {
        EXPECT_TRUE(type == PT_MOVETO || type == PT_LINETO || type == (PT_LINETO | PT_CLOSEFIGURE))
            << int(type);
        moves += type == PT_MOVETO;
        closes += (type & PT_CLOSEFIGURE) != 0;
    }
    // "O", "b" and "8" have two, two and three closed contours.
    EXPECT_GE(moves, 7);
    EXPECT_EQ(closes, moves);
    // No path is left behind on the canvas.
    EXPECT_FALSE(Canvas->InPath());

    // The info text is outlined when there are no lines; nothing at all leaves the lists alone.
    TMyText* info = AddText(50, 150, 200, 60, {}, 0, "Info");
    ASSERT_TRUE(info);
    TArrPoint qi;
    std::vector<uint8_t> ti;
    // Centred in the box whatever the alignments say.
    info->SetHAlignment(TAlignment::taLeftJustify);
    info->SetVAlignment(TVAlignment::vaTop);
    info->GetPathPoints(*Canvas, qi, ti);
    ASSERT_FALSE(qi.empty());
    const TBounds ib = BoundsOf(qi);
    EXPECT_NEAR((ib.Left + ib.Right) / 2, 150, 2);
    EXPECT_NEAR((ib.Top + ib.Bottom) / 2, 180, 4);
    TMyText* empty = AddText(50, 150, 200, 60, {});
    ASSERT_TRUE(empty);
    TArrPoint qe{{1, 2}};
    std::vector<uint8_t> te{9};
    empty->GetPathPoints(*Canvas, qe, te);
    EXPECT_EQ(qe, (TArrPoint{{1, 2}}));
    EXPECT_EQ(te, (std::vector<uint8_t>{9}));
}

TEST_F(TextTest, HollowTextDrawsOnlyTheGlyphEdges)
{
    // A full block glyph: its middle is ink when filled and paper when only outlined.
    for (const bool solid : {true, false}) {
        Image.fill(Qt::white);
        TMyText* text = AddText(100, 100, 100, 100, {QString(QChar(0x2588))}, 0, {}, 60);
        ASSERT_TRUE(text);
        text->SetIsSolid(solid);
        text->Draw(*Canvas);
        EXPECT_EQ(Canvas->Pixels(150, 150), solid ? clBlack : clWhite) << solid;
        int inked = 0;
        for (int x = 100; x < 200; ++x)
            inked += Canvas->Pixels(x, 150) != clWhite;
        if (solid)
            EXPECT_GT(inked, 20);
        else
            EXPECT_TRUE(inked >= 2 && inked <= 8) << inked;
        Doc->DeleteShapeById(text->GetShapeId(), false);
    }
}

TEST_F(TextTest, CharacterSpacingWidensOnlyTheInfoText)
{
    // Inked columns on the row through the middle of the box.
    const auto inkedSpan = [&](TMyText& text) {
        Image.fill(Qt::white);
        text.Draw(*Canvas);
        int left = 1000, right = -1;
        for (int y = 60; y < 140; ++y) {
            for (int x = 0; x < 465; ++x) {
                if (Canvas->Pixels(x, y) != clWhite) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        return right - left;
    };
    TMyText* info = AddText(50, 60, 300, 80, {}, 0, "IIII");
    TMyText* lines = AddText(50, 60, 300, 80, {"IIII"});
    ASSERT_TRUE(info && lines);
    const int infoPlain = inkedSpan(*info);
    const int linesPlain = inkedSpan(*lines);
    info->SetCharacterSpace(5);
    lines->SetCharacterSpace(5);
    // Three gaps between four characters grow by 5 each.
    EXPECT_NEAR(inkedSpan(*info) - infoPlain, 15, 1);
    EXPECT_EQ(inkedSpan(*lines), linesPlain);
    EXPECT_EQ(Canvas->TextCharacterExtra(), 0);
}

TEST_F(TextTest, FitsTheBoxToTheInfoText)
{
    TMyText* text = AddText(40, 50, 10, 10, {}, 0, "Hello");
    ASSERT_TRUE(text);
    const TPoint size = text->GetTextWidthHeight(*Canvas, "Hello", text->Font(), 0, 1);
    text->reCaclpoints(*Canvas);
    EXPECT_EQ(text->ThePoints, (TArrMyPoint{{40, 50},
                                            {40.f + size.X, 50},
                                            {40.f + size.X, 50.f + size.Y},
                                            {40, 50.f + size.Y}}));
    EXPECT_EQ(text->CenterPoint, text->ComputeCenterPoint(4));

    TMyText* kept3 = AddText(40, 150, 10, 10, {}, 0, "Hello");
    ASSERT_TRUE(kept3);
    kept3->reCaclpoints3(*Canvas, 0);
    EXPECT_EQ(kept3->ThePoints, (TArrMyPoint{{40, 160.f - size.Y},
                                             {40.f + size.X, 160.f - size.Y},
                                             {40.f + size.X, 160},
                                             {40, 160}}));

    // A turned block keeps its angle; its unturned box takes the text's size.
    TMyText* turned = AddText(200, 100, 10, 10, {}, 0.5, "Hello");
    ASSERT_TRUE(turned);
    turned->reCaclpoints(*Canvas);
    EXPECT_NEAR(turned->Angle(), 0.5, 1e-6);
    EXPECT_NEAR(turned->GetMyWidth(), size.X, 0.01);
    EXPECT_NEAR(turned->GetMyHeight(), size.Y, 0.01);
}

TEST_F(TextTest, FlipsKeepPointZeroAtTheTopLeftOfTheBox)
{
    for (const bool horizontal : {true, false}) {
        for (const double angle : {0.0, 0.3}) {
            TMyText* text = AddText(100, 100, 100, 40, {"ab"}, angle);
            ASSERT_TRUE(text);
            const TMyPoint before = text->GetCenterPoint();
            if (horizontal)
                text->FlipHoriz();
            else
                text->FlipVert();
            const TMyPoint c = text->GetCenterPoint();
            EXPECT_NEAR(c.X, before.X, 1e-3);
            EXPECT_NEAR(c.Y, before.Y, 1e-3);
            // The mirror of a box turned by a is the box turned by -a.
            EXPECT_NEAR(std::remainder(text->Angle() + angle, 2 * std::numbers::pi), 0, 1e-5);
            TArrMyPoint box;
            for (const TMyPoint& p : text->ThePoints)
                box.push_back(RotateAPoint(p, c, -text->Angle()));
            EXPECT_NEAR(box[0].X, 100, 1e-3);
            EXPECT_NEAR(box[0].Y, 100, 1e-3);
            EXPECT_NEAR(box[2].X, 200, 1e-3);
            EXPECT_NEAR(box[2].Y, 140, 1e-3);
            EXPECT_NEAR(box[1].Y, box[0].Y, 1e-3);
            EXPECT_NEAR(box[3].X, box[0].X, 1e-3);
        }
    }
}

TEST_F(TextTest, AssignCopiesLinesAndAlignmentsButNotWrapOrSpacing)
{
    TMyText* source = AddText(10, 10, 100, 40, {"one", "two"});
    TMyText* target = AddText(200, 10, 50, 20, {"old"});
    ASSERT_TRUE(source && target);
    source->SetHAlignment(TAlignment::taRightJustify);
    source->SetVAlignment(TVAlignment::vaBottom);
    source->SetIsBorder(true);
    source->SetIsSolid(false);
    source->SetWordWrap(true);
    source->SetCharacterSpace(5);
    target->Assign(*source);
    EXPECT_EQ(target->Lines().List(), (QStringList{"one", "two"}));
    EXPECT_EQ(target->HAlignment(), TAlignment::taRightJustify);
    EXPECT_EQ(target->VAlignment(), TVAlignment::vaBottom);
    EXPECT_TRUE(target->IsBorder());
    EXPECT_FALSE(target->IsSolid());
    EXPECT_FALSE(target->WordWrap());
    EXPECT_EQ(target->CharacterSpace(), 0);
    EXPECT_EQ(target->ThePoints, source->ThePoints);
    // The copy owns its lines.
    source->Lines().Add("three");
    EXPECT_EQ(target->Lines().Count(), 2);
    target->Assign(*target);
    EXPECT_EQ(target->Lines().Count(), 2);
}

TEST_F(TextTest, LinesDialogOkCopiesAndCancelKeeps)
{
    TMyText* text = AddText(10, 10, 100, 40, {"old"});
    ASSERT_TRUE(text);
    auto& services = vevav::test::Recorder();
    services.AcceptTextLines = false;
    services.TextLinesAnswer = {"ignored"};
    EXPECT_FALSE(EditTextLines(*text, nullptr));
    EXPECT_EQ(text->Lines().List(), (QStringList{"old"}));
    services.AcceptTextLines = true;
    services.TextLinesAnswer = {"first", "", "third"};
    EXPECT_TRUE(EditTextLines(*text, nullptr));
    EXPECT_EQ(text->Lines().List(), (QStringList{"first", "", "third"}));
}

TEST(StringsDialog, CountsTypedLinesAndClears)
{
    TfrmStrings dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), "String List Editor");
    EXPECT_EQ(dialog.size(), QSize(413, 261));
    EXPECT_EQ(dialog.btnClear->text(), "&Clear");
    EXPECT_TRUE(dialog.btnOK->isDefault());
    EXPECT_EQ(dialog.lblCount->text(), "0 lines");

    QTest::keyClicks(dialog.redStrings, "one");
    EXPECT_EQ(dialog.lblCount->text(), "1 line");
    QTest::keyClick(dialog.redStrings, Qt::Key_Return);
    EXPECT_EQ(dialog.lblCount->text(), "1 line"); // a break at the end starts no line yet
    QTest::keyClicks(dialog.redStrings, "two");
    EXPECT_EQ(dialog.lblCount->text(), "2 lines");
    EXPECT_EQ(dialog.GetStrings(), (QStringList{"one", "two"}));

    QTest::mouseClick(dialog.btnClear, Qt::LeftButton);
    EXPECT_EQ(dialog.redStrings->toPlainText(), "");
    EXPECT_EQ(dialog.lblCount->text(), "0 lines");
    QTest::keyClicks(dialog.redStrings, "again");
    QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetStrings(), (QStringList{"again"}));
}

TEST(StringsDialog, DefaultServicesShowTheEditor)
{
    // The default services open the real dialog: type into it and press OK, then open it again
    // and press Escape.
    TPlatformServices real;
    const auto answer = [](bool ok) {
        QTimer::singleShot(0, [ok] {
            auto* dialog = qobject_cast<TfrmStrings*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            EXPECT_EQ(dialog->lblCount->text(), "1 line");
            QTest::keyClick(dialog->redStrings, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(dialog->redStrings, Qt::Key_Return);
            QTest::keyClicks(dialog->redStrings, "typed");
            if (ok)
                QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
            else
                QTest::keyClick(dialog, Qt::Key_Escape);
        });
    };
    QStringList lines{"start"};
    answer(true);
    EXPECT_TRUE(real.EditTextLines(nullptr, lines, "String List Editor"));
    EXPECT_EQ(lines, (QStringList{"start", "typed"}));
    lines = {"start"};
    answer(false);
    EXPECT_FALSE(real.EditTextLines(nullptr, lines, "String List Editor"));
    EXPECT_EQ(lines, (QStringList{"start"}));
}
