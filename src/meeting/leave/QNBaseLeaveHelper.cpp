#include "meeting/leave/QNBaseLeaveHelper.h"

#include "center/QNMeetingCenter.h"
#include "dispatch/QNNotificationNames.h"
#include "ui/QNBaseButton.h"

#include <QMetaObject>
#include <QWidget>

QNBaseLeaveHelper::QNBaseLeaveHelper() {
    nk::NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(QNNotificationName::didSelfLeaveBroadcastFor), this,
        [this](const nk::Notification& n) { didSelfLeaveBroadcastFor(n); });
}

QNBaseLeaveHelper::~QNBaseLeaveHelper() { nk::NotificationCenter::defaultCenter().removeObserver(this); }

void QNBaseLeaveHelper::report(std::function<void(QNLeaveHelperDelegate*)> step) {
    QPointer<QNBaseLeaveHelper> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, step] {
            if (self && self->m_delegate) step(self->m_delegate);
        },
        Qt::QueuedConnection);
}

void QNBaseLeaveHelper::fastLeaveButtonPress(QObject* sender, bool terminate) {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    const bool joined = center->myUserID() != 0 && (center->myWorkStatus() & QNMeetingCenter::kWorkJoined);
    if (!joined) {
        report([this](QNLeaveHelperDelegate* d) { d->successHideJoinMeetingView(this, nullptr); });
        return;
    }
    if (m_leaving) return;
    m_leaving = true;
    if (auto* button = qobject_cast<QNBaseButton*>(sender)) button->setEnabled(false);
    else if (auto* widget = qobject_cast<QWidget*>(sender)) widget->setEnabled(false);
    center->setCancelLogin(true);
    report([this](QNLeaveHelperDelegate* d) { d->showWindowStateLabel(this, QStringLiteral("正在断开连接..."), 0); });
    center->leaveAndShouldTerminateBroadcast(terminate);
}

void QNBaseLeaveHelper::didSelfLeaveBroadcastFor(const nk::Notification& notification) {
    const QVariantMap info = notification.object.value_or(QVariantMap());
    report([this, info](QNLeaveHelperDelegate* d) {
        d->showWindowStateLabel(this, QStringLiteral("会议连接已经断开！"), 0);
        if (!m_delegate) return;
        d->didSelfLeaveBroadcastFor(this, info);
        if (!m_delegate) return;
        d->successHideJoinMeetingView(this, nullptr);
    });
}
