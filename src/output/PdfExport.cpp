// The drawing and the selection as a PDF page at 96 dpi without margins. Texts stay texts with
// their fonts embedded (searchable and copyable); glyph-outline texts stay paths.

#include <QMarginsF>
#include <QPageLayout>
#include <QIODevice>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <memory>

#include "document/VeVAV.h"
#include "output/VectorTarget.h"

namespace vevav {

namespace {

class TPdfTarget final : public TVeVAV::TVectorTarget {
public:
    QPaintDevice* Begin(QIODevice& AOut, int32_t, int32_t, QSizeF APageMm) override
    {
        FOut = &AOut;
        FStart = AOut.pos();
        FWriter = std::make_unique<QPdfWriter>(&AOut);
        FWriter->setCreator(QStringLiteral("VeVAV"));
        FWriter->setResolution(kVectorPixelsPerInch);
        FWriter->setPageLayout(QPageLayout(QPageSize(APageMm, QPageSize::Millimeter),
                                           QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        return FWriter.get();
    }
    void End() override
    {
        // The writer writes the file when its painting ends; a page on which nothing was
        // painted is an empty page of the same size.
        if (FOut->pos() == FStart) {
            QPainter empty(FWriter.get());
        }
        FWriter.reset();
    }

private:
    std::unique_ptr<QPdfWriter> FWriter;
    QIODevice* FOut = nullptr;
    qint64 FStart = 0;
};

} // namespace

bool TVeVAV::SaveToPdf(const QString& FileName, bool saveBackColor)
{
    TPdfTarget target;
    return SaveVectorPage(FileName, saveBackColor, target);
}

bool TVeVAV::SaveSelectedToPdf(const QString& FileName)
{
    TPdfTarget target;
    return SaveVectorSelection(FileName, target);
}

} // namespace vevav
