/*
 * Plays the relay on the test's main loop: a new connection replaces the current one, its bytes
 * are cut into frames, and each control message is recorded and, if a hello or join, answered at
 * once. Tests steer the answers through the public fields, which are read when the message
 * arrives, so they must be set before it does. Nothing moves unless the event loop runs.
 */
#include "PlayedRelay.h"

#include "engine/protocol/FrameWriter.h"

#include <QHostAddress>
#include <QTcpSocket>

namespace nk::test {

PlayedRelay::PlayedRelay() {
    m_server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            // The old connection closes here, and the fresh reader below keeps a half-received
            // frame of it from being joined to the first bytes of the new one.
            delete m_socket;
            m_socket = socket;
            m_reader = nk::proto::FrameReader();
            QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { read(socket); });
        }
    });
}

PlayedRelay::~PlayedRelay() { delete m_socket; }

QJsonObject PlayedRelay::participant(qint64 id, const QString& name) {
    return {{"id", id}, {"name", name}, {"role", 0}, {"status", 0}, {"userType", 1}};
}

void PlayedRelay::send(const QJsonObject& message) {
    if (m_socket) m_socket->write(nk::proto::FrameWriter::control(message));
}

void PlayedRelay::chat(qint64 number, const QString& text) {
    send({{"op", "chat"}, {"from", 9}, {"name", "bob"}, {"kind", 0}, {"text", text}, {"rich", text}, {"n", number}});
}

void PlayedRelay::cut() {
    // Unlike a normal close, abort() drops data not yet written, so a message sent just before may
    // be lost.
    if (m_socket) m_socket->abort();
}

int PlayedRelay::find(const QString& op, const QJsonObject& subset, int from) const {
    for (int i = from; i < received.size(); ++i) {
        if (received[i].value("op").toString() != op) continue;
        bool all = true;
        // A field missing from the message is undefined and so fails the comparison.
        for (auto it = subset.begin(); it != subset.end(); ++it) all = all && received[i].value(it.key()) == it.value();
        if (all) return i;
    }
    return -1;
}

QList<QJsonObject> PlayedRelay::sent(const QString& op, int from) const {
    QList<QJsonObject> out;
    for (int i = from; i < received.size(); ++i)
        if (received[i].value("op").toString() == op) out << received[i];
    return out;
}

void PlayedRelay::read(QTcpSocket* socket) {
    if (socket != m_socket) return;
    m_reader.append(socket->readAll());
    nk::proto::Frame frame;
    // One read may hold several frames or part of one; the part stays in the reader until more
    // bytes come.
    while (m_reader.next(&frame) == nk::proto::FrameReader::Result::Ready) {
        if (frame.kind != nk::proto::FrameKind::Control) continue;
        // Recorded before the answer goes out, so whoever sees the answer's effect finds the
        // message in `received`.
        received << frame.control;
        const QString op = frame.control.value("op").toString();
        if (op == QLatin1String("hello"))
            send({{"op", "welcome"}, {"you", 7}, {"meeting", "demo"}, {"meetingName", "Demo"}, {"siteId", 1}, {"webApiUrl", ""},
                  {"idcs", idcs}});
        if (op == QLatin1String("join")) send({{"op", "joined"}, {"result", 0}, {"you", 7}, {"resume", resume}, {"users", users}});
    }
}

}  // namespace nk::test
