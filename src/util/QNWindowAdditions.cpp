#include "QNWindowAdditions.h"

#include "QNScreenAdditions.h"

#include <QGuiApplication>
#include <QWindow>

bool QNWindowAdditions::isWindowActive(bool isKeyWindow, bool isPanel, bool applicationActive) {
    return isKeyWindow || (isPanel && applicationActive);
}

bool QNWindowAdditions::isWindowActive(const QWindow* window) {
    if (!window) return false;
    return isWindowActive(window->isActive(), window->type() == Qt::Tool,
                          QGuiApplication::applicationState() == Qt::ApplicationActive);
}

bool QNWindowAdditions::isRetinaDisplay(const QWindow* window) {
    if (!window || !window->screen()) return true;
    return QNScreenAdditions::isRetinaDisplay(window->screen());
}
