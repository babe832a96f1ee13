// BMP and JPEG pictures of the drawing. Files are painted and written a band of rows at a time, so
// memory stays bounded at any control size, and go through QSaveFile: an existing file is
// replaced only by a complete new one.

#include "output/ImageExport.h"

#include <QSaveFile>
#include <algorithm>

#include "document/VeVAV.h"
#include "output/JpegWriter.h"
#include "output/OutputScope.h"
#include "output/SaveFile.h"
#include "platform/BmpCodec.h"
#include "platform/Exceptions.h"
#include "platform/Stream.h"

namespace vevav {

namespace {

// 0 means the band height is derived from the width in ExportBandRows.
int32_t BandRowsSetting = 0;

// A stream writing into a save file.
class TSaveFileStream : public TStream {
public:
    explicit TSaveFileStream(QSaveFile& file) : FFile(file) {}
    int64_t Read(void*, int64_t) override { return 0; }
    int64_t Write(const void* buffer, int64_t count) override
    {
        const qint64 n = FFile.write(static_cast<const char*>(buffer), count);
        // A failed write is reported as zero bytes taken, never as a negative count.
        return n < 0 ? 0 : n;
    }
    // The arguments are ignored; only the current position is reported.
    int64_t Seek(int64_t, TSeekOrigin) override { return FFile.pos(); }
    int64_t Size() override { return FFile.size(); }
    void SetSize(int64_t) override {}

private:
    QSaveFile& FFile;
};

} // namespace

void SetExportBandRows(int32_t rows)
{
    // Negative values become 0, which selects the automatic band height.
    BandRowsSetting = std::max(0, rows);
}

int32_t ExportBandRows(int32_t width)
{
    if (BandRowsSetting > 0)
        return BandRowsSetting;
    constexpr int64_t BandPixels = 4 << 20;
    // 4 << 20 is 4,194,304 pixels per band; a width of 1000 gives 4194 rows. The max with 1 avoids
    // division by zero, and the clamp keeps at least one row for very wide pictures.
    return int32_t(std::clamp<int64_t>(BandPixels / std::max(1, width), 1, 1 << 20));
}

void TVeVAV::PaintExportBand(TBitmap& Band, int32_t Top, bool saveBackColor)
{
    const TRect area = Rect(0, Top, Band.Width(), Top + Band.Height());
    if (saveBackColor)
        FillBackground(Band, area);
    // The background picture is shifted up by Top, so the band shows its own slice of it.
    DrawBkBitmap(Band, 0, -Top, false);
    DrawAllShape(Band.Canvas(), area);
    // The canvas is released before the band's pixels are read.
    Band.Canvas().Release();
}

void TVeVAV::SaveToBmp(const QString& BmpFileName, bool saveBackColor)
{
    const int32_t W = Width();
    const int32_t H = Height();
    if (BmpFileSize(W, H) > int64_t(UINT32_MAX) || W <= 0 || H <= 0)
        throw EInvalidGraphic(
            QStringLiteral("%1 x %2 pixels cannot be a BMP picture").arg(W).arg(H));
    TOutputScope scope(*this);
    WriteFileSafely(BmpFileName, [&](QSaveFile& file) {
        TSaveFileStream stream(file);
        WriteBmpHeader(W, H, stream);
        // Rows go bottom first: the bands from the bottom one up.
        const int32_t rows = ExportBandRows(W);
        // With H = 10000 and 4194 rows, the bands cover 5806 to 10000, 1612 to 5806, and 0 to
        // 1612.
        int32_t bottom = H;
        while (bottom > 0) {
            const int32_t top = std::max(0, bottom - rows);
            TBitmap band(W, bottom - top);
            PaintExportBand(band, top, saveBackColor);
            WriteBmpRows(band.Image(), stream);
            bottom = top;
        }
    });
}

void TVeVAV::SaveToJpg(const QString& JpgFileName, int32_t Quality, bool saveBackColor)
{
    const int32_t W = Width();
    const int32_t H = Height();
    // Checked before the save file is opened, so an impossible size starts no file.
    if (W <= 0 || H <= 0 || W > kMaxJpegSide || H > kMaxJpegSide)
        throw EInvalidGraphic(
            QStringLiteral("%1 x %2 pixels cannot be a JPEG picture").arg(W).arg(H));
    TOutputScope scope(*this);
    WriteFileSafely(JpgFileName, [&](QSaveFile& file) {
        TJpegWriter writer(file, W, H, Quality);
        const int32_t rows = ExportBandRows(W);
        for (int32_t top = 0; top < H; top += rows) {
            // The last band is shorter: with H = 10000 and 4194 rows, the bands have 4194, 4194
            // and 1612 rows.
            TBitmap band(W, std::min(rows, H - top));
            PaintExportBand(band, top, saveBackColor);
            writer.WriteRows(band.Image());
        }
        // It raises inside the writing function, so an incomplete picture or a short write counts
        // as a failed save.
        writer.Finish();
    });
}

void TVeVAV::SaveToBmp(TBitmap& Bmp, int32_t NewWidth, int32_t NewHeight, bool saveBackColor)
{
    CheckSize(NewWidth, "NewWidth");
    CheckSize(NewHeight, "NewHeight");
    // Allocated first: a size that cannot be had changes nothing.
    TBitmap picture(NewWidth, NewHeight);
    {
        TOutputScope scope(*this);
        // Zoom 1 first, so Width and Height give the page's own size.
        scope.SetZoom(1, TOutputScope::TZoomWay::Setter);
        const double w = Width();
        const double h = Height();
        if (w <= 0 || h <= 0)
            throw EInvalidGraphic(QStringLiteral("The page has no size"));
        // Fits the page while keeping its proportions: a 800 x 600 page in 400 x 400 gets zoom
        // min(400/600, 400/800) = 0.5, so it is drawn at 400 x 300.
        scope.SetZoom(std::min(NewHeight / h, NewWidth / w), TOutputScope::TZoomWay::Setter);
        const TRect area = Rect(0, 0, Width(), Height());
        if (saveBackColor)
            FillBackground(picture, area);
        DrawBkBitmap(picture, 0, 0, false);
        DrawAllShape(picture.Canvas(), area);
    }
    // The scope has ended before this point; Bmp changes only after the whole drawing has
    // succeeded.
    QImage pixels;
    picture.SwapImage(pixels);
    Bmp.SwapImage(pixels);
}

} // namespace vevav
