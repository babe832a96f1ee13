// BMP file images: what the writer produces, which variants the reader accepts, and that malformed
// headers are refused without allocating or reading out of bounds.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <climits>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/BmpCodec.h"
#include "platform/Exceptions.h"
#include "platform/Stream.h"

using namespace vevav;

namespace {

// Reads a little-endian 32-bit value at byte offset at; the cast through uint8_t keeps a negative
// char from spreading sign bits.
uint32_t Le32(const QByteArray& b, int at)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(uint8_t(b[at + i])) << (8 * i);
    return v;
}

// Overwrites four existing bytes in place, low byte first; the array must already reach at + 3.
void Put32(QByteArray& b, int at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char(v >> (8 * i));
}

// Appends the low byte, then the high one.
void Add16(QByteArray& b, uint32_t v)
{
    b.append(char(v));
    b.append(char(v >> 8));
}

void Add32(QByteArray& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char(v >> (8 * i)));
}

// A hand-made BMP file image. Rows are given in file order, already padded.
struct TBmpBuilder {
    // The value 12 selects the short header with 16-bit width and height; any other value writes
    // the 40-byte fields and then pads or cuts the header to this size.
    int HeaderSize = 40;
    int32_t Width = 2;
    // A negative height makes the first row in Pixels the top image row.
    int32_t Height = 2;
    uint16_t Bpp = 24;
    uint32_t Compression = 0;
    // Written to the colours-used field; the 4-bit case leaves it 0 and supplies a full 16-entry
    // palette.
    uint32_t ColorsUsed = 0;
    std::vector<uint32_t> Masks;      // with compression 3: after a 40-byte header or inside a longer one
    std::vector<QRgb> Palette;        // written as B, G, R (+ 0 unless the header is the 12-byte one)
    // Copied verbatim after the palette; its size also fills the image-size field.
    QByteArray Pixels;

    QByteArray Build() const
    {
        QByteArray info;
        // The size field counts itself, so info ends up exactly HeaderSize bytes before masks and
        // palette.
        Add32(info, uint32_t(HeaderSize));
        if (HeaderSize == 12) {
            Add16(info, uint32_t(Width));
            Add16(info, uint32_t(Height));
            Add16(info, 1);
            Add16(info, Bpp);
        } else {
            Add32(info, uint32_t(Width));
            Add32(info, uint32_t(Height));
            Add16(info, 1);
            Add16(info, Bpp);
            Add32(info, Compression);
            Add32(info, uint32_t(Pixels.size()));
            // Resolution and important-colour fields are left 0.
            Add32(info, 0);
            Add32(info, 0);
            Add32(info, ColorsUsed);
            Add32(info, 0);
            // For headers longer than 40 bytes the four masks sit right after the 40-byte fields,
            // unset ones 0.
            if (HeaderSize > 40)
                for (size_t i = 0; i < 4; ++i)
                    Add32(info, i < Masks.size() ? Masks[i] : 0);
            // Pads with zeros up to the declared size, which for 124 fills 56 bytes out to 124.
            info.resize(HeaderSize, '\0');
            // With exactly a 40-byte header the masks follow it instead, before any palette.
            if (HeaderSize == 40)
                for (uint32_t m : Masks)
                    Add32(info, m);
        }
        for (QRgb c : Palette) {
            info.append(char(qBlue(c)));
            info.append(char(qGreen(c)));
            info.append(char(qRed(c)));
            if (HeaderSize != 12)
                info.append('\0');
        }
        QByteArray file("BM");
        // The pixel offset is 14 for the file header plus the header, masks and palette; for
        // ValidBmp that is 54, and the file size 54 + 16 = 70.
        const int offset = 14 + int(info.size());
        Add32(file, uint32_t(offset + Pixels.size()));
        Add32(file, 0);
        Add32(file, uint32_t(offset));
        return file + info + Pixels;
    }
};

QByteArray Row(std::initializer_list<int> bytes)
{
    QByteArray b;
    for (int v : bytes)
        b.append(char(v));
    return b;
}

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);

// Row by row from the top, with alpha forced opaque so images of different formats compare by
// colour alone.
std::vector<QRgb> Pixels(const QImage& img)
{
    std::vector<QRgb> out;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            out.push_back(img.pixel(x, y) | 0xFF000000u);
    return out;
}

// A valid 2 x 2 24-bit image used as the base of the malformed cases.
QByteArray ValidBmp()
{
    // Rows of two 3-byte pixels padded from 6 to 8 bytes; with positive height the first file row
    // is the bottom image row.
    TBmpBuilder b;
    b.Pixels = Row({0, 0, 255, 0, 255, 0, 0, 0}) + Row({255, 0, 0, 255, 255, 255, 0, 0});
    return b.Build();
}

} // namespace

TEST(Bmp, OddWidthImageRoundTripsWithPaddedRows)
{
    // A width of 3 makes each 24-bit row 9 bytes, which needs padding.
    QImage img(3, 2, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                            qRgb(1, 2, 3),   qRgb(250, 128, 7), qRgb(255, 255, 255)};
    for (int i = 0; i < 6; ++i)
        img.setPixel(i % 3, i / 3, colours[i]);

    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_RGB888}) {
        SCOPED_TRACE(int(format));
        const QImage source = img.convertToFormat(format);
        TMemoryStream s;
        // A leading byte puts the image at offset 1 and shows the writer works from the current
        // position.
        s.WriteUInt8(0xEE);  // the image need not start at offset 0
        SaveBmp(source, s);
        const QByteArray bytes = s.Bytes().mid(1);

        // 3 pixels * 3 bytes = 9, padded to 12 per row.
        ASSERT_EQ(bytes.size(), 54 + 2 * 12);
        EXPECT_EQ(BmpFileSize(source), bytes.size());
        EXPECT_EQ(bytes.left(2), QByteArray("BM"));
        // The size field holds the whole image, 54 + 24 = 78.
        EXPECT_EQ(Le32(bytes, 2), uint32_t(bytes.size()));
        EXPECT_EQ(Le32(bytes, 10), 54u);
        EXPECT_EQ(Le32(bytes, 14), 40u);
        EXPECT_EQ(int32_t(Le32(bytes, 22)), 2);                  // positive height: bottom-up
        EXPECT_EQ(Le32(bytes, 26), 1u | (24u << 16));            // planes 1, 24 bits
        EXPECT_EQ(Le32(bytes, 30), 0u);                          // uncompressed
        EXPECT_EQ(bytes.mid(54, 3), Row({3, 2, 1}));             // bottom row first, B G R
        EXPECT_EQ(bytes.mid(54 + 9, 3), Row({0, 0, 0}));         // padding

        // The extra byte past the image must still be unread when loading ends.
        s.WriteUInt8(0xFF);  // trailing data stays unread
        s.SetPosition(1);
        const QImage back = LoadBmp(s);
        EXPECT_EQ(back.format(), QImage::Format_RGB32);
        EXPECT_EQ(Pixels(back), Pixels(img));
        // Loading stops exactly at the end of the image, at 1 + 78.
        EXPECT_EQ(s.Position(), 1 + bytes.size());
    }

    TMemoryStream empty;
    // A null image writes nothing and reports size 0.
    SaveBmp(QImage(), empty);
    EXPECT_EQ(empty.Size(), 0);
    EXPECT_EQ(BmpFileSize(QImage()), 0);
}

TEST(Bmp, ReadsTheCommonVariants)
{
    // Every case decodes to red, green (top row) and blue, white (bottom row) unless noted.
    const std::vector<QRgb> rgbw = {kRed, kGreen, kBlue, kWhite};
    struct Case {
        const char* name;
        TBmpBuilder bmp;
        std::vector<QRgb> expected;
    };
    std::vector<Case> cases;

    // Four palette entries; the first file row holds indices 2, 3 (bottom: blue, white), the
    // second 0, 1 (top), each padded from 2 to 4 bytes.
    TBmpBuilder pal8;
    pal8.Bpp = 8;
    pal8.ColorsUsed = 4;
    pal8.Palette = {kRed, kGreen, kBlue, kWhite};
    pal8.Pixels = Row({2, 3, 0, 0}) + Row({0, 1, 0, 0});
    cases.push_back({"8-bit palette of 4", pal8, rgbw});

    TBmpBuilder pal4;  // colours used 0: a full 16-entry palette
    pal4.Bpp = 4;
    pal4.Palette.assign(16, kBlack);
    pal4.Palette[1] = kRed;
    pal4.Palette[2] = kGreen;
    pal4.Palette[14] = kBlue;
    pal4.Palette[15] = kWhite;
    // High nibble first: 0xEF gives indices 14, 15 for the bottom row, 0x12 gives 1, 2 for the
    // top.
    pal4.Pixels = Row({0xEF, 0, 0, 0}) + Row({0x12, 0, 0, 0});
    cases.push_back({"4-bit full palette", pal4, rgbw});

    TBmpBuilder core1;  // 12-byte header: 3-byte palette entries, 2^bpp of them
    core1.HeaderSize = 12;
    core1.Bpp = 1;
    core1.Palette = {kBlue, kWhite};
    // Most significant bit first: 0x40 gives blue, white at the bottom, 0x80 gives white, blue at
    // the top.
    core1.Pixels = Row({0x40, 0, 0, 0}) + Row({0x80, 0, 0, 0});
    cases.push_back({"1-bit core header", core1, {kWhite, kBlue, kBlue, kWhite}});

    TBmpBuilder rgb555;
    rgb555.Bpp = 16;
    // Little-endian words: 0x001F is blue and 0x7FFF white at the bottom; 0x7C00 red and 0x03E0
    // green at the top.
    rgb555.Pixels = Row({0x1F, 0x00, 0xFF, 0x7F}) + Row({0x00, 0x7C, 0xE0, 0x03});
    cases.push_back({"16-bit 5-5-5", rgb555, rgbw});

    TBmpBuilder rgb565;
    rgb565.Bpp = 16;
    rgb565.Compression = 3;
    rgb565.Masks = {0xF800, 0x07E0, 0x001F};
    // With 5-6-5 masks, 0x001F is blue, 0xFFFF white, 0xF800 red and 0x07E0 green.
    rgb565.Pixels = Row({0x1F, 0x00, 0xFF, 0xFF}) + Row({0x00, 0xF8, 0xE0, 0x07});
    cases.push_back({"16-bit 5-6-5 masks after the header", rgb565, rgbw});

    TBmpBuilder topDown24;
    // A negative height makes the first file row the top, so the same bytes as ValidBmp decode as
    // red, green on top.
    topDown24.Height = -2;
    topDown24.Pixels = Row({0, 0, 255, 0, 255, 0, 0, 0}) + Row({255, 0, 0, 255, 255, 255, 0, 0});
    cases.push_back({"24-bit top-down", topDown24, rgbw});

    TBmpBuilder topDown32;
    topDown32.Bpp = 32;
    topDown32.Height = -2;
    // Four bytes per pixel as B, G, R, 0; 8-byte rows need no padding.
    topDown32.Pixels = Row({0, 0, 255, 0, 0, 255, 0, 0}) + Row({255, 0, 0, 0, 255, 255, 255, 0});
    cases.push_back({"32-bit top-down", topDown32, rgbw});

    TBmpBuilder v5Masks;  // masks inside a 124-byte header, red in the low byte
    v5Masks.HeaderSize = 124;
    v5Masks.Bpp = 32;
    v5Masks.Compression = 3;
    v5Masks.Masks = {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000};
    // With red in the low byte, 0, 0, 255, 0 reads as 0x00FF0000, which is blue; 255, 0, 0, 0 is
    // red.
    v5Masks.Pixels = Row({0, 0, 255, 0, 255, 255, 255, 0}) + Row({255, 0, 0, 0, 0, 255, 0, 0});
    cases.push_back({"32-bit masks in a 124-byte header", v5Masks, rgbw});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMemoryStream s(c.bmp.Build());
        const QImage img = LoadBmp(s);
        ASSERT_EQ(img.size(), QSize(2, 2));
        EXPECT_EQ(img.format(), QImage::Format_RGB32);
        EXPECT_EQ(Pixels(img), c.expected);
        // Each variant is consumed exactly to its end.
        EXPECT_EQ(s.Position(), s.Size());
    }
}

TEST(Bmp, StreamEndsAfterTheImage)
{
    // A file size field that covers extra bytes is honoured; one that contradicts the data is not.
    struct Case {
        const char* name;
        int64_t fileSizeDelta;  // added to the real size in the header
        int64_t expectedEnd;    // relative to the real size
    } cases[] = {
        {"size covers 2 extra bytes", 2, 2},
        {"size too small", -1, 0},
        {"size beyond the stream", 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // ValidBmp is 70 bytes; the size field is rewritten and four filler bytes appended after
        // it.
        QByteArray bytes = ValidBmp();
        const int64_t real = bytes.size();
        Put32(bytes, 2, uint32_t(real + c.fileSizeDelta));
        bytes += QByteArray(4, 'z');
        TMemoryStream s(bytes);
        LoadBmp(s);
        // A size of 72 still fits the stream and is honoured; 69 or 170 is ignored, and reading
        // stops at 70.
        EXPECT_EQ(s.Position(), real + c.expectedEnd);
    }
}

TEST(Bmp, MalformedImagesAreRejected)
{
    struct Case {
        const char* name;
        std::function<void(QByteArray&)> damage;
    };
    // Offsets follow Build: 0 magic, 2 file size, 10 pixel offset, 14 header size, 18 width, 22
    // height, 26 planes, 28 bit depth, 30 compression.
    const Case cases[] = {
        {"bad magic", [](QByteArray& b) { b[0] = 'X'; }},
        {"shorter than the headers", [](QByteArray& b) { b.truncate(20); }},
        {"only part of the file header", [](QByteArray& b) { b.truncate(5); }},
        {"unknown header size", [](QByteArray& b) { Put32(b, 14, 64); }},
        {"zero width", [](QByteArray& b) { Put32(b, 18, 0); }},
        {"negative width", [](QByteArray& b) { Put32(b, 18, uint32_t(-2)); }},
        {"zero height", [](QByteArray& b) { Put32(b, 22, 0); }},
        {"height INT_MIN", [](QByteArray& b) { Put32(b, 22, uint32_t(INT_MIN)); }},
        {"two planes", [](QByteArray& b) { b[26] = 2; }},
        {"unsupported depth", [](QByteArray& b) { b[28] = 2; }},
        {"run-length encoded", [](QByteArray& b) { b[28] = 8; Put32(b, 30, 1); }},
        {"masks on 24 bits", [](QByteArray& b) { Put32(b, 30, 3); }},
        {"100000 x 100000", [](QByteArray& b) { Put32(b, 18, 100000); Put32(b, 22, 100000); }},
        // Under the pixel limit, but the data for 400 MB of pixels is missing.
        {"10000 x 10000, no data", [](QByteArray& b) { Put32(b, 18, 10000); Put32(b, 22, 10000); }},
        {"pixel data truncated", [](QByteArray& b) { b.chop(1); }},
        {"offset beyond the end", [](QByteArray& b) { Put32(b, 10, 5000); }},
        {"offset inside the headers", [](QByteArray& b) { Put32(b, 10, 20); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = ValidBmp();
        c.damage(bytes);
        TMemoryStream s(bytes);
        // Every damaged variant must raise EInvalidGraphic.
        EXPECT_THROW(LoadBmp(s), EInvalidGraphic);
    }

    // Palette and mask problems need their own headers.
    TBmpBuilder palette;
    palette.Bpp = 8;
    // 256 entries would need 1024 palette bytes, but only 8 palette and 8 pixel bytes follow.
    palette.ColorsUsed = 256;
    palette.Palette = {kRed, kGreen};  // 254 entries missing, the pixels take their place
    palette.Pixels = Row({0, 1, 0, 0}) + Row({1, 0, 0, 0});
    TMemoryStream p(palette.Build());
    EXPECT_THROW(LoadBmp(p), EInvalidGraphic);

    TBmpBuilder zeroMask;
    zeroMask.Bpp = 32;
    zeroMask.Compression = 3;
    // The green mask is zero.
    zeroMask.Masks = {0x00FF0000, 0, 0x000000FF};
    // 16 bytes is exactly 2 x 2 pixels at 4 bytes each, so only the mask is wrong.
    zeroMask.Pixels = QByteArray(16, '\0');
    TMemoryStream m(zeroMask.Build());
    EXPECT_THROW(LoadBmp(m), EInvalidGraphic);
}
