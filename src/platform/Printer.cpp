/*
 * Runs one print job through a canvas and a device that a subclass supplies. BeginDoc takes the
 * device from BeginDevice, attaches the canvas to it and starts painting. EndDoc detaches the
 * canvas, which ends the painter, and then calls EndDevice to deliver the page. Abort calls
 * AbortDevice twice: once while the canvas still paints and once after it has let go. FPrinting
 * guards against a second BeginDoc and makes a repeated EndDoc or Abort do nothing. TQtPrinter
 * wraps a QPrinter; as a PDF printer it writes to a temporary file beside the target and renames
 * that file over the target in EndDevice.
 */
#include "platform/Printer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/Exceptions.h"

namespace vevav {

TPrinter::TPrinter()
{
    FCanvas.SetIsPrinter(true);
}

TPrinter::~TPrinter()
{
    // TQtPrinter's destructor aborts first, so for it FPrinting is already false here.
    if (FPrinting)
        Abort();
}

// The base printer keeps its own paper and ignores the drawing's.
void TPrinter::SetDrawingPage(double, double) {}

void TPrinter::BeginDoc()
{
    if (FPrinting)
        throw EPrinter(QStringLiteral("Printing in progress"));
    QPaintDevice* device = BeginDevice();
    if (!device)
        throw EPrinter(QStringLiteral("The print job cannot begin"));
    FCanvas.SetDevice(device);
    FCanvas.SetIsPrinter(true);
    // Grey printing is told to the canvas as 2 colours; otherwise the printer's own count is used,
    // where 0 means full colour.
    FCanvas.SetNumColors(FGrayScale ? 2 : NumColors());
    // On failure the canvas lets go of the device and the device is dropped with painting false,
    // so a PDF printer removes its temporary file; FPrinting stays false.
    if (!FCanvas.BeginPainting()) {
        FCanvas.SetDevice(nullptr);
        AbortDevice(false);
        throw EPrinter(QStringLiteral("The print job cannot begin"));
    }
    FPrinting = true;
}

void TPrinter::EndDoc()
{
    if (!FPrinting)
        return;
    // Cleared before EndDevice, so the job is over even when EndDevice raises.
    FPrinting = false;
    // Ending the painter finishes the page; the device then delivers it.
    FCanvas.SetDevice(nullptr);
    EndDevice();
}

void TPrinter::Abort()
{
    if (!FPrinting)
        return;
    FPrinting = false;
    // Throwing the job away is best effort: the device is let go whatever happens.
    try {
        // Runs while the canvas is still attached, so the system printer can abort the page being
        // painted.
        AbortDevice(true);
    } catch (...) {
    }
    FCanvas.SetDevice(nullptr);
    try {
        // Runs after the painter has ended, when a PDF printer's file is complete and can be
        // removed.
        AbortDevice(false);
    } catch (...) {
    }
}

// ---- QPrinter -------------------------------------------------------------------------------

TQtPrinter::TQtPrinter(bool pdf) : FPdf(pdf)
{
    FPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (FPdf) {
        FPrinter->setOutputFormat(QPrinter::PdfFormat);
        // A full page makes pageRect equal paperRect, so PhysicalOffset is (0, 0) for the PDF
        // printer.
        FPrinter->setResolution(600);
        FPrinter->setFullPage(true);
        // Starts on A4 portrait until the drawing's own page is given.
        SetDrawingPage(210, 297);
    }
}

TQtPrinter::~TQtPrinter()
{
    if (Printing())
        Abort();
    // Removes any temporary file left by a failed job.
    RemoveTemporary();
}

int32_t TQtPrinter::XResolution() const
{
    return FPrinter->resolution();
}

int32_t TQtPrinter::YResolution() const
{
    return FPrinter->resolution();
}

TPoint TQtPrinter::PhysicalOffset() const
{
    const QRectF paper = FPrinter->paperRect(QPrinter::DevicePixel);
    const QRectF page = FPrinter->pageRect(QPrinter::DevicePixel);
    // This is the printable area's top-left minus the paper's; with the paper at 0 and the page at
    // 100 device pixels, the offset is 100.
    return {int32_t(page.left() - paper.left()), int32_t(page.top() - paper.top())};
}

int32_t TQtPrinter::PageWidth() const
{
    return int32_t(FPrinter->pageRect(QPrinter::DevicePixel).width());
}

int32_t TQtPrinter::PageHeight() const
{
    return int32_t(FPrinter->pageRect(QPrinter::DevicePixel).height());
}

int32_t TQtPrinter::NumColors() const
{
    if (FPdf)
        return 0;
    const QPrinterInfo info(*FPrinter);
    if (info.isNull())
        return 0;
    const QList<QPrinter::ColorMode> modes = info.supportedColorModes();
    // Returns 2 only when the printer lists colour modes and Color is not among them; an unknown
    // printer or an empty list counts as colour.
    return modes.contains(QPrinter::Color) || modes.isEmpty() ? 0 : 2;
}

void TQtPrinter::SetOrientation(TPrinterOrientation value)
{
    TPrinter::SetOrientation(value);
    FPrinter->setPageOrientation(value == TPrinterOrientation::poLandscape
                                     ? QPageLayout::Landscape
                                     : QPageLayout::Portrait);
}

void TQtPrinter::SetDrawingPage(double widthMm, double heightMm)
{
    // The check !(x > 0) also rejects NaN, so only positive sizes change the page.
    if (!FPdf || !(widthMm > 0) || !(heightMm > 0))
        return;
    // Paper sizes are portrait; a wider page is the same paper turned.
    const QPageSize size(QSizeF(std::min(widthMm, heightMm), std::max(widthMm, heightMm)),
                         QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    // For example, 297 × 210 mm becomes paper of 210 × 297 turned to landscape.
    const auto orientation = widthMm > heightMm ? QPageLayout::Landscape : QPageLayout::Portrait;
    FPrinter->setPageLayout(QPageLayout(size, orientation, QMarginsF(0, 0, 0, 0)));
    // Calls the base setter directly because the layout above already carries the orientation.
    TPrinter::SetOrientation(widthMm > heightMm ? TPrinterOrientation::poLandscape
                                                : TPrinterOrientation::poPortrait);
}

QPaintDevice* TQtPrinter::BeginDevice()
{
    FPrinter->setColorMode(GrayScale() ? QPrinter::GrayScale : QPrinter::Color);
    if (!FPdf)
        return FPrinter.get();
    FTarget = FileName();
    if (FTarget.isEmpty())
        FTarget = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                      .filePath(QStringLiteral("VeVAV.pdf"));
    // The page goes to a temporary file beside the target, renamed over it when the job ends:
    // a failed job leaves the target as it was.
    QTemporaryFile temporary(FTarget + QStringLiteral(".XXXXXX"));
    // The file must outlive this object, because QPrinter opens it again by name.
    temporary.setAutoRemove(false);
    if (!temporary.open())
        throw EPrinter(QStringLiteral("Cannot create file \"%1\"").arg(FTarget));
    FTemporary = temporary.fileName();
    temporary.close();
    FPrinter->setOutputFileName(FTemporary);
    return FPrinter.get();
}

void TQtPrinter::EndDevice()
{
    if (!FPdf)
        return;
    const QString temporary = FTemporary;
    // A missing or empty file counts as a failed write.
    if (QFileInfo(temporary).size() <= 0) {
        RemoveTemporary();
        throw EPrinter(QStringLiteral("Cannot write file \"%1\"").arg(FTarget));
    }
    std::error_code error;
    // std::filesystem::rename replaces an existing target file; the names are passed in the local
    // file encoding.
    std::filesystem::rename(QFile::encodeName(temporary).toStdString(),
                            QFile::encodeName(FTarget).toStdString(), error);
    if (error) {
        RemoveTemporary();
        throw EPrinter(QStringLiteral("Cannot write file \"%1\"").arg(FTarget));
    }
    // The temporary name no longer exists after the rename, so clearing it stops RemoveTemporary
    // from touching it.
    FTemporary.clear();
}

void TQtPrinter::AbortDevice(bool painting)
{
    if (!FPdf) {
        // The system printer needs to abort only while painting; the second call has nothing left
        // to do.
        if (painting)
            FPrinter->abort();
        return;
    }
    // The painter writes the file as it ends: remove it afterwards.
    if (!painting)
        RemoveTemporary();
}

void TQtPrinter::RemoveTemporary()
{
    if (!FTemporary.isEmpty())
        QFile::remove(FTemporary);
    FTemporary.clear();
}

std::unique_ptr<TPrinter> MakeDefaultPrinter()
{
    const bool hasQueue = !QPrinterInfo::availablePrinterNames().isEmpty();
    // With no printer queue, the PDF printer is made instead.
    return std::make_unique<TQtPrinter>(!hasQueue);
}

} // namespace vevav
