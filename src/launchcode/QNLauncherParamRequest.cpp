/*
 * Builds the XML request that asks a launch code's service for the join parameters, and extracts
 * the participant name from the reply. The launch-code map is checked first, so no request exists
 * without three ids and an https address. The reply is unwrapped in layers: XML, then base64, then
 * UTF-8, then lines of text, with the return code telling an unreadable answer from a refused one.
 */
#include "QNLauncherParamRequest.h"

#include "platform/Log.h"
#include "util/QNXMLReader.h"

#include <QStringDecoder>
#include <QUrl>

namespace {

// Works in one pass over the source characters, so the ampersands it writes are not escaped again:
// a&b<c becomes a&amp;b&lt;c.
QString xmlEscaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
            case '&': out += QLatin1String("&amp;"); break;
            case '<': out += QLatin1String("&lt;"); break;
            case '>': out += QLatin1String("&gt;"); break;
            case '"': out += QLatin1String("&quot;"); break;
            case '\'': out += QLatin1String("&apos;"); break;
            default: out += c;
        }
    }
    return out;
}

// A text value of the reader's result: an element holding only text
// collapses into a string; an empty element stays an empty map.
QString textValue(const QVariant& value) {
    // Missing elements and elements with children also give an empty string, which callers treat
    // as no value.
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

}  // namespace

QByteArray QNLauncherParamRequest::bodyWithIds(const QString& evtID, const QString& userID, const QString& siteID) {
    const QString document = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") +
                             QStringLiteral("<getEventParam>") + QStringLiteral("<eventId>") + xmlEscaped(evtID) +
                             QStringLiteral("</eventId>") + QStringLiteral("<userId>") + xmlEscaped(userID) +
                             QStringLiteral("</userId>") + QStringLiteral("<siteId>") + xmlEscaped(siteID) +
                             QStringLiteral("</siteId>") + QStringLiteral("</getEventParam>");
    return document.toUtf8();
}

std::optional<nk::HttpRequest> QNLauncherParamRequest::requestWithLauncherCode(const QVariantMap& launcherCode) {
    const QString api = launcherCode.value(QStringLiteral("api")).toString();
    const QString evtID = launcherCode.value(QStringLiteral("evtID")).toString();
    const QString userID = launcherCode.value(QStringLiteral("userID")).toString();
    const QString siteID = launcherCode.value(QStringLiteral("siteID")).toString();
    // An id absent from the map reads as an empty string and is caught here too.
    if (evtID.isEmpty() || userID.isEmpty() || siteID.isEmpty()) return std::nullopt;

    const QUrl url(api, QUrl::StrictMode);
    // An empty api also ends here, since an empty QUrl is not valid. QUrl lowercases the scheme,
    // so HTTPS in capitals passes the comparison.
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        nk::log::write(QStringLiteral("getEventParam: the launch code's api is not an https address"));
        return std::nullopt;
    }

    nk::HttpRequest request;
    request.method = nk::HttpRequest::Method::Post;
    request.url = url;
    request.body = bodyWithIds(evtID, userID, siteID);
    request.contentType = "text/xml";
    request.headers.append(qMakePair(QByteArray("Connection"), QByteArray("Keep-Alive")));
    request.timeoutMs = kTimeoutMs;
    // Raw answer mode: no expected content type.
    request.acceptedContentTypes.clear();
    nk::log::write(QStringLiteral("param:\n%1").arg(QString::fromUtf8(request.body)));
    return request;
}

// The output name is written only when 1 is returned, and a null pointer is accepted. Failures in
// the outer XML give -1; once the result is ok, every failure in the parameter text gives 0.
int QNLauncherParamRequest::checkResponseXMLString(const QString& text, QString* userName) {
    if (text.isEmpty()) return -1;
    const std::optional<QVariantMap> document = QNXMLReader::dictionaryForXMLString(text);
    if (!document) return -1;
    const QVariant root = document->value(QStringLiteral("getEventParamResponse"));
    if (root.typeId() != QMetaType::QVariantMap) return -1;
    const QVariantMap response = root.toMap();
    const QString result = textValue(response.value(QStringLiteral("result")));
    if (result.isEmpty()) return -1;

    if (result == QLatin1String("fail")) {
        nk::log::write(QStringLiteral("fail reason: %1").arg(textValue(response.value(QStringLiteral("reason")))));
        return 0;
    }
    if (result != QLatin1String("ok")) return -1;

    const QByteArray encoded = textValue(response.value(QStringLiteral("param"))).toLatin1();
    // Without the abort option Qt would skip invalid characters and decode the rest; with it, one
    // such character refuses the answer.
    const auto decoded = QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return 0;
    // Stateless makes a sequence cut off at the end count as an error instead of being held for a
    // further call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString param = utf8(*decoded);
    // The error state is meaningful only after the conversion to QString above has run.
    if (utf8.hasError()) return 0;

    const QLatin1String key("UserName=");
    const qsizetype p = param.indexOf(key, 0, Qt::CaseInsensitive);
    if (p < 0) return 0;
    // The name must be closed by a line feed; text that ends without one is refused.
    const qsizetype e = param.indexOf(QLatin1Char('\n'), p);
    if (e < 0) return 0;
    // For UserName=Ann and a line feed at the start of the text, p is 0, e is 12 and the key is 9
    // long, so 3 characters remain: Ann.
    const QString name = param.mid(p + key.size(), e - p - key.size());
    if (name.isEmpty()) return 0;
    if (userName) *userName = name;
    return 1;
}
