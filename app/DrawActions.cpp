/*
 * Builds the window's menu bar and keeps a pointer to each command in `w.Actions`, so that
 * `UpdateActions` can later enable or grey out those commands by name. `BuildMenus` adds the File,
 * Edit, View and Insert menus in that order, which is also their order on the bar. The Edit and
 * View builders also append some of their actions to `w.EditBar` after a separator. Each handler
 * captures the window, its drawing or its file object by reference, so those objects must outlive
 * the actions. Call `UpdateActions` after every change that could alter undo, selection, clipboard
 * or unit state.
 */
#include "DrawActions.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenuBar>
#include <QToolBar>
#include <functional>

#include "DrawIcons.h"
#include "DrawView.h"
#include "DrawWindow.h"
#include "document/VeVAV.h"

using namespace vevav;

namespace {

// Makes a menu item that runs `run` when triggered. An empty key sequence leaves the item without
// a shortcut. The connection uses the window as its context object, so Qt drops the connection
// when the window is destroyed.
QAction* Add(TDrawWindow& w, QMenu* menu, const QString& text, const char* icon,
             const QString& tip, const QKeySequence& key, std::function<void()> run)
{
    QAction* a = menu->addAction(text);
    SetIcon(a, icon);
    a->setToolTip(tip);
    a->setStatusTip(tip);
    if (!key.isEmpty())
        a->setShortcut(key);
    QObject::connect(a, &QAction::triggered, &w, std::move(run));
    return a;
}

// Makes a checkable menu item whose initial check comes from the drawing's current setting. The
// check is set before the signal is connected, so building the menu never calls `set`. Later
// `toggled` signals, including ones from a programmatic `setChecked` call, pass the new state to
// `set`.
QAction* Toggle(TDrawWindow& w, QMenu* menu, const QString& text, const QString& tip, bool on,
                std::function<void(bool)> set)
{
    QAction* a = menu->addAction(text);
    a->setToolTip(tip);
    a->setStatusTip(tip);
    a->setCheckable(true);
    a->setChecked(on);
    QObject::connect(a, &QAction::toggled, &w, std::move(set));
    return a;
}

void BuildFileMenu(TDrawWindow& w)
{
    TDrawActions& A = w.Actions;
    // The lambdas below capture this reference to the file object that `w.File` points to, not the
    // pointer itself, so `w.File` must be set before the menus are built.
    TDrawFile& f = *w.File;
    QMenu* m = w.menuBar()->addMenu(QStringLiteral("&File"));
    A.New = Add(w, m, QStringLiteral("&New"), "document-new", QStringLiteral("Start a new drawing"),
                QKeySequence::New, [&f] { f.New(); });
    A.Open = Add(w, m, QStringLiteral("&Open…"), "document-open",
                 QStringLiteral("Open a drawing file"), QKeySequence::Open, [&f] { f.Open(); });
    // The submenu stays empty here and is filled by `RebuildRecentMenu` at the end of this
    // function.
    A.OpenRecent = m->addMenu(QStringLiteral("Open &Recent"));
    A.OpenRecent->setToolTip(QStringLiteral("Open one of the drawings opened lately"));
    A.Save = Add(w, m, QStringLiteral("&Save"), "document-save",
                 QStringLiteral("Save the drawing"), QKeySequence::Save, [&f] { f.Save(); });
    A.SaveAs = Add(w, m, QStringLiteral("Save &As…"), "document-save-as",
                   QStringLiteral("Save the drawing under another name"), QKeySequence::SaveAs,
                   [&f] { f.SaveAs(); });
    m->addSeparator();
    A.ImportBlock = Add(w, m, QStringLiteral("&Import Block…"), "document-import",
                        QStringLiteral("Add the shapes of another drawing file"), {},
                        [&f] { f.ImportBlock(); });
    QMenu* e = m->addMenu(QStringLiteral("&Export"));
    A.ExportPng = Add(w, e, QStringLiteral("PNG or BMP picture…"), "image-x-generic",
                      QStringLiteral("The drawing as a PNG or BMP picture"), {},
                      [&f] { f.Export(QStringLiteral("png")); });
    A.ExportJpeg = Add(w, e, QStringLiteral("JPEG picture…"), "image-x-generic",
                       QStringLiteral("The drawing as a JPEG picture"), {},
                       [&f] { f.Export(QStringLiteral("jpeg")); });
    A.ExportEmf = Add(w, e, QStringLiteral("Metafile (EMF)…"), "image-x-generic",
                      QStringLiteral("The shapes as an enhanced metafile"), {},
                      [&f] { f.Export(QStringLiteral("emf")); });
    A.ExportDxf = Add(w, e, QStringLiteral("DXF…"), "image-x-generic",
                      QStringLiteral("The shapes as a DXF drawing in millimetres"), {},
                      [&f] { f.Export(QStringLiteral("dxf")); });
    A.ExportPdf = Add(w, e, QStringLiteral("PDF…"), "application-pdf",
                      QStringLiteral("The page as a PDF document, with its texts kept as text"), {},
                      [&f] { f.Export(QStringLiteral("pdf")); });
    A.ExportSvg = Add(w, e, QStringLiteral("SVG…"), "image-svg+xml",
                      QStringLiteral("The page as an SVG drawing for web pages"), {},
                      [&f] { f.Export(QStringLiteral("svg")); });
    m->addSeparator();
    A.Print = Add(w, m, QStringLiteral("&Print…"), "document-print",
                  QStringLiteral("Print the page"), QKeySequence::Print, [&f] { f.Print(); });
    A.PrintPreview = Add(w, m, QStringLiteral("Print Pre&view…"), "document-print-preview",
                         QStringLiteral("Show the page as it will be printed"), {},
                         [&f] { f.PrintPreview(); });
    m->addSeparator();
    A.Quit = Add(w, m, QStringLiteral("&Quit"), "application-exit",
                 QStringLiteral("Close the window"), QKeySequence::Quit, [&w] { w.close(); });
    // This must come after `A.OpenRecent` is set, because `RebuildRecentMenu` returns without
    // doing anything while that pointer is null.
    f.RebuildRecentMenu();
}

void BuildEditMenu(TDrawWindow& w)
{
    TDrawActions& A = w.Actions;
    TVeVAV& d = *w.Drawing;
    QMenu* m = w.menuBar()->addMenu(QStringLiteral("&Edit"));
    A.Undo = Add(w, m, QStringLiteral("&Undo"), "edit-undo", QStringLiteral("Undo the last step"),
                 QKeySequence::Undo, [&w] { edit::Undo(w); });
    A.Redo = Add(w, m, QStringLiteral("&Redo"), "edit-redo",
                 QStringLiteral("Do the undone step again"), QKeySequence::Redo,
                 [&w] { edit::Redo(w); });
    m->addSeparator();
    A.Cut = Add(w, m, QStringLiteral("Cu&t"), "edit-cut",
                QStringLiteral("Move the selection to the clipboard"), QKeySequence::Cut,
                [&w, &d] { d.Cut(); w.Edited(); });
    A.Copy = Add(w, m, QStringLiteral("&Copy"), "edit-copy",
                 QStringLiteral("Copy the selection to the clipboard"), QKeySequence::Copy,
                 [&w, &d] { d.Copy(); w.RefreshState(); });
    A.Paste = Add(w, m, QStringLiteral("&Paste"), "edit-paste",
                  QStringLiteral("Add copies of the shapes on the clipboard"), QKeySequence::Paste,
                  [&w, &d] { d.Paste(); w.Edited(); });
    A.Delete = Add(w, m, QStringLiteral("&Delete"), "edit-delete",
                   QStringLiteral("Delete the selected shapes"), QKeySequence::Delete,
                   [&w] { edit::Delete(w); });
    A.SelectAll = Add(w, m, QStringLiteral("Select &All"), "edit-select-all",
                      QStringLiteral("Select every shape"), QKeySequence::SelectAll,
                      [&w, &d] { d.SelectAllShapes(); w.RefreshState(); });
    m->addSeparator();
    A.Group = Add(w, m, QStringLiteral("&Group"), "object-group",
                  QStringLiteral("Make one group of the selected shapes"),
                  QKeySequence(Qt::CTRL | Qt::Key_G), [&w] { edit::Group(w); });
    A.Ungroup = Add(w, m, QStringLiteral("U&ngroup"), "object-ungroup",
                    QStringLiteral("Dissolve the selected groups"),
                    QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G), [&w] { edit::Ungroup(w); });
    QMenu* order = m->addMenu(QStringLiteral("&Order"));
    // `edit::Arrange` takes (forward, allTheWay). The four order commands cover the four
    // combinations: (true, true) brings to front, (false, true) sends to back, and the by-step
    // versions pass false as the second flag.
    A.BringToFront = Add(w, order, QStringLiteral("Bring to &Front"), "go-top",
                         QStringLiteral("Draw the selection above every other shape"),
                         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketRight),
                         [&w] { edit::Arrange(w, true, true); });
    A.SendToBack = Add(w, order, QStringLiteral("Send to &Back"), "go-bottom",
                       QStringLiteral("Draw the selection below every other shape"),
                       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketLeft),
                       [&w] { edit::Arrange(w, false, true); });
    A.BringForward = Add(w, order, QStringLiteral("Bring F&orward"), "go-up",
                         QStringLiteral("Draw the selection one shape higher"),
                         QKeySequence(Qt::CTRL | Qt::Key_BracketRight),
                         [&w] { edit::Arrange(w, true, false); });
    A.SendBackward = Add(w, order, QStringLiteral("Send Back&ward"), "go-down",
                         QStringLiteral("Draw the selection one shape lower"),
                         QKeySequence(Qt::CTRL | Qt::Key_BracketLeft),
                         [&w] { edit::Arrange(w, false, false); });
    QMenu* align = m->addMenu(QStringLiteral("A&lign"));
    // Wraps an alignment call on the drawing so that each Align item also calls `Edited`
    // afterwards. The drawing is reached through `w.Drawing` when the item is triggered, not when
    // the menu is built.
    const auto aligner = [&w](std::function<void(TVeVAV&)> op) {
        return [&w, op] {
            op(*w.Drawing);
            w.Edited();
        };
    };
    A.AlignLeft = Add(w, align, QStringLiteral("&Left"), "align-horizontal-left",
                      QStringLiteral("Line the selected shapes up on their left edges"), {},
                      aligner([](TVeVAV& d) { d.AlignLeft(); }));
    A.AlignHCenter = Add(w, align, QStringLiteral("&Centre"), "align-horizontal-center",
                         QStringLiteral("Line the selected shapes up on a vertical middle line"),
                         {}, aligner([](TVeVAV& d) { d.AlignHorizontalCenter(); }));
    A.AlignRight = Add(w, align, QStringLiteral("&Right"), "align-horizontal-right",
                       QStringLiteral("Line the selected shapes up on their right edges"), {},
                       aligner([](TVeVAV& d) { d.AlignRight(); }));
    A.AlignTop = Add(w, align, QStringLiteral("&Top"), "align-vertical-top",
                     QStringLiteral("Line the selected shapes up on their top edges"), {},
                     aligner([](TVeVAV& d) { d.AlignTop(); }));
    A.AlignVCenter = Add(w, align, QStringLiteral("&Middle"), "align-vertical-center",
                         QStringLiteral("Line the selected shapes up on a horizontal middle line"),
                         {}, aligner([](TVeVAV& d) { d.AlignVerticalCenter(); }));
    A.AlignBottom = Add(w, align, QStringLiteral("&Bottom"), "align-vertical-bottom",
                        QStringLiteral("Line the selected shapes up on their bottom edges"), {},
                        aligner([](TVeVAV& d) { d.AlignBottom(); }));
    A.FlipHorizontal = Add(w, m, QStringLiteral("Flip &Horizontal"), "object-flip-horizontal",
                           QStringLiteral("Mirror the selection left to right"), {},
                           [&w] { edit::Flip(w, true); });
    A.FlipVertical = Add(w, m, QStringLiteral("Flip &Vertical"), "object-flip-vertical",
                         QStringLiteral("Mirror the selection top to bottom"), {},
                         [&w] { edit::Flip(w, false); });
    A.Lock = Add(w, m, QStringLiteral("&Lock/Unlock"), "object-locked",
                 QStringLiteral("Lock the selection against changes, or unlock it"),
                 QKeySequence(Qt::CTRL | Qt::Key_L), [&w] { edit::ToggleLock(w); });
    // Escape abandons any half-drawn shape by switching back to the selecting tool.
    A.Escape = Add(w, m, QStringLiteral("Cancel Drawing"), "process-stop",
                   QStringLiteral("Abandon the shape being drawn and return to selecting"),
                   QKeySequence(Qt::Key_Escape),
                   [&w] { w.ChooseTool(TDrawTool::SpSelecting); });

    w.EditBar->addSeparator();
    // Undo, Redo and Delete also appear on the edit tool bar as the same `QAction` objects, so
    // enabling or disabling them affects the menu and the bar together.
    for (QAction* a : {A.Undo, A.Redo, A.Delete})
        w.EditBar->addAction(a);
}

void BuildViewMenu(TDrawWindow& w)
{
    TDrawActions& A = w.Actions;
    TVeVAV& d = *w.Drawing;
    QMenu* m = w.menuBar()->addMenu(QStringLiteral("&View"));
    // Zooming multiplies or divides the current zoom by `view::kZoomStep`, so repeated Zoom In and
    // Zoom Out steps are geometric and return to the starting zoom when paired.
    A.ZoomIn = Add(w, m, QStringLiteral("Zoom &In"), "zoom-in", QStringLiteral("Show larger"),
                   QKeySequence::ZoomIn,
                   [&w] { view::ZoomTo(w, w.Drawing->Zoom() * view::kZoomStep); });
    A.ZoomOut = Add(w, m, QStringLiteral("Zoom &Out"), "zoom-out", QStringLiteral("Show smaller"),
                    QKeySequence::ZoomOut,
                    [&w] { view::ZoomTo(w, w.Drawing->Zoom() / view::kZoomStep); });
    A.ZoomActual = Add(w, m, QStringLiteral("&100 %"), "zoom-original",
                       QStringLiteral("Show at the real size"), QKeySequence(Qt::CTRL | Qt::Key_0),
                       [&w] { view::ZoomTo(w, 1); });
    A.FitPage = Add(w, m, QStringLiteral("&Fit Page"), "zoom-fit-best",
                    QStringLiteral("Show the whole page"), QKeySequence(Qt::CTRL | Qt::Key_9),
                    [&w] { view::FitPage(w); });
    m->addSeparator();
    A.Grid = Toggle(w, m, QStringLiteral("&Grid"), QStringLiteral("Show the grid"),
                    d.GridOperation().GridShow(), [&d](bool on) {
                        d.GridOperation().SetGridShow(on);
                        // The drawing is invalidated after the grid switch so that the grid is
                        // repainted (or removed) straight away.
                        d.Invalidate();
                    });
    A.SnapGrid = Toggle(w, m, QStringLiteral("Snap to G&rid"),
                        QStringLiteral("Points land on the grid"), d.Snap(),
                        [&d](bool on) { d.SetSnap(on); });
    A.SnapEdges = Toggle(w, m, QStringLiteral("Snap to &Edges"),
                         QStringLiteral("Points land on the edges of other shapes"), d.SnapShape(),
                         [&d](bool on) { d.SetSnapShape(on); });
    // The drawing stores the opposite flag, return-to-selecting, so the check state is negated
    // when the item is built and again when it is toggled.
    A.KeepTool = Toggle(w, m, QStringLiteral("&Keep Tool"),
                        QStringLiteral("Stay with the drawing tool after a shape is finished"),
                        !d.ReturnToSelecting(), [&d](bool on) { d.SetReturnToSelecting(!on); });
    A.Units = m->addMenu(QStringLiteral("&Units"));
    A.Units->setToolTip(QStringLiteral("The unit lengths and areas are shown in"));
    // A `QActionGroup` is exclusive by default, so checking one unit unchecks the one that was
    // checked before.
    auto* units = new QActionGroup(&w);
    const std::pair<const char*, TUnits> names[] = {
        {"Pixel", TUnits::pixel}, {"Millimetre", TUnits::mm}, {"Centimetre", TUnits::cm},
        {"Decimetre", TUnits::dm}, {"Metre", TUnits::m},      {"Inch", TUnits::inch}};
    for (const auto& [name, unit] : names) {
        // The unit is copied into a plain local so the lambda can capture it by value. The lambda
        // ignores `toggled(false)`, which the group sends to the unit that lost its check, so only
        // the newly chosen unit is applied.
        const TUnits u = unit;
        QAction* a = Toggle(w, A.Units, QString::fromLatin1(name),
                            QStringLiteral("Show lengths in this unit"), d.TheUNIT() == u,
                            [&d, u](bool on) {
                                if (on)
                                    d.SetTheUNIT(u);
                            });
        // The unit's numeric value is stored on the action so that `UpdateActions` can find the
        // item matching the drawing's unit.
        a->setData(int(u));
        units->addAction(a);
    }
    w.EditBar->addSeparator();
    for (QAction* a : {A.ZoomIn, A.ZoomOut, A.SnapGrid, A.SnapEdges, A.KeepTool})
        w.EditBar->addAction(a);
}

void BuildInsertMenu(TDrawWindow& w)
{
    TDrawActions& A = w.Actions;
    QMenu* m = w.menuBar()->addMenu(QStringLiteral("&Insert"));
    A.InsertImage = Add(w, m, QStringLiteral("&Image…"), "insert-image",
                        QStringLiteral("Choose a picture file and place it in the drawing"), {},
                        [&w] { edit::InsertImage(w); });
    A.InsertLibraryShape = Add(w, m, QStringLiteral("Shape from &Library…"), "insert-object",
                               QStringLiteral("Choose a shape of the library and place it"), {},
                               [&w] { edit::InsertLibraryShape(w); });
}

} // namespace

void BuildMenus(TDrawWindow& w)
{
    BuildFileMenu(w);
    BuildEditMenu(w);
    BuildViewMenu(w);
    BuildInsertMenu(w);
}

void UpdateActions(TDrawWindow& w)
{
    const TDrawActions& A = w.Actions;
    const TVeVAV& d = *w.Drawing;
    A.Undo->setEnabled(d.CanUndo());
    A.Redo->setEnabled(d.CanRedo());
    // Commands that act on each selected shape need at least one selected shape. Group and the
    // alignments need at least two. Ungroup is enabled for any selection, because `edit::Ungroup`
    // itself skips shapes that are not groups.
    const int selected = d.GetSelectedShapesCount();
    for (QAction* a : {A.Cut, A.Copy, A.Delete, A.BringToFront, A.SendToBack, A.BringForward,
                       A.SendBackward, A.FlipHorizontal, A.FlipVertical, A.Lock, A.Ungroup})
        a->setEnabled(selected > 0);
    for (QAction* a : {A.Group, A.AlignLeft, A.AlignRight, A.AlignTop, A.AlignBottom,
                       A.AlignHCenter, A.AlignVCenter})
        a->setEnabled(selected > 1);
    // Paste is enabled only while the drawing's shape memory, which Cut and Copy fill, holds at
    // least one shape.
    A.Paste->setEnabled(d.GetMemShapesCount() > 0);
    // A loaded drawing brings its own unit.
    for (QAction* a : A.Units->actions())
        if (a->data().toInt() == int(d.TheUNIT()) && !a->isChecked())
            a->setChecked(true);
}
