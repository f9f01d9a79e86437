/*
 * Follows the center through a meeting's life: connect, join, reconnect, refused check after a
 * join, and leave. Some steps call the center directly; others enter through the fake engine's
 * room sink and so pass through the manager and the recording dispatch as well. Effects are read
 * from three places: the center's own state, the engine slots called, and the journal shared by
 * the dispatch and the fake login. Alerts are queued, so a test that expects one must drain the
 * event loop first.
 */
#include "CenterTest.h"
#include "RecordingDispatch.h"
#include "center/CenterDefaultsKeys.h"
#include "center/QuickLoginCalls.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "util/QNNetworkReachability.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using Texts = std::vector<std::string>;
using Center = QNMeetingCenter;

namespace {

// Stands in for the login service: it journals each request and keeps the callbacks, so a test
// decides when and how the answer arrives. It is installed for as long as the object lives.
class FakeQuickLogin final : public QuickLoginCalls {
public:
    // Must be set before the first request, which writes to it without a null check; the fixture
    // does so in SetUp.
    Journal* journal = nullptr;
    // The answer to whether the request could be sent. False plays a request that never leaves.
    bool sends = true;
    Success success;
    Refusal refusal;
    FakeQuickLogin() { QuickLoginCalls::install(this); }
    ~FakeQuickLogin() override { QuickLoginCalls::install(nullptr); }
    bool recontentLoginOperation(qint32 clientType, const QString& userName, const QString& password, Success ok,
                                 Refusal refused, Failure) override {
        // The password is masked before it reaches the journal, so a failed comparison does not
        // print it. Tests build their expected text with the same mask call.
        journal->add(QStringLiteral("recontent(%1, %2, %3)").arg(clientType).arg(userName, nk::log::mask(password)));
        // Just these two callbacks are kept; the failure callback is dropped, so a test cannot
        // fire it through this fake.
        success = std::move(ok);
        refusal = std::move(refused);
        return sends;
    }
    QString errorMessage(const QVariant& answer) override { return answer.toMap().value(QStringLiteral("msg")).toString(); }
};

// Runs several rounds because a queued step can queue the next one, as with an alert whose closing
// leads to a notification.
void drainMainQueue() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

}  // namespace

class CenterConnectionTest : public CenterTest {
protected:
    void SetUp() override {
        CenterTest::SetUp();
        dispatch = std::make_unique<RecordingDispatch>(&journal);
        login.journal = &journal;
        // The engine has to exist before the delegate is installed and before its call list can be
        // cleared. Clearing both records last means that a test sees its own effects and not those
        // of the set-up.
        engine();
        center->installBroadcastManagerEventDelegate(dispatch.get());
        engine()->calls.clear();
        journal.clear();
    }
    void TearDown() override {
        // The dispatch goes before the base fixture is torn down, as it writes to the fixture's
        // journal.
        dispatch.reset();
        CenterTest::TearDown();
    }
    std::unique_ptr<RecordingDispatch> dispatch;
    // A plain member, so it stays installed through TearDown and is removed when the fixture
    // object is destroyed.
    FakeQuickLogin login;
};

// The steps share one center and each starts from the status the previous one left, so they cannot
// be reordered or run alone.
TEST_F(CenterConnectionTest, WorkStatusFollowsConnectJoinReconnectAndSelfLeave) {
    struct Step {
        const char* what;
        std::function<void(Center*, FakeRoutine*)> run;
        qint64 status;
    };
    const qint64 connected = Center::kWorkConnected, joined = Center::kWorkJoined, left = Center::kWorkLeft,
                 ended = Center::kWorkMeetingEnded;
    // The status is a set of bits. A failed join keeps kWorkConnected, a reconnect clears
    // everything, and the unknown leave reason 7 changes nothing. Reason 3 replaces kWorkJoined
    // with kWorkLeft and kWorkMeetingEnded. The lost connection then removes kWorkConnected alone,
    // and the late join swaps kWorkLeft for kWorkJoined while kWorkMeetingEnded stays.
    const Step steps[] = {
        {"connect failed", [](Center* c, FakeRoutine*) { c->didReceiveBroadcastConnectResult(3); }, 0},
        {"connected", [](Center* c, FakeRoutine*) { c->didReceiveBroadcastConnectResult(0); }, connected},
        {"join failed", [](Center* c, FakeRoutine*) { c->didReceiveBroadcastJoinResult(5, 11, false); }, connected},
        {"joined", [](Center* c, FakeRoutine*) { c->didReceiveBroadcastJoinResult(0, 11, false); }, connected | joined},
        {"reconnecting", [](Center*, FakeRoutine* e) { e->roomSink->OnRoomReconnecting(); }, 0},
        {"connected again", [](Center* c, FakeRoutine*) { c->didReceiveBroadcastConnectResult(0); }, connected},
        {"joined again", [](Center* c, FakeRoutine*) { c->didReceiveBroadcastJoinResult(0, 12, false); },
         connected | joined},
        {"unknown leave reason", [](Center* c, FakeRoutine*) { c->didReceiveSelfLeaveBroadcastFor(7); },
         connected | joined},
        {"joined after it", [](Center* c, FakeRoutine*) { c->didReceiveBroadcastJoinResult(0, 12, false); },
         connected | joined},
        {"meeting ended", [](Center* c, FakeRoutine*) { c->didReceiveSelfLeaveBroadcastFor(3); },
         connected | left | ended},
        {"connect lost", [](Center* c, FakeRoutine*) { c->didReceiveBroadcastConnectResult(9); }, left | ended},
        {"joined later", [](Center* c, FakeRoutine*) { c->didReceiveBroadcastJoinResult(0, 13, false); },
         joined | ended},
    };
    for (const Step& step : steps) {
        step.run(center, engine());
        EXPECT_EQ(center->myWorkStatus(), step.status) << step.what;
    }
}

// The id, the session and the timer count are given non-empty values first, so finding them at 0
// or empty proves that the connect reset them. The stored server address is the local machine, so
// the reach checks need no outside network.
TEST_F(CenterConnectionTest, AConnectEmptiesTheModelAndRetargetsReachability) {
    nk::UserDefaults::standard().setString(QStringLiteral("testServerIP"), QStringLiteral("127.0.0.1"));
    nk::UserDefaults::standard().setString(QStringLiteral("testServerPort"), QStringLiteral("47310"));
    center->setMyUserID(11);
    center->insertOrUpdateUserSessionByInfo(record(11));
    center->setLeaveTestTimerCount(7);
    QNNetworkReachability::sharedInstance()->setIsServerReach(false);
    center->didReceiveBroadcastConnectResult(0);
    EXPECT_EQ(center->myUserID(), 0);
    EXPECT_TRUE(center->activeUserSessions().isEmpty());
    EXPECT_EQ(center->leaveTestTimerCount(), 0);
    EXPECT_TRUE(center->isMeetingReach());
    EXPECT_TRUE(center->isLocalWiFiReach());
    EXPECT_TRUE(center->isInternetConnectionReach());
}

// The center starts as user 11 and joins as 12. Session 11 was my own under the old id and must
// go, while 30 belongs to somebody else and stays.
TEST_F(CenterConnectionTest, AJoinTakesMyIdDropsMyOldSessionAndOpensTheSpeaker) {
    // Stored start parameters are carried over on a join: this width turns up under
    // max.video.width below.
    nk::UserDefaults::standard().setString(QStringLiteral("ExtraInitParam.videoMaxWidth"), QStringLiteral("320"));
    nk::UserDefaults::standard().setString(QStringLiteral("ExtraInitParam.videoMaxHeight"), QStringLiteral("240"));
    center->insertOrUpdateUserSessionByInfo(record(11));
    center->insertOrUpdateUserSessionByInfo(record(30));
    center->setMyUserID(11);
    center->setIsCallLeaved(true);
    center->setFirstMuteAll(true);
    // Result 7 is a failure, so the id 12 that comes with it must not be taken over.
    center->didReceiveBroadcastJoinResult(7, 12, false);
    EXPECT_EQ(center->myUserID(), 11);  // a failed join keeps it
    center->didReceiveBroadcastJoinResult(0, 12, false);
    EXPECT_EQ(center->myUserID(), 12);
    EXPECT_EQ(center->getUserSessionByID(11), nullptr);
    EXPECT_NE(center->getUserSessionByID(30), nullptr);
    EXPECT_FALSE(center->isCallLeaved());
    EXPECT_FALSE(center->firstMuteAll());
    EXPECT_EQ(nk::UserDefaults::standard().stringForKey(QStringLiteral("max.video.width")), QStringLiteral("320"));
    EXPECT_EQ(requests(), (Texts{"AudioOpenSpeaker()", "AudioMuteMic(false)"}));
    EXPECT_EQ(journal.matching(QStringLiteral("keepAwake")), QStringList{"keepAwake(1)"});
    // No stored credentials of the last join: no check is sent.
    EXPECT_TRUE(journal.matching(QStringLiteral("recontent")).isEmpty());
}

// A host's microphone opens when the host joins; a rejoin (the engine back
// after a stall or a restart of the service) leaves it and its mute as they
// were, whatever my role.
TEST_F(CenterConnectionTest, AHostsMicrophoneOpensAtTheFirstJoinAndNotAtARejoin) {
    constexpr qint64 kHost = 1;
    // The join itself does not tell my role. It arrives with my own user record, so
    // RoomOpenUserAudio follows that second call and not the join.
    center->didReceiveBroadcastJoinResult(0, 12, false);
    center->broadcastManagerDidReceiveOtherUser(record(12, kHost));
    EXPECT_EQ(requests(), (Texts{"AudioOpenSpeaker()", "AudioMuteMic(false)", "RoomOpenUserAudio(12)"}));
    for (const qint64 id : {12, 13}) {  // my place kept, and a new one
        // Emptied in each round, so that the comparison covers the requests of this rejoin alone.
        engine()->calls.clear();
        center->broadcastManagerWillStartReconnect();
        // The last argument marks a rejoin. Of the three requests of a first join just
        // AudioOpenSpeaker is left, so the microphone is neither opened nor unmuted again, even
        // under the new id 13.
        center->didReceiveBroadcastJoinResult(0, id, true);
        center->broadcastManagerDidReceiveOtherUser(record(id, kHost));
        EXPECT_EQ(requests(), Texts{"AudioOpenSpeaker()"}) << id;
    }
    // The next meeting's first join is a first join again.
    engine()->calls.clear();
    // No leave or connect comes between, so the false flag alone makes this a first join.
    center->didReceiveBroadcastJoinResult(0, 14, false);
    center->broadcastManagerDidReceiveOtherUser(record(14, kHost));
    EXPECT_EQ(requests(), (Texts{"AudioOpenSpeaker()", "AudioMuteMic(false)", "RoomOpenUserAudio(14)"}));
}

TEST_F(CenterConnectionTest, ARefusedPostJoinCheckAlertsThenAsksTheWindowToLeave) {
    // The check after a join needs both halves of the stored login: the name from the defaults and
    // the password from the credential store. Without them no request is made, as the join test
    // above shows.
    nk::UserDefaults::standard().setString(QStringLiteral("testLoginUserName"), QStringLiteral("王五"));
    nk::CredentialStore::standard().setSecret(QStringLiteral("testLoginPassword"), QStringLiteral("s3cret"));
    center->didReceiveBroadcastJoinResult(0, 12, false);
    // Asserted because the callbacks used next are filled in by this request; without it there
    // would be nothing to call.
    ASSERT_EQ(journal.matching(QStringLiteral("recontent")), QStringList{"recontent(7, 王五, " +
                                                                          nk::log::mask(QStringLiteral("s3cret")) + ")"});
    // Both answers are fired one after the other. The success must leave no alert, so the one
    // found later belongs to the refusal.
    login.success(QVariantMap());
    login.refusal(QVariantMap{{QStringLiteral("errorCode"), 90003}, {QStringLiteral("msg"), QStringLiteral("会议已过期")}},
                  90003);
    EXPECT_TRUE(journal.matching(QStringLiteral("alert")).isEmpty());  // queued, never inside the handler
    drainMainQueue();
    QStringList after = journal.entries();
    // Cuts off what the join journalled before the alert. What remains fixes the order: the
    // notification that asks the window to leave is posted after the alert has closed.
    after = after.mid(after.indexOf(QStringLiteral("alert(温馨提示, 会议已过期, 确认)")));
    EXPECT_EQ(after, (QStringList{"alert(温馨提示, 会议已过期, 确认)", "alertClosed",
                                  "post(checkMeetingCanJoinSuccessOperationError: {bTerminated=0})"}))
        << lines(journal);
}

TEST_F(CenterConnectionTest, APostJoinCheckThatCannotBeSentOnlyLogs) {
    // Stored but empty, unlike a missing name, so the request is still attempted.
    nk::UserDefaults::standard().setString(QStringLiteral("testLoginUserName"), QStringLiteral(""));
    nk::CredentialStore::standard().setSecret(QStringLiteral("testLoginPassword"), QStringLiteral("s3cret"));
    login.sends = false;
    QStringList logged;
    // The sink refers to a local list, so it has to be removed before the list goes out of scope.
    nk::log::setSink([&logged](const QString& line) { logged << line; });
    center->checkMeetingCanJoinSuccess(false);
    nk::log::setSink({});
    EXPECT_EQ(journal.matching(QStringLiteral("recontent")).size(), 1);  // an empty name counts as present
    EXPECT_TRUE(logged.filter(QStringLiteral("test recontent is failure!")).size() == 1) << logged.join('\n').toStdString();
    // The log of a failed request must not contain the password.
    EXPECT_TRUE(logged.filter(QStringLiteral("s3cret")).isEmpty());
}

// The journal is not cleared again after the set-up steps, so the later counts add up: one
// announcement after two leave paths, then two after the next meeting.
TEST_F(CenterConnectionTest, SelfLeaveResetsClearsTheDelegatesAndAnnouncesItOnce) {
    center->didReceiveBroadcastConnectResult(0);
    center->didReceiveBroadcastJoinResult(0, 12, false);
    // With a running preview the leave has a camera to stop, which gives the stopCameraPreview
    // entry below.
    dispatch->cameraStatus = CameraEngineCalls::kStatusPreview;
    journal.clear();
    engine()->calls.clear();
    // Sent through the engine's sink, so the event takes the full path: the dispatch records it
    // first and the center's reset follows.
    engine()->roomSink->OnRoomLeave(LEAVE_ROOM_ENDED);
    EXPECT_EQ(center->myUserID(), 0);
    EXPECT_EQ(manager->broadcastDelegate(), nullptr);
    EXPECT_EQ(requests(), Texts{"AudioCloseSpeaker()"});
    // The order matters to listeners: by the time the notification is posted, the delegates are
    // gone, the screen may sleep again and the preview is stopped.
    EXPECT_EQ(journal.entries(),
              (QStringList{"didSelfLeaveBroadcastFor(3)", "installDelegates(none)", "keepAwake(0)", "stopCameraPreview",
                           "post(notification.clearmyself.broadcast.leave {})"}))
        << lines(journal);
    // After the leave, a late event does not reach the dispatch and another leave path cleans nothing twice.
    engine()->roomSink->OnRoomReconnecting();
    // A second leave with another reason, called directly on the center. The announcement count
    // stays at one.
    center->didReceiveSelfLeaveBroadcastFor(2);
    EXPECT_EQ(journal.matching(QStringLiteral("post(notification.clearmyself")).size(), 1);
    EXPECT_TRUE(journal.matching(QStringLiteral("willStartReconnect")).isEmpty());
    // The next meeting's leave is announced again.
    center->didReceiveBroadcastConnectResult(0);
    center->didReceiveSelfLeaveBroadcastFor(0);
    EXPECT_EQ(journal.matching(QStringLiteral("post(notification.clearmyself")).size(), 2);
}

TEST_F(CenterConnectionTest, ConnectByLaunchCodeAndByTheDemoRecord) {
    // A null code is refused. This runs before the log sink is set, so it adds nothing to the
    // lines counted below.
    EXPECT_FALSE(center->connectBroadcastWithConnectLaunchCode(QString()));
    QStringList logged;
    nk::log::setSink([&logged](const QString& line) { logged << line; });
    // Only the part before the dash goes to the engine: "abcdef-12" arrives in Init as "abcdef".
    EXPECT_TRUE(center->connectBroadcastWithConnectLaunchCode(QStringLiteral("abcdef-12")));
    EXPECT_EQ(FakeEngine::current()->texts("Init"), (std::vector<std::string>{"Init(\"abcdef\")"}));
    // From here the engine refuses Init, and the connect call must pass that on as false.
    engine()->boolAnswers["Init"] = false;
    EXPECT_FALSE(center->connectBroadcastWithConnectLaunchCode(QStringLiteral("secretcode")));
    // The record of testConnectInfo1 reaches the bridge, whatever is passed.
    VLConnectInfo other;
    // A domain that differs from the demo record, so the logged connectInfo shows which of the two
    // was used.
    other.setDomain(QStringLiteral("example.invalid"));
    EXPECT_TRUE(center->connectBroadcastWithConnectInfo(&other));
    // Removed before the ASSERT below, which could return early and leave a sink that refers to a
    // destroyed list.
    nk::log::setSink({});
    EXPECT_EQ(logged.filter(QStringLiteral("Wrong launchCodeString")).size(), 1);
    // A rejected launch code is logged as wrong, but its text must stay out of the log.
    EXPECT_TRUE(logged.filter(QStringLiteral("secretcode")).isEmpty());
    const QStringList reached = logged.filter(QStringLiteral("connectInfo = "));
    ASSERT_EQ(reached.size(), 1);
    EXPECT_TRUE(reached.first().contains(QStringLiteral("domain : 127.0.0.1:47310,"))) << reached.first().toStdString();
    EXPECT_TRUE(reached.first().contains(QStringLiteral("roomNumber : demo,")));
    // The demo records may point only to the local machine and must carry no passwords.
    for (const VLConnectInfo& info : {Center::testConnectInfo(), Center::testConnectInfo1(), Center::testConnectInfo2()}) {
        EXPECT_TRUE(info.domain().startsWith(QStringLiteral("127.0.0.1:")));
        EXPECT_TRUE(info.loginPassword().isEmpty());
        EXPECT_TRUE(info.watchPassword().isEmpty());
    }
}
