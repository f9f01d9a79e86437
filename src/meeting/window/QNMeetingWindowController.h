#pragma once
// The one window controller of the main meeting window, built once at
// start-up when the event dispatch's registry is first asked for
// "MyMeetingWindowControllerKey", and alive for the whole process. It
// builds the window (a QNEventWindow with a 1290.24 x 756 content area, no
// smaller than that or the screen allows), its content view and its main
// view controller; it re-posts every window event that floating views care
// about as a "meetingWindow_" notification on a later turn of the main loop
// (Qt reports moves, resizes, zooms and state changes after the fact); it
// runs window full screen, the full screen of one region (which is window
// full screen with the region laid over the whole window) and the cursor's
// hiding over a full-screen region; and it decides what closing the window
// means: outside a meeting the application ends, in a meeting the user
// confirms in the leave (or, for the host, the end-meeting) dialog and the
// leave flow runs. Main thread.

#include "dispatch/MeetingWindowCalls.h"
#include "ui/QNCoreWindowController.h"
#include "meeting/window/QNMeetingWindowView2.h"
#include "ui/QNEventWindow.h"

#include <QPointer>
#include <QSizeF>
#include <functional>

class QNMeetingViewController;

// A standard title-bar button as an object: the window manager draws the
// real ones, so these carry the enabled flag that the window's handling
// obeys (a disabled close refuses to close, a disabled zoom or full screen
// reverts the window manager's change) and a click that does the button's
// job.
class QNWindowButton : public QObject {
    Q_OBJECT
public:
    explicit QNWindowButton(std::function<void(QNWindowButton*)> action, QObject* parent = nullptr)
        : QObject(parent), m_action(std::move(action)) {}
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool on) { m_enabled = on; }
    // Does nothing while disabled.
    void performClick() {
        if (m_enabled && m_action) m_action(this);
    }

private:
    bool m_enabled = true;
    std::function<void(QNWindowButton*)> m_action;
};

class QNMeetingWindowController : public QNCoreWindowController,
                                  public MeetingWindowControllerCalls,
                                  public QNFullScreenWindowDelegate,
                                  public QNMeetingWindowMouseEventDelegate {
    Q_OBJECT
public:
    static QRectF defaultContentRect() { return QRectF(0, 0, 1290.24, 756); }
    // Built on the first call; never null.
    static QNMeetingWindowController* shareMeetingWindowController();
    // The controller when it was built, else null (builds nothing).
    static QNMeetingWindowController* existingController();
    // Registers the controller with the event dispatch's registry under
    // "MyMeetingWindowControllerKey" (a single instance the registry does
    // not own); start-up calls it once, tests after each registry reset.
    static void registerWindowController();
    ~QNMeetingWindowController() override;

    QWidget* window() const override { return QNCoreWindowController::window(); }
    QNEventWindow* eventWindow() const;
    QNMeetingWindowView2* contentView() const { return m_contentView.data(); }
    QNMeetingViewController* viewController() const { return m_viewController.get(); }
    MeetingContentViewCalls* meetingContentView() override;
    MeetingViewControllerCalls* meetingViewController() override;

    QNWindowButton* windowCloseButton() const { return m_windowCloseButton; }
    QNWindowButton* windowZoomButton() const { return m_windowZoomButton; }
    QNWindowButton* windowToolbarButton() const { return m_windowToolbarButton; }
    QNWindowButton* windowFullScreenButton() const { return m_windowFullScreenButton; }
    QNWindowButton* windowMiniaturizeButton() const { return m_windowMiniaturizeButton; }
    void windowCloseButtonDidPress() override;

    // The smallest window: the frame of a 1290.24 x 756 content area, and
    // no larger than the screen's available area.
    QSizeF minimumFrameSize() const;
    // The size the window may take for `proposed`, which is also posted.
    QSizeF windowWillResizeToSize(const QSizeF& proposed);

    // ---- QNWindowDelegate (Qt's after-the-fact events reach them) ----
    void windowDidMove(QWidget* window) override;
    void windowDidResize(QWidget* window) override;
    QSize windowWillResize(QWidget* window, const QSize& toSize) override;
    QRect windowWillUseStandardFrame(QWidget* window, const QRect& defaultFrame) override;
    bool windowShouldZoom(QWidget*, const QRect&) override { return true; }
    void windowDidMiniaturize(QWidget* window) override;
    void windowDidDeminiaturize(QWidget* window) override;
    void windowDidChangeScreen(QWidget* window) override;
    bool windowShouldClose(QWidget* window) override;
    void windowDidEnterFullScreen(QWidget* window) override;
    void windowDidExitFullScreen(QWidget* window) override;
    void windowWillEnterFullScreen(QWidget* window) override;
    void windowWillExitFullScreen(QWidget* window) override;

    // ---- full screen ----
    // The hook QNEventWindow calls before every window full-screen toggle.
    void toggleFullScreen(QObject* sender, QNEventWindow* window) override;
    // Toggles the window's own full screen (the hook runs first).
    void toggleWindowFullScreen();
    // Enters view full screen, or leaves it when the content view is in it.
    void myCallWidowSetNeedsZoom(QObject* sender);
    // The content view fills the screen in view full-screen mode.
    bool isContentViewInFullScreenMode() const { return m_contentViewInFullScreen; }

    // ---- cursor ----
    void insertMonitorForMouseEvent();
    void removeMonitorForMouseEvent();
    void monitorForEventsMatching(QEvent* event);
    void showControls();
    void hideControls();
    void hideMouseCursor();
    bool isCursorHidden() const { return m_cursorHidden; }
    bool theMouseMove(QMouseEvent* event) override;

    // Shows a modal alert over the main window (tests replace it).
    using AlertPresenter = std::function<void(const QString& title, const QString& text, const QStringList& buttons)>;
    static void setAlertPresenter(AlertPresenter presenter);

protected:
    // Adds the zoom Qt reports after the fact (maximised) to the base's events.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QNMeetingWindowController();
    void awakeFromNib(QWidget* window);
    void windowDidLoad() override;
    void post(const char* name, bool withView = true, const QVariantMap& extra = {});
    void windowWillEnterOrExitFullScreen(bool entering);
    void setCursorHidden(bool hidden);

    QPointer<QNMeetingWindowView2> m_contentView;
    std::unique_ptr<QNMeetingViewController> m_viewController;
    QNWindowButton* m_windowCloseButton = nullptr;
    QNWindowButton* m_windowZoomButton = nullptr;
    QNWindowButton* m_windowToolbarButton = nullptr;
    QNWindowButton* m_windowFullScreenButton = nullptr;
    QNWindowButton* m_windowMiniaturizeButton = nullptr;
    bool m_mouseMonitor = false;
    bool m_contentViewInFullScreen = false;
    bool m_viewTransition = false;
    bool m_hookRan = false;
    bool m_cursorHidden = false;
    bool m_reverting = false;
    quint64 m_hideControls = 0;  // the generation of the pending hideControls
    // The pointer's position at the last poll, and the generation of the
    // running poll (a new monitor or its removal ends the old one).
    QPoint m_polledPointer;
    quint64 m_pointerPoll = 0;
    void schedulePointerPoll(quint64 generation);
};
