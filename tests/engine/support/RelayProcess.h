#pragma once
// A netkorvel-meetingd of the test's own, its relay, its HTTPS endpoint and its feedback servers
// on ephemeral loopback ports, with its configuration, CA and server
// certificate in the test's XDG folders.

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace nk::test {

class RelayProcess {
public:
    // With `demo`, the meeting "demo" has those settings (e.g. its caps) in a
    // configuration of its own; otherwise the relay's default one.
    // With `reconnectWindowMs` (0 or more), every meeting keeps a lost
    // participant's place that long instead of the configured window.
    // `arguments` go to the service as they are (e.g. a test hook).
    explicit RelayProcess(const QJsonObject& demo = {}, int reconnectWindowMs = -1, const QStringList& arguments = {});
    ~RelayProcess();

    bool started() const { return m_port != 0; }
    quint16 port() const { return m_port; }
    quint16 httpsPort() const { return m_httpsPort; }
    quint16 feedbackFilePort() const { return m_feedbackFilePort; }
    quint16 feedbackInfoPort() const { return m_feedbackInfoPort; }
    qint64 processId() const { return m_process.processId(); }
    // A memory figure of the service's process from /proc (e.g. "VmRSS:",
    // "VmHWM:"), in KiB; -1 when it cannot be read.
    qint64 statusKiB(const char* field) const;
    // The CA that signed the service's HTTPS certificate.
    QString caFile() const;
    // What a launch code lets its holder be: a host code joins as host (as a
    // host login's does; the join fails with result 3 while another holds
    // the role), a presenter code as presenter.
    enum class Standing { Attendee, Presenter, Host };
    QString launchCode(const QString& name, const QString& meeting = QStringLiteral("demo"));
    // The demo meeting's code with launch-code options ("--host", "--presenter").
    QString launchCodeWith(const QString& name, const QStringList& options);
    // With `relayPort`, the code names that port (a proxy's) instead of the relay's.
    QString launchCode(const QString& name, Standing standing, const QString& meeting = QStringLiteral("demo"), quint16 relayPort = 0);
    // The netkorvel:// launch link the service prints for a participant.
    QString launchLink(const QString& userId, const QString& meeting = QStringLiteral("demo"));
    // Everything the relay logged so far.
    QString log();
    // Stops the service's process where it stands (it neither reads nor
    // answers, its connections stay open) or lets it go on.
    void freeze(bool frozen);
    // Ends the service (its participants' connections go with it), and
    // starts it again on the same relay port with the same configuration.
    // With `killed`, the end is a SIGKILL, which leaves the service no step
    // of its own.
    void stop(bool killed = false);
    bool restart(bool killed = false);

private:
    void start(quint16 port);
    QTemporaryDir m_configDir;
    QStringList m_configArguments;
    QStringList m_extraArguments;
    QProcess m_process;
    QString m_log;
    quint16 m_port = 0;
    quint16 m_httpsPort = 0;
    quint16 m_feedbackFilePort = 0;
    quint16 m_feedbackInfoPort = 0;
};

}  // namespace nk::test
