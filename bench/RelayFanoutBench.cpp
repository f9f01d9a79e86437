// Fan-out through the relay: one writer sets room data, N other participants
// and the writer receive every write. Participants speak the wire protocol
// directly (the engine library holds one engine per process), over loopback
// to a netkorvel-meetingd started for the run. Reported: room-data events
// delivered per second, summed over all receivers, and the time per
// recipient ("time/recipient": the round's time over the events it delivered).
//
// BM_RelayChatFanout: the same with public chat, each message numbered as
// an engine numbers its requests ("req"), to every participant but its
// writer; reported alike, chat events delivered per second.
//
// The baseline, BM_MinimalFanout, is the least a fan-out server can do for
// the same round: one epoll loop in this process that reads each "data.set"
// frame, parses it, encodes one "data" frame for every connection, and
// writes what one read brought to each connection at once (what a socket
// does not take waits for EPOLLOUT). The
// relay's figures over the baseline's at the same size are the ratios.

#include "RelayBenchSupport.h"
#include "engine/protocol/FrameWriter.h"

#include <QJsonObject>
#include <arpa/inet.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <map>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <stdexcept>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace bench;
using nk::proto::Frame;
using nk::proto::FrameReader;
using nk::proto::FrameWriter;

void countData(Peer& peer, const Frame& frame) {
    if (frame.control.value(QLatin1String("op")).toString() == QLatin1String("data")) ++peer.dataEvents;
}

void countChat(Peer& peer, const Frame& frame) {
    if (frame.control.value(QLatin1String("op")).toString() == QLatin1String("chat")) ++peer.dataEvents;
}

// The baseline server: every connection receives every "data.set" of any
// connection as one "data" frame, encoded once.
class MinimalFanoutServer {
public:
    MinimalFanoutServer() {
        m_listen = listenOnLoopback(&m_port, 4096);
        m_epoll = ::epoll_create1(EPOLL_CLOEXEC);
        m_wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        watch(m_listen, EPOLLIN);
        watch(m_wake, EPOLLIN);
        m_thread = std::thread([this] { run(); });
    }
    ~MinimalFanoutServer() {
        m_stop = true;
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_wake, &one, sizeof one);
        m_thread.join();
        for (auto& [fd, c] : m_connections) ::close(fd);
        ::close(m_listen);
        ::close(m_wake);
        ::close(m_epoll);
    }
    quint16 port() const { return m_port; }

private:
    struct Connection {
        FrameReader reader;
        QByteArray pending;
        bool waiting = false;  // EPOLLOUT is watched
    };

    void watch(int fd, uint32_t events, int op = EPOLL_CTL_ADD) {
        epoll_event event{};
        event.events = events;
        event.data.fd = fd;
        ::epoll_ctl(m_epoll, op, fd, &event);
    }

    void close(int fd) {
        ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, fd, nullptr);
        ::close(fd);
        m_connections.erase(fd);
    }

    // Writes what waits; what the socket does not take waits for EPOLLOUT.
    void flush(int fd, Connection& c) {
        const ssize_t n = ::send(fd, c.pending.constData(), size_t(c.pending.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) c.pending.remove(0, qsizetype(n));
        const bool waiting = !c.pending.isEmpty();
        if (waiting != c.waiting) watch(fd, waiting ? EPOLLIN | EPOLLOUT : EPOLLIN, EPOLL_CTL_MOD);
        c.waiting = waiting;
    }

    // The frames of one read go out together: one write per connection.
    void read(int fd, Connection& c) {
        char buffer[64 * 1024];
        for (;;) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
                close(fd);
                return;
            }
            if (n < 0) return;
            c.reader.append(buffer, n);
            Frame frame;
            bool any = false;
            while (c.reader.next(&frame) == FrameReader::Result::Ready) {
                if (frame.control.value(QLatin1String("op")).toString() != QLatin1String("data.set")) continue;
                const QByteArray out = FrameWriter::control({{QStringLiteral("op"), QStringLiteral("data")},
                                                             {QStringLiteral("key"), frame.control.value(QLatin1String("key"))},
                                                             {QStringLiteral("value"), frame.control.value(QLatin1String("value"))}});
                for (auto& [to, receiver] : m_connections) receiver.pending += out;
                any = true;
            }
            if (any)
                for (auto& [to, receiver] : m_connections)
                    if (!receiver.waiting) flush(to, receiver);
        }
    }

    void run() {
        std::vector<epoll_event> events(256);
        while (!m_stop) {
            const int n = ::epoll_wait(m_epoll, events.data(), int(events.size()), -1);
            for (int i = 0; i < n; ++i) {
                const int fd = events[size_t(i)].data.fd;
                if (fd == m_wake) continue;
                if (fd == m_listen) {
                    while (true) {
                        const int accepted = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
                        if (accepted < 0) break;
                        const int one = 1;
                        ::setsockopt(accepted, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                        m_connections[accepted];
                        watch(accepted, EPOLLIN);
                    }
                    continue;
                }
                const auto it = m_connections.find(fd);
                if (it == m_connections.end()) continue;
                if (events[size_t(i)].events & EPOLLOUT) flush(fd, it->second);
                if (events[size_t(i)].events & (EPOLLIN | EPOLLHUP | EPOLLERR)) read(fd, it->second);
            }
        }
    }

    int m_listen = -1;
    int m_epoll = -1;
    int m_wake = -1;
    quint16 m_port = 0;
    std::map<int, Connection> m_connections;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

MinimalFanoutServer& minimalServer() {
    static MinimalFanoutServer instance;
    return instance;
}

std::unique_ptr<Peer> connectTo(quint16 port) {
    auto peer = std::make_unique<Peer>();
    peer->fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(peer->fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) throw std::runtime_error("connect failed");
    const int one = 1;
    ::setsockopt(peer->fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return peer;
}

enum class Server { Relay, Minimal };
enum class Message { Data, Chat };

void fanout(benchmark::State& state, Server server, Message message = Message::Data) {
    const auto count = message == Message::Data ? countData : countChat;
    const int listeners = int(state.range(0));
    const int writesPerRound = int(state.range(1));
    std::vector<std::unique_ptr<Peer>> peers;
    KeepAlive keepAlive;
    auto join = [&](const QString& name) {
        return server == Server::Relay ? joinAs(relay(), name) : connectTo(minimalServer().port());
    };
    peers.push_back(join(QStringLiteral("writer")));
    for (int i = 0; i < listeners; ++i) {
        peers.push_back(join(QStringLiteral("p%1").arg(i)));
        keepAlive.maybePing(peers);
    }

    const int epoll = ::epoll_create1(EPOLL_CLOEXEC);
    for (size_t i = 0; i < peers.size(); ++i) {
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.u64 = i;
        ::epoll_ctl(epoll, EPOLL_CTL_ADD, peers[i]->fd, &event);
    }
    // Let the join announcements settle before measuring.
    std::vector<epoll_event> events(peers.size());
    for (;;) {
        keepAlive.maybePing(peers);
        const int n = ::epoll_wait(epoll, events.data(), int(events.size()), 200);
        if (n <= 0) break;
        for (int i = 0; i < n; ++i)
            if (!drain(*peers[events[size_t(i)].data.u64], count)) throw std::runtime_error("a participant was dropped while joining");
    }

    QByteArray round;
    qint64 number = 0;
    auto nextRound = [&] {
        round.clear();
        for (int i = 0; i < writesPerRound; ++i)
            round += message == Message::Data
                         ? FrameWriter::control({{"op", "data.set"}, {"key", "bench.counter"}, {"value", i}})
                         : FrameWriter::control({{"op", "chat.public"}, {"text", "大家好"}, {"rich", "<SPAN>大家好</SPAN>"}, {"req", ++number}});
    };
    nextRound();
    // A chat reaches everyone but its writer.
    const long receivers = long(peers.size()) - (message == Message::Chat ? 1 : 0);
    long expected = 0;
    long delivered = 0;
    for (auto _ : state) {
        state.PauseTiming();
        keepAlive.maybePing(peers);
        if (message == Message::Chat) nextRound();
        state.ResumeTiming();
        for (auto& peer : peers) peer->dataEvents = 0;
        writeAll(peers[0]->fd, round);
        expected = long(writesPerRound) * receivers;
        long received = 0;
        bool failed = false;
        while (received < expected && !failed) {
            const int n = ::epoll_wait(epoll, events.data(), int(events.size()), 10000);
            if (n <= 0) {
                state.SkipWithError("the relay stopped delivering");
                failed = true;
                break;
            }
            for (int i = 0; i < n; ++i) {
                Peer& peer = *peers[events[size_t(i)].data.u64];
                const long before = peer.dataEvents;
                if (!drain(peer, count)) {
                    state.SkipWithError("a participant was dropped");
                    failed = true;
                    break;
                }
                received += peer.dataEvents - before;
            }
        }
        delivered += received;
        if (failed) break;
    }
    state.SetItemsProcessed(delivered);
    state.counters["receivers"] = double(receivers);
    state.counters["events/s"] = benchmark::Counter(double(delivered), benchmark::Counter::kIsRate);
    state.counters["writes/s"] = benchmark::Counter(double(delivered) / double(receivers), benchmark::Counter::kIsRate);
    // Seconds per delivered event.
    state.counters["time/recipient"] =
        benchmark::Counter(double(delivered), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);

    ::close(epoll);
    for (auto& peer : peers) ::close(peer->fd);
    // Let the relay see them leave before the next size: a thousand leaves,
    // each told to those still there, take it a while.
    if (server == Server::Relay) relay().waitUntilIdle();
    else ::usleep(300 * 1000);
}

void BM_RelayFanout(benchmark::State& state) { fanout(state, Server::Relay); }
void BM_MinimalFanout(benchmark::State& state) { fanout(state, Server::Minimal); }
void BM_RelayChatFanout(benchmark::State& state) { fanout(state, Server::Relay, Message::Chat); }

// "writes": the room-data writes of one round, one (each write's fan-out
// alone) or 50 sent together.
BENCHMARK(BM_RelayFanout)->ArgsProduct({{10, 100, 1000}, {1, 50}})->ArgNames({"listeners", "writes"})->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelayChatFanout)->ArgsProduct({{10, 100}, {1, 50}})->ArgNames({"listeners", "writes"})->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MinimalFanout)->ArgsProduct({{10, 100, 1000}, {1, 50}})->ArgNames({"listeners", "writes"})->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runBenchmarks(argc, argv); }
