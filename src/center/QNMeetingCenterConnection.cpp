// The engine's turning points of my own presence: connect result, join
// result, reconnect start and self-leave, and the post-join check.

#include "bridge/QNMeetingManager.h"
#include "center/CenterDefaultsKeys.h"
#include "center/KeepAwakeCalls.h"
#include "center/MeetingDispatchCalls.h"
#include "center/QNCoreUtility.h"
#include "center/QNMeetingCenter.h"
#include "center/QNMeetingUtility.h"
#include "center/QuickLoginCalls.h"
#include "platform/CredentialStore.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "util/QNDispatchThreadHelp.h"
#include "util/QNNetworkReachability.h"
#include "center/CenterNotificationNames.h"

#include <QPointer>

namespace centerkeys = nk::centerkeys;

namespace {

QString defaultsText(const char* key) { return QNMeetingCenter::userDefaults(QString::fromLatin1(key)).toString(); }

}  // namespace

void QNMeetingCenter::didReceiveBroadcastConnectResult(quint64 result) {
    if (result != 0) {
        m_myWorkStatus &= ~kWorkConnected;
        return;
    }
    m_leaveTestTimerCount = 0;
    // A reconnect's connection goes on with the meeting I am in: its
    // participants, roles and states stay for the join that follows.
    if (!m_isReconnecting) {
        cleanAllParlonInfoWhenLeaveSelf();
        // A new meeting begins: its leave has not been cleaned up yet.
        m_leaveCleanedUp = false;
    }
    QNNetworkReachability* reachability = QNNetworkReachability::sharedInstance();
    reachability->setIsServerReach(true);
    reachability->setIsLocalWiFiReach(true);
    reachability->setIsInternetConnectionReach(true);
    reachability->resetReachabilityWithHostIP(defaultsText(centerkeys::kTestServerIP),
                                              userDefaults(QString::fromLatin1(centerkeys::kTestServerPort)));
    m_myWorkStatus |= kWorkConnected;
}

void QNMeetingCenter::didReceiveBroadcastJoinResult(qint64 result, qint64 selfUserID, qint64 failover) {
    m_isReconnecting = false;
    m_isRejoin = result == 0 && failover != 0;
    if (result != 0) {
        m_myWorkStatus &= ~kWorkJoined;
        return;
    }
    m_leaveTestTimerCount = 0;
    m_firstMuteAll = false;
    m_isCallLeaved = false;
    const qint64 previousUserID = m_myUserID;
    // A rejoin under a new id is into a new meeting too, whatever the engine says.
    const bool newMeeting = m_isRejoin && (failover == 2 || (previousUserID != 0 && previousUserID != selfUserID));
    if (m_isRejoin) m_lastRejoin = {m_lastRejoin.number + 1, nk::Clock::current().nowMs(), newMeeting};
    setMyUserID(selfUserID);
    checkExtraInitVideoAttributesSetting();
    // A rejoin with my place kept goes on under my id: my session stays. In a
    // new meeting (the service lost the one before) my previous presence
    // goes, with its roles, even under the id I had: the new meeting's
    // record of me says what I am there. The engine has reported the others
    // of the meeting before gone.
    if (previousUserID != 0 && (previousUserID != selfUserID || newMeeting)) {
        m_activeUserList.remove(QNCoreUtility::stringForLongLong(previousUserID));
        removeUserSessionByID(previousUserID);
        fixHandUpUserSessionStatusByUserID(previousUserID);
    }
    m_myWorkStatus = (m_myWorkStatus | kWorkJoined) & ~kWorkLeft;
    checkMeetingCanJoinSuccess(failover != 0);
    nk::log::write(QStringLiteral("[center] ==== VLBroadcastJoinResultSuccess %1 ====").arg(selfUserID));
    if (m_broadcastManager) {
        m_broadcastManager->activateSpeaker();
        // A rejoin keeps my microphone's mute as it was.
        if (!m_isRejoin) m_broadcastManager->muteMicrophone(false);
    }
    KeepAwakeCalls::current().setIdleTimerDisabled(true);
}

void QNMeetingCenter::checkMeetingCanJoinSuccess(bool rootServerRebooted) {
    Q_UNUSED(rootServerRebooted);
    const QVariant userName = userDefaults(QString::fromLatin1(centerkeys::kTestLoginUserName));
    const QString password =
        nk::CredentialStore::standard().secret(QString::fromLatin1(centerkeys::kTestLoginPassword));
    if (!userName.isValid() || password.isNull()) return;
    QuickLoginCalls& login = QuickLoginCalls::current();
    const bool sent = login.recontentLoginOperation(
        QNMeetingUtility::kClientTypeCheck, userName.toString(), password,
        [](const QVariant&) { nk::log::write(QStringLiteral("[center] test recontent is ok!")); },
        [](const QVariant& answer, qint64) {
            const QString text = QuickLoginCalls::current().errorMessage(answer);
            QNDispatchThreadHelp::callInMainThread([text] {
                MeetingDispatchCalls::current().showMainWindowAlertModelMessage(
                    QStringLiteral("温馨提示"), text, {QStringLiteral("确认")}, {});
                QNDispatchThreadHelp::sharedInstance()->postNotificationOnMainThread(
                    nk::notificationName<CenterNotificationName::checkMeetingCanJoinSuccessOperationError>(),
                    QVariantMap{{QStringLiteral("bTerminated"), QStringLiteral("0")}});
            });
        },
        {});
    if (!sent) nk::log::write(QStringLiteral("[center] test recontent is failure!"));
}

void QNMeetingCenter::broadcastManagerWillStartReconnect() {
    m_myWorkStatus &= ~(kWorkConnected | kWorkJoined);
    m_isReconnecting = true;
}

void QNMeetingCenter::didReceiveSelfLeaveBroadcastFor(qint64 reason) {
    m_isReconnecting = false;
    uninstallLeaveTestTimer();
    m_leaveTestTimerCount = 0;
    if (m_broadcastManager) m_broadcastManager->inactivateSpeaker();
    if (reason >= 0 && reason <= 3) {
        m_myWorkStatus = (m_myWorkStatus & ~kWorkJoined) | kWorkLeft;
        if (reason == 3) m_myWorkStatus |= kWorkMeetingEnded;
    }
    cleanUpAfterLeave();
}

void QNMeetingCenter::cleanUpAfterLeave() {
    if (m_leaveCleanedUp) return;
    m_leaveCleanedUp = true;
    // First, so that no late engine event reaches the dispatch meanwhile.
    installBroadcastManagerEventDelegate(nullptr);
    cleanAllParlonInfoWhenLeaveSelf();
    KeepAwakeCalls::current().setIdleTimerDisabled(false);
    cleanAllParlonInstanceWhenLeaveSelf();
    nk::log::write(QStringLiteral("[center] ==== meeting left ===="));
    QNDispatchThreadHelp::sharedInstance()->postNotificationOnMainThread(
        nk::notificationName<CenterNotificationName::clearMyselfBroadcastLeave>(), QVariantMap());
}

bool QNMeetingCenter::connectBroadcastWithConnectLaunchCode(const QString& launchCode) {
    if (launchCode.isEmpty() || !m_broadcastManager) return false;
    const bool connected = m_broadcastManager->connectBroadcastWithLaunchCode(launchCode);
    // The code carries the meeting's credentials: only its mask is logged.
    if (!connected)
        nk::log::write(QStringLiteral("[center] Wrong launchCodeString for \n%1").arg(nk::log::mask(launchCode)));
    return connected;
}

bool QNMeetingCenter::connectBroadcastWithConnectInfo(const VLConnectInfo* ignored) {
    Q_UNUSED(ignored);
    if (!m_broadcastManager) return false;
    return m_broadcastManager->connectBroadcastWithConnectInfo(testConnectInfo1());
}

namespace {

// The local meeting service's demo meeting; never an outside address, and
// no built-in password.
VLConnectInfo demoMeeting(qint64 serviceType, const QString& nickName) {
    VLConnectInfo info;
    info.setDomain(QStringLiteral("127.0.0.1:47310"));
    info.setServiceType(serviceType);
    info.setNickName(nickName);
    info.setLoginName(QString());
    info.setLoginPassword(QString());
    info.setWatchPassword(QString());
    return info;
}

}  // namespace

VLConnectInfo QNMeetingCenter::testConnectInfo() {
    VLConnectInfo info = demoMeeting(1, QStringLiteral("测试一"));
    info.setRoomNumber(QStringLiteral("demo"));
    return info;
}

VLConnectInfo QNMeetingCenter::testConnectInfo1() {
    VLConnectInfo info = demoMeeting(0, QStringLiteral("测试二"));
    info.setRoomNumber(QStringLiteral("demo"));
    return info;
}

VLConnectInfo QNMeetingCenter::testConnectInfo2() {
    VLConnectInfo info = demoMeeting(1, QStringLiteral("测试三"));
    info.setWebcastID(QStringLiteral("demo"));
    return info;
}
