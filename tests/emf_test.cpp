// The metafile recorder: files painted through a canvas are read back by the tests' record walker
// (written from the file format, sharing nothing with the writer), and by independent readers when
// they are installed (emf2svg-conv with rsvg-convert, LibreOffice).

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "EmfWalker.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/EmfRecorder.h"
#include "platform/Region.h"

using namespace vevav;
using namespace vevav::test;

namespace {

TArrPoint Points(std::initializer_list<TPoint> pts)
{
    return TArrPoint(pts);
}

// What shapes paint: thin and geometric outlines, fills, a path, a clipped fill, text (turned
// too), a pattern brush and a bitmap, on a white page. No gradients, so a reader's rendering can
// be compared at sample points.
void PaintScene(TCanvas& c)
{
    // The page is filled first with the pen cleared, so the white background gets no outline. The
    // header box test later expects it to span the whole 400 x 300 picture.
    c.Brush().SetColor(clWhite);
    c.Pen().SetStyle(TPenStyle::psClear);
    c.FillRect({0, 0, 400, 300});
    c.Pen().SetStyle(TPenStyle::psSolid);
    c.Pen().SetColor(clBlack);

    c.Brush().SetColor(clRed);
    c.Rectangle(20, 20, 120, 80);
    c.Brush().SetColor(clBlue);
    c.Polygon(Points({{150, 20}, {250, 20}, {250, 80}, {150, 80}}));
    c.Brush().SetColor(clLime);
    c.Ellipse(280, 20, 380, 80);

    // A thin line drawn with the default solid black pen. The geometric pen after it is selected
    // and deselected explicitly around one polyline.
    c.MoveTo(20, 100);
    c.LineTo(380, 100);
    // The style bits, width 5 and navy are what the scene test later looks for in a pen record.
    c.SelectGeometricPen({PS_GEOMETRIC | PS_JOIN_MITER | PS_ENDCAP_FLAT, 5, clNavy});
    c.Polyline(Points({{20, 120}, {100, 140}, {180, 120}}));
    c.DeselectGeometricPen();

    c.Brush().SetColor(clYellow);
    // The path holds a closed triangle followed by an ellipse, so the recorder must write both
    // straight and curved segments inside one path before it is stroked and filled.
    c.BeginPath();
    c.MoveTo(190, 110);
    c.LineTo(200, 110);
    c.LineTo(190, 120);
    c.CloseFigure();
    c.Ellipse(200, 120, 280, 170);
    c.EndPath();
    c.StrokeAndFillPath();

    // The clip is a plain rectangle, so it is expected as a one-rectangle region record. The
    // fuchsia rectangle reaches past it on every side (290..390 against 300..340), and the null
    // selection resets it before the text.
    const TRegion clip = TRegion::CreateRectRgn({300, 120, 340, 170});
    c.SelectClipRgn(&clip);
    c.Brush().SetColor(clFuchsia);
    c.Pen().SetStyle(TPenStyle::psClear);
    c.Rectangle(290, 110, 390, 190);
    c.SelectClipRgn(nullptr);
    c.Pen().SetStyle(TPenStyle::psSolid);

    // Text is drawn with a clear brush, so no background box is painted behind it.
    c.Brush().SetStyle(TBrushStyle::bsClear);
    c.Font().SetName("Liberation Sans");
    c.Font().SetHeight(-16);
    c.Font().SetColor(clBlack);
    c.TextOut(20, 200, "Odd");
    // Escapement and orientation are in tenths of a degree, so 900 turns the second text a quarter
    // turn. Its font record must then carry 900, while the first carries 0.
    TLogFont turned = c.GetLogFont();
    turned.Escapement = 900;
    turned.Orientation = 900;
    c.SetLogFont(turned);
    c.TextOut(380, 290, "Up");

    // An 8 x 8 checker of green and white. The scene test expects the pattern brush record to hold
    // a picture of exactly this size.
    TBitmap pattern(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pattern.Canvas().SetPixels(x, y, (x + y) % 2 ? clGreen : clWhite);
    c.Brush().SetBitmap(&pattern);
    c.Rectangle(120, 190, 180, 250);
    c.Brush().SetBitmap(nullptr);

    c.Brush().SetColor(clTeal);
    // A hatched teal brush, recorded as a brush with a hatch style rather than as a pattern.
    c.Brush().SetStyle(TBrushStyle::bsDiagCross);
    c.Rectangle(20, 260, 100, 295);

    // A 4 x 3 maroon picture stretched to 80 x 60. Its three rows of 12 bytes each are checked
    // byte by byte later.
    TBitmap picture(4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            picture.Canvas().SetPixels(x, y, clMaroon);
    c.StretchDraw({200, 190, 280, 250}, picture);
}

// Paints through a canvas into a recorder of the given size and resolution and returns the
// finished file. Every file recorded this way is also handed to ExpectEmf2SvgReads before any test
// looks at it.
QByteArray Record(int width, int height, const std::function<void(TCanvas&)>& paint,
                  int ppi = 96)
{
    TEmfRecorder recorder(width, height, ppi);
    {
        // The canvas lives in its own scope and is released before it is destroyed, so Finish runs
        // only after painting through it has ended.
        TCanvas canvas(&recorder);
        paint(canvas);
        canvas.Release();
    }
    const QByteArray file = recorder.Finish();
    ExpectEmf2SvgReads(file);
    return file;
}

// Records the scene on a 400 x 300 page at the default 96 ppi.
QByteArray SceneFile()
{
    return Record(400, 300, PaintScene);
}

} // namespace

TEST(EmfRecorder, EmptyPictureHasHeaderFrameAndNoBounds)
{
    struct Case {
        int Width, Height, Ppi;
        int32_t FrameRight, FrameBottom;
    };
    // Frame right and bottom are in hundredths of a millimetre. 200 pixels at 96 ppi are 200 *
    // 2540 / 96 ≈ 5291.7, and at 120 ppi ≈ 4233.3; the expected 5291 and 4232 sit one unit under
    // the rounded span, and the heights follow the same rule.
    for (const Case& k : {Case{200, 100, 96, 5291, 2645}, Case{200, 100, 120, 4232, 2116}}) {
        SCOPED_TRACE(k.Ppi);
        const TWalk w = Walk(Record(k.Width, k.Height, [](TCanvas&) {}, k.Ppi));
        EXPECT_WELL_FORMED(w);
        ASSERT_FALSE(w.Records.empty());
        const TRec& h = w.Records.front();
        // Bounds with left 0 and right and bottom at -1 form the empty box: nothing was drawn.
        EXPECT_EQ(w.IField(h, 8), 0);
        EXPECT_EQ(w.IField(h, 16), -1);
        EXPECT_EQ(w.IField(h, 20), -1);
        EXPECT_EQ(w.IField(h, 32), k.FrameRight);
        EXPECT_EQ(w.IField(h, 36), k.FrameBottom);
        // The reference device has the screen's resolution.
        EXPECT_NEAR(w.IField(h, 72) * 25.4 / w.IField(h, 80), k.Ppi, 0.5);
        // An empty picture creates no pen at all.
        EXPECT_EQ(w.Find(tCreatePen), -1);
    }
}

TEST(EmfRecorder, SceneRecordsEveryKindOfDrawingWellFormed)
{
    const TWalk w = Walk(SceneFile());
    EXPECT_WELL_FORMED(w);
    // Each kind of drawing in the scene must leave at least one record of its type. The path's
    // triangle and ellipse account for the line and bezier records inside the path.
    for (uint32_t type : {tRectangle, tPolygon16, tEllipse, tLineTo, tPolyline16, tBeginPath,
                          tPolylineTo16, tPolyBezierTo16, tEndPath, tStrokeAndFillPath, tClipRgn,
                          tTextOutW, tCreateFont, tPatternBrush, tStretchDIBits, tSaveDC,
                          tRestoreDC})
        EXPECT_NE(w.Find(type), -1) << "record type " << type;

    // The header's box holds everything drawn, inside the picture.
    const TRec& h = w.Records.front();
    // The box is inclusive: the white page covering 0..400 x 0..300 gives 399 and 299 as right and
    // bottom.
    EXPECT_EQ(w.IField(h, 8), 0);
    EXPECT_EQ(w.IField(h, 12), 0);
    EXPECT_EQ(w.IField(h, 16), 399);
    EXPECT_EQ(w.IField(h, 20), 299);

    // The geometric pen keeps its width, join and cap; thin pens are one-pixel cosmetic pens.
    bool geometric = false, cosmetic = false;
    for (const TRec& r : w.OfType(tCreatePen)) {
        // Offsets 28, 32 and 40 are read as the pen's style, width and colour.
        const uint32_t style = w.Field(r, 28), width = w.Field(r, 32);
        if (style == (PS_GEOMETRIC | PS_JOIN_MITER | PS_ENDCAP_FLAT) && width == 5 &&
            w.Field(r, 40) == clNavy)
            geometric = true;
        // Style 0 with width 1 is what a thin solid pen must look like.
        if (style == 0 && width == 1)
            cosmetic = true;
    }
    EXPECT_TRUE(geometric);
    EXPECT_TRUE(cosmetic);
    bool hatched = false;
    for (const TRec& r : w.OfType(tCreateBrush))
        hatched |= w.Field(r, 12) == 2 && w.Field(r, 16) == clTeal && w.Field(r, 20) == 5;
    EXPECT_TRUE(hatched) << "diagonal cross hatch";

    // Fonts carry the face, the character height and the turn of the turned text.
    std::set<int32_t> escapements;
    for (const TRec& r : w.OfType(tCreateFont)) {
        // Every font record carries height -16, so the turned font keeps the character height of
        // the first.
        EXPECT_EQ(w.IField(r, 12), -16);
        QString face;
        // The face name is read as up to 32 UTF-16 units from offset 40, ending at the first zero.
        for (int i = 0; i < 32 && w.U16(r.Offset + 40 + 2 * i); ++i)
            face += QChar(w.U16(r.Offset + 40 + 2 * i));
        EXPECT_EQ(face, "Liberation Sans");
        escapements.insert(w.IField(r, 20));
    }
    EXPECT_EQ(escapements, (std::set<int32_t>{0, 900}));

    // Texts in order, each with one advance per character adding up to its width.
    std::vector<QString> texts;
    for (const TRec& r : w.OfType(tTextOutW)) {
        texts.push_back(w.Text(r));
        int32_t sum = 0;
        // Offset 44 holds the character count and offset 72 the offset of the advance array, one
        // 32-bit advance per character. A sum above 10 rules out empty or all-zero advances.
        for (uint32_t i = 0; i < w.Field(r, 44); ++i)
            sum += w.I32(r.Offset + w.Field(r, 72) + 4 * i);
        EXPECT_GT(sum, 10);
    }
    EXPECT_EQ(texts, (std::vector<QString>{"Odd", "Up"}));

    // The pattern brush holds the 8 x 8 picture; the bitmap is a 24-bit bottom-up picture
    // stretched to its rectangle.
    const TRec pattern = w.OfType(tPatternBrush).at(0);
    // Offset 16 of the pattern brush record locates its bitmap header, whose width, height and bit
    // count sit at 4, 8 and 14.
    const uint32_t bmi = uint32_t(pattern.Offset) + w.Field(pattern, 16);
    EXPECT_EQ(w.I32(bmi + 4), 8);
    EXPECT_EQ(w.I32(bmi + 8), 8);
    EXPECT_EQ(w.U16(bmi + 14), 24);
    const TRec dib = w.OfType(tStretchDIBits).at(0);
    // The destination starts at 200,190 and is 80 x 60, matching the StretchDraw rectangle {200,
    // 190, 280, 250}.
    EXPECT_EQ(w.IField(dib, 24), 200);
    EXPECT_EQ(w.IField(dib, 28), 190);
    EXPECT_EQ(w.IField(dib, 72), 80);
    EXPECT_EQ(w.IField(dib, 76), 60);
    EXPECT_EQ(w.Field(dib, 68), 0x00CC0020u);
    // Offset 56 locates the pixel bytes, and offset 60 gives their size.
    const qsizetype bits = dib.Offset + w.Field(dib, 56);
    EXPECT_EQ(w.Field(dib, 60), 3u * 12u); // three rows of 4 pixels, 12 bytes each
    // Pixels are stored blue, green, red, so byte 0 is maroon's blue and byte 2 its red.
    EXPECT_EQ(uint8_t(w.File[bits]), 0x00);     // blue
    EXPECT_EQ(uint8_t(w.File[bits + 2]), 0x80); // red: maroon
}

TEST(EmfRecorder, ClipIsSetBeforeTheClippedFillAndResetAfter)
{
    const TWalk w = Walk(SceneFile());
    EXPECT_WELL_FORMED(w);
    // The fuchsia brush marks the clipped rectangle.
    int brush = -1;
    // The last fuchsia brush is kept, and the first rectangle after it is taken as the clipped
    // fill.
    for (int i = 0; i < int(w.Records.size()); ++i)
        if (w.Records[size_t(i)].Type == tCreateBrush &&
            w.Field(w.Records[size_t(i)], 16) == clFuchsia)
            brush = i;
    ASSERT_NE(brush, -1);
    const int fill = w.Find(tRectangle, brush);
    ASSERT_NE(fill, -1);
    int set = -1;
    // The clip record taken is the last one before the fill, so an earlier clip elsewhere in the
    // scene cannot satisfy the test.
    for (int i = 0; i < fill; ++i)
        if (w.Records[size_t(i)].Type == tClipRgn)
            set = i;
    ASSERT_NE(set, -1);
    const TRec& clip = w.Records[size_t(set)];
    EXPECT_EQ(w.Field(clip, 12), 5u); // copy
    // 48 bytes are a 32-byte region header plus one 16-byte rectangle. The rectangle itself
    // therefore starts at offset 48 of the record: 16 bytes of record head plus the 32-byte region
    // header.
    EXPECT_EQ(w.Field(clip, 8), 48u); // one rectangle
    EXPECT_EQ(w.IField(clip, 48), 300);
    EXPECT_EQ(w.IField(clip, 52), 120);
    EXPECT_EQ(w.IField(clip, 56), 340);
    EXPECT_EQ(w.IField(clip, 60), 170);
    // The next clip record after the fill must carry no region data, which resets the clip. It
    // must also come before the first text.
    const int reset = w.Find(tClipRgn, fill);
    ASSERT_NE(reset, -1);
    EXPECT_EQ(w.Field(w.Records[size_t(reset)], 8), 0u);
    EXPECT_LT(reset, w.Find(tTextOutW));
}

TEST(EmfRecorder, ClipThatIsNoRectangleIsSelectedAsAPathAndEndsWithThePicture)
{
    TEmfRecorder recorder(100, 100, 96);
    {
        // The QPainter paints straight onto the recorder here, without the canvas, so the clip
        // arrives as a painter path that is no rectangle.
        QPainter p(&recorder);
        QPainterPath ellipse;
        ellipse.addEllipse(QRectF(10, 10, 60, 40));
        p.translate(5, 0); // the clip is recorded in device pixels
        p.setClipPath(ellipse);
        p.fillRect(QRect(0, 0, 80, 80), Qt::red);
    }
    const QByteArray file = recorder.Finish();
    ExpectEmf2SvgReads(file);
    const TWalk w = Walk(file);
    EXPECT_WELL_FORMED(w);
    const int select = w.Find(tSelectClipPath);
    ASSERT_NE(select, -1);
    EXPECT_EQ(w.Field(w.Records[size_t(select)], 8), 5u); // copy
    const int begin = w.Find(tBeginPath);
    ASSERT_TRUE(begin != -1 && begin < select);
    // The path starts at the ellipse's right end, moved with the painter.
    const TRec move = w.Records[size_t(begin + 1)];
    EXPECT_EQ(move.Type, 27u);
    EXPECT_EQ(w.IField(move, 8), 75);
    EXPECT_EQ(w.IField(move, 12), 30);
    const int fill = w.Find(tRectangle, select);
    ASSERT_NE(fill, -1);
    // Nothing resets the clip before the fill; the picture's end does.
    const int reset = w.Find(tClipRgn, select);
    ASSERT_GT(reset, fill);
    EXPECT_EQ(w.Field(w.Records[size_t(reset)], 8), 0u);
    EXPECT_EQ(w.Records[size_t(reset - 1)].Type, tRestoreDC);
}

TEST(EmfRecorder, PointsUse16BitRecordsOnlyWhileTheyFit)
{
    struct Case {
        int32_t Far;
        uint32_t Polygon, Polyline;
    };
    // 32767 and -32768 are the int16 limits and still fit. One past them in either direction, and
    // the int32 maximum, need the 32-bit records.
    for (const Case& k : {Case{32767, tPolygon16, tPolyline16}, Case{32768, tPolygon, tPolyline},
                          Case{-32768, tPolygon16, tPolyline16},
                          Case{-32769, tPolygon, tPolyline},
                          Case{std::numeric_limits<int32_t>::max(), tPolygon, tPolyline}}) {
        SCOPED_TRACE(k.Far);
        // Every shape gets the far point, so each kind of record meets it; the Rectangle and
        // Ellipse have it as a corner.
        const TWalk w = Walk(Record(100, 100, [&](TCanvas& c) {
            c.Brush().SetColor(clRed);
            c.Polygon(Points({{10, 10}, {k.Far, 10}, {10, 50}}));
            c.Polyline(Points({{10, 10}, {10, k.Far}}));
            c.Rectangle(10, 10, k.Far, 50);
            c.Ellipse(k.Far, 10, 20, 50);
            c.BeginPath();
            c.MoveTo(10, 10);
            c.LineTo(k.Far, 20);
            c.LineTo(10, 30);
            c.EndPath();
            c.FillPath();
        }));
        EXPECT_WELL_FORMED(w);
        ASSERT_NE(w.Find(k.Polygon), -1);
        ASSERT_NE(w.Find(k.Polyline), -1);
        const TRec poly = w.Records[size_t(w.Find(k.Polygon))];
        const bool wide = k.Polygon == tPolygon;
        // A polygon record is 28 bytes of header, box and count, then 4 bytes per 16-bit point or
        // 8 per 32-bit point. Three points give 40 or 52 bytes.
        EXPECT_EQ(poly.Size, 28u + 3u * (wide ? 8u : 4u));
        // The second point's x lies 8 bytes into the wide point list (offset 36) or 4 bytes into
        // the narrow one (offset 32), where it is read as signed 16-bit.
        const int32_t x = wide ? w.IField(poly, 36) : int16_t(w.U16(poly.Offset + 32));
        EXPECT_EQ(x, k.Far);
        // Inside a path, far points go as single 32-bit lines.
        const int begin = w.Find(tBeginPath), end = w.Find(tEndPath);
        ASSERT_LT(begin, end);
        // Inside the path only records of type 27, line, polyline, bezier and type 61 may appear.
        // With a far point no 16-bit polyline may be used.
        for (int i = begin + 1; i < end; ++i) {
            const uint32_t t = w.Records[size_t(i)].Type;
            EXPECT_TRUE(t == 27 || t == tLineTo || t == tPolylineTo16 || t == tPolyBezierTo16 ||
                        t == 61);
            if (wide) {
                EXPECT_NE(t, tPolylineTo16);
            }
        }
        // A far point never widens the header box past the picture.
        EXPECT_LE(w.IField(w.Records.front(), 16), 99);
    }
}

TEST(EmfRecorder, ObjectsAreReusedWhileTheyRepeatAndIndicesRecycled)
{
    const TWalk w = Walk(Record(200, 200, [](TCanvas& c) {
        c.Pen().SetColor(clBlack);
        c.Brush().SetColor(clRed);
        // The same black pen and red brush repeat five times, and each must be created only once.
        for (int i = 0; i < 5; ++i)
            c.Rectangle(10 * i, 10, 10 * i + 8, 18);
        // i = 0 gives colour 0, which is black again, so the pen is reused and 19 new pens follow.
        // Brush colour 0 differs from red, so 20 new brushes follow the red one, 21 in all.
        for (int i = 0; i < 20; ++i) {
            c.Pen().SetColor(TColor(i * 10));
            c.Brush().SetColor(TColor(i * 0x100));
            c.Rectangle(10, 10 * i, 18, 10 * i + 8);
        }
    }));
    EXPECT_WELL_FORMED(w);
    EXPECT_EQ(w.OfType(tCreatePen).size(), 20u); // black once (it repeats), then 19 new colours
    EXPECT_EQ(w.OfType(tCreateBrush).size(), 21u);
    // Offset 56 of the header is read as the handle count. Five or fewer means the indices of
    // deleted objects are handed out again.
    EXPECT_LE(w.U16(w.Records.front().Offset + 56), 5); // a few indices, used over and over
    // A clear pen selects the stock null pen.
    const TWalk clear = Walk(Record(50, 50, [](TCanvas& c) {
        c.Pen().SetStyle(TPenStyle::psClear);
        c.Brush().SetStyle(TBrushStyle::bsClear);
        c.Rectangle(1, 1, 20, 20);
    }));
    EXPECT_WELL_FORMED(clear);
    std::set<uint32_t> selected;
    // Offset 8 of each select record is read as the object index. The set must hold both expected
    // stock indices, one for the clear pen and one for the clear brush.
    for (const TRec& r : clear.OfType(tSelect))
        selected.insert(clear.Field(r, 8));
    EXPECT_TRUE(selected.count(0x80000008u));
    EXPECT_TRUE(selected.count(0x80000005u));
}

// ---- Independent readers -------------------------------------------------------------------

namespace {


// TColor keeps red in the low byte, green next and blue above. Each channel may differ from the
// reader's pixel by up to 40.
bool Near(QRgb c, TColor expected)
{
    return std::abs(qRed(c) - int(expected & 0xFF)) <= 40 &&
           std::abs(qGreen(c) - int((expected >> 8) & 0xFF)) <= 40 &&
           std::abs(qBlue(c) - int((expected >> 16) & 0xFF)) <= 40;
}

// The sample points of the scene and their colours (centres of the filled shapes).
struct TSample {
    int X, Y;
    TColor Color;
};
// Each point lies inside one filled area: (70,50) in the red rectangle 20..120 x 20..80, (240,220)
// in the stretched maroon picture, and (150,280) on the white page below the pattern rectangle,
// which ends at y 250.
const TSample SceneSamples[] = {
    {70, 50, clRed}, {200, 50, clBlue}, {330, 50, clLime}, {230, 145, clYellow},
    {240, 220, clMaroon}, {150, 280, clWhite},
};

void ExpectSamples(const QImage& rendered, int width, int height)
{
    ASSERT_FALSE(rendered.isNull());
    // The rendering is scaled to the scene's size first, so a reader that renders at another size
    // is still sampled at scene coordinates.
    const QImage img = rendered.scaled(width, height).convertToFormat(QImage::Format_RGB32);
    for (const TSample& s : SceneSamples)
        EXPECT_TRUE(Near(img.pixel(s.X, s.Y), s.Color))
            << s.X << "," << s.Y << ": " << std::hex << img.pixel(s.X, s.Y);
}

} // namespace

TEST(EmfReaders, Emf2SvgReadsShapesAndTextsWithTheirColours)
{
    // Without the converter the test is skipped rather than failed.
    const QString conv = QStandardPaths::findExecutable("emf2svg-conv");
    if (conv.isEmpty())
        GTEST_SKIP() << "emf2svg-conv is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString emf = dir.filePath("scene.emf"), svg = dir.filePath("scene.svg");
    QFile f(emf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(SceneFile());
    f.close();
    ASSERT_TRUE(RunTool(conv, {"-i", emf, "-o", svg}));

    QFile in(svg);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&in);
    QStringList texts;
    std::map<QString, int> elements;
    // Every start element is counted by name. Text elements are read with their children, so text
    // split into spans still comes back whole.
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) {
            ++elements[xml.name().toString()];
            if (xml.name() == u"text")
                texts << xml.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_TRUE(texts.contains("Odd")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("Up")) << texts.join('|').toStdString();
    // The scene's rectangles, polygon, ellipse and path must give at least five shape elements
    // between them, whatever element kinds the converter picks.
    EXPECT_GE(elements["path"] + elements["polygon"] + elements["rect"] + elements["ellipse"], 5);
    EXPECT_GE(elements["image"], 1);

    const QString rsvg = QStandardPaths::findExecutable("rsvg-convert");
    // When rasterising is skipped, the SVG checks above have already run.
    if (rsvg.isEmpty())
        GTEST_SKIP() << "rsvg-convert is not installed";
    const QString png = dir.filePath("scene.png");
    // The PNG is rendered at 400 x 300 on white, matching the scene's page.
    ASSERT_TRUE(RunTool(rsvg, {"-b", "white", "-w", "400", "-h", "300", "-o", png, svg}));
    ExpectSamples(QImage(png), 400, 300);
}

TEST(EmfReaders, LibreOfficeRendersTheScene)
{
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString emf = dir.filePath("scene.emf");
    QFile f(emf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(SceneFile());
    f.close();
    // LibreOffice gets a user profile inside the temporary folder and writes scene.png into the
    // same folder, which is where the samples are read.
    ASSERT_TRUE(RunTool(soffice, {"-env:UserInstallation=file://" + dir.filePath("profile"),
                              "--headless", "--convert-to", "png", "--outdir", dir.path(), emf}));
    ExpectSamples(QImage(dir.filePath("scene.png")), 400, 300);
}
