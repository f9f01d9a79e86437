#pragma once
// The participants panel of the right pane in its least form: the title
// "参会人" with the number of participants, refreshed when someone joins or
// leaves. Main thread.

#include "ui/QNView.h"

class QNBaseLabel;
class QNBaseView;

class QNMeetingContactView2 : public QNView {
    Q_OBJECT
public:
    explicit QNMeetingContactView2(const QRectF& frame, QWidget* parent = nullptr);
    ~QNMeetingContactView2() override;

    void layoutAllSubviews() override;
    void installNotification() override;
    void uninstallNotification() override;
    // Writes "参会人(N)" with the number of participants in the meeting.
    void reloadContactCount();
    QNBaseLabel* titleLabel() const { return m_titleLabel; }

private:
    QNBaseView* m_titleContainer = nullptr;
    QNBaseLabel* m_titleLabel = nullptr;
};
