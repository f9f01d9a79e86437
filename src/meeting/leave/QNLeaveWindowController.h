#pragma once
// The leave dialog ("离开会议", "MyLeaveWindowControllerKey") and the
// end-meeting dialog of the host ("MyTerminateWindowControllerKey") in
// their least form: each asks once, modally over the main window; the
// end-meeting dialog also offers to end the meeting for everyone. When its
// window closes a dialog leaves the registry, so the next close of the main
// window meets a fresh one. The main window controller reaches them through
// MeetingLeaveDialogCalls, which tests implement with dialogs that answer at
// once. Main thread.

#include "ui/MyMeetingWindowController.h"
#include "ui/QNMeetingBaseView.h"

class QAbstractButton;
class QNBaseLabel;

class MeetingLeaveDialogCalls {
public:
    virtual ~MeetingLeaveDialogCalls() = default;
    // Shows the dialog modally over `parent` and answers its content view's
    // code when it ended: -1000 confirmed, anything else cancelled.
    virtual qint64 runLeaveDialog(QWidget* parent) = 0;
    // The host chose to end the meeting for everyone (end-meeting dialog).
    virtual bool isTerminateAll() const { return false; }
};

class QNMeetingLeaveView : public QNMeetingBaseView {
    Q_OBJECT
public:
    explicit QNMeetingLeaveView(const QRectF& frame, QWidget* parent = nullptr);
    QString viewTitleString() const override { return QStringLiteral("离开会议"); }
    void layoutAllSubviews() override;
    QNBaseLabel* labelMessage() const { return m_labelMessage; }

private:
    QNBaseLabel* m_labelMessage = nullptr;
};

class QNMeetingTerminateView : public QNMeetingBaseView {
    Q_OBJECT
public:
    explicit QNMeetingTerminateView(const QRectF& frame, QWidget* parent = nullptr);
    QString viewTitleString() const override { return QStringLiteral("结束会议"); }
    void layoutAllSubviews() override;
    QAbstractButton* radioTerminateAll() const { return m_radioTerminateAll; }
    QAbstractButton* radioLeaveOnly() const { return m_radioLeaveOnly; }

private:
    QAbstractButton* m_radioTerminateAll = nullptr;
    QAbstractButton* m_radioLeaveOnly = nullptr;
};

class QNLeaveWindowController : public MyMeetingWindowController, public MeetingLeaveDialogCalls {
    Q_OBJECT
public:
    // `terminate`: the host's end-meeting dialog.
    explicit QNLeaveWindowController(bool terminate);
    qint64 runLeaveDialog(QWidget* parent) override;
    bool isTerminateAll() const override;
    void windowWillClose() override;

    // Registers both keys with the event dispatch's registry.
    static void registerWindowControllers();

private:
    bool m_terminate;
    QPointer<QNMeetingBaseView> m_view;
};
