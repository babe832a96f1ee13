#pragma once
// The palette of library shapes: a dock listing the entries of the window's library with their
// thumbnails. A shape is dragged from it onto the drawing, or clicked and then placed with a click
// on the drawing; either way it is inserted as the library's combined shape with its link points.

#include <QDockWidget>
#include <QString>

class QListWidget;
class TDrawWindow;

namespace vevav {
class TLibManager;
}

// The mime type a palette entry is dragged with; the data is the entry's name in UTF-8.
inline constexpr char LibraryShapeMime[] = "application/x-vevav-library-shape";

class TShapePalette : public QDockWidget {
public:
    explicit TShapePalette(TDrawWindow& window);
    QListWidget* List = nullptr;

private:
    TDrawWindow& FWindow;
};

// Fills the list with the library's entries, each with its thumbnail and its name as data.
void FillWithLibrary(QListWidget& list, vevav::TLibManager& library);

// Insert > Shape from Library: a list of the entries with their thumbnails; the chosen entry's
// name, or empty when cancelled.
QString ChooseLibraryShapeDialog(TDrawWindow& window);
