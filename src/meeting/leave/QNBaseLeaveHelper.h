#pragma once
// One leave of the meeting, driven for the main meeting view controller
// (its login delegate, held weakly: it clears itself before it lets the
// helper go).
//
// fastLeaveButtonPress: outside a meeting (no user id, or the joined bit
// clear) the leave is declared finished at once. Otherwise, unless a leave
// of this helper already runs, it disables the pressed control, cancels a
// join in progress, reports "正在断开连接..." and asks the state center to
// leave (ending the meeting for everyone when asked and I am host); the
// center's watchdog ends a leave the engine never confirms at its 20th tick.
// When the event dispatch reports my leave ("broadcastManager:
// didSelfLeaveBroadcastFor:"), it reports "会议连接已经断开！" and the
// self-leave, and then declares the leave finished on a later turn.
// The end is reported to the delegate once, on a later turn of the main
// loop, however often it is declared. The state texts reach the delegate
// inline. Main thread (a start from another thread is moved there).

#include "platform/NotificationCenter.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

class QNBaseLeaveHelper;
class QWidget;

class QNLeaveHelperDelegate {
public:
    virtual ~QNLeaveHelperDelegate() = default;
    // `stateType`: 0 information, 1 neutral, 2 error.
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
    // From the start of the engine leave until the leave is declared finished.
    bool isLoading() const { return m_isLoading; }
    bool isLeaving() const { return m_isLoading; }
    // The end has been reported to the delegate (at most once).
    bool isCallSuccessHide() const { return m_isCallSuccessHide; }

    // `sender` (a widget or button, may be null) is disabled while leaving.
    void fastLeaveButtonPress(QObject* sender, bool terminate);
    // Declares the leave finished; `sender` is handed to the delegate.
    void successHideLeaveMeetingView(QObject* sender);

    void installNotification();
    void uninstallNotification();

private:
    void startOnMainThread(QObject* sender, bool terminate);
    void didSelfLeaveBroadcastFor(const nk::Notification& notification);
    void showWindowStateLabel(const QString& text, qint64 stateType);

    QPointer<QWidget> m_modalWindow;
    QNLeaveHelperDelegate* m_delegate = nullptr;
    bool m_isLoading = false;
    bool m_isCallSuccessHide = false;
};
