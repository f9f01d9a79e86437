/*
 * Runs the main meeting window: builds its content view and view controller, turns window changes
 * into notifications, switches between two kinds of full screen, hides an idle pointer and decides
 * what closing means. Window handlers clamp or filter what the window reports, then send it
 * through post(), which delivers on the main thread. Two flags, m_viewTransition and m_reverting,
 * mark state changes this class makes itself, so that its own handlers skip them. A close with a
 * user signed in goes through a leave dialog to the view controller's leave flow while the window
 * stays open. The content must exist before the event window's delegates are set.
 */
#include "meeting/window/QNMeetingWindowController.h"

#include "center/QNMeetingCenter.h"
#include "dispatch/QNMeetingDelegate.h"
#include "document/VLDocManager.h"
#include "meeting/MeetingNotificationNames.h"
#include "meeting/leave/QNLeaveWindowController.h"
#include "meeting/video/QNMeetingVideoView2.h"
#include "meeting/window/MeetingAppCalls.h"
#include "meeting/window/QNMeetingViewController.h"
#include "meeting/window/QNMeetingWindowView2.h"
#include "platform/Clock.h"
#include "platform/DefaultModeTimer.h"
#include "ui/QNMessageClock.h"
#include "platform/Log.h"
#include "platform/TestReset.h"
#include "util/QNDispatchThreadHelp.h"
#include "dispatch/WindowRegistryKeys.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <cmath>

namespace {

// Null until the first shareMeetingWindowController() has finished constructing, and again after
// the controller is deleted.
QNMeetingWindowController* g_controller = nullptr;
// When set, takes the alert about a failed end of the meeting; when empty, the delegate shows it.
QNMeetingWindowController::AlertPresenter g_alertPresenter;

// A width of 800 and a height of 600 give "{800, 600}".
QString sizeText(const QSizeF& s) { return QStringLiteral("{%1, %2}").arg(s.width()).arg(s.height()); }

// Origin first, then size: x 10, y 20, 800 by 600 gives "{{10, 20}, {800, 600}}".
QString rectText(const QRectF& r) {
    return QStringLiteral("{{%1, %2}, {%3, %4}}").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}  // namespace

// The two delayed exits in windowShouldClose come here through MeetingAppCalls::current() instead
// of calling the delegate themselves.
void MeetingAppCalls::invokeTerminateApplictaion() { QNMeetingDelegate::sharedInstance()->invokeTerminateApplictaion(nullptr); }

QNMeetingWindowController* QNMeetingWindowController::shareMeetingWindowController() {
    // The static initialiser registers the test reset once per process; the comma expression makes
    // its value true. After a reset the next call builds a new controller.
    static const bool resettable = (nk::addTestReset("QNMeetingWindowController", nk::TestResetKind::Singleton, [] {
                                        delete g_controller;
                                        g_controller = nullptr;
                                    }),
                                    true);
    (void)resettable;
    // The pointer is assigned after the constructor returns. Code run from the constructor must
    // therefore not call this method, which would start building a second controller;
    // existingController() answers null during that time.
    if (!g_controller) g_controller = new QNMeetingWindowController();
    return g_controller;
}

// Creates nothing, so a caller can ask whether the window exists without opening one.
QNMeetingWindowController* QNMeetingWindowController::existingController() { return g_controller; }

void QNMeetingWindowController::registerWindowController() {
    // Hands over a function, not an instance; run repeatedly, it gives the same shared controller
    // until that one is deleted.
    QNMeetingDelegate::registerWindowController<QNMeetingWindowController>(
        QString::fromLatin1(nk::registrykeys::kMeeting), [] { return shareMeetingWindowController(); }, false);
}

void QNMeetingWindowController::setAlertPresenter(AlertPresenter presenter) { g_alertPresenter = std::move(presenter); }

// The order matters: awakeFromNib makes the view and view controller, windowDidLoad the buttons
// and the pointer monitor, and the delegates are set last, so the event window's calls find all of
// these in place.
QNMeetingWindowController::QNMeetingWindowController()
    : QNCoreWindowController(QStringLiteral("QNEventWindow"), defaultContentRect()) {
    QWidget* w = window();
    if (!w) return;
    w->setWindowTitle(QString());
    w->setWindowOpacity(1.0);
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, Qt::white);
    w->setPalette(palette);
    w->setAutoFillBackground(true);
    awakeFromNib(w);
    windowDidLoad();
    w->setMouseTracking(true);
    if (QNEventWindow* ew = eventWindow()) {
        ew->fullDelegate = this;
        ew->mouseController = this;
        ew->windowShouldClose = nullptr;  // the controller's close handling answers
    }
    // Rounded up, so that a fractional minimum such as 800.5 becomes 801 and not a size just below
    // it.
    const QSizeF minimum = minimumFrameSize();
    w->setMinimumSize(int(std::ceil(minimum.width())), int(std::ceil(minimum.height())));
    if (QNEventWindow* ew = eventWindow()) ew->centreOn(nullptr);
    // A widget has a window handle only once its native window has been created; without one, no
    // screen change is followed.
    if (QWindow* handle = w->windowHandle())
        connect(handle, &QWindow::screenChanged, this, [this] { windowDidChangeScreen(window()); });
}

QNMeetingWindowController::~QNMeetingWindowController() {
    removeMonitorForMouseEvent();
    // The override cursor belongs to the whole application, so a blank one left here would outlive
    // the controller.
    setCursorHidden(false);
    if (QNEventWindow* ew = eventWindow()) {
        // Unhooked before the view controller goes, so that no full-screen or mouse call arrives
        // during the teardown.
        ew->fullDelegate = nullptr;
        ew->mouseController = nullptr;
    }
    m_viewController.reset();
    if (g_controller == this) g_controller = nullptr;
}

// Null when there is no window or when it is of another class; callers check for both at once.
QNEventWindow* QNMeetingWindowController::eventWindow() const { return qobject_cast<QNEventWindow*>(window()); }

// viewDidLoad runs inside setView, before m_contentView and m_viewController are assigned, so it
// must not reach for the view or itself through this controller's accessors.
void QNMeetingWindowController::awakeFromNib(QWidget* w) {
    const QRectF content = defaultContentRect();
    auto* view = new QNMeetingWindowView2(QRectF(QPointF(0, 0), content.size()), w);
    view->setGeometry(QRect(QPoint(0, 0), w->size()));
    auto controller = std::make_unique<QNMeetingViewController>();
    controller->setView(view);  // viewDidLoad runs now, before windowController is set
    controller->setWindowController(this);
    view->installAllSubviewsWhenHasParentWindow();
    m_contentView = view;
    m_viewController = std::move(controller);
}

// The buttons are more than actions: their enabled flags are also obeyed by eventFilter,
// windowDidEnterFullScreen and windowShouldClose, which lets a disabled button refuse a change
// that the window manager started. The toolbar button has no action.
void QNMeetingWindowController::windowDidLoad() {
    insertMonitorForMouseEvent();
    m_windowZoomButton = new QNWindowButton([this](QNWindowButton*) { zoom(); }, this);
    m_windowCloseButton = new QNWindowButton([this](QNWindowButton*) { windowCloseButtonDidPress(); }, this);
    m_windowToolbarButton = new QNWindowButton(nullptr, this);
    m_windowFullScreenButton = new QNWindowButton([this](QNWindowButton*) { toggleWindowFullScreen(); }, this);
    m_windowMiniaturizeButton = new QNWindowButton(
        [this](QNWindowButton*) {
            if (window()) window()->showMinimized();
        },
        this);
}

MeetingContentViewCalls* QNMeetingWindowController::meetingContentView() { return m_contentView.data(); }

MeetingViewControllerCalls* QNMeetingWindowController::meetingViewController() { return m_viewController.get(); }

// Goes through the window's own close, so that a press here and a close from the window manager
// are answered by the same windowShouldClose.
void QNMeetingWindowController::windowCloseButtonDidPress() {
    if (!m_windowCloseButton || !m_windowCloseButton->isEnabled()) return;
    if (window()) window()->close();
}

// ---- window events ----

void QNMeetingWindowController::post(const char* name, bool withView, const QVariantMap& extra) {
    // Weak pointers, because the call may run on a later turn: a view or controller that has died
    // by then travels as null. With withView false the meetingView key is left out altogether,
    // which differs from a null value.
    QPointer<QObject> view = withView ? QPointer<QObject>(m_contentView.data()) : QPointer<QObject>();
    QPointer<QObject> self(this);
    const QString n = QString::fromLatin1(name);
    QNDispatchThreadHelp::callInMainThread([n, view, self, withView, extra] {
        // The two object keys are inserted after the extras and replace an extra of the same name.
        QVariantMap payload = extra;
        if (withView) payload.insert(QStringLiteral("meetingView"), QVariant::fromValue<QObject*>(view.data()));
        payload.insert(QStringLiteral("windowController"), QVariant::fromValue<QObject*>(self.data()));
        QNDispatchThreadHelp::sharedInstance()->postNotificationOnMainThread(n, payload);
    });
}

void QNMeetingWindowController::windowDidMove(QWidget* w) {
    // A hidden window's moves are not reported. For a visible one both names go out after the
    // move, so a listener to windowWillMove already finds the new position.
    if (!w || !w->isVisible()) return;
    post(MeetingNotificationName::windowWillMove);
    post(MeetingNotificationName::windowDidMove);
}

void QNMeetingWindowController::windowDidResize(QWidget* w) {
    if (!w) return;
    if (m_contentView) {
        // The content keeps its fractional size while the window's whole
        // points round it.
        const QSizeF now = m_contentView->frame().size();
        // A difference below one point counts as rounding: content 800.5 wide in a window 800 wide
        // keeps its frame, while 802 against 800 resets it. The widget geometry follows the window
        // in either case.
        const QSizeF size(w->width(), w->height());
        if (std::abs(now.width() - size.width()) >= 1 || std::abs(now.height() - size.height()) >= 1)
            m_contentView->setFrame(QRectF(QPointF(0, 0), size));
        m_contentView->setGeometry(QRect(QPoint(0, 0), w->size()));
    }
    // The returned size is dropped; the call is made for its notification, which carries the
    // clamped frame size, decoration included.
    if (w->isVisible()) windowWillResizeToSize(QSizeF(w->frameGeometry().size()));
}

QSizeF QNMeetingWindowController::minimumFrameSize() const {
    QWidget* w = window();
    if (!w) return QSizeF(0, 0);
    // Frame less client area is the decoration: a frame of 816 by 639 around 800 by 600 adds 16 by
    // 39 to the minimum.
    const QSize decoration = w->frameGeometry().size() - w->geometry().size();
    return QSizeF(defaultContentRect().width() + decoration.width(),
                  defaultContentRect().height() + decoration.height());
}

QSizeF QNMeetingWindowController::windowWillResizeToSize(const QSizeF& proposed) {
    // The minimum is applied first and the screen's available area second, so the screen wins: a
    // minimum of 1000 on a screen 900 wide gives 900.
    const QSizeF minimum = minimumFrameSize();
    // NaN needs its own test, because std::max with NaN as first argument would return the NaN.
    double w = std::isnan(proposed.width()) ? minimum.width() : std::max(proposed.width(), minimum.width());
    double h = std::isnan(proposed.height()) ? minimum.height() : std::max(proposed.height(), minimum.height());
    QScreen* screen = window() ? window()->screen() : nullptr;
    // With no screen, or an empty area, the upper limit is skipped instead of squeezing the window
    // to nothing.
    const QRect visible = screen ? screen->availableGeometry() : QRect();
    if (!visible.isEmpty()) {
        w = std::min(w, double(visible.width()));
        h = std::min(h, double(visible.height()));
    }
    const QSizeF size(w, h);
    post(MeetingNotificationName::windowWillResize, true, {{QStringLiteral("frameSize"), sizeText(size)}});
    return size;
}

// Takes and returns whole points, rounding the clamped size up. Asking also posts
// windowWillResize, so this is not a silent query.
QSize QNMeetingWindowController::windowWillResize(QWidget*, const QSize& toSize) {
    const QSizeF s = windowWillResizeToSize(QSizeF(toSize));
    return QSize(int(std::ceil(s.width())), int(std::ceil(s.height())));
}

// Accepts the proposed frame unchanged; listeners learn of it but cannot alter the answer.
QRect QNMeetingWindowController::windowWillUseStandardFrame(QWidget*, const QRect& defaultFrame) {
    post(MeetingNotificationName::windowWillUseStandardFrame, true,
         {{QStringLiteral("newFrame"), rectText(QRectF(defaultFrame))}});
    return defaultFrame;
}

// Sent once the window is already minimised, despite the tense of the notification's name.
void QNMeetingWindowController::windowDidMiniaturize(QWidget*) { post(MeetingNotificationName::windowWillMiniaturize); }

void QNMeetingWindowController::windowDidDeminiaturize(QWidget*) {
    post(MeetingNotificationName::windowDidDeminiaturize);
}

void QNMeetingWindowController::windowDidChangeScreen(QWidget* w) {
    if (!w || !w->isVisible()) return;
    post(MeetingNotificationName::windowDidChangeScreen, false);
}

bool QNMeetingWindowController::eventFilter(QObject* watched, QEvent* event) {
    QWidget* w = window();
    if (watched == w && event->type() == QEvent::WindowStateChange && !m_reverting) {
        const Qt::WindowStates was = static_cast<QWindowStateChangeEvent*>(event)->oldState();
        // Counts only a change into the maximised state. A change with the flag on both sides,
        // such as restoring a minimised window that stayed maximised, is no new zoom.
        if (!(was & Qt::WindowMaximized) && (w->windowState() & Qt::WindowMaximized)) {
            if (m_windowZoomButton && !m_windowZoomButton->isEnabled()) {
                // A disabled zoom button: the window manager's zoom goes back.
                m_reverting = true;
                w->showNormal();
                m_reverting = false;
                // The event is swallowed, so the base class does not see the zoom that was just
                // undone.
                return true;
            }
            windowWillUseStandardFrame(w, w->geometry());
        }
    }
    return QNCoreWindowController::eventFilter(watched, event);
}

// ---- full screen ----

void QNMeetingWindowController::toggleFullScreen(QObject*, QNEventWindow*) {
    // Tells the enter and exit handlers that this step has run for the coming change. A change
    // begun by the window manager skips it, and those handlers then call it themselves.
    m_hookRan = true;
    QNMeetingWindowView2* view = m_contentView.data();
    if (!view) return;
    // Drops the region's full screen before the play modes are worked out again, so that they are
    // judged against the plain layout.
    view->setTheFullScreenState(0);
    view->setTheFullScreeanView(nullptr);
    if (view->videoContainer()) view->videoContainer()->setIsVideoFullScreenMode(false);
    if (m_viewController) {
        m_viewController->resetVideoItemPlayMode();
        m_viewController->resetVideoItemPlayModeByViewStateChange();
    }
}

void QNMeetingWindowController::toggleWindowFullScreen() {
    if (QNEventWindow* w = eventWindow()) w->toggleFullScreen(m_windowZoomButton);
}

void QNMeetingWindowController::windowDidEnterFullScreen(QWidget* w) {
    // During myCallWidowSetNeedsZoom the window becomes full screen for the region's sake. Going
    // on would run toggleFullScreen and clear the region state in the middle of that switch.
    if (m_viewTransition || m_reverting) return;
    if (m_windowFullScreenButton && !m_windowFullScreenButton->isEnabled()) {
        // A disabled full-screen button: the window manager's change goes back.
        m_reverting = true;
        w->showNormal();
        m_reverting = false;
        return;
    }
    if (!m_hookRan) toggleFullScreen(nullptr, eventWindow());
    // The flag covers one change; left set, it would make the next change from the window manager
    // skip the reset.
    m_hookRan = false;
    windowWillEnterFullScreen(w);
}

// Unlike entering, leaving does not look at the full-screen button, so disabling it cannot trap
// the window in full screen.
void QNMeetingWindowController::windowDidExitFullScreen(QWidget* w) {
    if (m_viewTransition || m_reverting) return;
    if (!m_hookRan) toggleFullScreen(nullptr, eventWindow());
    m_hookRan = false;
    windowWillExitFullScreen(w);
}

void QNMeetingWindowController::windowWillEnterFullScreen(QWidget*) { windowWillEnterOrExitFullScreen(true); }

void QNMeetingWindowController::windowWillExitFullScreen(QWidget*) { windowWillEnterOrExitFullScreen(false); }

void QNMeetingWindowController::windowWillEnterOrExitFullScreen(bool entering) {
    if (QNMeetingWindowView2* view = m_contentView.data()) {
        // The mode is set before the layout runs, so that the layout can place the subviews for
        // the new one.
        view->setIsFullScreenMode(entering);
        QNMessageClock::current().animate(0.25, [view] { view->layoutContainerAllSubviews(); }, nullptr);
    }
    post(entering ? MeetingNotificationName::windowWillEnterFullScreen : MeetingNotificationName::windowWillExitFullScreen);
}

// Toggles the region's full screen. From a normal window it enters with showFullScreen and leaves
// with showNormal, both under m_viewTransition, so isFullScreenMode stays false. If the window was
// already full screen, leaving goes through toggleWindowFullScreen and ends both kinds together.
void QNMeetingWindowController::myCallWidowSetNeedsZoom(QObject*) {
    QNMeetingWindowView2* view = m_contentView.data();
    QWidget* w = window();
    if (!view || !w) return;
    if (m_contentViewInFullScreen) {
        view->setTheFullScreenState(0);
        view->setTheFullScreeanView(nullptr);
        if (view->videoContainer()) view->videoContainer()->setIsVideoFullScreenMode(false);
        m_contentViewInFullScreen = false;
        view->setIsFullScreenViewMode(false);
        if (view->isFullScreenMode()) {
            toggleWindowFullScreen();
        } else {
            m_viewTransition = true;
            w->showNormal();
            m_viewTransition = false;
        }
        QNMessageClock::current().animate(0.25, [view] { view->layoutContainerAllSubviews(); }, nullptr);
        post(MeetingNotificationName::viewWillExitFullScreen);
        return;
    }
    view->setIsFullScreenViewMode(true);
    // View full screen is the window's full screen with the region laid
    // over the whole window; a window already full screen stays so.
    m_contentViewInFullScreen = true;
    if (!w->isFullScreen()) {
        m_viewTransition = true;
        w->showFullScreen();
        m_viewTransition = false;
    }
    post(MeetingNotificationName::viewWillEnterFullScreen);
    QNMessageClock::current().animate(0.25, [view] { view->layoutContainerAllSubviews(); }, nullptr);
}

// ---- cursor ----

void QNMeetingWindowController::insertMonitorForMouseEvent() {
    // Retires an earlier poll chain first. With the counter at 4, this call makes it 5 and the new
    // chain carries 6, so a waiting step that still holds 4 stops when it fires.
    removeMonitorForMouseEvent();
    // The window's application-wide event filter hands every mouse movement
    // over our own windows to theMouseMove; movements over other windows show
    // as a changed pointer position, read on every 2.0 s step.
    m_mouseMonitor = true;
    m_polledPointer = QCursor::pos();
    schedulePointerPoll(++m_pointerPoll);
}

void QNMeetingWindowController::removeMonitorForMouseEvent() {
    m_mouseMonitor = false;
    // The pending timer is not cancelled; it finds another generation and ends without
    // rescheduling.
    ++m_pointerPoll;
}

// Each step schedules the next one, so one generation has a single step waiting at a time. The
// position is compared with the last one seen by either the poll or the event filter.
void QNMeetingWindowController::schedulePointerPoll(quint64 generation) {
    QPointer<QNMeetingWindowController> self(this);
    nk::DefaultModeTimer::singleShot(2000, this, [self, generation] {
        if (!self || !self->m_mouseMonitor || self->m_pointerPoll != generation) return;
        const QPoint at = QCursor::pos();
        if (at != self->m_polledPointer) {
            self->m_polledPointer = at;
            self->showControls();
        }
        self->schedulePointerPoll(generation);
    });
}

// Watches movements without claiming them: the answer is false whatever the event is.
bool QNMeetingWindowController::theMouseMove(QMouseEvent* event) {
    monitorForEventsMatching(event);
    return false;
}

void QNMeetingWindowController::monitorForEventsMatching(QEvent* event) {
    if (!m_mouseMonitor || !event || event->type() != QEvent::MouseMove) return;
    // A movement seen here is not counted again by the next poll.
    m_polledPointer = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    QPointer<QNMeetingWindowController> self(this);
    QNDispatchThreadHelp::callInMainThread([self] {
        if (self) self->showControls();
    });
}

void QNMeetingWindowController::setCursorHidden(bool hidden) {
    // Qt keeps override cursors on a stack. This check pairs each set with one restore; hiding
    // twice would otherwise need two restores before the pointer came back.
    if (hidden == m_cursorHidden) return;
    m_cursorHidden = hidden;
    if (hidden) QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    else QGuiApplication::restoreOverrideCursor();
}

// Starts the idle countdown anew. With a last movement at 0.0 s, hideControls runs at 2.0 s and
// hideMouseCursor at 4.0 s; a further movement at 1.0 s moves these to 3.0 s and 5.0 s.
void QNMeetingWindowController::showControls() {
    setCursorHidden(false);
    // A newer movement's schedule replaces a pending hideControls.
    const quint64 generation = ++m_hideControls;
    QPointer<QNMeetingWindowController> self(this);
    nk::DefaultModeTimer::singleShot(2000, this, [self, generation] {
        if (self && self->m_hideControls == generation) self->hideControls();
    });
    // Posted for each movement, also when the controls are already showing, so listeners must bear
    // repeats.
    post(MeetingNotificationName::showCursorControls);
}

void QNMeetingWindowController::hideControls() {
    // A later movement cancels only a pending hideControls, never this step.
    QPointer<QNMeetingWindowController> self(this);
    nk::DefaultModeTimer::singleShot(2000, this, [self] {
        if (self) self->hideMouseCursor();
    });
}

void QNMeetingWindowController::hideMouseCursor() {
    QNMeetingWindowView2* view = m_contentView.data();
    if (!view || !window()) return;
    const QPoint inView = view->mapFromGlobal(QCursor::pos());
    // The position is read now, not when the countdown began: a pointer that has since left the
    // view is shown again, as it may be over another window.
    if (!view->rect().contains(inView)) {
        setCursorHidden(false);
        return;
    }
    const qint64 state = view->theFullScreenState();
    // Both conditions are needed to hide. Otherwise the pointer stays as it is and no notification
    // goes out.
    if (m_contentViewInFullScreen && (state == 1 || state == 2)) {
        setCursorHidden(true);
        post(MeetingNotificationName::hideCursorControls);
    }
}

// ---- closing ----

bool QNMeetingWindowController::windowShouldClose(QWidget* w) {
    // Also stops a second close once leaving has begun, since the button is disabled further down.
    if (m_windowCloseButton && !m_windowCloseButton->isEnabled()) return false;
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    nk::Clock& clock = nk::Clock::current();
    // With no user there is no meeting to leave. This is the one path that lets the window close;
    // the delayed call captures nothing, so it can still run after this controller is gone.
    if (center->myUserID() == 0) {
        clock.after(1000, nullptr, [] { MeetingAppCalls::current().invokeTerminateApplictaion(); });
        return true;
    }
    if (w) {
        w->raise();
        w->activateWindow();
    }
    const bool host = center->isMyUserRoleOrganizer();
    const QString key = host ? QString::fromLatin1(nk::registrykeys::kTerminate) : QString::fromLatin1(nk::registrykeys::kLeave);
    // Held weakly because the dialog can be destroyed while it runs; its choice is then not read
    // and counts as a plain leave.
    QPointer<QObject> dialogObject = QNMeetingDelegate::sharedInstance()->getWindowControllerWithKey(key);
    auto* dialog = dynamic_cast<MeetingLeaveDialogCalls*>(dialogObject.data());
    if (!dialog) {
        nk::log::write(QStringLiteral("[meeting] no dialog under %1: the window stays").arg(key));
        return false;
    }
    const qint64 code = dialog->runLeaveDialog(w);
    // The choice of the very dialog that was shown, read before it goes.
    const bool terminateAll = host && dialogObject && dialog->isTerminateAll();
    // Any other code means the user did not confirm, and nothing has been changed yet.
    if (code != -1000) return false;
    nk::log::write(QStringLiteral("%1").arg(code));
    // Ending the meeting for all needs the server, so it is refused before the leave is marked and
    // the close button disabled; the user can try again. A plain leave goes on without the server.
    if (terminateAll && !center->isMeetingReach()) {
        const QString title = QStringLiteral("结束失败");
        const QString text = QStringLiteral("结束会议失败，请检查网络状态");
        const QStringList buttons{QStringLiteral("确认")};
        if (g_alertPresenter) g_alertPresenter(title, text, buttons);
        else QNMeetingDelegate::sharedInstance()->showMainWindowAlertModelMessage(title, text, buttons, nullptr);
        return false;
    }
    // From here the leave is under way, and the disabled button turns further closes away before
    // another dialog opens.
    center->setIsCallLeaved(true);
    if (m_windowCloseButton) m_windowCloseButton->setEnabled(false);
    if (center->isMeetingReach()) {
        // The role is read again because it can have changed while the dialog was open. The
        // documents are deleted before the leave flow starts.
        if (terminateAll && center->isMyUserRoleOrganizer())
            VLDocManager::sharedInstance()->deleteAllDocumentsWhenMeetingTerminated();
        if (m_viewController) m_viewController->leaveButtonDidPressed(nullptr, terminateAll);
    } else {
        if (m_viewController) m_viewController->leaveButtonDidPressed(nullptr, false);
        // Without the server the engine cannot confirm: the run ends anyway.
        clock.after(2000, nullptr, [] { MeetingAppCalls::current().invokeTerminateApplictaion(); });
    }
    // The window stays up during the leave flow, which ends the application itself.
    return false;
}
