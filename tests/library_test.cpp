// Shape libraries: the manager's entries and their unit box, editing, older layouts read, edited,
// upgraded and saved, thumbnails, and inserting an entry into a drawing.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>

#include "DocumentFixture.h"
#include "DrawingState.h"
#include "LibraryFileBuilder.h"
#include "TestServices.h"
#include "connectors/LinkShapes.h"
#include "persist/LibManager.h"
#include "persist/ShapeRecords.h"
#include "platform/Bitmap.h"
#include "platform/Stream.h"

using namespace vevav;
using namespace vevav::test;

namespace {

// The bytes go through a memory stream so the normal load path is used, without a file name.
bool LoadBytes(TLibManager& lib, const QByteArray& bytes)
{
    TMemoryStream s(bytes);
    return lib.LoadFromStream(s);
}

// The whole library as the manager holds it: the tag followed by every entry.
QByteArray Bytes(const TLibManager& lib)
{
    return lib.LibStream().Bytes();
}

// Entry names in stored order, read by index.
QStringList Names(const TLibManager& lib)
{
    QStringList names;
    for (int32_t i = 0; i < lib.GetcmbShapesCount(); ++i)
        names << lib.GetCmbShapesNameByID(i);
    return names;
}

// The shape is created in the drawing d, so its numbers belong to d; the centre is recomputed
// because the points are replaced after creation.
TMyShape* AddShape(TVeVAV& d, const char* cls, TArrMyPoint points)
{
    TMyShape* s = d.CreateAddShapeByName(QString::fromLatin1(cls));
    s->ThePoints = std::move(points);
    s->CenterPoint = s->ComputeCenterPoint(4);
    return s;
}

// Corners run from (x0, y0) through (x1, y0) and (x1, y1) to (x0, y1), the order the stored unit
// box is checked in.
TArrMyPoint Box(float x0, float y0, float x1, float y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// Collects every output of GetCmbShape; Width and Height start at -1 so a call that does not set
// them can be told apart.
struct TRead {
    bool Ok = false;
    TArrMyPoint Ports;
    TUserData Data;
    TOwnedShapes Shapes;
    int32_t Width = -1, Height = -1;
};

TRead Read(TLibManager& lib, const QString& name, bool toLinks = false)
{
    TRead r;
    r.Ok = lib.GetCmbShape(name, r.Ports, r.Data, r.Shapes, r.Width, r.Height, toLinks);
    return r;
}

// The shape's record as the writer would store it, used to compare a shape before and after a call
// bit for bit.
QByteArray RecordOf(const TMyShape& s)
{
    TMemoryStream m;
    WriteShapeRecord(m, s);
    return m.Bytes();
}

float FloatAt(const QByteArray& b, qsizetype at)
{
    float f;
    // memcpy reads the four bytes at any offset, with no alignment needed; the float is taken in
    // host byte order.
    std::memcpy(&f, b.constData() + at, 4);
    return f;
}

// A library written by the manager: entries A, B and C of one rectangle each.
void FillABC(TLibManager& lib, TVeVAV& d)
{
    // Each entry gets its own 10 x 10 rectangle in d; an ASSERT failure returns only from this
    // helper.
    for (const char* name : {"A", "B", "C"}) {
        TMyShape* r = AddShape(d, "TMyRectangle", Box(0, 0, 10, 10));
        ASSERT_TRUE(lib.AppendNewShape(QString::fromLatin1(name), {r}, TUserData(), 10, 10));
    }
}

} // namespace

// ---- The entry format ------------------------------------------------------------------------

TEST(Library, NewManagerHoldsOnlyTheTag)
{
    TLibManager lib;
    // A new manager holds only the 10-byte current tag, so index 0 has no name and no entry can be
    // found.
    EXPECT_EQ(Bytes(lib), QByteArray("ZAVOLIBX.j"));
    EXPECT_EQ(lib.GetcmbShapesCount(), 0);
    EXPECT_EQ(lib.GetCmbShapesNameByID(0), QString());
    int32_t pos = 0, size = 0;
    EXPECT_FALSE(lib.GetExistShape(QStringLiteral("x"), pos, size));
}

TEST(Library, ShapesAreStoredInTheUnitBoxAndScaledWhenRead)
{
    TVeVAV d;
    TMyShape* r = AddShape(d, "TMyRectangle", Box(100, 50, 300, 150));
    TLibManager lib;
    TUserData data;
    data.AddKeyandValue(QStringLiteral("kind"), QStringLiteral("pump"));
    // The box from (100, 50) to (300, 150) is 200 x 100, matching the width and height passed.
    ASSERT_TRUE(lib.AppendNewShape(QStringLiteral("Pump"), {r}, data, 200, 100));

    // Name, Size, Width 200, Height 100, one user-data pair, one shape; the record's points
    // follow its name, four numbers and two empty lists.
    const QByteArray b = Bytes(lib);
    // After the 10-byte tag, the entry starts with the name length 4 and "Pump".
    ASSERT_EQ(b.mid(10, 5), QByteArray("\x04Pump"));
    int32_t position = 0, size = 0;
    ASSERT_TRUE(lib.GetExistShape(QStringLiteral("Pump"), position, size));
    // The position is the entry's first byte, its name length; Size runs from there to the end,
    // since this is the only entry.
    EXPECT_EQ(position, 10);
    EXPECT_EQ(size, b.size() - 10);
    // 15 bytes of tag and name, then Size, width and height, the pair count, the lengths and text
    // of "kind" and "pump", the shape count, and the length and 12 characters of "TMyRectangle":
    // the record starts at 67 and its points at 67 + 32 = 99.
    const qsizetype record = 15 + 4 + 8 + 4 + (4 + 4 + 4 + 4) + 4 + 16;
    const qsizetype points = record + 4 + 16 + 8 + 4;
    ASSERT_EQ(b.mid(points - 4, 4), QByteArray("\x04\x00\x00\x00", 4));
    // Stored relative to the box: x = (100 - 100) / 200 = 0 up to (300 - 100) / 200 = 1, and y
    // likewise from 50 and 150 over 100.
    const float expected[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(FloatAt(b, points + 4 * i), expected[i]) << i;

    TRead read = Read(lib, QStringLiteral("Pump"));
    ASSERT_TRUE(read.Ok);
    EXPECT_EQ(read.Width, 200);
    EXPECT_EQ(read.Height, 100);
    EXPECT_EQ(read.Data.GetValueByKey(QStringLiteral("kind")), QStringLiteral("pump"));
    ASSERT_EQ(read.Shapes.size(), 1u);
    // Reading multiplies the unit box by the entry's 200 x 100 and places it at the origin, not
    // back at (100, 50).
    EXPECT_EQ(read.Shapes[0]->ThePoints, Box(0, 0, 200, 100));
    // The shape's name is not carried into the entry.
    EXPECT_EQ(read.Shapes[0]->Name(), QString());
}

TEST(Library, WritingAnEntryLeavesTheCallersShapesBitForBit)
{
    TVeVAV d;
    // Values that a trip through the unit box in single precision would move.
    TMyShape* a = AddShape(d, "TMyRectangle", Box(100.3f, 50.7f, 301.1f, 149.9f));
    TMyShape* line = AddShape(d, "TMyLinkLine", {{0.1f, 0.2f}, {333.3f, 77.7f}});
    a->SetName(QStringLiteral("Mine"));
    a->TextOutPoint = {17.3f, 9.1f};
    // The connector is tied to a and a lists it, so the entry has relations the writer has to
    // handle while leaving both shapes untouched.
    static_cast<TMyLinkLine*>(line)->SetStartSpNo(a->ShapeNo);
    static_cast<TMyLinkLine*>(line)->SetStartSpPtId(0);
    a->LinkShapesNo = {uint32_t(line->ShapeNo)};
    const QByteArray beforeA = RecordOf(*a), beforeLine = RecordOf(*line);
    TLibManager lib;
    ASSERT_TRUE(lib.AppendNewShape(QStringLiteral("E"), {a, line}, TUserData(), 5, 5));
    EXPECT_EQ(RecordOf(*a), beforeA);
    EXPECT_EQ(RecordOf(*line), beforeLine);
    // The source drawing is still consistent after the shapes were written out.
    EXPECT_EQ(d.CheckIntegrity(), QString());
}

TEST(Library, NamesThatCannotBeStoredExactlyAreRefused)
{
    TVeVAV d;
    TMyShape* r = AddShape(d, "TMyRectangle", Box(0, 0, 10, 10));
    TLibManager lib;
    // A 255-character name fits the single length byte seen at offset 10 of the layout.
    ASSERT_TRUE(lib.AppendNewShape(QString(255, QChar('n')), {r}, TUserData(), 1, 1));
    const QByteArray before = Bytes(lib);
    // One character too many, and characters outside the code page, are refused by both append and
    // insert, and the library bytes stay the same.
    for (const QString& name : {QString(256, QChar('n')), QStringLiteral("\u65e5\u672c"),
                                QStringLiteral("a\u0141")}) {
        EXPECT_FALSE(lib.AppendNewShape(name, {r}, TUserData(), 1, 1));
        EXPECT_FALSE(lib.InsertNewShape(10, name, {r}, TUserData(), 1, 1));
    }
    EXPECT_EQ(Bytes(lib), before);
    EXPECT_EQ(Names(lib), QStringList{QString(255, QChar('n'))});
    // Characters of the code page beyond ASCII are fine.
    EXPECT_TRUE(lib.AppendNewShape(QStringLiteral("\u00c4\u20ac"), {r}, TUserData(), 1, 1));
    EXPECT_TRUE(Read(lib, QStringLiteral("\u00c4\u20ac")).Ok);
}

// ---- Editing ---------------------------------------------------------------------------------

TEST(Library, RenameKeepsThePlaceAndMovingReorders)
{
    TVeVAV d;
    TLibManager lib;
    FillABC(lib, d);
    ASSERT_EQ(Names(lib), (QStringList{"A", "B", "C"}));

    // Renaming keeps the entry in its place.
    EXPECT_TRUE(lib.RenameCmbShapeName(QStringLiteral("B"), QStringLiteral("Bee")));
    EXPECT_EQ(Names(lib), (QStringList{"A", "Bee", "C"}));
    EXPECT_TRUE(Read(lib, QStringLiteral("Bee")).Ok);
    // Another entry of the new name, or a missing old name: nothing happens.
    const QByteArray before = Bytes(lib);
    // "C" already exists, and "Z" does not, so both renames are refused without changing a byte.
    EXPECT_FALSE(lib.RenameCmbShapeName(QStringLiteral("A"), QStringLiteral("C")));
    EXPECT_FALSE(lib.RenameCmbShapeName(QStringLiteral("Z"), QStringLiteral("Y")));
    EXPECT_EQ(Bytes(lib), before);

    // Each move removes the first entry and puts it just before the second: C goes in front of A.
    EXPECT_TRUE(lib.MoveCmbShapeBeforeByName(QStringLiteral("C"), QStringLiteral("A")));
    EXPECT_EQ(Names(lib), (QStringList{"C", "A", "Bee"}));
    // A already sits just before Bee, so the call succeeds and the order stays.
    EXPECT_TRUE(lib.MoveCmbShapeBeforeByName(QStringLiteral("A"), QStringLiteral("Bee")));
    EXPECT_EQ(Names(lib), (QStringList{"C", "A", "Bee"}));
    EXPECT_TRUE(lib.MoveCmbShapeBeforeByName(QStringLiteral("C"), QStringLiteral("Bee")));
    EXPECT_EQ(Names(lib), (QStringList{"A", "C", "Bee"}));
    // An empty target name moves the entry to the front.
    EXPECT_TRUE(lib.MoveCmbShapeBeforeByName(QStringLiteral("Bee"), QString()));
    EXPECT_EQ(Names(lib), (QStringList{"Bee", "A", "C"}));
    // A missing target or a missing source is refused, and the order is kept.
    EXPECT_FALSE(lib.MoveCmbShapeBeforeByName(QStringLiteral("A"), QStringLiteral("Z")));
    EXPECT_FALSE(lib.MoveCmbShapeBeforeByName(QStringLiteral("Z"), QString()));
    EXPECT_EQ(Names(lib), (QStringList{"Bee", "A", "C"}));
    // Every entry still reads its one rectangle, so the moves carried whole entries.
    for (const QString& n : Names(lib))
        EXPECT_EQ(Read(lib, n).Shapes.size(), 1u) << qPrintable(n);
}

TEST(Library, InsertAcceptsOnlyEntryBoundaries)
{
    TVeVAV d;
    TLibManager lib;
    FillABC(lib, d);
    TMyShape* r = AddShape(d, "TMyRectangle", Box(0, 0, 5, 5));
    int32_t posB = 0, sizeB = 0;
    ASSERT_TRUE(lib.GetExistShape(QStringLiteral("B"), posB, sizeB));
    const QByteArray before = Bytes(lib);
    // 0 and 9 fall inside the tag, 11 inside A's name, two offsets inside B, and one past the end;
    // 10, B's start and the end are the only boundaries used below.
    for (int32_t bad : {-1, 0, 9, 11, posB + 1, posB + sizeB - 1, int32_t(before.size()) + 1})
        EXPECT_FALSE(lib.InsertNewShape(bad, QStringLiteral("N"), {r}, TUserData(), 1, 1)) << bad;
    EXPECT_EQ(Bytes(lib), before);

    // N1 goes before B; then N0 at offset 10, before A; then N2 at the current end.
    EXPECT_TRUE(lib.InsertNewShape(posB, QStringLiteral("N1"), {r}, TUserData(), 1, 1));
    EXPECT_TRUE(lib.InsertNewShape(10, QStringLiteral("N0"), {r}, TUserData(), 1, 1));
    EXPECT_TRUE(lib.InsertNewShape(int32_t(Bytes(lib).size()), QStringLiteral("N2"), {r},
                                   TUserData(), 1, 1));
    EXPECT_EQ(Names(lib), (QStringList{"N0", "A", "N1", "B", "C", "N2"}));
    // N1's shape is replaced by two shapes; a missing name is refused.
    EXPECT_TRUE(lib.RepalceExistShape(QStringLiteral("N1"), {r, r}, TUserData(), 3, 3));
    EXPECT_FALSE(lib.RepalceExistShape(QStringLiteral("Z"), {r}, TUserData(), 3, 3));
    EXPECT_EQ(Read(lib, QStringLiteral("N1")).Shapes.size(), 2u);
    EXPECT_TRUE(lib.DeleteShape(QStringLiteral("A")));
    // The second delete finds no "A" and returns false.
    EXPECT_FALSE(lib.DeleteShape(QStringLiteral("A")));
    EXPECT_EQ(Names(lib), (QStringList{"N0", "N1", "B", "C", "N2"}));
}

// ---- Older layouts ---------------------------------------------------------------------------

namespace {

// Entries A (a rectangle and an ellipse, with user data where the layout has it) and twins T.
QByteArray OldLibrary(char lib)
{
    // The record letter that goes with this library letter, used for every record and entry header
    // built here.
    const char v = RecordLetterOfLib(lib);
    TRecordFields rect = UnitBox(0, 0, 1, 1);
    rect.UserData = {{"s", "1"}};
    rect.Parent = 4;  // a number from the drawing the entry came from
    TLibEntryFields a;
    a.Name = "A";
    a.UserData = {{"kind", "pump"}};
    a.Shapes = {Entry("TMyRectangle", CommonRecord(v, rect)),
                Entry("TMyEllipse", CommonRecord(v, UnitBox(0.5, 0.5, 1, 1)))};
    // Two entries share the name "T" with different sizes, so lookups by name can be checked to
    // take the first one.
    TLibEntryFields t1, t2;
    t1.Name = t2.Name = "T";
    t1.Width = 10, t1.Height = 20;
    t2.Width = 30, t2.Height = 40;
    t1.Shapes = t2.Shapes = {Entry("TMyRectangle", CommonRecord(v, UnitBox(0, 0, 1, 0.5)))};
    return Library(QByteArray("ZAVOLIBX.") + lib, {LibEntry(v, a), LibEntry(v, t1), LibEntry(v, t2)});
}

// Entry A as it was built (the oldest layout stores no coordinates: its points are at (0, 0)).
void ExpectEntryA(TLibManager& lib, const QString& name, char libLetter)
{
    SCOPED_TRACE(qPrintable(name));
    const char v = RecordLetterOfLib(libLetter);
    TRead r = Read(lib, name);
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(r.Width, 200);
    EXPECT_EQ(r.Height, 100);
    ASSERT_EQ(r.Shapes.size(), 2u);
    EXPECT_EQ(r.Shapes[0]->ClassName(), QStringLiteral("TMyRectangle"));
    EXPECT_EQ(r.Shapes[1]->ClassName(), QStringLiteral("TMyEllipse"));
    // With record letter '2' the points come back at (0, 0); every later letter restores the
    // scaled box.
    const bool coordinates = v != '2';
    EXPECT_EQ(r.Shapes[0]->ThePoints, coordinates ? Box(0, 0, 200, 100) : Box(0, 0, 0, 0));
    EXPECT_EQ(r.Shapes[1]->ThePoints, coordinates ? Box(100, 50, 200, 100) : Box(0, 0, 0, 0));
    EXPECT_EQ(r.Shapes[0]->ParentShapeNo, -1);
    // User data of the entry and of the shape is read only from record letter '8' on; before that
    // both read as empty.
    const bool userData = AtLeast(v, '8');
    EXPECT_EQ(r.Data.GetValueByKey(QStringLiteral("kind")), userData ? "pump" : "");
    EXPECT_EQ(r.Shapes[0]->UserData().GetValueByKey(QStringLiteral("s")), userData ? "1" : "");
}

} // namespace

TEST(Library, OlderLayoutsAreReadEditedUpgradedAndSaved)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TVeVAV d;
    TMyShape* r = AddShape(d, "TMyRectangle", Box(0, 0, 5, 5));
    // One pass per older library letter; 'j' is the current one and is not in the list.
    for (char letter : QByteArray("23689i")) {
        SCOPED_TRACE(std::string("ZAVOLIBX.") + letter);
        const QByteArray bytes = OldLibrary(letter);
        // Each block gets a newly loaded manager, so one edit never carries into the next.
        const auto fresh = [&] {
            auto lib = std::make_unique<TLibManager>();
            EXPECT_TRUE(LoadBytes(*lib, bytes));
            return lib;
        };
        {
            auto lib = fresh();
            EXPECT_EQ(Names(*lib), (QStringList{"A", "T", "T"}));
            ExpectEntryA(*lib, QStringLiteral("A"), letter);
            EXPECT_EQ(Bytes(*lib), bytes);  // reading changes nothing
        }
        {
            auto lib = fresh();
            // An edit rewrites the library in the current layout, so the tag becomes "ZAVOLIBX.j"
            // while entry A still reads as built.
            EXPECT_TRUE(lib->RenameCmbShapeName(QStringLiteral("A"), QStringLiteral("A2")));
            EXPECT_EQ(lib->LibTag(), QByteArray("ZAVOLIBX.j"));
            EXPECT_EQ(Names(*lib), (QStringList{"A2", "T", "T"}));
            ExpectEntryA(*lib, QStringLiteral("A2"), letter);
        }
        {
            auto lib = fresh();
            EXPECT_TRUE(lib->MoveCmbShapeBeforeByName(QStringLiteral("T"), QStringLiteral("A")));
            EXPECT_EQ(Names(*lib), (QStringList{"T", "A", "T"}));
            ExpectEntryA(*lib, QStringLiteral("A"), letter);
        }
        {
            auto lib = fresh();
            int32_t pos = 0, size = 0;
            ASSERT_TRUE(lib->GetExistShape(QStringLiteral("T"), pos, size));
            // Insertion at the first "T" entry's position puts N between A and the twins.
            EXPECT_TRUE(lib->InsertNewShape(pos, QStringLiteral("N"), {r}, TUserData(), 5, 5));
            EXPECT_EQ(Names(*lib), (QStringList{"A", "N", "T", "T"}));
            ExpectEntryA(*lib, QStringLiteral("A"), letter);
        }
        {
            // Both twins are rewritten, each once.
            auto lib = fresh();
            // The upgrade rewrites the library under the current tag; names and order stay the
            // same.
            EXPECT_TRUE(lib->Upgradefromx9toxa(QString()));
            EXPECT_EQ(lib->LibTag(), QByteArray("ZAVOLIBX.j"));
            EXPECT_EQ(Names(*lib), (QStringList{"A", "T", "T"}));
            ExpectEntryA(*lib, QStringLiteral("A"), letter);
            TRead first = Read(*lib, QStringLiteral("T"));
            EXPECT_EQ(first.Width, 10);
            // Lookup by name takes the first twin, width 10; once it is renamed, "T" finds the
            // second twin, width 30.
            ASSERT_TRUE(lib->RenameCmbShapeName(QStringLiteral("T"), QStringLiteral("T1")));
            TRead second = Read(*lib, QStringLiteral("T"));
            ASSERT_TRUE(second.Ok);
            EXPECT_EQ(second.Width, 30);
            ASSERT_EQ(second.Shapes.size(), 1u);
            if (letter != '2') {
                // The unit box 0 to 1 by 0 to 0.5, scaled by 30 x 40, gives a box 30 wide and 20
                // high.
                EXPECT_EQ(second.Shapes[0]->ThePoints, Box(0, 0, 30, 20));
            }
            // The upgraded library is at home in the current layout: upgrading again is a no-op.
            const QByteArray upgraded = Bytes(*lib);
            // A library already in the current layout is left byte for byte as it was.
            EXPECT_TRUE(lib->Upgradefromxitoxj(QString()));
            EXPECT_EQ(Bytes(*lib), upgraded);
        }
        {
            auto lib = fresh();
            const QString file = dir.filePath(QStringLiteral("lib-%1.zlb").arg(QChar(letter)));
            // The saved file holds the library in the current layout, so the loaded copy has the
            // current tag and the same bytes as the saving manager.
            EXPECT_TRUE(lib->SaveToFile(file));
            TLibManager loaded(file);
            EXPECT_EQ(loaded.LibFileName(), file);
            EXPECT_EQ(loaded.LibTag(), QByteArray("ZAVOLIBX.j"));
            EXPECT_EQ(Names(loaded), (QStringList{"A", "T", "T"}));
            ExpectEntryA(loaded, QStringLiteral("A"), letter);
            EXPECT_EQ(Bytes(loaded), Bytes(*lib));
        }
    }
}

TEST(Library, AFailedUpgradeChangesNothingAndBlocksEdits)
{
    TVeVAV d;
    TMyShape* r = AddShape(d, "TMyRectangle", Box(0, 0, 5, 5));
    // The second entry's shape count does not fit its Size.
    TLibEntryFields good, bad;
    good.Name = "A";
    good.Shapes = {Entry("TMyRectangle", CommonRecord('8', UnitBox(0, 0, 1, 1)))};
    bad = good;
    bad.Name = "B";
    bad.ShapeCount = 9;
    // Both entries use the layout of "ZAVOLIBX.8", but B claims 9 shapes that its Size cannot
    // hold.
    const QByteArray bytes = Library("ZAVOLIBX.8", {LibEntry('8', good), LibEntry('8', bad)});
    TLibManager lib;
    ASSERT_TRUE(LoadBytes(lib, bytes));
    // The upgrade fails on B and changes nothing; after that, append, rename and tag replacement
    // are all refused, the bytes are unchanged, A still reads and B does not.
    EXPECT_FALSE(lib.Upgradefromx8tox9(QString()));
    EXPECT_FALSE(lib.AppendNewShape(QStringLiteral("N"), {r}, TUserData(), 1, 1));
    EXPECT_FALSE(lib.RenameCmbShapeName(QStringLiteral("A"), QStringLiteral("A2")));
    EXPECT_FALSE(lib.ReplaceoldTagwithNewTag());
    EXPECT_EQ(Bytes(lib), bytes);
    EXPECT_TRUE(Read(lib, QStringLiteral("A")).Ok);
    EXPECT_FALSE(Read(lib, QStringLiteral("B")).Ok);
}

TEST(Library, TheOldestLibrariesLoadAsBytesButAreNeverSaved)
{
    QTemporaryDir dir;
    const QString oldFile = dir.filePath(QStringLiteral("old.zlb"));
    const QString target = dir.filePath(QStringLiteral("target.zlb"));
    TLibEntryFields e;
    // The record letter '-' is used with the "ZAVOLIB2.1" tag below.
    e.Shapes = {Entry("TMyRectangle", CommonRecord('-', UnitBox(0, 0, 1, 1)))};
    // One readable entry, then a header whose Size is negative: the walk stops there.
    const QByteArray bytes =
        Library("ZAVOLIB2.1", {LibEntry('-', e), QByteArray("\x01X\xFF\xFF\xFF\xFF", 6)});
    // The old library and a target file holding "keep", so a refused save can be seen to leave the
    // target alone.
    for (const auto& [name, content] : {std::pair{oldFile, bytes}, std::pair{target, QByteArray("keep")}}) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // Only the old library is recognised; a plain file and a missing path are not.
    EXPECT_TRUE(IsOLDZAVOLibFile(oldFile));
    EXPECT_FALSE(IsOLDZAVOLibFile(target));
    EXPECT_FALSE(IsOLDZAVOLibFile(dir.filePath(QStringLiteral("missing"))));

    TLibManager lib;
    // A file that is not an old library is refused.
    EXPECT_FALSE(lib.LoadFromOldFile(target));
    ASSERT_TRUE(lib.LoadFromOldFile(oldFile));
    EXPECT_EQ(Bytes(lib), bytes);
    // Only "E" is listed: the header of "X" has Size -1, so the walk stops there.
    EXPECT_EQ(Names(lib), QStringList{"E"});
    TRead r = Read(lib, QStringLiteral("E"));
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(r.Shapes.size(), 1u);
    // Neither upgraded nor saved; the file on disk stays whole.
    EXPECT_FALSE(lib.Upgradefromx6tox8(QString()));
    EXPECT_FALSE(lib.SaveToFile(target));
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("keep"));
    EXPECT_EQ(Bytes(lib), bytes);
}

TEST(Library, AFailedLoadChangesNothing)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.zlb"));
    TVeVAV d;
    TLibManager lib;
    FillABC(lib, d);
    // The library is saved and then loaded from that file, so the manager below has a file name to
    // keep.
    ASSERT_TRUE(lib.SaveToFile(good));
    TLibManager loaded(good);
    const QByteArray before = Bytes(loaded);
    const QString shortFile = dir.filePath(QStringLiteral("short.zlb"));
    QFile f(shortFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Nine bytes, one short of a full tag.
    f.write("ZAVOLIBX.");
    f.close();
    // A short file, a missing file and a directory all fail to load, and each leaves the content
    // and the file name from the good load.
    for (const QString& name : {shortFile, dir.filePath(QStringLiteral("missing.zlb")), dir.path()}) {
        EXPECT_FALSE(loaded.LoadFromFile(name)) << qPrintable(name);
        EXPECT_EQ(Bytes(loaded), before);
        EXPECT_EQ(loaded.LibFileName(), good);
    }
    // Constructing from the bad file leaves only the current tag and no file name.
    TLibManager empty(shortFile);
    EXPECT_EQ(Bytes(empty), QByteArray("ZAVOLIBX.j"));
    EXPECT_EQ(empty.LibFileName(), QString());
}

// ---- Thumbnails --------------------------------------------------------------------------------

TEST(Library, ThumbnailsAreFittedWithAOnePixelMargin)
{
    TVeVAV d;
    TMyShape* r = AddShape(d, "TMyRectangle", Box(0, 0, 200, 100));
    r->Pen().SetColor(clBlack);
    r->Brush().SetStyle(TBrushStyle::bsClear);
    // The port's box is wider than the entry; at this zoom its top edge would fall on row -50 ×
    // 0.32 + 17 = 1.
    TMyShape* port = AddShape(d, "TMyLinkPoint", Box(-50, -50, 250, 150));
    TLibManager lib;
    ASSERT_TRUE(lib.AppendNewShape(QStringLiteral("E"), {r, port}, TUserData(), 200, 100));

    TBitmap b;
    ASSERT_TRUE(lib.GetCmbShapeImage(QStringLiteral("E"), 66, b, clWhite));
    ASSERT_EQ(b.Width(), 66);
    ASSERT_EQ(b.Height(), 66);
    // Zoom (66 - 2) / 200 = 0.32 and offsets (1, 17): the outline spans 64 x 32 pixels from (1, 17).
    int left = 66, top = 66, right = -1, bottom = -1;
    // A copy of the image is scanned.
    const QImage img = b.Image().copy();
    for (int y = 0; y < 66; ++y)
        for (int x = 0; x < 66; ++x)
            if (img.pixel(x, y) != qRgb(255, 255, 255)) {
                left = std::min(left, x), top = std::min(top, y);
                right = std::max(right, x), bottom = std::max(bottom, y);
            }
    // Offsets: x = 1 for the margin, y = 1 + (64 - 32) / 2 = 17 to centre the 32-pixel height; the
    // top at 17 shows no port outline was drawn on row 1.
    EXPECT_EQ(left, 1);
    EXPECT_EQ(top, 17);
    // Within one pixel, to allow for rounding at the far edges.
    EXPECT_NEAR(right, 1 + 64, 1);
    EXPECT_NEAR(bottom, 17 + 32, 1);

    // No drawing without room for it, or for an absent entry.
    TBitmap kept(5, 5);
    // Sizes 2 and below leave no room inside the two margin pixels; NaN, infinity and 4097 are
    // refused as well, and the bitmap keeps its size.
    for (double square : {2.0, 1.0, 0.0, -3.0, std::nan(""), double(INFINITY), 4097.0})
        EXPECT_FALSE(lib.GetCmbShapeImage(QStringLiteral("E"), square, kept, clRed)) << square;
    EXPECT_FALSE(lib.GetCmbShapeImage(QStringLiteral("Z"), 66, kept, clRed));
    EXPECT_EQ(kept.Width(), 5);
    // The red background was never painted; the bitmap keeps its white pixel.
    EXPECT_EQ(kept.Image().pixel(2, 2), qRgb(255, 255, 255));
}

// ---- Inserting into a drawing --------------------------------------------------------------

class LibraryInsert : public DocumentTest {};

TEST_F(LibraryInsert, TwoRectanglesBecomeACombinedShapeWithMembers)
{
    TVeVAV source;
    TMyShape* a = AddShape(source, "TMyRectangle", Box(0, 0, 100, 50));
    TMyShape* b = AddShape(source, "TMyRectangle", Box(100, 50, 200, 100));
    TLibManager lib;
    TUserData data;
    data.AddKeyandValue(QStringLiteral("k"), QStringLiteral("v"));
    ASSERT_TRUE(lib.AppendNewShape(QStringLiteral("Two"), {a, b}, data, 200, 100));

    // One shape already exists, so the inserted shapes take numbers from before onwards.
    AddRect(5, 5);
    const int32_t before = Doc->GetShapesCount();
    int events = 0;
    Doc->OnShapeAdded = [&](TMyShape*&, int32_t) { ++events; };
    // Inserted with its centre at (400, 300); the drawing the shapes came from is passed as well.
    const int32_t id = Doc->AddUserDefineShapefromLib(&lib, QStringLiteral("Two"), 400, 300,
                                                      &source);
    ASSERT_GE(id, 0);
    TMyShape* top = Doc->GetShapeByID(id);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->ClassName(), QStringLiteral("TMyCombine"));
    EXPECT_EQ(top->ShapeNo, before);
    // The 200 x 100 entry centred on (400, 300) spans 300 to 500 across and 250 to 350 down.
    EXPECT_EQ(top->ThePoints, Box(300, 250, 500, 350));
    EXPECT_EQ(top->CenterPoint, (TMyPoint{400, 300}));
    EXPECT_EQ(top->UserData().GetValueByKey(QStringLiteral("k")), QStringLiteral("v"));
    ASSERT_EQ(Doc->GetShapesCount(), before + 3);
    // The two members follow the combined shape; each is owned by this document and gets a name of
    // the form "Shape<id>".
    EXPECT_EQ(top->ChildShapesNo, (TMyShapeNo{uint32_t(before + 1), uint32_t(before + 2)}));
    for (int i = 1; i <= 2; ++i) {
        TMyShape* m = Doc->GetShapeByNo(before + i);
        EXPECT_EQ(m->ParentShapeNo, top->ShapeNo);
        EXPECT_EQ(m->Owner(), Doc.get());
        EXPECT_EQ(m->Name(), QStringLiteral("Shape%1").arg(m->ShapeId));
    }
    // Each member keeps its place in the entry, shifted by (300, 250).
    EXPECT_EQ(Doc->GetShapeByNo(before + 1)->ThePoints, Box(300, 250, 400, 300));
    EXPECT_EQ(Doc->GetShapeByNo(before + 2)->ThePoints, Box(400, 300, 500, 350));
    // The whole insertion fires one OnShapeAdded, leaves only the combined shape selected and
    // records one "ACT_ADD" step.
    EXPECT_EQ(events, 1);
    EXPECT_EQ(Doc->WorkingShapes, TArrMyShape{top});
    EXPECT_EQ(Doc->UndoRedoShapes.back().SavedAction, QStringLiteral("ACT_ADD"));
    EXPECT_EQ(Doc->CheckIntegrity(), QString());
    // Undoing that one step removes all three shapes.
    Doc->PopFromUndoRedoShapeList();
    EXPECT_EQ(Doc->GetShapesCount(), before);
    EXPECT_EQ(Doc->CheckIntegrity(), QString());
}

TEST_F(LibraryInsert, OneShapeBecomesACopyPortsMakeACombineAndPortsAloneNothing)
{
    TVeVAV source;
    TMyShape* e = AddShape(source, "TMyEllipse", Box(0, 0, 40, 20));
    TMyShape* port = AddShape(source, "TMyLinkPoint", Box(38, 8, 42, 12));
    TLibManager lib;
    ASSERT_TRUE(lib.AppendNewShape(QStringLiteral("Ellipse"), {e}, TUserData(), 40, 20));
    ASSERT_TRUE(lib.AppendNewShape(QStringLiteral("Ported"), {e, port}, TUserData(), 40, 20));
    ASSERT_TRUE(lib.AppendNewShape(QStringLiteral("Ports"), {port}, TUserData(), 4, 4));
    ASSERT_TRUE(lib.AppendNewShape(QStringLiteral("Empty"), {}, TUserData(), 4, 4));
    // At zoom 2 the insertion point is in view pixels: (100, 100) is document point (50, 50).
    Doc->SetZoom(2);

    const int32_t id = Doc->AddUserDefineShapefromLib(&lib, QStringLiteral("Ellipse"), 100, 100);
    TMyShape* plain = Doc->GetShapeByID(id);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->ClassName(), QStringLiteral("TMyEllipse"));
    // 40 x 20 document pixels are 80 x 40 view pixels around (100, 100).
    EXPECT_EQ(plain->ThePoints, Box(30, 40, 70, 60));
    // A single-shape entry is added as a plain copy, with no combined shape around it.
    EXPECT_EQ(Doc->GetShapesCount(), 1);

    const int32_t pid = Doc->AddUserDefineShapefromLib(&lib, QStringLiteral("Ported"), 100, 100);
    TMyShape* ported = Doc->GetShapeByID(pid);
    ASSERT_NE(ported, nullptr);
    EXPECT_EQ(ported->ClassName(), QStringLiteral("TMyCombine"));
    // The port becomes a link point of the combined shape, not a member, so the ellipse is the
    // only child; its centre (40, 10) in the entry lands at (30 + 40, 40 + 10).
    ASSERT_EQ(ported->LinkPoints.size(), 1u);
    EXPECT_EQ(ported->LinkPoints[0], (TMyPoint{70, 50}));  // the port's centre, on the right edge
    EXPECT_EQ(ported->ChildShapesNo.size(), 1u);
    EXPECT_EQ(Doc->CheckIntegrity(), QString());

    const TDrawingState state = StateOf(*Doc);
    // An entry with only a port, an empty entry, a missing name and a null library all return -1
    // and leave the drawing as it was.
    for (const char* name : {"Ports", "Empty", "Missing"})
        EXPECT_EQ(Doc->AddUserDefineShapefromLib(&lib, QString::fromLatin1(name), 9, 9), -1) << name;
    EXPECT_EQ(Doc->AddUserDefineShapefromLib(nullptr, QStringLiteral("Ellipse"), 9, 9), -1);
    EXPECT_TRUE(StateOf(*Doc) == state);
}

TEST_F(LibraryInsert, WithoutALayerNothingIsAddedAndNothingLeaks)
{
    TVeVAV source;
    TMyShape* a = AddShape(source, "TMyRectangle", Box(0, 0, 10, 10));
    TLibManager lib;
    // The same rectangle twice, so inserting this entry would need a combined shape.
    ASSERT_TRUE(lib.AppendNewShape(QStringLiteral("A"), {a, a}, TUserData(), 10, 10));
    // The fixture's only layer is deleted, leaving none to put shapes on.
    Doc->DeleteLayerByID(Doc->CurrentLayerId());
    ASSERT_TRUE(Doc->MyLayers.empty());
    EXPECT_EQ(Doc->AddUserDefineShapefromLib(&lib, QStringLiteral("A"), 50, 50), -1);
    // Nothing is added, including no partly built combined shape.
    EXPECT_EQ(Doc->GetShapesCount(), 0);
}
