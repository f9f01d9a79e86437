#pragma once
// The relay's configuration file (JSON): where to listen, the token secret,
// the site values handed to the engines, the data centres and the meetings.
// The first start writes a file with a demo meeting and a fresh secret, only
// readable by its owner.

#include "Meeting.h"
#include "diagnosis/DiagnosisDefaultsKeys.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace nk::relay {

struct DataCentre {
    QString id;
    QString name;
};

struct MeetingConfig {
    QString listen = QStringLiteral("127.0.0.1");
    quint16 port = 47310;
    // The quick login's HTTPS listener.
    quint16 httpsPort = 47311;
    // The feedback service's file and info servers.
    quint16 feedbackFilePort = 47312;
    quint16 feedbackInfoPort = 47313;
    // Shared with the client: the check of the feedback uploads, and the
    // password of its diagnosis packages.
    QString uploadPassword = QString::fromLatin1(nk::diagkeys::kDefaultUploadPassword);
    QString packPassword = QString::fromLatin1(nk::diagkeys::kDefaultPackPassword);
    QByteArray secret;  // hex text
    qint32 siteId = 1;
    QString webApiUrl;
    QList<DataCentre> dataCentres;
    QList<MeetingSettings> meetings;

    static QString defaultPath();  // <XDG config>/netkorvel/meetingd.json
    static MeetingConfig makeDefault();
    // The demo meeting as the first start writes it (a fresh DES key).
    static MeetingSettings demoMeeting();
    // Reads the file, or writes the default one when there is none; when
    // several processes find none at once, all read the one written first.
    static std::optional<MeetingConfig> loadOrCreate(const QString& path, QString* error);
    // Replaces the file, whole.
    bool save(const QString& path, QString* error) const;
    // Writes the file only where there is none; Exists leaves the one there.
    enum CreateResult { Created, Exists, Failed };
    CreateResult create(const QString& path, QString* error) const;
    QByteArray toJson() const;
    const MeetingSettings* meeting(const QString& id) const;
};

}  // namespace nk::relay
