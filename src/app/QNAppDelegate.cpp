#include "QNAppDelegate.h"
#include "app/ProcessArguments.h"
#include <QFileInfo>
#include <QUrl>

#include "app/QNApplicationConfig.h"
#include "app/QNApplicationUpdater.h"
#include "app/QNLoginViewController.h"
#include "app/QNLoginWindowController.h"
#include "app/QNScreenSaverHelper.h"
#include "bridge/QNMeetingManager.h"
#include "center/QNMeetingCenter.h"
#include "diagnosis/VLDiagnosisInfo.h"
#include "dispatch/QNMeetingDelegate.h"
#include "meeting/dialogs/QNMeetingDialogs.h"
#include "meeting/chat/QNChatWindowController.h"
#include "dispatch/QNNotificationNames.h"
#include "document/VLDocManager.h"
#include "platform/CallSlot.h"
#include "platform/CredentialStore.h"
#include "meeting/leave/QNLeaveWindowController.h"
#include "meeting/window/QNMeetingWindowController.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "platform/MainDispatcher.h"
#include "platform/NotificationCenter.h"
#include "platform/SingleCopyLock.h"
#include "platform/TerminationSignals.h"
#include "platform/UrlOpener.h"
#include "ui/QNEventWindow.h"
#include "util/OperatingSystemVersion.h"
#include "util/QNResourceFolder.h"
#include "util/QNNetworkReachability.h"
#include "app/AppDefaultsKeys.h"
#include "dispatch/WindowRegistryKeys.h"

#include <QApplication>
#include <QSysInfo>
#include <QThread>
#include <cstdio>

QNAppDelegate* NSAppDelegate = nullptr;

namespace {
constexpr const auto& kLoginWindowKey = nk::registrykeys::kLogin;
}  // namespace

namespace {

QString machineDescription() {
    const OperatingSystemVersion v = operatingSystemVersion();
    return QStringLiteral("[app] machine: %1, %2 processors, %3 %4.%5.%6 (kernel %7)")
        .arg(QSysInfo::currentCpuArchitecture())
        .arg(QThread::idealThreadCount())
        .arg(QSysInfo::prettyProductName())
        .arg(v.majorVersion)
        .arg(v.minorVersion)
        .arg(v.patchVersion)
        .arg(QSysInfo::kernelVersion());
}

}  // namespace

QNAppDelegate::QNAppDelegate() {
    connect(&m_notifications, &nk::UserNotifications::activated, this, &QNAppDelegate::userNotificationActivated);
    ApplicationQuitCalls::install(this);
}

QNAppDelegate::~QNAppDelegate() {
    if (NSAppDelegate == this) NSAppDelegate = nullptr;
    if (&ApplicationQuitCalls::current() == this) ApplicationQuitCalls::install(nullptr);
    if (MeetingAppCalls::isInstalled() && &MeetingAppCalls::current() == this) MeetingAppCalls::install(nullptr);
    if (HandUpNoticeCalls::isInstalled() && &HandUpNoticeCalls::current() == this) HandUpNoticeCalls::install(nullptr);
}

void QNAppDelegate::invokeTerminateApplictaion() { QNMeetingDelegate::sharedInstance()->invokeTerminateApplictaion(this); }

QUrl QNAppDelegate::userGuideURL() {
    // A guide's address in the settings comes first; otherwise the guide that
    // ships with the program (the guide for people who use it, in Chinese).
    const QString configured =
        nk::UserDefaults::standard().stringForKey(QString::fromLatin1(nk::appkeys::kHelpGuideURL));
    if (!configured.isEmpty()) return QUrl(configured);
    const QString folder = QNResourceFolder::find(QString(), QStringLiteral("guide"));
    const QString page = folder + QStringLiteral("/index.html");
    return !folder.isEmpty() && QFileInfo(page).isFile() ? QUrl::fromLocalFile(page) : QUrl();
}

void QNAppDelegate::showHelp() {
    const QUrl guide = userGuideURL();
    const QString where = guide.isValid() ? guide.toString() : QStringLiteral("(no guide)");
    // The desktop's opener tells whether a handler took the guide; what it
    // cannot show is said in the meeting window.
    nk::workspace::openUrl(guide, this, [where](bool opened) {
        nk::log::write(QStringLiteral("[app] help %1 %2").arg(where, opened ? QStringLiteral("opened")
                                                                            : QStringLiteral("not opened")));
        if (!opened) QNMeetingDelegate::sharedInstance()->showMainWindowAlertWarning(QStringLiteral("无法打开帮助文档"));
    });
}

void QNAppDelegate::orderFrontStandardAboutPanel() {
    nk::log::write(QStringLiteral("[app] about %1 %2").arg(QCoreApplication::applicationName(), bundleVersion()));
    nk::MainDispatcher::post(this, [] { QNMeetingDelegate::sharedInstance()->showAboutWindowViewController(true); });
}

void QNAppDelegate::aboutDockAction() { orderFrontStandardAboutPanel(); }

void QNAppDelegate::prepareProcessEnvironment() { qputenv("CG_CONTEXT_SHOW_BACKTRACE", "YES"); }

QString QNAppDelegate::stringWithEnvironmentKey(const QString& key) {
    if (key.isEmpty()) return QString();
    const QByteArray value = qgetenv(key.toLocal8Bit().constData());
    return value.isEmpty() ? QString() : QString::fromUtf8(value);
}

bool QNAppDelegate::applicationDidFinishLaunching() {
    QNScreenSaverHelper::sharedInstance();
    NSAppDelegate = this;
    QNMeetingManager::sharedInstance();
    // The prompt about a copy that does not answer stands over the login window.
    registerLoginWindowController();
    // The main meeting window and its leave dialogs.
    QNMeetingWindowController::registerWindowController();
    QNLeaveWindowController::registerWindowControllers();
    // The meeting's other dialogs, which the window registry builds by key.
    nk::meeting::registerMeetingDialogs();
    if (!killRunningZombiesProcessIfExistsAtBefore()) return false;
    // This copy goes on: no page of an earlier run stays on disk, also after
    // a crash. A copy that hands over leaves the running one's pages alone.
    VLDocManager::shareDocumentManager()->removeDocumentCache();
    // Links and front requests of later copies are taken from here on.
    listenForLaterCopies();
    // A logout, Ctrl+C or the end asked by a later copy leaves the meeting first.
    if (nk::TerminationSignals::instance().watch())
        connect(&nk::TerminationSignals::instance(), &nk::TerminationSignals::requested, this,
                &QNAppDelegate::terminationRequested, Qt::UniqueConnection);
    VLDiagnosisInfo::shareInstance();
    VLDiagnosisInfo::redirectNSlogToDocumentFolder();
    nk::log::write(QStringLiteral("[app] applicationDidFinishLaunching"));
    // A crash of the last run left a package: offer to send it.
    QNMeetingDelegate::sharedInstance()->feedback().checkIfNeedUploadFeedbackDiagnosForCrashFile();
    nk::log::write(machineDescription());
    QNApplicationConfig::sharedInstance().initlizeAllUserDefaultsConfigForKeyValues();
    QNMeetingCenter::sharedInstance()->checkDefaultsVideoAttributesSetting();
    // A host password never survives a restart.
    nk::CredentialStore::standard().removeSecret(QString::fromLatin1(nk::settingskeys::kCachedHostPassword));
    QNApplicationUpdater::sharedInstance();
    // The raised-hands notices of the hand-up list (installed by start-up) are delivered here.
    HandUpNoticeCalls::install(this);
    QNNetworkReachability::sharedInstance()->resetReachability(QNNetworkReachability::defaultMeetingHost());
    QNMeetingDelegate* dispatch = QNMeetingDelegate::sharedInstance();
    QNChatWindowController::registerChatWindowController();
    dispatch->chatWindowController();
    MeetingAppCalls::install(this);
    dispatch->meetingWindowController = dispatch->getWindowControllerWithKey(QString::fromLatin1(nk::registrykeys::kMeeting));
    QNLoginViewController::setShowMeetingWindow([this] { showMeetingWindowViewController(); });
    showLoginWindowViewController();
    // A launch code given in the environment takes the place of a first link.
    const QString launchCode = stringWithEnvironmentKey(QStringLiteral("launchCode"));
    if (!launchCode.isEmpty()) dispatch->urlSchemes().firstURLSchemes = launchCode;
    // A link that started the client is handled once the windows exist.
    dispatch->urlSchemes().checkAppleEventManagerURLSchemes(nk::app::processArguments());
    // Start-up has run (the lower layers' slots, then this delegate's): the
    // interfaces still on their stand-in are those a meeting installs, or none.
    nk::callslot::logStandIns();
    return true;
}

void QNAppDelegate::registerLoginWindowController() {
    QNMeetingDelegate::registerWindowController<QNLoginWindowController>(
        QString::fromLatin1(kLoginWindowKey),
        [] {
            QNLoginWindowController* controller = QNLoginWindowController::createLoginWindowController();
            // After a close the entry goes and the next request builds a new window.
            controller->windowDidCloseHandler = [] {
                QNMeetingDelegate::sharedInstance()->removeWindowControllerWithKey(QString::fromLatin1(kLoginWindowKey));
            };
            return controller;
        },
        true);
}

QNLoginWindowController* QNAppDelegate::loginWindowController() const {
    return qobject_cast<QNLoginWindowController*>(
        QNMeetingDelegate::sharedInstance()->loginBaseWindowController());
}

void QNAppDelegate::showLoginWindowViewController() {
    QNMeetingDelegate::sharedInstance()->showLoginWindowViewController(true);
}

QWidget* QNAppDelegate::meetingWindow() const {
    auto* controller =
        dynamic_cast<MeetingWindowControllerCalls*>(QNMeetingDelegate::sharedInstance()->meetingWindowController.data());
    return controller ? controller->window() : nullptr;
}

void QNAppDelegate::showMeetingWindowViewController() {
    QNMeetingDelegate* dispatch = QNMeetingDelegate::sharedInstance();
    if (QWidget* window = meetingWindow()) window->setWindowTitle(dispatch->mainWindowTitle());
    dispatch->showMeetingWindowViewController(true);
}

bool QNAppDelegate::applicationShouldHandleReopen() {
    if (QNMeetingCenter::sharedInstance()->myUserID() != 0)
        showMeetingWindowViewController();
    else
        showLoginWindowViewController();
    return true;
}

bool QNAppDelegate::applicationShouldTerminateAfterLastWindowClosed() const {
    return QNMeetingCenter::sharedInstance()->myUserID() == 0;
}

QNLocalDataStore::TerminateReply QNAppDelegate::applicationShouldTerminate() {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    if (center->isCallLeaved() || !center->isMeetingReach()) return QNLocalDataStore::TerminateReply::Now;
    if (center->myUserID() == 0) return m_dataStore.managedApplicationShouldTerminate();
    // In a meeting with the server reachable the meeting window's close
    // handling asks to leave first.
    if (auto* meeting =
            dynamic_cast<MeetingWindowControllerCalls*>(QNMeetingDelegate::sharedInstance()->meetingWindowController.data()))
        meeting->windowCloseButtonDidPress();
    return QNLocalDataStore::TerminateReply::Cancel;
}

void QNAppDelegate::applicationWillTerminate() {
    nk::log::write(QStringLiteral("[app] applicationWillTerminate"));
    QNMeetingDelegate* dispatch = QNMeetingDelegate::sharedInstance();
    dispatch->feedback().unregisterFeedbackNotification();
    dispatch->urlSchemes().uninstallAppleEventManagerURLSchemes();
    std::fputs("application terminate!\n", stdout);
    std::fflush(stdout);
}

void QNAppDelegate::lastWindowClosed() {
    if (!applicationShouldTerminateAfterLastWindowClosed()) return;
    if (applicationShouldTerminate() == QNLocalDataStore::TerminateReply::Now) quitApplication();
}

void QNAppDelegate::quitApplication() {
    if (m_quit) {
        m_quit();
        return;
    }
    // The decision to quit is made: the run ends with status 0. Not through
    // QCoreApplication::quit, whose close of every window a window that
    // refuses its close (the meeting window once a leave started) would
    // cancel.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

bool QNAppDelegate::terminateApplication(QObject*) {
    if (applicationShouldTerminate() == QNLocalDataStore::TerminateReply::Now) quitApplication();
    return true;
}

void QNAppDelegate::terminationRequested(int signal) {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    const bool inMeeting = center->myUserID() != 0 && !center->isCallLeaved();
    nk::log::write(QStringLiteral("[app] signal %1: %2")
                       .arg(signal)
                       .arg(inMeeting && !m_endingOnSignal ? QStringLiteral("leaving the meeting, then quitting")
                                                           : QStringLiteral("quitting")));
    if (!inMeeting || m_endingOnSignal) {
        quitApplication();
        return;
    }
    m_endingOnSignal = true;
    // My leave's end, confirmed by the engine or forced by the watchdog.
    nk::NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(QNNotificationName::didSelfLeaveBroadcastFor), this,
        [this](const nk::Notification&) { quitApplication(); });
    center->setIsCallLeaved(true);
    center->leaveAndShouldTerminateBroadcast(false);
}

void QNAppDelegate::meetingOpenMessageSetting() {
    QNMeetingDelegate::sharedInstance()->showMessageWindowViewController(true);
}

void QNAppDelegate::meetingOpenAddressSetting() {
    QNMeetingDelegate::sharedInstance()->showAddressWindowViewController(true);
}

void QNAppDelegate::deliverNotification(const std::optional<QString>& title, const QString& subtitle) {
    if (!title) {
        m_notifications.close();
        return;
    }
    if (m_notifications.deliver(*title, subtitle)) nk::log::write(QStringLiteral("通知已经递交！"));
}

void QNAppDelegate::userNotificationActivated() {
    nk::log::write(QStringLiteral("用户点击了通知！"));
    nk::MainDispatcher::post(this, [this] {
        if (QNMeetingCenter::sharedInstance()->myUserID() != 0)
            showMeetingWindowViewController();
        else
            showLoginWindowViewController();
    });
}
