// Damaged and hostile shape libraries. Each file in tests/data/hostile/library-*.bin breaks one
// rule; the library is refused when it is loaded, or the damaged entry is refused when it is read,
// drawn or inserted, and the manager and the drawing stay as they were. The files are made by the
// builders below (the disabled test LibraryHostileFiles.DISABLED_Write writes them again).

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "DrawingState.h"
#include "HostileFolder.h"
#include "LibraryFileBuilder.h"
#include "TestServices.h"
#include "connectors/LinkShapes.h"
#include "persist/LibManager.h"
#include "platform/Bitmap.h"
#include "platform/Stream.h"

using namespace vevav;
using namespace vevav::test;

namespace {

// One entry "E" of a current library holding a rectangle, with the given changes.
QByteArray OneEntry(const std::function<void(TLibEntryFields&)>& change)
{
    // The rectangle covers the whole unit box; the change is applied before the entry is
    // serialised, so each case alters one field of an otherwise good entry.
    TLibEntryFields e;
    e.Shapes = {Entry("TMyRectangle", CommonRecord('j', UnitBox(0, 0, 1, 1)))};
    change(e);
    // The library has the current tag and one entry whose records use the letter 'j'.
    return Library("ZAVOLIBX.j", {LibEntry('j', e)});
}

// The Size field of the first entry ("E") replaced.
QByteArray WithSize(int32_t size)
{
    QByteArray b = OneEntry([](TLibEntryFields&) {});
    // The 10-byte tag is followed by the name length at offset 10 and "E" at 11, so the 4-byte
    // Size field starts at 12.
    b.replace(12, 4, TBytes().I32(size).b);
    return b;
}

// RefusedAtLoad: the whole library is rejected by the load. EntryRefused: the library loads and
// lists the entry, but reading, drawing or inserting it fails.
enum class TOutcome { RefusedAtLoad, EntryRefused };

// One damaged file: its name in the hostile folder, what must happen to it, and the builder whose
// bytes the file must equal.
struct TCase {
    const char* File;
    TOutcome Outcome;
    std::function<QByteArray()> Build;
};

const std::vector<TCase>& Cases()
{
    // Built once on first use and shared by the checking test and the writer.
    static const std::vector<TCase> cases = {
        // The walk: refused when the library is loaded.
        {"library-size-negative.bin", TOutcome::RefusedAtLoad, [] { return WithSize(-20); }},
        {"library-size-past-end.bin", TOutcome::RefusedAtLoad, [] { return WithSize(1 << 20); }},
        {"library-size-below-minimum.bin", TOutcome::RefusedAtLoad,
         [] { return Library("ZAVOLIBX.6", {QByteArray("\x01" "E") + TBytes().I32(11).b +
                                            QByteArray(11, '\0')}); }},
        {"library-size-below-user-data-minimum.bin", TOutcome::RefusedAtLoad,
         [] { return Library("ZAVOLIBX.j", {QByteArray("\x01" "E") + TBytes().I32(12).b +
                                            QByteArray(12, '\0')}); }},
        {"library-name-length-past-end.bin", TOutcome::RefusedAtLoad,
         [] { return QByteArray("ZAVOLIBX.j\xC8" "abc"); }},
        {"library-size-field-cut-off.bin", TOutcome::RefusedAtLoad,
         [] { return QByteArray("ZAVOLIBX.j\x01" "E\x10\x00", 14); }},
        // The entry: refused when it is read.
        {"library-shape-count-beyond-size.bin", TOutcome::EntryRefused,
         [] { return OneEntry([](TLibEntryFields& e) { e.ShapeCount = 1000; }); }},
        {"library-shape-count-short.bin", TOutcome::EntryRefused,
         [] { return OneEntry([](TLibEntryFields& e) { e.ShapeCount = 0; }); }},
        {"library-bytes-after-shapes.bin", TOutcome::EntryRefused,
         [] { return OneEntry([](TLibEntryFields& e) { e.Extra = "xyz"; }); }},
        {"library-width-negative.bin", TOutcome::EntryRefused,
         [] { return OneEntry([](TLibEntryFields& e) { e.Width = -5; }); }},
        {"library-scaled-coordinate-beyond-bound.bin", TOutcome::EntryRefused,
         [] { return OneEntry([](TLibEntryFields& e) {
                  // The unit box reaches x = 1e6, so scaling it by the entry's width gives a
                  // coordinate past the bound the reader enforces.
                  e.Shapes = {Entry("TMyRectangle", CommonRecord('j', UnitBox(0, 0, 1e6, 1)))};
              }); }},
        {"library-unknown-class.bin", TOutcome::EntryRefused,
         [] { return OneEntry([](TLibEntryFields& e) {
                  // "TMyNothing" names no shape class the reader can create.
                  e.Shapes = {Entry("TMyNothing", CommonRecord('j', UnitBox(0, 0, 1, 1)))};
              }); }},
        {"library-user-data-count-huge.bin", TOutcome::EntryRefused,
         [] { return OneEntry([](TLibEntryFields& e) { e.UserData = {{"k", "v"}}; })
                  .replace(QByteArray("\x01\x00\x00\x00\x01\x00\x00\x00k", 9),
                           QByteArray("\xFF\xFF\x00\x00\x01\x00\x00\x00k", 9)); }},
    };
    return cases;
}

// A rectangle (parent 7, connector 2), a group claiming it and a connector tied to shapes 0 and 1,
// all numbers of the drawing the entry came from.
QByteArray RelationsFromADrawing()
{
    // Every relation number here belongs to the drawing the entry came from: the rectangle's
    // parent 7 and link 2, the group's children 0 and 5, and the line's parent 1.
    TRecordFields rect = UnitBox(0, 0, 0.5, 0.5);
    rect.Parent = 7;
    rect.Links = {2};
    TRecordFields group = UnitBox(0, 0, 1, 1);
    group.Children = {0, 5};
    TRecordFields line = UnitBox(0, 0, 1, 1);
    line.Points = {{0, 0}, {1, 1}};
    line.Parent = 1;
    // The connector record is the common record followed by the line extension and then the link
    // extension that ties it to shapes 0 and 1.
    TBytes link = CommonRecord('j', line);
    LineExtension(link);
    LinkExtension(link, 'j', 0, 0, 1, 3);
    TLibEntryFields e;
    e.Shapes = {Entry("TMyRectangle", CommonRecord('j', rect)),
                Entry("TMyGroup", CommonRecord('j', group)), Entry("TMyLinkLine", link)};
    return Library("ZAVOLIBX.j", {LibEntry('j', e)});
}

// Shared by the checking test and the writer so both use the same file.
const char* const kRelationsFile = "library-relations-from-a-drawing.bin";

bool LoadBytes(TLibManager& lib, const QByteArray& bytes)
{
    // The bytes are wrapped in a memory stream so the same load path as a file is used, minus the
    // file name.
    TMemoryStream s(bytes);
    return lib.LoadFromStream(s);
}

void PrepareDrawing(TVeVAV& d)
{
    // One named rectangle on a bounded drawing, so that any shape added or moved by a failed
    // insert shows up in the state comparison.
    d.SetBounds(0, 0, 300, 200);
    d.AddShapeByCode(&d, TDrawTool::SpRectangle, QStringLiteral("Kept"),
                     {{1, 1}, {9, 1}, {9, 9}, {1, 9}}, 0, {});
}

} // namespace

TEST(LibraryHostileFiles, EachBrokenRuleEndsCleanlyAndChangesNothing)
{
    TVeVAV d;
    PrepareDrawing(d);
    // Snapshot taken once; every case must leave the drawing equal to it.
    const TDrawingState before = StateOf(d);
    TLibManager good;
    // A known-good library is loaded into each manager first, so a refused load can be seen to
    // keep the earlier content.
    ASSERT_TRUE(LoadBytes(good, OneEntry([](TLibEntryFields&) {})));
    const QByteArray goodBytes = good.LibStream().Bytes();
    for (const TCase& c : Cases()) {
        SCOPED_TRACE(c.File);
        const QByteArray bytes = ReadHostile(QString::fromLatin1(c.File));
        // An empty read means the file is missing.
        ASSERT_FALSE(bytes.isEmpty());
        EXPECT_EQ(bytes, c.Build()) << "the file differs from its builder; write them again";
        const QString path = HostileDir().filePath(QString::fromLatin1(c.File));
        // Both the file and the stream load must fail, the good bytes must remain and the file
        // name stays empty, since the good bytes came from a stream; constructing from the bad
        // path leaves only the current tag.
        if (c.Outcome == TOutcome::RefusedAtLoad) {
            TLibManager lib;
            ASSERT_TRUE(LoadBytes(lib, goodBytes));
            EXPECT_FALSE(lib.LoadFromFile(path));
            EXPECT_FALSE(LoadBytes(lib, bytes));
            EXPECT_EQ(lib.LibStream().Bytes(), goodBytes);
            EXPECT_EQ(lib.LibFileName(), QString());
            TLibManager fromFile(path);
            EXPECT_EQ(fromFile.LibStream().Bytes(), QByteArray("ZAVOLIBX.j"));
            continue;
        }
        // Here the walk accepts the file: the manager records the path and lists the one entry.
        TLibManager lib(path);
        ASSERT_EQ(lib.LibFileName(), path);
        ASSERT_EQ(lib.GetcmbShapesCount(), 1);
        TArrMyPoint ports;
        TUserData data;
        TOwnedShapes shapes;
        // Width, height, the shape list and the 3 x 3 bitmap start with known values so the test
        // can see that the failed calls leave them as they were.
        int32_t w = 7, h = 8;
        EXPECT_FALSE(lib.GetCmbShape(QStringLiteral("E"), ports, data, shapes, w, h, true));
        EXPECT_TRUE(shapes.empty());
        EXPECT_EQ(w, 7);
        TBitmap thumb(3, 3);
        EXPECT_FALSE(lib.GetCmbShapeImage(QStringLiteral("E"), 64, thumb, clRed));
        EXPECT_EQ(thumb.Width(), 3);
        // Inserting the damaged entry returns -1 and leaves the drawing equal to the snapshot; the
        // library bytes are not rewritten either.
        EXPECT_EQ(d.AddUserDefineShapefromLib(&lib, QStringLiteral("E"), 50, 50), -1);
        EXPECT_TRUE(StateOf(d) == before);
        EXPECT_EQ(lib.LibStream().Bytes(), bytes);
    }
}

TEST(LibraryHostileFiles, RelationNumbersOfTheSourceDrawingAreDropped)
{
    const QByteArray bytes = ReadHostile(QString::fromLatin1(kRelationsFile));
    EXPECT_EQ(bytes, RelationsFromADrawing()) << "the file differs from its builder";
    TLibManager lib;
    ASSERT_TRUE(LoadBytes(lib, bytes));
    TArrMyPoint ports;
    TUserData data;
    TOwnedShapes shapes;
    int32_t w = 0, h = 0;
    // The last argument is false for this read.
    ASSERT_TRUE(lib.GetCmbShape(QStringLiteral("E"), ports, data, shapes, w, h, false));
    ASSERT_EQ(shapes.size(), 3u);
    // Each read shape has its parent, children and links cleared, so no number of the source
    // drawing survives.
    for (const auto& s : shapes) {
        EXPECT_EQ(s->ParentShapeNo, -1);
        EXPECT_TRUE(s->ChildShapesNo.empty());
        EXPECT_TRUE(s->LinkShapesNo.empty());
    }
    const auto* line = ShapeAs<TMyLinkLine>(shapes[2].get());
    ASSERT_NE(line, nullptr);
    // The connector's endpoint numbers are reset to -1 as well.
    EXPECT_EQ(line->StartSpNo(), -1);
    EXPECT_EQ(line->EndSpNo(), -1);
    EXPECT_EQ(line->EndSpPtId(), -1);

    // Inserted: the group is left out, the rectangle and the connector are members of the new
    // combined shape and nothing else.
    TVeVAV d;
    PrepareDrawing(d);
    // "Kept" is shape 0 of this drawing, so the new combined shape takes number 1.
    const int32_t id = d.AddUserDefineShapefromLib(&lib, QStringLiteral("E"), 100, 100);
    ASSERT_GE(id, 0);
    TMyShape* top = d.GetShapeByID(id);
    // Kept, the combined shape, the rectangle and the connector: four shapes, with the group not
    // added.
    ASSERT_EQ(d.GetShapesCount(), 4);
    EXPECT_EQ(top->ChildShapesNo, (TMyShapeNo{2, 3}));
    EXPECT_EQ(d.GetShapeByNo(2)->ParentShapeNo, 1);
    EXPECT_TRUE(d.GetShapeByNo(2)->LinkShapesNo.empty());
    // The connector stays untied; its old start shape 0 is not mapped to "Kept" or to the new
    // rectangle.
    EXPECT_EQ(static_cast<TMyLinkLine*>(d.GetShapeByNo(3))->StartSpNo(), -1);
    EXPECT_EQ(d.CheckIntegrity(), QString());
}

// Writes the files (run by hand after changing a builder).
TEST(LibraryHostileFiles, DISABLED_Write)
{
    // Overwrites every hostile file with its builder's bytes, the relations file included.
    for (const TCase& c : Cases())
        WriteHostile(c.File, c.Build());
    WriteHostile(kRelationsFile, RelationsFromADrawing());
}
