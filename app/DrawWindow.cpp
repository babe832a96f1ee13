#include "DrawWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QLabel>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolBar>

#include "document/VeVAV.h"

using namespace vevav;

namespace {

struct TToolButton {
    const char* Text;
    TDrawTool Tool;
};

constexpr TToolButton ToolButtons[] = {
    {"Select", TDrawTool::SpSelecting},
    {"Rotate", TDrawTool::SpRotateSelecting},
    {"Line", TDrawTool::SpLine},
    {"Measure", TDrawTool::SpRuleLine},
    {"Polyline", TDrawTool::SpPolyLine},
    {"Freehand", TDrawTool::SpFreeLine},
    {"Polygon", TDrawTool::SpPolygon},
    {"Rectangle", TDrawTool::SpRectangle},
    {"Ellipse", TDrawTool::SpEllipse},
    {"Text", TDrawTool::SpText},
    {"Image", TDrawTool::SpImage},
    {"Bezier", TDrawTool::SpPolyBezier},
    {"Spline", TDrawTool::SpBLine},
    {"Arc", TDrawTool::SpElliArc},
    {"Link point", TDrawTool::SpLinkPoint},
    {"Line link", TDrawTool::SpLineLinkLine},
    {"Connector", TDrawTool::SpLinkLine},
    {"Remove node", TDrawTool::SpPolylinePolygonPointRemoving},
    {"Add node", TDrawTool::SpPolylinePolygonPointAdding},
    {"Drag all", TDrawTool::SpDragWhole},
    {"Browse", TDrawTool::SpBrowse},
};

// The tools that make new shapes, shown on a row of their own below the editing tools.
bool MakesShapes(TDrawTool tool)
{
    switch (tool) {
    case TDrawTool::SpSelecting:
    case TDrawTool::SpRotateSelecting:
    case TDrawTool::SpPolylinePolygonPointRemoving:
    case TDrawTool::SpPolylinePolygonPointAdding:
    case TDrawTool::SpDragWhole:
    case TDrawTool::SpBrowse:
    case TDrawTool::SpClose: return false;
    default: return true;
    }
}

} // namespace

TDrawWindow::TDrawWindow(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("VeVAV drawing"));
    auto* scroll = new QScrollArea(this);
    Drawing = new TVeVAV(scroll);
    Drawing->SetPageStyle(TPageStyle::A5);
    Drawing->SetPageOrientation(TPageOrientation::poLandscape);
    scroll->setWidget(Drawing);
    setCentralWidget(scroll);

    PositionLabel = new QLabel(this);
    ValueLabel = new QLabel(this);
    statusBar()->addWidget(PositionLabel);
    statusBar()->addWidget(ValueLabel, 1);
    Drawing->SetLabelXY(PositionLabel);
    Drawing->SetLabelValue(ValueLabel);
    Drawing->OnActionToolToSelecting = [this] { ShowCurrentTool(); };
    BuildToolBar();
    resize(1000, 700);
}

void TDrawWindow::BuildToolBar()
{
    // Two rows, so that every button fits the window: editing tools and commands, then shapes.
    QToolBar* bar = addToolBar(QStringLiteral("Edit"));
    addToolBarBreak();
    QToolBar* shapes = addToolBar(QStringLiteral("Shapes"));
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    for (const TToolButton& b : ToolButtons) {
        QAction* a = (MakesShapes(b.Tool) ? shapes : bar)->addAction(QString::fromLatin1(b.Text));
        a->setCheckable(true);
        a->setData(int(b.Tool));
        a->setChecked(b.Tool == TDrawTool::SpSelecting);
        group->addAction(a);
        const TDrawTool tool = b.Tool;
        connect(a, &QAction::triggered, this, [this, tool] { Drawing->SetShapeTool(tool); });
    }
    bar->addSeparator();
    QAction* undo = bar->addAction(QStringLiteral("Undo"));
    undo->setShortcut(QKeySequence::Undo);
    connect(undo, &QAction::triggered, this, [this] { Drawing->PopFromUndoRedoShapeList(); });
    QAction* redo = bar->addAction(QStringLiteral("Redo"));
    redo->setShortcut(QKeySequence::Redo);
    connect(redo, &QAction::triggered, this, [this] { Drawing->RedoFromUndoRedoShapeList(); });
    connect(bar->addAction(QStringLiteral("Delete")), &QAction::triggered, this,
            [this] { Drawing->DeleteSelectedShapes(); });
    bar->addSeparator();
    QAction* snap = bar->addAction(QStringLiteral("Grid snap"));
    snap->setCheckable(true);
    snap->setChecked(Drawing->Snap());
    connect(snap, &QAction::toggled, this, [this](bool on) { Drawing->SetSnap(on); });
    QAction* edges = bar->addAction(QStringLiteral("Edge snap"));
    edges->setCheckable(true);
    edges->setChecked(Drawing->SnapShape());
    connect(edges, &QAction::toggled, this, [this](bool on) { Drawing->SetSnapShape(on); });
    QAction* keep = bar->addAction(QStringLiteral("Keep tool"));
    keep->setCheckable(true);
    keep->setChecked(!Drawing->ReturnToSelecting());
    connect(keep, &QAction::toggled, this, [this](bool on) { Drawing->SetReturnToSelecting(!on); });
}

void TDrawWindow::ShowCurrentTool()
{
    for (QAction* a : findChildren<QAction*>())
        if (a->isCheckable() && a->data().isValid() && a->data().toInt() == int(TDrawTool::SpSelecting))
            a->setChecked(true);
}
