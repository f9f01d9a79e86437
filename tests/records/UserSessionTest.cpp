/*
 * Checks a participant's session: the permissions drawn from its user record, conversion to the
 * engine's structure, name search by pinyin, pending requests that time out, and cloning. The
 * helpers user() and session() build a record and wrap it; the session adopts its first record and
 * copies later ones into that same object. Search spellings are made from the last name that was
 * not empty and stay until the name changes or a map is set by hand. Request tests create a manual
 * clock first and move it forward themselves, so no test has to wait.
 */
#include "TestSupport.h"
#include "records/QNContactHandUpItem.h"
#include "records/QNHandUpInfo.h"
#include "records/QNUserSession.h"
#include "platform/Clock.h"

#include <LqRoutine/UserInfo.h>

#include <gtest/gtest.h>

namespace {

// The default role 0x8 has neither 0x1 nor 0x2 set, the bits that grant a permission by role
// below. Each call makes a new object, so comparing pointers tells an adopted record from a copied
// one.
std::shared_ptr<VLUserInfo> user(qint64 type, qint64 role = 0x8, const QString& name = QStringLiteral("张三")) {
    auto info = std::make_shared<VLUserInfo>();
    info->setUserID(11);
    info->setUserName(name);
    info->setUserType(type);
    info->setRole(role);
    return info;
}

// A null record is allowed: the session gets ID 0 and the update receives null.
std::shared_ptr<QNUserSession> session(const std::shared_ptr<VLUserInfo>& info) {
    auto s = std::make_shared<QNUserSession>();
    s->setUserID(info ? info->userID() : 0);
    s->updateSessionUserInfo(info);
    return s;
}

// Bundles the three answers so that one comparison covers a table row and a failure shows them
// together.
struct Permissions {
    bool lecturer;
    bool organizer;
    bool privateChat;
    bool operator==(const Permissions& o) const {
        return lecturer == o.lecturer && organizer == o.organizer && privateChat == o.privateChat;
    }
};

Permissions permissionsOf(const QNUserSession& s) {
    // The values fill the struct by position, so their order must match its fields.
    return {s.isCanSetRoleLecturer(), s.isCanSetRoleOrganizer(), s.isCanSetPrivateChatUser()};
}

// Found by gtest through argument-dependent lookup, so it has to stay in the namespace of
// Permissions; without it a failure would print raw bytes.
std::ostream& operator<<(std::ostream& out, const Permissions& p) {
    return out << "{lecturer " << p.lecturer << ", organizer " << p.organizer << ", chat " << p.privateChat << "}";
}

TEST(QNUserSession, PermissionTable) {
    const Permissions all{true, true, true};
    const Permissions none{false, false, false};
    const Permissions hostOnly{false, true, false};
    // Client kinds as the record holds them (after the converter).
    const QList<QPair<qint64, Permissions>> kinds = {
        {0, all},        {1, none},       {2, none},       {3, none},  {4, none},   {5, none},
        {6, none},       {7, hostOnly},   {8, hostOnly},   {9, hostOnly}, {10, hostOnly},
        {11, all},       {12, none},      {237, none},
        // 16 and 17 never reach a record (the converter maps them away); if
        // they did, the engine would not know them either.
        {16, all},       {17, all},
        // Kinds the engine's tests do not know pass all three.
        {-2147483648LL, all}, {13, all}, {99, all},
    };
    for (const auto& [kind, expected] : kinds) {
        EXPECT_EQ(permissionsOf(*session(user(kind))), expected) << "kind " << kind;
    }
    // A role already held passes its own test whatever the kind, but never
    // for a telephone participant and never for private chat.
    EXPECT_EQ(permissionsOf(*session(user(1, 0x2))), (Permissions{true, false, false}));
    // Both sources add up: lecturer comes from role bit 0x2, organizer from kind 8, and private
    // chat stays refused.
    EXPECT_EQ(permissionsOf(*session(user(8, 0x2))), (Permissions{true, true, false}));
    EXPECT_EQ(permissionsOf(*session(user(3, 0x1))), (Permissions{false, true, false}));
    // 0x3 sets both role bits, yet kinds 12 and 237 still get nothing.
    EXPECT_EQ(permissionsOf(*session(user(12, 0x3))), none);
    EXPECT_EQ(permissionsOf(*session(user(237, 0x3))), none);
    // Without a record nothing is allowed.
    const QNUserSession empty;
    EXPECT_EQ(permissionsOf(empty), none);
    EXPECT_FALSE(empty.isUserTypeTelephone());
    EXPECT_EQ(empty.userName(), QStringLiteral(""));
    // Qt compares a null string equal to an empty one, so the line above cannot tell them apart
    // and needs this second check.
    EXPECT_FALSE(empty.userName().isNull());
}

TEST(QNUserSession, ConvertToUserInfoFillsEveryField) {
    // Bit 35 lies beyond 32 bits. The engine's role comes out as 0x5, so the high part is dropped
    // without the conversion failing.
    auto info = user(7, (qint64(1) << 35) | 0x5, QStringLiteral("李四"));
    info->setPrivilege(0x1234);
    info->setStatus(0x8002);
    info->setStrUserData(QStringLiteral("data"));
    info->setOrder(4);
    UserInfo engine;
    ASSERT_TRUE(QNUserSession::convertToUserInfo(&engine, info.get()));
    EXPECT_EQ(engine.userID, 11);
    EXPECT_EQ(engine.userName, "李四");
    EXPECT_EQ(engine.role, 0x5);
    EXPECT_EQ(engine.privilege, 0x1234);
    EXPECT_EQ(engine.status, 0x8002u);
    EXPECT_EQ(engine.userType, 7);
    EXPECT_EQ(engine.userData, "data");
    EXPECT_EQ(engine.order, 4);

    UserInfo untouched;
    untouched.userName = "keep";
    // With no source record the call reports false and must leave the target as it was, which the
    // preset name shows.
    EXPECT_FALSE(QNUserSession::convertToUserInfo(&untouched, nullptr));
    EXPECT_EQ(untouched.userName, "keep");
    // Kind 11 comes back as the lowest 32-bit integer. That value also stands in the permission
    // table, with the same result as 11.
    EXPECT_EQ(QNUserSession::convertFromVLUserType(11), std::numeric_limits<int32_t>::min());
}

TEST(QNUserSession, SearchByNamePinyinAndInitials) {
    struct Case {
        QString name;
        QString key;
        bool hit;
    };
    // A key hits as a substring without regard to case, so "gsa" matches across the two syllables
    // of "zhangsan". Spellings hold no blanks: "tomlee" hits the spelling and "tom lee" the plain
    // name, while "zhang san" hits neither. 长 reads as chang or zhang, and either reading finds
    // the name, in full or by initial. An empty key finds nothing.
    const QList<Case> cases = {
        {"张三", "zhangsan", true}, {"张三", "ZHANGSAN", true}, {"张三", "ZS", true},   {"张三", "gsa", true},
        {"张三", "张", true},       {"张三", "三", true},       {"张三", "li", false},  {"张三", "", false},
        {"张三", "zhang san", false},
        {"长安", "zhangan", true},  {"长安", "changan", true},  {"长安", "ca", true},   {"长安", "za", true},
        {"Tom Lee", "tomlee", true}, {"Tom Lee", "tom lee", true}, {"Tom Lee", "TL", false},
        // Latin letters are their own initials: no "TL" for Tom Lee.
        {"王Tom", "wangt", true},   {"王Tom", "wt", true},      {"王Tom", "王t", true},
        // A first character is found under its surname reading, also among
        // many spellings, and letters outside CJK match by their letter.
        {"单长长长长长长长", "shan", true}, {"单长长长长长长长", "dan", true},
        {"曾小明", "zxm", true},    {"Élodie", "elodie", true}, {"Иван", "ð", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(session(user(0, 8, c.name))->isUserNameHitWithKey(c.key), c.hit)
            << c.name.toStdString() << " / " << c.key.toStdString();
    // A null key behaves like the empty one in the table.
    EXPECT_FALSE(session(user(0))->isUserNameHitWithKey(QString()));

    // Without pinyin data the plain name still matches.
    auto s = session(user(0, 8, QStringLiteral("ABC")));
    // Setting an empty map replaces the spellings and does not cause them to be made again from
    // the name.
    s->setPinyinMap({});
    EXPECT_TRUE(s->pinyinFullList().isEmpty());
    EXPECT_TRUE(s->isUserNameHitWithKey("b"));
    EXPECT_FALSE(s->isUserNameHitWithKey("x"));
    // Entries that are not arrays are ignored.
    s->setPinyinMap({{"PinyinFull", 42}, {"PinyinFirst", QStringLiteral("xyz")}});
    EXPECT_TRUE(s->pinyinFirstList().isEmpty());
    EXPECT_FALSE(s->isUserNameHitWithKey("xyz"));
}

TEST(QNUserSession, PinyinDataFollowsTheName) {
    auto s = session(user(0, 8, QStringLiteral("王a")));
    EXPECT_EQ(s->pinyinFullList(), QStringList{"wanga"});
    EXPECT_EQ(s->pinyinFirstList(), QStringList{"wa"});
    EXPECT_EQ(s->charNameList(), (QStringList{"王", "a"}));
    // A Chinese character's entry ends in a blank and a Latin letter's does not; several readings
    // are joined by a bar.
    EXPECT_EQ(s->charPinyinList(), (QStringList{"wang ", "a"}));
    // The first character sorts under its surname reading; later ones keep
    // their table order.
    EXPECT_EQ(session(user(0, 8, QStringLiteral("单单")))->charPinyinList(), (QStringList{"shan|dan|chan ", "dan|chan|shan "}));

    // The same name again rebuilds nothing.
    s->setPinyinMap({{"PinyinFull", QStringList{"marker"}}});
    s->updateSessionUserInfo(user(0, 8, QStringLiteral("王a")));
    EXPECT_EQ(s->pinyinFullList(), QStringList{"marker"});

    // A new name rebuilds; the record object stays the same.
    const auto record = s->userInfo();
    s->updateSessionUserInfo(user(0, 8, QStringLiteral("李")));
    // Whoever holds the record sees the new name through the same pointer.
    EXPECT_EQ(s->userInfo(), record);
    EXPECT_EQ(record->userName(), "李");
    EXPECT_EQ(s->pinyinFullList(), QStringList{"li"});
    EXPECT_EQ(s->charNameList(), QStringList{"李"});

    // Renamed to "": the old spellings and lists stay, the name is empty.
    s->updateSessionUserInfo(user(0, 8, QStringLiteral("")));
    EXPECT_EQ(s->userName(), "");
    EXPECT_EQ(s->pinyinFullList(), QStringList{"li"});
    EXPECT_EQ(s->charNameList(), QStringList{"李"});
    EXPECT_TRUE(s->isUserNameHitWithKey("li"));

    // A missing name on the session's record counts as a change.
    auto unnamed = session(user(0, 8, QString()));
    unnamed->updateSessionUserInfo(user(0, 8, QStringLiteral("赵")));
    EXPECT_EQ(unnamed->pinyinFullList(), QStringList{"zhao"});
    // A null update is ignored: the record and its name stay.
    unnamed->updateSessionUserInfo(nullptr);
    EXPECT_EQ(unnamed->userName(), "赵");
}

TEST(QNUserSession, UpdateCopiesEveryFieldIntoTheSameRecord) {
    const auto first = user(0);
    auto s = session(first);
    EXPECT_EQ(s->userInfo(), first);  // the first record is adopted as it is
    auto next = std::make_shared<VLUserInfo>();
    next->setUserID(12);
    // The name is the same as before, so copying the other fields must not depend on a changed
    // name.
    next->setUserName(QStringLiteral("张三"));
    next->setRole(0x3);
    next->setStatus(0x8004);
    next->setUserType(8);
    next->setPrivilege(6);
    next->setStrUserData(QStringLiteral("d"));
    next->setOrder(2);
    s->updateSessionUserInfo(next);
    EXPECT_EQ(s->userInfo(), first);
    EXPECT_EQ(first->userID(), 12);
    EXPECT_EQ(first->role(), 0x3);
    EXPECT_EQ(first->status(), 0x8004u);
    // The test never sets a raised hand directly; it follows from the copied status.
    EXPECT_TRUE(first->isHandup());
    EXPECT_EQ(first->userType(), 8);
    EXPECT_EQ(first->privilege(), 6);
    EXPECT_EQ(first->strUserData(), "d");
    EXPECT_EQ(first->order(), 2);
}

// Stands in for a row on screen and counts how often it is asked to redraw.
class CountingRow final : public ParticipantRowCell {
public:
    void reloadCellContentViewWaveState() override { ++reloads; }
    int reloads = 0;
};

TEST(QNUserSession, AudioLevelRedrawsTheRow) {
    QNUserSession s;
    s.setSpeakerWaveValue(3);  // no row: just stored
    EXPECT_EQ(s.speakerWaveValue(), 3);
    auto row = std::make_shared<CountingRow>();
    s.setUserContactCell(row);
    s.setSpeakerWaveValue(9);
    EXPECT_EQ(s.speakerWaveValue(), 9);
    // The level was already 3 when the row was attached, so a count of one shows that attaching
    // does not redraw; only the new level does.
    EXPECT_EQ(row->reloads, 1);
}

using Kind = QNPendingRequest::Kind;

// A pending request as the participants list or the toolbar records it,
// counting its time-outs.
std::shared_ptr<QNPendingRequest> addRequest(QNUserSession& s, Kind kind, bool toolBar, int* timeOuts) {
    // The arguments are the kind, the wanted state, a test for whether that state is reached (none
    // here) and the time-out action. The action keeps the raw counter pointer, so the counter must
    // outlive the request.
    auto request = QNPendingRequest::start(kind, true, nullptr, [timeOuts](QNPendingRequest&) { ++*timeOuts; });
    s.setPendingRequest(toolBar, request);
    return request;
}

TEST(QNUserSession, ClearingRequests) {
    // start() is not handed a clock, so the manual one must exist before the first request is
    // made.
    nk::ManualClock clock;
    QNUserSession s;
    s.cleanStatusInfoTestTimerOut();  // nothing to clear
    for (bool toolBar : {false, true})
        for (Kind kind : {Kind::HandUp, Kind::Camera, Kind::Micphone}) EXPECT_EQ(s.pendingRequest(kind, toolBar), nullptr);

    int micTimeOuts = 0, handTimeOuts = 0, toolBarTimeOuts = 0;
    const auto mic = addRequest(s, Kind::Micphone, false, &micTimeOuts);
    // The returned pointer is dropped, which leaves the session as the only holder.
    addRequest(s, Kind::HandUp, false, &handTimeOuts);
    const auto toolBar = addRequest(s, Kind::Camera, true, &toolBarTimeOuts);
    s.statusInfo().insert(QStringLiteral("cameraButton"), QStringLiteral("YES"));

    s.cleanStatusInfoTestTimerOut();
    EXPECT_FALSE(mic->isWaiting());
    EXPECT_EQ(s.pendingRequest(Kind::Micphone, false), nullptr);
    EXPECT_EQ(s.pendingRequest(Kind::HandUp, false), nullptr);
    // Only the toolbar's camera request and the permission flag remain.
    EXPECT_EQ(s.pendingRequest(Kind::Camera, true), toolBar);
    // The toolbar's request is still pending but has no key here, so statusInfo() cannot be used
    // to look for it.
    EXPECT_EQ(s.statusInfo().keys(), QStringList{"cameraButton"});
    clock.advance(QNPendingRequest::kTimeOutMs);
    EXPECT_EQ(micTimeOuts + handTimeOuts, 0);
    // The clock ran the full time-out: the two cleared requests stayed silent and the toolbar's
    // one fired.
    EXPECT_EQ(toolBarTimeOuts, 1);

    addRequest(s, Kind::Camera, true, &toolBarTimeOuts);
    s.cleanStatusInfoToolBarTestTimerOut();
    EXPECT_EQ(s.pendingRequest(Kind::Camera, true), nullptr);
    clock.advance(QNPendingRequest::kTimeOutMs);
    // Still 1 from the earlier request, so the second camera request was stopped by the toolbar's
    // own clearing call.
    EXPECT_EQ(toolBarTimeOuts, 1);
    // The timers are really gone from the clock, not merely left without effect.
    EXPECT_EQ(clock.pendingCount(), 0);
}

TEST(QNPendingRequest, TimesOutOnceAfterEightSecondsWithItsWantedStateAndItsOwnTest) {
    nk::ManualClock clock;
    bool open = false;
    int timeOuts = 0;
    // Starts as true so that the false expected later can only come from the callback.
    bool fulfilledThen = true;
    auto request = QNPendingRequest::start(
        Kind::Camera, true, [&open](bool wanted) { return open == wanted; },
        [&](QNPendingRequest& r) {
            ++timeOuts;
            fulfilledThen = r.isFulfilled();
        });
    EXPECT_EQ(request->kind(), Kind::Camera);
    EXPECT_TRUE(request->wantOpen());
    EXPECT_TRUE(request->workDate().isValid());
    EXPECT_TRUE(request->isWaiting());
    EXPECT_FALSE(request->isFulfilled());
    // One millisecond short of the limit nothing may fire; the next one reaches it.
    clock.advance(QNPendingRequest::kTimeOutMs - 1);
    EXPECT_EQ(timeOuts, 0);
    clock.advance(1);
    EXPECT_EQ(timeOuts, 1);
    EXPECT_FALSE(fulfilledThen);
    EXPECT_FALSE(request->isWaiting());
    open = true;
    // isFulfilled() asks the test anew on each call, so the answer can change even after the
    // time-out.
    EXPECT_TRUE(request->isFulfilled());
    clock.advance(QNPendingRequest::kTimeOutMs);
    EXPECT_EQ(timeOuts, 1);

    // A cancelled one never fires; one whose last holder went neither.
    auto cancelled = QNPendingRequest::start(Kind::HandUp, false, nullptr, [&](QNPendingRequest&) { ++timeOuts; });
    cancelled->cancel();
    // The result is not kept, so the request dies at the end of this statement. Its timer must not
    // keep it alive or fire later.
    QNPendingRequest::start(Kind::HandUp, false, nullptr, [&](QNPendingRequest&) { ++timeOuts; });
    clock.advance(QNPendingRequest::kTimeOutMs);
    EXPECT_EQ(timeOuts, 1);
    EXPECT_FALSE(cancelled->isFulfilled());  // without a test
}

TEST(QNPendingRequest, ATimeOutThatDropsTheRequestFromItsSessionIsSafe) {
    nk::ManualClock clock;
    QNUserSession s;
    std::weak_ptr<QNPendingRequest> watch;
    int timeOuts = 0;
    // The action removes the request from the session while that request is still calling it.
    // Something must hold the object until the call returns, or r would dangle.
    s.setPendingRequest(false, QNPendingRequest::start(Kind::Micphone, true, nullptr, [&](QNPendingRequest& r) {
        s.cleanStatusInfoRequest(r.kind(), false);  // the last holder goes
        EXPECT_EQ(r.kind(), Kind::Micphone);      // still alive for the call
        ++timeOuts;
    }));
    // A weak pointer watches without becoming a holder, so expiry afterwards shows that nothing
    // kept the request.
    watch = s.pendingRequest(Kind::Micphone, false);
    clock.advance(QNPendingRequest::kTimeOutMs);
    EXPECT_EQ(timeOuts, 1);
    EXPECT_TRUE(watch.expired());
}

TEST(QNUserSession, CloneSharesTimersAndCopiesTheRecord) {
    nk::ManualClock clock;
    auto original = session(user(8, 0x2, QStringLiteral("长安")));
    original->setUserPhoneID(99);
    original->setSpeakerWaveValue(5);
    original->setUserContactCell(std::make_shared<CountingRow>());
    int timeOuts = 0;
    const std::shared_ptr<QNPendingRequest> request = addRequest(*original, Kind::HandUp, false, &timeOuts);

    auto copy = original->clone();
    EXPECT_EQ(copy->userID(), original->userID());
    EXPECT_EQ(copy->userPhoneID(), 99);
    // The audio level and the row belong to the original's display and start fresh in the clone.
    EXPECT_EQ(copy->speakerWaveValue(), 0);
    EXPECT_EQ(copy->userContactCell(), nullptr);
    ASSERT_TRUE(copy->userInfo());
    // The clone has its own record with equal values, so updating one session does not rename the
    // other.
    EXPECT_NE(copy->userInfo(), original->userInfo());
    EXPECT_EQ(copy->userInfo()->userName(), QStringLiteral("长安"));
    EXPECT_EQ(copy->userInfo()->role(), 0x2);
    EXPECT_EQ(copy->userInfo()->userType(), 8);
    EXPECT_EQ(copy->pinyinFullList(), original->pinyinFullList());
    // The request itself is shared, not copied: there is one timer, and cancelling it through
    // either session ends it for both.
    EXPECT_EQ(copy->pendingRequest(Kind::HandUp, false), request);

    copy.reset();  // destroying the clone leaves the shared request waiting
    EXPECT_TRUE(request->isWaiting());
    original->cleanStatusInfoTestTimerOut();
    EXPECT_FALSE(request->isWaiting());
    clock.advance(QNPendingRequest::kTimeOutMs);
    EXPECT_EQ(timeOuts, 0);

    // A session without a record clones into one with an empty record.
    const QNUserSession bare;
    const auto bareCopy = bare.clone();
    ASSERT_TRUE(bareCopy->userInfo());
    // The clone of a session without a record gets one whose name is null, not "".
    EXPECT_TRUE(bareCopy->userInfo()->userName().isNull());
}

TEST(QNHandUpInfo, HoldsItsSessionStrongly) {
    QNHandUpInfo info;
    EXPECT_EQ(info.userID(), 0);
    EXPECT_EQ(info.userSession(), nullptr);
    std::weak_ptr<QNUserSession> watch;
    {
        auto s = session(user(0));
        watch = s;
        info.setUserSession(s);
    }
    // The local pointer is gone by now, so only info can be keeping the session alive.
    EXPECT_FALSE(watch.expired());
    const QNContactHandUpItem item;
    EXPECT_EQ(item.userID(), 0);
    EXPECT_FALSE(item.userCallDate().isValid());
    EXPECT_TRUE(item.userExtraData().isNull());
}

}  // namespace

// The search spellings are made at their first read, from the last name
// that was not empty, whatever came between.
TEST(QNUserSession, SpellingsFollowTheLatestNameWhenFirstRead) {
    // Nothing is read between these three updates, so 王 leaves no trace and the empty name does
    // not displace 李.
    auto s = session(user(0, 8, QStringLiteral("王")));
    s->updateSessionUserInfo(user(0, 8, QStringLiteral("李")));
    s->updateSessionUserInfo(user(0, 8, QStringLiteral("")));
    EXPECT_EQ(s->pinyinFullList(), QStringList{"li"});
    EXPECT_TRUE(s->isUserNameHitWithKey("l"));

    s->updateSessionUserInfo(user(0, 8, QStringLiteral("赵")));
    // The original has not read its spellings for 赵 yet, so the clone must be able to make them
    // itself.
    EXPECT_EQ(s->clone()->pinyinFirstList(), QStringList{"z"});
    s->setPinyinMap({{"PinyinFull", QStringList{"marker"}}});
    // The map was set while the spellings for 赵 were still due on the original; it wins over them,
    // while the character list still follows the name.
    EXPECT_EQ(s->pinyinFullList(), QStringList{"marker"});
    EXPECT_EQ(s->charNameList(), QStringList{"赵"});
}
