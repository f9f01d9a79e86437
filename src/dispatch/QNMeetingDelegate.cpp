/*
 * Receives engine events and keeps the registry of window controllers by key. An event handler
 * only captures its arguments and queues a closure; on the main queue that closure updates the
 * state center, builds the payload and posts the notification. The registry has two shared parts:
 * a process-wide table of keys with their factories, and this object's map of live controllers.
 * Owners register a factory first; the first lookup of a key then builds, records and places its
 * window, and later lookups answer the same controller until it is deleted or removed.
 */
#include "dispatch/QNMeetingDelegate.h"
#include "platform/NotificationCenter.h"
#include "ui/QNCoreViewController.h"
#include "ui/QNEventWindow.h"

#include "bridge/QNMeetingManager.h"
#include "center/QNCoreUtility.h"
#include "center/ASStreamViewCalls.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/DispatchShellCalls.h"
#include "dispatch/QNNotificationNames.h"
#include "platform/Log.h"
#include "records/VLUserInfo.h"
#include "util/QNDispatchQueue.h"
#include "util/QNDispatchThreadHelp.h"
#include "platform/TestReset.h"
#include "dispatch/WindowRegistryKeys.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <map>
#include <mutex>

// The object is created once, under call_once, so that engine threads and the main thread may race
// for the first call. It is never deleted; tests return it to its starting state through the reset
// registered here, exactly once.
QNMeetingDelegate* QNMeetingDelegate::sharedInstance() {
    static QNMeetingDelegate* instance = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        instance = new QNMeetingDelegate();
        nk::addTestReset("QNMeetingDelegate", nk::TestResetKind::Singleton, [] { instance->resetForTests(); });
    });
    return instance;
}

QNMeetingDelegate::QNMeetingDelegate()
    : m_delegateQueue(std::make_unique<QNDispatchQueue>()), m_dispatchQueue(std::make_unique<QNDispatchQueue>()) {
    // Event closures go to the main queue, while the second queue is bound to the one it supplies
    // itself.
    m_delegateQueue->setDispatchQueue(nk::DispatchQueue::main());
    m_dispatchQueue->setDispatchQueue(m_dispatchQueue->defualtDispatchQueue());
    m_feedback = std::make_unique<QNMeetingDelegateFeedback>(*this);
    m_urlSchemes = std::make_unique<QNMeetingDelegateURLSchemes>(*this);
}

// The cast turns null, and also an object of another class, into a null target, which detaches all
// nine. Only the broadcast slot is compared, and it stands for the other eight, so the nine must
// always be set together. The comparison goes through the VLBroadcastDelegate base because each
// base of a multiply inherited object can have its own address.
void QNMeetingDelegate::installBroadcastManagerEventDelegate(MeetingDispatchCalls* delegate) {
    QNMeetingManager* manager = QNMeetingManager::sharedMeetingManager();
    auto* target = dynamic_cast<QNMeetingDelegate*>(delegate);
    VLBroadcastDelegate* broadcast = target;
    if (manager->broadcastDelegate() == broadcast) return;
    manager->setBroadcastDelegate(target);
    manager->setChatDelegate(target);
    manager->setLodDelegate(target);
    manager->setAudioDelegate(target);
    manager->setVideoDelegate(target);
    manager->setDocumentDelegate(target);
    manager->setStreamDelegate(target);
    manager->setQuestionDelegate(target);
    manager->setInvestigationDelegate(target);
}

QString QNMeetingDelegate::mainWindowTitle() const {
    const QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    const QString name = center->meetingName();
    if (name.isEmpty() || center->meetingGPcode().isEmpty()) return QString();
    // The password is offered only by the invite dialog, never in a title
    // that screen shares and screenshots carry.
    return QStringLiteral("会议名称：%1  会议密码：******").arg(name);
}

// ---- the posting rule ----

QNMeetingCenter* QNMeetingDelegate::stateCenter() { return QNMeetingCenter::sharedInstance(); }

void QNMeetingDelegate::post(const QString& name, QVariantMap payload) {
    QNDispatchThreadHelp::sharedInstance()->postNotificationOnMainThread(name, std::move(payload));
}

// The closure's result is the argument of the post, so the center already holds the new status
// when observers are told.
void QNMeetingDelegate::didSetStatus(QNMeetingManager*, qint64 status) {
    queueEvent<QNNotificationName::didSetStatus>(
        [status](QNMeetingCenter* center) {
            center->setBroadcastStatus(status);
            return QVariantMap{{QStringLiteral("status"), QNCoreUtility::stringForLongLong(status)}};
        });
}

void QNMeetingDelegate::didReceiveBroadcastInfoKeyValue(QNMeetingManager*, const QString& key, qint64 value) {
    // An event without a key is dropped before queueing: neither the center nor an observer learns
    // of it.
    if (key.isEmpty()) return;
    queueEvent<QNNotificationName::didReceiveBroadcastInfoKeyValue>(
        [key, value](QNMeetingCenter* center) {
            QString text = QNCoreUtility::stringForLongLong(value);
            // The center must get the text before it is moved into the payload below; afterwards
            // its content is unspecified.
            center->broadcastManagerDidReceiveBroadcastInfoKey(key, value, text);
            // Built in key order, then handed whole to the map.
            std::map<QString, QVariant> payload;
            // "key" sorts before "value", so the hint at the end is right both times. A key added
            // out of order would still land correctly, only with a slower search.
            payload.emplace_hint(payload.end(), QStringLiteral("key"), key);
            payload.emplace_hint(payload.end(), QStringLiteral("value"), std::move(text));
            return QVariantMap(std::move(payload));
        });
}

// The closure keeps its own copy of the user handle, since it runs after the handler has returned.
// A null user is still passed to the center, and the payload then carries the text of id 0.
void QNMeetingDelegate::didUpdateUserInfoUpdateFlag(QNMeetingManager*, const VLBroadcastDelegate::User& user,
                                                    qint64 updateFlag) {
    queueEvent<QNNotificationName::didUpdateUserInfoUpdateFlag>(
        [user, updateFlag](QNMeetingCenter* center) {
            center->broadcastManagerDidUpdateUserInfo(user, updateFlag);
            return QVariantMap{{QStringLiteral("updateFlag"), QNCoreUtility::stringForLongLong(updateFlag)},
                               {QStringLiteral("updateUserID"),
                                QNCoreUtility::stringForLongLong(user ? user->userID() : 0)}};
        });
}

// ---- window registry ----

namespace {

struct KeyRow {
    QString key;
    QNMeetingDelegate::WindowFactory factory;
};

// The table is filled on first use with empty factories. Rows are never added or removed
// afterwards, so the pointers rowFor answers stay valid; only a row's factory changes.
std::vector<KeyRow>& keyRows() {
    static std::vector<KeyRow> rows = [] {
        std::vector<KeyRow> r;
        for (const char* key :
             {nk::registrykeys::kChat, nk::registrykeys::kAbout, nk::registrykeys::kLogin,
              nk::registrykeys::kMeeting, nk::registrykeys::kCamera, nk::registrykeys::kAddress,
              nk::registrykeys::kNetwork, nk::registrykeys::kMessage, nk::registrykeys::kSetName,
              nk::registrykeys::kRoomHost, nk::registrykeys::kCallPhone, nk::registrykeys::kWhiteboard,
              nk::registrykeys::kMicphone, nk::registrykeys::kInviteUser, nk::registrykeys::kLeave,
              nk::registrykeys::kTerminate, nk::registrykeys::kShareApp, nk::registrykeys::kASStream,
              nk::registrykeys::kShareData})
            r.push_back({QString::fromLatin1(key), {}});
        return r;
    }();
    return rows;
}

KeyRow* rowFor(const QString& key) {
    for (KeyRow& row : keyRows())
        if (row.key == key) return &row;
    return nullptr;
}

// The strip sits 60 points from the right and 80 from the top of the main
// screen; every other window is centred on it.
void placeWindow(const QString& key, QWidget* window) {
    if (!window) return;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    // The larger of frame and content is taken separately for width and height.
    const QSize size = window->frameGeometry().size().expandedTo(window->size());
    if (key == QLatin1String(nk::registrykeys::kASStream)) {
        window->move(area.x() + area.width() - size.width() - 60, area.y() + 80);
        return;
    }
    // On a 1440 by 900 screen at the origin, a 600 by 400 window goes to (420, 250). A window
    // wider than the screen, say 1600, starts at -80 and overhangs both sides equally. The area is
    // the full screen, not the part free of system bars.
    window->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

}  // namespace

const QStringList& QNMeetingDelegate::windowControllerKeys() {
    static const QStringList keys = [] {
        QStringList list;
        for (const KeyRow& row : keyRows()) list << row.key;
        return list;
    }();
    return keys;
}

// Replacing a factory does not rebuild a controller that is already recorded: its owned flag stays
// as it was at creation, but later window and view controller lookups use the new factory's
// functions.
bool QNMeetingDelegate::registerWindowController(const QString& key, WindowFactory factory) {
    KeyRow* row = rowFor(key);
    if (!row) return false;
    row->factory = std::move(factory);
    return true;
}

// Looks up the live entry first and builds only when there is none, so a plain query can create a
// window. Code that must not do so asks hasWindowController beforehand.
QObject* QNMeetingDelegate::getWindowControllerWithKey(const QString& key) {
    if (key.isEmpty()) return nullptr;
    auto it = m_windowControllers.find(key);
    if (it != m_windowControllers.end()) {
        // The entry holds a QPointer, which turns null when the controller is deleted elsewhere.
        // Such a stale entry is erased and the controller built anew below.
        if (it->controller) return it->controller.data();
        m_windowControllers.erase(it);
    }
    KeyRow* row = rowFor(key);
    // A key whose class is not built yet answers nothing, like an unknown one.
    if (!row || !row->factory.create) return nullptr;
    QObject* controller = row->factory.create();
    if (!controller) return nullptr;
    // Recorded before placing, so a lookup of the same key made while the window is fetched finds
    // this controller instead of building a second one. Placing happens only here, so showing a
    // window again leaves it where the user moved it.
    m_windowControllers.insert(key, Entry{controller, row->factory.owned});
    placeWindow(key, row->factory.window ? row->factory.window(controller) : nullptr);
    return controller;
}

// Never builds anything. An entry whose controller has been deleted counts as absent but is left
// in the map for the next lookup to erase.
bool QNMeetingDelegate::hasWindowController(const QString& key) {
    if (key.isEmpty()) return false;
    auto it = m_windowControllers.constFind(key);
    return it != m_windowControllers.constEnd() && it->controller;
}

void QNMeetingDelegate::removeWindowControllerWithKey(const QString& key) {
    auto it = m_windowControllers.find(key);
    if (it == m_windowControllers.end()) return;
    // Copied because the erase invalidates the iterator. Deletion is deferred to the event loop,
    // so a controller may remove itself from within its own handler. One that is not owned is
    // merely forgotten.
    const Entry entry = *it;
    m_windowControllers.erase(it);
    // The registry's reference was the one that kept a dialog alive.
    if (entry.owned && entry.controller) entry.controller->deleteLater();
}

// Builds the controller if needed. A factory without a window function answers null, just as an
// unknown key does.
QWidget* QNMeetingDelegate::windowForKey(const QString& key) {
    QObject* controller = getWindowControllerWithKey(key);
    KeyRow* row = rowFor(key);
    return controller && row && row->factory.window ? row->factory.window(controller) : nullptr;
}

QObject* QNMeetingDelegate::viewControllerForKey(const QString& key) {
    QObject* controller = getWindowControllerWithKey(key);
    KeyRow* row = rowFor(key);
    return controller && row && row->factory.viewController ? row->factory.viewController(controller) : nullptr;
}

QWidget* QNMeetingDelegate::contentViewForKey(const QString& key) {
    QObject* viewController = viewControllerForKey(key);
    if (auto* core = qobject_cast<QNCoreViewController*>(viewController)) return core->view();
    return nullptr;
}

void QNMeetingDelegate::showWindowForKey(const QString& key) {
    if (QWidget* window = windowForKey(key)) {
        // A dialog opened during a meeting stays above the meeting window
        // (its transient) and hides with it; the shell's own windows and the
        // floating strip stand on their own.
        static const QStringList own{QString::fromLatin1(nk::registrykeys::kMeeting), QString::fromLatin1(nk::registrykeys::kLogin),
                                     QString::fromLatin1(nk::registrykeys::kChat), QString::fromLatin1(nk::registrykeys::kASStream)};
        auto* dialog = qobject_cast<QNEventWindow*>(window);
        // The presence check comes before mainMeetingWindowController, which would otherwise build
        // the meeting window merely because some dialog is shown.
        MeetingWindowControllerCalls* meeting =
            own.contains(key) || !hasWindowController(QString::fromLatin1(nk::registrykeys::kMeeting))
                ? nullptr
                : mainMeetingWindowController();
        QWidget* meetingWindow = meeting ? meeting->window() : nullptr;
        // With the meeting window hidden or absent the level parent is not touched, so a dialog
        // keeps the one it got at an earlier show.
        if (dialog && meetingWindow && meetingWindow != window && meetingWindow->isVisible())
            dialog->setLevelParent(meetingWindow);
        window->show();
        window->raise();
        window->activateWindow();
    }
}

// Null when no factory is registered or when the controller does not implement the interface; the
// two accessors below pass that null on to their callers.
MeetingWindowControllerCalls* QNMeetingDelegate::mainMeetingWindowController() {
    return dynamic_cast<MeetingWindowControllerCalls*>(
        getWindowControllerWithKey(QString::fromLatin1(nk::registrykeys::kMeeting)));
}

MeetingViewControllerCalls* QNMeetingDelegate::meetingViewController() {
    MeetingWindowControllerCalls* controller = mainMeetingWindowController();
    return controller ? controller->meetingViewController() : nullptr;
}

MeetingContentViewCalls* QNMeetingDelegate::meetingView() {
    MeetingWindowControllerCalls* controller = mainMeetingWindowController();
    return controller ? controller->meetingContentView() : nullptr;
}

// The flag has no effect: false shows the window too. With no controller set the call does
// nothing, and it never builds one.
void QNMeetingDelegate::showMeetingWindowViewController(bool flag) {
    Q_UNUSED(flag);
    auto* controller = dynamic_cast<MeetingWindowControllerCalls*>(meetingWindowController.data());
    if (!controller || !controller->window()) return;
    QWidget* window = controller->window();
    window->show();
    window->raise();
    window->activateWindow();
}

void QNMeetingDelegate::showMeetingWindowRestored() {
    auto* controller = dynamic_cast<MeetingWindowControllerCalls*>(meetingWindowController.data());
    QWidget* window = controller ? controller->window() : nullptr;
    if (!window) return;
    // Clears the minimised bit alone, so a window that was both minimised and maximised (1 | 2 =
    // 3) comes back maximised (2).
    if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    showMeetingWindowViewController(true);
}

void QNMeetingDelegate::showASStreamWindowViewController(bool flag) {
    Q_UNUSED(flag);
    showWindowForKey(QString::fromLatin1(nk::registrykeys::kASStream));
}

// A cross cast from the strip's widget to the interface; null when the widget does not implement
// it. Asking can build the strip's controller.
ASStreamViewCalls* QNMeetingDelegate::asstreamView() { return dynamic_cast<ASStreamViewCalls*>(asstreamContentView()); }

void QNMeetingDelegate::invokeTerminateApplictaion(QObject* sender) {
    nk::log::write(QStringLiteral("invoke Terminate Applictaion!"));
    // The ordinary quit request: the application's own quit decision applies.
    if (ApplicationQuitCalls::current().terminateApplication(sender)) return;
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

// Owned controllers are deleted at once rather than deferred, so none outlives the reset; the
// others are only forgotten. The key rows stay and lose just their factories, which keeps the
// cached key list correct.
void QNMeetingDelegate::resetForTests() {
    for (auto it = m_windowControllers.begin(); it != m_windowControllers.end(); ++it)
        if (it->owned && it->controller) delete it->controller.data();
    m_windowControllers.clear();
    for (KeyRow& row : keyRows()) row.factory = {};
    // Only the references are dropped here; the banners themselves are not deleted.
    m_normalAlert = m_warningAlert = m_normalAlertNew = m_warningAlertNew = nullptr;
    m_normalAlertMain = m_warningAlertMain = nullptr;
    // Cancelled while the id is still known, since zero stands for no request.
    if (m_infoOperation) nk::HttpClient::shared().cancel(m_infoOperation);
    m_infoOperation = 0;
    m_infoOperationCancelled = false;
    m_shortUrlFailures = 0;
    m_shortUrlFinal = false;
    m_shortUrlRetrying = false;
    m_shortUrlRetryPending = false;
    // Destroying the old context objects drops the delayed calls bound to them, so no timer from
    // one test fires in the next.
    m_retryContext = std::make_unique<QObject>();
    m_videoTimerContext = std::make_unique<QObject>();
    launcherState = 0;
    URLSchemesUserCode.clear();
    meetingWindowController = nullptr;
    // Both helpers are rebuilt, as in the constructor, so the state they hold starts afresh.
    // References obtained earlier from feedback() or urlSchemes() are invalid after this.
    m_feedback = std::make_unique<QNMeetingDelegateFeedback>(*this);
    m_urlSchemes = std::make_unique<QNMeetingDelegateURLSchemes>(*this);
}
