#pragma once
// A participant that speaks the wire protocol itself, to send the relay what
// no engine would: garbage, or nothing at all.

#include "engine/protocol/FrameReader.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QList>
#include <QTcpSocket>

namespace nk::test {

class RawPeer {
public:
    // Connects and, with a launch code, says hello and joins with the status
    // bits of its devices (0x1 a microphone, 0x2 a camera). With `got` (0 or
    // more) the hello names the last numbered message handled, as an engine's
    // does, and the relay keeps what it sends until acknowledged. With
    // `resume`, the hello shows that resume secret of a place. `joinFields`
    // go into the join as they are (e.g. a "former" place).
    explicit RawPeer(quint16 port, const QString& launchCode = {}, quint32 joinStatus = 0, qint64 got = -1, const QString& resume = {},
                     const QJsonObject& joinFields = {});

    bool joined() const { return m_joined; }
    // My user id once joined, else 0.
    qint64 userId() const { return m_userId; }
    // The resume secret of my place, from the join's answer.
    QString resumeSecret() const { return m_resume; }
    // The join's answer as it came (its run and ticket among it).
    QJsonObject joinedAnswer() const { return m_joinedAnswer; }
    void sendRaw(const QByteArray& bytes);
    void send(const QJsonObject& message);
    // The control messages that came, without waiting, in order; pings once
    // a second as an engine's link does, so that a peer the test keeps up
    // with stays in the meeting.
    QList<QJsonObject> keepUp();
    // The next frame the relay sends (control or media), or false when none
    // comes within `timeoutMs` or the stream breaks.
    bool nextFrame(nk::proto::Frame* frame, int timeoutMs);
    bool connected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    // Spins the main loop until the relay closed the connection.
    bool waitForClose(int timeoutMs = 10000);

private:
    QJsonObject next(int timeoutMs);

    QTcpSocket m_socket;
    nk::proto::FrameReader m_reader;
    bool m_joined = false;
    qint64 m_userId = 0;
    QString m_resume;
    QJsonObject m_joinedAnswer;
    QElapsedTimer m_lastPing;
};

}  // namespace nk::test
