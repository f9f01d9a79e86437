#pragma once
// A netkorvel-bot run by a test; its event lines are collected as they come.

#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <memory>

namespace nk::test {

class BotProcess {
public:
    // A "--launch-code CODE" pair among `arguments` reaches the bot as
    // run.sh passes a code, in NETKORVEL_LAUNCH_CODE, never on its command line.
    explicit BotProcess(const QStringList& arguments);
    ~BotProcess();
    // A bot that joins with `hostCode` (a host code) and hands the host role
    // to participant `to`; it stays in the meeting while the test holds it.
    static std::unique_ptr<BotProcess> grantingHost(const QString& hostCode, qint64 to);

    QStringList lines();
    // Spins the main loop until a line of `event` matching `subset` arrived.
    bool waitFor(const QString& event, const QJsonObject& subset = {}, int timeoutMs = 10000);
    int count(const QString& event, const QJsonObject& subset = {});
    bool waitForExit(int timeoutMs = 10000);
    // The bot's own user id once it joined, or 0 when no join arrived in time.
    qint64 joinedUserId(int timeoutMs = 15000);
    int exitCode() const { return m_process.exitCode(); }
    qint64 processId() const { return m_process.processId(); }
    // What the bot wrote to standard error so far.
    QString errors();
    void kill() { m_process.kill(); }
    void terminate() { m_process.terminate(); }
    // Stops the bot where it stands (SIGSTOP: it neither reads nor sends) or lets it go on.
    void freeze(bool frozen);
    // The netkorvel-bot executable, for a test that runs it as a user does.
    static QString program();

private:
    void read();

    QProcess m_process;
    QByteArray m_partial;
    QStringList m_lines;
    QString m_errors;
};

}  // namespace nk::test
