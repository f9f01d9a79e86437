#include "CenterTest.h"
#include "center/CameraEngineCalls.h"
#include "util/QNNetworkReachability.h"

#include <QCoreApplication>
#include <algorithm>
#include <gtest/gtest.h>

using Texts = std::vector<std::string>;

namespace {

constexpr qint64 kMe = 11;
constexpr qint64 kAttendee = 20;  // a computer with microphone and camera
constexpr qint64 kPresenter = 21;
constexpr qint64 kWeb = 22;        // a web client with a microphone
constexpr qint64 kWithLine = 23;   // paired with line 900
constexpr qint64 kLine = 900;

// The values are the roles themselves, which lets meeting() cast them straight into my record.
enum class Me : qint64 { Host = VLUserInfo::kRoleOrganizer, Presenter = VLUserInfo::kRoleLecturer, Attendee = 8 };

}  // namespace

class CenterHostActionsTest : public CenterTest {
protected:
    void SetUp() override {
        CenterTest::SetUp();
        QNNetworkReachability::sharedInstance()->setIsServerReach(true);
        // Called for its side effect: the fake engine has to exist before the first request.
        engine();
    }
    void TearDown() override {
        QNNetworkReachability::sharedInstance()->setIsServerReach(false);
        CenterTest::TearDown();
    }
    void meeting(Me role) {
        center->setMyUserID(kMe);
        add(kMe, qint64(role), 0, VLUserInfo::kStatusHasMicrophone);
        add(kAttendee, 8, 0, VLUserInfo::kStatusHasMicrophone | VLUserInfo::kStatusHasCamera);
        add(kPresenter, VLUserInfo::kRoleLecturer, 0, VLUserInfo::kStatusHasMicrophone);
        add(kWeb, 8, 1, VLUserInfo::kStatusHasMicrophone);
        add(kWithLine, 8, 0, VLUserInfo::kStatusHasMicrophone)->setUserPhoneID(kLine);
        add(kLine, 8, VLUserInfo::kUserTypeTelephone, VLUserInfo::kStatusHasMicrophone);
        // Drops whatever building the meeting has logged, so a test sees only the requests of its
        // own action.
        engine()->calls.clear();
    }
    // Joins the user first and then gives the session a record with the wanted type and status.
    // The entry in the engine's table is what lets a later GetUserInfoByID find the user; ejecting
    // depends on it. Calling it again for the same id changes the type, as the presenter table
    // does with user 30.
    std::shared_ptr<QNUserSession> add(qint64 id, qint64 role, qint64 type, quint32 status) {
        auto info = record(id, role);
        info->setUserType(type);
        info->setStatus(status);
        auto session = join(id, role);
        session->updateSessionUserInfo(info);
        engine()->users[id].userID = id;
        return session;
    }
};

// Who may open or close whose audio, and which engine slots each reaches.
TEST_F(CenterHostActionsTest, TheAudioActionByRoleTargetAndMuteAll) {
    struct Case {
        Me me;
        bool muteAll;
        bool open;
        qint64 target;
        bool answer;
        Texts reached;
    };
    const Case cases[] = {
        {Me::Host, false, true, kAttendee, true, {"RoomOpenUserAudio(20)"}},
        {Me::Host, true, true, kAttendee, true, {"RoomOpenUserAudio(20)"}},
        {Me::Host, false, false, kAttendee, true, {"RoomCloseUserAudio(20)"}},
        {Me::Host, false, true, kWeb, true, {"RoomInvateUserAudio(22, true)", "RoomOpenUserAudio(22)"}},
        {Me::Host, false, false, kWeb, true, {"RoomInvateUserAudio(22, false)", "RoomCloseUserAudio(22)"}},
        {Me::Host, false, true, kWithLine, true, {"RoomOpenUserAudio(900)", "RoomOpenUserAudio(23)"}},
        {Me::Presenter, true, true, kMe, true, {"RoomOpenUserAudio(11)"}},
        {Me::Presenter, true, true, kAttendee, false, {}},
        {Me::Presenter, false, true, kAttendee, false, {}},
        {Me::Attendee, true, true, kMe, false, {}},
        {Me::Attendee, true, false, kMe, true, {"RoomCloseUserAudio(11)"}},
        {Me::Attendee, false, true, kMe, true, {"RoomOpenUserAudio(11)"}},
        {Me::Attendee, false, false, kAttendee, false, {}},
        {Me::Host, false, true, 0, false, {}},
        {Me::Host, false, true, 77, false, {}},  // no session
    };
    for (const Case& c : cases) {
        // Drops the sessions and the mute-all state of the previous row. It also zeroes my user
        // id, so meeting() has to come after it.
        center->cleanAllParlonInfoWhenLeaveSelf();
        meeting(c.me);
        center->setIsAllMuteState(c.muteAll);
        const std::string label = "me " + std::to_string(qint64(c.me)) + (c.muteAll ? " mute-all" : "") +
                                  (c.open ? " opens " : " closes ") + std::to_string(c.target);
        EXPECT_EQ(center->managerUserAudioTouchUpInside(c.open, c.target), c.answer) << label;
        EXPECT_EQ(requests(), c.reached) << label;
    }
}

TEST_F(CenterHostActionsTest, NoAudioActionWhileMediaPlaysOrTheServerIsUnreachable) {
    meeting(Me::Host);
    center->setActiveLodVideoUserID(5);
    center->setLodVideoStatus(QNMeetingCenter::kLodPlaying);
    EXPECT_FALSE(center->managerUserAudioTouchUpInside(true, kAttendee));
    // Playback leaves the playing state before the server goes away, so the refusals below do not
    // rest on playing media.
    center->setLodVideoStatus(QNMeetingCenter::kLodPaused);
    QNNetworkReachability::sharedInstance()->setIsServerReach(false);
    EXPECT_FALSE(center->managerUserAudioTouchUpInside(true, kAttendee));
    EXPECT_FALSE(center->lectureTouchUpInsideByUserID(kAttendee));
    EXPECT_FALSE(center->ejectUserTouchUpInsideByUserID(kAttendee));
    EXPECT_EQ(requests(), Texts{});
    // Delivers them while the fixture still stands, so none is left for a later test.
    QCoreApplication::processEvents();  // the queued banners
}

TEST_F(CenterHostActionsTest, WhoCanPresent) {
    meeting(Me::Host);
    struct Case {
        qint64 type;
        bool can;
    };
    // Of the types 0 to 12 only 0, 7, 9 and 11 may present. Being odd is not enough: 1, 3 and 5
    // are refused.
    const Case cases[] = {{0, true}, {1, false}, {2, false}, {3, false}, {4, false}, {5, false}, {6, false},
                          {7, true}, {8, false}, {9, true}, {10, false}, {11, true}, {12, false}};
    for (const Case& c : cases) {
        add(30, 8, c.type, 0);
        EXPECT_EQ(center->isCanChangeUserRoleLecturerByID(30), c.can) << c.type;
    }
    EXPECT_FALSE(center->isCanChangeUserRoleLecturerByID(0));
    EXPECT_FALSE(center->isCanChangeUserRoleLecturerByID(77));
    center->insertOrUpdateUserSessionByInfo(nullptr);
    center->insertUserSessionByID(78);  // a session without a record
    EXPECT_FALSE(center->isCanChangeUserRoleLecturerByID(78));
}

TEST_F(CenterHostActionsTest, ThePresenterToggle) {
    meeting(Me::Host);
    // A raised hand is lowered first, then the role granted and the devices opened.
    auto attendee = center->getUserSessionByID(kAttendee);
    // Adds the raised hand to the microphone and camera bits. Those bits must stay, since they
    // decide which devices are opened after the grant.
    attendee->userInfo()->setStatus(attendee->userInfo()->status() | VLUserInfo::kStatusHandup);
    EXPECT_TRUE(center->lectureTouchUpInsideByUserID(kAttendee));
    EXPECT_EQ(requests(), (Texts{"RoomSetData(\"handdown.userid\", 20)", "RoomGrantPresentor(20)",
                                 "RoomOpenUserAudio(20)", "RoomOpenUserVideo(20)", "RoomOpenUserVideo(20)",
                                 "VideoActive(20, true)"}));
    // A paired line speaks instead of the participant's own microphone.
    engine()->calls.clear();
    EXPECT_TRUE(center->lectureTouchUpInsideByUserID(kWithLine));
    // User 23 has no raised hand and no camera, so neither a hand-down nor a video request
    // appears.
    EXPECT_EQ(requests(), (Texts{"RoomGrantPresentor(23)", "RoomOpenUserAudio(900)"}));
    // A web client cannot present; its hand is still lowered.
    engine()->calls.clear();
    center->getUserSessionByID(kWeb)->userInfo()->setStatus(VLUserInfo::kStatusHandup);
    EXPECT_FALSE(center->lectureTouchUpInsideByUserID(kWeb));
    EXPECT_EQ(requests(), (Texts{"RoomSetData(\"handdown.userid\", 22)"}));
    // The current presenter's role goes back to the host.
    engine()->calls.clear();
    // User 21 still counts as presenter in spite of the grants above. Taking the role back is a
    // grant to the host, here me, and opens no device.
    EXPECT_TRUE(center->lectureTouchUpInsideByUserID(kPresenter));
    EXPECT_EQ(requests(), (Texts{"RoomGrantPresentor(11)"}));
    // A grant that the engine refuses makes the whole toggle answer false.
    engine()->boolAnswers["RoomGrantPresentor"] = false;
    EXPECT_FALSE(center->lectureTouchUpInsideByUserID(kPresenter));
}

// Making myself presenter opens my microphone, and asks for my camera: the
// capture start it brings waits for my consent like a host's request.
struct ConsentRecorder final : CameraEngineCalls {
    int allowed = 0;
    void allowCaptureStart() override { ++allowed; }
};

TEST_F(CenterHostActionsTest, MakingMyselfPresenterAsksForMyCamera) {
    ConsentRecorder camera;
    CameraEngineCalls::install(&camera);
    meeting(Me::Host);
    // meeting() gives me a microphone only; without the camera bit no video request would be made.
    center->getUserSessionByID(kMe)->userInfo()->setStatus(VLUserInfo::kStatusHasMicrophone | VLUserInfo::kStatusHasCamera);
    EXPECT_TRUE(center->lectureTouchUpInsideByUserID(kMe));
    EXPECT_EQ(requests(), (Texts{"RoomGrantPresentor(11)", "RoomOpenUserAudio(11)", "RoomOpenUserVideo(11)",
                                 "RoomOpenUserVideo(11)", "VideoActive(11, true)"}));
    // Unlike openUserCamera with my own id, the toggle gives no allowance, even though it requests
    // my video.
    EXPECT_EQ(camera.allowed, 0);
    // Another participant's camera is the host's request to that participant.
    EXPECT_TRUE(center->lectureTouchUpInsideByUserID(kAttendee));
    EXPECT_EQ(camera.allowed, 0);
    CameraEngineCalls::install(nullptr);
}

TEST_F(CenterHostActionsTest, ThePresenterToggleWithoutAHostAsksNothing) {
    meeting(Me::Attendee);
    // Replaces the whole status, so user 20 has no microphone or camera left and the grant is the
    // only request.
    center->getUserSessionByID(kAttendee)->userInfo()->setStatus(VLUserInfo::kStatusHandup);
    EXPECT_FALSE(center->lectureTouchUpInsideByUserID(kPresenter));
    // Not host: a raised hand is left to the host.
    EXPECT_TRUE(center->lectureTouchUpInsideByUserID(kAttendee));
    EXPECT_EQ(requests(), (Texts{"RoomGrantPresentor(20)"}));
}

TEST_F(CenterHostActionsTest, EjectingTakesThePairedLineFirst) {
    meeting(Me::Host);
    EXPECT_TRUE(center->ejectUserTouchUpInsideByUserID(kWithLine));
    // Each ejection looks the user up first and goes on only if the engine knows the id. For 77
    // the log therefore ends after the lookup.
    EXPECT_EQ(requests(), (Texts{"GetUserInfoByID(900)", "RoomEjectUser(900, false)", "GetUserInfoByID(23)",
                                 "RoomEjectUser(23, false)"}));
    engine()->calls.clear();
    EXPECT_FALSE(center->ejectUserTouchUpInsideByUserID(77));  // the engine does not know it
    EXPECT_EQ(requests(), (Texts{"GetUserInfoByID(77)"}));
    EXPECT_FALSE(center->ejectUserTouchUpInsideByUserID(0));
}

TEST_F(CenterHostActionsTest, MuteAllFalseDoesNothing) {
    meeting(Me::Host);
    // False is not the reverse of mute-all: it reopens nothing.
    center->managerMuteAllUserAndTelPhoneAudio(false);
    EXPECT_EQ(requests(), Texts{});
}

// Mute-all closes the telephone lines of attendees and lines without a
// parent; the host's and the presenter's own lines stay open.
TEST_F(CenterHostActionsTest, MuteAllKeepsTheHostsAndThePresentersLines) {
    meeting(Me::Host);
    struct Line {
        qint64 id;
        qint64 parent;  // 0: none
        bool closed;
    };
    const Line lines[] = {{901, kMe, false}, {902, kPresenter, false}, {903, kAttendee, true}, {904, 0, true}};
    for (const Line& line : lines) {
        // The lines join with an open microphone, so there is something to close.
        add(line.id, 8, VLUserInfo::kUserTypeTelephone, VLUserInfo::kStatusHasMicrophone | VLUserInfo::kStatusMicrophoneOpen);
        // Here a line is tied to its parent through the text in the parent's record, "901" for
        // example, and not through setUserPhoneID as in meeting().
        if (line.parent != 0) center->getUserSessionByID(line.parent)->userInfo()->setStrUserData(QString::number(line.id));
    }
    engine()->calls.clear();
    EXPECT_TRUE(center->managerMuteAllUserAndTelPhoneAudio(true));
    const Texts reached = requests();
    for (const Line& line : lines) {
        const std::string close = "RoomCloseUserAudio(" + std::to_string(line.id) + ")";
        // Counts single requests and not the whole log, because mute-all may reach other slots
        // too. A line that must close has to be closed exactly once.
        EXPECT_EQ(std::count(reached.begin(), reached.end(), close), line.closed ? 1 : 0) << "the line of " << line.parent;
    }
}
