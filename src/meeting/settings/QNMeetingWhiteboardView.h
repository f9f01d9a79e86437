#pragma once
// The whiteboard name dialog's pane ("白板名称"): one field prefilled "白板".
// OK checks the network, a non-empty name and that I am in a meeting, then
// sets the return code -1002 and closes; it creates no whiteboard (the
// documents area does, without this dialog). No menu opens it; the
// registry builds it only when its key is asked for. Unflipped. Main thread.

#include "meeting/shared/QNDialogBaseView.h"

class QNMeetingWhiteboardView : public QNDialogBaseView {
    Q_OBJECT
public:
    explicit QNMeetingWhiteboardView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    QString viewTitleString() const override { return QStringLiteral("白板名称"); }
    void installAllSubviews() override;
    void layoutAllSubviews() override;
    void enterButtonDidPressed(QObject* sender) override;
    void cancelButtonDidPressed(QObject* sender) override;

    QNBaseTextField* textName() const { return m_textName; }

private:
    QNBaseTextField* m_textName = nullptr;
};
