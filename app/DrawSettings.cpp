/*
 * Restores and stores the window's geometry, dock and tool-bar state, and four checkable View
 * switches through QSettings. One table drives the switches, so loading and saving always use the
 * same keys.
 */
#include "DrawSettings.h"

#include <QAction>
#include <QSettings>

#include "DrawWindow.h"

namespace {

const QString GeometryKey = QStringLiteral("window/geometry");
const QString StateKey = QStringLiteral("window/state");

// Pairs a settings key with a pointer to the TDrawActions member that holds the matching action.
struct TSwitch {
    const char* Key;
    QAction* TDrawActions::*Action;
};

constexpr TSwitch Switches[] = {
    {"view/grid", &TDrawActions::Grid},
    {"view/snapToGrid", &TDrawActions::SnapGrid},
    {"view/snapToEdges", &TDrawActions::SnapEdges},
    {"view/keepTool", &TDrawActions::KeepTool},
};

} // namespace

void LoadSettings(TDrawWindow& w)
{
    QSettings s;
    // A missing key leaves the window or action as the constructor built it, so a first run keeps
    // the defaults.
    if (s.contains(GeometryKey))
        w.restoreGeometry(s.value(GeometryKey).toByteArray());
    if (s.contains(StateKey))
        w.restoreState(s.value(StateKey).toByteArray());
    for (const TSwitch& sw : Switches) {
        QAction* a = w.Actions.*sw.Action;
        const QString key = QString::fromLatin1(sw.Key);
        if (s.contains(key))
            a->setChecked(s.value(key).toBool());
    }
}

void SaveSettings(const TDrawWindow& w)
{
    QSettings s;
    s.setValue(GeometryKey, w.saveGeometry());
    s.setValue(StateKey, w.saveState());
    for (const TSwitch& sw : Switches)
        s.setValue(QString::fromLatin1(sw.Key), (w.Actions.*sw.Action)->isChecked());
}
