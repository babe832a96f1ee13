/*
 * Lists the window's library entries as thumbnails, both in a dock and in a modal picker, and both
 * are filled by FillWithLibrary with each entry's name as item data. TPaletteList turns that name
 * into drag data under LibraryShapeMime. A click passes the same name to the window's
 * ArmLibraryShape. ChooseLibraryShapeDialog builds its own list and returns the name chosen with
 * OK or a double click.
 */
#include "ShapePalette.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDrag>
#include <QListWidget>
#include <QMimeData>
#include <QPixmap>
#include <QVBoxLayout>

#include "DrawWindow.h"
#include "persist/LibManager.h"
#include "platform/Bitmap.h"

using namespace vevav;

namespace {

// Icons are 48 pixels square; grid cells add 40 pixels of width and 28 of height, giving 88 by 76
// for each entry.
constexpr int Thumbnail = 48;

// A list whose entries drag their names away.
class TPaletteList : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override
    {
        // Only the first dragged entry's name is carried; with no items, no drag data is made.
        if (items.isEmpty())
            return nullptr;
        auto* data = new QMimeData;
        data->setData(QString::fromLatin1(LibraryShapeMime),
                      items.front()->data(Qt::UserRole).toString().toUtf8());
        return data;
    }
    QStringList mimeTypes() const override { return {QString::fromLatin1(LibraryShapeMime)}; }
};

} // namespace

void FillWithLibrary(QListWidget& list, TLibManager& library)
{
    list.clear();
    list.setIconSize(QSize(Thumbnail, Thumbnail));
    for (int32_t i = 0; i < library.GetcmbShapesCount(); ++i) {
        const QString name = library.GetCmbShapesNameByID(i);
        TBitmap picture;
        auto* item = new QListWidgetItem(name, &list);
        // An entry whose picture cannot be made still appears, named but without an icon; pictures
        // are drawn on white.
        if (library.GetCmbShapeImage(name, Thumbnail, picture, clWhite))
            item->setIcon(QIcon(QPixmap::fromImage(picture.Image())));
        item->setData(Qt::UserRole, name);
        item->setToolTip(QStringLiteral("Drag %1 onto the drawing, or click it and then the "
                                        "drawing")
                             .arg(name));
    }
}

TShapePalette::TShapePalette(TDrawWindow& window)
    : QDockWidget(QStringLiteral("Shapes"), &window), FWindow(window)
{
    setObjectName(QStringLiteral("ShapePalette"));
    List = new TPaletteList(this);
    List->setViewMode(QListView::IconMode);
    List->setMovement(QListView::Static);
    List->setResizeMode(QListView::Adjust);
    List->setGridSize(QSize(Thumbnail + 40, Thumbnail + 28));
    List->setDragEnabled(true);
    List->setDragDropMode(QAbstractItemView::DragOnly);
    FillWithLibrary(*List, *window.Library);
    setWidget(List);
    connect(List, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        FWindow.ArmLibraryShape(item->data(Qt::UserRole).toString());
    });
}

QString ChooseLibraryShapeDialog(TDrawWindow& window)
{
    QDialog dialog(&window);
    dialog.setWindowTitle(QStringLiteral("Shape from Library"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QListWidget(&dialog);
    list->setViewMode(QListView::IconMode);
    list->setResizeMode(QListView::Adjust);
    list->setGridSize(QSize(Thumbnail + 40, Thumbnail + 28));
    FillWithLibrary(*list, *window.Library);
    // The first entry is preselected, so OK returns it without a click.
    if (list->count() > 0)
        list->setCurrentRow(0);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    // Cancelling, closing the dialog, or an empty list with no current item gives an empty string.
    if (dialog.exec() != QDialog::Accepted || !list->currentItem())
        return QString();
    return list->currentItem()->data(Qt::UserRole).toString();
}
