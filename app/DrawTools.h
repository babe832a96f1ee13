#pragma once
// The drawing tools of the window: one checkable action per tool, on two tool-bar rows (editing
// tools, then the tools that make shapes), and the hint the status bar shows for each tool.

#include <QString>

class QActionGroup;
class TDrawWindow;

namespace vevav {
enum class TDrawTool : uint8_t;
}

// Adds the tool bars with the tool actions; the group holds them, each with its tool as data.
QActionGroup* BuildToolBars(TDrawWindow& window);

// What the tool expects next: before its first click, and once a shape is under way.
QString ToolHint(vevav::TDrawTool tool, bool drawing);
