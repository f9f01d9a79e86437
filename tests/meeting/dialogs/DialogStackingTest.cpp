// The meeting's non-modal dialogs stay above their meeting window under a
// real window manager (openbox on an X server of the test's own): each is
// the meeting window's transient, stays above it in the X server's stacking
// order after the meeting window is clicked and brought to the front, and
// hides when the meeting window is hidden.

#include "MeetingFixture.h"
#include "TestSupport.h"
#include "XScreen.h"
#include "dispatch/QNMeetingDelegate.h"
#include "meeting/dialogs/QNMeetingDialogs.h"
#include "meeting/window/QNMeetingWindowController.h"

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

namespace xs = nk::test::xscreen;

int stackIndex(const std::vector<xs::Window>& order, xs::Window w) {
    const auto it = std::find(order.begin(), order.end(), w);
    return it == order.end() ? -1 : int(it - order.begin());
}

}  // namespace

// Run by the next test inside an X server of its own with openbox.
TEST(DialogStacking, Inner) {
    if (qEnvironmentVariable("NK_DIALOG_STACKING_INNER") != QLatin1String("1"))
        GTEST_SKIP() << "run by DialogStacking.UnderAWindowManager";
    nk::meeting::registerMeetingDialogs();
    nk::test::MeetingFixture meeting;
    ASSERT_TRUE(meeting.join(QStringLiteral("叠放者"), nk::test::MeetingFixture::attendeePassword()))
        << meeting.failure().toStdString();
    QWidget* meetingWindow = meeting.windowController()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(meetingWindow));
    const xs::Window meetingId = xs::Window(meetingWindow->winId());
    QNMeetingDelegate* registry = QNMeetingDelegate::sharedInstance();
    for (const char* key : {"MyAboutWindowControllerKey", "MyCameraWindowControllerKey", "MyMicphoneWindowControllerKey",
                            "MyCallPhoneWindowControllerKey", "MyInviteUserWindowControllerKey",
                            "MyMessageWindowControllerKey", "MySetNameWindowControllerKey"}) {
        SCOPED_TRACE(key);
        registry->showWindowForKey(QString::fromLatin1(key));
        QWidget* dialog = registry->windowForKey(QString::fromLatin1(key));
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        const xs::Window dialogId = xs::Window(dialog->winId());
        EXPECT_TRUE(nk::test::waitFor([&] { return xs::transientFor(dialogId) == meetingId; }))
            << "the dialog is not the meeting window's transient";
        // A click on the meeting window, which the window manager answers by
        // bringing it to the front.
        xs::click(meetingId, QPoint(40, meetingWindow->height() / 2));
        meetingWindow->raise();
        meetingWindow->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(meetingWindow));
        xs::sync();
        QTest::qWait(0);
        const std::vector<xs::Window> order = xs::stackingOrder();
        const int dialogAt = stackIndex(order, dialogId);
        const int meetingAt = stackIndex(order, meetingId);
        ASSERT_GE(meetingAt, 0);
        EXPECT_GT(dialogAt, meetingAt) << "the dialog fell behind the meeting window";
        dialog->close();
        QTest::qWait(0);
    }
    // Hidden with its meeting window.
    registry->showWindowForKey(QStringLiteral("MyAboutWindowControllerKey"));
    QWidget* about = registry->windowForKey(QStringLiteral("MyAboutWindowControllerKey"));
    ASSERT_TRUE(about && QTest::qWaitForWindowExposed(about));
    meetingWindow->hide();
    EXPECT_FALSE(about->isVisible());
    meetingWindow->show();
}

TEST(DialogStacking, UnderAWindowManager) {
    if (qEnvironmentVariable("NK_DIALOG_STACKING_INNER") == QLatin1String("1")) GTEST_SKIP();
    if (!xs::available()) GTEST_SKIP() << "needs an X server";
    QProcess xvfb;
    xvfb.setProcessChannelMode(QProcess::SeparateChannels);
    xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                        QStringLiteral("0"), QStringLiteral("1920x1080x24"), QStringLiteral("-nolisten"),
                                        QStringLiteral("tcp")});
    ASSERT_TRUE(xvfb.waitForStarted(5000));
    QByteArray number;
    ASSERT_TRUE(nk::test::waitFor(
        [&] {
            number += xvfb.readAllStandardOutput();
            return number.contains('\n');
        },
        10000));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(number.trimmed()));
    QProcess openbox;
    openbox.setProcessEnvironment(env);
    openbox.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    ASSERT_TRUE(openbox.waitForStarted(5000));
    // The window manager is up once it names itself on the root window.
    QProcess probe;
    nk::test::waitFor(
        [&] {
            probe.setProcessEnvironment(env);
            probe.start(QStringLiteral("sh"),
                        {QStringLiteral("-c"), QStringLiteral("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null || true")});
            probe.waitForFinished(5000);
            return probe.readAllStandardOutput().contains("window id");
        },
        10000);
    env.insert(QStringLiteral("NK_DIALOG_STACKING_INNER"), QStringLiteral("1"));
    QProcess inner;
    inner.setProcessEnvironment(env);
    inner.setProcessChannelMode(QProcess::MergedChannels);
    inner.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=DialogStacking.Inner")});
    ASSERT_TRUE(inner.waitForFinished(180000));
    const QString output = QString::fromUtf8(inner.readAll());
    EXPECT_EQ(inner.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    openbox.terminate();
    openbox.waitForFinished(5000);
    xvfb.terminate();
    xvfb.waitForFinished(5000);
}
