/*
 * Takes feedback uploads in two steps: checkHead judges the request's head, then a FeedbackUpload
 * writes the body to disk. startUpload hands that object to the caller, to be fed chunk by chunk,
 * while answer feeds it a body already in memory, so both ways share the same checks and the same
 * writing. A reply with status 0 from checkHead means that no check failed, and any other reply is
 * returned to the client as it is. The file appears under its final name only when finish commits
 * it.
 */
#include "FeedbackStore.h"

#include "platform/Log.h"
#include "platform/XdgFolders.h"

#include <QCryptographicHash>
#include <QFile>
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
        // The split is at the first '=', so "fid=a=b" gives the value "a=b". Pairs without a name
        // or without '=' are skipped, and of a repeated field the first one counts.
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
        // The ranges are spelled out so that the locale has no say in what counts as a letter;
        // bytes above 127 are refused.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        QByteArrayView("-_.~()+%").contains(c);
        if (!ok) return false;
    }
    return true;
}

// Gathers the differences of all bytes instead of stopping at the first, so that the time taken
// does not show how much of a digest matched. Only a different length returns early.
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

HttpServiceReply FeedbackStore::checkHead(Kind kind, const HttpServiceRequest& request, qint64 bodyLength, QString* note) const {
    const QMap<QByteArray, QByteArray> fields = queryFields(request.query);
    const QByteArray fid = fields.value("fid");
    *note = QStringLiteral("%1 fid=%2 fsize=%3 range=%4 agent=\"%5\"")
                .arg(kind == Kind::File ? QStringLiteral("file") : QStringLiteral("info"),
                     nk::log::field(QString::fromLatin1(fid), 255), nk::log::field(QString::fromLatin1(fields.value("fsize")), 20),
                     nk::log::field(QString::fromLatin1(request.header("range")), 40),
                     nk::log::field(QString::fromUtf8(request.header("user-agent")), 120));
    // The note is already filled in here, so each refusal below can name the request in the log.
    // The first check that fails decides the answer.
    if (request.method != "POST") return refuse(405, QStringLiteral("POST only"), *note);
    if (request.path != "/") return refuse(404, QStringLiteral("no such path"), *note);
    // Of "ver" and "range" only the presence matters, "ver" having to be non-empty as well; the
    // range that is compared further down is the header's.
    if (fields.value("ver").isEmpty() || !fields.contains("range") || !isStorableID(fid))
        return refuse(400, QStringLiteral("bad query"), *note);
    // The hex digits are upper case and the comparison is byte by byte, so the same digest sent in
    // lower case is refused.
    const QByteArray expected =
        QCryptographicHash::hash(fid + m_uploadPassword.toUtf8(), QCryptographicHash::Md5).toHex().toUpper();
    if (!sameText(fields.value("check"), expected)) return refuse(403, QStringLiteral("wrong check"), *note);
    bool sizeOk = false;
    const qint64 size = fields.value("fsize").toLongLong(&sizeOk);
    if (!sizeOk || size != bodyLength) return refuse(400, QStringLiteral("fsize is not the body's size"), *note);
    // A size exactly at the limit still passes: 67108864 bytes for a file, 1048576 for an info
    // record.
    if (size > (kind == Kind::File ? kFileLimit : kInfoLimit)) return refuse(413, QStringLiteral("too large"), *note);
    // A body of 100 bytes needs "bytes=0-99". An empty one has no last byte, so its range ends at
    // the dash.
    const QByteArray range = size > 0 ? "bytes=0-" + QByteArray::number(size - 1) : QByteArray("bytes=0-");
    if (request.header("range") != range) return refuse(416, QStringLiteral("the range is not the whole body"), *note);
    return HttpServiceReply::json(0, {});
}

namespace {

// Writes the body into a temporary file beside its place; only a complete
// body takes the place (a cut one leaves nothing).
class FeedbackUpload : public HttpUpload {
public:
    FeedbackUpload(const QString& path, QString fid, QString note) : m_file(path), m_fid(std::move(fid)), m_note(std::move(note)) {
        // The store and its folders are the owner's only, and each file from
        // its first byte: a diagnosis package holds a participant's logs.
        const QString folder = QFileInfo(path).absolutePath();
        // The folder has to exist before its permissions are set and before the open, since
        // QSaveFile creates its temporary file beside the target.
        nk::xdg::ensureFolder(folder);
        // Two levels are restricted: the store itself and its "files" or "info" folder.
        for (const QString& f : {QFileInfo(folder).absolutePath(), folder})
            QFile::setPermissions(f, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // A constructor has no result to return, so a failure is kept in m_ok and reaches the
        // client through finish as status 500.
        m_ok = m_file.open(QIODevice::WriteOnly) && m_file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    bool write(const QByteArray& chunk) override {
        // Once false, m_ok stays false and later chunks are not written, so a body with a gap in
        // it cannot be committed.
        m_ok = m_ok && m_file.write(chunk) == chunk.size();
        return m_ok;
    }
    HttpServiceReply finish() override {
        // commit renames the temporary file into place, so a second upload with the same file ID
        // replaces the first. Without a commit, QSaveFile discards what was written when it is
        // destroyed.
        if (!m_ok || !m_file.commit()) return refuse(500, QStringLiteral("cannot store the file"), m_note);
        const QJsonObject body{{QStringLiteral("result"), QStringLiteral("ok")}, {QStringLiteral("fid"), m_fid}};
        return HttpServiceReply::json(200, QJsonDocument(body).toJson(QJsonDocument::Compact), m_note + QStringLiteral(" stored"));
    }

private:
    QSaveFile m_file;
    QString m_fid;
    QString m_note;
    bool m_ok = false;
};

}  // namespace

HttpServiceReply FeedbackStore::startUpload(Kind kind, const HttpServiceRequest& head, std::unique_ptr<HttpUpload>* upload) const {
    bool lengthOk = false;
    const qint64 length = head.header("content-length").toLongLong(&lengthOk);
    QString note;
    // The length is the one the client declares, as no body has been read yet; answer passes the
    // real size instead.
    HttpServiceReply refusal = checkHead(kind, head, lengthOk ? length : -1, &note);
    if (refusal.status != 0) return refusal;
    // isStorableID has already limited the ID to ASCII characters, so reading it as Latin-1
    // changes nothing.
    const QByteArray fid = queryFields(head.query).value("fid");
    *upload = std::make_unique<FeedbackUpload>(pathFor(kind, QString::fromLatin1(fid)), QString::fromLatin1(fid), note);
    return {};
}

HttpServiceReply FeedbackStore::answer(Kind kind, const HttpServiceRequest& request) const {
    QString note;
    if (HttpServiceReply refusal = checkHead(kind, request, request.body.size(), &note); refusal.status != 0) return refusal;
    const QByteArray fid = queryFields(request.query).value("fid");
    FeedbackUpload file(pathFor(kind, QString::fromLatin1(fid)), QString::fromLatin1(fid), note);
    // The result can be ignored here, because finish looks at the same m_ok.
    file.write(request.body);
    return file.finish();
}

}  // namespace nk::relay
