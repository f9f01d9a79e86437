#pragma once
// The one receiver of the engine bridge's events: the process-wide
// QNMeetingDelegate is all nine delegates of QNMeetingManager while a join
// runs. Each handler makes its immediate state changes on the calling thread
// and queues the rest through delegateQueue (bound to the main queue, never
// inline, arrival order, also inside modal loops), where the state center is
// updated and a notification named after the operation's selector text is
// posted with a string-keyed payload as its object.
//
// The same object carries the window registry (19 keys, created on first
// use), the alerts, the fading banners and the short meeting link. Apart
// from the handlers and installBroadcastManagerEventDelegate, everything is
// main thread only.

#include "bridge/VLBroadcastASStreamDelegate.h"
#include "bridge/VLBroadcastAudioDelegate.h"
#include "bridge/VLBroadcastChatDelegate.h"
#include "bridge/VLBroadcastDelegate.h"
#include "bridge/VLBroadcastDocumentDelegate.h"
#include "bridge/VLBroadcastInvestigationDelegate.h"
#include "bridge/VLBroadcastLodDelegate.h"
#include "bridge/VLBroadcastQuestionDelegate.h"
#include "bridge/VLBroadcastVideoDelegate.h"
#include "center/MeetingDispatchCalls.h"
#include "dispatch/QNMeetingDelegateFeedback.h"
#include "dispatch/QNMeetingDelegateServices.h"
#include "dispatch/QNMeetingDelegateURLSchemes.h"
#include "dispatch/MeetingWindowCalls.h"
#include "platform/HttpClient.h"
#include "platform/NotificationCenter.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

#include "ui/QNDismissAlertView.h"
#include "util/QNDispatchQueue.h"
#include "dispatch/WindowRegistryKeys.h"
class QNMeetingCenter;
class QWidget;
class VLChatMessage;
class VLChatMessageInfo;
class VLUserInfo;

// Bits of launcherState.
enum QNLauncherState : qint64 {
    QNLauncherStateLaunchURL = 1,
    QNLauncherStateLaunchJoin = 2,
    QNLauncherStateJoined = 4,
    QNLauncherStateLeft = 64,
};

class QNMeetingDelegate : public QObject,
                          public MeetingDispatchCalls,
                          public QNMeetingDelegateServices,
                          public VLBroadcastDelegate,
                          public VLBroadcastChatDelegate,
                          public VLBroadcastAudioDelegate,
                          public VLBroadcastVideoDelegate,
                          public VLBroadcastDocumentDelegate,
                          public VLBroadcastLodDelegate,
                          public VLBroadcastASStreamDelegate,
                          public VLBroadcastQuestionDelegate,
                          public VLBroadcastInvestigationDelegate {
    Q_OBJECT
public:
    using Completion = std::function<void(qint64)>;

    static QNMeetingDelegate* sharedInstance();

    // ---- core ----
    // `delegate` null detaches all nine; the object already installed is
    // left alone.
    void installBroadcastManagerEventDelegate(MeetingDispatchCalls* delegate) override;
    QNDispatchQueue* delegateQueue() override { return m_delegateQueue.get(); }
    QNDispatchQueue* dispatchQueue() override { return m_dispatchQueue.get(); }
    VLBroadcastDelegate* broadcastDelegate() override { return this; }
    VLBroadcastVideoDelegate* videoDelegate() override { return this; }
    VLBroadcastASStreamDelegate* streamDelegate() override { return this; }

    // The main window's title: the meeting name and a masked password; empty
    // while either is unknown.
    QString mainWindowTitle() const;

    qint64 launcherState = 0;
    QString URLSchemesUserCode;

    // The crash feedback prompt and flow with their fields, and the URL
    // scheme handler with firstURLSchemes; both use this object's alerts,
    // banner, registry and launch-flow state.
    QNMeetingDelegateFeedback& feedback() { return *m_feedback; }
    QNMeetingDelegateURLSchemes& urlSchemes() { return *m_urlSchemes; }
    qint64 launcherStateValue() const override { return launcherState; }
    void setLauncherStateValue(qint64 state) override { launcherState = state; }
    QString schemesUserCodeValue() const override { return URLSchemesUserCode; }
    bool isMeetingWindowControllerSet() const override { return !meetingWindowController.isNull(); }

    // Set once at start-up (the registry's main window controller); only
    // showMeetingWindowViewController and the application delegate read it.
    QPointer<QObject> meetingWindowController;

    // ---- connection, join and leave results ----
    void didReceiveBroadcastConnectResult(QNMeetingManager* manager, quint64 result) override;
    void didReceiveBroadcastJoinResultSelfUserIDRootSeverRebooted(QNMeetingManager*, qint64 result,
                                                                  qint64 selfUserID, qint64 failover) override;
    void didSelfLeaveBroadcastFor(QNMeetingManager*, qint64 reason) override;
    void willStartReconnect(QNMeetingManager* manager) override;
    // The user's texts of the engine's codes; never empty.
    static QString errorMessageWithConnectResult(quint64 result);
    static QString errorMessageWithJoinResult(qint64 result);
    static QString errorMessageWithLeaveBroadcastFor(qint64 reason);

    // ---- room-state and participant events ----
    void didSetLocked(QNMeetingManager*, bool locked) override;
    void didSetRecordingStatus(QNMeetingManager*, qint64 status) override;
    void didReceiveOtherUser(QNMeetingManager*, const VLBroadcastDelegate::User& user) override;
    void didLoseOtherUser(QNMeetingManager*, qint64 userID) override;
    void handUpUserExtraData(QNMeetingManager*, qint64 userID, const QString& extraData) override;
    void handDownUser(QNMeetingManager*, qint64 userID) override;

    // ---- telephone, settings, upgrade and network events ----
    void phoneServiceStatus(QNMeetingManager*, bool available) override;
    void onRoomPhoneCallingStatusReasonStatus(QNMeetingManager*, const QString& number, qint32 reason,
                                              qint32 status) override;
    void querySettingsInfoKeyStrValue(QNMeetingManager*, const QString& key, const QString& value) override;
    void saveSettingsInfoKeyStrValue(QNMeetingManager*, const QString& key, const QString& value) override;
    void saveSettingsInfoKeyNumberValue(QNMeetingManager*, const QString& key, qint32 value) override;
    void upgradedAppDownLoadUrl(QNMeetingManager*, const QString& url) override;
    void networkStatus(QNMeetingManager*, quint8 level) override;
    void bytesSendBytesRecv(QNMeetingManager*, quint32 sendRate, quint32 receiveRate) override;
    void lotteryTypeUserNames(QNMeetingManager*, qint64 type, const QString& userNames) override;
    // The text of an ended telephone call attempt.
    static QString errorMessageWithPhoneCallReason(qint32 reason);

    // ---- question, survey and answer-card events (flags only) ----
    void didReceiveQaModuleInitResult(QNMeetingManager*, int32_t result) override;
    void didReceiveInvestigationModuleInitResult(QNMeetingManager*, int8_t result) override;

    // ---- event handlers (room state) ----
    void didSetStatus(QNMeetingManager*, qint64 status) override;
    void didReceiveBroadcastInfoKeyValue(QNMeetingManager*, const QString& key, qint64 value) override;
    void didUpdateUserInfoUpdateFlag(QNMeetingManager*, const VLBroadcastDelegate::User& user,
                                     qint64 updateFlag) override;

    // ---- event handlers (video, desktop share) ----
    // Frames reach these on the main thread from the renderers and are
    // handed to the main view controller inside the call, by reference;
    // from any other thread they are queued, holding the frame.
    void didReceiveVideoModuleInitResult(QNMeetingManager*, int8_t result) override;
    void isCameraAvailable(QNMeetingManager*, bool available) override;
    void didActivateCamera(QNMeetingManager*) override;
    void didInactivateCamera(QNMeetingManager*) override;
    void didUserJoinVideo(QNMeetingManager*, const VLBroadcastVideoDelegate::User& user) override;
    void didUserQuitVideo(QNMeetingManager*, qint64 userID) override;
    void didSetVideoActive(QNMeetingManager*, const VLBroadcastVideoDelegate::User& user, bool active) override;
    void didDisplayVideo(QNMeetingManager*, const VLBroadcastVideoDelegate::User& user) override;
    void didUndisplayVideo(QNMeetingManager*, qint64 userID) override;
    void didVideoSyncDisplayUsers(QNMeetingManager*, bool synchronised, const QStringList& users) override;
    std::optional<bool> didStartCaptureVideo(QNMeetingManager*) override { return true; }
    void userIDRenderVideoFrame(QNMeetingManager*, qint64 userID, const std::shared_ptr<VLVideoFrame>& frame) override;
    void userIDRenderVideoFrameRGB(QNMeetingManager*, qint64 userID,
                                   const std::shared_ptr<VLVideoFrameRGB>& frame) override;
    // The user id that always stands for a live-on-demand stream.
    static constexpr qint64 kLodStreamUserID = 0x7F00000000000000LL;

    void didReceiveDesktopShareModuleInitResult(QNMeetingManager*, int8_t result) override;
    void didActivateDesktopShare(QNMeetingManager*, qint64 userID) override;
    void didInactivateDesktopShare(QNMeetingManager*) override;
    void renderDesktopShareFrame(QNMeetingManager*, const QImage& image) override;
    void renderDesktopShareFrameYUV(QNMeetingManager*, const std::shared_ptr<VLVideoFrame>& frame) override;
    void renderDesktopShareFrameRGB(QNMeetingManager*, const std::shared_ptr<VLVideoFrameRGB>& frame) override;

    // ---- event handlers (chat) ----
    void didReceiveChatModuleInitResult(QNMeetingManager*, int8_t result) override;
    void didSetChattingEnabled(QNMeetingManager*, bool enabled) override;
    void didChatEmotionIconUpdate(QNMeetingManager*, const QString& iconUrl) override;
    void didReceivePublicMessageFromUser(QNMeetingManager*, const VLBroadcastChatDelegate::Message& message,
                                         const VLBroadcastChatDelegate::User& user) override;
    void didReceivePanelistMessageFromUser(QNMeetingManager*, const VLBroadcastChatDelegate::Message& message,
                                           const VLBroadcastChatDelegate::User& user) override;
    void didReceivePrivateMessageFromUser(QNMeetingManager*, const VLBroadcastChatDelegate::Message& message,
                                          const VLBroadcastChatDelegate::User& user) override;
    void didFailPrivateMessage(QNMeetingManager*, const QString& text) override;
    // The envelope the chat panel shows for `message`; messageType 1 private
    // to me, 2 public, 3 panelist, 4 mine, 5 system; null for any other type.
    // Main thread.
    std::shared_ptr<VLChatMessageInfo> receiveChatMessage(const std::shared_ptr<VLChatMessage>& message,
                                                          const std::shared_ptr<VLUserInfo>& from,
                                                          const std::shared_ptr<VLUserInfo>& to,
                                                          qint64 messageType);

    // ---- event handlers (audio) ----
    void didReceiveAudioModuleInitResult(QNMeetingManager*, int8_t result) override;
    void isMicrophoneAvailable(QNMeetingManager*, bool available) override;
    void didActivateMicrophone(QNMeetingManager*) override;
    void didInactivateMicrophone(QNMeetingManager*) override;
    void microphoneAudioWaveValue(QNMeetingManager*, qint64 level) override;
    void didSetMicrophoneVolume(QNMeetingManager*, qint64 volume) override;
    void isSpeakerAvailable(QNMeetingManager*, bool available) override;
    void didActivateSpeaker(QNMeetingManager*) override;
    void didInactivateSpeaker(QNMeetingManager*) override;
    void speakerAudioWaveValue(QNMeetingManager*, qint64 level) override;
    void speakerAudioWaveValueUserID(QNMeetingManager*, qint64 level, qint64 userID) override;
    void didSetSpeakerVolume(QNMeetingManager*, qint64 volume) override;
    void didSetAudioStreamPlayStatus(QNMeetingManager*, qint64 status) override;

    // ---- event handlers (documents, live-on-demand media) ----
    void didReceiveDocModuleInitResult(QNMeetingManager*, int8_t result) override;
    void didOpenDocument(QNMeetingManager*, const VLBroadcastDocumentDelegate::Document& document) override;
    void didCloseDocument(QNMeetingManager*, quint64 docID) override;
    void didSlideToPageOfDocStep(QNMeetingManager*, quint64 pageID, quint64 docID, qint32 step) override;
    void didGotoAnimationOfDocStep(QNMeetingManager*, quint64 pageID, quint64 docID, qint32 step) override;
    void docSavedOnServerBySelf(QNMeetingManager*, quint64 docID, bool saved, bool bySelf) override;
    void didFinishLoadingPageOfDoc(QNMeetingManager*, const VLBroadcastDocumentDelegate::Page& page,
                                   quint64 docID) override;
    void didReceiveAnnoOnPageOfDoc(QNMeetingManager*, const VLBroadcastDocumentDelegate::Anno& anno, quint64 pageID,
                                   quint64 docID) override;
    void didRemoveAnnoOnPageOfDoc(QNMeetingManager*, qint64 annoID, quint64 pageID, quint64 docID) override;

    void didReceiveLodModuleInitResult(QNMeetingManager*, int8_t result) override;
    void didLodFailed(QNMeetingManager*, const QString& lodID) override;
    void didLodStart(QNMeetingManager*, const VLBroadcastLodDelegate::Item& item) override;
    void didLodSkip(QNMeetingManager*, const VLBroadcastLodDelegate::Item& item) override;
    void didLodPause(QNMeetingManager*, const VLBroadcastLodDelegate::Item& item) override;
    void didLodStop(QNMeetingManager*, const VLBroadcastLodDelegate::Item& item) override;
    void didLodPlaying(QNMeetingManager*, const VLBroadcastLodDelegate::Item& item) override;
    void didLodResourceAdd(QNMeetingManager*, const VLBroadcastLodDelegate::Item& item) override;
    void didLodResourceRemove(QNMeetingManager*, const QString& lodID) override;
    void didLodRefused(QNMeetingManager*, const QString& lodID, const QString& request, const QString& reason) override;

    // ---- window registry ----
    // How the owning subsystem builds the controller of a key. `owned`: a
    // dialog built anew for every entry, which the registry keeps alive
    // until the entry is dropped; otherwise a single instance its class owns.
    struct WindowFactory {
        std::function<QObject*()> create;
        std::function<QWidget*(QObject*)> window;
        std::function<QObject*(QObject*)> viewController;
        bool owned = true;
    };
    // The nineteen keys in the order the registry tests them.
    static const QStringList& windowControllerKeys();
    // Registers (or replaces) the factory of one of the nineteen keys; false
    // for any other key.
    static bool registerWindowController(const QString& key, WindowFactory factory);
    // A factory over a MyMeetingWindowController-shaped class.
    template <class Controller>
    static bool registerWindowController(const QString& key, std::function<Controller*()> create, bool owned) {
        WindowFactory f;
        f.create = [create] { return static_cast<QObject*>(create()); };
        f.window = [](QObject* c) -> QWidget* { return static_cast<Controller*>(c)->window(); };
        f.viewController = [](QObject* c) -> QObject* { return static_cast<Controller*>(c)->viewController(); };
        f.owned = owned;
        return registerWindowController(key, std::move(f));
    }

    QObject* getWindowControllerWithKey(const QString& key);
    bool hasWindowController(const QString& key) override;
    void removeWindowControllerWithKey(const QString& key);
    QWidget* windowForKey(const QString& key);
    QObject* viewControllerForKey(const QString& key);
    QWidget* contentViewForKey(const QString& key);
    void showWindowForKey(const QString& key);

#define NK_REGISTRY_ACCESSORS(key, view, viewController, windowController, show)   \
    QWidget* view() { return contentViewForKey(QString::fromLatin1(key)); }         \
    QObject* viewController() { return viewControllerForKey(QString::fromLatin1(key)); } \
    QObject* windowController() { return getWindowControllerWithKey(QString::fromLatin1(key)); } \
    void show(bool flag) {                                                        \
        Q_UNUSED(flag);                                                           \
        showWindowForKey(QString::fromLatin1(key));                                \
    }
    NK_REGISTRY_ACCESSORS(nk::registrykeys::kChat, chatView, chatViewController, chatWindowController,
                          showChatWindowViewController)
    NK_REGISTRY_ACCESSORS(nk::registrykeys::kAbout, aboutView, aboutViewController, aboutWindowController,
                          showAboutWindowViewController)
    NK_REGISTRY_ACCESSORS(nk::registrykeys::kLogin, loginBaseView, loginBaseViewController,
                          loginBaseWindowController, showLoginWindowViewController)
    NK_REGISTRY_ACCESSORS(nk::registrykeys::kCamera, cameraView, cameraViewController, cameraWindowController,
                          showCameraWindowViewController)
    NK_REGISTRY_ACCESSORS(nk::registrykeys::kAddress, addressView, addressViewController,
                          addressWindowController, showAddressWindowViewController)
    NK_REGISTRY_ACCESSORS(nk::registrykeys::kNetwork, networkView, networkViewController,
                          networkWindowController, showNetworkWindowViewController)
    NK_REGISTRY_ACCESSORS(nk::registrykeys::kMessage, messageView, messageViewController,
                          messageWindowController, showMessageWindowViewController)
    NK_REGISTRY_ACCESSORS(nk::registrykeys::kSetName, setNameView, setNameViewController,
                          setNameWindowController, showSetNameWindowViewController)
    NK_REGISTRY_ACCESSORS(nk::registrykeys::kRoomHost, roomHostView, roomHostViewController,
                          roomHostWindowController, showRoomHostWindowViewController)
    NK_REGISTRY_ACCESSORS(nk::registrykeys::kCallPhone, callPhoneView, callPhoneViewController,
                          callPhoneWindowController, showCallPhoneWindowViewController)
    NK_REGISTRY_ACCESSORS(nk::registrykeys::kWhiteboard, whiteboardView, whiteboardViewController,
                          whiteboardWindowController, showWhiteboardWindowViewController)
    NK_REGISTRY_ACCESSORS(nk::registrykeys::kMicphone, micphoneView, micphoneViewController,
                          micphoneWindowController, showMicphoneWindowViewController)
    NK_REGISTRY_ACCESSORS(nk::registrykeys::kInviteUser, inviteUserView, inviteUserViewController,
                          inviteUserWindowController, showInviteUserWindowViewController)
    NK_REGISTRY_ACCESSORS(nk::registrykeys::kLeave, leaveView, leaveViewController, leaveWindowController,
                          showLeaveWindowViewController)
    NK_REGISTRY_ACCESSORS(nk::registrykeys::kTerminate, terminateView, terminateViewController,
                          terminateWindowController, showTerminateWindowViewController)
    NK_REGISTRY_ACCESSORS(nk::registrykeys::kShareApp, shareAppView, shareAppViewController,
                          shareAppWindowController, showShareAppWindowViewController)
    NK_REGISTRY_ACCESSORS(nk::registrykeys::kShareData, shareDataView, shareDataViewController,
                          shareDataWindowController, showShareDataWindowViewController)
#undef NK_REGISTRY_ACCESSORS

    // The main meeting window's row: typed accessors (null until the
    // meeting layer registered its window controller).
    MeetingWindowControllerCalls* mainMeetingWindowController();
    MeetingViewControllerCalls* meetingViewController();
    MeetingContentViewCalls* meetingView() override;
    // Reads meetingWindowController, not the registry.
    void showMeetingWindowViewController(bool flag);
    // The same, the window first brought back from the dock when minimised
    // (a share that minimised it ended).
    void showMeetingWindowRestored();

    // The screen-sharing strip's row; the strip's view as the state center
    // asks for it (null while its class offers none).
    QWidget* asstreamContentView() { return contentViewForKey(QString::fromLatin1(nk::registrykeys::kASStream)); }
    QObject* asstreamViewController() { return viewControllerForKey(QString::fromLatin1(nk::registrykeys::kASStream)); }
    QObject* asstreamWindowController() { return getWindowControllerWithKey(QString::fromLatin1(nk::registrykeys::kASStream)); }
    void showASStreamWindowViewController(bool flag);
    ASStreamViewCalls* asstreamView() override;

    void invokeTerminateApplictaion(QObject* sender);

    // ---- modal and sheet alerts ----
    QWidget* defualtModalWindow();
    void showWindowAlertSheetMessage(const QString& message, const std::optional<QColor>& messageColor,
                                     const QString& informative, const std::optional<QColor>& informativeColor,
                                     const QStringList& buttons, Completion completion, QWidget* window,
                                     bool isSheet);
    void showWindowAlertSheetMessage(const QString& message, const QString& informative, const QStringList& buttons,
                                     Completion completion, QWidget* window, bool isSheet);
    void showWindowAlertSheetWarning(const QString& message, const QString& informative, const QStringList& buttons,
                                     Completion completion, QWidget* window, bool isSheet);
    void showWindowAlertSheetErrored(const QString& message, const QString& informative, const QStringList& buttons,
                                     Completion completion, QWidget* window, bool isSheet);
    void showWindowAlertModelMessage(const QString& message, const QString& informative, const QStringList& buttons,
                                     Completion completion, QWidget* window);
    void showMainWindowAlertSheetMessage(const QString& message, const QString& informative,
                                         const QStringList& buttons, Completion completion, bool isSheet);
    void showMainWindowAlertSheetMessage(const QString& message, const QString& informative,
                                         const QStringList& buttons, Completion completion);
    // The state center's form: answers the code the completion got.
    qint64 showMainWindowAlertModelMessage(const QString& message, const QString& informative,
                                           const QStringList& buttons, Completion completion) override;

    static QColor alertWarningColor() { return QColor(128, 147, 208); }
    static QColor alertErrorColor() { return QColor(195, 42, 50); }

    // ---- fading banners ----
    QNDismissAlertView* showMainWindowAlertMessage(const QString& text);
    QNDismissAlertView* showMainWindowAlertMessage(const QString& text, double duration);
    QNDismissAlertView* showMainWindowAlertMessage(const QString& text, const QColor& textColor,
                                                   const QColor& backgroundColor);
    QNDismissAlertView* showMainWindowAlertMessage(const QString& text, const QColor& textColor,
                                                   const QColor& backgroundColor, double duration);
    QNDismissAlertView* showMainWindowAlertWarning(const QString& text);
    QNDismissAlertView* showMainWindowAlertWarning(const QString& text, double duration);
    QNDismissAlertView* showMainViewDismissAlert(const QString& text);
    void showMainWindowAlertMessageNew(const QString& text) override;
    QNDismissAlertView* showMainWindowAlertMessageNew(const QString& text, double duration);
    void showMainWindowAlertWarningNew(const QString& text) override;
    QNDismissAlertView* showMainWindowAlertWarningNew(const QString& text, double duration);
    QNDismissAlertView* showMainWindowAlertMessageNew(const QString& text, const QColor& textColor,
                                                      const QColor& backgroundColor, double topSpace,
                                                      bool isBottomMode, double duration);
    QNDismissAlertView* showMainWindowAlertMessageNew(const QString& text, const QColor& textColor,
                                                      const QColor& backgroundColor);
    QNDismissAlertView* showMainWindowAlertMessageNew(const QString& text, const QColor& textColor,
                                                      const QColor& backgroundColor, double verticalAt,
                                                      double duration);
    QNDismissAlertView* showMainWindowAlertMessageNew(const QString& text, const QFont* font,
                                                      const QColor& textColor, const QColor& backgroundColor,
                                                      float verticalAt, double duration);
    // The state center's font form (size in points, colours 0xAARRGGBB).
    QObject* showMainWindowAlertMessageNew(const QString& text, qreal fontSize, quint32 textColor,
                                           quint32 backgroundColor, float position, double duration) override;
    void fadeOutAlertNormal();
    void fadeOutAlertWarning();
    void fadeOutAlertNormalNew();
    void fadeOutAlertWarningNew();
    void fadeOutAlertNormalMain() override;
    void fadeOutAlertWarningMain();
    void setNormalAlertMain(QObject* banner) override;

    QNDismissAlertView* normalAlert() const { return m_normalAlert.data(); }
    QNDismissAlertView* warningAlert() const { return m_warningAlert.data(); }
    QNDismissAlertView* normalAlertNew() const { return m_normalAlertNew.data(); }
    QNDismissAlertView* warningAlertNew() const { return m_warningAlertNew.data(); }
    QNDismissAlertView* normalAlertMain() const { return m_normalAlertMain.data(); }
    QNDismissAlertView* warningAlertMain() const { return m_warningAlertMain.data(); }

    // ---- short meeting link ----
    bool updateJoinWebUrlWithInfo(const QVariant& info);
    bool updateJoinWebUrlWithPassword(const QString& password, const QString& userSign);
    bool updateJoinWebUrlWithPassword(const QString& password, const QString& userSign, const QString& version);
    void retestMeetingShortUrl();
    void postMeetingShortUrlUpdate();
    bool hasInfoOperation() const { return m_infoOperation != 0; }
    // Failed attempts since the last answer; 0 after an answer or with no
    // request made.
    int shortUrlFailures() const { return m_shortUrlFailures; }
    // A delayed retry step is scheduled.
    bool isShortUrlRetryPending() const { return m_shortUrlRetryPending; }
    // The delay before the next attempt after `failures` failures in a row.
    static int shortUrlRetryDelayMs(int failures);
    static constexpr int kShortUrlMaxAttempts = 10;
    static constexpr int kShortUrlTimeoutMs = 120000;

    // Tests: forget the registry, the banners, the link state, the pending
    // play-mode resets and the factories registered by others; the queues
    // stay.
    void resetForTests();

private:
    QNMeetingDelegate();

    // The posting rule's main-thread half: `work` runs on the main thread
    // after the handler returned, then `name` is posted with its payload.
    // (`work` is held in the queued closure itself: one allocation an event.)
    // The center is a main-thread object, looked up when the closure runs:
    // one replaced while the event waited in the queue is never reached.
    template <class Work>
    void queueEvent(Work work, const QString& name) {
        m_delegateQueue->callInDispatchQueue([work = std::move(work), name] { post(name, work(stateCenter())); });
    }
    // The same for a name known at compile time, which the closure need not carry.
    template <const char* Name, class Work>
    void queueEvent(Work work) {
        m_delegateQueue->callInDispatchQueue(
            [work = std::move(work)] { post(nk::notificationName<Name>(), work(stateCenter())); });
    }
    static QNMeetingCenter* stateCenter();
    static void post(const QString& name, QVariantMap payload);
    // Runs `f` inside the call on the main thread, else queued through
    // delegateQueue holding the dispatcher weakly.
    void onMainThreadNow(std::function<void(QNMeetingDelegate*)> f);
    // resetVideoItemPlayMode on the main view controller 0.05 s later.
    void scheduleVideoItemPlayModeReset();
    // True on this thread while it deals with a participant's loss (the block
    // of didLoseOtherUser): the video the loss quits is quit in the loss's
    // place, before a return under the same id queued behind it.
    static bool& dealingWithALoss();
    void showToolbarVideoPopover(const QString& text);
    // Queues `work` (given the main view controller, or null) and then
    // posts `name` with the item's payload.
    void queueLodEvent(const VLBroadcastLodDelegate::Item& item, const char* name,
                       std::function<void(QNMeetingCenter*, MeetingViewControllerCalls*)> work);
    // My microphone's notice, unless my audio runs through a telephone line.
    void showMicrophoneNotice(const QString& text);
    void postChatMessage(const char* name, const VLBroadcastChatDelegate::Message& message,
                         const VLBroadcastChatDelegate::User& user, qint64 messageType);

    QNDismissAlertView* showSlotBanner(QPointer<QNDismissAlertView>& slot, const QString& text,
                                       const QColor& textColor, const QColor& backgroundColor, bool isNew,
                                       double duration);
    static void fadeOut(QPointer<QNDismissAlertView>& slot);
    QWidget* bannerHost();

    void shortUrlFinished(const nk::HttpResponse& response, bool cancelled);
    void scheduleShortUrlRetry(int delayMs);

    std::unique_ptr<QNDispatchQueue> m_delegateQueue;
    std::unique_ptr<QNDispatchQueue> m_dispatchQueue;
    std::unique_ptr<QNMeetingDelegateFeedback> m_feedback;
    std::unique_ptr<QNMeetingDelegateURLSchemes> m_urlSchemes;

    struct Entry {
        QPointer<QObject> controller;
        bool owned = false;
    };
    QHash<QString, Entry> m_windowControllers;

    QPointer<QNDismissAlertView> m_normalAlert, m_warningAlert;
    QPointer<QNDismissAlertView> m_normalAlertNew, m_warningAlertNew;
    QPointer<QNDismissAlertView> m_normalAlertMain, m_warningAlertMain;

    nk::HttpClient::RequestId m_infoOperation = 0;
    bool m_infoOperationCancelled = false;
    int m_shortUrlFailures = 0;
    bool m_shortUrlFinal = false;
    bool m_shortUrlRetrying = false;
    bool m_shortUrlRetryPending = false;
    // Bounds the pending retry step; replaced to drop it.
    std::unique_ptr<QObject> m_retryContext = std::make_unique<QObject>();
    // Bounds the pending play-mode resets of the video region.
    std::unique_ptr<QObject> m_videoTimerContext = std::make_unique<QObject>();
};
