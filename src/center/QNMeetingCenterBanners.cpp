// The guards asked before an action that needs the meeting server or would
// open a microphone, and their banners on the main meeting window. Banners
// are queued: they appear after the guard has returned.

#include "center/MeetingDispatchCalls.h"
#include "center/QNMeetingCenter.h"
#include "util/QNDispatchThreadHelp.h"

QString QNMeetingCenter::reachabilityStringInfo() const {
    return isMeetingReach() ? QStringLiteral("本机网络已连接") : QStringLiteral("本机网络连接已断开");
}

bool QNMeetingCenter::checkIsInternetConnectionReachability() {
    if (isMeetingReach()) return true;
    const QString text = reachabilityStringInfo();
    QNDispatchThreadHelp::callInMainThread(
        [text] { MeetingDispatchCalls::current().showMainWindowAlertWarningNew(text); });
    return false;
}

bool QNMeetingCenter::checkIsInternetConnectionReachabilityQuietly() const { return isMeetingReach(); }

bool QNMeetingCenter::isInternetConnectionReachability() const {
    return isMeetingReach() && isInternetConnectionReach();
}

QString QNMeetingCenter::UIAppAllMuteStateStringInfo() const {
    return m_isAllMuteState ? QStringLiteral("主持人已打开全体静音") : QStringLiteral("主持人已关闭全体静音");
}

bool QNMeetingCenter::checkIsUIAppDelegateIsNotAllMuteState() {
    if (!m_isAllMuteState) return true;
    showMainViewDismissAlert(UIAppAllMuteStateStringInfo());
    return false;
}

bool QNMeetingCenter::checkIsUIAppDelegateIsNotAllMuteStateQuietly() const { return !m_isAllMuteState; }

QString QNMeetingCenter::UIAppLodAllMuteStateStringInfo() const {
    if (m_activeLodVideoUserID != 0 && (m_lodVideoStatus & kLodPlaying)) return QStringLiteral("媒体文件播放中，发言暂时禁用");
    return QStringLiteral("");
}

bool QNMeetingCenter::checkIsUIAppDelegateIsLodPlayAllMuteState() {
    // Only playing media refuses, so that every refusal has its text.
    if (m_activeLodVideoUserID == 0 || !(m_lodVideoStatus & kLodPlaying)) return true;
    showMainViewDismissAlert(UIAppLodAllMuteStateStringInfo());
    return false;
}

void QNMeetingCenter::showMainViewDismissAlert(const QString& text) {
    QNDispatchThreadHelp::callInMainThread([text] { MeetingDispatchCalls::current().showMainWindowAlertMessageNew(text); });
}
