// Saving to and loading from named files, recognising drawing files, and importing another
// drawing as a block.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <unistd.h>

#include "FileBytes.h"
#include "DocumentFixture.h"
#include "DrawingFileBuilder.h"
#include "DrawingState.h"
#include "document/VeVAV.h"
#include "persist/FileOperations.h"
#include "platform/Exceptions.h"
#include "platform/Stream.h"

using namespace vevav;
using namespace vevav::test;

namespace {

// Saves the document into memory and returns the bytes, which tests compare with what lands on
// disk.
QByteArray BytesOf(TVeVAV& d)
{
    TMemoryStream s;
    EXPECT_TRUE(d.SaveToStream(s));
    return s.Bytes();
}

class FileOperations : public DocumentTest {
protected:
    // Each test starts with two rectangles and the changed flag set, so saving and loading show
    // whether they clear it.
    void SetUp() override
    {
        DocumentTest::SetUp();
        ASSERT_TRUE(Dir.isValid());
        AddRect(10, 10, 100, 50);
        AddRect(200, 40, 30, 30);
        Doc->Global_Changed = true;
    }
    QString Path(const QString& name) const { return Dir.filePath(name); }

    // Holds every file the tests write. The checks on its listing expect only the files the test
    // itself wrote.
    QTemporaryDir Dir;
};

} // namespace

TEST_F(FileOperations, SavingOverALongerFileLeavesExactlyTheNewDrawing)
{
    const QString path = Path("a.vev");
    // The old file is 200000 bytes, far longer than the drawing, so any tail left from it would
    // make the bytes differ.
    WriteAll(path, QByteArray(200000, 'x'));
    ASSERT_TRUE(Doc->SaveToFile(path));
    EXPECT_EQ(ReadAll(path), BytesOf(*Doc));
    EXPECT_FALSE(Doc->Global_Changed);
    // Only the named file remains: no temporary or backup file is left next to it.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{"a.vev"});

    Doc->Global_Changed = true;
    ASSERT_TRUE(Doc->SaveToFileold(path));
    EXPECT_TRUE(Doc->Global_Changed) << "the old save leaves the flag alone";

    TVeVAV other;
    other.Global_Changed = true;
    ASSERT_TRUE(other.LoadFromFile(path));
    EXPECT_EQ(Snapshot(other), Snapshot(*Doc));
    EXPECT_FALSE(other.Global_Changed) << "a loaded drawing equals its file";
}

TEST_F(FileOperations, AFailedSaveLeavesTheOldFileAndTheChangedFlag)
{
    const QString path = Path("a.vev");
    const QByteArray old = QByteArray("an older drawing") + QByteArray(5000, 'o');
    WriteAll(path, old);

    // A writer that stops halfway: the half-written file never replaces the old one.
    const QByteArray bytes = BytesOf(*Doc);
    // WriteFileReplacing gets a writer. One that returns false after writing half the bytes makes
    // it return false, and one that throws lets the exception through; in both cases the old bytes
    // stay on disk.
    EXPECT_FALSE(WriteFileReplacing(path, [&](TStream& S) {
        S.WriteBuffer(bytes.constData(), bytes.size() / 2);
        return false;
    }));
    EXPECT_THROW(WriteFileReplacing(path, [&](TStream& S) -> bool {
        S.WriteBuffer(bytes.constData(), bytes.size() / 2);
        throw EWriteError(QStringLiteral("disk full"));
    }), EWriteError);
    EXPECT_EQ(ReadAll(path), old);
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{"a.vev"}) << "no temporary";

    // A folder that does not exist cannot take the file.
    EXPECT_THROW(Doc->SaveToFile(Path("missing/b.vev")), EFCreateError);
    // The changed flag stays set when saving fails.
    EXPECT_TRUE(Doc->Global_Changed);

    // A folder that refuses writing (root writes anyway: then there is nothing to check).
    QFile::setPermissions(Dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // access checks writability for the real user, so the block runs only when the folder truly
    // refuses writing; as root it is skipped.
    const bool refuses = ::access(QFile::encodeName(Dir.path()).constData(), W_OK) != 0;
    if (refuses) {
        EXPECT_THROW(Doc->SaveToFile(path), EFCreateError);
        EXPECT_EQ(ReadAll(path), old);
        EXPECT_TRUE(Doc->Global_Changed);
    }
    // Write permission is given back so the folder can be listed and removed afterwards.
    QFile::setPermissions(Dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{"a.vev"});
}

TEST_F(FileOperations, IsZAVOFileRecognisesTheMakerTextAndNeverRaises)
{
    struct TCase {
        const char* Name;
        QByteArray Bytes;  // empty: no file is written
        bool Expected;
    };
    const QByteArray maker = "Velmorastudioware";
    // The cases show the maker text must match in case and must be followed by the rest of the
    // 64-byte field: the bare text, or ten bytes of it, are refused. A leading control character
    // and NUL padding are accepted.
    const std::vector<TCase> cases = {
        {"padded", maker + QByteArray(64 - maker.size(), ' ') + "rest", true},
        {"control-padded", "\t" + maker + QByteArray(64 - maker.size() - 1, '\0'), true},
        {"lower", maker.toLower() + QByteArray(64 - maker.size(), ' '), false},
        {"upper", maker.toUpper() + QByteArray(64 - maker.size(), ' '), false},
        {"ten-bytes", "Velmorastu", false},
        {"exactly-the-text", maker, false},
        {"missing", {}, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = Path(c.Name);
        // The missing case writes nothing, so IsZAVOFile meets a path with no file and must return
        // false rather than raise.
        if (!c.Bytes.isEmpty())
            WriteAll(path, c.Bytes);
        EXPECT_EQ(Doc->IsZAVOFile(path), c.Expected);
    }
    EXPECT_FALSE(Doc->IsZAVOFile(Dir.path())) << "a directory";
    // A file saved by the document itself is recognised.
    ASSERT_TRUE(Doc->SaveToFile(Path("saved.vev")));
    EXPECT_TRUE(Doc->IsZAVOFile(Path("saved.vev")));
}

TEST_F(FileOperations, AFailedLoadLeavesTheDocumentAsItWas)
{
    // A valid drawing with one ellipse is saved to memory. Its copy with the last 7 bytes cut off
    // is a file that starts right but ends early.
    TVeVAV source;
    source.SetBounds(0, 0, 300, 200);
    source.AddShapeByCode(&source, TDrawTool::SpEllipse, {}, {{5, 5}, {50, 5}, {50, 40}, {5, 40}},
                          0, {});
    const QByteArray good = BytesOf(source);
    WriteAll(Path("cut.vev"), good.left(good.size() - 7));
    WriteAll(Path("text.txt"), QByteArray(300, 'x'));

    // The state is taken after Copy, so whatever Copy leaves in the document must also survive the
    // failed loads.
    Doc->Copy();
    const TDrawingState before = StateOf(*Doc);
    for (const char* name : {"cut.vev", "text.txt", "missing.vev"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Doc->LoadFromFile(Path(name)));
        // When the state differs, Differences lists how the shapes changed.
        EXPECT_TRUE(StateOf(*Doc) == before) << Differences(Snapshot(*Doc), before.Shapes);
    }
}

// ---- Block import ----------------------------------------------------------------------------

namespace {

// A block file of version j with the given layers, and a rectangle on each listed layer id.
QByteArray Block(const std::vector<TLayerFields>& layers, const std::vector<int32_t>& shapeLayers,
                 TDrawingFields d = {})
{
    // The block is version 'j'. Its current layer is the first listed layer, or -1 when none is
    // listed.
    d.Layers = layers;
    d.CurrentLayerId = layers.empty() ? -1 : layers.front().Id;
    std::vector<QByteArray> entries;
    // Shape i is a rectangle on layer shapeLayers[i], named R0, R1 and so on; the import renames
    // them.
    for (size_t i = 0; i < shapeLayers.size(); ++i) {
        TRecordFields r;
        r.LayerId = shapeLayers[i];
        r.Name = "R" + QByteArray::number(qulonglong(i));
        entries.push_back(Rect('j', int32_t(i), r));
    }
    return Drawing('j', d, entries);
}

// Turns name and id pairs into layer records, with 1 as the third field of every layer.
std::vector<TLayerFields> Layers(const std::vector<std::pair<QByteArray, int32_t>>& l)
{
    std::vector<TLayerFields> out;
    for (const auto& [name, id] : l)
        out.push_back({name, id, 1});
    return out;
}

class BlockImport : public FileOperations {
protected:
    // Imports the bytes; the shapes the import added, in list order.
    std::vector<TMyShape*> Import(const QByteArray& bytes, TBlockLayerMode mode)
    {
        // A counter gives each import its own file name, so repeated imports in one test never
        // overwrite a file.
        const QString path = Path(QStringLiteral("block%1.vev").arg(++Files));
        WriteAll(path, bytes);
        // Shapes are appended, so those from the old count up to the new one are exactly the
        // imported ones, in list order. A refused import adds none.
        const int32_t before = Doc->GetShapesCount();
        Imported = Doc->AddBlockfromZAVOFile(path, mode);
        // Integrity is checked after every import, refused or not.
        EXPECT_EQ(Doc->CheckIntegrity(), QString());
        std::vector<TMyShape*> added;
        for (int32_t i = before; i < Doc->GetShapesCount(); ++i)
            added.push_back(Doc->GetShapeByNo(i));
        return added;
    }
    QStringList LayerNames() const
    {
        QStringList names;
        for (const LayerRec& l : Doc->MyLayers)
            names << l.LayerName;
        return names;
    }

    int Files = 0;
    bool Imported = false;
};

} // namespace

TEST_F(BlockImport, ImportModeCreatesTheMissingLayersAndKeepsShapesOnThem)
{
    Doc->NewLayer("L1", true);
    Doc->Global_Changed = false;
    Doc->Copy();
    // Block layers A to E have ids 0 to 4, and the shapes sit on A, E, C and B.
    const auto block = Block(Layers({{"A", 0}, {"B", 1}, {"C", 2}, {"D", 3}, {"E", 4}}),
                             {0, 4, 2, 1});
    const auto added = Import(block, TBlockLayerMode::Import);
    ASSERT_TRUE(Imported);
    // Block layers are matched by position: A and B take the existing Layer0 and L1. C, D and E
    // have no counterpart and are created as BlockC, BlockD and BlockE; D is created even though
    // no shape uses it.
    EXPECT_EQ(LayerNames(), (QStringList{"Layer0", "L1", "BlockC", "BlockD", "BlockE"}));
    ASSERT_EQ(added.size(), 4u);
    EXPECT_EQ(added[0]->LayerId, Doc->GetLayerIdByName("Layer0"));
    // Hence the shape on E lands on BlockE, the one on C on BlockC, and the one on B on L1.
    EXPECT_EQ(added[1]->LayerId, Doc->GetLayerIdByName("BlockE"));
    EXPECT_EQ(added[2]->LayerId, Doc->GetLayerIdByName("BlockC"));
    EXPECT_EQ(added[3]->LayerId, Doc->GetLayerIdByName("L1"));
    for (const TMyShape* s : added) {
        // Imported shapes lose the block's names R0..R3 and are named after their new ids.
        EXPECT_EQ(s->Name(), QStringLiteral("Shape%1").arg(s->ShapeId));
        EXPECT_EQ(s->ThePoints.front().X, 10.0f) << "no shift";
    }
    EXPECT_EQ(Doc->GetSelectedShapesCount(), 4);
    EXPECT_EQ(Doc->GetMemShapesCount(), 0) << "the block replaced and then left the clipboard";
    EXPECT_TRUE(Doc->Global_Changed);
    // After the import the document reports the block file's version.
    EXPECT_EQ(Doc->DiskFileVersion(), "XP.j");
    ASSERT_FALSE(Doc->UndoRedoShapes.empty());
    // Every undo record of the import shares one id, so one undo step covers the whole block.
    for (const TSavedShape& r : Doc->UndoRedoShapes)
        EXPECT_EQ(r.SavedUndoRedoId, Doc->UndoRedoShapes.front().SavedUndoRedoId) << "one step";
    EXPECT_EQ(Doc->UndoRedoShapes.front().SavedAction, "ACT_ADD");
    Doc->PopFromUndoRedoShapeList();
    EXPECT_EQ(Doc->GetShapesCount(), 2) << "the one step takes the whole block away";
}

TEST_F(BlockImport, LayerMappingByPositionAndByName)
{
    struct TCase {
        const char* Name;
        QStringList Existing;  // layers beyond Layer0
        std::vector<TLayerFields> BlockLayers;
        std::vector<int32_t> ShapeLayers;
        TBlockLayerMode Mode;
        QStringList ExpectedLayers;
        QStringList ExpectedShapeLayers;
    };
    // With Merge both shapes end on L1 and no layer is added. In "block layer exists", B maps by
    // position onto BlockX, and X would be created as BlockX, which already exists. In "id above
    // 255", 300 - 256 = 44, so ids cut to one byte would collide.
    const std::vector<TCase> cases = {
        {"one into three", {"L1", "L2"}, Layers({{"A", 0}}), {0, 0}, TBlockLayerMode::Import,
         {"Layer0", "L1", "L2"}, {"Layer0", "Layer0"}},
        {"merge", {"L1"}, Layers({{"A", 0}, {"B", 1}, {"C", 2}}), {0, 2}, TBlockLayerMode::Merge,
         {"Layer0", "L1"}, {"L1", "L1"}},
        // The layer made for a block layer exists already: the shapes go onto it.
        {"block layer exists", {"BlockX"}, Layers({{"A", 0}, {"B", 1}, {"X", 2}}), {2, 1},
         TBlockLayerMode::Import, {"Layer0", "BlockX"}, {"BlockX", "BlockX"}},
        // Whole ids: 300 is not 44.
        {"id above 255", {}, Layers({{"A", 0}, {"Mid", 44}, {"Big", 300}}), {300, 44},
         TBlockLayerMode::Import, {"Layer0", "BlockMid", "BlockBig"}, {"BlockBig", "BlockMid"}},
        // A shape on a layer the block does not list lands on the current layer.
        {"missing layer", {"L1"}, Layers({{"A", 0}}), {7, 0}, TBlockLayerMode::Import,
         {"Layer0", "L1"}, {"L1", "Layer0"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // SetUp runs again for each case, adding the two rectangles again. Only the shapes the
        // import adds are compared.
        SetUp();
        for (const QString& l : c.Existing)
            Doc->NewLayer(l, true);
        const auto added = Import(Block(c.BlockLayers, c.ShapeLayers), c.Mode);
        ASSERT_TRUE(Imported);
        EXPECT_EQ(LayerNames(), c.ExpectedLayers);
        QStringList shapeLayers;
        for (const TMyShape* s : added)
            shapeLayers << Doc->GetLayerNameByID(s->LayerId);
        EXPECT_EQ(shapeLayers, c.ExpectedShapeLayers);
    }
}

TEST_F(BlockImport, TheControlOnlyGrowsAndKeepsItsZoom)
{
    struct TCase {
        double Zoom;
        int32_t Width;       // before, at the zoom
        int32_t BlockWidth;  // stored, at zoom 1
        int32_t Expected;
    };
    // The width grows to the stored block width times the zoom when that is larger: 1000 * 2 =
    // 2000 beats 1600, while 600 * 2 = 1200 leaves 1600. The height of 300 is never lowered to the
    // block's 100.
    for (const TCase& c : std::vector<TCase>{{1, 800, 600, 800}, {1, 800, 1000, 1000},
                                             {2, 1600, 600, 1600}, {2, 1600, 1000, 2000}}) {
        SCOPED_TRACE(testing::Message() << c.Zoom << " " << c.BlockWidth);
        SetUp();
        if (c.Zoom != 1)
            Doc->SetZoom(c.Zoom);
        Doc->SetBounds(0, 0, c.Width, 300);
        TDrawingFields d;
        d.Width = c.BlockWidth;
        d.Height = 100;
        const auto added = Import(Block(Layers({{"A", 0}}), {0}, d), TBlockLayerMode::Merge);
        ASSERT_TRUE(Imported);
        EXPECT_EQ(Doc->Zoom(), c.Zoom);
        EXPECT_EQ(Doc->Width(), c.Expected);
        EXPECT_EQ(Doc->Height(), 300);
        // The block rectangle's left edge at x 10 appears at 10 * zoom in control coordinates, so
        // imported shapes take the zoom too.
        EXPECT_EQ(Doc->GetShapesLTRBinZoom(added.front()).Left, float(10 * c.Zoom));
    }
}

TEST_F(BlockImport, SettingsAreTakenOverAndUserDataMerged)
{
    // The document starts with a background picture and its own value for "keep".
    TBitmap picture(3, 2);
    Doc->SetBkBitmap(&picture);
    Doc->UserData().AddKeyandValue("keep", "mine");
    TDrawingFields d;
    d.Background = 0x00FF00;
    d.Ratio = 2.5;
    d.Tag = 77;
    d.UserData = {{"keep", "theirs"}, {"new", "value"}};
    Import(Block(Layers({{"A", 0}}), {0}, d), TBlockLayerMode::Merge);
    ASSERT_TRUE(Imported);
    EXPECT_TRUE(Doc->BkBitmap().Empty()) << "a block without a picture clears the background";
    EXPECT_EQ(Doc->ColorOfBackGround(), TColor(0x00FF00));
    EXPECT_EQ(Doc->Ratio(), 2.5);
    EXPECT_EQ(Doc->Tag(), 77);
    // On a clash the document's own value wins, and new keys from the block are added.
    EXPECT_EQ(Doc->UserData().GetValueByKey("keep"), "mine");
    EXPECT_EQ(Doc->UserData().GetValueByKey("new"), "value");
}

TEST_F(BlockImport, GroupsAndConnectorsKeepTheirRelationsInsideTheBlock)
{
    TVeVAV source;
    source.SetBounds(0, 0, 400, 300);
    auto rect = [&](float x) {
        TMyShape* s = source.GetShapeByID(source.AddShapeByCode(
            &source, TDrawTool::SpRectangle, {}, {{x, 10}, {x + 40, 10}, {x + 40, 50}, {x, 50}},
            0, {}));
        // Each rectangle gets four link points at the middles of its sides.
        s->LinkPoints = {{x, 30}, {x + 20, 10}, {x + 40, 30}, {x + 20, 50}};
        return s;
    };
    TMyShape* a = rect(10);
    TMyShape* b = rect(100);
    TMyShape* c = rect(200);
    // a and b are grouped, giving them a parent relation to carry over.
    source.GroupShapes({a, b}, false);
    // A connector links the shape with id 1 at link point 2 to c at link point 0.
    ASSERT_GE(source.CreateLink({}, source.GetShapeByID(1), 2, c, 0), 0);
    ASSERT_TRUE(source.SaveToFile(Path("source.vev")));
    const auto expected = Snapshot(source);

    // Imported shapes are appended after the document's existing ones, so every shape number
    // stored in the source moves up by this offset.
    const int32_t offset = Doc->GetShapesCount();
    Doc->Copy();
    ASSERT_TRUE(Doc->AddBlockfromZAVOFile(Path("source.vev"), TBlockLayerMode::Import));
    EXPECT_EQ(Doc->CheckIntegrity(), QString());
    ASSERT_EQ(Doc->GetShapesCount(), offset + int32_t(expected.size()));
    for (const TShapeSnapshot& e : expected) {
        const TShapeSnapshot got = SnapshotOf(*Doc->GetShapeByNo(offset + e.ShapeNo));
        EXPECT_EQ(got.ClassName, e.ClassName);
        // A number of -1 means no relation and stays -1 after the shift.
        EXPECT_EQ(got.ParentShapeNo, e.ParentShapeNo < 0 ? -1 : e.ParentShapeNo + offset);
        EXPECT_EQ(got.StartSpNo, e.StartSpNo < 0 ? -1 : e.StartSpNo + offset);
        EXPECT_EQ(got.EndSpNo, e.EndSpNo < 0 ? -1 : e.EndSpNo + offset);
        EXPECT_EQ(got.ChildShapesNo.size(), e.ChildShapesNo.size());
        EXPECT_EQ(got.LinkShapesNo.size(), e.LinkShapesNo.size());
        EXPECT_EQ(got.ThePoints, e.ThePoints);
    }
}

TEST_F(BlockImport, ARefusedBlockChangesNothing)
{
    Doc->NewLayer("L1", true);
    Doc->Copy();
    Doc->Global_Changed = false;
    const TDrawingState before = StateOf(*Doc);

    TBytes negativeCount = CommonRecord('j', {});
    // Four bytes at offset 29 of the common record are overwritten with -1, giving the negative
    // point count.
    negativeCount.b.replace(29, 4, TBytes().I32(-1).b);
    const QByteArray good = Block(Layers({{"A", 0}, {"B", 1}, {"C", 2}}), {0, 2});
    TDrawingFields wide;
    // Refused blocks carry a width of 5000, so a partial import that took over the block's size
    // would change the state.
    wide.Width = 5000;
    const std::vector<std::pair<const char*, QByteArray>> refused = {
        {"negative point count", Drawing('j', wide, {Entry("TMyRectangle", negativeCount)})},
        {"cut short", Block(Layers({{"A", 0}, {"B", 1}, {"C", 2}}), {0, 2}, wide).chopped(9)},
        {"unknown class", Drawing('j', wide, {Entry("TMyNothing", CommonRecord('j', {}))})},
        {"not a drawing", QByteArray(100, 'x')},
    };
    for (const auto& [name, bytes] : refused) {
        SCOPED_TRACE(name);
        Import(bytes, TBlockLayerMode::Import);
        EXPECT_FALSE(Imported);
        EXPECT_TRUE(StateOf(*Doc) == before) << Differences(Snapshot(*Doc), before.Shapes);
    }
    EXPECT_FALSE(Doc->AddBlockfromZAVOFile(Path("missing.vev"), TBlockLayerMode::Merge));
    EXPECT_TRUE(StateOf(*Doc) == before);
    // The same document then imports the good block, showing the refusals left it able to import.
    Import(good, TBlockLayerMode::Import);
    EXPECT_TRUE(Imported) << "the good block itself imports";
}
