// The main window's events as "meetingWindow_" notifications, its size
// limits, window and region full screen, and the cursor over a full-screen
// region; on the one main window under Xvfb with a manual clock.

#include "MeetingWindowTest.h"
#include "meeting/MeetingNotificationNames.h"
#include "TestSupport.h"
#include "XScreen.h"
#include "XPerson.h"
#include "meeting/video/QNMeetingVideoView2.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdlib>

namespace {

namespace xs = nk::test::xscreen;

QString n(const char* name) { return QString::fromLatin1(name); }

// A second X client of the test: a window of its own over the screen, the
// pointer moved by its requests, and the cursor the server shows, read
// through XFixes.
class OtherClient {
public:
    OtherClient() : m_c(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(m_c)) return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        std::free(xcb_xfixes_query_version_reply(m_c, xcb_xfixes_query_version(m_c, 4, 0), nullptr));
    }
    ~OtherClient() { xcb_disconnect(m_c); }
    bool ok() const { return !xcb_connection_has_error(m_c); }
    void openWindow(const QRect& r) {
        m_window = xcb_generate_id(m_c);
        const uint32_t values[] = {1};  // override-redirect: on top, where asked
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, m_root, int16_t(r.x()), int16_t(r.y()),
                          uint16_t(r.width()), uint16_t(r.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_map_window(m_c, m_window);
        sync();
    }
    void closeWindow() {
        xcb_destroy_window(m_c, m_window);
        m_window = 0;
        sync();
    }
    void movePointer(QPoint to) {
        xcb_warp_pointer(m_c, XCB_NONE, m_root, 0, 0, 0, 0, int16_t(to.x()), int16_t(to.y()));
        sync();
    }
    // The window the pointer is over, among the screen's top-level windows.
    xcb_window_t pointerChild() {
        xcb_query_pointer_reply_t* r = xcb_query_pointer_reply(m_c, xcb_query_pointer(m_c, m_root), nullptr);
        const xcb_window_t child = r ? r->child : 0;
        std::free(r);
        return child;
    }
    xcb_window_t window() const { return m_window; }
    // True when the cursor shown has no pixel with any coverage.
    bool cursorBlank() {
        xcb_xfixes_get_cursor_image_reply_t* r =
            xcb_xfixes_get_cursor_image_reply(m_c, xcb_xfixes_get_cursor_image(m_c), nullptr);
        if (!r) return false;
        const uint32_t* pixels = xcb_xfixes_get_cursor_image_cursor_image(r);
        const int count = xcb_xfixes_get_cursor_image_cursor_image_length(r);
        bool blank = true;
        for (int i = 0; i < count && blank; ++i) blank = (pixels[i] >> 24) == 0;
        std::free(r);
        return blank;
    }

private:
    void sync() { std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)); }
    xcb_connection_t* m_c;
    xcb_window_t m_root = 0;
    xcb_window_t m_window = 0;
};

// Whether the application has had a mouse movement ending at `at`.
class MovesSeen : public QObject {
public:
    explicit MovesSeen(QPoint at) : m_at(at) { QGuiApplication::instance()->installEventFilter(this); }
    ~MovesSeen() override { QGuiApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseMove &&
            static_cast<QMouseEvent*>(event)->globalPosition().toPoint() == m_at)
            seen = true;
        return false;
    }
    bool seen = false;

private:
    QPoint m_at;
};

class WindowEventsTest : public MeetingWindowTest {};

}  // namespace

TEST_F(WindowEventsTest, EventsArePostedAfterTheCallbackWithTheirPayload) {
    PostRecorder posts({n(MeetingNotificationName::windowWillMove), n(MeetingNotificationName::windowDidMove),
                        n(MeetingNotificationName::windowWillResize), n(MeetingNotificationName::windowDidChangeScreen),
                        n(MeetingNotificationName::windowWillUseStandardFrame)});
    QWidget* window = controller->window();
    // Hidden: neither move nor change of screen is posted.
    controller->windowDidMove(window);
    controller->windowDidChangeScreen(window);
    drainEvents();
    EXPECT_TRUE(posts.posts.empty());

    window->show();
    drainEvents();
    posts.posts.clear();
    controller->windowDidMove(window);
    controller->windowDidChangeScreen(window);
    controller->windowWillUseStandardFrame(window, QRect(0, 0, 800, 600));
    EXPECT_TRUE(posts.posts.empty()) << "never inside the callback";
    drainEvents();
    ASSERT_EQ(posts.posts.size(), 4u);
    EXPECT_EQ(posts.posts[0].name, n(MeetingNotificationName::windowWillMove));
    EXPECT_EQ(posts.posts[0].object.value("meetingView").value<QObject*>(), view);
    EXPECT_EQ(posts.posts[0].object.value("windowController").value<QObject*>(), controller);
    EXPECT_FALSE(posts.posts[2].object.contains("meetingView")) << "the change of screen carries the controller only";
    EXPECT_EQ(posts.posts[3].object.value("newFrame").toString(), QStringLiteral("{{0, 0}, {800, 600}}"));
}

TEST_F(WindowEventsTest, DisabledStandardButtonsRefuseOrRevertWhatTheyStandFor) {
    QWidget* window = controller->window();
    window->show();
    controller->windowZoomButton()->setEnabled(false);
    window->showMaximized();
    EXPECT_FALSE(window->isMaximized());
    controller->windowFullScreenButton()->setEnabled(false);
    window->showFullScreen();
    EXPECT_FALSE(window->isFullScreen());
    controller->windowFullScreenButton()->performClick();  // disabled: does nothing
    EXPECT_FALSE(window->isFullScreen());
    controller->windowCloseButton()->setEnabled(false);
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(WindowEventsTest, ResizingStaysBetweenTheFirstContentSizeAndTheScreen) {
    const QSizeF minimum = controller->minimumFrameSize();
    EXPECT_GE(minimum.width(), 1290.24);
    EXPECT_GE(minimum.height(), 756);
    const QRect screen = controller->window()->screen()->availableGeometry();
    struct Row {
        QSizeF proposed;
        QSizeF expected;
    };
    const Row rows[] = {
        {{800, 600}, minimum},
        {{std::nan(""), 900}, {minimum.width(), std::min(900.0, double(screen.height()))}},
        {{100000, 100000}, QSizeF(screen.size())},
    };
    PostRecorder posts({n(MeetingNotificationName::windowWillResize)});
    for (const Row& r : rows) {
        const QSizeF answer = controller->windowWillResizeToSize(r.proposed);
        EXPECT_DOUBLE_EQ(answer.width(), r.expected.width());
        EXPECT_DOUBLE_EQ(answer.height(), r.expected.height());
    }
    drainEvents();
    ASSERT_EQ(posts.posts.size(), 3u);
    EXPECT_EQ(posts.posts[0].object.value("frameSize").toString(),
              QStringLiteral("{%1, %2}").arg(minimum.width()).arg(minimum.height()));
    EXPECT_GE(controller->window()->minimumWidth(), 1290);
}

TEST_F(WindowEventsTest, TheRegionButtonsEnterAndLeaveRegionFullScreen) {
    joinAs(7);
    connectEngine();
    center->setActiveDesktopShareUserID(5);
    PostRecorder posts({n(MeetingNotificationName::viewWillEnterFullScreen), n(MeetingNotificationName::viewWillExitFullScreen)});
    QNMeetingViewController* sinks = controller->viewController();

    sinks->documentFullScreenButtonDidPress();
    EXPECT_TRUE(controller->isContentViewInFullScreenMode());
    EXPECT_EQ(view->theFullScreenState(), 1);
    EXPECT_TRUE(controller->window()->isFullScreen());
    EXPECT_TRUE(view->isCanDisplayASStreamState());

    // The video region asks for full screen: state 2 without a second transition.
    sinks->videoEnterFullScreenButtonDidPress();
    EXPECT_EQ(view->theFullScreenState(), 2);
    EXPECT_TRUE(view->videoContainer()->isVideoFullScreenMode());
    EXPECT_FALSE(view->isCanDisplayASStreamState());
    EXPECT_EQ(displays().last(), QStringLiteral("VideoUndisplayVideo(5)"));

    sinks->meetingExitFullScreenButtonDidPress();
    EXPECT_FALSE(controller->isContentViewInFullScreenMode());
    EXPECT_EQ(view->theFullScreenState(), 0);
    EXPECT_FALSE(view->videoContainer()->isVideoFullScreenMode());
    EXPECT_FALSE(controller->window()->isFullScreen()) << "the window was not in window full screen before";
    EXPECT_EQ(displays().last(), QStringLiteral("VideoDisplayVideo(5)"));
    drainEvents();
    EXPECT_EQ(posts.count(n(MeetingNotificationName::viewWillEnterFullScreen)), 1);
    EXPECT_EQ(posts.count(n(MeetingNotificationName::viewWillExitFullScreen)), 1);
}

TEST_F(WindowEventsTest, WindowFullScreenClearsTheRegionStateAndLeavingTheRegionLeavesBoth) {
    joinAs(7);
    PostRecorder posts({n(MeetingNotificationName::windowWillEnterFullScreen), n(MeetingNotificationName::windowWillExitFullScreen)});
    controller->window()->show();
    controller->toggleWindowFullScreen();
    EXPECT_TRUE(view->isFullScreenMode());
    view->setTheFullScreenState(2);
    view->videoContainer()->setIsVideoFullScreenMode(true);
    controller->toggleFullScreen(nullptr, controller->eventWindow());  // the hook before a toggle
    EXPECT_EQ(view->theFullScreenState(), 0);
    EXPECT_FALSE(view->videoContainer()->isVideoFullScreenMode());

    // A region in window full screen: leaving the region leaves window full screen too.
    controller->viewController()->documentFullScreenButtonDidPress();
    EXPECT_TRUE(controller->isContentViewInFullScreenMode());
    controller->myCallWidowSetNeedsZoom(controller->windowZoomButton());
    EXPECT_FALSE(controller->window()->isFullScreen());
    EXPECT_FALSE(view->isFullScreenMode());
    drainEvents();
    EXPECT_EQ(posts.count(n(MeetingNotificationName::windowWillEnterFullScreen)), 1);
    EXPECT_EQ(posts.count(n(MeetingNotificationName::windowWillExitFullScreen)), 1);
}

TEST_F(WindowEventsTest, TheCursorHidesFourSecondsAfterTheMouseRestsOverAFullScreenRegion) {
    joinAs(7);
    controller->window()->show();
    controller->viewController()->documentFullScreenButtonDidPress();
    drainEvents();
    // The test moves the mouse by calling showControls itself; the pointer
    // placed over the window must not add movements of its own.
    controller->removeMonitorForMouseEvent();
    QCursor::setPos(nk::test::person::pointOf(controller->window(), QPoint(300, 300)));
    drainEvents();
    PostRecorder posts({n(MeetingNotificationName::showCursorControls), n(MeetingNotificationName::hideCursorControls)});
    controller->showControls();
    clock.advance(2001);          // 2 s of rest: the first step ran
    controller->showControls();  // a movement now cancels only a pending first step
    clock.advance(1998);
    EXPECT_FALSE(controller->isCursorHidden());
    clock.advance(1);
    drainEvents();
    EXPECT_TRUE(controller->isCursorHidden());
    EXPECT_EQ(posts.count(n(MeetingNotificationName::hideCursorControls)), 1);
    controller->showControls();
    EXPECT_FALSE(controller->isCursorHidden());

    // Without a full-screen region the cursor never hides.
    controller->viewController()->documentFullScreenButtonDidPress();
    controller->showControls();
    clock.advance(10000);
    EXPECT_FALSE(controller->isCursorHidden());
}

// Reads which window is under the pointer and the cursor the server shows,
// which another test's window on the same screen would change: see OwnScreen
// below.
TEST_F(WindowEventsTest, ThePointerHidesAfterStillnessWhenItLastMovedOverAnotherWindow) {
    if (!xs::onOwnXServer()) GTEST_SKIP() << "run by OwnScreen.ThePointerHidesAfterAMoveOverAnotherWindow";
    joinAs(7);
    QWidget* window = controller->window();
    window->show();
    controller->viewController()->documentFullScreenButtonDidPress();
    drainEvents();
    OtherClient other;
    ASSERT_TRUE(other.ok());
    controller->removeMonitorForMouseEvent();
    const QPoint start = nk::test::person::pointOf(window, QPoint(300, 300));
    // The pointer comes to rest over the region with no monitor in place:
    // its movement reaches the window before the monitor goes in.
    MovesSeen moves(start);
    QCursor::setPos(start - QPoint(50, 50));
    drainEvents();
    QCursor::setPos(start);
    ASSERT_TRUE(nk::test::waitFor([&] { return moves.seen; }, 5000));
    drainEvents();
    // A window of another program pops up under the pointer; the pointer
    // moves over it only, and rests over the region once it has gone.
    other.openWindow(QRect(start - QPoint(100, 100), QSize(200, 200)));
    ASSERT_EQ(other.pointerChild(), other.window());
    controller->insertMonitorForMouseEvent();
    PostRecorder posts({n(MeetingNotificationName::showCursorControls)});
    other.movePointer(start + QPoint(40, 30));
    drainEvents();
    EXPECT_EQ(posts.count(n(MeetingNotificationName::showCursorControls)), 0) << "no event of ours saw the move";
    // The next step reads the pointer's new position while the other window
    // still holds it.
    clock.advance(2000);
    drainEvents();
    EXPECT_EQ(posts.count(n(MeetingNotificationName::showCursorControls)), 1) << "the step counted the move";
    other.closeWindow();
    drainEvents();
    EXPECT_FALSE(controller->isCursorHidden());
    EXPECT_FALSE(other.cursorBlank());
    for (int step = 0; step < 4 && !controller->isCursorHidden(); ++step) {
        clock.advance(2000);
        drainEvents();
    }
    EXPECT_TRUE(controller->isCursorHidden()) << "the move over the other window counted";
    EXPECT_TRUE(nk::test::waitFor([&] { return other.cursorBlank(); }, 5000)) << "the server shows no cursor";
}

// The pointer's test on an X server of its own.
TEST(OwnScreen, ThePointerHidesAfterAMoveOverAnotherWindow) {
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    const xs::OwnServerRun run =
        xs::runOnOwnXServer(QStringLiteral("WindowEventsTest.ThePointerHidesAfterStillnessWhenItLastMovedOverAnotherWindow"), false);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}
