// Feeds arbitrary bytes to TVeVAV::LoadFromStream. A refused file must leave the component's
// drawing as it was (it saves to the same bytes as before); a loaded one must have consistent
// relations, and saving it, loading that and saving again must give the same bytes.
#include <QApplication>
#include <QByteArray>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "../tests/DrawingFileBuilder.h"
#include "../tests/EveryClassDrawing.h"
#include "FuzzSupport.h"
#include "document/VeVAV.h"
#include "platform/Stream.h"

using namespace vevav;

namespace {

QByteArray Saved(TVeVAV& d)
{
    TMemoryStream s;
    fuzz::Check(d.SaveToStream(s), "saving to memory failed");
    return s.Bytes();
}

// Older versions built from the format's tables, as the tests build them.
void WriteOlderSeeds(const QString& dir)
{
    using namespace vevav::test;
    for (char v : QByteArray("23456789aehij")) {
        TRecordFields a, b, c;
        a.Links = {2};
        b.Links = {2};
        a.LinkPoints = b.LinkPoints = {{1, 1}};
        a.UserData = {{"k", "v"}};
        a.MultiInfo = {"info"};
        c.ShapeNo = 2;
        c.ShapeId = 3;
        c.Points = {{0, 0}, {5, 5}};
        TBytes line = CommonRecord(v, c);
        LineExtension(line, 1);
        LinkExtension(line, v, 0, 0, 1, 0, 1);
        TRecordFields t;
        t.ShapeId = 4;
        t.ShapeNo = 3;
        TBytes text = CommonRecord(v, t);
        text.U8(1).U8(0);
        if (AtLeast(v, 'a'))
            text.I32(1).Text("line").U8(1).U8(2).U8(1);
        TDrawingFields f;
        f.UserData = {{"title", "x"}};
        const QByteArray bytes = Drawing(
            v, f, {Rect(v, 0, a), Rect(v, 1, b), Entry("TMyLinkLine", line), Entry("TMyText", text)});
        fuzz::WriteSeedsWithTruncations(dir, QStringLiteral("older-XP.%1").arg(QChar(v)), bytes);
    }
}

void WriteSeeds(const QString& dir)
{
    // Our writer's file of every class, and one file of each class alone.
    TVeVAV all;
    all.SetBounds(0, 0, 300, 200);
    vevav::test::BuildEveryClassDrawing(all);
    fuzz::WriteSeedsWithTruncations(dir, QStringLiteral("every-class"), Saved(all));
    for (const QString& name : vevav::test::AllShapeClasses()) {
        TVeVAV one;
        TMyShape* s = one.CreateAddShapeByName(name);
        vevav::test::SetCommonFields(*s, 1);
        fuzz::WriteSeed(dir, QStringLiteral("class-%1").arg(name), Saved(one));
    }
    WriteOlderSeeds(dir);
}

std::unique_ptr<TVeVAV> Component;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int qtArgc = 1;
    static char name[] = "drawing_fuzz";
    static char* qtArgv[] = {name, nullptr};
    new QApplication(qtArgc, qtArgv);  // lives as long as the process
    fuzz::MaybeWriteSeeds(argc, argv, WriteSeeds);
    Component = std::make_unique<TVeVAV>();
    Component->SetBounds(0, 0, 200, 100);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TVeVAV& d = *Component;
    const QByteArray before = Saved(d);
    TMemoryStream input(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!d.LoadFromStream(input)) {
        fuzz::Check(Saved(d) == before, "a refused file changed the drawing");
        fuzz::Check(!d.IsLoading, "still loading after a refused file");
        return 0;
    }
    fuzz::Check(d.CheckIntegrity().isEmpty(), "a loaded file has inconsistent relations");
    const QByteArray first = Saved(d);
    TMemoryStream again(first);
    fuzz::Check(d.LoadFromStream(again), "our own file of a loaded drawing was refused");
    fuzz::Check(Saved(d) == first, "saving a reloaded drawing gave other bytes");
    return 0;
}
