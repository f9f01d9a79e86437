#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTcpServer>

#include "engine/protocol/FrameReader.h"

class QTcpSocket;

namespace nk::test {

// A relay played by the test: answers hellos and joins as the relay does
// (the engine joins as participant 7 beside `users`), passes on what the
// test sends and records every control message of the engine; one
// connection at a time, a new one taking the place of the one before.
class PlayedRelay {
public:
    PlayedRelay();
    ~PlayedRelay();
    PlayedRelay(const PlayedRelay&) = delete;
    PlayedRelay& operator=(const PlayedRelay&) = delete;

    quint16 port() const { return m_server.serverPort(); }
    // What the engine sent, in order.
    QList<QJsonObject> received;
    // The secret the next join answers; a new one stands for a relay that lost the meeting.
    QString resume = QStringLiteral("0123456789abcdef0123456789abcdef");
    // The participants the next join answer names, the engine's own 7 among them.
    QJsonArray users = {participant(7, QStringLiteral("alice")), participant(9, QStringLiteral("bob"))};
    // The access points the next welcome names.
    QJsonArray idcs;

    static QJsonObject participant(qint64 id, const QString& name);
    void send(const QJsonObject& message);
    // A chat from participant 9, numbered `number`.
    void chat(qint64 number, const QString& text);
    // The connection broken from the relay's side.
    void cut();
    // The index of the first message from `from` on with `op` and every field of `subset`; -1 for none.
    int find(const QString& op, const QJsonObject& subset = {}, int from = 0) const;
    // The engine's messages of `op` from index `from` on.
    QList<QJsonObject> sent(const QString& op, int from = 0) const;

private:
    void read(QTcpSocket* socket);
    QTcpServer m_server;
    QTcpSocket* m_socket = nullptr;
    nk::proto::FrameReader m_reader;
};

}  // namespace nk::test
