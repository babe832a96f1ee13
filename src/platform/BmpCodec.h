#pragma once
// Reading and writing complete BMP file images (file header, info header, palette, pixel rows), as
// embedded in drawing files and saved as picture files.

#include <QImage>
#include <cstdint>

namespace vevav {

class TStream;

// Largest pixel count LoadBmp accepts (width times height); larger headers are rejected before
// anything is allocated.
constexpr int64_t kMaxBmpPixels = int64_t(1) << 27;

// Writes img at the stream's position as a 24-bit, bottom-up, uncompressed BMP file image with a
// 40-byte info header, rows padded to 4 bytes and resolution fields 0. A null or empty image writes
// nothing. Raises EInvalidGraphic when the image is too large for the format, EWriteError when the
// stream does not take all bytes.
void SaveBmp(const QImage& img, TStream& s);

// Bytes SaveBmp writes for img (0 for a null or empty image), and for a picture of that size.
int64_t BmpFileSize(const QImage& img);
int64_t BmpFileSize(int32_t width, int32_t height);

// SaveBmp in parts, for pictures written a band of rows at a time: the headers of a width x height
// picture (EInvalidGraphic for an empty one or one too large for the format), then the bands from
// the bottom one up, each written by WriteBmpRows (its rows bottom first).
void WriteBmpHeader(int32_t width, int32_t height, TStream& s);
void WriteBmpRows(const QImage& img, TStream& s);

// Reads a BMP file image starting at the stream's position and returns it as Format_RGB32.
// Accepts info headers of 12 (core), 40, 52, 56, 108 and 124 bytes; 1, 4 and 8 bits per pixel with
// a palette, 16 bits (5-5-5 or bit-field masks), 24 bits and 32 bits (plain or bit-field masks);
// bottom-up and top-down rows. Raises EInvalidGraphic, having allocated nothing for the pixels, for
// a wrong signature, a non-positive width, a zero height, planes other than 1, an unsupported bit
// depth or compression (run-length encoding included), zero colour masks, more than kMaxBmpPixels
// pixels, or headers, palette or pixel rows that do not fit in the bytes left in the stream.
// Afterwards the stream stands after the image: at the start plus the file size field when that is
// consistent with the data and the stream, else just after the last pixel row.
QImage LoadBmp(TStream& s);

} // namespace vevav
