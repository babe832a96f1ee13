#include "platform/EmfRecords.h"

#include <QPainter>
#include <cstring>

namespace vevav::emf {

TRecord& TRecord::F32(float v)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return U32(bits);
}

QByteArray TRecord::Finish()
{
    Align();
    const uint32_t size = uint32_t(FBytes.size());
    for (int i = 0; i < 4; ++i)
        FBytes[4 + i] = char((size >> (8 * i)) & 0xFF);
    return FBytes;
}

TDib MakeDib(const QImage& image)
{
    // Transparent pixels show what lies under a picture on paper: white.
    QImage rgb(image.size(), QImage::Format_RGB32);
    rgb.fill(Qt::white);
    {
        QPainter p(&rgb);
        p.drawImage(0, 0, image);
    }
    const int width = rgb.width();
    const int height = rgb.height();
    const int rowBytes = (width * 3 + 3) & ~3;
    TDib dib;
    TRecord info(0); // only its field writer is used: the 8 bytes of type and size are cut off
    info.U32(40).I32(width).I32(height).U16(1).U16(24).U32(0).U32(uint32_t(rowBytes) * uint32_t(height));
    info.I32(0).I32(0).U32(0).U32(0);
    dib.Info = info.Finish().mid(8);
    dib.Bits.resize(qsizetype(rowBytes) * height, '\0');
    for (int y = 0; y < height; ++y) {
        // Bottom-up: the file's first row is the picture's last.
        const auto* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(height - 1 - y));
        char* dst = dib.Bits.data() + qsizetype(rowBytes) * y;
        for (int x = 0; x < width; ++x) {
            dst[3 * x] = char(qBlue(src[x]));
            dst[3 * x + 1] = char(qGreen(src[x]));
            dst[3 * x + 2] = char(qRed(src[x]));
        }
    }
    return dib;
}

} // namespace vevav::emf
