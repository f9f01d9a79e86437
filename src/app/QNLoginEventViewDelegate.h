#pragma once
// What a join or leave helper tells the window controller that owns it.
// Every operation is optional (the default does nothing) and answers a
// boolean the helpers ignore. Main thread.

#include <QString>
#include <QVariant>

class QNBaseLoginEvent;

class QNLoginEventViewDelegate {
public:
    virtual ~QNLoginEventViewDelegate() = default;

    // stateType: 0 information or progress, 1 time-out, 2 error.
    virtual bool showWindowStateLabel(QNBaseLoginEvent* event, const QString& text, qint64 stateType) {
        (void)event, (void)text, (void)stateType;
        return false;
    }
    virtual bool failedHideJoinMeetingView(QNBaseLoginEvent* event, const QVariant& object) {
        (void)event, (void)object;
        return false;
    }
    virtual bool successHideJoinMeetingView(QNBaseLoginEvent* event, const QVariant& object) {
        (void)event, (void)object;
        return false;
    }
    virtual bool didSelfLeaveBroadcastFor(QNBaseLoginEvent* event, const QVariantMap& notification) {
        (void)event, (void)notification;
        return false;
    }
    virtual bool didReceiveConnectFailed(QNBaseLoginEvent* event, const QVariantMap& notification) {
        (void)event, (void)notification;
        return false;
    }
    virtual bool didReceiveConnectResult(QNBaseLoginEvent* event, const QVariantMap& notification) {
        (void)event, (void)notification;
        return false;
    }
    virtual bool didReceiveJoinResultFailed(QNBaseLoginEvent* event, const QVariantMap& notification) {
        (void)event, (void)notification;
        return false;
    }
    virtual bool didReceiveJoinResultSuccess(QNBaseLoginEvent* event, const QVariantMap& notification) {
        (void)event, (void)notification;
        return false;
    }
};
