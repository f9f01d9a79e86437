// What a resuming engine with an open microphone writes to its new
// connection, against a relay the test plays on a thread of its own: the
// hello comes first, and no media frame comes before the hello is answered,
// also when the heartbeat that would send the hello is late and the
// microphone went on sending while the link was down.

#include "EngineParticipant.h"
#include "EventRecord.h"
#include "TestSupport.h"
#include "engine/protocol/FrameReader.h"
#include "engine/protocol/FrameWriter.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QThread>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace nk::test;

namespace {

// Records what arrives on each connection, in order ("hello", "ping",
// "media", another request's op) and when it answered the hello
// ("welcome"); it answers a hello only after kWelcomeDelayMs, so that what
// an engine sends before the answer shows. One connection at a time; a
// thread of its own, so it reads while the test holds the engine's heartbeat.
class RecordingRelay {
public:
    static constexpr int kWelcomeDelayMs = 300;
    struct Seen {
        int connection;
        QString what;
    };

    RecordingRelay() {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(m_listen, 8) != 0 ||
            ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { run(); });
    }
    ~RecordingRelay() {
        m_stopping = true;
        if (m_thread.joinable()) m_thread.join();
        if (m_client >= 0) ::close(m_client);
        ::close(m_listen);
    }
    quint16 port() const { return m_port; }
    int connections() const { return m_connections.load(); }
    // Closes the current connection, as a lost network would.
    void cut() { m_cutWanted = true; }
    std::vector<Seen> seen(int connection) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<Seen> out;
        for (const Seen& s : m_seen)
            if (s.connection == connection) out.push_back(s);
        return out;
    }
    int count(int connection, const QString& what) const {
        int n = 0;
        for (const Seen& s : seen(connection)) n += s.what == what;
        return n;
    }

private:
    using Clock = std::chrono::steady_clock;

    void record(const QString& what) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_seen.push_back({m_connections.load(), what});
    }
    void send(const QJsonObject& message) {
        const QByteArray frame = nk::proto::FrameWriter::control(message);
        [[maybe_unused]] const ssize_t n = ::send(m_client, frame.constData(), size_t(frame.size()), MSG_NOSIGNAL);
    }
    void closeClient() {
        if (m_client >= 0) ::close(m_client);
        m_client = -1;
        m_welcomeDue.reset();
    }
    void run() {
        char buffer[64 * 1024];
        while (!m_stopping) {
            if (m_cutWanted.exchange(false)) closeClient();
            pollfd fds[2] = {{m_listen, POLLIN, 0}, {m_client, POLLIN, 0}};
            ::poll(fds, m_client >= 0 ? 2 : 1, 10);
            if (fds[0].revents & POLLIN) {
                const int accepted = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
                if (accepted >= 0) {
                    closeClient();
                    m_client = accepted;
                    m_reader = nk::proto::FrameReader();
                    ++m_connections;
                }
            }
            if (m_client >= 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) {
                const ssize_t got = ::recv(m_client, buffer, sizeof buffer, 0);
                if (got <= 0) closeClient();
                else read(buffer, got);
            }
            if (m_client >= 0 && m_welcomeDue && Clock::now() >= *m_welcomeDue) {
                m_welcomeDue.reset();
                record(QStringLiteral("welcome"));
                send({{"op", "welcome"}, {"you", 7}, {"meeting", "demo"}, {"meetingName", "Demo"}, {"siteId", 1}, {"webApiUrl", ""},
                      {"idcs", QJsonArray()}});
            }
        }
    }
    void read(const char* bytes, qsizetype size) {
        m_reader.append(bytes, size);
        nk::proto::Frame frame;
        while (m_reader.next(&frame) == nk::proto::FrameReader::Result::Ready) {
            if (frame.kind == nk::proto::FrameKind::Media) {
                record(QStringLiteral("media"));
                continue;
            }
            const QString op = frame.control.value("op").toString();
            record(op);
            if (op == QLatin1String("hello")) m_welcomeDue = Clock::now() + std::chrono::milliseconds(kWelcomeDelayMs);
            if (op == QLatin1String("ping") && frame.control.value("seq").isDouble())
                send({{"op", "pong"}, {"seq", frame.control.value("seq")}});
            if (op == QLatin1String("join"))
                send({{"op", "joined"}, {"result", 0}, {"you", 7}, {"resume", "0123456789abcdef0123456789abcdef"},
                      {"users", QJsonArray{QJsonObject{{"id", 7}, {"name", "alice"}, {"role", 0}, {"status", 0}, {"userType", 1}}}}});
        }
    }

    int m_listen = -1;
    int m_client = -1;
    quint16 m_port = 0;
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_cutWanted{false};
    std::atomic<int> m_connections{0};
    std::optional<Clock::time_point> m_welcomeDue;
    nk::proto::FrameReader m_reader;
    mutable std::mutex m_mutex;
    std::vector<Seen> m_seen;
};

QString order(const std::vector<RecordingRelay::Seen>& seen) {
    QStringList out;
    for (const RecordingRelay::Seen& s : seen) out << s.what;
    return out.join(' ');
}

}  // namespace

TEST(ResumeOrder, AResumingEngineWithAnOpenMicrophoneSendsItsHelloFirstAndNoMediaBeforeItsAnswer) {
    RecordingRelay relay;
    ASSERT_NE(relay.port(), 0);
    qputenv("NETKORVEL_AUDIO_TONE", "440");
    EngineParticipant alice;
    qunsetenv("NETKORVEL_AUDIO_TONE");
    ASSERT_TRUE(alice.joinRejoining(relay.port())) << alice.lines().join('\n').toStdString();
    ASSERT_TRUE(alice.routine()->AudioOpenMic());
    ASSERT_TRUE(waitFor([&] { return relay.count(1, "media") >= 10; }, 10000)) << order(relay.seen(1)).toStdString();

    // The link goes, and the microphone sends on while the engine waits to
    // try again. The heartbeat is the test's from here: once the new
    // connection is there it holds still a while, as a busy client's would.
    const int lines = alice.lines().size();
    relay.cut();
    QElapsedTimer clock;
    clock.start();
    while (relay.connections() < 2 && clock.elapsed() < 15000) {
        VlHeartBeat();
        QElapsedTimer beat;
        beat.start();
        while (relay.connections() < 2 && beat.elapsed() < 50) QThread::usleep(500);
    }
    ASSERT_EQ(relay.connections(), 2);
    QThread::msleep(300);
    ASSERT_TRUE(alice.waitFor("OnRoomJoin", {{"result", 0}, {"failover", 1}}, 10000, lines)) << alice.lines().join('\n').toStdString();
    ASSERT_TRUE(waitFor([&] { return relay.count(2, "media") >= 10; }, 10000)) << order(relay.seen(2)).toStdString();

    // The hello first (the keep-alive may come before it), then nothing of
    // the microphone's until the hello was answered.
    const std::vector<RecordingRelay::Seen> seen = relay.seen(2);
    const QString all = order(seen);
    auto at = [&](const QString& what) {
        for (std::size_t i = 0; i < seen.size(); ++i)
            if (seen[i].what == what) return int(i);
        return -1;
    };
    const int hello = at("hello");
    const int welcome = at("welcome");
    const int media = at("media");
    ASSERT_GE(hello, 0) << all.toStdString();
    EXPECT_TRUE(std::all_of(seen.begin(), seen.begin() + hello, [](const RecordingRelay::Seen& s) { return s.what == "ping"; }))
        << all.toStdString();
    ASSERT_GT(welcome, hello) << all.toStdString();
    EXPECT_GT(media, welcome) << all.toStdString();
    EXPECT_EQ(relay.count(2, "hello"), 1) << all.toStdString();
}
