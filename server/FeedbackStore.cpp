#include "FeedbackStore.h"

#include "platform/XdgFolders.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSaveFile>

namespace nk::relay {

namespace {

// The raw query fields: the check digest covers the file ID as sent.
QMap<QByteArray, QByteArray> queryFields(const QByteArray& query) {
    QMap<QByteArray, QByteArray> fields;
    for (const QByteArray& pair : query.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        if (eq > 0 && !fields.contains(pair.left(eq))) fields.insert(pair.left(eq), pair.mid(eq + 1));
    }
    return fields;
}

// Escaped file IDs only: letters, digits, "-_.~()+%", not starting with a
// dot, so that it is one plain name inside the store.
bool isStorableID(const QByteArray& id) {
    if (id.isEmpty() || id.size() > 255 || id.startsWith('.')) return false;
    for (const char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        QByteArrayView("-_.~()+%").contains(c);
        if (!ok) return false;
    }
    return true;
}

bool sameText(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

HttpServiceReply refuse(int status, const QString& reason, const QString& note) {
    const QJsonObject body{{QStringLiteral("result"), QStringLiteral("fail")}, {QStringLiteral("reason"), reason}};
    return HttpServiceReply::json(status, QJsonDocument(body).toJson(QJsonDocument::Compact),
                                  note + QStringLiteral(" refused: ") + reason);
}

}  // namespace

FeedbackStore::FeedbackStore(QString folder, QString uploadPassword)
    : m_folder(std::move(folder)), m_uploadPassword(std::move(uploadPassword)) {}

QString FeedbackStore::defaultFolder() { return nk::xdg::dataHome() + QStringLiteral("/meetingd-feedback"); }

QString FeedbackStore::pathFor(Kind kind, const QString& fileID) const {
    return kind == Kind::File ? m_folder + QStringLiteral("/files/") + fileID
                              : m_folder + QStringLiteral("/info/") + fileID + QStringLiteral(".json");
}

HttpServiceReply FeedbackStore::answer(Kind kind, const HttpServiceRequest& request) const {
    const QMap<QByteArray, QByteArray> fields = queryFields(request.query);
    const QByteArray fid = fields.value("fid");
    const QString note = QStringLiteral("%1 fid=%2 fsize=%3 range=%4 agent=\"%5\"")
                             .arg(kind == Kind::File ? QStringLiteral("file") : QStringLiteral("info"),
                                  QString::fromLatin1(fid.left(255)), QString::fromLatin1(fields.value("fsize").left(20)),
                                  QString::fromLatin1(request.header("range").left(40)),
                                  QString::fromUtf8(request.header("user-agent").left(120)));
    if (request.method != "POST") return refuse(405, QStringLiteral("POST only"), note);
    if (request.path != "/") return refuse(404, QStringLiteral("no such path"), note);
    if (fields.value("ver").isEmpty() || !fields.contains("range") || !isStorableID(fid))
        return refuse(400, QStringLiteral("bad query"), note);
    const QByteArray expected =
        QCryptographicHash::hash(fid + m_uploadPassword.toUtf8(), QCryptographicHash::Md5).toHex().toUpper();
    if (!sameText(fields.value("check"), expected)) return refuse(403, QStringLiteral("wrong check"), note);
    bool sizeOk = false;
    const qint64 size = fields.value("fsize").toLongLong(&sizeOk);
    if (!sizeOk || size != request.body.size()) return refuse(400, QStringLiteral("fsize is not the body's size"), note);
    const QByteArray range = size > 0 ? "bytes=0-" + QByteArray::number(size - 1) : QByteArray("bytes=0-");
    if (request.header("range") != range) return refuse(416, QStringLiteral("the range is not the whole body"), note);

    const QString path = pathFor(kind, QString::fromLatin1(fid));
    nk::xdg::ensureFolder(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(request.body) != request.body.size() || !file.commit())
        return refuse(500, QStringLiteral("cannot store the file"), note);
    const QJsonObject body{{QStringLiteral("result"), QStringLiteral("ok")}, {QStringLiteral("fid"), QString::fromLatin1(fid)}};
    return HttpServiceReply::json(200, QJsonDocument(body).toJson(QJsonDocument::Compact), note + QStringLiteral(" stored"));
}

}  // namespace nk::relay
