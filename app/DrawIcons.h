#pragma once
// Icons from the desktop's icon theme; without a theme (or without that icon) the action keeps
// showing its text, so the window works everywhere.

class QAction;

void SetIcon(QAction* action, const char* themeName);
