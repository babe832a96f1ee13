// Hostile input: every file of tests/data/hostile (inputs that once broke a reader, and hand-made
// malformed files) goes through the BMP reader, the stream readers, the drawing reader and the shape library. Each must end in a clean
// error or a clean load; a failed load leaves the bitmap as it was. The sanitizers of the test
// build catch crashes, out-of-bounds reads and leaks.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <algorithm>
#include <cstdint>

#include "DrawingState.h"
#include "HostileFolder.h"
#include "document/VeVAV.h"
#include "persist/LibManager.h"
#include "platform/Bitmap.h"
#include "platform/BmpCodec.h"
#include "platform/Cp1252.h"
#include "platform/Exceptions.h"
#include "platform/Stream.h"

using namespace vevav;
using namespace vevav::test;

namespace {

QList<QFileInfo> HostileFiles()
{
    return HostileDir().entryInfoList(QDir::Files, QDir::Name);
}

QImage Pattern()
{
    QImage img(3, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            img.setPixel(x, y, qRgb(40 * x, 90 * y, 200));
    return img;
}

} // namespace

TEST(Hostile, FolderHasCases)
{
    EXPECT_GE(HostileFiles().size(), 10) << qPrintable(HostileDir().path());
}

TEST(Hostile, BitmapLoadsCleanlyOrRefusesUnchanged)
{
    const QImage before = Pattern();
    for (const QFileInfo& file : HostileFiles()) {
        SCOPED_TRACE(qPrintable(file.fileName()));
        TBitmap bitmap;
        bitmap.SetImage(before);
        TMemoryStream stream(ReadHostile(file.fileName()));
        try {
            bitmap.LoadFromStream(stream);
            EXPECT_LE(int64_t(bitmap.Width()) * bitmap.Height(), kMaxBmpPixels);
            EXPECT_LE(stream.Position(), stream.Size());
        } catch (const EInvalidGraphic&) {
            EXPECT_EQ(bitmap.Image(), before);
        } catch (const EReadError&) {
            EXPECT_EQ(bitmap.Image(), before);
        }
    }
}

TEST(Hostile, HandMadeBitmapsAreRefused)
{
    // Each breaks one rule of the format or one limit of the reader.
    const QImage before = Pattern();
    for (const char* name : {"bmp-huge-dimensions.bmp", "bmp-over-pixel-limit.bmp",
                             "bmp-negative-width.bmp", "bmp-zero-width.bmp", "bmp-min-height.bmp",
                             "bmp-truncated-palette.bmp", "bmp-palette-count-huge.bmp",
                             "bmp-pixel-offset-past-end.bmp", "bmp-header-size-huge.bmp",
                             "bmp-rows-cut-off.bmp", "bmp-zero-masks.bmp",
                             "bmp-only-signature.bmp"}) {
        SCOPED_TRACE(name);
        TBitmap bitmap;
        bitmap.SetImage(before);
        TMemoryStream stream(ReadHostile(QString::fromLatin1(name)));
        try {
            bitmap.LoadFromStream(stream);
            ADD_FAILURE() << "loaded";
        } catch (const EInvalidGraphic&) {
        } catch (const EReadError&) {
        }
        EXPECT_EQ(bitmap.Image(), before);
    }
}

// The stream readers whose sizes come from the data, each from the start of every file: a refused
// read raises EReadError before it moves past the size field and before it allocates.
TEST(Hostile, StreamReadsAreCheckedAgainstTheData)
{
    for (const QFileInfo& file : HostileFiles()) {
        SCOPED_TRACE(qPrintable(file.fileName()));
        const QByteArray bytes = ReadHostile(file.fileName());
        TMemoryStream s(bytes);
        const auto refusedAfterCount = [&](auto read) {
            s.SetPosition(0);
            try {
                read();
                EXPECT_LE(s.Position(), s.Size());
                return true;
            } catch (const EReadError&) {
                EXPECT_LE(s.Position(), std::min<int64_t>(4, s.Size()));
                return false;
            }
        };
        int32_t length = 12345;
        const bool counted = refusedAfterCount([&] {
            const QByteArray text = s.ReadCountedBytes(&length);
            EXPECT_EQ(text.size(), static_cast<uint8_t>(length));
        });
        if (!counted) {
            EXPECT_EQ(length, 12345) << "a refused counted text still reported its length";
        }
        refusedAfterCount([&] {
            const int32_t n = s.ReadInt32();
            EXPECT_EQ(s.ReadFixedText(n).size(), n);
        });
        refusedAfterCount([&] {
            TMemoryStream dest;
            EXPECT_EQ(dest.CopyFrom(s, s.ReadInt32()), dest.Size());
        });
        s.SetPosition(0);
        try {
            (void)s.ReadExtended();
        } catch (const EReadError&) {
            EXPECT_LT(bytes.size(), 10);
        }
        EXPECT_LE(s.Position(), s.Size());
        const QString text = FromCp1252(bytes);
        EXPECT_EQ(text.size(), bytes.size());
        EXPECT_EQ(ToCp1252(text), bytes);
    }
}

// Every file as a drawing: a clean load with consistent relations, or a refusal that leaves the
// component exactly as it was.
TEST(Hostile, DrawingsLoadCleanlyOrLeaveTheComponentAsItWas)
{
    vevav::TVeVAV doc;
    doc.SetBounds(0, 0, 120, 80);
    doc.AddShapeByCode(&doc, TDrawTool::SpRectangle, QStringLiteral("Kept"),
                       {{1, 1}, {9, 1}, {9, 9}, {1, 9}}, 0, {});
    const test::TDrawingState before = test::StateOf(doc);
    for (const QFileInfo& file : HostileFiles()) {
        SCOPED_TRACE(qPrintable(file.fileName()));
        TMemoryStream stream(ReadHostile(file.fileName()));
        vevav::TVeVAV loaded;
        loaded.SetBounds(0, 0, 120, 80);
        loaded.AddShapeByCode(&loaded, TDrawTool::SpRectangle, QStringLiteral("Kept"),
                              {{1, 1}, {9, 1}, {9, 9}, {1, 9}}, 0, {});
        if (loaded.LoadFromStream(stream))
            EXPECT_EQ(loaded.CheckIntegrity(), QString());
        else
            EXPECT_TRUE(test::StateOf(loaded) == before);
    }
}

// Every file as a shape library: a refused library leaves the manager empty; a loaded one is
// walked, and each entry is read, drawn and inserted, or refused with the drawing unchanged.
TEST(Hostile, LibrariesLoadCleanlyOrChangeNothing)
{
    for (const QFileInfo& file : HostileFiles()) {
        SCOPED_TRACE(qPrintable(file.fileName()));
        TLibManager lib;
        TMemoryStream stream(ReadHostile(file.fileName()));
        if (!lib.LoadFromStream(stream)) {
            EXPECT_EQ(lib.LibStream().Bytes(), QByteArray("ZAVOLIBX.j"));
            continue;
        }
        vevav::TVeVAV doc;
        doc.SetBounds(0, 0, 120, 80);
        for (int32_t i = 0; i < lib.GetcmbShapesCount(); ++i) {
            const QString name = lib.GetCmbShapesNameByID(i);
            TBitmap thumb;
            lib.GetCmbShapeImage(name, 48, thumb, clWhite);
            const test::TDrawingState before = test::StateOf(doc);
            if (doc.AddUserDefineShapefromLib(&lib, name, 60, 40) < 0) {
                EXPECT_TRUE(test::StateOf(doc) == before);
            }
            EXPECT_EQ(doc.CheckIntegrity(), QString());
        }
    }
}
