// How long a leave takes as a person leaves. Each run starts a meeting
// service of its own with a watching bot, the netkorvel client joined with a
// launch link (its own process, its own home), and, with --camera, a host
// bot that opens the client's microphone and asks for its camera, which the
// person grants by a press on 同意. After --minutes in the meeting (and,
// with --restart, a restart of the service that the client comes back from)
// the person closes the meeting window as the window manager does and
// presses 确定 in the dialog, through the X server's test extension. The
// run prints the time from that press to the end of the client's process,
// and to the watcher's report of the leave. With --service frozen or killed
// the service is stopped (SIGSTOP) or killed just before the press.
//
//   bench_leave_time [--runs N] [--camera] [--minutes M] [--restart] [--service frozen|killed]
//
// bench/leave_time.sh runs it on an X server of its own under openbox. Not
// a test: a loaded machine is the caller's (one busy loop per core).

#include "BotProcess.h"
#include "RelayProcess.h"
#include "TestSupport.h"
#include "XScreen.h"
#include "center/CenterDefaultsKeys.h"
#include "platform/HttpClient.h"
#include "platform/UserDefaults.h"
#include "util/NSContorlUtility.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

namespace xs = nk::test::xscreen;

constexpr double kAlike = 0.8;

struct Options {
    bool camera = false;
    bool restart = false;
    int minutes = 0;
    QString service;  // "", "frozen" or "killed"
};

struct Result {
    bool done = false;
    QString failure;
    double exitMs = -1;   // press to the end of the process
    double leaveMs = -1;  // press to the watcher's report of the leave
    QString log;          // the client's output after the press, with times
};

QJsonObject argsOf(const QString& line) {
    return QJsonDocument::fromJson(line.mid(line.indexOf(u' ') + 1).toUtf8()).object();
}

// The participants a bot's latest join listed and those that came after,
// each id with its name.
std::vector<std::pair<qint64, QString>> present(nk::test::BotProcess& bot) {
    std::vector<std::pair<qint64, QString>> found;
    for (const QString& line : bot.lines()) {
        const QJsonObject args = argsOf(line);
        const qint64 id = args.value("id").toInteger();
        if (line.startsWith(QLatin1String("OnRoomJoin "))) found.clear();
        else if (line.startsWith(QLatin1String("OnRoomUserJoin "))) found.emplace_back(id, args.value("name").toString());
        else if (line.startsWith(QLatin1String("OnRoomUserLeave ")))
            found.erase(std::remove_if(found.begin(), found.end(), [id](const auto& p) { return p.first == id; }), found.end());
    }
    return found;
}

std::pair<xs::Window, QRect> windowShowing(qint64 pid, const QString& text, xs::Window besides, int timeoutMs) {
    std::pair<xs::Window, QRect> found{0, {}};
    nk::test::waitFor(
        [&] {
            found = xs::firstShowing(xs::windowsOfProcess(pid), text, NSContorlUtility::systemFont(13), kAlike, besides);
            return found.first != 0;
        },
        timeoutMs);
    return found;
}

xs::Window meetingWindow(qint64 pid) { return xs::largestOf(xs::windowsOfProcess(pid), 1200); }

Result oneRun(const Options& options) {
    Result result;
    const auto fail = [&](const QString& why) {
        result.failure = why;
        return result;
    };
    nk::test::RelayProcess service;
    if (!service.started()) return fail(QStringLiteral("the service did not start: ") + service.log());
    auto& defaults = nk::UserDefaults::standard();
    defaults.setString(nk::HttpClient::kExtraCAFileKey, service.caFile());
    defaults.setString(nk::centerkeys::kServerIP, QStringLiteral("127.0.0.1"));
    defaults.setString(nk::centerkeys::kServerPort, QString::number(service.httpsPort()));
    auto watcher = std::make_unique<nk::test::BotProcess>(
        QStringList{QStringLiteral("--launch-code"), service.launchCode(QStringLiteral("watcher"))});
    const qint64 watcherId = watcher->joinedUserId();
    if (watcherId == 0) return fail(QStringLiteral("the watcher did not join"));

    QTemporaryDir home;
    QProcess client;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    // The client's settings are those this program writes; its log is the run's own.
    env.insert(QStringLiteral("XDG_STATE_HOME"), home.path());
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=%1/no-bus").arg(home.path()));
    env.insert(QStringLiteral("NETKORVEL_AUDIO_BACKEND"), QStringLiteral("synthetic"));
    env.insert(QStringLiteral("NETKORVEL_CAMERA_BACKEND"), QStringLiteral("synthetic"));
    env.insert(QStringLiteral("launchCode"), service.launchLink(QStringLiteral("1001")));
    client.setProcessEnvironment(env);
    client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    double exitAt = -1;
    QObject::connect(&client, &QProcess::finished, [&] { exitAt = clock.isValid() ? clock.nsecsElapsed() / 1e6 : -1; });
    client.start(QStringLiteral(NK_CLIENT_PATH), {});
    if (!client.waitForStarted(10000)) return fail(QStringLiteral("the client did not start"));
    qint64 clientId = 0;
    QString clientName;
    nk::test::waitFor(
        [&] {
            watcher->waitFor(QStringLiteral("OnRoomUserJoin"), {}, 10);
            for (const auto& [id, name] : present(*watcher))
                if (id != watcherId) clientId = id, clientName = name;
            return clientId != 0;
        },
        60000);
    if (clientId == 0 || !nk::test::waitFor([&] { return meetingWindow(client.processId()) != 0; }, 30000))
        return fail(QStringLiteral("the client did not join"));

    std::unique_ptr<nk::test::BotProcess> host;
    if (options.camera) {
        host = std::make_unique<nk::test::BotProcess>(QStringList{
            QStringLiteral("--launch-code"), service.launchCode(QStringLiteral("host"), nk::test::RelayProcess::Standing::Host),
            QStringLiteral("--open-microphone-of"), QString::number(clientId), QStringLiteral("--ask-camera"),
            QString::number(clientId)});
        const auto [consent, agree] =
            windowShowing(client.processId(), QStringLiteral("同意"), meetingWindow(client.processId()), 30000);
        if (!consent) return fail(QStringLiteral("no consent dialog with 同意"));
        xs::click(consent, agree.center());
        // The watcher hears of the client's camera.
        const bool opened = watcher->waitFor(QStringLiteral("OnVideoJoin"), {{"id", clientId}}, 20000);
        if (!opened) return fail(QStringLiteral("the client's camera did not open"));
    }
    if (options.minutes > 0) nk::test::waitFor([] { return false; }, options.minutes * 60000);
    if (options.restart) {
        service.restart(true);
        // A watcher of the new service finds the client once it came back.
        watcher = std::make_unique<nk::test::BotProcess>(
            QStringList{QStringLiteral("--launch-code"), service.launchCode(QStringLiteral("watcher2"))});
        if (watcher->joinedUserId(30000) == 0) return fail(QStringLiteral("no watcher joined the restarted service"));
        qint64 back = 0;
        nk::test::waitFor(
            [&] {
                watcher->waitFor(QStringLiteral("OnRoomUserJoin"), {}, 10);
                for (const auto& [id, name] : present(*watcher))
                    if (name == clientName) back = id;
                return back != 0;
            },
            90000);
        if (back == 0) return fail(QStringLiteral("the client did not come back after the restart"));
        clientId = back;
        // Some seconds in the meeting it came back to, as a person looks.
        nk::test::waitFor([] { return false; }, 5000);
    }

    const xs::Window meeting = meetingWindow(client.processId());
    if (!meeting) return fail(QStringLiteral("no meeting window"));
    xs::closeAsWindowManager(meeting);
    const auto [dialog, ok] = windowShowing(client.processId(), QStringLiteral("确定"), meeting, 20000);
    if (!dialog) return fail(QStringLiteral("no dialog with 确定"));
    if (options.service == QLatin1String("frozen")) service.freeze(true);
    else if (options.service == QLatin1String("killed")) service.stop(true);
    const int leavesBefore = watcher->count(QStringLiteral("OnRoomUserLeave"), {{"id", clientId}});
    // The client's log from the press on, each line with the time it was seen.
    QFile log;
    QByteArray partial;
    const auto readLog = [&] {
        if (!log.isOpen()) {
            QDirIterator it(home.path(), {QStringLiteral("app-*.log")}, QDir::Files, QDirIterator::Subdirectories);
            if (!it.hasNext()) return;
            log.setFileName(it.next());
            if (!log.open(QIODevice::ReadOnly)) return;
            log.seek(log.size());
        }
        partial += log.readAll();
        for (qsizetype newline; (newline = partial.indexOf('\n')) >= 0; partial.remove(0, newline + 1))
            result.log += QStringLiteral("  %1 ms  %2\n")
                              .arg(clock.nsecsElapsed() / 1e6, 6, 'f', 0)
                              .arg(QString::fromUtf8(partial.left(newline)));
    };
    readLog();
    // Once the client said it terminates: its threads, each with the system
    // call it waits in, whenever that changes, until the process has ended.
    const qint64 pid = client.processId();
    QString lastThreads;
    const auto readThreads = [&] {
        if (!result.log.contains(QLatin1String("application terminate!"))) return;
        QStringList threads;
        for (const QString& tid : QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const auto read = [&](const char* name) {
                QFile f(QStringLiteral("/proc/%1/task/%2/%3").arg(pid).arg(tid).arg(QLatin1String(name)));
                return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
            };
            threads << read("comm") + QLatin1Char('[') + read("syscall").section(u' ', 0, 0) + QLatin1Char(']');
        }
        const QString now = threads.join(QStringLiteral(" "));
        if (now == lastThreads) return;
        lastThreads = now;
        result.log += QStringLiteral("  %1 ms  threads: %2\n").arg(clock.nsecsElapsed() / 1e6, 6, 'f', 0).arg(now);
    };
    double leaveAt = -1;
    clock.start();
    xs::click(dialog, ok.center());
    nk::test::waitFor(
        [&] {
            readLog();
            readThreads();
            if (leaveAt < 0 && options.service.isEmpty() &&
                watcher->count(QStringLiteral("OnRoomUserLeave"), {{"id", clientId}}) > leavesBefore)
                leaveAt = clock.nsecsElapsed() / 1e6;
            return client.state() == QProcess::NotRunning && (leaveAt >= 0 || !options.service.isEmpty());
        },
        60000);
    readLog();
    if (options.service == QLatin1String("frozen")) service.freeze(false);
    if (client.state() != QProcess::NotRunning) {
        client.kill();
        client.waitForFinished(5000);
        return fail(QStringLiteral("the client still ran 60 s after 确定"));
    }
    result.exitMs = exitAt;
    result.leaveMs = leaveAt;
    result.done = true;
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    // The program's own XDG folders, which the service's and the client's
    // settings go to.
    QTemporaryDir xdg;
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString path = xdg.path() + QLatin1Char('/') + QLatin1String(var);
        QDir().mkpath(path);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv(var, path.toUtf8());
    }
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("runs"), QStringLiteral("Runs, each a meeting of its own."), QStringLiteral("n"), QStringLiteral("5")});
    parser.addOption({QStringLiteral("camera"), QStringLiteral("My microphone and camera open.")});
    parser.addOption({QStringLiteral("minutes"), QStringLiteral("Minutes in the meeting before the leave."), QStringLiteral("m"), QStringLiteral("0")});
    parser.addOption({QStringLiteral("restart"), QStringLiteral("The service restarted (killed) before the leave.")});
    parser.addOption({QStringLiteral("service"), QStringLiteral("frozen or killed just before 确定."), QStringLiteral("how")});
    parser.addOption({QStringLiteral("log"), QStringLiteral("Print the client's output after each press, with times.")});
    parser.process(app);
    if (!xs::available() || !xs::windowManagerRuns()) {
        std::fprintf(stderr, "bench_leave_time: needs an X server with a window manager (bench/leave_time.sh)\n");
        return 2;
    }
    Options options;
    options.camera = parser.isSet(QStringLiteral("camera"));
    options.restart = parser.isSet(QStringLiteral("restart"));
    options.minutes = parser.value(QStringLiteral("minutes")).toInt();
    options.service = parser.value(QStringLiteral("service"));
    const int runs = parser.value(QStringLiteral("runs")).toInt();
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const Result r = oneRun(options);
        if (!r.done) {
            std::printf("run %d: failed: %s\n", i + 1, qPrintable(r.failure));
            std::fflush(stdout);
            continue;
        }
        times.push_back(r.exitMs);
        std::printf("run %d: 确定 to the end of the process %.0f ms, to the watcher's report of the leave %s\n", i + 1,
                    r.exitMs, r.leaveMs >= 0 ? qPrintable(QString::number(r.leaveMs, 'f', 0) + " ms") : "(none)");
        if (parser.isSet(QStringLiteral("log"))) std::printf("%s", qPrintable(r.log));
        std::fflush(stdout);
    }
    if (!times.empty()) {
        std::sort(times.begin(), times.end());
        std::printf("%zu runs: %.0f to %.0f ms\n", times.size(), times.front(), times.back());
    }
    return times.size() == size_t(runs) ? 0 : 1;
}
