// The drawing and the selection as an SVG document: the page in millimetres, its view box in
// document pixels, painted through the recording engine with our own SVG writer.

#include <QIODevice>
#include <memory>

#include "document/VeVAV.h"
#include "output/VectorTarget.h"
#include "platform/Exceptions.h"
#include "platform/SvgWriter.h"

namespace vevav {

namespace {

class TSvgTarget final : public TVeVAV::TVectorTarget {
public:
    QPaintDevice* Begin(QIODevice& AOut, int32_t AWidth, int32_t AHeight, QSizeF APageMm) override
    {
        FOut = &AOut;
        FRecorder = std::make_unique<TSvgRecorder>(AWidth, AHeight, APageMm);
        return FRecorder.get();
    }
    void End() override
    {
        const QByteArray document = FRecorder->Finish();
        FRecorder.reset();
        if (FOut->write(document) != document.size())
            throw EWriteError(QStringLiteral("Cannot write the SVG document. %1")
                                  .arg(FOut->errorString()));
    }

private:
    QIODevice* FOut = nullptr;
    std::unique_ptr<TSvgRecorder> FRecorder;
};

} // namespace

std::unique_ptr<TVeVAV::TVectorTarget> NewSvgTarget()
{
    return std::make_unique<TSvgTarget>();
}

bool TVeVAV::SaveToSvg(const QString& FileName, bool saveBackColor)
{
    TSvgTarget target;
    return SaveVectorPage(FileName, saveBackColor, target);
}

bool TVeVAV::SaveSelectedToSvg(const QString& FileName)
{
    TSvgTarget target;
    return SaveVectorSelection(FileName, target);
}

} // namespace vevav
