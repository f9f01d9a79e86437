// notification_trace: replays a script of engine events against the real
// bridge and the real event dispatch and prints one line per notification
// posted, so that golden files show what is posted and in which order.
// Usage: notification_trace <script>   (see README.md)

#include "TraceReport.h"
#include "OffscreenRun.h"
#include "StandInMeetingWindow.h"
#include "TraceShell.h"
#include "bridge/QNMeetingManager.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNMeetingDelegate.h"
#include "platform/NotificationCenter.h"

#include <QApplication>
#include <QFile>
#include <QTextStream>
#include <QThread>
#include <cstdio>

namespace {

// Tells a missing map, "-", from an empty one, "{}". Keys a and b with values 1 and 2 give {a=1,
// b=2}. A value QVariant cannot turn into a string, such as a nested map, leaves nothing after its
// equals sign.
QString describe(const std::optional<QVariantMap>& map) {
    if (!map) return QStringLiteral("-");
    QStringList parts;
    for (auto it = map->begin(); it != map->end(); ++it)  // keys in order
        parts << it.key() + QLatin1Char('=') + it.value().toString();
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

// Flushing each line keeps the output complete up to that point should a later step crash.
void print(const QString& line) {
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// A pass handles what is pending and does not wait for more. Repeating it lets work queued by an
// earlier pass run too; a chain longer than ten passes may be left for the next turn.
void turn() {
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Prints the main view controller's routing calls as "view <call>". The
// delayed play-mode resets are left out: when they fall within a turn
// depends on the clock.
class TraceViewController : public MeetingViewControllerCalls {
public:
    void didUserJoinVideo(qint64 id) override { call("didUserJoinVideo", id); }
    void didUserQuitVideo(qint64 id) override { call("didUserQuitVideo", id); }
    void didUserJoinLodVideo(qint64 id) override { call("didUserJoinLodVideo", id); }
    void didUserQuitLodVideo(qint64 id) override { call("didUserQuitLodVideo", id); }
    void didActivateDesktopShare(qint64 id) override { call("didActivateDesktopShare", id); }
    void didInactivateDesktopShare(qint64 id) override { call("didInactivateDesktopShare", id); }

private:
    // An id of 7 passed to didUserJoinVideo prints "view didUserJoinVideo(7)".
    static void call(const char* name, qint64 id) {
        print(QStringLiteral("view %1(%2)").arg(QLatin1String(name)).arg(id));
    }
};

}  // namespace

// Exits with 2 for wrong usage, an unreadable file or a bad line, and with 0 once the script has
// run; what the handlers do does not change the code, so a difference shows only in the output.
int main(int argc, char** argv) {
    nk::test::OffscreenRun run;
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: notification_trace <script>\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "notification_trace: cannot read %s\n", argv[1]);
        return 2;
    }

    // Parsed whole first: a bad line reports nothing at all.
    std::vector<TraceStep> steps;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString error;
        // No step and no error means a blank line or a comment, which is skipped. Such lines still
        // count in the reported number, which starts at 1.
        if (auto step = parseTraceLine(lines[i], &error)) steps.push_back(*step);
        else if (!error.isEmpty()) {
            std::fprintf(stderr, "notification_trace: line %d: %s\n", i + 1, error.toUtf8().constData());
            return 2;
        }
    }

    QNMeetingManager* manager = QNMeetingManager::sharedMeetingManager();
    QNMeetingDelegate* dispatch = QNMeetingDelegate::sharedInstance();
    // This connects the dispatch, but the event delegate is attached only by an install step, so a
    // script can also report events before that.
    MeetingDispatchCalls::install(dispatch);
    MeetingCenterQueries::install(QNMeetingCenter::sharedInstance());
    StandInMeetingWindow::registerWindow();
    StandInMeetingWindow::shared()->setViewController(std::make_unique<TraceViewController>());
    QObject observer;
    // The object is always printed, as "-" when absent, while userInfo appears only when there is
    // one.
    nk::NotificationCenter::defaultCenter().addObserver(QString(), &observer, [](const nk::Notification& n) {
        QString line = QStringLiteral("post %1 %2").arg(n.name, describe(n.object));
        if (n.userInfo) line += QStringLiteral(" userInfo ") + describe(n.userInfo);
        print(line);
    });

    // Must come before the first step, since an event may open an alert that nobody else would
    // answer.
    installTraceShell(print);

    for (const TraceStep& step : steps) {
        switch (step.kind) {
        case TraceStep::Kind::Install:
            dispatch->installBroadcastManagerEventDelegate(dispatch);
            print(QStringLiteral("installed"));
            break;
        case TraceStep::Kind::Detach:
            dispatch->installBroadcastManagerEventDelegate(nullptr);
            print(QStringLiteral("detached"));
            break;
        // The loop does not process events between steps, so the script decides with turn when
        // queued work runs.
        case TraceStep::Kind::Turn:
            turn();
            break;
        case TraceStep::Kind::Event:
            if (step.onWorker) {
                // wait() blocks the main thread without running its event loop: calls the handler
                // queues to it run at a later turn, and a handler that waited for the main thread
                // would never return. The thread must have finished before it is deleted.
                QThread* worker = QThread::create([manager, step] { reportTraceEvent(manager, step); });
                worker->start();
                worker->wait();
                delete worker;
            } else {
                reportTraceEvent(manager, step);
            }
            // Marks where the handler returned: lines above it came during the call, while work
            // the call left queued prints below. The text is the whole trimmed line, including any
            // @worker.
            print(QStringLiteral("returned ") + step.text);
            break;
        }
    }
    // Runs what the last steps left queued while the observer and the shell are still in place, so
    // its output is not lost.
    turn();
    removeTraceShell();
    dispatch->installBroadcastManagerEventDelegate(nullptr);
    MeetingDispatchCalls::install(nullptr);
    return 0;
}
