#include "MeetingConfig.h"

#include "engine/protocol/LaunchCode.h"
#include "platform/XdgFolders.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSaveFile>

namespace nk::relay {

QString MeetingConfig::defaultPath() { return nk::xdg::configHome() + QStringLiteral("/meetingd.json"); }

MeetingConfig MeetingConfig::makeDefault() {
    MeetingConfig config;
    QByteArray secret(32, '\0');
    QRandomGenerator::system()->generate(secret.begin(), secret.end());
    config.secret = secret.toHex();
    config.dataCentres = {{QStringLiteral("local-1"), QStringLiteral("本机线路一")},
                          {QStringLiteral("local-2"), QStringLiteral("本机线路二")}};
    MeetingSettings demo;
    demo.id = QStringLiteral("demo");
    demo.name = QStringLiteral("演示会议");
    config.meetings = {demo};
    return config;
}

std::optional<MeetingConfig> MeetingConfig::loadOrCreate(const QString& path, QString* error) {
    if (!QFileInfo::exists(path)) {
        MeetingConfig config = makeDefault();
        if (!config.save(path, error)) return std::nullopt;
        return config;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!document.isObject()) {
        *error = QStringLiteral("%1 is not a JSON object (%2)").arg(path, parseError.errorString());
        return std::nullopt;
    }
    const QJsonObject root = document.object();
    MeetingConfig config;
    config.listen = root.value(QLatin1String("listen")).toString(config.listen);
    const int port = root.value(QLatin1String("port")).toInt(config.port);
    config.secret = root.value(QLatin1String("secret")).toString().toLatin1();
    config.siteId = root.value(QLatin1String("siteId")).toInt(config.siteId);
    config.webApiUrl = root.value(QLatin1String("webApiUrl")).toString();
    for (const QJsonValue& v : root.value(QLatin1String("dataCentres")).toArray())
        config.dataCentres.append({v[QLatin1String("id")].toString(), v[QLatin1String("name")].toString()});
    for (const QJsonValue& v : root.value(QLatin1String("meetings")).toArray()) {
        MeetingSettings meeting;
        meeting.id = v[QLatin1String("id")].toString();
        meeting.name = v[QLatin1String("name")].toString();
        meeting.maxParticipants = v[QLatin1String("maxParticipants")].toInt(meeting.maxParticipants);
        meeting.maxDocuments = v[QLatin1String("maxDocuments")].toInt(meeting.maxDocuments);
        meeting.maxAnnotationsPerPage = v[QLatin1String("maxAnnotationsPerPage")].toInt(meeting.maxAnnotationsPerPage);
        meeting.maxMediaItems = v[QLatin1String("maxMediaItems")].toInt(meeting.maxMediaItems);
        meeting.maxSnapshotBytes = v[QLatin1String("maxSnapshotBytes")].toInteger(meeting.maxSnapshotBytes);
        if (!nk::proto::LaunchCode::isValidMeeting(meeting.id) || meeting.maxParticipants < 1 || meeting.maxDocuments < 0 ||
            meeting.maxAnnotationsPerPage < 0 || meeting.maxMediaItems < 0 || meeting.maxSnapshotBytes < 0) {
            *error = QStringLiteral("%1: bad meeting \"%2\"").arg(path, meeting.id);
            return std::nullopt;
        }
        config.meetings.append(meeting);
    }
    if (port < 0 || port > 65535) {
        *error = QStringLiteral("%1: bad port %2").arg(path).arg(port);
        return std::nullopt;
    }
    config.port = quint16(port);
    if (config.secret.size() < 32) {
        *error = QStringLiteral("%1: the secret is missing or shorter than 32 hex digits").arg(path);
        return std::nullopt;
    }
    return config;
}

bool MeetingConfig::save(const QString& path, QString* error) const {
    QJsonArray centres;
    for (const DataCentre& centre : dataCentres)
        centres.append(QJsonObject{{QStringLiteral("id"), centre.id}, {QStringLiteral("name"), centre.name}});
    QJsonArray list;
    for (const MeetingSettings& meeting : meetings)
        list.append(QJsonObject{{QStringLiteral("id"), meeting.id},
                                {QStringLiteral("name"), meeting.name},
                                {QStringLiteral("maxParticipants"), meeting.maxParticipants},
                                {QStringLiteral("maxDocuments"), meeting.maxDocuments},
                                {QStringLiteral("maxAnnotationsPerPage"), meeting.maxAnnotationsPerPage},
                                {QStringLiteral("maxMediaItems"), meeting.maxMediaItems},
                                {QStringLiteral("maxSnapshotBytes"), meeting.maxSnapshotBytes}});
    const QJsonObject root{{QStringLiteral("listen"), listen},      {QStringLiteral("port"), port},
                           {QStringLiteral("secret"), QString::fromLatin1(secret)},
                           {QStringLiteral("siteId"), siteId},      {QStringLiteral("webApiUrl"), webApiUrl},
                           {QStringLiteral("dataCentres"), centres}, {QStringLiteral("meetings"), list}};
    nk::xdg::ensureFolder(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    if (!file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

const MeetingSettings* MeetingConfig::meeting(const QString& id) const {
    for (const MeetingSettings& m : meetings)
        if (m.id == id) return &m;
    return nullptr;
}

}  // namespace nk::relay
