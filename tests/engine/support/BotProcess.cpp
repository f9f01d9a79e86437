/*
 * Runs the bot as a child process and turns its standard output into a list of whole event lines
 * that only grows. Waits and counts go through lines(), which drains the pipe first, so waiting
 * means asking again until a match is there. Because old lines stay, a wait for an event that has
 * already come returns at once.
 */
#include "BotProcess.h"

#include "EventRecord.h"
#include "TestSupport.h"

#include <QJsonDocument>
#include <csignal>

namespace nk::test {

BotProcess::BotProcess(const QStringList& arguments) {
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    QStringList rest = arguments;
    const qsizetype code = rest.indexOf(QStringLiteral("--launch-code"));
    if (code >= 0 && code + 1 < rest.size()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The code is taken out before its flag, while the index still fits: from
        // {"--launch-code", "C", "--x"}, takeAt(1) gives "C" and removeAt(0) leaves {"--x"}.
        environment.insert(QStringLiteral("NETKORVEL_LAUNCH_CODE"), rest.takeAt(code + 1));
        rest.removeAt(code);
        m_process.setProcessEnvironment(environment);
    }
    m_process.start(program(), rest);
    m_process.waitForStarted(5000);
}

QString BotProcess::program() { return QStringLiteral(NK_BOT_PATH); }

BotProcess::~BotProcess() {
    if (m_process.state() == QProcess::NotRunning) return;
    // A kill also ends a bot that freeze() has stopped, whereas a terminate would stay pending
    // until it runs again.
    m_process.kill();
    m_process.waitForFinished(3000);
}

void BotProcess::freeze(bool frozen) {
    // The id is 0 when no process runs, and kill(0, ...) would stop the test's own process group.
    if (m_process.processId() > 0) ::kill(pid_t(m_process.processId()), frozen ? SIGSTOP : SIGCONT);
}

void BotProcess::read() {
    // Output arrives in arbitrary pieces: after "OnInit {}\nOnRo" one line is stored, and "OnRo"
    // waits here for the rest.
    m_partial += m_process.readAllStandardOutput();
    int newline;
    while ((newline = m_partial.indexOf('\n')) >= 0) {
        m_lines << QString::fromUtf8(m_partial.left(newline));
        m_partial.remove(0, newline + 1);
    }
}

QString BotProcess::errors() {
    m_errors += QString::fromUtf8(m_process.readAllStandardError());
    return m_errors;
}

QStringList BotProcess::lines() {
    read();
    return m_lines;
}

bool BotProcess::waitFor(const QString& event, const QJsonObject& subset, int timeoutMs) {
    return nk::test::waitFor([&] { return EventRecord::indexOf(lines(), event, subset) >= 0; }, timeoutMs);
}

int BotProcess::count(const QString& event, const QJsonObject& subset) { return EventRecord::count(lines(), event, subset); }

bool BotProcess::waitForExit(int timeoutMs) {
    const bool done = nk::test::waitFor([&] { return m_process.state() == QProcess::NotRunning; }, timeoutMs);
    // Lines written just before the exit may still be in the pipe.
    read();
    return done;
}

qint64 BotProcess::joinedUserId(int timeoutMs) {
    if (!waitFor(QStringLiteral("OnRoomJoin"), {{"result", 0}}, timeoutMs)) return 0;
    // 11 is the length of "OnRoomJoin " with its blank, so mid(11) leaves the JSON alone.
    for (const QString& line : lines())
        if (line.startsWith(QLatin1String("OnRoomJoin ")))
            return QJsonDocument::fromJson(line.mid(11).toUtf8()).object().value("me").toInteger();
    return 0;
}

std::unique_ptr<BotProcess> BotProcess::grantingHost(const QString& hostCode, qint64 to) {
    return std::make_unique<BotProcess>(QStringList{QStringLiteral("--launch-code"), hostCode, QStringLiteral("--grant-host"),
                                                    QString::number(to), QStringLiteral("--leave-after"), QStringLiteral("60")});
}

}  // namespace nk::test
