#pragma once
// The drawing window of vevav-draw: one drawing component in a scroll area, with menus, tool bars,
// docks and a status bar, so that a person can draw and edit diagrams all day. The window is a
// thin host: everything it does goes through the component's public operations and events.

#include <QMainWindow>
#include <cstdint>
#include <memory>

#include "DrawActions.h"
#include "DrawFile.h"

class QActionGroup;
class QLabel;
class QScrollArea;
class QToolBar;
class TLayersDock;
class TPropertyPanel;
class TShapePalette;

namespace vevav {
class TLibManager;
class TVeVAV;
enum class TDrawTool : uint8_t;
} // namespace vevav

class TDrawWindow : public QMainWindow {
public:
    explicit TDrawWindow(QWidget* parent = nullptr);
    ~TDrawWindow() override;

    vevav::TVeVAV* Drawing = nullptr;
    QScrollArea* Scroll = nullptr;
    QLabel* PositionLabel = nullptr;
    QLabel* ValueLabel = nullptr;
    QLabel* HintLabel = nullptr;
    QToolBar* EditBar = nullptr;
    QActionGroup* Tools = nullptr;
    TDrawActions Actions;
    TDrawPrompts Prompts;
    std::unique_ptr<TDrawFile> File;
    // The library of basic connectable shapes shipped with the program.
    std::unique_ptr<vevav::TLibManager> Library;

    TShapePalette* Palette = nullptr;
    TPropertyPanel* Properties = nullptr;
    TLayersDock* Layers = nullptr;
    // The library entry the next click on the drawing places; empty when none.
    QString PendingLibraryShape;

    // Makes the tool current and shows it checked.
    void ChooseTool(vevav::TDrawTool tool);
    // After an edit through the window: the drawing is marked changed and the window follows.
    void Edited();
    // After a drawing was loaded: the grid and snap switches of the View menu hold for it too.
    void ApplyViewSwitches();
    // Title, greyed actions and the tool hint, from the component's state.
    void RefreshState();
    // Arms the next click on the drawing to place the library entry.
    void ArmLibraryShape(const QString& name);
    // Inserts the library entry centred at the control point; false when nothing was inserted.
    bool PlaceLibraryShape(QString name, const QPoint& at);
    // Asks for the picture of an empty image box and fits it into the box.
    bool ChoosePictureFor(int32_t imageId);
    // Opens the text-lines dialog for the selected text shape; a confirmed edit is one undo step.
    bool EditSelectedText();
    // The point in control pixels at the middle of the visible part of the drawing.
    QPoint VisibleCentre() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void HookEvents();
    void ShowHint();
    bool DrawingEvent(QEvent* event);
    // The release that belongs to a press that placed a shape never reaches the component.
    bool FSwallowRelease = false;
};
