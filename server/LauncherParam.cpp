/*
 * Answers a client's XML question whether a user may enter an event, and builds the launch link
 * that leads to that question. answer() runs the request through parseQuery(), then compares site,
 * event and user with the configuration in that order; the first mismatch decides the reason.
 * reply() writes the refusals and the success alike, so they share one form and one log note.
 * Requests change no state here, so each stands by itself.
 */
#include "LauncherParam.h"

#include "platform/Log.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace nk::relay {

namespace {

QString hexOf(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex()); }

}  // namespace

LauncherParam::LauncherParam(MeetingConfig config) : m_config(std::move(config)) {}

std::optional<EventParamQuery> LauncherParam::parseQuery(const QByteArray& body, QString* error) {
    const auto refuse = [error](const QString& why) -> std::optional<EventParamQuery> {
        if (error) *error = why;
        return std::nullopt;
    };
    QXmlStreamReader xml(body);
    if (!xml.readNextStartElement()) return refuse(QStringLiteral("no document"));
    if (xml.name() != QLatin1String("getEventParam")) return refuse(QStringLiteral("root is not getEventParam"));
    EventParamQuery query;
    bool seen[3] = {false, false, false};
    while (xml.readNextStartElement()) {
        const QString name = xml.name().toString();
        QString* field = nullptr;
        int index = -1;
        if (name == QLatin1String("eventId")) field = &query.eventId, index = 0;
        else if (name == QLatin1String("userId")) field = &query.userId, index = 1;
        else if (name == QLatin1String("siteId")) field = &query.siteId, index = 2;
        if (!field) return refuse(QStringLiteral("unexpected element %1").arg(name.left(64)));
        // Without this a second eventId would silently replace the first.
        if (seen[index]) return refuse(QStringLiteral("%1 given twice").arg(name));
        seen[index] = true;
        // Text only: a child element is an error.
        *field = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement).trimmed();
        if (xml.hasError()) break;
    }
    // readNextStartElement() answers false both at the end of the root and on an error, so only
    // this check tells the two apart.
    if (xml.hasError()) return refuse(QStringLiteral("not well-formed: %1").arg(xml.errorString()));
    // Nothing may follow the root element.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() || (xml.isCharacters() && !xml.isWhitespace()))
            return refuse(QStringLiteral("content after the document"));
    }
    if (xml.hasError() && xml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
        return refuse(QStringLiteral("not well-formed: %1").arg(xml.errorString()));
    // An element that is given but empty counts as seen; the lookups in answer() decide about its
    // empty text.
    if (!seen[0] || !seen[1] || !seen[2]) return refuse(QStringLiteral("eventId, userId or siteId missing"));
    return query;
}

HttpServiceReply LauncherParam::reply(int status, const QString& result, const QString& reason,
                                      const QString& userName, const QString& note) {
    QByteArray body;
    QXmlStreamWriter xml(&body);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("getEventParamResponse"));
    xml.writeTextElement(QStringLiteral("result"), result);
    if (!reason.isEmpty()) xml.writeTextElement(QStringLiteral("reason"), reason);
    // Only a success passes a name. For the name Guest, "UserName=Guest" and a line feed become
    // VXNlck5hbWU9R3Vlc3QK; base64 carries the line feed and names beyond ASCII through the XML
    // unchanged.
    if (!userName.isEmpty())
        xml.writeTextElement(QStringLiteral("param"),
                             QString::fromLatin1((QStringLiteral("UserName=") + userName + QLatin1Char('\n')).toUtf8().toBase64()));
    xml.writeEndElement();
    xml.writeEndDocument();
    HttpServiceReply answer;
    answer.status = status;
    answer.contentType = "text/xml;charset=UTF-8";
    answer.body = body;
    answer.logNote = note + QStringLiteral(" result=%1").arg(result) +
                     (reason.isEmpty() ? QString() : QStringLiteral(" reason=\"%1\"").arg(reason));
    return answer;
}

// The HTTP status tells only whether the request could be read: 405 for another method, 400 for a
// bad document. An unknown site, event or user is a readable question, so it gets 200 with the
// result "fail".
HttpServiceReply LauncherParam::answer(const HttpServiceRequest& request) const {
    if (request.method != "POST") return reply(405, QStringLiteral("fail"), QStringLiteral("POST required"), {}, {});
    QString error;
    const std::optional<EventParamQuery> query = parseQuery(request.body, &error);
    if (!query) return reply(400, QStringLiteral("fail"), QStringLiteral("malformed request: %1").arg(error), {}, {});
    const QString note = QStringLiteral("event=%1 user=%2 site=%3")
                             .arg(nk::log::field(query->eventId, 64), nk::log::field(query->userId, 32),
                                  nk::log::field(query->siteId, 16));
    // Compared as text: for site 7 only "7" matches, not "07".
    if (query->siteId != QString::number(m_config.siteId))
        return reply(200, QStringLiteral("fail"), QStringLiteral("unknown site"), {}, note);
    const MeetingSettings* meeting = m_config.meeting(query->eventId);
    if (!meeting) return reply(200, QStringLiteral("fail"), QStringLiteral("unknown event"), {}, note);
    const auto participant = meeting->participants.constFind(query->userId);
    if (participant == meeting->participants.constEnd())
        return reply(200, QStringLiteral("fail"), QStringLiteral("unknown user"), {}, note);
    return reply(200, QStringLiteral("ok"), {}, *participant, note);
}

QString LauncherParam::apiAddress(const QString& host, quint16 httpsPort) {
    return QStringLiteral("https://%1:%2%3").arg(host).arg(httpsPort).arg(QLatin1String(kPath));
}

QString LauncherParam::launchLink(const QString& api, const MeetingSettings& meeting, const QString& userId,
                                  qint32 siteId) {
    if (meeting.attendeePassword.isEmpty()) return QString();
    const QString lines = QStringLiteral("api=%1\nevtID=%2\nuserID=%3\nsiteID=%4\nupdateRoot=\nproductName=netkorvel\n"
                                         "productLang=zh_CN\n")
                              .arg(api, meeting.id, userId)
                              .arg(siteId);
    // Hex digits contain no hyphen, so the one between the two parts divides them without doubt. A
    // password "ab1" makes the link end in "-616231".
    return QStringLiteral("netkorvel://") + hexOf(lines.toUtf8()) + QLatin1Char('-') +
           hexOf(meeting.attendeePassword.toUtf8());
}

}  // namespace nk::relay
