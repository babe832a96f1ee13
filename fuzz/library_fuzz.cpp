// Feeds arbitrary bytes to TLibManager::LoadFromStream. A refused library must leave the manager as
// it was; a loaded one is walked, and every entry is read, drawn as a thumbnail and inserted into a
// drawing: a refused entry returns no shapes and leaves the drawing as it was, an inserted one
// leaves consistent relations. A library of a known layout is then upgraded: either every entry
// comes through, or nothing changes.
#include <QApplication>
#include <QByteArray>
#include <cstdint>
#include <memory>

#include "../tests/EveryClassDrawing.h"
#include "../tests/LibraryFileBuilder.h"
#include "FuzzSupport.h"
#include "document/VeVAV.h"
#include "persist/LibManager.h"
#include "platform/Bitmap.h"
#include "platform/Stream.h"

using namespace vevav;

namespace {

QByteArray Saved(TVeVAV& d)
{
    TMemoryStream s;
    fuzz::Check(d.SaveToStream(s), "saving to memory failed");
    return s.Bytes();
}

// Older layouts built from the format's tables, as the tests build them.
void WriteOlderSeeds(const QString& dir)
{
    using namespace vevav::test;
    for (char lib : QByteArray("2346789aehij-")) {
        const char v = RecordLetterOfLib(lib);
        TRecordFields rect = UnitBox(0, 0, 1, 1);
        rect.UserData = {{"s", "1"}};
        rect.LinkPoints = {{0.5, 0.5}};
        TRecordFields point = UnitBox(0.9, 0.4, 1.1, 0.6);
        TBytes port = CommonRecord(v, point);
        port.U8(6);
        TLibEntryFields a, b;
        a.Name = "A";
        a.UserData = {{"kind", "pump"}};
        a.Shapes = {Entry("TMyRectangle", CommonRecord(v, rect)),
                    Entry("TMyEllipse", CommonRecord(v, UnitBox(0.5, 0.5, 1, 1))),
                    Entry("TMyLinkPoint", port)};
        b.Name = "A";
        b.Width = 30;
        b.Shapes = {Entry("TMyRectangle", CommonRecord(v, UnitBox(0, 0, 1, 0.5)))};
        const QByteArray tag = lib == '-' ? QByteArray("ZAVOLIB2.1") : QByteArray("ZAVOLIBX.") + lib;
        fuzz::WriteSeedsWithTruncations(dir, QStringLiteral("older-%1").arg(QChar(lib)),
                                        Library(tag, {LibEntry(v, a), LibEntry(v, b)}));
    }
}

void WriteSeeds(const QString& dir)
{
    // Our writer's entries: every class in one entry, and one entry per class.
    TVeVAV all;
    all.SetBounds(0, 0, 300, 200);
    vevav::test::BuildEveryClassDrawing(all);
    TArrMyShape shapes(all.MyShapes.begin(), all.MyShapes.end());
    TLibManager lib;
    lib.AppendNewShape(QStringLiteral("every"), shapes, all.UserData(), 300, 200);
    for (TMyShape* s : shapes)
        lib.AppendNewShape(s->ClassName(), {s}, TUserData(), 40, 30);
    fuzz::WriteSeedsWithTruncations(dir, QStringLiteral("every-class"), lib.LibStream().Bytes());
    WriteOlderSeeds(dir);
}

} // namespace

// Thumbnails draw text, and fontconfig keeps what it matches for a new font name in memory that
// the leak check after each input cannot see as reachable; our own allocations stay checked.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int qtArgc = 1;
    static char name[] = "library_fuzz";
    static char* qtArgv[] = {name, nullptr};
    new QApplication(qtArgc, qtArgv);  // lives as long as the process
    fuzz::MaybeWriteSeeds(argc, argv, WriteSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TLibManager lib;
    const QByteArray empty = lib.LibStream().Bytes();
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    TMemoryStream stream(input);
    if (!lib.LoadFromStream(stream)) {
        fuzz::Check(lib.LibStream().Bytes() == empty, "a refused library changed the manager");
        return 0;
    }
    fuzz::Check(lib.LibStream().Bytes() == input, "a loaded library differs from its bytes");

    TVeVAV doc;
    doc.SetBounds(0, 0, 200, 100);
    const int32_t count = lib.GetcmbShapesCount();
    for (int32_t i = 0; i < count; ++i) {
        const QString name = lib.GetCmbShapesNameByID(i);
        TArrMyPoint ports;
        TUserData userData;
        TOwnedShapes shapes;
        int32_t w = 0, h = 0;
        if (!lib.GetCmbShape(name, ports, userData, shapes, w, h, true))
            fuzz::Check(shapes.empty() && ports.empty(), "a refused entry returned shapes");
        shapes.clear();
        TBitmap thumb;
        lib.GetCmbShapeImage(name, 24, thumb, clWhite);
        const QByteArray before = Saved(doc);
        if (doc.AddUserDefineShapefromLib(&lib, name, 100, 50) < 0)
            fuzz::Check(Saved(doc) == before, "a refused insertion changed the drawing");
        else
            fuzz::Check(doc.CheckIntegrity().isEmpty(), "an inserted entry broke the relations");
    }
    fuzz::Check(lib.LibStream().Bytes() == input, "reading changed the library");

    if (LayoutOfLibTag(input.left(kLibTagBytes)).Known) {
        if (lib.Upgradefromxitoxj(QString())) {
            fuzz::Check(lib.LibTag() == QByteArray(kCurrentLibTag), "an upgrade left the old tag");
            fuzz::Check(lib.GetcmbShapesCount() == count, "an upgrade lost entries");
        } else {
            fuzz::Check(lib.LibStream().Bytes() == input, "a failed upgrade changed the library");
        }
    }
    return 0;
}
