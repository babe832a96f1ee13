/*
 * Holds the pixels as one RGB32 QImage and sends every replacement of them (resizing, assigning,
 * swapping, loading) through ReleaseCanvas first, so painting has ended before the pixels change.
 * Resizing and setting an image build the new QImage fully before touching the current one, so a
 * failed allocation or conversion leaves the bitmap as it was. BMP reading and writing go through
 * the codec; the file variants only wrap a file stream around them.
 */
#include "platform/Bitmap.h"

#include <QPainter>
#include <algorithm>

#include "platform/BmpCodec.h"
#include "platform/Exceptions.h"
#include "platform/Stream.h"

namespace vevav {

TBitmap::TBitmap() = default;

TCanvas& TBitmap::Canvas()
{
    // Made once and kept; it is given the address of the FImage member itself, which stays the
    // same when the member's pixels are replaced.
    if (!FCanvas)
        FCanvas = std::make_unique<TCanvas>(&FImage);
    return *FCanvas;
}

void TBitmap::SwapImage(QImage& image)
{
    ReleaseCanvas();
    FImage.swap(image);
}

void TBitmap::ReleaseCanvas()
{
    if (FCanvas)
        FCanvas->Release();
}

TBitmap::TBitmap(int32_t width, int32_t height) : TBitmap()
{
    SetSize(width, height);
}

TBitmap::~TBitmap()
{
    ReleaseCanvas();
}

void TBitmap::SetSize(int32_t width, int32_t height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    // An unchanged size returns early only for a real image; for a null one the rest simply stores
    // another null image.
    if (width == Width() && height == Height() && !FImage.isNull())
        return;
    QImage next;
    if (width > 0 && height > 0) {
        next = QImage(width, height, QImage::Format_RGB32);
        // Raised before anything is changed, so the bitmap keeps its old pixels and size.
        if (next.isNull())
            throw EOutOfResources(QStringLiteral("Not enough storage is available to process this command"));
        next.fill(Qt::white);
        if (!Empty()) {
            const int cw = std::min(width, Width());
            const int ch = std::min(height, Height());
            // RGB32 holds 4 bytes a pixel, so each kept row copies cw × 4 bytes; e.g. growing 10 ×
            // 5 to 20 × 8 copies 40 bytes into each of the first 5 rows and leaves the rest white.
            for (int y = 0; y < ch; ++y)
                std::copy_n(FImage.constScanLine(y), size_t(cw) * 4, next.scanLine(y));
        }
    }
    ReleaseCanvas();
    FImage = std::move(next);
}

uint8_t* TBitmap::ScanLine(int32_t y)
{
    if (y < 0 || y >= Height())
        return nullptr;
    return FImage.scanLine(y);
}

const uint8_t* TBitmap::ScanLine(int32_t y) const
{
    if (y < 0 || y >= Height())
        return nullptr;
    return FImage.constScanLine(y);
}

TColor TBitmap::TransparentColor() const
{
    // A fixed mode whose colour is still clDefault falls back to the automatic choice below.
    if (FTransparentMode == TTransparentMode::tmFixed && FTransparentColor != clDefault)
        return FTransparentColor;
    if (Empty())
        return clDefault;
    // The bottom-left pixel: x 0 in the last row.
    const QRgb c = FImage.pixel(0, Height() - 1);
    return RGB(uint8_t(qRed(c)), uint8_t(qGreen(c)), uint8_t(qBlue(c)));
}

void TBitmap::SetTransparentColor(TColor c)
{
    FTransparentColor = c;
    // Setting clDefault puts the bitmap back into automatic mode.
    FTransparentMode = c == clDefault ? TTransparentMode::tmAuto : TTransparentMode::tmFixed;
}

void TBitmap::Assign(const TBitmap& source)
{
    if (&source == this)
        return;
    SetImage(source.FImage);
    FPixelFormat = source.FPixelFormat;
    FTransparent = source.FTransparent;
    FTransparentMode = source.FTransparentMode;
    FTransparentColor = source.FTransparentColor;
}

void TBitmap::SetImage(const QImage& image)
{
    QImage next;
    if (!image.isNull() && image.width() > 0 && image.height() > 0) {
        // copy() takes a deep copy even when no conversion is needed.
        next = image.format() == QImage::Format_RGB32
                   ? image.copy()
                   : image.convertToFormat(QImage::Format_RGB32);
        if (next.isNull())
            throw EOutOfResources(QStringLiteral("Not enough storage is available to process this command"));
    }
    // Only after the new pixels exist, so a failed conversion leaves the bitmap unchanged.
    ReleaseCanvas();
    FImage = std::move(next);
}

QImage TBitmap::MaskedImage() const
{
    QImage masked = FImage.convertToFormat(QImage::Format_ARGB32);
    const TColor key = ColorToRGB(TransparentColor());
    // Pixels are compared on their low 24 bits only, so the alpha byte of the converted image
    // plays no part.
    const QRgb keyRgb = qRgb(GetRValue(key), GetGValue(key), GetBValue(key)) & 0xFFFFFF;
    for (int y = 0; y < masked.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
        // A pixel of the key colour becomes 0, that is fully transparent black.
        for (int x = 0; x < masked.width(); ++x)
            if ((line[x] & 0xFFFFFF) == keyRgb)
                line[x] = 0;
    }
    return masked;
}

void TBitmap::SaveToStream(TStream& stream) const
{
    SaveBmp(FImage, stream);
}

void TBitmap::LoadFromStream(TStream& stream)
{
    // LoadBmp raises before SetImage is reached, which is what keeps the bitmap as it was on a
    // malformed image.
    QImage loaded = LoadBmp(stream);
    SetImage(loaded);
}

void TBitmap::SaveToFile(const QString& fileName) const
{
    TFileStream file(fileName, TFileMode::fmCreate);
    SaveToStream(file);
}

void TBitmap::LoadFromFile(const QString& fileName)
{
    TFileStream file(fileName, TFileMode::fmOpenRead);
    LoadFromStream(file);
}

} // namespace vevav
