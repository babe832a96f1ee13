// BMP and JPEG pictures of the drawing: background or not, fitting the page into a bitmap, bands
// that join without a seam, libjpeg's quality tables, and files that are replaced only by complete
// new ones.

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <array>
#include <cstdio>

#include <jpeglib.h>

#include "FileBytes.h"
#include "OutputFixture.h"
#include "output/ImageExport.h"
#include "output/JpegWriter.h"
#include "platform/Bitmap.h"
#include "shapes/TextShape.h"

namespace vevav::test {

namespace {

// The luminance quantisation table of a JPEG file (DQT table 0), in natural order.
std::array<int, 64> LuminanceTable(const QByteArray& jpeg)
{
    // A DQT segment lists its 64 values in zigzag order; entry k of this table is the natural
    // (row-major) index of the k-th value, so the result can be compared with libjpeg's own table,
    // which libjpeg keeps in natural order.
    static constexpr std::array<int, 64> ZigZag = {
        0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
        41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
        30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};
    std::array<int, 64> table{};
    const auto* b = reinterpret_cast<const uint8_t*>(jpeg.constData());
    // Starts at 2 to step over the two-byte start-of-image marker; each pass reads one marker and
    // its big-endian length. The walk stops at a byte that is not a marker, at the start of scan,
    // or when fewer than five bytes are left. A file without table 0 gives all zeros.
    for (qsizetype i = 2; i + 4 < jpeg.size();) {
        if (b[i] != 0xFF)
            break;
        const int marker = b[i + 1];
        const int length = (b[i + 2] << 8) | b[i + 3];
        // One DQT segment may carry several tables back to back. Their length field counts its own
        // two bytes, so the segment's tables run from i + 4 to i + 2 + length.
        if (marker == 0xDB) {
            for (qsizetype p = i + 4; p < i + 2 + length;) {
                // The high nibble is the precision: 0 means one byte per value, anything else two
                // bytes, big-endian. The low nibble is the table id, and only id 0, the luminance
                // table, is kept.
                const int precision = b[p] >> 4, id = b[p] & 15;
                for (int k = 0; k < 64; ++k) {
                    const int v = precision ? (b[p + 1 + 2 * k] << 8) | b[p + 2 + 2 * k]
                                            : b[p + 1 + k];
                    if (id == 0)
                        table[size_t(ZigZag[size_t(k)])] = v;
                }
                // Steps over the table just read. With two 8-bit tables the length is 2 + 2 × 65 =
                // 132, so p takes the values i + 4 and i + 69, then stops at i + 134.
                p += 1 + 64 * (precision ? 2 : 1);
            }
        }
        if (marker == 0xDA)
            break;
        // The next marker follows this segment's length bytes plus its contents.
        i += 2 + length;
    }
    return table;
}

// libjpeg's own table for the quality.
std::array<int, 64> LibjpegTable(int quality)
{
    // Builds a compressor only to read the tables that jpeg_set_quality fills in; nothing is
    // encoded. It is destroyed before returning.
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    info.in_color_space = JCS_RGB;
    info.input_components = 3;
    jpeg_set_defaults(&info);
    // TRUE forces baseline values, which keeps every entry in 1..255, the same 8-bit tables a
    // baseline file carries.
    jpeg_set_quality(&info, quality, TRUE);
    std::array<int, 64> table{};
    for (size_t k = 0; k < 64; ++k)
        table[k] = info.quant_tbl_ptrs[0]->quantval[k];
    jpeg_destroy_compress(&info);
    return table;
}

// Mean absolute difference per channel, over every pixel of a. Callers must pass images of equal
// size. One pixel that differs by 3 in red alone gives 3 / 3 = 1.0.
double MeanDifference(const QImage& a, const QImage& b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

class ImageExportTest : public OutputTest {
protected:
    void SetUp() override
    {
        OutputTest::SetUp();
        ASSERT_TRUE(Dir.isValid());
        // A mix of what bands must join: lines, an ellipse, text, a filled box. (Slanted thin
        // lines are left out: Qt steps them from where they enter the band, see the note on
        // BandedFilesEqualTheWholePicture.)
        Doc->SetColorOfBackGround(clYellow);
        Box(20, 20, 100, 60, clRed);
        Doc->AddShapeByCode(Doc.get(), TDrawTool::SpLine, {}, {{5, 3}, {5, 317}}, 0, {});
        Doc->AddShapeByCode(Doc.get(), TDrawTool::SpLine, {}, {{400, 10}, {30, 10}}, 0, {});
        Doc->AddShapeByCode(Doc.get(), TDrawTool::SpEllipse, {},
                            {{200, 100}, {380, 100}, {380, 250}, {200, 250}}, 0, {});
        const int32_t text = Doc->AddShapeByCode(
            Doc.get(), TDrawTool::SpText, {}, {{60, 200}, {260, 200}, {260, 260}, {60, 260}}, 0, {});
        ShapeAs<TMyText>(Doc->GetShapeByID(text))->Lines().Add(QStringLiteral("Banded text"));
    }
    void TearDown() override
    {
        // Puts the band size back so that one test's setting does not carry into the next.
        SetExportBandRows(0);
        OutputTest::TearDown();
    }
    QString File(const char* name) const { return Dir.filePath(QLatin1String(name)); }
    QTemporaryDir Dir;
};

} // namespace

TEST_F(ImageExportTest, BmpFileWithAndWithoutTheBackground)
{
    Doc->SaveToBmp(File("with.bmp"), true);
    Doc->SaveToBmp(File("without.bmp"), false);
    const QImage with(File("with.bmp"));
    const QImage without(File("without.bmp"));
    ASSERT_EQ(with.size(), QSize(Doc->Width(), Doc->Height()));
    EXPECT_EQ(PixelAt(with, 450, 5), clYellow);
    EXPECT_EQ(PixelAt(without, 450, 5), clWhite);
    EXPECT_EQ(PixelAt(with, 50, 50), clRed);
    EXPECT_EQ(PixelAt(without, 50, 50), clRed);
}

TEST_F(ImageExportTest, BandedFilesEqualTheWholePicture)
{
    // 1 << 20 rows is more than the picture's height, so the whole picture is a single band. Seven
    // rows then give 321 / 7 = 45 full bands and one band of 6 rows, with joins that cross the
    // shapes.
    SetExportBandRows(1 << 20);
    Doc->SaveToBmp(File("whole.bmp"), true);
    Doc->SaveToJpg(File("whole.jpg"), 75, true);
    SetExportBandRows(7);
    Doc->SaveToBmp(File("banded.bmp"), true);
    Doc->SaveToJpg(File("banded.jpg"), 75, true);
    const QByteArray whole = ReadAll(File("whole.bmp"));
    // A 54-byte header, then 321 rows of 465 × 3 = 1395 bytes each, padded to the next multiple of
    // four (1396).
    ASSERT_EQ(whole.size(), 54 + (465 * 3 + 1) * 321);
    EXPECT_TRUE(whole == ReadAll(File("banded.bmp")));
    EXPECT_TRUE(ReadAll(File("whole.jpg")) == ReadAll(File("banded.jpg")));
    // And the picture is the screen's.
    Doc->DeSelectedAllShapesByCode();
    Doc->Repaint();
    EXPECT_EQ(QImage(File("whole.bmp")).convertToFormat(QImage::Format_RGB32), Doc->Surface());
}

TEST_F(ImageExportTest, BitmapTakesThePageFitted)
{
    // A4 portrait is 794 x 1123 at zoom 1: into 400 x 300 at the scale 300 / 1123, leaving the
    // right part without shapes.
    Doc->SetPageStyle(TPageStyle::A4);
    Doc->SetZoom(1.5);
    Box(0, 0, 794, 1123, clBlue);
    const QSize size(Doc->Width(), Doc->Height());
    TBitmap bmp;
    // Fits the page at a scale of 300 / 1123. The page's 794 pixels become about 212 across, so x
    // = 210 is inside the page and x = 300 is past it. Zoom and size must come back unchanged.
    Doc->SaveToBmp(bmp, 400, 300, true);
    ASSERT_EQ(bmp.Width(), 400);
    ASSERT_EQ(bmp.Height(), 300);
    EXPECT_EQ(PixelAt(bmp.Image(), 100, 150), clBlue);
    EXPECT_EQ(PixelAt(bmp.Image(), 210, 150), clBlue); // 794 × 300 / 1123 = 212.1
    EXPECT_NE(PixelAt(bmp.Image(), 300, 150), clBlue);
    EXPECT_EQ(Doc->Zoom(), 1.5);
    EXPECT_EQ(QSize(Doc->Width(), Doc->Height()), size);
}

TEST_F(ImageExportTest, JpegQualityTablesAreLibjpegs)
{
    qint64 sizes[3] = {};
    int i = 0;
    for (int q : {10, 75, 100}) {
        SCOPED_TRACE(q);
        Doc->SaveToJpg(File("q.jpg"), q, true);
        const QByteArray bytes = ReadAll(File("q.jpg"));
        EXPECT_EQ(LuminanceTable(bytes), LibjpegTable(q));
        sizes[i++] = bytes.size();
    }
    // Compares the sizes from quality 10 and quality 100, which the loop stores in that order.
    EXPECT_LT(sizes[0] * 2, sizes[2]) << "quality 10 is much smaller than 100";
    // Qualities beyond the range are clamped.
    Doc->SaveToJpg(File("q.jpg"), 0, true);
    EXPECT_EQ(LuminanceTable(ReadAll(File("q.jpg"))), LibjpegTable(1));
    Doc->SaveToJpg(File("q.jpg"), 1000, true);
    EXPECT_EQ(LuminanceTable(ReadAll(File("q.jpg"))), LibjpegTable(100));
}

TEST_F(ImageExportTest, JpegAtQuality95DecodesCloseToTheSource)
{
    Doc->SaveToBmp(File("source.bmp"), true);
    Doc->SaveToJpg(File("near.jpg"), 95, true);
    const QImage source = QImage(File("source.bmp")).convertToFormat(QImage::Format_RGB32);
    const QImage decoded = QImage(File("near.jpg")).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(decoded.size(), source.size());
    EXPECT_LT(MeanDifference(decoded, source), 2.0);
    // A second decoder, independent of Qt, must also read the file back close to the source.
    // Without djpeg the test is skipped after the Qt check has run.
    const QString djpeg = QStandardPaths::findExecutable(QStringLiteral("djpeg"));
    if (djpeg.isEmpty())
        GTEST_SKIP() << "djpeg is not installed";
    QProcess p;
    p.start(djpeg, {QStringLiteral("-bmp"), QStringLiteral("-outfile"), File("djpeg.bmp"),
                    File("near.jpg")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QImage byDjpeg = QImage(File("djpeg.bmp")).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(byDjpeg.size(), source.size());
    EXPECT_LT(MeanDifference(byDjpeg, source), 2.0);
}

TEST_F(ImageExportTest, FilesTooLargeOrUnwritableChangeNothing)
{
    const QString existing = File("existing.bmp");
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    // Each case sets its own bounds, so two checks are made. The state after sizing must survive
    // the failed save, and setting the original bounds again must restore the first state.
    const TState before = State();
    struct Case {
        const char* Name;
        int32_t W, H;
        std::function<void()> Run;
        bool InvalidGraphic;
    };
    // 40000 × 40000 × 3 bytes is about 4.8 billion, more than 4 GiB. 70000 is more than 65535, the
    // largest side a JPEG frame header can hold. The missing-folder cases must raise a create
    // error, and the folder must not be made.
    const Case cases[] = {
        {"BMP over 4 GiB", 40000, 40000, [&] { Doc->SaveToBmp(existing, true); }, true},
        {"JPEG 70,000 wide", 70000, 100, [&] { Doc->SaveToJpg(existing, 75, true); }, true},
        {"JPEG 70,000 high", 100, 70000, [&] { Doc->SaveToJpg(existing, 75, true); }, true},
        {"JPEG to a missing folder", 465, 321,
         [&] { Doc->SaveToJpg(File("missing/x.jpg"), 75, true); }, false},
        {"BMP to a missing folder", 465, 321,
         [&] { Doc->SaveToBmp(File("missing/x.bmp"), true); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Doc->SetBounds(40, 89, c.W, c.H);
        const TState sized = State();
        if (c.InvalidGraphic)
            EXPECT_THROW(c.Run(), EInvalidGraphic);
        else
            EXPECT_THROW(c.Run(), EFCreateError);
        EXPECT_EQ(State(), sized);
        // Every case writes to the same existing file, and its three old bytes must still be there
        // afterwards.
        EXPECT_EQ(ReadAll(existing), QByteArray("old"));
    }
    Doc->SetBounds(40, 89, 465, 321);
    EXPECT_EQ(State(), before);
    EXPECT_FALSE(QFile::exists(File("missing")));
}

TEST_F(ImageExportTest, AFailurePartWayKeepsTheOldFile)
{
    const QString existing = File("existing.jpg");
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    // The failing box, together with 50-row bands, makes the save fail while it is drawing, not
    // before it opens the output.
    FailingBox(300, 20);
    SetExportBandRows(50);
    Doc->Repaint(); // a text block settles its points when first painted
    const TState before = State();
    for (int n : {1}) {
        // The draw counter is reset before each save, so FailAt counts draws within that save
        // alone.
        TFailingShape::Drawn = 0;
        TFailingShape::FailAt = n;
        EXPECT_THROW(Doc->SaveToJpg(existing, 75, true), EOutOfResources);
        EXPECT_EQ(State(), before);
        TFailingShape::Drawn = 0;
        EXPECT_THROW(Doc->SaveToBmp(existing, true), EOutOfResources);
        EXPECT_EQ(State(), before);
        EXPECT_EQ(ReadAll(existing), QByteArray("old"));
        // The old file is the only file left in the folder, so a failed save removes anything it
        // wrote.
        EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files).size(), 1) << "no temporary left";
    }
    // Turns the failure off, so the closing repaint draws every shape without any error being
    // recorded.
    TFailingShape::FailAt = 0;
    Doc->Repaint();
    EXPECT_TRUE(Recorder().Errors.isEmpty());
}

TEST_F(ImageExportTest, ABitmapThatCannotBeAllocatedChangesNothing)
{
    // Far wider than any picture the platform allocates.
    Doc->SetZoom(1.5);
    TBitmap target(7, 5);
    target.Canvas().SetPixels(3, 3, clLime);
    // Finishes drawing on the canvas, so that the lime pixel is in the image that is checked at
    // the end.
    target.Canvas().Release();
    const TState before = State();
    // A bitmap 100,000,000 pixels wide cannot be allocated. The target must keep its 7 × 5 size
    // and its pixel, and the document must keep its state.
    EXPECT_THROW(Doc->SaveToBmp(target, 100'000'000, 1, true), EOutOfResources);
    EXPECT_EQ(State(), before);
    EXPECT_EQ(QSize(target.Width(), target.Height()), QSize(7, 5));
    EXPECT_EQ(PixelAt(target.Image(), 3, 3), clLime);
}

TEST_F(ImageExportTest, ALibjpegErrorRaisesAndFreesTheEncoder)
{
    // Finishing twice is a call the library refuses in its state: the error comes back as an
    // exception, the encoder is freed (a leak fails this test), and a later call raises too.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TJpegWriter writer(buffer, 4, 2, 75);
    QImage rows(4, 2, QImage::Format_RGB32);
    rows.fill(Qt::red);
    writer.WriteRows(rows);
    // The first Finish completes the file. The buffer size taken here must not change after the
    // two refused calls that follow.
    writer.Finish();
    const qint64 size = buffer.size();
    EXPECT_GT(size, 0);
    EXPECT_THROW(writer.Finish(), EInvalidGraphic);
    EXPECT_THROW(writer.Finish(), EInvalidGraphic);
    EXPECT_EQ(buffer.size(), size);
}

} // namespace vevav::test
