/*
 * Sets an action's icon from the desktop theme, but only when the theme has that name.
 */
#include "DrawIcons.h"

#include <QAction>
#include <QIcon>

void SetIcon(QAction* action, const char* themeName)
{
    const QString name = QString::fromLatin1(themeName);
    if (QIcon::hasThemeIcon(name))
        action->setIcon(QIcon::fromTheme(name));
}
