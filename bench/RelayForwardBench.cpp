// One forwarded video packet: the service's relay against a minimal epoll
// forwarder, with the same packets and peers, interleaved in one run.
//
// 16 cameras each send the same sequence of camera packets (a key frame of
// kKeyBytes every kKeyEvery packets, deltas of kDeltaMin..kDeltaMax bytes,
// made once for the run), and 8 receivers display every camera. Each
// iteration sends kStepsPerRound packets of every camera through
// netkorvel-meetingd (started for the run), then the same through the
// minimal forwarder, a thread of this program that does only what
// forwarding needs: epoll over the sockets, read, split frames, put the
// sender id in front and write to every receiver. Both get a few packets in
// flight per camera. Reported: each one's CPU time (user and system) per
// packet forwarded to one receiver and their ratio ("x_minimal").
//
//   bench_relay_forward [--benchmark_repetitions=N]

#include "RelayBenchSupport.h"
#include "engine/protocol/FrameWriter.h"
#include "engine/protocol/ProtocolOps.h"
#include "engine/protocol/VideoPacket.h"

#include <QtEndian>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pthread.h>
#include <stdexcept>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace bench;
using nk::proto::Frame;
using nk::proto::FrameWriter;

constexpr int kCameras = 16;
constexpr int kReceivers = 8;
constexpr int kStepsPerRound = 30;  // packets of each camera per iteration and path
constexpr int kInFlight = 3;        // packets of each camera not yet received by every receiver
constexpr int kKeyEvery = 150;
constexpr int kKeyBytes = 24000;
constexpr int kDeltaMin = 2500;
constexpr int kDeltaMax = 7500;
constexpr int kPackets = 600;

// The camera packets every path gets, as frames on the video channel.
const std::vector<QByteArray>& packets() {
    static const std::vector<QByteArray> made = [] {
        std::vector<QByteArray> frames;
        std::uint32_t seed = 12345;
        auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
        for (int i = 0; i < kPackets; ++i) {
            const bool key = i % kKeyEvery == 0;
            const int bytes = key ? kKeyBytes : kDeltaMin + int(next() % (kDeltaMax - kDeltaMin));
            QByteArray payload(bytes, Qt::Uninitialized);
            for (char& c : payload) c = char(next() >> 24);
            frames.push_back(FrameWriter::media(
                nk::proto::op::kChannelVideo,
                nk::proto::VideoPacket::make(640, 480, nk::proto::VideoPacket::kCodecVp8, std::uint32_t(i), key, payload.constData(),
                                             payload.size())));
        }
        return frames;
    }();
    return made;
}

double threadCpuSeconds(pthread_t thread) {
    clockid_t id;
    timespec ts{};
    if (pthread_getcpuclockid(thread, &id) != 0 || clock_gettime(id, &ts) != 0) return 0;
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// The minimal forwarder: a peer's first byte says what it is ('C' a camera,
// 'R' a receiver); every media frame of a camera goes to every receiver with
// the camera's id in front. Level-triggered epoll, non-blocking sockets;
// what one wake forwards is written with one send per receiver, and what a
// receiver's socket does not take waits for EPOLLOUT.
class MinimalForwarder {
public:
    MinimalForwarder() {
        m_listener = listenOnLoopback(&m_port, 64);
        m_epoll = ::epoll_create1(EPOLL_CLOEXEC);
        m_stop = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        watch(m_listener, EPOLLIN, kListenerTag);
        watch(m_stop, EPOLLIN, kStopTag);
        m_thread = std::thread([this] { run(); });
    }
    ~MinimalForwarder() {
        const std::uint64_t one = 1;
        (void)!::write(m_stop, &one, sizeof one);
        m_thread.join();
        for (Connection& c : m_connections) ::close(c.fd);
        ::close(m_listener);
        ::close(m_stop);
        ::close(m_epoll);
    }
    quint16 port() const { return m_port; }
    double cpuSeconds() { return threadCpuSeconds(m_thread.native_handle()); }
    int receivers() const { return m_receiverCount.load(); }

private:
    static constexpr std::uint64_t kListenerTag = ~0ull;
    static constexpr std::uint64_t kStopTag = ~0ull - 1;
    struct Connection {
        int fd = -1;
        char role = 0;
        std::vector<char> in;
        std::vector<char> out;
        bool writable = false;  // waits for EPOLLOUT
    };

    void watch(int fd, std::uint32_t events, std::uint64_t tag, int op = EPOLL_CTL_ADD) {
        epoll_event event{};
        event.events = events;
        event.data.u64 = tag;
        ::epoll_ctl(m_epoll, op, fd, &event);
    }

    void run() {
        epoll_event events[64];
        std::vector<char> buffer(256 * 1024);
        for (;;) {
            const int n = ::epoll_wait(m_epoll, events, 64, -1);
            for (int i = 0; i < n; ++i) {
                const std::uint64_t tag = events[i].data.u64;
                if (tag == kStopTag) return;
                if (tag == kListenerTag) {
                    const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
                    if (fd < 0) continue;
                    const int one = 1;
                    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                    m_connections.push_back({fd, 0, {}, {}, false});
                    watch(fd, EPOLLIN, m_connections.size() - 1);
                    continue;
                }
                Connection& c = m_connections[tag];
                if (events[i].events & EPOLLOUT) flush(c, tag);
                if (events[i].events & EPOLLIN) read(c, tag, buffer);
            }
            writeOut();
        }
    }

    void read(Connection& c, std::uint64_t tag, std::vector<char>& buffer) {
        const ssize_t n = ::recv(c.fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
        if (n <= 0) {
            if (n == 0) watch(c.fd, 0, tag, EPOLL_CTL_DEL);
            return;
        }
        const char* bytes = buffer.data();
        qsizetype size = n;
        if (c.role == 0) {
            c.role = bytes[0];
            if (c.role == 'R') {
                m_receivers.push_back(tag);
                ++m_receiverCount;
            }
            ++bytes;
            --size;
        }
        c.in.insert(c.in.end(), bytes, bytes + size);
        size_t at = 0;
        while (c.in.size() - at >= 4) {
            const std::uint32_t length = qFromBigEndian<std::uint32_t>(c.in.data() + at);
            if (c.in.size() - at < 4 + length) break;
            if (c.role == 'C' && length > 4 && std::uint8_t(c.in[at + 5]) == std::uint8_t(nk::proto::FrameKind::Media))
                forward(c.in.data() + at, length, qint64(tag) + 1);
            at += 4 + length;
        }
        c.in.erase(c.in.begin(), c.in.begin() + std::ptrdiff_t(at));
    }

    // Queues the frame for every receiver; writeOut() writes once per wake.
    void forward(const char* frame, std::uint32_t length, qint64 sender) {
        char head[16];
        qToBigEndian<std::uint32_t>(length + 8, head);
        std::memcpy(head + 4, frame + 4, 4);
        qToBigEndian<qint64>(sender, head + 8);
        for (std::uint64_t r : m_receivers) {
            Connection& to = m_connections[r];
            if (to.out.empty() && !to.writable) m_dirty.push_back(r);
            to.out.insert(to.out.end(), head, head + 16);
            to.out.insert(to.out.end(), frame + 8, frame + 4 + length);
        }
    }

    // One send per receiver with output this wake; what the socket does not take waits for EPOLLOUT.
    void writeOut() {
        for (std::uint64_t r : m_dirty) {
            Connection& c = m_connections[r];
            if (!c.writable) flush(c, r);
        }
        m_dirty.clear();
    }

    void flush(Connection& c, std::uint64_t tag) {
        const ssize_t sent = ::send(c.fd, c.out.data(), c.out.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent > 0) c.out.erase(c.out.begin(), c.out.begin() + sent);
        const bool full = !c.out.empty();
        if (full != c.writable) watch(c.fd, full ? EPOLLIN | EPOLLOUT : EPOLLIN, tag, EPOLL_CTL_MOD);
        c.writable = full;
    }

    int m_listener = -1;
    int m_epoll = -1;
    int m_stop = -1;
    quint16 m_port = 0;
    std::thread m_thread;
    std::vector<Connection> m_connections;  // by tag; only this thread touches it once it runs
    std::vector<std::uint64_t> m_receivers;
    std::vector<std::uint64_t> m_dirty;  // receivers with output this wake
    std::atomic<int> m_receiverCount{0};
};

std::unique_ptr<Peer> connectTo(quint16 port, char role) {
    auto peer = std::make_unique<Peer>();
    peer->fd = connectToLoopback(port);
    writeAll(peer->fd, QByteArray(1, role));
    return peer;
}

void countMedia(Peer& peer, const Frame& frame) {
    if (frame.kind == nk::proto::FrameKind::Media) ++peer.frames;
}

// One path's cameras and receivers, and the sending of a round through it.
struct Path {
    std::vector<std::unique_ptr<Peer>> cameras;
    std::vector<std::unique_ptr<Peer>> receivers;
    int epoll = -1;
    size_t nextPacket = 0;
    bool keepAlive = false;
    KeepAlive cameraPings, receiverPings;

    void watchAll() {
        epoll = ::epoll_create1(EPOLL_CLOEXEC);
        for (size_t i = 0; i < all().size(); ++i) {
            epoll_event event{};
            event.events = EPOLLIN;
            event.data.u64 = i;
            ::epoll_ctl(epoll, EPOLL_CTL_ADD, all()[i]->fd, &event);
        }
    }
    std::vector<Peer*> all() const {
        std::vector<Peer*> peers;
        for (const auto& p : cameras) peers.push_back(p.get());
        for (const auto& p : receivers) peers.push_back(p.get());
        return peers;
    }
    void ping() {
        if (!keepAlive) return;
        cameraPings.maybePing(cameras);
        receiverPings.maybePing(receivers);
    }
    long slowest() const {
        long least = std::numeric_limits<long>::max();
        for (const auto& r : receivers) least = std::min(least, r->frames);
        return least;
    }
    // Reads what arrives within `timeoutMs`: the number of sockets read, -1 when a peer was dropped.
    int take(int timeoutMs) {
        std::vector<epoll_event> events(cameras.size() + receivers.size());
        const std::vector<Peer*> peers = all();
        const int n = ::epoll_wait(epoll, events.data(), int(events.size()), timeoutMs);
        for (int i = 0; i < n; ++i)
            if (!drain(*peers[events[size_t(i)].data.u64], countMedia)) return -1;
        return std::max(n, 0);
    }
    // Lets the joins and displays settle.
    void settle() {
        do ping();
        while (take(300) > 0);
        for (const auto& r : receivers) r->frames = 0;
    }
    // Sends kStepsPerRound packets of every camera; answers the packets
    // forwarded to one receiver, or -1 when delivery stopped.
    long round() {
        for (const auto& r : receivers) r->frames = 0;
        const long target = long(kStepsPerRound) * kCameras;
        int step = 0;
        while (slowest() < target) {
            ping();
            if (step < kStepsPerRound && slowest() >= long(step - kInFlight + 1) * kCameras) {
                const QByteArray& packet = packets()[nextPacket++ % packets().size()];
                for (const auto& c : cameras) writeAll(c->fd, packet);
                ++step;
                continue;
            }
            if (take(10000) <= 0) return -1;
        }
        long forwarded = 0;
        for (const auto& r : receivers) forwarded += r->frames;
        return forwarded;
    }
};

// The peers of both paths, joined once for every run of the benchmark.
struct Paths {
    Path relay;
    MinimalForwarder forwarder;
    Path minimal;

    Paths() {
        Relay& service = bench::relay();
        relay.keepAlive = true;
        for (int i = 0; i < kCameras; ++i) relay.cameras.push_back(joinAs(service, QStringLiteral("camera%1").arg(i)));
        for (int i = 0; i < kReceivers; ++i) {
            relay.receivers.push_back(joinAs(service, QStringLiteral("viewer%1").arg(i)));
            for (const auto& camera : relay.cameras)
                writeAll(relay.receivers.back()->fd, FrameWriter::control({{"op", "video.display"}, {"id", camera->id}, {"on", true}}));
            relay.ping();
        }
        relay.watchAll();
        relay.settle();
        for (int i = 0; i < kCameras; ++i) minimal.cameras.push_back(connectTo(forwarder.port(), 'C'));
        for (int i = 0; i < kReceivers; ++i) minimal.receivers.push_back(connectTo(forwarder.port(), 'R'));
        minimal.watchAll();
        // The forwarder knows its receivers once it read their first byte.
        while (forwarder.receivers() < kReceivers) ::usleep(1000);
    }
};

void BM_RelayForward(benchmark::State& state) {
    static Paths paths;
    Relay& service = relay();
    Path& relayPath = paths.relay;
    Path& minimal = paths.minimal;
    MinimalForwarder& forwarder = paths.forwarder;
    service.waitUntilIdle();
    double relayCpu = 0, minimalCpu = 0;
    long relayForwarded = 0, minimalForwarded = 0;
    for (auto _ : state) {
        double before = service.cpuSeconds();
        const long a = relayPath.round();
        relayCpu += service.cpuSeconds() - before;
        before = forwarder.cpuSeconds();
        const long b = minimal.round();
        minimalCpu += forwarder.cpuSeconds() - before;
        if (a < 0 || b < 0) {
            state.SkipWithError(a < 0 ? "the relay stopped delivering" : "the minimal forwarder stopped delivering");
            break;
        }
        relayForwarded += a;
        minimalForwarded += b;
    }
    const double relayUs = relayForwarded > 0 ? relayCpu * 1e6 / double(relayForwarded) : 0;
    const double minimalUs = minimalForwarded > 0 ? minimalCpu * 1e6 / double(minimalForwarded) : 0;
    state.counters["relay_us/forwarded"] = relayUs;
    state.counters["minimal_us/forwarded"] = minimalUs;
    state.counters["x_minimal"] = minimalUs > 0 ? relayUs / minimalUs : 0;
    state.counters["forwarded"] = double(relayForwarded);
}

BENCHMARK(BM_RelayForward)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(5.0);

}  // namespace

int main(int argc, char** argv) { return runBenchmarks(argc, argv); }
