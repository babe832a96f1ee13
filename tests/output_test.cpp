// Printing and previews: placement on the printer's page at its resolution, offset and scale, the
// choice and order of shapes, the page furniture, grey printing, and that a job failing at any
// drawing call leaves the document as it was.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <limits>

#include "OutputFixture.h"
#include "platform/Bitmap.h"
#include "shapes/TextShape.h"

namespace vevav::test {

namespace {

// Sizes the bitmap to w x h and paints all of it in c with a solid brush. It releases the canvas
// before returning, as the tests do before reading an image. It returns the same bitmap, so a call
// can be passed straight to SetBkBitmap.
TBitmap& Filled(TBitmap& bmp, int w, int h, TColor c)
{
    bmp.SetSize(w, h);
    bmp.Canvas().Brush().SetColor(c);
    bmp.Canvas().Brush().SetStyle(TBrushStyle::bsSolid);
    bmp.Canvas().FillRect(Rect(0, 0, w, h));
    bmp.Canvas().Release();
    return bmp;
}

} // namespace

// Each case expects the print scale to be the smaller resolution over 96 times the user scale, for
// example 600 / 96 = 6.25, and twice that, 12.5, at user scale 2. With no offset, the corner at
// 100 lands on 625, and the inside and outside points lie on either side of the pen that straddles
// it.
TEST_F(OutputTest, PrintPlacesShapesByResolutionOffsetAndScale)
{
    Doc->SetPrintABorder(false);
    struct Case {
        const char* Name;
        int32_t XRes, YRes;
        TPoint Offset;
        double UserScale;
        double Zoom;         // the print scale the shapes draw at
        TPoint Inside, Outside; // printer pixels just inside and outside the box's corner
    };
    // The box spans document (100, 100) to (120, 120). Document (0, 0) lands on the paper's
    // corner: an offset of 144 printer pixels moves everything up-left by 144 printer pixels
    // (23.04 document pixels at 600 dpi and scale 1), at every resolution and scale.
    const Case cases[] = {
        // Outlines are pens of Round(zoom) printer pixels centred on the edge.
        {"600 dpi", 600, 600, {0, 0}, 1, 6.25, {627, 627}, {618, 618}},
        {"offset 144", 600, 600, {144, 144}, 1, 6.25, {483, 483}, {474, 474}},
        {"offset at scale 2", 600, 600, {144, 144}, 2, 12.5, {1108, 1108}, {1096, 1096}},
        {"smaller resolution wins", 300, 600, {0, 0}, 1, 3.125, {315, 315}, {308, 308}},
    };
    // A single box serves every case, because each Print draws a fresh page from the same
    // document.
    Box(100, 100, 20, 20, clRed);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Printer->XRes = c.XRes;
        Printer->YRes = c.YRes;
        Printer->Offset = c.Offset;
        // 2000 pixels keeps the box's far corner on the page in every case, the largest being 120
        // × 12.5 − 144 = 1356.
        Printer->PW = Printer->PH = 2000;
        // An empty layer list prints every layer. The later layer test shows that this includes a
        // hidden layer.
        Doc->Print({}, c.UserScale);
        EXPECT_TRUE(Printer->Delivered);
        EXPECT_DOUBLE_EQ(Printer->ZoomSeen, c.Zoom);
        // Printing changes the zoom only for the printer's drawing. The document's own zoom is 1
        // again afterwards.
        EXPECT_EQ(Doc->Zoom(), 1.0);
        EXPECT_EQ(PixelAt(Printer->Page, c.Inside.X, c.Inside.Y), clRed);
        EXPECT_EQ(PixelAt(Printer->Page, c.Outside.X, c.Outside.Y), clWhite);
    }
}

TEST_F(OutputTest, PrintChoosesVisibleTopLevelShapesOfTheLayers)
{
    Doc->SetPrintABorder(false);
    Printer->XRes = Printer->YRes = 96; // scale 1: printer pixels are document pixels
    const int32_t layer0 = Doc->CurrentLayerId();
    const int32_t onHidden = Box(10, 10, 20, 20, clRed);
    // Layer 0 and its red box are hidden before layer 1 is made. The first print still shows the
    // red box, because hiding a layer does not keep its shapes off paper.
    Doc->InVisibleLayerByID(layer0);
    const int32_t layer1 = Doc->NewLayer(QStringLiteral("L1"), true);
    const int32_t a = Box(100, 10, 20, 20, clBlue);
    const int32_t b = Box(130, 10, 20, 20, clBlue);
    const int32_t c = Box(200, 10, 20, 20, clGreen);
    const int32_t d = Box(230, 10, 20, 20, clGreen);
    TMyShape* hiddenGroup =
        Doc->GetShapeByID(Doc->GroupShapes({Doc->GetShapeByID(a), Doc->GetShapeByID(b)}, false));
    hiddenGroup->SetVisible(false);
    Doc->GroupShapes({Doc->GetShapeByID(c), Doc->GetShapeByID(d)}, false);
    // Only one member of a visible group is hidden, so only that member is left off the page.
    Doc->GetShapeByID(d)->SetVisible(false);

    Doc->Print({}, 1);
    EXPECT_EQ(PixelAt(Printer->Page, 15, 15), clRed) << "a hidden layer still prints";
    EXPECT_EQ(PixelAt(Printer->Page, 105, 15), clWhite) << "a hidden group prints nothing";
    EXPECT_EQ(PixelAt(Printer->Page, 135, 15), clWhite);
    EXPECT_EQ(PixelAt(Printer->Page, 205, 15), clGreen) << "a group's visible member";
    EXPECT_EQ(PixelAt(Printer->Page, 235, 15), clWhite) << "a group's hidden member";

    // Naming layer 1 leaves out the red box on layer 0, even though layer 0 is the one that was
    // hidden.
    Doc->Print({layer1}, 1);
    EXPECT_EQ(PixelAt(Printer->Page, 15, 15), clWhite) << "only the layer named";
    EXPECT_EQ(PixelAt(Printer->Page, 205, 15), clGreen);

    // A layer named twice chooses its shapes once.
    Doc->DeleteShapeById(onHidden, false);
    // The failing box goes onto the current layer, so layer 0 is made current first. The count of
    // draws is reset just before the print, so a count of 1 shows that the doubled layer was
    // walked once.
    Doc->SetCurrentLayerId(layer0);
    FailingBox(300, 10);
    TFailingShape::Drawn = 0;
    Doc->Print({layer0, layer0}, 1);
    EXPECT_EQ(TFailingShape::Drawn, 1);
}

// Box a (10..50) overlaps box b (30..70) on 30..50. With a selected after b, red at (35, 35) shows
// that a was drawn last. Blue at (65, 65) shows the printer offset of 50 was not applied.
TEST_F(OutputTest, PrintSelectedShapesDrawsInSelectionOrderWithoutTheOffset)
{
    Doc->SetPrintABorder(false);
    Printer->XRes = Printer->YRes = 96;
    Printer->Offset = {50, 50};
    const int32_t a = Box(10, 10, 40, 40, clRed);
    const int32_t b = Box(30, 30, 40, 40, clBlue);
    Box(200, 200, 10, 10, clGreen);
    Doc->SelectShapeByCode(b, true);
    Doc->SelectShapeByCode(a, false);
    Doc->PrintSelectedShapes(1);
    EXPECT_EQ(PixelAt(Printer->Page, 35, 35), clRed) << "the shape selected last is on top";
    EXPECT_EQ(PixelAt(Printer->Page, 65, 65), clBlue);
    EXPECT_EQ(PixelAt(Printer->Page, 205, 205), clWhite) << "not selected";
}

TEST_F(OutputTest, GreyOnABlackAndWhitePrinterOrAGreyJob)
{
    Doc->SetPrintABorder(false);
    Printer->XRes = Printer->YRes = 96;
    // The canvas pen and brush a shape sets up take the grey (fills and geometric outlines use
    // the shape's own colours, and the device greys those).
    const int32_t line = Doc->AddShapeByCode(Doc.get(), TDrawTool::SpLine, {}, {{10, 20}, {60, 20}},
                                             0, {});
    // Only the line's pen colour is set. The expected grey comes from averaging its channels.
    Doc->GetShapeByID(line)->Pen().SetColor(RGB(200, 50, 20));
    struct Case {
        int32_t Colors;
        bool GrayScale;
        TColor Expected;
    };
    // The cases check a colour printer with a colour job, a printer that reports 2 colours, and a
    // colour printer with a grey job. Only the first keeps the pen's colour.
    const TColor grey = RGB(90, 90, 90); // (200 + 50 + 20) div 3
    for (const Case& c : {Case{0, false, RGB(200, 50, 20)}, Case{2, false, grey},
                          Case{0, true, grey}}) {
        Printer->Colors = c.Colors;
        Printer->SetGrayScale(c.GrayScale);
        EXPECT_EQ(Doc->IsBlackWhitePrinter(), c.Expected == grey);
        Doc->Print({}, 1);
        // NumColors is checked as 2 for every grey case and 0 otherwise, so a grey job on a colour
        // printer also draws with a 2-colour canvas.
        EXPECT_EQ(Printer->Canvas().NumColors(), c.Expected == grey ? 2 : 0);
        EXPECT_EQ(Printer->Canvas().Pen().Color(), c.Expected) << c.Colors << c.GrayScale;
    }
}

TEST_F(OutputTest, PageFurnitureOnThePrinter)
{
    // A 100 x 50 picture centred at scale 2 on a 1000 x 800 page: (400, 350) to (600, 450).
    Doc->SetPrintABorder(false);
    TBitmap picture;
    Doc->SetBkBitmap(&Filled(picture, 100, 50, clRed));
    Doc->SetBkBitmapMode(TBkBitmapMode::Center);
    // 192 dpi gives scale 192 / 96 = 2, so the 100 x 50 picture covers 200 x 100 printer pixels.
    // Red must fill (400, 350) through (599, 449), with white just outside both corners.
    Printer->XRes = Printer->YRes = 192;
    Doc->Print({}, 1);
    EXPECT_EQ(PixelAt(Printer->Page, 400, 350), clRed);
    EXPECT_EQ(PixelAt(Printer->Page, 599, 449), clRed);
    EXPECT_EQ(PixelAt(Printer->Page, 399, 349), clWhite);
    EXPECT_EQ(PixelAt(Printer->Page, 600, 450), clWhite);

    // The head aligned right ends 20 × 6.25 = 125 printer pixels from the right edge.
    Doc->SetBkBitmap(nullptr);
    Doc->SetPageHead(QStringLiteral("HEAD"));
    Doc->PageHeadFont().SetSize(10);
    // At 600 dpi the scale is 6.25. A right-aligned head should end 20 document pixels, which is
    // 125 printer pixels, before the page's right edge.
    Doc->SetPageHeadAlignment(TAlignment::taRightJustify);
    Printer->XRes = Printer->YRes = 600;
    Doc->Print({}, 1);
    // The scan looks for the rightmost dark pixel in the top 300 rows. The tolerance of 8 allows
    // for the glyph's own side bearing.
    int right = -1;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < Printer->PW; ++x)
            if (qGray(Printer->Page.pixel(x, y)) < 128)
                right = std::max(right, x);
    EXPECT_NEAR(right, Printer->PW - 125, 8);
}

TEST_F(OutputTest, TiledPicturesOfZeroAndThreePixels)
{
    Doc->SetPrintABorder(false);
    TBitmap tile(2, 2);
    tile.Canvas().SetPixels(0, 0, clRed);
    tile.Canvas().SetPixels(1, 0, clBlue);
    tile.Canvas().SetPixels(0, 1, clGreen);
    tile.Canvas().SetPixels(1, 1, clYellow);
    Doc->SetBkBitmap(&tile);
    Doc->SetBkBitmapMode(TBkBitmapMode::Tiled);
    // A width of 301 is 100 tiles of 3 plus 1, so the last column shows a clipped tile.
    Printer->PW = 301;
    Printer->PH = 200;

    // Scale 0.2: a tile of Round(0.4) = 0 pixels draws no picture.
    Printer->XRes = Printer->YRes = 20;
    // Scale 20 / 96 × 0.96 = 0.2. A 2-pixel tile becomes Round(0.4) = 0 pixels, so the page must
    // stay pure white.
    Doc->Print({}, 0.96);
    EXPECT_EQ(Printer->Page.convertToFormat(QImage::Format_RGB32),
              [&] { QImage white(301, 200, QImage::Format_RGB32); white.fill(Qt::white); return white; }());

    // Scale 1.5: 3-pixel tiles, the same pixels as stretching the picture into every tile.
    Printer->XRes = Printer->YRes = 144;
    Doc->Print({}, 1);
    TBitmap expected(301, 200);
    // Each 3 x 3 cell gets the 2 x 2 tile stretched into it, including the cell clipped at x =
    // 300. The printed page must match this pixel for pixel.
    for (int x = 0; x < 301; x += 3)
        for (int y = 0; y < 200; y += 3)
            expected.Canvas().StretchDraw(Rect(x, y, x + 3, y + 3), tile);
    expected.Canvas().Release();
    EXPECT_EQ(Printer->Page, expected.Image());
}

TEST_F(OutputTest, AFailedPrintLeavesTheDocumentAsItWas)
{
    // Every piece of furniture and a few shapes, so that a failure can come from each.
    Doc->SetPrintBackground(true);
    Doc->SetPageHead(QStringLiteral("Head"));
    Doc->SetPageFoot(QStringLiteral("Foot"));
    TBitmap picture;
    Doc->SetBkBitmap(&Filled(picture, 10, 10, clAqua));
    Doc->SetBkBitmapMode(TBkBitmapMode::Tiled);
    Box(10, 10, 40, 20, clRed);
    Box(60, 10, 40, 20, clBlue);
    Printer->Offset = {30, 40};
    Printer->PW = Printer->PH = 1200;
    // The document repaints first, so the failed prints run against a document that has already
    // drawn on screen and has a non-empty WillDrawShapesNo.
    Doc->Repaint();
    ASSERT_FALSE(Doc->WillDrawShapesNo.empty());

    // A successful print counts the printer's drawing calls. More than 5 means the page
    // background, head, foot, picture and both boxes each add calls that a failure can hit.
    Doc->Print({}, 0.25);
    const int32_t calls = Printer->Calls;
    ASSERT_GT(calls, 5);
    const TState before = State();
    // A failure is injected at every call in turn. Each failure must abort the job and deliver
    // nothing, and must leave State() exactly as it was before any print.
    for (int32_t n = 1; n <= calls; ++n) {
        SCOPED_TRACE(n);
        Printer->FailAt = n;
        EXPECT_THROW(Doc->Print({}, 0.25), EPrinter);
        EXPECT_TRUE(Printer->Aborted);
        EXPECT_FALSE(Printer->Delivered);
        EXPECT_FALSE(Printer->Printing());
        EXPECT_EQ(State(), before);
    }
    Printer->FailAt = 0;
    // A screen repaint after all the failures must draw as usual and record no error.
    Doc->Repaint();
    EXPECT_TRUE(Recorder().Errors.isEmpty());
    EXPECT_EQ(PixelAt(Doc->Surface(), 20, 20), clRed);
}

TEST_F(OutputTest, AFailedBitmapExportOrPreviewLeavesEverythingAsItWas)
{
    Box(10, 10, 40, 20, clRed);
    FailingBox(60, 10);
    Box(110, 10, 40, 20, clBlue);
    const TState before = State();
    TBitmap target;
    Filled(target, 7, 5, clLime);
    // The loop runs only once, with the failing box throwing on its first draw.
    for (int32_t n = 1; n <= 1; ++n) {
        // Drawn is reset before each call, so the same FailAt hits the export and the preview
        // alike.
        TFailingShape::Drawn = 0;
        TFailingShape::FailAt = n;
        EXPECT_THROW(Doc->SaveToBmp(target, 400, 300, true), EOutOfResources);
        EXPECT_EQ(State(), before);
        TFailingShape::Drawn = 0;
        EXPECT_THROW(Doc->PrintPreview({}, target, 0.5), EOutOfResources);
        EXPECT_EQ(State(), before);
        // The target keeps its 7 x 5 lime contents, so a failed export or preview writes nothing
        // into it.
        EXPECT_EQ(target.Width(), 7);
        EXPECT_EQ(PixelAt(target.Image(), 3, 3), clLime);
    }
    TFailingShape::FailAt = 0;
    Doc->Repaint();
    EXPECT_TRUE(Recorder().Errors.isEmpty());
    EXPECT_EQ(PixelAt(Doc->Surface(), 20, 20), clRed);
}

TEST_F(OutputTest, SizesAndScalesThatCannotBeUsedChangeNothing)
{
    TBitmap target;
    Filled(target, 7, 5, clLime);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* Name;
        std::function<void()> Run;
    };
    const Case cases[] = {
        {"bitmap width 0", [&] { Doc->SaveToBmp(target, 0, 10, true); }},
        {"bitmap height -1", [&] { Doc->SaveToBmp(target, 10, -1, true); }},
        {"preview scale 0", [&] { Doc->PrintPreview({}, target, 0); }},
        {"preview scale -1", [&] { Doc->PreviewSelectedShapes(target, -1); }},
        {"preview scale NaN", [&] { Doc->PrintPreview({}, target, nan); }},
        {"low-memory MaxWidth 0", [&] { Doc->PrintPreviewLowMem({}, target, 0, 10, 1); }},
        {"low-memory MaxHeight -1", [&] { Doc->PrintPreviewLowMem({}, target, 10, -1, 1); }},
        {"print scale 0", [&] { Doc->Print({}, 0); }},
        {"print scale NaN", [&] { Doc->Print({}, nan); }},
        {"print scale infinite", [&] { Doc->PrintSelectedShapes(inf); }},
    };
    Box(10, 10, 20, 20, clRed);
    const TState before = State();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_THROW(c.Run(), EInvalidGraphic);
        EXPECT_EQ(State(), before);
        EXPECT_EQ(target.Width(), 7);
        EXPECT_EQ(PixelAt(target.Image(), 3, 3), clLime);
        EXPECT_FALSE(Printer->Printing());
        // A null page shows that no printer job began, rather than a job that began and was then
        // aborted.
        EXPECT_TRUE(Printer->Page.isNull()) << "no job began";
    }
}

TEST_F(OutputTest, PreviewSizeClippingAndBackgroundPicture)
{
    Doc->SetPageStyle(TPageStyle::A4);
    Doc->SetPrintABorder(false); // the border follows the bitmap's edges
    Box(20, 20, 400, 40, clBlue);
    TBitmap full, low;
    // An A4 page at scale 1 and 96 dpi is 210 / 25.4 × 96 ≈ 793.7, giving 794, by 297 / 25.4 × 96
    // ≈ 1122.5, giving 1123.
    Doc->PrintPreview({}, full, 1);
    EXPECT_EQ(full.Width(), 794);
    EXPECT_EQ(full.Height(), 1123);
    // MaxWidth 200 is narrower than the page, so the low-memory preview keeps the left 200
    // columns. MaxHeight 5000 is larger than the page, so the full height is kept.
    Doc->PrintPreviewLowMem({}, low, 200, 5000, 1);
    EXPECT_EQ(low.Width(), 200);
    EXPECT_EQ(low.Height(), 1123);
    EXPECT_EQ(low.Image(), full.Image().copy(0, 0, 200, 1123)) << "clipped, not scaled down";
    EXPECT_EQ(Doc->Zoom(), 1.0);

    // A centred 100 x 50 picture at preview scale 0.5 sits where the print puts it: 50 x 25 in
    // the middle of the 397 x 561 page, whatever the control's size.
    TBitmap picture;
    Doc->SetBkBitmap(&Filled(picture, 100, 50, clRed));
    Doc->SetBkBitmapMode(TBkBitmapMode::Center);
    TBitmap half;
    // At scale 0.5 the page is 397 x 561 and the picture is 50 x 25. It starts at ((397 − 50) / 2,
    // (561 − 25) / 2), which is (173, 268), and its last pixel is (222, 292).
    Doc->PrintPreview({}, half, 0.5);
    ASSERT_EQ(half.Width(), 397);
    ASSERT_EQ(half.Height(), 561);
    EXPECT_EQ(PixelAt(half.Image(), 173, 268), clRed);
    EXPECT_EQ(PixelAt(half.Image(), 222, 292), clRed);
    EXPECT_EQ(PixelAt(half.Image(), 172, 267), clWhite);
    EXPECT_EQ(PixelAt(half.Image(), 223, 293), clWhite);
}

// One job through the PDF printer, read back with poppler's tools when they are installed.
TEST_F(OutputTest, PdfPrinterWritesOnePageOfTheDrawing)
{
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    // If pdfinfo is not on the path, the test is skipped and nothing is checked.
    if (pdfinfo.isEmpty())
        GTEST_SKIP() << "poppler-utils is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("page.pdf"));
    auto pdf = std::make_unique<TQtPrinter>(true);
    pdf->SetFileName(file);
    int32_t calls = 0, failAt = 0;
    // Every drawing call increments calls and throws when it reaches failAt. While failAt is 0 the
    // count starts at 1, so no call ever matches.
    pdf->Canvas().OnDrawing = [&] {
        if (++calls == failAt)
            throw EPrinter(QStringLiteral("disk full"));
    };
    // The PDF printer is moved into the recorder, so the document's prints from here on go to the
    // file.
    Recorder().TestPrinter = std::move(pdf);

    Doc->SetPageStyle(TPageStyle::A4);
    Doc->SetPageHead(QStringLiteral("HeadOfPage"));
    Doc->SetPageFoot(QStringLiteral("FootOfPage"));
    Box(100, 100, 100, 50, clRed);
    Box(300, 400, 60, 60, clBlue);
    const int32_t text = Doc->AddShapeByCode(Doc.get(), TDrawTool::SpText, {},
                                             {{100, 600}, {400, 600}, {400, 700}, {100, 700}}, 0,
                                             {});
    ShapeAs<TMyText>(Doc->GetShapeByID(text))->Lines().Add(QStringLiteral("FirstLine"));
    ShapeAs<TMyText>(Doc->GetShapeByID(text))->Lines().Add(QStringLiteral("SecondLine"));
    Doc->Print({}, 1);
    const TState before = State();
    ASSERT_TRUE(QFile::exists(file));
    // The directory holds only the finished page.pdf, so nothing else written during the job
    // remains.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1) << "no temporary file left";
    const QByteArray printed = [&] { QFile f(file); f.open(QIODevice::ReadOnly); return f.readAll(); }();

    auto run = [](const QString& program, const QStringList& args) {
        QProcess p;
        p.start(program, args);
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    const QString info = run(pdfinfo, {file});
    // An A4 page is about 595 x 842 points. The pattern also accepts 841 to allow for rounding.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12]"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\b"))));

    const QString text2 = run(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), file,
                                                            QStringLiteral("-")});
    // pdftotext -raw writes the text to stdout. Each string appearing once means the head, foot
    // and both text lines were each printed once.
    EXPECT_EQ(text2.count(QStringLiteral("HeadOfPage")), 1) << text2.toStdString();
    EXPECT_EQ(text2.count(QStringLiteral("FootOfPage")), 1);
    EXPECT_EQ(text2.count(QStringLiteral("FirstLine")), 1);
    EXPECT_EQ(text2.count(QStringLiteral("SecondLine")), 1);

    // At 96 dpi a page pixel is a document pixel.
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"),
                                     QStringLiteral("-png"), QStringLiteral("-singlefile"), file,
                                     dir.filePath(QStringLiteral("page"))});
    const QImage page(dir.filePath(QStringLiteral("page.png")));
    ASSERT_FALSE(page.isNull());
    auto near = [](QRgb a, TColor b) {
        return std::abs(qRed(a) - GetRValue(b)) < 8 && std::abs(qGreen(a) - GetGValue(b)) < 8 &&
               std::abs(qBlue(a) - GetBValue(b)) < 8;
    };
    // The points sit inside each box: (150, 125) lies within 100..200 x 100..150, and (330, 430)
    // within 300..360 x 400..460. (250, 300) lies between them. Each channel is allowed to differ
    // by less than 8 for anti-aliasing.
    EXPECT_TRUE(near(page.pixel(150, 125), clRed));
    EXPECT_TRUE(near(page.pixel(330, 430), clBlue));
    EXPECT_TRUE(near(page.pixel(250, 300), clWhite));
    // The text block's lines are glyphs of the document's size inside its box (100, 600) to
    // (400, 700), none beyond it (inside the page border).
    auto darkIn = [&](int l, int t, int r, int b) {
        int n = 0;
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x)
                n += qGray(page.pixel(x, y)) < 128;
        return n;
    };
    EXPECT_GT(darkIn(100, 600, 400, 700), 50);
    // Four bands frame the text box at the left, right, below and above. All must be free of dark
    // pixels, so no glyph spills outside (100, 600)..(400, 700).
    EXPECT_EQ(darkIn(30, 560, 100, 740) + darkIn(400, 560, 760, 740) + darkIn(100, 700, 400, 740) +
                  darkIn(100, 560, 400, 600),
              0);

    // A job failing at any drawing call leaves the earlier file and no other.
    const int32_t total = calls;
    for (failAt = 1; failAt <= total; ++failAt) {
        SCOPED_TRACE(failAt);
        calls = 0;
        EXPECT_THROW(Doc->Print({}, 1), EPrinter);
        EXPECT_EQ(State(), before);
        // After each failed job only page.pdf is left, with no partial or temporary file beside
        // it.
        EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("page.pdf*")}, QDir::Files),
                  QStringList{QStringLiteral("page.pdf")});
    }
    failAt = 0;
    // The file still has the size of the earlier good print, so no failed job overwrote it.
    EXPECT_EQ(QFileInfo(file).size(), printed.size());

}

} // namespace vevav::test
