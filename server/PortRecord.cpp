/*
 * Keeps a small JSON record of a running service's pid, host and ports. The path comes from
 * pathFor; write stores what serialize produces, and readLive passes the file's bytes through
 * parse before asking isRunning about the pid. Reading failures come back as nullopt, writing
 * failures as false with an optional error text.
 */
#include "PortRecord.h"

#include "platform/XdgFolders.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <cerrno>
#include <csignal>

namespace nk::relay {

namespace {

constexpr qsizetype kMaxRecordBytes = 4096;

}  // namespace

QString PortRecord::pathFor(const QString& configPath) {
    const QString folder = nk::xdg::runtimeFolder();
    if (folder.isEmpty()) return QString();
    // One record per configuration file, whatever path names it.
    const QString canonical = QFileInfo(configPath).absoluteFilePath();
    // Sixteen hex digits of the digest give a name of fixed length without slashes, and the same
    // absolute path leads to the same file on each run.
    const QByteArray digest = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return folder + QStringLiteral("/meetingd-") + QString::fromLatin1(digest) + QStringLiteral(".json");
}

QByteArray PortRecord::serialize() const {
    QJsonObject portsObject;
    for (auto it = ports.cbegin(); it != ports.cend(); ++it) portsObject.insert(it.key(), int(it.value()));
    const QJsonObject root{{QStringLiteral("pid"), pid}, {QStringLiteral("host"), host}, {QStringLiteral("ports"), portsObject}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

std::optional<PortRecord> PortRecord::parse(const QByteArray& bytes) {
    if (bytes.size() > kMaxRecordBytes) return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    const QJsonObject root = document.object();
    PortRecord record;
    // A missing or non-integer pid becomes 0 here, which the check below refuses.
    record.pid = root.value(QLatin1String("pid")).toInteger(0);
    record.host = root.value(QLatin1String("host")).toString();
    if (record.pid <= 0 || record.host.isEmpty() || record.host.size() > 253) return std::nullopt;
    const QJsonObject portsObject = root.value(QLatin1String("ports")).toObject();
    for (auto it = portsObject.constBegin(); it != portsObject.constEnd(); ++it) {
        const qint64 port = it.value().toInteger(0);
        if (port <= 0 || port > 65535) return std::nullopt;
        record.ports.insert(it.key(), quint16(port));
    }
    if (!record.ports.contains(QLatin1String(kRelay))) return std::nullopt;
    // Escapes and spelled-out numbers can make the written form longer than
    // the one read; a record whose written form is beyond the limit is not one.
    if (record.serialize().size() > kMaxRecordBytes) return std::nullopt;
    return record;
}

bool PortRecord::write(const QString& path, QString* error) const {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = file.errorString();
        return false;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(serialize());
    // Until commit() renames it into place, the content sits in a temporary file. A failed write()
    // above also makes commit() fail, so one check covers both.
    if (!file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}

std::optional<PortRecord> PortRecord::readLive(const QString& path) {
    if (path.isEmpty()) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // Asks for one byte past the limit, so that a longer file fails parse's size check instead of
    // being cut to fit.
    std::optional<PortRecord> record = parse(file.read(kMaxRecordBytes + 1));
    if (!record || !isRunning(record->pid)) return std::nullopt;
    return record;
}

bool PortRecord::isRunning(qint64 pid) {
    // Refuses a pid that pid_t cannot hold: with a 32-bit pid_t, 4294967297 would narrow to 1 and
    // another process would be probed.
    if (pid <= 0 || pid != qint64(pid_t(pid))) return false;
    // Signal 0 delivers nothing and only tests for existence; EPERM means the process exists but
    // this user may not signal it.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

}  // namespace nk::relay
