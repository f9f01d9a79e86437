#include "PeerConnection.h"

#include "UnfinishedInput.h"
#include "platform/Log.h"

#include <QCoreApplication>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <utility>
#include <climits>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <vector>

namespace nk::relay {
namespace {

// A peer that lets this much pile up unread is dropped rather than let it grow
// the relay. A newcomer's snapshot is queued at once, so this stays above the
// default maxSnapshotBytes.
constexpr qint64 kMaxQueuedBytes = 192LL * 1024 * 1024;

std::vector<PeerConnection*>& batched() {
    static std::vector<PeerConnection*> connections;
    return connections;
}

}  // namespace

void WriteBatch::add(PeerConnection* connection) {
    if (connection->m_batched) return;
    connection->m_batched = true;
    std::vector<PeerConnection*>& connections = batched();
    if (connections.empty())
        QMetaObject::invokeMethod(QCoreApplication::instance(), [] { flush(); }, Qt::QueuedConnection);
    connections.push_back(connection);
}

void WriteBatch::remove(PeerConnection* connection) {
    if (!connection->m_batched) return;
    connection->m_batched = false;
    std::vector<PeerConnection*>& connections = batched();
    connections.erase(std::remove(connections.begin(), connections.end(), connection), connections.end());
}

void WriteBatch::flush() {
    // A write may end a connection, whose onClosed may queue more: take the list first.
    std::vector<PeerConnection*> connections;
    connections.swap(batched());
    for (PeerConnection* c : connections) c->m_batched = false;
    for (PeerConnection* c : connections) c->writeQueued();
}

PeerConnection::PeerConnection(qint64 serial, QTcpSocket* socket, Clock clock, QObject* parent)
    : QObject(parent), m_serial(serial), m_socket(socket), m_clock(std::move(clock)) {
    m_socket->setParent(this);
    // Until the hello, the socket holds no more than the connection may send.
    m_socket->setReadBufferSize(kMaxBytesBeforeHello + 1);
    m_openedMs = m_lastHeardMs = m_clock();
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_peer = QStringLiteral("%1:%2").arg(m_socket->peerAddress().toString()).arg(m_socket->peerPort());
    m_reader.setMediaFilter([this](std::uint16_t channel) { return !helloAccepted() || !wantsMedia || wantsMedia(this, channel); });
    connect(m_socket, &QTcpSocket::readyRead, this, [this] { readFrames(); });
    connect(m_socket, &QTcpSocket::disconnected, this, [this] { finish(QStringLiteral("connection closed by the peer")); });
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (error != QAbstractSocket::RemoteHostClosedError) finish(m_socket->errorString());
    });
}

PeerConnection::~PeerConnection() { WriteBatch::remove(this); }

void PeerConnection::send(const QByteArray& frame) {
    if (m_closed || frame.isEmpty()) return;
    if (queuedBytes() > kMaxQueuedBytes) {
        abort(QStringLiteral("peer reads too slowly (%1 bytes queued)").arg(queuedBytes()));
        return;
    }
    WriteBatch::add(this);
    // Shared, not copied: a fan-out queues the same frame for every receiver.
    m_queued.push_back(frame);
    m_queuedBytes += frame.size();
}

void PeerConnection::writeQueued() {
    if (m_queued.empty()) return;
    std::vector<QByteArray> frames = std::exchange(m_queued, {});
    m_queuedBytes = 0;
    if (m_closed && !m_lingering) return;
    // The frames go out in one system call while nothing waits in the
    // socket; what the kernel does not take waits in the QTcpSocket, in order.
    size_t done = 0;        // frames written whole
    qsizetype partial = 0;  // bytes written of frames[done]
    if (m_socket->bytesToWrite() == 0 && m_socket->state() == QAbstractSocket::ConnectedState) {
        const int fd = int(m_socket->socketDescriptor());
        std::vector<iovec> pieces;
        while (done < frames.size()) {
            pieces.clear();
            for (size_t i = done; i < frames.size() && pieces.size() < size_t(IOV_MAX); ++i)
                pieces.push_back({const_cast<char*>(frames[i].constData()), size_t(frames[i].size())});
            msghdr message{};
            message.msg_iov = pieces.data();
            message.msg_iovlen = pieces.size();
            // A full socket (or a failed one, which the socket itself then reports) takes the rest below.
            ssize_t n = ::sendmsg(fd, &message, MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n <= 0) break;
            while (done < frames.size() && n >= frames[done].size()) n -= frames[done++].size();
            if (n > 0) {
                partial = qsizetype(n);
                break;
            }
        }
    }
    for (size_t i = done; i < frames.size(); ++i) {
        const qsizetype skip = i == done ? partial : 0;
        m_socket->write(skip == 0 ? frames[i] : frames[i].sliced(skip));
    }
}

void PeerConnection::sendMedia(const QByteArray& frame, bool audio) {
    if (m_closed || frame.isEmpty()) return;
    if (!audio && queuedBytes() > kMediaBacklogBytes) {
        if (m_mediaDropped++ % 1000 == 0)
            nk::log::write(QStringLiteral("[meetingd] connection %1 reads slowly: %2 video frames dropped, its sound goes on")
                               .arg(m_serial)
                               .arg(m_mediaDropped));
        return;
    }
    send(frame);
}

bool PeerConnection::sendVideo(const QByteArray& frame, qint64 bound) {
    if (m_closed || frame.isEmpty()) return true;
    if (queuedBytes() > bound) return false;
    send(frame);
    return true;
}

qint64 PeerConnection::queuedBytes() const { return m_queuedBytes + m_socket->bytesToWrite(); }

void PeerConnection::closeAfterSending(const QString& reason) {
    if (m_closed) return;
    // The socket lives on until its queue is written (or a grace period ends).
    m_lingering = true;
    finish(reason);
    writeQueued();
    connect(m_socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    QTimer::singleShot(2000, this, &QObject::deleteLater);
    m_socket->disconnectFromHost();
}

void PeerConnection::abort(const QString& reason) {
    if (m_closed) return;
    finish(reason);
    m_socket->abort();
}

// Reads what the reader wants next, so that it sees each frame's header
// before the body: the body of a media frame nobody receives is dropped in the
// socket's buffer, never copied.
void PeerConnection::readFrames() {
    nk::proto::Frame frame;
    while (!m_closed) {
        const qint64 available = m_socket->bytesAvailable();
        if (available <= 0) return;
        qint64 n = 0;
        if (m_reader.skipping() > 0) {
            n = m_socket->skip(std::min<qint64>(available, m_reader.skipping()));
            if (n <= 0) return;
            m_reader.skipped(qsizetype(n));
        } else {
            const qint64 take = std::min<qint64>(available, m_reader.wanted());
            n = m_socket->read(m_reader.reserve(qsizetype(take)), take);
            m_reader.commit(qsizetype(std::max<qint64>(n, 0)));
            if (n <= 0) return;
        }
        if (helloAccepted()) {
            m_lastHeardMs = m_clock();
        } else {
            m_bytesBeforeHello += n;
            if (m_bytesBeforeHello > kMaxBytesBeforeHello) {
                abort(QStringLiteral("more than %1 bytes before hello").arg(kMaxBytesBeforeHello));
                return;
            }
        }
        if (m_frameStartMs < 0) frameBegins();
        for (;;) {
            const auto result = m_reader.next(&frame);
            if (result == nk::proto::FrameReader::Result::NeedMore) {
                if (m_reader.buffered() == 0 && m_reader.skipping() == 0) m_frameStartMs = -1;
                if (m_reader.buffered() > kMaxUnfinishedBytes) {
                    abort(QStringLiteral("more than %1 bytes of input unfinished").arg(kMaxUnfinishedBytes));
                    return;
                }
                if (!countUnfinished()) return;
                break;
            }
            if (result == nk::proto::FrameReader::Result::Error) {
                abort(QStringLiteral("malformed frame: %1").arg(m_reader.error()));
                return;
            }
            if (!helloAccepted()) m_lastHeardMs = m_clock();
            // What follows a complete frame began in this read.
            frameBegins();
            if (onFrame) onFrame(this, frame);
            if (m_closed) return;
            if (helloAccepted() && m_readBufferBounded) {
                m_readBufferBounded = false;
                // The reader takes what it needs from the socket as it comes,
                // so the socket's own buffer stays small: the memory a frame
                // in progress holds is the reader's, which the cap counts.
                m_socket->setReadBufferSize(kSocketReadBufferBytes);
            }
        }
    }
}

void PeerConnection::frameBegins() {
    m_frameStartMs = m_clock();
    m_frameOrder = 0;
}

bool PeerConnection::countUnfinished() {
    if (!unfinishedInput) return true;
    // A partial frame's place in line is where its first byte was seen.
    static qint64 frames = 0;
    if (m_reader.buffered() == 0) m_frameOrder = 0;
    else if (m_frameOrder == 0) m_frameOrder = ++frames;
    // The memory its buffer holds counts, which may be more than the bytes in it.
    const QList<PeerConnection*> close = unfinishedInput->hold(this, m_frameOrder == 0 ? 0 : m_reader.bufferCapacity(), m_frameOrder);
    const qint64 cap = unfinishedInput->cap();
    for (PeerConnection* c : close)
        c->abort(QStringLiteral("the relay's unfinished input passed its cap of %1 bytes: this connection's partial frame, "
                                "among the latest begun, is dropped")
                     .arg(cap));
    return !m_closed;
}

void PeerConnection::readWaiting() {
    readFrames();
    // What the kernel holds, a read at a time; bounded, so that a peer that
    // sends as fast as it is read cannot keep the relay here.
    for (int reads = 0; reads < 64 && !m_closed && m_socket->state() == QAbstractSocket::ConnectedState; ++reads) {
        int waiting = 0;
        if (::ioctl(int(m_socket->socketDescriptor()), FIONREAD, &waiting) != 0 || waiting <= 0) return;
        // Takes what is ready without waiting, and emits readyRead (readFrames).
        const qint64 before = m_socket->bytesAvailable();
        if (!m_socket->waitForReadyRead(0)) return;
        if (!m_closed && m_socket->bytesAvailable() > before) readFrames();
    }
}

void PeerConnection::excuse(qint64 ms) {
    if (ms <= 0) return;
    const qint64 now = m_clock();
    m_lastHeardMs = std::min(now, m_lastHeardMs + ms);
    m_openedMs = std::min(now, m_openedMs + ms);
    if (m_frameStartMs >= 0) m_frameStartMs = std::min(now, m_frameStartMs + ms);
}

void PeerConnection::finish(const QString& reason) {
    if (m_closed) return;
    m_closed = true;
    // A closed connection reads nothing more: the frame it left unfinished
    // goes now, not when the connection object does, so that connections
    // dropped together for the cap never hold their frames together.
    m_reader = nk::proto::FrameReader();
    if (unfinishedInput) unfinishedInput->forget(this);
    if (onClosed) onClosed(this, reason);
    if (!m_lingering) deleteLater();
}

}  // namespace nk::relay
