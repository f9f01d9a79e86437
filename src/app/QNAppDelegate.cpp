#include "QNAppDelegate.h"

#include "app/QNApplicationConfig.h"
#include "app/QNLoginViewController.h"
#include "app/QNLoginWindowController.h"
#include "app/QNScreenSaverHelper.h"
#include "bridge/QNMeetingManager.h"
#include "center/QNMeetingCenter.h"
#include "diagnosis/VLDiagnosisInfo.h"
#include "platform/CredentialStore.h"
#include "platform/Log.h"
#include "ui/QNEventWindow.h"
#include "util/OperatingSystemVersion.h"
#include "util/QNNetworkReachability.h"

#include <QApplication>
#include <QSysInfo>
#include <QThread>
#include <cstdio>

QNAppDelegate* NSAppDelegate = nullptr;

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

QNAppDelegate::QNAppDelegate() = default;

QNAppDelegate::~QNAppDelegate() {
    if (NSAppDelegate == this) NSAppDelegate = nullptr;
    delete m_loginWindowController.data();
    delete m_meetingWindow.data();
}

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
    VLDiagnosisInfo::shareInstance();
    VLDiagnosisInfo::redirectNSlogToDocumentFolder();
    nk::log::write(QStringLiteral("[app] applicationDidFinishLaunching"));
    nk::log::write(machineDescription());
    QNApplicationConfig::sharedInstance().initlizeAllUserDefaultsConfigForKeyValues();
    QNMeetingCenter::sharedInstance()->checkDefaultsVideoAttributesSetting();
    // A host password never survives a restart.
    nk::CredentialStore::standard().removeSecret(QStringLiteral("cache.user.hostPassword"));
    QNNetworkReachability::sharedInstance()->resetReachability(QNNetworkReachability::defaultMeetingHost());
    QNLoginViewController::setShowMeetingWindow([this] { showMeetingWindowViewController(); });
    showLoginWindowViewController();
    return true;
}

void QNAppDelegate::showLoginWindowViewController() {
    if (!m_loginWindowController) {
        m_loginWindowController = QNLoginWindowController::createLoginWindowController();
        QPointer<QNLoginWindowController> controller = m_loginWindowController;
        // After a close the next request builds a new login window.
        m_loginWindowController->windowDidCloseHandler = [this, controller] {
            if (m_loginWindowController == controller) m_loginWindowController.clear();
            if (controller) controller->deleteLater();
        };
    }
    if (QNEventWindow* window = m_loginWindowController->window()) {
        window->show();
        window->raise();
        window->activateWindow();
    }
}

QString QNAppDelegate::mainWindowTitle() {
    const QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    return QStringLiteral("会议名称：%1  会议密码：%2").arg(center->meetingName(), center->meetingGPcode());
}

void QNAppDelegate::showMeetingWindowViewController() {
    if (!m_meetingWindow) {
        m_meetingWindow = new QWidget;
        m_meetingWindow->resize(1024, 680);
    }
    m_meetingWindow->setWindowTitle(mainWindowTitle());
    m_meetingWindow->show();
    m_meetingWindow->raise();
    m_meetingWindow->activateWindow();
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
    if (m_meetingWindow) m_meetingWindow->close();
    return QNLocalDataStore::TerminateReply::Cancel;
}

void QNAppDelegate::applicationWillTerminate() {
    nk::log::write(QStringLiteral("[app] applicationWillTerminate"));
    std::fputs("application terminate!\n", stdout);
    std::fflush(stdout);
}

void QNAppDelegate::lastWindowClosed() {
    if (!applicationShouldTerminateAfterLastWindowClosed()) return;
    if (applicationShouldTerminate() == QNLocalDataStore::TerminateReply::Now) QCoreApplication::quit();
}
