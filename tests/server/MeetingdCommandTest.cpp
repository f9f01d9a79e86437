// netkorvel-meetingd as a user runs it: a service on a free port is found by
// --status and --launch-code through its port record, which goes when the
// service ends and is ignored once its pid is gone.

#include "PortRecord.h"
#include "RawPeer.h"
#include "TestSupport.h"
#include "engine/protocol/LaunchCode.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace {

struct CommandRun {
    int exitCode = -1;
    QString out;
    QString err;
};

CommandRun meetingd(const QStringList& args, const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(environment);
    p.start(QStringLiteral(NK_MEETINGD_PATH), args);
    p.waitForFinished(20000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// The configuration file of this test binary's folders, created by a first
// command, with its configured port set to `port`.
QString configWithPort(quint16 port) {
    const QString path = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/netkorvel/meetingd.json");
    meetingd({QStringLiteral("--status")});
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    root.insert(QStringLiteral("port"), port);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return QString();
    file.write(QJsonDocument(root).toJson());
    return path;
}

class Service {
public:
    explicit Service(const QStringList& args = {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--https-port"),
                                                QStringLiteral("0"), QStringLiteral("--feedback-file-port"), QStringLiteral("0"),
                                                QStringLiteral("--feedback-info-port"), QStringLiteral("0")},
                     const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                     const std::function<void()>& meanwhile = {}) {
        m_process.setProcessEnvironment(environment);
        m_process.start(QStringLiteral(NK_MEETINGD_PATH), args);
        if (meanwhile) meanwhile();
        // One "... listening on HOST:PORT" line per listener, the relay's first.
        QByteArray out;
        while (out.count('\n') < 4 && m_process.waitForReadyRead(10000)) out += m_process.readAllStandardOutput();
        for (const QByteArray& raw : out.split('\n')) {
            const QByteArray line = raw.trimmed();
            if (line.contains("listening on")) ports.push_back(quint16(line.mid(line.lastIndexOf(':') + 1).toUInt()));
        }
        port = ports.empty() ? 0 : ports.front();
    }
    ~Service() { stop(); }
    void stop() {
        if (m_process.state() == QProcess::NotRunning) return;
        m_process.terminate();
        m_process.waitForFinished(5000);
    }
    int exitCode() const { return m_process.exitCode(); }

    quint16 port = 0;
    std::vector<quint16> ports;  // relay, HTTPS, feedback file, feedback info

private:
    QProcess m_process;
};

}  // namespace

TEST(MeetingdCommands, StatusAndLaunchCodeFindTheRunningServiceOnAFreePort) {
    // Port 1: nothing of ours listens there, whatever else runs on this machine.
    const QString config = configWithPort(1);
    ASSERT_FALSE(config.isEmpty());
    const QString recordPath = nk::relay::PortRecord::pathFor(config);
    ASSERT_FALSE(recordPath.isEmpty());

    CommandRun status = meetingd({QStringLiteral("--status")});
    EXPECT_EQ(status.exitCode, 1);
    EXPECT_EQ(status.out, "not running\n");

    {
        Service service;
        ASSERT_NE(service.port, 0);
        ASSERT_TRUE(QFile::exists(recordPath));
        const auto record = nk::relay::PortRecord::readLive(recordPath);
        ASSERT_TRUE(record.has_value());
        EXPECT_EQ(record->ports.value("relay"), service.port);
        for (const char* role : {"https", "feedback-file", "feedback-info"})
            EXPECT_NE(record->ports.value(role), 0) << role << ": every port the service listens on";

        status = meetingd({QStringLiteral("--status")});
        EXPECT_EQ(status.exitCode, 0);
        EXPECT_EQ(status.out, QStringLiteral("running on 127.0.0.1:%1\n").arg(service.port));

        const CommandRun code = meetingd({QStringLiteral("--launch-code"), QStringLiteral("demo"), QStringLiteral("ann")});
        ASSERT_EQ(code.exitCode, 0) << code.err.toStdString();
        const auto decoded = nk::proto::LaunchCode::decode(code.out.trimmed());
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->port, service.port);
        EXPECT_EQ(decoded->host, "127.0.0.1");
        // --host and --presenter sign the standing into the token (checked by the relay, RelayServerTest).
        for (const auto& [option, digits] : {std::pair{"--host", "02"}, std::pair{"--presenter", "01"}}) {
            const CommandRun standing = meetingd({QStringLiteral("--launch-code"), QStringLiteral("demo"), QStringLiteral("ann"),
                                                  QString::fromLatin1(option)});
            ASSERT_EQ(standing.exitCode, 0) << standing.err.toStdString();
            const auto token = nk::proto::LaunchCode::decode(standing.out.trimmed());
            ASSERT_TRUE(token.has_value()) << option;
            EXPECT_TRUE(token->token.startsWith(QLatin1String(digits))) << option;
            EXPECT_NE(token->token.mid(2), decoded->token) << option;
        }
        EXPECT_EQ(meetingd({QStringLiteral("--launch-code"), QStringLiteral("demo"), QStringLiteral("ann"), QStringLiteral("--host"),
                            QStringLiteral("--presenter")}).exitCode, 1);

        // --port wins over the record.
        const CommandRun given = meetingd({QStringLiteral("--status"), QStringLiteral("--port"), QStringLiteral("1")});
        EXPECT_EQ(given.out, "not running\n");

        service.stop();
        EXPECT_EQ(service.exitCode(), 0);
        EXPECT_FALSE(QFile::exists(recordPath));
    }
    status = meetingd({QStringLiteral("--status")});
    EXPECT_EQ(status.exitCode, 1);
    EXPECT_EQ(status.out, "not running\n");
}

TEST(MeetingdCommands, ARecordWhosePidIsGoneIsIgnored) {
    const QString config = configWithPort(1);
    const QString recordPath = nk::relay::PortRecord::pathFor(config);
    ASSERT_FALSE(recordPath.isEmpty());
    Service other;  // a relay that answers, named by a record whose pid is gone
    ASSERT_NE(other.port, 0);
    nk::relay::PortRecord stale;
    stale.pid = 0x7ffffff0;  // above every pid the kernel hands out
    stale.host = QStringLiteral("127.0.0.1");
    stale.ports.insert(QLatin1String(nk::relay::PortRecord::kRelay), other.port);
    ASSERT_TRUE(stale.write(recordPath, nullptr));
    const CommandRun status = meetingd({QStringLiteral("--status")});
    EXPECT_EQ(status.out, "not running\n");
    EXPECT_EQ(status.exitCode, 1);
}

TEST(PortRecordFile, ReadsOnlyWhatTheServiceWrites) {
    nk::relay::PortRecord record;
    record.pid = 42;
    record.host = QStringLiteral("127.0.0.1");
    record.ports.insert(QStringLiteral("relay"), 47310);
    record.ports.insert(QStringLiteral("https"), 47311);
    const auto back = nk::relay::PortRecord::parse(record.serialize());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->pid, 42);
    EXPECT_EQ(back->host, "127.0.0.1");
    EXPECT_EQ(back->ports, record.ports);

    for (const char* bad : {"", "[]", "{\"pid\":42,\"host\":\"h\",\"ports\":{}}",
                            "{\"pid\":0,\"host\":\"h\",\"ports\":{\"relay\":1}}",
                            "{\"pid\":42,\"host\":\"\",\"ports\":{\"relay\":1}}",
                            "{\"pid\":42,\"host\":\"h\",\"ports\":{\"relay\":70000}}",
                            "{\"pid\":42,\"host\":\"h\",\"ports\":{\"relay\":\"80\"}}",
                            "{\"pid\":1.5,\"host\":\"h\",\"ports\":{\"relay\":80}}"})
        EXPECT_FALSE(nk::relay::PortRecord::parse(bad).has_value()) << bad;

    // Control characters in a name are written as six-byte escapes: a record
    // read within the limit would be written beyond it.
    QByteArray grows = "{\"pid\":42,\"host\":\"h\",\"ports\":{\"relay\":1,\"";
    grows += QByteArray(900, '\x1e');
    grows += "\":2}}";
    ASSERT_LT(grows.size(), 4096);
    EXPECT_FALSE(nk::relay::PortRecord::parse(grows).has_value());
}

// --port 0 alone gives every listener a free port: two services so started
// at once share none (the configured HTTPS and feedback ports would collide).
TEST(MeetingdCommands, PortZeroGivesEveryListenerOfEachServiceAFreePort) {
    Service first({QStringLiteral("--port"), QStringLiteral("0")});
    Service second({QStringLiteral("--port"), QStringLiteral("0")});
    ASSERT_EQ(first.ports.size(), 4u);
    ASSERT_EQ(second.ports.size(), 4u);
    std::set<quint16> distinct(first.ports.begin(), first.ports.end());
    distinct.insert(second.ports.begin(), second.ports.end());
    distinct.erase(0);
    EXPECT_EQ(distinct.size(), 8u);
    // A port another option names still holds: the first service's HTTPS
    // port is taken, so a third service told to use it cannot listen.
    const CommandRun named = meetingd({QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--https-port"),
                                       QString::number(first.ports[1])});
    EXPECT_NE(named.exitCode, 0);
    EXPECT_TRUE(named.err.contains(QStringLiteral(":%1").arg(first.ports[1]))) << named.err.toStdString();
}

// The TLS files of a fresh folder: two first starts at once make one set
// between them (a lock, files renamed into place when complete), and a start
// that finds a CA key that is not its certificate's makes a new CA and says so.
TEST(MeetingdCommands, TwoFirstStartsAtOnceBothComeUpAndAMismatchedCaIsMadeAnew) {
    QTemporaryDir dir;
    const QString tls = dir.filePath(QStringLiteral("tls"));
    const QStringList args{QStringLiteral("--tls-folder"),         tls, QStringLiteral("--port"), QStringLiteral("0"),
                           QStringLiteral("--https-port"),         QStringLiteral("0"),
                           QStringLiteral("--feedback-file-port"), QStringLiteral("0"),
                           QStringLiteral("--feedback-info-port"), QStringLiteral("0")};
    // Starts `count` services at once; how many of them came up.
    auto startTogether = [&](int count, QString* errors) {
        std::vector<std::unique_ptr<QProcess>> processes;
        for (int i = 0; i < count; ++i) {
            processes.push_back(std::make_unique<QProcess>());
            processes.back()->start(QStringLiteral(NK_MEETINGD_PATH), args);
        }
        int up = 0;
        for (auto& p : processes) {
            QByteArray out;
            while (out.count('\n') < 4 && p->waitForReadyRead(30000)) out += p->readAllStandardOutput();
            up += out.count("listening on") == 4 ? 1 : 0;
            p->terminate();
            p->waitForFinished(5000);
            *errors += QString::fromUtf8(p->readAllStandardError());
        }
        return up;
    };
    auto serverFitsCa = [&] {
        QProcess verify;
        verify.start(QStringLiteral("openssl"), {QStringLiteral("verify"), QStringLiteral("-CAfile"), tls + QStringLiteral("/ca.pem"),
                                                 tls + QStringLiteral("/server.pem")});
        return verify.waitForFinished(20000) && verify.exitStatus() == QProcess::NormalExit && verify.exitCode() == 0;
    };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(QDir(tls).removeRecursively());
        QString errors;
        EXPECT_EQ(startTogether(2, &errors), 2) << errors.toStdString();
        EXPECT_TRUE(serverFitsCa());
        EXPECT_EQ(startTogether(1, &errors), 1) << errors.toStdString();
        EXPECT_FALSE(errors.contains(QStringLiteral("do not"))) << errors.toStdString();
        EXPECT_TRUE(QDir(tls).entryList({QStringLiteral("*.tmp-*")}, QDir::Files | QDir::Hidden).isEmpty());
    }

    // A CA key of another pair (here the server's): a new CA and server pair.
    const QByteArray oldCa = [&] {
        QFile file(tls + QStringLiteral("/ca.pem"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    ASSERT_TRUE(QFile::remove(tls + QStringLiteral("/ca.key")));
    ASSERT_TRUE(QFile::copy(tls + QStringLiteral("/server.key"), tls + QStringLiteral("/ca.key")));
    QString errors;
    EXPECT_EQ(startTogether(1, &errors), 1) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("the CA key and certificate in %1 do not belong together").arg(tls)))
        << errors.toStdString();
    EXPECT_TRUE(serverFitsCa());
    QFile ca(tls + QStringLiteral("/ca.pem"));
    ASSERT_TRUE(ca.open(QIODevice::ReadOnly));
    EXPECT_NE(ca.readAll(), oldCa);
    errors.clear();
    EXPECT_EQ(startTogether(1, &errors), 1) << errors.toStdString();
    EXPECT_FALSE(errors.contains(QStringLiteral("do not"))) << errors.toStdString();

    // A start waits for the lock: the set its holder puts in place meanwhile
    // is the one the start takes, unchanged.
    const QStringList names{QStringLiteral("ca.pem"), QStringLiteral("ca.key"), QStringLiteral("server.pem"), QStringLiteral("server.key")};
    auto read = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    QTemporaryDir kept;
    for (const QString& name : names) ASSERT_TRUE(QFile::copy(tls + '/' + name, kept.filePath(name))) << name.toStdString();
    ASSERT_TRUE(QDir(tls).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(tls));
    QLockFile lock(tls + QStringLiteral("/.lock"));
    lock.setStaleLockTime(0);
    ASSERT_TRUE(lock.tryLock(0));
    QProcess waiting;
    waiting.start(QStringLiteral(NK_MEETINGD_PATH), args);
    QByteArray said;
    ASSERT_TRUE(nk::test::waitFor([&] {
        said += waiting.readAllStandardError();
        return said.contains("waiting for another start's lock");
    }, 30000)) << said.toStdString();
    for (const QString& name : names) ASSERT_TRUE(QFile::copy(kept.filePath(name), tls + '/' + name)) << name.toStdString();
    lock.unlock();
    QByteArray out;
    while (out.count("listening on") < 4 && waiting.waitForReadyRead(30000)) out += waiting.readAllStandardOutput();
    EXPECT_EQ(out.count("listening on"), 4) << out.toStdString() << said.toStdString();
    waiting.terminate();
    waiting.waitForFinished(5000);
    for (const QString& name : names) EXPECT_EQ(read(tls + '/' + name), read(kept.filePath(name))) << name.toStdString();
}

// The first start of a fresh configuration folder, with commands started
// beside it (as run.sh and a person do: --status until it answers, then a
// launch code for each bot): whichever puts the configuration file in place
// first makes the secret, and the service lets in every code the commands
// sign, also those made while it started.
TEST(MeetingdCommands, CommandsBesideAFirstStartSignWithTheServicesSecret) {
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        // A locale that is not UTF-8 changes nothing: names are taken as UTF-8.
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        // Codes made at once with the start, before the service listens:
        // their port is the configured one, their token is what counts here.
        std::vector<QString> names;
        for (int i = 0; i < 4; ++i) names.push_back(QStringLiteral("摄像头%1").arg(i));
        names.push_back(QStringLiteral("文档演示"));
        std::vector<std::unique_ptr<QProcess>> beside;
        const auto startCommands = [&] {
            for (int i = 0; i < 4; ++i) {
                beside.push_back(std::make_unique<QProcess>());
                beside.back()->setProcessEnvironment(environment);
                beside.back()->start(QStringLiteral(NK_MEETINGD_PATH),
                                     {QStringLiteral("--launch-code"), QStringLiteral("demo"), names[i]});
            }
        };
        Service service({QStringLiteral("--port"), QStringLiteral("0")}, environment, startCommands);
        ASSERT_NE(service.port, 0);
        std::vector<QString> codes;
        for (auto& command : beside) {
            ASSERT_TRUE(command->waitForFinished(20000));
            ASSERT_EQ(command->exitCode(), 0) << command->readAllStandardError().toStdString();
            codes.push_back(QString::fromLatin1(command->readAllStandardOutput()).trimmed());
        }
        codes.push_back(meetingd({QStringLiteral("--launch-code"), QStringLiteral("demo"), names.back(),
                                  QStringLiteral("--presenter")},
                                 environment)
                            .out.trimmed());
        for (size_t i = 0; i < codes.size(); ++i) {
            auto code = nk::proto::LaunchCode::decode(codes[i]);
            ASSERT_TRUE(code.has_value()) << codes[i].toStdString();
            EXPECT_EQ(code->name, names[i]);
            code->port = service.port;
            const nk::test::RawPeer peer(service.port, code->encode());
            EXPECT_TRUE(peer.joined()) << code->name.toStdString() << ": the service refused its code";
        }
        EXPECT_EQ(QDir(home.filePath(QStringLiteral("config/netkorvel")))
                      .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("meetingd.json")});
    }
}
