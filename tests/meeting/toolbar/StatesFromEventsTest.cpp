// The toolbar's items rebuilt from my record on meeting events: roles,
// camera and microphone bits, my raised hand, my bound telephone line, the
// pending requests my record shows fulfilled, and the events that concern
// somebody else.

#include "ToolbarTestSupport.h"
#include "FirstState.h"
#include "center/QNMeetingCenter.h"
#include "meeting/toolbar/QNLeftToolBarView.h"
#include "records/QNUserSession.h"
#include "records/VLUserInfo.h"
#include "ui/QNBaseButton.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// My user id in these tests; the role event that names "7" as the old lecturer means me.
constexpr qint64 kMe = 7;

// The tests build the toolbar column alone, without a meeting window. They write user records into
// the shared center and then post an event, upon which the column reads my record and sets its
// items. A changed record alone leaves the column as it was until such an event arrives.
class StatesFromEventsTest : public nk::test::FirstStateTest {
protected:
    void SetUp() override {
        column = std::make_unique<QNLeftToolBarView>(QRectF(0, 0, 128, 900));
    }
    // The column goes before the events are drained, so whatever its destruction leaves in the
    // queue is handled inside the same test.
    void TearDown() override {
        column.reset();
        drainEvents();
    }
    std::shared_ptr<QNUserSession> user(qint64 id, qint64 role, quint32 status, qint64 type = 0) {
        return toolbarTestUser(id, role, status, type);
    }
    // Only prepares the center: my id, then my record. The returned session is not kept here; a
    // test that needs it fetches it by kMe.
    void me(qint64 role, quint32 status, qint64 type = 0) {
        QNMeetingCenter::sharedInstance()->setMyUserID(kMe);
        user(kMe, role, status, type);
    }
    void post(const char* name, const QVariantMap& object = {}) {
        nk::NotificationCenter::defaultCenter().post(QString::fromLatin1(name), object);
    }
    // The event without any payload, which still makes the column rebuild.
    void update() { post("broadcastManager:didUpdateUserInfo:updateFlag:"); }
    std::unique_ptr<QNLeftToolBarView> column;
};

}  // namespace

TEST_F(StatesFromEventsTest, RolesAndDevicesGiveTheItemsTheirButtonsAndStates) {
    // Across these rows 0x1 goes with an enabled microphone button and 0x2 with the camera's
    // triangle, while the camera's main button is enabled for the host alone. An open microphone,
    // 0x4, gives state 1 unless 0x10 mutes it, as in the third row. The last row reaches video
    // state 1 through 0x2000 although the open bit 0x8 is not set.
    const struct {
        qint64 role;
        quint32 status;
        bool shareEnabled, handShown, videoMain, videoTriangle, audioMain;
        qint64 videoState, audioState, handState;
    } rows[] = {
        // host, camera open, microphone open
        {VLUserInfo::kRoleOrganizer, 0x1 | 0x2 | 0x4 | 0x8, true, false, true, true, true, 1, 1, 0},
        // presenter without devices
        {VLUserInfo::kRoleLecturer, 0, true, false, false, false, false, 0, 0, 0},
        // attendee with a camera, hand raised, microphone open but muted
        {0, 0x1 | 0x2 | 0x4 | 0x10 | 0x8000, false, true, false, true, true, 0, 0, 1},
        // attendee: camera closed but my video activated
        {0, 0x2 | 0x2000, false, true, false, true, false, 1, 0, 0},
    };
    // One column goes through all rows, so a rebuild must also take back what the row before had
    // enabled, shown or set.
    for (const auto& row : rows) {
        me(row.role, row.status);
        update();
        EXPECT_EQ(column->shareItem()->leftBaseButton()->isEnabled(), row.shareEnabled) << row.status;
        EXPECT_EQ(column->shareItem()->rightBaseButton()->isEnabled(), row.shareEnabled);
        // The share item is disabled for an attendee but stays in place, whereas the hand item is
        // hidden and disabled together.
        EXPECT_FALSE(column->shareItem()->isHidden());
        EXPECT_EQ(!column->handItem()->isHidden(), row.handShown) << row.status;
        EXPECT_EQ(column->handItem()->leftBaseButton()->isEnabled(), row.handShown);
        EXPECT_EQ(column->videoItem()->leftBaseButton()->isEnabled(), row.videoMain) << row.status;
        EXPECT_EQ(column->videoItem()->rightBaseButton()->isEnabled(), row.videoTriangle) << row.status;
        EXPECT_EQ(column->audioItem()->leftBaseButton()->isEnabled(), row.audioMain) << row.status;
        EXPECT_TRUE(column->audioItem()->rightBaseButton()->isEnabled());
        EXPECT_EQ(column->videoItem()->itemState(), row.videoState) << row.status;
        EXPECT_EQ(column->audioItem()->itemState(), row.audioState) << row.status;
        EXPECT_EQ(column->handItem()->itemState(), row.handState) << row.status;
        EXPECT_EQ(column->audioItem()->itemTag(), 1);
    }
}

TEST_F(StatesFromEventsTest, ABoundTelephoneLineWaitsForItsParticipantThenTakesTagThree) {
    me(0, 0x1 | 0x4);
    update();
    auto mine = QNMeetingCenter::sharedInstance()->getUserSessionByID(kMe);
    mine->setUserPhoneID(90);
    update();  // the telephone participant is not known yet
    EXPECT_EQ(column->audioItem()->itemTag(), 1);
    EXPECT_EQ(column->audioItem()->itemState(), 1);
    // The same bits 0x4 and 0x10 gave state 0 for my own microphone in the table above; on the
    // telephone line the mute does not count and the state is 1.
    user(90, 0, 0x4 | 0x10, VLUserInfo::kUserTypeTelephone);  // open, muted: still open
    // The new participant is not me, yet the column rebuilds, because 90 is the line bound to my
    // record.
    post("broadcastManager:didReceiveOtherUser:", {{"newUserID", "90"}});
    EXPECT_EQ(column->audioItem()->itemTag(), 3);
    EXPECT_EQ(column->audioItem()->itemState(), 1);
    // The event alone brings tag 1 back; the test changes no record before it.
    post("didLoseMyTelphoneNumberUser:");
    EXPECT_EQ(column->audioItem()->itemTag(), 1);
}

TEST_F(StatesFromEventsTest, OnlyEventsAboutMeOrMyRolesRebuild) {
    me(0, 0x8000);
    // Without a rebuild the hand item keeps its first state, 1.
    column->handItem()->setItemState(0);
    post("broadcastManager:didReceiveOtherUser:", {{"newUserID", "55"}});
    post("broadcastManager:SetRoleLecturer", {{"userID", "55"}, {"oldRoleLecturer", "56"}, {"newRoleLecturer", "55"}});
    post("broadcastManager:didReceiveBroadcastInfoKey:value:", {{"key", "mute.all"}});
    // An id that is not a number must be passed over like a stranger's.
    post("broadcastManager:didReceiveOtherUser:", {{"newUserID", "x"}});
    EXPECT_EQ(column->handItem()->itemState(), 0);
    // The same event as before, except that the old lecturer is now me: losing the role concerns
    // me as much as gaining it.
    post("broadcastManager:SetRoleLecturer", {{"userID", "55"}, {"oldRoleLecturer", "7"}, {"newRoleLecturer", "55"}});
    EXPECT_EQ(column->handItem()->itemState(), 1);
}

TEST_F(StatesFromEventsTest, APendingHandRequestEndsWhenMyRecordShowsIt) {
    me(0, 0);
    auto mine = QNMeetingCenter::sharedInstance()->getUserSessionByID(kMe);
    column->startHandUpAnimating(true);
    // The copy keeps the request alive after the session drops it, so its waiting state can still
    // be read at the end.
    const std::shared_ptr<QNPendingRequest> request = mine->pendingRequest(QNPendingRequest::Kind::HandUp, true);
    ASSERT_TRUE(request);
    update();  // the hand is still down: pending
    EXPECT_TRUE(column->handItem()->isProgressAnimation());
    EXPECT_EQ(mine->pendingRequest(QNPendingRequest::Kind::HandUp, true), request);
    // Sets the raised hand in my record by hand. The rebuild that follows finds the request
    // fulfilled, stops the spinner, removes the request from my session and ends its waiting.
    mine->userInfo()->setStatus(0x8000);
    update();
    EXPECT_FALSE(column->handItem()->isProgressAnimation());
    EXPECT_EQ(mine->pendingRequest(QNPendingRequest::Kind::HandUp, true), nullptr);
    EXPECT_FALSE(request->isWaiting());
    // Outside a meeting a rebuild only stops the spinners.
    column->videoItem()->startAnimation();
    QNMeetingCenter::sharedInstance()->setMyUserID(0);
    update();
    EXPECT_FALSE(column->videoItem()->isProgressAnimation());
}
