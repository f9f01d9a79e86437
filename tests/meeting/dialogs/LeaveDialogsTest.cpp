// The leave and end-meeting dialogs and the leave helper: the question with
// and without a meeting name, the end-meeting choice and its start, the
// confirmed and cancelled runs; a leave started once, its end reported
// once, a leave outside a meeting ending at once, and the watchdog's end of
// a leave the engine never confirms at its 20th tick (fake clock).

#include "ShareLeaveTestSupport.h"
#include "bridge/VLBroadcastDelegate.h"
#include "center/MeetingDispatchCalls.h"
#include "dispatch/QNNotificationNames.h"
#include "meeting/leave/QNBaseLeaveHelper.h"
#include "meeting/leave/QNLeaveWindowController.h"
#include "platform/Clock.h"
#include "platform/TestReset.h"
#include "ui/MyStateButton.h"
#include "ui/QNBaseButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseView.h"
#include "ui/QNMeetingHeaderView.h"
#include "ui/QNMeetingWindow.h"

#include <QAbstractButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using LeaveDialogsTest = ShareLeaveTest;

// Stands in for the login side that the helper reports to. It keeps the state texts in order and
// counts self-leave reports apart from ends, because one leave may be reported twice yet must end
// once.
struct RecordingLeaveDelegate : QNLeaveHelperDelegate {
    QStringList states;
    int selfLeaves = 0;
    int ends = 0;
    bool showWindowStateLabel(QNBaseLeaveHelper*, const QString& text, qint64) override {
        states << text;
        return true;
    }
    bool failedHideJoinMeetingView(QNBaseLeaveHelper*, QObject*) override { return true; }
    bool successHideJoinMeetingView(QNBaseLeaveHelper*, QObject*) override {
        ++ends;
        return true;
    }
    bool didSelfLeaveBroadcastFor(QNBaseLeaveHelper*, const QVariantMap&) override {
        ++selfLeaves;
        return true;
    }
};

// The event dispatch's part of a self-leave: it records the reason and
// posts "broadcastManager:didSelfLeaveBroadcastFor:" (no alert is shown).
struct SelfLeaveDispatch : MeetingDispatchCalls, VLBroadcastDelegate {
    QList<qint64> reasons;
    // Handing itself out as the broadcast delegate brings the reported self-leave to the method
    // below.
    VLBroadcastDelegate* broadcastDelegate() override { return this; }
    // The posted notification carries the user id but not the reason, so the reason can be checked
    // only in the list kept here. The helper then ends a leave reported by the watchdog along the
    // same path as one the engine confirmed.
    void didSelfLeaveBroadcastFor(QNMeetingManager*, qint64 reason) override {
        reasons << reason;
        nk::NotificationCenter::defaultCenter().post(QString::fromLatin1(QNNotificationName::didSelfLeaveBroadcastFor),
                                                     QVariantMap{{QStringLiteral("userID"), QStringLiteral("7")}});
    }
};

// Goes through the registry as the program does. After a dialog has been released, the next call
// has to deliver a new one, which the loops below rely on. A controller of another type gives
// null.
template <class Controller>
Controller* dialogOf(const char* key) {
    return dynamic_cast<Controller*>(QNMeetingDelegate::sharedInstance()->getWindowControllerWithKey(QString::fromLatin1(key)));
}

TEST_F(LeaveDialogsTest, TheQuestionNamesTheMeetingBetweenSpacesOrSaysThisMeeting) {
    const struct {
        // Null and "" are different cases: without the key the question says "this meeting", while
        // an empty name is still put between its two spaces and leaves them side by side.
        const char* name;  // null: no "confName" in the login answer
        const char* question;
    } rows[] = {
        {"周会", "您确定要离开 周会 吗？"},
        {nullptr, "您确定要离开本次会议吗？"},
        {"", "您确定要离开  吗？"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.question);
        // Removes the previous row's name; otherwise the null row would still find "confName".
        center->loginInfoDictionary().clear();
        if (row.name) center->loginInfoDictionary().insert(QStringLiteral("confName"), QString::fromUtf8(row.name));
        QNLeaveWindowController* dialog = dialogOf<QNLeaveWindowController>("MyLeaveWindowControllerKey");
        ASSERT_NE(dialog, nullptr);
        QNMeetingLeaveView* pane = dialog->contentPane();
        EXPECT_EQ(pane->size(), QSize(460, 225));
        EXPECT_EQ(pane->labelTitle()->text(), QStringLiteral("离开会议"));
        EXPECT_EQ(pane->labelLeave()->text(), QString::fromUtf8(row.question));
        EXPECT_EQ(pane->labelLeave()->frame(), QRectF(QPointF(0, 0), pane->containerView()->frame().size()));
        dialog->window()->close();
        // Closing must drop the controller from the registry, so that the next row starts with a
        // fresh dialog and a newly built question.
        EXPECT_TRUE(released("MyLeaveWindowControllerKey"));
    }
}

TEST_F(LeaveDialogsTest, TheEndMeetingDialogOpensOnLeaveOnlyAndItsRunsAnswerTheChoice) {
    struct Run {
        // Serves as the trace text and also selects the action below, by its beginning or as a
        // whole. A new entry that matches none of the tests there would press the close button.
        const char* how;
        bool chooseEndForAll;
        qint64 code;
    };
    // The cancelled runs choose "end for all" too. They show that the choice is kept but the code
    // is 0, so a caller that looked at the choice alone would end the meeting for everyone after a
    // cancel.
    const Run runs[] = {
        {"OK, leave only", false, -1000}, {"OK, end for all", true, -1000}, {"Return, end for all", true, -1000},
        {"Cancel", true, 0},              {"Escape", true, 0},              {"close button", true, 0},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.how);
        QNTerminateWindowController* dialog = dialogOf<QNTerminateWindowController>("MyTerminateWindowControllerKey");
        ASSERT_NE(dialog, nullptr);
        // A guarded pointer, because the presses run later from the modal loop and the pane
        // belongs to the dialog; it turns null if the pane is destroyed.
        QPointer<QNMeetingTerminateView> pane = dialog->contentPane();
        EXPECT_EQ(pane->size(), QSize(460, 295));
        EXPECT_EQ(pane->labelTitle()->text(), QStringLiteral("退出会议"));
        EXPECT_EQ(pane->labelTerminate()->text(), QStringLiteral("注意，结束会议会导致所有参会者强制离开"));
        EXPECT_EQ(pane->labelLeaveOnly()->text(), QStringLiteral("仅离开，但不结束会议 "));
        EXPECT_EQ(pane->labelTerminateAll()->text(), QStringLiteral("确认结束会议（会影响其他参会者）"));
        // Checked in every run: the choice made in the run before must not carry over to the next
        // dialog.
        EXPECT_TRUE(pane->radioLeaveOnly()->isChecked());
        EXPECT_FALSE(pane->radioTerminateAll()->isChecked());
        const double W = pane->containerView()->frame().width(), H = pane->containerView()->frame().height();
        // Positions are taken from the container's height, so they hold if it changes. The two
        // choices are 36 apart (104 - 68), and their labels start at 54 and reach the right edge,
        // 54 + (W - 54) = W.
        EXPECT_EQ(pane->labelTerminate()->frame(), QRectF(0, H - 26, W, 26));
        EXPECT_EQ(pane->labelTerminateAll()->frame(), QRectF(54, H - 68, W - 54, 24));
        EXPECT_EQ(pane->labelLeaveOnly()->frame(), QRectF(54, H - 104, W - 54, 24));
        const QString how = QString::fromUtf8(run.how);
        // Has to be set up before runLeaveDialog, which returns only when the dialog has closed;
        // presses placed after that call would come too late.
        sharetest::inModalLoop([&] {
            if (!pane) return;
            if (run.chooseEndForAll) {
                pane->radioTerminateAll()->click();
                EXPECT_FALSE(pane->radioLeaveOnly()->isChecked()) << "the choices are exclusive";
            }
            // Each branch returns, so exactly one way of closing is used per run; what is left
            // over is the close button.
            if (how.startsWith(QStringLiteral("OK"))) return pane->enterButton()->callInvokeAction(nullptr);
            if (how.startsWith(QStringLiteral("Return"))) return QTest::keyClick(pane, Qt::Key_Return);
            if (how == QStringLiteral("Cancel")) return pane->cancelButton()->callInvokeAction(nullptr);
            if (how == QStringLiteral("Escape")) return QTest::keyClick(pane, Qt::Key_Escape);
            dialog->windowCloseButton->callInvokeAction(nullptr);
        });
        // Runs the dialog through the interface its caller uses, not through the controller's own
        // type.
        MeetingLeaveDialogCalls* calls = dialog;
        EXPECT_EQ(calls->runLeaveDialog(parent.get()), run.code);
        // The choice as it stood when the dialog closed (the caller acts on it only after -1000).
        EXPECT_EQ(calls->isTerminateAll(), run.chooseEndForAll);
        // Comes last because the dialog is gone after it: the code and the choice have to be read
        // before.
        EXPECT_TRUE(released("MyTerminateWindowControllerKey"));
    }
}

class LeaveHelperTest : public LeaveDialogsTest {
protected:
    void SetUp() override {
        LeaveDialogsTest::SetUp();
        // The place is emptied first, so this test's dispatch goes in whatever was installed
        // before it.
        MeetingDispatchCalls::install(nullptr);
        MeetingDispatchCalls::install(&dispatch);
        helper = std::make_unique<QNBaseLeaveHelper>();
        helper->setLoginDelegate(&delegate);
    }
    void TearDown() override {
        // The helper goes first, while the delegate and the dispatch it reports to still exist;
        // the shared state is reset after that, and the base fixture last.
        helper.reset();
        nk::resetAllForTests();
        LeaveDialogsTest::TearDown();
    }
    // Puts together what a leave in a meeting needs: my user id, the joined bit and the manager.
    // The bit is added with OR so that other work status bits survive.
    void meInMeeting() {
        meJoined(7);
        center->setMyWorkStatus(center->myWorkStatus() | QNMeetingCenter::kWorkJoined);
        center->setBroadcastManager(manager);
    }

    nk::ManualClock clock;
    SelfLeaveDispatch dispatch;
    RecordingLeaveDelegate delegate;
    // Declared after the delegate and therefore destroyed before it, so the address given to
    // setLoginDelegate does not outlive its object.
    std::unique_ptr<QNBaseLeaveHelper> helper;
};

// Covers both ways of being outside: no user id at all, and an id without the joined bit. An id
// alone must not start a real leave, which would wait for an answer from the engine.
TEST_F(LeaveHelperTest, ALeaveOutsideAMeetingEndsAtOnceWithoutAskingAnyone) {
    for (const bool joinedBitOnly : {false, true}) {
        SCOPED_TRACE(joinedBitOnly ? "a user id, joined bit clear" : "no user id");
        // Assigned in place, so the counters start again at zero while the object's address stays
        // the same.
        delegate = RecordingLeaveDelegate();
        helper = std::make_unique<QNBaseLeaveHelper>();
        helper->setLoginDelegate(&delegate);
        if (joinedBitOnly) meJoined(7);
        helper->fastLeaveButtonPress(nullptr, false);
        EXPECT_FALSE(helper->isLoading());
        // The end is queued even here, so it is counted only after the queue has run; the loading
        // flag is already clear before that.
        nk::MainDispatcher::drain();
        EXPECT_EQ(delegate.ends, 1);
        EXPECT_TRUE(delegate.states.isEmpty());
        EXPECT_FALSE(center->myWorkStatus() & QNMeetingCenter::kWorkLeft);
    }
}

TEST_F(LeaveHelperTest, ASecondPressDoesNothingAndTheEndIsReportedOnce) {
    meInMeeting();
    QNBaseButton pressed;
    helper->fastLeaveButtonPress(&pressed, false);
    EXPECT_FALSE(pressed.isEnabled());
    EXPECT_TRUE(helper->isLoading());
    EXPECT_EQ(delegate.states, QStringList{QStringLiteral("正在断开连接...")});
    EXPECT_TRUE(center->myWorkStatus() & QNMeetingCenter::kWorkLeft);
    EXPECT_TRUE(center->cancelLogin());
    // Puts the joined bit on again, so the second press cannot be turned away as one outside a
    // meeting. Only the leave already running may stop it.
    center->setMyWorkStatus(center->myWorkStatus() | QNMeetingCenter::kWorkJoined);
    helper->fastLeaveButtonPress(nullptr, false);
    EXPECT_EQ(delegate.states.size(), 1) << "the running leave is not started again";

    // The engine's confirmation, twice: one end.
    for (int i = 0; i < 2; ++i)
        nk::NotificationCenter::defaultCenter().post(QString::fromLatin1(QNNotificationName::didSelfLeaveBroadcastFor),
                                                     QVariantMap{{QStringLiteral("userID"), QStringLiteral("7")}});
    EXPECT_EQ(delegate.states.last(), QStringLiteral("会议连接已经断开！"));
    // Both confirmations are passed on to the delegate; only the end is held to one.
    EXPECT_EQ(delegate.selfLeaves, 2);
    EXPECT_EQ(delegate.ends, 0) << "the end follows on a later turn";
    // Drained twice so that work queued during the first pass gets its turn too, and a second end
    // would have had time to show up.
    nk::MainDispatcher::drain();
    nk::MainDispatcher::drain();
    EXPECT_EQ(delegate.ends, 1);
    EXPECT_TRUE(helper->isCallSuccessHide());
    EXPECT_FALSE(helper->isLoading());
    // A direct call after the finished leave must not report another end either.
    helper->successHideLeaveMeetingView(nullptr);
    nk::MainDispatcher::drain();
    EXPECT_EQ(delegate.ends, 1);
}

TEST_F(LeaveHelperTest, TheWatchdogEndsAnUnconfirmedLeaveAtItsTwentiethTickWithReasonTwo) {
    meInMeeting();
    helper->fastLeaveButtonPress(nullptr, false);
    // Twenty ticks in 10000 ms make one every 500 ms. The 19th falls at 9500, so one millisecond
    // before the limit 19 requests are counted and nothing has been reported yet.
    clock.advance(9999);
    nk::MainDispatcher::drain();
    EXPECT_TRUE(dispatch.reasons.isEmpty());
    EXPECT_EQ(delegate.ends, 0);
    EXPECT_EQ(engine()->count("Leave"), 19) << "each tick but the last asked the engine to leave";
    // Reaches exactly 10000 ms and with it the 20th tick, which reports the leave itself. The
    // reason and the cleared user id are there before the queue is drained; the end comes only
    // with the drains.
    clock.advance(1);
    EXPECT_EQ(dispatch.reasons, QList<qint64>{2});
    EXPECT_EQ(center->myUserID(), 0);
    nk::MainDispatcher::drain();
    nk::MainDispatcher::drain();
    EXPECT_EQ(delegate.ends, 1);
    EXPECT_EQ(delegate.states.last(), QStringLiteral("会议连接已经断开！"));
    // Time enough for another 20 ticks, so a timer left running would add a second reason.
    clock.advance(10000);
    EXPECT_EQ(dispatch.reasons.size(), 1) << "no tick after the 20th";
}

TEST_F(LeaveDialogsTest, TheDrawnDialogsShowTheirTitlesQuestionAndChoices) {
    center->loginInfoDictionary().insert(QStringLiteral("confName"), QStringLiteral("周会"));
    for (const char* key : {"MyLeaveWindowControllerKey", "MyTerminateWindowControllerKey"}) {
        SCOPED_TRACE(key);
        registry()->showWindowForKey(QString::fromLatin1(key));
        auto* dialog = dynamic_cast<QNDialogWindowControllerBase*>(registry()->getWindowControllerWithKey(QString::fromLatin1(key)));
        ASSERT_NE(dialog, nullptr);
        // The window has to be exposed before it is grabbed, or the picture could be taken before
        // anything is painted.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog->window()));
        const QImage image = sharetest::grabWindow(dialog->window());
        // Only the first key contains "Leave". This flag picks the file name and the pane type for
        // the casts below, so a further key in the list needs a branch of its own.
        const bool leave = QString::fromLatin1(key).contains(QStringLiteral("Leave"));
        EXPECT_TRUE(sharetest::savePng(image, leave ? "leave_dialog.png" : "terminate_dialog.png"));
        QNMeetingBaseView* pane = dialog->pane();
        // Counts dark pixels inside the label's own area. The floor shows that text was painted
        // there, not which text; the wording is checked in the tests above.
        EXPECT_GT(sharetest::darkPixels(image, sharetest::inWindow(pane->labelTitle())), 30) << "title glyphs";
        if (leave) {
            auto* leavePane = static_cast<QNMeetingLeaveView*>(pane);
            EXPECT_GT(sharetest::darkPixels(image, sharetest::inWindow(leavePane->labelLeave()), 200), 60) << "question";
        } else {
            auto* endPane = static_cast<QNMeetingTerminateView*>(pane);
            EXPECT_GT(sharetest::darkPixels(image, sharetest::inWindow(endPane->labelTerminate()), 200), 60);
            EXPECT_GT(sharetest::darkPixels(image, sharetest::inWindow(endPane->labelLeaveOnly())), 30);
        }
        dialog->window()->close();
        EXPECT_TRUE(released(key));
    }
}

}  // namespace
