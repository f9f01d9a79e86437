// A view that follows the pointer (QNPointerFollow) on an X server of the
// test's own: the pointer moved by the X server's test extension from a
// connection of the test's own, so that the client's connection carries
// only what the client itself asks. A move over followed views, onto one,
// across to the next and out of the window, enters and leaves each as the
// pointer goes, and the client asks the X server nothing for it: the
// event said where the pointer is and which window it is over; nor for a
// view asked on every move whether the pointer is over it. A view
// moved away from under the resting pointer leaves, and the one moved
// under it enters, without any move; a window shown over the pointer takes
// it from the views under it, and gives it back when it goes.

#include "TestSupport.h"
#include "XPerson.h"
#include "XScreen.h"
#include "ui/QNBaseView.h"
#include "ui/QNPointerFollow.h"
#include "ui/QNResponder.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <memory>

namespace {

namespace xs = nk::test::xscreen;

// A followed view that counts its entries and exits and draws nothing.
class Followed final : public QWidget, public QNResponder {
public:
    explicit Followed(QWidget* parent) : QWidget(parent) { QNPointerFollow::instance().follow(this); }
    ~Followed() override { QNPointerFollow::instance().unfollow(this); }

    void mouseEntered(QEvent*) override {
        ++entries;
        inside = true;
    }
    void mouseExited(QEvent*) override {
        ++exits;
        inside = false;
    }
    QRectF frame() const override { return QRectF(geometry()); }
    void reapplyFrame() override {}
    QWidget* responderWidget() override { return this; }

    int entries = 0;
    int exits = 0;
    bool inside = false;
};

// The client's X connection's next request number (a no-op request's): the
// difference over a while, less one, is what the client asked in between.
unsigned nextRequest() {
    xcb_connection_t* c = xs::connection();
    const xcb_get_input_focus_cookie_t cookie = xcb_get_input_focus(c);
    std::free(xcb_get_input_focus_reply(c, cookie, nullptr));
    return cookie.sequence;
}

// A pointer of the test's own: the X server's test extension on a
// connection that is not the client's.
class Pointer {
public:
    Pointer() : m_c(xcb_connect(nullptr, nullptr)) {}
    ~Pointer() { xcb_disconnect(m_c); }
    bool ok() const { return m_c && !xcb_connection_has_error(m_c); }
    void moveTo(const QPoint& at) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        xcb_test_fake_input(m_c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, int16_t(at.x()), int16_t(at.y()), 0);
        // Handled by the X server before the client is looked at.
        std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
    }

private:
    xcb_connection_t* m_c;
};

// Counts the moves and crossings the window system hands `window`.
class WindowEvents : public QObject {
public:
    explicit WindowEvents(QWindow* window) : m_window(window) { qApp->installEventFilter(this); }
    int moves = 0;
    int crossings = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window && event->type() == QEvent::MouseMove) ++moves;
        if (watched == m_window && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) ++crossings;
        return false;
    }

private:
    QWindow* m_window;
};

struct Views {
    QWidget window;
    Followed* left = nullptr;
    Followed* right = nullptr;
    Views() {
        window.setGeometry(300, 200, 400, 200);
        left = new Followed(&window);
        left->setGeometry(0, 0, 200, 200);
        right = new Followed(&window);
        right->setGeometry(200, 0, 200, 200);
        window.show();
    }
    bool shown() {
        return nk::test::waitFor([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }, 10000) &&
               nk::test::person::heldStill(&window);
    }
};

TEST(PointerFollowScreen, AMoveEntersAndLeavesTheViewsAndAsksTheXServerNothing) {
    if (!xs::onOwnXServer()) GTEST_SKIP() << "run by OwnScreen.ViewsFollowThePointer";
    Pointer pointer;
    ASSERT_TRUE(pointer.ok());
    pointer.moveTo(QPoint(10, 10));
    Views views;
    ASSERT_TRUE(views.shown());
    const QRect window = nk::test::person::placeOf(&views.window);
    WindowEvents events(views.window.windowHandle());
    // Asked on every move whether the pointer is over it, as a tile is on
    // each move that shows the meeting's controls; it takes no mouse
    // events, so that it paints no hover of its own.
    auto* probe = new QNBaseView(QRectF(0, 0, 200, 200), views.left);
    probe->setAttribute(Qt::WA_TransparentForMouseEvents);
    probe->show();
    nk::test::person::settle(20);

    // Into the window over the left view, 3 px a move, across to the right
    // view and out of the window on its right.
    const unsigned before = nextRequest();
    QPoint pointerAt(10, 10);
    int sent = 0;
    int afterLeft = -1;
    int wrongHits = 0;
    for (int x = window.left() - 30; x <= window.right() + 30; x += 3) {
        const QPoint at(x, window.center().y());
        const bool wasIn = window.contains(pointerAt), isIn = window.contains(at);
        const int crossings = events.crossings, moves = events.moves;
        pointer.moveTo(at);
        pointerAt = at;
        ++sent;
        // The window has the move (or the crossing), and the follow has
        // asked again, before the next; outside it nothing comes but the
        // crossing out.
        if (isIn || wasIn) {
            ASSERT_TRUE(nk::test::waitFor([&] { return events.moves > moves || events.crossings > crossings; }, 5000))
                << "the window heard nothing of the move to x " << x;
        }
        nk::test::person::settle(20);
        if (afterLeft < 0 && x >= window.left() + 200) afterLeft = views.left->exits;
        const QRect overProbe(probe->mapToGlobal(QPoint(0, 0)), probe->size());
        if (probe->hitMouseInView() != overProbe.contains(at)) ++wrongHits;
    }
    const int asked = int(nextRequest() - before) - 1;
    EXPECT_EQ(views.left->entries, 1);
    EXPECT_EQ(views.left->exits, 1);
    EXPECT_EQ(afterLeft, 1) << "the left view left as the pointer crossed onto the right one";
    EXPECT_EQ(views.right->entries, 1);
    EXPECT_EQ(views.right->exits, 1) << "the right view left as the pointer left the window";
    EXPECT_FALSE(views.left->inside || views.right->inside);
    EXPECT_EQ(wrongHits, 0) << "moves after which the view took the pointer to be elsewhere";
    // A window's crossing may ask for the pointer's place once; a move asks
    // nothing.
    EXPECT_LE(asked, 4) << asked << " requests to the X server for " << sent << " moves (" << events.moves
                        << " received, " << events.crossings << " crossings)";
}

TEST(PointerFollowScreen, ViewsMovedUnderARestingPointerAndAWindowAboveIt) {
    if (!xs::onOwnXServer()) GTEST_SKIP() << "run by OwnScreen.ViewsFollowThePointer";
    Pointer pointer;
    ASSERT_TRUE(pointer.ok());
    Views views;
    ASSERT_TRUE(views.shown());
    const QRect window = nk::test::person::placeOf(&views.window);
    const QPoint resting = window.topLeft() + QPoint(100, 100);
    pointer.moveTo(resting);
    ASSERT_TRUE(nk::test::waitFor([&] { return views.left->inside; }, 5000)) << "the pointer over the left view";

    {
        SCOPED_TRACE("the views swap places under the resting pointer");
        views.left->setGeometry(200, 0, 200, 200);
        views.right->setGeometry(0, 0, 200, 200);
        EXPECT_TRUE(nk::test::waitFor([&] { return views.right->inside && !views.left->inside; }, 5000));
        nk::test::person::settle(20);
        EXPECT_EQ(views.left->exits, 1);
        EXPECT_EQ(views.right->entries, 1);
    }
    {
        SCOPED_TRACE("a window shown over the pointer, then hidden");
        QWidget above;
        above.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        above.setGeometry(QRect(resting - QPoint(50, 50), QSize(100, 100)));
        above.show();
        EXPECT_TRUE(nk::test::waitFor([&] { return !views.right->inside; }, 5000)) << "the window above took the pointer";
        above.hide();
        EXPECT_TRUE(nk::test::waitFor([&] { return views.right->inside; }, 5000)) << "given back once it went";
    }
}

TEST(OwnScreen, ViewsFollowThePointer) {
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    const xs::OwnServerRun run = xs::runOnOwnXServer(QStringLiteral("PointerFollowScreen.*"), false);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}

}  // namespace
