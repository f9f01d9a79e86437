#pragma once
// A container for a custom menu item: it holds one content view and keeps
// it filling its bounds. Without a content view it holds an empty view of
// its size. Main thread.

#include "ui/QNView.h"

#include <QPointer>

class QNMenuItemView : public QNView {
    Q_OBJECT

public:
    explicit QNMenuItemView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);
    ~QNMenuItemView() override;

    QWidget* contentView() const { return m_contentView.data(); }
    // The view keeps its frame until the next layout fits it to the bounds.
    void setContentView(QWidget* view);
    void layoutAllSubviews() override;

private:
    QPointer<QWidget> m_contentView;
    bool m_ownsContentView = false;
};
