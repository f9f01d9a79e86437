// The toolbar's presses on the audio, video and hand items in the main
// meeting window, on the recording engine and a manual clock: who may press
// what, what is sent, the pending record in my session with its spinner,
// and how the request ends (my record, a stop, the 8 s time-out).

#include "../window/MeetingWindowTest.h"
#include "meeting/toolbar/QNLeftToolBarView.h"
#include "records/QNUserSession.h"
#include "records/VLUserInfo.h"
#include "ui/QNBaseButton.h"

#include <QTest>

namespace {

constexpr qint64 kMe = 7;
using Kind = QNPendingRequest::Kind;

class PendingRequestsTest : public MeetingWindowTest {
protected:
    void SetUp() override {
        MeetingWindowTest::SetUp();
        connectEngine();
        toolbar = view->leftToolBarView();
        // The items' messages need their window on screen; its first move
        // (which closes messages) comes before the test's.
        controller->window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(controller->window()));
        drainEvents();
    }
    // Me with `role` and the status bits, my session's flags as given.
    std::shared_ptr<QNUserSession> meAs(qint64 role, quint32 status, const QVariantMap& flags = {}) {
        joinAs(kMe, role);
        const auto session = center->getUserSessionByID(kMe);
        session->userInfo()->setStatus(status);
        for (auto it = flags.begin(); it != flags.end(); ++it) session->statusInfo().insert(it.key(), it.value());
        return session;
    }
    QVariantMap& status() { return center->getUserSessionByID(kMe)->statusInfo(); }
    // The toolbar's pending request of `kind` in my session, or null.
    std::shared_ptr<QNPendingRequest> pending(Kind kind) {
        const auto me = center->getUserSessionByID(kMe);
        return me ? me->pendingRequest(kind, true) : nullptr;
    }
    // "1" to open, "0" to close, "" without a request.
    QString want(Kind kind) {
        const auto request = pending(kind);
        return request ? (request->wantOpen() ? QStringLiteral("1") : QStringLiteral("0")) : QString();
    }
    bool hasAnyKey(Kind kind) { return pending(kind) != nullptr; }
    size_t engineCalls() { return FakeEngine::current() ? FakeEngine::current()->calls.size() : 0; }
    std::vector<std::string> calls(const std::string& prefix) { return FakeEngine::current()->texts(prefix); }

    QNLeftToolBarView* toolbar = nullptr;
};

}  // namespace

TEST_F(PendingRequestsTest, TheHandPressRaisesRecordsAndTimesOutWithItsMessage) {
    meAs(0, 0);
    QNLeftToolBarItemView* hand = toolbar->handItem();
    toolbar->leftItemButtonTouchUpInside(hand);
    EXPECT_EQ(calls("RoomHandup"), (std::vector<std::string>{"RoomHandup(\"\")"}));
    EXPECT_EQ(want(Kind::HandUp), QStringLiteral("1"));
    ASSERT_TRUE(pending(Kind::HandUp));
    EXPECT_TRUE(pending(Kind::HandUp)->isWaiting());
    EXPECT_TRUE(pending(Kind::HandUp)->workDate().isValid());
    EXPECT_EQ(center->getUserSessionByID(kMe)->pendingRequest(Kind::HandUp, false), nullptr) << "not the list's";
    EXPECT_TRUE(hand->isProgressAnimation());
    EXPECT_TRUE(hand->leftBaseButton()->isHidden());

    clock.advance(QNLeftToolBarView::kRequestTimeOutMs - 1);
    EXPECT_EQ(hand->popoverText(), QString());
    clock.advance(1);  // my record still shows the hand lowered
    EXPECT_EQ(hand->popoverText(), QStringLiteral("您的举手广播操作超时"));
    EXPECT_FALSE(hasAnyKey(Kind::HandUp));
    EXPECT_FALSE(hand->isProgressAnimation());
    EXPECT_FALSE(hand->leftBaseButton()->isHidden());
}

TEST_F(PendingRequestsTest, WithTheHandRaisedThePressLowersAndTheRecordEndsTheRequestQuietly) {
    meAs(0, VLUserInfo::kStatusHandup);
    toolbar->leftItemButtonTouchUpInside(toolbar->handItem());
    EXPECT_EQ(calls("RoomHanddown").size(), 1u);
    EXPECT_EQ(want(Kind::HandUp), QStringLiteral("0"));
    const std::shared_ptr<QNPendingRequest> first = pending(Kind::HandUp);
    // A second start keeps the first request and its timer.
    toolbar->startHandUpAnimating(true);
    EXPECT_EQ(want(Kind::HandUp), QStringLiteral("0"));
    EXPECT_EQ(pending(Kind::HandUp), first);

    center->getUserSessionByID(kMe)->userInfo()->setStatus(0);
    nk::NotificationCenter::defaultCenter().post(QStringLiteral("broadcastManager:didUpdateUserInfo:updateFlag:"),
                                                 QVariantMap());
    EXPECT_FALSE(hasAnyKey(Kind::HandUp));
    EXPECT_FALSE(toolbar->handItem()->isProgressAnimation());
    clock.advance(QNLeftToolBarView::kRequestTimeOutMs);
    EXPECT_EQ(toolbar->handItem()->popoverText(), QString());
}

TEST_F(PendingRequestsTest, WhoMayPressTheAudioAndVideoItemsAndWhatIsSent) {
    const struct {
        const char* name;
        qint64 role;
        const char* flag;  // the session's permission flag, null: absent
        bool muteAll;
        qint64 tag;
        qint64 state;
        bool sends;
        const char* message;
        const char* flagKey = "micphoneButton";
    } cases[] = {
        {"attendee without a flag, quietly", 0, nullptr, false, 1, 0, false, ""},
        {"attendee with NO, quietly", 0, "NO", false, 1, 0, false, ""},
        {"attendee with YES opens", 0, "YES", false, 1, 0, true, ""},
        {"attendee with YES under mute-all", 0, "YES", true, 1, 0, false, "主持人已打开全体静音"},
        {"attendee with YES closes under mute-all", 0, "YES", true, 1, 1, true, ""},
        {"host without a flag opens under mute-all", VLUserInfo::kRoleOrganizer, nullptr, true, 1, 0, true, ""},
        {"presenter without a flag opens", VLUserInfo::kRoleLecturer, nullptr, false, 1, 0, true, ""},
        {"attendee's telephone line without its flag", 0, "YES", false, 3, 0, false, ""},
        {"attendee's camera without its flag", 0, "YES", false, 4, 0, false, ""},
        {"attendee's camera with its own flag opens", 0, "YES", false, 4, 0, true, "", "cameraButton"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QVariantMap flags;
        if (c.flag) flags.insert(QString::fromLatin1(c.flagKey), QString::fromLatin1(c.flag));
        const auto session = meAs(c.role, VLUserInfo::kStatusHasMicrophone | VLUserInfo::kStatusHasCamera |
                                              (c.state ? VLUserInfo::kStatusMicrophoneOpen : 0u), flags);
        center->setIsAllMuteState(c.muteAll);
        QNLeftToolBarItemView* item = c.tag == 4 ? toolbar->videoItem() : toolbar->audioItem();
        item->closePopoverIfNeeded();
        if (c.tag != 4) item->setItemTag(c.tag);
        item->setItemState(c.state);
        const size_t before = engineCalls();
        toolbar->leftItemButtonTouchUpInside(item);
        EXPECT_EQ(engineCalls() > before, c.sends);
        EXPECT_EQ(item->popoverText(), QString::fromUtf8(c.message));
        const Kind kind = c.tag == 4 ? Kind::Camera : Kind::Micphone;
        EXPECT_EQ(hasAnyKey(kind), c.sends);
        EXPECT_EQ(item->isProgressAnimation(), c.sends);
        if (c.sends) {
            EXPECT_EQ(want(kind), c.state ? QStringLiteral("0") : QStringLiteral("1"));
        }
        toolbar->stopMicphoneAnimating();
        toolbar->stopCameraAnimating();
        session->statusInfo().clear();
        center->setIsAllMuteState(false);
    }
}

TEST_F(PendingRequestsTest, WithoutMyIdOrTheServerNothingIsSentAndTheItemSaysWhy) {
    QNLeftToolBarItemView* hand = toolbar->handItem();
    const size_t before = engineCalls();
    toolbar->leftItemButtonTouchUpInside(hand);
    EXPECT_EQ(hand->popoverText(), QStringLiteral("用户标识不能为空，请先确认用户是否已经入会"));
    toolbar->startHandUpAnimating(true);  // without my id: not even the spinner
    EXPECT_FALSE(hand->isProgressAnimation());

    meAs(0, 0);
    center->setIsMeetingReach(false);
    toolbar->leftItemButtonTouchUpInside(hand);
    EXPECT_EQ(hand->popoverText(), QStringLiteral("本机网络连接已断开"));
    EXPECT_EQ(engineCalls(), before);
    EXPECT_FALSE(hasAnyKey(Kind::HandUp));

    // Without a camera the video press does nothing.
    center->setIsMeetingReach(true);
    status().insert(QStringLiteral("cameraButton"), QStringLiteral("YES"));
    toolbar->leftItemButtonTouchUpInside(toolbar->videoItem());
    EXPECT_EQ(engineCalls(), before);
    EXPECT_EQ(toolbar->videoItem()->popoverText(), QString());
}

TEST_F(PendingRequestsTest, TheCameraPressOpensAndATimeOutWithTheWantedStateEndsQuietly) {
    meAs(VLUserInfo::kRoleOrganizer, VLUserInfo::kStatusHasCamera);
    QNLeftToolBarItemView* video = toolbar->videoItem();
    toolbar->leftItemButtonTouchUpInside(video);
    EXPECT_EQ(want(Kind::Camera), QStringLiteral("1"));
    // Left the meeting: the spinners stop, the record and its timer stay.
    toolbar->onlyStopAllUIAnimation();
    EXPECT_FALSE(video->isProgressAnimation());
    EXPECT_TRUE(hasAnyKey(Kind::Camera));
    center->getUserSessionByID(kMe)->userInfo()->setStatus(VLUserInfo::kStatusHasCamera | VLUserInfo::kStatusCameraOpen);
    clock.advance(QNLeftToolBarView::kRequestTimeOutMs);
    EXPECT_FALSE(hasAnyKey(Kind::Camera));
    EXPECT_EQ(video->popoverText(), QString());
}

TEST_F(PendingRequestsTest, AnUnconfirmedCameraRequestTimesOutWithItsMessage) {
    meAs(VLUserInfo::kRoleOrganizer, VLUserInfo::kStatusHasCamera);
    QNLeftToolBarItemView* video = toolbar->videoItem();
    toolbar->leftItemButtonTouchUpInside(video);
    ASSERT_EQ(want(Kind::Camera), QStringLiteral("1"));
    clock.advance(QNLeftToolBarView::kRequestTimeOutMs);
    EXPECT_EQ(video->popoverText(), QStringLiteral("您的视频广播操作超时"));
    EXPECT_FALSE(hasAnyKey(Kind::Camera));
    EXPECT_FALSE(video->isProgressAnimation());
}

TEST_F(PendingRequestsTest, ClearedRecordsAndAnEndWithoutARequestLeaveTheTimerNothingToDo) {
    const auto session = meAs(0, 0);
    toolbar->startMicphoneAnimating(true);
    const std::shared_ptr<QNPendingRequest> handle = pending(Kind::Micphone);
    ASSERT_TRUE(handle);
    // My participant lost: the session drops the toolbar's records itself.
    session->cleanStatusInfoToolBarTestTimerOut();
    EXPECT_FALSE(hasAnyKey(Kind::Micphone));
    EXPECT_TRUE(toolbar->audioItem()->isProgressAnimation());  // the spinner is not the session's
    clock.advance(QNLeftToolBarView::kRequestTimeOutMs);
    EXPECT_EQ(toolbar->audioItem()->popoverText(), QString());
    EXPECT_FALSE(handle->isWaiting());  // cancelled

    toolbar->stopMicphoneAnimating(true);  // no request: only the spinner stops
    EXPECT_FALSE(toolbar->audioItem()->isProgressAnimation());
}

TEST_F(PendingRequestsTest, AMicrophoneTimeOutOfATelephoneSessionComparesItsPairedLine) {
    // My session is itself a telephone participant's whose pair is gone.
    const auto session = meAs(0, VLUserInfo::kStatusMicrophoneOpen);
    session->userInfo()->setUserType(12);
    session->setUserPhoneID(99);
    toolbar->startMicphoneAnimating(true);
    clock.advance(QNLeftToolBarView::kRequestTimeOutMs);
    EXPECT_EQ(toolbar->audioItem()->popoverText(), QStringLiteral("您的音频广播操作超时"));
    EXPECT_FALSE(hasAnyKey(Kind::Micphone));
}
