/*
 * Starts the service as a child process and gives the benchmarks blocking sockets that talk to it.
 * The constructor of Relay keeps the secret it writes into the service's configuration, so the
 * tokens made later match what the service reads. A peer passes through helloAs, then joinAs, and
 * afterwards drain; its FrameReader carries unread bytes from one step to the next. Failures
 * during setup are thrown as runtime_error, while the /proc readers answer 0.
 */
#include "RelayBenchSupport.h"

#include "LaunchTokens.h"
#include "MeetingConfig.h"
#include "engine/protocol/FrameWriter.h"

#include <QFile>

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace bench {

using nk::proto::Frame;
using nk::proto::FrameReader;
using nk::proto::FrameWriter;

// A variable that is set but empty counts as unset.
QString meetingdPath() {
    const QString chosen = qEnvironmentVariable("NK_BENCH_MEETINGD");
    return chosen.isEmpty() ? QStringLiteral(NK_MEETINGD_PATH) : chosen;
}

Relay::Relay(const QString& logFile) {
    nk::relay::MeetingConfig config = nk::relay::MeetingConfig::makeDefault();
    config.meetings = {{QStringLiteral("bench"), QStringLiteral("bench"), 5000}};
    m_secret = config.secret;
    const QString path = m_dir.path() + QStringLiteral("/meetingd.json");
    QString error;
    if (!config.save(path, &error)) throw std::runtime_error(error.toStdString());
    m_process.setProgram(meetingdPath());
    // The video fan-out sends raw-size pictures too, a few in flight to each
    // receiver: the bound on what may wait for one receiver is raised so that
    // they pass as coded ones do, instead of being held for a key frame.
    m_process.setArguments({QStringLiteral("--config"), path, QStringLiteral("--port"), QStringLiteral("0"),
                            QStringLiteral("--video-queue-bytes"), QString::number(16 * 1024 * 1024)});
    // Only standard error is redirected: standard output stays a pipe, because the port is read
    // from it below.
    if (logFile.isEmpty()) m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    else m_process.setStandardErrorFile(logFile);
    m_process.start();
    if (!m_process.waitForReadyRead(10000)) throw std::runtime_error("netkorvel-meetingd did not start");
    // The first line ends in the port: "...:40123" gives 40123. Without a colon lastIndexOf
    // answers -1, so the whole line is parsed; text that is no number gives 0 and is refused.
    const QByteArray line = m_process.readLine().trimmed();
    m_port = quint16(line.mid(line.lastIndexOf(':') + 1).toUInt());
    if (m_port == 0) throw std::runtime_error("no port in: " + line.toStdString());
}

// The wait reaps the killed child before m_dir, destroyed after m_process, removes the directory
// with its configuration.
Relay::~Relay() {
    m_process.kill();
    m_process.waitForFinished(5000);
}

QString Relay::token(const QString& name) const {
    return nk::relay::LaunchTokens(m_secret).tokenFor(QStringLiteral("bench"), name);
}

Relay& relay() {
    static Relay instance;
    return instance;
}

void writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        // A send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed
        // connection into an error that can be thrown, where SIGPIPE would end the whole
        // benchmark.
        const ssize_t n = ::send(fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (n <= 0) throw std::runtime_error("send failed");
        done += n;
    }
}

int listenOnLoopback(quint16* port, int backlog) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, backlog) != 0)
        throw std::runtime_error("the baseline server cannot listen");
    // The port was left 0 for bind, so the kernel chose one; getsockname reads it back.
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    *port = ntohs(address.sin_port);
    return fd;
}

int connectToLoopback(quint16 port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) throw std::runtime_error("connect failed");
    // Without TCP_NODELAY a small frame could be held back until earlier data is acknowledged,
    // which would distort the timings.
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

bool drain(Peer& peer, const std::function<void(Peer&, const Frame&)>& onFrame) {
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::recv(peer.fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n == 0) return false;
        // An empty socket is the normal end of a drain; other errors count as a dropped
        // connection.
        if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK;
        // One read may end inside a frame; the reader keeps that part until a later read completes
        // it.
        peer.reader.append(buffer, n);
        Frame frame;
        while (peer.reader.next(&frame) == FrameReader::Result::Ready) onFrame(peer, frame);
        if (peer.reader.failed()) throw std::runtime_error(peer.reader.error().toStdString());
    }
}

QJsonObject nextMessage(Peer& peer) {
    Frame frame;
    char buffer[64 * 1024];
    // The reader is asked before the socket, since an earlier read may have brought several
    // frames; going straight to recv could block with a message already at hand.
    while (peer.reader.next(&frame) != FrameReader::Result::Ready) {
        if (peer.reader.failed()) throw std::runtime_error(peer.reader.error().toStdString());
        const ssize_t n = ::recv(peer.fd, buffer, sizeof buffer, 0);
        if (n <= 0) throw std::runtime_error("relay closed while joining");
        peer.reader.append(buffer, n);
    }
    return frame.control;
}

qint64 Relay::bytesRead() const {
    QFile io(QStringLiteral("/proc/%1/io").arg(m_process.processId()));
    if (!io.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:")) return line.mid(6).trimmed().toLongLong();
    return 0;
}

double Relay::cpuSeconds() const {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(m_process.processId()));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    // Fields 14 and 15 (utime, stime) follow the command name in brackets.
    const QByteArray text = stat.readAll();
    // The name may itself hold spaces or brackets, so the split starts after the last one. Index 0
    // is then field 3, which puts utime at 11 and stime at 12.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) return 0;
    // Both are in clock ticks: at 100 per second, 150 + 50 ticks make 2.0 s.
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

void Relay::waitUntilIdle() const {
    QElapsedTimer clock;
    clock.start();
    double before = cpuSeconds();
    while (clock.elapsed() < 10000) {
        ::usleep(250 * 1000);
        const double now = cpuSeconds();
        // 0.005 s of 0.25 s is 2 %. At 100 ticks per second one tick is already 0.01 s, so the
        // interval must pass without any.
        if (now - before < 0.005) return;
        before = now;
    }
}

std::unique_ptr<Peer> helloAs(const Relay& relay, const QString& name, const QString& resume) {
    auto peer = std::make_unique<Peer>();
    peer->fd = connectToLoopback(relay.port());
    QJsonObject hello{{"op", "hello"}, {"meeting", "bench"}, {"name", name}, {"token", relay.token(name)}};
    if (!resume.isEmpty()) hello.insert("resume", resume);
    writeAll(peer->fd, FrameWriter::control(hello));
    const QJsonObject welcome = nextMessage(*peer);
    if (welcome.value("op").toString() != "welcome") throw std::runtime_error("hello refused");
    peer->id = welcome.value("you").toInteger();
    return peer;
}

std::unique_ptr<Peer> joinAs(const Relay& relay, const QString& name) {
    auto peer = helloAs(relay, name);
    writeAll(peer->fd, FrameWriter::control({{"op", "join"}, {"status", 3}, {"userType", 0}}));
    // Messages that arrive ahead of "joined" are discarded; frames behind it stay in the reader
    // for drain.
    for (;;) {
        const QJsonObject message = nextMessage(*peer);
        if (message.value("op").toString() == "joined") {
            if (message.value("result").toInt() != 0) throw std::runtime_error("join refused");
            break;
        }
    }
    return peer;
}

void KeepAlive::maybePing(const std::vector<std::unique_ptr<Peer>>& peers) {
    // The first call pings at once, later ones at most once a second. No timer runs here, so long
    // loops must keep calling this.
    if (m_clock.isValid() && m_clock.elapsed() < 1000) return;
    m_clock.start();
    static const QByteArray ping = FrameWriter::control({{"op", "ping"}});
    for (const auto& peer : peers) writeAll(peer->fd, ping);
}

int runBenchmarks(int argc, char** argv) {
    rlimit limit{};
    // This comes before any benchmark starts the relay, so the child process inherits the raised
    // limit too.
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

}  // namespace bench
