#pragma once
// The window's menus: every command as an action with its shortcut, tool tip and icon, gathered
// here so that the window, its tool bar and tests reach them by name.

#include <QString>

class QAction;
class QMenu;
class TDrawWindow;

struct TDrawActions {
    // File
    QAction* New = nullptr;
    QAction* Open = nullptr;
    QMenu* OpenRecent = nullptr;
    QAction* Save = nullptr;
    QAction* SaveAs = nullptr;
    QAction* ImportBlock = nullptr;
    QAction* ExportPng = nullptr;
    QAction* ExportJpeg = nullptr;
    QAction* ExportEmf = nullptr;
    QAction* ExportDxf = nullptr;
    QAction* ExportPdf = nullptr;
    QAction* ExportSvg = nullptr;
    QAction* Print = nullptr;
    QAction* PrintPreview = nullptr;
    QAction* Quit = nullptr;
    // Edit
    QAction* Undo = nullptr;
    QAction* Redo = nullptr;
    QAction* Cut = nullptr;
    QAction* Copy = nullptr;
    QAction* Paste = nullptr;
    QAction* Delete = nullptr;
    QAction* SelectAll = nullptr;
    QAction* Group = nullptr;
    QAction* Ungroup = nullptr;
    QAction* BringToFront = nullptr;
    QAction* SendToBack = nullptr;
    QAction* BringForward = nullptr;
    QAction* SendBackward = nullptr;
    QAction* AlignLeft = nullptr;
    QAction* AlignRight = nullptr;
    QAction* AlignTop = nullptr;
    QAction* AlignBottom = nullptr;
    QAction* AlignHCenter = nullptr;
    QAction* AlignVCenter = nullptr;
    QAction* FlipHorizontal = nullptr;
    QAction* FlipVertical = nullptr;
    QAction* Lock = nullptr;
    QAction* Escape = nullptr;
    // View
    QAction* ZoomIn = nullptr;
    QAction* ZoomOut = nullptr;
    QAction* ZoomActual = nullptr;
    QAction* FitPage = nullptr;
    QAction* Grid = nullptr;
    QAction* SnapGrid = nullptr;
    QAction* SnapEdges = nullptr;
    QAction* KeepTool = nullptr;
    QMenu* Units = nullptr;
    // Insert
    QAction* InsertImage = nullptr;
    QAction* InsertLibraryShape = nullptr;
};

// Builds the menu bar and the command buttons of the edit tool bar.
void BuildMenus(TDrawWindow& window);

// Greys out what cannot be done now: undo and redo, and the commands that need a selection.
void UpdateActions(TDrawWindow& window);

// The edit commands, each one step through the component's operations.
namespace edit {
void Undo(TDrawWindow& w);
void Redo(TDrawWindow& w);
void Delete(TDrawWindow& w);
void Group(TDrawWindow& w);
void Ungroup(TDrawWindow& w);
void Arrange(TDrawWindow& w, bool forward, bool allTheWay);
void Flip(TDrawWindow& w, bool horizontal);
void ToggleLock(TDrawWindow& w);
void InsertImage(TDrawWindow& w);
void InsertLibraryShape(TDrawWindow& w);
} // namespace edit
