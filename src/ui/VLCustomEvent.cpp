/*
 * Looks up a widget among a parent's direct children by exact, case-sensitive object name; a null
 * parent gives null.
 */
#include "VLCustomEvent.h"

#include <QWidget>

QWidget* VLCustomEvent::viewWithIdentifier(const QString& identifier, QWidget* view) {
    if (!view) return nullptr;
    for (QWidget* child : view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->objectName() == identifier) return child;
    return nullptr;
}
