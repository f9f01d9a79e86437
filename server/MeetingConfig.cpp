/*
 * Builds, reads and writes the JSON settings of the meeting service: listening address and ports,
 * signing secret, data centres and the list of meetings. loadOrCreate is the way in: with no file
 * at the path it fills one from makeDefault and puts it in place through create, otherwise it
 * parses the file and checks it before handing anything out. Fallbacks come from the members' own
 * initial values, and for the demo meeting's login fields from demoMeeting. toJson gives the text
 * that both save and create write; save replaces a file, while create gives way to one that is
 * already there. Failures come back as a result value plus a message in `error`, which callers
 * must pass as a valid pointer.
 */
#include "MeetingConfig.h"

#include "engine/protocol/LaunchCode.h"
#include "platform/XdgFolders.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace nk::relay {

QString MeetingConfig::defaultPath() { return nk::xdg::configHome() + QStringLiteral("/meetingd.json"); }

namespace {

// Draws 8 characters from the system's random source. The alphabet leaves out l, o, I, O, 0 and 1,
// which are easily misread, so 56 characters remain. `sizeof alphabet - 1` drops the terminating
// NUL, and bounded(56) gives an index from 0 to 55.
QString randomKey() {
    static const char alphabet[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString key;
    for (int i = 0; i < 8; ++i) key += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof alphabet - 1))]);
    return key;
}

// The quick-login fields of a meeting; a file of an earlier start lacks
// them, and the demo meeting then gets its defaults.
void readLoginFields(const QJsonValue& v, MeetingSettings* meeting) {
    // For an id other than "demo" the fallbacks are those of a plain MeetingSettings, so the demo
    // passwords never reach another meeting. meeting->id must therefore be set before this call.
    const MeetingSettings demo = meeting->id == QLatin1String("demo") ? MeetingConfig::demoMeeting() : MeetingSettings{};
    // Only a missing or non-string value takes the fallback. An empty string in the file counts as
    // given, so a demo field can be blanked on purpose.
    const auto text = [&v](const char* key, const QString& fallback) {
        const QJsonValue value = v[QLatin1String(key)];
        return value.isString() ? value.toString() : fallback;
    };
    meeting->nicknameHint = text("nicknameHint", demo.nicknameHint);
    meeting->attendeePassword = text("attendeePassword", demo.attendeePassword);
    meeting->hostPassword = text("hostPassword", demo.hostPassword);
    // Host login is on unless the file holds a boolean false; a missing key or a value of another
    // type leaves it on.
    meeting->hostLoginAllowed = v[QLatin1String("hostLoginAllowed")].toBool(true);
    meeting->hostName = text("hostName", demo.hostName);
    meeting->startTime = text("startTime", demo.startTime);
    meeting->endTime = text("endTime", demo.endTime);
    meeting->feedbackFileHost = text("feedbackFileHost", demo.feedbackFileHost);
    meeting->feedbackInfoHost = text("feedbackInfoHost", demo.feedbackInfoHost);
    meeting->desKey = text("desKey", demo.desKey);
    const QJsonValue participants = v[QLatin1String("participants")];
    // An empty object in the file is a list too: it leaves the demo meeting without the demo
    // participants, which come in only when the key is missing or is no object.
    if (!participants.isObject()) {
        meeting->participants = demo.participants;
        return;
    }
    const QJsonObject list = participants.toObject();
    for (auto it = list.begin(); it != list.end(); ++it) meeting->participants.insert(it.key(), it.value().toString());
}

// A user id is decimal digits; a name is one a launch code carries.
bool validParticipants(const MeetingSettings& meeting) {
    // At most 18 digits keeps an id inside qint64, whose largest value has 19. An empty key fails
    // as well, since at least one digit is needed.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,18}$"));
    for (auto it = meeting.participants.cbegin(); it != meeting.participants.cend(); ++it)
        if (!digits.match(it.key()).hasMatch() || !nk::proto::LaunchCode::isValidName(it.value())) return false;
    return true;
}

// The writing half of readLoginFields: both must use the same key names, or a value saved under
// one name is replaced by its fallback at the next load.
QJsonObject loginFields(const MeetingSettings& meeting) {
    return {{QStringLiteral("nicknameHint"), meeting.nicknameHint},
            {QStringLiteral("attendeePassword"), meeting.attendeePassword},
            {QStringLiteral("hostPassword"), meeting.hostPassword},
            {QStringLiteral("hostLoginAllowed"), meeting.hostLoginAllowed},
            {QStringLiteral("hostName"), meeting.hostName},
            {QStringLiteral("startTime"), meeting.startTime},
            {QStringLiteral("endTime"), meeting.endTime},
            {QStringLiteral("feedbackFileHost"), meeting.feedbackFileHost},
            {QStringLiteral("feedbackInfoHost"), meeting.feedbackInfoHost},
            {QStringLiteral("desKey"), meeting.desKey},
            {QStringLiteral("participants"), QJsonObject::fromVariantMap([&meeting] {
                 // fromVariantMap takes a QVariantMap, so the id-to-name pairs are copied into one
                 // by a lambda that is called on the spot.
                 QVariantMap map;
                 for (auto it = meeting.participants.cbegin(); it != meeting.participants.cend(); ++it)
                     map.insert(it.key(), it.value());
                 return map;
             }())}};
}

}  // namespace

// Serves two callers: makeDefault, which puts it into a new file, and readLoginFields, which takes
// single fields from it for a "demo" entry. The id must stay equal to the literal compared there.
// Each call draws a new desKey; the one in use lasts because it is written to the file with the
// rest.
MeetingSettings MeetingConfig::demoMeeting() {
    MeetingSettings demo;
    demo.id = QStringLiteral("demo");
    demo.name = QStringLiteral("演示会议");
    demo.nicknameHint = QStringLiteral("访客");
    demo.attendeePassword = QStringLiteral("123456");
    demo.hostPassword = QStringLiteral("654321");
    demo.hostName = QStringLiteral("演示主持人");
    demo.feedbackFileHost = QStringLiteral("https://127.0.0.1");
    demo.feedbackInfoHost = QStringLiteral("https://localhost");
    demo.desKey = randomKey();
    demo.participants = {{QStringLiteral("1001"), QStringLiteral("网页访客")},
                         {QStringLiteral("1002"), QStringLiteral("韩梅梅")}};
    return demo;
}

MeetingConfig MeetingConfig::makeDefault() {
    MeetingConfig config;
    // 32 random bytes become 64 hex digits, twice the least length that loadOrCreate accepts. The
    // secret is kept and stored as this hex text and is not decoded here.
    QByteArray secret(32, '\0');
    QRandomGenerator::system()->generate(secret.begin(), secret.end());
    config.secret = secret.toHex();
    config.dataCentres = {{QStringLiteral("local-1"), QStringLiteral("本机线路一")},
                          {QStringLiteral("local-2"), QStringLiteral("本机线路二")}};
    config.meetings = {demoMeeting()};
    return config;
}

std::optional<MeetingConfig> MeetingConfig::loadOrCreate(const QString& path, QString* error) {
    // Every command of the service (a start, --status, --launch-code) may be
    // the first: the one that puts its file in place first makes the secret,
    // and every other reads that file, so that all sign with one secret.
    if (!QFileInfo::exists(path)) {
        // Made for this one attempt. If create reports Created, it is returned as it stands,
        // without reading the file back; otherwise it is dropped along with its secret.
        MeetingConfig config = makeDefault();
        switch (config.create(path, error)) {
        case Created: return config;
        case Failed: return std::nullopt;
        // Another process placed its file between the exists check and the link. Leaving the
        // switch leads on to reading that file, so its secret is the one used.
        case Exists: break;
        }
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    // Catches both text that does not parse and valid JSON whose top level is an array.
    if (!document.isObject()) {
        *error = QStringLiteral("%1 is not a JSON object (%2)").arg(path, parseError.errorString());
        return std::nullopt;
    }
    const QJsonObject root = document.object();
    MeetingConfig config;
    // Each default passed here is the member's initial value, so a file without the key, or with a
    // value of another type, still loads.
    config.listen = root.value(QLatin1String("listen")).toString(config.listen);
    // The ports stay plain ints until their range is checked below; narrowing them at once would
    // hide a bad value.
    const int port = root.value(QLatin1String("port")).toInt(config.port);
    const int httpsPort = root.value(QLatin1String("httpsPort")).toInt(config.httpsPort);
    const int feedbackFilePort = root.value(QLatin1String("feedbackFilePort")).toInt(config.feedbackFilePort);
    const int feedbackInfoPort = root.value(QLatin1String("feedbackInfoPort")).toInt(config.feedbackInfoPort);
    config.uploadPassword = root.value(QLatin1String("uploadPassword")).toString(config.uploadPassword);
    config.packPassword = root.value(QLatin1String("packPassword")).toString(config.packPassword);
    config.secret = root.value(QLatin1String("secret")).toString().toLatin1();
    config.siteId = root.value(QLatin1String("siteId")).toInt(config.siteId);
    // No fallback is passed, so a missing key gives an empty string.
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
        // toInteger keeps the full 64-bit range, where toInt would fall back to the default for a
        // number beyond int.
        meeting.maxSnapshotBytes = v[QLatin1String("maxSnapshotBytes")].toInteger(meeting.maxSnapshotBytes);
        meeting.telephoneService = v[QLatin1String("telephoneService")].toBool(meeting.telephoneService);
        meeting.reconnectWindowMs = v[QLatin1String("reconnectWindowMs")].toInteger(meeting.reconnectWindowMs);
        meeting.audioCodec = v[QLatin1String("audioCodec")].toString(meeting.audioCodec);
        const QJsonObject outcomes = v[QLatin1String("phoneOutcomes")].toObject();
        for (auto it = outcomes.begin(); it != outcomes.end(); ++it) {
            // One unknown outcome fails the whole load instead of being skipped, and the message
            // names the meeting and the number it stands under.
            if (!MeetingSettings::isPhoneOutcome(it.value().toString())) {
                *error = QStringLiteral("%1: meeting \"%2\": bad telephone outcome for %3").arg(path, meeting.id, it.key());
                return std::nullopt;
            }
            meeting.phoneOutcomes.insert(it.key(), it.value().toString());
        }
        readLoginFields(v, &meeting);
        // Runs after every field is filled in, so defaults are checked like values from the file.
        // Zero is accepted for the limits and the reconnect window, but a meeting must admit at
        // least one participant. A single bad meeting refuses the whole file.
        if (!nk::proto::LaunchCode::isValidMeeting(meeting.id) || meeting.maxParticipants < 1 || meeting.maxDocuments < 0 ||
            meeting.maxAnnotationsPerPage < 0 || meeting.maxMediaItems < 0 || meeting.maxSnapshotBytes < 0 ||
            meeting.reconnectWindowMs < 0 || !validParticipants(meeting)) {
            *error = QStringLiteral("%1: bad meeting \"%2\"").arg(path, meeting.id);
            return std::nullopt;
        }
        config.meetings.append(meeting);
    }
    // Must come before the casts below: quint16(70000) would quietly become 4464. Port 0 passes.
    for (const int p : {port, httpsPort, feedbackFilePort, feedbackInfoPort}) {
        if (p < 0 || p > 65535) {
            *error = QStringLiteral("%1: bad port %2").arg(path).arg(p);
            return std::nullopt;
        }
    }
    config.port = quint16(port);
    config.httpsPort = quint16(httpsPort);
    config.feedbackFilePort = quint16(feedbackFilePort);
    config.feedbackInfoPort = quint16(feedbackInfoPort);
    // Checked last, and a missing key ends here too, because it was read as an empty string. No
    // new secret is made for an existing file.
    if (config.secret.size() < 32) {
        *error = QStringLiteral("%1: the secret is missing or shorter than 32 hex digits").arg(path);
        return std::nullopt;
    }
    return config;
}

QByteArray MeetingConfig::toJson() const {
    QJsonArray centres;
    for (const DataCentre& centre : dataCentres)
        centres.append(QJsonObject{{QStringLiteral("id"), centre.id}, {QStringLiteral("name"), centre.name}});
    QJsonArray list;
    for (const MeetingSettings& meeting : meetings) {
        // The login fields form the base object, and the other settings are inserted into it under
        // keys of their own.
        QJsonObject entry = loginFields(meeting);
        entry.insert(QStringLiteral("id"), meeting.id);
        entry.insert(QStringLiteral("name"), meeting.name);
        entry.insert(QStringLiteral("maxParticipants"), meeting.maxParticipants);
        entry.insert(QStringLiteral("maxDocuments"), meeting.maxDocuments);
        entry.insert(QStringLiteral("maxAnnotationsPerPage"), meeting.maxAnnotationsPerPage);
        entry.insert(QStringLiteral("maxMediaItems"), meeting.maxMediaItems);
        entry.insert(QStringLiteral("maxSnapshotBytes"), meeting.maxSnapshotBytes);
        entry.insert(QStringLiteral("telephoneService"), meeting.telephoneService);
        entry.insert(QStringLiteral("reconnectWindowMs"), meeting.reconnectWindowMs);
        QJsonObject outcomes;
        for (auto it = meeting.phoneOutcomes.cbegin(); it != meeting.phoneOutcomes.cend(); ++it) outcomes.insert(it.key(), it.value());
        // Left out when there are none; the reader takes a missing key as an empty object, so
        // nothing is lost.
        if (!outcomes.isEmpty()) entry.insert(QStringLiteral("phoneOutcomes"), outcomes);
        list.append(entry);
    }
    const QJsonObject root{{QStringLiteral("listen"), listen},      {QStringLiteral("port"), port},
                           {QStringLiteral("httpsPort"), httpsPort},
                           {QStringLiteral("feedbackFilePort"), feedbackFilePort},
                           {QStringLiteral("feedbackInfoPort"), feedbackInfoPort},
                           {QStringLiteral("uploadPassword"), uploadPassword},
                           {QStringLiteral("packPassword"), packPassword},
                           {QStringLiteral("secret"), QString::fromLatin1(secret)},
                           {QStringLiteral("siteId"), siteId},      {QStringLiteral("webApiUrl"), webApiUrl},
                           {QStringLiteral("dataCentres"), centres}, {QStringLiteral("meetings"), list}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Replaces whatever is at `path`. QSaveFile writes to a temporary file and renames it on commit,
// so a failure leaves the former file as it was.
bool MeetingConfig::save(const QString& path, QString* error) const {
    nk::xdg::ensureFolder(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    // The text holds the secret and the passwords, so only the owner may read it. This is set
    // before the content is written.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The result needs no check here: QSaveFile remembers a failed write, and commit then returns
    // false.
    file.write(toJson());
    if (!file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

// Places the file only if none is there. Exists is an ordinary outcome and leaves `error`
// untouched; only Failed sets it. The temporary file lies in the target's own folder because a
// hard link cannot cross file systems.
MeetingConfig::CreateResult MeetingConfig::create(const QString& path, QString* error) const {
    const QString folder = QFileInfo(path).absolutePath();
    nk::xdg::ensureFolder(folder);
    // Written whole under a name of its own, then linked to its place, which
    // fails when a file is there: a reader never sees half a file, and a
    // file another process put there first stays.
    QTemporaryFile file(folder + QStringLiteral("/.meetingd-XXXXXX.tmp"));
    if (!file.open()) {
        *error = QStringLiteral("cannot write in %1: %2").arg(folder, file.errorString());
        return Failed;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray bytes = toJson();
    // The order matters: flush hands Qt's buffer to the system, then fsync brings it to disk, and
    // only then may the final name appear. A short write, as on a full disk, ends here with
    // nothing at `path`.
    if (file.write(bytes) != bytes.size() || !file.flush() || ::fsync(file.handle()) != 0) {
        *error = QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString());
        return Failed;
    }
    // After success the content has two names. QTemporaryFile removes its own when it goes out of
    // scope, and the file lives on under `path`.
    if (::link(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) == 0) return Created;
    if (errno == EEXIST) return Exists;
    *error = QStringLiteral("cannot write %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    return Failed;
}

// A linear search in file order; if two entries share an id, the first is found. The pointer leads
// into `meetings` and holds only while that list is unchanged; an unknown id gives null.
const MeetingSettings* MeetingConfig::meeting(const QString& id) const {
    for (const MeetingSettings& m : meetings)
        if (m.id == id) return &m;
    return nullptr;
}

}  // namespace nk::relay
