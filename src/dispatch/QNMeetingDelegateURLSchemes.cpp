/*
 * Takes launch links from the local link or the process arguments, cuts each down to its launch
 * code and decides what becomes of it. Both routes meet in actionAppleEventManagerURLSchemes,
 * which drops the code while no meeting window controller is set and otherwise queues decide on
 * the delegate queue. decide reads the launcher state when it runs, not when the link arrived, and
 * then starts a join, shows a warning or reports an unreadable link. A link that comes too early
 * survives in firstURLSchemes, so checkAppleEventManagerURLSchemes has to run once the windows
 * exist.
 */
#include "QNMeetingDelegateURLSchemes.h"

#include "LoginLauncherCalls.h"
#include "QNMeetingDelegateServices.h"
#include "center/QNMeetingCenter.h"
#include "launchcode/QNURLSchemesUtility.h"
#include "platform/LocalLink.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "ui/QNBaseButton.h"
#include "ui/QNDismissAlertController.h"
#include "ui/QNDismissAlertView.h"
#include "util/QNDispatchQueue.h"
#include "util/QNDispatchThreadHelp.h"
#include "dispatch/QNNotificationNames.h"
#include "dispatch/WindowRegistryKeys.h"

#include <QProcess>
#include <QStandardPaths>
#include <QWidget>
#include <cstdio>

namespace {

// This bit marks that a link has supplied a code. It lies outside kBusy (2 + 4 + 64 = 70), so a
// link does not block itself: state 1 gives 1 & 70 = 0, idle, while state 5 gives 4, busy.
constexpr qint64 kStateLaunchURL = 1;
constexpr qint64 kBusy = 2 | 4 | 64;
const char kScheme[] = "netkorvel://";

}  // namespace

// Only a reference to the services is kept, so they must outlive this object.
QNMeetingDelegateURLSchemes::QNMeetingDelegateURLSchemes(QNMeetingDelegateServices& services, QObject* parent)
    : QObject(parent), m_services(services) {}

// Defined here because the header only forward-declares LocalLinkServer, and unique_ptr needs the
// complete type to delete it.
QNMeetingDelegateURLSchemes::~QNMeetingDelegateURLSchemes() = default;

void QNMeetingDelegateURLSchemes::installAppleEventManagerURLSchemes() {
    if (m_installed) return;
    // Set before listening, so a failed listen also counts as installed: linkServer() then returns
    // null, and another attempt needs an uninstall first.
    m_installed = true;
    auto server = std::make_unique<nk::LocalLinkServer>();
    if (!server->listen()) {
        nk::log::write(QStringLiteral("URL scheme: the local link is not ours; links go to the copy that holds it"));
        return;
    }
    connect(server.get(), &nk::LocalLinkServer::linkReceived, this, &QNMeetingDelegateURLSchemes::handleURLEvent);
    m_server = std::move(server);
}

// Destroys the server, so a pointer obtained earlier from linkServer() must not be used after this
// call.
void QNMeetingDelegateURLSchemes::uninstallAppleEventManagerURLSchemes() {
    if (!m_installed) return;
    m_installed = false;
    m_server.reset();
}

nk::LocalLinkServer* QNMeetingDelegateURLSchemes::linkServer() const { return m_server.get(); }

QString QNMeetingDelegateURLSchemes::launchCodeOfURL(const QString& url) {
    return url.split(QStringLiteral("//")).constLast();
}

QString QNMeetingDelegateURLSchemes::maskedLaunchText(const QString& text) {
    const qsizetype slashes = text.lastIndexOf(QStringLiteral("//"));
    const QString head = slashes < 0 ? QString() : text.left(slashes + 2);
    const QString code = slashes < 0 ? text : text.mid(slashes + 2);
    if (code.isEmpty()) return head;
    const qsizetype dash = code.lastIndexOf(QLatin1Char('-'));
    if (dash < 0) return head + nk::log::mask(code);
    return head + code.left(dash + 1) + nk::log::mask(code.mid(dash + 1));
}

void QNMeetingDelegateURLSchemes::handleURLEvent(const QString& url) {
    const qsizetype schemeEnd = url.indexOf(QStringLiteral("://"));
    nk::log::write(QStringLiteral("handleURLEvent == %1 (%2 chars)")
                       .arg(schemeEnd < 0 ? QStringLiteral("<no scheme>") : url.left(schemeEnd + 3))
                       .arg(url.size()));
    const QStringList parts = url.split(QStringLiteral("//"));
    if (parts.isEmpty()) return;
    // Only the first link is remembered, and as the whole URL, because
    // checkAppleEventManagerURLSchemes cuts the code out itself. Later links are acted on at once
    // but do not replace it.
    if (firstURLSchemes.isEmpty()) {
        isFirstURLSchemes = true;
        firstURLSchemes = url;
    }
    const QString code = parts.constLast();
    nk::log::write(QStringLiteral("event param: %1").arg(maskedLaunchText(code)));
    actionAppleEventManagerURLSchemes(code);
}

void QNMeetingDelegateURLSchemes::checkAppleEventManagerURLSchemes(const QStringList& arguments) {
    installAppleEventManagerURLSchemes();
    // The returned path is not used here; the call matters only for the line it logs or prints.
    myAppleEventManagerURLSchemes();
    // No launching event on this platform: a link that starts the client
    // comes as a process argument.
    if (!firstURLSchemes.isEmpty()) {
        // A link already received over the local link takes precedence: the return below keeps the
        // arguments from being looked at.
        const QString code = launchCodeOfURL(firstURLSchemes);
        nk::log::write(QStringLiteral("current param: %1").arg(maskedLaunchText(code)));
        actionAppleEventManagerURLSchemes(code);
        return;
    }
    const QString link = launchLinkOfArguments(arguments);
    if (link.isEmpty()) return;
    nk::log::write(QStringLiteral("arguments param: %1").arg(maskedLaunchText(link)));
    actionAppleEventManagerURLSchemes(launchCodeOfURL(link));
}

QString QNMeetingDelegateURLSchemes::launchLinkOfArguments(const QStringList& arguments) {
    // A desktop entry's %u passes the link as the first argument; a caller
    // may also put it last.
    if (arguments.size() < 2) return QString();
    const QString link = isLaunchLink(arguments.at(1)) ? arguments.at(1) : arguments.constLast();
    return isLaunchLink(link) ? link : QString();
}

bool QNMeetingDelegateURLSchemes::isLaunchLink(const QString& text) { return text.startsWith(QLatin1String(kScheme)); }

void QNMeetingDelegateURLSchemes::actionAppleEventManagerURLSchemes(const QString& code) {
    if (!m_services.isMeetingWindowControllerSet()) return;
    const qint64 state = m_services.launcherStateValue();
    // An empty code leaves the state alone but is still passed on, so that decide can answer it.
    if (!code.isEmpty() && !(state & kStateLaunchURL)) m_services.setLauncherStateValue(state | kStateLaunchURL);
    invokeAppleEventManagerURLSchemesByJoinCode(code);
}

bool QNMeetingDelegateURLSchemes::invokeAppleEventManagerURLSchemesByJoinCode(const QString& code) {
    // The block may run after this object is gone; the QPointer then turns null and the code is
    // dropped.
    QPointer<QNMeetingDelegateURLSchemes> weak(this);
    m_services.delegateQueue()->callInDispatchQueue([weak, code] {
        if (weak) weak->decide(code);
    });
    return false;
}

void QNMeetingDelegateURLSchemes::decide(const QString& code) {
    if (!(m_services.launcherStateValue() & kBusy)) {
        // A link no join can start from is said so, not dropped.
        if (!QNURLSchemesUtility::joinableLauncherCode(code)) {
            showUnreadableLink();
            return;
        }
        // The notification goes out before the join is tried, so observers hear of the code even
        // when no login window takes it.
        QNDispatchThreadHelp::sharedInstance()->postNotificationOnMainThread(
            nk::notificationName<QNNotificationName::invokeAppleEventManagerURLSchemesByJoinCode>(), QVariantMap{{QStringLiteral("launcherCode"), code}});
        myTestAppleEventManagerURLSchemesByJoinCode(code);
        return;
    }
    // A code that cannot be parsed yields an empty map and so an empty user code. The isEmpty test
    // below keeps that from matching an equally empty stored user code and being announced as the
    // current meeting.
    const QString userCode =
        QNURLSchemesUtility::testLauncherCode(code).value_or(QVariantMap{}).value(QStringLiteral("userCode")).toString();
    showBusyWarning(!userCode.isEmpty() && userCode == m_services.schemesUserCodeValue()
                        ? QStringLiteral("接收到网页启动信息，是否为当前会议信息")
                        : QStringLiteral("接收到网页启动信息，请退出当前会议后再重试"));
}

void QNMeetingDelegateURLSchemes::showUnreadableLink() {
    nk::log::write(QStringLiteral("URL scheme: the link cannot be read"));
    // A non-zero user ID counts as being in a meeting, and the alert is attached to the window the
    // user then has in front.
    const bool inMeeting = QNMeetingCenter::sharedInstance()->myUserID() != 0;
    QWidget* window = m_services.windowForKey(inMeeting ? QString::fromLatin1(nk::registrykeys::kMeeting)
                                                        : QString::fromLatin1(nk::registrykeys::kLogin));
    m_services.showWindowAlertModelMessage(QStringLiteral("温馨提示"), QString::fromUtf8(kUnreadableLinkText),
                                           {QStringLiteral("确定")}, nullptr, window);
}

void QNMeetingDelegateURLSchemes::showBusyWarning(const QString& text) {
    if (QNMeetingCenter::sharedInstance()->myUserID() != 0) {
        m_services.showMainWindowAlertWarning(text);
        return;
    }
    // Not joined yet: the meeting window is hidden, the login window shows
    // the join; the banner goes there, in the plain warning style.
    if (m_loginWarning && !m_loginWarning->isCallFadeOut() && m_loginWarning->closeButton() &&
        m_loginWarning->closeButton()->isEnabled())
        m_loginWarning->closeButtonDidPress(nullptr);
    // The previous banner is closed first, unless it is already fading or its close button is
    // missing or disabled, so that refusals do not pile up. The QPointer becomes null by itself
    // once a banner is deleted.
    m_loginWarning = QNDismissAlertController::showDismissAlertMessage(
        text, nullptr, QColor(237, 237, 237), QColor(236, 43, 61, 207), m_services.loginBaseView(),
        QNTopSpace{52.0}, 3.0);
}

bool QNMeetingDelegateURLSchemes::myTestAppleEventManagerURLSchemesByJoinCode(const QString& code) {
    if (code.isEmpty()) return false;
    // Checked apart from the busy bits in decide: with a user ID set, the code is not handed over,
    // and the meeting window is raised instead.
    if (QNMeetingCenter::sharedInstance()->myUserID() != 0) {
        QWidget* window = m_services.windowForKey(QString::fromLatin1(nk::registrykeys::kMeeting));
        if (window) {
            window->raise();
            window->activateWindow();
        }
        m_services.showWindowAlertModelMessage(QStringLiteral("温馨提示"), QStringLiteral("网络会议已经入会成功"),
                                               {QStringLiteral("确定")}, nullptr, window);
        return false;
    }
    m_services.showLoginWindowViewController(true);
    // The cast gives null both when there is no controller and when it does not implement
    // LoginLauncherCalls; either way the code is logged as not taken.
    auto* login = dynamic_cast<LoginLauncherCalls*>(m_services.loginBaseViewController());
    if (!login) {
        nk::log::write(QStringLiteral("URL scheme: no login window to take the launch code"));
        return false;
    }
    login->loginButtonDidLauncher(code);
    return true;
}

QString QNMeetingDelegateURLSchemes::myAppleEventManagerURLSchemes() {
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                             QStringLiteral("x-scheme-handler/netkorvel")});
    // Each wait has its own limit of 3000 ms, and the calling thread blocks meanwhile. If the
    // program cannot be started, the second wait is skipped.
    const bool finished = query.waitForStarted(3000) && query.waitForFinished(3000);
    // Trimming removes the newline after the entry name, which would otherwise make the lookup
    // below fail.
    const QString entry = finished ? QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed() : QString();
    if (!finished || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0 || entry.isEmpty()) {
        if (query.state() != QProcess::NotRunning) query.kill();
        // -1 stands for a query that did not start or did not end in time. The code can be 0 here,
        // when the query succeeded but named no entry.
        std::fprintf(stderr, "LaunchServices error %d\n", finished ? query.exitCode() : -1);
        return QString();
    }
    const QString located = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, entry);
    const QString path = located.isEmpty() ? entry : located;
    nk::log::write(QStringLiteral("\nschemesURL: %1").arg(path));
    return path;
}
