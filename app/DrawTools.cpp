/*
 * Builds the tool actions from one table that gives each tool a name, a theme icon and two status
 * hints. The actions are split across an editing row and a shape-making row of tool bars, all in
 * one exclusive group. Each action stores its tool as integer data and calls ChooseTool on the
 * window when triggered. ToolHint reads the same table to give the status-bar text.
 */
#include "DrawTools.h"

#include <QAction>
#include <QActionGroup>
#include <QToolBar>

#include "DrawIcons.h"
#include "DrawWindow.h"
#include "document/VeVAV.h"

using namespace vevav;

namespace {

// One row per tool. An empty Drawing text means the tool has no in-progress stage, so ToolHint
// falls back to Hint.
struct TToolButton {
    const char* Text;
    const char* Icon;
    TDrawTool Tool;
    const char* Hint;      // before the first click
    const char* Drawing;   // while the shape is under way
};

// The order here is the order of the buttons on each row. A tool missing from this table gets no
// button and an empty hint.
constexpr TToolButton ToolButtons[] = {
    {"Select", "edit-select", TDrawTool::SpSelecting,
     "Click a shape to select it, drag to move it or draw a band around shapes", ""},
    {"Rotate", "object-rotate-right", TDrawTool::SpRotateSelecting,
     "Click a shape, then drag a corner handle to turn it", ""},
    {"Line", "draw-line", TDrawTool::SpLine, "Click the first end of the line",
     "Click the second end"},
    {"Measure", "measure", TDrawTool::SpRuleLine, "Click where the measurement starts",
     "Click where it ends"},
    {"Polyline", "draw-polyline", TDrawTool::SpPolyLine, "Click the first point",
     "Click the next point; double-click to finish"},
    {"Freehand", "draw-freehand", TDrawTool::SpFreeLine, "Press and draw with the button held",
     "Release the button to finish"},
    {"Polygon", "draw-polygon", TDrawTool::SpPolygon, "Click the first corner",
     "Click the next corner; double-click or click the first corner to close"},
    {"Rectangle", "draw-rectangle", TDrawTool::SpRectangle, "Click the first corner",
     "Click the opposite corner (Shift: a square)"},
    {"Ellipse", "draw-ellipse", TDrawTool::SpEllipse, "Click the first corner of its box",
     "Click the opposite corner (Shift: a circle)"},
    {"Text", "draw-text", TDrawTool::SpText, "Click the first corner of the text box",
     "Click the opposite corner, then type the lines"},
    {"Image", "insert-image", TDrawTool::SpImage, "Click the first corner of the picture's box",
     "Click the opposite corner"},
    {"Bezier", "draw-bezier-curves", TDrawTool::SpPolyBezier, "Click the first point",
     "Click the next point; double-click to finish"},
    {"Spline", "draw-spline", TDrawTool::SpBLine, "Click the first point",
     "Click the next point; double-click to finish"},
    {"Arc", "draw-arc", TDrawTool::SpElliArc, "Click the first point of the arc",
     "Click the next point of the arc"},
    {"Link point", "draw-point", TDrawTool::SpLinkPoint, "Click where the link point goes", ""},
    {"Line link", "draw-connector", TDrawTool::SpLineLinkLine,
     "Click a connector where the link dot goes", ""},
    {"Connector", "draw-connector", TDrawTool::SpLinkLine,
     "Press on a link point and drag to another link point", "Click the link point to end on"},
    {"Remove node", "node-delete", TDrawTool::SpPolylinePolygonPointRemoving,
     "Click a point of a polyline or polygon to remove it", ""},
    {"Add node", "node-add", TDrawTool::SpPolylinePolygonPointAdding,
     "Click a segment of a polyline or polygon to add a point", ""},
    {"Drag all", "transform-move", TDrawTool::SpDragWhole, "Drag to move the whole drawing", ""},
    {"Browse", "edit-find", TDrawTool::SpBrowse, "Move over shapes to see what they are", ""},
};

// The tools that make new shapes, shown on a row of their own below the editing tools.
bool MakesShapes(TDrawTool tool)
{
    // SpClose has no row in the table, but it is listed here so that it never counts as a shape
    // tool.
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

QActionGroup* BuildToolBars(TDrawWindow& window)
{
    // Two rows, so that every button fits the window: editing tools and commands, then shapes.
    QToolBar* bar = window.addToolBar(QStringLiteral("Edit"));
    bar->setObjectName(QStringLiteral("EditToolBar"));
    // The break places the Shapes bar on a new row beneath the Edit bar instead of beside it.
    window.addToolBarBreak();
    QToolBar* shapes = window.addToolBar(QStringLiteral("Shapes"));
    // Object names let QMainWindow::saveState and restoreState, which the settings code calls,
    // match each bar between sessions.
    shapes->setObjectName(QStringLiteral("ShapesToolBar"));
    window.EditBar = bar;
    auto* group = new QActionGroup(&window);
    group->setExclusive(true);
    for (const TToolButton& b : ToolButtons) {
        const QString text = QString::fromLatin1(b.Text);
        // Line, Rectangle and the other shape makers go to the Shapes row; Select, Rotate, the
        // node tools, Drag all and Browse go to the Edit row.
        QAction* a = (MakesShapes(b.Tool) ? shapes : bar)->addAction(text);
        SetIcon(a, b.Icon);
        a->setToolTip(text + QStringLiteral(": ") + QString::fromLatin1(b.Hint));
        a->setCheckable(true);
        // Storing the tool as an int lets ChooseTool find and check the matching action when the
        // tool is changed from elsewhere.
        a->setData(int(b.Tool));
        // Only Select starts checked; the exclusive group then keeps exactly one action checked.
        a->setChecked(b.Tool == TDrawTool::SpSelecting);
        group->addAction(a);
        const TDrawTool tool = b.Tool;
        // The window is the connection's context object, so the connection ends when the window is
        // destroyed.
        QObject::connect(a, &QAction::triggered, &window, [&window, tool] { window.ChooseTool(tool); });
    }
    return group;
}

// Searches the table in order. While drawing, the Drawing text is used only when it is non-empty,
// so Select still shows its Hint while Line shows "Click the second end". A tool that is not in
// the table gives an empty string.
QString ToolHint(TDrawTool tool, bool drawing)
{
    for (const TToolButton& b : ToolButtons)
        if (b.Tool == tool)
            return QString::fromLatin1(drawing && *b.Drawing ? b.Drawing : b.Hint);
    return QString();
}
