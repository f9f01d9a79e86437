#include "QNWindowAdditions.h"

#include "QNScreenAdditions.h"

#include <QGuiApplication>
#include <QWindow>

bool QNWindowAdditions::isWindowActive(bool isKeyWindow, bool isPanel, bool applicationActive) {
    return isKeyWindow || (isPanel && applicationActive);
}

bool QNWindowAdditions::isWindowActive(const QWindow* window) {
    if (!window) return false;
    // The key window is the one with the focus: isActive() also answers true
    // for the transient parent of a focused dialog.
    return isWindowActive(window == QGuiApplication::focusWindow(), window->type() == Qt::Tool,
                          QGuiApplication::applicationState() == Qt::ApplicationActive);
}

bool QNWindowAdditions::isRetinaDisplay(const QWindow* window) {
    if (!window || !window->screen()) return true;
    return QNScreenAdditions::isRetinaDisplay(window->screen());
}
