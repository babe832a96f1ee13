// Exports, printing and the print preview of the drawing window, through the component's output
// operations.

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>
#include <exception>

#include "DrawFile.h"
#include "DrawWindow.h"
#include "document/VeVAV.h"
#include "platform/Bitmap.h"
#include "platform/Round.h"

using namespace vevav;

namespace {

// One export kind: the key used by the menu, the dialog caption, the file filter, and the suffix
// added to a file name typed without one.
struct TExportKind {
    const char* Kind;
    const char* Caption;
    const char* Filter;
    const char* Suffix;
};

constexpr TExportKind Kinds[] = {
    {"png", "Export PNG or BMP", "PNG pictures (*.png);;BMP pictures (*.bmp)", "png"},
    {"jpeg", "Export JPEG", "JPEG pictures (*.jpg *.jpeg)", "jpg"},
    {"emf", "Export Metafile", "Enhanced metafiles (*.emf)", "emf"},
    {"dxf", "Export DXF", "DXF drawings (*.dxf)", "dxf"},
    {"pdf", "Export PDF", "PDF documents (*.pdf)", "pdf"},
    {"svg", "Export SVG", "SVG drawings (*.svg)", "svg"},
};

// Finds a kind by linear search of `Kinds` and returns null for an unknown key.
const TExportKind* Find(const QString& kind)
{
    for (const TExportKind& k : Kinds)
        if (kind == QLatin1String(k.Kind))
            return &k;
    return nullptr;
}

} // namespace

bool TDrawFile::Export(const QString& kind)
{
    const TExportKind* k = Find(kind);
    if (!k)
        return false;
    QString name = FWindow.Prompts.SaveFileName(QString::fromLatin1(k->Caption),
                                                QString::fromLatin1(k->Filter));
    if (name.isEmpty())
        return false;
    // A name typed without a suffix gets the kind's suffix, so "plan" becomes "plan.dxf". A typed
    // ".bmp" is kept, and `ExportTo` then treats the "png" kind as a BMP export.
    if (QFileInfo(name).suffix().isEmpty())
        name += QLatin1Char('.') + QLatin1String(k->Suffix);
    return ExportTo(kind, name);
}

bool TDrawFile::ExportTo(const QString& kind, const QString& fileName)
{
    TVeVAV& d = *FWindow.Drawing;
    bool ok = true;
    try {
        if (kind == QLatin1String("png")) {
            if (QFileInfo(fileName).suffix().compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0) {
                d.SaveToBmp(fileName, true);
            } else {
                // The page at the real size, whatever the zoom.
                TBitmap page;
                // Dividing by the zoom gives the page size at 100%. Example: a 1600×1200 view at
                // zoom 2 renders a 800×600 picture.
                d.SaveToBmp(page, Round(d.width() / d.Zoom()), Round(d.height() / d.Zoom()), true);
                ok = page.Image().save(fileName, "PNG");
            }
        } else if (kind == QLatin1String("jpeg")) {
            d.SaveToJpg(fileName, 90, true);
        } else if (kind == QLatin1String("emf")) {
            d.SaveToWmf(fileName);
        } else if (kind == QLatin1String("dxf")) {
            d.SaveToDxf(fileName);
        } else if (kind == QLatin1String("pdf")) {
            ok = d.SaveToPdf(fileName, true);
        } else if (kind == QLatin1String("svg")) {
            ok = d.SaveToSvg(fileName, true);
        } else {
            ok = false;
        }
    } catch (const std::exception& e) {
        FWindow.Prompts.ShowError(QStringLiteral("The export to %1 failed: %2")
                                      .arg(QFileInfo(fileName).fileName(),
                                           QString::fromUtf8(e.what())));
        return false;
    }
    if (!ok)
        FWindow.Prompts.ShowError(QStringLiteral("The export to %1 failed.")
                                      .arg(QFileInfo(fileName).fileName()));
    return ok;
}

void TDrawFile::Print()
{
    bool accepted = false;
    // The scale is asked for in percent, from 1 to 1000 in steps of 10 with 100 as the default,
    // and passed on as a factor (150 becomes 1.5). Cancelling the dialog prints nothing.
    const int percent = QInputDialog::getInt(&FWindow, QStringLiteral("Print"),
                                             QStringLiteral("Print the page at a scale of (%):"),
                                             100, 1, 1000, 10, &accepted);
    if (!accepted)
        return;
    try {
        FWindow.Drawing->Print({}, percent / 100.0);
    } catch (const std::exception& e) {
        FWindow.Prompts.ShowError(
            QStringLiteral("The page could not be printed: %1").arg(QString::fromUtf8(e.what())));
    }
}

void TDrawFile::PrintPreview()
{
    TBitmap page;
    try {
        // The preview is rendered at a factor of 1.0 into a bitmap first, so a failure is reported
        // before any dialog opens.
        FWindow.Drawing->PrintPreview({}, page, 1.0);
    } catch (const std::exception& e) {
        FWindow.Prompts.ShowError(
            QStringLiteral("No preview could be made: %1").arg(QString::fromUtf8(e.what())));
        return;
    }
    // The preview dialog is modal and lives on the stack. The layout, scroll area and label are
    // children of the dialog, so they are deleted with it when this function returns.
    QDialog dialog(&FWindow);
    dialog.setWindowTitle(QStringLiteral("Print Preview"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* scroll = new QScrollArea(&dialog);
    auto* picture = new QLabel(scroll);
    picture->setPixmap(QPixmap::fromImage(page.Image()));
    scroll->setWidget(picture);
    layout->addWidget(scroll);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.resize(800, 600);
    dialog.exec();
}
