#pragma once
// A stand-in for the event dispatch in join tests: the bridge's connect and
// join results reach the state center and become the dispatch's
// notifications, and a successful connect asks the engine to join.

#include "bridge/QNMeetingManager.h"
#include "bridge/VLBroadcastDelegate.h"
#include "center/MeetingDispatchCalls.h"
#include "center/QNMeetingCenter.h"
#include "platform/NotificationCenter.h"

#include <QVariantMap>

// The event dispatch's part in a join: the bridge's connect and join results
// become the dispatch's notifications, and a connect asks for the join.
class JoinDispatch final : public MeetingDispatchCalls, public VLBroadcastDelegate {
public:
    void installBroadcastManagerEventDelegate(MeetingDispatchCalls* delegate) override {
        QNMeetingManager::sharedInstance()->setBroadcastDelegate(delegate ? this : nullptr);
    }
    void didReceiveBroadcastConnectResult(QNMeetingManager* manager, quint64 result) override {
        QNMeetingCenter::sharedInstance()->didReceiveBroadcastConnectResult(result);
        if (result != 0) {
            post("broadcastManager:didReceiveBroadcastConnectFailed:", {});
            return;
        }
        post("broadcastManager:didReceiveBroadcastConnectResult:", {{"result", "0"}});
        manager->join();
    }
    void didReceiveBroadcastJoinResultSelfUserIDRootSeverRebooted(QNMeetingManager*, qint64 result, qint64 me,
                                                                  qint64 failover) override {
        QNMeetingCenter::sharedInstance()->didReceiveBroadcastJoinResult(result, me, failover);
        post(result == 0 ? "broadcastManager:didReceiveJoinResultSuccess:selfUserID:"
                         : "broadcastManager:didReceiveJoinResultFailed:selfUserID:",
             {{"result", QString::number(result)}, {"selfUserID", QString::number(me)}});
    }

private:
    static void post(const char* name, const QVariantMap& payload) {
        nk::NotificationCenter::defaultCenter().post(QString::fromLatin1(name), payload);
    }
};
