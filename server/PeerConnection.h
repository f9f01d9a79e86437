#pragma once
// One engine's TCP connection to the relay: frames in, frames out, the time
// of the last frame received. Main-thread object of the relay.

#include "engine/protocol/FrameReader.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <functional>

class QTcpSocket;

namespace nk::relay {

class Meeting;

class PeerConnection : public QObject {
public:
    PeerConnection(qint64 serial, QTcpSocket* socket, QObject* parent);
    ~PeerConnection() override;

    qint64 serial() const { return m_serial; }
    QString peer() const { return m_peer; }

    // Called for each frame; not after close().
    std::function<void(PeerConnection*, const nk::proto::Frame&)> onFrame;
    // Called once, with the reason, when the connection ends for any cause.
    std::function<void(PeerConnection*, const QString&)> onClosed;

    void send(const QByteArray& frame);
    // Sends what is queued, then closes; `reason` goes to onClosed.
    void closeAfterSending(const QString& reason);
    void abort(const QString& reason);
    qint64 silentMs() const { return m_lastFrame.elapsed(); }

    // Set once the hello is accepted.
    qint64 userId = 0;
    QString name;
    Meeting* meeting = nullptr;

private:
    void readFrames();
    void finish(const QString& reason);

    qint64 m_serial;
    QTcpSocket* m_socket;
    QString m_peer;
    nk::proto::FrameReader m_reader;
    QElapsedTimer m_lastFrame;
    bool m_closed = false;
    bool m_lingering = false;
};

}  // namespace nk::relay
