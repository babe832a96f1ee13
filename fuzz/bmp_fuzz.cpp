// Feeds arbitrary bytes to TBitmap::LoadFromStream on a memory stream. A clean error must leave the
// bitmap as it was; a clean load must stay within the reader's limits, leave the stream inside its
// bytes, and survive a save and reload unchanged.
#include <QImage>
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "FuzzSupport.h"
#include "platform/Bitmap.h"
#include "platform/BmpCodec.h"
#include "platform/Exceptions.h"
#include "platform/Stream.h"

using namespace vevav;

namespace {

// Colours each pixel from its coordinates so no two neighbouring rows or columns match; qRgb keeps
// the low 8 bits of each channel, so pixel (2, 1) gets red 74, green 53, blue 33.
QImage Pattern(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x * 37, y * 53, (x ^ y) * 11));
    return img;
}

// Encodes the picture with the library's own writer, SaveBmp, and returns the bytes; these become
// the "bmp24" seeds.
QByteArray Saved(const QImage& img)
{
    TMemoryStream s;
    SaveBmp(img, s);
    return s.Bytes();
}

// Little-endian: Put32(b, 0x12345678) appends the bytes 78 56 34 12.
void Put16(QByteArray& b, uint16_t v) { b.append(char(v & 0xFF)).append(char(v >> 8)); }
void Put32(QByteArray& b, uint32_t v) { Put16(b, uint16_t(v & 0xFFFF)); Put16(b, uint16_t(v >> 16)); }

// A small BMP in a format our writer does not produce: info header of headerSize bytes (12 for the
// core header), bpp bits per pixel, a grey palette for paletted depths, bit-field masks when given.
QByteArray Handmade(uint32_t headerSize, uint16_t bpp, uint32_t compression,
                    const QByteArray& masks = {})
{
    const int w = 5, h = 3;
    // Core-header palette entries have 3 bytes; later headers add a fourth, reserved byte.
    const int paletteEntry = headerSize == 12 ? 3 : 4;
    const int colors = bpp <= 8 ? 1 << bpp : 0;
    // Each row is padded to a multiple of 4 bytes: w = 5 at 4 bpp is 20 bits, so (20 + 31) / 32 *
    // 4 = 4 bytes; at 16 bpp it is 80 bits, so 12 bytes.
    const int stride = ((w * bpp + 31) / 32) * 4;
    QByteArray info;
    Put32(info, headerSize);
    if (headerSize == 12) {
        Put16(info, w), Put16(info, h), Put16(info, 1), Put16(info, bpp);
    } else {
        Put32(info, w), Put32(info, h), Put16(info, 1), Put16(info, bpp);
        // Compression, image size in bytes, then the two resolutions, left at zero.
        Put32(info, compression), Put32(info, uint32_t(stride * h)), Put32(info, 0), Put32(info, 0);
        Put32(info, uint32_t(colors)), Put32(info, 0);
        QByteArray extra = masks;
        // The masks follow the 40 standard bytes, and zeros pad the rest up to headerSize; for 108
        // that is 16 mask bytes and 52 zeros.
        extra.resize(qsizetype(headerSize) - info.size(), '\0');
        info += extra;
    }
    QByteArray palette;
    for (int i = 0; i < colors; ++i)
        for (int c = 0; c < paletteEntry; ++c)
            palette.append(c == 3 ? '\0' : char(i * 255 / std::max(colors - 1, 1)));
    QByteArray pixels;
    for (int i = 0; i < stride * h; ++i)
        pixels.append(char(i * 29 + 7));
    // The pixel data starts after the 14-byte file header, the info header and the palette: for
    // core8 that is 14 + 12 + 256 * 3 = 794.
    const uint32_t offset = 14 + uint32_t(info.size() + palette.size());
    QByteArray file("BM");
    Put32(file, offset + uint32_t(pixels.size()));
    Put32(file, 0);
    Put32(file, offset);
    return file + info + palette + pixels;
}

QByteArray Masks(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 0)
{
    QByteArray m;
    Put32(m, r), Put32(m, g), Put32(m, b), Put32(m, a);
    return m;
}

void WriteSeeds(const QString& dir)
{
    constexpr uint32_t BI_RGB = 0, BI_BITFIELDS = 3;
    fuzz::WriteSeedsWithTruncations(dir, "core8", Handmade(12, 8, BI_RGB));
    fuzz::WriteSeed(dir, "core1", Handmade(12, 1, BI_RGB));
    fuzz::WriteSeed(dir, "info4", Handmade(40, 4, BI_RGB));
    fuzz::WriteSeedsWithTruncations(dir, "info8", Handmade(40, 8, BI_RGB));
    fuzz::WriteSeed(dir, "info16", Handmade(40, 16, BI_RGB));
    fuzz::WriteSeed(dir, "info32", Handmade(40, 32, BI_RGB));
    fuzz::WriteSeed(dir, "v4-16-565", Handmade(108, 16, BI_BITFIELDS, Masks(0xF800, 0x07E0, 0x001F)));
    fuzz::WriteSeed(dir, "v5-32-fields",
                    Handmade(124, 32, BI_BITFIELDS, Masks(0xFF0000, 0xFF00, 0xFF, 0xFF000000)));

    const int sizes[][2] = {{1, 1}, {2, 3}, {5, 4}, {17, 2}};
    for (const auto& sz : sizes) {
        QByteArray b = Saved(Pattern(sz[0], sz[1]));
        const QString name = QString("bmp24-%1x%2").arg(sz[0]).arg(sz[1]);
        fuzz::WriteSeedsWithTruncations(dir, name, b);
        // The same rows stored top-down: a negative height in the info header.
        const int32_t negative = -sz[1];
        // Byte 22 is the 32-bit height in a 40-byte or larger info header. The truncated copies
        // above were written before this change, so they keep the bottom-up height.
        std::memcpy(b.data() + 22, &negative, 4);
        fuzz::WriteSeed(dir, name + "-topdown", b);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // With --write-seeds this writes the corpus and exits before any input runs.
    fuzz::MaybeWriteSeeds(argc, argv, WriteSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Built once; every input starts from this 3 x 2 picture, so a failed load can be compared
    // against it.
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
    // The product is taken in 64 bits, so a large width times height cannot overflow int.
    fuzz::Check(int64_t(loaded.width()) * loaded.height() <= kMaxBmpPixels, "picture over the limit");
    fuzz::Check(stream.Position() <= stream.Size(), "stream left past its end");
    // The round trip runs only for pictures of up to 65536 pixels (256 x 256 at most for a
    // square), which bounds the work per input.
    if (int64_t(loaded.width()) * loaded.height() <= 1 << 16) {
        TMemoryStream copy;
        bitmap.SaveToStream(copy);
        // Rewinds the stream, so the reload reads from the first byte written.
        copy.SetPosition(0);
        TBitmap again;
        // There is no try here: a throw on the library's own output ends the run and keeps the
        // input.
        again.LoadFromStream(copy);
        fuzz::Check(again.Image() == loaded, "save and reload changed the pixels");
    }
    return 0;
}
