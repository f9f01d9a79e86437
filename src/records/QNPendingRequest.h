#pragma once
// One pending request of a participant session: raise or lower a hand, open
// or close a camera or a microphone, asked from the participants list or the
// toolbar. It holds what was asked and when, what fulfils it (the
// participant's state being the wanted one) and its one 8 s time-out on
// nk::Clock, which fires once unless the request was cancelled first (a
// confirming refresh, a stop, the session's clean). The session holds it; a
// clone of the session shares it. Main thread only.

#include "platform/Clock.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

class QNPendingRequest : public std::enable_shared_from_this<QNPendingRequest> {
public:
    enum class Kind { HandUp, Camera, Micphone };
    static constexpr int kKindCount = 3;
    static constexpr int kTimeOutMs = 8000;

    // True when the participant's state now is the wanted one.
    using Fulfilled = std::function<bool(bool wantOpen)>;
    // Runs once at the time-out, with the request still alive.
    using TimedOut = std::function<void(QNPendingRequest& request)>;

    // A request whose time-out runs from now on the current clock.
    static std::shared_ptr<QNPendingRequest> start(Kind kind, bool wantOpen, Fulfilled fulfilled, TimedOut timedOut);
    QNPendingRequest(const QNPendingRequest&) = delete;
    QNPendingRequest& operator=(const QNPendingRequest&) = delete;

    Kind kind() const { return m_kind; }
    bool wantOpen() const { return m_wantOpen; }
    QDateTime workDate() const { return m_workDate; }
    // Asks the request's own test; false without one.
    bool isFulfilled() const { return m_fulfilled && m_fulfilled(m_wantOpen); }
    // Until the time-out ran or the request was cancelled.
    bool isWaiting() const { return m_timer.isActive(); }
    // Stops the time-out for good; nothing for one that ran.
    void cancel();

    // "HandUp", "Camera" or "Micphone".
    static const QString& kindName(Kind kind);

private:
    QNPendingRequest(Kind kind, bool wantOpen, Fulfilled fulfilled, TimedOut timedOut);

    Kind m_kind;
    bool m_wantOpen;
    QDateTime m_workDate;
    Fulfilled m_fulfilled;
    TimedOut m_timedOut;
    nk::ClockTimer m_timer;
};
