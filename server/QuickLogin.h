#pragma once
// The quick login ("POST /rest/user/quickLoginNet"): finds the meeting whose
// attendee or host password was given, checks the nickname, the role and the
// meeting's times, and answers the meeting's details with an engine launch
// code for that nickname. Every refusal is answered with its error code.
// Pure apart from the clock; main thread of the service.

#include "HostLogins.h"
#include "HttpService.h"
#include "LoginThrottle.h"
#include "LaunchTokens.h"
#include "MeetingConfig.h"
#include "ShortUrl.h"

#include <QDateTime>
#include <functional>
#include <memory>

namespace nk::relay {

class QuickLogin {
public:
    using Clock = std::function<QDateTime()>;

    // Error codes of the answer.
    static constexpr int kInvalidPassword = 90001;
    static constexpr int kWrongPassword = 90002;
    static constexpr int kExpired = 90003;
    static constexpr int kNotStarted = 90004;
    static constexpr int kHostRefused = 90005;
    static constexpr int kBadNickname = 90006;
    static constexpr int kNoLaunchCode = 80007;
    static constexpr int kBadRequest = 80001;

    // `relayHost` and `relayPort` go into the launch codes; `httpsPort` into
    // the join address.
    // Every "userSign" handed out is remembered in `signs` (may be null)
    // with the answer's passwords, for the short meeting link. A host login
    // (the host password) answers a host code and the host password ("hPcode"),
    // and is noted in `hostLogins` (may be null).
    QuickLogin(MeetingConfig config, QString relayHost, quint16 relayPort, quint16 httpsPort, Clock clock = {},
               std::shared_ptr<IssuedSigns> signs = {}, std::shared_ptr<HostLogins> hostLogins = {});

    // Wrong passwords hold their client address back (LoginThrottle): while
    // it is held, every login from it is answered 429 with "Retry-After",
    // unchecked, and only the first such answer of a minute is logged.
    HttpServiceReply answer(const HttpServiceRequest& request) const;
    void setThrottleClock(LoginThrottle::Clock clock) { m_throttle.setClock(std::move(clock)); }

private:
    HttpServiceReply refuse(int status, int code, const QString& msg, const QString& note) const;

    MeetingConfig m_config;
    LaunchTokens m_tokens;
    QString m_relayHost;
    quint16 m_relayPort;
    quint16 m_httpsPort;
    Clock m_clock;
    std::shared_ptr<IssuedSigns> m_signs;
    std::shared_ptr<HostLogins> m_hostLogins;
    mutable LoginThrottle m_throttle;
};

}  // namespace nk::relay
