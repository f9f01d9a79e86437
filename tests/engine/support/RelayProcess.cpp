/*
 * Runs the netkorvel-meetingd binary as a child process and learns its four ports by parsing the
 * lines it prints on startup. The constructor prepares the arguments and starts the service; a
 * failure on the way leaves m_port at 0, which is what started() tests. The launch-code and
 * launch-link calls run the same binary again as a short-lived command with the same configuration
 * arguments, and return what it prints. They name the ports learned at startup, so they are of use
 * only after a successful start.
 */
#include "RelayProcess.h"

#include "platform/XdgFolders.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <csignal>

namespace nk::test {

RelayProcess::RelayProcess(const QJsonObject& demo, int reconnectWindowMs, const QStringList& arguments) {
    if (!demo.isEmpty()) {
        // insert() replaces existing keys, so an id or name in the caller's settings gives way to
        // "demo" and "Demo".
        QJsonObject meeting = demo;
        meeting.insert(QStringLiteral("id"), QStringLiteral("demo"));
        meeting.insert(QStringLiteral("name"), QStringLiteral("Demo"));
        const QJsonObject config{{QStringLiteral("secret"), QStringLiteral("0123456789abcdef0123456789abcdef")},
                                 {QStringLiteral("meetings"), QJsonArray{meeting}}};
        const QString path = m_configDir.filePath(QStringLiteral("meetingd.json"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(config).toJson()) < 0) return;
        m_configArguments = {QStringLiteral("--config"), path};
    }
    // A negative window leaves the option off, while 0 is passed on as a real value.
    if (reconnectWindowMs >= 0) m_extraArguments = {QStringLiteral("--reconnect-window-ms"), QString::number(reconnectWindowMs)};
    m_extraArguments += arguments;
    // Port 0 lets the system choose a free port; restart() passes a fixed one instead.
    start(0);
}

void RelayProcess::start(quint16 port) {
    m_process.setProgram(QStringLiteral(NK_MEETINGD_PATH));
    m_process.setArguments(m_configArguments + m_extraArguments + QStringList{QStringLiteral("--port"), QString::number(port),
                                                           QStringLiteral("--https-port"), QStringLiteral("0"),
                                                           QStringLiteral("--feedback-file-port"), QStringLiteral("0"),
                                                           QStringLiteral("--feedback-info-port"), QStringLiteral("0")});
    m_process.start();
    if (!m_process.waitForStarted(5000)) return;
    // The relay's line comes first, then the HTTPS one and the feedback
    // servers'; the first start makes the certificates, which takes a moment.
    QByteArray output;
    while (output.count('\n') < 4 && m_process.waitForReadyRead(30000)) output += m_process.readAllStandardOutput();
    // Four complete lines split into at least five pieces, the last being whatever follows the
    // fourth newline, hence the check for fewer than 5.
    const QList<QByteArray> lines = output.split('\n');
    // Takes the digits after the last colon: a line ending in ":40123" gives 40123. Text that is
    // no number gives 0.
    const auto portOf = [](const QByteArray& line) { return quint16(line.mid(line.lastIndexOf(':') + 1).toUInt()); };
    if (lines.size() < 5 || !lines[0].startsWith("netkorvel-meetingd listening on ") ||
        !lines[1].startsWith("netkorvel-meetingd https listening on ") ||
        !lines[2].startsWith("netkorvel-meetingd feedback-file listening on ") ||
        !lines[3].startsWith("netkorvel-meetingd feedback-info listening on "))
        return;
    m_port = portOf(lines[0].trimmed());
    m_httpsPort = portOf(lines[1].trimmed());
    m_feedbackFilePort = portOf(lines[2].trimmed());
    m_feedbackInfoPort = portOf(lines[3].trimmed());
}

QString RelayProcess::caFile() const {
    // The service's default folder under the XDG folders it shares with the test.
    return nk::xdg::dataHome() + QStringLiteral("/meetingd-tls/ca.pem");
}

void RelayProcess::stop(bool killed) {
    // A process stopped by SIGSTOP would not act on SIGTERM until continued, so it is thawed
    // first.
    freeze(false);
    log();
    if (killed) m_process.kill();
    else m_process.terminate();
    // A service that ignores the polite request for 3 seconds is killed, so that it doesn't
    // outlive the test.
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

bool RelayProcess::restart(bool killed) {
    stop(killed);
    const quint16 port = m_port;
    // start() sets m_port only once all four lines have been recognised, so clearing it keeps the
    // old port from passing for a new success.
    m_port = 0;
    start(port);
    return m_port == port;
}

void RelayProcess::freeze(bool frozen) {
    // The check matters: processId() is 0 when nothing runs, and kill() with pid 0 would signal
    // the test's whole process group.
    if (m_process.processId() > 0) ::kill(pid_t(m_process.processId()), frozen ? SIGSTOP : SIGCONT);
}

// The body runs before the members are destroyed, so the service ends while its configuration
// folder still exists.
RelayProcess::~RelayProcess() { stop(); }

qint64 RelayProcess::statusKiB(const char* field) const {
    QFile status(QStringLiteral("/proc/%1/status").arg(processId()));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    // A line such as "VmRSS:   1234 kB" loses the field name, is trimmed to "1234 kB" and yields
    // 1234.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toLongLong();
    return -1;
}

QString RelayProcess::launchCode(const QString& name, const QString& meeting) {
    return launchCode(name, Standing::Attendee, meeting);
}

QString RelayProcess::launchCode(const QString& name, Standing standing, const QString& meeting, quint16 relayPort) {
    // The extra arguments of the running service are left out; only its configuration is shared
    // with the command.
    QStringList arguments = m_configArguments + QStringList{QStringLiteral("--launch-code"), meeting, name, QStringLiteral("--port"),
                                                            QString::number(relayPort != 0 ? relayPort : m_port)};
    if (standing == Standing::Host) arguments << QStringLiteral("--host");
    if (standing == Standing::Presenter) arguments << QStringLiteral("--presenter");
    QProcess command;
    command.start(QStringLiteral(NK_MEETINGD_PATH), arguments);
    command.waitForFinished(10000);
    return QString::fromLatin1(command.readAllStandardOutput()).trimmed();
}

QString RelayProcess::launchCodeWith(const QString& name, const QStringList& options) {
    QProcess command;
    command.start(QStringLiteral(NK_MEETINGD_PATH),
                  m_configArguments + QStringList{QStringLiteral("--launch-code"), QStringLiteral("demo"), name} + options +
                      QStringList{QStringLiteral("--port"), QString::number(m_port)});
    command.waitForFinished(10000);
    return QString::fromLatin1(command.readAllStandardOutput()).trimmed();
}

QString RelayProcess::launchLink(const QString& userId, const QString& meeting) {
    QProcess command;
    // Unlike a launch code, the link is made with the HTTPS port, not the relay's.
    command.start(QStringLiteral(NK_MEETINGD_PATH),
                  m_configArguments + QStringList{QStringLiteral("--launch-link"), meeting, userId,
                                                  QStringLiteral("--https-port"), QString::number(m_httpsPort)});
    command.waitForFinished(10000);
    return QString::fromLatin1(command.readAllStandardOutput()).trimmed();
}

QString RelayProcess::log() {
    // Reading takes the bytes out of QProcess, so they are collected in m_log for later calls to
    // return again.
    m_log += QString::fromUtf8(m_process.readAllStandardError());
    return m_log;
}

}  // namespace nk::test
