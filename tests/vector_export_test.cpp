// Vector exports of the drawing and of the selection as PDF and SVG: page sizes, texts that stay
// texts (with embedded fonts in PDF), clips, pixels that match the bitmap export inside the fills,
// zoom independence, the clipboard's SVG, and the guards every output keeps (nothing moves, a
// failure leaves the old file).

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <map>

#include "FileBytes.h"
#include "OutputFixture.h"
#include "VectorDrawing.h"
#include "platform/SvgWriter.h"

namespace vevav::test {

namespace {

QString RunTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(120000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// "Page size: w x h pts" of pdfinfo. Qt's PDF writer gives the page box in whole points, so a
// page is within half a point of its millimetres.
QSizeF PdfPageSize(const QString& file)
{
    const QString info = RunTool(QStringLiteral("pdfinfo"), {file});
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

bool Near(QRgb a, QRgb b, int tolerance = 12)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// What the tests read from an SVG document.
struct TSvgRead {
    QString Error; // empty when the document is well-formed
    QXmlStreamAttributes Root;
    std::map<QString, int> Counts;
    QStringList Texts;
    std::vector<QXmlStreamAttributes> TextAttributes;
    // Pictures drawn outside any clip (pattern tiles aside).
    int UnclippedImages = 0;
};

TSvgRead ReadSvg(const QByteArray& document)
{
    TSvgRead r;
    QXmlStreamReader xml(document);
    std::vector<bool> clipping; // per open element: does it clip what it holds
    int clipped = 0, inPattern = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString name = xml.name().toString();
            if (r.Counts.empty())
                r.Root = xml.attributes();
            ++r.Counts[name];
            const bool clips = xml.attributes().hasAttribute(QStringLiteral("clip-path"));
            clipping.push_back(clips);
            clipped += clips;
            inPattern += name == QStringLiteral("pattern");
            if (name == QStringLiteral("image") && clipped == 0 && inPattern == 0)
                ++r.UnclippedImages;
            if (name == QStringLiteral("text")) {
                r.TextAttributes.push_back(xml.attributes());
                r.Texts << xml.readElementText();
                clipping.pop_back();
            }
        } else if (xml.isEndElement() && !clipping.empty()) {
            clipped -= clipping.back();
            clipping.pop_back();
            inPattern -= xml.name() == QStringLiteral("pattern");
        }
    }
    if (xml.hasError())
        r.Error = xml.errorString();
    return r;
}

class VectorExportTest : public OutputTest {
protected:
    void SetUp() override
    {
        OutputTest::SetUp();
        ASSERT_TRUE(Dir.isValid());
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            GTEST_SKIP() << "poppler-utils is not installed";
        if (QStandardPaths::findExecutable(QStringLiteral("rsvg-convert")).isEmpty())
            GTEST_SKIP() << "librsvg2-bin is not installed";
        Doc->SetPageStyle(TPageStyle::A4);
    }
    QString File(const QString& name) const { return Dir.filePath(name); }
    // Selects the red box (60, 560)-(140, 620) and the hatched rectangle (520, 340)-(680, 460),
    // their box (60, 340)-(680, 620), at a zoom that must not matter.
    void SelectRedBoxAndHatchedRectangleAtZoom2(const TVectorDrawing& v)
    {
        Doc->SetZoom(2);
        Doc->AddWorkingShapes(Doc->GetShapeByID(v.RedBoxId));
        Doc->AddWorkingShapes(Doc->GetShapeByID(v.HatchedId));
    }
    // The first page at 96 dpi: one picture pixel per document pixel.
    QImage RenderPdf(const QString& file)
    {
        const QString base = File(QStringLiteral("render"));
        RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"),
                                         QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                         file, base});
        QImage page(base + QStringLiteral(".png"));
        QFile::remove(base + QStringLiteral(".png"));
        return page.convertToFormat(QImage::Format_RGB32);
    }
    // The document drawn by an independent renderer at one picture pixel per document pixel,
    // over white.
    QImage RenderSvg(const QString& file, int width, int height)
    {
        const QString png = File(QStringLiteral("render.png"));
        RunTool(QStringLiteral("rsvg-convert"),
                {QStringLiteral("-w"), QString::number(width), QStringLiteral("-h"),
                 QString::number(height), QStringLiteral("-b"), QStringLiteral("white"),
                 QStringLiteral("-o"), png, file});
        QImage page(png);
        QFile::remove(png);
        return page.convertToFormat(QImage::Format_RGB32);
    }
    QString PdfText(const QString& file)
    {
        return RunTool(QStringLiteral("pdftotext"),
                   {QStringLiteral("-raw"), file, QStringLiteral("-")});
    }
    // A failure while painting, a page without a size and a selection beyond any page: the
    // document stays as it was and so does an existing file.
    void ExpectGuards(const QString& name, bool (TVeVAV::*save)(const QString&, bool),
                      bool (TVeVAV::*saveSelected)(const QString&))
    {
        Box(20, 20, 100, 60, clRed);
        FailingBox(200, 200);
        const QString file = File(name);
        {
            QFile old(file);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        Doc->SetZoom(2);
        const TState before = State();
        // A shape failing while painted.
        TFailingShape::FailAt = 1;
        EXPECT_THROW((Doc.get()->*save)(file, true), EOutOfResources);
        EXPECT_EQ(State(), before);
        EXPECT_EQ(ReadAll(file), QByteArray("old"));
        EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files).size(), 1) << "no temporary file left";
        // A page without a size is refused before the file is touched.
        TFailingShape::FailAt = 0;
        Doc->SetPageWidth(0);
        const TState flat = State();
        EXPECT_THROW((Doc.get()->*save)(file, true), EInvalidGraphic);
        EXPECT_EQ(State(), flat);
        EXPECT_EQ(ReadAll(file), QByteArray("old"));
        // So is a selection lying beyond any page.
        TMyShape* far = Doc->GetShapeByID(Box(20, 20, 10, 10, clBlue));
        for (TMyPoint& p : far->ThePoints)
            p.X -= 3e9f; // a corner below the integer range
        Doc->AddWorkingShapes(far);
        const TState beyond = State();
        EXPECT_THROW((Doc.get()->*saveSelected)(file), EInvalidGraphic);
        EXPECT_EQ(State(), beyond);
        EXPECT_EQ(ReadAll(file), QByteArray("old"));
    }
    QTemporaryDir Dir;
};

} // namespace

TEST_F(VectorExportTest, PdfOfTheDrawingHasThePageTextsFontsAndFillsOfTheBitmapExport)
{
    Doc->SetColorOfBackGround(RGB(250, 240, 200));
    const TVectorDrawing v = BuildVectorDrawing(*Doc);
    Doc->SetZoom(1);
    const QString bmp = File(QStringLiteral("drawing.bmp"));
    Doc->SaveToBmp(bmp, true);
    const QImage reference = QImage(bmp).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(reference.isNull());

    const QString pdf = File(QStringLiteral("drawing.pdf"));
    const TState before = State();
    EXPECT_TRUE(Doc->SaveToPdf(pdf, true));
    EXPECT_EQ(State(), before);
    EXPECT_EQ(QDir(Dir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), 1);

    // A4 portrait: 210 x 297 mm.
    const QSizeF size = PdfPageSize(pdf);
    EXPECT_NEAR(size.width(), 210 / 25.4 * 72, 0.5) << size.width();
    EXPECT_NEAR(size.height(), 297 / 25.4 * 72, 0.5) << size.height();
    EXPECT_TRUE(RunTool(QStringLiteral("pdfinfo"), {pdf})
                    .contains(QRegularExpression(QStringLiteral("Creator:\\s+VeVAV\\n"))));

    // Every text once, a block's lines in order; the outlined text is not text.
    const QString text = PdfText(pdf);
    qsizetype last = -1;
    for (const QString& t : v.Texts) {
        EXPECT_EQ(text.count(t), 1) << t.toStdString() << " in\n" << text.toStdString();
        if (t.startsWith(QStringLiteral("Plain"))) {
            EXPECT_GT(text.indexOf(t), last);
            last = text.indexOf(t);
        }
    }
    EXPECT_FALSE(text.contains(QStringLiteral("OutlineText")));

    // Every font is embedded.
    const QStringList fonts =
        RunTool(QStringLiteral("pdffonts"), {pdf}).split('\n', Qt::SkipEmptyParts);
    ASSERT_GT(fonts.size(), 2) << "a header and at least one font";
    for (qsizetype i = 2; i < fonts.size(); ++i) {
        const QStringList cols = fonts[i].split(' ', Qt::SkipEmptyParts);
        ASSERT_GE(cols.size(), 5) << fonts[i].toStdString();
        EXPECT_EQ(cols[cols.size() - 5], QStringLiteral("yes")) << fonts[i].toStdString();
    }

    // Inside the fills the page shows what the bitmap export shows; the gradient stays inside
    // its ellipse.
    const QImage page = RenderPdf(pdf);
    ASSERT_FALSE(page.isNull());
    std::vector<TPoint> samples = v.Inside;
    samples.push_back({160, 410}); // the ellipse's middle
    for (const TPoint& p : samples)
        EXPECT_TRUE(Near(page.pixel(p.X, p.Y), reference.pixel(p.X, p.Y)))
            << p.X << ", " << p.Y << ": " << std::hex << page.pixel(p.X, p.Y) << " vs "
            << reference.pixel(p.X, p.Y);
    EXPECT_TRUE(Near(page.pixel(v.BesideEllipse.X, v.BesideEllipse.Y), qRgb(250, 240, 200), 2));
}

// An empty drawing too: a page on which nothing is painted is still a page.
TEST_F(VectorExportTest, PdfPageFollowsThePagesSizeAndOrientation)
{
    struct TCase {
        TPageStyle Style;
        TPageOrientation Orientation;
        double WidthMm, HeightMm;
    };
    for (const TCase& c : {TCase{TPageStyle::A4, TPageOrientation::poLandscape, 297, 210},
                           TCase{TPageStyle::A5, TPageOrientation::poPortrait, 148, 210}}) {
        Doc->SetPageOrientation(c.Orientation);
        Doc->SetPageStyle(c.Style);
        const QString pdf = File(QStringLiteral("page.pdf"));
        ASSERT_TRUE(Doc->SaveToPdf(pdf, false));
        const QSizeF size = PdfPageSize(pdf);
        EXPECT_NEAR(size.width(), c.WidthMm / 25.4 * 72, 0.5) << c.WidthMm;
        EXPECT_NEAR(size.height(), c.HeightMm / 25.4 * 72, 0.5) << c.HeightMm;
    }
}

TEST_F(VectorExportTest, PdfIsTheSameAtEveryZoom)
{
    BuildVectorDrawing(*Doc);
    QString texts[2];
    QImage pages[2];
    const double zooms[2] = {1, 3};
    for (int i = 0; i < 2; ++i) {
        Doc->SetZoom(zooms[i]);
        const QString pdf = File(QStringLiteral("zoom%1.pdf").arg(i));
        const TState before = State();
        ASSERT_TRUE(Doc->SaveToPdf(pdf, true));
        EXPECT_EQ(State(), before) << zooms[i];
        texts[i] = PdfText(pdf);
        pages[i] = RenderPdf(pdf);
    }
    EXPECT_EQ(texts[0], texts[1]);
    EXPECT_FALSE(pages[0].isNull());
    EXPECT_TRUE(pages[0] == pages[1]);
}

TEST_F(VectorExportTest, PdfOfTheSelectionIsItsBox)
{
    const TVectorDrawing v = BuildVectorDrawing(*Doc);
    const QString pdf = File(QStringLiteral("selection.pdf"));
    EXPECT_FALSE(Doc->SaveSelectedToPdf(pdf)) << "nothing selected";
    EXPECT_FALSE(QFile::exists(pdf));

    SelectRedBoxAndHatchedRectangleAtZoom2(v);
    const TState before = State();
    ASSERT_TRUE(Doc->SaveSelectedToPdf(pdf));
    EXPECT_EQ(State(), before);
    const QSizeF size = PdfPageSize(pdf);
    EXPECT_NEAR(size.width(), 620 * 0.75, 0.5);
    EXPECT_NEAR(size.height(), 280 * 0.75, 0.5);
    // The red box lands in the page's bottom left corner, moved by the box's corner.
    const QImage page = RenderPdf(pdf);
    ASSERT_FALSE(page.isNull());
    EXPECT_TRUE(Near(page.pixel(100 - 60, 590 - 340), qRgb(255, 0, 0)));
    EXPECT_TRUE(Near(page.pixel(300, 100), qRgb(255, 255, 255), 2)) << "nothing else drawn";
}

TEST_F(VectorExportTest, PdfGuardsKeepTheDocumentAndTheOldFile)
{
    ExpectGuards(QStringLiteral("kept.pdf"), &TVeVAV::SaveToPdf, &TVeVAV::SaveSelectedToPdf);
}

TEST_F(VectorExportTest, SvgGuardsKeepTheDocumentAndTheOldFile)
{
    ExpectGuards(QStringLiteral("kept.svg"), &TVeVAV::SaveToSvg, &TVeVAV::SaveSelectedToSvg);
}

TEST_F(VectorExportTest, SvgOfTheDrawingHasThePageTextsClipsAndFillsOfTheBitmapExport)
{
    Doc->SetColorOfBackGround(RGB(250, 240, 200));
    const TVectorDrawing v = BuildVectorDrawing(*Doc);
    Doc->SetZoom(1);
    const QString bmp = File(QStringLiteral("drawing.bmp"));
    Doc->SaveToBmp(bmp, true);
    const QImage reference = QImage(bmp).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(reference.isNull());

    const QString svg = File(QStringLiteral("drawing.svg"));
    const TState before = State();
    EXPECT_TRUE(Doc->SaveToSvg(svg, true));
    EXPECT_EQ(State(), before);
    EXPECT_EQ(QDir(Dir.path()).entryList({QStringLiteral("*.svg")}, QDir::Files).size(), 1);

    const TSvgRead r = ReadSvg(ReadAll(svg));
    ASSERT_TRUE(r.Error.isEmpty()) << r.Error.toStdString();
    // A4 portrait in millimetres, its pixels at 96 per inch as the view box.
    EXPECT_EQ(r.Root.value(QStringLiteral("version")), QStringLiteral("1.1"));
    EXPECT_EQ(r.Root.value(QStringLiteral("width")), QStringLiteral("210mm"));
    EXPECT_EQ(r.Root.value(QStringLiteral("height")), QStringLiteral("297mm"));
    EXPECT_EQ(r.Root.value(QStringLiteral("viewBox")), QStringLiteral("0 0 794 1123"));

    // Texts are text, in the order they are drawn; the outlined text is a path.
    EXPECT_EQ(r.Texts, v.Texts);
    for (qsizetype i = 0; i < r.Texts.size(); ++i) {
        const QXmlStreamAttributes& a = r.TextAttributes[size_t(i)];
        const QString family = a.value(QStringLiteral("font-family")).toString();
        EXPECT_TRUE(family.startsWith(QStringLiteral("'DejaVu Sans'"))) << family.toStdString();
        EXPECT_EQ(a.value(QStringLiteral("font-size")), QStringLiteral("16px"));
        // Only the turned text turns, about its own starting point.
        const QRegularExpression turn(QStringLiteral("^rotate\\(30 ([0-9.]+) ([0-9.]+)\\)$"));
        const QRegularExpressionMatch m = turn.match(a.value(QStringLiteral("transform")));
        EXPECT_EQ(m.hasMatch(), r.Texts[i] == QStringLiteral("TurnedText"))
            << r.Texts[i].toStdString();
        if (m.hasMatch()) {
            EXPECT_EQ(m.captured(1), a.value(QStringLiteral("x")));
            EXPECT_EQ(m.captured(2), a.value(QStringLiteral("y")));
        }
    }
    // The gradient and the turned picture are pictures, each inside its shape's clip; the
    // hatch is one pattern.
    EXPECT_EQ(r.Counts.at(QStringLiteral("image")), 2);
    EXPECT_EQ(r.UnclippedImages, 0);
    EXPECT_GE(r.Counts.at(QStringLiteral("clipPath")), 2);
    EXPECT_EQ(r.Counts.at(QStringLiteral("pattern")), 1);

    const QImage page = RenderSvg(svg, 794, 1123);
    ASSERT_FALSE(page.isNull());
    std::vector<TPoint> samples = v.Inside;
    for (const TPoint p : {TPoint{160, 360}, TPoint{160, 410}, TPoint{160, 460}})
        samples.push_back(p); // the gradient, from top to bottom
    for (const TPoint& p : samples)
        EXPECT_TRUE(Near(page.pixel(p.X, p.Y), reference.pixel(p.X, p.Y)))
            << p.X << ", " << p.Y << ": " << std::hex << page.pixel(p.X, p.Y) << " vs "
            << reference.pixel(p.X, p.Y);
    EXPECT_TRUE(Near(page.pixel(v.BesideEllipse.X, v.BesideEllipse.Y), qRgb(250, 240, 200), 2));
}

TEST_F(VectorExportTest, SvgIsTheSameBytesAtEveryZoom)
{
    BuildVectorDrawing(*Doc);
    QByteArray documents[2];
    const double zooms[2] = {1, 3};
    for (int i = 0; i < 2; ++i) {
        Doc->SetZoom(zooms[i]);
        const QString svg = File(QStringLiteral("zoom%1.svg").arg(i));
        ASSERT_TRUE(Doc->SaveToSvg(svg, true));
        documents[i] = ReadAll(svg);
    }
    EXPECT_FALSE(documents[0].isEmpty());
    EXPECT_TRUE(documents[0] == documents[1]);
}

// A text line through the whole export, and the writer given text and a face name directly: the
// painter lays a tab out as a gap between two pieces of text and never hands it on.
TEST_F(VectorExportTest, SvgTextKeepsMarkupCharactersAndDropsForbiddenOnes)
{
    const QChar control(0x01);
    const int32_t id = Doc->AddShapeByCode(Doc.get(), TDrawTool::SpText, {},
                                           {{40, 40}, {400, 40}, {400, 100}, {40, 100}}, 0, {});
    ShapeAs<TMyText>(Doc->GetShapeByID(id))
        ->Lines()
        .Add(QStringLiteral("a<&>\"'\tb") + control + QStringLiteral("c"));
    Doc->Repaint();
    const QString svg = File(QStringLiteral("text.svg"));
    ASSERT_TRUE(Doc->SaveToSvg(svg, false));
    const TSvgRead r = ReadSvg(ReadAll(svg));
    ASSERT_TRUE(r.Error.isEmpty()) << r.Error.toStdString();
    EXPECT_EQ(r.Texts, QStringList({QStringLiteral("a<&>\"'"), QStringLiteral("bc")}));

    const QString family = QStringLiteral("No \"Such' <Face>");
    const QString emoji = QString::fromUtf8("\xF0\x9F\x99\x82");
    const QString text = QStringLiteral("x\t<y>\r\n& ") + control + emoji + QChar(0xD800) +
                         QChar(0xFFFE) + QStringLiteral("z");
    QFont font(family);
    font.setPixelSize(12);
    font.setWeight(QFont::Bold);
    font.setItalic(true);
    font.setUnderline(true);
    font.setStrikeOut(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    TSvgWriter writer(100, 50, QSizeF(10, 5));
    writer.Text(QPointF(0, 20), text, font);
    writer.Finish();
    const TSvgRead direct = ReadSvg(writer.Document());
    ASSERT_TRUE(direct.Error.isEmpty()) << direct.Error.toStdString();
    EXPECT_EQ(direct.Texts,
              QStringList(QStringLiteral("x\t<y>\r\n& ") + emoji + QStringLiteral("z")));
    ASSERT_EQ(direct.TextAttributes.size(), 1u);
    const QXmlStreamAttributes& a = direct.TextAttributes[0];
    // The face asked for, then the one used instead.
    const QString families = a.value(QStringLiteral("font-family")).toString();
    EXPECT_TRUE(families.startsWith(QStringLiteral("'No \"Such\\' <Face>', '")))
        << families.toStdString();
    EXPECT_EQ(a.value(QStringLiteral("font-size")), QStringLiteral("12px"));
    EXPECT_EQ(a.value(QStringLiteral("font-weight")), QStringLiteral("700"));
    EXPECT_EQ(a.value(QStringLiteral("font-style")), QStringLiteral("italic"));
    EXPECT_EQ(a.value(QStringLiteral("text-decoration")), QStringLiteral("underline line-through"));
    EXPECT_EQ(a.value(QStringLiteral("letter-spacing")), QStringLiteral("2px"));
}

TEST_F(VectorExportTest, SvgOfTheSelectionIsItsBoxAndGoesOnTheClipboard)
{
    const TVectorDrawing v = BuildVectorDrawing(*Doc);
    const QString svg = File(QStringLiteral("selection.svg"));
    EXPECT_FALSE(Doc->SaveSelectedToSvg(svg)) << "nothing selected";
    EXPECT_FALSE(QFile::exists(svg));

    SelectRedBoxAndHatchedRectangleAtZoom2(v);
    const TState before = State();
    ASSERT_TRUE(Doc->SaveSelectedToSvg(svg));
    EXPECT_EQ(State(), before);
    const QByteArray document = ReadAll(svg);
    const TSvgRead r = ReadSvg(document);
    ASSERT_TRUE(r.Error.isEmpty()) << r.Error.toStdString();
    EXPECT_EQ(r.Root.value(QStringLiteral("viewBox")), QStringLiteral("0 0 620 280"));
    const auto mm = [&](const char* side) {
        return r.Root.value(QLatin1String(side)).chopped(2).toDouble(); // "...mm"
    };
    EXPECT_NEAR(mm("width"), 620 * 25.4 / 96, 1e-3);
    EXPECT_NEAR(mm("height"), 280 * 25.4 / 96, 1e-3);
    const QImage page = RenderSvg(svg, 620, 280);
    ASSERT_FALSE(page.isNull());
    EXPECT_TRUE(Near(page.pixel(100 - 60, 590 - 340), qRgb(255, 0, 0)));
    EXPECT_TRUE(Near(page.pixel(300, 100), qRgb(255, 255, 255), 2)) << "nothing else drawn";

    // The clipboard offers the same document beside the metafile.
    Doc->CopyToClipBoardAsWmf();
    EXPECT_EQ(State(), before);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat(QStringLiteral("image/emf")));
    EXPECT_TRUE(data->data(QStringLiteral("image/svg+xml")) == document);
}

// What the canvas does not use but a painter may: a clip that is a path, and a hole left by the
// odd-even rule.
TEST_F(VectorExportTest, SvgClipsToAPainterPathAndKeepsTheFillRule)
{
    TSvgRecorder recorder(200, 100, QSizeF(50, 25));
    {
        QPainter p(&recorder);
        QPainterPath circle;
        circle.addEllipse(0, 0, 100, 100);
        p.setClipPath(circle);
        p.fillRect(0, 0, 200, 100, Qt::red);
        p.setClipping(false);
        QPainterPath ring; // odd-even by default
        ring.addRect(110, 10, 80, 80);
        ring.addRect(130, 30, 40, 40);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::blue);
        p.drawPath(ring);
    }
    const QString svg = File(QStringLiteral("clip.svg"));
    {
        QFile f(svg);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(recorder.Finish());
    }
    const QImage page = RenderSvg(svg, 200, 100);
    ASSERT_FALSE(page.isNull());
    const struct {
        int X, Y;
        QRgb Colour;
    } samples[] = {{50, 50, qRgb(255, 0, 0)},    {5, 5, qRgb(255, 255, 255)},
                   {150, 5, qRgb(255, 255, 255)}, {115, 50, qRgb(0, 0, 255)},
                   {150, 50, qRgb(255, 255, 255)}};
    for (const auto& s : samples)
        EXPECT_TRUE(Near(page.pixel(s.X, s.Y), s.Colour, 2))
            << s.X << ", " << s.Y << ": " << std::hex << page.pixel(s.X, s.Y);
}

} // namespace vevav::test
