/*
 * Builds the main drawing window around a TVeVAV control held in a scroll area. It wires the
 * control's callbacks to refresh the title, hint and panels, and it filters mouse, drag and wheel
 * events on the control and the viewport. State is shared through public members:
 * PendingLibraryShape arms a click-to-place insert that DrawingEvent consumes, and FSwallowRelease
 * hides the release that matches that click. Global_Changed marks unsaved work, which RefreshState
 * shows as an asterisk. Edits made through the window go through Edited, and both closing and
 * dropping a file ask File->MaybeSave first.
 */
#include "DrawWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QImage>
#include <QMimeData>
#include <QTimer>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QWheelEvent>
#include <cmath>

#include "DrawSettings.h"
#include "DrawTools.h"
#include "LayersDock.h"
#include "PropertyPanel.h"
#include "ShapePalette.h"
#include "DrawView.h"
#include "document/VeVAV.h"
#include "persist/LibManager.h"
#include "platform/Round.h"
#include "platform/Bitmap.h"
#include "platform/Services.h"
#include "shapes/ImageShape.h"
#include "shapes/TextShape.h"

using namespace vevav;

namespace {

// The basic shapes: next to the program when installed, else where the build made them.
QString BasicShapesFile()
{
    // A copy beside the executable takes precedence; otherwise the path compiled in as
    // VEVAV_BASIC_SHAPES is used.
    const QString beside =
        QCoreApplication::applicationDirPath() + QStringLiteral("/basic-shapes.zlb");
    return QFileInfo::exists(beside) ? beside : QStringLiteral(VEVAV_BASIC_SHAPES);
}

} // namespace

// The order matters. Prompts and File exist before the menus and docks that use them, the docks
// exist before LoadSettings restores their state, and resize comes before LoadSettings so that a
// saved geometry overrides the default size.
TDrawWindow::TDrawWindow(QWidget* parent) : QMainWindow(parent)
{
    setAcceptDrops(true);
    Scroll = new QScrollArea(this);
    Drawing = new TVeVAV(Scroll);
    Drawing->SetPageStyle(TPageStyle::A5);
    Drawing->SetPageOrientation(TPageOrientation::poLandscape);
    Scroll->setWidget(Drawing);
    // Filtering the viewport as well as the control lets Ctrl+wheel zoom even over the empty area
    // around a small page.
    Scroll->viewport()->installEventFilter(this);
    Drawing->installEventFilter(this);
    Drawing->setAcceptDrops(true);
    setCentralWidget(Scroll);

    PositionLabel = new QLabel(this);
    ValueLabel = new QLabel(this);
    HintLabel = new QLabel(this);
    statusBar()->addWidget(PositionLabel);
    statusBar()->addWidget(ValueLabel);
    statusBar()->addWidget(HintLabel, 1);
    Drawing->SetLabelXY(PositionLabel);
    Drawing->SetLabelValue(ValueLabel);

    Library = std::make_unique<TLibManager>(BasicShapesFile());
    Prompts = DefaultPrompts(*this);
    File = std::make_unique<TDrawFile>(*this);
    Tools = BuildToolBars(*this);
    BuildMenus(*this);
    Palette = new TShapePalette(*this);
    addDockWidget(Qt::LeftDockWidgetArea, Palette);
    Properties = new TPropertyPanel(*this);
    addDockWidget(Qt::RightDockWidgetArea, Properties);
    Layers = new TLayersDock(*this);
    addDockWidget(Qt::RightDockWidgetArea, Layers);
    HookEvents();
    resize(1000, 700);
    LoadSettings(*this);
    RefreshState();
}

TDrawWindow::~TDrawWindow()
{
    // The component's events call back into the window: none may run while it is taken apart.
    Drawing->OnActionToolToSelecting = nullptr;
    Drawing->OnPaint = nullptr;
    Drawing->OnMouseUp = nullptr;
    Drawing->OnMouseDown = nullptr;
    Drawing->OnDblClick = nullptr;
    Drawing->OnShapeSelected = nullptr;
    Drawing->OnNewLayer = nullptr;
    Drawing->OnShapeAdded = nullptr;
    Drawing->OnDeleteLayer = nullptr;
}

void TDrawWindow::HookEvents()
{
    Drawing->OnActionToolToSelecting = [this] { ChooseTool(TDrawTool::SpSelecting); };
    Drawing->OnPaint = [this](TVeVAV*) { RefreshState(); };
    // A press can begin a shape, which changes the hint from the first-click text to the
    // in-progress text.
    Drawing->OnMouseDown = [this](TGraphicControl*, TMouseButton, TShiftState, int32_t, int32_t) {
        ShowHint();
    };
    Drawing->OnMouseUp = [this](TGraphicControl*, TMouseButton, TShiftState, int32_t, int32_t) {
        // A finished gesture leaves no measurement behind; a shape under way keeps it.
        if (!Drawing->WorkingShape() || Drawing->ActionTool() != TActionTools::dtDrawing)
            ValueLabel->clear();
        RefreshState();
    };
    Drawing->OnShapeAdded = [this](TMyShape*& shape, int32_t) {
        // A picture box drawn with the image tool asks for its picture once the gesture is over.
        auto* image = ShapeAs<TMyImage>(shape);
        if (image && image->Bitmap().Empty() && Drawing->MouseIsDown()) {
            // Only the id is captured, so ChoosePictureFor looks the shape up again and returns
            // false if it has gone in the meantime.
            const int32_t id = image->ShapeId;
            QTimer::singleShot(0, this, [this, id] { ChoosePictureFor(id); });
        }
    };
    Drawing->OnShapeSelected = [this](TMyShape*, TMyShape*) { RefreshState(); };
    // A double-click edits text only in selecting mode, so a double-click that finishes a polyline
    // or polygon does not open the dialog.
    Drawing->OnDblClick = [this](TGraphicControl*) {
        if (Drawing->ActionTool() == TActionTools::dtSelecting)
            EditSelectedText();
    };
    Drawing->OnNewLayer = [this](int32_t, const QString&, bool) { RefreshState(); };
    Drawing->OnDeleteLayer = [this](int32_t, const QString&, bool) { RefreshState(); };
}

// Needs at least three points because point 2 is taken as the corner opposite point 0. If the
// person cancels, or the file cannot be read, the box stays empty.
bool TDrawWindow::ChoosePictureFor(int32_t imageId)
{
    auto* image = ShapeAs<TMyImage>(Drawing->GetShapeByID(imageId));
    if (!image || image->ThePoints.size() < 3)
        return false;
    const QString file = Prompts.OpenFileName(
        QStringLiteral("Picture"), QStringLiteral("Pictures (*.png *.jpg *.jpeg *.bmp *.gif)"));
    if (file.isEmpty())
        return false;
    QImage picture(file);
    if (picture.isNull()) {
        Prompts.ShowError(QStringLiteral("%1 is no picture this program can read.")
                              .arg(QFileInfo(file).fileName()));
        return false;
    }
    // The picture fills the box that was drawn.
    const double z = Drawing->Zoom();
    // Box size in screen pixels, at least 1 each way. For example, a 100 by 50 box at zoom 2 gives
    // a 200 by 100 picture, stretched without keeping its aspect.
    const int w = std::max(1, Round(std::abs(image->ThePoints[2].X - image->ThePoints[0].X) * z));
    const int h = std::max(1, Round(std::abs(image->ThePoints[2].Y - image->ThePoints[0].Y) * z));
    TBitmap bitmap;
    bitmap.SetImage(picture.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    if (!Drawing->SetMyImage(imageId, bitmap))
        return false;
    Edited();
    return true;
}

// Locked text is refused. Unchanged lines return false, so a cancelled or no-op edit adds no undo
// step and does not mark the drawing changed.
bool TDrawWindow::EditSelectedText()
{
    auto* text = ShapeAs<TMyText>(Drawing->GetSelectedShape());
    if (!text || text->Locked())
        return false;
    QStringList lines = text->Lines().List();
    if (!Services().EditTextLines(this, lines, QStringLiteral("Text")))
        return false;
    if (lines == text->Lines().List())
        return false;
    // The undo snapshot is taken before SetLines so that it still holds the old lines.
    Drawing->PushtoUndoRedoShapeList({text}, QStringLiteral("ACT_CHANGE"));
    TStringList edited;
    for (const QString& line : lines)
        edited.Add(line);
    text->SetLines(edited);
    Drawing->Invalidate();
    Edited();
    return true;
}

// Clears any armed library insert. SetShapeTool is called again even for the same tool when a
// shape is under way; the exclusive group unchecks the other actions.
void TDrawWindow::ChooseTool(TDrawTool tool)
{
    PendingLibraryShape.clear();
    if (Drawing->ShapeTool() != tool || Drawing->WorkingShape())
        Drawing->SetShapeTool(tool);
    for (QAction* a : Tools->actions())
        if (a->data().toInt() == int(tool))
            a->setChecked(true);
    // A gesture that ended leaves no measurement behind.
    ValueLabel->clear();
    ShowHint();
}

void TDrawWindow::Edited()
{
    Drawing->Global_Changed = true;
    RefreshState();
}

void TDrawWindow::ApplyViewSwitches()
{
    Drawing->GridOperation().SetGridShow(Actions.Grid->isChecked());
    Drawing->SetSnap(Actions.SnapGrid->isChecked());
    Drawing->SetSnapShape(Actions.SnapEdges->isChecked());
    // Keep tool unchecked means the component goes back to selecting after each shape.
    Drawing->SetReturnToSelecting(!Actions.KeepTool->isChecked());
    Drawing->Invalidate();
}

// The title shows the display name with an asterisk while Global_Changed is set, for example
// "plan* - VeVAV drawing". The docks are tested for null because they are created late in the
// constructor.
void TDrawWindow::RefreshState()
{
    const QString changed = Drawing->Global_Changed ? QStringLiteral("*") : QString();
    setWindowTitle(File->DisplayName() + changed + QStringLiteral(" - VeVAV drawing"));
    UpdateActions(*this);
    // Values a person is typing into the panel stay until they are committed.
    if (Properties && !Properties->isAncestorOf(QApplication::focusWidget()))
        Properties->ShowSelection();
    if (Layers)
        Layers->ShowLayers();
    ShowHint();
}

void TDrawWindow::ArmLibraryShape(const QString& name)
{
    // ChooseTool clears PendingLibraryShape, so the name has to be set after it.
    ChooseTool(TDrawTool::SpSelecting);
    PendingLibraryShape = name;
    ShowHint();
}

bool TDrawWindow::PlaceLibraryShape(QString name, const QPoint& at)
{
    // Clearing first disarms the insert even when placing fails. A negative result from
    // AddUserDefineShapefromLib counts as a failure, which still refreshes the window to restore
    // the tool hint.
    PendingLibraryShape.clear();
    const bool placed = Drawing->AddUserDefineShapefromLib(Library.get(), name, at.x(), at.y()) >= 0;
    if (placed)
        Edited();
    else
        RefreshState();
    return placed;
}

void TDrawWindow::ShowHint()
{
    // An armed library insert takes priority over the tool's own hint.
    if (!PendingLibraryShape.isEmpty()) {
        HintLabel->setText(QStringLiteral("Click where the %1 goes").arg(PendingLibraryShape));
        return;
    }
    // The in-progress hint needs both the drawing action and a working shape.
    const bool drawing = Drawing->ActionTool() == TActionTools::dtDrawing && Drawing->WorkingShape();
    HintLabel->setText(ToolHint(Drawing->ShapeTool(), drawing));
}

QPoint TDrawWindow::VisibleCentre() const
{
    const QPoint mid(Scroll->viewport()->width() / 2, Scroll->viewport()->height() / 2);
    return Drawing->mapFrom(Scroll->viewport(), mid);
}

// Settings are saved only when the close actually goes ahead.
void TDrawWindow::closeEvent(QCloseEvent* event)
{
    if (File->MaybeSave()) {
        SaveSettings(*this);
        event->accept();
    } else {
        event->ignore();
    }
}

void TDrawWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TDrawWindow::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only the first URL is used, and only when it names a local file.
    if (urls.isEmpty() || !urls.front().isLocalFile())
        return;
    // The drop is accepted before MaybeSave, so it counts as handled even if the person then
    // cancels.
    event->acceptProposedAction();
    if (File->MaybeSave())
        File->OpenFile(urls.front().toLocalFile());
}

// Returns true when the event is consumed and must not reach the control.
bool TDrawWindow::DrawingEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (PendingLibraryShape.isEmpty() || mouse->button() != Qt::LeftButton)
            return false;
        // Without this, the control would see a release with no matching press.
        FSwallowRelease = true;
        PlaceLibraryShape(PendingLibraryShape, mouse->position().toPoint());
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (!FSwallowRelease)
            return false;
        FSwallowRelease = false;
        return true;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        // Both library entries and files are accepted here; otherwise the control, which also
        // accepts drops, would not let files through to the window.
        if (drag->mimeData()->hasFormat(QString::fromLatin1(LibraryShapeMime)) ||
            drag->mimeData()->hasUrls()) {
            drag->acceptProposedAction();
            return true;
        }
        return false;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QByteArray entry = drop->mimeData()->data(QString::fromLatin1(LibraryShapeMime));
        // With no library entry, the drop is treated as a file drop and handled like a drop on the
        // window.
        if (entry.isEmpty()) {
            dropEvent(drop);
            return true;
        }
        drop->acceptProposedAction();
        PlaceLibraryShape(QString::fromUtf8(entry), drop->position().toPoint());
        return true;
    }
    default: return false;
    }
}

bool TDrawWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Drawing && DrawingEvent(event))
        return true;
    // Ctrl+wheel zooms about the mouse, wherever over the drawing it is.
    if (event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // One step per 120 units of wheel angle. For example, a delta of 240 gives 2 steps,
            // taking zoom 1 to 1.5625. Smaller deltas give 0 steps, but the event is still
            // consumed.
            const int steps = wheel->angleDelta().y() / 120;
            if (steps != 0) {
                // The position is mapped into viewport coordinates, whether the control or the
                // viewport received the event.
                const QPoint at = static_cast<QWidget*>(watched)->mapTo(
                    Scroll->viewport(), wheel->position().toPoint());
                double zoom = Drawing->Zoom();
                for (int i = 0; i < std::abs(steps); ++i)
                    zoom = steps > 0 ? zoom * view::kZoomStep : zoom / view::kZoomStep;
                view::ZoomAbout(*this, zoom, at);
            }
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
