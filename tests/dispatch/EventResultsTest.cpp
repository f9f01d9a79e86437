// Connection, join and leave results, room state, telephone, settings,
// upgrade and network events, and the question and survey flags, on the
// bridge's recording engine.

#include "DispatchTest.h"
#include "center/CenterDefaultsKeys.h"
#include "dispatch/DispatchShellCalls.h"
#include "dispatch/QNNotificationNames.h"
#include "document/QNDocCacheData.h"
#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "platform/TestReset.h"
#include "platform/UserDefaults.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNDismissAlertView.h"
#include "ui/QNMeetingAlertView.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include <LqRoutine/RoomCodes.h>
#include <LqRoutine/UserInfo.h>

namespace {

// Writes every modal alert into `events` as "alert <title>|<body>" when it
// opens and answers it with its first button on its loop's next turn.
class AlertAnswerer : public QObject {
public:
    // Filtering on the application object shows this class the events of every widget, so an alert
    // is caught without knowing who opens it. The destructor takes the filter out again; a local
    // answerer therefore stops before the fixture's list goes away.
    explicit AlertAnswerer(QStringList* events) : m_events(events) { qApp->installEventFilter(this); }
    ~AlertAnswerer() override { qApp->removeEventFilter(this); }
    // Looks for an alert view inside a window that is being shown, records its texts and schedules
    // the press. Every path returns false, so the event still reaches its widget and the window
    // opens as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Child widgets get Show events of their own; only top-level windows count, which keeps
        // one alert from being examined once per child.
        if (event->type() != QEvent::Show || !widget || !widget->isWindow()) return false;
        QPointer<QNMeetingAlertView> view = widget->findChild<QNMeetingAlertView*>();
        // The property marks a view already handled, so a window that receives Show again is
        // neither recorded nor pressed twice.
        if (!view || view->property("answered").toBool()) return false;
        view->setProperty("answered", true);
        *m_events << QStringLiteral("alert %1|%2").arg(view->messageView()->text(), view->informativeView()->text());
        // Show arrives before the alert's modal loop is running, so pressing right here would come
        // too early. The zero timer fires once events are processed again. With the view as
        // context the timer dies with it, and the QPointer covers the same case inside the
        // closure.
        QTimer::singleShot(0, view.data(), [view] {
            if (view) view->defaultButtonDidPressed(nullptr);
        });
        return false;
    }

private:
    // Borrowed, not owned: the list has to live longer than the answerer.
    QStringList* m_events;
};

// Unlike the base fixture, this one installs the dispatch as the receiver of engine events, so
// tests can call the manager's On... callbacks and follow them through to posts and alerts. Posts
// and alerts are written to the one list `events`, which makes their relative order checkable.
class EventResultsTest : public DispatchTest {
protected:
    void SetUp() override {
        DispatchTest::SetUp();
        dispatch->installBroadcastManagerEventDelegate(dispatch);
        // Alerts before a join open over the login window.
        QNMeetingDelegate::WindowFactory login;
        // The factory hands out the fixture's own member, hence owned = false: the dispatch must
        // not delete it. The closure captures `this`, so the registration may not outlast the
        // fixture.
        login.create = [this] { return static_cast<QObject*>(&loginWindow); };
        login.window = [](QObject* c) { return static_cast<QWidget*>(c); };
        login.owned = false;
        QNMeetingDelegate::registerWindowController(QStringLiteral("MyLoginWindowControllerKey"), login);
        loginWindow.show();
    }
    void TearDown() override {
        DispatchTest::TearDown();  // forgets the login window's row
    }
    // Records the posts of `names` into `events` as "<name> <payload>".
    void trace(const QStringList& names) {
        // The observers hang on observerContext, which the base TearDown removes. Keys come out of
        // the map sorted, so the payload text is stable, for example
        // "{connectResult=7,errorMessage=...}"; a post without an object gives "{}".
        for (const QString& name : names)
            nk::NotificationCenter::defaultCenter().addObserver(
                name, &observerContext, [this](const nk::Notification& n) {
                    QStringList parts;
                    if (n.object)
                        for (auto it = n.object->begin(); it != n.object->end(); ++it)
                            parts << it.key() + QLatin1Char('=') + it.value().toString();
                    events << n.name + QStringLiteral(" {") + parts.join(QLatin1Char(',')) + QLatin1Char('}');
                });
    }
    QStringList events;
    QWidget loginWindow;
};

QString name(const char* n) { return QString::fromLatin1(n); }

}  // namespace

TEST(EventTexts, MatchTheCodeTables) {
    // Codes outside the table, here 0, 8 and 11, put their number into the text. The last row pins
    // the width: 0x1FFFFFFFF keeps its low 32 bits, 0xFFFFFFFF, which print as a signed -1.
    const std::pair<quint64, const char*> connect[] = {
        {1, "网络错误"}, {2, "找不到对应的webcastID"}, {3, "webcastID 错误"}, {4, "登录信息错误"},
        {5, "入会口令错误"}, {6, "域名，角色拼接错误"}, {7, "参数异常，请刷新网页重试"}, {8, "未知错误，8"},
        {9, "连接观看需要密码"}, {10, "连接观看需要密码"}, {0, "未知错误，0"}, {11, "未知错误，11"},
        {0x1FFFFFFFFull, "未知错误，-1"}};
    for (const auto& [code, text] : connect)
        EXPECT_EQ(QNMeetingDelegate::errorMessageWithConnectResult(code), QString::fromUtf8(text)) << code;
    // Code 1 lies inside the range but has no text of its own, so it falls to the unknown text
    // like 0, 8 and -4.
    const std::pair<qint64, const char*> join[] = {
        {1, "未知错误，1"}, {2, "会议被主持人锁定"}, {3, "主持人已登录"}, {4, "会议人数已满，请联系主持人"},
        {5, "音频编码不匹配"}, {6, "加入网络会议超时"}, {7, "用户IP被列入禁止加入"}, {0, "未知错误，0"},
        {-4, "未知错误，-4"}, {8, "未知错误，8"}};
    for (const auto& [code, text] : join)
        EXPECT_EQ(QNMeetingDelegate::errorMessageWithJoinResult(code), QString::fromUtf8(text)) << code;
    const std::pair<qint64, const char*> leave[] = {{0, "您已成功退出会议"}, {1, "您被主持人请出会议"},
                                                    {2, "会议因超时退出"},   {3, "主持人已结束会议"},
                                                    {7, "未知原因退出:7"},   {-1, "未知原因退出:-1"}};
    for (const auto& [code, text] : leave)
        EXPECT_EQ(QNMeetingDelegate::errorMessageWithLeaveBroadcastFor(code), QString::fromUtf8(text)) << code;
    // Three kinds of fallback meet here: 1 to 3 share one text, 9 has its number in the message,
    // and 5, 6, 12 and -1 give the unknown text without a number.
    const std::pair<qint32, const char*> phone[] = {
        {0, "呼叫失败，请重试"},           {1, "电话未接通，请稍后重试"},    {2, "电话未接通，请稍后重试"},
        {3, "电话未接通，请稍后重试"},     {4, "参会人电话占线，请重试"},    {5, "呼叫失败(未知错误)，请重试"},
        {6, "呼叫失败(未知错误)，请重试"}, {7, "会议人数已满，请联系管理员"}, {8, "会议室已锁定，请联系主持人"},
        {9, "呼叫失败(9)，请重试"},        {12, "呼叫失败(未知错误)，请重试"}, {-1, "呼叫失败(未知错误)，请重试"}};
    for (const auto& [code, text] : phone)
        EXPECT_EQ(QNMeetingDelegate::errorMessageWithPhoneCallReason(code), QString::fromUtf8(text)) << code;
}

TEST_F(EventResultsTest, AFailedConnectionPostsItsTextBeforeItsAlert) {
    AlertAnswerer alerts(&events);
    trace({name(QNNotificationName::didReceiveBroadcastConnectFailed)});
    // Three bits go in and only LaunchURL may remain: a failed connection clears LaunchJoin and
    // Left but keeps the fact that a URL started the run.
    dispatch->launcherState = QNLauncherStateLaunchURL | QNLauncherStateLaunchJoin | QNLauncherStateLeft;
    // An init result of 0 is reported onward as connect result 7, whose text is the row for 7 in
    // the connect table.
    manager->OnInit(0);
    // Nothing may be posted inside the callback itself; the post and the alert come when drain()
    // runs the queue.
    EXPECT_TRUE(events.isEmpty());
    drain();
    EXPECT_EQ(lines(events), lines(QStringList{QStringLiteral("broadcastManager:didReceiveBroadcastConnectFailed: "
                                                  "{connectResult=7,errorMessage=参数异常，请刷新网页重试}"),
                                   QStringLiteral("alert 连接失败|参数异常，请刷新网页重试")}));
    EXPECT_EQ(dispatch->launcherState, QNLauncherStateLaunchURL);
}

TEST_F(EventResultsTest, ARefusedJoinEndsTheJoinFlowAtOnce) {
    AlertAnswerer alerts(&events);
    trace({name(QNNotificationName::didReceiveBroadcastConnectResult),
           name(QNNotificationName::didReceiveBroadcastConnectFailed)});
    // The engine refuses the join.
    FakeEngine::current()->boolAnswers["Join"] = false;
    // Result 0 means connected, and the handler then asks the engine to join by itself. As the
    // engine refuses, the failure name is posted with connectResult=0 and a fixed text, and the
    // success name is not posted at all.
    dispatch->didReceiveBroadcastConnectResult(manager, 0);
    drain();
    EXPECT_EQ(lines(events), lines(QStringList{QStringLiteral("broadcastManager:didReceiveBroadcastConnectFailed: "
                                                  "{connectResult=0,errorMessage=连接失败提示，入会}"),
                                   QStringLiteral("alert 连接失败|连接失败提示，入会")}));

    events.clear();
    FakeEngine::current()->boolAnswers["Join"] = true;
    dispatch->didReceiveBroadcastConnectResult(manager, 0);
    drain();
    EXPECT_EQ(lines(events), lines(QStringList{QStringLiteral("broadcastManager:didReceiveBroadcastConnectResult: {connectResult=0}")}));
    // One Join per connect result: the refused attempt is not repeated, so two results give two
    // calls.
    EXPECT_EQ(FakeEngine::current()->texts("Join"), (std::vector<std::string>{"Join()", "Join()"}));
}

TEST_F(EventResultsTest, AJoinPostsTheLoginNoticeFirstAndALeaveForTheHostEndsTheRun) {
    AlertAnswerer alerts(&events);
    trace({name(QNNotificationName::joinSuccessBroadcastReceive), name(QNNotificationName::didReceiveJoinResultSuccess),
           name(QNNotificationName::didSelfLeaveBroadcastFor)});
    // The fixed name is set so that its removal by the leave can be seen at the end.
    center->setFixUserName(QStringLiteral("Ann"));
    // The join has to replace these bits, not add to them: LaunchJoin and Left go, and exactly
    // Joined is left.
    dispatch->launcherState = QNLauncherStateLaunchJoin | QNLauncherStateLeft;
    manager->OnRoomJoin(JOIN_OK, 1001, 1);
    drain();
    // Both names carry the same payload, so only the position tells them apart: the login notice
    // must come first.
    EXPECT_EQ(lines(events), lines(QStringList{QStringLiteral("notification.joinsuccess.broadcast.receive {rebooted=1,userID=1001}"),
                                   QStringLiteral("broadcastManager:didReceiveJoinResultSuccess:selfUserID: "
                                                  "{rebooted=1,userID=1001}")}));
    EXPECT_EQ(dispatch->launcherState, QNLauncherStateJoined);

    events.clear();
    manager->OnRoomLeave(LEAVE_EJECTED);
    drain();
    // The alert text is the leave text for code 1 followed by the notice that the program ends on
    // OK. The post says userID=0, not the 1001 of the join.
    EXPECT_EQ(lines(events), lines(QStringList{QStringLiteral("broadcastManager:didSelfLeaveBroadcastFor: {userID=0}"),
                                   QStringLiteral("alert 温馨提示|您被主持人请出会议, 点击确定按钮, 程序结束")}));
    EXPECT_EQ(dispatch->launcherState, QNLauncherStateLeft);
    EXPECT_TRUE(center->fixUserName().isEmpty());
}

TEST_F(EventResultsTest, ASuccessfulJoinAsksForTheShortLinkTwoSecondsLater) {
    AlertAnswerer alerts(&events);
    // Time moves only through advance(), so the two seconds pass without waiting and the boundary
    // can be hit to the millisecond.
    nk::ManualClock clock;
    auto& defaults = nk::UserDefaults::standard();
    // A closed port: the request is made, and its failure comes later.
    defaults.setString(nk::centerkeys::kServerIP, QStringLiteral("127.0.0.1"));
    defaults.setString(nk::centerkeys::kServerPort, QStringLiteral("1"));
    center->setLoginInfoDictionary({{QStringLiteral("userSign"), QStringLiteral("sign")},
                                    {QStringLiteral("gPcode"), QStringLiteral("123456")}});
    manager->OnRoomJoin(JOIN_OK, 1001, 0);
    // The join has to be handled before the clock moves, since the delay counts from there.
    drain();
    // 1999 ms is one short of the limit, and the next step of 1 makes 2000, so the pair pins the
    // delay from both sides.
    clock.advance(1999);
    EXPECT_FALSE(dispatch->hasInfoOperation());
    clock.advance(1);
    EXPECT_TRUE(dispatch->hasInfoOperation());
    // The request goes (its failure never comes) while the clock it ran on is here.
    nk::resetAllForTests();
}

TEST_F(EventResultsTest, AFailedJoinPostsBothNamesThenAlerts) {
    AlertAnswerer alerts(&events);
    trace({name(QNNotificationName::joinFailedBroadcastReceive), name(QNNotificationName::didReceiveJoinResultFailed)});
    dispatch->launcherState = QNLauncherStateJoined;
    // The 5 is the user ID and not the result; the alert text belongs to the host-exists result,
    // whichever user is named.
    manager->OnRoomJoin(JOIN_HOST_EXISTS, 5, 0);
    drain();
    EXPECT_EQ(lines(events), lines(QStringList{QStringLiteral("notification.joinfailed.broadcast.receive {rebooted=0,userID=5}"),
                                   QStringLiteral("broadcastManager:didReceiveJoinResultFailed:selfUserID: "
                                                  "{rebooted=0,userID=5}"),
                                   QStringLiteral("alert 入会失败|主持人已登录")}));
    // Failure takes the flow back to 0, so no Joined bit survives from before.
    EXPECT_EQ(dispatch->launcherState, 0);
}

TEST_F(EventResultsTest, AnEventReportedInsideAModalLoopIsPostedBeforeTheLoopReturns) {
    QWidget parent;
    parent.show();
    // No comment
    trace({name(QNNotificationName::networkStatus)});
    // Inside the alert's loop: report, and answer once the post arrived.
    nk::NotificationCenter::defaultCenter().addObserver(
        name(QNNotificationName::networkStatus), &observerContext, [](const nk::Notification&) {
            // The alert is found through the visible top-level windows because the blocking call
            // below gives back no handle to it.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* view = w->findChild<QNMeetingAlertView*>(); view && w->isVisible())
                    view->defaultButtonDidPressed(nullptr);
        });
    // Queued before the alert opens, so it fires inside the alert's own loop.
    QTimer::singleShot(0, [this] { manager->OnNetworkReport(200); });
    // No answerer runs here, so the alert closes only through the observer above, which waits for
    // the post. If posts were held back until the loop ended, this call would never return.
    dispatch->showWindowAlertModelMessage(QStringLiteral("温馨提示"), QStringLiteral("x"), {QStringLiteral("确认")},
                                          [this](qint64) { events << QStringLiteral("answered"); }, &parent);
    EXPECT_EQ(lines(events), lines(QStringList{QStringLiteral("broadcastManager:networkStatus: {level=200}"),
                                   QStringLiteral("answered")}));
    EXPECT_EQ(center->networkStatus(), 200);
}

TEST_F(EventResultsTest, TelephoneCallsCarryTheirTexts) {
    trace({name(QNNotificationName::callMyPhoneCallingWait), name(QNNotificationName::callMyPhoneCallingStatus)});
    // Arguments are number, reason, status. Status 3 means still connecting: the wait name is
    // posted, and both texts are the waiting text although a reason of 4 is present.
    manager->OnRoomPhoneCallingStatus("138", 4, 3);
    // With status 0 the two texts part: errorMessage comes from reason 4 (line busy),
    // statusMessage from the status.
    manager->OnRoomPhoneCallingStatus("138", 4, 0);
    drain();
    EXPECT_EQ(events,
              (QStringList{QStringLiteral("notification.callmyphone.calling.event.wait {errorMessage=电话连接中，请等待。。。,"
                                          "errorReason=4,errorStatus=3,phoneNumber=138,statusMessage=电话连接中，请等待。。。}"),
                           QStringLiteral("notification.callmyphone.calling.event.status {errorMessage=参会人电话占线，请重试,"
                                          "errorReason=4,errorStatus=0,phoneNumber=138,statusMessage=电话未接通，请稍后重试}")}));
}

TEST_F(EventResultsTest, SettingsAndTheUpgradeNotice) {
    struct Updater : UpgradeNoticeCalls {
        QStringList* events = nullptr;
        void OnUpgradeNotify(const QString& url) override { *events << QStringLiteral("updater ") + url; }
    };
    static Updater updater;  // outlives every call
    // The updater is static while `events` belongs to the fixture, so the pointer is set anew on
    // each run before the updater is installed.
    updater.events = &events;
    UpgradeNoticeCalls::install(&updater);
    trace({name(QNNotificationName::saveSettingsInfoKeyStrValue), name(QNNotificationName::upgradedAppDownLoadUrl)});
    std::string platform;
    // The query leaves "mac" in the user defaults under the queried key, which is checked at the
    // end.
    manager->OnSettingQuery("app.platform", platform);
    manager->OnSettingSet("save.video.width", std::string("640"));
    // An empty key is dropped without a post, just as the empty URL below reaches neither the
    // observers nor the updater.
    manager->OnSettingSet("", std::string("640"));
    manager->OnUpgradeNotify("");
    manager->OnUpgradeNotify("https://u.example/c.pkg");
    drain();
    // Uninstalled after the drain, since the queued notice still needs the updater, and before
    // `events` goes away.
    UpgradeNoticeCalls::install(nullptr);
    EXPECT_EQ(lines(events), lines(QStringList{QStringLiteral("broadcastManager:saveSettingsInfoKey:strValue: {key=save.video.width,value=640}"),
                                   QStringLiteral("broadcastManager:upgradedAppDownLoadUrl: {urlString=https://u.example/c.pkg}"),
                                   QStringLiteral("updater https://u.example/c.pkg")}));
    EXPECT_EQ(nk::UserDefaults::standard().stringForKey(QStringLiteral("app.platform")), QStringLiteral("mac"));
    // A setting that arrives is only announced to observers; it is not written to the defaults, in
    // contrast to the queried platform.
    EXPECT_TRUE(nk::UserDefaults::standard().stringForKey(QStringLiteral("save.video.width")).isEmpty());
}

TEST_F(EventResultsTest, QuestionAndSurveyEventsSetFlagsAndPostNothing) {
    trace({name(QNNotificationName::didReceiveQaModuleInitResult),
           name(QNNotificationName::didReceiveInvestigationModuleInitResult)});
    dispatch->didReceiveQaModuleInitResult(manager, 1);
    dispatch->didReceiveInvestigationModuleInitResult(manager, 1);
    // Both flags are read before any drain, so they have to be set inside the calls.
    EXPECT_TRUE(center->moduleInitQuestion());
    EXPECT_TRUE(center->moduleInitInvestigation());
    dispatch->didReceiveQaModuleInitResult(manager, 0);
    // A publish with a null survey is accepted and, like the init results, leads to no post.
    dispatch->didPublishInvestigation(manager, nullptr);
    drain();
    EXPECT_FALSE(center->moduleInitQuestion());
    EXPECT_TRUE(events.isEmpty());
}

namespace {

// The engine calls whose text contains `part`.
std::vector<std::string> engineCalls(const std::string& part) {
    // Matches any part of the recorded call text and keeps the order of the calls, so one filter
    // such as "Rename" checks count, arguments and order together.
    std::vector<std::string> out;
    for (const EngineCall& call : FakeEngine::current()->calls)
        if (call.text().find(part) != std::string::npos) out.push_back(call.text());
    return out;
}

}  // namespace

TEST_F(EventResultsTest, TheHostRepublishesTheLockAndMyFixedNameIsAppliedOnce) {
    trace({name(QNNotificationName::didSetLocked), name(QNNotificationName::didReceiveOtherUser)});
    center->setFixUserName(QStringLiteral("Ann"));
    manager->OnRoomJoin(JOIN_OK, 9, 0);
    UserInfo me;
    me.userID = 9;
    me.userName = "Old";
    me.role = LQ_ROLE_HOST;
    // The engine's user table gets the same user as the announcement, so a lookup by ID 9 finds
    // the host role and the old name.
    FakeEngine::current()->users[9] = me;
    // The first announcement sends the rename to "Ann" and empties the stored name, which is why
    // the second finds nothing to apply.
    manager->OnRoomUserJoin(&me);
    manager->OnRoomUserJoin(&me);  // a second announcement sends no rename
    manager->OnRoomLock(1);
    drain();
    EXPECT_TRUE(center->isMyUserRoleOrganizer());
    EXPECT_EQ(engineCalls("Rename"), std::vector<std::string>{R"(RoomRename(9, "Ann", ""))"});
    // Only the host writes the lock back as room data, and does so once for the one lock event.
    EXPECT_EQ(engineCalls("room.lock"), std::vector<std::string>{R"(RoomSetData("room.lock", 1))"});
    EXPECT_TRUE(center->fixUserName().isEmpty());
    // The repeated announcement is still posted; only the rename is limited to one.
    EXPECT_EQ(lines(events), lines(QStringList{QStringLiteral("broadcastManager:didReceiveOtherUser: {newUserID=9}"),
                                               QStringLiteral("broadcastManager:didReceiveOtherUser: {newUserID=9}"),
                                               QStringLiteral("broadcastManager:didSetLocked: {locked=1}")}));
}

TEST_F(EventResultsTest, AParticipantSeesTheLockBannersAndALeaveOfMyOwnRemovesThePageCache) {
    trace({name(QNNotificationName::didSetLocked), name(QNNotificationName::didSelfLeaveBroadcastFor)});
    // User 12 is never given a host role, so the lock arrives here as a participant sees it:
    // stored in the center and shown as a banner.
    manager->OnRoomJoin(JOIN_OK, 12, 0);
    manager->OnRoomLock(1);
    drain();
    EXPECT_EQ(center->broadcastLocked(), 1);
    ASSERT_NE(dispatch->normalAlertNew(), nullptr);
    EXPECT_EQ(dispatch->normalAlertNew()->text(), QStringLiteral("主持人已打开会议锁定"));

    const QString page = QNDocCacheData::pageCachePathWithDocID(3, 4);
    // The directory must exist beforehand, or its absence after the leave would prove nothing.
    ASSERT_TRUE(QNDocCacheData::createDirectoryAtPath(page));
    // Starting from 0 makes sure that the Left state seen below comes from this leave.
    dispatch->launcherState = 0;
    manager->OnRoomLeave(LEAVE_BY_SELF);
    drain();
    EXPECT_FALSE(QDir(page).exists());
    EXPECT_EQ(dispatch->launcherState, QNLauncherStateLeft);
    // A leave I asked for shows no alert: nothing holds the loop.
    EXPECT_EQ(lines(events), lines(QStringList{QStringLiteral("broadcastManager:didSetLocked: {locked=1}"),
                                               QStringLiteral("broadcastManager:didSelfLeaveBroadcastFor: {userID=0}")}));
}
