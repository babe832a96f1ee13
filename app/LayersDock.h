#pragma once
// The layers dock: the drawing's layers with a visible and a locked switch each, the current layer
// marked and chosen by a click, and buttons to add, rename and delete layers. A locked layer is
// one whose shapes are all locked; locking it locks them, unlocking unlocks them.

#include <QDockWidget>
#include <QString>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDrawWindow;

class TLayersDock : public QDockWidget {
public:
    enum Column { NameColumn, VisibleColumn, LockedColumn };

    explicit TLayersDock(TDrawWindow& window);

    // Shows the layers as the drawing has them now (nothing is redone when nothing changed).
    void ShowLayers();
    // Each returns false when nothing was done.
    bool AddLayer();
    bool RenameCurrentLayer();
    bool DeleteCurrentLayer();

    QTreeWidget* Tree = nullptr;
    QPushButton* AddButton = nullptr;
    QPushButton* RenameButton = nullptr;
    QPushButton* DeleteButton = nullptr;

private:
    void ItemChanged(QTreeWidgetItem* item, int column);
    TDrawWindow& FWindow;
    QString FShown;
    bool FFilling = false;
};
