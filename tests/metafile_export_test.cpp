// The drawing as a metafile: the control's area into a file and the selection onto the system
// clipboard, read back with the tests' record walker and, when installed, emf2svg and rsvg; files
// replaced only by complete new ones; a failure part way changes nothing.

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "FileBytes.h"
#include "EmfWalker.h"
#include "OutputFixture.h"
#include "shapes/TextShape.h"

namespace vevav::test {

namespace {

// The texts a metafile writes, in order.
QStringList Texts(const TWalk& w)
{
    QStringList texts;
    for (const TRec& r : w.OfType(tTextOutW))
        texts << w.Text(r);
    return texts;
}

// The header's box of everything drawn (left, top, right, bottom, inclusive).
std::array<int32_t, 4> Bounds(const TWalk& w)
{
    const TRec& h = w.Records.front();
    return {w.IField(h, 8), w.IField(h, 12), w.IField(h, 16), w.IField(h, 20)};
}

// The picture's size in 0.01 mm (the header's frame, inclusive).
std::array<int32_t, 2> FrameEnd(const TWalk& w)
{
    const TRec& h = w.Records.front();
    return {w.IField(h, 32), w.IField(h, 36)};
}

class MetafileExportTest : public OutputTest {
protected:
    void SetUp() override
    {
        OutputTest::SetUp();
        ASSERT_TRUE(Dir.isValid());
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setText(QStringLiteral("before"));
    }
    QString File(const char* name) const { return Dir.filePath(QLatin1String(name)); }
    static QByteArray ClipboardEmf(const char* format = "image/emf")
    {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data ? data->data(QLatin1String(format)) : QByteArray();
    }
    static QString ClipboardText() { return QGuiApplication::clipboard()->text(); }
    QTemporaryDir Dir;
};

} // namespace

TEST_F(MetafileExportTest, SaveToWmfRecordsTheShapesOfTheControlsArea)
{
    Doc->SetColorOfBackGround(clYellow); // never recorded: the file holds shapes only
    Box(20, 20, 100, 60, clRed);
    Box(200, 40, 80, 80, clBlue);
    const int32_t text = Doc->AddShapeByCode(
        Doc.get(), TDrawTool::SpText, {}, {{40, 150}, {300, 150}, {300, 220}, {40, 220}}, 0, {});
    ShapeAs<TMyText>(Doc->GetShapeByID(text))->Lines().Add(QStringLiteral("FirstLine"));
    ShapeAs<TMyText>(Doc->GetShapeByID(text))->Lines().Add(QStringLiteral("SecondLine"));
    Doc->Repaint(); // a text block settles its points when first painted
    const TState before = State();

    const QString emf = File("drawing.wmf");
    Doc->SaveToWmf(emf);
    EXPECT_EQ(State(), before);
    const QByteArray bytes = ReadAll(emf);
    const TWalk w = Walk(bytes);
    EXPECT_WELL_FORMED(w);
    ASSERT_FALSE(w.Records.empty());
    // 465 x 321 control pixels at 96 pixels per inch, in 0.01 mm.
    EXPECT_EQ(FrameEnd(w), (std::array<int32_t, 2>{465 * 2540 / 96 - 1, 321 * 2540 / 96 - 1}));
    // Everything drawn, from the red box's corner (less its outline's reach) on.
    const std::array<int32_t, 4> bounds = Bounds(w);
    EXPECT_TRUE(bounds[0] >= 18 && bounds[0] <= 20 && bounds[1] >= 18 && bounds[1] <= 20)
        << bounds[0] << ", " << bounds[1];
    EXPECT_TRUE(bounds[2] >= 280 && bounds[2] < 465 && bounds[3] > 150 && bounds[3] < 321)
        << bounds[2] << ", " << bounds[3];
    EXPECT_EQ(Texts(w), (QStringList{"FirstLine", "SecondLine"}));
    for (const TRec& r : w.OfType(tCreateBrush))
        EXPECT_NE(w.Field(r, 16), uint32_t(clYellow)) << "the background is left out";

    const QString conv = QStandardPaths::findExecutable(QStringLiteral("emf2svg-conv"));
    if (conv.isEmpty())
        GTEST_SKIP() << "emf2svg-conv is not installed";
    const QString svg = File("drawing.svg");
    ASSERT_TRUE(RunTool(conv, {QStringLiteral("-i"), emf, QStringLiteral("-o"), svg}));
    QFile in(svg);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&in);
    QStringList texts;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"text")
            texts << xml.readElementText(QXmlStreamReader::IncludeChildElements);
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("FirstLine"))) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("SecondLine")));

    const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
    if (rsvg.isEmpty())
        GTEST_SKIP() << "rsvg-convert is not installed";
    // emf2svg's picture is the box of everything drawn: control point (x, y) is at
    // (x - left, y - top) of it.
    const QString png = File("drawing.png");
    ASSERT_TRUE(RunTool(rsvg, {QStringLiteral("-b"), QStringLiteral("white"), QStringLiteral("-o"),
                               png, svg}));
    const QImage rendered = QImage(png).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(rendered.isNull());
    auto at = [&](int x, int y) { return PixelAt(rendered, x - bounds[0], y - bounds[1]); };
    EXPECT_EQ(at(70, 50), clRed);
    EXPECT_EQ(at(240, 80), clBlue);
    EXPECT_EQ(at(150, 100), clWhite);
    // The lines are dark glyphs in the text block's box.
    int dark = 0;
    for (int y = 150; y < std::min(220, bounds[3]); ++y)
        for (int x = 40; x < std::min(300, bounds[2]); ++x)
            dark += qGray(rendered.pixel(x - bounds[0], y - bounds[1])) < 128;
    EXPECT_GT(dark, 50);
}

TEST_F(MetafileExportTest, ClipboardPictureIsTheSelectionMovedToItsCorner)
{
    // At zoom 2 a rectangle from (100, 100) to (200, 150) is a 200 x 100 picture that it fills.
    Doc->SetZoom(2);
    const int32_t box = Box(100, 100, 100, 50, clRed);
    Box(300, 300, 10, 10, clBlue); // not selected
    Doc->SelectShapeByCode(box, true);
    const TState before = State();

    Doc->CopyToClipBoardAsWmf();
    EXPECT_EQ(State(), before) << "no stored point moves";
    const QByteArray bytes = ClipboardEmf();
    EXPECT_EQ(ClipboardEmf("image/x-emf"), bytes);
    const TWalk w = Walk(bytes);
    EXPECT_WELL_FORMED(w);
    ASSERT_FALSE(w.Records.empty());
    EXPECT_EQ(FrameEnd(w), (std::array<int32_t, 2>{5291, 2645}));
    EXPECT_EQ(Bounds(w), (std::array<int32_t, 4>{0, 0, 199, 99}));
    ExpectEmf2SvgReads(bytes);
    std::set<uint32_t> colours;
    for (const TRec& r : w.OfType(tCreateBrush))
        colours.insert(w.Field(r, 16));
    EXPECT_EQ(colours, (std::set<uint32_t>{uint32_t(clRed)})) << "the selected shape only";
}

TEST_F(MetafileExportTest, ClipboardConnectorsHopOnlyOverTheCopiedConnectors)
{
    auto connector = [&](const TArrMyPoint& points) {
        TMyShape* line = Doc->CreateAddShapeByName(QStringLiteral("TMyLinkLine"));
        line->ThePoints = points;
        return line;
    };
    TMyShape* across = connector({{20, 100}, {200, 100}});
    TMyShape* down = connector({{100, 50}, {100, 150}});
    auto copy = [&](bool crossLine) {
        Doc->SetCrossLine(crossLine);
        Doc->CopyToClipBoardAsWmf();
        return ClipboardEmf();
    };
    // Both copied: the crossing gets its hop.
    Doc->SelectShapeByCode(across->ShapeId, true);
    Doc->SelectShapeByCode(down->ShapeId, false);
    EXPECT_NE(copy(true), copy(false));
    // One copied: the other is not in the picture, so there is nothing to hop over, whatever the
    // last paint of the control chose.
    Doc->SetCrossLine(true);
    Doc->Repaint();
    ASSERT_EQ(Doc->WillDrawShapesNo.size(), 2u);
    Doc->SelectShapeByCode(across->ShapeId, true);
    const QByteArray alone = copy(true);
    EXPECT_EQ(alone, copy(false));
    EXPECT_WELL_FORMED(Walk(alone));
}

TEST_F(MetafileExportTest, NothingSelectedLeavesTheClipboardAsItWas)
{
    Box(100, 100, 100, 50, clRed);
    Doc->DeSelectedAllShapesByCode();
    Doc->CopyToClipBoardAsWmf();
    EXPECT_EQ(ClipboardText(), QStringLiteral("before"));
    EXPECT_TRUE(ClipboardEmf().isEmpty());
}

TEST_F(MetafileExportTest, ASelectionBeyondAnyPictureIsRefusedAndChangesNothing)
{
    TMyShape* far = Doc->GetShapeByID(Box(20, 20, 10, 10, clBlue));
    for (TMyPoint& p : far->ThePoints)
        p.X -= 3e9f; // a corner below the integer range
    Doc->AddWorkingShapes(far);
    const TState before = State();
    EXPECT_THROW(Doc->CopyToClipBoardAsWmf(), EInvalidGraphic);
    EXPECT_EQ(State(), before);
    EXPECT_EQ(ClipboardText(), QStringLiteral("before"));
}

TEST_F(MetafileExportTest, AFileThatCannotBeWrittenChangesNothing)
{
    Box(20, 20, 100, 60, clRed);
    const QString existing = File("existing.wmf");
    WriteAll(existing, "old");
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("folder")));
    const TState before = State();
    struct Case {
        const char* Name;
        QString Target;
    };
    const Case cases[] = {
        {"in a missing folder", File("missing/x.wmf")},
        {"named as a folder", File("folder")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_THROW(Doc->SaveToWmf(c.Target), EStreamError);
        EXPECT_EQ(State(), before);
        EXPECT_EQ(ReadAll(existing), QByteArray("old"));
    }
    EXPECT_FALSE(QFile::exists(File("missing")));
    EXPECT_TRUE(QFileInfo(File("folder")).isDir());
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{"existing.wmf"});
}

TEST_F(MetafileExportTest, AFailurePartWayLeavesFileClipboardAndDocumentAsTheyWere)
{
    const QString existing = File("existing.wmf");
    WriteAll(existing, "old");
    Box(10, 10, 40, 20, clRed);
    FailingBox(60, 10);
    FailingBox(110, 10);
    FailingBox(160, 10);
    Doc->SelectAllShapes();
    Doc->Repaint();
    ASSERT_FALSE(Doc->WillDrawShapesNo.empty());
    const TState before = State();
    for (int32_t n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        TFailingShape::FailAt = n;
        TFailingShape::Drawn = 0;
        EXPECT_THROW(Doc->SaveToWmf(existing), EOutOfResources);
        EXPECT_EQ(State(), before);
        EXPECT_EQ(ReadAll(existing), QByteArray("old"));
        EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{"existing.wmf"});
        TFailingShape::Drawn = 0;
        EXPECT_THROW(Doc->CopyToClipBoardAsWmf(), EOutOfResources);
        EXPECT_EQ(State(), before);
        EXPECT_EQ(ClipboardText(), QStringLiteral("before"));
    }
    TFailingShape::FailAt = 0;
    Doc->SaveToWmf(existing);
    EXPECT_WELL_FORMED(Walk(ReadAll(existing)));
    Doc->CopyToClipBoardAsWmf();
    EXPECT_WELL_FORMED(Walk(ClipboardEmf()));
    Doc->Repaint();
    EXPECT_TRUE(Recorder().Errors.isEmpty());
    EXPECT_EQ(PixelAt(Doc->Surface(), 20, 20), clRed);
}

} // namespace vevav::test
