// The single-copy guard of QNAppDelegate: the lock file names the running
// copy; what that copy shows and whether it comes to the front is asked over
// the per-user local link, whose peer must be the lock's holder; killing it
// is left to the platform's checked kill.

#include "QNAppDelegate.h"
#include "app/ProcessArguments.h"

#include "center/QNMeetingCenter.h"
#include "dispatch/QNMeetingDelegate.h"
#include "dispatch/QNMeetingDelegateURLSchemes.h"
#include "platform/ApplicationVersion.h"
#include "platform/LocalLink.h"
#include "platform/Log.h"
#include "platform/ProcessInfo.h"
#include "platform/SingleCopyLock.h"
#include "dispatch/WindowRegistryKeys.h"

#include <QApplication>
#include <QColor>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

namespace {

using Answer = nk::LocalLinkClient::Answer;

// How long the running copy has to answer.
constexpr int kAnswerMs = 2000;

// Popups, tooltips and splash screens have other window types, so one of them alone does not count
// as a shown window. The answer serves this process in hasVisibleWindowFromPID and is also handed
// to the link server in listenForLaterCopies.
bool showsAWindow() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), [](const QWidget* w) {
        return w->isVisible() && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog);
    });
}

// A ping to the running copy; one still starting gets until the time-out to
// listen and show its window.
Answer pingRunningCopy(qint64* peerPid) {
    const QDeadlineTimer deadline(kAnswerMs);
    for (;;) {
        // The floor keeps the time-out positive on the last round. If a ping fails at 1950 ms, the
        // 100 ms pause passes the 2000 ms deadline, remainingTime() is 0, and one final ping runs
        // with 1 ms.
        const int remaining = int(std::max<qint64>(deadline.remainingTime(), 1));
        const Answer answer = nk::LocalLinkClient::ping(QString(), remaining, peerPid);
        // Delivered and Refused are final. Any other answer is tried again until the deadline, and
        // then the last one is returned as it is.
        if (answer == Answer::Delivered || answer == Answer::Refused || deadline.hasExpired()) return answer;
        QThread::msleep(100);
    }
}

// The launch link this copy acts on at start-up: the "launchCode"
// environment variable's when set, else the one among its arguments.
QString startLaunchLink() {
    const QString fromEnvironment = QNAppDelegate::stringWithEnvironmentKey(QStringLiteral("launchCode"));
    if (!fromEnvironment.isEmpty()) return fromEnvironment;
    return QNMeetingDelegateURLSchemes::launchLinkOfArguments(nk::app::processArguments());
}

}  // namespace

QString QNAppDelegate::bundleIdentifier() { return nk::applicationIdentifier(); }

QString QNAppDelegate::bundleVersion() { return nk::applicationVersion(); }

QVariantMap QNAppDelegate::GetProcessInformationFromPID(qint32 pid) {
    if (pid == 0) return {};
    const std::optional<nk::process::ProcessStatus> status = nk::process::status(pid);
    if (!status) return {};
    QVariantMap info{{QStringLiteral("pid"), status->pid},
                     {QStringLiteral("ParentPID"), status->parentPid},
                     {QStringLiteral("CFBundleName"), status->name}};
    // Optional facts leave their key out instead of storing a zero or an empty text, so readers
    // have to test with contains() or accept an invalid QVariant.
    if (status->uid) info.insert(QStringLiteral("UserID"), *status->uid);
    const QString executable = nk::process::executablePath(pid);
    if (!executable.isEmpty()) {
        info.insert(QStringLiteral("BundlePath"), executable);
        info.insert(QStringLiteral("CFBundleExecutable"), QFileInfo(executable).fileName());
        // The identifier is inferred from the executable's full path, not read from the process.
        // The same program started from another path gets no identifier and is therefore not found
        // by launchProcessInformations(identifier).
        if (executable == nk::process::ownExecutablePath())
            info.insert(QStringLiteral("CFBundleIdentifier"), bundleIdentifier());
    }
    return info;
}

bool QNAppDelegate::hasVisibleWindowFromPID(qint32 pid) {
    if (pid < 1) return false;
    if (pid == QCoreApplication::applicationPid()) return showsAWindow();
    qint64 peer = 0;
    // A delivered ping counts only when the process that answered is the one asked about. This can
    // block the caller for about kAnswerMs while a starting copy gets ready.
    return pingRunningCopy(&peer) == Answer::Delivered && peer == pid;
}

qint16 QNAppDelegate::SetFrontProcessFrontWindowFromPID(qint32 pid) {
    if (pid == 0) return -1;
    if (!nk::process::isRunning(pid)) return -2;
    if (pid == QCoreApplication::applicationPid()) {
        applicationShouldHandleReopen();
        return 0;
    }
    qint64 peer = 0;
    // The peer is compared after the request went out, so -2 can also mean that a process other
    // than `pid` took the raise.
    return nk::LocalLinkClient::raise(QString(), kAnswerMs, &peer) == Answer::Delivered && peer == pid ? 0 : -2;
}

void QNAppDelegate::killProcessByProcessNumber(qint32 pid) {
    if (pid < 1) return;
    // The holder is asked for again here because the prompt may have stood open for long, and the
    // lock can have changed hands since the caller read it.
    const qint64 holder = m_singleCopy ? m_singleCopy->holderPid() : 0;
    const nk::process::KillResult result = nk::process::killCopy(pid, holder, nk::process::ownExecutablePath());
    nk::log::write(QStringLiteral("single copy: kill of process %1: %2").arg(pid).arg(nk::process::describe(result)));
}

QVariantMap QNAppDelegate::launchProcessInformations() {
    QVariantMap all;
    for (const qint64 pid : nk::process::runningPids()) {
        const QVariantMap info = GetProcessInformationFromPID(qint32(pid));
        // A process can end between the listing and its lookup; its empty map is dropped here.
        if (!info.isEmpty()) all.insert(info.value(QStringLiteral("pid")).toString(), info);
    }
    return all;
}

QVariantMap QNAppDelegate::launchProcessInformations(const QString& identifier) {
    if (identifier.isEmpty()) return {};
    QVariantMap summaries;
    const QVariantMap all = launchProcessInformations();
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        const QVariantMap info = it.value().toMap();
        // GetProcessInformationFromPID fills in no identifier but this program's own, so any other
        // one yields an empty result.
        if (info.value(QStringLiteral("CFBundleIdentifier")).toString() != identifier) continue;
        const QVariant pid = info.contains(QStringLiteral("pid")) ? info.value(QStringLiteral("pid")) : QVariant(it.key());
        QVariantMap summary{{QStringLiteral("NSApplicationBundleIdentifier"), identifier},
                            {QStringLiteral("NSApplicationProcessIdentifier"), pid}};
        if (info.contains(QStringLiteral("CFBundleName")))
            summary.insert(QStringLiteral("NSApplicationName"), info.value(QStringLiteral("CFBundleName")));
        if (info.contains(QStringLiteral("BundlePath")))
            summary.insert(QStringLiteral("NSApplicationPath"), info.value(QStringLiteral("BundlePath")));
        summaries.insert(it.key(), summary);
    }
    return summaries;
}

qint64 QNAppDelegate::askToCloseRunningCopy(const QString& name) {
    QNMeetingDelegate* dispatch = QNMeetingDelegate::sharedInstance();
    const bool inMeeting = QNMeetingCenter::sharedInstance()->myUserID() != 0;
    // The controller is requested before windowForKey looks for the prompt's parent. At start-up
    // this relies on registerLoginWindowController having run before the guard.
    if (inMeeting)
        dispatch->mainMeetingWindowController();
    else
        dispatch->loginBaseWindowController();
    showLoginWindowViewController();
    QWidget* parent =
        inMeeting ? meetingWindow() : dispatch->windowForKey(QString::fromLatin1(nk::registrykeys::kLogin));
    // The handler writes to this local by reference, so the alert call must not return before the
    // answer is in. The 0 stays when no button code arrives, and the caller takes it as "both
    // run".
    qint64 code = 0;
    dispatch->showWindowAlertSheetMessage(
        QStringLiteral("运行提示"), std::nullopt, QStringLiteral("%1 正在运行，是否关闭已经运行的程序？").arg(name),
        QColor::fromRgbF(0.2f, 0.2f, 0.2f, 254.0f / 255.0f), {QStringLiteral("关闭运行程序"), QStringLiteral("取消")},
        [&code](qint64 answer) { code = answer; }, parent, false);
    return code;
}

bool QNAppDelegate::killRunningZombiesProcessIfExistsAtBefore(QObject*) {
    // Kept in a member because the lock has to last as long as this copy runs, and
    // killProcessByProcessNumber reads the holder from it.
    if (!m_singleCopy) m_singleCopy = std::make_unique<nk::SingleCopyLock>();
    if (!m_singleCopy->hasPath()) {
        nk::log::write(QStringLiteral("single copy: no runtime folder; other copies are not looked for"));
        return true;
    }
    if (m_singleCopy->tryLock()) return true;
    const qint64 other = m_singleCopy->holderPid();
    // The holder ended a moment ago, or never collected: its lock is free.
    if (other > 0 && !nk::process::isRunning(other) && m_singleCopy->takeOver(other, 0)) return true;

    // A copy started with a launch link hands it over and ends.
    const QString link = startLaunchLink();
    // When the link is not delivered, the checks below go on. Should this copy survive them,
    // applicationDidFinishLaunching acts on the link itself.
    if (!link.isEmpty() && nk::LocalLinkClient::forwardLink(link, QString(), kAnswerMs) == Answer::Delivered) {
        nk::log::write(QStringLiteral("single copy: the launch link went to the running copy; this copy ends"));
        return false;
    }

    const QString name =
        GetProcessInformationFromPID(qint32(QCoreApplication::applicationPid())).value("CFBundleExecutable").toString();
    const QString otherName = GetProcessInformationFromPID(qint32(other)).value("CFBundleExecutable").toString();
    // File names are compared, not paths, and an unreadable name leads on to the prompt. The order
    // of the tests matters: the raise is sent only after the ping confirmed a visible window.
    if (!name.isEmpty() && name == otherName && hasVisibleWindowFromPID(qint32(other)) &&
        SetFrontProcessFrontWindowFromPID(qint32(other)) == 0) {
        nk::log::write(QStringLiteral("single copy: the running copy %1 came to the front; this copy ends").arg(other));
        return false;
    }
    // Without a usable holder id there is nobody to name in the prompt or to kill, so start-up
    // goes on without the lock.
    if (other < 2) return true;

    nk::log::write(QStringLiteral("single copy: the running copy %1 does not answer; asking the user").arg(other));
    const qint64 answer = askToCloseRunningCopy(QGuiApplication::applicationDisplayName());
    // Escape matches neither code and falls through to true, leaving the other copy and its lock
    // untouched.
    if (answer == -1001) return false;
    if (answer == -1000) {
        killProcessByProcessNumber(qint32(other));
        // A failed takeover is only logged, so a true result does not prove that this copy holds
        // the lock.
        if (!m_singleCopy->takeOver(other))
            nk::log::write(QStringLiteral("single copy: the lock stays with %1; this copy runs beside it").arg(other));
    }
    return true;
}

void QNAppDelegate::listenForLaterCopies() {
    QNMeetingDelegate* dispatch = QNMeetingDelegate::sharedInstance();
    // The install comes first, since the server is fetched from the same object right after it.
    // With no server this copy still runs, but sets up no answer for later copies.
    dispatch->urlSchemes().installAppleEventManagerURLSchemes();
    nk::LocalLinkServer* server = dispatch->urlSchemes().linkServer();
    if (!server) return;
    server->setHasVisibleWindow(showsAWindow);
    connect(server, &nk::LocalLinkServer::raiseRequested, this, [this] {
        nk::log::write(QStringLiteral("single copy: a later copy asked for the front"));
        applicationShouldHandleReopen();
    });
}
