// Feeds arbitrary bytes to TBitmap::LoadFromStream on a memory stream. A clean error must leave the
// bitmap as it was; a clean load must stay within the reader's limits, leave the stream inside its
// bytes, and survive a save and reload unchanged.
#include <QImage>
#include <cstdint>

#include "FuzzSupport.h"
#include "platform/Bitmap.h"
#include "platform/BmpCodec.h"
#include "platform/Exceptions.h"
#include "platform/Stream.h"

using namespace vevav;

namespace {

QImage Pattern(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x * 37, y * 53, (x ^ y) * 11));
    return img;
}

QByteArray Saved(const QImage& img)
{
    TMemoryStream s;
    SaveBmp(img, s);
    return s.Bytes();
}

void WriteSeeds(const QString& dir)
{
    const int sizes[][2] = {{1, 1}, {2, 3}, {5, 4}, {17, 2}};
    for (const auto& sz : sizes) {
        QByteArray b = Saved(Pattern(sz[0], sz[1]));
        const QString name = QString("bmp24-%1x%2").arg(sz[0]).arg(sz[1]);
        fuzz::WriteSeedsWithTruncations(dir, name, b);
        // The same rows stored top-down: a negative height in the info header.
        const int32_t negative = -sz[1];
        std::memcpy(b.data() + 22, &negative, 4);
        fuzz::WriteSeed(dir, name + "-topdown", b);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::MaybeWriteSeeds(argc, argv, WriteSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QImage before = Pattern(3, 2);
    TBitmap bitmap;
    bitmap.SetImage(before);
    TMemoryStream stream(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    try {
        bitmap.LoadFromStream(stream);
    } catch (const EInvalidGraphic&) {
        fuzz::Check(bitmap.Image() == before, "a failed load changed the bitmap");
        return 0;
    } catch (const EReadError&) {
        fuzz::Check(bitmap.Image() == before, "a failed load changed the bitmap");
        return 0;
    }
    const QImage& loaded = bitmap.Image();
    fuzz::Check(!loaded.isNull() && loaded.format() == QImage::Format_RGB32, "loaded image format");
    fuzz::Check(int64_t(loaded.width()) * loaded.height() <= kMaxBmpPixels, "picture over the limit");
    fuzz::Check(stream.Position() <= stream.Size(), "stream left past its end");
    if (int64_t(loaded.width()) * loaded.height() <= 1 << 16) {
        TMemoryStream copy;
        bitmap.SaveToStream(copy);
        copy.SetPosition(0);
        TBitmap again;
        again.LoadFromStream(copy);
        fuzz::Check(again.Image() == loaded, "save and reload changed the pixels");
    }
    return 0;
}
