#pragma once
// The main meeting window in its least form: a 1280 x 800 window whose
// content view (QNMeetingWindowView2) holds the central pane
// (multiContainer) that the fading banners are laid on, a view controller
// whose routing operations take frames and video events and show nothing,
// and the close button. One per process. Main thread.

#include "center/MeetingWindowViewCalls.h"
#include "ui/QNCoreViewController.h"
#include "ui/QNView.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <memory>

#include "ui/QNEventWindow.h"
#include <QPushButton>
class VLLiveodItem;
class VLVideoFrame;
class VLVideoFrameRGB;

class QNMeetingWindowView2 : public QNView, public MeetingWindowViewCalls {
    Q_OBJECT
public:
    explicit QNMeetingWindowView2(const QRectF& frame, QWidget* parent = nullptr);
    void installAllSubviews() override;

    // The central pane; it follows the view's size.
    QNView* multiContainer() const { return m_multiContainer; }
    RecorderViewCalls* recorderView() override { return nullptr; }
    LeftToolbarCalls* leftToolbar() override { return m_leftToolbar; }
    // Attaches the left toolbar (not owned; null detaches it).
    void setLeftToolbar(LeftToolbarCalls* toolbar) { m_leftToolbar = toolbar; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QNView* m_multiContainer = nullptr;
    LeftToolbarCalls* m_leftToolbar = nullptr;
};

class QNMeetingViewController : public QNCoreViewController {
    Q_OBJECT
public:
    using QNCoreViewController::QNCoreViewController;

    void networkStatus(quint8 level) { Q_UNUSED(level); }
    void bytesSend(quint32 send, quint32 receive) {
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

class QNMeetingWindowController : public QObject {
    Q_OBJECT
public:
    static QRectF defualtRect() { return QRectF(0, 0, 1280, 800); }
    // Built on the first call; never null.
    static QNMeetingWindowController* shareMeetingWindowController();
    ~QNMeetingWindowController() override;

    QNEventWindow* window() const { return m_window.data(); }
    QNMeetingWindowView2* contentView() const { return m_contentView.data(); }
    QNMeetingViewController* viewController() const { return m_viewController.get(); }
    // Puts another view controller in the window's place (the full meeting
    // view, or one that records what it is handed); null is ignored.
    void setViewController(std::unique_ptr<QNMeetingViewController> controller) {
        if (controller) m_viewController = std::move(controller);
    }
    // Its click runs the window's close handling (closes the window).
    QPushButton* windowCloseButton() const { return m_windowCloseButton.data(); }
    void windowCloseButtonDidPress();

private:
    QNMeetingWindowController();

    QPointer<QNEventWindow> m_window;
    QPointer<QNMeetingWindowView2> m_contentView;
    std::unique_ptr<QNMeetingViewController> m_viewController;
    QPointer<QPushButton> m_windowCloseButton;
};
