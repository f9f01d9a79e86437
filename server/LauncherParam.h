#pragma once
// The launch-parameter service ("POST /rest/launcher/getEventParam"): a web
// page's launch link names this endpoint, the event (meeting), the user and
// the site; the client asks here whether the event may be entered and under
// which participant name. The answer is a "getEventParamResponse" document:
// "ok" with the name ("UserName=" line, base64) for a participant of the
// meeting, "fail" with a reason otherwise. Every refusal is answered.
// Pure; main thread of the service.

#include "HttpService.h"
#include "MeetingConfig.h"

#include <optional>

namespace nk::relay {

struct EventParamQuery {
    QString eventId;
    QString userId;
    QString siteId;
};

class LauncherParam {
public:
    static constexpr char kPath[] = "/rest/launcher/getEventParam";

    explicit LauncherParam(MeetingConfig config);

    HttpServiceReply answer(const HttpServiceRequest& request) const;

    // Reads a "getEventParam" document: the root element of that name with
    // the text elements "eventId", "userId" and "siteId", each once; nothing
    // else. *error says what is wrong when it answers nothing.
    static std::optional<EventParamQuery> parseQuery(const QByteArray& body, QString* error = nullptr);

    // A launch link for `userId` in `meeting`: "netkorvel://", the lowercase
    // hex of the key lines ("api" is `api`), "-" and the hex of the meeting's
    // attendee password, the user code the client joins with. Empty when the
    // meeting has no attendee password.
    static QString launchLink(const QString& api, const MeetingSettings& meeting, const QString& userId, qint32 siteId);
    // The address of this endpoint on an HTTPS listener.
    static QString apiAddress(const QString& host, quint16 httpsPort);

private:
    static HttpServiceReply reply(int status, const QString& result, const QString& reason, const QString& userName,
                                  const QString& note);

    MeetingConfig m_config;
};

}  // namespace nk::relay
