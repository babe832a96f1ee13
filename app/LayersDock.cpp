/*
 * Shows the drawing's layers in a three-column tree and turns clicks, ticks and button presses
 * into calls on the window's drawing. ShowLayers rebuilds the tree only when a text summary of the
 * layers differs from the last one shown. The summary holds the current id, then each layer's id,
 * name, visible and locked state. FFilling is raised while the tree fills, so the change signals
 * that filling fires are ignored. Edits go to the drawing and then to FWindow.Edited(). The rows
 * are rebuilt only when ShowLayers runs again.
 */
#include "LayersDock.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "DrawWindow.h"
#include "document/VeVAV.h"

using namespace vevav;

namespace {

// All shapes of the layer are locked (and it has some).
bool LayerLocked(const TVeVAV& d, int32_t id)
{
    // A layer with no shapes counts as unlocked, so ticking Locked on an empty layer leaves the
    // box unchecked at the next rebuild. With three shapes of which two are locked, the result is
    // false.
    const TArrMyShape shapes = d.GetShapesByLayerId(id);
    if (shapes.empty())
        return false;
    for (const TMyShape* s : shapes)
        if (!s->Locked())
            return false;
    return true;
}

} // namespace

TLayersDock::TLayersDock(TDrawWindow& window)
    : QDockWidget(QStringLiteral("Layers"), &window), FWindow(window)
{
    setObjectName(QStringLiteral("LayersDock"));
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    Tree = new QTreeWidget(body);
    Tree->setColumnCount(3);
    Tree->setHeaderLabels({QStringLiteral("Layer"), QStringLiteral("Visible"),
                           QStringLiteral("Locked")});
    Tree->setRootIsDecorated(false);
    // Because the last section does not stretch, the name column alone takes the spare width.
    Tree->header()->setStretchLastSection(false);
    Tree->header()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    Tree->setToolTip(QStringLiteral("Click a layer to draw on it; tick to show or lock it"));
    layout->addWidget(Tree);
    auto* buttons = new QHBoxLayout;
    AddButton = new QPushButton(QStringLiteral("Add"), body);
    AddButton->setToolTip(QStringLiteral("Add a layer and draw on it"));
    RenameButton = new QPushButton(QStringLiteral("Rename"), body);
    RenameButton->setToolTip(QStringLiteral("Give the current layer another name"));
    DeleteButton = new QPushButton(QStringLiteral("Delete"), body);
    DeleteButton->setToolTip(QStringLiteral("Delete the current layer with its shapes"));
    for (QPushButton* b : {AddButton, RenameButton, DeleteButton})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    setWidget(body);

    connect(AddButton, &QPushButton::clicked, this, [this] { AddLayer(); });
    connect(RenameButton, &QPushButton::clicked, this, [this] { RenameCurrentLayer(); });
    connect(DeleteButton, &QPushButton::clicked, this, [this] { DeleteCurrentLayer(); });
    connect(Tree, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item, int column) { ItemChanged(item, column); });
    connect(Tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // Filling calls clear and setCurrentItem, which fire this signal; FFilling keeps those
        // calls from changing the current layer. The item is null once the tree has been emptied.
        if (FFilling || !item)
            return;
        FWindow.Drawing->SetCurrentLayerId(item->data(NameColumn, Qt::UserRole).toInt());
        FWindow.RefreshState();
    });
    ShowLayers();
}

void TLayersDock::ShowLayers()
{
    const TVeVAV& d = *FWindow.Drawing;
    // For current layer 2, a visible unlocked "Layer1" with id 1 and a hidden locked "Layer2" with
    // id 2, the summary is "2|1:Layer1:1:0|2:Layer2:0:1".
    QString shown = QString::number(d.CurrentLayerId());
    for (const LayerRec& l : d.MyLayers)
        shown += QStringLiteral("|%1:%2:%3:%4")
                     .arg(l.LayerId)
                     .arg(l.LayerName)
                     .arg(int(l.Visible))
                     .arg(int(LayerLocked(d, l.LayerId)));
    if (shown == FShown)
        return;
    FShown = shown;
    FFilling = true;
    Tree->clear();
    for (const LayerRec& l : d.MyLayers) {
        auto* item = new QTreeWidgetItem(Tree);
        item->setText(NameColumn, l.LayerName);
        item->setData(NameColumn, Qt::UserRole, l.LayerId);
        // Without the checkable flag, the two check columns would not respond to clicks.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(VisibleColumn, l.Visible ? Qt::Checked : Qt::Unchecked);
        item->setCheckState(LockedColumn, LayerLocked(d, l.LayerId) ? Qt::Checked : Qt::Unchecked);
        if (l.LayerId == d.CurrentLayerId()) {
            QFont bold = item->font(NameColumn);
            bold.setBold(true);
            item->setFont(NameColumn, bold);
            Tree->setCurrentItem(item);
        }
    }
    // Delete needs at least two layers, the same bound DeleteCurrentLayer checks.
    DeleteButton->setEnabled(d.MyLayers.size() > 1);
    RenameButton->setEnabled(!d.MyLayers.empty());
    FFilling = false;
}

void TLayersDock::ItemChanged(QTreeWidgetItem* item, int column)
{
    if (FFilling)
        return;
    TVeVAV& d = *FWindow.Drawing;
    const int32_t id = item->data(NameColumn, Qt::UserRole).toInt();
    // Changes in the name column reach here too and fall through both branches.
    const bool on = item->checkState(column) == Qt::Checked;
    if (column == VisibleColumn) {
        on ? d.VisibleLayerByID(id) : d.InVisibleLayerByID(id);
        FWindow.Edited();
    } else if (column == LockedColumn) {
        // Locking is stored per shape, not per layer: each shape of the layer is locked or
        // unlocked, and then the component repaints.
        for (TMyShape* s : d.GetShapesByLayerId(id))
            d.LockUnLockforShapes(s, on);
        d.Invalidate();
        FWindow.Edited();
    }
}

bool TLayersDock::AddLayer()
{
    TVeVAV& d = *FWindow.Drawing;
    // The suggested name comes from NextLayerId, e.g. "Layer3" when it is 3; a blank answer after
    // trimming adds nothing.
    QString name = QStringLiteral("Layer%1").arg(d.NextLayerId);
    name = FWindow.Prompts.AskText(QStringLiteral("Add Layer"), QStringLiteral("Name:"), name)
               .trimmed();
    if (name.isEmpty())
        return false;
    if (d.NewLayer(name, true) < 0) {
        FWindow.Prompts.ShowError(
            QStringLiteral("No layer %1: the name is taken or there are too many layers.").arg(name));
        return false;
    }
    FWindow.Edited();
    return true;
}

bool TLayersDock::RenameCurrentLayer()
{
    TVeVAV& d = *FWindow.Drawing;
    const int32_t id = d.CurrentLayerId();
    const QString old = d.GetLayerNameByID(id);
    const QString name =
        FWindow.Prompts.AskText(QStringLiteral("Rename Layer"), QStringLiteral("Name:"), old)
            .trimmed();
    // Keeping the old name is not an error and returns before the duplicate check.
    if (name.isEmpty() || name == old)
        return false;
    if (d.GetLayerIdByName(name) >= 0) {
        FWindow.Prompts.ShowError(QStringLiteral("There is a layer %1 already.").arg(name));
        return false;
    }
    d.SetLayerNameByID(name, id);
    FWindow.Edited();
    return true;
}

bool TLayersDock::DeleteCurrentLayer()
{
    TVeVAV& d = *FWindow.Drawing;
    // The drawing keeps a layer to draw on.
    if (d.MyLayers.size() < 2)
        return false;
    if (!d.DeleteLayerByID(d.CurrentLayerId()))
        return false;
    // When deleting leaves no current layer (a negative id), the first remaining layer becomes
    // current.
    if (d.CurrentLayerId() < 0 && !d.MyLayers.empty())
        d.SetCurrentLayerId(d.MyLayers.front().LayerId);
    FWindow.Edited();
    return true;
}
