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

namespace {

// Every shape of the list in drawing order into the writer, then the end of the section.
std::string WriteDxf(TVeVAV& Doc, TDxfWriter& Writer, bool TextAsOutlines)
{
    TOutputScope scope(Doc);
    TDxfShapeContext context;
    context.Canvas = &Doc.Canvas();
    context.TextAsOutlines = TextAsOutlines;
    if (TextAsOutlines) {
        // The field alone: the control keeps its size and nothing repaints.
        scope.SetZoom(OutlineZoom, TOutputScope::TZoomWay::Field);
        context.OutlineScale = OutlineZoom;
    }
    for (int32_t no = 0; no < Doc.GetShapesCount(); ++no)
        if (TMyShape* s = Doc.GetShapeByNo(no))
            WriteShapeEntities(Writer, *s, context);
    return Writer.Finish();
}

// The file goes to a temporary file beside FileName in pieces as it is built, and replaces
// FileName only when complete: a failure at any point leaves an existing file as it was.
void WriteDxfFile(TVeVAV& Doc, const QString& FileName, bool TextAsOutlines)
{
    const bool written = WriteFileReplacing(FileName, [&](TStream& S) {
        TDxfWriter writer(Doc.DxfPageHeight(), [&S](const char* Data, size_t Count) {
            S.WriteBuffer(Data, int64_t(Count));
        });
        WriteDxf(Doc, writer, TextAsOutlines);
        return true;
    });
    if (!written)
        throw EWriteError(QStringLiteral("Cannot write file \"%1\"").arg(FileName));
}

} // namespace

QByteArray TVeVAV::DxfBytes(bool TextAsOutlines)
{
    TDxfWriter writer(DxfPageHeight());
    const std::string file = WriteDxf(*this, writer, TextAsOutlines);
    return QByteArray(file.data(), qsizetype(file.size()));
}

void TVeVAV::SaveToDxf(const QString& FileName)
{
    WriteDxfFile(*this, FileName, false);
}

void TVeVAV::SaveToDxf1(const QString& FileName)
{
    WriteDxfFile(*this, FileName, true);
}

} // namespace vevav
