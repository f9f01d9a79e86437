#pragma once
// One meeting's settings from the configuration file: its id and name, the
// caps that bound what its participants can make the service hold, and the
// quick login's view of it.

#include <QMap>
#include <QString>

namespace nk::relay {

struct MeetingSettings {
    QString id;
    QString name;
    // Participants present at once, telephone participants included.
    int maxParticipants = 2000;
    // Documents open at once.
    int maxDocuments = 32;
    // Annotations on one page of a document.
    int maxAnnotationsPerPage = 4096;
    // Live-on-demand media items.
    int maxMediaItems = 64;
    // The documents and annotations a newcomer is sent, as encoded JSON.
    // 128 MiB: room for 16 documents at the largest image page (4 MiB, about
    // 5.6 MB in base64) and their annotations.
    qint64 maxSnapshotBytes = 128LL * 1024 * 1024;
    // The quick login's view of the meeting. An empty password admits no one
    // with that role; empty times leave the meeting open at that end.
    QString nicknameHint{};
    QString attendeePassword{};
    QString hostPassword{};
    bool hostLoginAllowed = true;
    QString hostName{};
    QString startTime{};  // ISO 8601, UTC when no offset is given
    QString endTime{};
    // Hosts of the feedback upload servers (scheme and host).
    QString feedbackFileHost{};
    QString feedbackInfoHost{};
    // Key of the passwords' DES encryption in the quick-login answer.
    QString desKey{};
    // Whether calls out to telephones are offered, and how a called number
    // behaves, by its digits: "answer" (also every number not listed), "busy",
    // "no answer" or "silent" (no end is ever reported).
    bool telephoneService = true;
    // How long a participant whose connection was lost keeps its place
    // (id, roles, hands, status) for its return; 0 lets it leave at once.
    qint64 reconnectWindowMs = 60000;
    QMap<QString, QString> phoneOutcomes{};
    // The sound codec its participants' engines must speak, as hellos name it.
    QString audioCodec = QStringLiteral("opus/48000/1");
    // The participants a launch link may name: user id (decimal digits) to
    // the name the launch-parameter service answers.
    QMap<QString, QString> participants{};

    static bool isPhoneOutcome(const QString& outcome) {
        return outcome == QLatin1String("answer") || outcome == QLatin1String("busy") || outcome == QLatin1String("no answer") ||
               outcome == QLatin1String("silent");
    }
};

}  // namespace nk::relay
