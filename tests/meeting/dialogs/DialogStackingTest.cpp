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
    if (!xs::onOwnXServer()) GTEST_SKIP() << "run by DialogStacking.UnderAWindowManager";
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
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    const xs::OwnServerRun run = xs::runOnOwnXServer(QStringLiteral("DialogStacking.Inner"), true);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}
