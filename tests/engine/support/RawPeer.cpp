/*
 * Speaks the protocol over a plain socket with blocking waits, so the constructor returns only
 * when the join is answered or has failed. Frames are pulled on demand through nextFrame(), and
 * whatever the test does not ask for stays buffered. A failure on the way leaves joined() false
 * and the user id 0.
 */
#include "RawPeer.h"

#include "TestSupport.h"
#include "engine/protocol/FrameWriter.h"
#include "engine/protocol/LaunchCode.h"

#include <QDeadlineTimer>

namespace nk::test {

RawPeer::RawPeer(quint16 port, const QString& launchCode, quint32 joinStatus, qint64 got, const QString& resume,
                 const QJsonObject& joinFields) {
    m_socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    // Without a launch code the peer stops here, connected but silent.
    if (!m_socket.waitForConnected(5000) || launchCode.isEmpty()) return;
    const auto code = nk::proto::LaunchCode::decode(launchCode);
    if (!code) return;
    QJsonObject hello{{"op", "hello"}, {"meeting", code->meeting}, {"name", code->name}, {"token", code->token}};
    // 0 is a real value and is sent; only a negative one leaves the field out.
    if (got >= 0) hello.insert("got", got);
    if (!resume.isEmpty()) hello.insert("resume", resume);
    m_socket.write(nk::proto::FrameWriter::control(hello));
    if (next(5000).value("op").toString() != "welcome") return;
    QJsonObject join = joinFields;
    // Inserted after joinFields was copied, so these three win over fields of the same name.
    join.insert("op", "join");
    join.insert("status", qint64(joinStatus));
    join.insert("userType", 1);
    m_socket.write(nk::proto::FrameWriter::control(join));
    QJsonObject joined;
    // Other messages before the answer are dropped. An empty object, as a timeout gives, ends the
    // loop, and each message gets its own 5 seconds.
    do joined = next(5000);
    while (!joined.isEmpty() && joined.value("op").toString() != "joined");
    m_joinedAnswer = joined;
    // An answer without a result counts as refused, since the default is -1 and not 0.
    m_joined = joined.value("result").toInt(-1) == 0;
    if (m_joined) m_userId = joined.value("you").toInteger();
    m_resume = joined.value("resume").toString();
}

QJsonObject RawPeer::next(int timeoutMs) {
    nk::proto::Frame frame;
    return nextFrame(&frame, timeoutMs) ? frame.control : QJsonObject();
}

bool RawPeer::nextFrame(nk::proto::Frame* frame, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // Frames already buffered come before any look at the deadline, so a timeout of 0 still
        // delivers them.
        const auto result = m_reader.next(frame);
        if (result == nk::proto::FrameReader::Result::Ready) return true;
        if (result == nk::proto::FrameReader::Result::Error) return false;
        // What the event loop already read into the socket comes first; waiting would wait for more.
        if (m_socket.bytesAvailable() > 0) {
            m_reader.append(m_socket.readAll());
            continue;
        }
        if (deadline.hasExpired() || !m_socket.waitForReadyRead(int(deadline.remainingTime()))) return false;
        m_reader.append(m_socket.readAll());
    }
}

void RawPeer::sendRaw(const QByteArray& bytes) {
    m_socket.write(bytes);
    // Pushes the bytes out now, as the test may not return to the event loop soon.
    m_socket.flush();
}

void RawPeer::send(const QJsonObject& message) { sendRaw(nk::proto::FrameWriter::control(message)); }

QList<QJsonObject> RawPeer::keepUp() {
    QList<QJsonObject> came;
    nk::proto::Frame frame;
    while (nextFrame(&frame, 0))
        if (frame.kind == nk::proto::FrameKind::Control) came << frame.control;
    // The timer is not valid before the first ping, so the first call sends one at once.
    if (!m_lastPing.isValid() || m_lastPing.elapsed() >= 1000) {
        send({{"op", "ping"}});
        m_lastPing.start();
    }
    return came;
}

bool RawPeer::waitForClose(int timeoutMs) {
    return nk::test::waitFor([&] { return m_socket.state() == QAbstractSocket::UnconnectedState; }, timeoutMs);
}

}  // namespace nk::test
