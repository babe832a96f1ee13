#pragma once
// What the window keeps between sessions with QSettings: its geometry and docks, the grid and the
// snapping switches (the recent files are kept by the file handling).

class TDrawWindow;

void LoadSettings(TDrawWindow& window);
void SaveSettings(const TDrawWindow& window);
