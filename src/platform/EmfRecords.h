#pragma once
// Record numbers, constants and a little-endian builder for the enhanced metafile the recorder
// writes. Every record is a type, a byte size (a multiple of 4) and its fields.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>

namespace vevav::emf {

enum : uint32_t {
    EMR_HEADER = 1,
    EMR_POLYGON = 3,
    EMR_POLYLINE = 4,
    EMR_EOF = 14,
    EMR_SETMAPMODE = 17,
    EMR_SETBKMODE = 18,
    EMR_SETPOLYFILLMODE = 19,
    EMR_SETTEXTALIGN = 22,
    EMR_SETTEXTCOLOR = 24,
    EMR_SETBKCOLOR = 25,
    EMR_MOVETOEX = 27,
    EMR_SAVEDC = 33,
    EMR_RESTOREDC = 34,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43,
    EMR_LINETO = 54,
    EMR_SETMITERLIMIT = 58,
    EMR_BEGINPATH = 59,
    EMR_ENDPATH = 60,
    EMR_CLOSEFIGURE = 61,
    EMR_FILLPATH = 62,
    EMR_STROKEANDFILLPATH = 63,
    EMR_STROKEPATH = 64,
    EMR_SELECTCLIPPATH = 67,
    EMR_EXTSELECTCLIPRGN = 75,
    EMR_STRETCHDIBITS = 81,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTW = 84,
    EMR_POLYGON16 = 86,
    EMR_POLYLINE16 = 87,
    EMR_POLYBEZIERTO16 = 88,
    EMR_POLYLINETO16 = 89,
    EMR_POLYPOLYGON16 = 91,
    EMR_CREATEDIBPATTERNBRUSHPT = 94,
    EMR_EXTCREATEPEN = 95,
};

constexpr uint32_t EmfSignature = 0x464D4520;
constexpr uint32_t EmfVersion = 0x10000;
constexpr uint32_t HeaderSize = 108;

// Stock objects selected without creating them.
constexpr uint32_t NULL_BRUSH = 0x80000005;
constexpr uint32_t NULL_PEN = 0x80000008;

constexpr uint32_t MM_TEXT = 1;
constexpr uint32_t BK_TRANSPARENT = 1;
constexpr uint32_t TA_BASELINE = 24;
constexpr uint32_t RGN_COPY = 5;
constexpr uint32_t SRCCOPY = 0x00CC0020;

constexpr uint32_t BS_SOLID = 0;
constexpr uint32_t BS_NULL = 1;
constexpr uint32_t BS_HATCHED = 2;
constexpr uint32_t BS_DIBPATTERNPT = 6;

constexpr uint32_t PS_COSMETIC = 0x00000000;
constexpr uint32_t PS_GEOMETRIC = 0x00010000;

// Appends little-endian fields to one record; Finish() fills in the size and pads to 4 bytes.
class TRecord {
public:
    explicit TRecord(uint32_t type)
    {
        U32(type);
        U32(0);
    }
    TRecord& U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            FBytes.append(char((v >> (8 * i)) & 0xFF));
        return *this;
    }
    TRecord& I32(int32_t v) { return U32(uint32_t(v)); }
    TRecord& U16(uint16_t v)
    {
        FBytes.append(char(v & 0xFF));
        FBytes.append(char(v >> 8));
        return *this;
    }
    TRecord& I16(int16_t v) { return U16(uint16_t(v)); }
    TRecord& U8(uint8_t v)
    {
        FBytes.append(char(v));
        return *this;
    }
    TRecord& F32(float v);
    TRecord& Bytes(const QByteArray& b)
    {
        FBytes.append(b);
        return *this;
    }
    // Zero bytes up to the next multiple of 4.
    TRecord& Align()
    {
        while (FBytes.size() % 4 != 0)
            FBytes.append('\0');
        return *this;
    }
    int Size() const { return int(FBytes.size()); }
    QByteArray Finish();

private:
    QByteArray FBytes;
};

// A BITMAPINFOHEADER and the rows of a 24-bit, bottom-up, uncompressed picture of the image
// (transparent parts over white), each row padded to 4 bytes.
struct TDib {
    QByteArray Info;
    QByteArray Bits;
};
TDib MakeDib(const QImage& image);

} // namespace vevav::emf
