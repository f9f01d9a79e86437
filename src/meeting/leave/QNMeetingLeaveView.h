#pragma once
// The panes of the leave dialog ("离开会议") and of the host's end-meeting
// dialog ("退出会议"). Both put OK and Cancel right under the content,
// without the tools row's band or line; OK (button, Return, keypad Enter)
// records -1000 and closes, Cancel (button, Escape) and the title-bar close
// leave 0. The leave pane asks "您确定要离开 <name> 吗？" with the meeting's
// name from the login answer ("confName"), or "您确定要离开本次会议吗？"
// without one. The end-meeting pane warns and offers two exclusive
// choices, "仅离开，但不结束会议 " first on; the main meeting window reads
// radioTerminateAll after the dialog ended. Unflipped (y up). Main thread.

#include "ui/QNMeetingBaseView.h"

class QAbstractButton;
class QButtonGroup;
class QNBaseLabel;

class QNMeetingLeaveView : public QNMeetingBaseView {
    Q_OBJECT
public:
    explicit QNMeetingLeaveView(const QRectF& frame, QWidget* parent = nullptr);
    QString viewTitleString() const override { return QStringLiteral("离开会议"); }
    void installAllSubviews() override;
    void layoutAllSubviews() override;

    // The meeting's name from the login answer; null when it has none.
    static QString getMeetingLabelTitle();
    // The question for a meeting name (null: no name).
    static QString questionForMeetingName(const QString& name);

    QNBaseLabel* labelLeave() const { return m_labelLeave; }

private:
    QNBaseLabel* m_labelLeave = nullptr;
};

class QNMeetingTerminateView : public QNMeetingBaseView {
    Q_OBJECT
public:
    explicit QNMeetingTerminateView(const QRectF& frame, QWidget* parent = nullptr);
    QString viewTitleString() const override { return QStringLiteral("退出会议"); }
    void installAllSubviews() override;
    void layoutAllSubviews() override;
    // The radios' action: the group keeps them exclusive; nothing else.
    void radioTerminateButtonClicked(QObject* sender) { Q_UNUSED(sender); }

    QNBaseLabel* labelTerminate() const { return m_labelTerminate; }
    QAbstractButton* radioTerminateAll() const { return m_radioTerminateAll; }
    QNBaseLabel* labelTerminateAll() const { return m_labelTerminateAll; }
    QAbstractButton* radioLeaveOnly() const { return m_radioLeaveOnly; }
    QNBaseLabel* labelLeaveOnly() const { return m_labelLeaveOnly; }

private:
    QNBaseLabel* m_labelTerminate = nullptr;
    QAbstractButton* m_radioTerminateAll = nullptr;
    QNBaseLabel* m_labelTerminateAll = nullptr;
    QAbstractButton* m_radioLeaveOnly = nullptr;
    QNBaseLabel* m_labelLeaveOnly = nullptr;
    QButtonGroup* m_group = nullptr;
};
