#pragma once
// The main meeting window's view controller: the one receiver of the
// engine's video, shared-media and desktop-share events and frames, which
// it routes to the panes while keeping the display requests in step with
// what can be seen; the handler of the region full-screen requests, the
// right-pane changes, the reachability change, the end of my participation
// and a failed join check; the asker of my consent when the host opens my
// camera; and the leave flow, which ends the application 0.5 s after the
// leave is done. Main thread.

#include "dispatch/MeetingWindowCalls.h"
#include "meeting/leave/QNBaseLeaveHelper.h"
#include "ui/QNAlertWindowController.h"
#include "ui/QNCoreViewController.h"

#include <QPointer>
#include <functional>
#include <memory>

class QNMeetingWindowController;
class QNMeetingWindowView2;
class QNVideoRegionView;
class VLCameraEngine;
namespace nk {
struct Notification;
}

class QNMeetingViewController : public QNCoreViewController,
                                public MeetingViewControllerCalls,
                                public QNLeaveHelperDelegate {
    Q_OBJECT
public:
    QNMeetingViewController();
    ~QNMeetingViewController() override;

    QNMeetingWindowView2* meetingView() const;
    QNVideoRegionView* videoView() const;
    QNMeetingWindowController* meetingWindowController() const;

    // ---- leave flow ----
    void leaveButtonDidPressed(QObject* sender, bool terminate);
    bool fastLeaveButtonPress(QObject* sender, bool terminate);
    void showUserLeaveingView(QObject* sender);
    void hideUserLeaveingView(QObject* sender);
    QNBaseLeaveHelper* leaveHelper() const { return m_leaveHelper.get(); }
    bool showWindowStateLabel(QNBaseLeaveHelper* helper, const QString& text, qint64 stateType) override;
    bool failedHideJoinMeetingView(QNBaseLeaveHelper* helper, QObject* view) override;
    bool successHideJoinMeetingView(QNBaseLeaveHelper* helper, QObject* view) override;
    bool didSelfLeaveBroadcastFor(QNBaseLeaveHelper* helper, const QVariantMap& info) override;

    // ---- sinks ----
    void networkStatus(quint8 level) override;
    void didUserJoinVideo(qint64 userID) override;
    void didUserQuitVideo(qint64 userID) override;
    void didRenderVideo(qint64 userID, const std::shared_ptr<VLVideoFrame>& frame) override;
    void didRenderVideoRGB(qint64 userID, const std::shared_ptr<VLVideoFrameRGB>& frame) override;
    void didUserJoinLodVideo(qint64 userID) override;
    void didUserQuitLodVideo(qint64 userID) override;
    void didUserLodStop(const std::shared_ptr<VLLiveodItem>& item) override;
    void didRenderLodVideo(qint64 userID, const std::shared_ptr<VLVideoFrame>& frame) override;
    void didActivateDesktopShare(qint64 userID) override;
    void didInactivateDesktopShare(qint64 userID) override;
    void didRenderDesktopShare(qint64 userID, const QImage& image) override;
    void didRenderDesktopShare(qint64 userID, const std::shared_ptr<VLVideoFrame>& frame) override;

    // ---- display decisions ----
    void resetVideoItemPlayMode() override;
    void resetVideoItemPlayModeByViewStateChange();
    void resetVideoItemPlayModeByReachabilityChanged();
    void installNotification();
    void uninstallNotification();
    void reachabilityChanged();
    void documentFullScreenButtonDidPress();
    void meetingExitFullScreenButtonDidPress();
    void videoEnterFullScreenButtonDidPress();
    void videoExitFullScreenButtonDidPress();
    void leaveBroadcastClearMySelf();
    void checkMeetingCanJoinOperationError();

    // ---- camera consent ----
    void cameraCaptureNeedsConsent();
    // The open consent alert, or null.
    QNAlertWindowController* consentAlert() const { return m_consentAlert.data(); }
    // The camera engine asked (the process's own unless set; tests).
    static void setCameraEngineForTests(VLCameraEngine* engine);

protected:
    void viewDidLoad() override;

private:
    void scheduleRegionReset();
    void answerConsent(bool accept);

    std::unique_ptr<QNBaseLeaveHelper> m_leaveHelper;
    QPointer<QNAlertWindowController> m_consentAlert;
    quint64 m_consentTimeout = 0;
};
