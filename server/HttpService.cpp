/*
 * Takes each connection off the listening socket, counts it against its address group, runs the
 * TLS handshake and feeds the decrypted bytes to a parser of its own. A complete request goes to
 * the handler, and the reply goes out through answer. With an upload start function set, the head
 * alone goes to startUpload, which claims a slot and streams the body into a sink. A connection's
 * timers are children of its socket and end with it, while upload slots, connection counts and
 * held-back log lines belong to the service and are shared by its connections.
 */
#include "HttpService.h"

#include "TlsFiles.h"
#include "platform/Log.h"

#include <QFile>
#include <QHostAddress>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTimer>
#include <algorithm>
#include <sys/socket.h>
#include <unistd.h>

namespace nk::relay {

namespace {

QByteArray reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 413: return "Content Too Large";
    case 416: return "Range Not Satisfiable";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    // A status without a phrase of its own still gets a complete status line; clients go by the
    // number.
    default: return "Status";
    }
}

// Hands each connection to the service as the listening socket yields it.
// Nothing waits in QTcpServer's queue of pending connections, whose limit
// would otherwise stop accepting while connections sit in their handshake.
class Listener : public QTcpServer {
public:
    explicit Listener(std::function<void(qintptr)> incoming) : m_incoming(std::move(incoming)) {}

protected:
    // The descriptor passes to the callback, which must give it to a socket or close it.
    void incomingConnection(qintptr descriptor) override { m_incoming(descriptor); }

private:
    std::function<void(qintptr)> m_incoming;
};

constexpr int kAcceptRetryMs = 1000;

}  // namespace

// One upload that holds a slot, shared by m_uploads and the lambdas on its socket. The sink
// doubles as the sign that the upload is live: endUpload resets it, and a timer or read that comes
// later finds it null and does nothing.
struct HttpService::Upload {
    QString group;
    HttpServiceRequest head;
    std::unique_ptr<HttpUpload> sink;
    // Body bytes still to come, counted down from the Content-Length.
    qsizetype left = 0;
    qint64 inWindow = 0;  // body bytes since the rate check's last look
    qint64 received = 0;
    qint64 startedMs = 0;
};

HttpServiceReply HttpServiceReply::json(int status, const QByteArray& body, const QString& note) {
    HttpServiceReply reply;
    reply.status = status;
    reply.body = body;
    reply.logNote = note;
    return reply;
}

HttpService::HttpService(QString name, qsizetype bodyLimit, Handler handler, QObject* parent)
    : QObject(parent), m_name(std::move(name)), m_bodyLimit(bodyLimit), m_handler(std::move(handler)),
      m_server(std::make_unique<Listener>([this](qintptr descriptor) { accept(descriptor); })) {
    // The upload rates and the quiet log both measure against this clock, so it must run before
    // the first connection.
    m_clock.start();
    // A failed accept (out of descriptors, say) pauses the listener; it
    // takes connections again a moment later rather than never.
    QObject::connect(m_server.get(), &QTcpServer::acceptError, this, [this](QAbstractSocket::SocketError) {
        logQuietly(QStringLiteral("accept"), QStringLiteral("[meetingd] %1 cannot accept a connection: %2").arg(m_name, m_server->errorString()));
        // With the server as its context, a retry still pending when the server is destroyed is
        // dropped.
        QTimer::singleShot(kAcceptRetryMs, m_server.get(), [server = m_server.get()] { server->resumeAccepting(); });
    });
}

HttpService::~HttpService() = default;

// Loads the certificate chain and the key before it opens the port, so that a bad file leaves
// nothing listening. On failure the cause is written to error, which must not be null.
bool HttpService::listen(const TlsFiles& tls, const QString& address, quint16 port, QString* error) {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificateChain(QSslCertificate::fromPath(tls.serverCertFile()));
    QFile keyFile(tls.serverKeyFile());
    if (!keyFile.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1").arg(tls.serverKeyFile());
        return false;
    }
    // The file must hold an elliptic-curve key in PEM form, the default encoding of QSslKey.
    const QSslKey key(&keyFile, QSsl::Ec);
    if (key.isNull() || configuration.localCertificateChain().isEmpty()) {
        *error = QStringLiteral("no usable certificate or key in %1").arg(tls.serverCertFile());
        return false;
    }
    configuration.setPrivateKey(key);
    // On the server side this means that the client is not asked for a certificate.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    // Stored before the port opens, because accept gives it to each new socket.
    m_tls = configuration;
    if (!m_server->listen(QHostAddress(address), port)) {
        *error = m_server->errorString();
        return false;
    }
    return true;
}

quint16 HttpService::port() const { return m_server->serverPort(); }

QString HttpService::addressGroupOf(const QHostAddress& address) {
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    // An IPv4-mapped IPv6 address also lands here, so both spellings of one client share a group.
    if (isV4) return QHostAddress(v4).toString();
    if (address.protocol() != QAbstractSocket::IPv6Protocol) return address.toString();
    Q_IPV6ADDR bytes = address.toIPv6Address();
    // Bytes 8 to 15 are the lower 64 bits, which a host can vary within its own network. Clearing
    // them gives the whole /64 a single key.
    std::fill(bytes.c + 8, bytes.c + 16, quint8(0));
    return QHostAddress(bytes).toString() + QStringLiteral("/64");
}

void HttpService::accept(qintptr descriptor) {
    auto* socket = new QSslSocket(this);
    // Until the socket has taken the descriptor it is still ours to close; afterwards the socket
    // closes it.
    if (!socket->setSocketDescriptor(descriptor)) {
        ::close(int(descriptor));
        delete socket;
        return;
    }
    const QString address = socket->peerAddress().toString();
    const QString group = addressGroupOf(socket->peerAddress());
    // Checked before the count is raised: with 64 open, the next one is refused and never counted.
    // Its destruction must then not lower the count, so the destroyed handler is connected only
    // further down.
    if (m_connectionsByGroup.value(group) >= kConnectionsPerAddress) {
        logQuietly(group + QStringLiteral(" refused"),
                   QStringLiteral("[meetingd] %1 %2 refused: more than %3 connections at once from this address")
                       .arg(m_name, address).arg(kConnectionsPerAddress));
        socket->abort();
        socket->deleteLater();
        return;
    }
    ++m_connectionsByGroup[group];
    // The share is given back when the socket object goes, whichever path closed it. An entry that
    // reaches zero is removed, so the hash holds only groups with live connections.
    QObject::connect(socket, &QObject::destroyed, this, [this, group] {
        if (--m_connectionsByGroup[group] <= 0) m_connectionsByGroup.remove(group);
    });
    QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);

    auto* handshake = new QTimer(socket);
    handshake->setSingleShot(true);
    QObject::connect(handshake, &QTimer::timeout, socket, [this, socket, address, group] {
        logQuietly(group + QStringLiteral(" handshake"), QStringLiteral("[meetingd] %1 %2 closed: no TLS handshake within %3 s")
                                                            .arg(m_name, address).arg(kHandshakeLimitMs / 1000));
        socket->abort();
        socket->deleteLater();
    });
    QObject::connect(socket, &QSslSocket::encrypted, handshake, &QTimer::stop);
    QObject::connect(socket, &QAbstractSocket::errorOccurred, socket,
                     [this, socket, address, group](QAbstractSocket::SocketError error) {
                         // Only errors before encryption is up are reported as TLS failures. A
                         // peer that merely closes is left to the disconnected signal, which
                         // deletes the socket.
                         if (socket->isEncrypted() || error == QAbstractSocket::RemoteHostClosedError) return;
                         logQuietly(group + QStringLiteral(" tls ") + socket->errorString(),
                                    QStringLiteral("[meetingd] %1 %2 TLS failed: %3").arg(m_name, address, socket->errorString()));
                         socket->abort();
                         socket->deleteLater();
                     });

    // The readyRead lambda holds the parser and so keeps it alive. Whether it streams is settled
    // here, so setUploads affects only connections accepted after it.
    auto parser = std::make_shared<HttpRequestParser>(m_bodyLimit, bool(m_uploadStart));
    QObject::connect(socket, &QIODevice::readyRead, socket, [this, socket, parser] {
        // The one request of this connection is already dealt with; later bytes are read and
        // dropped.
        if (parser->state() != HttpRequestParser::State::NeedMore) {
            socket->readAll();
            return;
        }
        const HttpRequestParser::State state = parser->feed(socket->readAll());
        if (state == HttpRequestParser::State::HeadComplete) {
            startUpload(socket, *parser);
        } else if (state == HttpRequestParser::State::Complete) {
            HttpServiceRequest request = parser->request();
            request.peer = socket->peerAddress().toString();
            answer(socket, request, m_handler(request));
        } else if (state == HttpRequestParser::State::Bad) {
            answer(socket, parser->request(),
                   HttpServiceReply::json(parser->errorStatus(), R"({"errorCode":-1,"msg":"bad request"})",
                                          QStringLiteral("unreadable request")));
        }
    });
    auto* idle = new QTimer(socket);
    idle->setObjectName(QStringLiteral("idle"));
    idle->setSingleShot(true);
    QObject::connect(idle, &QTimer::timeout, socket, [socket] { socket->abort(); });
    // Runs from the accept, handshake included, and an ordinary request does not restart it by
    // sending bytes. Only an upload's chunks do.
    idle->start(kIdleLimitMs);
    handshake->start(kHandshakeLimitMs);
    // The handshake takes its certificate and key from this configuration, so it must be set
    // first.
    socket->setSslConfiguration(m_tls);
    socket->startServerEncryption();
}

// Picks the lowest average rate among the groups that hold at least two slots more than the
// newcomer's. The margin keeps a swap from merely turning the imbalance round: 3 against 1 becomes
// 2 against 2, while 2 against 1 would become 1 against 2 and could be swapped back.
int HttpService::slotToMakeWay(const std::vector<Slot>& held, const QString& group, qint64 nowMs) {
    QHash<QString, int> count;
    for (const Slot& slot : held) ++count[slot.group];
    const int mine = count.value(group);
    int slowest = -1;
    double slowestRate = 0;
    for (int i = 0; i < int(held.size()); ++i) {
        const Slot& slot = held[size_t(i)];
        const qint64 ranMs = nowMs - slot.startedMs;
        // The minimum running time also keeps the division below from dividing by zero.
        if (count.value(slot.group) < mine + 2 || ranMs < kMakeWayJudgedAfterMs) continue;
        // For example, 300000 bytes in 3000 ms make 100000 bytes a second, below the limit of
        // 262144, so that upload may be chosen.
        const double rate = double(slot.received) * 1000.0 / double(ranMs);
        if (rate >= double(kMakeWayBytesPerSecond)) continue;
        // On equal rates the earlier entry stays chosen.
        if (slowest < 0 || rate < slowestRate) {
            slowest = i;
            slowestRate = rate;
        }
    }
    return slowest;
}

QSslSocket* HttpService::uploadToMakeWayFor(const QString& group) const {
    std::vector<Slot> held;
    std::vector<QSslSocket*> sockets;
    // Both vectors are filled in the same pass, so the index chosen in one finds its socket in the
    // other.
    for (auto it = m_uploads.cbegin(); it != m_uploads.cend(); ++it) {
        held.push_back({it.value()->group, it.value()->received, it.value()->startedMs});
        sockets.push_back(it.key());
    }
    const int chosen = slotToMakeWay(held, group, m_clock.elapsed());
    return chosen < 0 ? nullptr : sockets[size_t(chosen)];
}

void HttpService::endUpload(QSslSocket* socket) {
    const auto it = m_uploads.find(socket);
    if (it == m_uploads.end()) return;
    // The lambdas on the socket still share the Upload, so erasing the entry alone would leave the
    // sink alive and writable. A second call for the same socket finds no entry and returns above.
    it.value()->sink.reset();
    m_uploads.erase(it);
}

void HttpService::logQuietly(const QString& key, const QString& line) {
    const qint64 now = m_clock.elapsed();
    const auto it = m_quietLog.find(key);
    // Within the minute only the latest text and a count are kept. Of lines at 0, 10 and 20 s the
    // first is written at once, and the other two come out later as the last text with a count of
    // 2.
    if (it != m_quietLog.end() && now - it->loggedMs < kQuietLogMs) {
        ++it->unlogged;
        it->line = line;
        return;
    }
    // Read before insert replaces the entry. It is above zero when the minute is over but no flush
    // has come yet.
    const int unlogged = it == m_quietLog.end() ? 0 : it->unlogged;
    m_quietLog.insert(key, QuietLine{now, 0, line});
    nk::log::write(unlogged > 0 ? line + QStringLiteral(" (and %1 more since the last line)").arg(unlogged) : line);
    // One timer serves all keys; it is made on first use and stopped by flushQuietLog when no key
    // is left.
    if (!m_quietFlush) {
        m_quietFlush = new QTimer(this);
        m_quietFlush->setInterval(kQuietLogMs);
        QObject::connect(m_quietFlush, &QTimer::timeout, this, [this] { flushQuietLog(); });
    }
    if (!m_quietFlush->isActive()) m_quietFlush->start();
}

void HttpService::flushQuietLog() {
    const qint64 now = m_clock.elapsed();
    for (auto it = m_quietLog.begin(); it != m_quietLog.end();) {
        // Ticks do not line up with each key's own minute. With ticks at 60, 120 and 180 s, a key
        // logged at 70 s is only 50 s old at the second and is flushed at the third.
        if (now - it->loggedMs < kQuietLogMs) {
            ++it;
            continue;
        }
        // A minute without a line: what was held back is written now, and
        // the key's next line comes at once.
        if (it->unlogged > 0)
            nk::log::write(it->line + QStringLiteral(" (%1 of these since the last line)").arg(it->unlogged));
        it = m_quietLog.erase(it);
    }
    if (m_quietLog.isEmpty()) m_quietFlush->stop();
}

// Settles the caps first, then asks m_uploadStart, and only then closes another upload. A newcomer
// whose head is refused therefore costs no one a slot.
void HttpService::startUpload(QSslSocket* socket, HttpRequestParser& parser) {
    HttpServiceRequest head = parser.request();
    head.peer = socket->peerAddress().toString();
    const QString group = addressGroupOf(socket->peerAddress());
    const HttpServiceReply busy = HttpServiceReply::json(503, R"({"result":"fail","reason":"too many uploads at once"})",
                                                         QStringLiteral("refused: too many uploads at once"));
    const auto mine = std::count_if(m_uploads.cbegin(), m_uploads.cend(), [&group](const auto& u) { return u->group == group; });
    if (mine >= kUploadsPerAddress) {
        answer(socket, head, busy, true);
        return;
    }
    QSslSocket* makesWay = nullptr;
    if (m_uploads.size() >= kUploadsInAll) {
        makesWay = uploadToMakeWayFor(group);
        if (!makesWay) {
            answer(socket, head, busy, true);
            return;
        }
    }
    std::unique_ptr<HttpUpload> sink;
    const HttpServiceReply refusal = m_uploadStart(head, &sink);
    // The missing sink is what makes a refusal, whatever status the reply has. When a sink is set,
    // the reply is not used.
    if (!sink) {
        answer(socket, head, refusal, true);
        return;
    }
    if (makesWay) {
        // Copied out before endUpload erases the entry, since the answer and the log line still
        // need its head and counts.
        const std::shared_ptr<Upload> other = m_uploads.value(makesWay);
        endUpload(makesWay);
        answer(makesWay, other->head,
               HttpServiceReply::json(503, R"({"result":"fail","reason":"too many uploads at once"})",
                                      QStringLiteral("closed: made way for an upload from another address, %1 bytes in %2 s")
                                          .arg(other->received)
                                          .arg((m_clock.elapsed() - other->startedMs) / 1000)),
               true);
    }
    // The slot is the upload's until its body is complete or it is closed.
    auto state = std::make_shared<Upload>();
    state->group = group;
    state->head = head;
    state->sink = std::move(sink);
    state->left = parser.bodyLength();
    state->startedMs = m_clock.elapsed();
    m_uploads.insert(socket, state);
    // Frees the slot when the connection goes before its body is complete. The sink is then
    // destroyed without a call to finish. The pointer serves only as a key here.
    QObject::connect(socket, &QObject::destroyed, this, [this, socket] { m_uploads.remove(socket); });
    // The socket holds little: what the disk has not taken yet waits in the peer.
    socket->setReadBufferSize(256 * 1024);
    auto* idle = socket->findChild<QTimer*>(QStringLiteral("idle"));
    // Every window, the upload must have brought its share.
    const qint64 floor = kMinUploadBytesPerSecond * m_rateWindowMs / 1000;
    auto* rate = new QTimer(socket);
    rate->setInterval(m_rateWindowMs);
    QObject::connect(rate, &QTimer::timeout, socket, [this, socket, state, floor] {
        // The timer runs on until the socket is deleted, so it may fire after the upload has
        // ended.
        if (!state->sink) return;
        if (state->inWindow >= floor) {
            state->inWindow = 0;
            return;
        }
        const qint64 got = state->inWindow;
        // The slot is freed at once, although the socket stays for a while to send the answer; the
        // captured state keeps the head alive for it.
        endUpload(socket);
        answer(socket, state->head,
               HttpServiceReply::json(408, R"({"result":"fail","reason":"upload too slow"})",
                                      QStringLiteral("closed: %1 bytes in %2 s, below %3 KiB/s")
                                          .arg(got)
                                          .arg(QString::number(m_rateWindowMs / 1000.0))
                                          .arg(kMinUploadBytesPerSecond / 1024)),
               true);
    });
    rate->start();
    auto take = [this, socket, state, idle](QByteArray bytes) {
        if (!state->sink) return;
        if (idle) idle->start(kIdleLimitMs);
        // Bytes beyond the announced length are ignored: with 10 left and 16 read, 10 go to the
        // sink.
        const QByteArray chunk = bytes.left(state->left);
        state->left -= chunk.size();
        state->inWindow += chunk.size();
        state->received += chunk.size();
        // An empty chunk counts as kept, so a body of length 0 goes straight on to finish.
        const bool kept = chunk.isEmpty() || state->sink->write(chunk);
        if (state->left > 0 && kept) return;
        // Must come before endUpload, which destroys the sink.
        const HttpServiceReply reply = state->sink->finish();
        // Bytes are still due only if a write failed midway; the peer may then still be sending,
        // so answer must not read on. If the write of the last chunk fails, nothing is due and the
        // connection closes the ordinary way.
        const bool cut = state->left > 0;
        endUpload(socket);
        answer(socket, state->head, reply, cut);
    };
    // The handler set in accept would read and drop the body, as the parser has left NeedMore.
    QObject::disconnect(socket, &QIODevice::readyRead, socket, nullptr);
    QObject::connect(socket, &QIODevice::readyRead, socket, [socket, take] { take(socket->readAll()); });
    // These bytes came with the head and are already out of the socket, so no further readyRead
    // brings them. An empty body is finished by this call too.
    take(parser.takeBuffered());
}

void HttpService::answer(QSslSocket* socket, const HttpServiceRequest& request, const HttpServiceReply& reply, bool unread) {
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reason(reply.status) + "\r\n";
    if (!reply.contentType.isEmpty()) head += "Content-Type: " + reply.contentType + "\r\n";
    for (const auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
    head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
    if (unread) {
        // What the peer still sends stays in its socket, unread: the socket's
        // buffer is small and no one takes from it. Once the answer is out,
        // only the sending side closes, so that the peer reads the answer and
        // its end rather than a reset; the rest goes after a grace period.
        socket->setReadBufferSize(16 * 1024);
        QObject::disconnect(socket, &QIODevice::readyRead, socket, nullptr);
        auto closeSending = [socket] {
            // Runs after each encrypted write. Closing while plain or encrypted bytes still wait
            // would cut the answer short, and a descriptor of -1 means the socket is already
            // closed.
            if (socket->bytesToWrite() == 0 && socket->encryptedBytesToWrite() == 0 && socket->socketDescriptor() >= 0)
                ::shutdown(int(socket->socketDescriptor()), SHUT_WR);
        };
        QObject::connect(socket, &QSslSocket::encryptedBytesWritten, socket, closeSending);
        // The abort leads to disconnected, which deletes the socket and with it the timers.
        QTimer::singleShot(kCloseGraceMs, socket, [socket] { socket->abort(); });
        socket->write(head + reply.body);
    } else {
        socket->write(head + reply.body);
        // Qt closes only after the pending bytes are written, so the answer still goes out whole.
        socket->disconnectFromHost();
    }
    if (!reply.accessLog) return;
    nk::log::write(QStringLiteral("[meetingd] %1 %2 %3 %4 %5%6")
                       .arg(m_name, socket->peerAddress().toString(), nk::log::field(QString::fromLatin1(request.method), 16),
                            nk::log::field(QString::fromLatin1(request.path), 200))
                       .arg(reply.status)
                       .arg(reply.logNote.isEmpty() ? QString() : QLatin1Char(' ') + reply.logNote));
}

}  // namespace nk::relay
