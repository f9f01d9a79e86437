// Fan-out through the relay: one writer sets room data, N other participants
// and the writer receive every write. Participants speak the wire protocol
// directly (the engine library holds one engine per process), over loopback
// to a netkorvel-meetingd started for the run. Reported: room-data events
// delivered per second, summed over all receivers.

#include "LaunchTokens.h"
#include "MeetingConfig.h"
#include "engine/protocol/FrameReader.h"
#include "engine/protocol/FrameWriter.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

using nk::proto::Frame;
using nk::proto::FrameReader;
using nk::proto::FrameWriter;

// The relay under test, started once for the whole run.
class Relay {
public:
    Relay() {
        nk::relay::MeetingConfig config = nk::relay::MeetingConfig::makeDefault();
        config.meetings = {{QStringLiteral("bench"), QStringLiteral("bench"), 5000}};
        m_secret = config.secret;
        const QString path = m_dir.path() + QStringLiteral("/meetingd.json");
        QString error;
        if (!config.save(path, &error)) throw std::runtime_error(error.toStdString());
        m_process.setProgram(QStringLiteral(NK_MEETINGD_PATH));
        m_process.setArguments({QStringLiteral("--config"), path, QStringLiteral("--port"), QStringLiteral("0")});
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        if (!m_process.waitForReadyRead(10000)) throw std::runtime_error("netkorvel-meetingd did not start");
        const QByteArray line = m_process.readLine().trimmed();
        m_port = quint16(line.mid(line.lastIndexOf(':') + 1).toUInt());
        if (m_port == 0) throw std::runtime_error("no port in: " + line.toStdString());
    }
    ~Relay() {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    quint16 port() const { return m_port; }
    QString token(const QString& name) const { return nk::relay::LaunchTokens(m_secret).tokenFor(QStringLiteral("bench"), name); }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QByteArray m_secret;
    quint16 m_port = 0;
};

struct Peer {
    int fd = -1;
    FrameReader reader;
    long dataEvents = 0;
};

void writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (n <= 0) throw std::runtime_error("send failed");
        done += n;
    }
}

// Reads what is there and counts the room-data events; answers false on EOF.
bool drain(Peer& peer) {
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::recv(peer.fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n == 0) return false;
        if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK;
        peer.reader.append(buffer, n);
        Frame frame;
        while (peer.reader.next(&frame) == FrameReader::Result::Ready)
            if (frame.control.value(QLatin1String("op")).toString() == QLatin1String("data")) ++peer.dataEvents;
        if (peer.reader.failed()) throw std::runtime_error(peer.reader.error().toStdString());
    }
}

// Waits for the next frame on a blocking read; used while joining.
QJsonObject nextMessage(Peer& peer) {
    Frame frame;
    char buffer[64 * 1024];
    while (peer.reader.next(&frame) != FrameReader::Result::Ready) {
        if (peer.reader.failed()) throw std::runtime_error(peer.reader.error().toStdString());
        const ssize_t n = ::recv(peer.fd, buffer, sizeof buffer, 0);
        if (n <= 0) throw std::runtime_error("relay closed while joining");
        peer.reader.append(buffer, n);
    }
    return frame.control;
}

std::unique_ptr<Peer> joinAs(const Relay& relay, const QString& name) {
    auto peer = std::make_unique<Peer>();
    peer->fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(relay.port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(peer->fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) throw std::runtime_error("connect failed");
    const int one = 1;
    ::setsockopt(peer->fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    writeAll(peer->fd, FrameWriter::control({{"op", "hello"}, {"meeting", "bench"}, {"name", name}, {"token", relay.token(name)}}));
    if (nextMessage(*peer).value("op").toString() != "welcome") throw std::runtime_error("hello refused");
    writeAll(peer->fd, FrameWriter::control({{"op", "join"}, {"status", 3}, {"userType", 0}}));
    for (;;) {
        const QJsonObject message = nextMessage(*peer);
        if (message.value("op").toString() == "joined") {
            if (message.value("result").toInt() != 0) throw std::runtime_error("join refused");
            break;
        }
    }
    return peer;
}

// The relay drops a connection that stays silent for 5 s; idle listeners keep alive.
class KeepAlive {
public:
    void maybePing(const std::vector<std::unique_ptr<Peer>>& peers) {
        if (m_clock.isValid() && m_clock.elapsed() < 1000) return;
        m_clock.start();
        static const QByteArray ping = FrameWriter::control({{"op", "ping"}});
        for (const auto& peer : peers) writeAll(peer->fd, ping);
    }

private:
    QElapsedTimer m_clock;
};

Relay& relay() {
    static Relay instance;
    return instance;
}

void BM_RelayFanout(benchmark::State& state) {
    const int listeners = int(state.range(0));
    constexpr int kWritesPerRound = 50;
    std::vector<std::unique_ptr<Peer>> peers;
    KeepAlive keepAlive;
    peers.push_back(joinAs(relay(), QStringLiteral("writer")));
    for (int i = 0; i < listeners; ++i) {
        peers.push_back(joinAs(relay(), QStringLiteral("p%1").arg(i)));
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
            if (!drain(*peers[events[size_t(i)].data.u64])) throw std::runtime_error("a participant was dropped while joining");
    }

    QByteArray round;
    for (int i = 0; i < kWritesPerRound; ++i) round += FrameWriter::control({{"op", "data.set"}, {"key", "bench.counter"}, {"value", i}});
    long expected = 0;
    long delivered = 0;
    for (auto _ : state) {
        state.PauseTiming();
        keepAlive.maybePing(peers);
        state.ResumeTiming();
        for (auto& peer : peers) peer->dataEvents = 0;
        writeAll(peers[0]->fd, round);
        expected = long(kWritesPerRound) * long(peers.size());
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
                if (!drain(peer)) {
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
    state.counters["receivers"] = double(peers.size());
    state.counters["events/s"] = benchmark::Counter(double(delivered), benchmark::Counter::kIsRate);
    state.counters["writes/s"] = benchmark::Counter(double(delivered) / double(peers.size()), benchmark::Counter::kIsRate);

    ::close(epoll);
    for (auto& peer : peers) ::close(peer->fd);
    ::usleep(300 * 1000);  // let the relay see them leave before the next size
}

BENCHMARK(BM_RelayFanout)->Arg(10)->Arg(100)->Arg(1000)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
