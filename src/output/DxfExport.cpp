// The drawing as a DXF file: every shape of the list in drawing order, visible or not, on any
// layer, in millimetres with y up.

#include <cmath>

#include "document/VeVAV.h"
#include "geometry/Units.h"
#include "output/DxfShapes.h"
#include "output/DxfWriter.h"
#include "output/OutputScope.h"
#include "persist/FileOperations.h"
#include "platform/Exceptions.h"
#include "platform/Stream.h"

namespace vevav {

namespace {

// Glyph outlines are traced at this zoom and divided back, so their points keep an eighth of a
// document pixel and curves show no steps.
constexpr double OutlineZoom = 8;

} // namespace

double TVeVAV::DxfPageHeight() const
{
    // The control's height at zoom 1: its own height there, and at any other zoom the page's,
    // since the zoom setter sized it to the page. The same drawing so gives the same file at
    // every zoom.
    if (FZoom == 1)
        return ClientHeight();
    return PageMmToPixels(FPageHeight, 1, ScreenPpi());
}

QByteArray TVeVAV::DxfBytes(bool TextAsOutlines)
{
    TDxfWriter writer(DxfPageHeight());
    TOutputScope scope(*this);
    TDxfShapeContext context;
    context.Canvas = &Canvas();
    context.TextAsOutlines = TextAsOutlines;
    if (TextAsOutlines) {
        // The field alone: the control keeps its size and nothing repaints.
        scope.SetZoom(OutlineZoom, TOutputScope::TZoomWay::Field);
        context.OutlineScale = OutlineZoom;
    }
    for (int32_t no = 0; no < GetShapesCount(); ++no)
        if (TMyShape* s = GetShapeByNo(no))
            WriteShapeEntities(writer, *s, context);
    return writer.Finish();
}

namespace {

void WriteDxfFile(const QString& FileName, const QByteArray& Bytes)
{
    const bool written = WriteFileReplacing(FileName, [&](TStream& S) {
        S.WriteBuffer(Bytes.constData(), Bytes.size());
        return true;
    });
    if (!written)
        throw EWriteError(QStringLiteral("Cannot write file \"%1\"").arg(FileName));
}

} // namespace

void TVeVAV::SaveToDxf(const QString& FileName)
{
    WriteDxfFile(FileName, DxfBytes(false));
}

void TVeVAV::SaveToDxf1(const QString& FileName)
{
    WriteDxfFile(FileName, DxfBytes(true));
}

} // namespace vevav
