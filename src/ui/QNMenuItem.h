#pragma once
// A menu item that shows a custom view instead of a text row, or a plain
// titled item. The item owns its view. Main thread.

#include <QPointer>
#include <QWidgetAction>

class QNMenuItem : public QWidgetAction {
    Q_OBJECT

public:
    // An empty title, no shortcut, tag 0, showing `view`.
    QNMenuItem(QWidget* view, QObject* parent = nullptr);
    // A titled item; an absent key equivalent is the empty string.
    QNMenuItem(const QString& title, const QString& keyEquivalent, QObject* parent = nullptr);

    QWidget* contentView() const { return m_contentView.data(); }
    QString keyEquivalent() const { return m_keyEquivalent; }
    qint64 tag() const { return m_tag; }
    void setTag(qint64 tag) { m_tag = tag; }
    // The view's frame becomes (0, 0, size).
    void setFrameSize(const QSizeF& size);

private:
    QPointer<QWidget> m_contentView;
    QString m_keyEquivalent;
    qint64 m_tag = 0;
};
