#pragma once
// A netkorvel-meetingd of the test's own, on an ephemeral loopback port, with
// its configuration in the test's XDG folders.

#include <QProcess>
#include <QString>

namespace nk::test {

class RelayProcess {
public:
    RelayProcess();
    ~RelayProcess();

    bool started() const { return m_port != 0; }
    quint16 port() const { return m_port; }
    QString launchCode(const QString& name, const QString& meeting = QStringLiteral("demo"));
    // Everything the relay logged so far.
    QString log();

private:
    QProcess m_process;
    QString m_log;
    quint16 m_port = 0;
};

}  // namespace nk::test
