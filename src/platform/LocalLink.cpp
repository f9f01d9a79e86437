/*
 * Passes short text lines between copies of the program over a local socket, accepting only peers
 * of the same user. LocalLinkServer listens and wraps each accepted socket in a Connection, which
 * splits the input into lines, answers each and then emits a signal for links and raise requests.
 * The LocalLinkClient functions all go through send(), which connects, checks the peer, writes one
 * line and waits for one reply line. listen() uses ping() itself to tell a live copy from a
 * leftover socket.
 */
#include "LocalLink.h"

#include "Log.h"
#include "XdgFolders.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

namespace nk {
namespace {

// The kernel supplies these values for the other end of the socket, so they do not rest on
// anything the peer sends.
std::optional<struct ucred> peerCredentials(qintptr fd) {
    struct ucred cred {};
    socklen_t length = sizeof cred;
    // A short result would leave fields at zero, and uid 0 is a real user; hence the length check.
    if (fd < 0 || ::getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0 || length != sizeof cred)
        return std::nullopt;
    return cred;
}

std::optional<uid_t> peerUid(qintptr fd) {
    const std::optional<struct ucred> cred = peerCredentials(fd);
    return cred ? std::optional<uid_t>(cred->uid) : std::nullopt;
}

bool isThisUser(qintptr fd) {
    const std::optional<uid_t> uid = peerUid(fd);
    return uid && *uid == ::getuid();
}

QString pathOrDefault(const QString& path) { return path.isEmpty() ? LocalLinkServer::defaultSocketPath() : path; }

}  // namespace

struct LocalLinkServer::Private {
    QLocalServer server;
    std::function<bool()> hasVisibleWindow;
    int unfinishedTimeoutMs = LocalLinkServer::kUnfinishedTimeoutMs;
};

// One accepted peer: reads its lines, answers each.
class LocalLinkServer::Connection : public QObject {
public:
    Connection(QLocalSocket* socket, LocalLinkServer* server, int unfinishedTimeoutMs)
        : QObject(server), m_socket(socket), m_server(server) {
        // The Connection owns the socket and the server owns the Connection, so deleting either
        // takes what is below it along.
        socket->setParent(this);
        connect(socket, &QLocalSocket::readyRead, this, &Connection::read);
        connect(socket, &QLocalSocket::disconnected, this, &QObject::deleteLater);
        m_unfinished.setSingleShot(true);
        m_unfinished.setInterval(unfinishedTimeoutMs);
        connect(&m_unfinished, &QTimer::timeout, this, [this] {
            nk::log::write(QStringLiteral("local link: a connection unfinished after %1 ms closed").arg(m_unfinished.interval()));
            m_socket->abort();
            deleteLater();
        });
        m_unfinished.start();
    }

private:
    void read() {
        m_buffer += m_socket->readAll();
        qsizetype end;
        // One read may carry several lines or part of one: "a\nb" gives the line "a" and leaves
        // "b" for the next read.
        while ((end = m_buffer.indexOf('\n')) >= 0) {
            const QByteArray line = m_buffer.left(end);
            // Removed before answer() runs, because a handler there may start a nested event loop
            // that enters read() again.
            m_buffer.remove(0, end + 1);
            // Each complete line restarts the time allowed, so the limit covers a half-sent line
            // as well as silence between messages.
            m_unfinished.start();
            answer(line);
        }
        // Only the rest without a line end is measured here; complete lines have been taken out
        // above.
        if (m_buffer.size() > LocalLinkMessage::kMaxLine) {
            nk::log::write(QStringLiteral("local link: a message over %1 bytes refused").arg(LocalLinkMessage::kMaxLine));
            m_socket->write("error too long\n");
            // Lets the written reply go out before closing, which abort() would not.
            m_socket->disconnectFromServer();
            m_buffer.clear();
        }
    }

    void answer(const QByteArray& line) {
        const std::optional<LocalLinkMessage> message = LocalLinkMessage::parse(line);
        if (!message) {
            nk::log::write(QStringLiteral("local link: a malformed message of %1 bytes refused").arg(line.size()));
            m_socket->write("error malformed\n");
            return;
        }
        QPointer<LocalLinkServer> server = m_server;
        if (!server) return;
        // Only a Ping reports a missing window, and only when a query was set; Link and Raise get
        // the plain "ok".
        const bool noWindow = message->kind == LocalLinkMessage::Kind::Ping && server->d->hasVisibleWindow &&
                              !server->d->hasVisibleWindow();
        m_socket->write(noWindow ? "ok no-window\n" : "ok\n");
        m_socket->flush();
        // The handlers may run modal loops; the answer has gone out first.
        if (message->kind == LocalLinkMessage::Kind::Link) emit server->linkReceived(message->link);
        else if (message->kind == LocalLinkMessage::Kind::Raise) emit server->raiseRequested();
    }

    QLocalSocket* m_socket;
    LocalLinkServer* m_server;
    QByteArray m_buffer;
    QTimer m_unfinished;
};

QString LocalLinkServer::defaultSocketPath() {
    const QString folder = nk::xdg::runtimeFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/instance.socket");
}

LocalLinkServer::LocalLinkServer(QObject* parent) : QObject(parent), d(std::make_unique<Private>()) {
    connect(&d->server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = d->server.nextPendingConnection()) {
            if (!isThisUser(socket->socketDescriptor())) {
                const std::optional<uid_t> uid = peerUid(socket->socketDescriptor());
                nk::log::write(QStringLiteral("local link: a peer of user %1 refused")
                                   .arg(uid ? QString::number(*uid) : QStringLiteral("unknown")));
                socket->abort();
                socket->deleteLater();
                continue;
            }
            new Connection(socket, this, d->unfinishedTimeoutMs);
        }
    });
}

LocalLinkServer::~LocalLinkServer() { close(); }

// An address in use means either a running copy or a leftover socket file. Only a ping that finds
// nobody listening leads to removal and a second try; a busy copy that times out counts as Refused
// and keeps its file.
bool LocalLinkServer::listen(const QString& requested) {
    const QString path = pathOrDefault(requested);
    if (path.isEmpty()) return false;
    if (d->server.listen(path)) return true;
    if (d->server.serverError() != QAbstractSocket::AddressInUseError) {
        nk::log::write(QStringLiteral("local link: cannot listen: %1").arg(d->server.errorString()));
        return false;
    }
    // Someone answers there: a running copy. Otherwise the socket of a copy
    // that died is left behind.
    if (LocalLinkClient::ping(path, 1000) != LocalLinkClient::Answer::NoRunningCopy) return false;
    QLocalServer::removeServer(path);
    if (d->server.listen(path)) return true;
    nk::log::write(QStringLiteral("local link: cannot listen: %1").arg(d->server.errorString()));
    return false;
}

void LocalLinkServer::close() {
    if (d->server.isListening()) d->server.close();
}

bool LocalLinkServer::isListening() const { return d->server.isListening(); }
QString LocalLinkServer::socketPath() const { return d->server.fullServerName(); }
void LocalLinkServer::setHasVisibleWindow(std::function<bool()> query) { d->hasVisibleWindow = std::move(query); }
void LocalLinkServer::setUnfinishedTimeoutMs(int ms) { d->unfinishedTimeoutMs = ms; }

namespace LocalLinkClient {

Answer send(const LocalLinkMessage& message, const QString& requested, int timeoutMs, qint64* peerPid) {
    // Stays 0 unless the peer passes the user check; after that it is set even if the exchange
    // then fails.
    if (peerPid) *peerPid = 0;
    const QByteArray line = message.encode();
    if (line.isEmpty()) return Answer::Refused;
    const QString path = pathOrDefault(requested);
    if (path.isEmpty()) return Answer::NoRunningCopy;
    QLocalSocket socket;
    socket.connectToServer(path);
    // timeoutMs limits each wait separately, so a whole call can last longer than timeoutMs.
    if (!socket.waitForConnected(timeoutMs)) {
        // A missing socket file or one nobody listens on means no copy; other failures, such as a
        // time-out, may hide a live one.
        const auto error = socket.error();
        return error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError
                   ? Answer::NoRunningCopy
                   : Answer::Refused;
    }
    // Checked before anything is written, so a link is not handed to another user's process.
    const std::optional<struct ucred> peer = peerCredentials(socket.socketDescriptor());
    if (!peer || peer->uid != ::getuid()) {
        nk::log::write(QStringLiteral("local link: the listening peer is another user; nothing sent"));
        return Answer::Refused;
    }
    if (peerPid) *peerPid = peer->pid;
    socket.write(line);
    if (!socket.waitForBytesWritten(timeoutMs)) return Answer::Refused;
    QByteArray reply;
    while (!reply.contains('\n') && reply.size() < 256 && socket.waitForReadyRead(timeoutMs)) reply += socket.readAll();
    socket.disconnectFromServer();
    // The line end is part of the match, so "ok no-window" does not pass as "ok" and is accepted
    // for a Ping alone.
    if (reply.startsWith("ok\n")) return Answer::Delivered;
    if (message.kind == LocalLinkMessage::Kind::Ping && reply.startsWith("ok no-window\n")) return Answer::NoWindow;
    return Answer::Refused;
}

Answer forwardLink(const QString& link, const QString& path, int timeoutMs) {
    return send({LocalLinkMessage::Kind::Link, link}, path, timeoutMs);
}
Answer ping(const QString& path, int timeoutMs, qint64* peerPid) {
    return send({LocalLinkMessage::Kind::Ping, {}}, path, timeoutMs, peerPid);
}
Answer raise(const QString& path, int timeoutMs, qint64* peerPid) {
    return send({LocalLinkMessage::Kind::Raise, {}}, path, timeoutMs, peerPid);
}

}  // namespace LocalLinkClient
}  // namespace nk
