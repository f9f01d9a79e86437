/*
 * Plays the engine's part by calling the room sink directly, then reads a shared journal to see
 * what the raw room observer and the broadcast delegate were told, and in what order. Events reach
 * the delegate registered on the manager with converted values, while setting queries answer
 * through a reference argument and a bool. Stored settings live in the process-wide UserDefaults,
 * so the tests remove keys or depend on a known starting state. The later tests cover a sink with
 * no owner, the calling thread and a delegate that has been destroyed.
 */
#include "FakeEngineTest.h"
#include "RecordingBroadcastDelegate.h"
#include "TestSupport.h"
#include "bridge/IRoomEventOSX.h"
#include "bridge/QNMeetingManager.h"
#include "platform/TestReset.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace {

class RoomEventsTest : public FakeEngineTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, because the manager and the current engine are used
        // straight after it.
        FakeEngineTest::SetUp();
        manager->setBroadcastDelegate(&delegate);
        manager->setRoomController(controller);
        sink = FakeEngine::current()->roomSink;
        // A fatal failure here makes gtest skip the test body, so no test goes on to call through
        // a null sink.
        ASSERT_NE(sink, nullptr);
    }

    // This delegate and the room controller write to the same journal, which is what makes the
    // order between raw and delegate entries testable.
    RecordingBroadcastDelegate delegate{&journal};
    std::shared_ptr<RecordingRoomController> controller = std::make_shared<RecordingRoomController>(&journal);
    // Borrowed from the current engine and never deleted here. It is read again for each test,
    // since gtest builds a new fixture every time.
    IRoomEvent* sink = nullptr;
};

// Sets the three fields that the journal prints for a user; the rest stay as UserInfo's own
// construction leaves them.
UserInfo participant(int64_t id, const char* name, int32_t role) {
    UserInfo u;
    u.userID = id;
    u.userName = name;
    u.role = role;
    return u;
}

struct EventCase {
    const char* name;
    // A std::function rather than a plain function pointer, because some rows capture a local
    // variable.
    std::function<void(IRoomEvent*)> raise;
    QStringList expected;  // journal entries: raw observer first, then the delegate
};

}  // namespace

// Checks conversion as well as order. OnInit(0) becomes connectResult(7), while 1 and -3 both
// become 0. An unlisted join result of 99 reaches the raw observer as 99 but the delegate as 1.
// Lottery states 0, 2 and 255 all become 2, and 1 stays 1. The broadcast text is built with an
// explicit length of 11 bytes so that its embedded zero byte survives into the sink, and the
// delegate gets the part before it.
TEST_F(RoomEventsTest, ForwardsEveryEventConvertedAndAfterTheRawObserver) {
    // Two rows capture this by reference and pass its address to the sink, so it must outlive the
    // loop over the table.
    const UserInfo host = participant(42, "主持人", LQ_ROLE_HOST);
    // Not every event has both listeners: a row with one entry shows that the other listener stays
    // silent. OnRoomSendLog, for example, is heard by the raw observer alone and OnRoomUserLeave
    // by the delegate alone. The bandwidth value 4000000000 is above the signed 32-bit maximum of
    // 2147483647, so it would turn negative if a signed type crept in.
    const EventCase cases[] = {
        {"OnInit failed", [](IRoomEvent* s) { s->OnInit(0); }, {"raw:OnInit(0)", "connectResult(7)"}},
        {"OnInit connected", [](IRoomEvent* s) { s->OnInit(1); }, {"raw:OnInit(1)", "connectResult(0)"}},
        {"OnInit other", [](IRoomEvent* s) { s->OnInit(-3); }, {"raw:OnInit(-3)", "connectResult(0)"}},
        {"OnRoomJoin", [](IRoomEvent* s) { s->OnRoomJoin(JOIN_ROOM_FULL, 77, 1); },
         {"raw:OnRoomJoin(4, 77, 1)", "joinResult(4, 77, true)"}},
        {"OnRoomJoin unknown", [](IRoomEvent* s) { s->OnRoomJoin(static_cast<JoinResult>(99), 77, 0); },
         {"raw:OnRoomJoin(99, 77, 0)", "joinResult(1, 77, false)"}},
        {"OnRoomLeave", [](IRoomEvent* s) { s->OnRoomLeave(LEAVE_EJECTED); },
         {"raw:OnRoomLeave(1)", "selfLeave(1)"}},
        {"OnRoomReconnecting", [](IRoomEvent* s) { s->OnRoomReconnecting(); }, {"reconnect()"}},
        {"OnRoomLock", [](IRoomEvent* s) { s->OnRoomLock(2); }, {"locked(true)"}},
        {"OnRoomPublish",
         [](IRoomEvent* s) {
             // The pause must be set explicitly to get 3; the default STATE in the OnRoomRecord
             // row is reported as 2.
             STATE st;
             st.SetPause();
             s->OnRoomPublish(st);
         },
         {"status(3)"}},
        {"OnRoomRecord", [](IRoomEvent* s) { s->OnRoomRecord(STATE()); }, {"recordingStatus(2)"}},
        {"OnRoomData", [](IRoomEvent* s) { s->OnRoomData("room.lock", 1); },
         {"raw:OnRoomData(room.lock, 1)", "info(room.lock, 1)"}},
        {"OnRoomUserJoin", [&](IRoomEvent* s) { s->OnRoomUserJoin(&host); },
         {"raw:OnRoomUserJoin(42)", QStringLiteral("otherUser(42 主持人 role 1)")}},
        {"OnRoomUserJoin null", [](IRoomEvent* s) { s->OnRoomUserJoin(nullptr); },
         {"raw:OnRoomUserJoin(-1)", "otherUser(null)"}},
        {"OnRoomUserUpdate", [&](IRoomEvent* s) { s->OnRoomUserUpdate(&host, USER_UPDATE_ROLE); },
         {QStringLiteral("updateUser(42 主持人 role 1, 1)")}},
        {"OnRoomUserLeave", [](IRoomEvent* s) { s->OnRoomUserLeave(42); }, {"loseUser(42)"}},
        {"OnRoomBroadcastMsg", [](IRoomEvent* s) { s->OnRoomBroadcastMsg(std::string("通知\0tail", 11)); },
         {QStringLiteral("message(通知)")}},
        {"OnRoomRollcall", [](IRoomEvent* s) { s->OnRoomRollcall(-5); }, {"checkinFrom(-5)"}},
        {"OnRoomRollcallAck", [](IRoomEvent* s) { s->OnRoomRollcallAck(42); }, {"checkinBy(42)"}},
        {"OnRoomHandup", [](IRoomEvent* s) { s->OnRoomHandup(42, "x"); }, {"handUp(42, x)"}},
        {"OnRoomHanddown", [](IRoomEvent* s) { s->OnRoomHanddown(42); }, {"handDown(42)"}},
        {"OnRoomSendLog", [](IRoomEvent* s) { s->OnRoomSendLog(); }, {"raw:OnRoomSendLog()"}},
        {"OnRoomPhoneServiceStatus", [](IRoomEvent* s) { s->OnRoomPhoneServiceStatus(1); }, {"phoneService(true)"}},
        {"OnRoomPhoneCallingStatus", [](IRoomEvent* s) { s->OnRoomPhoneCallingStatus("010", 3, 4); },
         {"phoneCalling(010, 3, 4)"}},
        {"OnUpgradeNotify", [](IRoomEvent* s) { s->OnUpgradeNotify("https://u.example/p"); },
         {"upgrade(https://u.example/p)"}},
        {"OnNetworkReport", [](IRoomEvent* s) { s->OnNetworkReport(3); }, {"network(3)"}},
        {"OnNetworkBandwidth", [](IRoomEvent* s) { s->OnNetworkBandwidth(100, 4000000000u); },
         {"bandwidth(100, 4000000000)"}},
        {"OnLottery 1", [](IRoomEvent* s) { s->OnLottery(1, "甲,乙"); },
         {QStringLiteral("raw:OnLottery(1, 甲,乙)"), QStringLiteral("lottery(1, 甲,乙)")}},
        {"OnLottery 0", [](IRoomEvent* s) { s->OnLottery(0, ""); }, {"raw:OnLottery(0, )", "lottery(2, )"}},
        {"OnLottery 2", [](IRoomEvent* s) { s->OnLottery(2, ""); }, {"raw:OnLottery(2, )", "lottery(2, )"}},
        {"OnLottery 255", [](IRoomEvent* s) { s->OnLottery(255, ""); }, {"raw:OnLottery(255, )", "lottery(2, )"}},
        {"OnRoomWebLayoutChange", [](IRoomEvent* s) { s->OnRoomWebLayoutChange(LQ_WEB_LAYOUT_DOC_ONLY); },
         {"raw:OnRoomWebLayoutChange(2)"}},
        {"OnRoomPushUserQuantity2WebChange", [](IRoomEvent* s) { s->OnRoomPushUserQuantity2WebChange(0); },
         {"pushQuantity(false)"}},
        {"OnRoomPushUserList2WebChange", [](IRoomEvent* s) { s->OnRoomPushUserList2WebChange(1); },
         {"pushList(true)"}},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one fixture, so entries left by the previous row would spoil the
        // comparison below.
        journal.clear();
        c.raise(sink);
        // Compares the whole journal, so an extra or repeated notification fails just as a missing
        // one does.
        EXPECT_EQ(journal.entries(), c.expected);
    }
    EXPECT_EQ(delegate.lastManager, manager);
}

TEST_F(RoomEventsTest, AnswersTheEngineSettingQueries) {
    auto& defaults = nk::UserDefaults::standard();
    struct Case {
        const char* key;
        // No value means the key is absent from the store, which is a different case from a stored
        // "0" or "abc".
        std::optional<QString> stored;
        int32_t expected;
    };
    // The two key families treat odd values differently. The save keys give their default for
    // small or unreadable text: height "100" yields 240. The max keys take what the leading digits
    // say: height "100" stays 100, "640x" gives 640 and "abc" gives 0. Cutting -4294967296 down to
    // 32 bits would give 0, so the expected 1280 shows that it is rejected instead.
    const Case cases[] = {
        {"save.video.width", std::nullopt, 320},      {"save.video.width", QString("0"), 320},
        {"save.video.width", QString("abc"), 320},    {"save.video.width", QString("1920"), 1920},
        {"save.video.height", QString("100"), 240},   {"save.video.height", QString("1080"), 1080},
        {"max.video.width", std::nullopt, 1280},      {"max.video.width", QString("abc"), 0},
        {"max.video.width", QString("640x"), 640},    {"max.video.height", std::nullopt, 720},
        {"max.video.height", QString("100"), 100},
        // A stored value outside 32 bits reads as absent: the default stays.
        {"save.video.width", QString("4294967616"), 320}, {"max.video.width", QString("-4294967296"), 1280},
        {"max.video.height", QString("99999999999999999999"), 720},
        {"max.video.width", QString("2147483647"), 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + (c.stored ? c.stored->toStdString() : "none"));
        // Several rows use the same key, so the value from an earlier row has to go before a row
        // without a stored value can mean anything.
        defaults.remove(QString::fromLatin1(c.key));
        if (c.stored) defaults.setString(c.key, *c.stored);
        journal.clear();
        // No row expects 7, so a matching result proves that the sink wrote the answer.
        int32_t value = 7;
        EXPECT_TRUE(sink->OnSettingQuery(c.key, value));
        EXPECT_EQ(value, c.expected);
        // The delegate saw the engine's own value first.
        EXPECT_EQ(journal.matching("queryNumber"), QStringList{QStringLiteral("queryNumber(%1, 7)").arg(c.key)});
    }

    // The store outlives this test, and other tests count its keys or expect defaults.
    for (const Case& c : cases) defaults.remove(QString::fromLatin1(c.key));
    std::string text = "engine's";
    EXPECT_TRUE(sink->OnSettingQuery("app.platform", text));
    EXPECT_EQ(text, "mac");
    // A stored platform takes precedence over the built-in "mac".
    defaults.setString("app.platform", "linux");
    EXPECT_TRUE(sink->OnSettingQuery("app.platform", text));
    EXPECT_EQ(text, "linux");
    // The application version is global to the process, so it is saved here and put back below.
    // The checks in between are non-fatal, which means the restore runs even when one fails.
    const QString savedVersion = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QString());
    EXPECT_TRUE(sink->OnSettingQuery("app.version", text));
    EXPECT_EQ(text, "4.3.0.0");
    QCoreApplication::setApplicationVersion("0.1.0");
    EXPECT_TRUE(sink->OnSettingQuery("app.version", text));
    EXPECT_EQ(text, "0.1.0");
    QCoreApplication::setApplicationVersion(savedVersion);

    // Unknown keys: false, the value as the engine passed it, even though the
    // raw observer wrote into its copy.
    int32_t number = 11;
    text = "kept";
    EXPECT_FALSE(sink->OnSettingQuery("video.unknown", number));
    EXPECT_FALSE(sink->OnSettingQuery("text.unknown", text));
    EXPECT_EQ(number, 11);
    EXPECT_EQ(text, "kept");
    // An empty key reaches nobody but is still compared (and unknown).
    journal.clear();
    EXPECT_FALSE(sink->OnSettingQuery("", number));
    EXPECT_TRUE(journal.entries().isEmpty());
}

// Numbers are stored as text, under names that differ from the engine's keys. Each set returns
// false whether or not the key is one that gets stored.
TEST_F(RoomEventsTest, StoresFourEngineSettingsAndStillForwardsThem) {
    auto& defaults = nk::UserDefaults::standard();
    EXPECT_FALSE(sink->OnSettingSet("training.user.my.id", 12345));
    EXPECT_FALSE(sink->OnSettingSet("site.id", 9));
    EXPECT_FALSE(sink->OnSettingSet("web.api.url", std::string("https://api.example/")));
    EXPECT_FALSE(sink->OnSettingSet("training.class.id", std::string("c-1")));
    EXPECT_FALSE(sink->OnSettingSet("other.key", 1));
    EXPECT_EQ(defaults.stringForKey("MyID"), "12345");
    EXPECT_EQ(defaults.stringForKey("SiteID"), "9");
    EXPECT_EQ(defaults.stringForKey("WebApiUrl"), "https://api.example/");
    EXPECT_EQ(defaults.stringForKey("ClassID"), "c-1");
    EXPECT_EQ(journal.matching("save"),
              (QStringList{"saveNumber(training.user.my.id, 12345)", "saveNumber(site.id, 9)",
                           "saveText(web.api.url, https://api.example/)", "saveText(training.class.id, c-1)",
                           "saveNumber(other.key, 1)"}));
    // Five sets were made but three raw entries are expected, as many as there were calls with a
    // number.
    EXPECT_EQ(journal.matching("raw:OnSettingSet").size(), 3);

    journal.clear();
    EXPECT_FALSE(sink->OnSettingSet("", 5));
    EXPECT_FALSE(sink->OnSettingSet("", std::string("x")));
    EXPECT_TRUE(journal.entries().isEmpty());
    // The four names read back above account for the whole store, so neither "other.key" nor the
    // empty key was saved. This relies on the store being empty when the test starts.
    EXPECT_EQ(defaults.allKeys().size(), 4);
}

TEST(RoomSinkWithoutOwner, DropsEventsButStillAnswersSettingQueries) {
    // This is a plain TEST without the fixture, so it has to reset the global state itself.
    nk::resetAllForTests();
    IRoomEventOSX sink(nullptr);
    sink.OnInit(1);
    sink.OnRoomUserLeave(3);
    EXPECT_FALSE(sink.OnSettingSet("site.id", 9));
    EXPECT_FALSE(sink.OnSettingSet("web.api.url", std::string("x")));
    // "site.id" is stored when the sink has an owner; without one the set leaves no trace.
    EXPECT_FALSE(nk::UserDefaults::standard().contains("SiteID"));
    std::string platform;
    EXPECT_TRUE(sink.OnSettingQuery("app.platform", platform));
    EXPECT_EQ(platform, "mac");
    int32_t width = 0;
    EXPECT_TRUE(sink.OnSettingQuery("save.video.width", width));
    EXPECT_EQ(width, 320);
}

TEST_F(RoomEventsTest, HandlersStayOnTheEnginesCallingThread) {
    QThread* worker = QThread::create([this] {
        sink->OnRoomUserLeave(5);
        sink->OnRoomData("mute.all", 1);
    });
    worker->start();
    // The journal is read only after the worker has finished, so the two threads never use it at
    // the same time.
    worker->wait();
    EXPECT_EQ(journal.matching("loseUser"), QStringList{"loseUser(5)"});
    // Compares thread pointers, so the worker is deleted only after this line.
    EXPECT_EQ(journal.lastThread(), worker);
    delete worker;
}

TEST_F(RoomEventsTest, ADestroyedDelegateHearsNothing) {
    {
        // The inner scope ends this delegate's life while it is still the registered one; nothing
        // calls setBroadcastDelegate again before the events are raised.
        RecordingBroadcastDelegate shortLived(&journal);
        manager->setBroadcastDelegate(&shortLived);
    }
    // The room controller writes to the same journal and would record OnInit, so it is detached to
    // leave the dead delegate as the only possible source of entries.
    manager->setRoomController(nullptr);
    journal.clear();
    sink->OnInit(1);
    sink->OnRoomUserLeave(3);
    EXPECT_TRUE(journal.entries().isEmpty());
}
