/*
 * Builds a widget action around a custom view or from a title and shortcut, and resizes the view
 * if there is one.
 */
#include "QNMenuItem.h"

#include "ui/QNFrameWidget.h"

#include <QKeySequence>

QNMenuItem::QNMenuItem(QWidget* view, QObject* parent) : QWidgetAction(parent), m_contentView(view) {
    if (view) setDefaultWidget(view);
}

QNMenuItem::QNMenuItem(const QString& title, const QString& keyEquivalent, QObject* parent)
    : QWidgetAction(parent), m_keyEquivalent(keyEquivalent.isNull() ? QLatin1String("") : keyEquivalent) {
    setText(title);
    if (!m_keyEquivalent.isEmpty()) setShortcut(QKeySequence(m_keyEquivalent));
}

void QNMenuItem::setFrameSize(const QSizeF& size) {
    if (!m_contentView) return;
    if (auto* frame = qobject_cast<QNFrameWidget*>(m_contentView.data())) {
        frame->setFrame(QRectF(QPointF(0, 0), size));
        frame->setMinimumSize(frame->size());
        return;
    }
    // Rounds to whole pixels, so 100.6 by 20.4 becomes 101 by 20; the fixed size keeps a layout
    // from stretching the view.
    m_contentView->setFixedSize(size.toSize());
}
