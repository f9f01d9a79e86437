/*
 * Detaches and deletes the other bottom bars that are direct children of the same parent, by a
 * posted call.
 */
#include "QNBottomBar.h"

#include "platform/MainDispatcher.h"

#include <QPointer>

#include <cmath>

QNBottomBar::QNBottomBar(const QRectF& frame, double thickness, QWidget* parent) : QNView(frame, parent) {
    // NaN needs its own test because NaN < 0 is false. A thickness of 0 is kept.
    m_thickness = std::isnan(thickness) || thickness < 0 ? 24 : thickness;
    // The pointer turns null if the bar is destroyed before the posted call runs.
    QPointer<QNBottomBar> self(this);
    nk::MainDispatcher::post(this, [self]() { if (self) self->removeOtherBottomBarViews(); });
}

void QNBottomBar::removeOtherBottomBarViews() {
    QWidget* parent = parentWidget();
    if (!parent) return;
    for (QNBottomBar* other : parent->findChildren<QNBottomBar*>(Qt::FindDirectChildrenOnly)) {
        if (other == this) continue;
        other->hide();
        other->setParent(nullptr);
        other->deleteLater();
    }
}
