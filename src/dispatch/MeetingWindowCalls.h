#pragma once
// What the event dispatch calls on the main meeting window, which lives in
// the meeting layer above it (src/meeting/window): the window controller
// registered under "MyMeetingWindowControllerKey", its content view and its
// main view controller. The dispatch reaches them only through these
// interfaces; every sink of the view controller is optional and answers
// nothing. Main thread only.

#include "center/MeetingWindowViewCalls.h"

#include <QImage>
#include <QtGlobal>
#include <memory>

class QObject;
class QWidget;
class VLLiveodItem;
class VLVideoFrame;
class VLVideoFrameRGB;

// QNMeetingViewController: the engine's video, shared-media and
// desktop-share events and frames, and the network level.
class MeetingViewControllerCalls {
public:
    virtual ~MeetingViewControllerCalls() = default;

    virtual void networkStatus(quint8 level) { Q_UNUSED(level); }
    virtual void bytesSend(quint32 send, quint32 receive) {
        Q_UNUSED(send);
        Q_UNUSED(receive);
    }
    virtual void didRenderVideo(qint64 userID, const std::shared_ptr<VLVideoFrame>& frame) {
        Q_UNUSED(userID);
        Q_UNUSED(frame);
    }
    virtual void didRenderVideoRGB(qint64 userID, const std::shared_ptr<VLVideoFrameRGB>& frame) {
        Q_UNUSED(userID);
        Q_UNUSED(frame);
    }
    virtual void didRenderLodVideo(qint64 userID, const std::shared_ptr<VLVideoFrame>& frame) {
        Q_UNUSED(userID);
        Q_UNUSED(frame);
    }
    virtual void didRenderLodVideoRGB(qint64 userID, const std::shared_ptr<VLVideoFrameRGB>& frame) {
        Q_UNUSED(userID);
        Q_UNUSED(frame);
    }
    virtual void didUserJoinVideo(qint64 userID) { Q_UNUSED(userID); }
    virtual void didUserQuitVideo(qint64 userID) { Q_UNUSED(userID); }
    virtual void didUserJoinLodVideo(qint64 userID) { Q_UNUSED(userID); }
    virtual void didUserQuitLodVideo(qint64 userID) { Q_UNUSED(userID); }
    virtual void resetDocumentViewStateByVideoJoin(qint64 userID) { Q_UNUSED(userID); }
    virtual void resetVideoItemPlayMode() {}
    virtual void didSetVideo(qint64 userID, bool active) {
        Q_UNUSED(userID);
        Q_UNUSED(active);
    }
    virtual void didActivateDesktopShare(qint64 userID) { Q_UNUSED(userID); }
    virtual void didInactivateDesktopShare(qint64 userID) { Q_UNUSED(userID); }
    virtual void didRenderDesktopShare(qint64 userID, const QImage& image) {
        Q_UNUSED(userID);
        Q_UNUSED(image);
    }
    virtual void didRenderDesktopShare(qint64 userID, const std::shared_ptr<VLVideoFrame>& frame) {
        Q_UNUSED(userID);
        Q_UNUSED(frame);
    }
    virtual void didRenderDesktopShare(qint64 userID, const std::shared_ptr<VLVideoFrameRGB>& frame) {
        Q_UNUSED(userID);
        Q_UNUSED(frame);
    }
    virtual void didUserLodPlay(const std::shared_ptr<VLLiveodItem>& item) { Q_UNUSED(item); }
    virtual void didUserLodPause(const std::shared_ptr<VLLiveodItem>& item) { Q_UNUSED(item); }
    virtual void didUserLodStop(const std::shared_ptr<VLLiveodItem>& item) { Q_UNUSED(item); }
};

// QNMeetingWindowView2, beyond what the state center touches.
class MeetingContentViewCalls : public MeetingWindowViewCalls {
public:
    // The middle region: the host of the main window's fading banners.
    virtual QWidget* multiContainer() = 0;
};

// QNMeetingWindowController. The registry holds it as a QObject that also
// implements this interface.
class MeetingWindowControllerCalls {
public:
    virtual ~MeetingWindowControllerCalls() = default;
    virtual QWidget* window() const = 0;
    virtual MeetingContentViewCalls* meetingContentView() = 0;
    virtual MeetingViewControllerCalls* meetingViewController() = 0;
    // The window's close handling, as a press of its close button.
    virtual void windowCloseButtonDidPress() = 0;
};
