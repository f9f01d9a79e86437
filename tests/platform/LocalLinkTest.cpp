// The local link between copies: its messages, a link forwarded from a
// second process, a socket left by a dead copy, and peers that are refused.

#include "TestSupport.h"
#include "platform/LocalLink.h"
#include "platform/XdgFolders.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using nk::LocalLinkMessage;
using Answer = nk::LocalLinkClient::Answer;

TEST(LocalLinkMessage, ParsesTheThreeMessagesAndRefusesEverythingElse) {
    struct Case {
        QByteArray line;
        std::optional<LocalLinkMessage::Kind> kind;
        QString link;
    };
    const QByteArray huge = "link " + QByteArray(LocalLinkMessage::kMaxLine, 'a');
    const Case cases[] = {
        {"ping", LocalLinkMessage::Kind::Ping, {}},
        {"raise", LocalLinkMessage::Kind::Raise, {}},
        {"link netkorvel://6170693d-75", LocalLinkMessage::Kind::Link, "netkorvel://6170693d-75"},
        {"link 会议", LocalLinkMessage::Kind::Link, QString::fromUtf8("会议")},
        {"", std::nullopt, {}},
        {"link ", std::nullopt, {}},
        {"link", std::nullopt, {}},
        {"PING", std::nullopt, {}},
        {"ping ", std::nullopt, {}},
        {"open /etc/passwd", std::nullopt, {}},
        {"link a\rb", std::nullopt, {}},
        {QByteArray("link a\0b", 8), std::nullopt, {}},
        {"link \xff\xfe", std::nullopt, {}},
        {"link netkorvel://6e\xd0", std::nullopt, {}},  // cut off inside a character
        {huge, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        const auto message = LocalLinkMessage::parse(c.line);
        ASSERT_EQ(message.has_value(), c.kind.has_value()) << c.line.left(40).toStdString();
        if (!message) continue;
        EXPECT_EQ(message->kind, *c.kind);
        EXPECT_EQ(message->link, c.link);
        EXPECT_EQ(message->encode(), c.line + '\n');
    }
    EXPECT_TRUE((LocalLinkMessage{LocalLinkMessage::Kind::Link, "a\nping"}).encode().isEmpty());
}

TEST(LocalLink, ASecondProcessForwardsItsLinkToTheRunningCopy) {
    const auto probe = [](const QString& argument) {
        QProcess process;
        process.start(QStringLiteral(NK_LOCAL_LINK_PROBE_PATH), {argument});
        EXPECT_TRUE(process.waitForStarted(5000));
        nk::test::waitFor([&] { return process.state() == QProcess::NotRunning; }, 15000);
        return process.exitCode();
    };
    EXPECT_EQ(probe("--ping"), 1);  // nothing runs yet

    nk::LocalLinkServer server;
    ASSERT_TRUE(server.listen());
    EXPECT_EQ(server.socketPath(), nk::xdg::runtimeFolder() + "/instance.socket");
    QStringList links;
    int raises = 0;
    QObject::connect(&server, &nk::LocalLinkServer::linkReceived, [&links](const QString& l) { links << l; });
    QObject::connect(&server, &nk::LocalLinkServer::raiseRequested, [&raises] { ++raises; });

    EXPECT_EQ(probe("netkorvel://6170693d-75"), 0);
    EXPECT_EQ(probe("--ping"), 0);
    EXPECT_EQ(links, QStringList{"netkorvel://6170693d-75"});
    EXPECT_EQ(raises, 0);
    // A ping tells whether the running copy shows a window.
    bool shown = false;
    server.setHasVisibleWindow([&shown] { return shown; });
    EXPECT_EQ(probe("--ping"), 4);
    shown = true;
    EXPECT_EQ(probe("--ping"), 0);

    // A second server on the same socket stands back: a copy answers there.
    nk::LocalLinkServer second;
    EXPECT_FALSE(second.listen());
    server.close();
}

TEST(LocalLink, ASocketLeftByADeadCopyIsReplaced) {
    const QString path = nk::LocalLinkServer::defaultSocketPath();
    ASSERT_FALSE(path.isEmpty());
    QFile::remove(path);
    // Bound and closed without unlinking, as a crash leaves it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof address.sun_path);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(nk::LocalLinkClient::ping(), Answer::NoRunningCopy);
    nk::LocalLinkServer server;
    EXPECT_TRUE(server.listen());
}

// A peer of another user reaches the socket (its folder lets others pass)
// and is refused without an answer. Only root can make such a peer.
TEST(LocalLink, APeerOfAnotherUserIsRefused) {
    if (::getuid() != 0) GTEST_SKIP() << "needs root to connect as another user";
    QTemporaryDir folder;
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                        QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                                        QFileDevice::ExeOther));
    const QString path = folder.path() + "/instance.socket";
    nk::LocalLinkServer server;
    ASSERT_TRUE(server.listen(path));
    ::chmod(QFile::encodeName(path).constData(), 0777);
    bool received = false;
    QObject::connect(&server, &nk::LocalLinkServer::linkReceived, [&received] { received = true; });
    nk::test::LogCapture log;

    const QByteArray socketPath = QFile::encodeName(path);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Plain POSIX only in the forked child.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, socketPath.constData(), sizeof address.sun_path);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) ::_exit(4);
        const char line[] = "link netkorvel://x\n";
        if (::write(fd, line, sizeof line - 1) < 0) ::_exit(0);
        char reply[16] = {};
        const ssize_t n = ::read(fd, reply, sizeof reply);
        ::_exit(n > 0 ? 1 : 0);  // 0: the link was not answered
    }
    int status = -1;
    nk::test::waitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 10000);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(received);
    EXPECT_TRUE(log.contains("local link: a peer of user 65534 refused"));
}

// Without a runtime folder of this user (here a symbolic link stands there)
// nothing listens and nothing is sent.
TEST(LocalLink, NoSocketWithoutACheckedRuntimeFolder) {
    QTemporaryDir root, elsewhere;
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", root.path().toUtf8());
    ASSERT_TRUE(QFile::link(elsewhere.path(), root.path() + "/netkorvel"));
    EXPECT_EQ(nk::LocalLinkServer::defaultSocketPath(), QString());
    nk::LocalLinkServer server;
    EXPECT_FALSE(server.listen());
    EXPECT_EQ(nk::LocalLinkClient::forwardLink("netkorvel://x"), Answer::NoRunningCopy);
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
    qputenv("XDG_RUNTIME_DIR", saved);
}

// A peer that connects and never finishes a message is closed after the
// time-out; one that finishes is answered, and the time-out starts again
// from its answer.
TEST(LocalLink, AConnectionLeftUnfinishedIsClosed) {
    nk::LocalLinkServer server;
    server.setUnfinishedTimeoutMs(300);
    ASSERT_TRUE(server.listen());
    QLocalSocket silent, partial, answered;
    for (QLocalSocket* socket : {&silent, &partial, &answered}) {
        socket->connectToServer(server.socketPath());
        ASSERT_TRUE(socket->waitForConnected(3000));
    }
    partial.write("link netkorvel://6170");
    answered.write("ping\n");
    for (QLocalSocket* socket : {&partial, &answered}) socket->flush();
    QByteArray answer;
    ASSERT_TRUE(nk::test::waitFor([&] {
        answer += answered.readAll();
        return answer == "ok\n";
    }, 5000));
    for (QLocalSocket* socket : {&silent, &partial, &answered})
        EXPECT_TRUE(nk::test::waitFor([&] { return socket->state() == QLocalSocket::UnconnectedState; }, 5000));
    EXPECT_EQ(nk::LocalLinkServer::kUnfinishedTimeoutMs, 10000);
}
