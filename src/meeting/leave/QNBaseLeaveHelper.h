#pragma once
// One leave of the meeting for the main view controller: outside a meeting
// it reports success at once; otherwise it disables the pressed button,
// cancels the join, reports "正在断开连接..." and asks the state center to
// leave (and end the meeting for everyone when asked and allowed). When
// the engine confirms my leave, or the center's leave watchdog gives up, it
// reports "会议连接已经断开！", the self-leave and success. Every report
// reaches the delegate asynchronously on the main thread. Main thread.

#include "platform/NotificationCenter.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

class QNBaseLeaveHelper;
class QWidget;

class QNLeaveHelperDelegate {
public:
    virtual ~QNLeaveHelperDelegate() = default;
    virtual bool showWindowStateLabel(QNBaseLeaveHelper* helper, const QString& text, qint64 stateType) = 0;
    virtual bool failedHideJoinMeetingView(QNBaseLeaveHelper* helper, QObject* view) = 0;
    virtual bool successHideJoinMeetingView(QNBaseLeaveHelper* helper, QObject* view) = 0;
    virtual bool didSelfLeaveBroadcastFor(QNBaseLeaveHelper* helper, const QVariantMap& info) = 0;
};

class QNBaseLeaveHelper : public QObject {
    Q_OBJECT
public:
    QNBaseLeaveHelper();
    ~QNBaseLeaveHelper() override;

    QWidget* modalWindow() const { return m_modalWindow.data(); }
    void setModalWindow(QWidget* window) { m_modalWindow = window; }
    QNLeaveHelperDelegate* loginDelegate() const { return m_delegate; }
    void setLoginDelegate(QNLeaveHelperDelegate* delegate) { m_delegate = delegate; }
    bool isLeaving() const { return m_leaving; }

    // `sender` (a widget or button, may be null) is disabled while leaving.
    void fastLeaveButtonPress(QObject* sender, bool terminate);

private:
    void didSelfLeaveBroadcastFor(const nk::Notification& notification);
    void report(std::function<void(QNLeaveHelperDelegate*)> step);

    QPointer<QWidget> m_modalWindow;
    QNLeaveHelperDelegate* m_delegate = nullptr;
    bool m_leaving = false;
};
