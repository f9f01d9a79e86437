// Dialog windows and the window manager: a modal run refuses the window
// manager's close, a dialog or alert is the transient (WM_TRANSIENT_FOR) of
// the window it is shown over, and under a real window manager (openbox on
// an X server of the test's own) raising that window leaves the alert on top.

#include "TestSupport.h"
#include "UiTestSupport.h"
#include "XPerson.h"
#include "ui/QNAlertWindowController.h"
#include "ui/QNEventWindow.h"
#include "ui/QNMeetingAlertView.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

namespace {

xcb_connection_t* x11() {
    auto* native = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return native ? native->connection() : nullptr;
}

xcb_atom_t atom(const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(x11(), xcb_intern_atom(x11(), 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return value;
}

// The window manager's close: WM_DELETE_WINDOW, as a close button sends it.
void closeAsTheWindowManager(QWidget* window) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window->winId());
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(x11(), 0, event.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(x11());
}

// WM_TRANSIENT_FOR of the window as the X server holds it; 0 when unset.
xcb_window_t transientFor(QWidget* window) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        x11(), xcb_get_property(x11(), 0, xcb_window_t(window->winId()), XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1),
        nullptr);
    xcb_window_t value = 0;
    if (reply && xcb_get_property_value_length(reply) == 4)
        value = *static_cast<xcb_window_t*>(xcb_get_property_value(reply));
    free(reply);
    return value;
}

// Waits until the X server has handled every request sent so far.
void xcb_aux_sync_like() {
    free(xcb_get_input_focus_reply(x11(), xcb_get_input_focus(x11()), nullptr));
}

bool onX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

}  // namespace

TEST(WindowLevel, AModalRunHasNoCloseButtonAndRefusesTheWindowManagersClose) {
    if (!onX11()) GTEST_SKIP() << "needs an X server";
    nk::uitest::HostWindow parent(400, 300);
    auto* alert = QNAlertWindowController::alertWithMessageText("提示", "x", "OK");
    bool stillShown = false;
    Qt::WindowFlags flags;
    QTimer::singleShot(0, &parent.window, [&] {
        flags = alert->window()->windowFlags();
        closeAsTheWindowManager(alert->window());
        // A hang guard: the close request has been handled once events ran.
        QTest::qWait(200);
        stillShown = alert->window()->isVisible();
        QTest::keyClick(alert->alertView(), Qt::Key_Return);
    });
    EXPECT_TRUE(alert->showModalForWindow(&parent.window));
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(stillShown);
    EXPECT_EQ(alert->answer(), -1000) << "the run ended through the alert's own button";
}

// A sheet keeps the alert's own close.
TEST(WindowLevel, ASheetsCloseStillEndsIt) {
    if (!onX11()) GTEST_SKIP() << "needs an X server";
    nk::uitest::HostWindow parent(400, 300);
    auto* alert = QNAlertWindowController::alertWithMessageText("提示", "x", "OK");
    std::optional<qint64> ended;
    ASSERT_EQ(alert->doSheet(&parent.window, [&](qint64 code) { ended = code; }), 1);
    closeAsTheWindowManager(alert->window());
    EXPECT_TRUE(nk::test::waitFor([&] { return ended.has_value(); }));
}

TEST(WindowLevel, ADialogIsTheTransientOfTheWindowItIsShownOver) {
    if (!onX11()) GTEST_SKIP() << "needs an X server";
    nk::uitest::HostWindow parent(400, 300);
    // Another window is the active one: the parent is the one named.
    nk::uitest::HostWindow other(300, 200);
    auto* alert = QNAlertWindowController::alertWithMessageText("提示", "x", "OK");
    EXPECT_EQ(alert->window()->windowLevel(), 1);
    QWindow* transient = nullptr;
    bool named = false;
    QTimer::singleShot(0, &parent.window, [&] {
        transient = alert->window()->windowHandle()->transientParent();
        named = nk::test::waitFor([&] { return transientFor(alert->window()) == xcb_window_t(parent.window.winId()); });
        QTest::keyClick(alert->alertView(), Qt::Key_Return);
    });
    EXPECT_TRUE(alert->showModalForWindow(&parent.window));
    EXPECT_EQ(transient, parent.window.windowHandle());
    EXPECT_TRUE(named);
    // At the normal level a window is nobody's transient.
    QNEventWindow plain;
    plain.setLevelParent(&parent.window);
    EXPECT_EQ(plain.windowHandle()->transientParent(), nullptr);
}

// Run by the next test inside an X server of its own with openbox.
TEST(WindowStacking, Inner) {
    if (qEnvironmentVariable("NK_STACKING_INNER") != QLatin1String("1")) GTEST_SKIP() << "run by WindowStacking.Outer";
    QNEventWindow meeting;
    meeting.setGeometry(100, 100, 700, 500);
    QPalette palette = meeting.palette();
    palette.setColor(QPalette::Window, QColor(200, 30, 30));
    meeting.setPalette(palette);
    meeting.setAutoFillBackground(true);
    meeting.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&meeting));
    // Another window is the active one when the alert comes over the meeting window.
    QWidget other;
    other.setGeometry(820, 100, 180, 120);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    auto* alert = QNAlertWindowController::alertWithMessageText("会议提示", "主持人已关闭会议录制", "确定");
    QImage screen;
    QPoint centre;
    bool activated = false;
    QTimer::singleShot(0, &meeting, [&] {
        activated = QTest::qWaitForWindowExposed(alert->window());
        centre = nk::test::person::frameOf(alert->window()).center();
        // The meeting window comes to the front; the alert stays above it.
        meeting.raise();
        meeting.activateWindow();
        QApplication::setActiveWindow(&meeting);
        activated = activated && QTest::qWaitForWindowActive(&meeting);
        xcb_aux_sync_like();
        screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        QTest::keyClick(alert->alertView(), Qt::Key_Return);
    });
    EXPECT_TRUE(alert->showModalForWindow(&meeting));
    ASSERT_TRUE(activated);
    const QString artifacts = qEnvironmentVariable("NK_STACKING_ARTIFACT");
    if (!artifacts.isEmpty()) screen.save(artifacts);
    EXPECT_NE(QColor(screen.pixel(centre)), QColor(200, 30, 30)) << "the meeting window covers the alert";
}

TEST(WindowStacking, Outer) {
    if (qEnvironmentVariable("NK_STACKING_INNER") == QLatin1String("1")) GTEST_SKIP();
    // An X server of the test's own, with a real window manager.
    QProcess xvfb;
    xvfb.setProcessChannelMode(QProcess::SeparateChannels);
    xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                        QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                                        QStringLiteral("tcp")});
    ASSERT_TRUE(xvfb.waitForStarted(5000));
    QByteArray number;
    ASSERT_TRUE(nk::test::waitFor([&] {
        number += xvfb.readAllStandardOutput();
        return number.contains('\n');
    }, 10000));
    const QString display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    QProcess openbox;
    openbox.setProcessEnvironment(env);
    openbox.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    ASSERT_TRUE(openbox.waitForStarted(5000));
    // The window manager is up once it names itself on the root window.
    QProcess probe;
    const auto managed = [&] {
        probe.setProcessEnvironment(env);
        probe.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null || true")});
        probe.waitForFinished(5000);
        return probe.readAllStandardOutput().contains("window id");
    };
    nk::test::waitFor(managed, 10000);
    QDir().mkpath(QStringLiteral(NK_TEST_ARTIFACT_DIR));
    env.insert(QStringLiteral("NK_STACKING_INNER"), QStringLiteral("1"));
    env.insert(QStringLiteral("NK_STACKING_ARTIFACT"), QStringLiteral(NK_TEST_ARTIFACT_DIR "/alert-stays-on-top.png"));
    QProcess inner;
    inner.setProcessEnvironment(env);
    inner.setProcessChannelMode(QProcess::MergedChannels);
    inner.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=WindowStacking.Inner")});
    ASSERT_TRUE(inner.waitForFinished(60000));
    const QString output = QString::fromUtf8(inner.readAll());
    EXPECT_EQ(inner.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    openbox.terminate();
    openbox.waitForFinished(5000);
    xvfb.terminate();
    xvfb.waitForFinished(5000);
}
