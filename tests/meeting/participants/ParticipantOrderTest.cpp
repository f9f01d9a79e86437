// The participants list's order: the groups, buckets and the name
// comparison, checked as a strict weak order over every pair and triple of
// a table of names; and the list kept current by joins (binary search),
// renames and leaves (rebuilds), always equal to a full rebuild.

#include "../window/WindowTestSupport.h"
#include "FirstState.h"
#include "center/CenterNotificationNames.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNNotificationNames.h"
#include "meeting/participants/QNContactView.h"
#include "meeting/participants/QNContactViewItem.h"
#include "platform/NotificationCenter.h"
#include "records/QNUserSession.h"
#include "records/VLUserInfo.h"
#include "ui/QNBaseLabel.h"

#include <gtest/gtest.h>
#include <memory>
#include <random>

namespace {

constexpr qint64 kHost = VLUserInfo::kRoleOrganizer;
constexpr qint64 kPresenter = VLUserInfo::kRoleLecturer;

// Aggregate initialization fills the fields in this order, so {2, "Zed", 0, 3} is user 2 with role
// 0 and order 3. Whoever leaves out the last two is an ordinary, unpinned participant; a non-zero
// order pins.
struct Person {
    qint64 id;
    QString name;
    qint64 role = 0;
    qint64 order = 0;
};

std::shared_ptr<VLUserInfo> infoOf(const Person& p) {
    auto info = std::make_shared<VLUserInfo>();
    info->setUserID(p.id);
    info->setUserName(p.name);
    info->setRole(p.role);
    info->setOrder(p.order);
    return info;
}

std::shared_ptr<QNUserSession> sessionOf(const Person& p) {
    auto session = std::make_shared<QNUserSession>();
    session->setUserID(p.id);
    session->updateSessionUserInfo(infoOf(p));
    return session;
}

// The ids of `people` in the list's order (those without a row left out).
QList<qint64> ordered(const std::vector<Person>& people, qint64 me) {
    std::vector<QNContactSortKey> keys;
    for (const Person& p : people) {
        // The session is destroyed at the end of each pass while its key lives on into the sort,
        // so a key must own all that it compares and never point back into the session.
        const auto session = sessionOf(p);
        QNContactSortKey key = QNContactSortKey::make(session.get(), p.id, me);
        if (key.listed) keys.push_back(std::move(key));
    }
    std::stable_sort(keys.begin(), keys.end(), QNContactSortKey::less);
    QList<qint64> ids;
    for (const auto& key : keys) ids << key.userID;
    return ids;
}

}  // namespace

TEST(ParticipantOrder, GroupsBucketsAndTheNameComparisonPlaceEveryone) {
    // With me set to 0 or 9 nobody in that row is me, as no person there has that id. The expected
    // list may be shorter than people: in the unnamed row 1 and 5 drop out, which shows that being
    // pinned alone does not earn an unnamed participant a row.
    const struct {
        const char* what;
        std::vector<Person> people;
        qint64 me;
        QList<qint64> expected;
    } rows[] = {
        {"only me", {{1, "Zoe"}}, 1, {1}},
        {"a pinned Zed before an ordinary Ann", {{1, "Ann"}, {2, "Zed", 0, 3}}, 9, {2, 1}},
        {"two pinned by name, whatever their order values", {{1, "Bob", 0, 1}, {2, "Amy", 0, 7}}, 9, {2, 1}},
        {"an unnamed one is listed only as me, host or presenter",
         {{1, ""}, {2, "", kHost}, {3, "", kPresenter}, {4, ""}, {5, "", 0, 2}},
         4,
         {2, 3, 4}},
        {"digits and symbols under \"#\" after every letter", {{1, "9lives"}, {2, "zed"}, {3, "_x"}, {4, "Amy"}}, 0, {4, 2, 1, 3}},
        {"Anna before adam: 'A' is below 'a'", {{1, "adam"}, {2, "Anna"}}, 0, {2, 1}},
        {"Li before li", {{1, "li"}, {2, "Li"}}, 0, {2, 1}},
        {"Bob before Bobby", {{1, "Bobby"}, {2, "Bob"}}, 0, {2, 1}},
        {"an ideograph read with b files under B, after the Latin b names",
         {{1, QString::fromUtf8("白雪")}, {2, "bob"}, {3, "Carl"}, {4, "Ben"}},
         0,
         {4, 2, 1, 3}},
        {"Chinese names by pinyin", {{1, QString::fromUtf8("张三")}, {2, QString::fromUtf8("李四")}, {3, QString::fromUtf8("王五")}}, 0, {2, 3, 1}},
        {"host, presenters, then me without a role", {{1, "a"}, {2, "p", kPresenter}, {3, "me"}, {4, "h", kHost}}, 3, {4, 2, 3, 1}},
        {"as host I stand among them by rank", {{1, "zz", kPresenter}, {2, "me", kHost}, {3, "a"}}, 2, {2, 1, 3}},
        {"a case-only difference above 127 is equal there; the next unit decides",
         {{1, QString::fromUtf8("Éb")}, {2, QString::fromUtf8("éa")}},
         0,
         {2, 1}},
        {"equal names by full name, then by id",
         {{3, QString::fromUtf8("éa")}, {1, QString::fromUtf8("Éa")}, {2, QString::fromUtf8("éa")}},
         0,
         {1, 2, 3}},
    };
    // The last row is fed in as 3, 1, 2. The stable sort would leave that order standing if less
    // called the three equal, so getting 1, 2, 3 proves that the tie-breaks decide.
    for (const auto& row : rows) EXPECT_EQ(ordered(row.people, row.me), row.expected) << row.what;
}

TEST(ParticipantOrder, TheComparisonIsAStrictWeakOrderOverEveryPairAndTriple) {
    // Positions matter here: the name at index i gets id i + 1 and ends up in keys[i]. Inserting
    // or removing a name shifts the presenters (3 and 12), the pinned (5 and 20), me (30) and the
    // indexes 16 and 17 used at the end.
    const char* const names[] = {"Anna", "adam", "Li", "li", "Bob", "Bobby", "9lives", "_x", "Zed", "zed",
                                 "白雪", "张三", "李四", "王五", "曾一", "单二", "Émile", "émile", "Ölaf", "ölaf",
                                 "Ωmega", "ωmega", "Дима", "дима", "😀smile", "A1", "A10", "A2", "", "白"};
    std::vector<QNContactSortKey> keys;
    qint64 id = 1;
    for (const char* name : names) {
        Person p{id, QString::fromUtf8(name)};
        if (id == 3 || id == 12) p.role = kPresenter;  // two presenters
        if (id == 5 || id == 20) p.order = 1;          // two pinned
        const auto session = sessionOf(p);
        // Keys are kept even when not listed, unlike in ordered(), so the empty name takes part in
        // the comparisons and the indexes stay in step with the names.
        keys.push_back(QNContactSortKey::make(session.get(), id, 30));  // the last one, "白", is me
        ++id;
    }
    const auto lt = QNContactSortKey::less;
    const auto equivalent = [&](const QNContactSortKey& a, const QNContactSortKey& b) { return !lt(a, b) && !lt(b, a); };
    // The name comparison on its own is a strict weak order as well.
    const auto nameLess = [](const QNContactSortKey& a, const QNContactSortKey& b) {
        return QNContactSortKey::compareNames(a, b) < 0;
    };
    // Sorting and binary search have undefined or wrong results unless less is irreflexive,
    // asymmetric and transitive and its equivalence is transitive too. Thirty names give 27,000
    // triples, so trying them all is cheap.
    for (const auto& a : keys) {
        EXPECT_FALSE(lt(a, a)) << a.name.toStdString();
        EXPECT_FALSE(nameLess(a, a));
        for (const auto& b : keys) {
            if (lt(a, b)) {
                EXPECT_FALSE(lt(b, a)) << a.name.toStdString() << " / " << b.name.toStdString();
            }
            // This asks for exact negation, not just opposite signs: 2 one way and -1 the other
            // would fail. For a name against itself it forces 0.
            EXPECT_EQ(QNContactSortKey::compareNames(a, b), -QNContactSortKey::compareNames(b, a))
                << a.name.toStdString() << " / " << b.name.toStdString();
            for (const auto& c : keys) {
                if (lt(a, b) && lt(b, c)) {
                    EXPECT_TRUE(lt(a, c));
                }
                if (equivalent(a, b) && equivalent(b, c)) {
                    EXPECT_TRUE(equivalent(a, c));
                }
                if (nameLess(a, b) && nameLess(b, c)) {
                    EXPECT_TRUE(nameLess(a, c));
                }
                // By name alone, different keys really do tie, as "Émile" and "émile" do, so this
                // is where a tie that fails to carry over to a third name would show up.
                const auto nameEq = [&](const auto& x, const auto& y) { return !nameLess(x, y) && !nameLess(y, x); };
                if (nameEq(a, b) && nameEq(b, c)) {
                    EXPECT_TRUE(nameEq(a, c));
                }
            }
        }
    }
    // Names that differ only in the case of a letter above 127 compare equal
    // by name and are still ordered (by the full name).
    EXPECT_EQ(QNContactSortKey::compareNames(keys[16], keys[17]), 0);
    // The inequality of the two results means that exactly one direction holds: neither a tie nor
    // a contradiction passes.
    EXPECT_TRUE(lt(keys[16], keys[17]) != lt(keys[17], keys[16]));
}

namespace {

// The helpers change the state center first and post the notification after, since the list has to
// match what the center holds by then. The tests read the list straight after the post without
// draining events, so the list must update within the post itself.
class ParticipantListTest : public nk::test::FirstStateTest {
protected:
    void SetUp() override {
        center = QNMeetingCenter::sharedInstance();
        // rebuilt() passes the same 1 as me, so the two must change together.
        center->setMyUserID(1);
        list = std::make_unique<QNContactView>(QRectF(0, 0, 240, 400));
        count = std::make_unique<QNBaseLabel>();
        list->setContactCountLabel(count.get());
    }
    void TearDown() override {
        // Members are destroyed in reverse order of declaration, so count would go before list,
        // which was handed its raw pointer. Resetting the list here keeps the label alive for as
        // long as the list.
        list.reset();
        drainEvents();
    }
    void post(const char* name, const QVariantMap& object = {}) {
        nk::NotificationCenter::defaultCenter().post(QString::fromLatin1(name), object);
    }
    // Nothing is posted here, so a test can adjust the records further before the list hears of
    // them; join() is this plus the notification.
    std::shared_ptr<QNUserSession> add(const Person& p) {
        auto session = center->insertUserSessionByID(p.id);
        session->updateSessionUserInfo(infoOf(p));
        center->activeUserList().insert(QString::number(p.id), QString::number(p.id));
        return session;
    }
    void join(const Person& p) {
        add(p);
        post(QNNotificationName::didReceiveOtherUser, {{"newUserID", QString::number(p.id)}});
    }
    void leave(qint64 id) {
        center->activeUserList().remove(QString::number(id));
        // Holding the result keeps whatever the removal returns alive until after the post.
        const auto gone = center->removeUserSessionByID(id);
        post(CenterNotificationName::didLoseOtherUser, {{"loseUserID", QString::number(id)}});
    }
    void rename(qint64 id, const QString& name) {
        auto info = std::make_shared<VLUserInfo>(*center->getUserSessionByID(id)->userInfo());
        // Copying the record carries over role, order and the rest, and leaves the one the session
        // holds untouched until the new one replaces it. The id must have a session with user
        // info, as neither is checked.
        info->setUserName(name);
        center->getUserSessionByID(id)->updateSessionUserInfo(info);
        post(CenterNotificationName::updateUserNameReceive, {{"userID", QString::number(id)}});
    }
    QList<qint64> shown() const {
        QList<qint64> ids;
        for (const auto& item : list->userList()) ids << item->itemUserID;
        return ids;
    }
    // What a full rebuild from the state center gives.
    QList<qint64> rebuilt() {
        std::vector<QNContactSortKey> keys;
        for (const QString& id : center->getCurrentUserListArray()) {
            const qint64 userID = id.toLongLong();
            QNContactSortKey key = QNContactSortKey::make(center->getUserSessionByID(userID).get(), userID, 1);
            if (key.listed) keys.push_back(std::move(key));
        }
        // less falls back to the id in the end, so the order in which the center gives its users
        // does not affect the result.
        std::stable_sort(keys.begin(), keys.end(), QNContactSortKey::less);
        QList<qint64> ids;
        for (const auto& key : keys) ids << key.userID;
        return ids;
    }

    QNMeetingCenter* center = nullptr;
    std::unique_ptr<QNContactView> list;
    std::unique_ptr<QNBaseLabel> count;
};

}  // namespace

TEST_F(ParticipantListTest, ASecondArrivalKeepsOneRowAndARenameComputesOneKey) {
    join({1, "me"});
    join({2, QString::fromUtf8("王五")});
    join({3, "Amy"});
    join({3, "Amy"});  // announced twice
    EXPECT_EQ(shown(), (QList<qint64>{1, 3, 2}));
    EXPECT_EQ(count->text(), QStringLiteral("(3)"));
    // The counter runs on from the joins, so only its growth across the rename is compared.
    const qint64 keys = list->keysComputed();
    // "王五" files under W, after Amy; "Adam" comes before "Amy" because d is below m, so user 2
    // moves from third place to second.
    rename(2, QStringLiteral("Adam"));
    EXPECT_EQ(shown(), (QList<qint64>{1, 2, 3}));
    EXPECT_EQ(list->keysComputed(), keys + 1) << "the unchanged participants keep their keys";
    // An update of a record redraws and keeps the order.
    center->getUserSessionByID(3)->userInfo()->setStatus(VLUserInfo::kStatusMicrophoneOpen);
    post(QNNotificationName::didUpdateUserInfoUpdateFlag);
    EXPECT_EQ(shown(), (QList<qint64>{1, 2, 3}));
    // A leave without its key still rebuilds without the one who left.
    center->activeUserList().remove(QStringLiteral("3"));
    center->removeUserSessionByID(3);
    post(CenterNotificationName::didLoseOtherUser);
    EXPECT_EQ(shown(), (QList<qint64>{1, 2}));
    EXPECT_EQ(count->text(), QStringLiteral("(2)"));
    // My leave empties the table; the count stays as the last rebuild left it.
    post(QNNotificationName::didSelfLeaveBroadcastFor);
    EXPECT_TRUE(list->userList().empty());
    EXPECT_TRUE(list->showList().empty());
    EXPECT_EQ(count->text(), QStringLiteral("(2)"));
}

TEST_F(ParticipantListTest, ATelephonePairedWithAListedParticipantGetsNoRowOfItsOwn) {
    join({1, "me"});
    // add() instead of join() holds back the news until both the pairing and the telephone type
    // are set; the single post below then announces everything at once.
    auto owner = add({2, "Amy"});
    owner->userInfo()->setStrUserData(QStringLiteral("3"));  // the owner names its line
    auto line = add({3, "13800000000"});
    line->userInfo()->setUserType(VLUserInfo::kUserTypeTelephone);
    post(QNNotificationName::didReceiveOtherUser);
    EXPECT_EQ(shown(), (QList<qint64>{1, 2}));
    EXPECT_EQ(owner->userPhoneID(), 3);
}

TEST_F(ParticipantListTest, SeededJoinsRenamesAndLeavesAlwaysEqualAFullRebuild) {
    // The fixed seed makes a failing step come back on a rerun.
    std::mt19937 random(20261227);
    const char* const syllables[] = {"张", "李", "王", "an", "Bo", "ce", "Dé", "é", "Ö", "9", "_", "曾", "单", "zz", "A"};
    const auto randomName = [&] {
        QString name;
        const int parts = 1 + int(random() % 3);
        for (int i = 0; i < parts; ++i) name += QString::fromUtf8(syllables[random() % std::size(syllables)]);
        // One name in twenty is empty. Without a role such a participant has no row, so joins and
        // renames also move people in and out of the listed ones.
        return random() % 20 == 0 ? QString() : name;
    };
    join({1, "me"});
    std::vector<qint64> present{1};
    qint64 nextID = 2;
    for (int step = 0; step < 1000; ++step) {
        const unsigned what = random() % 10;
        // Half the steps join, three in ten rename and two in ten leave, so the list grows over
        // the run. Below three present a join is forced, which also keeps size - 1 from being zero
        // in the modulo: with three present the pick is 1 or 2.
        if (what < 5 || present.size() < 3) {
            Person p{nextID++, randomName()};
            if (random() % 15 == 0) p.role = kPresenter;
            if (random() % 10 == 0) p.order = 1;
            join(p);
            present.push_back(p.id);
        } else if (what < 8) {
            rename(present[1 + random() % (present.size() - 1)], randomName());
        } else {
            const size_t at = 1 + random() % (present.size() - 1);
            leave(present[at]);
            present.erase(present.begin() + qsizetype(at));
        }
        // Stops at the first difference, because every later step would build on a list that is
        // already wrong.
        ASSERT_EQ(shown(), rebuilt()) << "step " << step;
    }
    // The label counts the rows, so unnamed participants without a role are not in it although
    // they are in present.
    EXPECT_EQ(count->text(), QStringLiteral("(%1)").arg(rebuilt().size()));
}
