#pragma once
// A paint device that records what is painted on it as an enhanced metafile: open a QPainter (or a
// TCanvas) on it, paint, end the painter and take the file's bytes from Finish().
//
//   TEmfRecorder recorder(width, height, Screen::PixelsPerInch());
//   { TCanvas canvas(&recorder); ...paint...; canvas.Release(); }
//   const QByteArray file = recorder.Finish();
//
// Coordinates are device pixels (one logical unit each). The picture's physical size follows from
// its pixel size and the given resolution.

#include <QByteArray>

#include "platform/RecordingPaintEngine.h"

namespace vevav {

class TEmfRecorder : public TRecordingDevice {
public:
    TEmfRecorder(int width, int height, int pixelsPerInch);

    // The whole file: header, everything recorded, the closing records (clip reset, every object
    // deleted) and the end-of-file record. End the painter first: the recording is closed, later
    // painting is not recorded, and calling Finish again answers the same bytes.
    QByteArray Finish();
};

} // namespace vevav
