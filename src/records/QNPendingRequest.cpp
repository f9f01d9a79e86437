/*
 * Creates pending requests with their time-out already running, and names their kinds. The timer
 * belongs to the request, so its handler must cope with the request being gone.
 */
#include "records/QNPendingRequest.h"

#include "records/QNUserSessionKeys.h"

QNPendingRequest::QNPendingRequest(Kind kind, bool wantOpen, Fulfilled fulfilled, TimedOut timedOut)
    : m_kind(kind),
      m_wantOpen(wantOpen),
      m_workDate(QDateTime::currentDateTimeUtc()),
      m_fulfilled(std::move(fulfilled)),
      m_timedOut(std::move(timedOut)) {}

std::shared_ptr<QNPendingRequest> QNPendingRequest::start(Kind kind, bool wantOpen, Fulfilled fulfilled,
                                                          TimedOut timedOut) {
    // The constructor is private, so make_shared cannot reach it.
    std::shared_ptr<QNPendingRequest> request(
        new QNPendingRequest(kind, wantOpen, std::move(fulfilled), std::move(timedOut)));
    // A strong pointer in the handler could keep the request alive through its own timer.
    std::weak_ptr<QNPendingRequest> weak = request;
    request->m_timer.start(kTimeOutMs, [weak] {
        // Held for the call: the handler may make the session drop it.
        if (const std::shared_ptr<QNPendingRequest> self = weak.lock())
            if (self->m_timedOut) self->m_timedOut(*self);
    });
    return request;
}

void QNPendingRequest::cancel() { m_timer.stop(); }

const QString& QNPendingRequest::kindName(Kind kind) {
    namespace request = nk::records::request;
    // Indexed by Kind, so the order must match the enum: Camera is 1 and gives "Camera".
    static const QString names[kKindCount] = {request::kHandUp, request::kCamera, request::kMicphone};
    return names[int(kind)];
}
