#pragma once
// A netkorvel-meetingd of the test's own, its relay, its HTTPS endpoint and its feedback servers
// on ephemeral loopback ports, with its configuration, CA and server
// certificate in the test's XDG folders.

#include <QProcess>
#include <QString>

namespace nk::test {

class RelayProcess {
public:
    RelayProcess();
    ~RelayProcess();

    bool started() const { return m_port != 0; }
    quint16 port() const { return m_port; }
    quint16 httpsPort() const { return m_httpsPort; }
    quint16 feedbackFilePort() const { return m_feedbackFilePort; }
    quint16 feedbackInfoPort() const { return m_feedbackInfoPort; }
    // The CA that signed the service's HTTPS certificate.
    QString caFile() const;
    QString launchCode(const QString& name, const QString& meeting = QStringLiteral("demo"));
    // Everything the relay logged so far.
    QString log();

private:
    QProcess m_process;
    QString m_log;
    quint16 m_port = 0;
    quint16 m_httpsPort = 0;
    quint16 m_feedbackFilePort = 0;
    quint16 m_feedbackInfoPort = 0;
};

}  // namespace nk::test
