/*
 * Converts between an RGB32 QImage and a BMP file image in a stream. Writing always produces a
 * 14-byte file header, a 40-byte info header and bottom-up 24-bit rows padded to 4 bytes. Reading
 * accepts core and longer info headers with 1, 4 or 8-bit palettes, 24-bit pixels, or 16 and
 * 32-bit bit fields, and checks each size and offset against the bytes left before reading or
 * allocating. All offsets count from the stream position at entry, and a successful read leaves
 * the stream just after the image.
 */
#include "platform/BmpCodec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/Exceptions.h"
#include "platform/Stream.h"

namespace vevav {

namespace {

constexpr int64_t kFileHeaderSize = 14;
constexpr int64_t kInfoHeaderSize = 40;

enum : uint32_t { BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3, BI_ALPHABITFIELDS = 6 };

[[noreturn]] void Invalid(const QString& why)
{
    throw EInvalidGraphic(QStringLiteral("Invalid bitmap image: %1").arg(why));
}

uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
void Put16(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void Put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

// Rows are padded to whole 32-bit words; e.g. 3 pixels at 24 bits give (72 + 31) / 32 × 4 = 12
// bytes, and 1 pixel at 1 bit gives 4.
int64_t RowStride(int64_t width, int64_t bitsPerPixel)
{
    return (width * bitsPerPixel + 31) / 32 * 4;
}

// One colour channel of a bit-field pixel, scaled to 0..255.
struct TChannel {
    uint32_t Mask = 0;
    int Shift = 0;
    // The channel's largest value after shifting; it stays 0 for an empty mask, which Get turns
    // into 0.
    uint64_t Max = 0;

    explicit TChannel(uint32_t mask) : Mask(mask)
    {
        if (mask != 0) {
            Shift = std::countr_zero(mask);
            Max = mask >> Shift;
        }
    }
    uint32_t Get(uint32_t pixel) const
    {
        if (Max == 0)
            return 0;
        const uint64_t v = (pixel & Mask) >> Shift;
        // Scales with rounding; e.g. mask 0x7C00 gives Shift 10 and Max 31, so 16 becomes (4080 +
        // 15) / 31 = 132 and 31 becomes 255.
        return uint32_t((v * 255 + Max / 2) / Max);
    }
};

} // namespace

int64_t BmpFileSize(int32_t width, int32_t height)
{
    // 0 means no picture, which is what SaveBmp and WriteBmpHeader test for.
    if (width <= 0 || height <= 0)
        return 0;
    return kFileHeaderSize + kInfoHeaderSize + RowStride(width, 24) * height;
}

int64_t BmpFileSize(const QImage& img)
{
    if (img.isNull())
        return 0;
    return BmpFileSize(img.width(), img.height());
}

void WriteBmpHeader(int32_t width, int32_t height, TStream& s)
{
    const int64_t fileSize = BmpFileSize(width, height);
    if (fileSize == 0)
        Invalid(QStringLiteral("%1 x %2 pixels is not a picture").arg(width).arg(height));
    // The file-size field holds only 32 bits, so larger pictures are refused before any byte is
    // written.
    if (fileSize > int64_t(std::numeric_limits<uint32_t>::max()))
        Invalid(QStringLiteral("%1 x %2 pixels is too large for a BMP file").arg(width).arg(height));
    const int64_t dataSize = RowStride(width, 24) * height;
    uint8_t hdr[kFileHeaderSize + kInfoHeaderSize] = {};
    hdr[0] = 'B';
    hdr[1] = 'M';
    Put32(hdr + 2, uint32_t(fileSize));
    // The pixels start right after the two headers, as the writer stores no palette.
    Put32(hdr + 10, uint32_t(kFileHeaderSize + kInfoHeaderSize));
    uint8_t* ih = hdr + kFileHeaderSize;
    Put32(ih + 0, uint32_t(kInfoHeaderSize));
    Put32(ih + 4, uint32_t(width));
    Put32(ih + 8, uint32_t(height)); // positive: bottom-up rows
    Put16(ih + 12, 1);               // planes
    Put16(ih + 14, 24);              // bits per pixel
    Put32(ih + 16, BI_RGB);
    Put32(ih + 20, uint32_t(dataSize));
    // Resolution, colours used and important colours stay 0.
    s.WriteBuffer(hdr, sizeof hdr);
}

void WriteBmpRows(const QImage& img, TStream& s)
{
    if (img.isNull() || img.width() <= 0 || img.height() <= 0)
        return;
    const QImage src = img.format() == QImage::Format_RGB32 ? img
                                                            : img.convertToFormat(QImage::Format_RGB32);
    if (src.isNull())
        Invalid(QStringLiteral("not enough memory to convert the image"));
    const int w = src.width();
    const int64_t stride = RowStride(w, 24);
    std::vector<uint8_t> row(size_t(stride), 0);
    // The last image row is written first, matching the positive height in the header.
    for (int y = src.height() - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        uint8_t* d = row.data();
        for (int x = 0; x < w; ++x) {
            *d++ = uint8_t(qBlue(line[x]));
            *d++ = uint8_t(qGreen(line[x]));
            *d++ = uint8_t(qRed(line[x]));
        }
        // The padding bytes past 3 × w stay 0, since the buffer is zeroed once and only the pixel
        // bytes are overwritten.
        s.WriteBuffer(row.data(), stride);
    }
}

void SaveBmp(const QImage& img, TStream& s)
{
    // An empty picture writes nothing at all.
    if (BmpFileSize(img) == 0)
        return;
    WriteBmpHeader(img.width(), img.height(), s);
    WriteBmpRows(img, s);
}

QImage LoadBmp(TStream& s)
{
    const int64_t start = s.Position();
    const int64_t avail = s.Remaining();

    // File header and the size of the info header.
    if (avail < kFileHeaderSize + 4)
        Invalid(QStringLiteral("%1 bytes are too few for a BMP header").arg(avail));
    uint8_t fh[kFileHeaderSize + 4];
    s.ReadBuffer(fh, sizeof fh);
    if (fh[0] != 'B' || fh[1] != 'M')
        Invalid(QStringLiteral("wrong signature (not a BMP file)"));
    const uint32_t bfSize = Le32(fh + 2);
    const uint32_t bfOffBits = Le32(fh + 10);
    const uint32_t biSize = Le32(fh + 14);
    switch (biSize) {
    // The known info header sizes: core (12), info (40), the 52 and 56-byte variants, V4 (108) and
    // V5 (124).
    case 12: case 40: case 52: case 56: case 108: case 124: break;
    default: Invalid(QStringLiteral("unsupported info header size %1").arg(biSize));
    }
    int64_t headersEnd = kFileHeaderSize + biSize;
    if (headersEnd > avail)
        Invalid(QStringLiteral("the info header is cut off"));
    std::array<uint8_t, 124> ih{};
    // The size field is already in fh, so the rest lands in ih from index 4 on and ih's indices
    // equal the header's own offsets; ih stays zero beyond biSize.
    s.ReadBuffer(ih.data() + 4, biSize - 4);

    const bool core = biSize == 12;
    int64_t width;
    int64_t height;
    uint32_t planes;
    uint32_t bpp;
    uint32_t compression = BI_RGB;
    uint32_t colorsUsed = 0;
    if (core) {
        // A core header holds unsigned 16-bit width and height and no compression or colour count.
        width = Le16(&ih[4]);
        height = Le16(&ih[6]);
        planes = Le16(&ih[8]);
        bpp = Le16(&ih[10]);
    } else {
        width = int32_t(Le32(&ih[4]));
        const int32_t h32 = int32_t(Le32(&ih[8]));
        if (h32 == INT32_MIN)
            Invalid(QStringLiteral("invalid height"));
        height = h32;
        planes = Le16(&ih[12]);
        bpp = Le16(&ih[14]);
        compression = Le32(&ih[16]);
        colorsUsed = Le32(&ih[32]);
    }
    // A negative height means the rows are stored top-down.
    const bool topDown = height < 0;
    const int64_t rows = topDown ? -height : height;

    if (width <= 0)
        Invalid(QStringLiteral("width %1").arg(width));
    if (rows == 0)
        Invalid(QStringLiteral("height 0"));
    if (planes != 1)
        Invalid(QStringLiteral("%1 planes").arg(planes));
    const bool paletted = bpp == 1 || bpp == 4 || bpp == 8;
    // 16 and 32 bits need an info header; after a core header only 1, 4, 8 and 24 are accepted.
    if (!(paletted || bpp == 24 || (!core && (bpp == 16 || bpp == 32))))
        Invalid(QStringLiteral("unsupported bit depth %1").arg(bpp));
    const bool bitFields = compression == BI_BITFIELDS || compression == BI_ALPHABITFIELDS;
    if (compression == BI_RLE8 || compression == BI_RLE4)
        Invalid(QStringLiteral("run-length encoded bitmaps are not supported"));
    if (!(compression == BI_RGB || (bitFields && (bpp == 16 || bpp == 32))))
        Invalid(QStringLiteral("unsupported compression %1 at %2 bits per pixel").arg(compression).arg(bpp));
    // Checked before anything is allocated; width and rows are 64-bit, so the product of 32-bit
    // fields cannot overflow.
    if (width * rows > kMaxBmpPixels)
        Invalid(QStringLiteral("%1 x %2 pixels exceed the limit").arg(width).arg(rows));

    // Colour masks: inside the longer headers, after the 40-byte one.
    uint32_t masks[3] = {0, 0, 0};
    // The defaults for uncompressed files: 5-5-5 at 16 bits and 8-8-8 at 32 bits.
    if (bpp == 16) {
        masks[0] = 0x7C00; masks[1] = 0x03E0; masks[2] = 0x001F;
    } else if (bpp == 32) {
        masks[0] = 0x00FF0000; masks[1] = 0x0000FF00; masks[2] = 0x000000FF;
    }
    if (bitFields) {
        // A 40-byte header keeps its masks right after itself, 12 bytes or 16 with an alpha mask,
        // which moves the end of the headers back by that much.
        if (biSize == 40) {
            const int64_t maskBytes = compression == BI_ALPHABITFIELDS ? 16 : 12;
            if (headersEnd + maskBytes > avail)
                Invalid(QStringLiteral("the colour masks are cut off"));
            uint8_t mb[16];
            s.ReadBuffer(mb, maskBytes);
            for (int i = 0; i < 3; ++i)
                masks[i] = Le32(mb + 4 * i);
            headersEnd += maskBytes;
        } else {
            // Longer headers hold the red, green and blue masks at offsets 40, 44 and 48.
            for (int i = 0; i < 3; ++i)
                masks[i] = Le32(&ih[40 + 4 * i]);
        }
        if (masks[0] == 0 || masks[1] == 0 || masks[2] == 0)
            Invalid(QStringLiteral("a colour mask is zero"));
    }

    // Palette: 2^bpp entries unless the header names fewer; 3 bytes each after a core header.
    std::array<QRgb, 256> palette;
    // Entries the file does not give stay black, so an index past the stored palette reads black.
    palette.fill(qRgb(0, 0, 0));
    int64_t paletteEnd = headersEnd;
    if (paletted) {
        const int64_t maxColors = int64_t(1) << bpp;
        // E.g. 8 bits with colorsUsed 16 reads 16 entries; colorsUsed 0 or above 256 reads all
        // 256.
        const int64_t count = colorsUsed == 0 ? maxColors : std::min<int64_t>(colorsUsed, maxColors);
        const int64_t entrySize = core ? 3 : 4;
        paletteEnd = headersEnd + count * entrySize;
        // The palette must end inside the stream and, when the header gives a pixel offset, no
        // later than it.
        if (paletteEnd > avail || (bfOffBits != 0 && paletteEnd > int64_t(bfOffBits)))
            Invalid(QStringLiteral("the palette of %1 colours does not fit").arg(count));
        std::vector<uint8_t> pal(size_t(count * entrySize));
        s.ReadBuffer(pal.data(), int64_t(pal.size()));
        for (int64_t i = 0; i < count; ++i) {
            const uint8_t* e = pal.data() + i * entrySize;
            // Entries are stored blue, green, red, with a fourth byte in 4-byte entries.
            palette[size_t(i)] = qRgb(e[2], e[1], e[0]);
        }
    }

    // Pixel rows. An offset of 0 (written by some old programs) means "right after the palette".
    const int64_t dataOffset = bfOffBits != 0 ? int64_t(bfOffBits) : paletteEnd;
    if (dataOffset < paletteEnd)
        Invalid(QStringLiteral("pixel data offset %1 lies inside the headers").arg(dataOffset));
    if (dataOffset > avail)
        Invalid(QStringLiteral("pixel data offset %1 lies beyond the %2 bytes available")
                    .arg(dataOffset)
                    .arg(avail));
    const int64_t stride = RowStride(width, bpp);
    const int64_t dataSize = stride * rows;
    // E.g. 3 × 2 pixels at 24 bits need 12 × 2 = 24 bytes from dataOffset on.
    if (dataOffset + dataSize > avail)
        Invalid(QStringLiteral("pixel data cut off: %1 bytes needed, %2 available")
                    .arg(dataSize)
                    .arg(avail - dataOffset));

    QImage img(int(width), int(rows), QImage::Format_RGB32);
    if (img.isNull())
        Invalid(QStringLiteral("not enough memory for %1 x %2 pixels").arg(width).arg(rows));

    // Jumps to the pixels, skipping any gap between the palette and the data.
    s.SetPosition(start + dataOffset);
    const TChannel red(masks[0]), green(masks[1]), blue(masks[2]);
    std::vector<uint8_t> row(static_cast<size_t>(stride));
    const int w = int(width);
    for (int64_t i = 0; i < rows; ++i) {
        s.ReadBuffer(row.data(), stride);
        // Bottom-up files store the last image row first.
        const int y = int(topDown ? i : rows - 1 - i);
        auto* dst = reinterpret_cast<QRgb*>(img.scanLine(y));
        const uint8_t* r = row.data();
        switch (bpp) {
        case 1:
            for (int x = 0; x < w; ++x)
                dst[x] = palette[(r[x >> 3] >> (7 - (x & 7))) & 1];
            break;
        case 4:
            for (int x = 0; x < w; ++x)
                dst[x] = palette[(r[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F];
            break;
        case 8:
            for (int x = 0; x < w; ++x)
                dst[x] = palette[r[x]];
            break;
        case 16:
            for (int x = 0; x < w; ++x) {
                // 16-bit pixels are little-endian words, 2 bytes each.
                const uint32_t p = Le16(r + 2 * x);
                dst[x] = qRgb(int(red.Get(p)), int(green.Get(p)), int(blue.Get(p)));
            }
            break;
        case 24:
            for (int x = 0; x < w; ++x)
                dst[x] = qRgb(r[3 * x + 2], r[3 * x + 1], r[3 * x]);
            break;
        case 32:
            for (int x = 0; x < w; ++x) {
                const uint32_t p = Le32(r + 4 * x);
                dst[x] = qRgb(int(red.Get(p)), int(green.Get(p)), int(blue.Get(p)));
            }
            break;
        }
    }

    const int64_t consumed = dataOffset + dataSize;
    // The stream ends after bfSize when that lies between the end of the pixel data and the bytes
    // available, otherwise right after the pixel data.
    const int64_t end = (int64_t(bfSize) >= consumed && int64_t(bfSize) <= avail) ? bfSize : consumed;
    s.SetPosition(start + end);
    return img;
}

} // namespace vevav
