// The pointer over a list of 200 participants: the client joins a local
// meeting as host (the tests' meeting fixture: the service, the client's own
// start-up and login window), its window filling the screen, and 200
// participants that speak the wire protocol join it from a helper process
// (this program with --peers). The helper also moves the pointer, through
// the X server's test extension, so that nothing of the moving is done in
// the client's process: up and down the participants list over the rows'
// names in 3 px steps, --rate moves a second, for --seconds; then the
// pointer rests on a row for as long. Each of --rounds rounds prints, for
// the pointer at rest and moving, the client's CPU (every thread, as a share
// of one core), the requests the client sent to the X server (a share of
// them wait for an answer), per second and per move received, and the mouse
// moves its windows received.
//
//   bench_pointer_follow [--participants N] [--seconds S] [--rate R] [--rounds K]
//
// bench/pointer_follow.sh runs it on an X server of its own under openbox,
// bounded in time. Not a test.

#include "MeetingFixture.h"
#include "RelayBenchSupport.h"
#include "TestSupport.h"
#include "LaunchTokens.h"
#include "engine/protocol/FrameWriter.h"
#include "meeting/participants/QNContactView.h"
#include "meeting/participants/QNMeetingContactView2.h"
#include "meeting/window/QNMeetingWindowView2.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QEvent>
#include <QProcess>
#include <QScreen>
#include <QWindow>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

// The demo meeting's secret when the fixture writes its own configuration.
constexpr char kSecret[] = "0123456789abcdef0123456789abcdef";

// ---- the helper: participants and the pointer -------------------------

QJsonObject nextControl(bench::Peer& peer) {
    nk::proto::Frame frame;
    char buffer[64 * 1024];
    while (peer.reader.next(&frame) != nk::proto::FrameReader::Result::Ready) {
        if (peer.reader.failed()) throw std::runtime_error(peer.reader.error().toStdString());
        const ssize_t n = ::recv(peer.fd, buffer, sizeof buffer, 0);
        if (n <= 0) throw std::runtime_error("the service closed a participant while joining");
        peer.reader.append(buffer, n);
    }
    return frame.control;
}

std::unique_ptr<bench::Peer> joinDemo(quint16 port, const QString& name) {
    auto peer = std::make_unique<bench::Peer>();
    peer->fd = bench::connectToLoopback(port);
    const QString token = nk::relay::LaunchTokens(QByteArray(kSecret)).tokenFor(QStringLiteral("demo"), name);
    bench::writeAll(peer->fd, nk::proto::FrameWriter::control(
                                  {{"op", "hello"}, {"meeting", "demo"}, {"name", name}, {"token", token}}));
    for (;;) {
        const QJsonObject message = nextControl(*peer);
        if (message.value("op").toString() == "welcome") break;
        if (message.value("op").toString() == "refused") throw std::runtime_error("hello refused");
    }
    bench::writeAll(peer->fd, nk::proto::FrameWriter::control({{"op", "join"}, {"status", 3}, {"userType", 0}}));
    for (;;) {
        const QJsonObject message = nextControl(*peer);
        if (message.value("op").toString() == "joined") {
            if (message.value("result").toInt() != 0) throw std::runtime_error("join refused");
            return peer;
        }
    }
}

void sleepMs(double ms) {
    timespec t{time_t(ms / 1000), long(std::fmod(ms, 1000.0) * 1e6)};
    ::nanosleep(&t, nullptr);
}

// Joins `count` participants, says "ready", then reads the client's orders
// on standard input while it keeps them alive:
//   move X Y H RATE SECONDS   the pointer up and down from (X, Y) over H
//                             pixels in 3 px steps, RATE moves a second;
//                             answers "moved N"
//   rest X Y                  the pointer to (X, Y); answers "rested"
//   quit
int helperMain(quint16 port, int count) {
    std::vector<std::unique_ptr<bench::Peer>> peers;
    try {
        for (int i = 0; i < count; ++i) peers.push_back(joinDemo(port, QStringLiteral("参会人%1").arg(i + 1, 3, 10, QLatin1Char('0'))));
    } catch (const std::exception& e) {
        std::printf("failed %s\n", e.what());
        std::fflush(stdout);
        return 1;
    }
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (!x || xcb_connection_has_error(x)) {
        std::printf("failed no X server\n");
        std::fflush(stdout);
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    auto moveTo = [&](int px, int py) {
        xcb_test_fake_input(x, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, int16_t(px), int16_t(py), 0);
        xcb_flush(x);
    };
    bench::KeepAlive alive;
    auto keepAlive = [&] {
        for (auto& peer : peers) bench::drain(*peer, [](bench::Peer&, const nk::proto::Frame&) {});
        alive.maybePing(peers);
    };
    std::printf("ready\n");
    std::fflush(stdout);
    std::string line;
    char buffer[256];
    for (;;) {
        pollfd in{STDIN_FILENO, POLLIN, 0};
        if (::poll(&in, 1, 20) > 0) {
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n <= 0) return 0;
            line.append(buffer, size_t(n));
        }
        keepAlive();
        const size_t end = line.find('\n');
        if (end == std::string::npos) continue;
        const std::string order = line.substr(0, end);
        line.erase(0, end + 1);
        int px = 0, py = 0, height = 0;
        double rate = 0, seconds = 0;
        if (std::sscanf(order.c_str(), "move %d %d %d %lf %lf", &px, &py, &height, &rate, &seconds) == 5) {
            QElapsedTimer clock;
            clock.start();
            long moves = 0;
            int offset = 0, step = 3;
            while (clock.elapsed() < qint64(seconds * 1000)) {
                offset += step;
                if (offset >= height || offset <= 0) step = -step;
                moveTo(px, py + offset);
                ++moves;
                if (moves % 20 == 0) keepAlive();
                const double due = moves * 1000.0 / rate;
                if (due > clock.elapsed()) sleepMs(due - clock.elapsed());
            }
            std::printf("moved %ld\n", moves);
        } else if (std::sscanf(order.c_str(), "rest %d %d", &px, &py) == 2) {
            moveTo(px, py);
            std::printf("rested\n");
        } else if (order == "quit") {
            return 0;
        }
        std::fflush(stdout);
    }
}

// ---- the client ----------------------------------------------------------

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

xcb_connection_t* clientConnection() {
    auto* native = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return native ? native->connection() : nullptr;
}

// The number of the next request on the client's X connection: a no-op
// request's sequence number (the difference over a while, less one, is what
// the client sent in between).
unsigned requestNumber() {
    xcb_connection_t* c = clientConnection();
    const xcb_get_input_focus_cookie_t cookie = xcb_get_input_focus(c);
    std::free(xcb_get_input_focus_reply(c, cookie, nullptr));
    return cookie.sequence;
}

// Counts the mouse moves the client's windows receive.
class MoveCounter : public QObject {
public:
    long moves = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseMove && watched->isWindowType()) ++moves;
        return false;
    }
};

void spin(double seconds) { nk::test::waitFor([] { return false; }, int(seconds * 1000)); }

QString readAnswer(QProcess& helper, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!helper.canReadLine() && clock.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        helper.waitForReadyRead(20);
    }
    return QString::fromUtf8(helper.readLine()).trimmed();
}

struct Phase {
    double cpu = 0;        // share of one core
    double requests = 0;   // per second
    long moves = 0;        // received by the client's windows
    double seconds = 0;
};

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i + 3 < argc; ++i)
        if (std::strcmp(argv[i], "--peers") == 0 && std::strcmp(argv[i + 2], "--port") == 0)
            return helperMain(quint16(std::atoi(argv[i + 3])), std::atoi(argv[i + 1]));

    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption participantsOption(QStringLiteral("participants"), QStringLiteral("Participants besides me."),
                                                QStringLiteral("n"), QStringLiteral("200"));
    const QCommandLineOption secondsOption(QStringLiteral("seconds"), QStringLiteral("Seconds of each phase."),
                                           QStringLiteral("s"), QStringLiteral("15"));
    const QCommandLineOption rateOption(QStringLiteral("rate"), QStringLiteral("Pointer moves a second."),
                                        QStringLiteral("r"), QStringLiteral("100"));
    const QCommandLineOption roundsOption(QStringLiteral("rounds"), QStringLiteral("Rounds of rest and moves."),
                                          QStringLiteral("k"), QStringLiteral("3"));
    parser.addOptions({participantsOption, secondsOption, rateOption, roundsOption});
    parser.process(app);
    const int participants = parser.value(participantsOption).toInt();
    const double seconds = parser.value(secondsOption).toDouble();
    const double rate = parser.value(rateOption).toDouble();
    const int rounds = parser.value(roundsOption).toInt();
    if (!clientConnection()) {
        std::fprintf(stderr, "needs the xcb platform\n");
        return 1;
    }

    // A configuration of the fixture's own, so that the demo meeting's
    // secret is known to the helper.
    nk::test::MeetingFixture meeting(QJsonObject{{QStringLiteral("hostName"), QStringLiteral("演示主持人")}});
    if (!meeting.join(QStringLiteral("测量"), nk::test::MeetingFixture::hostPassword())) {
        std::fprintf(stderr, "join failed: %s\n", qPrintable(meeting.failure()));
        return 1;
    }
    QNMeetingWindowView2* view = meeting.meetingView();
    QWidget* top = view->window();
    top->setGeometry(top->screen()->availableGeometry().adjusted(0, 30, 0, 0));

    QProcess helper;
    helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    helper.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--peers"), QString::number(participants), QStringLiteral("--port"),
                  QString::number(meeting.service().port())});
    const QString ready = readAnswer(helper, 120000);
    if (ready != QLatin1String("ready")) {
        std::fprintf(stderr, "the participants did not join: %s\n", qPrintable(ready));
        return 1;
    }
    QNContactView* list = view->findChild<QNContactView*>();
    if (!list || !nk::test::waitFor([&] { return int(list->userList().size()) >= participants + 1; }, 60000)) {
        std::fprintf(stderr, "the list shows %d participants\n", list ? int(list->userList().size()) : -1);
        return 1;
    }
    // Settle: the joins' layouts and paints, and the join's message fading.
    spin(10);
    const QRect rows(list->mapToGlobal(QPoint(0, 0)), list->size());
    const int x = rows.left() + rows.width() / 4;
    const int y = rows.top() + 60;
    const int height = std::max(60, rows.height() - 120);
    std::printf("%d participants listed; the list at %d,%d %dx%d; moving over x=%d, y %d to %d, %.0f moves/s, %.0f s a phase\n",
                int(list->userList().size()), rows.x(), rows.y(), rows.width(), rows.height(), x, y, y + height, rate,
                seconds);

    MoveCounter counter;
    app.installEventFilter(&counter);
    auto measure = [&](const QByteArray& order, const QString& answer) {
        Phase phase;
        const long moves0 = counter.moves;
        const unsigned requests0 = requestNumber();
        const double cpu0 = cpuSeconds();
        QElapsedTimer clock;
        clock.start();
        helper.write(order + '\n');
        const QString said = readAnswer(helper, int(seconds * 1000) + 30000);
        if (!said.startsWith(answer)) std::fprintf(stderr, "the helper said %s\n", qPrintable(said));
        if (answer == QLatin1String("rested")) spin(seconds);
        phase.seconds = clock.elapsed() / 1000.0;
        phase.cpu = (cpuSeconds() - cpu0) / phase.seconds;
        phase.requests = double(requestNumber() - requests0 - 1) / phase.seconds;
        phase.moves = counter.moves - moves0;
        return phase;
    };
    std::vector<double> rest, moving;
    for (int round = 1; round <= rounds; ++round) {
        const Phase still = measure(QStringLiteral("rest %1 %2").arg(x).arg(y + height / 2).toLatin1(), QStringLiteral("rested"));
        const Phase moved = measure(QStringLiteral("move %1 %2 %3 %4 %5").arg(x).arg(y).arg(height).arg(rate).arg(seconds).toLatin1(),
                                    QStringLiteral("moved"));
        rest.push_back(still.cpu);
        moving.push_back(moved.cpu);
        std::printf("round %d: at rest %.2f %% of one core, %.1f X requests/s; moving %.2f %% of one core, %.1f X requests/s, "
                    "%ld moves received (%.2f X requests a move)\n",
                    round, still.cpu * 100, still.requests, moved.cpu * 100, moved.requests, moved.moves,
                    moved.moves ? (moved.requests - still.requests) * moved.seconds / double(moved.moves) : 0.0);
        std::fflush(stdout);
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    std::printf("median: at rest %.2f %% of one core, moving %.2f %% of one core\n", median(rest) * 100, median(moving) * 100);
    helper.write("quit\n");
    helper.waitForFinished(5000);
    return 0;
}
