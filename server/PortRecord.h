#pragma once
// The port record of a running netkorvel-meetingd: one small JSON file per
// configuration file in the user's runtime folder (nk::xdg::runtimeFolder),
// naming the service's pid, the host to connect to and every port it listens
// on by role ("relay", ...). The service writes it once it listens and
// removes it when it ends; a record whose pid is not running is ignored, so
// a service that was killed leaves nothing that misleads. Commands that talk
// to the running service (--launch-code, --status) read it.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <optional>

namespace nk::relay {

struct PortRecord {
    qint64 pid = 0;
    QString host;
    QMap<QString, quint16> ports;  // role -> port, every port non-zero

    static constexpr const char* kRelay = "relay";
    static constexpr const char* kHttps = "https";
    static constexpr const char* kFeedbackFile = "feedback-file";
    static constexpr const char* kFeedbackInfo = "feedback-info";

    // The record's file for a configuration file; empty without a usable
    // runtime folder.
    static QString pathFor(const QString& configPath);

    // The file's form. parse() refuses anything else: a record the service
    // did not write reads as absent.
    QByteArray serialize() const;
    static std::optional<PortRecord> parse(const QByteArray& bytes);

    // Written whole (a reader never sees half a record), owner-only.
    bool write(const QString& path, QString* error) const;
    // The record of a service whose pid still runs; nullopt otherwise.
    static std::optional<PortRecord> readLive(const QString& path);

    static bool isRunning(qint64 pid);
};

}  // namespace nk::relay
