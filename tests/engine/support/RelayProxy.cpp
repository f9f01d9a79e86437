/*
 * Forwards TCP connections between clients and a relay from one poll loop on its own thread, and
 * breaks them on request. Calls from the test leave their wishes in atomics or, under m_mutex, in
 * the fault queue and the armed op; a byte in a pipe then wakes the loop where it should react at
 * once. Bytes from a client are cut into whole frames, whose ops are recorded, while bytes from
 * the relay pass down as they come. Only the loop touches the pairs until the destructor has
 * joined the thread.
 */
#include "RelayProxy.h"

#include "engine/protocol/FrameReader.h"

#include <QByteArray>
#include <QJsonObject>
#include <QtEndian>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace nk::test {
namespace {

using Clock = std::chrono::steady_clock;

void nonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

int connectTo(quint16 port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    // The socket is still blocking here, so the loop waits for the connect to finish; it turns
    // non-blocking only afterwards.
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (fd >= 0) ::close(fd);
        return -1;
    }
    // Without TCP_NODELAY a small frame could sit in the kernel waiting for an earlier one to be
    // acknowledged, which would blur the timing of a fault.
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    nonBlocking(fd);
    return fd;
}

// False once the peer is gone (end of stream or an error).
bool readInto(int fd, QByteArray* into) {
    char buffer[64 * 1024];
    for (;;) {
        // Reads until the socket has no more; bytes that came before an end of stream are in the
        // buffer even when the result is false.
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            into->append(buffer, n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) return true;
        return false;
    }
}

bool writeFrom(int fd, QByteArray* from) {
    while (!from->isEmpty()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error; otherwise SIGPIPE would by
        // default end the test process. What the socket doesn't take stays in the buffer for a
        // later POLLOUT.
        const ssize_t n = ::send(fd, from->constData(), size_t(from->size()), MSG_NOSIGNAL);
        if (n > 0) {
            from->remove(0, n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) return true;
        return false;
    }
    return true;
}

// The op of a whole control frame; empty for media.
QString opOf(const QByteArray& frame) {
    // A fresh reader for each frame carries no state over; the frame must still have its length
    // prefix.
    nk::proto::FrameReader reader;
    reader.append(frame);
    nk::proto::Frame read;
    if (reader.next(&read) != nk::proto::FrameReader::Result::Ready || read.kind != nk::proto::FrameKind::Control) return {};
    return read.control.value(QLatin1String("op")).toString();
}

}  // namespace

// One accepted connection with its socket to the relay. A Dark pair is no longer polled, but its
// sockets stay open until the destructor; a Closed one stays in the list.
struct RelayProxy::Pair {
    enum class State { Open, Dark, Closed };
    int index = 0;
    int client = -1;
    int up = -1;
    State state = State::Open;
    QByteArray fromClient;  // not yet a whole frame
    QByteArray toUp;
    QByteArray toClient;
    // The fault armed on this connection: it strikes once toUp is written and the delay has passed.
    bool armed = false;
    bool holding = false;  // nothing more goes up meanwhile
    Fault fault = Fault::Cut;
    int delayMs = 0;
    bool deadlineSet = false;
    Clock::time_point strikeAt;

    void close() {
        if (client >= 0) ::close(client);
        if (up >= 0) ::close(up);
        // Resetting both descriptors lets close() be called again, as the destructor does for
        // every pair, without closing a number that has since been reused.
        client = up = -1;
        state = State::Closed;
    }
};

RelayProxy::RelayProxy(quint16 relayPort) : m_relayPort(relayPort) {
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Binding to port 0 lets the kernel choose, and getsockname() tells which it was. If any step
    // fails, no thread starts and port() stays 0.
    if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(m_listen, 16) != 0 ||
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length) != 0 || ::pipe2(m_wakeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { run(); });
}

RelayProxy::~RelayProxy() {
    // The flag must be set before the wake-up, so that the loop sees it when poll() returns; only
    // after the join may the pairs be freed.
    m_stopping = true;
    wake();
    if (m_thread.joinable()) m_thread.join();
    for (Pair* pair : m_pairs) {
        pair->close();
        delete pair;
    }
    for (int fd : {m_listen, m_wakeFds[0], m_wakeFds[1]})
        if (fd >= 0) ::close(fd);
}

void RelayProxy::wake() {
    const char byte = 1;
    // A write refused because the pipe is full loses nothing, since the bytes already in it end
    // the poll.
    if (m_wakeFds[1] >= 0) [[maybe_unused]] const ssize_t n = ::write(m_wakeFds[1], &byte, 1);
}

void RelayProxy::fault(Fault fault) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_faults.push_back(fault);
    }
    wake();
}

void RelayProxy::after(const QString& op, Fault fault, int delayMs) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // There is room for one armed op: a second call before the first has matched replaces it.
        m_afterOp = op;
        m_afterFault = fault;
        m_afterDelayMs = delayMs;
        m_struck = false;
    }
    wake();
}

QStringList RelayProxy::upOps(int index) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return index >= 0 && index < int(m_upOps.size()) ? m_upOps[size_t(index)] : QStringList();
}

void RelayProxy::run() {
    while (!m_stopping) {
        // Slots 0 and 1 are the listener and the wake pipe; pair i of `polled` has its client at 2
        // + 2i and its relay side at 3 + 2i.
        std::vector<pollfd> fds{{m_listen, POLLIN, 0}, {m_wakeFds[0], POLLIN, 0}};
        std::vector<Pair*> polled;
        int timeoutMs = 200;
        const auto now = Clock::now();
        for (Pair* pair : m_pairs) {
            if (pair->state != Pair::State::Open) continue;
            // The division drops fractions, so 1 is added: with 3.7 ms left the wait is 4 ms, not
            // 3 followed by empty turns.
            if (pair->deadlineSet)
                timeoutMs = std::max(0, std::min<int>(timeoutMs, int(std::chrono::duration_cast<std::chrono::milliseconds>(pair->strikeAt - now).count()) + 1));
            polled.push_back(pair);
            fds.push_back({pair->client, short((pair->holding ? 0 : POLLIN) | (pair->toClient.isEmpty() ? 0 : POLLOUT)), 0});
            fds.push_back({pair->up, short(POLLIN | (pair->toUp.isEmpty() ? 0 : POLLOUT)), 0});
        }
        if (::poll(fds.data(), nfds_t(fds.size()), timeoutMs) < 0 && errno != EINTR) return;
        if (fds[1].revents) {
            char drain[64];
            while (::read(m_wakeFds[0], drain, sizeof drain) > 0) {}
        }
        std::vector<Fault> faults;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            faults.swap(m_faults);
        }
        // Faults are applied before new connections are accepted, so one accepted in this same
        // turn is spared.
        for (const Fault fault : faults)
            for (Pair* pair : m_pairs) {
                if (pair->state != Pair::State::Open) continue;
                if (fault == Fault::Cut) pair->close();
                else pair->state = Pair::State::Dark;
            }
        for (int client; (client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0;) {
            auto* pair = new Pair;
            pair->index = m_accepted++;
            pair->client = client;
            {
                // Refused connections get a list too, which keeps m_upOps in step with the index.
                std::lock_guard<std::mutex> lock(m_mutex);
                m_upOps.emplace_back();
            }
            m_pairs.push_back(pair);
            const quint16 relayPort = m_relayPort;
            if (m_refusing || relayPort == 0 || (pair->up = connectTo(relayPort)) < 0) pair->close();
        }
        for (size_t i = 0; i < polled.size(); ++i) {
            Pair* pair = polled[i];
            // A fault applied since poll() may have closed or darkened the pair, so its events no
            // longer count.
            if (pair->state != Pair::State::Open) continue;
            const short clientEvents = fds[2 + 2 * i].revents;
            const short upEvents = fds[3 + 2 * i].revents;
            bool alive = true;
            if (!pair->holding && (clientEvents & (POLLIN | POLLHUP | POLLERR))) alive = readInto(pair->client, &pair->fromClient);
            // Whole frames go up, one by one, so that a fault can strike right after one.
            while (!pair->holding && pair->fromClient.size() >= 4) {
                // The big-endian length doesn't count its own 4 bytes: a length of 10 means a
                // frame of 14.
                const quint32 length = qFromBigEndian<quint32>(pair->fromClient.constData());
                if (pair->fromClient.size() < qsizetype(4 + length)) break;
                const QByteArray frame = pair->fromClient.left(4 + length);
                pair->fromClient.remove(0, 4 + length);
                pair->toUp.append(frame);
                const QString op = opOf(frame);
                std::lock_guard<std::mutex> lock(m_mutex);
                if (!op.isEmpty()) m_upOps[size_t(pair->index)] << op;
                if (!m_afterOp.isEmpty() && op == m_afterOp) {
                    // Clearing the op under the lock lets just one frame on one connection claim
                    // the fault.
                    m_afterOp.clear();
                    pair->armed = true;
                    pair->fault = m_afterFault;
                    pair->delayMs = m_afterDelayMs;
                    // With no delay, the frames behind this one stay in fromClient and never reach
                    // the relay; with a delay they go on up.
                    pair->holding = m_afterDelayMs == 0;
                }
            }
            // `alive` stands last so that the call runs even when the other side is gone, and what
            // was read still gets a chance to be written.
            if (upEvents & (POLLIN | POLLHUP | POLLERR)) alive = readInto(pair->up, &pair->toClient) && alive;
            alive = writeFrom(pair->up, &pair->toUp) && alive;
            alive = writeFrom(pair->client, &pair->toClient) && alive;
            // An empty toUp means the relay's socket has taken the frame, and the delay counts
            // from there. A delay of 0 strikes in this same turn.
            if (pair->armed && pair->toUp.isEmpty()) {
                if (!pair->deadlineSet) {
                    pair->deadlineSet = true;
                    pair->strikeAt = Clock::now() + std::chrono::milliseconds(pair->delayMs);
                }
                if (Clock::now() >= pair->strikeAt) {
                    pair->armed = false;
                    pair->deadlineSet = false;
                    pair->holding = false;
                    if (pair->fault == Fault::Cut) pair->close();
                    else pair->state = Pair::State::Dark;
                    m_struck = true;
                    // Skips the close below, so a pair that has just gone dark keeps its sockets
                    // open even if one end has left.
                    continue;
                }
            }
            if (!alive) pair->close();
        }
    }
}

}  // namespace nk::test
