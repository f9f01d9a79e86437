/*
 * Turns meeting events into calls on the window's views and on the bridge. It decides whose video
 * is asked for (display and undisplay) and passes received frames to the video tile, the shared
 * media pane or the desktop share pane of that user; frames for a user without such a place are
 * dropped. Notifications drive the full-screen changes, and after these the region and the shares
 * are decided again. Leaving runs through a QNBaseLeaveHelper that reports back here. A camera
 * request is answered through one alert at a time.
 */
#include "meeting/window/QNMeetingViewController.h"

#include "bridge/QNMeetingManager.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNMeetingDelegate.h"
#include "media/VLCameraEngine.h"
#include "meeting/MeetingNotificationNames.h"
#include "meeting/multiview/QNMeetingMultiMediaView.h"
#include "meeting/toolbar/QNLeftToolBarView.h"
#include "meeting/video/QNMeetingVideoView2.h"
#include "meeting/video/QNVideoRegionView.h"
#include "meeting/window/MeetingAppCalls.h"
#include "meeting/window/QNMeetingWindowController.h"
#include "meeting/window/QNMeetingWindowView2.h"
#include "platform/Clock.h"
#include "platform/DefaultModeTimer.h"
#include "ui/QNMessageClock.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "ui/QNAlertWindowController.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNMeetingAlertView.h"
#include "ui/QNMeetingBaseLoading.h"
#include "util/QNDispatchQueue.h"
#include "util/QNDispatchThreadHelp.h"
#include "util/QNTimerUtility.h"

namespace {

VLCameraEngine* g_cameraEngine = nullptr;

// A null g_cameraEngine means the shared engine; setCameraEngineForTests puts another in its
// place.
VLCameraEngine* cameraEngine() { return g_cameraEngine ? g_cameraEngine : VLCameraEngine::sharedInstance(); }

QNMeetingManager* bridge() { return QNMeetingCenter::sharedInstance()->broadcastManager(); }

// Without a bridge the request is dropped, here and in undisplay, so callers do not test for one.
void display(qint64 userID) {
    if (QNMeetingManager* manager = bridge()) manager->displayVideo(userID);
}

void undisplay(qint64 userID) {
    if (QNMeetingManager* manager = bridge()) manager->undisplayVideo(userID);
}

// The video panel shows while the region holds a tile. The post is queued,
// and the video events handled before it runs may have changed the answer
// (the last camera closing and another opening in one pass of the loop, as
// a presenter hand-over does): so it is decided when it runs, from the
// region as it is then.
void postVideoPanelState(QPointer<QNMeetingViewController> controller) {
    QNMeetingDelegate::sharedInstance()->delegateQueue()->callInDispatchQueue([controller] {
        // The controller or its view may be gone by the time the queue runs this; then nothing is
        // posted.
        QNMeetingWindowView2* view = controller ? controller->meetingView() : nullptr;
        QNVideoRegionView* region = controller ? controller->videoView() : nullptr;
        if (!view || !region) return;
        const bool tiles = !region->videoItemInfos().isEmpty();
        // Showing is posted only if the container is hidden. If the last camera closes and another
        // opens before the queue runs, both queued calls find one tile and a visible container,
        // and neither posts. An empty region posts the hide without asking whether it is hidden
        // already.
        if (tiles && !view->isHideVideoContainer()) return;
        QNDispatchThreadHelp::sharedInstance()->postNotificationOnMainThread(
            QString::fromLatin1(tiles ? MeetingNotificationName::videoViewShow : MeetingNotificationName::videoViewHidden),
            QVariantMap{{QStringLiteral("showState"), tiles ? QStringLiteral("1") : QStringLiteral("0")}});
    });
}

}  // namespace

QNMeetingViewController::QNMeetingViewController() = default;

QNMeetingViewController::~QNMeetingViewController() {
    // The notification handlers and the leave helper both point back to this object, so each link
    // is cut before the members go.
    uninstallNotification();
    if (m_consentTimeout) nk::Clock::current().cancel(m_consentTimeout);
    if (m_leaveHelper) m_leaveHelper->setLoginDelegate(nullptr);
}

void QNMeetingViewController::viewDidLoad() {
    QNCoreViewController::viewDidLoad();
    installNotification();
}

// Null while there is no view or it is of another type; the methods here test for that and then
// mostly do nothing.
QNMeetingWindowView2* QNMeetingViewController::meetingView() const { return qobject_cast<QNMeetingWindowView2*>(view()); }

QNVideoRegionView* QNMeetingViewController::videoView() const {
    QNMeetingWindowView2* v = meetingView();
    return v ? v->videoView() : nullptr;
}

QNMeetingWindowController* QNMeetingViewController::meetingWindowController() const {
    return qobject_cast<QNMeetingWindowController*>(windowController());
}

// ---- leave flow ----

void QNMeetingViewController::leaveButtonDidPressed(QObject* sender, bool terminate) {
    Q_UNUSED(sender);
    if (!fastLeaveButtonPress(nullptr, terminate)) return;
    showUserLeaveingView(nullptr);
    // The window buttons are switched off once the leave has begun, so they cannot be pressed
    // while it runs. Any of the four may be missing.
    if (QNMeetingWindowController* controller = meetingWindowController())
        for (QNWindowButton* button : {controller->windowCloseButton(), controller->windowZoomButton(),
                                       controller->windowToolbarButton(), controller->windowFullScreenButton()})
            if (button) button->setEnabled(false);
}

bool QNMeetingViewController::fastLeaveButtonPress(QObject* sender, bool terminate) {
    // An earlier helper is silenced before the assignment below destroys it, so it cannot report
    // into the new attempt.
    if (m_leaveHelper) m_leaveHelper->setLoginDelegate(nullptr);
    m_leaveHelper = std::make_unique<QNBaseLeaveHelper>();
    m_leaveHelper->setModalWindow(view() ? view()->window() : nullptr);
    // Window and delegate are set before the leave starts, since a report could come while that
    // call is still running. The report handlers take the helper out of m_leaveHelper and delete
    // it later, so it outlives the call.
    m_leaveHelper->setLoginDelegate(this);
    m_leaveHelper->fastLeaveButtonPress(sender, terminate);
    return true;
}

void QNMeetingViewController::showUserLeaveingView(QObject* sender) {
    Q_UNUSED(sender);
    QNMeetingWindowView2* v = meetingView();
    QNMeetingBaseLoading* overlay = v ? v->leaveingView() : nullptr;
    if (!overlay) return;
    overlay->startAnimation();
    // The animation's blocks run later and may find the overlay gone with its window, hence the
    // weak pointer.
    QPointer<QNMeetingBaseLoading> weak(overlay);
    QNMessageClock::current().animate(
        0.3, [weak] { if (weak) weak->setAlphaValue(1.0); },
        [weak] {
            if (!weak) return;
            weak->setHidden(false);
            weak->raise();
        });
}

void QNMeetingViewController::hideUserLeaveingView(QObject* sender) {
    Q_UNUSED(sender);
    QNMeetingWindowView2* v = meetingView();
    QNMeetingBaseLoading* overlay = v ? v->leaveingView() : nullptr;
    if (!overlay) return;
    overlay->stopAnimation();
    QPointer<QNMeetingBaseLoading> weak(overlay);
    QNMessageClock::current().animate(
        0.5, [weak] { if (weak) weak->setAlphaValue(0.0); }, [weak] { if (weak) weak->setHidden(true); });
}

// The helper's progress text goes to the label of the leaving overlay; without an overlay or label
// it is dropped and the answer is still true.
bool QNMeetingViewController::showWindowStateLabel(QNBaseLeaveHelper*, const QString& text, qint64) {
    QNMeetingWindowView2* v = meetingView();
    if (v && v->leaveingView() && v->leaveingView()->labelState()) v->leaveingView()->labelState()->setText(text);
    return true;
}

bool QNMeetingViewController::failedHideJoinMeetingView(QNBaseLeaveHelper*, QObject*) {
    if (m_leaveHelper) {
        m_leaveHelper->setModalWindow(nullptr);
        m_leaveHelper->setLoginDelegate(nullptr);
        // release() leaves m_leaveHelper null, so the destructor has nothing to silence and the
        // next leave makes a fresh helper. Deleting the helper at once would pull it from under
        // its own call.
        m_leaveHelper.release()->deleteLater();
    }
    return true;
}

bool QNMeetingViewController::successHideJoinMeetingView(QNBaseLeaveHelper*, QObject*) {
    if (view() && view()->window()) view()->window()->setWindowTitle(QString());
    if (m_leaveHelper) {
        m_leaveHelper->setModalWindow(nullptr);
        m_leaveHelper->setLoginDelegate(nullptr);
        // Released after this report has returned into it.
        m_leaveHelper.release()->deleteLater();
    }
    // Both fire inside a modal alert too (the time-out's leave-reason alert).
    QPointer<QNMeetingViewController> self(this);
    QNTimerUtility::performBlockOnCallThread(
        [self] {
            if (self) self->hideUserLeaveingView(nullptr);
        },
        0.5);
    // Captures nothing, so the application is ended even if this controller is gone by then; the
    // overlay block above does need the controller.
    QNTimerUtility::performBlockOnCallThread([] { MeetingAppCalls::current().invokeTerminateApplictaion(); }, 0.5);
    return true;
}

bool QNMeetingViewController::didSelfLeaveBroadcastFor(QNBaseLeaveHelper*, const QVariantMap&) { return true; }

// ---- sinks ----

void QNMeetingViewController::networkStatus(quint8 level) {
    QNLeftToolBarInfo::sharedInstance().resetNetStateImageFileWithLevel(level);
}

void QNMeetingViewController::didUserJoinVideo(qint64 userID) {
    QNMeetingWindowView2* v = meetingView();
    QNVideoRegionView* region = videoView();
    if (!v || !region) return;
    // Read before the tile is added, so the join itself cannot change the answer.
    const bool canDisplay = v->isCanDisplayVideoState();
    region->didUserJoinVideo(userID);
    // Looked up only after the region has handled the join, since the tile may not exist earlier.
    // The null frames go in before the video is asked for, so they come ahead of the new stream's
    // first frame.
    if (QNVideoItemInfo* info = region->getVideoItemInfoByItemID(userID)) {
        info->renderVideoFrame(nullptr);
        info->renderVideoFrameRGB(nullptr);
        if (canDisplay) display(userID);
    }
    // Also while a hide is queued: it is decided again when it runs.
    if (!region->videoItemInfos().isEmpty()) postVideoPanelState(this);
}

void QNMeetingViewController::didUserQuitVideo(qint64 userID) {
    // Comes before the region is looked at, so the stream is given up even if the window's view is
    // gone.
    undisplay(userID);
    QNVideoRegionView* region = videoView();
    if (!region) return;
    // The tile is emptied while it can still be found by its user ID; the region handles the quit
    // afterwards.
    if (QNVideoItemInfo* info = region->getVideoItemInfoByItemID(userID)) {
        info->renderVideoFrame(nullptr);
        info->renderVideoFrameRGB(nullptr);
    }
    region->didUserQuitVideo(userID);
    if (region->videoItemInfos().isEmpty()) postVideoPanelState(this);
}

void QNMeetingViewController::didRenderVideo(qint64 userID, const std::shared_ptr<VLVideoFrame>& frame) {
    // Frames can arrive for a user who has no tile, for example after a quit; they are dropped.
    if (QNVideoRegionView* region = videoView())
        if (QNVideoItemInfo* info = region->getVideoItemInfoByItemID(userID)) info->renderVideoFrame(frame);
}

void QNMeetingViewController::didRenderVideoRGB(qint64 userID, const std::shared_ptr<VLVideoFrameRGB>& frame) {
    if (QNVideoRegionView* region = videoView())
        if (QNVideoItemInfo* info = region->getVideoItemInfoByItemID(userID)) info->renderVideoFrameRGB(frame);
}

void QNMeetingViewController::didUserJoinLodVideo(qint64 userID) {
    QNMeetingWindowView2* v = meetingView();
    if (!v || userID == 0) return;
    const bool canDisplay = v->isCanDisplayLiveodItemState();
    QNMultimediaLodShare* pane = v->multiMediaView() ? v->multiMediaView()->lodshareMedia() : nullptr;
    if (!pane) return;
    // A repeated join of the same user asks for the video again but leaves the pane's picture
    // alone.
    if (pane->userID() == userID) {
        display(userID);
        return;
    }
    // Shared media takes the place of a desktop share, so the sharer's video is given up first.
    if (const qint64 sharer = QNMeetingCenter::sharedInstance()->activeDesktopShareUserID()) undisplay(sharer);
    // The ID is changed before the video is asked for, because didRenderLodVideo compares it. With
    // the pane going from user 7 to user 9, frames of 7 are refused from here on and those of 9
    // accepted.
    pane->resetUserID(userID);
    pane->cleanRenderFrame();
    if (canDisplay) display(userID);
}

void QNMeetingViewController::scheduleRegionReset() {
    QPointer<QNMeetingViewController> self(this);
    // A delay of 0 puts the reset in a later pass of the loop, when the present event has been
    // handled, so the region decides from the state that event leaves behind.
    nk::DefaultModeTimer::singleShot(0, this, [self] {
        if (self && self->videoView()) self->videoView()->resetVideoItemPlayMode();
    });
}

void QNMeetingViewController::didUserQuitLodVideo(qint64 userID) {
    QNMeetingWindowView2* v = meetingView();
    QNMultimediaLodShare* pane = v && v->multiMediaView() ? v->multiMediaView()->lodshareMedia() : nullptr;
    // An ID of 0 goes through without a match. With the pane on user 7, a quit of 9 is ignored,
    // while a quit of 7 or of 0 schedules the reset. The pane keeps its ID here; didUserLodStop
    // clears it.
    if (userID != 0 && (!pane || pane->userID() != userID)) return;
    scheduleRegionReset();
}

void QNMeetingViewController::didUserLodStop(const std::shared_ptr<VLLiveodItem>&) {
    QNMeetingWindowView2* v = meetingView();
    if (QNMultimediaLodShare* pane = v && v->multiMediaView() ? v->multiMediaView()->lodshareMedia() : nullptr) {
        // With the ID at 0 the pane accepts no more frames, as didRenderLodVideo demands a
        // matching ID other than 0. The picture is cleaned after that, so a late frame cannot
        // bring it back.
        pane->resetUserID(0);
        pane->cleanRenderFrame();
    }
    scheduleRegionReset();
}

void QNMeetingViewController::didRenderLodVideo(qint64 userID, const std::shared_ptr<VLVideoFrame>& frame) {
    QNMeetingWindowView2* v = meetingView();
    QNMultimediaLodShare* pane = v && v->multiMediaView() ? v->multiMediaView()->lodshareMedia() : nullptr;
    if (pane && userID != 0 && pane->userID() == userID) pane->renderVideoFrame(frame);
}

void QNMeetingViewController::didActivateDesktopShare(qint64 userID) {
    QNMeetingWindowView2* v = meetingView();
    QNMeetingMultiMediaView* multi = v ? v->multiMediaView() : nullptr;
    QNMultiMediaASStream* pane = multi ? multi->asstreamMedia() : nullptr;
    // A repeated report for the sharer already shown ends here, so the running picture is not
    // wiped. A null pane also covers a missing view or media view.
    if (userID == 0 || !pane || pane->userID() == userID) return;
    // The new ID comes first, so that the sharer's frames are let in once the video is asked for.
    // The pane can hold a frame or an image, one for each didRenderDesktopShare, so both are
    // cleaned.
    pane->resetUserID(userID);
    pane->cleanRenderFrame();
    pane->cleanRenderImage();
    display(userID);
    // Adds the bit 0x4 and leaves the others alone: a mode of 1 becomes 5, and
    // didInactivateDesktopShare turns 5 back into 1.
    multi->setViewShowMode(multi->viewShowMode() | 0x4);
}

void QNMeetingViewController::didInactivateDesktopShare(qint64 userID) {
    QNMeetingWindowView2* v = meetingView();
    QNMeetingMultiMediaView* multi = v ? v->multiMediaView() : nullptr;
    QNMultiMediaASStream* pane = multi ? multi->asstreamMedia() : nullptr;
    if (userID != 0 && (!pane || pane->userID() != userID)) return;
    // An ID other than 0 has matched the pane by now, so pane and multi both exist. An ID of 0
    // leaves pane and mode alone and only has the region reset.
    if (userID != 0) {
        pane->resetUserID(0);
        pane->cleanRenderFrame();
        pane->cleanRenderImage();
        multi->setViewShowMode(multi->viewShowMode() & ~quint64(0x4));
    }
    scheduleRegionReset();
}

void QNMeetingViewController::didRenderDesktopShare(qint64 userID, const QImage& image) {
    QNMeetingWindowView2* v = meetingView();
    QNMultiMediaASStream* pane = v && v->multiMediaView() ? v->multiMediaView()->asstreamMedia() : nullptr;
    // The ID test keeps out late images of an earlier sharer, and those that come after the pane
    // went back to 0.
    if (pane && userID != 0 && pane->userID() == userID) pane->renderAsVideoByImage(image);
}

void QNMeetingViewController::didRenderDesktopShare(qint64 userID, const std::shared_ptr<VLVideoFrame>& frame) {
    QNMeetingWindowView2* v = meetingView();
    QNMultiMediaASStream* pane = v && v->multiMediaView() ? v->multiMediaView()->asstreamMedia() : nullptr;
    if (pane && userID != 0 && pane->userID() == userID) pane->renderVideoFrame(frame);
}

// ---- display decisions ----

void QNMeetingViewController::resetVideoItemPlayMode() {
    if (QNVideoRegionView* region = videoView()) region->resetVideoItemPlayMode();
}

void QNMeetingViewController::resetVideoItemPlayModeByViewStateChange() {
    QNMeetingWindowView2* v = meetingView();
    if (!v) return;
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    // Hidden shares are given up here only while the meeting is reachable. When it is not, the
    // call at the end gives up both, and doing it here as well would repeat the request.
    const bool reach = center->isMeetingReach();
    if (!v->isCanDisplayASStreamState() && reach && center->activeDesktopShareUserID() != 0)
        undisplay(center->activeDesktopShareUserID());
    if (!v->isCanDisplayLiveodItemState() && reach && center->activeLodVideoUserID() != 0)
        undisplay(center->activeLodVideoUserID());
    resetVideoItemPlayModeByReachabilityChanged();
}

void QNMeetingViewController::resetVideoItemPlayModeByReachabilityChanged() {
    QNMeetingWindowView2* v = meetingView();
    if (!v) return;
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    const bool canShare = v->isCanDisplayASStreamState();
    const bool canMedia = v->isCanDisplayLiveodItemState();
    const qint64 media = center->activeLodVideoUserID();
    const qint64 sharer = center->activeDesktopShareUserID();
    // With media user 7 and sharer 9, the sharer is given up and 7 is asked for if the media can
    // be shown. The sharer stays given up even if it cannot. With no media, 9 is asked for if the
    // share can be shown.
    if (center->isMeetingReach()) {
        if (media != 0) {
            // Shared media wins over a desktop share.
            if (sharer != 0) undisplay(sharer);
            if (canMedia) display(media);
        } else if (sharer != 0 && canShare) {
            display(sharer);
        }
        return;
    }
    // Without a connection both streams are given up, whether or not their panes are visible.
    if (media != 0) undisplay(media);
    if (sharer != 0) undisplay(sharer);
}

void QNMeetingViewController::installNotification() {
    auto& center = nk::NotificationCenter::defaultCenter();
    // Wraps a handler that does not need the notification itself. Each is registered with this as
    // its observer, so the single removeObserver call in uninstallNotification ends them together.
    const auto on = [this, &center](const char* name, std::function<void()> handler) {
        center.addObserver(QString::fromLatin1(name), this, [handler](const nk::Notification&) { handler(); });
    };
    on(MeetingNotificationName::clearMySelfBroadcastLeave, [this] { leaveBroadcastClearMySelf(); });
    on(MeetingNotificationName::joinSuccessBroadcastReceive, [] {});
    on(MeetingNotificationName::applicationReachabilityDidChanged, [this] { reachabilityChanged(); });
    // postVideoPanelState posts the last two of these, so the region decides its tiles again after
    // the panel has been told to show or hide.
    for (const char* name : {MeetingNotificationName::containerShow, MeetingNotificationName::containerHidden,
                             MeetingNotificationName::videoViewShow, MeetingNotificationName::videoViewHidden})
        on(name, [this] { resetVideoItemPlayMode(); });
    on(MeetingNotificationName::documentTitleFullScreenButtonDidPress, [this] { documentFullScreenButtonDidPress(); });
    on(MeetingNotificationName::exitFullScreenButtonDidPress, [this] { meetingExitFullScreenButtonDidPress(); });
    on(MeetingNotificationName::videoRegionEnterFullScreenButtonDidPress,
       [this] { videoEnterFullScreenButtonDidPress(); });
    on(MeetingNotificationName::videoRegionExitFullScreenButtonDidPress,
       [this] { videoExitFullScreenButtonDidPress(); });
    on(MeetingNotificationName::checkMeetingCanJoinSuccessOperationError,
       [this] { checkMeetingCanJoinOperationError(); });
    on(MeetingNotificationName::cameraCaptureNeedsConsent, [this] { cameraCaptureNeedsConsent(); });
}

void QNMeetingViewController::uninstallNotification() { nk::NotificationCenter::defaultCenter().removeObserver(this); }

void QNMeetingViewController::reachabilityChanged() {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    QNMeetingDelegate* dispatch = QNMeetingDelegate::sharedInstance();
    // The text is the same in both cases; only the kind of banner depends on whether the meeting
    // is reachable.
    if (center->isMeetingReach()) dispatch->showMainWindowAlertMessageNew(center->reachabilityStringInfo());
    else dispatch->showMainWindowAlertWarningNew(center->reachabilityStringInfo());
    resetVideoItemPlayModeByReachabilityChanged();
}

void QNMeetingViewController::documentFullScreenButtonDidPress() {
    QNMeetingWindowView2* v = meetingView();
    QNMeetingWindowController* controller = meetingWindowController();
    if (!v || !controller) return;
    // The button works as a toggle: with a region already full screen it goes back, otherwise the
    // document container takes over. State and view are set as a pair: 0 with no view, 1 with the
    // document container, 2 with the video container.
    if (v->isFullScreenViewMode()) {
        // A window that is itself full screen is taken out first, while the state still names the
        // region shown.
        if (v->isFullScreenMode()) controller->toggleWindowFullScreen();
        v->setTheFullScreenState(0);
        v->setTheFullScreeanView(nullptr);
    } else {
        v->setTheFullScreenState(1);
        v->setTheFullScreeanView(v->multiContainerView());
    }
    // Called after the state and the view are set, so whatever reads them during the zoom finds
    // the new values.
    controller->myCallWidowSetNeedsZoom(controller->windowZoomButton());
    resetVideoItemPlayMode();
    // The tiles are decided first, then the shares, whose visibility may have changed with the
    // layout.
    resetVideoItemPlayModeByViewStateChange();
}

void QNMeetingViewController::meetingExitFullScreenButtonDidPress() {
    QNMeetingWindowView2* v = meetingView();
    QNMeetingWindowController* controller = meetingWindowController();
    if (!v || !controller) return;
    // Nothing is undone if the controller reports no content in full screen, but the display
    // decisions below are made either way.
    if (controller->isContentViewInFullScreenMode()) {
        if (v->isFullScreenMode()) controller->toggleWindowFullScreen();
        v->setTheFullScreenState(0);
        v->setTheFullScreeanView(nullptr);
        if (v->videoContainer()) v->videoContainer()->setIsVideoFullScreenMode(false);
        controller->myCallWidowSetNeedsZoom(controller->windowZoomButton());
    }
    resetVideoItemPlayMode();
    resetVideoItemPlayModeByViewStateChange();
}

void QNMeetingViewController::videoEnterFullScreenButtonDidPress() {
    QNMeetingWindowView2* v = meetingView();
    QNMeetingWindowController* controller = meetingWindowController();
    if (!v || !controller) return;
    // Read before the state is changed, which would alter the answer. If the document was already
    // full screen, the video container replaces it: the views are laid out anew and the window is
    // not asked to zoom again.
    const bool already = v->isFullScreenViewMode();
    v->setTheFullScreenState(2);
    v->setTheFullScreeanView(v->videoContainer());
    if (v->videoContainer()) v->videoContainer()->setIsVideoFullScreenMode(true);
    if (!already) controller->myCallWidowSetNeedsZoom(controller->windowZoomButton());
    else v->layoutContainerAllSubviews();
    resetVideoItemPlayMode();
    resetVideoItemPlayModeByViewStateChange();
}

void QNMeetingViewController::videoExitFullScreenButtonDidPress() {
    QNMeetingWindowView2* v = meetingView();
    QNMeetingWindowController* controller = meetingWindowController();
    if (!v || !controller) return;
    // Also read before the state is cleared. Content filling the window goes back through the
    // zoom; otherwise a full-screen window is toggled out and only the containers are laid out
    // again.
    const bool inView = controller->isContentViewInFullScreenMode();
    if (!inView && v->isFullScreenMode()) controller->toggleWindowFullScreen();
    v->setTheFullScreenState(0);
    v->setTheFullScreeanView(nullptr);
    // The container keeps a flag of its own beside the window view's state, so the two must change
    // together.
    if (v->videoContainer()) v->videoContainer()->setIsVideoFullScreenMode(false);
    if (inView) controller->myCallWidowSetNeedsZoom(controller->windowZoomButton());
    else v->layoutContainerAllSubviews();
    resetVideoItemPlayMode();
    resetVideoItemPlayModeByViewStateChange();
}

void QNMeetingViewController::leaveBroadcastClearMySelf() {
    QNMeetingWindowView2* v = meetingView();
    QNMeetingWindowController* controller = meetingWindowController();
    if (!v || !controller) return;
    // Tested first, because a region can fill a window that is full screen too; the other branch
    // is for the window alone.
    if (v->isFullScreenViewMode()) {
        v->setIsFullScreenMode(false);
        v->setTheFullScreenState(0);
        v->setTheFullScreeanView(nullptr);
        if (v->videoContainer()) v->videoContainer()->setIsVideoFullScreenMode(false);
        controller->myCallWidowSetNeedsZoom(controller->windowZoomButton());
    } else if (v->isFullScreenMode()) {
        // Only the window is full screen: it leaves window full screen; no
        // region is put into view full screen on the way out.
        controller->toggleWindowFullScreen();
    }
}

void QNMeetingViewController::checkMeetingCanJoinOperationError() {
    // The close button goes off first; leaveButtonDidPressed then runs the normal leave with
    // terminate false and switches off the other buttons.
    if (QNMeetingWindowController* controller = meetingWindowController())
        if (controller->windowCloseButton()) controller->windowCloseButton()->setEnabled(false);
    leaveButtonDidPressed(nullptr, false);
}

// ---- camera consent ----

void QNMeetingViewController::setCameraEngineForTests(VLCameraEngine* engine) { g_cameraEngine = engine; }

void QNMeetingViewController::cameraCaptureNeedsConsent() {
    if (m_consentAlert) return;  // one question at a time
    QNAlertWindowController* alert = QNAlertWindowController::alertWithMessageText(
        QStringLiteral("主持人请求打开您的摄像头，是否同意？"), QString(), QStringLiteral("同意"),
        QStringLiteral("拒绝"));
    if (!alert) return;
    // Set before the sheet is shown, so that a further request during the showing is turned away
    // by the test above.
    m_consentAlert = alert;
    // Held weakly, as the answer may come when the alert's view is gone; that then counts as a
    // refusal.
    QPointer<QNMeetingAlertView> alertView = alert->alertView();
    QPointer<QNMeetingViewController> self(this);
    QWidget* parent = view() ? view()->window() : nullptr;
    // Only the response code -1000 is consent. Any other code declines, so closing the alert
    // without choosing does not open the camera.
    const bool shown = alert->showSheetForWindow(parent, [self, alertView](qint64) {
        if (self) self->answerConsent(alertView && alertView->responesCode == -1000);
    });
    // If the sheet cannot be shown, nobody can answer: the request is declined at once, which also
    // clears m_consentAlert for the next one. The time-out is not started.
    if (!shown) {
        alert->windowWillClose();
        answerConsent(false);
        return;
    }
    // The engine declines an unanswered request after 30 s; the question goes with it.
    QPointer<QNAlertWindowController> weakAlert(alert);
    // The timer may fire after the alert has gone, hence the weak pointer; its number is kept so
    // that an earlier answer can cancel it.
    m_consentTimeout = nk::Clock::current().after(30000, this, [weakAlert] {
        if (weakAlert) weakAlert->closeWindowByReturnCode(0);
    });
}

void QNMeetingViewController::answerConsent(bool accept) {
    if (m_consentTimeout) nk::Clock::current().cancel(m_consentTimeout);
    // 0 stands for no running timer, which the test above and the destructor rely on.
    m_consentTimeout = 0;
    // Cleared before the engine is told, so that a new request raised by that call can put its own
    // question.
    m_consentAlert = nullptr;
    VLCameraEngine* camera = cameraEngine();
    nk::log::write(accept ? QStringLiteral("[meeting] my camera opens with my consent")
                          : QStringLiteral("[meeting] I declined opening my camera"));
    if (accept) camera->acceptPendingCapture();
    else camera->declinePendingCapture();
}
