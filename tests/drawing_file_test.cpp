// The drawing file: what the writer stores byte for byte, what the reader makes of every version,
// the component's state after a load, user data and the 8-bit text of the file.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstring>
#include <functional>

#include "DocumentFixture.h"
#include "DocumentSnapshot.h"
#include "DrawingFileBuilder.h"
#include "DrawingState.h"
#include "EveryClassDrawing.h"
#include "persist/ShapeRecords.h"
#include "platform/Stream.h"

using namespace vevav;
using namespace vevav::test;

namespace {

// Returns every byte the component writes, failing the test if the save reports an error.
QByteArray Save(TVeVAV& d)
{
    TMemoryStream s;
    EXPECT_TRUE(d.SaveToStream(s));
    return s.Bytes();
}

bool Load(TVeVAV& d, const QByteArray& bytes)
{
    TMemoryStream s(bytes);
    s.SetPosition(s.Size());  // the load reads from the start whatever the position
    return d.LoadFromStream(s);
}

// A component holding things a load must replace: shapes, an undo step, the clipboard, a
// selection, user data, another zoom.
void FillWithOtherThings(TVeVAV& d)
{
    // The 300 × 200 size and zoom 2 differ from the saved drawing, so a load has to reset them.
    d.SetBounds(0, 0, 300, 200);
    const int32_t id = d.AddShapeByCode(&d, TDrawTool::SpRectangle, QStringLiteral("Old"),
                                        {{1, 1}, {9, 1}, {9, 9}, {1, 9}}, 0, {});
    d.SelectShapeByCode(id, true);
    d.MemShapes.push_back(d.CreateShapeByName(QStringLiteral("TMyEllipse")));
    d.UserData().AddKeyandValue(QStringLiteral("title"), QStringLiteral("old"));
    d.UserData().AddKeyandValue(QStringLiteral("only-old"), QStringLiteral("x"));
    d.SetZoom(2);
}

class DrawingFileTest : public DocumentTest {};

} // namespace

// ---- Round trip ------------------------------------------------------------------------------------

TEST_F(DrawingFileTest, EveryClassAndFieldSurvivesSaveAndLoadAndSavesTheSameBytes)
{
    // The bytes of this first save are compared with a save of the loaded copy at the end.
    BuildEveryClassDrawing(*Doc);
    ASSERT_EQ(Doc->CheckIntegrity(), QString());
    const QByteArray first = Save(*Doc);

    TVeVAV loaded;
    FillWithOtherThings(loaded);
    // An older version set beforehand must be replaced by the file's XP.j.
    loaded.SetDiskFileVersion(QStringLiteral("XP.e"));
    ASSERT_TRUE(Load(loaded, first));

    const auto before = Snapshot(*Doc);
    const auto after = Snapshot(loaded);
    EXPECT_EQ(after, before) << Differences(after, before);
    // The zoom is reset to 1 and the size read back at zoom 1, 465 × 321.
    EXPECT_EQ(loaded.Zoom(), 1.0);
    EXPECT_EQ(loaded.Width(), 465);
    EXPECT_EQ(loaded.Height(), 321);
    EXPECT_EQ(loaded.ColorOfBackGround(), Doc->ColorOfBackGround());
    EXPECT_EQ(loaded.TheUNIT(), TUnits::inch);
    EXPECT_EQ(loaded.BkBitmap().Image(), Doc->BkBitmap().Image());
    EXPECT_EQ(loaded.BkBitmapMode(), TBkBitmapMode::Stretch);
    EXPECT_EQ(loaded.Ratio(), 2.5);
    EXPECT_EQ(loaded.Tag(), 77);
    EXPECT_EQ(loaded.UserData().UserDataRecord(), Doc->UserData().UserDataRecord());
    ASSERT_EQ(loaded.MyLayers.size(), 2u);
    EXPECT_EQ(loaded.MyLayers[1].LayerName, QStringLiteral("Second"));
    EXPECT_FALSE(loaded.MyLayers[1].Visible);
    EXPECT_EQ(loaded.CurrentLayerId(), Doc->CurrentLayerId());
    // The next identifier is one past the highest loaded one.
    EXPECT_EQ(loaded.NextShapeId, Doc->MyShapes.back()->ShapeId + 1);
    EXPECT_EQ(loaded.NextLayerId, 2);
    EXPECT_EQ(loaded.DiskFileVersion(), QStringLiteral("XP.j"));
    // A load leaves no undo history, no clipboard shapes, no selection and no loading flag.
    EXPECT_TRUE(loaded.UndoRedoShapes.empty());
    EXPECT_TRUE(loaded.MemShapes.empty());
    EXPECT_EQ(loaded.GetSelectedShapesCount(), 0);
    EXPECT_FALSE(loaded.IsLoading);
    EXPECT_EQ(loaded.CheckIntegrity(), QString());

    // Fields the snapshot does not show come back too: the second save is the first.
    EXPECT_EQ(Save(loaded), first);
}

TEST_F(DrawingFileTest, LoadedDrawingPaintsAndEditsAsUsual)
{
    BuildEveryClassDrawing(*Doc);
    TVeVAV loaded;
    loaded.SetBounds(0, 0, 50, 50);
    ASSERT_TRUE(Load(loaded, Save(*Doc)));
    loaded.Repaint();  // gradients are built at the first paint
    EXPECT_FALSE(loaded.MyShapes[0]->GradBmp.Empty());
    const int32_t id = loaded.AddShapeByCode(&loaded, TDrawTool::SpRectangle, {},
                                             {{1, 1}, {9, 1}, {9, 9}, {1, 9}}, 0, {});
    // New shapes continue from the loaded identifiers.
    EXPECT_EQ(id, loaded.NextShapeId - 1);
    EXPECT_EQ(loaded.PopFromUndoRedoShapeList(), -1);
    EXPECT_EQ(loaded.CheckIntegrity(), QString());
}

TEST_F(DrawingFileTest, SavingReportsAFailingStreamWithoutRaising)
{
    // A file opened for reading only takes no bytes.
    const QString path = QDir::temp().filePath(QStringLiteral("vevav-readonly-drawing.bin"));
    {
        // Creates an empty file so that it exists to be opened read-only.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    TFileStream readOnly(path, TFileMode::fmOpenRead);
    // The failure comes back as false, not as an exception.
    EXPECT_FALSE(Doc->SaveToStream(readOnly));
    QFile::remove(path);
}

TEST_F(DrawingFileTest, AZoomedDrawingStoresItsSizeAtZoomOne)
{
    Doc->SetZoom(2);
    Doc->SetBounds(0, 0, 1000, 800);
    const QByteArray bytes = Save(*Doc);
    TMemoryStream s(bytes);
    // The width follows the 218 bytes of fixed text and the 4-byte colour, at offset 222. Zoom 2
    // at 1000 × 800 stores 500 × 400.
    s.SetPosition(222);
    EXPECT_EQ(s.ReadInt32(), 500);
    EXPECT_EQ(s.ReadInt32(), 400);
    TVeVAV loaded;
    ASSERT_TRUE(Load(loaded, bytes));
    EXPECT_EQ(loaded.Zoom(), 1.0);
    EXPECT_EQ(loaded.Width(), 500);
    EXPECT_EQ(loaded.Height(), 400);
}

// ---- Golden bytes ----------------------------------------------------------------------------------

namespace {

// The header and settings of a fresh component of 465 x 321 pixels, field by field.
TBytes FreshDrawingStart(int32_t shapeCount)
{
    // The five fixed-width text fields take 64 + 64 + 16 + 10 + 64 = 218 bytes.
    TBytes t;
    t.Fixed("Velmorastudioware", 64);
    t.Fixed("Quorvelantimbrasterfolquinadrexilumbo", 64);
    t.Fixed("XP.j", 16);
    t.Fixed("20091209", 10);
    t.Fixed("", 64);
    t.U32(0xFFFFFF);           // background white
    t.I32(465).I32(321);       // size at zoom 1
    t.U8(1);                   // millimetres
    t.I64(0);                  // no background picture
    t.I32(2);                  // centred
    t.F64(1.0);                // ratio
    t.I32(0);                  // tag
    t.I32(0);                  // no user data
    t.I32(1);                  // one layer
    // The layer record holds the name length 6, the name, identifier 0, then 1 for visible.
    t.I32(6).Raw("Layer0").I32(0).I32(1);
    t.I32(0);                  // current layer
    t.I32(shapeCount);
    return t;
}

} // namespace

TEST_F(DrawingFileTest, AnEmptyDrawingIsWrittenExactlyAsTheFormatLaysItOut)
{
    const QByteArray expected = FreshDrawingStart(0).b;
    // 218 bytes of fixed text plus the settings, one layer and the counts make 289 bytes.
    EXPECT_EQ(expected.size(), 218 + 4 + 4 + 4 + 1 + 8 + 4 + 8 + 4 + 4 + 4 + 18 + 4 + 4);
    EXPECT_EQ(Save(*Doc), expected);

    TVeVAV loaded;
    ASSERT_TRUE(Load(loaded, expected));
    EXPECT_EQ(loaded.GetShapesCount(), 0);
    // The test expects the next identifier to be 1 here, even with no shapes loaded.
    EXPECT_EQ(loaded.NextShapeId, 1);
    EXPECT_EQ(loaded.NextLayerId, 1);
}

TEST_F(DrawingFileTest, ARectangleIsWrittenExactlyAsTheFormatLaysItOut)
{
    // Every written field is set to a chosen value, so each byte of the expected record can be
    // traced.
    TMyShape* r = Doc->CreateAddShapeByName(QStringLiteral("TMyRectangle"));
    ASSERT_EQ(r->ShapeId, 0);
    r->SetName(QStringLiteral("Box"));
    r->SetCaption(QStringLiteral("Hi"));
    r->ThePoints = {{1.5f, 2}, {11.5f, 2}, {11.5f, 7}, {1.5f, 7}};
    r->LinkPoints.clear();
    r->TextOutPoint = {6.5f, 4.5f};
    r->Pen().SetColor(0x0000FF);
    r->Pen().SetWidth(3);
    r->Pen().SetStyle(TPenStyle::psDot);
    r->Pen().SetMode(TPenMode::pmCopy);
    r->Brush().SetColor(0x00FF00);
    r->Brush().SetStyle(TBrushStyle::bsDiagCross);
    r->Font().SetName(QStringLiteral("Arial"));
    r->Font().SetCharset(0);
    r->Font().SetColor(0x112233);
    // 9 points × 96 / 72 = 12 pixels, stored as a negative height.
    r->Font().SetSize(9);  // height -12 at 96 pixels per inch
    r->Font().SetPitch(TFontPitch::fpVariable);
    r->Font().SetStyle(fsBold | fsUnderline);

    TBytes t = FreshDrawingStart(1);
    // Each shape record opens with its class name in a 16-byte field.
    t.Fixed("TMyRectangle", 16);
    t.I32(3).Raw("Box");                 // name
    t.I32(0).I32(0).I32(0).I32(-1);     // identifier, number, layer, no parent
    t.I32(0).I32(0);                     // no children, no connectors
    t.I32(4).F32(1.5f).F32(2).F32(11.5f).F32(2).F32(11.5f).F32(7).F32(1.5f).F32(7);
    t.I32(0);                            // no link points
    t.F32(6.5f).F32(4.5f);               // info anchor
    t.I32(0).F32(0);                     // tag, angle
    t.I64(0).U32(0x00FF00).U8(7);        // brush: no pattern, colour, diagonal cross
    t.I32(2).Raw("Hi");                  // caption
    t.U32(0xFFFFFF).U32(0);              // gradient colours
    // The font is stored as name length 5 and the name, charset 0, colour, height −12, size 9,
    // pitch 1 and 96 pixels per inch, with bold and underline together stored as 5.
    t.I32(5).Raw("Arial").U8(0).U32(0x112233).I32(-12).I32(9).U8(1).I32(96).U8(5);
    t.I32(0).I32(0);                     // reserved
    t.U8(23);                            // no gradient
    t.I32(0);                            // info
    t.U32(0x0000FF).U8(4).U8(2).I32(3);  // pen: colour, copy, dotted, width
    t.I32(0);                            // no user data
    t.U8(0).U8(0).U8(1);                 // not mirrored, visible
    t.I32(0).U8(0);                      // no info lines, left
    t.I32(10).U8(0).I32(10).U8(0);       // log height, use, width, not locked
    t.U8(0).U8(0).U8(1).U8(1).U8(1);     // round cap and join, handles, resize, rotate
    EXPECT_EQ(Save(*Doc), t.b);
}

// ---- Older versions --------------------------------------------------------------------------------

namespace {

struct TOlderCase {
    const char* Name;
    std::function<QByteArray()> Bytes;
    std::function<void(TVeVAV&)> Check;
};

// Gives the exact bit pattern of a single through memcpy, so rounding can be checked to the last
// bit.
uint32_t Bits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

// Two rectangles, numbers 0 and 1, each list the connector (number 2, identifier 3) in their links
// and carry one link point.
QByteArray ConnectorDrawing(char v)
{
    TRecordFields a, b, c;
    a.Links = {2};
    b.Links = {2};
    a.LinkPoints = b.LinkPoints = {{1, 1}};
    c.Points = {{0, 0}, {5, 5}};
    c.ShapeNo = 2;
    c.ShapeId = 3;
    TBytes line = CommonRecord(v, c);
    LineExtension(line, 2);
    LinkExtension(line, v, 0, 0, 1, 0, 1);
    return Drawing(v, {}, {Rect(v, 0, a), Rect(v, 1, b), Entry("TMyLinkLine", line)});
}

// The connector is the third shape of ConnectorDrawing.
const TMyLinkLine& Connector(TVeVAV& d)
{
    return *ShapeAs<TMyLinkLine>(d.MyShapes[2]);
}

const std::vector<TOlderCase>& OlderCases()
{
    // Each case builds one file in an older version when called and checks what the reader made of
    // it.
    static const std::vector<TOlderCase> cases = {
        {"XP.7 has no reserved bytes",
         [] {
             TRecordFields r;
             r.PenWidth = 5;
             r.Info = "seven";
             return Drawing('7', {}, {Rect('7', 0, r)});
         },
         [](TVeVAV& d) {
             EXPECT_EQ(d.MyShapes[0]->Pen().Width(), 5);
             EXPECT_EQ(d.MyShapes[0]->Info(), QStringLiteral("seven"));
         }},
        {"XP.6 has the reserved bytes",
         [] {
             TRecordFields r;
             r.PenWidth = 6;
             r.Info = "six";
             return Drawing('6', {}, {Rect('6', 0, r)});
         },
         [](TVeVAV& d) {
             EXPECT_EQ(d.MyShapes[0]->Pen().Width(), 6);
             EXPECT_EQ(d.MyShapes[0]->Info(), QStringLiteral("six"));
         }},
        {"XP.4 connector has no draw style", [] { return ConnectorDrawing('4'); },
         [](TVeVAV& d) {
             EXPECT_EQ(Connector(d).LinkLineDrawStyle(), TLinkLineDrawStyle::lldsHV);
             EXPECT_EQ(Connector(d).EndSpNo(), 1);
             EXPECT_EQ(Connector(d).ArrowStyle(), TArrowStyle::ARight);
         }},
        {"XP.5 connector has a draw style", [] { return ConnectorDrawing('5'); },
         [](TVeVAV& d) {
             EXPECT_EQ(Connector(d).LinkLineDrawStyle(), TLinkLineDrawStyle::lldsFree);
             EXPECT_EQ(Connector(d).EndSpNo(), 1);
         }},
        {"XP.h image has filters but no transparency",
         [] {
             TBytes t = CommonRecord('h', {});
             TBitmap picture;
             SmallPicture(picture, 2, 2, 1);
             TMemoryStream bmp;
             picture.SaveToStream(bmp);
             // The bitmap length as 64 bits and its bytes come first, then brightness −40,
             // contrast 50 and three single-byte flags. The transparency mode is not stored, and
             // the check expects tmAuto.
             t.I64(bmp.Size()).Raw(bmp.Bytes()).I32(-40).I32(50).U8(1).U8(0).U8(1);
             return Drawing('h', {}, {Entry("TMyImage", t)});
         },
         [](TVeVAV& d) {
             const auto& image = *ShapeAs<TMyImage>(d.MyShapes[0]);
             EXPECT_EQ(image.Bitmap().Width(), 2);
             EXPECT_EQ(image.Brightness(), -40);
             EXPECT_EQ(image.Contrast(), 50);
             EXPECT_TRUE(image.Transparent());
             EXPECT_TRUE(image.GrayScale());
             EXPECT_EQ(image.TransparentMode(), TTransparentMode::tmAuto);
         }},
        {"a layer stored as visible 2 is hidden",
         [] {
             TDrawingFields f;
             f.Layers = {{"Layer0", 0, 2}};
             return Drawing('j', f, {});
         },
         [](TVeVAV& d) { EXPECT_FALSE(d.MyLayers[0].Visible); }},
        {"a name whose length field says 300 has 44 bytes",
         [] {
             // The length field claims 300 bytes but only 44 follow. The check expects the name to
             // end there and the fields after it to read as usual, with four points and identifier
             // 1.
             TBytes t;
             t.Text(300, QByteArray(44, 'a'));
             TRecordFields r;
             const QByteArray rest = CommonRecord('j', r).b.mid(4 + 1);  // after the name "S"
             t.Raw(rest);
             return Drawing('j', {}, {Entry("TMyRectangle", t)});
         },
         [](TVeVAV& d) {
             EXPECT_EQ(d.MyShapes[0]->Name(), QString(44, QLatin1Char('a')));
             EXPECT_EQ(d.MyShapes[0]->ShapeId, 1);
             EXPECT_EQ(d.MyShapes[0]->ThePoints.size(), 4u);
         }},
        {"XP.3 points, angle and info anchor are extended values",
         [] {
             TRecordFields r;
             r.Points = {{10.5, -20.25}, {1e6, 0.375}};
             r.TextOut = {3.75, 4.5};
             r.Angle = 0.5;
             r.Tag = 9;
             return Drawing('3', {}, {Rect('3', 0, r)});
         },
         [](TVeVAV& d) {
             const TMyShape& s = *d.MyShapes[0];
             EXPECT_EQ(s.ThePoints, (TArrMyPoint{{10.5f, -20.25f}, {1e6f, 0.375f}}));
             EXPECT_EQ(s.TextOutPoint, (TMyPoint{3.75f, 4.5f}));
             EXPECT_EQ(s.Angle(), 0.5f);
             EXPECT_EQ(s.Tag(), 9);
         }},
        {"XP.2 points are counts only and the info anchor is extended",
         [] {
             TRecordFields r;
             r.LinkPoints = {{1, 1}, {2, 2}};
             r.TextOut = {7.25, 8.5};
             return Drawing('2', {}, {Rect('2', 0, r)});
         },
         [](TVeVAV& d) {
             const TMyShape& s = *d.MyShapes[0];
             EXPECT_EQ(s.ThePoints, TArrMyPoint(4, TMyPoint{}));
             EXPECT_EQ(s.LinkPoints, TArrMyPoint(2, TMyPoint{}));
             EXPECT_EQ(s.TextOutPoint, (TMyPoint{7.25f, 8.5f}));
             EXPECT_EQ(d.DiskFileVersion(), QStringLiteral("XP.2"));
         }},
        {"an extended value is rounded to single precision once",
         [] {
             // 1 + 2^-24 + 2^-60: just above the halfway point between two singles, which a
             // detour through a double (1 + 2^-24, a tie) would round down to 1.
             TBytes t = CommonRecord('3', {});
             // 4 + 1 + 16 + 4 + 4 + 4 = 33 is where the first point's X starts, and its 10 bytes
             // are replaced.
             const int at = 4 + 1 + 4 * 4 + 4 + 4 + 4;  // name, numbers, counts, point count
             QByteArray b = t.b;
             TBytes ext;
             ext.Ext(0x8000008000000008ull, 0x3FFF);
             b.replace(at, 10, ext.b);
             return Drawing('3', {}, {Entry("TMyRectangle", TBytes{b})});
         },
         [](TVeVAV& d) { EXPECT_EQ(Bits(d.MyShapes[0]->ThePoints[0].X), 0x3F800001u); }},
    };
    return cases;
}

} // namespace

TEST_F(DrawingFileTest, OlderVersionsAreReadFieldByField)
{
    // Each load goes into a component already holding other things, so every case also checks they
    // are replaced and that no undo step is left.
    for (const TOlderCase& c : OlderCases()) {
        SCOPED_TRACE(c.Name);
        TVeVAV d;
        FillWithOtherThings(d);
        ASSERT_TRUE(Load(d, c.Bytes()));
        c.Check(d);
        EXPECT_EQ(d.CheckIntegrity(), QString());
        EXPECT_TRUE(d.UndoRedoShapes.empty());
    }
}

TEST(ShapeRecordReading, TheEmptyVersionReadsOnlyTheFieldsEveryVersionHasWithoutAComponent)
{
    TRecordFields r;
    r.Name = "Lib";
    r.PenWidth = 7;
    r.UserData = {{"not", "read"}};
    TBytes t = CommonRecord('?', r);
    t.I32(25).U8(40).U8(2).U8(3);  // line extension
    TMemoryStream s(t.b);
    TMyLine line(nullptr);
    // The Empty version, with no component behind the shape.
    TRecordContext context = TRecordContext::ForStream(TRecordVersion::Empty, s.Size());
    ReadShapeRecord(s, line, context);
    // Ending at the last byte shows that everything was consumed, including the skipped user data
    // and the line extension.
    EXPECT_EQ(s.Position(), s.Size());
    EXPECT_EQ(line.Name(), QStringLiteral("Lib"));
    EXPECT_EQ(line.ThePoints, TArrMyPoint(4, TMyPoint{}));
    EXPECT_EQ(line.Pen().Width(), 7);
    EXPECT_EQ(line.ArrowStyle(), TArrowStyle::ADouble);
    EXPECT_EQ(line.UserData().GetCount(), 0);
}

TEST(ExtendedValues, RoundOnceToNearestEvenAndRefuseWhatSinglesCannotHold)
{
    // Builds a 10-byte extended value from a 64-bit significand, whose top bit is the explicit
    // integer bit, and a sign-and-exponent word biased by 0x3FFF, then converts it.
    const auto single = [](uint64_t sig, uint16_t se) {
        TBytes t;
        t.Ext(sig, se);
        uint8_t b[10];
        std::memcpy(b, t.b.constData(), 10);
        return ExtendedToSingle(b);
    };
    // With exponent word 0x3FFF the value is 1 plus a fraction. Bit 39 adds 2^−24, exactly half a
    // single's step above 1, so the low 8 tips the first case upward, and the next two are ties.
    EXPECT_EQ(Bits(single(0x8000008000000008ull, 0x3FFF)), 0x3F800001u);
    EXPECT_EQ(Bits(single(0x8000008000000000ull, 0x3FFF)), 0x3F800000u);  // a tie goes to even
    EXPECT_EQ(Bits(single(0x8000018000000000ull, 0x3FFF)), 0x3F800002u);  // a tie goes to even
    // With the sign bit set, exponent 1 and significand 1.5, the value is −3.
    EXPECT_EQ(single(0xC000000000000000ull, 0xC000), -3.0f);
    EXPECT_EQ(Bits(single(0, 0x8000)), 0x80000000u);                       // minus zero
    EXPECT_EQ(Bits(single(0x8000000000000000ull, 0x3FFF - 149)), 1u);      // smallest subnormal
    EXPECT_EQ(single(0x8000000000000000ull, 0x3FFF - 151), 0.0f);          // below half of it
    // 24 ones at exponent 127 give the largest single. One more half step makes a tie whose even
    // neighbour is 2^128, which is out of range.
    EXPECT_EQ(single(0xFFFFFF0000000000ull, 0x3FFF + 127), 3.4028234664e38f);  // largest single
    EXPECT_THROW(single(0xFFFFFF8000000000ull, 0x3FFF + 127), EDrawingFormatError);  // rounds up
    EXPECT_THROW(single(0x8000000000000000ull, 0x3FFF + 128), EDrawingFormatError);
    EXPECT_THROW(single(0x8000000000000000ull, 0x7FFF), EDrawingFormatError);  // infinity
    EXPECT_THROW(single(0xC000000000000000ull, 0x7FFF), EDrawingFormatError);  // NaN
}

// ---- User data -------------------------------------------------------------------------------------

TEST_F(DrawingFileTest, LoadingReplacesTheDrawingsUserDataAndKeepsTheFirstOfARepeatedKey)
{
    TDrawingFields f;
    // The drawing and the shape each store a repeated key, and the test expects only the first
    // value to be kept.
    f.UserData = {{"title", "B"}, {"k", "1"}, {"k", "2"}};
    TRecordFields r;
    r.UserData = {{"x", "first"}, {"y", "y"}, {"x", "second"}};
    Doc->UserData().AddKeyandValue(QStringLiteral("title"), QStringLiteral("A"));
    Doc->UserData().AddKeyandValue(QStringLiteral("other"), QStringLiteral("gone"));
    ASSERT_TRUE(Load(*Doc, Drawing('j', f, {Rect('j', 0, r)})));
    EXPECT_EQ(Doc->UserData().UserDataRecord(),
              (std::vector<TUserDataRecord>{{"title", "B"}, {"k", "1"}}));
    EXPECT_EQ(Doc->MyShapes[0]->UserData().UserDataRecord(),
              (std::vector<TUserDataRecord>{{"x", "first"}, {"y", "y"}}));

    // Before the drawing stored user data, a load leaves the drawing with none.
    ASSERT_TRUE(Load(*Doc, Drawing('e', {}, {})));
    EXPECT_EQ(Doc->UserData().GetCount(), 0);
}

// ---- Text --------------------------------------------------------------------------------------------

TEST_F(DrawingFileTest, TextIsStoredInWindows1252WithALengthCountingTheBytes)
{
    struct TCase {
        QString Text;
        QByteArray Stored;  // the bytes after the length field
        QString ReadBack;
    };
    // 300 characters, of which the stored and read-back text keep the first 255.
    const QString long300(300, QLatin1Char('x'));
    // Ä and € each become one code-page byte and read back unchanged. A CJK character has no byte
    // and becomes ?, and the emoji, two UTF-16 units, becomes a single ?.
    const TCase cases[] = {
        {QString(QChar(0x00C4)), "\xC4", QString(QChar(0x00C4))},
        {QString(QChar(0x20AC)), "\x80", QString(QChar(0x20AC))},
        {QString(QChar(0x4E2D)), "?", "?"},
        {QString::fromUtf8("a\U0001F600b"), "a?b", "a?b"},
        {long300, QByteArray(255, 'x'), long300.left(255)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        TMemoryStream s;
        WriteText(s, c.Text);
        TBytes expected;
        expected.Text(c.Stored);
        EXPECT_EQ(s.Bytes(), expected.b);

        // The same in a caption and in a line of a text block, through a whole drawing.
        TVeVAV d;
        auto* text = static_cast<TMyText*>(d.CreateAddShapeByName(QStringLiteral("TMyText")));
        text->SetCaption(c.Text);
        text->Lines().Add(c.Text);
        const QByteArray file = Save(d);
        // The check is only that the encoded bytes occur somewhere in the saved file.
        EXPECT_TRUE(file.contains(expected.b));
        TVeVAV loaded;
        ASSERT_TRUE(Load(loaded, file));
        const auto* back = ShapeAs<TMyText>(loaded.MyShapes[0]);
        EXPECT_EQ(back->Caption(), c.ReadBack);
        ASSERT_EQ(back->Lines().Count(), 1);
        EXPECT_EQ(back->Lines()[0], c.ReadBack);
    }
}

TEST(ShapeNames, NamesLongerThanAFileKeepsAreRefused)
{
    TMyShape s(nullptr);
    // 255 characters are the most a name takes. At 256 SetName throws and the old name stays.
    s.SetName(QString(255, QLatin1Char('a')));
    EXPECT_THROW(s.SetName(QString(256, QLatin1Char('a'))), EComponentError);
    EXPECT_EQ(s.Name(), QString(255, QLatin1Char('a')));
}

TEST(ShapeRecordReading, AShapeWritesAndReadsItsOwnRecord)
{
    TMyText source(nullptr);
    source.SetName(QStringLiteral("Note"));
    source.ThePoints = {{10, 20}, {110, 20}, {110, 70}, {10, 70}};
    source.Lines().Add(QStringLiteral("first"));
    source.Lines().Add(QStringLiteral("second"));
    source.SetWordWrap(true);
    TMemoryStream s;
    source.SaveToStream(s);
    // Rewinds because the save leaves the position at the end.
    s.Seek(0, TSeekOrigin::soBeginning);
    TMyText copy(nullptr);
    copy.LoadFromStream(s);
    EXPECT_EQ(s.Position(), s.Size());
    EXPECT_EQ(copy.Name(), QStringLiteral("Note"));
    EXPECT_EQ(copy.ThePoints, source.ThePoints);
    EXPECT_EQ(copy.Lines().Text(), source.Lines().Text());
    EXPECT_TRUE(copy.WordWrap());

    // A record cut short is refused.
    TMemoryStream cut(s.Bytes().left(int(s.Size()) - 1));
    TMyText broken(nullptr);
    // The record minus its last byte is refused with EReadError.
    EXPECT_THROW(broken.LoadFromStream(cut), EReadError);
}
