/*
 * Handles the drawing's file commands (new, open, save, import, recent files) and supplies the
 * window's default dialogs. `DefaultPrompts` wraps each question to the user in a `std::function`,
 * and `TDrawFile` reaches the user only through `FWindow.Prompts`. Every command that would
 * discard the drawing first asks `MaybeSave`. Opening or saving makes the path absolute and moves
 * it to the front of a recent-files list kept in `QSettings`, and that list is rebuilt into the
 * Open Recent submenu each time it changes.
 */
#include "DrawFile.h"

#include <QAction>
#include <QColorDialog>
#include <QFontDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <exception>

#include "DrawWindow.h"
#include "ShapePalette.h"
#include "document/VeVAV.h"
#include "persist/LibManager.h"
#include "platform/Stream.h"

using namespace vevav;

namespace {

const QString DrawingFilter = QStringLiteral("Drawings (*.vev);;All files (*)");
const QString RecentKey = QStringLiteral("recentFiles");
constexpr int MaxRecent = 8;

} // namespace

// Each prompt opens a standard modal dialog with the window as its parent. The lambdas hold a
// reference to the window, so they must not be called after it is gone.
TDrawPrompts DefaultPrompts(TDrawWindow& w)
{
    TDrawPrompts p;
    p.AskUnsaved = [&w](const QString& name) {
        const auto answer = QMessageBox::warning(
            &w, QStringLiteral("Unsaved changes"),
            QStringLiteral("%1 has changes that are not saved. Save them?").arg(name),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
        return answer == QMessageBox::Save      ? TUnsavedAnswer::Save
               : answer == QMessageBox::Discard ? TUnsavedAnswer::Discard
                                                : TUnsavedAnswer::Cancel;
    };
    p.OpenFileName = [&w](const QString& caption, const QString& filter) {
        return QFileDialog::getOpenFileName(&w, caption, QString(), filter);
    };
    p.SaveFileName = [&w](const QString& caption, const QString& filter) {
        return QFileDialog::getSaveFileName(&w, caption, QString(), filter);
    };
    p.ShowError = [&w](const QString& message) {
        QMessageBox::warning(&w, QStringLiteral("VeVAV drawing"), message);
    };
    p.ChooseLibraryShape = [&w] { return ChooseLibraryShapeDialog(w); };
    p.ChooseColor = [&w](const QColor& current, const QString& caption) {
        return QColorDialog::getColor(current, &w, caption);
    };
    p.ChooseFont = [&w](const QFont& current, bool& accepted) {
        return QFontDialog::getFont(&accepted, current, &w, QStringLiteral("Font"));
    };
    p.AskText = [&w](const QString& caption, const QString& label, const QString& text) {
        return QInputDialog::getText(&w, caption, label, QLineEdit::Normal, text);
    };
    return p;
}

// Saves a snapshot of the drawing as it is when this object is made. `New` reloads that snapshot
// later instead of clearing the drawing piece by piece. If saving the snapshot fails, `FBlank` is
// left as it was.
TDrawFile::TDrawFile(TDrawWindow& window) : FWindow(window)
{
    TMemoryStream blank;
    if (FWindow.Drawing->SaveToStream(blank))
        FBlank = blank.Bytes();
}

QString TDrawFile::DisplayName() const
{
    return FFileName.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(FFileName).fileName();
}

// Returns true when the caller may go on and discard the drawing: there are no changes, the user
// chose Discard, or the save succeeded. Choosing Save and then cancelling the file dialog, or a
// failed save, returns false.
bool TDrawFile::MaybeSave()
{
    if (!FWindow.Drawing->Global_Changed)
        return true;
    switch (FWindow.Prompts.AskUnsaved(DisplayName())) {
    case TUnsavedAnswer::Save: return Save();
    case TUnsavedAnswer::Discard: return true;
    case TUnsavedAnswer::Cancel: return false;
    }
    // Reached only if `AskUnsaved` returns a value outside the three answers; the caller then
    // stops.
    return false;
}

bool TDrawFile::New()
{
    if (!MaybeSave())
        return false;
    // Reloading the snapshot taken in the constructor gives the same empty drawing and page
    // settings each time. The changed flag is cleared afterwards, because loading may set it.
    TMemoryStream blank(FBlank);
    if (!FWindow.Drawing->LoadFromStream(blank))
        return false;
    FWindow.Drawing->Global_Changed = false;
    FWindow.ApplyViewSwitches();
    FFileName.clear();
    FWindow.RefreshState();
    return true;
}

bool TDrawFile::Open()
{
    if (!MaybeSave())
        return false;
    const QString name = FWindow.Prompts.OpenFileName(QStringLiteral("Open Drawing"), DrawingFilter);
    return !name.isEmpty() && OpenFile(name);
}

bool TDrawFile::OpenFile(const QString& fileName)
{
    if (!FWindow.Drawing->LoadFromFile(fileName)) {
        FWindow.Prompts.ShowError(
            QStringLiteral("%1 cannot be opened: it is missing, unreadable or no drawing.")
                .arg(QFileInfo(fileName).fileName()));
        return false;
    }
    FWindow.Drawing->Global_Changed = false;
    FWindow.ApplyViewSwitches();
    // The absolute path is stored so that the title and the recent-files list name the same file
    // whichever relative path it was opened by.
    FFileName = QFileInfo(fileName).absoluteFilePath();
    AddRecent(FFileName);
    FWindow.RefreshState();
    return true;
}

bool TDrawFile::Save()
{
    // A drawing that has never been saved has no file name, so Save asks for one through Save As.
    return FFileName.isEmpty() ? SaveAs() : SaveToFile(FFileName);
}

bool TDrawFile::SaveAs()
{
    QString name = FWindow.Prompts.SaveFileName(QStringLiteral("Save Drawing"), DrawingFilter);
    if (name.isEmpty())
        return false;
    // A name with no suffix gets ".vev"; a name that already has any suffix is kept as typed.
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".vev");
    return SaveToFile(name);
}

bool TDrawFile::SaveToFile(const QString& fileName)
{
    bool saved = false;
    try {
        saved = FWindow.Drawing->SaveToFile(fileName);
    } catch (const std::exception&) {
        saved = false;
    }
    if (!saved) {
        FWindow.Prompts.ShowError(QStringLiteral("The drawing could not be saved to %1.")
                                      .arg(QFileInfo(fileName).fileName()));
        return false;
    }
    FFileName = QFileInfo(fileName).absoluteFilePath();
    AddRecent(FFileName);
    FWindow.RefreshState();
    return true;
}

bool TDrawFile::ImportBlock()
{
    const QString name =
        FWindow.Prompts.OpenFileName(QStringLiteral("Import Block"), DrawingFilter);
    if (name.isEmpty())
        return false;
    if (!FWindow.Drawing->AddBlockfromZAVOFile(name, TBlockLayerMode::Merge)) {
        FWindow.Prompts.ShowError(QStringLiteral("%1 cannot be imported: it is no drawing.")
                                      .arg(QFileInfo(name).fileName()));
        return false;
    }
    FWindow.Edited();
    return true;
}

QStringList TDrawFile::RecentFiles() const
{
    return QSettings().value(RecentKey).toStringList();
}

void TDrawFile::AddRecent(const QString& fileName)
{
    QStringList files = RecentFiles();
    // Removing the name before prepending moves a file that is already listed to the front instead
    // of listing it twice. Trimming then keeps at most `MaxRecent` entries; for example, adding a
    // ninth file drops the oldest.
    files.removeAll(fileName);
    files.prepend(fileName);
    while (files.size() > MaxRecent)
        files.removeLast();
    QSettings().setValue(RecentKey, files);
    RebuildRecentMenu();
}

void TDrawFile::RebuildRecentMenu()
{
    QMenu* menu = FWindow.Actions.OpenRecent;
    // The menu pointer is null until `BuildFileMenu` has created the submenu, and nothing is
    // rebuilt before then.
    if (!menu)
        return;
    menu->clear();
    const QStringList files = RecentFiles();
    for (const QString& file : files) {
        QAction* a = menu->addAction(QFileInfo(file).fileName());
        a->setToolTip(file);
        a->setStatusTip(file);
        // Each item captures its own path by value. It checks `MaybeSave` before opening, so
        // picking a recent file can still be cancelled when there are unsaved changes.
        QObject::connect(a, &QAction::triggered, &FWindow, [this, file] {
            if (MaybeSave())
                OpenFile(file);
        });
    }
    menu->setEnabled(!files.isEmpty());
}
