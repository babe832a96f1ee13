// Vector exports of the drawing and of the selection: page sizes, texts that stay texts with
// embedded fonts, pixels that match the bitmap export inside the fills, zoom independence, and
// the guards every output keeps (nothing moves, a failure leaves the old file).

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "OutputFixture.h"
#include "VectorDrawing.h"

namespace vevav::test {

namespace {

QString RunTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(120000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QByteArray ReadAll(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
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

class VectorExportTest : public OutputTest {
protected:
    void SetUp() override
    {
        OutputTest::SetUp();
        ASSERT_TRUE(Dir.isValid());
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            GTEST_SKIP() << "poppler-utils is not installed";
        Doc->SetPageStyle(TPageStyle::A4);
    }
    QString File(const QString& name) const { return Dir.filePath(name); }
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
    QString PdfText(const QString& file)
    {
        return RunTool(QStringLiteral("pdftotext"),
                   {QStringLiteral("-raw"), file, QStringLiteral("-")});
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
    const QStringList fonts = RunTool(QStringLiteral("pdffonts"), {pdf}).split('\n', Qt::SkipEmptyParts);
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

    // The red box (60, 560)-(140, 620) and the hatched rectangle (520, 340)-(680, 460), at a zoom
    // that must not matter.
    Doc->SetZoom(2);
    Doc->AddWorkingShapes(Doc->GetShapeByID(v.RedBoxId));
    Doc->AddWorkingShapes(Doc->GetShapeByID(v.HatchedId));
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
    Box(20, 20, 100, 60, clRed);
    FailingBox(200, 200);
    const QString pdf = File(QStringLiteral("kept.pdf"));
    {
        QFile old(pdf);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    Doc->SetZoom(2);
    const TState before = State();
    // A shape failing while painted.
    TFailingShape::FailAt = 1;
    EXPECT_THROW(Doc->SaveToPdf(pdf, true), EOutOfResources);
    EXPECT_EQ(State(), before);
    EXPECT_EQ(ReadAll(pdf), QByteArray("old"));
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files).size(), 1) << "no temporary file left";
    // A page without a size is refused before the file is touched.
    TFailingShape::FailAt = 0;
    Doc->SetPageWidth(0);
    const TState flat = State();
    EXPECT_THROW(Doc->SaveToPdf(pdf, true), EInvalidGraphic);
    EXPECT_EQ(State(), flat);
    EXPECT_EQ(ReadAll(pdf), QByteArray("old"));
    // So is a selection lying beyond any page.
    TMyShape* far = Doc->GetShapeByID(Box(20, 20, 10, 10, clBlue));
    for (TMyPoint& p : far->ThePoints)
        p.X -= 3e9f; // a corner below the integer range
    Doc->AddWorkingShapes(far);
    const TState beyond = State();
    EXPECT_THROW(Doc->SaveSelectedToPdf(pdf), EInvalidGraphic);
    EXPECT_EQ(State(), beyond);
    EXPECT_EQ(ReadAll(pdf), QByteArray("old"));
}

} // namespace vevav::test
