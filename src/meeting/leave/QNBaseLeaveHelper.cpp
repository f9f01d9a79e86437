/*
 * Drives a leave with two flags: m_isLoading blocks a second start while the center's leave is
 * pending, and m_isCallSuccessHide lets a single end report through. Control enters at
 * fastLeaveButtonPress, passes to the state center and comes back as the self-leave notification,
 * or goes straight to successHideLeaveMeetingView when there is no meeting to leave. Deferred
 * calls hold guarded pointers, since the helper can be gone before they run.
 */
#include "meeting/leave/QNBaseLeaveHelper.h"

#include "center/QNMeetingCenter.h"
#include "dispatch/QNNotificationNames.h"
#include "platform/Log.h"
#include "platform/MainDispatcher.h"
#include "ui/QNBaseButton.h"
#include "util/QNDispatchThreadHelp.h"

#include <QWidget>

QNBaseLeaveHelper::QNBaseLeaveHelper() { installNotification(); }

QNBaseLeaveHelper::~QNBaseLeaveHelper() {
    nk::log::write(QStringLiteral("QNBaseLeaveHelper is dealloc"));
    // The observer's lambda holds a bare this, so it has to be removed before the object goes.
    uninstallNotification();
}

void QNBaseLeaveHelper::installNotification() {
    nk::NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(QNNotificationName::didSelfLeaveBroadcastFor), this,
        [this](const nk::Notification& n) { didSelfLeaveBroadcastFor(n); });
}

void QNBaseLeaveHelper::uninstallNotification() { nk::NotificationCenter::defaultCenter().removeObserver(this); }

void QNBaseLeaveHelper::showWindowStateLabel(const QString& text, qint64 stateType) {
    if (m_delegate) m_delegate->showWindowStateLabel(this, text, stateType);
}

void QNBaseLeaveHelper::fastLeaveButtonPress(QObject* sender, bool terminate) {
    if (nk::MainDispatcher::isMainThread()) {
        startOnMainThread(sender, terminate);
        return;
    }
    QPointer<QNBaseLeaveHelper> self(this);
    // The pressed control may be destroyed before the main thread gets here; the start then sees a
    // null sender and disables nothing.
    QPointer<QObject> weakSender(sender);
    QNDispatchThreadHelp::callInMainThread([self, weakSender, terminate] {
        if (self) self->startOnMainThread(weakSender.data(), terminate);
    });
}

void QNBaseLeaveHelper::startOnMainThread(QObject* sender, bool terminate) {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    const bool joined = center->myUserID() != 0 && (center->myWorkStatus() & QNMeetingCenter::kWorkJoined);
    if (!joined) {
        successHideLeaveMeetingView(nullptr);
        return;
    }
    // Stands before the control is disabled, so a press during a running leave changes nothing on
    // its sender.
    if (m_isLoading) return;
    if (auto* button = qobject_cast<QNBaseButton*>(sender)) button->setEnabled(false);
    else if (auto* widget = qobject_cast<QWidget*>(sender)) widget->setEnabled(false);
    // Set before the center is called, so a start made from inside that call already finds the
    // leave running.
    m_isLoading = true;
    center->setCancelLogin(true);
    showWindowStateLabel(QStringLiteral("正在断开连接..."), 0);
    center->leaveAndShouldTerminateBroadcast(terminate);
}

void QNBaseLeaveHelper::didSelfLeaveBroadcastFor(const nk::Notification& notification) {
    const QVariantMap info = notification.object.value_or(QVariantMap());
    showWindowStateLabel(QStringLiteral("会议连接已经断开！"), 0);
    if (m_delegate) m_delegate->didSelfLeaveBroadcastFor(this, info);
    // After this handler has returned.
    QPointer<QNBaseLeaveHelper> self(this);
    nk::MainDispatcher::post([self] {
        if (self) self->successHideLeaveMeetingView(nullptr);
    });
}

void QNBaseLeaveHelper::successHideLeaveMeetingView(QObject* sender) {
    m_isLoading = false;
    // Without a delegate the flag stays clear, so a later declaration can still report once one is
    // set.
    if (m_isCallSuccessHide || !m_delegate) return;
    m_isCallSuccessHide = true;
    QPointer<QNBaseLeaveHelper> self(this);
    QPointer<QObject> weakSender(sender);
    nk::MainDispatcher::post([self, weakSender] {
        if (self && self->m_delegate) self->m_delegate->successHideJoinMeetingView(self, weakSender.data());
    });
}
