// Closing the main meeting window and the leave flow: outside a meeting the
// run ends 1.0 s later; in a meeting the dialog decides; a host ending the
// meeting without the server gets "结束失败"; a confirmed leave shows the
// overlay after 0.3 s and ends the run 0.5 s after the leave is done, or
// 2.0 s after it started when the server is unreachable.

#include "MeetingWindowTest.h"
#include "dispatch/QNNotificationNames.h"
#include "platform/NotificationCenter.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNMeetingBaseLoading.h"

namespace {

// Drives the window's close check directly and follows what a leave does afterwards to the
// buttons, the overlay and the application's end. The leave dialog's answer is scripted beforehand
// through FakeLeaveDialog's static fields, so a close() call returns with the decision already
// made. Time passes only through clock.advance(), and each deadline is checked 1 ms early and then
// on the spot by counting app.terminations. The engine's part of a leave is played by posting its
// broadcast by hand.
class CloseAndLeaveTest : public MeetingWindowTest {
protected:
    bool close() { return controller->windowShouldClose(controller->window()); }
    // Drains the queue after posting, so work the broadcast has queued is done before the caller's
    // next expectation.
    void engineConfirmsMyLeave() {
        nk::NotificationCenter::defaultCenter().post(QString::fromLatin1(QNNotificationName::didSelfLeaveBroadcastFor),
                                                     QVariantMap{{"reason", "0"}});
        drainEvents();
    }
};

}  // namespace

TEST_F(CloseAndLeaveTest, OutsideAMeetingTheWindowClosesAndTheRunEndsOneSecondLater) {
    EXPECT_TRUE(close());
    EXPECT_EQ(FakeLeaveDialog::shown, 0);
    clock.advance(999);
    EXPECT_EQ(app.terminations, 0);
    clock.advance(1);
    EXPECT_EQ(app.terminations, 1);
}

TEST_F(CloseAndLeaveTest, TheDialogsAnswerDecides) {
    struct Row {
        const char* what;
        qint64 role;
        qint64 code;
        bool terminateAll;
        bool reachable;
        QString alert;
        bool leaves;
    };
    // A code of 0 is a cancel and -1000 a confirmation. The code outranks terminateAll: the host
    // who cancels with terminateAll set stays in the meeting and gets no alert.
    const Row rows[] = {
        {"cancelled", 0, 0, false, true, {}, false},
        {"host cancelled", VLUserInfo::kRoleOrganizer, 0, true, true, {}, false},
        {"host ends for everyone unreachable", VLUserInfo::kRoleOrganizer, -1000, true, false,
         "结束失败/结束会议失败，请检查网络状态", false},
        {"participant confirmed", 0, -1000, false, true, {}, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The rows share one controller, so the flag, the button and the alerts are put back
        // before each of them. The leaving row stands last because the check after the loop needs
        // its disabled button.
        center->setIsCallLeaved(false);
        controller->windowCloseButton()->setEnabled(true);
        alerts.clear();
        joinAs(7, r.role);
        center->setIsMeetingReach(r.reachable);
        FakeLeaveDialog::code = r.code;
        FakeLeaveDialog::terminateAll = r.terminateAll;
        EXPECT_FALSE(close()) << "in a meeting the window never closes here";
        EXPECT_EQ(alerts, r.alert.isEmpty() ? QStringList() : QStringList{r.alert});
        EXPECT_EQ(center->isCallLeaved(), r.leaves);
        EXPECT_EQ(controller->windowCloseButton()->isEnabled(), !r.leaves);
    }
    // A disabled close button refuses without asking again.
    const int shown = FakeLeaveDialog::shown;
    EXPECT_FALSE(close());
    EXPECT_EQ(FakeLeaveDialog::shown, shown);
}

TEST_F(CloseAndLeaveTest, AConfirmedLeaveShowsTheOverlayAndEndsTheRunHalfASecondAfterTheLeaveIsDone) {
    joinAs(7);
    FakeLeaveDialog::code = -1000;
    QNMeetingBaseLoading* overlay = view->leaveingView();
    EXPECT_FALSE(close());
    EXPECT_FALSE(controller->windowZoomButton()->isEnabled());
    EXPECT_FALSE(controller->windowFullScreenButton()->isEnabled());
    drainEvents();
    EXPECT_EQ(overlay->labelState()->text(), QStringLiteral("正在断开连接..."));
    clock.advance(299);
    EXPECT_TRUE(overlay->isHidden());
    clock.advance(1);
    EXPECT_FALSE(overlay->isHidden());

    // The leave is done 300 ms after it began, so the run ends at 300 + 500 = 800 ms, well before
    // the 2000 ms limit.
    engineConfirmsMyLeave();
    EXPECT_EQ(overlay->labelState()->text(), QStringLiteral("会议连接已经断开！"));
    EXPECT_EQ(controller->window()->windowTitle(), QString());
    clock.advance(499);
    EXPECT_EQ(app.terminations, 0);
    clock.advance(1);
    EXPECT_EQ(app.terminations, 1);
    clock.advance(500);  // the overlay fades out meanwhile
    EXPECT_TRUE(overlay->isHidden());
    EXPECT_EQ(app.terminations, 1);
}

TEST_F(CloseAndLeaveTest, WithoutTheServerTheRunEndsTwoSecondsAfterTheLeaveStarted) {
    joinAs(7, VLUserInfo::kRoleOrganizer);
    center->setIsMeetingReach(false);
    FakeLeaveDialog::code = -1000;
    FakeLeaveDialog::terminateAll = false;  // leave only: allowed without the server
    EXPECT_FALSE(close());
    EXPECT_TRUE(center->isCallLeaved());
    // No engine confirmation is posted here, so the delay counts from close() itself.
    clock.advance(1999);
    EXPECT_EQ(app.terminations, 0);
    clock.advance(1);
    EXPECT_EQ(app.terminations, 1);
}

TEST_F(CloseAndLeaveTest, AFailedJoinCheckLeavesWithoutEndingTheMeeting) {
    // Joined as organizer, the role that could end the meeting, so the clear kWorkMeetingEnded bit
    // below says something. No dialog is scripted and close() isn't called: the notification alone
    // starts the leave.
    joinAs(7, VLUserInfo::kRoleOrganizer);
    nk::NotificationCenter::defaultCenter().post(QStringLiteral("checkMeetingCanJoinSuccessOperationError:"),
                                                 QVariantMap{{"bTerminated", "1"}});
    EXPECT_FALSE(controller->windowCloseButton()->isEnabled());
    ASSERT_NE(controller->viewController()->leaveHelper(), nullptr);
    EXPECT_TRUE(center->myWorkStatus() & QNMeetingCenter::kWorkLeft);
    EXPECT_FALSE(center->myWorkStatus() & QNMeetingCenter::kWorkMeetingEnded);
}
