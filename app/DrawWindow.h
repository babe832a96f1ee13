#pragma once
// The drawing window of vevav-draw: one drawing component under a tool bar with a button per
// drawing tool, the selecting and editing tools, undo, redo and delete, and a status bar with the mouse
// position and the live measurement, so that a person can draw and edit by hand.

#include <QMainWindow>

class QLabel;

namespace vevav {
class TVeVAV;
}

class TDrawWindow : public QMainWindow {
public:
    explicit TDrawWindow(QWidget* parent = nullptr);

    vevav::TVeVAV* Drawing = nullptr;
    QLabel* PositionLabel = nullptr;
    QLabel* ValueLabel = nullptr;

private:
    void BuildToolBar();
    // Keeps the tool bar's checked button in step when a finished shape returns to selecting.
    void ShowCurrentTool();
};
