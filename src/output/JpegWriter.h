#pragma once
// A JPEG encoder fed a band of rows at a time, so that a picture of any height is written with the
// memory of one band. libjpeg-turbo encodes with its default sampling at the quality given.

#include <cstdint>
#include <memory>

class QImage;
class QIODevice;

namespace vevav {

// Largest width and height a JPEG file holds.
constexpr int32_t kMaxJpegSide = 65500;

class TJpegWriter {
public:
    // Starts a width x height picture on `device` at Quality (clamped to 1..100). Raises
    // EInvalidGraphic for a size the format cannot hold.
    TJpegWriter(QIODevice& device, int32_t width, int32_t height, int32_t Quality);
    ~TJpegWriter();
    TJpegWriter(const TJpegWriter&) = delete;
    TJpegWriter& operator=(const TJpegWriter&) = delete;

    // The next rows, top first; the image is as wide as the picture.
    void WriteRows(const QImage& rows);
    // Writes the end of the picture. Raises EWriteError when the device did not take every byte.
    void Finish();

private:
    struct TState;
    std::unique_ptr<TState> FState;
};

} // namespace vevav
