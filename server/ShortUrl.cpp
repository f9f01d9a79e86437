/*
 * Turns a sign and password issued earlier into a meeting's link. IssuedSigns keeps one meeting
 * and its passwords per sign; ShortUrl reads the same shared object, so what is remembered after
 * its construction counts at the next request. A request passes the method check, the format check
 * and the lookup in that order, and the first that fails decides the reply.
 */
#include "ShortUrl.h"

#include "platform/Log.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace nk::relay {

// A sign remembered again replaces its earlier meeting and passwords.
void IssuedSigns::remember(const QString& userSign, const QString& meetingId, const QStringList& passwords) {
    if (userSign.isEmpty()) return;
    QStringList kept;
    for (const QString& p : passwords)
        if (!p.isEmpty()) kept << p;
    m_issued.insert(userSign, Issued{meetingId, kept});
}

std::optional<QString> IssuedSigns::meetingFor(const QString& userSign, const QString& password) const {
    const auto it = m_issued.constFind(userSign);
    // An unknown sign and a wrong password give the same empty result, so the reply does not tell
    // which it was.
    if (it == m_issued.constEnd() || password.isEmpty() || !it->passwords.contains(password)) return std::nullopt;
    return it->meetingId;
}

ShortUrl::ShortUrl(std::shared_ptr<const IssuedSigns> signs, QString host, quint16 httpsPort)
    : m_signs(std::move(signs)), m_host(std::move(host)), m_httpsPort(httpsPort) {}

namespace {

HttpServiceReply refuse(int status, int code, const QString& msg, const QString& note) {
    const QJsonObject body{{QStringLiteral("errorCode"), code}, {QStringLiteral("msg"), msg}};
    // arg() fills only the literal, before the note is joined to it, so a percent sign in the note
    // is left alone.
    return HttpServiceReply::json(status, QJsonDocument(body).toJson(QJsonDocument::Compact),
                                  note + QStringLiteral(" errorCode=%1").arg(code));
}

}  // namespace

HttpServiceReply ShortUrl::answer(const HttpServiceRequest& request) const {
    if (request.method != "POST")
        return refuse(405, kBadRequest, QStringLiteral("请使用 POST 请求"), QStringLiteral("not a POST"));
    const QJsonDocument document = QJsonDocument::fromJson(request.body);
    const QJsonObject ask = document.object();
    const QJsonValue password = ask.value(QLatin1String("pCode"));
    const QJsonValue sign = ask.value(QLatin1String("userSign"));
    const QJsonValue version = ask.value(QLatin1String("isVersion"));
    // Parsing that fails gives an empty object, whose values are no strings, so bad JSON ends here
    // as well.
    if (!document.isObject() || !password.isString() || !sign.isString() || !version.isString())
        return refuse(400, kBadRequest, QStringLiteral("请求格式错误"), QStringLiteral("unreadable request"));
    const QString note =
        QStringLiteral("pCode=%1 userSign=%2").arg(nk::log::mask(password.toString()), nk::log::mask(sign.toString()));
    const auto meeting = m_signs ? m_signs->meetingFor(sign.toString(), password.toString()) : std::nullopt;
    // The HTTP status stays 200 here; the client finds the refusal in errorCode.
    if (!meeting) return refuse(200, kUnknownSign, QStringLiteral("无效的用户签名"), note);
    const QJsonObject body{
        {QStringLiteral("errorCode"), 0},
        {QStringLiteral("msg"), QString()},
        {QStringLiteral("shortUrl"), QStringLiteral("https://%1:%2/j/%3").arg(m_host).arg(m_httpsPort).arg(*meeting)},
    };
    return HttpServiceReply::json(200, QJsonDocument(body).toJson(QJsonDocument::Compact),
                                  note + QStringLiteral(" meeting=%1 errorCode=0").arg(*meeting));
}

}  // namespace nk::relay
