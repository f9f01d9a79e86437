// What a resuming engine writes to its new connection, against a relay the
// test plays on a thread of its own: with an open microphone, the hello
// comes first, and no media frame comes before the hello is answered, also
// when the heartbeat that would send the hello is late and the microphone
// went on sending while the link was down; and the chat a lost link had not
// written goes on the new connection once, right after the join, so that
// what the relay read on the old one and the new one together is what was
// written, in order.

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
// "media", another request's op, with a chat's text) and when it answered
// the hello ("welcome"); it answers a hello only after kWelcomeDelayMs, so
// that what an engine sends before the answer shows. One connection at a
// time, but a connection told to stall is neither read nor answered and,
// with its small receive buffer, soon takes nothing more; it stays open
// beside the next until the test has it read to its end. A thread of its
// own, so it reads while the test holds the engine's heartbeat.
class RecordingRelay {
public:
    static constexpr int kWelcomeDelayMs = 300;
    struct Seen {
        int connection;
        QString what;
        QString text;  // of a chat
    };

    RecordingRelay() {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int small = 4096;
        ::setsockopt(m_listen, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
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
        if (m_stalled >= 0) ::close(m_stalled);
        ::close(m_listen);
    }
    quint16 port() const { return m_port; }
    int connections() const { return m_connections.load(); }
    // Closes the current connection, as a lost network would.
    void cut() { m_cutWanted = true; }
    // The current connection is read no more and answered no more, as a relay that stands still.
    void stall() {
        m_stallWanted = true;
        while (m_stallWanted) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The stalled connection is read from now on, to its end.
    void readStalled() { m_drainWanted = true; }
    bool stalledRead() const { return m_stalledRead.load(); }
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

    void record(int connection, const QString& what, const QString& text = {}) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_seen.push_back({connection, what, text});
    }
    void record(const QString& what) { record(m_connections.load(), what); }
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
            if (m_stallWanted.exchange(false) && m_client >= 0) {
                m_stalled = std::exchange(m_client, -1);
                m_stalledConnection = m_connections.load();
                m_stalledReader = std::exchange(m_reader, nk::proto::FrameReader());
                m_welcomeDue.reset();
            }
            const bool draining = m_stalled >= 0 && m_drainWanted.load();
            pollfd fds[3] = {{m_listen, POLLIN, 0}, {m_client, POLLIN, 0}, {draining ? m_stalled : -1, POLLIN, 0}};
            ::poll(fds, 3, 10);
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
            if (draining && (fds[2].revents & (POLLIN | POLLHUP | POLLERR))) readStalledPart(buffer, sizeof buffer);
            if (m_client >= 0 && m_welcomeDue && Clock::now() >= *m_welcomeDue) {
                m_welcomeDue.reset();
                record(QStringLiteral("welcome"));
                send({{"op", "welcome"}, {"you", 7}, {"meeting", "demo"}, {"meetingName", "Demo"}, {"siteId", 1}, {"webApiUrl", ""},
                      {"idcs", QJsonArray()}});
            }
        }
    }
    // False once the stalled connection was read to its end.
    bool readStalledPart(char* buffer, size_t size) {
        const ssize_t got = ::recv(m_stalled, buffer, size, 0);
        if (got <= 0) {
            ::close(m_stalled);
            m_stalled = -1;
            m_stalledRead = true;
            return false;
        }
        m_stalledReader.append(buffer, got);
        nk::proto::Frame frame;
        while (m_stalledReader.next(&frame) == nk::proto::FrameReader::Result::Ready) {
            count(frame);
            record(m_stalledConnection, frame.kind == nk::proto::FrameKind::Media ? QStringLiteral("media") : frame.control.value("op").toString(),
                   frame.control.value("text").toString());
        }
        return true;
    }
    // The highest request number handled, as a relay counts them.
    void count(const nk::proto::Frame& frame) {
        if (frame.kind == nk::proto::FrameKind::Control) m_handled = std::max(m_handled, frame.control.value("req").toInteger());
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
            count(frame);
            record(m_connections.load(), op, frame.control.value("text").toString());
            if (op == QLatin1String("hello")) m_welcomeDue = Clock::now() + std::chrono::milliseconds(kWelcomeDelayMs);
            if (op == QLatin1String("ping") && frame.control.value("seq").isDouble())
                send({{"op", "pong"}, {"seq", frame.control.value("seq")}, {"handled", m_handled}});
            if (op == QLatin1String("join")) {
                // As a relay does, what the old connection still holds is read first (its engine closed it).
                char buffer[64 * 1024];
                while (m_stalled >= 0 && readStalledPart(buffer, sizeof buffer)) {}
                send({{"op", "joined"}, {"result", 0}, {"you", 7}, {"resume", "0123456789abcdef0123456789abcdef"}, {"handled", m_handled},
                      {"users", QJsonArray{QJsonObject{{"id", 7}, {"name", "alice"}, {"role", 0}, {"status", 0}, {"userType", 1}}}}});
            }
        }
    }

    int m_listen = -1;
    int m_client = -1;
    quint16 m_port = 0;
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_cutWanted{false};
    std::atomic<bool> m_stallWanted{false};
    std::atomic<bool> m_drainWanted{false};
    std::atomic<bool> m_stalledRead{false};
    int m_stalled = -1;
    int m_stalledConnection = 0;
    nk::proto::FrameReader m_stalledReader;
    std::atomic<int> m_connections{0};
    qint64 m_handled = 0;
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

// A link lost while the relay stood still: far more chat than the socket
// buffers hold was written, the relay read the old connection only in part,
// and the rest goes on the new connection, once, right after the join and
// ahead of what is written once back.
TEST(ResumeOrder, TheChatALostLinkHadNotWrittenGoesOnceOnTheNewConnection) {
    RecordingRelay relay;
    ASSERT_NE(relay.port(), 0);
    qputenv("NK_RELAY_SILENCE_MS", "1500");
    EngineParticipant alice;
    const bool joined = alice.joinRejoining(relay.port());
    qunsetenv("NK_RELAY_SILENCE_MS");
    ASSERT_TRUE(joined) << alice.lines().join('\n').toStdString();

    const int lines = alice.lines().size();
    relay.stall();
    QStringList written;
    const std::string filler(40000, 'x');
    for (int i = 1; i <= 300; ++i) {
        const std::string text = "unwritten " + std::to_string(i) + " " + filler;
        ASSERT_TRUE(alice.routine()->ChatWithPublic(text, "<SPAN>" + text + "</SPAN>")) << i;
        written << QString::fromStdString(text);
    }
    ASSERT_TRUE(alice.waitFor("OnRoomReconnecting", {}, 15000, lines)) << alice.lines().join('\n').toStdString();
    ASSERT_TRUE(alice.waitFor("OnRoomJoin", {{"result", 0}, {"failover", 1}}, 15000, lines)) << alice.lines().join('\n').toStdString();
    ASSERT_TRUE(alice.routine()->ChatWithPublic("back", "<SPAN>back</SPAN>"));
    written << QStringLiteral("back");
    ASSERT_TRUE(waitFor([&] {
        const std::vector<RecordingRelay::Seen> seen = relay.seen(2);
        return std::any_of(seen.begin(), seen.end(), [](const RecordingRelay::Seen& s) { return s.text == QLatin1String("back"); });
    }, 15000)) << order(relay.seen(2)).toStdString();
    relay.readStalled();
    ASSERT_TRUE(waitFor([&] { return relay.stalledRead(); }, 15000));

    QStringList read;
    for (int connection : {1, 2})
        for (const RecordingRelay::Seen& s : relay.seen(connection))
            if (s.what == QLatin1String("chat.public")) read << s.text;
    const int onTheOld = int(relay.count(1, "chat.public"));
    EXPECT_GT(onTheOld, 0) << "the relay read some on the old connection";
    EXPECT_LT(onTheOld, 300) << "and not all of it";
    auto label = [](const QStringList& texts) {
        QStringList labels;
        for (const QString& t : texts) labels << t.section(u' ', 0, 1);
        return labels.join(u',').toStdString();
    };
    EXPECT_EQ(label(read), label(written)) << onTheOld << " read on the old connection";
    // On the new connection: the hello, the join, then the chat.
    const std::vector<RecordingRelay::Seen> seen = relay.seen(2);
    QStringList ops;
    for (const RecordingRelay::Seen& s : seen)
        if (s.what != QLatin1String("ping") && s.what != QLatin1String("welcome")) ops << s.what;
    EXPECT_EQ(ops.mid(0, 3).join(u' ').toStdString(), "hello join chat.public") << order(seen).toStdString();
}
