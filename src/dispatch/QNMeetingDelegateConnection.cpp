// Connection, join and leave results and the start of a reconnection: each
// handler queues its whole work through delegateQueue; the alerts are queued
// once more, so that they open after the notification's observers ran.

#include "dispatch/QNMeetingDelegate.h"

#include "bridge/QNMeetingManager.h"
#include "center/QNCoreUtility.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNNotificationNames.h"
#include "document/QNDocCacheData.h"
#include "platform/DefaultModeTimer.h"
#include "platform/NotificationCenter.h"
#include "util/QNDispatchQueue.h"
#include "util/QNDispatchThreadHelp.h"

namespace {

// Narrows to 32 bits before printing, so a code that arrives unsigned as 4294967295 reads as -1.
QString unknownError(qint64 code) {
    return QStringLiteral("未知错误，%1").arg(static_cast<qint32>(code));
}

// A modal alert with the one button "确认", opened on a later turn.
void queueAlert(const QString& title, const QString& body) {
    // The strings are captured by value because the caller's locals are gone when the alert opens.
    QNDispatchThreadHelp::callInMainThread([title, body] {
        QNMeetingDelegate::sharedInstance()->showWindowAlertModelMessage(title, body, {QStringLiteral("确认")},
                                                                          nullptr, nullptr);
    });
}

// Clears only the named bits and leaves the others as they were: a state of 7 with bits 3 becomes
// 4.
void clearLaunchBits(qint64& state, qint64 bits) { state &= ~bits; }

}  // namespace

// Expects a failed result. There is no entry for 0, which the connect handler deals with before
// asking; 0 and 8 would both give the unknown error text with their number.
QString QNMeetingDelegate::errorMessageWithConnectResult(quint64 result) {
    switch (result) {
    case 1: return QStringLiteral("网络错误");
    case 2: return QStringLiteral("找不到对应的webcastID");
    case 3: return QStringLiteral("webcastID 错误");
    case 4: return QStringLiteral("登录信息错误");
    case 5: return QStringLiteral("入会口令错误");
    case 6: return QStringLiteral("域名，角色拼接错误");
    case 7: return QStringLiteral("参数异常，请刷新网页重试");
    case 9:
    case 10: return QStringLiteral("连接观看需要密码");
    default: return unknownError(static_cast<qint64>(result));
    }
}

// As above, 0 is success and does not get here from the join handler. A result of 1 has no text of
// its own and reads as unknown error 1.
QString QNMeetingDelegate::errorMessageWithJoinResult(qint64 result) {
    switch (result) {
    case 2: return QStringLiteral("会议被主持人锁定");
    case 3: return QStringLiteral("主持人已登录");
    case 4: return QStringLiteral("会议人数已满，请联系主持人");
    case 5: return QStringLiteral("音频编码不匹配");
    case 6: return QStringLiteral("加入网络会议超时");
    case 7: return QStringLiteral("用户IP被列入禁止加入");
    default: return unknownError(result);
    }
}

// The text is also the first half of the sentence in the leave alert, so it carries no closing
// punctuation.
QString QNMeetingDelegate::errorMessageWithLeaveBroadcastFor(qint64 reason) {
    switch (reason) {
    case 0: return QStringLiteral("您已成功退出会议");
    case 1: return QStringLiteral("您被主持人请出会议");
    case 2: return QStringLiteral("会议因超时退出");
    case 3: return QStringLiteral("主持人已结束会议");
    default: return QStringLiteral("未知原因退出:%1").arg(static_cast<qint32>(reason));
    }
}

// A connection counts as successful to observers only once the join has been started as well.
// Exactly one of the two notifications goes out for each result: the plain one when join()
// accepts, the failed one in the other cases.
void QNMeetingDelegate::didReceiveBroadcastConnectResult(QNMeetingManager* manager, quint64 result) {
    m_delegateQueue->callInDispatchQueue([this, manager, result] {
        QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
        center->didReceiveBroadcastConnectResult(result);
        const qint64 failedBits = QNLauncherStateLaunchJoin | QNLauncherStateJoined | QNLauncherStateLeft;
        if (result == 0) {
            // A null manager is handled like a refused join.
            if (manager && manager->join()) {
                post(nk::notificationName<QNNotificationName::didReceiveBroadcastConnectResult>(),
                     {{QStringLiteral("connectResult"), QStringLiteral("0")}});
                return;
            }
            // The join flows wait for a connect outcome: a refused join is
            // a failed connection to them, so they end at once.
            const QString text = QStringLiteral("连接失败提示，入会");
            clearLaunchBits(launcherState, failedBits);
            // connectResult is "0" here although this is the failure notification, because the
            // connection itself did succeed. Observers have to go by the notification name, not by
            // this number.
            post(nk::notificationName<QNNotificationName::didReceiveBroadcastConnectFailed>(),
                 {{QStringLiteral("connectResult"), QStringLiteral("0")}, {QStringLiteral("errorMessage"), text}});
            queueAlert(QStringLiteral("连接失败"), text);
            return;
        }
        center->setFixUserName(QString());
        // The bits are cleared before the post, so an observer that reads launcherState already
        // sees the attempt as ended.
        clearLaunchBits(launcherState, failedBits);
        const QString text = errorMessageWithConnectResult(result);
        post(nk::notificationName<QNNotificationName::didReceiveBroadcastConnectFailed>(),
             {{QStringLiteral("connectResult"), QString::number(result)}, {QStringLiteral("errorMessage"), text}});
        if (!text.isEmpty()) queueAlert(QStringLiteral("连接失败"), text);
    });
}

// Tells the center first, then updates launcherState, then posts, so observers see both in their
// new state. Each outcome posts two notifications with the same payload, the broadcast one first.
// Any nonzero failover is reported as rebooted "1".
void QNMeetingDelegate::didReceiveBroadcastJoinResultSelfUserIDRootSeverRebooted(QNMeetingManager*, qint64 result,
                                                                                 qint64 selfUserID, qint64 failover) {
    m_delegateQueue->callInDispatchQueue([this, result, selfUserID, failover] {
        QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
        center->didReceiveBroadcastJoinResult(result, selfUserID, failover);
        const bool rebooted = failover != 0;
        // Cleared for both outcomes, since the attempt is over either way. The Joined bit is then
        // set on success and cleared on failure.
        clearLaunchBits(launcherState, QNLauncherStateLaunchJoin | QNLauncherStateLeft);
        const QVariantMap payload{{QStringLiteral("userID"), QNCoreUtility::stringForLongLong(selfUserID)},
                                  {QStringLiteral("rebooted"), rebooted ? QStringLiteral("1") : QStringLiteral("0")}};
        if (result == 0) {
            launcherState |= QNLauncherStateJoined;
            post(nk::notificationName<QNNotificationName::joinSuccessBroadcastReceive>(), payload);
            post(nk::notificationName<QNNotificationName::didReceiveJoinResultSuccess>(), payload);
            showMainWindowAlertMessageNew(QStringLiteral("成功连接至网络会议！"));
            // The login info is fetched when the timer fires, not now, so the update uses the
            // dictionary as it stands at that moment.
            nk::DefaultModeTimer::singleShot(2000, this, [this] {
                updateJoinWebUrlWithInfo(QNMeetingCenter::sharedInstance()->loginInfoDictionary());
            });
            return;
        }
        center->setFixUserName(QString());
        clearLaunchBits(launcherState, QNLauncherStateJoined);
        post(nk::notificationName<QNNotificationName::joinFailedBroadcastReceive>(), payload);
        post(nk::notificationName<QNNotificationName::didReceiveJoinResultFailed>(), payload);
        const QString text = errorMessageWithJoinResult(result);
        if (!text.isEmpty()) queueAlert(QStringLiteral("入会失败"), text);
    });
}

// Marks the state as left, informs the center and posts; then it empties the document cache. For
// any reason but 0 it goes on to an alert and ends the program.
void QNMeetingDelegate::didSelfLeaveBroadcastFor(QNMeetingManager*, qint64 reason) {
    m_delegateQueue->callInDispatchQueue([this, reason] {
        QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
        center->setFixUserName(QString());
        clearLaunchBits(launcherState, QNLauncherStateLaunchJoin | QNLauncherStateJoined);
        launcherState |= QNLauncherStateLeft;
        center->didReceiveSelfLeaveBroadcastFor(reason);
        // The user id is read after the center has handled the leave, so it is the one the center
        // holds from then on.
        post(nk::notificationName<QNNotificationName::didSelfLeaveBroadcastFor>(),
             {{QStringLiteral("userID"), QNCoreUtility::stringForLongLong(center->myUserID())}});
        // Comes after the post, so observers that run within it can still read the cached
        // documents.
        QNDocCacheData::removeAllDocumentData();
        const QString text = errorMessageWithLeaveBroadcastFor(reason);
        // Reason 0 is the user's own exit: no alert, and the program keeps running.
        if (reason == 0 || text.isEmpty()) return;
        QNDispatchThreadHelp::callInMainThread([this, text] {
            // For reason 1 the body reads "您被主持人请出会议, 点击确定按钮, 程序结束".
            showWindowAlertModelMessage(QStringLiteral("温馨提示"), QStringLiteral("%1, 点击确定按钮, 程序结束").arg(text),
                                        {QStringLiteral("确认")}, nullptr, nullptr);
            // Started only once the alert call has returned. The timer lets this queued call
            // finish before the program is ended.
            nk::DefaultModeTimer::singleShot(100, this, [this] { invokeTerminateApplictaion(this); });
        });
    });
}

void QNMeetingDelegate::willStartReconnect(QNMeetingManager*) {
    m_delegateQueue->callInDispatchQueue([this] {
        QNMeetingCenter::sharedInstance()->broadcastManagerWillStartReconnect();
        // Stands above the post but is queued again, so the observers run first. It uses the slot
        // m_normalAlertNew, as the message for a successful join does, so that message later
        // replaces this one if it is still showing.
        QNDispatchThreadHelp::callInMainThread(
            [this] { showMainWindowAlertMessageNew(QStringLiteral("正在重新连接...")); });
        post(nk::notificationName<QNNotificationName::willStartReconnect>(), QVariantMap{});
    });
}
