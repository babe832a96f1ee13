#pragma once
// A bitmap: an RGB32 image with a canvas, row access, an optional transparent colour, and loading
// and saving as a complete BMP file image. Rows are stored as 4 bytes per pixel in blue, green, red,
// unused order; the "24-bit" format is what the BMP writer stores.

#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>

#include "platform/Canvas.h"
#include "platform/Color.h"

namespace vevav {

class TStream;

// Kept for callers that choose a storage format; pixels are always held as RGB32.
enum class TPixelFormat : uint8_t {
    pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom
};

enum class TTransparentMode : uint8_t { tmAuto, tmFixed };

class TBitmap {
public:
    TBitmap();
    TBitmap(int32_t width, int32_t height);
    ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int32_t Width() const { return FImage.width(); }
    int32_t Height() const { return FImage.height(); }
    // Resizing keeps the pixels that stay inside and makes new ones white. Negative sizes count as
    // zero; a size that cannot be allocated raises EOutOfResources and keeps the bitmap as it was.
    void SetWidth(int32_t width) { SetSize(width, Height()); }
    void SetHeight(int32_t height) { SetSize(Width(), height); }
    void SetSize(int32_t width, int32_t height);
    bool Empty() const { return FImage.isNull() || FImage.width() == 0 || FImage.height() == 0; }

    // The canvas is made on first use: most bitmaps (shape patterns, copies) are never drawn on.
    TCanvas& Canvas();

    TPixelFormat PixelFormat() const { return FPixelFormat; }
    void SetPixelFormat(TPixelFormat format) { FPixelFormat = format; }

    // Row y as width × 4 bytes (blue, green, red, unused); nullptr outside the bitmap.
    uint8_t* ScanLine(int32_t y);
    const uint8_t* ScanLine(int32_t y) const;

    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value) { FTransparent = value; }
    TTransparentMode TransparentMode() const { return FTransparentMode; }
    void SetTransparentMode(TTransparentMode mode) { FTransparentMode = mode; }
    // In automatic mode the colour of the bottom-left pixel; setting a colour makes the mode fixed.
    TColor TransparentColor() const;
    void SetTransparentColor(TColor c);

    // Copies size, pixels and transparency settings.
    void Assign(const TBitmap& source);

    // The pixels. Copy with QImage::copy() to keep them beyond the next drawing.
    const QImage& Image() const { return FImage; }
    // Replaces the pixels by a copy of `image` converted to RGB32.
    void SetImage(const QImage& image);
    // Exchanges the pixels with `image` without copying them.
    void SwapImage(QImage& image);
    // The pixels as ARGB32 with the transparent colour fully transparent.
    QImage MaskedImage() const;

    // A complete BMP file image (24-bit, bottom-up). Loading raises EInvalidGraphic or EReadError
    // for a malformed image and leaves the bitmap as it was. Limits: at most kMaxBmpPixels (2^27)
    // pixels, a width up to INT32_MAX and a height up to INT32_MAX either way, and never more bytes
    // than the stream holds; larger pictures are refused before any pixel is allocated.
    void SaveToStream(TStream& stream) const;
    void LoadFromStream(TStream& stream);
    void SaveToFile(const QString& fileName) const;
    void LoadFromFile(const QString& fileName);

private:
    QImage FImage;
    // Ends painting before the pixels are replaced.
    void ReleaseCanvas();

    std::unique_ptr<TCanvas> FCanvas;
    TPixelFormat FPixelFormat = TPixelFormat::pfDevice;
    bool FTransparent = false;
    TTransparentMode FTransparentMode = TTransparentMode::tmAuto;
    TColor FTransparentColor = clDefault;
};

} // namespace vevav
