// Saving to and loading from named files, recognising drawing files, and importing another
// drawing as a block.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <unistd.h>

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

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray BytesOf(TVeVAV& d)
{
    TMemoryStream s;
    EXPECT_TRUE(d.SaveToStream(s));
    return s.Bytes();
}

class FileOperations : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        ASSERT_TRUE(Dir.isValid());
        AddRect(10, 10, 100, 50);
        AddRect(200, 40, 30, 30);
        Doc->Global_Changed = true;
    }
    QString Path(const QString& name) const { return Dir.filePath(name); }

    QTemporaryDir Dir;
};

} // namespace

TEST_F(FileOperations, SavingOverALongerFileLeavesExactlyTheNewDrawing)
{
    const QString path = Path("a.vev");
    WriteAll(path, QByteArray(200000, 'x'));
    ASSERT_TRUE(Doc->SaveToFile(path));
    EXPECT_EQ(ReadAll(path), BytesOf(*Doc));
    EXPECT_FALSE(Doc->Global_Changed);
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
    EXPECT_TRUE(Doc->Global_Changed);

    // A folder that refuses writing (root writes anyway: then there is nothing to check).
    QFile::setPermissions(Dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool refuses = ::access(QFile::encodeName(Dir.path()).constData(), W_OK) != 0;
    if (refuses) {
        EXPECT_THROW(Doc->SaveToFile(path), EFCreateError);
        EXPECT_EQ(ReadAll(path), old);
        EXPECT_TRUE(Doc->Global_Changed);
    }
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
        if (!c.Bytes.isEmpty())
            WriteAll(path, c.Bytes);
        EXPECT_EQ(Doc->IsZAVOFile(path), c.Expected);
    }
    EXPECT_FALSE(Doc->IsZAVOFile(Dir.path())) << "a directory";
    ASSERT_TRUE(Doc->SaveToFile(Path("saved.vev")));
    EXPECT_TRUE(Doc->IsZAVOFile(Path("saved.vev")));
}

TEST_F(FileOperations, AFailedLoadLeavesTheDocumentAsItWas)
{
    TVeVAV source;
    source.SetBounds(0, 0, 300, 200);
    source.AddShapeByCode(&source, TDrawTool::SpEllipse, {}, {{5, 5}, {50, 5}, {50, 40}, {5, 40}},
                          0, {});
    const QByteArray good = BytesOf(source);
    WriteAll(Path("cut.vev"), good.left(good.size() - 7));
    WriteAll(Path("text.txt"), QByteArray(300, 'x'));

    Doc->Copy();
    const TDrawingState before = StateOf(*Doc);
    for (const char* name : {"cut.vev", "text.txt", "missing.vev"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Doc->LoadFromFile(Path(name)));
        EXPECT_TRUE(StateOf(*Doc) == before) << Differences(Snapshot(*Doc), before.Shapes);
    }
}
