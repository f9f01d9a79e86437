#pragma once
// The participants pane of the tabbed main-window arrangement: the
// participants list (QNContactView, without its status sub-table) filling
// the pane and following its size. Unflipped (y up). Main thread.

#include "ui/QNView.h"

class QNContactView;

class QNMeetingContactView : public QNView {
    Q_OBJECT

public:
    explicit QNMeetingContactView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    void installAllSubviews() override;
    void layoutAllSubviews() override;

    QNContactView* contactView() const { return m_contactView; }

private:
    QNContactView* m_contactView = nullptr;
};
