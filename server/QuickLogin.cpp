/*
 * Answers a login request, made of a name, a password and a client type, with what the client
 * needs to join a meeting. The password alone selects the meeting and decides between host and
 * attendee. The answer method runs its checks in order, throttle first, then the request's form,
 * the password and the meeting's time window, and the first failure returns through refuse. A
 * login that passes gets a launch code and a sign, both built on tokens from the configured
 * secret, and is noted in the shared sign and host-login stores where these were given.
 */
#include "QuickLogin.h"

#include "engine/protocol/LaunchCode.h"
#include "platform/Log.h"
#include "util/QNDesUtility.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace nk::relay {

namespace {

// Reads an ISO time; nullopt sets no limit on that side of the window. A text without an offset is
// taken as UTC, not as the machine's zone: 2030-01-01T09:00:00 means 09:00 UTC, while one ending
// in +08:00 keeps its offset.
std::optional<QDateTime> timeOf(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    QDateTime time = QDateTime::fromString(text, Qt::ISODate);
    if (!time.isValid()) return std::nullopt;
    if (time.timeSpec() == Qt::LocalTime) time.setTimeSpec(Qt::UTC);
    return time;
}

// With an empty password or key the text comes back unchanged.
QString encrypted(const QString& password, const QString& key) {
    if (password.isEmpty() || key.isEmpty()) return password;
    return QNDesUtility::encryptUseDES(password, key);
}

}  // namespace

// The tokens take their secret from m_config because config has been moved from by then, so
// m_config must be declared before m_tokens. Without a clock, the current UTC time is used; signs
// and hostLogins may be null.
QuickLogin::QuickLogin(MeetingConfig config, QString relayHost, quint16 relayPort, quint16 httpsPort, Clock clock,
                       std::shared_ptr<IssuedSigns> signs, std::shared_ptr<HostLogins> hostLogins)
    : m_config(std::move(config)), m_tokens(m_config.secret), m_relayHost(std::move(relayHost)),
      m_relayPort(relayPort), m_httpsPort(httpsPort),
      m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTimeUtc(); })),
      m_signs(std::move(signs)), m_hostLogins(std::move(hostLogins)) {}

// Only the code and a non-empty msg enter the body; the note, with the code appended, is handed
// over separately and is not shown to the client.
HttpServiceReply QuickLogin::refuse(int status, int code, const QString& msg, const QString& note) const {
    QJsonObject body{{QStringLiteral("errorCode"), code}};
    if (!msg.isEmpty()) body.insert(QStringLiteral("msg"), msg);
    return HttpServiceReply::json(status, QJsonDocument(body).toJson(QJsonDocument::Compact),
                                  note + QStringLiteral(" errorCode=%1").arg(code));
}

HttpServiceReply QuickLogin::answer(const HttpServiceRequest& request) const {
    // A held address's login is not looked at: its answer tells nothing.
    if (const LoginThrottle::Hold hold = m_throttle.check(request.peer); hold.retryAfterMs > 0) {
        HttpServiceReply busy = refuse(429, kWrongPassword, QStringLiteral("尝试次数过多，请稍后再试"),
                                       QStringLiteral("held back, unchecked (%1 such answers since the last line)").arg(hold.unlogged));
        // Rounds up to whole seconds, so the client is not told to return too early: 1500 ms gives
        // 2, and 1 ms gives 1 rather than 0.
        busy.headers.append({"Retry-After", QByteArray::number((hold.retryAfterMs + 999) / 1000)});
        busy.accessLog = hold.log;
        return busy;
    }
    if (request.method != "POST")
        return refuse(405, kBadRequest, QStringLiteral("请使用 POST 请求"), QStringLiteral("not a POST"));
    // Unparsable input gives a null document and so an empty object; its values are then not
    // strings, and the check below refuses it.
    const QJsonDocument document = QJsonDocument::fromJson(request.body);
    const QJsonObject login = document.object();
    const QJsonValue nameValue = login.value(QLatin1String("username"));
    const QJsonValue passwordValue = login.value(QLatin1String("pCode"));
    const QJsonValue typeValue = login.value(QLatin1String("clientType"));
    if (!document.isObject() || !nameValue.isString() || !passwordValue.isString() || !typeValue.isString())
        return refuse(400, kBadRequest, QStringLiteral("请求格式错误"), QStringLiteral("unreadable login"));

    const QString name = nameValue.toString();
    const QString password = passwordValue.toString();
    const QString clientType = typeValue.toString();
    // Both texts the client chose are passed through field() with a length limit and the password
    // is masked, since this note accompanies the replies that follow.
    const QString note = QStringLiteral("name=%1 pCode=%2 clientType=%3")
                             .arg(nk::log::field(name, 64), nk::log::mask(password), nk::log::field(clientType, 8));
    if (clientType != QLatin1String("11") && clientType != QLatin1String("7"))
        return refuse(400, kBadRequest, QStringLiteral("不支持的客户端类型"), note);
    if (password.isEmpty()) return refuse(200, kInvalidPassword, {}, note);
    if (!nk::proto::LaunchCode::isValidName(name))
        return refuse(200, kBadNickname, QStringLiteral("昵称无效，请重新输入"), note);

    // The first meeting whose attendee or host password matches.
    const MeetingSettings* meeting = nullptr;
    bool asHost = false;
    // The search stops at the first match in configuration order. Within a meeting the host
    // password is tried first, so if both passwords are equal the login counts as host. Empty
    // configured passwords are skipped and match nothing.
    for (const MeetingSettings& m : m_config.meetings) {
        if (!m.hostPassword.isEmpty() && m.hostPassword == password) {
            meeting = &m;
            asHost = true;
            break;
        }
        if (!m.attendeePassword.isEmpty() && m.attendeePassword == password) {
            meeting = &m;
            break;
        }
    }
    if (!meeting) {
        // Of the refusals in this method, only a password that matches no meeting is reported to
        // the throttle.
        m_throttle.wrongPassword(request.peer);
        return refuse(200, kWrongPassword, {}, note);
    }
    const QString where = note + QStringLiteral(" meeting=%1").arg(meeting->id);
    if (asHost && !meeting->hostLoginAllowed) return refuse(200, kHostRefused, {}, where);
    const QDateTime now = m_clock();
    // Both ends are inclusive: a login exactly at the start or the end time is let in.
    if (const auto start = timeOf(meeting->startTime); start && now < *start)
        return refuse(200, kNotStarted, {}, where);
    if (const auto end = timeOf(meeting->endTime); end && now > *end) return refuse(200, kExpired, {}, where);

    nk::proto::LaunchCode code;
    code.host = m_relayHost;
    code.port = m_relayPort;
    code.meeting = meeting->id;
    code.name = name;
    // The token is made for this meeting, name and standing, so the role found by password is
    // fixed here.
    code.token = m_tokens.tokenFor(code.meeting, code.name, asHost ? Standing::Host : Standing::Attendee);
    const QString launcherCode = code.encode();
    if (launcherCode.isEmpty()) return refuse(200, kNoLaunchCode, {}, where);

    const QString key = meeting->desKey;
    // The prefix gives the sign a different input from the launch token's: for a meeting with id
    // 42 it is made for sign.42.
    const QString userSign = m_tokens.tokenFor(QStringLiteral("sign.") + meeting->id, name);
    const QString gPcode = encrypted(meeting->attendeePassword, key);
    // The short link takes the meeting password as the client sends it back:
    // decrypted (the client decrypts "gPcode" with "deskey"), or as handed
    // out. The meeting id is no password: anyone may know it.
    if (m_signs) m_signs->remember(userSign, meeting->id, {meeting->attendeePassword, gPcode});
    QJsonObject body{
        {QStringLiteral("errorCode"), 0},
        {QStringLiteral("msg"), QString()},
        {QStringLiteral("confName"), meeting->name},
        {QStringLiteral("pcode"), meeting->id},
        {QStringLiteral("joinWebUrl"), QStringLiteral("https://%1:%2/join/%3").arg(m_relayHost).arg(m_httpsPort).arg(meeting->id)},
        {QStringLiteral("launcherCode"), launcherCode},
        {QStringLiteral("userSign"), userSign},
        {QStringLiteral("hostName"), meeting->hostName},
        {QStringLiteral("gPcode"), gPcode},
        {QStringLiteral("deskey"), key},
        // The client's feedback settings take these crossed: "feedbackUrl"
        // becomes its file-server host, "feedbackFileUrl" its info-server host.
        {QStringLiteral("feedbackUrl"), meeting->feedbackFileHost},
        {QStringLiteral("feedbackFileUrl"), meeting->feedbackInfoHost},
        {QStringLiteral("meetingType"), QStringLiteral("0")},
        {QStringLiteral("recordAuto"), QStringLiteral("1")},
        {QStringLiteral("bestVideoQuality"), QStringLiteral("40")},
        {QStringLiteral("maxFps"), QStringLiteral("15")},
        {QStringLiteral("dropFrames"), QStringLiteral("0")},
        {QStringLiteral("maxUploadNum"), QStringLiteral("10")},
        {QStringLiteral("maxOpenDocument"), QStringLiteral("20")},
    };
    // Only a host login learns the host password.
    if (asHost) body.insert(QStringLiteral("hPcode"), encrypted(meeting->hostPassword, key));
    // Reached only after every check has passed, so a refused host login is not noted.
    if (asHost && m_hostLogins) m_hostLogins->note(meeting->id, name);
    return HttpServiceReply::json(200, QJsonDocument(body).toJson(QJsonDocument::Compact),
                                  where + (asHost ? QStringLiteral(" role=host") : QString()) +
                                      QStringLiteral(" errorCode=0"));
}

}  // namespace nk::relay
