// The drawing as an enhanced metafile: the control's area into a file, the selection onto the
// system clipboard (with an SVG document of it beside). Shapes paint themselves onto the
// recorder's canvas as onto a bitmap; the recording is made in memory, so a failure part way
// leaves the file or the clipboard untouched.

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <memory>

#include "document/VeVAV.h"
#include "output/OutputScope.h"
#include "output/SaveFile.h"
#include "output/VectorTarget.h"
#include "platform/Canvas.h"
#include "platform/EmfRecorder.h"
#include "platform/Exceptions.h"
#include "platform/Round.h"
#include "platform/Services.h"

namespace vevav {

void TVeVAV::SaveToWmf(const QString& WmfFileName)
{
    const int32_t W = Width();
    const int32_t H = Height();
    if (W <= 0 || H <= 0)
        throw EInvalidGraphic(
            QStringLiteral("%1 x %2 pixels cannot be a metafile picture").arg(W).arg(H));
    QByteArray bytes;
    {
        TOutputScope scope(*this);
        TEmfRecorder recorder(W, H, Screen::PixelsPerInch());
        TCanvas canvas(&recorder);
        DrawAllShape(canvas, Rect(0, 0, W, H));
        canvas.Release();
        bytes = recorder.Finish();
    }
    WriteFileSafely(WmfFileName, [&](QSaveFile& file) {
        if (file.write(bytes) != bytes.size())
            throw EWriteError(QStringLiteral("Cannot write file \"%1\". %2")
                                  .arg(WmfFileName, file.errorString()));
    });
}

void TVeVAV::CopyToClipBoardAsWmf()
{
    if (WorkingShapes.empty())
        return;
    // The picture is the selection's box at the current zoom; the canvas moves to its corner, so
    // no stored point changes.
    const TMyRect box = GetShapesLTRBinZoom(WorkingShapes);
    // A selection lying far outside any page would move the canvas beyond the integer range;
    // it is refused before anything changes.
    constexpr double kFarthest = double(1 << 30);
    for (const double edge : {double(box.Left), double(box.Top), double(box.Right),
                              double(box.Bottom)})
        if (!std::isfinite(edge) || std::abs(edge) > kFarthest)
            throw EInvalidGraphic(QStringLiteral("The selection lies beyond any picture"));
    const int32_t left = Round(box.Left);
    const int32_t top = Round(box.Top);
    const int32_t width = Round(double(box.Right) - box.Left);
    const int32_t height = Round(double(box.Bottom) - box.Top);
    const TMyShapeNo shapes = CopiedShapes();

    QByteArray bytes;
    {
        TOutputScope scope(*this);
        // A line along an axis has a box without width or height: the picture keeps one pixel.
        TEmfRecorder recorder(std::max(width, 1), std::max(height, 1), Screen::PixelsPerInch());
        TCanvas canvas(&recorder, TPoint{left, top});
        {
            // Connectors hop over the selected connectors only.
            TLinkPaintingScope crossings(*this, canvas, shapes);
            for (uint32_t no : shapes)
                DrawShapeTree(*this, GetShapeByNo(int32_t(no)), canvas);
        }
        canvas.Release();
        bytes = recorder.Finish();
    }
    // The same shapes as an SVG page of their box at zoom 1. A selection too large for a page
    // goes on the clipboard as a metafile only.
    QByteArray svg;
    if (!shapes.empty()) {
        try {
            QBuffer buffer(&svg);
            buffer.open(QIODevice::WriteOnly);
            const std::unique_ptr<TVectorTarget> target = NewSvgTarget();
            WriteVectorSelection(buffer, shapes, *target);
        } catch (const EInvalidGraphic&) {
            svg.clear();
        }
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    auto data = std::make_unique<QMimeData>();
    data->setData(QStringLiteral("image/emf"), bytes);
    data->setData(QStringLiteral("image/x-emf"), bytes);
    if (!svg.isEmpty())
        data->setData(QStringLiteral("image/svg+xml"), svg);
    clipboard->setMimeData(data.release());
}

} // namespace vevav
