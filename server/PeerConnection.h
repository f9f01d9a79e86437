#pragma once
// One engine's TCP connection to the relay: frames in, frames out, and the
// times the relay's limits need. Before its hello a connection may send at
// most kMaxBytesBeforeHello bytes, and only a complete frame counts as a sign
// of life; after it any byte does, so a large frame on a slow link keeps its
// participant. The reader's buffer grows with the bytes received, never with
// the length a frame header declares. After the hello, a frame must be
// complete within kFrameDeadlineMs of its first byte, and the input held
// unfinished is capped at the largest frame plus 4 MiB (kMaxUnfinishedBytes),
// and over all connections by the relay's UnfinishedInput.
//
// Writes: what is sent during one turn of the event loop (the frames of one
// read, a fan-out to every participant) is collected per connection, each
// frame shared with its other receivers rather than copied, and written once
// the turn's event is handled, straight to the socket (one gathering write)
// while nothing waits in it, so a fan-out costs one system call per
// connection and no socket notifier is switched unless the socket is full;
// what the socket does not take waits in the QTcpSocket, in order.
// Main-thread object of the relay.

#include "LaunchTokens.h"
#include "engine/protocol/FrameReader.h"

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class QTcpSocket;

namespace nk::relay {

class Meeting;
class UnfinishedInput;
class WriteBatch;

class PeerConnection : public QObject {
public:
    using Clock = std::function<qint64()>;  // monotonic milliseconds

    PeerConnection(qint64 serial, QTcpSocket* socket, Clock clock, QObject* parent);
    ~PeerConnection() override;

    qint64 serial() const { return m_serial; }
    QString peer() const { return m_peer; }

    // Called for each frame; not after close().
    std::function<void(PeerConnection*, const nk::proto::Frame&)> onFrame;
    // After the hello: false for a media channel whose frames nobody receives
    // now, which are then skipped unread (FrameReader's media filter).
    std::function<bool(PeerConnection*, std::uint16_t channel)> wantsMedia;
    // Called once, with the reason, when the connection ends for any cause.
    std::function<void(PeerConnection*, const QString&)> onClosed;

    // Queued for the end of this turn of the event loop (see above).
    void send(const QByteArray& frame);
    // A media frame: past kMediaBacklogBytes queued, pictures are dropped and
    // sound still goes, until the peer is dropped as too slow.
    void sendMedia(const QByteArray& frame, bool audio);
    static constexpr qint64 kMediaBacklogBytes = 32LL * 1024 * 1024;
    // A coded picture: false (and not sent) while more than `bound` bytes
    // wait for this peer, so that a receiver that falls behind holds no more
    // video than that; the relay then holds the stream until a key frame.
    bool sendVideo(const QByteArray& frame, qint64 bound);
    qint64 queuedBytes() const;
    // Sends what is queued, then closes; `reason` goes to onClosed.
    void closeAfterSending(const QString& reason);
    void abort(const QString& reason);
    qint64 silentMs() const { return m_clock() - m_lastHeardMs; }
    // Reads (and handles) what waits in the socket now, before its silence is
    // judged or its place passes to another connection.
    void readWaiting();
    // The relay itself stood still this long (its loop was stopped): no
    // time limit counts it against this peer.
    void excuse(qint64 ms);
    qint64 ageMs() const { return m_clock() - m_openedMs; }
    // How long the frame now arriving has been unfinished; 0 between frames.
    qint64 unfinishedFrameMs() const { return m_frameStartMs < 0 ? 0 : m_clock() - m_frameStartMs; }
    bool helloAccepted() const { return userId != 0; }

    static constexpr qint64 kMaxBytesBeforeHello = 64 * 1024;
    static constexpr qint64 kSocketReadBufferBytes = 1024 * 1024;
    static constexpr qint64 kFrameDeadlineMs = 10000;
    static constexpr qint64 kMaxUnfinishedBytes = nk::proto::kMaxBody + 8 + 4 * 1024 * 1024;

    // Where this connection's unfinished input is counted with the others'; may be null.
    UnfinishedInput* unfinishedInput = nullptr;

    // Set once the hello is accepted.
    qint64 userId = 0;
    QString name;
    Standing standing = Standing::Attendee;
    Meeting* meeting = nullptr;
    // The sound codec its hello named; empty when it named none.
    QString audioCodec;
    // Its hello said which numbered message its engine last handled: the
    // engine acknowledges them, so what it has not acknowledged is kept.
    bool acknowledges = false;

    // Writes what this turn queued; the batch calls it.
    void writeQueued();

private:
    void readFrames();
    void frameBegins();
    // Counts what is unfinished now with the other connections'; false when this one was closed for it.
    bool countUnfinished();
    void finish(const QString& reason);

    qint64 m_serial;
    QTcpSocket* m_socket;
    QString m_peer;
    nk::proto::FrameReader m_reader;
    Clock m_clock;
    qint64 m_openedMs = 0;
    qint64 m_lastHeardMs = 0;
    qint64 m_bytesBeforeHello = 0;
    qint64 m_frameStartMs = -1;
    qint64 m_frameOrder = 0;  // when the partial frame now held began, among all connections' (0: none)
    bool m_readBufferBounded = true;
    bool m_closed = false;
    bool m_lingering = false;
    qint64 m_mediaDropped = 0;
    std::vector<QByteArray> m_queued;  // sent this turn, not yet written
    qint64 m_queuedBytes = 0;
    bool m_batched = false;  // in the WriteBatch of this turn
    friend class WriteBatch;
};

// The connections with output this turn, written together once the event
// that produced it is handled (one posted call per turn, not per connection).
class WriteBatch {
public:
    static void add(PeerConnection* connection);
    static void remove(PeerConnection* connection);
    // Writes every connection's queued output now.
    static void flush();
};

}  // namespace nk::relay
