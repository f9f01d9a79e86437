// Video fan-out through the relay: one participant sends a 640x480 packed
// YUV 4:2:2 camera stream on the video channel, N others display it and
// receive every frame. Participants speak the wire protocol directly, over
// loopback to a netkorvel-meetingd started for the run, with a few frames in
// flight. Reported: frames and bytes per second received by each receiver
// and in total.

#include "LaunchTokens.h"
#include "MeetingConfig.h"
#include "engine/protocol/FrameReader.h"
#include "engine/protocol/FrameWriter.h"
#include "engine/protocol/ProtocolOps.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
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
    qint64 id = 0;
    FrameReader reader;
    long frames = 0;
    long long bytes = 0;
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
        while (peer.reader.next(&frame) == FrameReader::Result::Ready) {
            if (frame.kind != nk::proto::FrameKind::Media) continue;
            ++peer.frames;
            peer.bytes += frame.media.size();
        }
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
    const QJsonObject welcome = nextMessage(*peer);
    if (welcome.value("op").toString() != "welcome") throw std::runtime_error("hello refused");
    peer->id = welcome.value("you").toInteger();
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

QByteArray cameraFrame() {
    constexpr int kWidth = 640, kHeight = 480;
    QByteArray body(12, Qt::Uninitialized);
    qToBigEndian<quint32>(kWidth, body.data());
    qToBigEndian<quint32>(kHeight, body.data() + 4);
    qToBigEndian<quint32>(quint32(22), body.data() + 8);
    QByteArray pixels(kWidth * kHeight * 2, '\x80');
    body.append(pixels);
    return FrameWriter::media(nk::proto::op::kChannelVideo, body);
}

void BM_VideoFanout(benchmark::State& state) {
    const int receivers = int(state.range(0));
    constexpr int kFramesPerRound = 30;
    constexpr long kInFlight = 4;
    std::vector<std::unique_ptr<Peer>> peers;
    KeepAlive keepAlive;
    peers.push_back(joinAs(relay(), QStringLiteral("camera")));
    const qint64 sender = peers[0]->id;
    for (int i = 0; i < receivers; ++i) {
        peers.push_back(joinAs(relay(), QStringLiteral("v%1").arg(i)));
        writeAll(peers.back()->fd, FrameWriter::control({{"op", "video.display"}, {"id", sender}, {"on", true}}));
        keepAlive.maybePing(peers);
    }
    const int epoll = ::epoll_create1(EPOLL_CLOEXEC);
    for (size_t i = 1; i < peers.size(); ++i) {
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.u64 = i;
        ::epoll_ctl(epoll, EPOLL_CTL_ADD, peers[i]->fd, &event);
    }
    std::vector<epoll_event> events(peers.size());
    // Let the join announcements settle; drain the sender too.
    for (;;) {
        keepAlive.maybePing(peers);
        drain(*peers[0]);
        const int n = ::epoll_wait(epoll, events.data(), int(events.size()), 200);
        if (n <= 0) break;
        for (int i = 0; i < n; ++i) drain(*peers[events[size_t(i)].data.u64]);
    }

    const QByteArray frame = cameraFrame();
    long long frames = 0, bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        keepAlive.maybePing(peers);
        for (auto& peer : peers) peer->frames = peer->bytes = 0;
        state.ResumeTiming();
        long sent = 0;
        bool failed = false;
        auto slowest = [&] {
            long least = kFramesPerRound;
            for (size_t i = 1; i < peers.size(); ++i) least = std::min(least, peers[i]->frames);
            return least;
        };
        while (!failed && slowest() < kFramesPerRound) {
            if (sent < kFramesPerRound && sent - slowest() < kInFlight) {
                writeAll(peers[0]->fd, frame);
                ++sent;
                continue;
            }
            const int n = ::epoll_wait(epoll, events.data(), int(events.size()), 10000);
            if (n <= 0) {
                state.SkipWithError("the relay stopped delivering");
                failed = true;
                break;
            }
            for (int i = 0; i < n; ++i)
                if (!drain(*peers[events[size_t(i)].data.u64])) {
                    state.SkipWithError("a receiver was dropped");
                    failed = true;
                }
        }
        drain(*peers[0]);
        for (size_t i = 1; i < peers.size(); ++i) {
            frames += peers[i]->frames;
            bytes += peers[i]->bytes;
        }
        if (failed) break;
    }
    state.counters["receivers"] = double(receivers);
    state.counters["frames/s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["frames/s/receiver"] = benchmark::Counter(double(frames) / receivers, benchmark::Counter::kIsRate);
    state.counters["bytes/s"] = benchmark::Counter(double(bytes), benchmark::Counter::kIsRate, benchmark::Counter::kIs1024);
    ::close(epoll);
    for (auto& peer : peers) ::close(peer->fd);
    ::usleep(300 * 1000);
}

BENCHMARK(BM_VideoFanout)->Arg(1)->Arg(4)->Arg(16)->UseRealTime()->Unit(benchmark::kMillisecond);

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
