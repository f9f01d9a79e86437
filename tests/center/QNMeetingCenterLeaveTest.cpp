/*
 * Follows a leave from leaveAndShouldTerminateBroadcast to the clean-up here, ended either by the
 * engine's confirmation or by a watchdog timer. The start closes what is mine, and each tick then
 * closes again what is still open or asks the engine to leave. A confirmed leave reaches the
 * dispatch with reason 0, a timeout with reason 2. Engine requests are read from requests(),
 * dispatch calls and notifications from the journal.
 */
#include "CenterTest.h"
#include "RecordingDispatch.h"
#include "platform/ModalDepth.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

using Texts = std::vector<std::string>;

namespace {

constexpr qint64 kMe = 11;

Texts repeat(const Texts& block, int times) {
    Texts out;
    for (int i = 0; i < times; ++i) out.insert(out.end(), block.begin(), block.end());
    return out;
}

Texts concat(Texts a, const Texts& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

class CenterLeaveTest : public CenterTest {
protected:
    void SetUp() override {
        CenterTest::SetUp();
        dispatch = std::make_unique<RecordingDispatch>(&journal);
        engine();
        center->installBroadcastManagerEventDelegate(dispatch.get());
        center->setMyUserID(kMe);
        center->setMyWorkStatus(QNMeetingCenter::kWorkConnected | QNMeetingCenter::kWorkJoined);
        center->insertOrUpdateUserSessionByInfo(record(kMe));
        // Short ticks keep a full watchdog run of twenty at about 100 ms. Tests that run ticks by
        // hand raise the interval to a minute.
        center->setLeaveTestTimerIntervalForTests(5);
        // Both logs are cleared last, so they hold nothing from the set-up.
        engine()->calls.clear();
        journal.clear();
    }
    void TearDown() override {
        // The dispatch writes to the journal through a plain pointer, so it goes before the base
        // takes down the rest.
        dispatch.reset();
        CenterTest::TearDown();
    }

    // Runs the watchdog inside a nested loop with a modal dialog up, as the
    // leave dialog holds the main loop, until the leave has ended here.
    void runUnderModalDialogUntilLeft() {
        nk::ModalDepth::Scope dialog;
        QEventLoop modal;
        // Registering after the leave has started is early enough: the timer fires only once the
        // loop below runs.
        nk::NotificationCenter::defaultCenter().addObserver(
            QStringLiteral("notification.clearmyself.broadcast.leave"), &modal, [&modal](const nk::Notification&) {
                // The 50 ms span ten tick intervals. A timer that was still running would add
                // requests in that time and fail the exact comparison of the log.
                QTimer::singleShot(50, &modal, [&modal] { modal.exit(0); });  // let a late tick show itself
            });
        QTimer bound;
        bound.setSingleShot(true);
        QObject::connect(&bound, &QTimer::timeout, &modal, [&modal] { modal.exit(1); });
        // Ends the loop with code 1 after 20 seconds, so a watchdog that never finishes fails the
        // test and does not hang it.
        bound.start(20000);
        // A failed ASSERT leaves only this helper; the calling test carries on with its own
        // checks.
        ASSERT_EQ(modal.exec(), 0) << "the watchdog never ended the leave";
    }

    std::unique_ptr<RecordingDispatch> dispatch;
};

TEST_F(CenterLeaveTest, ACameraThatStaysOnIsClosedFiveTimesThenTheEngineIsAskedUntilTheLeaveEndsHere) {
    center->setMyCameraIsActivate(true);  // the engine never reports it closed
    dispatch->cameraStatus = CameraEngineCalls::kStatusPreview;
    EXPECT_TRUE(center->leaveAndShouldTerminateBroadcast(true));  // not host: lowered to false
    EXPECT_EQ(center->myWorkStatus(), QNMeetingCenter::kWorkConnected | QNMeetingCenter::kWorkLeft);
    runUnderModalDialogUntilLeft();

    const Texts closeCamera{"VideoCloseCamera()", "RoomCloseUserVideo(11)"};
    // The start and ticks 1 to 5 close the camera, ticks 6 to 20 ask to leave.
    // The dispatch's self-leave step then closes my speaker.
    EXPECT_EQ(requests(), concat(concat(repeat(closeCamera, 6), repeat({"Leave(false)"}, 15)), {"AudioCloseSpeaker()"}));
    EXPECT_EQ(journal.matching(QStringLiteral("post(notification.clearmyself")).size(), 1) << lines(journal);
    EXPECT_EQ(journal.matching(QStringLiteral("didSelfLeaveBroadcastFor")), QStringList{"didSelfLeaveBroadcastFor(2)"});
    EXPECT_EQ(journal.matching(QStringLiteral("stopCameraPreview")).size(), 1);  // at the start; the end finds none
    EXPECT_EQ(center->myUserID(), 0);
    EXPECT_FALSE(center->leaveTestTimer().isActive());
    EXPECT_EQ(center->leaveTestTimerCount(), 0);
    EXPECT_EQ(manager->broadcastDelegate(), nullptr);
    EXPECT_EQ(center->myWorkStatus() & QNMeetingCenter::kWorkMeetingEnded, 0);
    // The clean-up comes before the dispatch hears of the timeout.
    const QStringList order = journal.entries();
    EXPECT_LT(order.indexOf(QStringLiteral("installDelegates(none)")),
              order.indexOf(QStringLiteral("didSelfLeaveBroadcastFor(2)")));
}

TEST_F(CenterLeaveTest, WithNothingOpenEveryTickAsksTheEngineToLeave) {
    center->setMySpeakerIsActivate(false);
    // Makes me organizer, which lets the request to end the meeting stand: the ticks send
    // Leave(true) and the ended flag is set.
    center->insertOrUpdateUserSessionByInfo(record(kMe, VLUserInfo::kRoleOrganizer));
    center->leaveAndShouldTerminateBroadcast(true);
    EXPECT_NE(center->myWorkStatus() & QNMeetingCenter::kWorkMeetingEnded, 0);
    runUnderModalDialogUntilLeft();
    // With no device to close, all twenty ticks ask to leave; the camera case spends five of the
    // same twenty on closing. The final speaker request comes from the dispatch, although my
    // speaker was already off.
    EXPECT_EQ(requests(), concat(repeat({"Leave(true)"}, 20), {"AudioCloseSpeaker()"}));
    EXPECT_EQ(journal.matching(QStringLiteral("post(notification.clearmyself")).size(), 1);
}

TEST_F(CenterLeaveTest, TheLeaveStartClosesEverythingOfMine) {
    auto mine = center->insertOrUpdateUserSessionByInfo(record(kMe));
    mine->userInfo()->setStatus(VLUserInfo::kStatusHandup);
    center->setMyCameraIsActivate(true);
    center->setMyMicrophoneIsActivate(true);
    center->setMySpeakerIsActivate(true);
    center->setMyTelphoneID(40);
    center->setActiveLodVideoUserID(50);
    center->setActiveDesktopShareUserID(60);
    engine()->users[40].userID = 40;
    dispatch->sharing = true;
    dispatch->hasStrip = true;
    // Keeps the timer from ticking, so the log shows the start of the leave alone.
    center->setLeaveTestTimerIntervalForTests(60000);
    center->leaveAndShouldTerminateBroadcast(false);
    EXPECT_EQ(requests(), (Texts{"VideoCloseCamera()", "RoomCloseUserVideo(11)", "AudioCloseMic()",
                                 "RoomCloseUserAudio(11)", "AudioCloseSpeaker()", "GetUserInfoByID(40)",
                                 "RoomEjectUser(40, false)", "RoomHanddown(false)", "VideoUndisplayVideo(50)",
                                 "VideoUndisplayVideo(60)"}));
    // With a strip present, sharing is stopped through its stop button.
    EXPECT_EQ(journal.matching(QStringLiteral("strip")), QStringList{"stripStop(stopButton)"});
    EXPECT_EQ(journal.matching(QStringLiteral("post(")),
              QStringList{"post(notification.clearuiview.broadcast.leave {})"});
    // The start itself sets the count to 1; no tick has run yet.
    EXPECT_EQ(center->leaveTestTimerCount(), 1);
}

TEST_F(CenterLeaveTest, WithoutMyIdOrTheStripOnlyTheLineHandAndSharesAreHandledAndTheTickStopsTheCapture) {
    // Without my id no camera request is made, although the camera is marked active.
    center->setMyUserID(0);
    center->setMyCameraIsActivate(true);
    center->setMyTelphoneID(40);
    center->setActiveDesktopShareUserID(60);
    dispatch->sharing = true;
    center->setLeaveTestTimerIntervalForTests(60000);
    center->leaveAndShouldTerminateBroadcast(false);
    EXPECT_EQ(requests(), (Texts{"GetUserInfoByID(40)", "VideoUndisplayVideo(60)"}));
    EXPECT_TRUE(journal.matching(QStringLiteral("stopCaptureASStream")).isEmpty());
    engine()->calls.clear();
    // With no strip to stop the sharing, the capture is still running after the start, and the
    // first tick has to stop it.
    center->testLeaveTestTimerFunc();  // tick 1: still sharing, so closing again
    EXPECT_EQ(journal.matching(QStringLiteral("stopCaptureASStream")).size(), 1);
    EXPECT_EQ(center->leaveTestTimerCount(), 2);
}

TEST_F(CenterLeaveTest, AConfirmedLeaveStopsTheWatchdogAndASecondLeaveStartsOver) {
    center->setLeaveTestTimerIntervalForTests(60000);  // ticks are run by hand here
    center->leaveAndShouldTerminateBroadcast(false);
    center->leaveAndShouldTerminateBroadcast(false);  // starts over at 1
    EXPECT_EQ(center->leaveTestTimerCount(), 1);
    for (int tick = 1; tick <= 3; ++tick) center->testLeaveTestTimerFunc();
    // The second start set the count back to 1, and three ticks raise it to 4.
    EXPECT_EQ(center->leaveTestTimerCount(), 4);
    ASSERT_TRUE(center->leaveTestTimer().isActive());

    // Goes in through the sink the engine reports to, so the whole path of a real confirmation is
    // covered.
    engine()->roomSink->OnRoomLeave(LEAVE_BY_SELF);  // the engine confirms
    EXPECT_FALSE(center->leaveTestTimer().isActive());
    EXPECT_EQ(center->leaveTestTimerCount(), 0);
    EXPECT_EQ(journal.matching(QStringLiteral("didSelfLeaveBroadcastFor")), QStringList{"didSelfLeaveBroadcastFor(0)"});
    // One request per tick, and none from the two starts because nothing of mine was open.
    EXPECT_EQ(requests(), (Texts{"Leave(false)", "Leave(false)", "Leave(false)", "AudioCloseSpeaker()"}));
    EXPECT_EQ(journal.matching(QStringLiteral("post(notification.clearmyself")).size(), 1);
    // A late confirmation cleans up nothing a second time.
    center->didReceiveSelfLeaveBroadcastFor(0);
    EXPECT_EQ(journal.matching(QStringLiteral("post(notification.clearmyself")).size(), 1);
}
