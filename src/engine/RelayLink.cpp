/*
 * Carries frames between its callers and one relay socket through two queues under a single mutex.
 * send() puts a frame in the outbox and writes a byte to a pipe, which ends the I/O thread's poll
 * so that serve() writes the frame out; what serve() reads goes to a media tap or into the inbox
 * for take(). A gate decides what may leave: start() closes it, greet() lets control frames
 * through, openMedia() lets media through, and the end of the connection closes it again. Each
 * start() makes one connection attempt cycle; reconnecting is up to the caller.
 */
#include "RelayLink.h"

#include "EngineLog.h"

#include "engine/protocol/AudioTrace.h"
#include "engine/protocol/FrameReader.h"
#include "engine/protocol/FrameWriter.h"
#include "engine/protocol/MessageNumbers.h"
#include "engine/protocol/ProtocolOps.h"

#include <QJsonObject>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace nk::engine {
namespace {

using Clock = std::chrono::steady_clock;

// Never negative, as poll() takes a negative timeout as no limit and a deadline already passed
// would then block for good.
int millisUntil(Clock::time_point when) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(when - Clock::now()).count();
    return left < 0 ? 0 : int(left);
}

QString errnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// A wire frame of the audio channel, stamped as it goes to the socket.
void traceAudioSent(const QByteArray& frame) {
    // The size is checked first because the kind (byte 5) and the channel (bytes 6 and 7) are read
    // straight from the frame.
    constexpr qsizetype head = nk::proto::kLengthBytes + nk::proto::kHeaderBytes;
    if (frame.size() < head || std::uint8_t(frame[5]) != std::uint8_t(nk::proto::FrameKind::Media) ||
        qFromBigEndian<quint16>(frame.constData() + 6) != nk::proto::kAudioChannel)
        return;
    if (std::uint32_t sequence = 0; nk::proto::AudioTrace::sequenceOf(frame.mid(head), false, &sequence))
        nk::proto::AudioTrace::stamp("send", sequence);
}

}  // namespace

void RelayLink::reportDropped(std::uint64_t count, const char* queue) {
    EngineLog::write(EngineLog::Warning,
                     QStringLiteral("%1 media frames dropped %2: the queue is over its budget").arg(count).arg(QLatin1String(queue)));
}

RelayLink::RelayLink()
    : m_outbox([](std::uint64_t n) { reportDropped(n, "on their way to the relay"); }),
      m_inbox([](std::uint64_t n) { reportDropped(n, "on their way from the relay"); }) {
    // Non-blocking at both ends: the loops that drain the pipe end when it is empty, and wake()
    // never waits on a full one. Without a pipe both ends stay -1, which poll() ignores; queued
    // frames then go out when the poll next returns.
    if (::pipe2(m_wakeFds, O_CLOEXEC | O_NONBLOCK) != 0) m_wakeFds[0] = m_wakeFds[1] = -1;
}

RelayLink::~RelayLink() {
    // The thread polls the pipe, so it has to be joined before the descriptors are closed.
    stop();
    for (int fd : m_wakeFds)
        if (fd >= 0) ::close(fd);
}

void RelayLink::setMediaTap(std::uint16_t channel, std::function<void(const QByteArray& body)> tap) {
    m_taps.emplace_back(channel, std::move(tap));
}

void RelayLink::setKeyWanted(std::function<void(std::uint16_t channel)> keyWanted) {
    m_keyWanted = std::move(keyWanted);
    // Runs inside m_outbox.push(), under m_mutex. The mutex is not recursive, so the callback must
    // not call send(), take() or queuedBytes() on this thread.
    m_outbox.setKeyWanted([this](const VideoStream& stream) {
        if (m_keyWanted) m_keyWanted(stream.second);
    });
}

qsizetype RelayLink::queuedBytes() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_outbox.bytes();
}

void RelayLink::start(const QString& host, quint16 port) {
    // Joins the former thread first; m_stopping may be reset only after that, or the old thread
    // could miss its order to end.
    stop();
    m_stopping = false;
    m_bytesSent = 0;
    m_bytesReceived = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Control frames left from the last connection go too. m_keyOnOpen and m_shutOut stay, so
        // a channel that lost pictures between connections still gets its key frame request.
        m_outbox.clear();
        m_inbox.clear();
        closeGate();
    }
    m_thread = std::thread([this, host, port] { run(host, port); });
}

void RelayLink::stop() {
    // A thread that ended by itself is still joinable, so running() stays true after Failed or
    // Closed until stop() is called.
    if (!m_thread.joinable()) return;
    m_stopping = true;
    wake();
    m_thread.join();
}

void RelayLink::send(const QByteArray& frame) {
    if (frame.isEmpty()) return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Only media is shut out; control frames queue up whatever the gate. The set holds a
        // channel once, however many of its frames were dropped.
        if (m_gate != Gate::Open && WireFrameMeasure::isMedia(frame)) {
            if (const std::optional<VideoStream> stream = WireFrameMeasure::videoStream(frame)) m_keyOnOpen.insert(stream->second);
            ++m_shutOut;
            return;
        }
        m_outbox.push(frame);
    }
    wake();
}

void RelayLink::greet(const QByteArray& hello) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Kept outside the outbox, so that it is written ahead of control frames queued before
        // greet().
        m_hello = hello;
        m_gate = Gate::Control;
    }
    wake();
}

void RelayLink::openMedia() {
    std::uint64_t shutOut = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Does nothing before greet() or when the media are open already, so a repeated call asks
        // for no second key frame.
        if (m_gate != Gate::Control) return;
        m_gate = Gate::Open;
        if (m_keyWanted)
            for (const std::uint16_t channel : m_keyOnOpen) m_keyWanted(channel);
        m_keyOnOpen.clear();
        shutOut = std::exchange(m_shutOut, 0);
    }
    if (shutOut > 0)
        EngineLog::write(EngineLog::Info, QStringLiteral("%1 media frames dropped before the relay answered the hello").arg(shutOut));
}

// The caller holds m_mutex. Dropping the hello keeps one that was never written from going out on
// the next connection.
void RelayLink::closeGate() {
    m_gate = Gate::Hello;
    m_hello.clear();
}

std::deque<RelayLink::Inbound> RelayLink::take() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_inbox.takeAll();
}

void RelayLink::push(Inbound inbound) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_inbox.push(std::move(inbound));
}

void RelayLink::wake() {
    if (m_wakeFds[1] < 0) return;
    const char byte = 1;
    // The result can be ignored: if the pipe is full, the unread bytes in it wake the thread
    // anyway.
    [[maybe_unused]] const ssize_t n = ::write(m_wakeFds[1], &byte, 1);
}

void RelayLink::run(QString host, quint16 port) {
    QString error;
    const int fd = connectSocket(host, port, &error);
    if (fd < 0) {
        if (!m_stopping) push({Inbound::Kind::Failed, {}, error});
        return;
    }
    // Pushed before serve() reads anything, so take() gives it ahead of this connection's frames.
    push({Inbound::Kind::Connected, {}, {}});
    serve(fd);
    ::close(fd);
    // Until the next connection's hello is answered, media frames go nowhere.
    std::lock_guard<std::mutex> lock(m_mutex);
    closeGate();
}

int RelayLink::connectSocket(const QString& host, quint16 port, QString* error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const QByteArray service = QByteArray::number(port);
    const int rc = ::getaddrinfo(host.toUtf8().constData(), service.constData(), &hints, &found);
    if (rc != 0) {
        *error = QStringLiteral("cannot resolve %1: %2").arg(host, QString::fromLocal8Bit(::gai_strerror(rc)));
        return -1;
    }
    int fd = -1;
    *error = QStringLiteral("no address for %1").arg(host);
    // One deadline for all addresses: if the first uses 4900 ms of the 5000, the second has 100 ms
    // left. The name lookup before it is not counted.
    const auto deadline = Clock::now() + std::chrono::milliseconds(kConnectTimeoutMs);
    for (addrinfo* a = found; a && fd < 0 && !m_stopping; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        if (::connect(fd, a->ai_addr, a->ai_addrlen) != 0 && errno != EINPROGRESS) {
            *error = QStringLiteral("cannot connect to %1:%2: %3").arg(host).arg(port).arg(errnoText(errno));
            ::close(fd);
            fd = -1;
            continue;
        }
        pollfd fds[2] = {{fd, POLLOUT, 0}, {m_wakeFds[0], POLLIN, 0}};
        // Stands as the result if poll() times out; getsockopt() overwrites it, with 0 for a
        // connection made.
        int soError = ETIMEDOUT;
        while (!m_stopping) {
            const int n = ::poll(fds, 2, millisUntil(deadline));
            if (n < 0 && errno == EINTR) continue;
            if (n > 0 && (fds[0].revents & (POLLOUT | POLLERR | POLLHUP))) {
                socklen_t len = sizeof soError;
                ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len);
            }
            // A send() during the connect wakes this poll too. The pipe is drained and the wait
            // goes on, while the frame stays in the outbox for serve(); after stop() the loop
            // condition ends it.
            if (n > 0 && fds[1].revents) {
                char drain[64];
                while (::read(m_wakeFds[0], drain, sizeof drain) > 0) {}
                if (!(fds[0].revents)) continue;
            }
            break;
        }
        if (m_stopping || soError != 0) {
            *error = QStringLiteral("cannot connect to %1:%2: %3").arg(host).arg(port).arg(errnoText(soError));
            ::close(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(found);
    if (fd >= 0) {
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    return fd;
}

int RelayLink::silentRelayMs() {
    bool ok = false;
    const int configured = qEnvironmentVariableIntValue("NK_RELAY_SILENCE_MS", &ok);
    // The variable can only shorten the limit: 3000 gives 3000, while 0, 20000 or text that is no
    // number gives 10000.
    return ok && configured > 0 && configured < kSilentRelayMs ? configured : kSilentRelayMs;
}

// Runs until stop() or the end of the connection; in the second case it pushes one Closed with the
// reason. run() closes the socket.
void RelayLink::serve(int fd) {
    // The keep-alive's pongs carry negative numbers, apart from the network
    // meter's probes (which count up from 1).
    qint64 keepAliveSeq = 0;
    auto ping = [&keepAliveSeq] {
        return nk::proto::FrameWriter::control(
            {{QStringLiteral("op"), QLatin1String(nk::proto::op::kPing)}, {QStringLiteral("seq"), --keepAliveSeq}});
    };
    const auto silence = std::chrono::milliseconds(silentRelayMs());
    nk::proto::FrameReader reader;
    QByteArray writing;
    qsizetype written = 0;
    auto nextPing = Clock::now() + std::chrono::milliseconds(kKeepAliveMs);
    auto lastHeard = Clock::now();
    char buffer[64 * 1024];

    while (!m_stopping) {
        if (Clock::now() - lastHeard >= silence) {
            push({Inbound::Kind::Closed, {},
                  QStringLiteral("the relay sent nothing for %1 s").arg(std::chrono::duration<double>(silence).count())});
            return;
        }
        // A new batch is taken only when the last one is written in full, so a frame sent in part
        // is never broken by another.
        if (written == writing.size()) {
            std::lock_guard<std::mutex> lock(m_mutex);
            written = 0;
            writing = std::exchange(m_hello, QByteArray());
            // The size is tested before each frame, so a batch can pass 1 MiB by its last frame.
            // The rest stays in the outbox, where the byte budget still applies.
            while (m_gate != Gate::Hello && !m_outbox.empty() && writing.size() < 1024 * 1024) {
                const QByteArray frame = m_outbox.popFront();
                if (nk::proto::AudioTrace::enabled()) traceAudioSent(frame);
                writing.append(frame);
            }
        }
        // A ping goes only when nothing else is waiting, and each pending write moves the next one
        // a full kKeepAliveMs away.
        if (writing.isEmpty() && Clock::now() >= nextPing) writing = ping();
        if (!writing.isEmpty()) nextPing = Clock::now() + std::chrono::milliseconds(kKeepAliveMs);

        // POLLOUT is asked for only with bytes left to write; an idle socket is nearly always
        // writable and the loop would spin.
        pollfd fds[2] = {{fd, short(POLLIN | (written < writing.size() ? POLLOUT : 0)), 0}, {m_wakeFds[0], POLLIN, 0}};
        const int n = ::poll(fds, 2, millisUntil(std::min(nextPing, lastHeard + silence)));
        if (n < 0) {
            if (errno == EINTR) continue;
            push({Inbound::Kind::Closed, {}, QStringLiteral("poll failed: %1").arg(errnoText(errno))});
            return;
        }
        // Drained before the outbox is looked at again. As send() queues first and wakes second,
        // no frame is left behind without a wake-up.
        if (fds[1].revents & POLLIN)
            while (::read(m_wakeFds[0], buffer, sizeof buffer) > 0) {}
        if (fds[0].revents & POLLOUT) {
            // MSG_NOSIGNAL turns a write to a closed connection into an error here instead of a
            // SIGPIPE that would end the process.
            const ssize_t sent = ::send(fd, writing.constData() + written, size_t(writing.size() - written), MSG_NOSIGNAL);
            if (sent < 0 && errno != EAGAIN && errno != EINTR) {
                push({Inbound::Kind::Closed, {}, QStringLiteral("write failed: %1").arg(errnoText(errno))});
                return;
            }
            if (sent > 0) {
                written += sent;
                m_bytesSent += uint64_t(sent);
            }
        }
        // Hang-ups and errors go through recv() as well, which gives the reason to report.
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got == 0) {
                push({Inbound::Kind::Closed, {}, QStringLiteral("the relay closed the connection")});
                return;
            }
            if (got < 0) {
                if (errno == EAGAIN || errno == EINTR) continue;
                push({Inbound::Kind::Closed, {}, QStringLiteral("read failed: %1").arg(errnoText(errno))});
                return;
            }
            m_bytesReceived += uint64_t(got);
            lastHeard = Clock::now();
            reader.append(buffer, got);
            nk::proto::Frame frame;
            // One read may bring several frames or part of one; the reader keeps an unfinished
            // frame until more bytes arrive.
            for (;;) {
                const auto result = reader.next(&frame);
                if (result == nk::proto::FrameReader::Result::NeedMore) break;
                if (result == nk::proto::FrameReader::Result::Error) {
                    push({Inbound::Kind::Closed, {}, QStringLiteral("malformed frame from the relay: %1").arg(reader.error())});
                    return;
                }
                // A keep-alive's pong that says how far the relay got with my requests goes on for that.
                const bool keepAlivePong = frame.kind == nk::proto::FrameKind::Control &&
                                           frame.control.value(QLatin1String("op")).toString() == QLatin1String(nk::proto::op::kPong) &&
                                           frame.control.value(QLatin1String("seq")).toInteger() < 0 &&
                                           !frame.control.contains(QLatin1String(nk::proto::kHandledNumber));
                // Of several taps on one channel the last one set wins. It runs here without the
                // lock, so a slow tap holds up both reading and writing.
                const std::function<void(const QByteArray&)>* tap = nullptr;
                if (frame.kind == nk::proto::FrameKind::Media)
                    for (const auto& [channel, t] : m_taps)
                        if (channel == frame.channel) tap = &t;
                if (tap) (*tap)(frame.media);
                else if (!keepAlivePong) push({Inbound::Kind::Frame, std::move(frame), {}});
                // The frame may have been moved from, so it is reset before the reader fills it
                // again.
                frame = {};
            }
        }
    }
}

}  // namespace nk::engine
