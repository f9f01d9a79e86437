// The connection through the meeting site's parameters: QNMeetingManager's
// side of VLInitHelper.
#include "QNMeetingManager.h"

#include "bridge/VLConnectInfo.h"
#include "bridge/VLInitHelper.h"
#include "platform/Log.h"

// True means only that a fetch was started; the outcome comes through didReceiveResult or
// didFailwithError. False means a check refused the input, in which case no helper is created and
// the broadcast delegate hears nothing.
bool QNMeetingManager::connectBroadcastWithConnectInfo(const VLConnectInfo& connectInfo) {
    LQSDK_LOG(QStringLiteral("connectInfo = %1").arg(connectInfo.description()));
    if (connectInfo.domain().isNull()) {
        LQSDK_LOG(QStringLiteral("Domain is nil"));
        return false;
    }
    // The domain becomes part of every request address.
    if (!VLInitHelper::isValidDomain(connectInfo.domain())) {
        LQSDK_LOG(QStringLiteral("Domain is invalid"));
        return false;
    }
    if (VLInitHelper::serviceForType(connectInfo.serviceType()).isNull()) {
        LQSDK_LOG(QStringLiteral("serviceType is invalid"));
        return false;
    }
    // A webcast ID wins over a room number when both are filled in. With webcastID empty and
    // roomNumber "123" the fetch goes by room number; with both empty the call is refused.
    const bool byWebcastID = !connectInfo.webcastID().isEmpty();
    if (!byWebcastID && connectInfo.roomNumber().isEmpty()) {
        LQSDK_LOG(QStringLiteral("roomNumber or webcastID mustn't be nil"));
        return false;
    }
    LQSDK_LOG(byWebcastID ? QStringLiteral("Using webcastID") : QStringLiteral("Using roomNumber"));
    // The helper keeps itself alive until it has reported.
    auto helper = VLInitHelper::initWithBroadcastConnectingInfo(connectInfo);
    // Set before the fetch starts, so that either outcome finds its receiver.
    helper->setDelegate(this);
    if (byWebcastID)
        helper->fetchBroadcastInitParamWithWebcastID(connectInfo.webcastID());
    else
        helper->fetchBroadcastInitParamWithRoomNumber(connectInfo.roomNumber());
    return true;
}

void QNMeetingManager::didReceiveResult(VLInitHelper*, const QString& launchText) {
    LQSDK_LOG(QStringLiteral("Fetching connecting params succeeded"));
    // On success the delegate is not called from here; only a launch text that is refused is
    // reported below.
    if (connectBroadcastWithKeyValueString(launchText)) return;
    nk::log::write(QStringLiteral("LqSDK: connectBroadcastWithKeyValueString return NO"));
    // The same failure as an engine that could not initialise.
    if (auto d = broadcastDelegate()) d->didReceiveBroadcastConnectResult(this, 7);
}

// The helper's code reaches the delegate unchanged, in the same callback that reports a refused
// launch text.
void QNMeetingManager::didFailwithError(VLInitHelper*, quint64 code) {
    LQSDK_LOG(QStringLiteral("error = %1").arg(code));
    if (auto d = broadcastDelegate()) d->didReceiveBroadcastConnectResult(this, code);
}
