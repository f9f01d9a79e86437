// The host's recording controls in the main meeting window, on the recording
// engine and a manual clock: the display for the status bits, the presses
// and what they ask of the engine, the messages, the auto-hide, and the
// window's show and hide (the more menu's 302 row, the host role).

#include "../window/MeetingWindowTest.h"
#include "center/CenterNotificationNames.h"
#include "dispatch/QNNotificationNames.h"
#include "meeting/toolbar/QNMeetingRecorderView.h"
#include "ui/MyBaseView.h"
#include "ui/MyFlashLightView.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseView.h"
#include "ui/QNStateButton.h"

namespace {

// My user id in these tests. Role events carry ids as text, so "7" names me there, while "11" and
// "12" are two other people.
constexpr qint64 kMe = 7;

// The tests set the recording status or my role on the shared center first and then press a
// button, call an update or post an event, because the overlay reads the center at that moment.
// What it asks of the engine is read back through records(), and what it tells the user through
// popoverText(). The manual clock carries the fades and the hide timer, with drainEvents after
// each step.
class RecorderViewTest : public MeetingWindowTest {
protected:
    void SetUp() override {
        MeetingWindowTest::SetUp();
        connectEngine();
        recorder = view->meetingRecorderView();
    }
    void post(const char* name, const QVariantMap& object = {}) {
        nk::NotificationCenter::defaultCenter().post(QString::fromLatin1(name), object);
    }
    // The recording requests in the order they were made. A request the engine refuses is listed
    // too, so the length counts what was asked and not what succeeded.
    std::vector<std::string> records() { return FakeEngine::current()->texts("RoomRecord"); }
    // Shows the overlay and lets its fade end.
    void shown() {
        // The wait is longer than the fade, so times measured afterwards start from an overlay at
        // rest.
        recorder->showRecorderView();
        clock.advance(1000);
        drainEvents();
    }
    QNMeetingRecorderView* recorder = nullptr;
};

}  // namespace

TEST_F(RecorderViewTest, TheWindowHoldsTheOverlayHiddenOverTheMultiViewArea) {
    ASSERT_NE(recorder, nullptr);
    // The window gives out the overlay both as an interface and as the concrete class; the upcast
    // lets the two pointers be compared as one object.
    EXPECT_EQ(view->recorderView(), static_cast<RecorderViewCalls*>(recorder));
    EXPECT_EQ(recorder->parentWidget(), static_cast<QWidget*>(view->multiContainerView()));
    EXPECT_TRUE(sameRect(recorder->frame(), QRectF(45, 45, 180, 42)));
    // Two different states: isHidden is the widget's, isShowRecorderView is the overlay's
    // intention. They part during a fade-out, where the intention is false at once and the widget
    // is hidden about half a second later.
    EXPECT_TRUE(recorder->isHidden());
    EXPECT_FALSE(recorder->isShowRecorderView());
    // A new overlay: the start button only, the stop button disabled, 140 wide.
    EXPECT_EQ(recorder->statusTextLabel()->text(), QStringLiteral("录制"));
    EXPECT_FALSE(recorder->startButton()->isHidden());
    EXPECT_TRUE(recorder->pauseButton()->isHidden());
    EXPECT_TRUE(recorder->stopedButton()->isHidden());
    EXPECT_FALSE(recorder->stopedButton()->isEnabled());
    // The background is 140 wide inside an overlay of 180. The remaining 40 are for the state in
    // which two buttons stand before the text.
    EXPECT_TRUE(sameRect(recorder->backView()->frame(), QRectF(0, 0, 140, 42)));
    EXPECT_TRUE(recorder->startButton()->imageNormal() && recorder->startButton()->imageNormal()->hasImage());
    EXPECT_TRUE(recorder->stopedButton()->imageDisable() && recorder->stopedButton()->imageDisable()->hasImage());
}

TEST_F(RecorderViewTest, TheStatusBitsGiveTheButtonsTextAndWidth) {
    // With both bits set the paused one wins, so 0x3 gives the same row as 0x2. The label moves
    // with the number of buttons: behind one it starts at 12 + 32 + 8 = 52, behind two at 52 + 32
    // + 8 = 92. Its 88 added to that gives the width, 140 or 180.
    const struct {
        qint64 status;
        const char* text;
        double width;
        bool start, pause, stop;
        double labelX;
    } cases[] = {{0, "录制", 140, true, false, false, 52},
                 {0x1, "录制中", 180, false, true, true, 92},
                 {0x2, "已暂停", 180, true, false, true, 92},
                 {0x3, "已暂停", 180, true, false, true, 92}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        center->setRecordingStatus(c.status);
        // Setting the status on the center is followed by this call, which makes the overlay fetch
        // it. All rows run on the same overlay, so each must also undo what the row before it
        // showed.
        recorder->updateRecorderButtonShowState();
        EXPECT_EQ(recorder->mStaus(), c.status);
        EXPECT_EQ(recorder->statusTextLabel()->text(), QString::fromUtf8(c.text));
        EXPECT_TRUE(sameRect(recorder->backView()->frame(), QRectF(0, 0, c.width, 42)));
        EXPECT_TRUE(sameRect(recorder->flashlightView()->frame(), QRectF(0, 0, c.width, 42)));
        EXPECT_EQ(!recorder->startButton()->isHidden(), c.start);
        EXPECT_EQ(!recorder->pauseButton()->isHidden(), c.pause);
        EXPECT_EQ(!recorder->stopedButton()->isHidden(), c.stop);
        EXPECT_EQ(recorder->stopedButton()->isEnabled(), c.stop);
        EXPECT_TRUE(sameRect(recorder->startButton()->frame(), QRectF(12, 5, 32, 32)));
        // The stop button keeps its place even while it is hidden. In the first row the label lies
        // at the same x of 52, which works because the two are not shown together.
        EXPECT_TRUE(sameRect(recorder->stopedButton()->frame(), QRectF(52, 5, 32, 32)));
        EXPECT_TRUE(sameRect(recorder->statusTextLabel()->frame(), QRectF(c.labelX, 5, 88, 32)));
    }
}

TEST_F(RecorderViewTest, TheOrganizerStartsPausesResumesAndStops) {
    joinAs(kMe, VLUserInfo::kRoleOrganizer);
    // The handler is called directly and tells the action from the button it is given. After an
    // accepted request the center's status and the text change at once, without any event posted
    // by the test.
    recorder->recorderStateButtonDidPress(recorder->startButton());
    EXPECT_EQ(center->recordingStatus(), QNMeetingCenter::kRecording);
    EXPECT_EQ(recorder->statusTextLabel()->text(), QStringLiteral("录制中"));
    recorder->recorderStateButtonDidPress(recorder->pauseButton());
    EXPECT_EQ(center->recordingStatus(), QNMeetingCenter::kRecordingPaused);
    EXPECT_EQ(recorder->statusTextLabel()->text(), QStringLiteral("已暂停"));
    recorder->recorderStateButtonDidPress(recorder->startButton());  // resumes
    recorder->recorderStateButtonDidPress(recorder->stopedButton());
    EXPECT_EQ(center->recordingStatus(), 0);
    EXPECT_EQ(recorder->statusTextLabel()->text(), QStringLiteral("录制"));
    // Start, pause, resume and stop make one request each. Resuming sends the same request as
    // starting, so entries 0 and 2 are equal while the pause differs from both.
    ASSERT_EQ(records().size(), 4u);
    EXPECT_NE(records()[0], records()[1]);
    EXPECT_EQ(records()[0], records()[2]);
    // An accepted press shows no message of its own; the organizer's messages come with the status
    // event, as a later test shows.
    EXPECT_EQ(recorder->popoverText(), QString());

    // The engine refuses: the warning, the status as it was.
    FakeEngine::current()->boolAnswers["RoomRecord"] = false;
    // This refused request is the fifth in the list, although the status stays at 0.
    recorder->recorderStateButtonDidPress(recorder->startButton());
    EXPECT_EQ(recorder->popoverText(), QStringLiteral("本次操作不成功，请网络状态后重试"));
    EXPECT_EQ(center->recordingStatus(), 0);

    // Without the server: its text, nothing asked.
    center->setIsMeetingReach(false);
    recorder->recorderStateButtonDidPress(recorder->startButton());
    EXPECT_EQ(recorder->popoverText(), QStringLiteral("本机网络连接已断开"));
    // Still five: without the server the press ends before it reaches the engine, and its text
    // replaces the warning of the refusal.
    EXPECT_EQ(records().size(), 5u);
}

TEST_F(RecorderViewTest, ANonOrganizersPressIsRefusedAndTheOverlayHidesLater) {
    joinAs(kMe, VLUserInfo::kRoleLecturer);
    shown();
    recorder->recorderStateButtonDidPress(recorder->startButton());
    EXPECT_EQ(recorder->popoverText(), QStringLiteral("该操作需要主持人权限"));
    EXPECT_TRUE(records().empty());
    EXPECT_TRUE(recorder->flashlightView()->isBlinking());
    // By the check at 3499 below, 3000 + 3499 = 6499 ms have passed since the first press. Had its
    // 3.5 s still been running, the overlay would have gone 500 ms after the second press.
    clock.advance(3000);
    // A second press starts the 3.5 s again.
    recorder->recorderStateButtonDidPress(recorder->startButton());
    clock.advance(3499);
    drainEvents();
    EXPECT_TRUE(recorder->isShowRecorderView());
    clock.advance(1);
    drainEvents();
    // The intention turns false exactly 3500 ms after the second press; the widget itself is
    // hidden only after the fade.
    EXPECT_FALSE(recorder->isShowRecorderView());
    clock.advance(500);  // the fade
    drainEvents();
    EXPECT_TRUE(recorder->isHidden());
}

TEST_F(RecorderViewTest, StatusEventsTellTheOrganizerAndAFinishedRecordingHides) {
    joinAs(kMe, VLUserInfo::kRoleOrganizer);
    shown();
    // The rows follow one recording from start to end, and each message must replace the one
    // before it. The event carries no payload, so the status has to be on the center before the
    // post.
    const struct {
        qint64 status;
        const char* message;
    } cases[] = {{QNMeetingCenter::kRecording, "录制开始，您的录像将保存在服务器"},
                 {QNMeetingCenter::kRecordingPaused, "录制已暂停"},
                 {0, "录制完成，可在次日的会议记录中查看"}};
    for (const auto& c : cases) {
        center->setRecordingStatus(c.status);
        post(QNNotificationName::didSetRecordingStatus);
        EXPECT_EQ(recorder->popoverText(), QString::fromUtf8(c.message));
    }
    // The finished status has started the hide timer, which the press below must stop.
    EXPECT_TRUE(recorder->hasHideTestTimer());
    // A press by the organizer keeps the overlay.
    recorder->recorderStateButtonDidPress(recorder->startButton());
    EXPECT_FALSE(recorder->hasHideTestTimer());
    // 4000 ms is more than the 3.5 s of the timer, so an overlay still shown means the timer was
    // really dropped.
    clock.advance(4000);
    drainEvents();
    EXPECT_TRUE(recorder->isShowRecorderView());

    // An empty text leaves the message up and its blinking.
    const QString up = recorder->popoverText();
    recorder->showDismissPopoverAlertMessage(QString());
    EXPECT_EQ(recorder->popoverText(), up);

    // Someone else gets the display but no message.
    recorder->closePopoverIfNeeded();
    joinAs(kMe, 0);
    center->setRecordingStatus(QNMeetingCenter::kRecording);
    post(QNNotificationName::didSetRecordingStatus);
    EXPECT_EQ(recorder->statusTextLabel()->text(), QStringLiteral("录制中"));
    EXPECT_EQ(recorder->popoverText(), QString());
    // Leaving reads the status again.
    center->setRecordingStatus(0);
    // The text still says that a recording runs, since the status was changed without an event.
    // The leave event makes the overlay read the center again and find 0.
    post(CenterNotificationName::clearMyselfBroadcastLeave);
    EXPECT_EQ(recorder->statusTextLabel()->text(), QStringLiteral("录制"));
}

TEST_F(RecorderViewTest, TheRecordingRowTogglesAndLosingTheHostRoleHides) {
    joinAs(kMe, VLUserInfo::kRoleOrganizer);
    view->menuCommandWithTag(302, QVariant());
    EXPECT_TRUE(recorder->isShowRecorderView());
    EXPECT_FALSE(recorder->isHidden());
    // The same row hides what it showed. The intention changes within the call, while the widget
    // needs the 500 ms of the fade.
    view->menuCommandWithTag(302, QVariant());
    EXPECT_FALSE(recorder->isShowRecorderView());
    clock.advance(500);
    drainEvents();
    EXPECT_TRUE(recorder->isHidden());

    // Host with a running recording: shown; the role gone: hidden.
    center->setRecordingStatus(QNMeetingCenter::kRecording);
    post(CenterNotificationName::setRoleOrganizer, {{"newRoleOrganizer", QString::number(kMe)}});
    EXPECT_TRUE(recorder->isShowRecorderView());
    // The role is taken from my record before the event is posted, so the overlay finds the new
    // role when it handles the cancellation.
    joinAs(kMe, 0);
    post(CenterNotificationName::cancelRoleOrganizer, {{"oldRoleOrganizer", QString::number(kMe)}});
    EXPECT_FALSE(recorder->isShowRecorderView());
    // Between two others: nothing.
    recorder->showRecorderView();
    post(CenterNotificationName::cancelRoleOrganizer, {{"oldRoleOrganizer", "11"}, {"newRoleOrganizer", "12"}});
    EXPECT_TRUE(recorder->isShowRecorderView());
}
